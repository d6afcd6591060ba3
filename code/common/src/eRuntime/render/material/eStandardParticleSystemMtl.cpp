/*
 * Describes, loads and copies the standard particle material: one diffuse texture plus the colour
 * held by eParticleSystemMtl. The flags, culling, blend and texture records come from eModelMtl,
 * which is not a base of this class. The constructor, OnRead and assignment each end in
 * CreateData, as does an edit of the colour.
 */
#include "eRuntime/render/material/eStandardParticleSystemMtl.h"

#include "eRuntime/render/material/eModelMtl.h"
#include "eRuntime/render/material/eTexture.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"

template class cReflected<eStandardParticleSystemMtl, eParticleSystemMtl>;

const cFields& eStandardParticleSystemMtl::Fields()
{
    using T = eStandardParticleSystemMtl;
    // The colour row only gives the editor access through the base's accessors; the row that
    // stores the member is in eParticleSystemMtl's own table.
    static const cFieldTable<7> s_fields("General", eGeomMtl::Properties(), {
        cProperty(eModelMtl::FlagsRecord()),
        cProperty(eModelMtl::CullFlagsRecord()),
        cProperty(eModelMtl::BlendModeRecord()),
        cProperty(cPropertyDesc::Accessors<&eParticleSystemMtl::SetDiffuseColor, &eParticleSystemMtl::GetDiffuseColor>(
            cPropertyKind_Color, "Diffuse Color", "Diffuse color of the material")
                      .OnChanged<&eMaterial::CreateData>()),
        cProperty(eModelMtl::TexturesRecord(cGetEnum(eTextures {}))),
        cTextureRow<kDiffuse>(),
        ePlatformBlock<T>(),
    });
    return s_fields;
}

bool eStandardParticleSystemMtl::OnRead(unsigned int /*version*/)
{
    CreateData();
    return true;
}

const cEnum* cGetEnum(eStandardParticleSystemMtl::eTextures)
{
    static const cEnumTable s_table("Textures", {
        {"Diffuse", "Diffuse Texture that is applied to the material", eStandardParticleSystemMtl::kDiffuse},
    });
    return &s_table;
}

ePlatformWriteTable<eStandardParticleSystemMtl> eStandardParticleSystemMtl::s_platformWrite(
    [](const eStandardParticleSystemMtl* /*material*/, cFile& file) { eWriteEmptyPlatformChunk(file); });

eStandardParticleSystemMtl::eStandardParticleSystemMtl(cBase* owner) : cReflected(owner)
{
    // Set before CreateData, so the first build already has the flag. Only construction sets it;
    // assignment does not set it again.
    SetGeometryFlag(kNoZWrite, true);
    CreateData();
}

eStandardParticleSystemMtl& eStandardParticleSystemMtl::operator=(const eStandardParticleSystemMtl& source)
{
    eParticleSystemMtl::operator=(source);
    // Needed here because eParticleSystemMtl's assignment copies the colour without calling
    // CreateData itself.
    CreateData();
    return *this;
}
