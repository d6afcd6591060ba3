/*
 * Sets up the heightmap material for an additive dynamic light pass. Construction, loading and
 * assignment each finish with CreateData, after the fields it may depend on are in place.
 */
#include "eRuntime/render/material/eDynamicLightHeightmapMtl.h"

#include "eRuntime/render/material/eModelMtl.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<eDynamicLightHeightmapMtl, eHeightmapMtl>;

const cFields& eDynamicLightHeightmapMtl::Fields()
{
    // The parent list is eGeomMtl's, not that of the direct base eHeightmapMtl, so the diffuse
    // colour gets its row here.
    static const cFieldTable<5> s_fields("General", eGeomMtl::Properties(), {
        cProperty(eModelMtl::FlagsRecord()),
        cProperty(eModelMtl::CullFlagsRecord()),
        cProperty(eModelMtl::BlendModeRecord()),
        cProperty(DiffuseColorRecord()),
        ePlatformBlock<eDynamicLightHeightmapMtl>(),
    });
    return s_fields;
}

bool eDynamicLightHeightmapMtl::OnRead(unsigned int /*version*/)
{
    CreateData();
    return true;
}

// The platform chunk carries no data; OnRead builds the material again instead.
ePlatformWriteTable<eDynamicLightHeightmapMtl> eDynamicLightHeightmapMtl::s_platformWrite(
    [](const eDynamicLightHeightmapMtl* /*material*/, cFile& file) { eWriteEmptyPlatformChunk(file); });

// A new light pass adds to what was drawn and leaves the depth of the lit terrain alone.
eDynamicLightHeightmapMtl::eDynamicLightHeightmapMtl(cBase* owner) : cReflected(owner)
{
    // The flag and blend mode come before CreateData so that the first build already uses them.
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
