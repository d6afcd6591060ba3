// cArray against std::vector for what the game does with arrays: grow by one element at a
// time (SetSize(n + 1, x) against push_back) and remove from the middle until empty (RemoveAt
// against erase). The array lives in a pool, as every array of the game does, and keeps no
// spare capacity, so each step replaces its storage; the vector grows geometrically. Both are
// timed in turns within one benchmark so that they see the same machine load. Counters:
// vector time / array time (above 1 means the array is faster).

#include "cFoundation/container/cArray.h"
#include "cFoundation/memory/cMemPoolAllocated.h"
#include "cFoundation/memory/cStaticMemPool.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

struct Holder : cMemPoolAllocated {
    cArray<int> values;
};

template <typename Function>
double TimeSeconds(Function&& function)
{
    const auto start = std::chrono::steady_clock::now();
    function();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void AppendArray(cArray<int>& array, int count)
{
    for (int i = 0; i < count; ++i) {
        array.SetSize(array.GetSize() + 1, i);
    }
    benchmark::DoNotOptimize(&array[0]);
}

void AppendVector(std::vector<int>& vector, int count)
{
    for (int i = 0; i < count; ++i) {
        vector.push_back(i);
    }
    benchmark::DoNotOptimize(vector.data());
}

void BM_AppendVersusVector(benchmark::State& state)
{
    const int count = int(state.range(0));
    cStaticMemPool pool("Bench", 1u << 20, 0);
    Holder* const holder = new (&pool, __FILE__, __LINE__) Holder;
    double arraySeconds = 0.0;
    double vectorSeconds = 0.0;
    for (auto _ : state) {
        arraySeconds += TimeSeconds([&] { AppendArray(holder->values, count); });
        vectorSeconds += TimeSeconds([&] {
            std::vector<int> vector;
            AppendVector(vector, count);
        });
        holder->values.Clear();
    }
    delete holder;
    state.counters["vector/cArray"] = vectorSeconds / arraySeconds;
}

void BM_RemoveAtVersusVector(benchmark::State& state)
{
    const int count = int(state.range(0));
    cStaticMemPool pool("Bench", 1u << 20, 0);
    Holder* const holder = new (&pool, __FILE__, __LINE__) Holder;
    std::vector<int> vector;
    double arraySeconds = 0.0;
    double vectorSeconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        holder->values.SetSize(count, 1);
        vector.assign(size_t(count), 1);
        state.ResumeTiming();
        arraySeconds += TimeSeconds([&] {
            while (holder->values.GetSize() > 0) {
                holder->values.RemoveAt(holder->values.GetSize() / 2);
            }
        });
        vectorSeconds += TimeSeconds([&] {
            while (!vector.empty()) {
                vector.erase(vector.begin() + std::ptrdiff_t(vector.size() / 2));
            }
        });
        benchmark::ClobberMemory();
    }
    delete holder;
    state.counters["vector/cArray"] = vectorSeconds / arraySeconds;
}

} // namespace

// Element counts: a short list of handles, a long one.
BENCHMARK(BM_AppendVersusVector)->Arg(16)->Arg(256)->Arg(4096)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RemoveAtVersusVector)->Arg(16)->Arg(256)->Arg(4096)->Unit(benchmark::kMicrosecond);
