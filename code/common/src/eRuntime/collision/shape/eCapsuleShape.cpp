/*
 * Answers ray, sweep, contact, overlap, mass and support queries for a capsule, held as a radius
 * and the half length of a core segment along its Z axis. Rays, sweeps and contacts are taken in
 * the capsule's own space against a freshly built mCapsule; queries with a frame place the two
 * segment ends first and add the radius afterwards. Several members forward to static versions
 * that take the sizes as arguments, so the formulas also serve callers without a capsule object.
 * Sizes have to go through SetSize, since it sets the bounding radius too.
 */
#include "eRuntime/collision/shape/eCapsuleShape.h"

#include "eShapeQueries.h"

#include "cFoundation/object/cFieldTable.h"
#include "eRuntime/collision/eCollision.h"
#include "eRuntime/collision/eCollisionSupport.h"
#include "eRuntime/collision/shape/eConvexHullShape.h"
#include "eRuntime/collision/shape/eBoxShape.h"
#include "eRuntime/collision/shape/eCollisionHandlerVolume.h"
#include "mAlgebra/mBox.h"
#include "mAlgebra/mCapsule.h"
#include "mAlgebra/mCollideHit.h"
#include "mAlgebra/mCollideInfo.h"
#include "mAlgebra/mRay.h"
#include "mAlgebra/mSphere.h"

#include <algorithm>
#include <cmath>

template class cReflected<eCapsuleShape, eShape>;

namespace {
constexpr float kCapsulePi = 3.1415927f;
constexpr float kSphereVolumeFactor = 4.1887903f; // 4π/3
// 1/12, from the moment of a cylinder across its axis, m·(h² + 3r²)/12.
constexpr float kCapsuleTwelfth = 0.083333336f;

// The two ends of the core segment placed by frame: O − h·Z and O + h·Z.
void GetEnds(float halfHeight, const mOCS& frame, mVec3* outLow, mVec3* outHigh)
{
    // basis[2] is used at the length it has, so the ends lie halfHeight from the origin only when
    // the frame's axes are unit vectors.
    outLow->AddScaled(frame.origin, frame.basis[2], -halfHeight);
    outHigh->AddScaled(frame.origin, frame.basis[2], halfHeight);
}

mCapsule LocalCapsule(float radius, float halfHeight)
{
    return mCapsule(mVec3(0.0f, 0.0f, -halfHeight), mVec3(0.0f, 0.0f, halfHeight), radius);
}
} // namespace

// The point farthest from the origin is the tip of a cap, hence the sum: radius 0.5 and half
// height 1 give a bounding radius of 1.5. The half height covers the core segment alone, without
// the caps.
void eCapsuleShape::SetSize(float radius, float halfHeight)
{
    m_radius = radius;
    m_halfHeight = halfHeight;
    SetBoundingRadius(radius + halfHeight);
}

const cFields& eCapsuleShape::Fields()
{
    using T = eCapsuleShape;
    static const cFieldTable<3> s_fields("General", eShape::Properties(), {
        cStoredForm<&T::WriteNothing, &T::ReadFieldBytes<8>>(),
        cField<&T::m_radius>(),
        cField<&T::m_halfHeight>(),
    });
    return s_fields;
}

bool eCapsuleShape::OnRead(unsigned int /*version*/)
{
    // The read fills the two members directly, so they are passed through SetSize once more for
    // the bounding radius.
    SetSize(m_radius, m_halfHeight);
    ComputeMinAxis();
    KeepReadFields();
    return true;
}

bool eCapsuleShape::CastRay(const mRay& ray, const eCollisionInfo& /*info*/, mVec3* outPoint, mVec3* outNormal,
                            float* outDistance) const
{
    mRayVolHit hit;
    bool inside = false;
    mVec3 axisPoint;
    // ReportRayHit runs only after a successful Intersect, as hit holds nothing usable before
    // that. The inside flag and the axis point are there for Intersect's signature and are
    // dropped.
    return ray.Intersect(LocalCapsule(m_radius, m_halfHeight), &hit, &inside, &axisPoint, false) &&
        eShapeQueries::ReportRayHit(hit, outPoint, outNormal, outDistance);
}

bool eCapsuleShape::CastSphere(const mSphere& sphere, const mCollideInfo& sweep, const eCollisionInfo& /*info*/,
                               mVec3* outCentre, mVec3* outNormal, float* outDistance) const
{
    // The sphere and the sweep must already be in the capsule's space, because LocalCapsule
    // centres the segment on the origin along Z.
    return eShapeQueries::CastSphere(sphere, sweep, LocalCapsule(m_radius, m_halfHeight), outCentre, outNormal,
        outDistance);
}

bool eCapsuleShape::GetSweptContacts(int count, const mSphere* spheres, const mCollideInfo* sweeps,
                                     const eCollisionInfo& info, eContactCollector* collector) const
{
    return eShapeQueries::AddSweptContacts(count, spheres, sweeps, LocalCapsule(m_radius, m_halfHeight), info,
        collector, false);
}

bool eCapsuleShape::GetEmbedContacts(int count, const mSphere* spheres, const eCollisionInfo& info,
                                     eContactCollector* collector) const
{
    return eShapeQueries::AddEmbedContacts(count, spheres, LocalCapsule(m_radius, m_halfHeight), info, collector,
        false);
}

bool eCapsuleShape::GetCollisionHandler(const mVec3& position, eCollisionHandlerVolume* outVolume) const
{
    outVolume->SetCapsule(position, m_radius, m_halfHeight);
    return true;
}

bool eCapsuleShape::GetCollisionHandler(const mCollideInfo& sweep, eCollisionHandlerVolume* outVolume) const
{
    // A sweep is reduced to its start; where it ends has no influence on the volume.
    return GetCollisionHandler(sweep.start, outVolume);
}

// A capsule is its core segment grown by a sphere, so the box around the two ends, widened by the
// radius on each axis, fits exactly under any rotation. With radius 0.5, half height 1 and an
// identity frame the ends are (0, 0, ±1) and the box runs from (−0.5, −0.5, −1.5) to (0.5, 0.5,
// 1.5).
void eCapsuleShape::GetCapsuleAABB(float radius, float halfHeight, mBox* outBox, const mOCS& frame)
{
    mVec3 low;
    mVec3 high;
    GetEnds(halfHeight, frame, &low, &high);
    const mVec3 extent(radius);
    // Low and high are named along the capsule's axis, not the world's: a rotated frame can put
    // either end lower on a given world axis, so both are compared component by component.
    outBox->min.SetMin(low, high);
    outBox->min.Sub(extent);
    outBox->max.SetMax(low, high);
    outBox->max.Add(extent);
}

void eCapsuleShape::GetAABB(mBox* outBox, const mOCS& frame) const
{
    GetCapsuleAABB(m_radius, m_halfHeight, outBox, frame);
}

bool eCapsuleShape::Collide(const eCapsuleShape* other, int /*thisPrimitive*/, int /*otherPrimitive*/, const mOCS& thisFrame,
                            const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    // The test gets the other shape first, and the frames change places with the shapes; swapping
    // one pair without the other would put each capsule in the wrong frame.
    return eCollision::CapsuleCapsule(*other, *this, otherFrame, thisFrame, info);
}

bool eCapsuleShape::Collide(const eSphereShape* other, int /*thisPrimitive*/, int /*otherPrimitive*/, const mOCS& thisFrame,
                            const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    return eCollision::SphereCapsule(*other, *this, otherFrame, thisFrame, info);
}

bool eCapsuleShape::Collide(const eBoxShape* other, int /*thisPrimitive*/, int /*otherPrimitive*/, const mOCS& thisFrame,
                            const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    return eCollision::BoxCapsule(*other, *this, otherFrame, thisFrame, info);
}

bool eCapsuleShape::Collide(const eHeightmapShape* other, int /*thisPrimitive*/, int otherPrimitive,
                            const mOCS& thisFrame, const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    // Here the capsule is the test's first shape, the opposite of the order used for capsules,
    // spheres and boxes, so the normals are reversed to keep one convention for the caller. The
    // test is an argument of ReverseNormals and has therefore filled info before the reversal
    // starts.
    return ReverseNormals(eCollision::CapsuleHeightmap(*this, *other, otherPrimitive, thisFrame, otherFrame, info), info);
}

bool eCapsuleShape::Collide(const eMeshShape* other, int /*thisPrimitive*/, int otherPrimitive,
                            const mOCS& thisFrame, const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    return ReverseNormals(eCollision::CapsuleMesh(*this, *other, otherPrimitive, thisFrame, otherFrame, info), info);
}

bool eCapsuleShape::Collide(const eCompoundShape* other, int /*thisPrimitive*/, int /*otherPrimitive*/,
                            const mOCS& thisFrame, const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    return ReverseNormals(eCollision::CapsuleCompound(*this, *other, thisFrame, otherFrame, info), info);
}

bool eCapsuleShape::Collide(const eMultiSphereShape* other, int /*thisPrimitive*/, int /*otherPrimitive*/,
                            const mOCS& thisFrame, const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    return eCollision::MultiSphereCapsule(*other, *this, otherFrame, thisFrame, info);
}

bool eCapsuleShape::Collide(const eConvexHullShape* other, int /*thisPrimitive*/, int /*otherPrimitive*/,
                        const mOCS& thisFrame, const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    return ReverseNormals(eCollision::CapsuleConvexHull(*this, *other, thisFrame, otherFrame, info), info);
}

bool eCapsuleShape::Collide(const eShape* other, int thisPrimitive, int otherPrimitive, const mOCS& thisFrame,
                            const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    // Second half of a double dispatch: other's class is settled by the call, and this is passed
    // as an eCapsuleShape, which selects the overload for capsules there. Primitives and frames
    // swap along with the shapes.
    return other->Collide(this, otherPrimitive, thisPrimitive, otherFrame, thisFrame, info);
}

// The cylinder and the two half spheres share the mass by volume.
void eCapsuleShape::GetCapsuleInertialTensor(float radius, float halfHeight, float mass, mVec3* outDiagonal)
{
    const float r2 = radius * radius;
    const float cylinderVolume = kCapsulePi * r2 * 2.0f * halfHeight;
    const float sphereVolume = kSphereVolumeFactor * r2 * radius;
    // With radius 1 and half height 1 the volumes are 2π and 4π/3, so a mass of 10 splits into 6
    // for the cylinder and 4 for the caps. The radius must be above zero, or both volumes vanish
    // and the shares become 0/0.
    const float cylinderMass = mass * cylinderVolume / (cylinderVolume + sphereVolume);
    const float sphereMass = mass * sphereVolume / (cylinderVolume + sphereVolume);
    const float height = 2.0f * halfHeight;
    // Both caps together form one whole sphere, and their centres lie on Z, so no offset term
    // enters here. The split of 6 and 4 at radius 1 gives 3 + 1.6 = 4.6.
    const float z = 0.5f * cylinderMass * r2 + 0.4f * sphereMass * r2;
    const float xy = cylinderMass * kCapsuleTwelfth * (height * height + 3.0f * r2) + 0.4f * sphereMass * r2;
    *outDiagonal = mVec3(xy, xy, z);
}

void eCapsuleShape::GetInertialTensor(float mass, mVec3* outDiagonal) const
{
    GetCapsuleInertialTensor(m_radius, m_halfHeight, mass, outDiagonal);
}

float eCapsuleShape::GetCapsuleVolume(float radius, float halfHeight)
{
    // Cylinder plus one full sphere for the two caps: radius 1 and half height 1 give 2π + 4π/3,
    // about 10.47.
    return kCapsulePi * radius * radius * 2.0f * halfHeight + kSphereVolumeFactor * radius * radius * radius;
}

float eCapsuleShape::GetVolume() const
{
    return GetCapsuleVolume(m_radius, m_halfHeight);
}

// Answered on the capsule's enclosing box, the full box volume included.
void eCapsuleShape::GetVolumeUnderPlane(eDragAreaUtil* drag, const mPlane& plane, const mOCS& frame, float* outVolume,
                                        mVec3* outCentre) const
{
    eBoxShape::GetBoxVolumeUnderPlane(mVec3(m_radius, m_radius, m_halfHeight + m_radius), drag, plane, frame,
        outVolume, outCentre);
}

void eCapsuleShape::GetCapsuleProjectedMinMax(float radius, float halfHeight, const mVec3& axis, const mOCS& frame,
                                              float* outMin, float* outMax)
{
    mVec3 low;
    mVec3 high;
    GetEnds(halfHeight, frame, &low, &high);
    // The radius is added unscaled below, so axis must have unit length. Along Z, with radius 0.5
    // and half height 1 at the origin, the ends project to ±1 and the range becomes −1.5 to 1.5.
    const float a = axis.Dot(low);
    const float b = axis.Dot(high);
    *outMin = std::min(a, b) - radius;
    *outMax = std::max(a, b) + radius;
}

void eCapsuleShape::GetProjectedMinMax(const mVec3& axis, const mOCS& frame, float* outMin, float* outMax) const
{
    GetCapsuleProjectedMinMax(m_radius, m_halfHeight, axis, frame, outMin, outMax);
}

// Along the axis the feature is one end's point; across it, the whole side.
void eCapsuleShape::GetSupport(const mVec3& direction, const mOCS& frame, eCollisionSupport* outFeature) const
{
    mVec3 low;
    mVec3 high;
    GetEnds(m_halfHeight, frame, &low, &high);
    const float d = direction.Dot(frame.basis[2]);
    if (std::fabs(d) > kSupportTolerance) {
        mVec3 point;
        // The feature lies against direction, unlike the point from the other overload: for
        // direction +Z the low end is taken and pushed down by the radius, to z = −halfHeight −
        // radius.
        point.AddScaled(d > 0.0f ? low : high, direction, -m_radius);
        outFeature->SetPoint(1, &point, 0);
        return;
    }
    // With direction square to the axis both ends project alike, so the touching part is a line
    // and is reported as an edge between two shifted ends.
    mVec3 side[2];
    side[0].AddScaled(high, direction, -m_radius);
    side[1].AddScaled(low, direction, -m_radius);
    outFeature->SetEdge(2, side, 0, 1, eCollisionSupport::kAllEdges);
}

void eCapsuleShape::GetSupport(const mVec3& direction, const mOCS& frame, mVec3* outPoint) const
{
    mVec3 low;
    mVec3 high;
    GetEnds(m_halfHeight, frame, &low, &high);
    // The farthest point along direction, the opposite side from the feature overload. When
    // direction is square to the axis the low end is taken, which is as far out as any other point
    // of that side.
    outPoint->AddScaled(direction.Dot(frame.basis[2]) > 0.0f ? high : low, direction, m_radius);
}

bool eCapsuleShape::NeedsRollingFriction(float* outRadius) const
{
    return GetRollingRadius(m_radius, outRadius);
}

bool eCapsuleShape::GetRollingRadius(float radius, float* outRadius)
{
    *outRadius = radius;
    return true;
}
