/*
 * Runs the quadratic solver over polynomials with known roots, covering linear, degenerate,
 * complex and NaN input, and checks the return value along with both outputs.
 */
#include "mAlgebra/mEquation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

TEST(mEquationTest, QuadraticRootsOfKnownPolynomials)
{
    struct Case {
        float a, b, c;
        bool solvable;
        float r1, r2;
    };
    // r1 is the root with the plus sign before the square root: (3 + 1) / 2 = 2 in the first row,
    // but (0 + 4) / -2 = -2 when a is -1.
    const std::vector<Case> cases = {
        { 1.0f, -3.0f, 2.0f, true, 2.0f, 1.0f },     // (x − 1)(x − 2)
        { 2.0f, 4.0f, 2.0f, true, -1.0f, -1.0f },    // double root
        { -1.0f, 0.0f, 4.0f, true, -2.0f, 2.0f },    // negative a swaps the order
        { 0.0f, 2.0f, -4.0f, true, 2.0f, 2.0f },     // linear
        { 1e-6f, 2.0f, -4.0f, true, 2.0f, 2.0f },    // a within 1e-5 counts as 0
        { 1.0f, 0.0f, 1.0f, false, 0.0f, 0.0f },     // complex roots
        { 0.0f, 0.0f, 5.0f, false, 0.0f, 0.0f },     // no equation
        { 0.0f, 1e-6f, 5.0f, false, 0.0f, 0.0f },    // b within 1e-5 too
        { 0.0f, 0.0f, 0.0f, false, 0.0f, 0.0f },
    };
    for (const Case& c : cases) {
        // The -99 shows that both outputs are written even when there is no solution, where 0 is
        // expected.
        float r1 = -99.0f;
        float r2 = -99.0f;
        EXPECT_EQ(mSolveQuadratic(c.a, c.b, c.c, &r1, &r2), c.solvable) << c.a << " " << c.b << " " << c.c;
        EXPECT_NEAR(r1, c.r1, 1e-5f) << c.a << " " << c.b << " " << c.c;
        EXPECT_NEAR(r2, c.r2, 1e-5f) << c.a << " " << c.b << " " << c.c;
        EXPECT_TRUE(std::isfinite(r1) && std::isfinite(r2));
    }
}

TEST(mEquationTest, NaNCoefficientsAreUnsolvable)
{
    float r1;
    float r2;
    // r1 and r2 start uninitialised, so the zeros must come from the call.
    EXPECT_FALSE(mSolveQuadratic(1.0f, std::nanf(""), 1.0f, &r1, &r2));
    EXPECT_EQ(r1, 0.0f);
    EXPECT_EQ(r2, 0.0f);
}
