#include "eRuntime/collision/query/eSphereCast.h"

#include "QueryTestRooms.h"
#include "QueryTestWorld.h"
#include "support/PoseTestSupport.h"

#include "eRuntime/collision/query/eRayCast.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The distance along unit d at which a sphere of radius r leaving p first touches a
// sphere of radius R at c, in double precision: the smaller root of
// |p + t d − c|² = (r + R)²; negative when it never does.
double FirstTouch(const mVec3& p, const mVec3& d, float r, const mVec3& c, float R)
{
    const double px = double(p.x) - c.x;
    const double py = double(p.y) - c.y;
    const double pz = double(p.z) - c.z;
    const double b = px * d.x + py * d.y + pz * d.z;
    const double reach = double(r) + R;
    const double q = px * px + py * py + pz * pz - reach * reach;
    const double discriminant = b * b - q;
    return discriminant < 0.0 ? -1.0 : -b - std::sqrt(discriminant);
}

// Three rooms along +y; a ball of radius 1 at (0, 15, 0) and a wall across room 2 whose
// near face is at y = 24.5.
class eSphereCastTest : public testing::Test {
protected:
    void SetUp() override
    {
        ball.AddSphere(mVec3(0.0f, 0.0f, 0.0f), 1.0f);
        ball.Place(&world, AtPoint(0.0f, 15.0f, 0.0f), 1.0f);
        wall.AddBox(AtPoint(0.0f, 0.0f, 0.0f), mVec3(4.9f, 0.5f, 4.0f));
        wall.Place(&world, AtPoint(0.0f, 25.0f, 0.0f), 6.5f);
    }

    eWorld world;
    QueryTestRooms rooms {&world, 3};
    QueryModel ball {0x5CA1};
    QueryModel wall {0x5CA2};
};

} // namespace

TEST_F(eSphereCastTest, ACastSphereTouchesWhereTheRootFinderSays)
{
    struct Case {
        mVec3 start;
        mVec3 end;
        float radius;
    };
    const Case cases[] = {
        {mVec3(0.0f, 2.0f, 0.0f), mVec3(0.0f, 14.0f, 0.0f), 0.5f}, // head on
        {mVec3(1.2f, 3.0f, 0.3f), mVec3(0.9f, 16.0f, -0.2f), 0.5f}, // glancing
        {mVec3(-3.0f, 9.0f, 1.0f), mVec3(2.5f, 17.0f, -0.5f), 0.25f}, // across
        {mVec3(0.4f, 1.0f, 0.0f), mVec3(0.4f, 29.0f, 0.0f), 1.5f}, // past the ball's centre line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start.x << ", " << c.start.y << " r " << c.radius);
        eSphereCast cast(c.start, c.end, c.radius, QueryModel::kMask, 0);
        const double expected = FirstTouch(c.start, cast.sweep.direction, c.radius, mVec3(0.0f, 15.0f, 0.0f), 1.0f);
        ASSERT_GT(expected, 0.0);
        ASSERT_TRUE(cast.Intersect(&world, nullptr));
        EXPECT_EQ(cast.hit.geom, ball.Model());
        EXPECT_NEAR(cast.hit.distance, expected, 1e-4);
        mVec3 centre;
        centre.AddScaled(c.start, cast.sweep.direction, float(expected));
        EXPECT_TRUE(cast.hit.position.ApproxEqual(centre, 1e-4f));
        mVec3 outward;
        outward.Sub(centre, mVec3(0.0f, 15.0f, 0.0f));
        outward.Normalize();
        EXPECT_TRUE(cast.hit.normal.ApproxEqual(outward, 1e-4f));
    }
}

TEST_F(eSphereCastTest, ACastAgainstAFaceStopsItsRadiusShortOfIt)
{
    eSphereCast cast(mVec3(3.0f, 21.0f, 0.0f), mVec3(3.0f, 29.0f, 0.0f), 0.5f, QueryModel::kMask, 0);
    ASSERT_TRUE(cast.Intersect(&world, nullptr));
    EXPECT_EQ(cast.hit.geom, wall.Model());
    EXPECT_NEAR(cast.hit.distance, 3.0f, 1e-4f);
    EXPECT_TRUE(cast.hit.position.ApproxEqual(mVec3(3.0f, 24.0f, 0.0f), 1e-4f));
}

TEST_F(eSphereCastTest, ZeroSweepsAndZeroRadiiMeetNothing)
{
    eSphereCast still(mVec3(0.0f, 14.0f, 0.0f), mVec3(0.0f, 14.0f, 0.0f), 0.5f, QueryModel::kMask, 0);
    EXPECT_FALSE(still.Intersect(&world, nullptr));
    for (const int slides : {0, 1}) {
        eSphereCast point(mVec3(0.0f, 2.0f, 0.0f), mVec3(0.0f, 29.0f, 0.0f), 0.0f, QueryModel::kMask, slides);
        EXPECT_FALSE(point.Intersect(&world, nullptr)) << "across the ball and the wall, slides " << slides;
        EXPECT_EQ(point.hit.geom, nullptr);
    }
}

// Hand-worked slides: the sphere (radius 0.5) leaves (0, 21, 0) for (4, 25, 0) and meets
// the wall's face (y = 24.5) with its centre at (3, 24, 0), √2 short of the end; the
// rest, projected on the wall, carries it 1 further along x.
TEST_F(eSphereCastTest, ASlidingCastEndsWhereTheSlideAlongTheWallEnds)
{
    eSphereCast cast(mVec3(0.0f, 21.0f, 0.0f), mVec3(4.0f, 25.0f, 0.0f), 0.5f, QueryModel::kMask, 1);
    ASSERT_TRUE(cast.Intersect(&world, nullptr));
    EXPECT_TRUE(cast.hit.position.ApproxEqual(mVec3(4.0f, 24.0f, 0.0f), 2e-3f))
        << cast.hit.position.x << ", " << cast.hit.position.y << ", " << cast.hit.position.z;
    EXPECT_EQ(cast.hit.geom, wall.Model());
    EXPECT_TRUE(cast.hit.normal.ApproxEqual(mVec3(0.0f, -1.0f, 0.0f), 1e-4f));
    EXPECT_NEAR(cast.hit.distance, 0.0f, 2e-3f) << "the last blocking contact: the sphere stands at the wall";

    eSphereCast free(mVec3(0.0f, 2.0f, 0.0f), mVec3(3.0f, 5.0f, 0.0f), 0.5f, QueryModel::kMask, 1);
    EXPECT_FALSE(free.Intersect(&world, nullptr));
    EXPECT_TRUE(free.hit.position.ApproxEqual(mVec3(3.0f, 5.0f, 0.0f), 1e-4f)) << "the whole sweep, unhindered";
}

// A floor of 64 triangles (x and y from −4 to 4 about the model, z = 0) as one mesh
// collider of a model at (0, 25, −3): casts descend its collider tree to the leaves.
TEST(eSphereCastMeshTest, CastsAndSlidesMeetAMeshColliderLeafByLeaf)
{
    eWorld world;
    QueryTestRooms rooms(&world, 3);
    QueryModel floor(0x5CA3);
    floor.AddMesh(GridMesh(8, 8, 1.0f, -4.0f, -4.0f, [](float, float) { return 0.0f; }));
    floor.Place(&world, AtPoint(0.0f, 25.0f, -3.0f), 6.0f);

    eRayCast ray(mVec3(0.5f, 22.0f, 2.0f), mVec3(0.5f, 22.0f, -4.0f), QueryModel::kMask, false);
    ASSERT_TRUE(ray.Intersect(&world, nullptr));
    EXPECT_EQ(ray.hit.geom, floor.Model());
    EXPECT_NEAR(ray.hit.distance, 5.0f, 1e-4f);
    EXPECT_GE(ray.hit.primitive, 0) << "the leaf hit";
    EXPECT_TRUE(ray.hit.normal.ApproxEqual(mVec3(0.0f, 0.0f, 1.0f), 1e-5f));

    eSphereCast drop(mVec3(1.2f, 23.3f, 0.0f), mVec3(1.2f, 23.3f, -4.0f), 0.5f, QueryModel::kMask, 0);
    ASSERT_TRUE(drop.Intersect(&world, nullptr));
    EXPECT_NEAR(drop.hit.distance, 2.5f, 1e-4f);

    // Down onto the floor a quarter of the way, then along it by the rest projected.
    eSphereCast slide(mVec3(0.0f, 21.0f, -2.0f), mVec3(3.0f, 27.0f, -4.0f), 0.5f, QueryModel::kMask, 1);
    ASSERT_TRUE(slide.Intersect(&world, nullptr));
    EXPECT_TRUE(slide.hit.position.ApproxEqual(mVec3(3.0f, 27.0f, -2.5f), 2e-3f))
        << slide.hit.position.x << ", " << slide.hit.position.y << ", " << slide.hit.position.z;
}
