/*
 * Draws shadow and light volumes against the stencil buffer. CreateData fixes the flags, layer,
 * depth state and programs; Apply switches the stencil on, empties the texture stages and reverses
 * the depth test; ApplyDynamic sends the values of each draw. Unapply has to follow Apply, because
 * the stencil and the reversed depth test would otherwise carry over into later drawing.
 */
#include "eRuntime/render/material/eShadowVolumeModelMtl.h"

#include "eRuntime/render/device/eMaterialData.h"
#include "eRuntime/render/device/eMaterialPrograms.h"
#include "eRuntime/render/device/ePixelShader.h"
#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/render/material/eDrawInfo.h"

#include "cFoundation/system/cSetPlatform.h"
#include "osGpu/osGpuTypes.h"

ePlatformWriteTable<eShadowVolumeModelMtl> eShadowVolumeModelMtl::s_platformWrite(
    [](const eShadowVolumeModelMtl* /*material*/, cFile& file) { eWriteEmptyPlatformChunk(file); });

void eShadowVolumeModelMtl::CreateData()
{
    // The flags are the class's whatever the data held; the layer follows the choice.
    SetGeometryFlag(0xFF, false);
    SetGeometryFlag(kGeometryFlags, true);
    SetLayer(static_cast<eLayer>(m_bDrawAsShadowVolume ? eDrawInfo::kLayerShadowVolume : eDrawInfo::kLayerLightVolume));
    CreateMaterialData();
    // The record can be null, in which case the depth settings are skipped.
    if (eMaterialData* const data = GetMaterialData()) {
        data->depthTest = true;
        data->depthFunc = osGpuComparison::LessEqual;
    }
    SetPrograms(&g_ShadowVolumeColorVS, &g_ShadowVolumeVS, &g_ShadowVolumePS);
    // The reduced pc platform draws volumes only through programs.
    constexpr unsigned int kPcrPlatform = 5;
    // Lacking either kind of program is enough to disable the material there. This has to follow
    // the flag reset above, which would otherwise wipe the disabled flag.
    if (cGetCurrentPlatform() == kPcrPlatform &&
        (!eVideoPlatform::HasVertexShaders() || !eVideoPlatform::HasPixelShaders())) {
        SetGeometryFlag(kFlag_Disabled, true);
    }
}

void eShadowVolumeModelMtl::Apply(const eCamera* /*camera*/, const eWorld* /*world*/) const
{
    eVideoPlatform::EnableStencil(true, false);
    if (const eMaterialData* const data = GetMaterialData()) {
        // The record holds the LessEqual test from CreateData, so the Greater test below is set
        // after it.
        ApplyMaterialData(*data);
    }
    if (eVideoPlatform::HasPixelShaders() && GetPixelShader() != nullptr) {
        GetPixelShader()->Apply();
    }
    // Only stages noted as occupied are emptied, and the note is cleared with them so it keeps
    // matching the device.
    for (int stage = 0; stage < kNumTextures; ++stage) {
        if (eVideoPlatform::s_pCurTexture[stage] != nullptr) {
            eVideoPlatform::SetNullTexture(stage);
            eVideoPlatform::s_pCurTexture[stage] = nullptr;
        }
    }
    // Depth fail: only the faces behind the visible scene count.
    eVideoPlatform::SetDepthFunc(osGpuComparison::Greater);
    eVideoPlatform::SetBFCMode(m_bDrawFrontFaces ? 1 : 2);
}

void eShadowVolumeModelMtl::Unapply() const
{
    // Enabling is counted; the check keeps an Unapply from switching off a stencil that is not on.
    if (eVideoPlatform::s_nStencilEnableCount != 0) {
        eVideoPlatform::EnableStencil(false, false);
    }
    // Puts back the same comparison that CreateData stores in the material data.
    eVideoPlatform::SetDepthFunc(osGpuComparison::LessEqual);
}

void eShadowVolumeModelMtl::ApplyDynamic(const eDrawInfo& draw, const mOCS& localToWorld, float positionScale,
                                         unsigned int flags, eColor lightColor) const
{
    ApplyCommonDynamic(draw, localToWorld, positionScale, flags, lightColor);
    if (!eVideoPlatform::HasVertexShaders()) {
        return;
    }
    WriteColor(g_ShadowVolumeVertexConstants, kShadowVolumeVertexLayout.Row("materialColor"),
        GetDiffuseColor(), draw.opacity);
    UploadConstants(g_ShadowVolumeVertexConstants, nullptr);
}
