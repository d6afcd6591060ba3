/*
 * Fixes the rules of an axis-aligned box kept as a min and a max corner: the bounds count as
 * inside, emptiness means inverted bounds, and Scale and Clamp take inverted bounds as they come.
 * An emptied box is the starting value that Extend grows from, and the transform test uses that
 * path to rebuild the bounds of eight carried corners as its reference.
 */
#include "mTestSupport.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

const mBox kUnitCube(mVec3(0.0f), mVec3(1.0f));

mBox EmptyBox()
{
    mBox b;
    b.SetEmpty();
    return b;
}

} // namespace

TEST(mBoxTest, EmptyOnlyWhenInvertedOnEveryAxis)
{
    const mBox empty = EmptyBox();
    EXPECT_TRUE(empty.IsEmpty());
    for (int axis = 0; axis < 3; ++axis) {
        // The bits are those of FLT_MAX and, for the max, -FLT_MAX. Both are finite, and the first
        // point given to Extend replaces them on every axis.
        EXPECT_EQ(std::bit_cast<uint32_t>(empty.GetMin(axis)), 0x7F7FFFFFu);
        EXPECT_EQ(std::bit_cast<uint32_t>(empty.GetMax(axis)), 0xFF7FFFFFu);
    }
    struct Case {
        mBox box;
        bool empty;
    };
    // A single axis with min <= max is enough to make a box count as not empty, even when another
    // axis is inverted and no point can lie in it.
    const std::vector<Case> cases = {
        { mBox(mVec3(1.0f), mVec3(0.0f)), true },
        { mBox(mVec3(1.0f, 1.0f, 0.0f), mVec3(0.0f)), false },  // flat on z
        { mBox(mVec3(1.0f, 0.0f, 0.0f), mVec3(0.0f, 1.0f, 1.0f)), false },
        { mBox(mVec3(0.0f), mVec3(0.0f)), false },  // a point
        { kUnitCube, false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.box.IsEmpty(), c.empty) << ::testing::PrintToString(c.box);
    }
}

TEST(mBoxTest, MeasuresCornersAndNearFarCorners)
{
    const mBox box(mVec3(-1.0f, 0.0f, 2.0f), mVec3(1.0f, 4.0f, 6.0f));
    mVec3 v;
    box.GetCenter(&v);
    EXPECT_EQ(v, mVec3(0.0f, 2.0f, 4.0f));
    box.GetSize(&v);
    EXPECT_EQ(v, mVec3(2.0f, 4.0f, 4.0f));
    EXPECT_FLOAT_EQ(box.GetRadius(), 3.0f);
    EXPECT_FLOAT_EQ(box.GetRadiusSq(), 9.0f);

    mVec3 corners[8];
    box.GetCorners(corners);
    // The index holds one bit per axis: 4 selects the max in x, 2 in y and 1 in z. Corner 6 = 4 +
    // 2 thus has max x, max y and min z.
    EXPECT_EQ(corners[0], box.min);
    EXPECT_EQ(corners[7], box.max);
    EXPECT_EQ(corners[4], mVec3(1.0f, 0.0f, 2.0f));
    EXPECT_EQ(corners[2], mVec3(-1.0f, 4.0f, 2.0f));
    EXPECT_EQ(corners[1], mVec3(-1.0f, 0.0f, 6.0f));
    EXPECT_EQ(corners[6], mVec3(1.0f, 4.0f, 2.0f));

    mVec3 nearCorner;
    mVec3 farCorner;
    // Near is the corner lowest along the plane normal. For (0.5, -0.5, 0) it takes min x and max
    // y, giving -0.5 - 2 = -2.5, while the far corner gives 0.5 - 0 = 0.5.
    box.GetNearFarCorners(mPlane(0.5f, -0.5f, 0.0f, 0.0f), &nearCorner, &farCorner);
    EXPECT_EQ(nearCorner, mVec3(-1.0f, 4.0f, 2.0f));  // a zero component counts as positive
    EXPECT_EQ(farCorner, mVec3(1.0f, 0.0f, 6.0f));
    EXPECT_EQ(nearCorner.pad, 0.0f);
    box.GetNearFarCorners(mPlane(-1.0f, 0.0f, -1.0f, 0.0f), &nearCorner, &farCorner);
    EXPECT_EQ(nearCorner, mVec3(1.0f, 0.0f, 6.0f));
    EXPECT_EQ(farCorner, mVec3(-1.0f, 4.0f, 2.0f));
}

TEST(mBoxTest, ExtendByPointsBoxesAndStridedArrays)
{
    mBox box = EmptyBox();
    box.Extend(mVec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(box, mBox(mVec3(1.0f, 2.0f, 3.0f), mVec3(1.0f, 2.0f, 3.0f)));
    box.Extend(mVec3(-1.0f, 5.0f, 3.0f));
    EXPECT_EQ(box, mBox(mVec3(-1.0f, 2.0f, 3.0f), mVec3(1.0f, 5.0f, 3.0f)));

    mBox copy = EmptyBox();
    copy.Extend(kUnitCube);
    EXPECT_EQ(copy, kUnitCube);
    copy.Extend(EmptyBox());
    EXPECT_EQ(copy, kUnitCube);
    copy.Extend(mBox(mVec3(-2.0f, 0.5f, 0.5f), mVec3(0.5f, 0.5f, 3.0f)));
    EXPECT_EQ(copy, mBox(mVec3(-2.0f, 0.0f, 0.0f), mVec3(1.0f, 1.0f, 3.0f)));

    // Positions packed at 12 bytes, as vertex buffers keep them: not 16-byte aligned.
    const float packed[] = { 1.0f, 1.0f, 1.0f, -2.0f, 0.0f, 4.0f, 0.0f, 3.0f, -1.0f };
    const mVec3* points = reinterpret_cast<const mVec3*>(packed);
    box = EmptyBox();
    // Counts of zero and below must leave the box untouched, so it is still empty here.
    box.Extend(0, points, 12);
    box.Extend(-3, points, 12);
    EXPECT_TRUE(box.IsEmpty());
    box.Extend(3, points, 12);
    EXPECT_EQ(box, mBox(mVec3(-2.0f, 0.0f, -1.0f), mVec3(1.0f, 3.0f, 4.0f)));
    EXPECT_EQ(box.min.pad, 0.0f);
    EXPECT_EQ(box.max.pad, 0.0f);
}

TEST(mBoxTest, GrowScaleAndSurround)
{
    mBox box = kUnitCube;
    box.Grow(mVec3(1.0f, 2.0f, 0.0f));
    EXPECT_EQ(box, mBox(mVec3(-1.0f, -2.0f, 0.0f), mVec3(2.0f, 3.0f, 1.0f)));
    box.Grow(kUnitCube, mVec3(0.5f));
    EXPECT_EQ(box, mBox(mVec3(-0.5f), mVec3(1.5f)));
    // The factor -1 turns z from -0.5..1.5 into 0.5..-1.5: the corners are scaled without being
    // swapped, so the box ends up inverted on z.
    box.Scale(mVec3(2.0f, 1.0f, -1.0f));
    EXPECT_EQ(box, mBox(mVec3(-1.0f, -0.5f, 0.5f), mVec3(3.0f, 1.5f, -1.5f)));  // about the origin, as it comes
    box.Scale(kUnitCube, mVec3(3.0f));
    EXPECT_EQ(box, mBox(mVec3(0.0f), mVec3(3.0f)));

    box.Surround(mSphere(mVec3(1.0f, 2.0f, 3.0f), 2.0f));
    EXPECT_EQ(box, mBox(mVec3(-1.0f, 0.0f, 1.0f), mVec3(3.0f, 4.0f, 5.0f)));
    // A sphere of radius 0 gives an empty box, not one holding the centre alone.
    box.Surround(mSphere(mVec3(1.0f, 2.0f, 3.0f), 0.0f));
    EXPECT_TRUE(box.IsEmpty());
}

TEST(mBoxTest, OverlapAndContainmentOfBoxes)
{
    struct Case {
        mBox other;
        bool intersect;
        mVolume::mContainment contains;
    };
    const std::vector<Case> cases = {
        { kUnitCube, true, mVolume::mContainment_Inside },
        { mBox(mVec3(0.25f), mVec3(0.75f)), true, mVolume::mContainment_Inside },
        { mBox(mVec3(1.0f, 0.0f, 0.0f), mVec3(2.0f, 1.0f, 1.0f)), true, mVolume::mContainment_Intersecting },  // face
        { mBox(mVec3(1.0f), mVec3(2.0f)), true, mVolume::mContainment_Intersecting },  // corner
        { mBox(mVec3(0.5f), mVec3(1.5f)), true, mVolume::mContainment_Intersecting },
        { mBox(mVec3(-1.0f), mVec3(2.0f)), true, mVolume::mContainment_Intersecting },  // around this one
        { mBox(mVec3(1.01f, 0.0f, 0.0f), mVec3(2.0f, 1.0f, 1.0f)), false, mVolume::mContainment_Outside },
        { mBox(mVec3(0.0f, 0.0f, -3.0f), mVec3(1.0f, 1.0f, -0.1f)), false, mVolume::mContainment_Outside },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kUnitCube.Intersect(c.other), c.intersect) << ::testing::PrintToString(c.other);
        // Overlap is symmetric, whereas Contains is not: the box around the cube overlaps it but
        // is only Intersecting, because it does not fit within.
        EXPECT_EQ(c.other.Intersect(kUnitCube), c.intersect);
        EXPECT_EQ(kUnitCube.Contains(c.other), c.contains) << ::testing::PrintToString(c.other);
    }
    const mBox beside(mVec3(3.0f, 0.5f, 0.5f), mVec3(4.0f, 2.0f, 2.0f));
    // With an axis given, only that axis is compared. The boxes are apart in x (0..1 against 3..4)
    // but share 0.5..1 in y and z.
    EXPECT_FALSE(kUnitCube.Intersect(beside, 0));
    EXPECT_TRUE(kUnitCube.Intersect(beside, 1));
    EXPECT_TRUE(kUnitCube.Intersect(beside, 2));
}

TEST(mBoxTest, ContainsPointsAndSpheres)
{
    EXPECT_EQ(kUnitCube.Contains(mVec3(0.5f)), mVolume::mContainment_Inside);
    EXPECT_EQ(kUnitCube.Contains(mVec3(1.0f, 0.0f, 1.0f)), mVolume::mContainment_Inside);  // bounds included
    EXPECT_EQ(kUnitCube.Contains(mVec3(1.0f, 0.0f, 1.001f)), mVolume::mContainment_Outside);

    struct Case {
        mSphere sphere;
        mVolume::mContainment expected;
    };
    // A centre outside is measured to the closest point of the box. From (2, 2, 0.5) that is (1,
    // 1, 0.5), sqrt(2) = 1.414 away, so 1.5 reaches it and 1.4 does not.
    const std::vector<Case> cases = {
        { mSphere(mVec3(0.5f), 100.0f), mVolume::mContainment_Inside },  // the centre decides
        { mSphere(mVec3(2.0f, 0.5f, 0.5f), 1.0f), mVolume::mContainment_Intersecting },
        { mSphere(mVec3(2.0f, 0.5f, 0.5f), 0.99f), mVolume::mContainment_Outside },
        { mSphere(mVec3(2.0f, 2.0f, 0.5f), 1.5f), mVolume::mContainment_Intersecting },  // near the edge
        { mSphere(mVec3(2.0f, 2.0f, 0.5f), 1.4f), mVolume::mContainment_Outside },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kUnitCube.Contains(c.sphere), c.expected) << ::testing::PrintToString(c.sphere);
    }
    // 1e30 squared overflows a float to infinity, so comparing squared distances alone could not
    // place this sphere.
    EXPECT_EQ(EmptyBox().Contains(mSphere(mVec3(0.0f), 1e30f)), mVolume::mContainment_Outside);

    // An emptied sphere (radius -1) must not reach a unit past its centre.
    mSphere empty(mVec3(1.5f, 0.5f, 0.5f), 1.0f);
    empty.SetEmpty();
    // Squaring the radius would lose its sign: (-1)² = 1 exceeds the squared gap 0.5² = 0.25.
    EXPECT_EQ(kUnitCube.Contains(empty), mVolume::mContainment_Outside);
}

TEST(mBoxTest, ClampRaisesThenLowers)
{
    mVec3 out;
    kUnitCube.Clamp(mVec3(-1.0f, 0.5f, 7.0f), &out);
    EXPECT_EQ(out, mVec3(0.0f, 0.5f, 1.0f));
    kUnitCube.Clamp(mVec3(0.25f), &out);
    EXPECT_EQ(out, mVec3(0.25f));
    mBox inverted(mVec3(1.0f, 0.0f, 0.0f), mVec3(0.0f, 1.0f, 1.0f));
    // x = 0.5 is raised to the min 1 and then lowered to the max 0.
    inverted.Clamp(mVec3(0.5f), &out);
    EXPECT_EQ(out.x, 0.0f) << "the max is applied last";
}

TEST(mBoxTest, FrameTransformGivesTightBounds)
{
    mBasis turned;
    turned.SetH(90.0f);
    const mOCS quarter(mVec3(10.0f, 0.0f, 0.0f), turned);
    mBox box;
    // The quarter turn sends +X to +Y and +Y to -X, so x becomes 10 - y, spanning 8..10, and y
    // becomes the old x, spanning 0..1.
    box.Xform(mBox(mVec3(0.0f), mVec3(1.0f, 2.0f, 3.0f)), quarter);
    EXPECT_TRUE(Near(box, mBox(mVec3(8.0f, 0.0f, 0.0f), mVec3(10.0f, 1.0f, 3.0f)), 1e-6f));

    turned.SetH(45.0f);
    const mOCS eighth(mVec3::Zero(), turned);
    box.Xform(mBox(mVec3(-1.0f), mVec3(1.0f)), eighth);
    // Each half extent is |cos 45°| + |sin 45°| = sqrt(2).
    const float root2 = std::sqrt(2.0f);
    EXPECT_TRUE(Near(box, mBox(mVec3(-root2, -root2, -1.0f), mVec3(root2, root2, 1.0f)), 1e-6f));

    box.Xform(EmptyBox(), quarter);
    EXPECT_TRUE(box.IsEmpty());
    box.XformInv(EmptyBox(), quarter);
    EXPECT_TRUE(box.IsEmpty());

    mTestRandom random(59);
    for (int i = 0; i < 30; ++i) {
        const mOCS frame(random.Vector(30.0f), random.Rotation());
        const mVec3 a = random.Vector(5.0f);
        mBox local(a, a);
        local.Extend(random.Vector(5.0f));
        mVec3 corners[8];
        local.GetCorners(corners);

        mBox world = local;
        world.Xform(world, frame);
        mBox fromCorners = EmptyBox();
        for (const mVec3& corner : corners) {
            mVec3 there;
            there.Xform(corner, frame);
            fromCorners.Extend(there);
        }
        EXPECT_TRUE(Near(world, fromCorners, 1e-4f)) << "the bounds of the carried corners";

        mBox back;
        back.XformInv(world, frame);
        // Bounds taken around turned bounds do not shrink, so local fits inside; the small margin
        // covers rounding where they happen to be tight.
        back.Grow(mVec3(1e-3f));
        EXPECT_EQ(back.Contains(local), mVolume::mContainment_Inside);
        back.XformInv(fromCorners, mOCS::Identity());
        EXPECT_EQ(back, fromCorners);
    }
}
