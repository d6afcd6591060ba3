/*
 * Draws models with the dynamic-light programs. CreateData fills the state record and selects the
 * programs, Apply sets the state that does not depend on the draw, and ApplyDynamic writes the
 * transforms, light and colour of one draw, then uploads them.
 */
#include "eRuntime/render/material/eDynamicLightModelMtl.h"

#include "eRuntime/render/device/eMaterialData.h"
#include "eRuntime/render/device/eMaterialPrograms.h"
#include "eRuntime/render/device/ePixelShader.h"
#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/render/material/eDrawInfo.h"

// The material adds no platform data of its own, so the writer ignores it and stores an empty
// chunk.
ePlatformWriteTable<eDynamicLightModelMtl> eDynamicLightModelMtl::s_platformWrite(
    [](const eDynamicLightModelMtl* /*material*/, cFile& file) { eWriteEmptyPlatformChunk(file); });

void eDynamicLightModelMtl::CreateData()
{
    CreateMaterialData();
    SetPrograms(&g_DynamicLightColorVS, &g_DynamicLightVS, &g_DynamicLightPS);
}

void eDynamicLightModelMtl::Apply(const eCamera* /*camera*/, const eWorld* /*world*/) const
{
    if (const eMaterialData* const data = GetMaterialData()) {
        ApplyMaterialData(*data);
    }
    // Mode 0 turns culling off, so two-sided materials show their back faces too.
    eVideoPlatform::SetBFCMode(GetCullMode() != kCullTwoSided ? 1 : 0);
    // If either test fails, the pixel program already on the device stays in place.
    if (eVideoPlatform::HasPixelShaders() && GetPixelShader() != nullptr) {
        GetPixelShader()->Apply();
    }
}

// The light moves with every draw, so the transforms are always written; without vertex
// programs nothing reads the lighting constants.
void eDynamicLightModelMtl::ApplyDynamic(const eDrawInfo& draw, const mOCS& localToWorld, float positionScale,
                                         unsigned int flags, eColor lightColor) const
{
    const bool programs = eVideoPlatform::HasVertexShaders();
    // Flags are only added, so the caller's own bits still reach ApplyCommonDynamic.
    ApplyCommonDynamic(draw, localToWorld, positionScale,
        flags | kDynamic_Transforms | (programs ? 0u : unsigned {kDynamic_KeepLighting}), lightColor);
    if (!programs) {
        return;
    }
    WriteColor(g_DynamicLightVertexConstants, kDynamicLightVertexLayout.Row("materialColor"),
        GetDiffuseColor(), draw.opacity);
    // Must follow the writes above, since rows changed after the upload would miss this draw.
    UploadConstants(g_DynamicLightVertexConstants, nullptr);
}
