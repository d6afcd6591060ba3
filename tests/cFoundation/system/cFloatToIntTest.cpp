/*
 * Checks the conversions from floating point to integers that are defined for every input, where a
 * plain cast would be undefined for NaN or values out of range. Fractions are cut toward zero,
 * values past a limit become that limit, and NaN becomes 0. The tables put values on, just inside
 * and just outside each limit, for whole integer types first and then for ranges chosen by the
 * caller.
 */
#include "cFoundation/system/cFloatToInt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr int32_t kMax32 = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin32 = std::numeric_limits<int32_t>::min();
constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin64 = std::numeric_limits<int64_t>::min();

// 3e9 is a multiple of 256, the float spacing at that size, so the expected value is exact. It
// also exceeds int32, which shows that cTruncateToInt gives a wider result.
static_assert(cTruncateToInt32(-2.75f) == -2 && cTruncateToInt(3e9f) == 3000000000, "usable in constant expressions");
static_assert(cTruncateToRange<int>(9.5f, 0, 7) == 7, "usable in constant expressions");

TEST(cFloatToIntTest, TruncatesTowardZeroAndSaturatesAtTheLimits)
{
    struct Case {
        float value;
        int32_t int32;
        int64_t int64;
    };
    // Floats are 128 apart just below 2^31 and 256 apart just above it. So the nearest neighbours
    // of the limit are 2147483520 on the inside and, on the negative side, -2147483904 on the
    // outside.
    const Case cases[] = {
        {std::numeric_limits<float>::quiet_NaN(), 0, 0},
        {-std::numeric_limits<float>::quiet_NaN(), 0, 0},
        {kInf, kMax32, kMax64},
        {-kInf, kMin32, kMin64},
        {0.0f, 0, 0},
        {-0.0f, 0, 0},
        {0.999f, 0, 0},
        {-0.5f, 0, 0}, // negative fractions cut toward zero, not down
        {-0.999f, 0, 0},
        {-1.5f, -1, -1},
        {-1e-30f, 0, 0},
        {2147483520.0f, 2147483520, 2147483520}, // the largest float below 2^31
        {2147483648.0f, kMax32, 2147483648}, // 2^31
        {-2147483648.0f, kMin32, -2147483648}, // -2^31, still inside int32
        {-2147483904.0f, kMin32, -2147483904}, // the next float below -2^31
        {9223371487098961920.0f, kMax32, 9223371487098961920}, // the largest float below 2^63
        {9223372036854775808.0f, kMax32, kMax64}, // 2^63
        {-9223372036854775808.0f, kMin32, kMin64}, // -2^63, still inside int64
        {-9223373136366403584.0f, kMin32, kMin64}, // the next float below -2^63
        {3.4e38f, kMax32, kMax64},
        {-3.4e38f, kMin32, kMin64},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cTruncateToInt32(c.value), c.int32) << c.value;
        EXPECT_EQ(cTruncateToInt(c.value), c.int64) << c.value;
    }
}

TEST(cFloatToIntTest, UnsignedTargetsTakeNegativesAsZero)
{
    struct Case {
        double value;
        uint64_t result;
    };
    // Doubles just below 2^64 are 2048 apart, so nextafter gives 18446744073709549568, which must
    // convert exactly and not saturate.
    const Case cases[] = {
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {-std::numeric_limits<double>::infinity(), 0},
        {-1.0, 0},
        {-0.5, 0},
        {0.5, 0},
        {4294967296.5, 4294967296},
        {std::nextafter(18446744073709551616.0, 0.0), 18446744073709549568u}, // the largest double below 2^64
        {18446744073709551616.0, std::numeric_limits<uint64_t>::max()}, // 2^64
        {std::numeric_limits<double>::infinity(), std::numeric_limits<uint64_t>::max()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cTruncateTo<uint64_t>(c.value), c.result) << c.value;
    }
    // 255.9 is above the largest uint8_t but truncates to 255; 256.0 reaches the same result by
    // saturating.
    EXPECT_EQ(cTruncateTo<uint8_t>(255.9f), 255);
    EXPECT_EQ(cTruncateTo<uint8_t>(256.0f), 255);
    // The value lies below the lowest int16_t, yet its truncated form is exactly that limit.
    EXPECT_EQ(cTruncateTo<int16_t>(-32768.9f), -32768);
}

// Held to a range of the caller's own: what clamping the float first and casting gives, for
// values either side of the range and past the integer type's limits; NaN gives 0 held to it.
TEST(cFloatToIntTest, RangesHoldTheTruncatedValue)
{
    struct Case {
        float value;
        int lowest;
        int highest;
        int result;
    };
    // For NaN the 0 is clamped like any other value: [3, 7] gives 3 and [-7, -3] gives -3, the end
    // nearest to 0.
    const Case cases[] = {
        {std::numeric_limits<float>::quiet_NaN(), 0, 15, 0},
        {std::numeric_limits<float>::quiet_NaN(), -1, 7, 0},
        {std::numeric_limits<float>::quiet_NaN(), 3, 7, 3},
        {std::numeric_limits<float>::quiet_NaN(), -7, -3, -3},
        {kInf, 0, 15, 15},
        {-kInf, 0, 15, 0},
        {3e9f, -1, 15, 15},
        {-3e9f, -1, 15, -1},
        {15.99f, 0, 15, 15},
        {14.99f, 0, 15, 14},
        {-0.99f, 0, 15, 0},
        {-1.99f, -1, 15, -1},
        {-2.0f, -1, 15, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cTruncateToRange<int>(c.value, c.lowest, c.highest), c.result)
            << c.value << " in [" << c.lowest << ", " << c.highest << "]";
    }
    // Saturating to the type alone would give -32768, one below the range asked for.
    EXPECT_EQ(cTruncateToRange<int16_t>(-1e6, -32767, 32767), -32767) << "inside the type, outside the range";
    EXPECT_EQ(cTruncateToRange<int16_t>(-32767.5, -32767, 32767), -32767);
    EXPECT_EQ(cTruncateToRange<int16_t>(32767.5, -32767, 32767), 32767);
}

} // namespace
