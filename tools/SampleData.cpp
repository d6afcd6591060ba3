// emSampleData: writes the sample data the game starts on into a data folder, with the
// system's own writers, and loads back what start-up needs of it: today the game
// configuration (GUID (1, 1) in "Configurations", "cfg"), with every default, and the game
// object (GUID (1, 1) in "Games", "gam"), empty.
//
// Usage: emSampleData <data folder>. Exits 1 when a file cannot be written or does not load.

#include "gcKernel/kernel/gcGame.h"
#include "gcKernel/settings/gcConfiguration.h"

#include "cFoundation/io/cFile.h"
#include "cFoundation/io/cFileSystem.h"
#include "cFoundation/system/cLog.h"
#include "cFoundation/text/cStr.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

// Makes the folder an object's file goes into.
void MakeFolderOf(const cObject& object)
{
    cStr name;
    object.GetFilename(&name);
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(name.Get()).parent_path(), error);
}

// The configuration start-up loads, with the defaults of the current platform.
bool WriteConfiguration()
{
    gcConfiguration* const configuration = gcConfiguration::Create();
    if (configuration == nullptr) {
        return false;
    }
    MakeFolderOf(*configuration);
    cStr name;
    configuration->GetFilename(&name);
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

// The game object start-up loads: no maps, so the game idles until it is asked to quit.
// Its pools take their sizes from the configuration, which is current while it is written.
bool WriteGame()
{
    if (!gcConfiguration::Initialize()) {
        gcConfiguration::Uninitialize();
        return false;
    }
    gcGame* game = gcGame::Create();
    bool written = game != nullptr;
    if (written) {
        MakeFolderOf(*game);
        written = game->Save();
        gcGame::DeleteGame();
    }
    game = written ? gcGame::Create() : nullptr;
    const bool loaded = game != nullptr && game->Load();
    gcGame::Destroy();
    gcGame::DeleteGame();
    gcConfiguration::Uninitialize();
    if (!written || !loaded) {
        cLogError_("emSampleData: the game object [Games/%08X%08X.gam] is not %s.", gcGame::kGUID.word0,
                   gcGame::kGUID.word1, written ? "loaded back" : "written");
        return false;
    }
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
    return WriteConfiguration() && WriteGame() ? 0 : 1;
}
