// A loading screen's data file ("LoadingScreens"): the bytes as the file the game reads into
// its "Loading/Cinematic" pool, and then as the screen's block alone. Bad versions, counts and
// handles must fail the read and leave none of the screen's groups holding an object and no
// main dialog; whatever reads must answer the screen's queries; deleting the screen must
// leave no current screen and no pool naming it as factory, and deleting the game the game's
// pool whole.

#include "support/FuzzDataFile.h"
#include "support/FuzzGame.h"

#include "gcKernel/kernel/gcGame.h"
#include "gcKernel/ui/gcLoadingScreen.h"

#include "cFoundation/memory/cMemAllocator.h"
#include "cFoundation/object/cGroup.h"

#include <cstdint>

namespace {

const cGUIDT<gcLoadingScreen> kScreen(cGUID(0x15, 1));

void Query(const gcLoadingScreen& screen)
{
    for (int i = 0; i < gcLoadingScreen::kNumGroups; ++i) {
        fuzz::Require(screen.GetGroup(i) != nullptr);
    }
    screen.GetMainDialog();
}

void RequireEmpty(const gcLoadingScreen& screen)
{
    for (int i = 0; i < gcLoadingScreen::kNumGroups; ++i) {
        fuzz::Require(screen.GetGroup(i)->GetFirst() == nullptr);
    }
    fuzz::Require(screen.GetMainDialog() == nullptr);
}

void DeleteScreen(gcGame& game)
{
    game.DeleteLoadingScreen();
    fuzz::Require(gcLoadingScreen::Get() == nullptr);
    fuzz::Require(game.GetLoadingPool().GetFactory() == nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DataFileScope scope("fuzz loadingScreen", 64 * 1024);
    if (!fuzz::GameFrameReady() || size > fuzz::DataFileScope::kMaxInput) {
        return 0;
    }
    gcGame* const game = gcGame::New(&gcGame::GetGamePool(), nullptr);
    if (game == nullptr) {
        return 0;
    }
    fuzz::WriteObjectFile(gcLoadingScreen::Type(), kScreen, data, size);
    if (const gcLoadingScreen* const screen = game->LoadLoadingScreen(kScreen)) {
        Query(*screen);
    }
    DeleteScreen(*game);
    scope.ReadInput("input.ls", data, size, [&](cFile& file) {
        gcLoadingScreen* const screen = game->CreateLoadingScreen(kScreen);
        if (screen == nullptr) {
            return;
        }
        if (screen->Read(file, cMemPool::GetPoolFromPtr(screen))) {
            Query(*screen);
        } else {
            RequireEmpty(*screen);
        }
        DeleteScreen(*game);
    });
    delete game;
    fuzz::Require(gcGame::GetGamePool().GetAllocator()->GetUsedSize() == 0);
    return 0;
}
