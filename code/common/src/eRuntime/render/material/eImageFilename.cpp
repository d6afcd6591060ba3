#include "eRuntime/render/material/eImageFilename.h"

#include "eRuntime/system/eConfigBase.h"

#include "cFoundation/io/cFile.h"
#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cObject.h"
#include "cFoundation/platform/cLanguage.h"
#include "cFoundation/platform/cSetPlatform.h"

const char* eGetImageFormatName()
{
    const eConfigBase* const config = eConfigBase::Get();
    return config != nullptr ? config->GetImageFileFormatName()
                             : cGetEnum(eConfigBase::eImageFileFormat {})->GetEntryName(eConfigBase::kTGA);
}

cFilename eGetRelativeImageFilename(const char* name, const char* extension, unsigned int platform,
                                    unsigned int language)
{
    cFilename path;
    if (name[0] == '\0') {
        return path;
    }
    path.Set("%ss/", eGetImageFormatName());
    if (language < kNoImageLanguage) {
        path.Append("%s/", cLanguage::GetLanguageShortName(static_cast<int>(language)));
    }
    if (platform < kNoImagePlatform) {
        path.Append("%s/", cGetPlatformName(platform));
    }
    path.Append("%s.%s", name, extension);
    return path;
}

cFilename eGetImageFilename(const char* name, const char* extension)
{
    if (name[0] == '\0') {
        return cFilename();
    }
    return cFilename("%s/%s", cFile::GetDataDirectory(),
                     eGetRelativeImageFilename(name, extension, kNoImagePlatform, kNoImageLanguage).Get());
}

cFilename eGetImageDependency(const cObject& object, const char* extension)
{
    const unsigned int platform = object.IsPlatformSpecific() ? cGetCurrentPlatform() : kNoImagePlatform;
    const unsigned int language = object.IsLanguageSpecificDependency()
                                      ? static_cast<unsigned int>(cLanguage::GetCurrentLanguage(cLanguage::kText))
                                      : kNoImageLanguage;
    return eGetRelativeImageFilename(object.GetName(), extension, platform, language);
}
