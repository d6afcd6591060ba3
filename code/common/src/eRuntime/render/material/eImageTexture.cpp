/*
 * Base for textures that come from an image file. The path is not kept: it is derived from the
 * object's name and the kind's image extension, and setting a path renames the object. The editor
 * records for the name and the mip map switch are built here for derived kinds to list.
 */
#include "eRuntime/render/material/eImageTexture.h"

#include "eRuntime/render/material/eImageFilename.h"

#include "cFoundation/object/cPropertyDesc.h"

eImageTexture::~eImageTexture() { PlatformFree(); }

eImageTexture& eImageTexture::operator=(const eImageTexture& source)
{
    // Copies settings without rebuilding; a derived kind such as eBumpOffsetMap calls CreateData
    // once its own fields are copied.
    eTexture::operator=(source);
    m_bMipMaps = source.m_bMipMaps;
    return *this;
}

cPropertyDesc eImageTexture::NameRecord()
{
    return cPropertyDesc::Accessors<&eImageTexture::SetFilename, &eImageTexture::GetFilename>(
               cPropertyKind_FileName, "Name", "Texture map file.")
        .FileFilter(eGetImageFileDescription(), eGetImageFileExtension());
}

cPropertyDesc eImageTexture::MipMapsRecord()
{
    return cPropertyDesc::Field<&eImageTexture::m_bMipMaps>(cPropertyKind_Bool, "MipMaps", "Generate MipMaps?")
        .OnChanged<&eImageTexture::CreateData>();
}

cFilename eImageTexture::GetFilename() const { return eGetImageFilename(GetName(), GetImageExtension()); }

void eImageTexture::SetFilename(cFilename path)
{
    // The name has to change before CreateData, since GetFilename derives the path from it.
    eNameAfterImage(*this, path.Get());
    CreateData();
}

cFilename eImageTexture::GetRelativeFilename(unsigned int platform, cLanguage::cLanguages language) const
{
    return eGetRelativeImageFilename(GetName(), GetImageExtension(), platform, static_cast<unsigned int>(language));
}

// A texture without a name has no file to depend on.
int eImageTexture::GetNumExternalDependencies() const { return GetName()[0] != '\0' ? 1 : 0; }

// The index is ignored because there is at most one dependency.
void eImageTexture::GetExternalDependency(int /*index*/, cFilename* out) const
{
    *out = eGetImageDependency(*this, GetImageExtension());
}
