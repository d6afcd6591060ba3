#pragma once

// The casts and contact queries the sphere, box and capsule answer alike against their own
// volume in local space: one loop each, over the math library's tests of that volume.

#include "eRuntime/collision/shape/eShape.h"
#include "mAlgebra/mCollideHit.h"
#include "mAlgebra/mCollideInfo.h"
#include "mAlgebra/mRay.h"
#include "mAlgebra/mSphere.h"

namespace eShapeQueries {

inline bool ReportRayHit(const mRayVolHit& hit, mVec3* outPoint, mVec3* outNormal, float* outDistance)
{
    *outPoint = hit.point;
    *outNormal = hit.normal;
    *outDistance = hit.t;
    return true;
}

// The ray's entry into volume; a ray from inside hits nothing.
template <class Volume>
bool CastRay(const mRay& ray, const Volume& volume, mVec3* outPoint, mVec3* outNormal, float* outDistance)
{
    mRayVolHit hit;
    bool inside = false;
    return ray.Intersect(volume, &hit, &inside) && ReportRayHit(hit, outPoint, outNormal, outDistance);
}

template <class Volume>
bool CastSphere(const mSphere& sphere, const mCollideInfo& sweep, const Volume& volume, mVec3* outCentre,
                mVec3* outNormal, float* outDistance)
{
    mCollideHit hit;
    if (!sphere.Collide(sweep, volume, &hit)) {
        return false;
    }
    *outCentre = hit.position;
    *outNormal = hit.normal;
    *outDistance = hit.distance;
    return true;
}

// Each query sphere's swept hit on volume becomes a swept contact; with firstOnly the
// first sphere that hits is the only one asked. True when any was added.
template <class Volume>
bool AddSweptContacts(int count, const mSphere* spheres, const mCollideInfo* sweeps, const Volume& volume,
                      const eCollisionInfo& info, eContactCollector* collector, bool firstOnly)
{
    bool added = false;
    for (int i = 0; i < count && !(added && firstOnly); ++i) {
        mCollideHit hit;
        if (spheres[i].Collide(sweeps[i], volume, &hit)) {
            eShape::AddSweptContact(hit, info, collector);
            added = true;
        }
    }
    return added;
}

// The same for spheres at rest: each overlap becomes an embedded contact.
template <class Volume>
bool AddEmbedContacts(int count, const mSphere* spheres, const Volume& volume, const eCollisionInfo& info,
                      eContactCollector* collector, bool firstOnly)
{
    bool added = false;
    for (int i = 0; i < count && !(added && firstOnly); ++i) {
        mCollideHit hit;
        if (spheres[i].CalcEmbeddedContact(volume, &hit)) {
            eShape::AddEmbedContact(hit, info, collector);
            added = true;
        }
    }
    return added;
}

} // namespace eShapeQueries
