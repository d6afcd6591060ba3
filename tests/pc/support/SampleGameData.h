#pragma once

// The start the player tests share: the sample game's data written into $TMPDIR/data_pc, the
// foundation's file system on it and the game's configuration read from it, as the launcher
// has them before it loads a map.

#include "sample/SampleDataWriter.h"

#include "gcKernel/settings/gcConfiguration.h"

#include "cFoundation/io/cFile.h"
#include "cFoundation/io/cFileSystem.h"

#include <cstdlib>
#include <string>

// False at the first step that fails.
inline bool StartOnSampleData()
{
    const std::string folder = std::string(std::getenv("TMPDIR")) + "/data_pc";
    if (!sample::WriteSampleData(folder.c_str()) || !cFileSystem::Initialize("")) {
        return false;
    }
    cFile::SetDataDirectory(folder.c_str());
    return gcConfiguration::Initialize();
}
