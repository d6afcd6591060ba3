/*
 * Describes, loads and copies a heightmap material with a diffuse and a clip texture slot. The
 * constructor, OnRead and assignment each end in CreateData. The class adds no members to the
 * copy, so assignment relies on eHeightmapMtl for the data.
 */
#include "eRuntime/render/material/eProjectedHeightmapMtl.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<eProjectedHeightmapMtl, eHeightmapMtl>;

const cFields& eProjectedHeightmapMtl::Fields()
{
    using T = eProjectedHeightmapMtl;
    // The property list continues from eGeomMtl's, not from that of the direct base eHeightmapMtl,
    // so the rows wanted from in between are named here.
    static const cFieldTable<8> s_fields("General", eGeomMtl::Properties(), {
        cProperty(eModelMtl::FlagsRecord()),
        cProperty(eModelMtl::CullFlagsRecord()),
        cProperty(eModelMtl::BlendModeRecord()),
        cProperty(eModelMtl::TexturesRecord(cGetEnum(kDiffuse))),
        cProperty(DiffuseColorRecord()),
        cTextureRow<kDiffuse>(),
        cTextureRow<kClip>(),
        ePlatformBlock<T, &T::PlatformRead>(),
    });
    return s_fields;
}

bool eProjectedHeightmapMtl::OnRead(unsigned int /*version*/)
{
    CreateData();
    return true;
}

// The material has nothing of its own to save for the platform, but an empty chunk is still
// written.
ePlatformWriteTable<eProjectedHeightmapMtl> eProjectedHeightmapMtl::s_platformWrite(
    [](const eProjectedHeightmapMtl* /*material*/, cFile& file) { eWriteEmptyPlatformChunk(file); });

eProjectedHeightmapMtl::eProjectedHeightmapMtl(cBase* owner) : cReflected(owner) { CreateData(); }

eProjectedHeightmapMtl& eProjectedHeightmapMtl::operator=(const eProjectedHeightmapMtl& source)
{
    eHeightmapMtl::operator=(source);
    CreateData();
    return *this;
}
