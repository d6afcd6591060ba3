// cCRC::Calc against zlib's crc32 over the same bytes, timed in turns within one benchmark so
// that both see the same machine load. Counters: the two throughputs and zlib's time / ours.

#include "cFoundation/io/cCRC.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

namespace {

std::vector<uint8_t> MakeData(size_t size)
{
    std::vector<uint8_t> data(size);
    uint32_t state = 0x2545F491u;
    for (uint8_t& byte : data) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<uint8_t>(state >> 24);
    }
    return data;
}

template <typename Function>
double TimeSeconds(Function&& function)
{
    const auto start = std::chrono::steady_clock::now();
    function();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_CRCVersusZlib(benchmark::State& state)
{
    const std::vector<uint8_t> data = MakeData(static_cast<size_t>(state.range(0)));
    const int size = static_cast<int>(data.size());
    // Enough calls per turn that the clock reads do not count.
    const int calls = std::max(1, (1 << 20) / size);

    if (cCRC::Calc(data.data(), size, 0xFFFFFFFFu) != crc32(0, data.data(), static_cast<uInt>(size))) {
        state.SkipWithError("cCRC and zlib disagree");
        return;
    }

    double ourSeconds = 0.0;
    double zlibSeconds = 0.0;
    for (auto _ : state) {
        ourSeconds += TimeSeconds([&] {
            for (int i = 0; i < calls; ++i) {
                benchmark::DoNotOptimize(cCRC::Calc(data.data(), size, 0xFFFFFFFFu));
                benchmark::ClobberMemory();
            }
        });
        zlibSeconds += TimeSeconds([&] {
            for (int i = 0; i < calls; ++i) {
                benchmark::DoNotOptimize(crc32(0, data.data(), static_cast<uInt>(size)));
                benchmark::ClobberMemory();
            }
        });
    }
    const double bytes = static_cast<double>(state.iterations()) * calls * size;
    state.counters["ours_GBps"] = bytes / ourSeconds / 1e9;
    state.counters["zlib_GBps"] = bytes / zlibSeconds / 1e9;
    state.counters["zlib/ours"] = zlibSeconds / ourSeconds;
}

} // namespace

BENCHMARK(BM_CRCVersusZlib)->Arg(4 << 10)->Arg(16 << 20)->Unit(benchmark::kMillisecond);
