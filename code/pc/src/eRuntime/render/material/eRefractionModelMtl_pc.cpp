#include "eRuntime/render/material/eRefractionModelMtl.h"

#include "eRuntime/render/device/eMaterialPrograms.h"
#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/render/eDrawInfo.h"
#include "eRuntime/render/material/eScreenLayerSteps.h"

ePlatformWriteTable<eRefractionModelMtl> eRefractionModelMtl::s_platformWrite(
    [](const eRefractionModelMtl* material, cFile& file) { material->WriteSettingsChunk(file); });

void eRefractionModelMtl::CreateData()
{
    SetBlendMode(eScreenLayerSteps::GetBlendMode(m_blendMode));
    CreateMaterialData();
    if (SelectSettingsPrograms()) {
        return;
    }
    const eMaterialPrograms::VertexPair vertex = eMaterialPrograms::SelectRefraction(static_cast<uint32_t>(m_type));
    SetPrograms(vertex.colour, vertex.lit,
        eScreenLayerSteps::GetPixelProgram(m_blendMode,
            {&g_RefractionAddPS, &g_RefractionTransparentPS, &g_RefractionSubtractPS}));
}

void eRefractionModelMtl::Apply(const eCamera* camera, const eWorld* world) const
{
    ApplyGeometryState(camera, world);
    if (camera != nullptr && eVideoPlatform::HasVertexShaders()) {
        WriteTexMatrix(g_RefractionVertexConstants, kRefractionVertexLayout.Row("texMatrix0"), eTexMatrix::Generator,
            &m_texCoordGen);
        eScreenLayerSteps::WriteScreenProjection(*camera, g_RefractionVertexConstants,
            kRefractionVertexLayout.Row("texMatrix1"));
    }
    g_RefractionPixelConstants.SetRow(kRefractionPixelLayout.Row("indexOfRefraction"), m_fIndexOfRefraction, 0.0f,
        0.0f, 0.0f);
}

void eRefractionModelMtl::ApplyDynamic(const eDrawInfo& draw, const mOCS& localToWorld, float positionScale,
                                       unsigned int flags, eColor lightColor) const
{
    ApplyCommonDynamic(draw, localToWorld, positionScale, flags, lightColor);
    WriteColor(g_RefractionVertexConstants, kRefractionVertexLayout.Row("materialColor"), GetDiffuseColor(),
        draw.opacity);
    WriteColor(g_RefractionPixelConstants, kRefractionPixelLayout.Row("materialColor2"), m_diffuseColor2, 1.0f);
    UploadConstants(g_RefractionVertexConstants, &g_RefractionPixelConstants);
}
