#pragma once

// The file-name rules of the textures whose pixels come from an image file in the data
// folder (texture maps, bump-offset maps): the object's name is the image's base name, and
// the image lies in the folder named after the configured image format. Free functions over
// the caller's text; any thread.

#include "cFoundation/io/cFilename.h"

class cObject;

// Platform and language ids that name no folder.
inline constexpr unsigned int kNoImagePlatform = 12;
inline constexpr unsigned int kNoImageLanguage = 12;

// The configured image format's name ("TGA" or "PNG"); the default format's without a
// configuration.
const char* eGetImageFormatName();

// The file-type filter of the editor's image records: the configured format's name followed
// by "s" ("PNGs"), and that name in lower case as the extension. Taken when first asked.
const char* eGetImageFileDescription();
const char* eGetImageFileExtension();

// "<format>s/[<language>/][<platform>/]<name>.<extension>"; the language folder comes
// before the platform folder. Empty for an empty name.
cFilename eGetRelativeImageFilename(const char* name, const char* extension, unsigned int platform,
                                    unsigned int language);
// The same with neither folder, below the data folder: "<data>/<format>s/<name>.<extension>".
cFilename eGetImageFilename(const char* name, const char* extension);
// The image as a dependency of object: in the current platform's folder when object is
// platform-specific, in the current text language's when it is a language-specific
// dependency.
cFilename eGetImageDependency(const cObject& object, const char* extension);
