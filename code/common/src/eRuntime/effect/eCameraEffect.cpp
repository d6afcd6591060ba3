#include "eRuntime/effect/eCameraEffect.h"

#include "cFoundation/object/cPropertyGroup.h"
#include "eRuntime/view/eCamera.h"
#include "mAlgebra/mVec3.h"

#include <algorithm>

template class cReflected<eCameraEffect, cObject>;

namespace {

// value / limit within [0, 1]; 0 when it is not positive.
float Fraction(float value, float limit)
{
    const float fraction = value / limit;
    return fraction > 0.0f ? std::min(fraction, 1.0f) : 0.0f;
}

} // namespace

eCameraEffect::eCameraEffect(cBase* owner) : cReflected(owner), m_layers(this), m_geometry(this) {}

eCameraEffect& eCameraEffect::operator=(const eCameraEffect& source)
{
    if (this != &source) {
        cObject::operator=(source);
        m_layers = source.m_layers;
        m_bNoDraw = source.m_bNoDraw;
        m_bNoDrawIfLayerEmpty = source.m_bNoDrawIfLayerEmpty;
        m_bScaleWithVelocity = source.m_bScaleWithVelocity;
        m_fMinOpacity = source.m_fMinOpacity;
        m_fMaxOpacity = source.m_fMaxOpacity;
        m_fMaxVelocity = source.m_fMaxVelocity;
        m_fMaxHPRVelocity = source.m_fMaxHPRVelocity;
        m_geometry = source.m_geometry;
    }
    return *this;
}

const cPropertyGroup* eCameraEffect::Properties()
{
    using T = eCameraEffect;
    static const cPropertyTable s_general("General", cNamed::Properties(), {
        cPropertyDesc::Field<&T::m_bNoDraw>(cPropertyKind_Bool, "No Draw",
            "Used to build textures and materials without drawing a quad"),
        cPropertyDesc::Field<&T::m_bNoDrawIfLayerEmpty>(cPropertyKind_Bool, "No Draw If Layer Empty",
            "Doesn't draw the effect if the layer it is in is empty"),
        cPropertyDesc::ListAccessors<nullptr, &T::GetLayerObject, &T::GetNumLayers>(cPropertyKind_SubObject, "Layers",
            "Layers of the Effect", kMaxLayers)
            .Accepts(eCameraEffectLayer::Type()),
    });
    static const cPropertyTable s_opacity("Opacity Modifiers", &s_general, {
        cPropertyDesc::Field<&T::m_bScaleWithVelocity>(cPropertyKind_Bool, "Scale with velocity",
            "Scales the opacity of the effect with camera velocity"),
        cPropertyDesc::Field<&T::m_fMinOpacity>(cPropertyKind_Float, "Min Opacity", "Min Opacity the effect can reach")
            .Range(0.0, 1.0, 2)
            .ApplicableIf<&T::IsScaledWithVelocity>(),
        cPropertyDesc::Field<&T::m_fMaxOpacity>(cPropertyKind_Float, "Max Opacity", "Max Opacity the effect can reach")
            .Range(0.0, 1.0, 2)
            .ApplicableIf<&T::IsScaledWithVelocity>(),
        cPropertyDesc::Field<&T::m_fMaxVelocity>(cPropertyKind_Float, "Max Velocity",
            "Velocity at which max opacity is reached")
            .Range(0.0, 1000.0, 2)
            .ApplicableIf<&T::IsScaledWithVelocity>(),
        cPropertyDesc::Field<&T::m_fMaxHPRVelocity>(cPropertyKind_Float, "Max HPR Velocity",
            "Velocity at which max opacity is reached")
            .Range(0.0, 1000.0, 2)
            .ApplicableIf<&T::IsScaledWithVelocity>(),
    });
    return &s_opacity;
}

void eCameraEffect::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        m_layers.Write(block);
        block.Write(m_bNoDraw);
        block.Write(m_bNoDrawIfLayerEmpty);
        block.Write(m_bScaleWithVelocity);
        block.Write(m_fMinOpacity);
        block.Write(m_fMaxOpacity);
        block.Write(m_fMaxVelocity);
        block.Write(m_fMaxHPRVelocity);
    });
}

bool eCameraEffect::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) {
        if (!m_layers.Read(block)) {
            m_layers.RemoveAll();
            return false;
        }
        block.Read(m_bNoDraw);
        block.Read(m_bNoDrawIfLayerEmpty);
        block.Read(m_bScaleWithVelocity);
        block.Read(m_fMinOpacity);
        block.Read(m_fMaxOpacity);
        block.Read(m_fMaxVelocity);
        block.Read(m_fMaxHPRVelocity);
        return true;
    });
}

void eCameraEffect::VisitReferences(unsigned int mask, cBase* referrer, cVisitFunc visit, void* context,
                                    unsigned int flags)
{
    cObject::VisitReferences(mask, referrer, visit, context, flags);
    for (int i = 0; i < m_layers.GetSize(); ++i) {
        if (eCameraEffectLayer* const layer = m_layers.Get(i)) {
            layer->VisitReferences(mask, this, visit, context, flags);
        }
    }
}

float eCameraEffect::GetVelocityScale(const eCamera& camera) const
{
    if (!m_bScaleWithVelocity) {
        return 1.0f;
    }
    mVec3 velocity;
    camera.GetVelocity(&velocity);
    return GetVelocityScale(velocity.Length(), camera.GetAngularVelocity());
}

float eCameraEffect::GetVelocityScale(float speed, float turn) const
{
    if (!m_bScaleWithVelocity) {
        return 1.0f;
    }
    const float range = m_fMaxOpacity - m_fMinOpacity;
    return std::max(m_fMinOpacity + range * Fraction(speed, m_fMaxVelocity),
        m_fMinOpacity + range * Fraction(turn, m_fMaxHPRVelocity));
}
