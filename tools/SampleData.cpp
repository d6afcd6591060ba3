// emSampleData: writes the sample data the game starts on into a data folder, with the
// system's own writers, and loads back what start-up needs of it: today the game
// configuration (GUID (1, 1) in "Configurations", "cfg"), with every default.
//
// Usage: emSampleData <data folder>. Exits 1 when a file cannot be written or does not load.

#include "gcKernel/settings/gcConfiguration.h"

#include "cFoundation/io/cFile.h"
#include "cFoundation/io/cFileSystem.h"
#include "cFoundation/system/cLog.h"
#include "cFoundation/text/cStr.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

// The configuration start-up loads, with the defaults of the current platform.
bool WriteConfiguration()
{
    gcConfiguration* const configuration = gcConfiguration::Create();
    if (configuration == nullptr) {
        return false;
    }
    cStr name;
    configuration->GetFilename(&name);
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(name.Get()).parent_path(), error);
    const bool saved = configuration->Save();
    gcConfiguration::Uninitialize();
    if (!saved) {
        cLogError_("emSampleData: [%s] cannot be written.", name.Get());
        return false;
    }
    if (!gcConfiguration::Initialize()) {
        cLogError_("emSampleData: [%s] does not load.", name.Get());
        gcConfiguration::Uninitialize();
        return false;
    }
    gcConfiguration::Uninitialize();
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: emSampleData <data folder>\n");
        return 1;
    }
    std::error_code error;
    std::filesystem::create_directories(argv[1], error);
    cFileSystem::EnableBackups(false);
    cFile::SetDataDirectory(argv[1]);
    return WriteConfiguration() ? 0 : 1;
}
