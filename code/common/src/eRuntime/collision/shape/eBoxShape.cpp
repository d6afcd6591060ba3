/*
 * Gives a box, held as half extents around its frame's origin, the answers that collision and
 * physics ask of a shape. Ray, sphere sweep and embed tests build a local mBox and pass it to
 * eShapeQueries, while the Collide overloads for known shape types hand both shapes to eCollision.
 * Support features, projections and corners are worked out here from the frame's axes, and the
 * volume under a plane is cut by ePolyhedronMass. SetHalfExtents keeps the bounding radius in step
 * with the size.
 */
#include "eRuntime/collision/shape/eBoxShape.h"

#include "eShapeQueries.h"

#include "cFoundation/object/cFieldTable.h"
#include "eRuntime/collision/eCollision.h"
#include "eRuntime/collision/eCollisionSupport.h"
#include "eRuntime/collision/shape/eConvexHullShape.h"
#include "eRuntime/collision/shape/ePolyhedronMass.h"
#include "mAlgebra/mBox.h"
#include "mAlgebra/mCollideHit.h"
#include "mAlgebra/mCollideInfo.h"
#include "mAlgebra/mPlane.h"
#include "mAlgebra/mRay.h"
#include "mAlgebra/mSphere.h"

#include <cmath>

template class cReflected<eBoxShape, eShape>;

namespace {
// The faces of the box as mBox numbers its corners (index 4x + 2y + z, 0 the low side),
// each counter-clockwise seen from outside, for the clip and the drag record.
constexpr uint8_t kClipFaceSizes[6] = {4, 4, 4, 4, 4, 4};
constexpr uint8_t kClipFaceCorners[24] = {5, 1, 0, 4, 3, 7, 6, 2, 1, 3, 2, 0, 7, 5, 4, 6, 7, 3, 1, 5, 2, 6, 4, 0};

// The corner of kCornerSigns with these signs.
int CornerIndex(const int signs[3])
{
    // The support features use the order of kCornerSigns, which GetCorners also follows, so the
    // index found here fits its output array. Signs that match no row give 0.
    for (int k = 0; k < 8; ++k) {
        const int* const corner = eBoxShape::kCornerSigns[k];
        if (corner[0] == signs[0] && corner[1] == signs[1] && corner[2] == signs[2]) {
            return k;
        }
    }
    return 0;
}

float ProjectedExtent(const mVec3& halfExtents, const mVec3& axis, const mOCS& frame)
{
    // Each box axis adds its half extent times the part of it that lies along the given axis, with
    // signs dropped because the box reaches both ways. Half extents (1, 2, 3) on (0.6, 0.8, 0) in
    // box axes give 0.6 + 1.6 = 2.2. An axis that is not of unit length scales the result.
    return std::fabs(axis.Dot(frame.basis[0])) * halfExtents.x + std::fabs(axis.Dot(frame.basis[1])) * halfExtents.y +
        std::fabs(axis.Dot(frame.basis[2])) * halfExtents.z;
}
} // namespace

mBox eBoxShape::LocalBox() const
{
    mVec3 low;
    low.Negate(m_halfExtents);
    return mBox(low, m_halfExtents);
}

void eBoxShape::SetHalfExtents(const mVec3& halfExtents)
{
    m_halfExtents = halfExtents;
    // The farthest points are the corners, so (1, 2, 2) gives a radius of 3.
    SetBoundingRadius(halfExtents.Length());
}

const cFields& eBoxShape::Fields()
{
    using T = eBoxShape;
    static const cFieldTable<2> s_fields("General", eShape::Properties(), {
        cStoredForm<&T::WriteNothing, &T::ReadFieldBytes<12>>(),
        cField<&T::m_halfExtents>(),
    });
    return s_fields;
}

bool eBoxShape::OnRead(unsigned int /*version*/)
{
    // The field was read straight into the member, so passing it back through the setter is what
    // updates the bounding radius.
    SetHalfExtents(m_halfExtents);
    ComputeMinAxis();
    KeepReadFields();
    return true;
}

bool eBoxShape::CastRay(const mRay& ray, const eCollisionInfo& /*info*/, mVec3* outPoint, mVec3* outNormal,
                        float* outDistance) const
{
    return eShapeQueries::CastRay(ray, LocalBox(), outPoint, outNormal, outDistance);
}

bool eBoxShape::CastSphere(const mSphere& sphere, const mCollideInfo& sweep, const eCollisionInfo& /*info*/,
                           mVec3* outCentre, mVec3* outNormal, float* outDistance) const
{
    return eShapeQueries::CastSphere(sphere, sweep, LocalBox(), outCentre, outNormal, outDistance);
}

// Only the first sphere that hits gives a contact.
bool eBoxShape::GetSweptContacts(int count, const mSphere* spheres, const mCollideInfo* sweeps,
                                 const eCollisionInfo& info, eContactCollector* collector) const
{
    return eShapeQueries::AddSweptContacts(count, spheres, sweeps, LocalBox(), info, collector, true);
}

bool eBoxShape::GetEmbedContacts(int count, const mSphere* spheres, const eCollisionInfo& info,
                                 eContactCollector* collector) const
{
    return eShapeQueries::AddEmbedContacts(count, spheres, LocalBox(), info, collector, true);
}

void eBoxShape::GetAABB(mBox* outBox, const mOCS& frame) const
{
    mVec3 extent;
    for (int k = 0; k < 3; ++k) {
        // Summing component k of the three scaled axes without their signs gives the world half
        // size: half extents of 1 turned 45 degrees about z reach 0.707 + 0.707 = 1.414 along x
        // and y.
        extent[k] = std::fabs(frame.basis[0][k]) * m_halfExtents.x + std::fabs(frame.basis[1][k]) * m_halfExtents.y +
            std::fabs(frame.basis[2][k]) * m_halfExtents.z;
    }
    // The loop fills three components, so the pad is set before the vector is used whole.
    extent.pad = 0.0f;
    outBox->min.Sub(frame.origin, extent);
    outBox->max.Add(frame.origin, extent);
}

bool eBoxShape::Collide(const eCapsuleShape* other, int /*thisPrimitive*/, int /*otherPrimitive*/, const mOCS& thisFrame,
                        const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    // The eCollision test takes the box first, and its normals then point the other way from what
    // Collide gives, so they are reversed. The other overloads that pass this box first do the
    // same.
    return ReverseNormals(eCollision::BoxCapsule(*this, *other, thisFrame, otherFrame, info), info);
}

bool eBoxShape::Collide(const eSphereShape* other, int /*thisPrimitive*/, int /*otherPrimitive*/, const mOCS& thisFrame,
                        const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    return ReverseNormals(eCollision::BoxSphere(*this, *other, thisFrame, otherFrame, info), info);
}

bool eBoxShape::Collide(const eBoxShape* other, int /*thisPrimitive*/, int /*otherPrimitive*/, const mOCS& thisFrame,
                        const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    // Both shapes are boxes, so swapping shapes and frames does the job that reversing the normals
    // does in the other overloads.
    return eCollision::BoxBox(*other, *this, otherFrame, thisFrame, info);
}

bool eBoxShape::Collide(const eHeightmapShape* other, int /*thisPrimitive*/, int otherPrimitive,
                        const mOCS& thisFrame, const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    return ReverseNormals(eCollision::BoxHeightmap(*this, *other, otherPrimitive, thisFrame, otherFrame, info), info);
}

bool eBoxShape::Collide(const eMeshShape* other, int /*thisPrimitive*/, int otherPrimitive,
                        const mOCS& thisFrame, const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    return ReverseNormals(eCollision::BoxMesh(*this, *other, otherPrimitive, thisFrame, otherFrame, info), info);
}

bool eBoxShape::Collide(const eCompoundShape* other, int /*thisPrimitive*/, int /*otherPrimitive*/,
                        const mOCS& thisFrame, const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    return ReverseNormals(eCollision::BoxCompound(*this, *other, thisFrame, otherFrame, info), info);
}

bool eBoxShape::Collide(const eMultiSphereShape* other, int /*thisPrimitive*/, int /*otherPrimitive*/,
                        const mOCS& thisFrame, const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    return ReverseNormals(eCollision::BoxMultiSphere(*this, *other, thisFrame, otherFrame, info), info);
}

bool eBoxShape::Collide(const eConvexHullShape* other, int /*thisPrimitive*/, int /*otherPrimitive*/,
                        const mOCS& thisFrame, const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    return ReverseNormals(eCollision::BoxConvexHull(*this, *other, thisFrame, otherFrame, info), info);
}

bool eBoxShape::Collide(const eShape* other, int thisPrimitive, int otherPrimitive, const mOCS& thisFrame,
                        const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    // The class of other is not known here, so it is asked to collide with this, whose type is.
    // Primitives and frames change places along with the shapes.
    return other->Collide(this, otherPrimitive, thisPrimitive, otherFrame, thisFrame, info);
}

void eBoxShape::GetInertialTensor(float mass, mVec3* outDiagonal) const
{
    const float x2 = m_halfExtents.x * m_halfExtents.x;
    const float y2 = m_halfExtents.y * m_halfExtents.y;
    const float z2 = m_halfExtents.z * m_halfExtents.z;
    // Solid box about its centre: m/12 with full sides becomes m/3 with half extents. Mass 3 and
    // (1, 2, 3) give (13, 10, 5).
    const float third = mass / 3.0f;
    *outDiagonal = mVec3(third * (y2 + z2), third * (x2 + z2), third * (x2 + y2));
}

float eBoxShape::GetVolume() const
{
    return 8.0f * m_halfExtents.x * m_halfExtents.y * m_halfExtents.z;
}

void eBoxShape::GetVolumeUnderPlane(eDragAreaUtil* drag, const mPlane& plane, const mOCS& frame, float* outVolume,
                                    mVec3* outCentre) const
{
    GetBoxVolumeUnderPlane(m_halfExtents, drag, plane, frame, outVolume, outCentre);
}

void eBoxShape::GetBoxVolumeUnderPlane(const mVec3& halfExtents, eDragAreaUtil* drag, const mPlane& plane,
                                       const mOCS& frame, float* outVolume, mVec3* outCentre)
{
    // The centre's position along the normal, plus and minus the extent, is the span the longer
    // overload wants; a caller that already has it can go there directly.
    const float c = plane.GetNormal().Dot(frame.origin);
    const float e = ProjectedExtent(halfExtents, plane.GetNormal(), frame);
    GetBoxVolumeUnderPlane(halfExtents, c - e, c + e, drag, plane, frame, outVolume, outCentre);
}

void eBoxShape::GetBoxVolumeUnderPlane(const mVec3& halfExtents, float low, float high, eDragAreaUtil* drag,
                                       const mPlane& plane, const mOCS& frame, float* outVolume, mVec3* outCentre)
{
    const mVec3 normal = plane.GetNormal();
    const float d = plane.GetOffset();
    const float c = normal.Dot(frame.origin);
    *outCentre = frame.origin;
    // Wholly above the plane: no volume and nothing for the drag. outCentre already holds the
    // box's centre, which serves both early returns.
    if (low >= d) {
        *outVolume = 0.0f;
        return;
    }
    mVec3 lowCorner;
    lowCorner.Negate(halfExtents);
    mVec3 corners[8];
    mBox(lowCorner, halfExtents).GetCorners(corners);
    if (d >= high) {
        *outVolume = 8.0f * halfExtents.x * halfExtents.y * halfExtents.z;
        // Wholly below: all six faces count for the drag, uncut and in box space.
        ePolyhedronMass::AddFacesToDrag(corners, kClipFaceCorners, kClipFaceSizes, 6, drag);
        return;
    }
    mVec3 localNormal;
    localNormal.XformVecInv(normal, frame);
    // The corners are local, so the offset loses the part that comes from the frame's origin:
    // plane z = 5 with an unturned box at z = 4 becomes z = 1.
    const mPlane localPlane(localNormal, d - c);
    ePolyhedronMass mass;
    // For half extents of 1 around the origin and plane z = 0.5, the part kept is 2 x 2 x 1.5 = 6,
    // with its centre at z = -0.25.
    mass.ClipUnderPlane(corners, 8, kClipFaceCorners, kClipFaceSizes, 6, localPlane, drag);
    *outVolume = mass.GetVolume();
    outCentre->Xform(mass.GetCentre(), frame);
}

void eBoxShape::GetProjectedMinMax(const mVec3& axis, const mOCS& frame, float* outMin, float* outMax) const
{
    const float c = axis.Dot(frame.origin);
    const float e = ProjectedExtent(m_halfExtents, axis, frame);
    *outMin = c - e;
    *outMax = c + e;
}

// All eight corners go with every answer. A face when the direction runs along an axis,
// an edge when it is square to one, else one corner: always the part against the direction.
void eBoxShape::GetSupport(const mVec3& direction, const mOCS& frame, eCollisionSupport* outFeature) const
{
    mVec3 corners[8];
    GetCorners(frame, corners);
    float along[3];
    for (int i = 0; i < 3; ++i) {
        along[i] = direction.Dot(frame.basis[i]);
    }
    // Faces are tried before edges because a direction along one axis is also square to the other
    // two. The comparison with 1 needs a unit direction.
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(std::fabs(along[i]) - 1.0f) <= kSupportTolerance) {
            // Face ids go in pairs by axis: a direction along basis[1] gives 3, the opposite one
            // 2.
            const int face = 2 * i + (along[i] >= 0.0f ? 1 : 0);
            const int* const ids = kFaceCorners[face];
            outFeature->SetQuad(8, corners, ids[0], ids[1], ids[2], ids[3], face);
            return;
        }
    }
    int against[3];
    for (int i = 0; i < 3; ++i) {
        against[i] = along[i] >= 0.0f ? -1 : 1;
    }
    // The axis square to the direction takes both signs to name the edge's ends: (0.6, 0.8, 0) in
    // box axes gives the edge from (-1, -1, -1) to (-1, -1, 1).
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(along[i]) <= kSupportTolerance) {
            against[i] = -1;
            const int low = CornerIndex(against);
            against[i] = 1;
            outFeature->SetEdge(8, corners, low, CornerIndex(against), eCollisionSupport::kAllEdges);
            return;
        }
    }
    outFeature->SetPoint(8, corners, CornerIndex(against));
}

void eBoxShape::GetSupport(const mVec3& direction, const mOCS& frame, mVec3* outPoint) const
{
    *outPoint = frame.origin;
    for (int i = 0; i < 3; ++i) {
        // Unlike the feature overload this goes with the direction, to the farthest corner; a zero
        // product picks the positive side.
        const float sign = direction.Dot(frame.basis[i]) < 0.0f ? -1.0f : 1.0f;
        outPoint->AddScaled(frame.basis[i], sign * m_halfExtents[i]);
    }
}

// Every contact test between boxes asks for both boxes' corners, so the half extents are
// turned into world axes once and the corners summed from them: flipping a sign is exact,
// so each corner comes out as the full transform of its local corner would give it.
void eBoxShape::GetCorners(const mOCS& frame, mVec3 outCorners[8]) const
{
    mVec3 axes[3];
    for (int i = 0; i < 3; ++i) {
        axes[i].Scale(frame.basis[i], m_halfExtents[i]);
    }
    for (int k = 0; k < 8; ++k) {
        mVec3 corner;
        corner.AddScaled(axes[0], float(kCornerSigns[k][0]), axes[1], float(kCornerSigns[k][1]), axes[2],
                         float(kCornerSigns[k][2]));
        outCorners[k].Add(corner, frame.origin);
    }
}
