/*
 * Models a solid cylinder centred on its frame's origin with its axis along the frame's Z, and
 * answers collision and mass queries about it. Bounds, projections, support features, inertia and
 * volume are computed directly from radius and half height. Ray and sphere casts, sphere contacts
 * and the volume under a plane go to a convex hull that the cylinder owns and deletes. After a
 * read, the size is set first and the hull built from it; until a hull exists, the casts and
 * contact queries report no hit.
 */
#include "eRuntime/collision/shape/eCylinderShape.h"

#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/memory/cMemPool.h"
#include "eRuntime/collision/eCollisionSupport.h"
#include "eRuntime/collision/shape/eCapsuleShape.h"
#include "eRuntime/collision/shape/eConvexHullShape.h"
#include "mAlgebra/mBox.h"

#include <algorithm>
#include <cmath>

template class cReflected<eCylinderShape, eShape>;

namespace {
constexpr float kCylinderPi = 3.1415927f;
constexpr float kCylinderTwelfth = 0.083333336f;
constexpr uint32_t kSideEdgeFlags = 255;

// The cap centres placed by frame: O − h·Z and O + h·Z.
void GetCapCentres(float halfHeight, const mOCS& frame, mVec3* outLow, mVec3* outHigh)
{
    outLow->AddScaled(frame.origin, frame.basis[2], -halfHeight);
    outHigh->AddScaled(frame.origin, frame.basis[2], halfHeight);
}

// r·|v − (v·Z)·Z|: how far the rim reaches along v from its cap centre.
float RimExtent(float radius, const mVec3& v, const mVec3& axis)
{
    // Removing the axial part leaves the component in the cap's plane. This relies on axis being
    // unit length, while v may have any length and the result scales with it.
    mVec3 across;
    across.AddScaled(v, axis, -v.Dot(axis));
    return radius * across.Length();
}
} // namespace

eCylinderShape::~eCylinderShape()
{
    delete m_pHull;
}

eCylinderShape& eCylinderShape::operator=(const eCylinderShape& source)
{
    // Without this test, self-assignment would delete the hull below and then try to copy it.
    if (this == &source) {
        return *this;
    }
    eShape::operator=(source);
    m_radius = source.m_radius;
    m_halfHeight = source.m_halfHeight;
    delete m_pHull;
    m_pHull = nullptr;
    if (source.m_pHull != nullptr) {
        // The copy is allocated from this shape's pool, not the source's, and is owned by this
        // shape.
        m_pHull = static_cast<eConvexHullShape*>(source.m_pHull->Copy(HullPool(), this));
    }
    return *this;
}

// Without a hull of its own the radius of the solid stands in for the hull's.
void eCylinderShape::SetSize(float radius, float halfHeight)
{
    m_radius = radius;
    m_halfHeight = halfHeight;
    SetBoundingRadius(std::sqrt(radius * radius + halfHeight * halfHeight));
}

const cFields& eCylinderShape::Fields()
{
    using T = eCylinderShape;
    static const cFieldTable<3> s_fields("General", eShape::Properties(), {
        cStoredForm<&T::WriteNothing, &T::ReadFieldBytes<8>>(),
        cField<&T::m_radius>(),
        cField<&T::m_halfHeight>(),
    });
    return s_fields;
}

bool eCylinderShape::OnRead(unsigned int /*version*/)
{
    // This has to precede MakeHull, which replaces the bounding radius with the hull's own; in the
    // reverse order that value would be overwritten. If no hull can be made, the radius set here
    // remains.
    SetSize(m_radius, m_halfHeight);
    ComputeMinAxis();
    MakeHull(HullPool());
    KeepReadFields();
    return true;
}

cMemPool* eCylinderShape::HullPool() const
{
    // The hull shares the pool this shape lives in, and the global pool serves when the lookup
    // finds none.
    cMemPool* const pool = cMemPool::GetPoolFromPtr(this);
    return pool != nullptr ? pool : cMemPool::GetGlobalPool();
}

// Rebuilds the hull from the current m_radius and m_halfHeight, so both must be set beforehand.
// The old hull is deleted first, and a failed allocation leaves m_pHull null, which the query
// methods check for.
void eCylinderShape::MakeHull(cMemPool* pool)
{
    delete m_pHull;
    m_pHull = eConvexHullShape::New(pool, this);
    if (m_pHull != nullptr) {
        m_pHull->MakeCylinder(m_radius, m_halfHeight);
        SetBoundingRadius(m_pHull->GetBoundingRadius());
    }
}

bool eCylinderShape::CastRay(const mRay& ray, const eCollisionInfo& info, mVec3* outPoint, mVec3* outNormal,
                             float* outDistance) const
{
    // With no hull the short circuit returns false and leaves the outputs unwritten.
    return m_pHull != nullptr && m_pHull->CastRay(ray, info, outPoint, outNormal, outDistance);
}

bool eCylinderShape::CastSphere(const mSphere& sphere, const mCollideInfo& sweep, const eCollisionInfo& info,
                                mVec3* outCentre, mVec3* outNormal, float* outDistance) const
{
    return m_pHull != nullptr && m_pHull->CastSphere(sphere, sweep, info, outCentre, outNormal, outDistance);
}

bool eCylinderShape::GetSweptContacts(int count, const mSphere* spheres, const mCollideInfo* sweeps,
                                      const eCollisionInfo& info, eContactCollector* collector) const
{
    return m_pHull != nullptr && m_pHull->GetSweptContacts(count, spheres, sweeps, info, collector);
}

bool eCylinderShape::GetEmbedContacts(int count, const mSphere* spheres, const eCollisionInfo& info,
                                      eContactCollector* collector) const
{
    return m_pHull != nullptr && m_pHull->GetEmbedContacts(count, spheres, info, collector);
}

void eCylinderShape::GetVolumeUnderPlane(eDragAreaUtil* drag, const mPlane& plane, const mOCS& frame,
                                         float* outVolume, mVec3* outCentre) const
{
    if (m_pHull == nullptr) {
        eShape::GetVolumeUnderPlane(drag, plane, frame, outVolume, outCentre);
        return;
    }
    m_pHull->GetVolumeUnderPlane(drag, plane, frame, outVolume, outCentre);
}

void eCylinderShape::GetAABB(mBox* outBox, const mOCS& frame) const
{
    mVec3 low;
    mVec3 high;
    GetCapCentres(m_halfHeight, frame, &low, &high);
    const mVec3 axes[3] = {mVec3::XAxis(), mVec3::YAxis(), mVec3::ZAxis()};
    for (int k = 0; k < 3; ++k) {
        // The centres give the span of the axis, and the rim adds its reach on both sides. Upright
        // with radius 1 and half height 2, X gets e = 1 and spans -1 to 1, while Z gets e = 0 and
        // spans -2 to 2.
        const float e = RimExtent(m_radius, axes[k], frame.basis[2]);
        outBox->min[k] = std::min(low[k], high[k]) - e;
        outBox->max[k] = std::max(low[k], high[k]) + e;
    }
    outBox->min.pad = 0.0f;
    outBox->max.pad = 0.0f;
}

bool eCylinderShape::Collide(const eShape* other, int thisPrimitive, int otherPrimitive, const mOCS& thisFrame,
                             const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    // The call is handed to the other shape with this cylinder as a concrete type, so overload
    // resolution picks the pair. Primitives and frames must be swapped together with the shapes,
    // and info is then filled with the other shape in the first role.
    return other->Collide(this, otherPrimitive, thisPrimitive, otherFrame, thisFrame, info);
}

void eCylinderShape::GetInertialTensor(float mass, mVec3* outDiagonal) const
{
    const float r2 = m_radius * m_radius;
    const float height = 2.0f * m_halfHeight;
    // The X and Y moments are equal by symmetry. Mass 12, radius 1 and half height 1 give height
    // 2, so X and Y are 7 and Z is 6.
    const float xy = mass * kCylinderTwelfth * (height * height + 3.0f * r2);
    *outDiagonal = mVec3(xy, xy, 0.5f * mass * r2);
}

float eCylinderShape::GetVolume() const
{
    return kCylinderPi * m_radius * m_radius * 2.0f * m_halfHeight;
}

void eCylinderShape::GetProjectedMinMax(const mVec3& axis, const mOCS& frame, float* outMin, float* outMax) const
{
    mVec3 low;
    mVec3 high;
    GetCapCentres(m_halfHeight, frame, &low, &high);
    // Along (0.6, 0, 0.8), an upright cylinder at the origin with radius 1 and half height 2 has
    // centres at -1.6 and 1.6 and e = 0.6, giving -2.2 to 2.2.
    const float e = RimExtent(m_radius, axis, frame.basis[2]);
    const float a = axis.Dot(low);
    const float b = axis.Dot(high);
    *outMin = std::min(a, b) - e;
    *outMax = std::max(a, b) + e;
}

// Along the axis the feature is the far cap's disc (face 0 the +z cap, face 1 the −z cap);
// across it, the side line; otherwise one rim point.
void eCylinderShape::GetSupport(const mVec3& direction, const mOCS& frame, eCollisionSupport* outFeature) const
{
    const mVec3& axis = frame.basis[2];
    // Comparing |a| with 1 needs a unit direction. This overload returns the feature lying
    // farthest against direction, hence the negated s and radius below; the single-point overload
    // goes the opposite way.
    const float a = direction.Dot(axis);
    const float s = a < 0.0f ? -1.0f : 1.0f;
    if (std::fabs(std::fabs(a) - 1.0f) <= kSupportTolerance) {
        mOCS cap = frame;
        cap.origin.AddScaled(frame.origin, axis, -s * m_halfHeight);
        outFeature->SetCircle(cap, m_radius, s > 0.0f ? 1 : 0);
        return;
    }
    if (std::fabs(a) > kSupportTolerance) {
        mVec3 rim;
        rim.AddScaled(direction, axis, -a);
        rim.Normalize();
        mVec3 point;
        // With radius 1, half height 2, an upright axis and direction (0.8, 0, 0.6), rim is (1, 0,
        // 0) and the point is (-1, 0, -2) from the origin.
        point.AddScaled(frame.origin, 1.0f, axis, -s * m_halfHeight, rim, -m_radius);
        outFeature->SetPoint(1, &point, 0);
        return;
    }
    // Here direction is almost perpendicular to the axis, so it serves as the radial vector
    // without being projected and normalised.
    mVec3 side[2];
    side[0].AddScaled(frame.origin, 1.0f, axis, m_halfHeight, direction, -m_radius);
    side[1].AddScaled(frame.origin, 1.0f, axis, -m_halfHeight, direction, -m_radius);
    outFeature->SetEdge(2, side, 0, 1, kSideEdgeFlags);
}

void eCylinderShape::GetSupport(const mVec3& direction, const mOCS& frame, mVec3* outPoint) const
{
    const mVec3& axis = frame.basis[2];
    const float d = direction.Dot(axis);
    const float s = d < 0.0f ? -1.0f : 1.0f;
    mVec3 rim;
    if (std::fabs(std::fabs(d) - 1.0f) <= kSupportTolerance) {
        // Facing a cap, the whole rim is about equally far, so the frame's X picks one point.
        // Projecting direction here would leave a vector too short to normalise reliably.
        rim = frame.basis[0];
    } else {
        rim.AddScaled(direction, axis, -d);
        rim.Normalize();
    }
    outPoint->AddScaled(frame.origin, 1.0f, axis, s * m_halfHeight, rim, m_radius);
}

bool eCylinderShape::NeedsRollingFriction(float* outRadius) const
{
    // The decision and the radius come from the capsule's rule, so both shapes follow the same
    // one.
    return eCapsuleShape::GetRollingRadius(m_radius, outRadius);
}
