/*
 * Holds what the static lights have in common: the stored fields, the ray towards a light and the
 * arithmetic that turns a colour into light at a receiver. A derived light first builds a sample
 * ray and then computes the direct light from that ray, through ColourScaled alone or through
 * FallingOff when distance matters. Reading is guarded once, at the first field, for all the
 * common fields.
 */
#include "eRuntime/render/light/eStaticLight.h"

#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cLog.h"
#include "mAlgebra/mRay.h"

#include <cmath>
#include <numbers>

template class cReflected<eStaticLight, cObject>;
template class cReflected<eStaticLightGroup, cGroup>;

// Intensity, colour, position and basis; then the dropped word or the penetration.
bool eStaticLight::ReadIntensity(float& intensity, cReadBlock& block)
{
    // The common part is 4 + 4 + 12 + 36 = 56 bytes, or 60 with the extra word. The whole size is
    // checked before the first read, so the readers of the later common fields need no check of
    // their own.
    constexpr unsigned int kCommonSize = 4 + 4 + 3 * 4 + 9 * 4;
    const unsigned int version = block.GetVersion();
    const bool oneMoreWord = version == kOldestVersion || version >= kFirstVersionWithPenetration;
    if (!FieldsFit(block, kCommonSize + (oneMoreWord ? 4 : 0))) {
        return false;
    }
    block.Read(intensity);
    return true;
}

bool eStaticLight::ReadColor(eColor& colour, cReadBlock& block)
{
    colour.Read(block);
    // The oldest version has one more word straight after the colour; it must be consumed here or
    // the frame would be read four bytes too early.
    if (block.GetVersion() == kOldestVersion) {
        unsigned int dropped = 0;
        block.Read(dropped);
    }
    return true;
}

const cFields& eStaticLight::Fields()
{
    using T = eStaticLight;
    static const cFieldTable<4> s_fields("General", cNamed::Properties(), {
        cField<&T::m_fIntensity>(cPropertyKind_Float, "Intensity", "Intensity of the light")
            .Shown([](cPropertyDesc& record) { record.Range(0.0, 1000.0, 2); })
            .ReadBy<&ReadIntensity>(),
        cField<&T::m_color>(cPropertyKind_Color, "Color", "Color of the light")
            .Shown([](cPropertyDesc& record) { record.ColorSwitch(1); })
            .ReadBy<&ReadColor>(),
        cField<&T::m_frame>(),
        cField<&T::m_fPenetration>(cPropertyKind_Float, "Penetration", "Distance light will penetrate geometry")
            .Shown([](cPropertyDesc& record) { record.Range(0.0, 1.0, 2); })
            .Since(kFirstVersionWithPenetration),
    });
    return s_fields;
}

eStaticLight::eStaticLight(cBase* owner) : cReflected(owner) {}

// Builds a ray from the receiver to the point with a unit direction and the true distance. An
// offset of (3, 4, 0) gives the direction (0.6, 0.8, 0) and length 5; if the points coincide, both
// stay zero and the division is skipped.
void eStaticLight::SampleTowards(mRay* ray, const mVec3& receiverPos, const mVec3& point)
{
    mVec3 direction;
    direction.Sub(point, receiverPos);
    const float lengthSq = direction.Dot(direction);
    float length = 0.0f;
    if (lengthSq != 0.0f) {
        length = std::sqrt(lengthSq);
        direction.Scale(1.0f / length);
    }
    ray->Set(receiverPos, direction, length);
}

void eStaticLight::ColourScaled(mVec3* out, float cosine, float factor) const
{
    // Written as a negated test so that a cosine that is not a number also gives black, as do
    // surfaces turned away from the light.
    if (!(cosine > 0.0f)) {
        *out = mVec3::Zero();
        return;
    }
    *out = mVec3(float(m_color.GetRed()) / 255.0f, float(m_color.GetGreen()) / 255.0f,
                 float(m_color.GetBlue()) / 255.0f);
    out->Scale(factor);
}

void eStaticLight::FallingOff(mVec3* out, float cosine, const mRay& ray) const
{
    // Falls with the square of the distance: intensity 1, cosine 1 and length 10 give 100 / (pi *
    // 100), about 0.318, and length 20 a quarter of that. At length zero the cosine is zero too,
    // so the factor goes unused.
    ColourScaled(out, cosine, 100.0f / (std::numbers::pi_v<float> * ray.length * ray.length) * (m_fIntensity * cosine));
}

bool eStaticLight::FieldsFit(const cReadBlock& block, unsigned int size)
{
    if (block.GetBytesLeft() < size) {
        cLogError_("eStaticLight: [%s] ends inside the fields of a light.", block.GetFile().GetFilename());
        return false;
    }
    return true;
}
