/*
 * Lights a receiver like a point light, but only inside a cone around the second axis of the
 * light's frame. The edge is hard: within the cone the angle to the axis does not dim the light.
 */
#include "eRuntime/render/light/eStaticSpotLight.h"

#include "mAlgebra/mAngle.h"
#include "mAlgebra/mRay.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<eStaticSpotLight, eStaticLight>;

const cFields& eStaticSpotLight::Fields()
{
    static const cFieldTable<1> s_fields("Spot Light", eStaticLight::Properties(), {
        cField<&eStaticSpotLight::m_fFov>(cPropertyKind_Float, "Fov", "Spotlight's fov")
            .Shown([](cPropertyDesc& record) { record.Range(1.0, 89.0, 2); })
            .ReadBy<&ReadFitting<sizeof(float), float>>(),
    });
    return s_fields;
}

void eStaticSpotLight::GetDirectLight(mVec3* out, const mVec3& /*receiverPos*/, const mVec3& receiverNormal,
                                      const mRay& ray, const mVec3& /*lightNormal*/) const
{
    // The ray runs towards the light, so it is negated to compare with the axis. A fov of 60 gives
    // a limit of cos 30, about 0.866: a receiver 20 degrees off the axis (0.94) is lit, one at 40
    // (0.77) is not.
    const bool inCone = -ray.direction.Dot(GetFrame().basis[1]) > mAngle::Cos(mAngle::ToRadians(m_fFov * 0.5f));
    FallingOff(out, inCone ? receiverNormal.Dot(ray.direction) : 0.0f, ray);
}

void eStaticSpotLight::GetSampleRay(mRay* ray, mVec3* /*lightNormal*/, const mVec3& receiverPos,
                                    const mVec3& /*receiverNormal*/) const
{
    SampleTowards(ray, receiverPos, GetFrame().origin);
}
