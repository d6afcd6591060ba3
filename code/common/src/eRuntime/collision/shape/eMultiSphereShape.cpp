/*
 * Collides a row of equal spheres laid along the local z axis, in place of a capsule of the same
 * radius and half height. Casts and contact queries test the spheres one after another through the
 * shared volume queries, while volume, inertia, box, projection and submerged volume come from the
 * capsule. SetSize derives the spheres and the bounding radius from the two sizes, so it has to
 * run before a query relies on the row. The typed pair tests hand over to eCollision routines and
 * flip the contact normals where this shape is the routine's first argument.
 */
#include "eRuntime/collision/shape/eMultiSphereShape.h"

#include "eShapeQueries.h"

#include "cFoundation/object/cFieldTable.h"
#include "eRuntime/collision/eCollision.h"
#include "eRuntime/collision/shape/eBoxShape.h"
#include "eRuntime/collision/shape/eConvexHullShape.h"
#include "eRuntime/collision/shape/eCylinderShape.h"
#include "eRuntime/collision/shape/eCapsuleShape.h"
#include "mAlgebra/mCollideHit.h"
#include "mAlgebra/mCollideInfo.h"
#include "mAlgebra/mPlane.h"
#include "mAlgebra/mRay.h"

#include <cfloat>

template class cReflected<eMultiSphereShape, eShape>;

// A new size has to come through here, because the row and the bounding radius are derived from it
// and would go stale if the two fields were set alone. The end spheres are centred at z =
// -halfHeight and z = +halfHeight and reach one radius further: radius 0.5 with half height 1
// gives a bounding radius of 1.5.
void eMultiSphereShape::SetSize(float radius, float halfHeight)
{
    m_radius = radius;
    m_halfHeight = halfHeight;
    SetBoundingRadius(radius + halfHeight);
    eCollisionHandlerVolume::MakeSphereRow(mVec3(0.0f, 0.0f, -halfHeight), mVec3(0.0f, 0.0f, halfHeight), radius,
        kMaxSpheres, &m_sphereCount, m_spheres);
}

const cFields& eMultiSphereShape::Fields()
{
    using T = eMultiSphereShape;
    // The 8 bytes are the two floats listed after the stored form. The spheres are not among the
    // fields; OnRead builds them again.
    static const cFieldTable<3> s_fields("General", eShape::Properties(), {
        cStoredForm<&T::WriteNothing, &T::ReadFieldBytes<8>>(),
        cField<&T::m_radius>(),
        cField<&T::m_halfHeight>(),
    });
    return s_fields;
}

bool eMultiSphereShape::OnRead(unsigned int /*version*/)
{
    // Reading fills the two floats directly, so this call with the members' own values is what
    // brings the spheres and the bounding radius into line with them.
    SetSize(m_radius, m_halfHeight);
    ComputeMinAxis();
    KeepReadFields();
    return true;
}

// The sphere's frame keeps the shape's rotation and moves the origin along the frame's z axis. The
// centre's z is enough because the row is built with x and y at zero: a centre at z = -1 lands one
// unit against basis[2]. The index must be below m_sphereCount.
mOCS eMultiSphereShape::GetSphereFrame(int index, const mOCS& frame) const
{
    mOCS sphereFrame = frame;
    sphereFrame.origin.AddScaled(frame.origin, frame.basis[2], m_spheres[index].GetCenter().z);
    return sphereFrame;
}

// A ray that starts inside one sphere still finds the nearest entry into the others.
bool eMultiSphereShape::CastRay(const mRay& ray, const eCollisionInfo& /*info*/, mVec3* outPoint, mVec3* outNormal,
                                float* outDistance) const
{
    // The running best lives in *outDistance, so a miss leaves FLT_MAX there and the point and
    // normal unwritten.
    bool hit = false;
    *outDistance = FLT_MAX;
    for (int k = 0; k < m_sphereCount; ++k) {
        mRayVolHit entry;
        bool inside = false;
        // ReportRayHit lowers *outDistance, which tightens this test for the spheres that follow:
        // entries at 4, 2.5 and 3 leave 2.5. On equal distances the earlier sphere stays.
        if (ray.Intersect(m_spheres[k], &entry, &inside) && entry.t < *outDistance) {
            hit = eShapeQueries::ReportRayHit(entry, outPoint, outNormal, outDistance);
        }
    }
    return hit;
}

bool eMultiSphereShape::CastSphere(const mSphere& sphere, const mCollideInfo& sweep, const eCollisionInfo& /*info*/,
                                   mVec3* outCentre, mVec3* outNormal, float* outDistance) const
{
    bool hit = false;
    *outDistance = FLT_MAX;
    for (int k = 0; k < m_sphereCount; ++k) {
        // The helper writes its outputs on any hit, even one farther than the best so far, so each
        // result lands in locals first and is copied out once it proves nearer.
        mVec3 centre;
        mVec3 normal;
        float distance = 0.0f;
        if (eShapeQueries::CastSphere(sphere, sweep, m_spheres[k], &centre, &normal, &distance) &&
            distance < *outDistance) {
            *outCentre = centre;
            *outNormal = normal;
            *outDistance = distance;
            hit = true;
        }
    }
    return hit;
}

bool eMultiSphereShape::GetSweptContacts(int count, const mSphere* spheres, const mCollideInfo* sweeps,
                                         const eCollisionInfo& info, eContactCollector* collector) const
{
    // Each pair of query sphere and row sphere is asked separately, so one query sphere can add
    // several contacts, up to one per row sphere. They are added query sphere by query sphere.
    bool added = false;
    for (int i = 0; i < count; ++i) {
        for (int k = 0; k < m_sphereCount; ++k) {
            // The count of 1 with &spheres[i] and &sweeps[i] keeps a sphere with its own sweep.
            // The |= evaluates its right side even when added is already true, so an early hit
            // does not cut the collection short.
            added |= eShapeQueries::AddSweptContacts(1, &spheres[i], &sweeps[i], m_spheres[k], info, collector, false);
        }
    }
    return added;
}

bool eMultiSphereShape::GetEmbedContacts(int count, const mSphere* spheres, const eCollisionInfo& info,
                                         eContactCollector* collector) const
{
    bool added = false;
    for (int i = 0; i < count; ++i) {
        for (int k = 0; k < m_sphereCount; ++k) {
            // As with the swept contacts, later pairs are still tested after a hit; a query sphere
            // overlapping two neighbours in the row yields two contacts.
            added |= eShapeQueries::AddEmbedContacts(1, &spheres[i], m_spheres[k], info, collector, false);
        }
    }
    return added;
}

// The handler volume is one capsule around position instead of the separate spheres, and the true
// result tells the caller that outVolume has been filled.
bool eMultiSphereShape::GetCollisionHandler(const mVec3& position, eCollisionHandlerVolume* outVolume) const
{
    outVolume->SetCapsule(position, m_radius, m_halfHeight);
    return true;
}

bool eMultiSphereShape::GetCollisionHandler(const mCollideInfo& sweep, eCollisionHandlerVolume* outVolume) const
{
    // A sweep is represented by its start position; its direction and length do not enter the
    // volume.
    return GetCollisionHandler(sweep.start, outVolume);
}

// The eCollision routine takes this shape first, which gives normals for the opposite order of the
// pair, so they are negated when something touched. The mesh, compound and capsule overloads
// follow the same rule.
bool eMultiSphereShape::Collide(const eHeightmapShape* other, int /*thisPrimitive*/, int otherPrimitive,
                                const mOCS& thisFrame, const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    return ReverseNormals(
        eCollision::MultiSphereHeightmap(*this, *other, otherPrimitive, thisFrame, otherFrame, info), info);
}

bool eMultiSphereShape::Collide(const eMeshShape* other, int /*thisPrimitive*/, int otherPrimitive,
                                const mOCS& thisFrame, const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    return ReverseNormals(eCollision::MultiSphereMesh(*this, *other, otherPrimitive, thisFrame, otherFrame, info),
        info);
}

bool eMultiSphereShape::Collide(const eCompoundShape* other, int /*thisPrimitive*/, int /*otherPrimitive*/,
                                const mOCS& thisFrame, const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    return ReverseNormals(eCollision::MultiSphereCompound(*this, *other, thisFrame, otherFrame, info), info);
}

// A hull first: sphere by sphere through the hull's own sphere test (a multi-sphere has no
// support for the generic test).
bool eMultiSphereShape::Collide(const eConvexHullShape* other, int /*thisPrimitive*/, int /*otherPrimitive*/,
                                const mOCS& thisFrame, const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    return eCollision::ShapeMultiSphere(*other, *this, otherFrame, thisFrame, info);
}

// Here the other shape goes first, with its frame first as well, so the normals are left as they
// come. Swapping the shapes without their frames would place each one at the other's position.
bool eMultiSphereShape::Collide(const eCylinderShape* other, int /*thisPrimitive*/, int /*otherPrimitive*/,
                                const mOCS& thisFrame, const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    return eCollision::ShapeMultiSphere(*other, *this, otherFrame, thisFrame, info);
}

bool eMultiSphereShape::Collide(const eCapsuleShape* other, int /*thisPrimitive*/, int /*otherPrimitive*/,
                                const mOCS& thisFrame, const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    return ReverseNormals(eCollision::MultiSphereCapsule(*this, *other, thisFrame, otherFrame, info), info);
}

// Both shapes have the same type, so putting other first is enough to get the wanted normal
// direction without a flip.
bool eMultiSphereShape::Collide(const eMultiSphereShape* other, int /*thisPrimitive*/, int /*otherPrimitive*/,
                                const mOCS& thisFrame, const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    return eCollision::MultiSphereMultiSphere(*other, *this, otherFrame, thisFrame, info);
}

bool eMultiSphereShape::Collide(const eSphereShape* other, int /*thisPrimitive*/, int /*otherPrimitive*/,
                                const mOCS& thisFrame, const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    return eCollision::SphereMultiSphere(*other, *this, otherFrame, thisFrame, info);
}

bool eMultiSphereShape::Collide(const eBoxShape* other, int /*thisPrimitive*/, int /*otherPrimitive*/,
                                const mOCS& thisFrame, const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    return eCollision::BoxMultiSphere(*other, *this, otherFrame, thisFrame, info);
}

// Second half of a double dispatch: this is now known to be a multi-sphere, so calling back on
// other selects its multi-sphere overload. Primitives and frames swap along with the roles.
bool eMultiSphereShape::Collide(const eShape* other, int thisPrimitive, int otherPrimitive, const mOCS& thisFrame,
                                const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    return other->Collide(this, otherPrimitive, thisPrimitive, otherFrame, thisFrame, info);
}

// Inertia and volume depend on the two sizes alone, so the number of spheres in the row does not
// change how the body moves.
void eMultiSphereShape::GetInertialTensor(float mass, mVec3* outDiagonal) const
{
    eCapsuleShape::GetCapsuleInertialTensor(m_radius, m_halfHeight, mass, outDiagonal);
}

float eMultiSphereShape::GetVolume() const
{
    return eCapsuleShape::GetCapsuleVolume(m_radius, m_halfHeight);
}

// The capsule's enclosing box (r, r, h + r) stands for the shape, decided on the capsule's
// own reach along the normal; the box's submerged share scales the capsule's volume.
void eMultiSphereShape::GetVolumeUnderPlane(eDragAreaUtil* drag, const mPlane& plane, const mOCS& frame,
                                            float* outVolume, mVec3* outCentre) const
{
    // low and high are the capsule's extent along the plane normal. They go to the box routine in
    // place of the box's own extent, whose corners stick out beyond the round ends.
    float low = 0.0f;
    float high = 0.0f;
    GetProjectedMinMax(plane.GetNormal(), frame, &low, &high);
    const mVec3 halfExtents(m_radius, m_radius, m_halfHeight + m_radius);
    float boxVolume = 0.0f;
    eBoxShape::GetBoxVolumeUnderPlane(halfExtents, low, high, drag, plane, frame, &boxVolume, outCentre);
    // With radius 0.5 and half height 1 the half extents are 0.5, 0.5 and 1.5 and the box holds 3;
    // a submerged 1.5 then gives half the capsule's volume. The test avoids dividing by zero for a
    // shape without size. The centre and the drag stay those of the box.
    const float wholeBox = 8.0f * halfExtents.x * halfExtents.y * halfExtents.z;
    *outVolume = wholeBox > 0.0f ? GetVolume() * (boxVolume / wholeBox) : 0.0f;
}

void eMultiSphereShape::GetAABB(mBox* outBox, const mOCS& frame) const
{
    eCapsuleShape::GetCapsuleAABB(m_radius, m_halfHeight, outBox, frame);
}

void eMultiSphereShape::GetProjectedMinMax(const mVec3& axis, const mOCS& frame, float* outMin, float* outMax) const
{
    eCapsuleShape::GetCapsuleProjectedMinMax(m_radius, m_halfHeight, axis, frame, outMin, outMax);
}
