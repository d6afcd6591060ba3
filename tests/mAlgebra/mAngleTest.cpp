#include "mAlgebra/mAngle.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The tangent pair gives the C library's double results rounded to float, so a field of
// view computed through float and one through double agree to the bit.
TEST(mAngleTest, TangentsAreTheDoubleResultsRounded)
{
    const float angles[] = {-89.0f, -45.0f, -0.5f, 0.0f, 1.0f, 29.5f, 37.5f, 60.0f, 89.9f};
    for (const float degrees : angles) {
        const float radians = mAngle::ToRadians(degrees);
        const float tangent = mAngle::Tan(radians);
        EXPECT_EQ(tangent, static_cast<float>(std::tan(static_cast<double>(radians)))) << degrees;
        EXPECT_EQ(mAngle::Atan(tangent), static_cast<float>(std::atan(static_cast<double>(tangent)))) << degrees;
        EXPECT_NEAR(mAngle::ToDegrees(mAngle::Atan(tangent)), degrees, 1e-4f) << degrees;
    }
}

TEST(mAngleTest, WrapOnceMovesByOneTurnAtMost)
{
    const float cases[][2] = {
        {190.0f, -170.0f}, {-190.0f, 170.0f}, {180.0f, 180.0f}, {-180.0f, -180.0f},
        {540.0f, 180.0f}, {-600.0f, -240.0f}, {0.0f, 0.0f}, {45.5f, 45.5f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mAngle::WrapOnce(c[0]), c[1]) << c[0];
    }
}

} // namespace
