/*
 * Builds the names and paths of image files from an object's name and the configured image format.
 * The format also names the folder: its name with an s added. Relative names may depend on
 * platform and language, while the full path puts the data directory in front and uses neither.
 */
#include "eRuntime/render/material/eImageFilename.h"

#include "eRuntime/system/eConfigBase.h"
#include "eRuntime/system/eDataFilename.h"

#include "cFoundation/io/cFile.h"
#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cObject.h"
#include "cFoundation/platform/cLanguage.h"
#include "cFoundation/system/cSetPlatform.h"

#include <cctype>

// Falls back to the TGA entry's name while there is no configuration object.
const char* eGetImageFormatName()
{
    const eConfigBase* const config = eConfigBase::Get();
    return config != nullptr ? config->GetImageFileFormatName()
                             : cGetEnum(eConfigBase::eImageFileFormat {})->GetEntryName(eConfigBase::kTGA);
}

const char* eGetImageFileDescription()
{
    // Fixed at the first call, as is the extension below, so a later change of format does not
    // reach them; eGetRelativeImageFilename asks for the format each time.
    static const cStr s_description("%ss", eGetImageFormatName());
    return s_description.Get();
}

const char* eGetImageFileExtension()
{
    static const cStr s_extension = [] {
        cStr extension("%s", eGetImageFormatName());
        // The cast to unsigned char is needed because std::tolower is undefined for negative
        // values other than EOF, which a plain char can hold.
        for (char* c = extension.Get(); *c != '\0'; ++c) {
            *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
        }
        return extension;
    }();
    return s_extension.Get();
}

cFilename eGetRelativeImageFilename(const char* name, const char* extension, unsigned int platform,
                                    unsigned int language)
{
    const cStr folder("%ss", eGetImageFormatName());
    return eGetRelativeDataFilename(folder.Get(), name, extension, platform, language);
}

cFilename eGetImageFilename(const char* name, const char* extension)
{
    // An unnamed object has no image, so it gets an empty filename and not a path without a name.
    // The name itself must not be null.
    if (name[0] == '\0') {
        return cFilename();
    }
    return cFilename("%s/%s", cFile::GetDataDirectory(),
                     eGetRelativeImageFilename(name, extension, kNoImagePlatform, kNoImageLanguage).Get());
}

void eNameAfterImage(cObject& object, const char* path)
{
    cStr name;
    object.SetName(cGetFilename(path, &name));
}

cFilename eGetImageDependency(const cObject& object, const char* extension)
{
    // Platform and language count only if the object says that it depends on them; otherwise the
    // kNo values ask for the common file.
    const unsigned int platform = object.IsPlatformSpecific() ? cGetCurrentPlatform() : kNoImagePlatform;
    const unsigned int language = object.IsLanguageSpecificDependency()
                                      ? static_cast<unsigned int>(cLanguage::GetCurrentLanguage(cLanguage::kText))
                                      : kNoImageLanguage;
    return eGetRelativeImageFilename(object.GetName(), extension, platform, language);
}
