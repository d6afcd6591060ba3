// The game object's data file ("Games", GUID (1, 1)): the bytes as the file the loader reads
// at start-up, and then as the game's block alone, each read into a fresh game object in the
// game's own pool. Bad versions, counts and events must fail the read; whatever reads must
// answer the game's queries (its groups, lists and events), and deleting the game must give
// the pool back whole.

#include "support/FuzzDataFile.h"
#include "support/FuzzGame.h"

#include "gcKernel/kernel/gcGame.h"

#include "cFoundation/memory/cMemAllocator.h"
#include "cFoundation/text/cStr.h"

#include <cstdint>
#include <filesystem>
#include <fstream>

namespace {


void Query(gcGame& game)
{
    for (int i = 0; i < gcGame::kNumGroups; ++i) {
        fuzz::Require(game.GetGroup(i) != nullptr);
    }
    for (int i = 0; i < game.GetMaps()->GetSize(); ++i) {
        game.GetMapIndex((*game.GetMaps())[i]);
    }
    game.GetMapIndex(game.GetInitialMap());
    game.GetLoadingScreenIndex(game.GetDefaultLoadingScreen());
    for (int i = 0; i < gcGame::kNumEvents; ++i) {
        game.GetEvent(static_cast<gcGame::gcEvents>(i)).IsEmpty();
    }
}

// A fresh game in the game pool, used, deleted; the pool must be empty again.
template <class Use>
void WithGame(Use&& use)
{
    cMemAllocator& pool = *gcGame::GetGamePool().GetAllocator();
    gcGame* const game = gcGame::New(&gcGame::GetGamePool(), nullptr);
    if (game == nullptr) {
        return;
    }
    use(*game);
    delete game;
    fuzz::Require(pool.GetUsedSize() == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DataFileScope scope("fuzz gameFile", 64 * 1024);
    if (!fuzz::GameFrameReady() || size > fuzz::DataFileScope::kMaxInput) {
        return 0;
    }
    WithGame([&](gcGame& game) {
        cStr name;
        game.GetFilename(&name);
        std::filesystem::create_directories(std::filesystem::path(name.Get()).parent_path());
        {
            std::ofstream out(name.Get(), std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        }
        if (game.Load()) {
            Query(game);
        }
    });
    scope.ReadInput("input.gam", data, size, [&](cFile& file) {
        WithGame([&](gcGame& game) {
            if (game.Read(file, &gcGame::GetGamePool())) {
                Query(game);
            }
        });
    });
    return 0;
}
