// Pool allocation against glibc malloc and mimalloc: one fixed sequence of mixed-size
// allocations and frees in random order, replayed by every allocator in the same run.
// Counters are speed ratios: above 1 means the pool is faster than that peer.

#include "cFoundation/memory/cDynamicMemAllocator.h"

#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <mimalloc.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

namespace {

constexpr int kSlots = 4096;           // live allocations at most, per thread
constexpr int kSteps = 1 << 16;        // frees and allocations per thread and replay
constexpr unsigned int kMinSize = 16;  // bytes
constexpr unsigned int kMaxSize = 4096; // bytes
constexpr int kThreads = 4;

struct Step {
    uint32_t slot;
    uint32_t size;
};

std::vector<Step> MakeSequence(uint32_t seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<uint32_t> slot(0, kSlots - 1);
    std::uniform_int_distribution<uint32_t> size(kMinSize, kMaxSize);
    std::vector<Step> steps(kSteps);
    for (Step& step : steps) {
        step = {slot(random), size(random)};
    }
    return steps;
}

// Each step frees what its slot holds and puts a new allocation there; the first byte is
// written so that every allocator pays for touching its memory.
template <class Alloc, class Free>
void Replay(const std::vector<Step>& steps, Alloc alloc, Free release)
{
    std::vector<void*> slots(kSlots, nullptr);
    for (const Step& step : steps) {
        release(slots[step.slot]);
        void* const p = alloc(step.size);
        *static_cast<volatile uint8_t*>(p) = 1;
        slots[step.slot] = p;
    }
    for (void* p : slots) {
        release(p);
    }
}

struct GlibcPeer {
    void Run(const std::vector<Step>& steps)
    {
        Replay(steps, [](size_t size) { return std::malloc(size); }, [](void* p) { std::free(p); });
    }
};

// mimalloc, loaded privately so that it never stands in for malloc.
struct Mimalloc {
    decltype(&mi_malloc) malloc = nullptr;
    decltype(&mi_free) free = nullptr;

    static const Mimalloc& Get()
    {
        static const Mimalloc library = Load();
        return library;
    }

private:
    static Mimalloc Load()
    {
        Mimalloc library;
        if (void* const handle = dlopen(EM_MIMALLOC_LIBRARY, RTLD_NOW | RTLD_LOCAL)) {
            library.malloc = reinterpret_cast<decltype(&mi_malloc)>(dlsym(handle, "mi_malloc"));
            library.free = reinterpret_cast<decltype(&mi_free)>(dlsym(handle, "mi_free"));
        }
        return library;
    }
};

struct MimallocPeer {
    void Run(const std::vector<Step>& steps)
    {
        const Mimalloc& mi = Mimalloc::Get();
        Replay(steps, [&mi](size_t size) { return mi.malloc(size); }, [&mi](void* p) { mi.free(p); });
    }
};

struct PoolPeer {
    cDynamicMemAllocator* allocator;
    void Run(const std::vector<Step>& steps)
    {
        cDynamicMemAllocator* const a = allocator;
        Replay(steps, [a](unsigned int size) { return a->Malloc(size, 16, __FILE__, __LINE__); },
               [a](void* p) { a->Free(p); });
    }
};

// Seconds for every thread to replay its own sequence once, all at the same time.
template <class Peer>
double TimeReplay(Peer peer, const std::vector<std::vector<Step>>& sequences)
{
    const auto begin = std::chrono::steady_clock::now();
    if (sequences.size() == 1) {
        peer.Run(sequences[0]);
    } else {
        std::vector<std::thread> threads;
        for (const std::vector<Step>& steps : sequences) {
            threads.emplace_back([peer, &steps]() mutable { peer.Run(steps); });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

void MixedSizes(benchmark::State& state)
{
    if (Mimalloc::Get().malloc == nullptr || Mimalloc::Get().free == nullptr) {
        state.SkipWithError("mimalloc could not be loaded");
        return;
    }
    const int threads = int(state.range(0));
    std::vector<std::vector<Step>> sequences;
    for (int t = 0; t < threads; ++t) {
        sequences.push_back(MakeSequence(1000 + uint32_t(t)));
    }
    const unsigned int budget = unsigned(threads) * kSlots * kMaxSize; // bytes
    cDynamicMemAllocator single("Bench", budget, cMemAllocator::kFlag_Quiet, nullptr);
    cDynamicMemAllocator locked("Bench locked", budget, cMemAllocator::kFlag_Quiet, nullptr);
    locked.SetThreadSafe(true);

    double glibc = 0.0;
    double mimalloc = 0.0;
    double pool = 0.0;
    double poolLocked = 0.0;
    // One untimed replay each first: the first touch of fresh pages costs every
    // allocator the same system time, once, and is no part of allocating.
    const auto replayAll = [&](bool timed) {
        const double glibcTime = TimeReplay(GlibcPeer{}, sequences);
        const double mimallocTime = TimeReplay(MimallocPeer{}, sequences);
        const double poolTime = threads == 1 ? TimeReplay(PoolPeer{&single}, sequences) : 0.0;
        const double poolLockedTime = TimeReplay(PoolPeer{&locked}, sequences);
        if (timed) {
            glibc += glibcTime;
            mimalloc += mimallocTime;
            pool += poolTime;
            poolLocked += poolLockedTime;
        }
    };
    replayAll(false);
    for (auto _ : state) {
        replayAll(true);
    }
    if (threads == 1) {
        state.counters["glibc/pool"] = glibc / pool;
        state.counters["mimalloc/pool"] = mimalloc / pool;
    }
    state.counters["glibc/poolTS"] = glibc / poolLocked;
    state.counters["mimalloc/poolTS"] = mimalloc / poolLocked;
}

} // namespace

// Argument: threads replaying at once (several threads share the thread-safe pool; two are
// the loader and the main thread). The median of several repetitions keeps a busy machine
// from deciding the ratios.
BENCHMARK(MixedSizes)
    ->Arg(1)
    ->Arg(2)
    ->Arg(kThreads)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
