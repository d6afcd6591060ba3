#include "cFoundation/system/cRandom.h"

#include "cFoundation/system/cDateTime.h"

#include <atomic>

namespace {

uint32_t CalendarSeed()
{
    return static_cast<uint32_t>(static_cast<int>(cDateTime::Now()));
}

// Seeded when the library loads.
cRandomSequence g_rand(CalendarSeed());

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

// Fixed until the first map start restarts it: nothing it draws depends on the calendar.
cRandomSequence g_effectRand(1);

} // namespace

uint32_t cRand() { return g_rand.Next(); }

uint32_t cEffectRand() { return g_effectRand.Next(); }

void cSetEffectRandomSeed(uint32_t seed, uint32_t counter) { g_effectRand = cRandomSequence(seed, counter); }

uint32_t cIRand()
{
    LocalGenerator& local = Local();
    return cRandomSequence::At(local.seed, local.counter.fetch_add(1, std::memory_order_relaxed));
}

void cGetRandomSeed(uint32_t* outSeed, uint32_t* outCounter)
{
    *outSeed = g_rand.GetSeed();
    *outCounter = g_rand.GetCounter();
}

void cSetRandomSeed(uint32_t seed, uint32_t counter)
{
    g_rand = cRandomSequence(seed, counter);
}
