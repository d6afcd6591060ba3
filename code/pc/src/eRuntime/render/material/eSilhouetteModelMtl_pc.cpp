/*
 * Draws an enlarged, single-coloured copy of a model as its outline. Reading the platform chunk
 * marks the material for the silhouette class, CreateData sets the programs, Apply forces the
 * culling, and ApplyDynamic writes the colour and the enlargement for each draw.
 */
#include "eRuntime/render/material/eSilhouetteModelMtl.h"

#include "eRuntime/render/device/eMaterialPrograms.h"
#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/render/material/eDrawInfo.h"

ePlatformWriteTable<eSilhouetteModelMtl> eSilhouetteModelMtl::s_platformWrite(
    [](const eSilhouetteModelMtl* /*material*/, cFile& file) {
        // The block is written with a version and no content.
        const cWriteBlock block(file, kPlatformChunkVersion);
    });

// The draw queue's silhouette class is this chunk's only message.
bool eSilhouetteModelMtl::PlatformRead(eSilhouetteModelMtl& material, cFile& file)
{
    return cReadPlatformBlock(file, nullptr, kOldestPlatformChunkVersion, [&](cReadBlock& /*block*/) {
        material.SetGeometryCullFlag(kCull_Silhouette, true);
        return true;
    });
}

void eSilhouetteModelMtl::CreateData()
{
    CreateMaterialData();
    SetPrograms(&g_SilhouetteColorVS, &g_SilhouetteLitVS, &g_SilhouettePS);
}

// Only the back faces of the enlarged copy are drawn, whatever the cull mode: they form the
// outline around the model.
void eSilhouetteModelMtl::Apply(const eCamera* camera, const eWorld* world) const
{
    ApplyGeometryState(camera, world);
    // Must follow ApplyGeometryState so that the material's own cull mode does not replace it.
    eVideoPlatform::SetBFCMode(2);
}

void eSilhouetteModelMtl::ApplyDynamic(const eDrawInfo& draw, const mOCS& localToWorld, float positionScale,
                                       unsigned int flags, eColor lightColor) const
{
    ApplyCommonDynamic(draw, localToWorld, positionScale, flags | kDynamic_Silhouette, lightColor);
    if (!eVideoPlatform::HasVertexShaders()) {
        return;
    }
    WriteColor(g_SilhouetteVertexConstants, kSilhouetteVertexLayout.Row("materialColor"), GetDiffuseColor(),
        draw.opacity);
    // Divided by the position scale to match the vertices before scaling: an offset of 0.5 at
    // scale 4 is written as 0.125. The scale must not be zero.
    const float offset = GetSilhouetteOffset(draw) / positionScale;
    g_SilhouetteVertexConstants.SetRow(kSilhouetteVertexLayout.Row("silhouetteOffset"), offset, offset, offset, offset);
    UploadConstants(g_SilhouetteVertexConstants, nullptr);
}
