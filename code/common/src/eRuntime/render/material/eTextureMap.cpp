#include "eRuntime/render/material/eTextureMap.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<eTextureMap, eImageTexture>;

// The rows stand in the editor's order; the block holds mip maps, alpha shades, then the
// platform chunk.
const cFields& eTextureMap::Fields()
{
    using T = eTextureMap;
    static const cFieldTable<10> s_fields("General", cNamed::Properties(), {
        cProperty(NameRecord()),
        cProperty(FormatRecord<T>()),
        cProperty(WrapModeRecord<T>()),
        cProperty(FilterModeRecord<T>()),
        cProperty(WidthRecord<T>()),
        cProperty(HeightRecord<T>()),
        cProperty(MipMapsRecord()),
        cField<&T::m_nAlphaShades>(cPropertyKind_SmallInt, "Alpha Shades",
            "Number of alpha shades to keep from the texture.")
            .Shown([](cPropertyDesc& record) {
                record.Range(2.0, 255.0).ApplicableIf<&T::IsAlphaShadesEditable>().OnChanged<&T::CreateData>();
            })
            .StoredAt(1),
        cField<&T::m_bMipMaps>().StoredAt(0),
        ePlatformBlock<T, &eStepOverPlatformChunkOf<T>>().StoredAt(2),
    });
    return s_fields;
}

bool eTextureMap::OnRead(unsigned int /*version*/)
{
    CreateData();
    return true;
}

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

// Texture maps always name their image with this extension, whatever the configured format.
const char* eTextureMap::GetImageExtension() const { return "png"; }
