/*
 * Checks that a hit set without a normal gets the unit direction from its second point to its
 * first, while a normal passed in is stored as given.
 */
#include "mAlgebra/mCollideHit.h"

#include "mTestSupport.h"

TEST(mCollideHitTest, NormalFromPositionAndContact)
{
    mCollideHit hit;
    hit.Set(mVec3(0.0f, 0.0f, 3.0f), mVec3(0.0f, 0.0f, 1.0f), 2.5f, true);
    EXPECT_EQ(hit.normal, mVec3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(hit.distance, 2.5f);
    EXPECT_TRUE(hit.embedded);
    hit.Set(mVec3(1.0f), mVec3(1.0f), 0.0f, false);
    EXPECT_EQ(hit.normal, mVec3(0.0f)) << "no direction between equal points";
    hit.Set(mVec3(1.0f), mVec3(2.0f), mVec3(0.0f, 1.0f, 0.0f), 4.0f, false);
    EXPECT_EQ(hit.normal, mVec3(0.0f, 1.0f, 0.0f));
    EXPECT_FALSE(hit.embedded);
}
