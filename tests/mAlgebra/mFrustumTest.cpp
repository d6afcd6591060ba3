/*
 * Tests a view frustum of six planes: setting it from angles or extents and reading it back,
 * finding its corners, carrying it into the world, and culling boxes and spheres with it. In
 * camera space X is right, Y is forward and Z is up, and the plane normals point into the view.
 * Clip takes a mask of planes already known to contain the volume, skips those, and returns the
 * mask with newly passed planes added, or 0 once the volume is outside one. Most culling cases are
 * written in camera space and moved to the world by the same camera as the frustum.
 */
#include "mAlgebra/mFrustum.h"

#include "mTestSupport.h"

#include <cmath>
#include <vector>

namespace {

// The marker is bit 6, just above the plane bits 0 to 5. It keeps the mask of a volume that
// crosses all six planes at 64, distinct from the 0 that means outside. With every plane passed
// the mask is 64 + 63 = 127.
constexpr unsigned int kStarted = 64;   // the marker culling starts with
constexpr unsigned int kAllInside = 127;

// A camera at (10, 0, 0) facing -X (heading 90), Z up: its right is world +Y. The
// camera-space point (x, y, z) lies at (10 - y, x, z) in the world.
mOCS Camera()
{
    mBasis facing;
    facing.SetH(90.0f);
    return mOCS(mVec3(10.0f, 0.0f, 0.0f), facing);
}

// A 90° by 90° view from 1 to 100 units, carried into the world by Camera().
mFrustum WorldFrustum()
{
    mFrustum local;
    local.SetFOV(90.0f, 90.0f, 1.0f, 100.0f);
    mFrustum world;
    world.Xform(local, Camera());
    return world;
}

// The world box of the camera-space box from lo to hi.
mBox WorldBox(const mVec3& lo, const mVec3& hi)
{
    // A quarter turn carries axes onto axes, so the world box covers the same space as the
    // camera-space one and the expected masks carry over.
    mBox box;
    box.Xform(mBox(lo, hi), Camera());
    return box;
}

// The enum value of a plane is its bit position in the clip mask, so reordering the enum changes
// what a stored mask means.
unsigned int PlaneBit(int plane)
{
    return 1u << plane;
}

} // namespace

TEST(mFrustumTest, FieldOfViewSetsTheSidePlanesAndReadsBack)
{
    mFrustum frustum;
    frustum.SetFOV(90.0f, 60.0f, 2.0f, 50.0f);
    // This is sqrt(0.5), about 0.7071: both components of a unit normal at 45°, half of the 90°
    // horizontal angle.
    const float root2 = std::sqrt(0.5f);
    EXPECT_TRUE(Near(frustum[mFrustum::mFrustumPlane_Left], mPlane(root2, root2, 0.0f, 0.0f), 1e-6f));
    EXPECT_TRUE(Near(frustum[mFrustum::mFrustumPlane_Right], mPlane(-root2, root2, 0.0f, 0.0f), 1e-6f));
    // Half of 60° is 30°, so the normal is made of sin 30° = 0.5 and cos 30° = 0.866. The side
    // planes pass through the camera, hence their offset of 0.
    EXPECT_TRUE(Near(frustum[mFrustum::mFrustumPlane_Top], mPlane(0.0f, 0.5f, -0.8660254f, 0.0f), 1e-6f));
    EXPECT_TRUE(Near(frustum[mFrustum::mFrustumPlane_Bottom], mPlane(0.0f, 0.5f, 0.8660254f, 0.0f), 1e-6f));
    EXPECT_TRUE(Near(frustum[mFrustum::mFrustumPlane_Near], mPlane(0.0f, 1.0f, 0.0f, 2.0f), 0.0f));
    // The offset is the dot product of the normal with a point on the plane. The far normal points
    // back at the camera, so at y = 50 the offset is -50.
    EXPECT_TRUE(Near(frustum[mFrustum::mFrustumPlane_Far], mPlane(0.0f, -1.0f, 0.0f, -50.0f), 0.0f));
    float h;
    float v;
    frustum.GetFOV(&h, &v);
    EXPECT_NEAR(h, 90.0f, 1e-4f);
    EXPECT_NEAR(v, 60.0f, 1e-4f);
    EXPECT_FALSE(frustum.IsOrtho());

    // The two-angle form leaves near and far alone.
    frustum.SetFOV(40.0f, 30.0f);
    EXPECT_EQ(frustum[mFrustum::mFrustumPlane_Near].GetOffset(), 2.0f);
    EXPECT_EQ(frustum[mFrustum::mFrustumPlane_Far].GetOffset(), -50.0f);
    frustum.GetFOV(&h, &v);
    EXPECT_NEAR(h, 40.0f, 1e-4f);
    EXPECT_NEAR(v, 30.0f, 1e-4f);
}

TEST(mFrustumTest, PerspectiveAndOrthoReadBackTheirValues)
{
    mFrustum frustum;
    // The arguments are near, far, left, right, top and bottom, with the extents measured on the
    // near plane. A half width of 1 at distance 1 gives 2 * atan(1) = 90°, and a half height of
    // 0.5 gives about 53.13°.
    frustum.SetPerspective(1.0f, 100.0f, -1.0f, 1.0f, 0.5f, -0.5f);
    float values[6];
    frustum.GetPerspective(&values[0], &values[1], &values[2], &values[3], &values[4], &values[5]);
    const float perspective[6] = { 1.0f, 100.0f, -1.0f, 1.0f, 0.5f, -0.5f };
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(values[i], perspective[i], 1e-6f) << "value " << i;
    }
    EXPECT_FALSE(frustum.IsOrtho());
    float h;
    float v;
    frustum.GetFOV(&h, &v);
    EXPECT_NEAR(h, 90.0f, 1e-4f);
    EXPECT_NEAR(v, 2.0f * std::atan(0.5f) * 57.2957795f, 1e-4f);

    frustum.SetOrtho(1.0f, 10.0f, -2.0f, 2.0f, 1.0f, -1.0f);
    EXPECT_TRUE(frustum.IsOrtho());
    frustum.GetOrtho(&values[0], &values[1], &values[2], &values[3], &values[4], &values[5]);
    const float ortho[6] = { 1.0f, 10.0f, -2.0f, 2.0f, 1.0f, -1.0f };
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(values[i], ortho[i]) << "value " << i;
    }
    float width;
    float height;
    // Width is right minus left, 2 - (-2) = 4, and height is top minus bottom, 1 - (-1) = 2.
    frustum.GetOrthoWidthHeight(&width, &height);
    EXPECT_EQ(width, 4.0f);
    EXPECT_EQ(height, 2.0f);
}

TEST(mFrustumTest, CornersAreTheMeetingPointsOfThreePlanes)
{
    mFrustum frustum;
    frustum.SetOrtho(1.0f, 10.0f, -2.0f, 2.0f, 1.0f, -1.0f);
    mVec3 corners[8];
    frustum.GetCorners(corners);
    // The corner index is made of three bits: 1 selects right over left, 2 top over bottom and 4
    // far over near. Corner 0 is left, bottom, near and corner 7 is right, top, far.
    EXPECT_TRUE(Near(corners[0], mVec3(-2.0f, 1.0f, -1.0f), 1e-6f));
    EXPECT_TRUE(Near(corners[7], mVec3(2.0f, 10.0f, 1.0f), 1e-6f));
    EXPECT_TRUE(Near(corners[1], mVec3(2.0f, 1.0f, -1.0f), 1e-6f));   // right
    EXPECT_TRUE(Near(corners[2], mVec3(-2.0f, 1.0f, 1.0f), 1e-6f));   // top
    EXPECT_TRUE(Near(corners[4], mVec3(-2.0f, 10.0f, -1.0f), 1e-6f)); // far

    frustum.SetFOV(90.0f, 90.0f, 1.0f, 10.0f);
    frustum.GetCorners(corners);
    EXPECT_TRUE(Near(corners[0], mVec3(-1.0f, 1.0f, -1.0f), 1e-5f));
    EXPECT_TRUE(Near(corners[7], mVec3(10.0f, 10.0f, 10.0f), 1e-4f));
    // The near corner (-1, 1, -1) lies sqrt(1 + 1 + 1) from the camera.
    EXPECT_NEAR(frustum.GetNearCornerDistance(), std::sqrt(3.0f), 1e-5f);

    // In the world the corners are the camera-space ones carried by the camera.
    mFrustum world;
    world.Xform(frustum, Camera());
    mVec3 worldCorners[8];
    world.GetCorners(worldCorners);
    for (int i = 0; i < 8; ++i) {
        mVec3 expected;
        expected.Xform(corners[i], Camera());
        EXPECT_TRUE(Near(worldCorners[i], expected, 1e-4f)) << "corner " << i;
    }
    mFrustum back;
    // Going back with the same frame must restore each plane, normal and offset alike.
    back.XformInv(world, Camera());
    for (int i = 0; i < mFrustum::mFrustumPlane_Count; ++i) {
        EXPECT_TRUE(Near(back[i], frustum[i], 1e-5f)) << "plane " << i;
    }
}

TEST(mFrustumTest, DegenerateSetUpGivesFiniteFallbacks)
{
    // At 180° the side planes turn parallel to the near plane and no corner exists.
    mFrustum flat;
    flat.SetFOV(180.0f, 180.0f, 1.0f, 10.0f);
    mVec3 corners[8];
    flat.GetCorners(corners);
    for (const mVec3& corner : corners) {
        EXPECT_TRUE(IsFinite(corner));
    }
    EXPECT_TRUE(std::isfinite(flat.GetNearCornerDistance()));

    // Zero extents give zero-length side normals, kept as they are.
    mFrustum point;
    point.SetPerspective(0.0f, 10.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    for (int i = mFrustum::mFrustumPlane_Left; i <= mFrustum::mFrustumPlane_Bottom; ++i) {
        EXPECT_EQ(point[i].GetNormal(), mVec3::Zero());
        EXPECT_EQ(point[i].GetOffset(), 0.0f);
    }
    point.GetCorners(corners);
    for (const mVec3& corner : corners) {
        // Planes with zero normals have no single meeting point, so each corner falls back to the
        // origin.
        EXPECT_EQ(corner, mVec3::Zero());
    }

    // A near distance of 0 puts the near plane through the apex: every extent on it
    // is 0, not 0/0.
    mFrustum apex;
    apex.SetPerspective(0.0f, 10.0f, -1.0f, 1.0f, 1.0f, -1.0f);
    float values[6];
    apex.GetPerspective(&values[0], &values[1], &values[2], &values[3], &values[4], &values[5]);
    EXPECT_EQ(values[1], 10.0f);
    // The far distance, index 1, is read back unchanged. The other five are 0: the near distance
    // itself and the four extents measured at it.
    for (int i : { 0, 2, 3, 4, 5 }) {
        EXPECT_EQ(values[i], 0.0f) << "value " << i;
    }
    float h;
    float v;
    mFrustum wide;
    // 400° and -30° are no usable view angles, so the test asks only for finite results and not
    // for particular values.
    wide.SetFOV(400.0f, -30.0f, 1.0f, 10.0f);
    wide.GetFOV(&h, &v);
    EXPECT_TRUE(std::isfinite(h) && std::isfinite(v));
}

TEST(mFrustumTest, ClipBoxesOfAKnownCamera)
{
    const mFrustum frustum = WorldFrustum();
    struct Case {
        const char* what;
        mBox box;
        unsigned int mask;
        unsigned int expected;
    };
    // With 90° angles the side planes are x = ±y and z = ±y, so at y = 20 a box from x = -21 to
    // -19 crosses the left one. The box straddling near and bottom touches the left and right
    // planes at x = ±0.5, y = 0.5, and touching still counts as inside. Without the marker a box
    // wholly inside yields 63, the six plane bits alone.
    const std::vector<Case> cases = {
        { "wholly inside", WorldBox(mVec3(-1.0f, 49.0f, -1.0f), mVec3(1.0f, 51.0f, 1.0f)), kStarted, kAllInside },
        { "straddling the left plane", WorldBox(mVec3(-21.0f, 19.0f, -1.0f), mVec3(-19.0f, 21.0f, 1.0f)), kStarted,
          kAllInside & ~PlaneBit(mFrustum::mFrustumPlane_Left) },
        { "straddling near and bottom", WorldBox(mVec3(-0.5f, 0.5f, -3.0f), mVec3(0.5f, 2.0f, 0.0f)), kStarted,
          kAllInside & ~PlaneBit(mFrustum::mFrustumPlane_Near) & ~PlaneBit(mFrustum::mFrustumPlane_Bottom) },
        { "behind the camera", WorldBox(mVec3(-1.0f, -11.0f, -1.0f), mVec3(1.0f, -9.0f, 1.0f)), kStarted, 0 },
        { "beyond the far plane", WorldBox(mVec3(-1.0f, 149.0f, -1.0f), mVec3(1.0f, 151.0f, 1.0f)), kStarted, 0 },
        { "off to the right", WorldBox(mVec3(99.0f, 9.0f, -1.0f), mVec3(101.0f, 11.0f, 1.0f)), kStarted, 0 },
        { "around the whole frustum", mBox(mVec3(-1000.0f), mVec3(1000.0f)), kStarted, kStarted },
        // A plane whose bit is already set is not tested again: the parent's mask
        // says this box lies in front of the near plane.
        { "before the near plane", WorldBox(mVec3(-0.1f, 0.2f, -0.1f), mVec3(0.1f, 0.8f, 0.1f)), kStarted, 0 },
        { "before the near plane, near passed", WorldBox(mVec3(-0.1f, 0.2f, -0.1f), mVec3(0.1f, 0.8f, 0.1f)),
          kStarted | PlaneBit(mFrustum::mFrustumPlane_Near), kAllInside },
        { "no marker", WorldBox(mVec3(-1.0f, 49.0f, -1.0f), mVec3(1.0f, 51.0f, 1.0f)), 0, 63 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(frustum.Clip(c.box, c.mask), c.expected) << c.what;
    }
    // With all plane bits set nothing is left to test, so even a box reaching far outside the
    // frustum gets its mask back unchanged.
    EXPECT_EQ(frustum.Clip(mBox(mVec3(-1000.0f), mVec3(1000.0f)), kAllInside), kAllInside);
}

TEST(mFrustumTest, ClipAndCullSpheres)
{
    const mFrustum frustum = WorldFrustum();
    struct Case {
        const char* what;
        mVec3 cameraCentre;
        float radius;
        unsigned int clip;
        bool outside;
        bool outsideSides;
    };
    // outsideSides is the result with near and far left out, so the sphere beyond the far plane is
    // not outside by that measure. The one behind the camera is: its centre at y = -0.5 lies 0.5 *
    // 0.7071 = 0.35 behind each side plane, more than its radius of 0.1.
    const std::vector<Case> cases = {
        { "wholly inside", mVec3(0.0f, 50.0f, 0.0f), 2.0f, kAllInside, false, false },
        { "straddling the top plane", mVec3(0.0f, 20.0f, 20.0f), 2.0f,
          kAllInside & ~PlaneBit(mFrustum::mFrustumPlane_Top), false, false },
        { "around the camera", mVec3(0.0f, 0.0f, 0.0f), 5.0f, kStarted | PlaneBit(mFrustum::mFrustumPlane_Far), false,
          false },
        { "beyond the far plane", mVec3(0.0f, 150.0f, 0.0f), 2.0f, 0, true, false },
        { "behind the camera, between the sides", mVec3(0.0f, -0.5f, 0.0f), 0.1f, 0, true, true },
        { "off to the left", mVec3(-60.0f, 30.0f, 0.0f), 2.0f, 0, true, true },
    };
    for (const Case& c : cases) {
        mVec3 centre;
        centre.Xform(c.cameraCentre, Camera());
        const mSphere sphere(centre, c.radius);
        EXPECT_EQ(frustum.Clip(sphere, kStarted), c.clip) << c.what;
        EXPECT_EQ(frustum.IsOutside(sphere), c.outside) << c.what;
        EXPECT_EQ(frustum.IsOutsideNoNearFar(centre, c.radius), c.outsideSides) << c.what;
    }
}

TEST(mFrustumTest, ClipAgreesWithThePlanesOneByOne)
{
    const mFrustum frustum = WorldFrustum();
    mTestRandom random(61);
    for (int i = 0; i < 500; ++i) {
        const mVec3 lo = random.Vector(120.0f);
        mVec3 hi = lo;
        // The added sizes are never negative, so hi stays at or above lo on each axis and the box
        // is valid.
        hi.Add(mVec3(random.Uniform(0.0f, 30.0f), random.Uniform(0.0f, 30.0f), random.Uniform(0.0f, 30.0f)));
        const mBox box(lo, hi);
        const mSphere sphere(lo, random.Uniform(0.1f, 30.0f));
        // Every third round marks one plane as passed, plane 0 or plane 3, so the skipping of
        // known planes is compared as well.
        const unsigned int start = kStarted | (i % 3 == 0 ? PlaneBit(i % 6) : 0u);
        unsigned int boxMask = start;
        unsigned int sphereMask = start;
        for (int plane = 0; plane < mFrustum::mFrustumPlane_Count; ++plane) {
            if (start & PlaneBit(plane)) {
                // A preset plane is not tested, so it cannot reject the volume here either, as
                // Clip promises for its mask.
                continue;
            }
            const mVolume::mContainment boxSide = frustum[plane].Contains(box);
            // Outside is final: once the mask is 0 the next line adds no more bits. The marker in
            // start makes sure that a 0 can only come from a rejection.
            boxMask = boxSide == mVolume::mContainment_Outside ? 0 : boxMask;
            boxMask |= boxMask != 0 && boxSide == mVolume::mContainment_Inside ? PlaneBit(plane) : 0u;
            const mVolume::mContainment sphereSide = frustum[plane].Contains(sphere);
            sphereMask = sphereSide == mVolume::mContainment_Outside ? 0 : sphereMask;
            sphereMask |= sphereMask != 0 && sphereSide == mVolume::mContainment_Inside ? PlaneBit(plane) : 0u;
        }
        EXPECT_EQ(frustum.Clip(box, start), boxMask) << ::testing::PrintToString(box);
        EXPECT_EQ(frustum.Clip(sphere, start), sphereMask) << ::testing::PrintToString(sphere);
        // IsOutside takes no mask and so knows of no preset planes. The two answers are comparable
        // only when the loop tested all six.
        if (start == kStarted) {
            EXPECT_EQ(frustum.IsOutside(sphere), sphereMask == 0);
        }
    }
}
