// The sample play map loaded on the background loader against reading the same files' bytes
// with fread. Ours builds an empty game before each load, outside the timing, and runs the
// loader's whole map job (gcMap::LoadBackground): the thread started, the map's file read
// with every object of its groups from their own files, and the loading loop's frames until
// the thread is idle; the map is deleted again outside the timing. No device is open, so
// those frames draw nothing and the frame pacer holds each to the update time, and the
// textures read no images: the peer reads the map's file and its objects' files, which is
// every data file of the folders the sample data puts the play map's objects in.

#include "game/SampleGame.h"

#include "sample/SampleLayout.h"

#include "gcKernel/map/gcMap.h"

#include "shared/FreadWhole.h"

#include "cFoundation/io/cFile.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const cGUIDT<gcMap> kPlayMap(sample::kPlayMap);

// The folders of the play map's objects of external types.
constexpr const char* kObjectFolders[] = {"Textures", "Materials", "MaterialSets", "Meshes", "GeomTemplates", "Rooms",
    "RoomSets"};

// The play map's file and those of its objects, below the data folder.
std::vector<std::string> PlayMapFiles()
{
    char name[64];
    std::snprintf(name, sizeof(name), "/Maps/%08X%08X.map", kPlayMap.word0, kPlayMap.word1);
    const std::string data = cFile::GetDataDirectory();
    std::vector<std::string> files = {data + name};
    for (const char* folder : kObjectFolders) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(data + "/" + folder, error)) {
            files.push_back(entry.path().string());
        }
    }
    return files;
}

// Times one load of each kind: load() gives the map or null.
template <class Load>
void TimeMapLoads(benchmark::State& state, Load&& load)
{
    const SampleGame data;
    if (!data.IsReady()) {
        state.SkipWithError("no sample configuration beside the program");
        return;
    }
    for (auto _ : state) {
        if (SampleGame::NewGame() == nullptr) {
            state.SkipWithError("the game object could not be made");
            break;
        }
        const auto start = std::chrono::steady_clock::now();
        const gcMap* const map = load();
        const auto end = std::chrono::steady_clock::now();
        gcGame::DeleteMap();
        if (map == nullptr) {
            state.SkipWithError("the sample play map did not load");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}

void BM_LoadPlayMapOnTheLoader(benchmark::State& state)
{
    TimeMapLoads(state, [] { return gcMap::LoadBackground(kPlayMap, {}, 1); });
}
BENCHMARK(BM_LoadPlayMapOnTheLoader)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The loader's job alone: the same load on this thread, without the thread or the loading
// loop's frames, to show what the job itself costs beside the wait for it.
void BM_LoadPlayMapInPlace(benchmark::State& state)
{
    TimeMapLoads(state, [] { return gcGame::Get()->LoadMap(kPlayMap, true); });
}
BENCHMARK(BM_LoadPlayMapInPlace)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_FreadPlayMapFiles(benchmark::State& state)
{
    const SampleGame data;
    const std::vector<std::string> files = PlayMapFiles();
    for (auto _ : state) {
        size_t bytes = 0;
        for (const std::string& file : files) {
            const FreadBytes read = FreadWhole(file.c_str());
            benchmark::DoNotOptimize(read.data.get());
            bytes += read.size;
        }
        if (bytes == 0) {
            state.SkipWithError("the sample play map's files could not be read");
            break;
        }
    }
}
BENCHMARK(BM_FreadPlayMapFiles)->Unit(benchmark::kMicrosecond);

} // namespace
