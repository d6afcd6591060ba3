/*
 * Supplies what collision shapes have in common: the stored fields, the contact records and a
 * fallback answer for each query a shape does not override. Reading takes a snapshot of the fields
 * once the block proves long enough, so that RestoreReadFields can put the old values back. The
 * fallback pair tests use general eCollision routines, which work through the shape's own
 * overrides, such as its support points. The other fallbacks report that there is nothing: false,
 * zero or an empty range.
 */
#include "eRuntime/collision/shape/eShape.h"

#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cLog.h"
#include "eRuntime/collision/eCollision.h"
#include "eRuntime/collision/eCollisionContactInfo.h"
#include "eRuntime/collision/eCollisionInfo.h"
#include "eRuntime/collision/eContactCollector.h"
#include "eRuntime/collision/shape/eBoxShape.h"
#include "eRuntime/collision/shape/eCapsuleShape.h"
#include "eRuntime/collision/shape/eConvexHullShape.h"
#include "eRuntime/collision/shape/eCylinderShape.h"
#include "eRuntime/collision/shape/eSphereShape.h"
#include "eRuntime/geom/eGeom.h"
#include "eRuntime/collision/eSurface.h"
#include "mAlgebra/mCollideHit.h"
#include "mAlgebra/mBox.h"

#include <algorithm>

template class cReflected<eShape, cBase>;

eShape::eShape(cBase* owner)
    : cReflected(owner)
{
}

// The snapshot in m_beforeRead is not copied; it belongs to a read on the source object. A new
// field that should survive assignment has to be added here.
eShape& eShape::operator=(const eShape& source)
{
    cBase::operator=(source);
    m_name = source.m_name;
    m_surfaceIndex = source.m_surfaceIndex;
    m_nodeIndex = source.m_nodeIndex;
    m_localFrame = source.m_localFrame;
    m_boundingRadius = source.m_boundingRadius;
    m_thickness = source.m_thickness;
    return *this;
}

// The name's 28 bytes (its length word, text, length, checksum), the two indices and the
// frame's twelve floats.
static constexpr unsigned int kShapeFieldBytes = 4 + cName::kTextSize + 2 + 2 + 4 + 4 + 12 * 4;

// The stored form comes with the byte check and the snapshot; the four fields after it are the
// ones the snapshot holds. A field added here also needs a place in kShapeFieldBytes, in
// eReadFields and in RestoreReadFields.
const cFields& eShape::Fields()
{
    static const cFieldTable<5> s_fields("General", cBase::Properties(), {
        cStoredForm<&eShape::WriteNothing, &eShape::ReadShapeFieldBytes>(),
        cField<&eShape::m_name>(),
        cField<&eShape::m_surfaceIndex>(),
        cField<&eShape::m_nodeIndex>(),
        cField<&eShape::m_localFrame>(),
    });
    return s_fields;
}

// Checks without consuming anything, so the block can be read normally afterwards. Exactly enough
// bytes passes. Derived shapes call it with their own size and name, which the log line shows.
bool eShape::HasFieldBytes(const cReadBlock& block, unsigned int bytes, const char* className)
{
    if (block.GetBytesLeft() >= bytes) {
        return true;
    }
    cLogError_("%s: its block holds %u bytes of fields in [%s]; %u are needed.", className, block.GetBytesLeft(),
        block.GetFile().GetFilename(), bytes);
    return false;
}

bool eShape::ReadShapeFieldBytes(cReadBlock& block)
{
    // With 28 bytes for the name, 8 for the indices and 48 for the frame, 84 bytes must be left.
    // On failure no snapshot is taken here.
    if (!HasFieldBytes(block, kShapeFieldBytes, kTypeInfo.name)) {
        return false;
    }
    // Must happen while the members still hold their old values, before the fields are read over
    // them.
    m_beforeRead = eReadFields {m_name, m_surfaceIndex, m_nodeIndex, m_localFrame};
    return true;
}

// Puts the snapshot back and drops it, so a second call changes nothing. Without a snapshot the
// fields stay as they are.
void eShape::RestoreReadFields()
{
    if (m_beforeRead) {
        m_name = m_beforeRead->name;
        m_surfaceIndex = m_beforeRead->surfaceIndex;
        m_nodeIndex = m_beforeRead->nodeIndex;
        m_localFrame = m_beforeRead->localFrame;
        m_beforeRead.reset();
    }
}

namespace {
// What a contact on candidate info refers to: the geometry's owner and the surface the
// geometry gives for the candidate's surface index.
struct cContactRefs {
    cBase* owner = nullptr;
    const eSurface* surface = nullptr;

    explicit cContactRefs(const eCollisionInfo& info)
    {
        // A candidate without geometry is allowed: owner and surface stay null and the contact is
        // still recorded.
        if (info.geom != nullptr) {
            owner = info.geom->GetOwner();
            // The surface lookup changes nothing: the geometry only offers it non-const.
            surface = const_cast<eGeom*>(info.geom)->GetSurface(info.surface).Get();
        }
    }
};

// Stands in for the triangle when a contact does not come from one, because AddHit is handed a
// triangle by value or reference and not a pointer.
const mTriangle kNoTriangle(mVec3(0.0f), mVec3(0.0f), mVec3(0.0f), 0);
} // namespace

// Swept contacts go to their own list and can carry a location and a triangle; a null triangle is
// replaced by kNoTriangle.
void eShape::AddSweptContact(const mCollideHit& hit, const eCollisionInfo& info, eContactCollector* collector,
                             uint32_t location, const mTriangle* triangle)
{
    const cContactRefs refs(info);
    collector->AddHit(eContactCollector::eList_Swept, hit.contact, hit.normal, hit.distance, info.geom, info.collider,
        refs.owner, refs.surface, location, triangle != nullptr ? *triangle : kNoTriangle, false);
}

// A contact for a sphere already overlapping the shape goes to the normals list as a point,
// without location or triangle.
void eShape::AddEmbedContact(const mCollideHit& hit, const eCollisionInfo& info, eContactCollector* collector)
{
    const cContactRefs refs(info);
    collector->AddPoint(eContactCollector::eList_Normals, hit.contact, hit.normal, hit.distance, info.geom,
        info.collider, refs.owner, refs.surface, false);
}

// Wraps a pair test whose shapes were passed in the opposite order. The test runs first, as the
// argument, and fills info; the normals are negated only if it touched. The result passes through
// unchanged.
bool eShape::ReverseNormals(bool touched, eCollisionContactInfo* info)
{
    if (touched) {
        info->NegateNormals();
    }
    return touched;
}

bool eShape::CanSweep() const
{
    return false;
}

// False means outVolume was not written, so a caller has to check the result before using it. A
// shape that can offer a volume overrides both overloads.
bool eShape::GetCollisionHandler(const mVec3& /*position*/, eCollisionHandlerVolume* /*outVolume*/) const
{
    return false;
}

bool eShape::GetCollisionHandler(const mCollideInfo& /*sweep*/, eCollisionHandlerVolume* /*outVolume*/) const
{
    return false;
}

// For heightmaps, meshes and compounds this shape is passed first and the normals are turned round
// afterwards. Heightmap and mesh also pass on which primitive of the other shape to test.
bool eShape::Collide(const eHeightmapShape* other, int /*thisPrimitive*/, int otherPrimitive, const mOCS& thisFrame,
                     const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    return ReverseNormals(eCollision::ShapeHeightmap(*this, *other, otherPrimitive, thisFrame, otherFrame, info), info);
}

bool eShape::Collide(const eMeshShape* other, int /*thisPrimitive*/, int otherPrimitive, const mOCS& thisFrame,
                     const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    return ReverseNormals(eCollision::ShapeMesh(*this, *other, otherPrimitive, thisFrame, otherFrame, info), info);
}

bool eShape::Collide(const eCompoundShape* other, int /*thisPrimitive*/, int /*otherPrimitive*/, const mOCS& thisFrame,
                     const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    return ReverseNormals(eCollision::ShapeCompound(*this, *other, thisFrame, otherFrame, info), info);
}

// The generic convex test takes both shapes in the order given and its normals are not flipped. It
// relies on support points, so a shape that reaches it needs a real GetSupport; the base versions
// give no feature and the zero point.
bool eShape::Collide(const eConvexHullShape* other, int /*thisPrimitive*/, int /*otherPrimitive*/, const mOCS& thisFrame,
                     const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    return eCollision::GenericConvexCollide(this, other, thisFrame, otherFrame, info);
}

bool eShape::Collide(const eCylinderShape* other, int /*thisPrimitive*/, int /*otherPrimitive*/, const mOCS& thisFrame,
                     const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    return eCollision::GenericConvexCollide(this, other, thisFrame, otherFrame, info);
}

bool eShape::Collide(const eCapsuleShape* other, int /*thisPrimitive*/, int /*otherPrimitive*/, const mOCS& thisFrame,
                     const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    return eCollision::GenericConvexCollide(this, other, thisFrame, otherFrame, info);
}

// A multi-sphere has no support points, so it does not go through the generic test but through the
// routine that handles its spheres.
bool eShape::Collide(const eMultiSphereShape* other, int /*thisPrimitive*/, int /*otherPrimitive*/,
                     const mOCS& thisFrame, const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    return ReverseNormals(eCollision::ShapeMultiSphere(*this, *other, thisFrame, otherFrame, info), info);
}

bool eShape::Collide(const eSphereShape* other, int /*thisPrimitive*/, int /*otherPrimitive*/, const mOCS& thisFrame,
                     const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    return eCollision::GenericConvexCollide(this, other, thisFrame, otherFrame, info);
}

bool eShape::Collide(const eBoxShape* other, int /*thisPrimitive*/, int /*otherPrimitive*/, const mOCS& thisFrame,
                     const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    return eCollision::GenericConvexCollide(this, other, thisFrame, otherFrame, info);
}

// Reports nothing submerged. The centre is not written, so it has no meaning when the volume is 0.
void eShape::GetVolumeUnderPlane(eDragAreaUtil* /*drag*/, const mPlane& /*plane*/, const mOCS& /*frame*/,
                                 float* outVolume, mVec3* /*outCentre*/) const
{
    *outVolume = 0.0f;
}

void eShape::GetProjectedMinMax(const mVec3& /*axis*/, const mOCS& /*frame*/, float* outMin, float* outMax) const
{
    *outMin = 0.0f;
    *outMax = 0.0f;
}

// Leaves outFeature as it was, whereas the point overload below writes zero.
void eShape::GetSupport(const mVec3& /*direction*/, const mOCS& /*frame*/, eCollisionSupport* /*outFeature*/) const
{
}

void eShape::GetSupport(const mVec3& /*direction*/, const mOCS& /*frame*/, mVec3* outPoint) const
{
    *outPoint = mVec3(0.0f);
}

// The radius is set to 0 as well, so a caller that reads it regardless of the result finds a
// defined value.
bool eShape::NeedsRollingFriction(float* outRadius) const
{
    *outRadius = 0.0f;
    return false;
}

// Takes the thickness from the box in the shape's own frame, so it does not depend on how the body
// is turned. The shape's size has to be set beforehand, and a later change of size calls for a new
// run.
void eShape::ComputeMinAxis()
{
    mBox box;
    GetAABB(&box, mOCS::Identity());
    // Slightly less than half of the shortest side: a box of 1 by 1 by 3 gives 0.49.
    m_thickness = 0.49f * std::min({box.max.x - box.min.x, box.max.y - box.min.y, box.max.z - box.min.z});
}
