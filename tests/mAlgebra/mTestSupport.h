#pragma once

// Comparisons, printers and reproducible random values shared by the math tests.

#include "mAlgebra/mBasis.h"
#include "mAlgebra/mMatrix4.h"
#include "mAlgebra/mOCS.h"
#include "mAlgebra/mQuat.h"
#include "mAlgebra/mVec2.h"
#include "mAlgebra/mVec3.h"
#include "mAlgebra/mVec4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <random>
#include <sstream>

inline void PrintTo(const mVec2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
inline void PrintTo(const mVec3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
inline void PrintTo(const mVec4& v, std::ostream* os)
{
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}
inline void PrintTo(const mQuat& q, std::ostream* os)
{
    *os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
inline void PrintTo(const mBasis& b, std::ostream* os)
{
    *os << "[";
    for (int i = 0; i < 3; ++i) {
        PrintTo(b[i], os);
    }
    *os << "]";
}
inline void PrintTo(const mOCS& f, std::ostream* os)
{
    PrintTo(f.basis, os);
    *os << " + ";
    PrintTo(f.origin, os);
}

template <typename T>
::testing::AssertionResult Near(const T& actual, const T& expected, float tolerance)
{
    if (actual.ApproxEqual(expected, tolerance)) {
        return ::testing::AssertionSuccess();
    }
    std::ostringstream text;
    PrintTo(actual, &text);
    text << " differs from ";
    PrintTo(expected, &text);
    text << " by more than " << tolerance;
    return ::testing::AssertionFailure() << text.str();
}

inline ::testing::AssertionResult Near(const mQuat& actual, const mQuat& expected, float tolerance)
{
    return Near(mVec4(actual.x, actual.y, actual.z, actual.w), mVec4(expected.x, expected.y, expected.z, expected.w),
                tolerance);
}

inline ::testing::AssertionResult Near(const mMatrix4& actual, const mMatrix4& expected, float tolerance)
{
    for (int i = 0; i < 4; ++i) {
        if (!actual[i].ApproxEqual(expected[i], tolerance)) {
            std::ostringstream text;
            text << "row " << i << ": ";
            PrintTo(actual[i], &text);
            text << " differs from ";
            PrintTo(expected[i], &text);
            return ::testing::AssertionFailure() << text.str();
        }
    }
    return ::testing::AssertionSuccess();
}

// Reproducible values for property tests.
class mTestRandom {
public:
    explicit mTestRandom(unsigned seed) : m_engine(seed) {}

    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(m_engine); }

    mVec3 Vector(float range) { return mVec3(Uniform(-range, range), Uniform(-range, range), Uniform(-range, range)); }

    mVec3 UnitVector()
    {
        mVec3 v;
        do {
            v = Vector(1.0f);
        } while (v.LengthSquared() < 0.01f);
        v.Normalize();
        return v;
    }

    mQuat UnitQuat()
    {
        mVec4 v;
        do {
            v.Set(Uniform(-1.0f, 1.0f), Uniform(-1.0f, 1.0f), Uniform(-1.0f, 1.0f), Uniform(-1.0f, 1.0f));
        } while (v.LengthSquared() < 0.01f);
        v.Normalize();
        return mQuat(v.x, v.y, v.z, v.w);
    }

    mBasis Rotation()
    {
        mBasis b;
        b.SetQuat(UnitQuat());
        return b;
    }

private:
    std::mt19937 m_engine;
};
