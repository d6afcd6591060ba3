#pragma once

// mCollideHit: the contact a swept-collision or embedded-contact test reports. The
// collision queries of the engine pass it through unchanged. A plain value: any
// thread may use distinct values.

#include "mAlgebra/mVec3.h"

class mCollideHit {
public:
    mVec3 position;  // the moving volume's reference point at the contact (sphere centre, capsule A)
    mVec3 contact;   // the contact point; each test says on which surface
    mVec3 normal;    // unit, from the obstacle toward the moving volume; zero when it cannot be formed
    float distance;  // travelled before the contact; 0 when embedded at the start; the depth for embedded contacts
    bool embedded;   // the volumes already overlapped at the start

    // Leaves the record uninitialised.
    mCollideHit() = default;

    void Set(const mVec3& inPosition, const mVec3& inContact, const mVec3& inNormal, float inDistance, bool inEmbedded);
    // The normal is the normalised position − contact (the raw difference when zero).
    void Set(const mVec3& inPosition, const mVec3& inContact, float inDistance, bool inEmbedded);
};
