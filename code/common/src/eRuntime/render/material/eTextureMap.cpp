#include "eRuntime/render/material/eTextureMap.h"

#include "cFoundation/object/cPropertyDesc.h"
#include "cFoundation/object/cPropertyGroup.h"

template class cReflected<eTextureMap, eImageTexture>;

ePlatformWriteTable<eTextureMap> eTextureMap::s_platformWrite(
    [](const eTextureMap* /*texture*/, cFile& file) { eWriteEmptyPlatformChunk(file); });

eTextureMap::eTextureMap(cBase* owner) : cReflected(owner) {}

eTextureMap& eTextureMap::operator=(const eTextureMap& source)
{
    eImageTexture::operator=(source);
    m_nAlphaShades = source.m_nAlphaShades;
    CreateData();
    return *this;
}

const cPropertyGroup* eTextureMap::Properties()
{
    static const cPropertyTable s_general("General", cNamed::Properties(), {
        NameRecord(),
        FormatRecord<eTextureMap>(),
        WrapModeRecord<eTextureMap>(),
        FilterModeRecord<eTextureMap>(),
        WidthRecord<eTextureMap>(),
        HeightRecord<eTextureMap>(),
        MipMapsRecord(),
        cPropertyDesc::Field<&eTextureMap::m_nAlphaShades>(
            cPropertyKind_SmallInt, "Alpha Shades", "Number of alpha shades to keep from the texture.")
            .Range(2.0, 255.0)
            .ApplicableIf<&eTextureMap::IsAlphaShadesEditable>()
            .OnChanged<&eTextureMap::CreateData>(),
    });
    return &s_general;
}

// Texture maps always name their image with this extension, whatever the configured format.
const char* eTextureMap::GetImageExtension() const { return "png"; }

void eTextureMap::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        block.Write(m_bMipMaps);
        block.Write(m_nAlphaShades);
        s_platformWrite.Write(*this, file);
    });
}

bool eTextureMap::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) {
        block.Read(m_bMipMaps);
        block.Read(m_nAlphaShades);
        CreateData();
        eSkipPlatformChunk(file);
        return true;
    });
}
