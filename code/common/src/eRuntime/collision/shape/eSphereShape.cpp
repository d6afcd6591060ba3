/*
 * Answers collision, mass and buoyancy questions for a single sphere centred on its frame's
 * origin. Its one own stored value is the radius, which ReadRadius and WriteRadius move through
 * the accessors. Casts and contact queries build a sphere at the local origin and pass it to the
 * shared volume queries, so their input must be in local space. Pair tests and support points take
 * frames instead, and of a frame the code here uses just the origin, since rotation does not
 * change a sphere.
 */
#include "eRuntime/collision/shape/eSphereShape.h"

#include "eShapeQueries.h"

#include "cFoundation/object/cFieldTable.h"
#include "eRuntime/collision/eCollision.h"
#include "eRuntime/collision/eCollisionSupport.h"
#include "eRuntime/collision/shape/eConvexHullShape.h"
#include "eRuntime/collision/shape/eCollisionHandlerVolume.h"
#include "eRuntime/collision/shape/eDragAreaUtil.h"
#include "mAlgebra/mBox.h"
#include "mAlgebra/mCollideHit.h"
#include "mAlgebra/mCollideInfo.h"
#include "mAlgebra/mPlane.h"
#include "mAlgebra/mRay.h"
#include "mAlgebra/mSphere.h"

#include <algorithm>
#include <cmath>

template class cReflected<eSphereShape, eShape>;

namespace {
constexpr float kSpherePi = 3.1415927f;
// Kept as one factor so that the volume is r cubed times a constant.
constexpr float kSphereVolumeFactor = 4.1887903f; // 4π/3

// Lets the volume code report its area without checking for a missing drag collector each time.
void AddDragArea(eDragAreaUtil* drag, float area)
{
    if (drag != nullptr) {
        drag->AddArea(area);
    }
}
} // namespace

// The radius is handled by the stored form itself and has no field entry of its own, so the pair
// of functions must stay in step on its format.
const cFields& eSphereShape::Fields()
{
    static const cFieldTable<1> s_fields("General", eShape::Properties(), {
        cStoredForm<&eSphereShape::WriteRadius, &eSphereShape::ReadRadius>(),
    });
    return s_fields;
}

void eSphereShape::WriteRadius(cWriteBlock& block) const
{
    block.Write(GetRadius());
}

bool eSphereShape::ReadRadius(cReadBlock& block)
{
    // One float is needed. If the block is too short, the current radius stays as it was.
    if (!HasFieldBytes(block, 4, kTypeInfo.name)) {
        return false;
    }
    float radius = 0.0f;
    block.Read(radius);
    SetRadius(radius);
    return true;
}

bool eSphereShape::OnRead(unsigned int /*version*/)
{
    // The box measured here comes from the radius just read. Its sides are twice the radius, so
    // radius 1 gives a thickness of 0.98.
    ComputeMinAxis();
    KeepReadFields();
    return true;
}

// On a miss the outputs are not written, so they count only when the result is true.
bool eSphereShape::CastRay(const mRay& ray, const eCollisionInfo& /*info*/, mVec3* outPoint, mVec3* outNormal,
                           float* outDistance) const
{
    return eShapeQueries::CastRay(ray, mSphere(mVec3(0.0f), GetRadius()), outPoint, outNormal, outDistance);
}

bool eSphereShape::CastSphere(const mSphere& sphere, const mCollideInfo& sweep, const eCollisionInfo& /*info*/,
                              mVec3* outCentre, mVec3* outNormal, float* outDistance) const
{
    return eShapeQueries::CastSphere(sphere, sweep, mSphere(mVec3(0.0f), GetRadius()), outCentre, outNormal,
        outDistance);
}

// Passing false for firstOnly lets each query sphere that hits add its contact, instead of
// stopping at the first one.
bool eSphereShape::GetSweptContacts(int count, const mSphere* spheres, const mCollideInfo* sweeps,
                                    const eCollisionInfo& info, eContactCollector* collector) const
{
    return eShapeQueries::AddSweptContacts(count, spheres, sweeps, mSphere(mVec3(0.0f), GetRadius()), info,
        collector, false);
}

bool eSphereShape::GetEmbedContacts(int count, const mSphere* spheres, const eCollisionInfo& info,
                                    eContactCollector* collector) const
{
    return eShapeQueries::AddEmbedContacts(count, spheres, mSphere(mVec3(0.0f), GetRadius()), info, collector,
        false);
}

// Always succeeds for a sphere: the handler volume is the same sphere moved to position. The sweep
// overload below uses the start of the sweep alone.
bool eSphereShape::GetCollisionHandler(const mVec3& position, eCollisionHandlerVolume* outVolume) const
{
    outVolume->SetSphere(position, GetRadius());
    return true;
}

bool eSphereShape::GetCollisionHandler(const mCollideInfo& sweep, eCollisionHandlerVolume* outVolume) const
{
    return GetCollisionHandler(sweep.start, outVolume);
}

// The box has the same size for any rotation. With the origin at (1, 2, 3) and radius 0.5 it runs
// from (0.5, 1.5, 2.5) to (1.5, 2.5, 3.5).
void eSphereShape::GetAABB(mBox* outBox, const mOCS& frame) const
{
    const mVec3 extent(GetRadius());
    outBox->min.Sub(frame.origin, extent);
    outBox->max.Add(frame.origin, extent);
}

// The sphere is the routine's first argument here, so the normals are negated on a touch. The
// overloads for heightmap, mesh, compound, multi-sphere and hull work the same way.
bool eSphereShape::Collide(const eCapsuleShape* other, int /*thisPrimitive*/, int /*otherPrimitive*/, const mOCS& thisFrame,
                           const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    return ReverseNormals(eCollision::SphereCapsule(*this, *other, thisFrame, otherFrame, info), info);
}

// With other and its frame first, the normals already have the wanted direction and ReverseNormals
// is not needed. The box overload relies on the same order.
bool eSphereShape::Collide(const eSphereShape* other, int /*thisPrimitive*/, int /*otherPrimitive*/, const mOCS& thisFrame,
                           const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    return eCollision::SphereSphere(*other, *this, otherFrame, thisFrame, info);
}

bool eSphereShape::Collide(const eBoxShape* other, int /*thisPrimitive*/, int /*otherPrimitive*/, const mOCS& thisFrame,
                           const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    return eCollision::BoxSphere(*other, *this, otherFrame, thisFrame, info);
}

bool eSphereShape::Collide(const eHeightmapShape* other, int /*thisPrimitive*/, int otherPrimitive,
                           const mOCS& thisFrame, const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    return ReverseNormals(eCollision::SphereHeightmap(*this, *other, otherPrimitive, thisFrame, otherFrame, info), info);
}

bool eSphereShape::Collide(const eMeshShape* other, int /*thisPrimitive*/, int otherPrimitive,
                           const mOCS& thisFrame, const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    return ReverseNormals(eCollision::SphereMesh(*this, *other, otherPrimitive, thisFrame, otherFrame, info), info);
}

bool eSphereShape::Collide(const eCompoundShape* other, int /*thisPrimitive*/, int /*otherPrimitive*/,
                           const mOCS& thisFrame, const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    return ReverseNormals(eCollision::SphereCompound(*this, *other, thisFrame, otherFrame, info), info);
}

bool eSphereShape::Collide(const eMultiSphereShape* other, int /*thisPrimitive*/, int /*otherPrimitive*/,
                           const mOCS& thisFrame, const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    return ReverseNormals(eCollision::SphereMultiSphere(*this, *other, thisFrame, otherFrame, info), info);
}

bool eSphereShape::Collide(const eConvexHullShape* other, int /*thisPrimitive*/, int /*otherPrimitive*/,
                        const mOCS& thisFrame, const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    return ReverseNormals(eCollision::SphereConvexHull(*this, *other, thisFrame, otherFrame, info), info);
}

// Calling back on other with the concrete sphere type selects the right pair test. Frames and
// primitive indices change places too, so each stays with its shape; the result and normals are
// passed on as they come.
bool eSphereShape::Collide(const eShape* other, int thisPrimitive, int otherPrimitive, const mOCS& thisFrame,
                           const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    return other->Collide(this, otherPrimitive, thisPrimitive, otherFrame, thisFrame, info);
}

// The solid sphere's 2/5 m r², equal about all three axes: mass 10 and radius 0.5 give 1 in each
// component. It is static, so it can be used without a shape.
void eSphereShape::GetSphereInertialTensor(float radius, float mass, mVec3* outDiagonal)
{
    *outDiagonal = mVec3(0.4f * mass * radius * radius);
}

void eSphereShape::GetInertialTensor(float mass, mVec3* outDiagonal) const
{
    GetSphereInertialTensor(GetRadius(), mass, outDiagonal);
}

float eSphereShape::GetVolume() const
{
    const float r = GetRadius();
    return r * r * r * kSphereVolumeFactor;
}

// The submerged part is a cap of height t on the far side of the plane: its centroid lies
// 3(2r − t)² / (4(3r − t)) from the centre, against the plane normal.
void eSphereShape::GetVolumeUnderPlane(eDragAreaUtil* drag, const mPlane& plane, const mOCS& frame, float* outVolume,
                                       mVec3* outCentre) const
{
    const float r = GetRadius();
    const mVec3 normal = plane.GetNormal();
    const float d = plane.GetOffset();
    // c is the height of the sphere's centre along the normal and d that of the plane, so c - r
    // and c + r are the sphere's lowest and highest points.
    const float c = normal.Dot(frame.origin);
    *outCentre = frame.origin;
    // Wholly above or just touching: no volume, no drag, and the centre stays at the sphere's own.
    if (c - r >= d) {
        *outVolume = 0.0f;
        return;
    }
    // Wholly below: the full volume, and the full disc as drag area. For radius 0 one of the two
    // early returns applies, so the divisions further down do not meet a zero radius.
    if (c + r <= d) {
        *outVolume = GetVolume();
        AddDragArea(drag, kSpherePi * r * r);
        return;
    }
    // Height of the submerged cap, between 0 and 2r here. With r = 1 and the centre on the plane,
    // t is 1, the volume 2π/3 and the centroid 3 / 8 = 0.375 below the centre.
    const float t = d - (c - r);
    *outVolume = kSpherePi * t * t * (3.0f * r - t) / 3.0f;
    const float below = 3.0f * (2.0f * r - t) * (2.0f * r - t) / (4.0f * (3.0f * r - t));
    outCentre->AddScaled(normal, -below);
    // Rounding could push the ratio just past 1 or -1, where acos gives no number; the clamp
    // prevents that.
    const float angle = std::acos(std::clamp((r - t) / r, -1.0f, 1.0f));
    // Area of the disc's segment below the plane, seen from the side. At t = r it is half the
    // disc, and as t nears 2r it approaches the πr² of the fully submerged case, so the drag does
    // not jump.
    AddDragArea(drag, r * r * angle - (r - t) * std::sqrt(2.0f * r * t - t * t));
}

// The axis must have unit length: the centre's projection scales with it, but the radius is added
// as it is.
void eSphereShape::GetProjectedMinMax(const mVec3& axis, const mOCS& frame, float* outMin, float* outMax) const
{
    const float c = axis.Dot(frame.origin);
    *outMin = c - GetRadius();
    *outMax = c + GetRadius();
}

// This overload steps against direction, while the one that returns a point steps along it, so the
// two are not interchangeable. Both need a unit direction for the point to lie on the surface. The
// feature of a sphere is a single point.
void eSphereShape::GetSupport(const mVec3& direction, const mOCS& frame, eCollisionSupport* outFeature) const
{
    mVec3 point;
    point.AddScaled(frame.origin, direction, -GetRadius());
    outFeature->SetPoint(1, &point, 0);
}

void eSphereShape::GetSupport(const mVec3& direction, const mOCS& frame, mVec3* outPoint) const
{
    outPoint->AddScaled(frame.origin, direction, GetRadius());
}

// Hands out the radius together with true, where the base shape answers false and 0.
bool eSphereShape::NeedsRollingFriction(float* outRadius) const
{
    *outRadius = GetRadius();
    return true;
}
