#include "eRuntime/render/light/eStaticLight.h"

#include "cFoundation/object/cPropertyDesc.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "cFoundation/system/cLog.h"
#include "mAlgebra/mRay.h"

#include <cmath>
#include <numbers>

template class cReflected<eStaticLight, cObject>;
template class cReflected<eStaticLightGroup, cGroup>;

eStaticLight::eStaticLight(cBase* owner) : cReflected(owner) {}

const cPropertyGroup* eStaticLight::Properties()
{
    static const cPropertyTable s_general("General", cNamed::Properties(), {
        cPropertyDesc::Field<&eStaticLight::m_fIntensity>(cPropertyKind_Float, "Intensity", "Intensity of the light")
            .Range(0.0, 1000.0, 2),
        cPropertyDesc::Field<&eStaticLight::m_color>(cPropertyKind_Color, "Color", "Color of the light")
            .ColorSwitch(1),
        cPropertyDesc::Field<&eStaticLight::m_fPenetration>(cPropertyKind_Float, "Penetration",
                                                            "Distance light will penetrate geometry")
            .Range(0.0, 1.0, 2),
    });
    return &s_general;
}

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

void eStaticLight::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        block.Write(m_fIntensity);
        block.Write(uint32_t(m_color));
        m_frame.origin.Write(block);
        m_frame.basis.Write(block);
        block.Write(m_fPenetration);
    });
}

bool eStaticLight::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kOldestVersion, kVersion, [&](cReadBlock& block) {
        const unsigned int version = block.GetVersion();
        // Intensity, colour, position and basis; then the dropped word or the penetration.
        constexpr unsigned int kCommonSize = 4 + 4 + 3 * 4 + 9 * 4;
        const unsigned int size = kCommonSize + (version == kOldestVersion || version >= kFirstVersionWithPenetration ? 4 : 0);
        if (!FieldsFit(block, size)) {
            return false;
        }
        block.Read(m_fIntensity);
        unsigned int colour = 0;
        block.Read(colour);
        m_color = eColor(colour);
        if (version == kOldestVersion) {
            unsigned int dropped = 0;
            block.Read(dropped);
        }
        m_frame.origin.Read(block);
        m_frame.basis.Read(block);
        if (version >= kFirstVersionWithPenetration) {
            block.Read(m_fPenetration);
        }
        return true;
    });
}
