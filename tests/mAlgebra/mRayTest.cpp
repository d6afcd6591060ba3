/*
 * Checks where rays meet planes, boxes, spheres, capsules and triangles, mostly through tables of
 * rays with the expected answer beside each. The Intersect overloads differ in how they read the
 * ray's length, whether a hit exactly at the limit counts, and whether a surface point is inside,
 * and the cases fix those differences. Output variables are often preset to a wrong value, so that
 * a result left unwritten shows. Further cases use empty shapes, degenerate geometry and
 * non-finite input, which must miss or stay finite, and a random run checks triangle hits against
 * their own weights.
 */
#include "mAlgebra/mRay.h"

#include "mAlgebra/mCapsule.h"
#include "mAlgebra/mTriangle.h"
#include "mTestSupport.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();

bool IsFinite(const mRayVolHit& hit)
{
    // The leading :: selects the vector overloads declared at global scope, since the functions in
    // this namespace share their name.
    return ::IsFinite(hit.point) && ::IsFinite(hit.normal) && std::isfinite(hit.t);
}

bool IsFinite(const mRayTriHit& hit)
{
    return ::IsFinite(hit.point) && ::IsFinite(hit.normal) && std::isfinite(hit.t) && std::isfinite(hit.u) &&
           std::isfinite(hit.v);
}

// Unit directions, so a hit's t is a plain distance in the expected values below.
const mVec3 kX(1.0f, 0.0f, 0.0f);
const mVec3 kNegX(-1.0f, 0.0f, 0.0f);
const mVec3 kNegZ(0.0f, 0.0f, -1.0f);

} // namespace

// Holds the shared capsule and the output slots of Cast. GoogleTest builds a new fixture for each
// test, so these values do not pass from one test to another.
class mRayTest : public ::testing::Test {
protected:
    // Two triangles of the square [0, 4]² at height z, counter-clockwise seen from +z.
    static mTriangle Square(float z, int half)
    {
        // Both halves share the diagonal from (0, 0) to (4, 4). Half 0 is the side where x >= y,
        // so (3, 1) lies in it and (1, 3) does not.
        const mVec3 corners[4] = { mVec3(0.0f, 0.0f, z), mVec3(4.0f, 0.0f, z), mVec3(4.0f, 4.0f, z), mVec3(0.0f, 4.0f, z) };
        return half == 0 ? mTriangle(corners[0], corners[1], corners[2], 0u) : mTriangle(corners[0], corners[2], corners[3], 0u);
    }

    // Upright, from z = 0 to z = 2, radius 1.
    const mCapsule m_capsule { mVec3(0.0f, 0.0f, 0.0f), mVec3(0.0f, 0.0f, 2.0f), 1.0f };

    bool Cast(const mRay& ray, bool skipEnds)
    {
        // Starts the outputs at values that would be wrong in the checks, so a later comparison
        // sees what Intersect wrote. m_hit is not reset and keeps its content between casts within
        // a test; read it after a hit.
        m_inside = true;
        m_axisPoint.Set(99.0f);
        return ray.Intersect(m_capsule, &m_hit, &m_inside, &m_axisPoint, skipEnds);
    }

    mRayVolHit m_hit;
    bool m_inside = false;
    mVec3 m_axisPoint;
};

TEST_F(mRayTest, BuiltFromTwoPoints)
{
    // The points differ by (0, 3, 4), so the length is 5 and the direction (0, 0.6, 0.8).
    const mRay ray(mVec3(1.0f, 2.0f, 3.0f), mVec3(1.0f, 5.0f, 7.0f));
    EXPECT_TRUE(Near(ray.direction, mVec3(0.0f, 0.6f, 0.8f), 1e-6f));
    EXPECT_FLOAT_EQ(ray.length, 5.0f);
    EXPECT_EQ(ray.direction.pad, 0.0f);
    mVec3 end;
    ray.GetEndPoint(&end);
    EXPECT_TRUE(Near(end, mVec3(1.0f, 5.0f, 7.0f), 1e-5f));

    // Coinciding points give no direction to normalise; the result must be a zero vector, not the
    // NaN of 0 / 0.
    const mRay still(mVec3(1.0f, 2.0f, 3.0f), mVec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(still.direction, mVec3(0.0f));
    EXPECT_EQ(still.length, 0.0f);
}

TEST_F(mRayTest, EndPointOfAnUnlimitedRay)
{
    // For the end point, negative lengths and NaN all mean unlimited, and the far end is put
    // 1000000 units along the direction. The capsule test further down reads -5-like lengths and
    // NaN differently.
    for (const float length : { -1.0f, -5.0f, kNaN }) {
        const mRay ray(mVec3(0.0f, 0.0f, 1.0f), kX, length);
        mVec3 end;
        ray.GetEndPoint(&end);
        EXPECT_EQ(end, mVec3(1000000.0f, 0.0f, 1.0f)) << length;
    }
    mVec3 point;
    mRay(mVec3(0.0f), kNegZ, 3.0f).GetPointOn(2.0f, &point);
    EXPECT_EQ(point, mVec3(0.0f, 0.0f, -2.0f));
}

TEST_F(mRayTest, TransformsCarryOriginAndDirection)
{
    mOCS frame;
    frame.basis.SetHPR(30.0f, 20.0f, 10.0f);
    frame.origin.Set(1.0f, -2.0f, 3.0f);
    const mRay ray(mVec3(4.0f, 5.0f, 6.0f), mVec3(0.0f, 0.6f, 0.8f), 7.0f);
    mRay placed;
    // The origin is rotated and moved, the direction only rotated. That keeps the direction at
    // unit length, so the ray's length stays valid in the new frame.
    placed.Xform(ray, frame);
    EXPECT_FLOAT_EQ(placed.length, 7.0f);
    EXPECT_NEAR(placed.direction.Length(), 1.0f, 1e-6f);
    mRay back;
    back.XformInv(placed, frame);
    EXPECT_TRUE(Near(back.origin, ray.origin, 1e-5f));
    EXPECT_TRUE(Near(back.direction, ray.direction, 1e-6f));
}

TEST_F(mRayTest, Plane)
{
    // The fourth value is the distance along the normal, n·p = 2, and not its negative.
    const mPlane floor(0.0f, 0.0f, 1.0f, 2.0f);  // z = 2
    struct Case {
        mRay ray;
        bool allowBehind;
        bool hits;
        float t;
    };
    // From z = 5 down to z = 2 the distance is 3; from z = 1 it is (2 - 1) / -1 = -1, behind the
    // origin. A limit equal to t still hits. A length of -1 is an ordinary limit here: 3 exceeds
    // it and misses, while t = -1 just meets it.
    const std::vector<Case> cases = {
        { mRay(mVec3(0.0f, 0.0f, 5.0f), kNegZ, 10.0f), false, true, 3.0f },
        { mRay(mVec3(0.0f, 0.0f, 5.0f), kNegZ, 3.0f), false, true, 3.0f },   // exactly at the length
        { mRay(mVec3(0.0f, 0.0f, 5.0f), kNegZ, 2.9f), false, false, 3.0f },
        { mRay(mVec3(0.0f, 0.0f, 1.0f), kNegZ, 10.0f), false, false, -1.0f },  // behind
        { mRay(mVec3(0.0f, 0.0f, 1.0f), kNegZ, 10.0f), true, true, -1.0f },
        { mRay(mVec3(0.0f, 0.0f, 5.0f), kNegZ, -1.0f), false, false, 3.0f },   // the length is taken as it is
        { mRay(mVec3(0.0f, 0.0f, 1.0f), kNegZ, -1.0f), true, true, -1.0f },
    };
    for (const Case& c : cases) {
        mRayVolHit hit;
        hit.normal.Set(9.0f);
        EXPECT_EQ(c.ray.Intersect(floor, &hit, true, c.allowBehind), c.hits) << c.ray.origin.z << " " << c.ray.length;
        // t is written even when the answer is a miss through length or position, so it is checked
        // for each row.
        EXPECT_FLOAT_EQ(hit.t, c.t);
        if (c.hits) {
            EXPECT_TRUE(Near(hit.point, mVec3(0.0f, 0.0f, 2.0f), 1e-6f));
            EXPECT_EQ(hit.normal, floor.GetNormal());
        }
    }

    mRayVolHit hit;
    hit.normal.Set(9.0f);
    hit.t = 42.0f;
    // A direction at right angles to the normal leaves no distance to compute, so t must keep its
    // old value even with hits behind the origin allowed.
    EXPECT_FALSE(mRay(mVec3(0.0f, 0.0f, 5.0f), kX, 10.0f).Intersect(floor, &hit, true, true)) << "parallel";
    EXPECT_EQ(hit.t, 42.0f);
    EXPECT_FALSE(mRay(mVec3(0.0f), mVec3(0.0f), 10.0f).Intersect(floor, &hit, true, true)) << "no direction";
    ASSERT_TRUE(mRay(mVec3(0.0f, 0.0f, 5.0f), kNegZ, 10.0f).Intersect(floor, &hit, false, false));
    EXPECT_EQ(hit.normal, mVec3(9.0f)) << "the normal is written only when asked for";
}

TEST_F(mRayTest, BoxWithoutHitRecord)
{
    const mBox box(mVec3(1.0f), mVec3(2.0f));
    struct Case {
        mRay ray;
        bool hits;
    };
    // Here a length of 0 or -1 lifts the limit. The sphere overload with a hit record takes 0 as a
    // real limit instead. The corner ray enters all three slabs at the same distance, √3, which
    // must still count as a hit.
    const std::vector<Case> cases = {
        { mRay(mVec3(1.5f), kX, 0.1f), true },                              // origin inside
        { mRay(mVec3(1.0f, 1.5f, 1.5f), kNegX, 1.0f), true },              // on the surface
        { mRay(mVec3(0.0f, 1.5f, 1.5f), kX, 10.0f), true },
        { mRay(mVec3(0.0f, 1.5f, 1.5f), kX, 0.5f), false },                // too short
        { mRay(mVec3(0.0f, 1.5f, 1.5f), kX, 0.0f), true },                 // no length: unlimited
        { mRay(mVec3(0.0f, 1.5f, 1.5f), kX, -1.0f), true },
        { mRay(mVec3(0.0f, 1.5f, 1.5f), kNegX, -1.0f), false },            // away
        { mRay(mVec3(0.0f, 2.5f, 1.5f), kX, 10.0f), false },               // parallel outside the y slab
        { mRay(mVec3(0.0f, 0.0f, 0.0f), mVec3(1.0f / std::sqrt(3.0f)), 10.0f), true },  // through the corner
        { mRay(mVec3(0.0f, 0.0f, 0.0f), mVec3(0.0f), 10.0f), false },      // no direction
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.ray.Intersect(box), c.hits) << c.ray.origin.x << " " << c.ray.direction.x << " " << c.ray.length;
    }
}

TEST_F(mRayTest, BoxWithHitRecordReportsTheEnteredFace)
{
    const mBox box(mVec3(1.0f), mVec3(2.0f));
    struct Case {
        mRay ray;
        bool hits;
        float t;
        mVec3 normal;
    };
    const float diagonal = 1.0f / std::sqrt(2.0f);
    // The box is entered when the last slab is entered. From (0.5, 1.5, 0) along the diagonal, x
    // reaches 1 at t = 0.71 and z at t = 1.41, so z decides and its face gives the normal. In rows
    // that miss, t and normal are fillers.
    const std::vector<Case> cases = {
        { mRay(mVec3(0.0f, 1.5f, 1.5f), kX, 10.0f), true, 1.0f, mVec3(-1.0f, 0.0f, 0.0f) },
        { mRay(mVec3(3.0f, 1.5f, 1.5f), kNegX, 10.0f), true, 1.0f, mVec3(1.0f, 0.0f, 0.0f) },
        { mRay(mVec3(1.5f, 1.5f, 5.0f), kNegZ, -1.0f), true, 3.0f, mVec3(0.0f, 0.0f, 1.0f) },  // unlimited
        { mRay(mVec3(0.0f, 1.5f, 1.5f), kX, 1.0f), false, 0.0f, mVec3(0.0f) },  // entry at the length: not below it
        { mRay(mVec3(0.0f, 1.5f, 1.5f), kNegX, 10.0f), false, 0.0f, mVec3(0.0f) },
        { mRay(mVec3(0.5f, 1.5f, 0.0f), mVec3(diagonal, 0.0f, diagonal), 10.0f), true, std::sqrt(2.0f),
          mVec3(0.0f, 0.0f, -1.0f) },
        // Entering through the edge: x and z tie, and the first axis keeps the entry.
        { mRay(mVec3(0.5f, 1.5f, 0.5f), mVec3(diagonal, 0.0f, diagonal), 10.0f), true, 0.5f * std::sqrt(2.0f),
          mVec3(-1.0f, 0.0f, 0.0f) },
    };
    for (const Case& c : cases) {
        mRayVolHit hit;
        // Preset to true so that an outside origin has to clear it, on a hit and on a miss alike.
        bool inside = true;
        EXPECT_EQ(c.ray.Intersect(box, &hit, &inside), c.hits) << c.ray.origin.x << " " << c.ray.direction.x;
        EXPECT_FALSE(inside);
        if (c.hits) {
            EXPECT_NEAR(hit.t, c.t, 1e-5f);
            EXPECT_EQ(hit.normal, c.normal);
            mVec3 expected;
            c.ray.GetPointOn(c.t, &expected);
            EXPECT_TRUE(Near(hit.point, expected, 1e-5f));
        }
    }

    mRayVolHit hit;
    bool inside = false;
    // A false return alone does not mean the ray stays clear of the box; the caller must also look
    // at inside.
    EXPECT_FALSE(mRay(mVec3(1.5f), kX, 10.0f).Intersect(box, &hit, &inside));
    EXPECT_TRUE(inside) << "an origin in the box is not a hit";
}

TEST_F(mRayTest, EmptyBoxesAndSpheresAreNeverHit)
{
    mBox emptyBox;
    emptyBox.SetEmpty();
    mSphere emptySphere(mVec3(0.0f), 2.0f);
    emptySphere.SetEmpty();
    // A negative radius marks a capsule as empty, as it does a sphere. Squared, it would look like
    // radius 1, so the sign has to be tested before the geometry.
    const mCapsule emptyCapsule(mVec3(0.0f, 0.0f, -1.0f), mVec3(0.0f, 0.0f, 1.0f), -1.0f);
    // With a limit of 100 and with none, the ray runs through the centre of each shape, so those
    // misses come from emptiness and not from reach.
    for (const float length : { 100.0f, 0.0f, -1.0f }) {
        const mRay ray(mVec3(-5.0f, 0.0f, 0.0f), kX, length);
        mRayVolHit hit;
        bool inside = true;
        mVec3 axisPoint;
        EXPECT_FALSE(ray.Intersect(emptyBox)) << length;
        EXPECT_FALSE(ray.Intersect(emptyBox, &hit, &inside));
        EXPECT_FALSE(inside);
        EXPECT_FALSE(ray.Intersect(emptySphere)) << "a radius of −1 is not a sphere of radius 1";
        // This origin lies 0.5 from the centre, inside a sphere of squared radius 1, so the
        // origin-inside test needs the same guard.
        EXPECT_FALSE(mRay(mVec3(0.5f, 0.0f, 0.0f), kX, length).Intersect(emptySphere));
        EXPECT_FALSE(ray.Intersect(emptySphere, &hit, &inside));
        EXPECT_FALSE(inside);
        EXPECT_FALSE(ray.Intersect(emptyCapsule, &hit, &inside, &axisPoint, false));
        EXPECT_FALSE(inside);
    }
}

TEST_F(mRayTest, SphereWithoutHitRecordIgnoresTheLength)
{
    const mSphere sphere(mVec3(0.0f), 1.0f);
    struct Case {
        mRay ray;
        bool hits;
    };
    // The sphere is 4 units away, yet a length of 0.1 still hits: this overload asks only whether
    // the line ahead of the origin meets it. At y = 1 the ray's squared distance equals the
    // squared radius, and equality counts.
    const std::vector<Case> cases = {
        { mRay(mVec3(0.5f, 0.0f, 0.0f), kX, 0.0f), true },      // inside
        { mRay(mVec3(-5.0f, 0.0f, 0.0f), kX, 0.1f), true },     // far beyond the length
        { mRay(mVec3(-5.0f, 0.0f, 0.0f), kNegX, 10.0f), false },
        { mRay(mVec3(-5.0f, 1.0f, 0.0f), kX, 10.0f), true },    // tangent
        { mRay(mVec3(-5.0f, 1.01f, 0.0f), kX, 10.0f), false },
        { mRay(mVec3(-5.0f, 0.0f, 0.0f), mVec3(0.0f), 10.0f), false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.ray.Intersect(sphere), c.hits) << c.ray.origin.x << " " << c.ray.origin.y;
    }
}

TEST_F(mRayTest, SphereWithHitRecord)
{
    const mSphere sphere(mVec3(0.0f, 0.0f, 1.0f), 1.0f);
    struct Case {
        mRay ray;
        bool hits;
        float t;
        mVec3 normal;
    };
    // The ray along z = 1 meets the sphere at 5 - 1 = 4. A limit equal to that still hits, a
    // negative length, not just -1, means unlimited, and 0 is a limit like any other. At z = 2 the
    // two crossings merge at t = 5.
    const std::vector<Case> cases = {
        { mRay(mVec3(-5.0f, 0.0f, 1.0f), kX, 10.0f), true, 4.0f, mVec3(-1.0f, 0.0f, 0.0f) },
        { mRay(mVec3(-5.0f, 0.0f, 1.0f), kX, 4.0f), true, 4.0f, mVec3(-1.0f, 0.0f, 0.0f) },  // at the length
        { mRay(mVec3(-5.0f, 0.0f, 1.0f), kX, 3.9f), false, 0.0f, mVec3(0.0f) },
        { mRay(mVec3(-5.0f, 0.0f, 1.0f), kX, -3.0f), true, 4.0f, mVec3(-1.0f, 0.0f, 0.0f) },  // unlimited
        { mRay(mVec3(-5.0f, 0.0f, 1.0f), kX, 0.0f), false, 0.0f, mVec3(0.0f) },   // a length of 0
        { mRay(mVec3(-5.0f, 0.0f, 2.0f), kX, 10.0f), true, 5.0f, mVec3(0.0f, 0.0f, 1.0f) },  // tangent: t = d
        { mRay(mVec3(-5.0f, 0.0f, 2.1f), kX, 10.0f), false, 0.0f, mVec3(0.0f) },  // passing by
        { mRay(mVec3(-5.0f, 0.0f, 1.0f), kNegX, 10.0f), false, 0.0f, mVec3(0.0f) },  // pointing away
        { mRay(mVec3(-5.0f, 0.0f, 1.0f), mVec3(0.0f), 10.0f), false, 0.0f, mVec3(0.0f) },
        { mRay(mVec3(0.0f, 0.0f, 5.0f), kNegZ, 10.0f), true, 3.0f, mVec3(0.0f, 0.0f, 1.0f) },
    };
    for (const Case& c : cases) {
        mRayVolHit hit;
        bool inside = true;
        EXPECT_EQ(c.ray.Intersect(sphere, &hit, &inside), c.hits) << c.ray.origin.x << " " << c.ray.origin.z;
        EXPECT_FALSE(inside);
        if (c.hits) {
            EXPECT_NEAR(hit.t, c.t, 1e-5f);
            EXPECT_TRUE(Near(hit.normal, c.normal, 1e-3f));
            EXPECT_TRUE(IsFinite(hit));
        }
    }
    // The origins are the centre, a point exactly on the surface, and one at squared distance 0.09
    // + 0.04 = 0.13. A surface origin counts as inside here, while the capsule treats it as
    // outside.
    for (const mVec3& origin : { mVec3(0.0f, 0.0f, 1.0f), mVec3(0.0f, 0.0f, 2.0f), mVec3(0.3f, 0.0f, 1.2f) }) {
        mRayVolHit hit;
        bool inside = false;
        EXPECT_FALSE(mRay(origin, kX, 10.0f).Intersect(sphere, &hit, &inside));
        EXPECT_TRUE(inside) << "in or on the sphere";
    }
    // A sphere of radius 0 is never entered.
    mRayVolHit hit;
    bool inside;
    // The ray goes straight through the centre, where a radius of 0 would otherwise look like a
    // tangent hit.
    EXPECT_FALSE(mRay(mVec3(-5.0f, 0.0f, 1.0f), kX, 10.0f).Intersect(mSphere(mVec3(0.0f, 0.0f, 1.0f), 0.0f), &hit, &inside));
}

TEST_F(mRayTest, CapsuleTubeHit)
{
    ASSERT_TRUE(Cast(mRay(mVec3(-5.0f, 0.0f, 1.0f), kX, 10.0f), false));
    EXPECT_FALSE(m_inside);
    EXPECT_NEAR(m_hit.t, 4.0f, 1e-5f);
    EXPECT_TRUE(Near(m_hit.point, mVec3(-1.0f, 0.0f, 1.0f), 1e-5f));
    EXPECT_TRUE(Near(m_hit.normal, mVec3(-1.0f, 0.0f, 0.0f), 1e-5f));
    // The axis point is the place on the segment nearest to the hit, so it shares the hit's z.
    EXPECT_TRUE(Near(m_axisPoint, mVec3(0.0f, 0.0f, 1.0f), 1e-5f));

    // Slanted, and off the axis line: entry where the ray first meets radius 1.
    const mVec3 direction = mVec3(0.6f, 0.0f, 0.8f);
    ASSERT_TRUE(Cast(mRay(mVec3(-3.0f, 0.5f, -2.0f), direction, 10.0f), false));
    // y stays at 0.5, so the ray meets radius 1 at x² = 1 - 0.25, x = -0.866, and t = 2.134 / 0.6
    // = 3.56. There z is about 0.85, within the tube, so the normal has no z part.
    const float x = -std::sqrt(0.75f);
    const float t = (x + 3.0f) / 0.6f;
    EXPECT_NEAR(m_hit.t, t, 1e-4f);
    EXPECT_TRUE(Near(m_hit.normal, mVec3(x, 0.5f, 0.0f), 1e-4f));
}

TEST_F(mRayTest, CapsuleOriginInsideGivesTheNearestAxisPoint)
{
    EXPECT_FALSE(Cast(mRay(mVec3(0.5f, 0.0f, 1.5f), kX, 10.0f), false));
    EXPECT_TRUE(m_inside);
    EXPECT_TRUE(Near(m_axisPoint, mVec3(0.0f, 0.0f, 1.5f), 1e-6f));
    // This origin is above B, inside the upper cap; its projection onto the axis falls beyond the
    // segment and is clamped to B exactly.
    EXPECT_FALSE(Cast(mRay(mVec3(0.0f, 0.0f, 2.5f), kX, 10.0f), false));
    EXPECT_TRUE(m_inside);
    EXPECT_EQ(m_axisPoint, m_capsule.b);
    EXPECT_FALSE(Cast(mRay(mVec3(1.0f, 0.0f, 1.0f), kX, 10.0f), false)) << "on the surface is outside";
    EXPECT_FALSE(m_inside);
}

TEST_F(mRayTest, CapsuleCapsAndSkippedEnds)
{
    // Parallel to the axis and 0.5 off it, the ray can enter only through the cap, at z = 2 +
    // √0.75 = 2.87, which makes t about 2.13.
    const mRay down(mVec3(0.5f, 0.0f, 5.0f), kNegZ, 10.0f);
    ASSERT_TRUE(Cast(down, false));
    const float z = 2.0f + std::sqrt(0.75f);
    EXPECT_NEAR(m_hit.t, 5.0f - z, 1e-5f);
    EXPECT_EQ(m_axisPoint, m_capsule.b);
    EXPECT_TRUE(Near(m_hit.normal, mVec3(0.5f, 0.0f, z - 2.0f), 1e-5f)) << "the normal from B";
    // Inside the tube's radius a parallel ray does not cross the tube wall, so with the ends
    // skipped nothing is left to hit.
    EXPECT_FALSE(Cast(down, true));

    ASSERT_TRUE(Cast(mRay(mVec3(0.0f, 0.0f, -4.0f), mVec3(0.0f, 0.0f, 1.0f), 10.0f), false));
    EXPECT_NEAR(m_hit.t, 3.0f, 1e-5f);
    EXPECT_EQ(m_axisPoint, m_capsule.a);
}

TEST_F(mRayTest, CapsuleLengthLimits)
{
    struct Case {
        float length;
        bool hits;
    };
    // The tube is entered at x = -1, 9 units from the origin, and the limit must exceed that. Only
    // -1 lifts it, unlike the sphere, where -3 does too. NaN fails an ordered comparison and so
    // misses, although GetEndPoint takes it as unlimited.
    const std::vector<Case> cases = {
        { -1.0f, true },   // unlimited
        { -2.0f, false },  // only −1 is unlimited
        { 0.0f, false },
        { 9.01f, true },
        { 9.0f, false },  // the tube's entry must lie below the limit
        { kNaN, false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Cast(mRay(mVec3(-10.0f, 0.0f, 1.0f), kX, c.length), false), c.hits) << c.length;
    }
}

TEST_F(mRayTest, CapsuleDegenerateRaysAndCapsulesStayFinite)
{
    // Along the axis outside the tube, with no direction, nearly parallel, and a
    // capsule whose ends coincide (a sphere).
    struct Case {
        mCapsule capsule;
        mRay ray;
        bool hits;
    };
    // With both ends at one point the axis has length 0, so projecting onto it must not divide by
    // its squared length.
    const mCapsule point(mVec3(0.0f, 0.0f, 1.0f), mVec3(0.0f, 0.0f, 1.0f), 1.0f);
    // In the nearly parallel rows, 1e-20 squares to a denormal float and 1e-30 to 0, so the tube's
    // quadratic has almost no leading term. The rays must still reach the lower cap. A radius of 0
    // misses even where the ray crosses the axis.
    const std::vector<Case> cases = {
        { m_capsule, mRay(mVec3(3.0f, 0.0f, -5.0f), mVec3(0.0f, 0.0f, 1.0f), 20.0f), false },
        { m_capsule, mRay(mVec3(-5.0f, 0.0f, 1.0f), mVec3(0.0f), 20.0f), false },
        { m_capsule, mRay(mVec3(0.5f, 0.0f, -5.0f), mVec3(1e-20f, 0.0f, 1.0f), 20.0f), true },
        { m_capsule, mRay(mVec3(0.5f, 0.0f, -5.0f), mVec3(1e-30f, 1e-30f, 1.0f), 20.0f), true },
        { point, mRay(mVec3(-5.0f, 0.0f, 1.0f), kX, 20.0f), true },
        { mCapsule(mVec3(0.0f), mVec3(0.0f, 0.0f, 2.0f), 0.0f), mRay(mVec3(-5.0f, 0.0f, 1.0f), kX, 20.0f), false },
    };
    for (const Case& c : cases) {
        mRayVolHit hit;
        bool inside;
        mVec3 axisPoint;
        EXPECT_EQ(c.ray.Intersect(c.capsule, &hit, &inside, &axisPoint, false), c.hits) << c.ray.direction.x;
        // Checked on misses as well, so the axis point must be finite whichever way the cast ends.
        EXPECT_TRUE(IsFinite(axisPoint));
        if (c.hits) {
            EXPECT_TRUE(IsFinite(hit));
        }
    }
}

TEST_F(mRayTest, TriangleFrontFacesAndBarycentricWeights)
{
    const mTriangle tri = Square(0.0f, 0);
    mRayTriHit hit;
    // With corners (0, 0), (4, 0) and (4, 4), the point (3, 1) needs 4v = 1 and 4u + 4v = 3, so v
    // = 0.25 and u = 0.5. V0 keeps the remaining 0.25.
    ASSERT_TRUE(mRay(mVec3(3.0f, 1.0f, 5.0f), kNegZ, 10.0f).Intersect(&tri, 1, false, &hit));
    EXPECT_NEAR(hit.t, 5.0f, 1e-6f);
    EXPECT_TRUE(Near(hit.point, mVec3(3.0f, 1.0f, 0.0f), 1e-6f));
    EXPECT_TRUE(Near(hit.normal, mVec3(0.0f, 0.0f, 1.0f), 1e-6f));
    EXPECT_NEAR(hit.u, 0.5f, 1e-6f);   // weight of V1
    EXPECT_NEAR(hit.v, 0.25f, 1e-6f);  // weight of V2
    EXPECT_EQ(hit.index, 0u);

    EXPECT_FALSE(mRay(mVec3(3.0f, 1.0f, 5.0f), kNegZ, 4.0f).Intersect(&tri, 1, false, &hit)) << "short";
    // After a miss t holds the search limit, here the ray's length, so t alone does not show that
    // something was hit.
    EXPECT_FLOAT_EQ(hit.t, 4.0f);
    EXPECT_TRUE(mRay(mVec3(3.0f, 1.0f, 5.0f), kNegZ, 5.0f).Intersect(&tri, 1, false, &hit)) << "at the length";
    EXPECT_TRUE(mRay(mVec3(3.0f, 1.0f, 5.0f), kNegZ, -1.0f).Intersect(&tri, 1, false, &hit)) << "unlimited";
    EXPECT_FALSE(mRay(mVec3(1.0f, 3.0f, 5.0f), kNegZ, 10.0f).Intersect(&tri, 1, false, &hit)) << "outside";
    EXPECT_FALSE(mRay(mVec3(3.0f, 1.0f, -5.0f), kNegZ, 10.0f).Intersect(&tri, 1, false, &hit)) << "behind";
}

TEST_F(mRayTest, TriangleBackFacesOnlyWhenTwoSided)
{
    const mTriangle tri = Square(0.0f, 0);
    // Comes from below, against the back of the triangle. When two-sided hits are allowed, u and v
    // keep the meaning they have from the front, and the normal is not turned towards the ray.
    const mRay up(mVec3(3.0f, 1.0f, -2.0f), mVec3(0.0f, 0.0f, 1.0f), 10.0f);
    mRayTriHit hit;
    EXPECT_FALSE(up.Intersect(&tri, 1, false, &hit));
    ASSERT_TRUE(up.Intersect(&tri, 1, true, &hit));
    EXPECT_NEAR(hit.t, 2.0f, 1e-6f);
    EXPECT_TRUE(Near(hit.normal, mVec3(0.0f, 0.0f, 1.0f), 1e-6f)) << "the normal follows the winding";
    EXPECT_NEAR(hit.u, 0.5f, 1e-6f);
    EXPECT_NEAR(hit.v, 0.25f, 1e-6f);
}

TEST_F(mRayTest, TriangleNearestWinsAndEqualDistancesGoToTheLater)
{
    // The distances are 6, 3 and 5. The nearest stands in the middle, so taking the first or the
    // last hit would fail.
    const mTriangle tris[3] = { Square(-1.0f, 0), Square(2.0f, 0), Square(0.0f, 0) };
    mRayTriHit hit;
    ASSERT_TRUE(mRay(mVec3(3.0f, 1.0f, 5.0f), kNegZ, 10.0f).Intersect(tris, 3, false, &hit));
    EXPECT_NEAR(hit.t, 3.0f, 1e-6f);

    // Four vertices, the same triangle twice in the index list: the second is reported.
    const mVec3 vertices[4] = { mVec3(0.0f, 0.0f, 0.0f), mVec3(4.0f, 0.0f, 0.0f), mVec3(4.0f, 4.0f, 0.0f),
                                mVec3(0.0f, 4.0f, 0.0f) };
    // The last two triples are one triangle with its corners rotated. Both are met at the same
    // distance, so a later triangle must replace an equal one, not just a farther one.
    const unsigned short indices[9] = { 0, 2, 3, 0, 1, 2, 1, 2, 0 };
    ASSERT_TRUE(mRay(mVec3(3.0f, 1.0f, 5.0f), kNegZ, 10.0f).Intersect(vertices, indices, 3, false, &hit));
    // index is the position in the index list where the triangle starts, so the third triangle
    // gives 6 and not 2.
    EXPECT_EQ(hit.index, 6u);
    EXPECT_NEAR(hit.u, 0.25f, 1e-6f);   // V1 of that triangle is vertex 2
    EXPECT_NEAR(hit.v, 0.25f, 1e-6f);   // V2 is vertex 0
    ASSERT_TRUE(mRay(mVec3(1.0f, 3.0f, 5.0f), kNegZ, 10.0f).Intersect(vertices, indices, 3, false, &hit));
    EXPECT_EQ(hit.index, 0u);
}

TEST_F(mRayTest, TriangleEmptyListsAndDegenerateTriangles)
{
    // The three corners lie on one line, and the second triple repeats a single vertex, so neither
    // triangle has an area.
    const mVec3 vertices[3] = { mVec3(0.0f), mVec3(1.0f, 0.0f, 0.0f), mVec3(2.0f, 0.0f, 0.0f) };
    const unsigned short indices[6] = { 0, 1, 2, 0, 0, 0 };
    mRayTriHit hit;
    EXPECT_FALSE(mRay(mVec3(0.5f, 0.0f, 5.0f), kNegZ, 7.0f).Intersect(vertices, indices, 0, true, &hit));
    EXPECT_FLOAT_EQ(hit.t, 7.0f);
    EXPECT_FALSE(mRay(mVec3(0.5f, 0.0f, 5.0f), kNegZ, -1.0f).Intersect(vertices, indices, 0, true, &hit));
    // An unlimited ray searches up to the same 1000000 that GetEndPoint uses, and an empty list
    // leaves that value in t.
    EXPECT_FLOAT_EQ(hit.t, 1000000.0f);
    // The ray passes through the segment the flat triangle collapses to, and even with both sides
    // allowed there is nothing to hit.
    EXPECT_FALSE(mRay(mVec3(0.5f, 0.0f, 5.0f), kNegZ, 7.0f).Intersect(vertices, indices, 2, true, &hit));
    const mTriangle tri = Square(0.0f, 0);
    EXPECT_FALSE(mRay(mVec3(0.5f, 0.0f, 5.0f), kNegZ, 7.0f).Intersect(&tri, 0, true, &hit));
    // A negative count must behave like an empty list.
    EXPECT_FALSE(mRay(mVec3(0.5f, 0.0f, 5.0f), kNegZ, 7.0f).Intersect(&tri, -3, true, &hit));
    EXPECT_FALSE(mRay(mVec3(3.0f, 1.0f, 5.0f), mVec3(0.0f), 7.0f).Intersect(&tri, 1, true, &hit)) << "no direction";
    EXPECT_FALSE(mRay(mVec3(3.0f, 1.0f, 0.0f), kX, 7.0f).Intersect(&tri, 1, true, &hit)) << "in the plane";
}

TEST_F(mRayTest, TriangleNonFiniteRaysAndCornersMiss)
{
    const float nan = kNaN;
    const float inf = std::numeric_limits<float>::infinity();
    const mTriangle tri = Square(0.0f, 0);
    // Comparisons with NaN are false, so a check written as "reject if u < 0" would let it
    // through. These rays have to fail a condition that must hold for a hit.
    const struct {
        const char* what;
        mRay ray;
    } rays[] = {
        { "NaN origin", mRay(mVec3(nan, 1.0f, 5.0f), kNegZ, 10.0f) },
        { "NaN direction", mRay(mVec3(3.0f, 1.0f, 5.0f), mVec3(0.0f, nan, -1.0f), 10.0f) },
        { "infinite origin", mRay(mVec3(3.0f, inf, 5.0f), kNegZ, 10.0f) },
    };
    for (const auto& c : rays) {
        mRayTriHit hit;
        EXPECT_FALSE(c.ray.Intersect(&tri, 1, true, &hit)) << c.what;
    }
    const mTriangle bad(mVec3(0.0f), mVec3(4.0f, 0.0f, 0.0f), mVec3(4.0f, nan, 0.0f), 0u);
    mRayTriHit hit;
    EXPECT_FALSE(mRay(mVec3(3.0f, 1.0f, 5.0f), kNegZ, 10.0f).Intersect(&bad, 1, true, &hit)) << "NaN corner";
}

TEST_F(mRayTest, TriangleRandomHitsLieOnTheirTriangle)
{
    // A fixed seed makes the rays, and so the number of hits, repeatable.
    mTestRandom random(7);
    int hits = 0;
    for (int trial = 0; trial < 2000; ++trial) {
        const mTriangle tri(random.Vector(3.0f), random.Vector(3.0f), random.Vector(3.0f), 0u);
        // Aimed at points around the triangle, so that about half hit.
        mVec3 target;
        target.AddScaled(tri.v[0], random.Uniform(-0.3f, 1.0f), tri.v[1], random.Uniform(-0.3f, 1.0f), tri.v[2],
                         random.Uniform(-0.3f, 1.0f));
        const mVec3 origin = random.Vector(6.0f);
        mVec3 direction;
        direction.Sub(target, origin);
        direction.Normalize();
        const mRay ray(origin, direction, random.Uniform(-1.0f, 20.0f));
        mRayTriHit hit;
        // Misses are not judged, as there is no second method here to confirm them; the properties
        // below are required of reported hits.
        if (!ray.Intersect(&tri, 1, true, &hit)) {
            continue;
        }
        ++hits;
        ASSERT_TRUE(IsFinite(hit));
        ASSERT_GE(hit.u, 0.0f);
        ASSERT_GE(hit.v, 0.0f);
        // A small excess over 1 is allowed for rounding of the sum, while u and v must not go
        // below 0 at all.
        ASSERT_LE(hit.u + hit.v, 1.0f + 1e-5f);
        mVec3 fromWeights;
        // Rebuilds the point from the corners with weights 1 - u - v, u and v, so position and
        // weights have to describe the same place on the triangle.
        fromWeights.AddScaled(tri.v[0], 1.0f - hit.u - hit.v, tri.v[1], hit.u, tri.v[2], hit.v);
        ASSERT_TRUE(Near(hit.point, fromWeights, 1e-3f)) << trial;
        ASSERT_NEAR(hit.normal.Length(), 1.0f, 1e-5f);
    }
    // Guards against a loop that passes because hardly any ray hit: the checks above must have run
    // on more than 100 of the 2000 trials.
    EXPECT_GT(hits, 100);
}
