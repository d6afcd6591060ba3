#include "cFoundation/system/cClock.h"

#include "cFoundation/system/cFloatToInt.h"

#include <cstdint>
#include <ctime>

namespace {

// The counter counts nanoseconds of CLOCK_MONOTONIC, which never jumps with the
// calendar clock.
constexpr double kSecondsPerTick = 1.0e-9;

uint64_t ReadCounter()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
}

// The zero point of cGetTimeSeconds, taken when the library loads.
const uint64_t g_loadTicks = ReadCounter();

} // namespace

uint64_t cGetTimeTicks()
{
    return ReadCounter();
}

double cGetTimeSeconds()
{
    return cTicksToSeconds(ReadCounter() - g_loadTicks);
}

double cTicksToSeconds(uint64_t ticks)
{
    return static_cast<double>(ticks) * kSecondsPerTick;
}

uint64_t cSecondsToTicks(double seconds)
{
    // Negative and NaN durations count as none; durations past the counter's range saturate.
    return cTruncateTo<uint64_t>(seconds / kSecondsPerTick);
}
