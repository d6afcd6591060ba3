/*
 * Describes, loads and copies a heightmap material with a single diffuse texture. It borrows
 * eModelMtl's records for flags, culling and textures, though it does not derive from that class,
 * and offers no blend mode row. The constructor, OnRead and assignment each end in CreateData.
 */
#include "eRuntime/render/material/eStandardHeightmapMtl.h"

#include "eRuntime/render/material/eModelMtl.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"

template class cReflected<eStandardHeightmapMtl, eHeightmapMtl>;

const cFields& eStandardHeightmapMtl::Fields()
{
    using T = eStandardHeightmapMtl;
    // Continues eGeomMtl's property list directly, so the diffuse colour record has to be named
    // here to be shown.
    static const cFieldTable<6> s_fields("General", eGeomMtl::Properties(), {
        cProperty(eModelMtl::FlagsRecord()),
        cProperty(eModelMtl::CullFlagsRecord()),
        cProperty(eModelMtl::TexturesRecord(cGetEnum(eTextures {}))),
        cProperty(DiffuseColorRecord()),
        cTextureRow<kDiffuse>(),
        ePlatformBlock<T>(),
    });
    return s_fields;
}

bool eStandardHeightmapMtl::OnRead(unsigned int /*version*/)
{
    CreateData();
    return true;
}

const cEnum* cGetEnum(eStandardHeightmapMtl::eTextures)
{
    static const cEnumTable s_table("Textures", {
        {"Diffuse", "Diffuse Texture", eStandardHeightmapMtl::kDiffuse},
    });
    return &s_table;
}

// Nothing of this material is platform-specific in the file, yet the chunk is written, empty, for
// the platform row.
ePlatformWriteTable<eStandardHeightmapMtl> eStandardHeightmapMtl::s_platformWrite(
    [](const eStandardHeightmapMtl* /*material*/, cFile& file) { eWriteEmptyPlatformChunk(file); });

eStandardHeightmapMtl::eStandardHeightmapMtl(cBase* owner) : cReflected(owner) { CreateData(); }

eStandardHeightmapMtl& eStandardHeightmapMtl::operator=(const eStandardHeightmapMtl& source)
{
    eHeightmapMtl::operator=(source);
    CreateData();
    return *this;
}
