#include "eRuntime/render/light/eStaticSpotLight.h"

#include "cFoundation/object/cPropertyDesc.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "mAlgebra/mAngle.h"
#include "mAlgebra/mRay.h"

template class cReflected<eStaticSpotLight, eStaticLight>;

const cPropertyGroup* eStaticSpotLight::Properties()
{
    static const cPropertyTable s_spot("Spot Light", eStaticLight::Properties(), {
        cPropertyDesc::Field<&eStaticSpotLight::m_fFov>(cPropertyKind_Float, "Fov", "Spotlight's fov")
            .Range(1.0, 89.0, 2),
    });
    return &s_spot;
}

void eStaticSpotLight::GetDirectLight(mVec3* out, const mVec3& /*receiverPos*/, const mVec3& receiverNormal,
                                      const mRay& ray, const mVec3& /*lightNormal*/) const
{
    const bool inCone = -ray.direction.Dot(GetFrame().basis[1]) > mAngle::Cos(mAngle::ToRadians(m_fFov * 0.5f));
    FallingOff(out, inCone ? receiverNormal.Dot(ray.direction) : 0.0f, ray);
}

void eStaticSpotLight::GetSampleRay(mRay* ray, mVec3* /*lightNormal*/, const mVec3& receiverPos,
                                    const mVec3& /*receiverNormal*/) const
{
    SampleTowards(ray, receiverPos, GetFrame().origin);
}

void eStaticSpotLight::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) { block.Write(m_fFov); });
}

bool eStaticSpotLight::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) {
        if (!FieldsFit(block, sizeof(m_fFov))) {
            return false;
        }
        block.Read(m_fFov);
        return true;
    });
}
