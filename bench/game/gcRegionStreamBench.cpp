// A second region streamed in the background while a map runs. The map holds a region in
// each slot; each run asks for the set that keeps the first and replaces the second, so the
// single-region path removes the old region in one frame, runs the pre-load step and deletes
// it in the next, has the loader read the new one on its thread while the map runs on, and
// shows it in one frame. The map's frames run in the frame loop as a running map's do
// without a device: its update, then the pacer holds the frame to the update time. Reported:
// the median frame against the longest of the same runs (counter "median/longest", goal
// within 1.5x), and beside them the update's own time, median and longest, which the frame
// period hides.
//
// The regions are written by the region's own writer into a scratch data folder: each holds
// timers that start with it, triggers and room instances.

#include "gcKernel/kernel/gcFrameLoop.h"
#include "gcKernel/kernel/gcGame.h"
#include "gcKernel/map/gcMap.h"
#include "gcKernel/map/gcRegion.h"
#include "gcKernel/map/gcRegionSetGroup.h"
#include "gcKernel/map/gcRoomInstance.h"
#include "gcKernel/script/gcTimer.h"
#include "gcKernel/script/gcTrigger.h"
#include "gcKernel/settings/gcConfiguration.h"

#include "eRuntime/system/eConfigBase.h"

#include "cFoundation/io/cFile.h"
#include "cFoundation/io/cFileSystem.h"
#include "cFoundation/memory/cMemAllocator.h"
#include "cFoundation/system/cClock.h"
#include "cFoundation/system/cLog.h"
#include "cFoundation/text/cStr.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace {

constexpr int kTimers = 300;
constexpr int kTriggers = 100;
constexpr int kRoomInstances = 100;
constexpr int kLeadFrames = 20; // before the request
constexpr int kTailFrames = 20; // after the region shows

cGUIDT<gcRegion> RegionGuid(unsigned int n)
{
    return cGUIDT<gcRegion>(cGUID(0x5E, n));
}

void Silence(void*, cLogType, const char*) {}

// The game frame with a map that streams regions: regions 1, 2 and 3 written, sets {1, 2}
// and {1, 3}, the first set loaded and in the world. All of it goes with the object.
class StreamingMap {
public:
    static constexpr unsigned int kGamePoolBytes = 8 * 1024 * 1024;

    StreamingMap() : m_folder(std::filesystem::temp_directory_path() / "regions")
    {
        cLogSetCallback(&Silence, nullptr);
        std::filesystem::create_directories(m_folder);
        cFile::SetDataDirectory(m_folder.c_str());
        cFileSystem::EnableBackups(false);
        if (gcConfiguration::Create() == nullptr
            || !gcGame::GetGamePool().GetAllocator()->AllocPoolMemory(kGamePoolBytes, nullptr)) {
            return;
        }
        gcGame* const game = gcGame::New(&gcGame::GetGamePool(), nullptr);
        m_pMap = game != nullptr ? game->CreateMap(cGUIDT<gcMap>(cGUID(0x4D, 1)), gcConfig::kWithRegions) : nullptr;
        if (m_pMap == nullptr) {
            return;
        }
        m_pMap->SetFlag(gcMap::kFlag_InitialLoad, false); // a running map's
        for (unsigned int n = 1; n <= 3; ++n) {
            if (!WriteRegion(n)) {
                return;
            }
        }
        AddRegionSets();
        m_pMap->LoadRegionSet(0, 0);
        gcTrigger::SetCurrentWorld(m_pMap->GetWorld());
        m_ready = m_pMap->GetLoadedRegion(1) != nullptr && m_pMap->AddToWorld();
    }
    ~StreamingMap()
    {
        gcTrigger::SetCurrentWorld(nullptr);
        gcGame::DeleteMap();
        gcGame::DeleteGame();
        gcGame::GetGamePool().GetAllocator()->FreePoolMemory();
        gcConfiguration::Uninitialize();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    StreamingMap(const StreamingMap&) = delete;
    StreamingMap& operator=(const StreamingMap&) = delete;

    bool IsReady() const { return m_ready; }
    gcMap& GetMap() const { return *m_pMap; }

private:
    // Region n through a region of slot 1, filled and saved, then deleted again.
    bool WriteRegion(unsigned int n)
    {
        gcRegion* const region = m_pMap->CreateRegion(RegionGuid(n), 1, true);
        if (region == nullptr) {
            return false;
        }
        cMemPool* const pool = cMemPool::GetPoolFromPtr(region);
        unsigned int id = 0;
        const auto place = [&](int group, cObject* object) {
            return object != nullptr && region->GetGroup(group)->AddObject(object, cGUID(n, ++id), false, true);
        };
        bool placed = true;
        for (int i = 0; i < kTimers && placed; ++i) {
            gcTimer* const timer = gcTimer::New(pool, region->GetGroup(gcRegion::kTimers));
            placed = place(gcRegion::kTimers, timer);
            if (placed) {
                timer->SetFlag(gcTimer::kFlag_InitiallyActive, true);
            }
        }
        for (int i = 0; i < kTriggers && placed; ++i) {
            placed = place(gcRegion::kTriggers, gcTrigger::New(pool, region->GetGroup(gcRegion::kTriggers)));
        }
        for (int i = 0; i < kRoomInstances && placed; ++i) {
            placed = place(gcRegion::kRoomInstances, gcRoomInstance::New(pool, region->GetGroup(gcRegion::kRoomInstances)));
        }
        cStr path;
        region->GetFilename(&path);
        std::filesystem::create_directories(std::filesystem::path(path.Get()).parent_path());
        const bool saved = placed && region->Save();
        m_pMap->DeleteRegion(1);
        return saved;
    }

    void AddRegionSets()
    {
        cMemPool* const pool = cMemPool::GetPoolFromPtr(m_pMap);
        gcRegionSetGroup* const group = gcRegionSetGroup::New(pool, m_pMap);
        for (const unsigned int second : {2u, 3u}) {
            gcRegionSet* const set = gcRegionSet::New(pool, group);
            set->SetRegion(0, RegionGuid(1));
            set->SetRegion(1, RegionGuid(second));
            group->AddRegionSet(set);
        }
        m_pMap->AddRegionSetGroup(group);
    }

    std::filesystem::path m_folder;
    gcMap* m_pMap = nullptr;
    bool m_ready = false;
};

// One run of the map's frames: lead frames, the request, the frames of the load, tail frames.
// Records each frame's length (from its start to the next one's) and its update's time.
struct FrameRun {
    gcMap* map = nullptr;
    int set = 0;
    int frame = 0;
    int tail = 0;
    bool requested = false;
    double lastStart = 0.0;
    std::vector<double>* frames = nullptr; // seconds
    std::vector<double>* updates = nullptr; // seconds
};

bool StreamingFrame(gcModalLoopContext& context, cTimeValue dt)
{
    FrameRun& run = *static_cast<FrameRun*>(const_cast<void*>(context.subject));
    const double start = cGetTimeSeconds();
    if (run.frame > 0) {
        run.frames->push_back(start - run.lastStart);
    }
    run.lastStart = start;
    if (run.frame == kLeadFrames) {
        run.requested = run.map->LoadRegionsBackground(0, run.set, nullptr, nullptr, false, false);
    }
    run.map->Update(dt);
    run.updates->push_back(cGetTimeSeconds() - start);
    ++run.frame;
    if (run.requested && !run.map->AreRegionsLoading()) {
        ++run.tail;
    }
    return run.frame <= kLeadFrames || !run.requested || run.tail < kTailFrames;
}

double Median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

void BM_StreamRegionWhileMapRuns(benchmark::State& state)
{
    const StreamingMap data;
    if (!data.IsReady()) {
        state.SkipWithError("the map and its regions could not be set up");
        return;
    }
    std::vector<double> frames;
    std::vector<double> updates;
    int set = 1;
    for (auto _ : state) {
        FrameRun run {&data.GetMap(), set, 0, 0, false, 0.0, &frames, &updates};
        gcModalLoopContext context {&run, nullptr};
        const double start = cGetTimeSeconds();
        gcRunFrameLoop(context, &StreamingFrame, 0);
        state.SetIterationTime(cGetTimeSeconds() - start);
        if (!run.requested || data.GetMap().GetLoadedRegion(1) == nullptr) {
            state.SkipWithError("the region did not stream");
            return;
        }
        set = 1 - set; // the other region next time
    }
    const double longest = *std::max_element(frames.begin(), frames.end());
    state.counters["median/longest"] = Median(frames) / longest;
    state.counters["longest_frame_ms"] = longest * 1e3;
    state.counters["median_update_us"] = Median(updates) * 1e6;
    state.counters["longest_update_us"] = *std::max_element(updates.begin(), updates.end()) * 1e6;
    state.counters["frame_period_ms"] = eConfigBase::GetUpdateTime().GetSeconds() * 1e3;
}
BENCHMARK(BM_StreamRegionWhileMapRuns)->Iterations(6)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
