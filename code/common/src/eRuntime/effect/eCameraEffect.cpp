/*
 * Holds the settings of a camera effect: its layers, its draw flags and the limits that tie its
 * opacity to camera movement. The field table exposes those settings to the editor and to stored
 * blocks, in two separate orders. While effects are culled, the velocity scale computed here is
 * multiplied into the opacity of an effect that sits in a manager slot.
 */
#include "eRuntime/effect/eCameraEffect.h"

#include "cFoundation/object/cFieldTable.h"
#include "eRuntime/view/eCamera.h"
#include "mAlgebra/mVec3.h"

#include <algorithm>

template class cReflected<eCameraEffect, cObject>;

namespace {

// value / limit within [0, 1]; 0 when it is not positive.
float Fraction(float value, float limit)
{
    // A limit of 0 needs no test of its own: a positive value gives infinity, which is capped to
    // 1, and 0 / 0 gives NaN, which fails the comparison and returns 0.
    const float fraction = value / limit;
    return fraction > 0.0f ? std::min(fraction, 1.0f) : 0.0f;
}

} // namespace

// The geometry is handed this effect because eCameraEffectGeom::GetEffect later looks for an
// eCameraEffect as its owner.
eCameraEffect::eCameraEffect(cBase* owner) : cReflected(owner), m_layers(this), m_geometry(this) {}

// Copies member by member, so a new setting must be added here as well as to Fields.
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

// The rows stand in the editor's order; the block holds the layers, then the flags and the
// opacity modifiers.
const cFields& eCameraEffect::Fields()
{
    using T = eCameraEffect;
    // StoredAt gives a row its place in the block, apart from its place in the list: the layers
    // are the third row but are stored at 0. Renumbering a row changes the layout of stored data,
    // while moving it changes only the editor. The group heading counts as one of the nine rows
    // but has no stored place.
    static const cFieldTable<9, 2> s_fields("General", cNamed::Properties(), {
        cField<&T::m_bNoDraw>(cPropertyKind_Bool, "No Draw", "Used to build textures and materials without drawing a quad")
            .StoredAt(1),
        cField<&T::m_bNoDrawIfLayerEmpty>(cPropertyKind_Bool, "No Draw If Layer Empty",
            "Doesn't draw the effect if the layer it is in is empty")
            .StoredAt(2),
        cField<&T::m_layers>(cPropertyDesc::ListAccessors<nullptr, &T::GetLayerObject, &T::GetNumLayers>(
            cPropertyKind_SubObject, "Layers", "Layers of the Effect", kMaxLayers)
                .Accepts(eCameraEffectLayer::Type()))
            .ReadBy<&cReadWholeArray<cBaseArrayT<eCameraEffectLayer>>>()
            .StoredAt(0),
        cGroupStart("Opacity Modifiers"),
        cField<&T::m_bScaleWithVelocity>(cPropertyKind_Bool, "Scale with velocity",
            "Scales the opacity of the effect with camera velocity")
            .StoredAt(3),
        cField<&T::m_fMinOpacity>(cPropertyKind_Float, "Min Opacity", "Min Opacity the effect can reach")
            .Shown([](cPropertyDesc& record) { record.Range(0.0, 1.0, 2).ApplicableIf<&T::IsScaledWithVelocity>(); })
            .StoredAt(4),
        cField<&T::m_fMaxOpacity>(cPropertyKind_Float, "Max Opacity", "Max Opacity the effect can reach")
            .Shown([](cPropertyDesc& record) { record.Range(0.0, 1.0, 2).ApplicableIf<&T::IsScaledWithVelocity>(); })
            .StoredAt(5),
        cField<&T::m_fMaxVelocity>(cPropertyKind_Float, "Max Velocity", "Velocity at which max opacity is reached")
            .Shown([](cPropertyDesc& record) { record.Range(0.0, 1000.0, 2).ApplicableIf<&T::IsScaledWithVelocity>(); })
            .StoredAt(6),
        cField<&T::m_fMaxHPRVelocity>(cPropertyKind_Float, "Max HPR Velocity", "Velocity at which max opacity is reached")
            .Shown([](cPropertyDesc& record) { record.Range(0.0, 1000.0, 2).ApplicableIf<&T::IsScaledWithVelocity>(); })
            .StoredAt(7),
    });
    return s_fields;
}

// Takes speed and turn rate from the camera and leaves the blend to the other overload. The early
// return spares the camera queries when scaling is off.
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
    // Speed and turn are rated apart and the stronger one wins. With opacities 0.2 to 0.8, half
    // the maximum speed gives 0.2 + 0.6 * 0.5 = 0.5; a turn at its full limit gives 0.8, so the
    // result is 0.8.
    const float range = m_fMaxOpacity - m_fMinOpacity;
    return std::max(m_fMinOpacity + range * Fraction(speed, m_fMaxVelocity),
        m_fMinOpacity + range * Fraction(turn, m_fMaxHPRVelocity));
}
