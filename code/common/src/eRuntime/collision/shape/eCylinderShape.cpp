#include "eRuntime/collision/shape/eCylinderShape.h"

template class cReflected<eCylinderShape, eShape>;

eCylinderShape::~eCylinderShape()
{
}

void eCylinderShape::Write(cFile& /*file*/) const
{
}

bool eCylinderShape::Read(cFile& /*file*/, cMemPool* /*pool*/)
{
    return false;
}

void eCylinderShape::SetSize(float /*radius*/, float /*halfHeight*/)
{
}

bool eCylinderShape::CastRay(const mRay& /*ray*/, const eCollisionInfo& /*info*/, mVec3* /*outPoint*/, mVec3* /*outNormal*/,
                 float* /*outDistance*/) const
{
    return false;
}

bool eCylinderShape::CastSphere(const mSphere& /*sphere*/, const mCollideInfo& /*sweep*/, const eCollisionInfo& /*info*/, mVec3* /*outCentre*/,
                    mVec3* /*outNormal*/, float* /*outDistance*/) const
{
    return false;
}

bool eCylinderShape::GetSweptContacts(int /*count*/, const mSphere* /*spheres*/, const mCollideInfo* /*sweeps*/, const eCollisionInfo& /*info*/,
                          eContactCollector* /*collector*/) const
{
    return false;
}

bool eCylinderShape::GetEmbedContacts(int /*count*/, const mSphere* /*spheres*/, const eCollisionInfo& /*info*/,
                          eContactCollector* /*collector*/) const
{
    return false;
}

bool eCylinderShape::Collide(const eShape* /*other*/, int /*thisPrimitive*/, int /*otherPrimitive*/, const mOCS& /*thisFrame*/,
                 const mOCS& /*otherFrame*/, eCollisionContactInfo* /*info*/) const
{
    return false;
}

void eCylinderShape::GetInertialTensor(float /*mass*/, mVec3* /*outDiagonal*/) const
{
}

float eCylinderShape::GetVolume() const
{
    return 0.0f;
}

void eCylinderShape::GetVolumeUnderPlane(eDragAreaUtil* /*drag*/, const mPlane& /*plane*/, const mOCS& /*frame*/, float* /*outVolume*/,
                             mVec3* /*outCentre*/) const
{
}

void eCylinderShape::GetAABB(mBox* /*outBox*/, const mOCS& /*frame*/) const
{
}

void eCylinderShape::GetProjectedMinMax(const mVec3& /*axis*/, const mOCS& /*frame*/, float* /*outMin*/, float* /*outMax*/) const
{
}

void eCylinderShape::GetSupport(const mVec3& /*direction*/, const mOCS& /*frame*/, eCollisionSupport* /*outFeature*/) const
{
}

void eCylinderShape::GetSupport(const mVec3& /*direction*/, const mOCS& /*frame*/, mVec3* /*outPoint*/) const
{
}

bool eCylinderShape::NeedsRollingFriction(float* /*outRadius*/) const
{
    return false;
}

eCylinderShape& eCylinderShape::operator=(const eCylinderShape& source)
{
    eShape::operator=(source);
    return *this;
}
