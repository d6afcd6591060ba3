/*
 * Describes one layer of a camera effect: the draw layer it follows, the sprite material it draws
 * with and whether its texture coordinates are fitted to the screen. The enum table names the draw
 * layers, and the field table ties each setting to its accessors and its reader.
 */
#include "eRuntime/effect/eCameraEffectLayer.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cLog.h"
#include "eRuntime/render/eSpriteMtl.h"

template class cReflected<eCameraEffectLayer, cBase>;

// The table is a function-local static, built on the first call, so the returned pointer stays
// valid for later callers.
const cEnum* cGetEnum(eCameraEffectLayer::eCELayer)
{
    using L = eCameraEffectLayer;
    static const cEnumTable s_table("Layer", {
        {"PreScene", "Use this layer to apply effects to the sky", L::kPreScene},
        {"Under", "Use this layer to apply effects to the under layer", L::kUnder},
        {"Normal", "Use this layer to apply effects to the normal layer", L::kNormal},
        {"Over", "Use this layer to apply effects to the over layer", L::kOver},
        {"ShadowVolume", "Use this layer to apply effects to the shadowvolume layer", L::kShadowVolume},
        {"LightVolume", "Use this layer to apply effects to the lightvolume layer", L::kLightVolume},
        {"PostScene", "Use this layer to apply effects to the final image", L::kPostScene},
    });
    return &s_table;
}

namespace {

// The layer indexes the queue's per-layer counts, so one outside the table refuses the block
// and leaves the layer as it was.
bool ReadLayer(eCameraEffectLayer::eCELayer& layer, cReadBlock& block)
{
    // The value is read as a plain integer and tested before the cast, so the enum never receives
    // a number outside the range. The integer has been consumed from the block even when the read
    // is refused.
    int32_t stored = 0;
    block.Read(stored);
    if (stored < eCameraEffectLayer::kPreScene || stored > eCameraEffectLayer::kPostScene) {
        cLogError_("eCameraEffectLayer: draw layer %d is not one of 0 to %d", stored,
            int(eCameraEffectLayer::kPostScene));
        return false;
    }
    layer = static_cast<eCameraEffectLayer::eCELayer>(stored);
    return true;
}

} // namespace

const cFields& eCameraEffectLayer::Fields()
{
    using T = eCameraEffectLayer;
    // The draw layer goes through ReadLayer for its range check. The material row accepts only
    // eSpriteMtl, the type that eCameraEffectGeom::Draw insists on. The last row is marked as
    // present since version 4.
    static const cFieldTable<3> s_fields("General", cBase::Properties(), {
        cField<&T::m_layer>(cPropertyDesc::Accessors<&T::SetLayer, &T::GetLayer>(cPropertyKind_Enum, "Draw Layer",
            "Draw after this layer"))
            .ReadBy<&ReadLayer>(),
        cField<&T::m_material>(cPropertyDesc::Field<&T::m_material>(cPropertyKind_Material, "Material",
            "Material to draw with")
                .Accepts(eSpriteMtl::Type()))
            .ReadBy<&cReadLooseHandle<cHandleT<eSpriteMtl>>>(),
        cField<&T::m_bAdjustTexCoords>(cPropertyKind_Bool, "Adjust texcoords for fullscreen",
            "Adjust texcoords for fullscreen")
            .Since(4),
    });
    return s_fields;
}
