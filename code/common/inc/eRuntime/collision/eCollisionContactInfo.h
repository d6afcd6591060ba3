#pragma once

// eCollisionContactInfo: the result of one narrow-phase pair test: up to 32 contacts with
// their normals, points, depths and tags, or the axis that separates the shapes. A plain
// fixed-size value, kept by the caller on its stack or in a pair record; main thread only.

#include "eRuntime/collision/eContactFeature.h"
#include "mAlgebra/mVec3.h"

#include <cstdint>

class mOCS;

// One contact: the normal runs from the test's first shape to its second; pointA lies on
// the first shape, pointB on the second; depth is the overlap along the normal.
struct eCollisionContact {
    mVec3 normal;
    mVec3 pointA;
    mVec3 pointB;
    float depth; // > 0 when overlapping
    eContactFeature feature;
};

class eCollisionContactInfo {
public:
    static constexpr int kMaxContacts = 32;

    // No axis, no contacts; the contact slots stay uninitialised.
    eCollisionContactInfo() = default;

    // Appends a copy while fewer than kMaxContacts are held; otherwise drops it.
    void AddContact(const eCollisionContact& contact)
    {
        if (eCollisionContact* slot = NewContact()) {
            *slot = contact;
        }
    }
    // Appends an unset contact for the caller to fill in place, while fewer than
    // kMaxContacts are held; null otherwise. Contact generation fills its contacts so: a
    // contact assembled beside the record and copied in is read back whole just after its
    // fields were written one by one, and waits for them.
    eCollisionContact* NewContact() { return numContacts < kMaxContacts ? &contacts[numContacts++] : nullptr; }
    int GetNumContacts() const { return numContacts; }
    // Not validated: callers loop below GetNumContacts.
    eCollisionContact* GetContact(int i) { return &contacts[i]; }
    const eCollisionContact* GetContact(int i) const { return &contacts[i]; }

    // Stores the axis normalised (a zero axis stays zero) and marks it valid.
    void SetSeperationAxis(const mVec3& axis);
    bool GetSeperationAxis(mVec3* outAxis) const;

    void SetNormalDepth(const mVec3& normal, float depth);
    void NegateNormals();
    void SetSubObjectFeature(unsigned a, unsigned b);
    void SetSubObjectFeatureA(unsigned a);
    // Turns the axis (valid or not) and every normal by the frame's rotation; places both
    // points of every contact by the whole frame.
    void Xform(const mOCS& frame);

    mVec3 seperationAxis {0.0f, 0.0f, 0.0f}; // meaningful only while hasSeperationAxis
    bool hasSeperationAxis = false;
    int32_t numContacts = 0; // 0 to kMaxContacts
    eCollisionContact contacts[kMaxContacts];
};
