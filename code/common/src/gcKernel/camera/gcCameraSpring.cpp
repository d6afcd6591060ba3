#include "gcKernel/camera/gcCameraSpring.h"

template <>
void gcCameraSpring::Update(float /*s*/, float /*invS*/)
{
}
template <>
void gcCameraVecSpring::Update(float /*s*/, float /*invS*/)
{
}
template <>
void gcCameraHPRSpring::Update(float /*s*/, float /*invS*/)
{
}
template <>
void gcCameraSpring::SetTarget(const float& value, cTimeValue /*time*/)
{
    desired = value;
}
template <>
void gcCameraVecSpring::SetTarget(const mVec3& value, cTimeValue /*time*/)
{
    desired = value;
}
