#include "eRuntime/collision/shape/eShape.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "mAlgebra/mBox.h"

#include <algorithm>

template class cReflected<eShape, cBase>;

eShape::eShape(cBase* owner)
    : cReflected(owner)
{
}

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

void eShape::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        m_name.Write(block);
        block.Write(m_surfaceIndex);
        block.Write(m_nodeIndex);
        m_localFrame.Write(block);
    });
}

bool eShape::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) {
        m_name.Read(block);
        block.Read(m_surfaceIndex);
        block.Read(m_nodeIndex);
        m_localFrame.Read(block);
        return true;
    });
}

bool eShape::CanSweep() const
{
    return false;
}

bool eShape::GetCollisionHandler(const mVec3& /*position*/, eCollisionHandlerVolume* /*outVolume*/) const
{
    return false;
}

bool eShape::GetCollisionHandler(const mCollideInfo& /*sweep*/, eCollisionHandlerVolume* /*outVolume*/) const
{
    return false;
}

bool eShape::Collide(const eHeightmapShape* /*other*/, int /*thisPrimitive*/, int /*otherPrimitive*/,
                     const mOCS& /*thisFrame*/, const mOCS& /*otherFrame*/, eCollisionContactInfo* /*info*/) const
{
    return false;
}

bool eShape::Collide(const eMeshShape* /*other*/, int /*thisPrimitive*/, int /*otherPrimitive*/,
                     const mOCS& /*thisFrame*/, const mOCS& /*otherFrame*/, eCollisionContactInfo* /*info*/) const
{
    return false;
}

bool eShape::Collide(const eCompoundShape* /*other*/, int /*thisPrimitive*/, int /*otherPrimitive*/,
                     const mOCS& /*thisFrame*/, const mOCS& /*otherFrame*/, eCollisionContactInfo* /*info*/) const
{
    return false;
}

bool eShape::Collide(const eConvexHullShape* /*other*/, int /*thisPrimitive*/, int /*otherPrimitive*/,
                     const mOCS& /*thisFrame*/, const mOCS& /*otherFrame*/, eCollisionContactInfo* /*info*/) const
{
    return false;
}

bool eShape::Collide(const eCylinderShape* /*other*/, int /*thisPrimitive*/, int /*otherPrimitive*/,
                     const mOCS& /*thisFrame*/, const mOCS& /*otherFrame*/, eCollisionContactInfo* /*info*/) const
{
    return false;
}

bool eShape::Collide(const eCapsuleShape* /*other*/, int /*thisPrimitive*/, int /*otherPrimitive*/,
                     const mOCS& /*thisFrame*/, const mOCS& /*otherFrame*/, eCollisionContactInfo* /*info*/) const
{
    return false;
}

bool eShape::Collide(const eMultiSphereShape* /*other*/, int /*thisPrimitive*/, int /*otherPrimitive*/,
                     const mOCS& /*thisFrame*/, const mOCS& /*otherFrame*/, eCollisionContactInfo* /*info*/) const
{
    return false;
}

bool eShape::Collide(const eSphereShape* /*other*/, int /*thisPrimitive*/, int /*otherPrimitive*/,
                     const mOCS& /*thisFrame*/, const mOCS& /*otherFrame*/, eCollisionContactInfo* /*info*/) const
{
    return false;
}

bool eShape::Collide(const eBoxShape* /*other*/, int /*thisPrimitive*/, int /*otherPrimitive*/,
                     const mOCS& /*thisFrame*/, const mOCS& /*otherFrame*/, eCollisionContactInfo* /*info*/) const
{
    return false;
}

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

void eShape::GetSupport(const mVec3& /*direction*/, const mOCS& /*frame*/, eCollisionSupport* /*outFeature*/) const
{
}

void eShape::GetSupport(const mVec3& /*direction*/, const mOCS& /*frame*/, mVec3* outPoint) const
{
    *outPoint = mVec3(0.0f);
}

bool eShape::NeedsRollingFriction(float* outRadius) const
{
    *outRadius = 0.0f;
    return false;
}

void eShape::ComputeMinAxis()
{
    mBox box;
    GetAABB(&box, mOCS::Identity());
    m_thickness = 0.49f * std::min({box.max.x - box.min.x, box.max.y - box.min.y, box.max.z - box.min.z});
}
