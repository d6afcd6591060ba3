#include "eRuntime/render/material/eBumpOffsetMap.h"

#include "eRuntime/render/material/eImageFilename.h"

#include "cFoundation/object/cPropertyDesc.h"
#include "cFoundation/object/cPropertyGroup.h"

template class cReflected<eBumpOffsetMap, eImageTexture>;

ePlatformWriteTable<eBumpOffsetMap> eBumpOffsetMap::s_platformWrite(
    [](const eBumpOffsetMap* /*map*/, cFile& file) { eWriteEmptyPlatformChunk(file); });

eBumpOffsetMap::eBumpOffsetMap(cBase* owner) : cReflected(owner) {}

eBumpOffsetMap& eBumpOffsetMap::operator=(const eBumpOffsetMap& source)
{
    eImageTexture::operator=(source);
    m_fBumpHeight = source.m_fBumpHeight;
    CreateData();
    return *this;
}

const cPropertyGroup* eBumpOffsetMap::Properties()
{
    static const cPropertyTable s_general("General", cNamed::Properties(), {
        NameRecord(),
        cPropertyDesc::Field<&eBumpOffsetMap::m_fBumpHeight>(cPropertyKind_Float, "Bump Height",
                                                             "Height used to create the bump map")
            .Range(0.0, 100.0, 2)
            .OnChanged<&eBumpOffsetMap::CreateData>(),
        WrapModeRecord<eBumpOffsetMap>(),
        FilterModeRecord<eBumpOffsetMap>(),
        WidthRecord<eBumpOffsetMap>(),
        HeightRecord<eBumpOffsetMap>(),
        MipMapsRecord(),
    });
    return &s_general;
}

const char* eBumpOffsetMap::GetImageExtension() const { return eGetImageFormatName(); }

void eBumpOffsetMap::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        block.Write(m_bMipMaps);
        block.Write(m_fBumpHeight);
        s_platformWrite.Write(*this, file);
    });
}

bool eBumpOffsetMap::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) {
        block.Read(m_bMipMaps);
        block.Read(m_fBumpHeight);
        CreateData();
        eSkipPlatformChunk(file);
        return true;
    });
}
