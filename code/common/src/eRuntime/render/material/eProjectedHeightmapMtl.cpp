#include "eRuntime/render/material/eProjectedHeightmapMtl.h"

#include "cFoundation/object/cPropertyGroup.h"

template class cReflected<eProjectedHeightmapMtl, eHeightmapMtl>;

ePlatformWriteTable<eProjectedHeightmapMtl> eProjectedHeightmapMtl::s_platformWrite(
    [](const eProjectedHeightmapMtl* /*material*/, cFile& file) { eWriteEmptyPlatformChunk(file); });

eProjectedHeightmapMtl::eProjectedHeightmapMtl(cBase* owner) : cReflected(owner) { CreateData(); }

eProjectedHeightmapMtl& eProjectedHeightmapMtl::operator=(const eProjectedHeightmapMtl& source)
{
    eHeightmapMtl::operator=(source);
    CreateData();
    return *this;
}

const cPropertyGroup* eProjectedHeightmapMtl::Properties()
{
    static const cPropertyTable s_general("General", eGeomMtl::Properties(), {
        eModelMtl::FlagsRecord(),
        eModelMtl::CullFlagsRecord(),
        eModelMtl::BlendModeRecord(),
        eModelMtl::TexturesRecord(cGetEnum(kDiffuse)),
        DiffuseColorRecord(),
    });
    return &s_general;
}

void eProjectedHeightmapMtl::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        GetTexture(kDiffuse).Write(block);
        GetTexture(kClip).Write(block);
        PlatformWrite(file);
    });
}

// A texture that is not loaded leaves its slot empty and the read goes on.
bool eProjectedHeightmapMtl::Read(cFile& file, cMemPool* pool)
{
    const bool ok = ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) {
        GetTextureSlot(kDiffuse).Read(block);
        GetTextureSlot(kClip).Read(block);
        return PlatformRead(file, pool);
    });
    if (ok) {
        CreateData();
    }
    return ok;
}
