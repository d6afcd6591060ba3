/*
 * Describes the refraction family to the screen layer base class and adds one constant of its own,
 * the index of refraction. Its platform chunk carries settings, unlike the empty one of the
 * reflection material.
 */
#include "eRuntime/render/material/eRefractionModelMtl.h"

ePlatformWriteTable<eRefractionModelMtl> eRefractionModelMtl::s_platformWrite(
    [](const eRefractionModelMtl* material, cFile& file) { material->WriteSettingsChunk(file); });

const eScreenLayerModelMtl::Family& eRefractionModelMtl::GetFamily()
{
    static const Family s_family {&g_RefractionVertexConstants, &g_RefractionPixelConstants,
        kRefractionVertexLayout.Row("texMatrix0"), kRefractionVertexLayout.Row("texMatrix1"),
        kRefractionVertexLayout.Row("materialColor"), kRefractionPixelLayout.Row("materialColor2"),
        &eMaterialPrograms::SelectRefraction, &g_RefractionAddPS, &g_RefractionTransparentPS, &g_RefractionSubtractPS};
    return s_family;
}

void eRefractionModelMtl::CreateData() { CreateLayerData(true); }

void eRefractionModelMtl::Apply(const eCamera* camera, const eWorld* world) const
{
    eScreenLayerModelMtl::Apply(camera, world);
    // The pixel block is shared by all refraction materials, so each Apply must store its own
    // index; it sits in x.
    g_RefractionPixelConstants.SetRow(kRefractionPixelLayout.Row("indexOfRefraction"), m_fIndexOfRefraction, 0.0f,
        0.0f, 0.0f);
}
