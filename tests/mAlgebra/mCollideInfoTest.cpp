/*
 * Checks that a collision segment keeps start, end, direction and length consistent, whichever of
 * them it is built from, and through a transform and its inverse.
 */
#include "mAlgebra/mCollideInfo.h"

#include "mTestSupport.h"

TEST(mCollideInfoTest, FromStartAndEnd)
{
    const mCollideInfo info(mVec3(1.0f, 1.0f, 1.0f), mVec3(4.0f, 5.0f, 1.0f));
    // The offset is (3, 4, 0) with length 5, so the direction is (0.6, 0.8, 0).
    EXPECT_TRUE(Near(info.direction, mVec3(0.6f, 0.8f, 0.0f), 1e-6f));
    EXPECT_FLOAT_EQ(info.length, 5.0f);
    EXPECT_EQ(info.end, mVec3(4.0f, 5.0f, 1.0f));

    const mCollideInfo still(mVec3(2.0f), mVec3(2.0f));
    EXPECT_EQ(still.direction, mVec3(0.0f));
    EXPECT_EQ(still.length, 0.0f);
}

TEST(mCollideInfoTest, FromStartDirectionAndLength)
{
    const mCollideInfo info(mVec3(1.0f, 0.0f, 0.0f), mVec3(0.0f, 2.0f, 0.0f), 3.0f);
    EXPECT_EQ(info.direction, mVec3(0.0f, 2.0f, 0.0f)) << "taken as given";
    // The direction is not normalised, so the end is start + direction * length: y = 2 * 3 = 6,
    // while the stored length stays 3.
    EXPECT_EQ(info.end, mVec3(1.0f, 6.0f, 0.0f));
    EXPECT_EQ(info.length, 3.0f);
}

TEST(mCollideInfoTest, TransformsKeepTheLength)
{
    mOCS frame;
    frame.basis.SetHPR(-40.0f, 15.0f, 5.0f);
    frame.origin.Set(3.0f, 2.0f, 1.0f);
    const mCollideInfo info(mVec3(1.0f, 2.0f, 3.0f), mVec3(4.0f, 6.0f, 3.0f));
    mCollideInfo placed;
    placed.Xform(info, frame);
    EXPECT_FLOAT_EQ(placed.length, 5.0f);
    EXPECT_NEAR(placed.start.Distance(placed.end), 5.0f, 1e-5f);
    mCollideInfo back;
    back.XformInv(placed, frame);
    EXPECT_TRUE(Near(back.start, info.start, 1e-5f));
    EXPECT_TRUE(Near(back.end, info.end, 1e-5f));
    EXPECT_TRUE(Near(back.direction, info.direction, 1e-6f));
}
