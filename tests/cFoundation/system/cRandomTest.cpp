#include "cFoundation/system/cRandom.h"

#include "cFoundation/system/cDateTime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace {

// The first values of the generator that starts at seed and counter 0, computed
// with cRand, whose state can be set.
std::vector<uint32_t> SequenceOf(uint32_t seed, size_t count)
{
    cSetRandomSeed(seed, 0);
    std::vector<uint32_t> values(count);
    std::generate(values.begin(), values.end(), cRand);
    return values;
}

struct RandomState {
    uint32_t seed = 0;
    uint32_t counter = 0;
};

// The library is initialised before this program, so this is cRand's state at load.
const RandomState g_loadState = [] {
    RandomState state;
    cGetRandomSeed(&state.seed, &state.counter);
    return state;
}();

} // namespace

TEST(cRandomTest, KnownValues)
{
    cSetRandomSeed(1, 0);
    EXPECT_EQ(cRand(), 2293509387u);
    uint32_t seed = 0;
    uint32_t counter = 0;
    cGetRandomSeed(&seed, &counter);
    EXPECT_EQ(seed, 1u);
    EXPECT_EQ(counter, 1u);

    EXPECT_EQ(SequenceOf(0, 3), (std::vector<uint32_t> {1376317711u, 3914813262u, 2411507928u}));
}

TEST(cRandomTest, SameStateGivesSameValueAndWrapsItsCounter)
{
    cSetRandomSeed(0xDEADBEEFu, 0xFFFFFFFFu);
    const uint32_t first = cRand();
    uint32_t seed = 0;
    uint32_t counter = 1;
    cGetRandomSeed(&seed, &counter);
    EXPECT_EQ(seed, 0xDEADBEEFu);
    EXPECT_EQ(counter, 0u);

    cSetRandomSeed(0xDEADBEEFu, 0xFFFFFFFFu);
    EXPECT_EQ(cRand(), first);
}

TEST(cRandomTest, SharedGeneratorIsSeededFromTheCalendarAtLoad)
{
    EXPECT_LE(g_loadState.seed, static_cast<uint32_t>(static_cast<int>(cDateTime::Now())));
    EXPECT_GT(g_loadState.seed, 1600000000u); // a calendar time, not a constant
    EXPECT_EQ(g_loadState.counter, 0u);
}

// Threads that make the first calls together must each get a distinct value of
// one sequence that starts from the calendar time. It needs the first calls of the
// process, so it comes before every other test that uses cIRand.
TEST(cRandomTest, LocalGeneratorSeedsOnceFromTheCalendarUnderConcurrentFirstCalls)
{
    constexpr size_t kThreads = 8;
    const uint32_t before = static_cast<uint32_t>(static_cast<int>(cDateTime::Now()));
    std::vector<uint32_t> values(kThreads);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < kThreads; ++i) {
        threads.emplace_back([&values, i] { values[i] = cIRand(); });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    const uint32_t after = static_cast<uint32_t>(static_cast<int>(cDateTime::Now()));
    std::sort(values.begin(), values.end());

    bool matched = false;
    for (uint32_t seed = before; seed <= after && !matched; ++seed) {
        std::vector<uint32_t> expected = SequenceOf(seed, kThreads);
        std::sort(expected.begin(), expected.end());
        matched = values == expected;
    }
    EXPECT_TRUE(matched);
}

TEST(cRandomTest, LocalGeneratorLeavesTheSharedSequenceAlone)
{
    const std::vector<uint32_t> expected = SequenceOf(7, 4);
    cSetRandomSeed(7, 0);
    std::vector<uint32_t> mixed;
    for (int i = 0; i < 4; ++i) {
        mixed.push_back(cRand());
        cIRand();
        cIRand();
    }
    EXPECT_EQ(mixed, expected);
}


// The effects generator restarts where it is set and neither draws from nor moves the
// shared sequence, whose users lock-step machines must agree on.
TEST(cRandomTest, EffectGeneratorRepeatsFromItsSeedAndLeavesTheSharedSequenceAlone)
{
    const std::vector<uint32_t> shared = SequenceOf(7, 3);
    const std::vector<uint32_t> effects = SequenceOf(1, 3);
    for (int run = 0; run < 2; ++run) {
        cSetRandomSeed(7, 0);
        cSetEffectRandomSeed(1, 0);
        std::vector<uint32_t> drawnShared;
        std::vector<uint32_t> drawnEffects;
        for (int i = 0; i < 3; ++i) {
            drawnEffects.push_back(cEffectRand());
            cIRand();
            drawnShared.push_back(cRand());
        }
        EXPECT_EQ(drawnShared, shared);
        EXPECT_EQ(drawnEffects, effects);
    }
}
