/*
 * Checks planes stored as a normal and an offset, where the signed distance of a point is normal .
 * point - offset and the front side, including the plane itself, counts as inside. Tables cover
 * the classification of points, spheres and boxes along with ties, touching shapes and degenerate
 * input. Further tests build, mirror, scale and transform planes and then measure known points
 * against the result, so distance serves as the check for most of the geometry. Random cases use
 * unit normals, since otherwise the value would not be a true distance.
 */
#include "mTestSupport.h"

#include <cmath>
#include <vector>

namespace {

constexpr float kRootHalf = 0.707106781f;
constexpr float kRootThird = 0.577350269f;

// A division by a zero-length normal would show up as infinity or NaN, which this rejects in the
// normal and the offset alike.
bool IsFinitePlane(const mPlane& p)
{
    return IsFinite(p.GetNormal()) && std::isfinite(p.GetOffset());
}

} // namespace

TEST(mPlaneTest, DistanceAndPointSides)
{
    struct Case {
        mPlane plane;
        mVec3 point;
        float distance;
        mVolume::mContainment side;
    };
    // A distance of 0 is inside. For the plane with normal (-1, 0, 0) and offset -4 the inside is
    // x <= 4: the point at x = 3 gives -3 + 4 = 1. The diagonal row reaches exactly 0 because
    // kRootHalf + kRootHalf equals 2 * kRootHalf in float too.
    const std::vector<Case> cases = {
        { mPlane(0.0f, 0.0f, 1.0f, 2.0f), mVec3(7.0f, -3.0f, 5.0f), 3.0f, mVolume::mContainment_Inside },
        { mPlane(0.0f, 0.0f, 1.0f, 2.0f), mVec3(1.0f, 1.0f, 2.0f), 0.0f, mVolume::mContainment_Inside },
        { mPlane(0.0f, 0.0f, 1.0f, 2.0f), mVec3(0.0f, 0.0f, -1.0f), -3.0f, mVolume::mContainment_Outside },
        { mPlane(-1.0f, 0.0f, 0.0f, -4.0f), mVec3(3.0f, 9.0f, 9.0f), 1.0f, mVolume::mContainment_Inside },
        { mPlane(-1.0f, 0.0f, 0.0f, -4.0f), mVec3(5.0f, 0.0f, 0.0f), -1.0f, mVolume::mContainment_Outside },
        { mPlane(kRootHalf, kRootHalf, 0.0f, 2.0f * kRootHalf), mVec3(1.0f, 1.0f, 5.0f), 0.0f,
          mVolume::mContainment_Inside },
        { mPlane(kRootHalf, kRootHalf, 0.0f, 2.0f * kRootHalf), mVec3(3.0f, 3.0f, 0.0f), 4.0f * kRootHalf,
          mVolume::mContainment_Inside },
        { mPlane(kRootHalf, kRootHalf, 0.0f, 2.0f * kRootHalf), mVec3(0.0f, 0.0f, 0.0f), -2.0f * kRootHalf,
          mVolume::mContainment_Outside },
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.plane.Distance(c.point), c.distance, 1e-6f);
        EXPECT_EQ(c.plane.Contains(c.point), c.side);
    }
}

TEST(mPlaneTest, PlaneFromThreePointsAndItsDegenerateFallback)
{
    struct Case {
        mVec3 points[3];
        mPlane expected;
    };
    // The order of the points decides the facing: the normal follows (p1 - p0) x (p2 - p0). In the
    // second row (0, 1, 0) x (1, 1, 0) = (0, 0, -1), and the height of 3 then gives the offset -3.
    const std::vector<Case> cases = {
        { { mVec3(0.0f, 0.0f, 0.0f), mVec3(1.0f, 0.0f, 0.0f), mVec3(1.0f, 1.0f, 0.0f) },
          mPlane(0.0f, 0.0f, 1.0f, 0.0f) },
        { { mVec3(0.0f, 0.0f, 3.0f), mVec3(0.0f, 1.0f, 3.0f), mVec3(1.0f, 1.0f, 3.0f) },
          mPlane(0.0f, 0.0f, -1.0f, -3.0f) },
        { { mVec3(1.0f, 0.0f, 0.0f), mVec3(0.0f, 1.0f, 0.0f), mVec3(0.0f, 0.0f, 1.0f) },
          mPlane(kRootThird, kRootThird, kRootThird, kRootThird) },
        // Collinear and coincident points have no normal: zero normal, d = 0.
        { { mVec3(1.0f, 2.0f, 3.0f), mVec3(2.0f, 4.0f, 6.0f), mVec3(3.0f, 6.0f, 9.0f) },
          mPlane(0.0f, 0.0f, 0.0f, 0.0f) },
        { { mVec3(5.0f, 5.0f, 5.0f), mVec3(5.0f, 5.0f, 5.0f), mVec3(5.0f, 5.0f, 5.0f) },
          mPlane(0.0f, 0.0f, 0.0f, 0.0f) },
    };
    for (const Case& c : cases) {
        mPlane fromThree;
        fromThree.Set(c.points[0], c.points[1], c.points[2]);
        EXPECT_TRUE(Near(fromThree, c.expected, 1e-6f));
        EXPECT_TRUE(IsFinitePlane(fromThree));
        mPlane fromArray;
        fromArray.Set(c.points);
        // The array form must give the very same values as the form with three arguments, hence
        // the zero tolerance.
        EXPECT_TRUE(Near(fromArray, fromThree, 0.0f));
        for (const mVec3& p : c.points) {
            // This holds for the degenerate rows as well, since a zero normal with offset 0 gives
            // distance 0 for any finite point.
            EXPECT_NEAR(fromThree.Distance(p), 0.0f, 1e-5f);
        }
    }
}

TEST(mPlaneTest, SettersKeepTheOtherHalf)
{
    mPlane plane(0.0f, 0.0f, 1.0f, 2.0f);
    plane.SetNormal(mVec3(1.0f, 0.0f, 0.0f));
    EXPECT_TRUE(Near(plane, mPlane(1.0f, 0.0f, 0.0f, 2.0f), 0.0f));
    plane.SetOffset(-5.0f);
    EXPECT_EQ(plane.GetOffset(), -5.0f);
    EXPECT_EQ(plane.GetNormal(), mVec3(1.0f, 0.0f, 0.0f));
    // The offset is -5 at this point, so a normal copied together with a fourth component would
    // show it here.
    EXPECT_EQ(plane.GetNormal().pad, 0.0f) << "d must not leak into the normal's pad";
}

TEST(mPlaneTest, SphereSides)
{
    const mPlane ground(0.0f, 0.0f, 1.0f, 0.0f);
    struct Case {
        mSphere sphere;
        mVolume::mContainment expected;
    };
    // For this plane the distance is the centre's z. The sphere is inside from z >= radius and
    // outside from z < -radius, so touching from the front is inside but touching from behind
    // still intersects. A radius of zero or less is outside wherever the centre lies.
    const std::vector<Case> cases = {
        { mSphere(mVec3(0.0f, 0.0f, 2.0f), 1.0f), mVolume::mContainment_Inside },
        { mSphere(mVec3(3.0f, 0.0f, 1.0f), 1.0f), mVolume::mContainment_Inside },  // touching from the front
        { mSphere(mVec3(0.0f, 0.0f, 0.5f), 1.0f), mVolume::mContainment_Intersecting },
        { mSphere(mVec3(0.0f, 0.0f, -1.0f), 1.0f), mVolume::mContainment_Intersecting },  // touching from behind
        { mSphere(mVec3(0.0f, 0.0f, -1.5f), 1.0f), mVolume::mContainment_Outside },
        { mSphere(mVec3(0.0f, 0.0f, 5.0f), 0.0f), mVolume::mContainment_Outside },  // empty
        { mSphere(mVec3(0.0f, 0.0f, 5.0f), -1.0f), mVolume::mContainment_Outside },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ground.Contains(c.sphere), c.expected);
    }
}

TEST(mPlaneTest, BoxSidesUseTheNearestAndFarthestCorners)
{
    struct Case {
        mPlane plane;
        mBox box;
        mVolume::mContainment expected;
    };
    mBox empty;
    empty.SetEmpty();
    const mPlane above(0.0f, 0.0f, 1.0f, 1.0f);
    const mPlane leftOfOne(-1.0f, 0.0f, 0.0f, -1.0f);  // x ≤ 1
    const mPlane diagonal(kRootHalf, -kRootHalf, 0.0f, 0.0f);  // x ≥ y
    // The nearest corner decides inside and the farthest decides outside, chosen per axis by the
    // sign of the normal. For the diagonal plane and the box from (2, 0) to (3, 1), the nearest
    // corner is (2, 1) with distance 0.707, so the box is inside. A box whose nearest corner lies
    // on the plane is inside; one that only reaches the plane with its farthest corner intersects.
    const std::vector<Case> cases = {
        { above, mBox(mVec3(0.0f), mVec3(2.0f)), mVolume::mContainment_Intersecting },
        { above, mBox(mVec3(0.0f, 0.0f, 1.0f), mVec3(2.0f, 2.0f, 3.0f)), mVolume::mContainment_Inside },
        { above, mBox(mVec3(0.0f, 0.0f, -2.0f), mVec3(2.0f, 2.0f, 0.5f)), mVolume::mContainment_Outside },
        { above, mBox(mVec3(0.0f, 0.0f, -1.0f), mVec3(2.0f, 2.0f, 1.0f)), mVolume::mContainment_Intersecting },
        { above, empty, mVolume::mContainment_Outside },
        { leftOfOne, mBox(mVec3(-3.0f, 0.0f, 0.0f), mVec3(-2.0f, 1.0f, 1.0f)), mVolume::mContainment_Inside },
        { leftOfOne, mBox(mVec3(0.0f, 0.0f, 0.0f), mVec3(2.0f, 1.0f, 1.0f)), mVolume::mContainment_Intersecting },
        { leftOfOne, mBox(mVec3(1.5f, 0.0f, 0.0f), mVec3(2.0f, 1.0f, 1.0f)), mVolume::mContainment_Outside },
        { diagonal, mBox(mVec3(2.0f, 0.0f, 0.0f), mVec3(3.0f, 1.0f, 1.0f)), mVolume::mContainment_Inside },
        { diagonal, mBox(mVec3(0.0f, 0.0f, 0.0f), mVec3(1.0f, 1.0f, 1.0f)), mVolume::mContainment_Intersecting },
        { diagonal, mBox(mVec3(0.0f, 2.0f, 0.0f), mVec3(1.0f, 3.0f, 1.0f)), mVolume::mContainment_Outside },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.plane.Contains(c.box), c.expected);
    }
}

TEST(mPlaneTest, OrientationIsTheDominantAxisWithItsSign)
{
    struct Case {
        mVec3 normal;
        mPlane::mPlaneType expected;
    };
    // The largest absolute component picks the axis and ties go to the earlier one, x before y
    // before z. The sign is positive only for a component above zero, which is why the zero normal
    // ends up as negative x.
    const std::vector<Case> cases = {
        { mVec3(0.6f, 0.6f, 0.5f), mPlane::mPlaneType_PosX },   // x wins the tie with y
        { mVec3(0.0f, 0.0f, -1.0f), mPlane::mPlaneType_NegZ },
        { mVec3(0.0f, 0.0f, 0.0f), mPlane::mPlaneType_NegX },   // the zero normal
        { mVec3(0.0f, -1.0f, 0.0f), mPlane::mPlaneType_NegY },
        { mVec3(0.2f, 0.7f, -0.7f), mPlane::mPlaneType_PosY },  // y wins the tie with z
        { mVec3(-0.5f, 0.5f, 0.5f), mPlane::mPlaneType_NegX },
        { mVec3(0.1f, -0.2f, 0.9f), mPlane::mPlaneType_PosZ },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mPlane(c.normal, 1.0f).GetOrientation(), c.expected);
    }
}

TEST(mPlaneTest, CenterAddsTheNearestPointToTheOrigin)
{
    const mPlane plane(0.0f, 0.0f, 1.0f, 3.0f);
    mVec3 point = mVec3::Zero();
    // The result is added to what the argument already holds, so the caller must initialise it.
    // Starting from zero gives normal * offset, the plane's point nearest the origin.
    plane.GetCenter(&point);
    EXPECT_EQ(point, mVec3(0.0f, 0.0f, 3.0f));
    point.Set(1.0f, 2.0f, 0.0f);
    plane.GetCenter(&point);
    // The starting value (1, 2, 0) plus (0, 0, 3) gives (1, 2, 3).
    EXPECT_EQ(point, mVec3(1.0f, 2.0f, 3.0f));
}

TEST(mPlaneTest, MirrorReflectsAcrossThePlane)
{
    mOCS mirror;
    mPlane(0.0f, 0.0f, 1.0f, 2.0f).GetMirrorMatrix(&mirror);
    mVec3 p;
    p.Xform(mVec3(1.0f, 2.0f, 5.0f), mirror);
    // The point lies 3 above the plane z = 2 and lands 3 below it, at z = -1.
    EXPECT_TRUE(Near(p, mVec3(1.0f, 2.0f, -1.0f), 1e-6f));

    mTestRandom random(41);
    for (int i = 0; i < 20; ++i) {
        const mPlane plane(random.UnitVector(), random.Uniform(-10.0f, 10.0f));
        plane.GetMirrorMatrix(&mirror);
        // A reflection reverses handedness, so the determinant is -1 where a rotation would have
        // 1.
        EXPECT_NEAR(mirror.basis.GetDeterminant(), -1.0f, 1e-5f);
        const mVec3 q = random.Vector(20.0f);
        mVec3 image;
        image.Xform(q, mirror);
        // The image lies equally far on the other side; applying the mirror again below must bring
        // back the starting point.
        EXPECT_NEAR(plane.Distance(image), -plane.Distance(q), 1e-4f);
        mVec3 back;
        back.Xform(image, mirror);
        EXPECT_TRUE(Near(back, q, 1e-4f));
    }
}

TEST(mPlaneTest, ScaleFollowsTheScaledSpace)
{
    mPlane plane(1.0f, 0.0f, 0.0f, 2.0f);  // x = 2
    plane.Scale(mVec3(2.0f, 1.0f, 1.0f));
    // Doubling x moves the plane x = 2 to x = 4 while the normal stays at unit length.
    EXPECT_TRUE(Near(plane, mPlane(1.0f, 0.0f, 0.0f, 4.0f), 1e-6f));

    // A plane through three points, scaled, is the plane through the scaled points.
    const mVec3 scale(2.0f, 0.5f, 3.0f);
    mVec3 points[3] = { mVec3(1.0f, 0.0f, 2.0f), mVec3(0.0f, 3.0f, 1.0f), mVec3(2.0f, 1.0f, -1.0f) };
    mPlane scaled;
    scaled.Set(points);
    // This plane is built from the unscaled points, so it has to be finished before the loop below
    // changes them in place.
    scaled.Scale(scale);
    for (mVec3& p : points) {
        p.CompMult(scale);
    }
    mPlane expected;
    // The factors are all positive, so the scaled points keep their winding and the normal faces
    // the same side. A mirroring scale would make the plane built from points face the other way.
    expected.Set(points);
    EXPECT_TRUE(Near(scaled, expected, 1e-5f));

    // A zero normal cannot be normalised again after scaling, so the plane must come back
    // unchanged, offset included.
    mPlane degenerate(0.0f, 0.0f, 0.0f, 2.0f);
    degenerate.Scale(scale);
    EXPECT_TRUE(Near(degenerate, mPlane(0.0f, 0.0f, 0.0f, 2.0f), 0.0f));
}

TEST(mPlaneTest, FrameTransformsCarryPointsOnThePlaneAlong)
{
    mOCS raised = mOCS::Identity();
    raised.origin.Set(0.0f, 0.0f, 5.0f);
    mPlane plane;
    plane.Xform(mPlane(0.0f, 0.0f, 1.0f, 1.0f), raised);
    // Raising the frame by 5 moves the plane z = 1 to z = 6. The inverse call below uses the plane
    // as both operand and result and must return to offset 1.
    EXPECT_TRUE(Near(plane, mPlane(0.0f, 0.0f, 1.0f, 6.0f), 0.0f));
    plane.XformInv(plane, raised);
    EXPECT_TRUE(Near(plane, mPlane(0.0f, 0.0f, 1.0f, 1.0f), 0.0f));

    mTestRandom random(43);
    for (int i = 0; i < 30; ++i) {
        // The basis is a pure rotation. That is what allows the distance to be compared before and
        // after; a scaled frame would change it.
        const mOCS frame(random.Vector(30.0f), random.Rotation());
        const mPlane local(random.UnitVector(), random.Uniform(-10.0f, 10.0f));
        const mVec3 p = random.Vector(20.0f);
        mVec3 there;
        there.Xform(p, frame);
        mPlane world;
        world.Xform(local, frame);
        EXPECT_NEAR(world.Distance(there), local.Distance(p), 1e-3f);
        mPlane back;
        back.XformInv(world, frame);
        EXPECT_TRUE(Near(back, local, 1e-4f));
    }
}

TEST(mPlaneTest, IntersectionOfThreePlanes)
{
    mVec3 point(9.0f, 9.0f, 9.0f);
    EXPECT_TRUE(mPlane::Intersection(mPlane(1.0f, 0.0f, 0.0f, 1.0f), mPlane(0.0f, 1.0f, 0.0f, 2.0f),
                                     mPlane(0.0f, 0.0f, 1.0f, 3.0f), &point));
    // Three axis-aligned planes meet where each offset gives one coordinate, so the point is (1,
    // 2, 3).
    EXPECT_EQ(point, mVec3(1.0f, 2.0f, 3.0f));

    // Two parallel planes, or a zero normal, leave the output alone.
    const mVec3 untouched(9.0f, 9.0f, 9.0f);
    // One check after both failing calls is enough, because a write by either of them would
    // replace the 9s.
    point = untouched;
    EXPECT_FALSE(mPlane::Intersection(mPlane(0.0f, 0.0f, 1.0f, 1.0f), mPlane(0.0f, 0.0f, 1.0f, 3.0f),
                                      mPlane(1.0f, 0.0f, 0.0f, 3.0f), &point));
    EXPECT_FALSE(mPlane::Intersection(mPlane(0.0f, 0.0f, 0.0f, 0.0f), mPlane(0.0f, 1.0f, 0.0f, 3.0f),
                                      mPlane(1.0f, 0.0f, 0.0f, 3.0f), &point));
    EXPECT_EQ(point, untouched);

    mTestRandom random(47);
    for (int i = 0; i < 20; ++i) {
        const mVec3 common = random.Vector(10.0f);
        mPlane planes[3];
        for (mPlane& plane : planes) {
            const mVec3 normal = random.UnitVector();
            // Setting the offset to normal . common puts the plane through the common point, so
            // the right intersection is known in advance.
            plane.Set(normal, normal.Dot(common));
        }
        mVec3 across;
        across.Cross(planes[1].GetNormal(), planes[2].GetNormal());
        // The triple product of the unit normals is the determinant of the system. Near zero,
        // rounding errors in the offsets grow too large for the tolerance below, so such a draw is
        // skipped and fewer than 20 systems may be checked.
        if (std::fabs(planes[0].GetNormal().Dot(across)) < 0.1f) {
            continue;  // well conditioned systems only
        }
        ASSERT_TRUE(mPlane::Intersection(planes[0], planes[1], planes[2], &point));
        EXPECT_TRUE(Near(point, common, 1e-3f));
    }
}

TEST(mPlaneTest, OrderIsLexicographicOnOffsetThenNormal)
{
    struct Case {
        mPlane a;
        mPlane b;
        bool less;
    };
    // After the offset, x, y and z are compared in turn, and the first difference settles the
    // order. Equal planes are not less than each other, as the strict ordering expected by
    // standard sorting and ordered containers requires.
    const std::vector<Case> cases = {
        { mPlane(9.0f, 9.0f, 9.0f, 1.0f), mPlane(0.0f, 0.0f, 0.0f, 2.0f), true },  // d decides first
        { mPlane(0.0f, 0.0f, 0.0f, 2.0f), mPlane(9.0f, 9.0f, 9.0f, 1.0f), false },
        { mPlane(1.0f, 9.0f, 9.0f, 1.0f), mPlane(2.0f, 0.0f, 0.0f, 1.0f), true },
        { mPlane(1.0f, 1.0f, 9.0f, 1.0f), mPlane(1.0f, 2.0f, 0.0f, 1.0f), true },
        { mPlane(1.0f, 1.0f, 1.0f, 1.0f), mPlane(1.0f, 1.0f, 2.0f, 1.0f), true },
        { mPlane(1.0f, 1.0f, 2.0f, 1.0f), mPlane(1.0f, 1.0f, 1.0f, 1.0f), false },
        { mPlane(1.0f, 1.0f, 1.0f, 1.0f), mPlane(1.0f, 1.0f, 1.0f, 1.0f), false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a < c.b, c.less);
    }
}
