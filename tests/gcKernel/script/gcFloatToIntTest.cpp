// The one conversion of script values to integers: defined for every float, NaN and
// infinities and numbers past the 32-bit range included.

#include "gcKernel/script/gcFloatToInt.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(gcFloatToIntTest, TruncatesAndRoundsEveryFloatIntoRange)
{
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    struct Case {
        float value;
        int32_t truncated, rounded;
    };
    const Case cases[] = {
        {2.5f, 2, 3}, {-2.5f, -2, -3}, {2.4f, 2, 2}, {-2.6f, -2, -3}, {0.4f, 0, 0}, {-0.4f, 0, 0},
        {kNaN, 0, 0}, {kInf, kMax, kMax}, {-kInf, kMin, kMin}, {1e10f, kMax, kMax}, {-1e10f, kMin, kMin},
        {2147483520.0f, 2147483520, 2147483520}, {-2147483648.0f, kMin, kMin},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gcFloatToInt(c.value), c.truncated) << c.value;
        EXPECT_EQ(gcRoundToInt(c.value), c.rounded) << c.value;
    }
}

} // namespace
