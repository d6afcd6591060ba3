// Script rounding: halves away from zero, defined for every float, NaN and infinities and
// numbers past the 32-bit range included.

#include "gcKernel/script/gcRoundToInt.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(gcRoundToIntTest, RoundsEveryFloatIntoRange)
{
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    struct Case {
        float value;
        int32_t rounded;
    };
    const Case cases[] = {
        {2.5f, 3}, {-2.5f, -3}, {2.4f, 2}, {-2.6f, -3}, {0.4f, 0}, {-0.4f, 0},
        {kNaN, 0}, {kInf, kMax}, {-kInf, kMin}, {1e10f, kMax}, {-1e10f, kMin},
        {2147483520.0f, 2147483520}, {-2147483648.0f, kMin},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gcRoundToInt(c.value), c.rounded) << c.value;
    }
}

} // namespace
