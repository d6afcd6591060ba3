/*
 * Lights a receiver from a single point, the origin of the light's frame. GetSampleRay measures
 * the distance, and GetDirectLight relies on that ray's length and direction for the falloff.
 */
#include "eRuntime/render/light/eStaticPointLight.h"

#include "mAlgebra/mRay.h"

template class cReflected<eStaticPointLight, eStaticLight>;

void eStaticPointLight::GetDirectLight(mVec3* out, const mVec3& /*receiverPos*/, const mVec3& receiverNormal,
                                       const mRay& ray, const mVec3& /*lightNormal*/) const
{
    FallingOff(out, receiverNormal.Dot(ray.direction), ray);
}

void eStaticPointLight::GetSampleRay(mRay* ray, mVec3* /*lightNormal*/, const mVec3& receiverPos,
                                     const mVec3& /*receiverNormal*/) const
{
    SampleTowards(ray, receiverPos, GetFrame().origin);
}
