// The volumes of the four world collision queries and their tests.

#include "eRuntime/collision/query/eCollisionQuery.h"

#include "eRuntime/collision/eCollision.h"
#include "eRuntime/collision/eSurface.h"
#include "eRuntime/collision/query/eCollisionCullBins.h"
#include "eRuntime/collision/query/eRayHit.h"
#include "eRuntime/collision/shape/eShape.h"
#include "eRuntime/geom/eGeom.h"
#include "eRuntime/world/ePortal.h"
#include "mAlgebra/mCollideHit.h"

#include <algorithm>

namespace {

// Squared distance from point to box (0 inside).
float DistanceSquared(const mBox& box, const mVec3& point)
{
    mVec3 nearest;
    // Clamping leaves a point already inside the box unchanged, so its distance comes out as
    // exactly 0, which TestGeomSphere relies on in its equality check.
    box.Clamp(point, &nearest);
    return nearest.DistanceSquared(point);
}

// The slab test of a sphere against a box: false when the centre lies beyond a face by
// more than the radius on any axis.
bool SlabsReach(const mBox& box, const mVec3& centre, float radius)
{
    for (int axis = 0; axis < 3; ++axis) {
        // Each axis is judged alone, so a sphere just off an edge or corner can pass without
        // touching the box. This may let through a near miss but does not drop a box the sphere
        // really reaches.
        if (centre[axis] < box.min[axis] - radius || centre[axis] > box.max[axis] + radius) {
            return false;
        }
    }
    return true;
}

// Growing the box by the cast radius lets a swept sphere be tested as a plain ray. Square corners
// stick out past the true rounded volume, so the test errs towards accepting. With radius 0 the
// box is unchanged.
mBox Grown(const mBox& box, float radius)
{
    mBox grown = box;
    grown.Grow(mVec3(radius));
    return grown;
}

} // namespace

// ---- Culls ----

eCullQuery::eCullQuery(const eWorld* world, const eRoom* hintRoom, unsigned int collisionMask, unsigned int flags,
                       eCollisionCullBins* bins, const char* statName)
    : eCollisionQuery(world, hintRoom, collisionMask, flags, statName)
    , m_pBins(bins)
{
}

// Culls run no exact collider test; whatever gets this far is binned for the caller to process
// after the traversal.
void eCullQuery::AddCandidate(const eCollisionInfo& info, bool isStatic) { m_pBins->Add(info, isStatic); }

eCullBoxQuery::eCullBoxQuery(const eWorld* world, const eRoom* hintRoom, unsigned int collisionMask,
                             unsigned int flags, eCollisionCullBins* bins, const mBox& box)
    : eCullQuery(world, hintRoom, collisionMask, flags, bins, "Cull Box")
    , m_box(box)
    , m_localBox(box)
{
}

bool eCullBoxQuery::CrossesPortal(const ePortal& portal, bool /*reverse*/) const { return portal.Clip(m_box); }

mVec3 eCullBoxQuery::GetStartPosition() const
{
    mVec3 centre;
    m_box.GetCenter(&centre);
    return centre;
}

int eCullBoxQuery::TestGeomSphere(const mVec3& centre, float radius) const
{
    // An empty box has no nearest point to clamp to, so it is turned away before the distance is
    // taken.
    if (m_box.IsEmpty()) {
        return kDisjoint;
    }
    const float distanceSq = DistanceSquared(m_box, centre);
    // Squared values avoid a square root. With a box spanning 0 to 10 on each axis and a sphere of
    // radius 3 centred at x = 12 and inside on the other axes, distanceSq is 4 against 9, giving
    // kOverlapping; at x = 14 it is 16, giving kDisjoint.
    if (distanceSq > radius * radius) {
        return kDisjoint;
    }
    return distanceSq == 0.0f ? kContained : kOverlapping;
}

bool eCullBoxQuery::TestRoomBox(const mBox& box) const { return ClassifyLocalBox(box) != kDisjoint; }

// Must run for a collider's frame before that collider's boxes are classified, since
// ClassifyLocalBox compares limits axis by axis in that frame.
void eCullBoxQuery::SetColliderFrame(const mOCS& frame) { m_localBox.XformInv(m_box, frame); }

int eCullBoxQuery::ClassifyLocalBox(const mBox& box) const
{
    bool inside = true;
    for (int axis = 0; axis < 3; ++axis) {
        // The comparisons are strict, so boxes that only share a face count as overlapping. On one
        // axis with a local range of 0 to 10, a box at 11 to 12 is disjoint, 8 to 12 overlaps and
        // 2 to 5 is contained.
        if (box.max[axis] < m_localBox.min[axis] || box.min[axis] > m_localBox.max[axis]) {
            return kDisjoint;
        }
        inside = inside && box.min[axis] >= m_localBox.min[axis] && box.max[axis] <= m_localBox.max[axis];
    }
    return inside ? kContained : kOverlapping;
}


eCullSphereQuery::eCullSphereQuery(const eWorld* world, const eRoom* hintRoom, unsigned int collisionMask,
                                   unsigned int flags, eCollisionCullBins* bins, const mSphere& sphere)
    : eCullQuery(world, hintRoom, collisionMask, flags, bins, "Cull Sphere")
    , m_sphere(sphere)
    , m_localCentre(sphere.GetCenter())
{
}

bool eCullSphereQuery::CrossesPortal(const ePortal& portal, bool /*reverse*/) const { return portal.Clip(m_sphere); }

mVec3 eCullSphereQuery::GetStartPosition() const { return m_sphere.GetCenter(); }

int eCullSphereQuery::TestGeomSphere(const mVec3& centre, float radius) const
{
    const float distanceSq = centre.DistanceSquared(m_sphere.GetCenter());
    const float reach = m_sphere.GetRadius() + radius;
    // Written as a negated comparison so that a NaN radius is rejected along with zero and
    // negative ones.
    if (!(radius > 0.0f) || distanceSq > reach * reach) {
        return kDisjoint;
    }
    const float inner = m_sphere.GetRadius() - radius;
    // The inner > 0 check matters because squaring hides the sign: query radius 2 against geom
    // radius 5 gives inner -3, whose square 9 would make the larger sphere look contained. With
    // query radius 5 and geom radius 2, a centre distance of 3 is contained and 6 overlaps.
    return inner > 0.0f && distanceSq <= inner * inner ? kContained : kOverlapping;
}

bool eCullSphereQuery::TestRoomBox(const mBox& box) const
{
    return SlabsReach(box, m_sphere.GetCenter(), m_sphere.GetRadius());
}

void eCullSphereQuery::SetColliderFrame(const mOCS& frame)
{
    // Only the centre is moved; the radius is used as it stands in ClassifyLocalBox, so the frame
    // must preserve lengths.
    m_localCentre.XformInv(m_sphere.GetCenter(), frame);
}

int eCullSphereQuery::ClassifyLocalBox(const mBox& box) const
{
    const float radius = m_sphere.GetRadius();
    float farthestSq = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float c = m_localCentre[axis];
        if (c < box.min[axis] - radius || c > box.max[axis] + radius) {
            return kDisjoint;
        }
        // The larger distance to the two faces on each axis leads to the farthest corner, and the
        // box is contained when that corner is within the radius. For a centre at 0 and a box from
        // 1 to 2 on all axes, farthestSq is 12: radius 4 contains it, radius 3 only overlaps.
        const float far = std::max(c - box.min[axis], box.max[axis] - c);
        farthestSq += far * far;
    }
    return radius * radius >= farthestSq ? kContained : kOverlapping;
}

// ---- Casts ----

eCastQuery::eCastQuery(const eWorld* world, const eRoom* hintRoom, unsigned int collisionMask, unsigned int flags,
                       eRayHit* outHit, const mRay& ray, float radius, const char* statName)
    : eCollisionQuery(world, hintRoom, collisionMask, flags, statName)
    , m_pHit(outHit)
    , m_ray(ray)
    , m_localRay(ray)
    , m_frame(mOCS::Identity())
    , m_fRadius(radius)
{
}

bool eCastQuery::CrossesPortal(const ePortal& portal, bool reverse) const
{
    // m_ray gets shorter with each recorded hit, so portal, room and geom tests made later in the
    // traversal use the remaining length, not the original one.
    return portal.RayIntersects(m_ray, m_fRadius, reverse);
}

int eCastQuery::TestGeomSphere(const mVec3& centre, float radius) const
{
    // Adding the cast radius to the geom's sphere reduces the sweep to a ray test. A cast answers
    // only kOverlapping or kDisjoint, never kContained.
    return m_ray.Intersect(mSphere(centre, radius + m_fRadius)) ? kOverlapping : kDisjoint;
}

bool eCastQuery::TestRoomBox(const mBox& box) const { return m_ray.Intersect(Grown(box, m_fRadius)); }

void eCastQuery::SetColliderFrame(const mOCS& frame)
{
    // Kept so that RecordHit can bring the local hit back to world space.
    m_frame = frame;
    m_localRay.origin.XformInv(m_ray.origin, frame);
    m_localRay.direction.XformVecInv(m_ray.direction, frame);
    // A zero direction cannot be normalised, as that would divide by a zero length.
    if (m_localRay.direction != mVec3::Zero()) {
        m_localRay.direction.Normalize();
    }
    // The length is carried over unscaled, so a distance along the local ray is also the world
    // distance; RecordHit depends on this when it writes one value to both rays.
    m_localRay.length = m_ray.length;
}

int eCastQuery::ClassifyLocalBox(const mBox& box) const
{
    return m_localRay.Intersect(Grown(box, m_fRadius)) ? kOverlapping : kDisjoint;
}

void eCastQuery::AddCandidate(const eCollisionInfo& info, bool /*isStatic*/)
{
    mCollideHit hit;
    // No distance is compared here: the nearest hit wins because TestCollider gets a ray already
    // cut to the last recorded hit.
    if (TestCollider(info, &hit)) {
        RecordHit(info, hit);
    }
}

void eCastQuery::RecordHit(const eCollisionInfo& info, const mCollideHit& localHit)
{
    // Both rays must shrink together: m_localRay serves the colliders still to come in this frame,
    // and m_ray is the source of the length for the next SetColliderFrame. After a hit at 4 on a
    // ray of length 10, both continue with length 4.
    m_ray.length = localHit.distance;
    m_localRay.length = localHit.distance;
    m_pHit->distance = localHit.distance;
    // The normal is a direction and takes the vector transform, while the position takes the full
    // one.
    m_pHit->normal.XformVec(localHit.normal, m_frame);
    m_pHit->position.Xform(localHit.position, m_frame);
    m_pHit->primitive = info.primitive;
    m_pHit->collider = info.collider;
    m_pHit->geom = info.geom;
    m_pHit->surface = cHandleT<eSurface>(SurfaceOf(info.geom, info.surface));
    // Needs the world-space position and normal, so it follows their assignment above.
    NoteHit(m_pHit->position, m_pHit->normal);
    MarkHit();
}

eRayCastQuery::eRayCastQuery(const eWorld* world, const eRoom* hintRoom, unsigned int collisionMask,
                             unsigned int flags, eRayHit* outHit, const mRay& ray)
    : eCastQuery(world, hintRoom, collisionMask, flags, outHit, ray, 0.0f, "Cast Ray")
{
}

bool eRayCastQuery::TestCollider(const eCollisionInfo& info, mCollideHit* outHit) const
{
    return info.geom->CastRay(info, GetLocalRay(), outHit);
}

void eRayCastQuery::NoteHit(const mVec3& position, const mVec3& normal) const
{
    eCollision::SetRayHit(position, normal);
}

eSphereCastQuery::eSphereCastQuery(const eWorld* world, const eRoom* hintRoom, unsigned int collisionMask,
                                   unsigned int flags, eRayHit* outHit, const mRay& ray, float radius)
    : eCastQuery(world, hintRoom, collisionMask, flags, outHit, ray, radius, "Cast Sphere")
{
}

// The collider's bounding sphere (about its frame's origin), then its box, turn away most
// colliders of a model the cast only passes by before their exact, and far dearer, sweep.
bool eSphereCastQuery::TestCollider(const eCollisionInfo& info, mCollideHit* outHit) const
{
    const mRay& ray = GetLocalRay();
    mVec3 end;
    end.AddScaled(ray.origin, ray.direction, ray.length);
    const float bound = info.shape->GetBoundingRadius();
    // A negative bound is passed on as it is, because adding the cast radius could hide its sign:
    // -1 plus a radius of 3 would become an ordinary reach of 2. The && chain runs the cheap tests
    // first and the sweep last.
    return SegmentReaches(ray.origin, end, mVec3::Zero(), bound < 0.0f ? bound : bound + GetRadius()) &&
           ray.Intersect(LocalReachOf(*info.shape, GetRadius())) && info.geom->CastSphere(info, ray, GetRadius(), outHit);
}

void eSphereCastQuery::NoteHit(const mVec3& position, const mVec3& normal) const
{
    eCollision::SetSphereHit(position, normal, GetRadius());
}
