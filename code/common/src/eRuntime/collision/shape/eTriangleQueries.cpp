/*
 * Tests rays and spheres against a span of triangles. The two casts reduce their hits to the
 * nearest one and hand it back through output pointers, while the two contact queries keep every
 * hit and pass it on to the collector. Nothing is stored between calls, so the caller supplies the
 * triangles, and the candidate's geometry, collider and surface are forwarded with each contact.
 */
#include "eTriangleQueries.h"

#include "eRuntime/collision/eCollisionInfo.h"
#include "eRuntime/collision/eContactCollector.h"
#include "eRuntime/geom/eGeom.h"
#include "mAlgebra/mCollideHit.h"
#include "mAlgebra/mCollideInfo.h"
#include "mAlgebra/mRay.h"
#include "mAlgebra/mSphere.h"

#include <cfloat>

namespace eTriangleQueries {

namespace {
cBase* OwnerOf(const eCollisionInfo& info)
{
    // A candidate without geometry has no owner, and its contacts are then added with a null one.
    return info.geom != nullptr ? info.geom->GetOwner() : nullptr;
}
} // namespace

bool CastRay(const mRay& ray, std::span<const mTriangle> triangles, mVec3* outPoint, mVec3* outNormal,
             float* outDistance)
{
    *outDistance = FLT_MAX;
    mRayTriHit hit;
    // On a miss only the distance has been written; the point and normal keep whatever the caller
    // had in them.
    if (!ray.Intersect(triangles.data(), static_cast<int>(triangles.size()), false, &hit)) {
        return false;
    }
    *outPoint = hit.point;
    *outNormal = hit.normal;
    *outDistance = hit.t;
    return true;
}

bool CastSphere(const mSphere& sphere, const mCollideInfo& sweep, std::span<const mTriangle> triangles,
                mVec3* outCentre, mVec3* outNormal, float* outDistance)
{
    *outDistance = FLT_MAX;
    bool hitAny = false;
    for (const mTriangle& triangle : triangles) {
        mCollideHit hit;
        mTriangle::mTriColPos location;
        if (!sphere.Collide(sweep, triangle, &hit, &location)) {
            continue;
        }
        hitAny = true;
        // Strictly less, so the first triangle wins a tie: distances 0.8, 0.3, 0.3 keep the second
        // triangle's hit.
        if (hit.distance < *outDistance) {
            *outCentre = hit.position;
            *outNormal = hit.normal;
            *outDistance = hit.distance;
        }
    }
    return hitAny;
}

bool AddSweptContacts(int count, const mSphere* spheres, const mCollideInfo* sweeps,
                      std::span<const mTriangle> triangles, const eCollisionInfo& info, const eSurface* surface,
                      eContactCollector* collector)
{
    cBase* const owner = OwnerOf(info);
    bool added = false;
    for (const mTriangle& triangle : triangles) {
        // No reduction happens here: two spheres that each hit three triangles add six contacts.
        for (int i = 0; i < count; ++i) {
            mCollideHit hit;
            mTriangle::mTriColPos location;
            if (spheres[i].Collide(sweeps[i], triangle, &hit, &location)) {
                collector->AddHit(eContactCollector::eList_Swept, hit.contact, hit.normal, hit.distance, info.geom,
                    info.collider, owner, surface, location, triangle, false);
                added = true;
            }
        }
    }
    return added;
}

bool AddEmbedContacts(int count, const mSphere* spheres, std::span<const mTriangle> triangles,
                      const eCollisionInfo& info, const eSurface* surface, eContactCollector* collector)
{
    cBase* const owner = OwnerOf(info);
    bool added = false;
    for (const mTriangle& triangle : triangles) {
        for (int i = 0; i < count; ++i) {
            mCollideHit hit;
            mTriangle::mTriColPos location;
            // Takes no sweep, since the spheres are at rest; hit.distance carries the depth into
            // the collector.
            if (spheres[i].CalcEmbeddedContact(triangle, &hit, &location)) {
                collector->AddHit(eContactCollector::eList_Normals, hit.contact, hit.normal, hit.distance, info.geom,
                    info.collider, owner, surface, location, triangle, false);
                added = true;
            }
        }
    }
    return added;
}

} // namespace eTriangleQueries
