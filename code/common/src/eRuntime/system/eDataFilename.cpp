/*
 * Builds the relative path of a data file from its folder, optional language and platform folders,
 * name and extension, and refuses names that contain a path.
 */
#include "eRuntime/system/eDataFilename.h"

#include "cFoundation/platform/cLanguage.h"
#include "cFoundation/system/cLog.h"
#include "cFoundation/system/cSetPlatform.h"

#include <cstring>

cFilename eGetRelativeDataFilename(const char* folder, const char* name, const char* extension,
                                   unsigned int platform, unsigned int language)
{
    cFilename path;
    // An empty name gives an empty path without a warning; name itself must not be null.
    if (name[0] == '\0') {
        return path;
    }
    // A name comes from data: one holding a folder separator could lead out of the data folder.
    if (eDataFileNameHoldsPath(name)) {
        cLogWarn_("Data file name [%s] holds a path; it names no file.", name);
        return path;
    }
    path.Set("%s/", folder);
    // Values from kNoDataFileLanguage up add no folder. With both selectors left out, "a", "b" and
    // "c" give "a/b.c".
    if (language < kNoDataFileLanguage) {
        path.Append("%s/", cLanguage::GetLanguageShortName(static_cast<int>(language)));
    }
    if (platform < kNoDataFilePlatform) {
        path.Append("%s/", cGetPlatformName(platform));
    }
    path.Append("%s.%s", name, extension);
    return path;
}

bool eDataFileNameHoldsPath(const char* name)
{
    return std::strpbrk(name, "/\\") != nullptr;
}
