/*
 * Checks a capsule's setters, its emptiness rule, in which the radius decides and the points are
 * left alone, and its transforms into a frame and back.
 */
#include "mAlgebra/mCapsule.h"

#include "mTestSupport.h"

TEST(mCapsuleTest, SettersAndEmptiness)
{
    mCapsule capsule(mVec3(0.0f), mVec3(0.0f, 0.0f, 2.0f), 0.5f);
    EXPECT_FALSE(capsule.IsEmpty());
    capsule.SetEmpty();
    EXPECT_TRUE(capsule.IsEmpty());
    EXPECT_EQ(capsule.radius, -1.0f);
    EXPECT_EQ(capsule.b, mVec3(0.0f, 0.0f, 2.0f)) << "emptying keeps the points";
    // A radius of 0 counts as empty just like the -1 stored by SetEmpty, even though the two
    // points differ.
    capsule.Set(mVec3(1.0f), mVec3(2.0f), 0.0f);
    EXPECT_TRUE(capsule.IsEmpty());
    const mCapsule other(mVec3(3.0f), mVec3(4.0f), 1.0f);
    capsule.Set(other);
    EXPECT_EQ(capsule.a, mVec3(3.0f));
    EXPECT_EQ(capsule.b, mVec3(4.0f));
    EXPECT_EQ(capsule.radius, 1.0f);
}

TEST(mCapsuleTest, FrameTransformsCarryBothPointsAndKeepTheRadius)
{
    mBasis turned;
    turned.SetH(90.0f);
    const mOCS frame(mVec3(0.0f, 0.0f, 5.0f), turned);
    mCapsule capsule(mVec3(1.0f, 0.0f, 0.0f), mVec3(0.0f, 2.0f, 0.0f), 0.75f);
    // Source and destination are the same object. Heading 90 turns +X into +Y, then the origin
    // adds 5 in Z, so (1, 0, 0) becomes (0, 1, 5).
    capsule.Xform(capsule, frame);
    EXPECT_TRUE(Near(capsule.a, mVec3(0.0f, 1.0f, 5.0f), 1e-6f));
    EXPECT_TRUE(Near(capsule.b, mVec3(-2.0f, 0.0f, 5.0f), 1e-6f));
    EXPECT_EQ(capsule.radius, 0.75f);
    capsule.XformInv(capsule, frame);
    EXPECT_TRUE(Near(capsule.a, mVec3(1.0f, 0.0f, 0.0f), 1e-6f));
    EXPECT_TRUE(Near(capsule.b, mVec3(0.0f, 2.0f, 0.0f), 1e-6f));
    EXPECT_EQ(capsule.radius, 0.75f);
}
