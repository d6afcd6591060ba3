#pragma once

// The names of the files, other than data objects, that engine resources take from a folder
// of the data folder (images, waves), with optional language and platform folders below it.
// A free function over the caller's text; any thread.

#include "cFoundation/io/cFilename.h"

// Platform and language ids that name no folder.
inline constexpr unsigned int kNoDataFilePlatform = 12;
inline constexpr unsigned int kNoDataFileLanguage = 12;

// "<folder>/[<language>/][<platform>/]<name>.<extension>": the language's short name when
// language is below kNoDataFileLanguage, the platform's folder when platform is below
// kNoDataFilePlatform. Empty for an empty name, and for a name holding a folder separator
// ('/' or '\\'), logged: a name from data never leads out of the folder.
cFilename eGetRelativeDataFilename(const char* folder, const char* name, const char* extension,
                                   unsigned int platform, unsigned int language);

// Whether name holds a folder separator ('/' or '\\'), and so names no file of a folder.
bool eDataFileNameHoldsPath(const char* name);
