#include "eRuntime/collision/shape/eCapsuleShape.h"

template class cReflected<eCapsuleShape, eShape>;

void eCapsuleShape::Write(cFile& /*file*/) const
{
}

bool eCapsuleShape::Read(cFile& /*file*/, cMemPool* /*pool*/)
{
    return false;
}

void eCapsuleShape::SetSize(float /*radius*/, float /*halfHeight*/)
{
}

bool eCapsuleShape::CastRay(const mRay& /*ray*/, const eCollisionInfo& /*info*/, mVec3* /*outPoint*/, mVec3* /*outNormal*/,
                 float* /*outDistance*/) const
{
    return false;
}

bool eCapsuleShape::CastSphere(const mSphere& /*sphere*/, const mCollideInfo& /*sweep*/, const eCollisionInfo& /*info*/, mVec3* /*outCentre*/,
                    mVec3* /*outNormal*/, float* /*outDistance*/) const
{
    return false;
}

bool eCapsuleShape::GetSweptContacts(int /*count*/, const mSphere* /*spheres*/, const mCollideInfo* /*sweeps*/, const eCollisionInfo& /*info*/,
                          eContactCollector* /*collector*/) const
{
    return false;
}

bool eCapsuleShape::GetEmbedContacts(int /*count*/, const mSphere* /*spheres*/, const eCollisionInfo& /*info*/,
                          eContactCollector* /*collector*/) const
{
    return false;
}

bool eCapsuleShape::GetCollisionHandler(const mVec3& /*position*/, eCollisionHandlerVolume* /*outVolume*/) const
{
    return false;
}

bool eCapsuleShape::GetCollisionHandler(const mCollideInfo& /*sweep*/, eCollisionHandlerVolume* /*outVolume*/) const
{
    return false;
}

bool eCapsuleShape::Collide(const eHeightmapShape* /*other*/, int /*thisPrimitive*/, int /*otherPrimitive*/, const mOCS& /*thisFrame*/,
                 const mOCS& /*otherFrame*/, eCollisionContactInfo* /*info*/) const
{
    return false;
}

bool eCapsuleShape::Collide(const eMeshShape* /*other*/, int /*thisPrimitive*/, int /*otherPrimitive*/, const mOCS& /*thisFrame*/,
                 const mOCS& /*otherFrame*/, eCollisionContactInfo* /*info*/) const
{
    return false;
}

bool eCapsuleShape::Collide(const eCompoundShape* /*other*/, int /*thisPrimitive*/, int /*otherPrimitive*/, const mOCS& /*thisFrame*/,
                 const mOCS& /*otherFrame*/, eCollisionContactInfo* /*info*/) const
{
    return false;
}

bool eCapsuleShape::Collide(const eConvexHullShape* /*other*/, int /*thisPrimitive*/, int /*otherPrimitive*/, const mOCS& /*thisFrame*/,
                 const mOCS& /*otherFrame*/, eCollisionContactInfo* /*info*/) const
{
    return false;
}

bool eCapsuleShape::Collide(const eCapsuleShape* /*other*/, int /*thisPrimitive*/, int /*otherPrimitive*/, const mOCS& /*thisFrame*/,
                 const mOCS& /*otherFrame*/, eCollisionContactInfo* /*info*/) const
{
    return false;
}

bool eCapsuleShape::Collide(const eMultiSphereShape* /*other*/, int /*thisPrimitive*/, int /*otherPrimitive*/, const mOCS& /*thisFrame*/,
                 const mOCS& /*otherFrame*/, eCollisionContactInfo* /*info*/) const
{
    return false;
}

bool eCapsuleShape::Collide(const eSphereShape* /*other*/, int /*thisPrimitive*/, int /*otherPrimitive*/, const mOCS& /*thisFrame*/,
                 const mOCS& /*otherFrame*/, eCollisionContactInfo* /*info*/) const
{
    return false;
}

bool eCapsuleShape::Collide(const eBoxShape* /*other*/, int /*thisPrimitive*/, int /*otherPrimitive*/, const mOCS& /*thisFrame*/,
                 const mOCS& /*otherFrame*/, eCollisionContactInfo* /*info*/) const
{
    return false;
}

bool eCapsuleShape::Collide(const eShape* /*other*/, int /*thisPrimitive*/, int /*otherPrimitive*/, const mOCS& /*thisFrame*/,
                 const mOCS& /*otherFrame*/, eCollisionContactInfo* /*info*/) const
{
    return false;
}

void eCapsuleShape::GetInertialTensor(float /*mass*/, mVec3* /*outDiagonal*/) const
{
}

float eCapsuleShape::GetVolume() const
{
    return 0.0f;
}

void eCapsuleShape::GetVolumeUnderPlane(eDragAreaUtil* /*drag*/, const mPlane& /*plane*/, const mOCS& /*frame*/, float* /*outVolume*/,
                             mVec3* /*outCentre*/) const
{
}

void eCapsuleShape::GetAABB(mBox* /*outBox*/, const mOCS& /*frame*/) const
{
}

void eCapsuleShape::GetProjectedMinMax(const mVec3& /*axis*/, const mOCS& /*frame*/, float* /*outMin*/, float* /*outMax*/) const
{
}

void eCapsuleShape::GetSupport(const mVec3& /*direction*/, const mOCS& /*frame*/, eCollisionSupport* /*outFeature*/) const
{
}

void eCapsuleShape::GetSupport(const mVec3& /*direction*/, const mOCS& /*frame*/, mVec3* /*outPoint*/) const
{
}

bool eCapsuleShape::NeedsRollingFriction(float* /*outRadius*/) const
{
    return false;
}

void eCapsuleShape::WriteRadiusAndHalfHeight(cWriteBlock& /*block*/, float /*radius*/, float /*halfHeight*/)
{
}

void eCapsuleShape::ReadRadiusAndHalfHeight(cReadBlock& /*block*/, float* /*outRadius*/, float* /*outHalfHeight*/)
{
}

void eCapsuleShape::GetCapsuleInertialTensor(float /*radius*/, float /*halfHeight*/, float /*mass*/, mVec3* /*outDiagonal*/)
{
}

float eCapsuleShape::GetCapsuleVolume(float /*radius*/, float /*halfHeight*/)
{
    return 0.0f;
}

void eCapsuleShape::GetCapsuleAABB(float /*radius*/, float /*halfHeight*/, mBox* /*outBox*/, const mOCS& /*frame*/)
{
}

void eCapsuleShape::GetCapsuleProjectedMinMax(float /*radius*/, float /*halfHeight*/, const mVec3& /*axis*/, const mOCS& /*frame*/,
                                          float* /*outMin*/, float* /*outMax*/)
{
}
