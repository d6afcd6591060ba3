#pragma once

// The small contact records controllers keep of what their bodies touched.
// eSimulatedContact: one contact of a simulated controller's body in the current frame, as
// the pair reported it. eSavedContactList: the contacts a biped met in its last move, at
// most kMaxContacts, each with the object and surface it touched. Plain values that point
// at, never own, what was touched; main thread only.

#include "cFoundation/object/cHandle.h"
#include "mAlgebra/mVec3.h"

class cBase;
class eSurface;
struct eContact;

struct eSimulatedContact {
    mVec3 point;
    mVec3 normal; // from the controller's body towards the other side
    cBase* otherObject; // the owner of the other body's geometry; null for static geometry
    cHandleT<eSurface> otherSurface;
    int otherSubObject; // 0 for static geometry
    float relativeSpeed;
    float normalFactor; // |cos| of the angle between the relative velocity and the normal
};

struct eSavedContact {
    mVec3 position;
    mVec3 normal;
    cBase* object = nullptr;
    const eSurface* surface = nullptr;
};

class eSavedContactList {
public:
    static constexpr int kMaxContacts = 8;

    eSavedContactList() = default;

    // Keeps the contact's position, normal, object and surface while fewer than kMaxContacts are held.
    void AddContact(const eContact& contact);
    // True when an entry has both this object and this surface.
    bool IsInList(const cBase* object, const eSurface* surface) const;
    int GetNumContacts() const { return m_nContacts; }
    const eSavedContact& GetContact(int index) const { return m_contacts[index]; }
    void Clear() { m_nContacts = 0; }

private:
    int m_nContacts = 0;
    eSavedContact m_contacts[kMaxContacts];
};
