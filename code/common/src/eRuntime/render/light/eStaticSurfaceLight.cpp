/*
 * Samples a rectangular area light for static lighting. GetSampleRay picks a random point on the
 * rectangle and aims a ray at it from the receiver, and GetDirectLight turns that ray and the
 * light's normal into a contribution. The rectangle spans axes 0 and 2 of the light's frame and
 * faces along axis 1.
 */
#include "eRuntime/render/light/eStaticSurfaceLight.h"

#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cRandom.h"
#include "mAlgebra/mRay.h"

#include <numbers>

template class cReflected<eStaticSurfaceLight, eStaticLight>;

const cFields& eStaticSurfaceLight::Fields()
{
    static const cFieldTable<1> s_fields("Surface Light", eStaticLight::Properties(), {
        cField<&eStaticSurfaceLight::m_size>(cPropertyKind_Vec2, "Size", "Length and width")
            .Shown([](cPropertyDesc& record) { record.Range(0.0, 16.0, 2); })
            .ReadBy<&ReadFitting<2 * sizeof(float), mVec2>>(),
    });
    return s_fields;
}

void eStaticSurfaceLight::GetDirectLight(mVec3* out, const mVec3& /*receiverPos*/, const mVec3& receiverNormal,
                                         const mRay& ray, const mVec3& lightNormal) const
{
    const float atReceiver = receiverNormal.Dot(ray.direction);
    const float atLight = -ray.direction.Dot(lightNormal);
    // The light shines from one face only: a receiver behind it gets a cosine of zero.
    const float cosine = atLight > 0.0f ? atReceiver : 0.0f;
    // Both cosines over pi times the squared distance: at length 2, head on, with intensity 1, the
    // scale is 100 / (4 pi), about 7.96.
    ColourScaled(out, cosine,
                 atLight * atReceiver / (std::numbers::pi_v<float> * ray.length * ray.length) * 100.0f * GetIntensity());
}

void eStaticSurfaceLight::GetSampleRay(mRay* ray, mVec3* lightNormal, const mVec3& receiverPos,
                                       const mVec3& /*receiverNormal*/) const
{
    const mOCS& frame = GetFrame();
    // Maps a unit random number to half the size on either side of the origin, so a size of 4
    // gives offsets from -2 to 2.
    const float a = (1.0f - 2.0f * cRandUnit()) * m_size.x * 0.5f;
    const float b = (1.0f - 2.0f * cRandUnit()) * m_size.y * 0.5f;
    mVec3 point = frame.origin;
    point.AddScaled(frame.basis[0], a);
    point.AddScaled(frame.basis[2], b);
    SampleTowards(ray, receiverPos, point);
    *lightNormal = frame.basis[1];
}
