// The draw-queue sort against std::sort of the same 64-bit keys in a plain array: records
// of mixed viewports, layers, flags, depths and state, 10,000 to 1,000,000 of them. The
// ratio of the two times at each size is the figure to watch; both grow as n log n when
// the sort keeps up. Each iteration sorts the input freshly shuffled, so that no
// branch predictor learns one input by heart. A full
// queue (its 4,000 records) is also filled and sorted through eCameraBins itself.

#include "eRuntime/geom/eGeom.h"
#include "eRuntime/render/eCameraBins.h"
#include "eRuntime/render/eDrawInfoSort.h"
#include "eRuntime/render/material/eDrawInfo.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kStateObjects = 256; // distinct shaders, materials and geometries to point at
constexpr uint16_t kFlagChoices[] = {0, 4, 8, 4 | 16, 4 | 32, 4 | 16 | 32, 128 | 16, 128 | 4 | 32, 256, 256 | 128};

// Stand-ins for the objects a record points at: only their addresses are compared.
const char g_objects[3][kStateObjects] = {};

// Times work alone, by the steady clock: the fresh copy each iteration sorts is made
// outside the time.
template <class Work>
void TimeIteration(benchmark::State& state, Work work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

template <class T>
const T* PickObject(int kind, std::mt19937& random)
{
    return reinterpret_cast<const T*>(&g_objects[kind][random() % kStateObjects]);
}

std::vector<eDrawInfo> MakeRecords(int count)
{
    std::mt19937 random(12345);
    std::uniform_real_distribution<float> depth(0.0f, 1000.0f);
    std::vector<eDrawInfo> records(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        eDrawInfo& record = records[size_t(i)];
        record.sortFlags = kFlagChoices[random() % std::size(kFlagChoices)];
        record.SetLayer(int(random() % eDrawInfo::kLayerCount));
        record.sortGroup = uint16_t(random() % 512);
        record.subObject = uint16_t(random() % 16);
        record.viewport = uint8_t(random() % 2);
        record.opacity2 = 255;
        record.vertexShader = PickObject<eVertexShader>(0, random);
        record.material = PickObject<eMaterial>(1, random);
        record.geom = PickObject<eGeom>(2, random);
        record.camera = nullptr;
        record.opacity = 1.0f;
        record.insertion = uint16_t(i + 1);
        record.depth = depth(random);
        record.color = 0xFFFFFFFF;
    }
    return records;
}

void BM_DrawInfoSort(benchmark::State& state)
{
    const int count = int(state.range(0));
    std::vector<eDrawInfo> records = MakeRecords(count);
    std::vector<eDrawInfoSort::Entry> entries(records.size());
    std::vector<eDrawInfoSort::Entry> swap(records.size());
    std::mt19937 random(1);
    std::vector<eDrawInfo> scratchRecords(records.size());
    const eDrawInfoSort::Scratch scratch{entries.data(), swap.data(), scratchRecords.data(), count};
    for (auto _ : state) {
        std::shuffle(records.begin(), records.end(), random);
        TimeIteration(state, [&] { eDrawInfoSort::Sort(records.data(), count, scratch); });
        benchmark::DoNotOptimize(records.data());
    }
    state.SetComplexityN(count);
}

void BM_PlainKeySort(benchmark::State& state)
{
    const int count = int(state.range(0));
    const std::vector<eDrawInfo> records = MakeRecords(count);
    std::vector<uint64_t> keys(records.size());
    std::transform(records.begin(), records.end(), keys.begin(), eDrawInfoSort::GetKey);
    std::mt19937 random(1);
    for (auto _ : state) {
        std::shuffle(keys.begin(), keys.end(), random);
        TimeIteration(state, [&] { std::sort(keys.begin(), keys.end()); });
        benchmark::DoNotOptimize(keys.data());
    }
    state.SetComplexityN(count);
}

// Queued by hand, so it culls nothing.
class IdleGeom : public eGeom {
public:
    IdleGeom() : eGeom(nullptr) {}

    void Cull(unsigned int, const eCamera&, const mFrustum&, eCameraBins*, unsigned int, int,
              const cHandleT<eMaterial>*, float) const override
    {
    }
    void Draw(const eDrawInfo&) const override {}
};

// Adds the records through the queue and draws it sorted, into geometry that draws nothing.
void BM_CameraBinsQueueAndSort(benchmark::State& state)
{
    std::vector<eDrawInfo> input = MakeRecords(eCameraBins::kMaxDrawInfos);
    std::mt19937 random(1);
    const eCamera camera;
    const IdleGeom geom;
    for (auto _ : state) {
        auto bins = std::make_unique<eCameraBins>(129, nullptr);
        std::shuffle(input.begin(), input.end(), random);
        TimeIteration(state, [&] {
            for (const eDrawInfo& record : input) {
                eDrawInfo* const added = bins->AddDrawInfoEx(nullptr, nullptr, record.sortFlags & 0x1FF,
                                                             record.GetLayer(), &camera, &geom, record.subObject,
                                                             record.depth, 1.0f, 1.0f, 0xFFFFFFFF);
                added->sortGroup = record.sortGroup;
            }
            bins->Draw(true);
        });
        benchmark::DoNotOptimize(bins.get());
    }
    state.SetComplexityN(eCameraBins::kMaxDrawInfos);
}

} // namespace

BENCHMARK(BM_CameraBinsQueueAndSort)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainKeySort)->Arg(eCameraBins::kMaxDrawInfos)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawInfoSort)
    ->RangeMultiplier(10)
    ->Range(10'000, 1'000'000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oNLogN);
BENCHMARK(BM_PlainKeySort)
    ->RangeMultiplier(10)
    ->Range(10'000, 1'000'000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oNLogN);
