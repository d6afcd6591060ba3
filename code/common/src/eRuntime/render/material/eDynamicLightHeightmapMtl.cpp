#include "eRuntime/render/material/eDynamicLightHeightmapMtl.h"

#include "eRuntime/render/material/eModelMtl.h"

#include "cFoundation/object/cPropertyGroup.h"

template class cReflected<eDynamicLightHeightmapMtl, eHeightmapMtl>;

ePlatformWriteTable<eDynamicLightHeightmapMtl> eDynamicLightHeightmapMtl::s_platformWrite(
    [](const eDynamicLightHeightmapMtl* /*material*/, cFile& file) { eWriteEmptyPlatformChunk(file); });

// A new light pass adds to what was drawn and leaves the depth of the lit terrain alone.
eDynamicLightHeightmapMtl::eDynamicLightHeightmapMtl(cBase* owner) : cReflected(owner)
{
    SetGeometryFlag(kNoZWrite, true);
    SetBlendMode(kBlendAdd);
    CreateData();
}

eDynamicLightHeightmapMtl& eDynamicLightHeightmapMtl::operator=(const eDynamicLightHeightmapMtl& source)
{
    eHeightmapMtl::operator=(source);
    CreateData();
    return *this;
}

const cPropertyGroup* eDynamicLightHeightmapMtl::Properties()
{
    static const cPropertyTable s_general("General", eGeomMtl::Properties(), {
        eModelMtl::FlagsRecord(),
        eModelMtl::CullFlagsRecord(),
        eModelMtl::BlendModeRecord(),
        DiffuseColorRecord(),
    });
    return &s_general;
}

void eDynamicLightHeightmapMtl::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& /*block*/) { PlatformWrite(file); });
}

bool eDynamicLightHeightmapMtl::Read(cFile& file, cMemPool* pool)
{
    const bool ok = ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& /*block*/) {
        return eSkipPlatformChunk(file);
    });
    if (ok) {
        CreateData();
    }
    return ok;
}
