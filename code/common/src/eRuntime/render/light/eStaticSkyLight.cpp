#include "eRuntime/render/light/eStaticSkyLight.h"

#include "cFoundation/object/cPropertyDesc.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "cFoundation/system/cRandom.h"
#include "mAlgebra/mAngle.h"
#include "mAlgebra/mRay.h"

#include <cmath>
#include <numbers>

template class cReflected<eStaticSkyLight, eStaticLight>;

int eStaticSkyLight::s_nextStratum = 0;

const cPropertyGroup* eStaticSkyLight::Properties()
{
    static const cPropertyTable s_sky("Skylight", eStaticLight::Properties(), {
        cPropertyDesc::Field<&eStaticSkyLight::m_fDomeAngle>(cPropertyKind_Float, "Angle of skydome",
                                                             "Angle of sky dome")
            .Range(0.0, 360.0, 2),
    });
    return &s_sky;
}

void eStaticSkyLight::GetDirectLight(mVec3* out, const mVec3& /*receiverPos*/, const mVec3& receiverNormal,
                                     const mRay& ray, const mVec3& /*lightNormal*/) const
{
    const float cosine = receiverNormal.Dot(ray.direction);
    ColourScaled(out, cosine, GetIntensity() * cosine);
}

void eStaticSkyLight::GetSampleRay(mRay* ray, mVec3* /*lightNormal*/, const mVec3& receiverPos,
                                   const mVec3& /*receiverNormal*/) const
{
    const int stratum = s_nextStratum;
    s_nextStratum = (s_nextStratum + 1) % kNumStrata;
    const float u1 = cRandUnit();
    const float u2 = cRandUnit();
    const float a = (u1 + float(stratum % 2)) * 0.5f;
    const float zenith = mAngle::ToDegrees(mAngle::Asin(mAngle::ClampUnit(std::sqrt(a)))) * (m_fDomeAngle / 180.0f);
    const float elevation = mAngle::ToRadians(90.0f - zenith);
    const float azimuth = (u2 + float(stratum / 2)) * 0.25f * 2.0f * std::numbers::pi_v<float>;
    const float flat = mAngle::Cos(elevation);
    ray->Set(receiverPos, mVec3(-mAngle::Sin(azimuth) * flat, mAngle::Cos(azimuth) * flat, mAngle::Sin(elevation)),
             -1.0f);
}

void eStaticSkyLight::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) { block.Write(m_fDomeAngle); });
}

bool eStaticSkyLight::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) {
        if (!FieldsFit(block, sizeof(m_fDomeAngle))) {
            return false;
        }
        block.Read(m_fDomeAngle);
        return true;
    });
}
