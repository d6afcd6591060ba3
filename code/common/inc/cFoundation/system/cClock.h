#pragma once

// The high-resolution clock: a monotonic counter of clock ticks, and the seconds
// since the library was loaded. Safe to call from any thread.

#include <cstdint>

// The current counter value.
uint64_t cGetTimeTicks();

// Seconds since the library was loaded.
double cGetTimeSeconds();

double cTicksToSeconds(uint64_t ticks);

// Truncated toward zero.
uint64_t cSecondsToTicks(double seconds);
