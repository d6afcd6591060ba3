#include "eRuntime/collision/shape/eCollisionHandlerVolume.h"

void eCollisionHandlerVolume::SetSphere(const mVec3& /*centre*/, float /*radius*/)
{
}

void eCollisionHandlerVolume::SetCapsule(const mVec3& /*position*/, float /*radius*/, float /*halfHeight*/)
{
}

void eCollisionHandlerVolume::MakeSphereRow(const mVec3& /*a*/, const mVec3& /*b*/, float /*radius*/, int /*maxCount*/,
                                            int* outCount, mSphere* /*outSpheres*/)
{
    *outCount = 0;
}
