#include "eRuntime/collision/shape/eSphereShape.h"

template class cReflected<eSphereShape, eShape>;

void eSphereShape::Write(cFile& /*file*/) const
{
}

bool eSphereShape::Read(cFile& /*file*/, cMemPool* /*pool*/)
{
    return false;
}

bool eSphereShape::CastRay(const mRay& /*ray*/, const eCollisionInfo& /*info*/, mVec3* /*outPoint*/, mVec3* /*outNormal*/,
                 float* /*outDistance*/) const
{
    return false;
}

bool eSphereShape::CastSphere(const mSphere& /*sphere*/, const mCollideInfo& /*sweep*/, const eCollisionInfo& /*info*/, mVec3* /*outCentre*/,
                    mVec3* /*outNormal*/, float* /*outDistance*/) const
{
    return false;
}

bool eSphereShape::GetSweptContacts(int /*count*/, const mSphere* /*spheres*/, const mCollideInfo* /*sweeps*/, const eCollisionInfo& /*info*/,
                          eContactCollector* /*collector*/) const
{
    return false;
}

bool eSphereShape::GetEmbedContacts(int /*count*/, const mSphere* /*spheres*/, const eCollisionInfo& /*info*/,
                          eContactCollector* /*collector*/) const
{
    return false;
}

bool eSphereShape::GetCollisionHandler(const mVec3& /*position*/, eCollisionHandlerVolume* /*outVolume*/) const
{
    return false;
}

bool eSphereShape::GetCollisionHandler(const mCollideInfo& /*sweep*/, eCollisionHandlerVolume* /*outVolume*/) const
{
    return false;
}

bool eSphereShape::Collide(const eHeightmapShape* /*other*/, int /*thisPrimitive*/, int /*otherPrimitive*/, const mOCS& /*thisFrame*/,
                 const mOCS& /*otherFrame*/, eCollisionContactInfo* /*info*/) const
{
    return false;
}

bool eSphereShape::Collide(const eMeshShape* /*other*/, int /*thisPrimitive*/, int /*otherPrimitive*/, const mOCS& /*thisFrame*/,
                 const mOCS& /*otherFrame*/, eCollisionContactInfo* /*info*/) const
{
    return false;
}

bool eSphereShape::Collide(const eCompoundShape* /*other*/, int /*thisPrimitive*/, int /*otherPrimitive*/, const mOCS& /*thisFrame*/,
                 const mOCS& /*otherFrame*/, eCollisionContactInfo* /*info*/) const
{
    return false;
}

bool eSphereShape::Collide(const eConvexHullShape* /*other*/, int /*thisPrimitive*/, int /*otherPrimitive*/, const mOCS& /*thisFrame*/,
                 const mOCS& /*otherFrame*/, eCollisionContactInfo* /*info*/) const
{
    return false;
}

bool eSphereShape::Collide(const eCapsuleShape* /*other*/, int /*thisPrimitive*/, int /*otherPrimitive*/, const mOCS& /*thisFrame*/,
                 const mOCS& /*otherFrame*/, eCollisionContactInfo* /*info*/) const
{
    return false;
}

bool eSphereShape::Collide(const eMultiSphereShape* /*other*/, int /*thisPrimitive*/, int /*otherPrimitive*/, const mOCS& /*thisFrame*/,
                 const mOCS& /*otherFrame*/, eCollisionContactInfo* /*info*/) const
{
    return false;
}

bool eSphereShape::Collide(const eSphereShape* /*other*/, int /*thisPrimitive*/, int /*otherPrimitive*/, const mOCS& /*thisFrame*/,
                 const mOCS& /*otherFrame*/, eCollisionContactInfo* /*info*/) const
{
    return false;
}

bool eSphereShape::Collide(const eBoxShape* /*other*/, int /*thisPrimitive*/, int /*otherPrimitive*/, const mOCS& /*thisFrame*/,
                 const mOCS& /*otherFrame*/, eCollisionContactInfo* /*info*/) const
{
    return false;
}

bool eSphereShape::Collide(const eShape* /*other*/, int /*thisPrimitive*/, int /*otherPrimitive*/, const mOCS& /*thisFrame*/,
                 const mOCS& /*otherFrame*/, eCollisionContactInfo* /*info*/) const
{
    return false;
}

void eSphereShape::GetInertialTensor(float /*mass*/, mVec3* /*outDiagonal*/) const
{
}

float eSphereShape::GetVolume() const
{
    return 0.0f;
}

void eSphereShape::GetVolumeUnderPlane(eDragAreaUtil* /*drag*/, const mPlane& /*plane*/, const mOCS& /*frame*/, float* /*outVolume*/,
                             mVec3* /*outCentre*/) const
{
}

void eSphereShape::GetAABB(mBox* /*outBox*/, const mOCS& /*frame*/) const
{
}

void eSphereShape::GetProjectedMinMax(const mVec3& /*axis*/, const mOCS& /*frame*/, float* /*outMin*/, float* /*outMax*/) const
{
}

void eSphereShape::GetSupport(const mVec3& /*direction*/, const mOCS& /*frame*/, eCollisionSupport* /*outFeature*/) const
{
}

void eSphereShape::GetSupport(const mVec3& /*direction*/, const mOCS& /*frame*/, mVec3* /*outPoint*/) const
{
}

bool eSphereShape::NeedsRollingFriction(float* /*outRadius*/) const
{
    return false;
}

void eSphereShape::GetSphereInertialTensor(float /*radius*/, float /*mass*/, mVec3* /*outDiagonal*/)
{
}
