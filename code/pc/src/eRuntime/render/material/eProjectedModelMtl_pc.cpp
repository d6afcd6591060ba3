#include "eRuntime/render/material/eProjectedModelMtl.h"

#include "eRuntime/render/device/eMaterialPrograms.h"
#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/render/eDrawInfo.h"

ePlatformWriteTable<eProjectedModelMtl> eProjectedModelMtl::s_platformWrite(
    [](const eProjectedModelMtl* /*material*/, cFile& file) { eWriteEmptyPlatformChunk(file); });

namespace {

// The programs read the projection row by row: row i takes column i of the matrix.
void WriteProjection(const mMatrix4& projection)
{
    const uint32_t first = kProjectedVertexLayout.Row("texMatrix0");
    for (int column = 0; column < 4; ++column) {
        g_ProjectedVertexConstants.SetRow(first + static_cast<uint32_t>(column), projection[0][column],
            projection[1][column], projection[2][column], projection[3][column]);
    }
}

} // namespace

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
    WriteProjection(s_textureProjection);
    WriteColor(g_ProjectedVertexConstants, kProjectedVertexLayout.Row("materialColor"), GetDiffuseColor(),
        draw.opacity);
    UploadConstants(g_ProjectedVertexConstants, nullptr);
}
