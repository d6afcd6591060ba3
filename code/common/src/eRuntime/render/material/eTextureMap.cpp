#include "eRuntime/render/material/eTextureMap.h"

#include "eRuntime/render/material/eImageFilename.h"

#include "cFoundation/object/cPropertyDesc.h"
#include "cFoundation/object/cPropertyGroup.h"

template class cReflected<eTextureMap, eTexture>;

namespace {
// Texture maps always name their image with this extension, whatever the configured format.
constexpr const char* kImageExtension = "png";
} // namespace

ePlatformWriteTable<eTextureMap> eTextureMap::s_platformWrite(
    [](const eTextureMap* /*texture*/, cFile& file) { eWriteEmptyPlatformChunk(file); });

eTextureMap::eTextureMap(cBase* owner) : cReflected(owner) {}

eTextureMap::~eTextureMap() { PlatformFree(); }

eTextureMap& eTextureMap::operator=(const eTextureMap& source)
{
    eTexture::operator=(source);
    m_bMipMaps = source.m_bMipMaps;
    m_nAlphaShades = source.m_nAlphaShades;
    CreateData();
    return *this;
}

const cPropertyGroup* eTextureMap::Properties()
{
    static const cPropertyTable s_general("General", cNamed::Properties(), {
        cPropertyDesc::Accessors<&eTextureMap::SetFilename, &eTextureMap::GetFilename>(
            cPropertyKind_FileName, "Name", "Texture map file.")
            .FileFilter(eGetImageFileDescription(), eGetImageFileExtension()),
        FormatRecord<eTextureMap>(),
        WrapModeRecord<eTextureMap>(),
        FilterModeRecord<eTextureMap>(),
        WidthRecord<eTextureMap>(),
        HeightRecord<eTextureMap>(),
        cPropertyDesc::Field<&eTextureMap::m_bMipMaps>(cPropertyKind_Bool, "MipMaps", "Generate MipMaps?")
            .OnChanged<&eTextureMap::CreateData>(),
        cPropertyDesc::Field<&eTextureMap::m_nAlphaShades>(
            cPropertyKind_SmallInt, "Alpha Shades", "Number of alpha shades to keep from the texture.")
            .Range(2.0, 255.0)
            .ApplicableIf<&eTextureMap::IsAlphaShadesEditable>()
            .OnChanged<&eTextureMap::CreateData>(),
    });
    return &s_general;
}

cFilename eTextureMap::GetFilename() const { return eGetImageFilename(GetName(), kImageExtension); }

void eTextureMap::SetFilename(cFilename path)
{
    cStr name;
    SetName(cGetFilename(path.Get(), &name));
    CreateData();
}

cFilename eTextureMap::GetRelativeFilename(unsigned int platform, cLanguage::cLanguages language) const
{
    return eGetRelativeImageFilename(GetName(), kImageExtension, platform, static_cast<unsigned int>(language));
}

int eTextureMap::GetNumExternalDependencies() const { return GetName()[0] != '\0' ? 1 : 0; }

void eTextureMap::GetExternalDependency(int /*index*/, cFilename* out) const
{
    *out = eGetImageDependency(*this, kImageExtension);
}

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
