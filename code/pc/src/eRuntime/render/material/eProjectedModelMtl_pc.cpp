/*
 * Draws models with a projected texture, whose matrix is held in the static s_textureProjection.
 * ApplyDynamic first stores the common transforms, then the projection and colour, and uploads
 * last so that the programs see all of them. WriteProjectedConstants takes its block and rows as
 * arguments, so other projected families can use it too.
 */
#include "eRuntime/render/material/eProjectedModelMtl.h"

#include "eRuntime/render/device/eMaterialPrograms.h"
#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/render/material/eDrawInfo.h"

ePlatformWriteTable<eProjectedModelMtl> eProjectedModelMtl::s_platformWrite(
    [](const eProjectedModelMtl* /*material*/, cFile& file) { eWriteEmptyPlatformChunk(file); });

void eProjectedModelMtl::WriteProjectedConstants(eShaderConstantBlock& block, uint32_t projectionRow,
                                                 uint32_t colorRow, eColor color, float opacity)
{
    for (int column = 0; column < 4; ++column) {
        // Stored transposed, like the other matrices: constant row i holds element i of each of
        // the four source rows, so row 3 collects the [3] elements.
        block.SetRow(projectionRow + static_cast<uint32_t>(column), s_textureProjection[0][column],
            s_textureProjection[1][column], s_textureProjection[2][column], s_textureProjection[3][column]);
    }
    WriteColor(block, colorRow, color, opacity);
}

void eProjectedModelMtl::CreateData()
{
    CreateMaterialData();
    SetPrograms(&g_ProjectedColorVS, &g_ProjectedVS, &g_ProjectedPS);
}

void eProjectedModelMtl::Apply(const eCamera* camera, const eWorld* world) const
{
    ApplyGeometryState(camera, world);
}

void eProjectedModelMtl::ApplyDynamic(const eDrawInfo& draw, const mOCS& localToWorld, float positionScale,
                                      unsigned int flags, eColor lightColor) const
{
    ApplyCommonDynamic(draw, localToWorld, positionScale, flags, lightColor);
    if (!eVideoPlatform::HasVertexShaders()) {
        return;
    }
    WriteProjectedConstants(g_ProjectedVertexConstants, kProjectedVertexLayout.Row("texMatrix0"),
        kProjectedVertexLayout.Row("materialColor"), GetDiffuseColor(), draw.opacity);
    UploadConstants(g_ProjectedVertexConstants, nullptr);
}
