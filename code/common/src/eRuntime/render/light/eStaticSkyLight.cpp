/*
 * Lights a receiver from a dome around the vertical axis. Each call of GetSampleRay picks one
 * random direction in the dome, moving on through a fixed set of strata so that successive samples
 * spread evenly, and GetDirectLight weighs that direction by its angle to the surface, without
 * falloff.
 */
#include "eRuntime/render/light/eStaticSkyLight.h"

#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cRandom.h"
#include "mAlgebra/mAngle.h"
#include "mAlgebra/mRay.h"

#include <cmath>
#include <numbers>

template class cReflected<eStaticSkyLight, eStaticLight>;

const cFields& eStaticSkyLight::Fields()
{
    static const cFieldTable<1> s_fields("Skylight", eStaticLight::Properties(), {
        cField<&eStaticSkyLight::m_fDomeAngle>(cPropertyKind_Float, "Angle of skydome", "Angle of sky dome")
            .Shown([](cPropertyDesc& record) { record.Range(0.0, 360.0, 2); })
            .ReadBy<&ReadFitting<sizeof(float), float>>(),
    });
    return s_fields;
}

// Shared by all sky lights, so the sequence runs on across lights and receivers.
int eStaticSkyLight::s_nextStratum = 0;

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
    // The lowest bit of the stratum picks the inner or outer half of the dome, the rest a quarter
    // turn. At a dome angle of 180, stratum 5 gives a zenith between 45 and 90 degrees and an
    // azimuth between 180 and 270.
    const float a = (u1 + float(stratum % 2)) * 0.5f;
    const float zenith = mAngle::ToDegrees(mAngle::Asin(mAngle::ClampUnit(std::sqrt(a)))) * (m_fDomeAngle / 180.0f);
    const float elevation = mAngle::ToRadians(90.0f - zenith);
    const float azimuth = (u2 + float(stratum / 2)) * 0.25f * 2.0f * std::numbers::pi_v<float>;
    const float flat = mAngle::Cos(elevation);
    ray->Set(receiverPos, mVec3(-mAngle::Sin(azimuth) * flat, mAngle::Cos(azimuth) * flat, mAngle::Sin(elevation)),
             -1.0f);
}
