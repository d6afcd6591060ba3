/*
 * Describes a texture built from an image file and a bump height. The field table ties the editor
 * rows to the stored order, and loading, copying and editing the height all end in CreateData,
 * which has to see the final field values.
 */
#include "eRuntime/render/material/eBumpOffsetMap.h"

#include "eRuntime/render/material/eImageFilename.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<eBumpOffsetMap, eImageTexture>;

// The rows stand in the editor's order; the block holds mip maps, the bump height, then the
// platform chunk.
const cFields& eBumpOffsetMap::Fields()
{
    using T = eBumpOffsetMap;
    static const cFieldTable<9> s_fields("General", cNamed::Properties(), {
        cProperty(NameRecord()),
        cField<&T::m_fBumpHeight>(cPropertyKind_Float, "Bump Height", "Height used to create the bump map")
            .Shown([](cPropertyDesc& record) { record.Range(0.0, 100.0, 2).OnChanged<&T::CreateData>(); })
            .StoredAt(1),
        cProperty(WrapModeRecord<T>()),
        cProperty(FilterModeRecord<T>()),
        cProperty(WidthRecord<T>()),
        cProperty(HeightRecord<T>()),
        cProperty(MipMapsRecord()),
        cField<&T::m_bMipMaps>().StoredAt(0),
        ePlatformBlock<T, &eStepOverPlatformChunkOf<T>>().StoredAt(2),
    });
    return s_fields;
}

bool eBumpOffsetMap::OnRead(unsigned int /*version*/)
{
    // The block holds only the settings and an empty platform chunk, so the data is built again
    // from them.
    CreateData();
    return true;
}

// Nothing of the map goes into the chunk, but it is still written because the block has a place
// for it after the bump height.
ePlatformWriteTable<eBumpOffsetMap> eBumpOffsetMap::s_platformWrite(
    [](const eBumpOffsetMap* /*map*/, cFile& file) { eWriteEmptyPlatformChunk(file); });

eBumpOffsetMap::eBumpOffsetMap(cBase* owner) : cReflected(owner) {}

eBumpOffsetMap& eBumpOffsetMap::operator=(const eBumpOffsetMap& source)
{
    eImageTexture::operator=(source);
    // Has to be copied before CreateData, or the rebuild would use the old height.
    m_fBumpHeight = source.m_fBumpHeight;
    CreateData();
    return *this;
}

const char* eBumpOffsetMap::GetImageExtension() const { return eGetImageFormatName(); }
