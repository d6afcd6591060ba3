/*
 * Checks the sphere's own operations: setting and emptying, containment of points, spheres and
 * boxes, clamping, growing, and moving between frames. An empty sphere, with radius 0 or the -1
 * that SetEmpty stores, runs through many of the tests: it contains nothing, and its leftover
 * centre must not influence a later Extend. Containment has three answers, and the tables place
 * their rows on and around the borders between them. Most figures are chosen so that the distances
 * come out as whole numbers.
 */
#include "mTestSupport.h"

#include <cmath>
#include <vector>

TEST(mSphereTest, SettersAndEmptiness)
{
    mSphere s(mVec3(1.0f, 2.0f, 3.0f), 4.0f);
    EXPECT_EQ(s.GetCenter(), mVec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(s.GetCenter().pad, 0.0f) << "the radius must not leak into the centre's pad";
    EXPECT_EQ(s.GetRadiusSquared(), 16.0f);
    s.SetCenter(mVec3(-1.0f, 0.0f, 0.0f));
    EXPECT_EQ(s.GetRadius(), 4.0f);
    s.SetRadius(0.0f);
    EXPECT_TRUE(s.IsEmpty());
    s.SetRadius(0.5f);
    EXPECT_FALSE(s.IsEmpty());
    s.SetEmpty();
    // SetEmpty marks the sphere through the radius alone and leaves the centre as it was, so the
    // centre of an empty sphere says nothing about its extent.
    EXPECT_EQ(s.GetRadius(), -1.0f);
    EXPECT_EQ(s.GetCenter(), mVec3(-1.0f, 0.0f, 0.0f));
}

TEST(mSphereTest, ContainsPointsAndSpheres)
{
    // Radius 2 around (1,1,1). The surface belongs to the sphere, so a point at distance exactly 2
    // is inside.
    const mSphere unit(mVec3(1.0f, 1.0f, 1.0f), 2.0f);
    EXPECT_EQ(unit.Contains(mVec3(1.0f, 1.0f, 1.0f)), mVolume::mContainment_Inside);
    EXPECT_EQ(unit.Contains(mVec3(1.0f, 1.0f, 3.0f)), mVolume::mContainment_Inside);  // on the surface
    EXPECT_EQ(unit.Contains(mVec3(1.0f, 1.0f, 3.001f)), mVolume::mContainment_Outside);

    struct Case {
        mSphere other;
        mVolume::mContainment expected;
    };
    // Inside needs distance plus the other radius to stay within 2: the touching row gives 1 + 1.
    // The equal sphere gives 0 + 2 and is still only Intersecting, so a sphere does not contain
    // itself. Outside starts beyond the sum of the radii: distance 3 touches, 3.5 is clear.
    const std::vector<Case> cases = {
        { mSphere(mVec3(1.0f, 1.0f, 1.0f), 1.0f), mVolume::mContainment_Inside },
        { mSphere(mVec3(2.0f, 1.0f, 1.0f), 1.0f), mVolume::mContainment_Inside },  // touching from inside
        { mSphere(mVec3(1.0f, 1.0f, 1.0f), 2.0f), mVolume::mContainment_Intersecting },  // equal
        { mSphere(mVec3(3.0f, 1.0f, 1.0f), 1.0f), mVolume::mContainment_Intersecting },
        { mSphere(mVec3(4.0f, 1.0f, 1.0f), 1.0f), mVolume::mContainment_Intersecting },  // touching from outside
        { mSphere(mVec3(4.5f, 1.0f, 1.0f), 1.0f), mVolume::mContainment_Outside },
        { mSphere(mVec3(1.0f, 1.0f, 1.0f), 5.0f), mVolume::mContainment_Intersecting },  // around this one
        { mSphere(mVec3(1.0f, 1.0f, 1.0f), 0.0f), mVolume::mContainment_Outside },  // empty
    };
    for (const Case& c : cases) {
        EXPECT_EQ(unit.Contains(c.other), c.expected);
    }
}

TEST(mSphereTest, EmptySphereContainsNothing)
{
    mSphere empty(mVec3(0.0f, 0.0f, 0.0f), 1.0f);
    // The radius is now -1, whose square is 1. The point below has a squared distance of 0.25, so
    // comparing squares alone would call it inside; emptiness has to be tested as well.
    empty.SetEmpty();
    EXPECT_EQ(empty.Contains(mVec3(0.0f, 0.0f, 0.5f)), mVolume::mContainment_Outside);
    EXPECT_EQ(empty.Contains(mSphere(mVec3(0.0f, 0.0f, 0.0f), 0.5f)), mVolume::mContainment_Outside);
    EXPECT_EQ(empty.Contains(mBox(mVec3(-0.1f), mVec3(0.1f))), mVolume::mContainment_Outside);
}

TEST(mSphereTest, ContainsBoxesByTheirFarthestCorner)
{
    // 13 is the length of (3,4,12), since 9 + 16 + 144 = 169, which puts a box corner exactly on
    // the surface without rounding. Raising 12 to 12.5 gives 181.25 and the box is no longer
    // Inside.
    const mSphere sphere(mVec3(0.0f, 0.0f, 0.0f), 13.0f);
    struct Case {
        mBox box;
        mVolume::mContainment expected;
    };
    mBox empty;
    empty.SetEmpty();
    // Outside is expected where one axis alone separates box and sphere, as at 13.5. The box at
    // (10,10,10) is within 13 on each axis but its nearest corner is about 17.3 away, and the
    // answer is still Intersecting. So Intersecting does not prove an overlap, while Inside
    // depends on the farthest corner.
    const std::vector<Case> cases = {
        { mBox(mVec3(0.0f, 0.0f, 0.0f), mVec3(3.0f, 4.0f, 12.0f)), mVolume::mContainment_Inside },  // corner on it
        { mBox(mVec3(-3.0f, -4.0f, -12.0f), mVec3(3.0f, 4.0f, 12.0f)), mVolume::mContainment_Inside },
        { mBox(mVec3(-3.0f, -4.0f, -12.0f), mVec3(3.0f, 4.0f, 12.5f)), mVolume::mContainment_Intersecting },
        { mBox(mVec3(-20.0f), mVec3(20.0f)), mVolume::mContainment_Intersecting },  // around the sphere
        { mBox(mVec3(12.0f, -1.0f, -1.0f), mVec3(14.0f, 1.0f, 1.0f)), mVolume::mContainment_Intersecting },
        { mBox(mVec3(13.0f, 0.0f, 0.0f), mVec3(14.0f, 1.0f, 1.0f)), mVolume::mContainment_Intersecting },  // touching
        { mBox(mVec3(13.5f, 0.0f, 0.0f), mVec3(14.0f, 1.0f, 1.0f)), mVolume::mContainment_Outside },
        { mBox(mVec3(-14.0f, 0.0f, 0.0f), mVec3(-13.5f, 1.0f, 1.0f)), mVolume::mContainment_Outside },
        // Within reach on each axis alone, but the corner is too far: the sum decides.
        { mBox(mVec3(10.0f, 10.0f, 10.0f), mVec3(11.0f, 11.0f, 11.0f)), mVolume::mContainment_Intersecting },
        { empty, mVolume::mContainment_Outside },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sphere.Contains(c.box), c.expected) << ::testing::PrintToString(c.box);
    }
}

TEST(mSphereTest, ClampKeepsPointsInsideAndPullsOthersToTheSurface)
{
    const mSphere unit(mVec3(1.0f, 0.0f, 0.0f), 1.0f);
    mVec3 out;
    unit.Clamp(mVec3(1.5f, 0.5f, 0.0f), &out);
    EXPECT_EQ(out, mVec3(1.5f, 0.5f, 0.0f));
    unit.Clamp(mVec3(11.0f, 0.0f, 0.0f), &out);
    // An outside point is pulled to 1e-5 short of the surface, not onto it, so that rounding does
    // not leave the result outside. The Contains check below relies on that margin.
    EXPECT_NEAR(out.x, 2.0f - 1e-5f, 1e-6f);
    EXPECT_EQ(out.y, 0.0f);
    EXPECT_EQ(unit.Contains(out), mVolume::mContainment_Inside);
    unit.Clamp(mVec3(1.0f, -10.0f, 10.0f), &out);
    EXPECT_NEAR(out.Distance(unit.GetCenter()), 1.0f - 1e-5f, 1e-6f);
    EXPECT_NEAR(out.y, -out.z, 1e-6f);
}

TEST(mSphereTest, SurroundAndExtendByBoxes)
{
    mSphere s;
    // The sphere is centred on the box and reaches its corners: the half diagonal of (1,2,2) is
    // sqrt(1 + 4 + 4) = 3.
    s.Surround(mBox(mVec3(-1.0f, -2.0f, -2.0f), mVec3(1.0f, 2.0f, 2.0f)));
    EXPECT_TRUE(Near(s, mSphere(mVec3(0.0f), 3.0f), 1e-6f));
    mBox empty;
    empty.SetEmpty();
    s.Surround(empty);
    EXPECT_TRUE(s.IsEmpty());

    // Growing an empty sphere takes over the box's surrounding sphere outright. Growing by an
    // empty box must change nothing, hence the tolerance of 0 below.
    s.Extend(mBox(mVec3(0.0f), mVec3(2.0f, 4.0f, 4.0f)));
    EXPECT_TRUE(Near(s, mSphere(mVec3(1.0f, 2.0f, 2.0f), 3.0f), 1e-6f));
    s.Extend(empty);
    EXPECT_TRUE(Near(s, mSphere(mVec3(1.0f, 2.0f, 2.0f), 3.0f), 0.0f));
}

TEST(mSphereTest, ExtendBySpheres)
{
    struct Case {
        mSphere start;
        mSphere by;
        mSphere expected;
    };
    // The centre at (7,7,7) survives SetEmpty, so a result drawn towards it would show that the
    // empty sphere had been merged in.
    mSphere empty(mVec3(7.0f), 1.0f);
    empty.SetEmpty();
    // The result spans both spheres along the line through their centres. In the first row that is
    // -1 to 5, so centre 2 and radius 3; along z it is -8 to 1, so -3.5 and 4.5. If one sphere
    // holds the other, the larger comes back unchanged. In the last row the radius is (4e-6 + 1 +
    // 1) / 2 = 1.000002, and the 1e-6 tolerance is fine enough to see that growth.
    const std::vector<Case> cases = {
        { mSphere(mVec3(0.0f), 1.0f), mSphere(mVec3(4.0f, 0.0f, 0.0f), 1.0f), mSphere(mVec3(2.0f, 0.0f, 0.0f), 3.0f) },
        { mSphere(mVec3(0.0f), 3.0f), mSphere(mVec3(1.0f, 0.0f, 0.0f), 1.0f), mSphere(mVec3(0.0f), 3.0f) },  // inside
        { mSphere(mVec3(1.0f, 0.0f, 0.0f), 1.0f), mSphere(mVec3(0.0f), 3.0f), mSphere(mVec3(0.0f), 3.0f) },  // around
        { mSphere(mVec3(0.0f), 1.0f), mSphere(mVec3(0.0f, 0.0f, -6.0f), 2.0f),
          mSphere(mVec3(0.0f, 0.0f, -3.5f), 4.5f) },
        { empty, mSphere(mVec3(5.0f), 2.0f), mSphere(mVec3(5.0f), 2.0f) },
        { mSphere(mVec3(5.0f), 2.0f), empty, mSphere(mVec3(5.0f), 2.0f) },
        // Centres closer than 1e-5: the radius grows, the centre stays.
        { mSphere(mVec3(0.0f), 1.0f), mSphere(mVec3(0.0f, 0.0f, 4e-6f), 1.0f), mSphere(mVec3(0.0f), 1.000002f) },
    };
    for (const Case& c : cases) {
        mSphere s = c.start;
        s.Extend(c.by);
        EXPECT_TRUE(Near(s, c.expected, 1e-6f));
    }

    mTestRandom random(53);
    for (int i = 0; i < 30; ++i) {
        mSphere s(random.Vector(10.0f), random.Uniform(0.1f, 5.0f));
        const mSphere a = s;
        const mSphere b(random.Vector(10.0f), random.Uniform(0.1f, 5.0f));
        s.Extend(b);
        // The farthest point of a sphere from the new centre is the distance between centres plus
        // its radius. It may exceed the new radius by 0.01 percent, to allow for rounding.
        EXPECT_LE(s.GetCenter().Distance(a.GetCenter()) + a.GetRadius(), s.GetRadius() * 1.0001f);
        EXPECT_LE(s.GetCenter().Distance(b.GetCenter()) + b.GetRadius(), s.GetRadius() * 1.0001f);
    }
}

TEST(mSphereTest, ExtendByPointsReadsTheStride)
{
    // Packed vertices of five floats: position, then two texture coordinates.
    const float vertices[] = {
        1.0f, 0.0f, 0.0f, 99.0f, 99.0f,
        -1.0f, 2.0f, 0.0f, 99.0f, 99.0f,
        0.0f, 0.0f, 2.0f, 99.0f, 99.0f,
    };
    // The elements are 20 bytes apart, so indexing this pointer like an ordinary array would be
    // wrong; only the stride finds the next position. Reading a 99 as a coordinate would make the
    // sphere far too large.
    const mVec3* points = reinterpret_cast<const mVec3*>(vertices);
    mSphere s;
    s.SetEmpty();
    // A count of zero must leave the sphere empty and not turn it into a point.
    s.Extend(0, points, 5 * sizeof(float));
    EXPECT_TRUE(s.IsEmpty());
    s.Extend(3, points, 5 * sizeof(float));
    // The points span -1 to 1 in x and 0 to 2 in y and z, so the centre is (0,1,1). The first two
    // points are sqrt(3) from it and the third sqrt(2).
    EXPECT_TRUE(Near(s, mSphere(mVec3(0.0f, 1.0f, 1.0f), std::sqrt(3.0f)), 1e-6f));
}

TEST(mSphereTest, FrameTransformsMoveTheCentreOnly)
{
    mBasis turned;
    turned.SetH(90.0f);
    const mOCS frame(mVec3(0.0f, 0.0f, 10.0f), turned);
    mSphere s(mVec3(1.0f, 0.0f, 0.0f), 2.0f);
    // Source and destination are the same object, so the transform must not overwrite what it
    // still has to read. The 90 degree turn takes (1,0,0) to (0,1,0), the origin then adds 10 in
    // z, and the radius stays 2.
    s.Xform(s, frame);
    EXPECT_TRUE(Near(s, mSphere(mVec3(0.0f, 1.0f, 10.0f), 2.0f), 1e-6f));
    s.XformInv(s, frame);
    EXPECT_TRUE(Near(s, mSphere(mVec3(1.0f, 0.0f, 0.0f), 2.0f), 1e-6f));
}
