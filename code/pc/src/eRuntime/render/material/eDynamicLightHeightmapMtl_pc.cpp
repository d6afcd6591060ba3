/*
 * Prepares heightmap tiles for drawing with the dynamic-light programs. CreateData selects the
 * programs, Apply sets the state shared by the draws and writes the vertex grid, and ApplyDynamic
 * adds the values of one tile. Apply and ApplyDynamic fill the same constant block, and only
 * ApplyDynamic uploads it, so Apply has to come first.
 */
#include "eRuntime/render/material/eDynamicLightHeightmapMtl.h"

#include "eRuntime/render/device/eMaterialData.h"
#include "eRuntime/render/device/eMaterialPrograms.h"
#include "eRuntime/render/device/eVideoPlatform.h"

namespace {
constexpr float kToUnit = 1.0f / 255.0f;
} // namespace

void eDynamicLightHeightmapMtl::CreateData()
{
    CreateMaterialData();
    m_pVertexShader = &g_DynamicLightHeightmapVS;
    m_pPixelShader = &g_DynamicLightHeightmapPS;
}

// The dynamic-light model material's steps: render state, culling, pixel program; no
// textures.
void eDynamicLightHeightmapMtl::Apply(const eCamera* camera, const eWorld* world) const
{
    if (const eMaterialData* const data = GetMaterialData()) {
        ApplyMaterialData(*data);
    }
    eVideoPlatform::SetBFCMode(GetCullMode() != kCullTwoSided ? 1 : 0);
    ApplyProgramAndTextures(camera, world, 0);
    if (eVideoPlatform::HasVertexShaders()) {
        WriteGrid(g_DynamicLightHeightmapVertexConstants, kDynamicLightHeightmapVertexLayout.Row("vertXY"));
    }
}

void eDynamicLightHeightmapMtl::ApplyDynamic(const eCamera& camera, const eWorld* /*world*/, const mOCS& frame,
                                             float scale, float opacity, const mVec3& tileOffset, float tileSize,
                                             int level, const eTexture* /*texture*/, unsigned int flags) const
{
    // ApplyCommonDynamic writes the matrices only if kDynamic_Transforms is set, so it is added
    // here whatever the caller passes.
    ApplyCommonDynamic(camera, frame, scale, opacity, tileOffset, tileSize, level, flags | kDynamic_Transforms);
    if (!eVideoPlatform::HasVertexShaders()) {
        return;
    }
    const eColor color = GetDiffuseColor();
    // Opacity scales alpha alone: a diffuse alpha of 128 at opacity 0.5 is stored as about 0.25.
    g_DynamicLightHeightmapVertexConstants.SetRow(kDynamicLightHeightmapVertexLayout.Row("materialColor"),
        color.GetRed() * kToUnit, color.GetGreen() * kToUnit, color.GetBlue() * kToUnit,
        color.GetAlpha() * kToUnit * opacity);
    // Comes last, so that the upload carries the grid, the matrices and the colour together.
    UploadConstants(g_DynamicLightHeightmapVertexConstants, nullptr);
}
