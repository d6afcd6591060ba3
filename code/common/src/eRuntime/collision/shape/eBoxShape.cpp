#include "eRuntime/collision/shape/eBoxShape.h"

template class cReflected<eBoxShape, eShape>;

void eBoxShape::Write(cFile& /*file*/) const
{
}

bool eBoxShape::Read(cFile& /*file*/, cMemPool* /*pool*/)
{
    return false;
}

void eBoxShape::SetHalfExtents(const mVec3& /*halfExtents*/)
{
}

bool eBoxShape::CastRay(const mRay& /*ray*/, const eCollisionInfo& /*info*/, mVec3* /*outPoint*/, mVec3* /*outNormal*/,
                 float* /*outDistance*/) const
{
    return false;
}

bool eBoxShape::CastSphere(const mSphere& /*sphere*/, const mCollideInfo& /*sweep*/, const eCollisionInfo& /*info*/, mVec3* /*outCentre*/,
                    mVec3* /*outNormal*/, float* /*outDistance*/) const
{
    return false;
}

bool eBoxShape::GetSweptContacts(int /*count*/, const mSphere* /*spheres*/, const mCollideInfo* /*sweeps*/, const eCollisionInfo& /*info*/,
                          eContactCollector* /*collector*/) const
{
    return false;
}

bool eBoxShape::GetEmbedContacts(int /*count*/, const mSphere* /*spheres*/, const eCollisionInfo& /*info*/,
                          eContactCollector* /*collector*/) const
{
    return false;
}

bool eBoxShape::Collide(const eHeightmapShape* /*other*/, int /*thisPrimitive*/, int /*otherPrimitive*/, const mOCS& /*thisFrame*/,
                 const mOCS& /*otherFrame*/, eCollisionContactInfo* /*info*/) const
{
    return false;
}

bool eBoxShape::Collide(const eMeshShape* /*other*/, int /*thisPrimitive*/, int /*otherPrimitive*/, const mOCS& /*thisFrame*/,
                 const mOCS& /*otherFrame*/, eCollisionContactInfo* /*info*/) const
{
    return false;
}

bool eBoxShape::Collide(const eCompoundShape* /*other*/, int /*thisPrimitive*/, int /*otherPrimitive*/, const mOCS& /*thisFrame*/,
                 const mOCS& /*otherFrame*/, eCollisionContactInfo* /*info*/) const
{
    return false;
}

bool eBoxShape::Collide(const eConvexHullShape* /*other*/, int /*thisPrimitive*/, int /*otherPrimitive*/, const mOCS& /*thisFrame*/,
                 const mOCS& /*otherFrame*/, eCollisionContactInfo* /*info*/) const
{
    return false;
}

bool eBoxShape::Collide(const eCapsuleShape* /*other*/, int /*thisPrimitive*/, int /*otherPrimitive*/, const mOCS& /*thisFrame*/,
                 const mOCS& /*otherFrame*/, eCollisionContactInfo* /*info*/) const
{
    return false;
}

bool eBoxShape::Collide(const eMultiSphereShape* /*other*/, int /*thisPrimitive*/, int /*otherPrimitive*/, const mOCS& /*thisFrame*/,
                 const mOCS& /*otherFrame*/, eCollisionContactInfo* /*info*/) const
{
    return false;
}

bool eBoxShape::Collide(const eSphereShape* /*other*/, int /*thisPrimitive*/, int /*otherPrimitive*/, const mOCS& /*thisFrame*/,
                 const mOCS& /*otherFrame*/, eCollisionContactInfo* /*info*/) const
{
    return false;
}

bool eBoxShape::Collide(const eBoxShape* /*other*/, int /*thisPrimitive*/, int /*otherPrimitive*/, const mOCS& /*thisFrame*/,
                 const mOCS& /*otherFrame*/, eCollisionContactInfo* /*info*/) const
{
    return false;
}

bool eBoxShape::Collide(const eShape* /*other*/, int /*thisPrimitive*/, int /*otherPrimitive*/, const mOCS& /*thisFrame*/,
                 const mOCS& /*otherFrame*/, eCollisionContactInfo* /*info*/) const
{
    return false;
}

void eBoxShape::GetInertialTensor(float /*mass*/, mVec3* /*outDiagonal*/) const
{
}

float eBoxShape::GetVolume() const
{
    return 0.0f;
}

void eBoxShape::GetVolumeUnderPlane(eDragAreaUtil* /*drag*/, const mPlane& /*plane*/, const mOCS& /*frame*/, float* /*outVolume*/,
                             mVec3* /*outCentre*/) const
{
}

void eBoxShape::GetAABB(mBox* /*outBox*/, const mOCS& /*frame*/) const
{
}

void eBoxShape::GetProjectedMinMax(const mVec3& /*axis*/, const mOCS& /*frame*/, float* /*outMin*/, float* /*outMax*/) const
{
}

void eBoxShape::GetSupport(const mVec3& /*direction*/, const mOCS& /*frame*/, eCollisionSupport* /*outFeature*/) const
{
}

void eBoxShape::GetSupport(const mVec3& /*direction*/, const mOCS& /*frame*/, mVec3* /*outPoint*/) const
{
}

void eBoxShape::GetCorners(const mOCS& /*frame*/, mVec3 /*outCorners*/[8]) const
{
}
