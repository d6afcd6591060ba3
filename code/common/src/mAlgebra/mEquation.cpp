/*
 * Solves a·x² + b·x + c = 0 for real roots, falling back to the linear case when a is nearly zero.
 */
#include "mAlgebra/mEquation.h"

#include <cmath>

bool mSolveQuadratic(float a, float b, float c, float* outR1, float* outR2)
{
    constexpr float kZero = 1e-5f;
    if (std::fabs(a) <= kZero) {
        if (std::fabs(b) > kZero) {
            *outR1 = *outR2 = -c / b;
            return true;
        }
        *outR1 = *outR2 = 0.0f;
        return false;
    }
    const float discriminant = b * b - 4.0f * a * c;
    // Written as a negated test so that a NaN discriminant also counts as no solution.
    if (!(discriminant >= 0.0f)) {
        *outR1 = *outR2 = 0.0f;
        return false;
    }
    const float root = std::sqrt(discriminant);
    *outR1 = (root - b) / (2.0f * a);
    *outR2 = (-b - root) / (2.0f * a);
    return true;
}
