/*
 * Moves a cylinder up by 3 and back, the second time in place, and checks that the radius survives
 * and that SetEmpty makes it empty.
 */
#include "mAlgebra/mCylinder.h"

#include "mTestSupport.h"

TEST(mCylinderTest, TransformsAndEmptinessMatchTheCapsule)
{
    const mOCS raised(mVec3(0.0f, 0.0f, 3.0f), mBasis::Identity());
    mCylinder cylinder;
    cylinder.Xform(mCylinder(mVec3(0.0f), mVec3(0.0f, 0.0f, 1.0f), 2.0f), raised);
    EXPECT_EQ(cylinder.a, mVec3(0.0f, 0.0f, 3.0f));
    EXPECT_EQ(cylinder.b, mVec3(0.0f, 0.0f, 4.0f));
    EXPECT_EQ(cylinder.radius, 2.0f);
    cylinder.XformInv(cylinder, raised);
    EXPECT_EQ(cylinder.a, mVec3(0.0f));
    EXPECT_FALSE(cylinder.IsEmpty());
    cylinder.SetEmpty();
    EXPECT_TRUE(cylinder.IsEmpty());
}
