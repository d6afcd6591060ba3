#include "eRuntime/render/material/eReflectionModelMtl.h"

#include "eRuntime/render/device/eMaterialPrograms.h"
#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/render/eDrawInfo.h"
#include "eRuntime/render/material/eScreenLayerSteps.h"

ePlatformWriteTable<eReflectionModelMtl> eReflectionModelMtl::s_platformWrite(
    [](const eReflectionModelMtl* /*material*/, cFile& file) { eWriteEmptyPlatformChunk(file); });

void eReflectionModelMtl::CreateData()
{
    SetBlendMode(eScreenLayerSteps::GetBlendMode(m_blendMode));
    CreateMaterialData();
    const eMaterialPrograms::VertexPair vertex = eMaterialPrograms::SelectReflection(static_cast<uint32_t>(m_type));
    SetPrograms(vertex.colour, vertex.lit,
        eScreenLayerSteps::GetPixelProgram(m_blendMode,
            {&g_ReflectionAddPS, &g_ReflectionTransparentPS, &g_ReflectionSubtractPS}));
}

void eReflectionModelMtl::Apply(const eCamera* camera, const eWorld* world) const
{
    ApplyGeometryState(camera, world);
    if (camera != nullptr && eVideoPlatform::HasVertexShaders()) {
        WriteTexMatrix(g_ReflectionVertexConstants, kReflectionVertexLayout.Row("texMatrix0"), eTexMatrix::Generator,
            &m_texCoordGen);
        eScreenLayerSteps::WriteScreenProjection(*camera, g_ReflectionVertexConstants,
            kReflectionVertexLayout.Row("texMatrix1"));
    }
}

void eReflectionModelMtl::ApplyDynamic(const eDrawInfo& draw, const mOCS& localToWorld, float positionScale,
                                       unsigned int flags, eColor lightColor) const
{
    ApplyCommonDynamic(draw, localToWorld, positionScale, flags, lightColor);
    WriteColor(g_ReflectionVertexConstants, kReflectionVertexLayout.Row("materialColor"), GetDiffuseColor(),
        draw.opacity);
    WriteColor(g_ReflectionPixelConstants, kReflectionPixelLayout.Row("materialColor2"), m_diffuseColor2, 1.0f);
    UploadConstants(g_ReflectionVertexConstants, &g_ReflectionPixelConstants);
}
