// The draw-queue sort against std::sort of the same 64-bit keys in a plain array: records
// of mixed viewports, layers, flags, depths and state, 10,000 to 1,000,000 of them. The
// ratio of the two times at each size is the figure to watch; both grow as n log n when
// the sort keeps up. Each iteration sorts a fresh copy of the same unsorted input.

#include "eRuntime/render/eDrawInfo.h"
#include "eRuntime/render/eDrawInfoSort.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr int kStateObjects = 256; // distinct shaders, materials and geometries to point at
constexpr uint16_t kFlagChoices[] = {0, 4, 8, 4 | 16, 4 | 32, 4 | 16 | 32, 128 | 16, 128 | 4 | 32, 256, 256 | 128};

// Stand-ins for the objects a record points at: only their addresses are compared.
const char g_objects[3][kStateObjects] = {};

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
    const std::vector<eDrawInfo> input = MakeRecords(count);
    std::vector<eDrawInfo> records(input.size());
    std::vector<eDrawInfoSort::Entry> entries(input.size());
    std::vector<eDrawInfoSort::Entry> swap(input.size());
    std::vector<eDrawInfo> scratchRecords(input.size());
    const eDrawInfoSort::Scratch scratch{entries.data(), swap.data(), scratchRecords.data(), count};
    for (auto _ : state) {
        state.PauseTiming();
        records = input;
        state.ResumeTiming();
        eDrawInfoSort::Sort(records.data(), count, scratch);
        benchmark::DoNotOptimize(records.data());
    }
    state.SetComplexityN(count);
}

void BM_PlainKeySort(benchmark::State& state)
{
    const int count = int(state.range(0));
    const std::vector<eDrawInfo> records = MakeRecords(count);
    std::vector<uint64_t> input(records.size());
    std::transform(records.begin(), records.end(), input.begin(), eDrawInfoSort::GetKey);
    std::vector<uint64_t> keys(input.size());
    for (auto _ : state) {
        state.PauseTiming();
        keys = input;
        state.ResumeTiming();
        std::sort(keys.begin(), keys.end());
        benchmark::DoNotOptimize(keys.data());
    }
    state.SetComplexityN(count);
}

} // namespace

BENCHMARK(BM_DrawInfoSort)->RangeMultiplier(10)->Range(10'000, 1'000'000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oNLogN);
BENCHMARK(BM_PlainKeySort)->RangeMultiplier(10)->Range(10'000, 1'000'000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oNLogN);
