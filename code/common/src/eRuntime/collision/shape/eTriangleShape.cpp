#include "eRuntime/collision/shape/eTriangleShape.h"

template class cReflected<eTriangleShape, eShape>;

void eTriangleShape::Write(cFile& /*file*/) const
{
}

bool eTriangleShape::Read(cFile& /*file*/, cMemPool* /*pool*/)
{
    return false;
}

void eTriangleShape::SetVertices(const mVec3& /*p0*/, const mVec3& /*p1*/, const mVec3& /*p2*/)
{
}

bool eTriangleShape::CastRay(const mRay& /*ray*/, const eCollisionInfo& /*info*/, mVec3* /*outPoint*/, mVec3* /*outNormal*/,
                 float* /*outDistance*/) const
{
    return false;
}

bool eTriangleShape::CastSphere(const mSphere& /*sphere*/, const mCollideInfo& /*sweep*/, const eCollisionInfo& /*info*/, mVec3* /*outCentre*/,
                    mVec3* /*outNormal*/, float* /*outDistance*/) const
{
    return false;
}

bool eTriangleShape::GetSweptContacts(int /*count*/, const mSphere* /*spheres*/, const mCollideInfo* /*sweeps*/, const eCollisionInfo& /*info*/,
                          eContactCollector* /*collector*/) const
{
    return false;
}

bool eTriangleShape::GetEmbedContacts(int /*count*/, const mSphere* /*spheres*/, const eCollisionInfo& /*info*/,
                          eContactCollector* /*collector*/) const
{
    return false;
}

bool eTriangleShape::Collide(const eShape* /*other*/, int /*thisPrimitive*/, int /*otherPrimitive*/, const mOCS& /*thisFrame*/,
                 const mOCS& /*otherFrame*/, eCollisionContactInfo* /*info*/) const
{
    return false;
}

void eTriangleShape::GetInertialTensor(float /*mass*/, mVec3* /*outDiagonal*/) const
{
}

float eTriangleShape::GetVolume() const
{
    return 0.0f;
}

void eTriangleShape::GetVolumeUnderPlane(eDragAreaUtil* /*drag*/, const mPlane& /*plane*/, const mOCS& /*frame*/, float* /*outVolume*/,
                             mVec3* /*outCentre*/) const
{
}

void eTriangleShape::GetAABB(mBox* /*outBox*/, const mOCS& /*frame*/) const
{
}

void eTriangleShape::GetProjectedMinMax(const mVec3& /*axis*/, const mOCS& /*frame*/, float* /*outMin*/, float* /*outMax*/) const
{
}

void eTriangleShape::GetSupport(const mVec3& /*direction*/, const mOCS& /*frame*/, eCollisionSupport* /*outFeature*/) const
{
}

void eTriangleShape::GetSupport(const mVec3& /*direction*/, const mOCS& /*frame*/, mVec3* /*outPoint*/) const
{
}

void eTriangleShape::GetLocalProjectedMinMax(const mVec3* /*vertices*/, const mVec3& /*axis*/, float* /*outMin*/, float* /*outMax*/)
{
}
