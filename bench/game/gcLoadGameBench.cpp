// The game object loaded on the background loader against reading the same file's bytes with
// fread. Both read the sample game written beside the programs (data_pc); ours builds an
// empty game in the game pool before each load, outside the timing and without the managers
// a restart-loop pass starts with it, and runs the loader's whole job: the thread started, the file read and the object filled, the loading loop's
// frames until the thread is idle. No device is open, so those frames draw nothing and the
// frame pacer holds each to the update time.

#include "game/SampleGame.h"

#include "gcKernel/kernel/gcBackgroundLoader.h"

#include "shared/FreadWhole.h"

#include "cFoundation/io/cFile.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

// The game's file under the data folder, as the loader names it.
std::string GameFilePath()
{
    char name[32];
    std::snprintf(name, sizeof(name), "/Games/%08X%08X.gam", gcGame::kGUID.word0, gcGame::kGUID.word1);
    return std::string(cFile::GetDataDirectory()) + name;
}

void BM_LoadGameOnTheLoader(benchmark::State& state)
{
    const SampleGame data;
    if (!data.IsReady()) {
        state.SkipWithError("no sample configuration beside the program");
        return;
    }
    gcBackgroundLoader& loader = gcBackgroundLoader::Get();
    for (auto _ : state) {
        if (SampleGame::NewGame() == nullptr) {
            state.SkipWithError("the game object could not be made");
            break;
        }
        const auto start = std::chrono::steady_clock::now();
        loader.LoadGame();
        const auto end = std::chrono::steady_clock::now();
        if (loader.HasError()) {
            state.SkipWithError("the sample game did not load");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    loader.Reset();
}
BENCHMARK(BM_LoadGameOnTheLoader)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The loader's job alone: the same load on this thread, without the thread or the loading
// loop's frames, to show what the job itself costs beside the wait for it.
void BM_LoadGameObjectInPlace(benchmark::State& state)
{
    const SampleGame data;
    if (!data.IsReady()) {
        state.SkipWithError("no sample configuration beside the program");
        return;
    }
    for (auto _ : state) {
        gcGame* const game = SampleGame::NewGame();
        if (game == nullptr) {
            state.SkipWithError("the game object could not be made");
            break;
        }
        const auto start = std::chrono::steady_clock::now();
        const bool loaded = game->Load();
        const auto end = std::chrono::steady_clock::now();
        if (!loaded) {
            state.SkipWithError("the sample game did not load");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}
BENCHMARK(BM_LoadGameObjectInPlace)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_FreadGameFile(benchmark::State& state)
{
    const SampleGame data;
    const std::string path = GameFilePath();
    for (auto _ : state) {
        const FreadBytes bytes = FreadWhole(path.c_str());
        if (bytes.size == 0) {
            state.SkipWithError("the sample game's file could not be read");
            break;
        }
        benchmark::DoNotOptimize(bytes.data.get());
    }
}
BENCHMARK(BM_FreadGameFile)->Unit(benchmark::kMicrosecond);

} // namespace
