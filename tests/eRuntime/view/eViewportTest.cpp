/*
 * Checks eViewport, four integers for position and size, and its conversion from the float eRect.
 * Conversion drops the fraction, pins values too large or too small to the int32_t limits, and
 * turns NaN into 0.
 */
#include "eRuntime/view/eViewport.h"

#include "eRuntime/view/eRect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(eViewportTest, ConstructsAndSetsFourIntegers)
{
    constexpr eViewport empty;
    // The parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(empty, (eViewport {0, 0, 0, 0}));
    eViewport viewport(1, -2, 300, 400);
    EXPECT_EQ(viewport.x, 1);
    EXPECT_EQ(viewport.y, -2);
    EXPECT_EQ(viewport.width, 300);
    EXPECT_EQ(viewport.height, 400);
    viewport.Set(5, 6, 7, 8);
    EXPECT_EQ(viewport, (eViewport {5, 6, 7, 8}));
}

TEST(eViewportTest, ComparesAllFourMembers)
{
    const eViewport base(1, 2, 3, 4);
    // Each entry differs from base in one member, so a comparison that skips a member fails.
    const eViewport others[] = {{9, 2, 3, 4}, {1, 9, 3, 4}, {1, 2, 9, 4}, {1, 2, 3, 9}};
    for (const eViewport& other : others) {
        EXPECT_FALSE(base == other) << other.x << " " << other.y << " " << other.width << " " << other.height;
        EXPECT_TRUE(base != other);
    }
    EXPECT_TRUE(base == eViewport(1, 2, 3, 4));
    EXPECT_FALSE(base != eViewport(1, 2, 3, 4));
}

TEST(eViewportTest, FromRectTruncatesTowardZero)
{
    // Rounding down would give -2 for -1.9 and -1 for -0.5.
    EXPECT_EQ(eViewport(eRect(1.9f, -1.9f, 639.99f, -0.5f)), (eViewport {1, -1, 639, 0}));
    EXPECT_EQ(eViewport(eRect(0.0f, -0.0f, 1280.0f, 720.0f)), (eViewport {0, 0, 1280, 720}));
}

// A plain float-to-int cast of these is undefined; interface data may hold them.
TEST(eViewportTest, FromRectSaturatesValuesOutsideTheRange)
{
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(eViewport(eRect(nan, 3e9f, -3e9f, inf)), (eViewport {0, kMax, kMin, kMax}));
    // Both finite limits here convert exactly: -2147483648 is kMin itself, and 2147483520 is the
    // largest float below 2^31, so it must not be pinned to kMax.
    EXPECT_EQ(eViewport(eRect(-inf, -2147483648.0f, 2147483520.0f, 0.0f)), (eViewport {kMin, kMin, 2147483520, 0}));
}

} // namespace
