/*
 * Checks that the tick counter advances in step with real time and that ticks and seconds convert
 * into each other. Seconds that no tick count can hold are clamped: negative values and NaN to 0,
 * too large ones to UINT64_MAX.
 */
#include "cFoundation/system/cClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <thread>

TEST(cClockTest, TicksAdvanceAndConvertBothWays)
{
    const uint64_t before = cGetTimeTicks();
    const double secondsBefore = cGetTimeSeconds();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const double elapsed = cTicksToSeconds(cGetTimeTicks() - before);
    // sleep_for blocks for at least the time asked, so only a lower bound holds.
    EXPECT_GE(elapsed, 0.020);
    EXPECT_GT(cGetTimeSeconds(), secondsBefore);
    EXPECT_GE(secondsBefore, 0.0);

    EXPECT_EQ(cSecondsToTicks(cTicksToSeconds(123456789)), 123456789u);
    EXPECT_DOUBLE_EQ(cTicksToSeconds(cSecondsToTicks(2.5)), 2.5);
}

TEST(cClockTest, SecondsOutsideTheCounterRangeSaturate)
{
    EXPECT_EQ(cSecondsToTicks(-1.0), 0u);
    EXPECT_EQ(cSecondsToTicks(std::numeric_limits<double>::quiet_NaN()), 0u);
    EXPECT_EQ(cSecondsToTicks(1.0e30), UINT64_MAX);
}
