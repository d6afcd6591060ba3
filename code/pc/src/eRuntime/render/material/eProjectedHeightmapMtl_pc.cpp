#include "eRuntime/render/material/eProjectedHeightmapMtl.h"

#include "eRuntime/render/device/eMaterialPrograms.h"
#include "eRuntime/render/device/eVideoPlatform.h"

#include "cFoundation/memory/cMemPool.h"

// The chunk allocates nothing the material keeps, so it stays out of the pool's block.
bool eProjectedHeightmapMtl::PlatformRead(eProjectedHeightmapMtl& material, cFile& file)
{
    return cReadPlatformBlock(file, cMemPool::GetPoolFromPtr(&material), kPlatformChunkVersion, [&](cReadBlock& /*block*/) {
        material.SetGeometryFlag(kFlag_Disabled, false);
        return true;
    });
}

void eProjectedHeightmapMtl::CreateData()
{
    CreateMaterialData();
    m_pVertexShader = &g_ProjectedHeightmapVS;
    m_pPixelShader = &g_ProjectedHeightmapPS;
}

// The grid is the same for every tile, so it is written once per Apply.
void eProjectedHeightmapMtl::Apply(const eCamera* camera, const eWorld* world) const
{
    ApplyGeometryState(camera, world);
    if (eVideoPlatform::HasVertexShaders()) {
        WriteGrid(g_ProjectedHeightmapVertexConstants, kProjectedHeightmapVertexLayout.Row("vertXY"));
    }
}

// The programs divide the projected coordinate by its w and never read its third row.
void eProjectedHeightmapMtl::ApplyDynamic(const eCamera& camera, const eWorld* /*world*/, const mOCS& frame,
                                          float scale, float opacity, const mVec3& tileOffset, float tileSize,
                                          int level, const eTexture* /*texture*/, unsigned int flags) const
{
    ApplyCommonDynamic(camera, frame, scale, opacity, tileOffset, tileSize, level, flags);
    if (!eVideoPlatform::HasVertexShaders()) {
        return;
    }
    const uint32_t projection = kProjectedHeightmapVertexLayout.Row("texMatrix0");
    eProjectedModelMtl::WriteProjectedConstants(g_ProjectedHeightmapVertexConstants, projection,
        kProjectedHeightmapVertexLayout.Row("materialColor"), GetDiffuseColor(), opacity);
    g_ProjectedHeightmapVertexConstants.SetRow(projection + 2, 0.0f, 0.0f, 0.0f, 0.0f);
    UploadConstants(g_ProjectedHeightmapVertexConstants, nullptr);
}
