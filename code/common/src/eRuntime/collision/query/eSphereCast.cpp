/*
 * Sweeps a sphere through the world in one of two ways, chosen by slides. The plain cast traverses
 * once and records hits directly. The sliding cast first culls colliders into bins, then runs a
 * swept handler over them that reports contacts through RecordContact.
 */
#include "eRuntime/collision/query/eSphereCast.h"

#include "eRuntime/collision/eCollision.h"
#include "eRuntime/collision/eSurface.h"
#include "eRuntime/collision/query/eCollisionCullBins.h"
#include "eRuntime/collision/query/eCollisionQuery.h"
#include "eRuntime/collision/query/eSweptVolumeCollisionHandler.h"

eSphereCast::eSphereCast(const mVec3& inStart, const mVec3& inEnd, float inRadius, unsigned int collisionMask,
                         int inSlides)
    : eSweptTest(collisionMask)
    , slides(inSlides)
    , start(inStart)
    , end(inEnd)
    , radius(inRadius)
    , startSphere(inStart, inRadius)
    , sweep(inStart, inEnd)
{
}

bool eSphereCast::Intersect(const eWorld* world, const eRoom* hintRoom)
{
    // A sweep without length or radius counts as a miss and leaves the hit record untouched.
    if (sweep.length == 0.0f || radius == 0.0f) {
        return false;
    }
    return slides == 0 ? IntersectPlain(world, hintRoom) : IntersectSliding(world, hintRoom);
}

bool eSphereCast::IntersectPlain(const eWorld* world, const eRoom* hintRoom)
{
    const mRay ray(sweep.start, sweep.direction, sweep.length);
    eSphereCastQuery query(world, hintRoom, GetCollisionMask(), GetSoftFlag(), &hit, ray, radius);
    AddIgnoreEntries(&query.GetIgnore());
    eCollision::IncrementStat(query.GetStatName());
    eCollision::AddSphereCast(ray, radius);
    query.Traverse();
    return query.GetResult();
}

// The bins are large (about 13 KiB) but live on the stack for the cast's duration only.
bool eSphereCast::IntersectSliding(const eWorld* world, const eRoom* hintRoom)
{
    eCollisionCullBins bins;
    eCullSphereQuery cull(world, hintRoom, GetCollisionMask(), GetSoftFlag(), &bins,
                          mSphere(sweep.start, radius + sweep.length));
    AddIgnoreEntries(&cull.GetIgnore());
    eCollision::IncrementStat(cull.GetStatName());
    cull.Traverse();

    eSweptSphereCollisionHandler handler(mSphere(sweep.start, radius));
    handler.SetHandlerFlags(eCollisionHandler::kHandlerSlide);
    // The handler works from the bins just filled, so the cull must finish before Run.
    handler.SetCullBins(&bins);
    handler.SetSweep(sweep);
    handler.SetCallback(&RecordContact, &hit);
    handler.SetResult(false);
    const bool result = handler.Run();
    // Replaces the contact point stored by RecordContact with the handler's sphere centre, and
    // does so without a hit as well.
    hit.position = handler.GetSphere().GetCenter();
    return result;
}

void eSphereCast::RecordContact(eContactCollector* /*collector*/, void* hit, eContact* contacts, int count)
{
    if (count <= 0) {
        return;
    }
    eRayHit& record = *static_cast<eRayHit*>(hit);
    // Only the first contact of a report is kept, and a later report overwrites it.
    const eContact& first = contacts[0];
    record.distance = first.time;
    record.position = first.point;
    record.normal = first.normal;
    record.primitive = 0;
    record.collider = first.collider;
    record.geom = first.geom;
    record.surface = cHandleT<eSurface>(first.surface);
}
