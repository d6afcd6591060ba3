// A save game of a small running map (variables, timers and triggers in its groups, a profile
// with save-game variables and strings) against moving the same bytes by hand. Both sides run
// in turns within one benchmark, so that they see the same machine load; the save root and
// the peer's files lie below the run's own folder.
//
// - Capture and save: the capture taken as the map update takes it, then the save file
//   written (SaveGameSaveFile, which saves the profile file too), against fwrite, fflush and
//   fsync of the same bytes in as many files. The storage holds each save 100 ms before it
//   writes (eMemCard), which this pair keeps in.
// - Capture and write: the same capture, then its file written by the storage's container
//   writer alone (eSaveFile::Write: container, synced temporary file, rename), against
//   fwrite and fsync of its bytes: the save's own cost without the storage's waits.
// - Load and restore: the save file loaded into a buffer (SaveGameLoadFile, checked) and
//   restored into the running map, against fread of the file's bytes into memory of its
//   own, as the storage reads a file.
// Counters: milliseconds a round of each side, and the peer's time / ours.

#include "gcKernel/kernel/gcGame.h"
#include "gcKernel/map/gcMap.h"
#include "gcKernel/script/gcTimer.h"
#include "gcKernel/script/gcTrigger.h"
#include "gcKernel/script/gcVariable.h"
#include "gcKernel/settings/gcConfiguration.h"
#include "gcKernel/settings/gcGameSettings.h"

#include "eRuntime/system/eMemCard.h"
#include "eRuntime/system/eSaveFile.h"

#include "shared/FreadWhole.h"

#include "cFoundation/memory/cMemAllocator.h"
#include "cFoundation/system/cBuildInfo.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr unsigned int kGamePoolBytes = 8 * 1024 * 1024;
constexpr int kVariables = 40;
constexpr int kTimers = 20;
constexpr int kTriggers = 20;
constexpr int kNumberSets = 8;
constexpr int kNumbersPerSet = 64;
constexpr int kTextSets = 2;
constexpr int kTextsPerSet = 16;
const cGUIDT<gcMap> kMap(cGUID(0x4D, 0xBE5C));

template <typename Function>
double TimeSeconds(Function&& function)
{
    const auto start = std::chrono::steady_clock::now();
    function();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The peer's save: the bytes into a new file, flushed and synced.
bool PlainWrite(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::FILE* const out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size() && std::fflush(out) == 0
        && fsync(fileno(out)) == 0;
    return std::fclose(out) == 0 && written;
}

// The game with its settings and the running map; the storage's root formatted.
class SaveGameScene {
public:
    SaveGameScene()
    {
        if (gcConfiguration::Create() == nullptr ||
            !gcGame::GetGamePool().GetAllocator()->AllocPoolMemory(kGamePoolBytes, nullptr)) {
            return;
        }
        eMemCard::Initialize();
        gcGameSettings::SaveGameFormat();
        m_game = gcGame::New(&gcGame::GetGamePool(), nullptr);
        if (m_game == nullptr) {
            return;
        }
        FillSettings(m_game->GetSettings());
        m_map = m_game->CreateMap(kMap, gcConfig::kWithoutRegions);
        if (m_map == nullptr) {
            return;
        }
        FillMap(*m_map);
        m_map->SetFlag(gcMap::kFlag_Running, true);
        m_plain = std::filesystem::path(eMemCard::s_smydocuments.Get()).parent_path() / "plain";
        std::filesystem::create_directories(m_plain);
    }
    ~SaveGameScene()
    {
        gcGame::DeleteGame();
        gcConfiguration::Uninitialize();
    }
    SaveGameScene(const SaveGameScene&) = delete;
    SaveGameScene& operator=(const SaveGameScene&) = delete;

    bool IsReady() const { return m_map != nullptr; }
    gcGameSettings& Settings() const { return m_game->GetSettings(); }
    std::string PlainPath(int file) const { return (m_plain / ("plain" + std::to_string(file) + ".sav")).string(); }
    std::string SaveFilePath() const
    {
        return (std::filesystem::path(eMemCard::s_smydocuments.Get()) / "Profile1" / "Profile11.sav.sav").string();
    }

    // The capture as the map update takes it; the profile's values change first, so that
    // every round captures something new.
    bool Capture()
    {
        gcGameSettings& settings = Settings();
        settings.GetCurProfile()->GetSaveGameValues().SetNumber(0, 0, float(++m_round));
        settings.SaveGameCapture(0);
        settings.HandleSaveGame();
        return settings.IsSaveGameAvailable(0);
    }

    // A file's bytes as the storage keeps it: the container's header and the data.
    static std::vector<uint8_t> StoredBytes(int dataBytes)
    {
        return std::vector<uint8_t>(static_cast<size_t>(eSaveFile::kHeaderSize + dataBytes), 0x5A);
    }

private:
    static void FillSettings(gcGameSettings& settings)
    {
        cMemPool* const pool = cMemPool::GetPoolFromPtr(&settings);
        for (int i = 0; i < kNumberSets; ++i) {
            gcFloatSet* const set = gcFloatSet::New(pool, nullptr);
            set->SetSize(kNumbersPerSet);
            for (int v = 0; v < kNumbersPerSet; ++v) {
                set->SetValue(v, 0.37f * float(v + i));
            }
            settings.GetSaveGameVariables().Add(set);
        }
        for (int i = 0; i < kTextSets; ++i) {
            gcStringSet* const set = gcStringSet::New(pool, nullptr);
            set->SetSize(kTextsPerSet);
            settings.GetSaveGameStrings().Add(set);
        }
        settings.SetCounts(1, 1, 1);
        settings.Reset(pool, false);
        gcProfileValues& values = settings.GetCurProfile()->GetSaveGameValues();
        for (int i = 0; i < kTextSets; ++i) {
            for (int t = 0; t < kTextsPerSet; ++t) {
                values.SetText(i, t, u"Engine company 9, ladder 4");
            }
        }
    }

    static void FillMap(gcMap& map)
    {
        cMemPool* const pool = cMemPool::GetPoolFromPtr(&map);
        uint32_t guid = 1;
        const auto place = [&](int group, int count, auto make) {
            cGroup* const objects = map.GetGroup(group);
            for (int i = 0; i < count; ++i) {
                objects->AddObject(make(objects), cGUID(0xBE5C, guid++), false, true);
            }
        };
        place(gcMap::kVariables, kVariables, [&](cGroup* owner) { return gcVariable::New(pool, owner); });
        place(gcMap::kTimers, kTimers, [&](cGroup* owner) { return gcTimer::New(pool, owner); });
        place(gcMap::kTriggers, kTriggers, [&](cGroup* owner) { return gcTrigger::New(pool, owner); });
    }

    gcGame* m_game = nullptr;
    gcMap* m_map = nullptr;
    std::filesystem::path m_plain;
    int m_round = 0;
};

// Runs ours and the peer's round in turns; the counters under the peer's and our names.
template <typename Ours, typename Peer>
void RunInTurns(benchmark::State& state, const char* ours, const char* peer, Ours&& oursRound, Peer&& peerRound)
{
    double oursSeconds = 0.0;
    double peerSeconds = 0.0;
    for (auto _ : state) {
        oursSeconds += TimeSeconds([&] {
            if (!oursRound()) {
                state.SkipWithError("the save game failed");
            }
        });
        peerSeconds += TimeSeconds([&] {
            if (!peerRound()) {
                state.SkipWithError("the plain files failed");
            }
        });
    }
    const double rounds = static_cast<double>(state.iterations());
    state.counters[std::string(ours) + "_ms"] = 1e3 * oursSeconds / rounds;
    state.counters[std::string(peer) + "_ms"] = 1e3 * peerSeconds / rounds;
    state.counters[std::string(peer) + "/" + ours] = peerSeconds / oursSeconds;
}

void BM_SaveGameCaptureAndSave(benchmark::State& state)
{
    SaveGameScene scene;
    if (!scene.IsReady()) {
        state.SkipWithError("no game or map");
        return;
    }
    gcGameSettings& settings = scene.Settings();
    const std::vector<uint8_t> saveBytes = SaveGameScene::StoredBytes(settings.GetSaveBufferSize());
    const std::vector<uint8_t> profileBytes = SaveGameScene::StoredBytes(gcGameSettings::GetProfileBufferSize());
    RunInTurns(
        state, "save", "fwrite",
        [&] {
            if (!scene.Capture()) {
                return false;
            }
            settings.SaveGameSaveFile(0, 0, true);
            return eMemCard::GetStatus() == eMemCard::kSuccess;
        },
        [&] { return PlainWrite(scene.PlainPath(0), saveBytes) && PlainWrite(scene.PlainPath(1), profileBytes); });
}
BENCHMARK(BM_SaveGameCaptureAndSave)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_SaveGameCaptureAndWrite(benchmark::State& state)
{
    SaveGameScene scene;
    if (!scene.IsReady()) {
        state.SkipWithError("no game or map");
        return;
    }
    gcGameSettings& settings = scene.Settings();
    const std::string path = scene.SaveFilePath();
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    const std::vector<uint8_t> saveBytes = SaveGameScene::StoredBytes(settings.GetSaveBufferSize());
    RunInTurns(
        state, "write", "fwrite",
        [&] {
            if (!scene.Capture()) {
                return false;
            }
            const cArray<uint8_t>& capture = *settings.GetSaveBuffer(0);
            return eSaveFile::Write(path.c_str(), cGetBuildId(), &capture[0], capture.GetSize()) == eMemCard::kSuccess;
        },
        [&] { return PlainWrite(scene.PlainPath(0), saveBytes); });
}
BENCHMARK(BM_SaveGameCaptureAndWrite)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_SaveGameLoadAndRestore(benchmark::State& state)
{
    SaveGameScene scene;
    if (!scene.IsReady() || !scene.Capture()) {
        state.SkipWithError("no game, map or capture");
        return;
    }
    gcGameSettings& settings = scene.Settings();
    settings.SaveGameSaveFile(0, 0, true);
    const std::vector<uint8_t> saveBytes = SaveGameScene::StoredBytes(settings.GetSaveBufferSize());
    if (eMemCard::GetStatus() != eMemCard::kSuccess || !PlainWrite(scene.PlainPath(0), saveBytes)) {
        state.SkipWithError("the save files could not be written");
        return;
    }
    RunInTurns(
        state, "restore", "fread",
        [&] {
            settings.SaveGameLoadFile(0, 0);
            settings.SaveGameRestore(0);
            settings.HandleSaveGame();
            return eMemCard::GetStatus() == eMemCard::kSuccess && !settings.IsSaveGameRestoring();
        },
        [&] {
            const FreadBytes read = FreadWhole(scene.PlainPath(0).c_str());
            benchmark::DoNotOptimize(read.data.get());
            return read.size == saveBytes.size();
        });
}
BENCHMARK(BM_SaveGameLoadAndRestore)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
