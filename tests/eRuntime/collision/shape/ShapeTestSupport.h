#pragma once

// What the shape tests share: frames written out by their rows, vector checks, and a
// fixture that writes shapes into a data file and reads them back.

#include "support/DataFileTestSupport.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "mAlgebra/mOCS.h"

#include <gtest/gtest.h>

constexpr float kShapeTolerance = 1e-5f;

inline mOCS Frame(const mVec3& origin, const mVec3& x = mVec3(1, 0, 0), const mVec3& y = mVec3(0, 1, 0),
                  const mVec3& z = mVec3(0, 0, 1))
{
    return mOCS(origin, mBasis(x, y, z));
}

// Turned a quarter about world x: local z lies along world −y, local y along world z.
inline mOCS QuarterAboutX(const mVec3& origin)
{
    return Frame(origin, mVec3(1, 0, 0), mVec3(0, 0, 1), mVec3(0, -1, 0));
}

// Every component within tolerance: EXPECT_TRUE(VecNear(actual, expected)).
inline testing::AssertionResult VecNear(const mVec3& actual, const mVec3& expected, float tolerance = kShapeTolerance)
{
    if (actual.ApproxEqual(expected, tolerance)) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                       << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

class ShapeFileFixture : public testing::Test {
protected:
    // What write(file) put into a file, read back by read(file) inside an outer block that
    // must end where the writer's did.
    template <class Write, class Read>
    bool WriteThenRead(Write&& write, Read&& read)
    {
        return WriteThenReadInOuterBlock(m_folder.Path("shape.bin"), write, read);
    }

    TemporaryDataFolder m_folder;
    cDynamicMemPool m_pool {"shape tests", 1024 * 1024, 0};
};
