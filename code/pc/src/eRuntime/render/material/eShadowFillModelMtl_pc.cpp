/*
 * Sets up a model material that reads no texture and takes its colour from the diffuse colour and
 * the draw's opacity. CreateData chooses the programs, Apply sets the state shared by the draws,
 * and ApplyDynamic writes the values of one draw and uploads them.
 */
#include "eRuntime/render/material/eShadowFillModelMtl.h"

#include "eRuntime/render/device/eMaterialPrograms.h"
#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/render/material/eDrawInfo.h"

// Nothing of the material is written to the platform chunk, whose content stays empty.
ePlatformWriteTable<eShadowFillModelMtl> eShadowFillModelMtl::s_platformWrite(
    [](const eShadowFillModelMtl* /*material*/, cFile& file) { eWriteEmptyPlatformChunk(file); });

void eShadowFillModelMtl::CreateData()
{
    CreateMaterialData();
    SetPrograms(&g_ShadowFillColorVS, &g_ShadowFillVS, &g_ShadowFillPS);
}

// The fill reads no texture; one left at stage 0 would stay bound for nothing.
void eShadowFillModelMtl::Apply(const eCamera* camera, const eWorld* world) const
{
    ApplyGeometryState(camera, world);
    if (eVideoPlatform::s_pCurTexture[0] != nullptr) {
        eVideoPlatform::SetNullTexture(0);
        // Clearing the note as well lets the next Apply see the stage as empty and skip the call.
        eVideoPlatform::s_pCurTexture[0] = nullptr;
    }
}

void eShadowFillModelMtl::ApplyDynamic(const eDrawInfo& draw, const mOCS& localToWorld, float positionScale,
                                       unsigned int flags, eColor lightColor) const
{
    ApplyCommonDynamic(draw, localToWorld, positionScale, flags, lightColor);
    if (!eVideoPlatform::HasVertexShaders()) {
        return;
    }
    WriteColor(g_ShadowFillVertexConstants, kShadowFillVertexLayout.Row("materialColor"), GetDiffuseColor(),
        draw.opacity);
    // Null stands for the pixel block: only vertex constants are sent.
    UploadConstants(g_ShadowFillVertexConstants, nullptr);
}
