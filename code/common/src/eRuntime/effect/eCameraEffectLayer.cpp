#include "eRuntime/effect/eCameraEffectLayer.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cObject.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "cFoundation/system/cLog.h"
#include "eRuntime/render/eSpriteMtl.h"

template class cReflected<eCameraEffectLayer, cBase>;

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

const cPropertyGroup* eCameraEffectLayer::Properties()
{
    static const cPropertyTable s_general("General", cBase::Properties(), {
        cPropertyDesc::Accessors<&eCameraEffectLayer::SetLayer, &eCameraEffectLayer::GetLayer>(cPropertyKind_Enum,
            "Draw Layer", "Draw after this layer"),
        cPropertyDesc::Field<&eCameraEffectLayer::m_material>(cPropertyKind_Material, "Material", "Material to draw with")
            .Accepts(eSpriteMtl::Type()),
        cPropertyDesc::Field<&eCameraEffectLayer::m_bAdjustTexCoords>(cPropertyKind_Bool,
            "Adjust texcoords for fullscreen", "Adjust texcoords for fullscreen"),
    });
    return &s_general;
}

void eCameraEffectLayer::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        block.Write(static_cast<int32_t>(m_layer));
        m_material.Write(block);
        block.Write(m_bAdjustTexCoords);
    });
}

// The layer indexes the queue's per-layer counts, so one outside the table refuses the block.
bool eCameraEffectLayer::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kOldestVersion, kVersion, [&](cReadBlock& block) {
        int32_t layer = 0;
        cHandleT<eSpriteMtl> material;
        bool adjust = m_bAdjustTexCoords;
        block.Read(layer);
        material.ReadHeldBy(block, this);
        if (block.GetVersion() >= 4) {
            block.Read(adjust);
        }
        if (layer < kPreScene || layer > kPostScene) {
            cLogError_("eCameraEffectLayer: draw layer %d is not one of 0 to %d", layer, int(kPostScene));
            return false;
        }
        m_layer = static_cast<eCELayer>(layer);
        m_material = material;
        m_bAdjustTexCoords = adjust;
        return true;
    });
}

void eCameraEffectLayer::VisitReferences(unsigned int mask, cBase* referrer, cVisitFunc visit, void* context,
                                         unsigned int flags)
{
    cBase::VisitReferences(mask, referrer, visit, context, flags);
    cObject::VisitReferenced(m_material.cHandle::Get(), mask, this, visit, context, flags);
}
