#include "eRuntime/render/material/eBumpOffsetMap.h"

#include "eRuntime/render/material/eImageFilename.h"

#include "cFoundation/object/cPropertyDesc.h"
#include "cFoundation/object/cPropertyGroup.h"

template class cReflected<eBumpOffsetMap, eTexture>;

ePlatformWriteTable<eBumpOffsetMap> eBumpOffsetMap::s_platformWrite(
    [](const eBumpOffsetMap* /*map*/, cFile& file) { eWriteEmptyPlatformChunk(file); });

eBumpOffsetMap::eBumpOffsetMap(cBase* owner) : cReflected(owner) {}

eBumpOffsetMap::~eBumpOffsetMap() { PlatformFree(); }

eBumpOffsetMap& eBumpOffsetMap::operator=(const eBumpOffsetMap& source)
{
    eTexture::operator=(source);
    m_bMipMaps = source.m_bMipMaps;
    m_fBumpHeight = source.m_fBumpHeight;
    CreateData();
    return *this;
}

const cPropertyGroup* eBumpOffsetMap::Properties()
{
    static const cPropertyTable s_general("General", cNamed::Properties(), {
        cPropertyDesc::Accessors<&eBumpOffsetMap::SetFilename, &eBumpOffsetMap::GetFilename>(
            cPropertyKind_FileName, "Name", "Texture map file.")
            .FileFilter(eGetImageFileDescription(), eGetImageFileExtension()),
        cPropertyDesc::Field<&eBumpOffsetMap::m_fBumpHeight>(cPropertyKind_Float, "Bump Height",
                                                             "Height used to create the bump map")
            .Range(0.0, 100.0, 2)
            .OnChanged<&eBumpOffsetMap::CreateData>(),
        WrapModeRecord<eBumpOffsetMap>(),
        FilterModeRecord<eBumpOffsetMap>(),
        WidthRecord<eBumpOffsetMap>(),
        HeightRecord<eBumpOffsetMap>(),
        cPropertyDesc::Field<&eBumpOffsetMap::m_bMipMaps>(cPropertyKind_Bool, "MipMaps", "Generate MipMaps?")
            .OnChanged<&eBumpOffsetMap::CreateData>(),
    });
    return &s_general;
}

cFilename eBumpOffsetMap::GetFilename() const { return eGetImageFilename(GetName(), eGetImageFormatName()); }

void eBumpOffsetMap::SetFilename(cFilename path)
{
    cStr name;
    SetName(cGetFilename(path.Get(), &name));
    CreateData();
}

cFilename eBumpOffsetMap::GetRelativeFilename(unsigned int platform, cLanguage::cLanguages language) const
{
    return eGetRelativeImageFilename(GetName(), eGetImageFormatName(), platform, static_cast<unsigned int>(language));
}

int eBumpOffsetMap::GetNumExternalDependencies() const { return GetName()[0] != '\0' ? 1 : 0; }

void eBumpOffsetMap::GetExternalDependency(int /*index*/, cFilename* out) const
{
    *out = eGetImageDependency(*this, eGetImageFormatName());
}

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
