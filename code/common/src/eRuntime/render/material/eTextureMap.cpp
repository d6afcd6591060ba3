#include "eRuntime/render/material/eTextureMap.h"

#include "eRuntime/render/material/eImageFilename.h"

#include "cFoundation/object/cPropertyDesc.h"
#include "cFoundation/object/cPropertyGroup.h"

template class cReflected<eTextureMap, eTexture>;

namespace {
// Texture maps always name their image with this extension, whatever the configured format.
constexpr const char* kImageExtension = "png";

bool Never(const cBase& /*object*/) { return false; }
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
    // The filter names the configured format as it stands when the editor first asks.
    static cStr s_fileDescription("%ss", eGetImageFormatName());
    static cStr s_fileExtension = [] {
        cStr extension("%s", eGetImageFormatName());
        for (char* c = extension.Get(); *c != '\0'; ++c) {
            *c = static_cast<char>(*c >= 'A' && *c <= 'Z' ? *c - 'A' + 'a' : *c);
        }
        return extension;
    }();
    static const cPropertyTable s_general("General", cNamed::Properties(), {
        cPropertyDesc::Accessors<&eTextureMap::SetFilename, &eTextureMap::GetFilename>(
            cPropertyKind_FileName, "Name", "Texture map file.")
            .FileFilter(s_fileDescription.Get(), s_fileExtension.Get()),
        cPropertyDesc::Field<&eTextureMap::m_format>(cPropertyKind_Enum, "Format", "Image color/alpha format.")
            .Enum(cGetEnum(eFormat {}))
            .OnChanged<&eTextureMap::CreateData>(),
        cPropertyDesc::Field<&eTextureMap::m_wrapMode>(cPropertyKind_Enum, "Wrap Mode", "Repeat / clamp.")
            .Enum(cGetEnum(eWrapMode {}))
            .OnChanged<&eTextureMap::CreateData>(),
        cPropertyDesc::Field<&eTextureMap::m_filterMode>(
            cPropertyKind_Enum, "Filter Mode", "Bilinear Sample / Point Sample.")
            .Enum(cGetEnum(eFilterMode {}))
            .OnChanged<&eTextureMap::CreateData>(),
        cPropertyDesc::Field<&eTextureMap::m_width>(cPropertyKind_SmallInt, "Width", "Width in pixel ( set from image file ).")
            .Range(0.0, kMaxSize)
            .ApplicableIf<&Never>()
            .OnChanged<&eTextureMap::CreateData>(),
        cPropertyDesc::Field<&eTextureMap::m_height>(
            cPropertyKind_SmallInt, "Height", "Height in pixels ( set from image file ).")
            .Range(0.0, kMaxSize)
            .ApplicableIf<&Never>()
            .OnChanged<&eTextureMap::CreateData>(),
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
