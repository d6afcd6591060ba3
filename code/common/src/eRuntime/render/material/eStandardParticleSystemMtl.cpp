#include "eRuntime/render/material/eStandardParticleSystemMtl.h"

#include "eRuntime/render/material/eModelMtl.h"
#include "eRuntime/render/material/eTexture.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cPropertyGroup.h"

template class cReflected<eStandardParticleSystemMtl, eParticleSystemMtl>;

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
    SetGeometryFlag(kNoZWrite, true);
    CreateData();
}

eStandardParticleSystemMtl& eStandardParticleSystemMtl::operator=(const eStandardParticleSystemMtl& source)
{
    eParticleSystemMtl::operator=(source);
    CreateData();
    return *this;
}

// The records every geometry material kind shares, and the particle material's own colour.
const cPropertyGroup* eStandardParticleSystemMtl::Properties()
{
    static const cPropertyTable s_general("General", eGeomMtl::Properties(), {
        eModelMtl::FlagsRecord(),
        eModelMtl::CullFlagsRecord(),
        eModelMtl::BlendModeRecord(),
        cPropertyDesc::Accessors<&eParticleSystemMtl::SetDiffuseColor, &eParticleSystemMtl::GetDiffuseColor>(
            cPropertyKind_Color, "Diffuse Color", "Diffuse color of the material")
            .OnChanged<&eMaterial::CreateData>(),
        eModelMtl::TexturesRecord(cGetEnum(eTextures {})),
    });
    return &s_general;
}

void eStandardParticleSystemMtl::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        GetTexture(kDiffuse).Write(block);
        PlatformWrite(file);
    });
}

// The texture is read aside and taken only once the platform chunk has read too.
bool eStandardParticleSystemMtl::Read(cFile& file, cMemPool* pool)
{
    const bool ok = ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) {
        cHandleT<eTexture> texture;
        texture.ReadHeldBy(block, this);
        if (!eSkipPlatformChunk(file)) {
            return false;
        }
        SetTexture(kDiffuse, texture);
        return true;
    });
    if (ok) {
        CreateData();
    }
    return ok;
}
