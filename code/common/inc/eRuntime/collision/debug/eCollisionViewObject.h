#pragma once

// eCollisionViewObject: one object that took part in collision this frame (a biped or a
// rigid body), the entry of the collision window's object list: the object, its names, its
// collision mask, its kind and whether it was awake. Points at, never owns, the object;
// held by value in eCollision's object list; main thread only.

#include "cFoundation/text/cName.h"

#include <cstdint>

class cObject;

class eCollisionViewObject {
public:
    // The list's root entry: empty names, type 1, mask 0, inactive.
    eCollisionViewObject() = default;
    eCollisionViewObject(const cObject* object, const cName& name, const cName& shapeName,
                         const cName& colliderName, uint32_t mask, uint32_t type, bool active);

    const cObject* GetObject() const { return m_pObject; }
    const cName& GetName() const { return m_name; }
    const cName& GetShapeName() const { return m_shapeName; }
    const cName& GetColliderName() const { return m_colliderName; }
    uint32_t GetType() const { return m_type; } // 0 biped, otherwise rigid
    uint32_t GetMask() const { return m_mask; }
    bool IsActive() const { return m_active != 0; }

    // Entries are the same when they name the same object.
    bool operator==(const eCollisionViewObject& other) const { return m_pObject == other.m_pObject; }

private:
    const cObject* m_pObject = nullptr; // the key
    cName m_name; // the object's own
    cName m_shapeName;
    cName m_colliderName;
    uint32_t m_type = 1;
    uint32_t m_mask = 0;
    uint8_t m_active = 0;
};
