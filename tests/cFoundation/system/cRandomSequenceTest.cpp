#include "cFoundation/system/cRandomSequence.h"

#include "cFoundation/system/cRandom.h"

#include <gtest/gtest.h>

#include <cstdint>

// A private sequence gives what the shared generator gives from the same state, known
// values and the wrap of the counter included, and moves its own counter only.
TEST(cRandomSequenceTest, FollowsTheSharedGeneratorsFunctionFromAnyState)
{
    struct Case {
        uint32_t seed;
        uint32_t counter;
        uint32_t first; // 0: not known by heart, compared with cRand only
    };
    const Case cases[] = {
        {1u, 0u, 2293509387u},
        {0u, 0u, 1376317711u},
        {0u, 1u, 3914813262u},
        {0u, 2u, 2411507928u},
        {0xDEADBEEFu, 0xFFFFFFFEu, 0u}, // wraps on the second draw
        {0x5EED0F1Au, 123456u, 0u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "seed " << c.seed << ", counter " << c.counter);
        cRandomSequence sequence(c.seed, c.counter);
        cSetRandomSeed(c.seed, c.counter);
        for (int i = 0; i < 4; ++i) {
            const uint32_t value = sequence.Next();
            EXPECT_EQ(value, cRand());
            if (i == 0 && c.first != 0u) {
                EXPECT_EQ(value, c.first);
            }
            EXPECT_EQ(cRandomSequence::At(c.seed, c.counter + uint32_t(i)), value);
        }
        EXPECT_EQ(sequence.GetSeed(), c.seed);
        EXPECT_EQ(sequence.GetCounter(), c.counter + 4u);
    }
}

// A copy goes on alone: drawing from one leaves the other, and equal states draw alike.
TEST(cRandomSequenceTest, CopiesAreIndependentValues)
{
    cRandomSequence original(42u);
    original.Next();
    cRandomSequence copy = original;
    EXPECT_EQ(copy, original);
    const uint32_t fromCopy = copy.Next();
    EXPECT_EQ(original.GetCounter(), 1u);
    EXPECT_NE(copy, original);
    EXPECT_EQ(original.Next(), fromCopy);
    EXPECT_EQ(copy, original);
    EXPECT_NE(cRandomSequence(42u), cRandomSequence(43u));
}

// Units lie in [0, 1), even for the largest value, and follow the values.
TEST(cRandomSequenceTest, UnitsStayBelowOne)
{
    EXPECT_LT(float(UINT32_MAX) * kRandomToUnit, 1.0f);
    cRandomSequence values(9u);
    cRandomSequence units(9u);
    for (int i = 0; i < 1000; ++i) {
        const float unit = units.NextUnit();
        EXPECT_EQ(unit, float(values.Next()) * kRandomToUnit);
        EXPECT_GE(unit, 0.0f);
        EXPECT_LT(unit, 1.0f);
    }
}
