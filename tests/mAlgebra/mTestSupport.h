/*
 * Prints math values, compares them within a tolerance and produces seeded random inputs for the
 * tests. The PrintTo overloads serve twice: GoogleTest picks them up when an EXPECT_EQ fails, and
 * Near calls them to build its own message. Near returns an AssertionResult, so it belongs inside
 * EXPECT_TRUE, which shows that message on failure. Compound types are broken down into vectors
 * before they are printed or compared.
 */
#pragma once

// Comparisons, printers and reproducible random values shared by the math tests.

#include "mAlgebra/mBasis.h"
#include "mAlgebra/mBox.h"
#include "mAlgebra/mMatrix4.h"
#include "mAlgebra/mOCS.h"
#include "mAlgebra/mPlane.h"
#include "mAlgebra/mQuat.h"
#include "mAlgebra/mSphere.h"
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

inline void PrintTo(const mPlane& p, std::ostream* os)
{
    PrintTo(p.GetNormal(), os);
    *os << " d " << p.GetOffset();
}
inline void PrintTo(const mSphere& s, std::ostream* os)
{
    PrintTo(s.GetCenter(), os);
    *os << " r " << s.GetRadius();
}
inline void PrintTo(const mBox& b, std::ostream* os)
{
    PrintTo(b.min, os);
    *os << " to ";
    PrintTo(b.max, os);
}

// Works for a type that has ApproxEqual and a PrintTo overload. The non-template overloads below
// win over this template for their own types. The text is built just on failure, so passing
// comparisons stay cheap inside long loops.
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

// Compares component by component, so q and -q count as different although they describe the same
// rotation.
inline ::testing::AssertionResult Near(const mQuat& actual, const mQuat& expected, float tolerance)
{
    return Near(mVec4(actual.x, actual.y, actual.z, actual.w), mVec4(expected.x, expected.y, expected.z, expected.w),
                tolerance);
}

// Stops at the first row that differs and names it, so later rows may differ as well.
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

// The volumes compare as their four-float or two-corner values.
inline ::testing::AssertionResult Near(const mPlane& actual, const mPlane& expected, float tolerance)
{
    return Near(mVec4(actual.Lanes()), mVec4(expected.Lanes()), tolerance);
}

inline ::testing::AssertionResult Near(const mSphere& actual, const mSphere& expected, float tolerance)
{
    return Near(mVec4(actual.Lanes()), mVec4(expected.Lanes()), tolerance);
}

inline ::testing::AssertionResult Near(const mBox& actual, const mBox& expected, float tolerance)
{
    ::testing::AssertionResult minNear = Near(actual.min, expected.min, tolerance);
    // The min corner is reported first; when it fails, the max corner is not compared.
    if (!minNear) {
        return minNear << " (min corner)";
    }
    return Near(actual.max, expected.max, tolerance) << " (max corner)";
}

// The rotation of degrees about axis, as a quaternion.
inline mQuat QuatOfAxisAngle(const mVec3& axis, float degrees)
{
    mQuat q;
    q.SetAxisAngle(axis, degrees);
    return q;
}

inline bool IsFinite(const mVec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Reproducible values for property tests.
class mTestRandom {
public:
    explicit mTestRandom(unsigned seed) : m_engine(seed) {}

    // The result lies in [lo, hi), and lo must not exceed hi. The distribution is rebuilt for each
    // call, so m_engine holds the whole state of the sequence.
    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(m_engine); }

    // Fills a cube rather than a ball: with range 5 the length can reach 5 * sqrt(3), about 8.66.
    mVec3 Vector(float range) { return mVec3(Uniform(-range, range), Uniform(-range, range), Uniform(-range, range)); }

    mVec3 UnitVector()
    {
        mVec3 v;
        // Draws shorter than 0.1 (squared 0.01) are rejected, because normalizing a vector near
        // zero would divide by almost nothing.
        do {
            v = Vector(1.0f);
        } while (v.LengthSquared() < 0.01f);
        v.Normalize();
        return v;
    }

    mQuat UnitQuat()
    {
        mVec4 v;
        // Same rejection as in UnitVector, here in four dimensions, so the quaternion has unit
        // length.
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
