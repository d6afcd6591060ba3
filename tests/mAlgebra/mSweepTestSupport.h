#pragma once

// Shared by the swept-collision tests of spheres and capsules.

#include "mAlgebra/mCapsule.h"
#include "mAlgebra/mCollideHit.h"
#include "mAlgebra/mCollideInfo.h"
#include "mAlgebra/mTriangle.h"
#include "mTestSupport.h"

#include <cmath>

inline bool IsFinite(const mCollideHit& hit)
{
    return IsFinite(hit.position) && IsFinite(hit.contact) && IsFinite(hit.normal) && std::isfinite(hit.distance);
}

// The normal of a reported contact is unit, or zero where it cannot be formed.
inline bool HasUnitOrZeroNormal(const mCollideHit& hit)
{
    const float length = hit.normal.Length();
    return length == 0.0f || std::fabs(length - 1.0f) < 1e-4f;
}

// A triangle with its plane filled from its corners, as collision meshes are.
inline mTriangle MakeTriangle(const mVec3& v0, const mVec3& v1, const mVec3& v2, uint32_t flags)
{
    mTriangle tri(v0, v1, v2, flags);
    tri.plane.Set(v0, v1, v2);
    return tri;
}

// The right triangle V0 = 0, V1 = (4, 0, 0), V2 = (0, 4, 0), facing +z.
inline mTriangle FloorTriangle(uint32_t flags)
{
    return MakeTriangle(mVec3(0.0f), mVec3(4.0f, 0.0f, 0.0f), mVec3(0.0f, 4.0f, 0.0f), flags);
}
