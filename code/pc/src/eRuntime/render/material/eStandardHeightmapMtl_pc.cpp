/*
 * Sets up the material that draws a heightmap tile by tile. Apply writes what the tiles share into
 * the constant block, and ApplyDynamic then adds one tile's placement, texture and opacity and
 * uploads. Apply must therefore run before the first tile.
 */
#include "eRuntime/render/material/eStandardHeightmapMtl.h"

#include "eRuntime/render/device/eMaterialPrograms.h"
#include "eRuntime/render/device/eVideoPlatform.h"

void eStandardHeightmapMtl::CreateData()
{
    CreateMaterialData();
    m_pVertexShader = &g_HeightmapVS;
    m_pPixelShader = &g_HeightmapPS;
}

// The grid and the texture matrix are the same for every heightmap material, so they are
// written once per Apply rather than per tile.
void eStandardHeightmapMtl::Apply(const eCamera* camera, const eWorld* world) const
{
    ApplyGeometryState(camera, world);
    if (!eVideoPlatform::HasVertexShaders()) {
        return;
    }
    WriteGrid(g_HeightmapVertexConstants, kHeightmapVertexLayout.Row("vertXY"));
    const uint32_t texMatrix = kHeightmapVertexLayout.Row("texMatrix0");
    // These two rows are an identity, leaving the texture coordinates unchanged.
    g_HeightmapVertexConstants.SetRow(texMatrix, 1.0f, 0.0f, 0.0f, 0.0f);
    g_HeightmapVertexConstants.SetRow(texMatrix + 1, 0.0f, 1.0f, 0.0f, 0.0f);
}

void eStandardHeightmapMtl::ApplyDynamic(const eCamera& camera, const eWorld* world, const mOCS& frame, float scale,
                                         float opacity, const mVec3& tileOffset, float tileSize, int level,
                                         const eTexture* texture, unsigned int flags) const
{
    ApplyCommonDynamic(camera, frame, scale, opacity, tileOffset, tileSize, level, flags);
    if (eVideoPlatform::HasPixelShaders()) {
        // Stage 1 takes the texture passed for this tile, so it can differ from one call to the
        // next.
        ApplyTexture(1, texture, &camera, world);
    }
    // The colour is plain white and only the opacity varies.
    g_HeightmapVertexConstants.SetRow(kHeightmapVertexLayout.Row("materialColor"), 1.0f, 1.0f, 1.0f, opacity);
    UploadConstants(g_HeightmapVertexConstants, &g_HeightmapPixelConstants);
}
