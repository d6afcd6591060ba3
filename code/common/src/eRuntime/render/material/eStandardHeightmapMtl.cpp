#include "eRuntime/render/material/eStandardHeightmapMtl.h"

#include "eRuntime/render/material/eModelMtl.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cPropertyGroup.h"

template class cReflected<eStandardHeightmapMtl, eHeightmapMtl>;

const cEnum* cGetEnum(eStandardHeightmapMtl::eTextures)
{
    static const cEnumTable s_table("Textures", {
        {"Diffuse", "Diffuse Texture", eStandardHeightmapMtl::kDiffuse},
    });
    return &s_table;
}

ePlatformWriteTable<eStandardHeightmapMtl> eStandardHeightmapMtl::s_platformWrite(
    [](const eStandardHeightmapMtl* /*material*/, cFile& file) { eWriteEmptyPlatformChunk(file); });

eStandardHeightmapMtl::eStandardHeightmapMtl(cBase* owner) : cReflected(owner) { CreateData(); }

eStandardHeightmapMtl& eStandardHeightmapMtl::operator=(const eStandardHeightmapMtl& source)
{
    eHeightmapMtl::operator=(source);
    CreateData();
    return *this;
}

// The records every geometry material kind shares, and the heightmap's own colour.
const cPropertyGroup* eStandardHeightmapMtl::Properties()
{
    static const cPropertyTable s_general("General", eGeomMtl::Properties(), {
        eModelMtl::FlagsRecord(),
        eModelMtl::CullFlagsRecord(),
        eModelMtl::TexturesRecord(cGetEnum(eTextures {})),
        DiffuseColorRecord(),
    });
    return &s_general;
}

void eStandardHeightmapMtl::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        GetTexture(kDiffuse).Write(block);
        PlatformWrite(file);
    });
}

// A texture that is not loaded leaves the slot empty and the read goes on.
bool eStandardHeightmapMtl::Read(cFile& file, cMemPool* pool)
{
    const bool ok = ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) {
        GetTextureSlot(kDiffuse).Read(block);
        return eSkipPlatformChunk(file);
    });
    if (ok) {
        CreateData();
    }
    return ok;
}
