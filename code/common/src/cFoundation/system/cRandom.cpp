#include "cFoundation/system/cRandom.h"

#include "cFoundation/system/cDateTime.h"

#include <atomic>

namespace {

// One value of the sequence given by seed and counter; all arithmetic is modulo 2^32.
uint32_t RandomAt(uint32_t seed, uint32_t counter)
{
    uint32_t x = (counter + seed) * 59u + seed;
    x ^= x << 13;
    const uint32_t divisor = ((counter + 1u) & 0xFFFFEu) | 1u; // odd, 1 to 1048575
    return 1376317711u / divisor + (x * x * 15731u + 790753u) * x;
}

uint32_t CalendarSeed()
{
    return static_cast<uint32_t>(static_cast<int>(cDateTime::Now()));
}

// Seeded when the library loads.
uint32_t g_randSeed = CalendarSeed();
uint32_t g_randCounter = 0;

// The local generator is called from several threads: the counter is taken
// atomically so that every caller gets a value of its own.
struct LocalGenerator {
    const uint32_t seed = CalendarSeed();
    std::atomic<uint32_t> counter {0};
};

LocalGenerator& Local()
{
    static LocalGenerator generator; // seeded once, at the first call of any thread
    return generator;
}

} // namespace

uint32_t cRand()
{
    return RandomAt(g_randSeed, g_randCounter++);
}

uint32_t cIRand()
{
    LocalGenerator& local = Local();
    return RandomAt(local.seed, local.counter.fetch_add(1, std::memory_order_relaxed));
}

void cGetRandomSeed(uint32_t* outSeed, uint32_t* outCounter)
{
    *outSeed = g_randSeed;
    *outCounter = g_randCounter;
}

void cSetRandomSeed(uint32_t seed, uint32_t counter)
{
    g_randSeed = seed;
    g_randCounter = counter;
}
