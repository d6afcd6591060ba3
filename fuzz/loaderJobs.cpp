// The loader thread's game and map jobs, behind the loading frame loop as start-up and the
// map loop run them: the first byte picks the job, the rest is the game object's data file
// ("Games") or the map's ("Maps"). A game job that fails must raise the loader's error; a
// map job must hand over the map it was asked for or none; once the map and the game are
// gone their pools must be whole again. Each job runs at least one paced frame.

#include "support/FuzzDataFile.h"
#include "support/FuzzGame.h"

#include "gcKernel/kernel/gcBackgroundLoader.h"
#include "gcKernel/kernel/gcGame.h"
#include "gcKernel/map/gcMap.h"

#include "cFoundation/memory/cMemAllocator.h"
#include "cFoundation/text/cStr.h"

#include <cstdint>
#include <filesystem>
#include <fstream>

namespace {

const cGUIDT<gcMap> kMap(cGUID(0x4D, 1));

void RunGameJob(gcGame& game, const uint8_t* data, size_t size)
{
    cStr name;
    game.GetFilename(&name);
    std::filesystem::create_directories(std::filesystem::path(name.Get()).parent_path());
    std::ofstream(name.Get(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    gcBackgroundLoader& loader = gcBackgroundLoader::Get();
    loader.LoadGame();
    fuzz::Require(!loader.IsRunning() && !loader.IsLoadingGame());
    loader.Reset();
}

void RunMapJob(gcGame& game, const uint8_t* data, size_t size)
{
    fuzz::WriteObjectFile(gcMap::Type(), kMap, data, size);
    gcMap* const map = gcMap::LoadBackground(kMap, {}, 0);
    fuzz::Require(map == nullptr || map->GetGUID() == kMap);
    gcGame::DeleteMap();
    fuzz::Require(game.GetMapPool().GetAllocator()->GetUsedSize() == 0);
    gcBackgroundLoader::Get().Reset();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DataFileScope scope("fuzz loaderJobs", 64 * 1024);
    if (!fuzz::GameFrameReady() || size < 1 || size > fuzz::DataFileScope::kMaxInput) {
        return 0;
    }
    gcGame* const game = gcGame::New(&gcGame::GetGamePool(), nullptr);
    if (game == nullptr) {
        return 0;
    }
    if (data[0] % 2 == 0) {
        RunGameJob(*game, data + 1, size - 1);
    } else {
        RunMapJob(*game, data + 1, size - 1);
    }
    delete game;
    fuzz::Require(gcGame::GetGamePool().GetAllocator()->GetUsedSize() == 0);
    return 0;
}
