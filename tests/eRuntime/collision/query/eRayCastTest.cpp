/*
 * Casts rays through a row of rooms joined by portals and checks what they hit, how far away, and
 * what they pass through. The fixture supplies a hard wall behind a soft pane, and the tests vary
 * the segment, the mask, the soft setting, the ignore list and the stop-at-first flag. A cast is
 * set up first, then Intersect walks the world and leaves its result in the cast's hit record,
 * which the tests read afterwards. Expected distances follow from the box faces and the ray's
 * start.
 */
#include "eRuntime/collision/query/eRayCast.h"

#include "QueryTestRooms.h"
#include "QueryTestWorld.h"
#include "support/PoseTestSupport.h"

#include "eRuntime/collision/eCollision.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Three rooms along +y; a wall across the middle of room 2 (its near face at y = 24.5)
// and, in front of it, a soft pane (near face at y = 19.9).
class eRayCastTest : public testing::Test {
protected:
    void SetUp() override
    {
        wall.AddBox(AtPoint(0.0f, 0.0f, 0.0f), mVec3(4.0f, 0.5f, 4.0f));
        wall.Place(&world, AtPoint(0.0f, 25.0f, 0.0f), 6.0f);
        pane.AddBox(AtPoint(0.0f, 0.0f, 0.0f), mVec3(4.0f, 0.1f, 4.0f), QueryModel::kSoft);
        pane.Place(&world, AtPoint(0.0f, 20.0f, 0.0f), 6.0f);
    }

    // The world is declared first because the rooms take its address when they are built. Members
    // are destroyed in reverse order, so it also outlives the rooms and the two models.
    eWorld world;
    QueryTestRooms rooms {&world, 3};
    QueryModel wall {0xCA51};
    QueryModel pane {0xCA52};
};

} // namespace

TEST_F(eRayCastTest, AZeroRayMeetsNothingAndKeepsTheDefaultRecord)
{
    // Start and end coincide, so there is no direction to cast along; the record must still hold
    // its initial values, with the largest float as the distance.
    eRayCast cast(mVec3(0.0f, 1.0f, 0.0f), mVec3(0.0f, 1.0f, 0.0f), QueryModel::kMask, false);
    EXPECT_FALSE(cast.Intersect(&world, nullptr));
    EXPECT_EQ(cast.hit.distance, std::numeric_limits<float>::max());
    EXPECT_EQ(cast.hit.normal, mVec3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(cast.hit.geom, nullptr);
}

TEST_F(eRayCastTest, ARayThroughPortalsHitsTheNearestSurfaceItMayHit)
{
    struct Case {
        const char* what;
        bool hitSoft;
        const eGeom* geom;
        float y; // of the hit
        int surface;
    };
    // Both rays start at y = 2, so the distances are 24.5 − 2 = 22.5 to the wall and 19.9 − 2 =
    // 17.9 to the pane in front of it.
    const Case cases[] = {
        {"through the soft pane", false, wall.Model(), 24.5f, QueryModel::kHard},
        {"soft surfaces asked for", true, pane.Model(), 19.9f, QueryModel::kSoft},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eRayCast cast(mVec3(1.0f, 2.0f, 0.5f), mVec3(1.0f, 40.0f, 0.5f), QueryModel::kMask, false);
        cast.SetIgnoreSoft(!c.hitSoft);
        // A room is handed in here, where the other tests of this file pass null.
        ASSERT_TRUE(cast.Intersect(&world, &rooms.Room(1)));
        EXPECT_EQ(cast.hit.geom, c.geom);
        EXPECT_NEAR(cast.hit.distance, c.y - 2.0f, 1e-4f);
        EXPECT_NEAR(cast.hit.position.y, c.y, 1e-4f);
        EXPECT_NEAR(cast.hit.position.x, 1.0f, 1e-5f);
        EXPECT_NEAR(cast.hit.normal.y, -1.0f, 1e-5f);
        EXPECT_EQ(cast.hit.collider, 0);
        EXPECT_EQ(cast.hit.primitive, 0);
        EXPECT_EQ(cast.hit.surface.Get(), (c.geom == wall.Model() ? wall : pane).Surface(c.surface));
    }
}

TEST_F(eRayCastTest, IgnoredGeometryAndMasksLetTheRayThrough)
{
    // The soft pane still stands in the path at y = 19.9, so a miss also shows that a cast passes
    // soft surfaces unless told otherwise.
    eRayCast ignoring(mVec3(0.0f, 2.0f, 0.0f), mVec3(0.0f, 40.0f, 0.0f), QueryModel::kMask, false);
    ignoring.AddIgnoreGeom(wall.Model());
    EXPECT_FALSE(ignoring.Intersect(&world, nullptr));

    // Apart from the mask this is a ray that would reach the wall, so the mask alone must account
    // for the miss.
    eRayCast masked(mVec3(0.0f, 2.0f, 0.0f), mVec3(0.0f, 40.0f, 0.0f), 2, false);
    EXPECT_FALSE(masked.Intersect(&world, nullptr));

    // Ends at y = 24, half a unit short of the wall's face at 24.5.
    eRayCast outside(mVec3(0.0f, 2.0f, 0.0f), mVec3(0.0f, 24.0f, 0.0f), QueryModel::kMask, false);
    EXPECT_FALSE(outside.Intersect(&world, nullptr)) << "the segment ends before the wall";
}

TEST_F(eRayCastTest, StopAtFirstHitEndsTheWalkAtTheFirstHitFound)
{
    // A model in room 0 whose collider stands far out in room 2 (y = 28.5 face): the walk
    // meets it first although the wall is nearer.
    QueryModel far(0xCA53);
    // The offset of 24 is added to the model's own y = 5, so the box is centred at 29 and its near
    // face is at 28.5, behind the wall.
    far.AddBox(AtPoint(0.0f, 24.0f, 0.0f), mVec3(4.0f, 0.5f, 4.0f));
    far.Place(&world, AtPoint(0.0f, 5.0f, 0.0f), 26.0f);

    eRayCast first(mVec3(0.0f, 2.0f, 0.0f), mVec3(0.0f, 40.0f, 0.0f), QueryModel::kMask, true);
    ASSERT_TRUE(first.Intersect(&world, nullptr));
    EXPECT_EQ(first.hit.geom, far.Model());
    EXPECT_NEAR(first.hit.position.y, 28.5f, 1e-4f);

    // The same segment without the stop flag has to go on past the far model's hit and keep the
    // closer one, the wall at 24.5.
    eRayCast nearest(mVec3(0.0f, 2.0f, 0.0f), mVec3(0.0f, 40.0f, 0.0f), QueryModel::kMask, false);
    ASSERT_TRUE(nearest.Intersect(&world, nullptr));
    EXPECT_EQ(nearest.hit.geom, wall.Model());
}

TEST_F(eRayCastTest, GeometryOutsideRoomsIsHitFromOutside)
{
    // The sphere's near side is at y = −21, 9 from the start at −30. The wall lies on the same ray
    // but much further on.
    QueryModel outside(0xCA54);
    outside.AddSphere(mVec3(0.0f, 0.0f, 0.0f), 1.0f);
    outside.Place(&world, AtPoint(0.0f, -20.0f, 0.0f), 1.0f);
    eRayCast cast(mVec3(0.0f, -30.0f, 0.0f), mVec3(0.0f, 30.0f, 0.0f), QueryModel::kMask, false);
    ASSERT_TRUE(cast.Intersect(&world, nullptr));
    EXPECT_EQ(cast.hit.geom, outside.Model());
    EXPECT_NEAR(cast.hit.distance, 9.0f, 1e-4f);
}

TEST_F(eRayCastTest, OnlyFourIgnoredGeometriesAreKept)
{
    // No segment is needed, as the test looks at the ignore list alone.
    eRayCast cast(QueryModel::kMask, false);
    QueryModel extra(0xCA55);
    const eDynamicGeom* const kept = pane.Model();
    // Adding the same geometry four times fills the list, since repeats are not merged. The wall
    // then comes fifth and is dropped without an error.
    for (int i = 0; i < 4; ++i) {
        cast.AddIgnoreGeom(kept);
    }
    cast.AddIgnoreGeom(wall.Model());
    EXPECT_EQ(cast.GetIgnoreCount(), 4);
    EXPECT_TRUE(cast.IsIgnored(kept, false));
    EXPECT_FALSE(cast.IsIgnored(wall.Model(), true));
    EXPECT_FALSE(cast.IsIgnored(extra.Model(), true));
}

// The wall's near face is at 995 − 0.5 = 994.5, so a ray from y = 1 travels 993.5 to it.
TEST(eRayCastWalkTest, ARayCrossesAHundredRoomsOfPortals)
{
    eWorld world;
    QueryTestRooms rooms(&world, 100);
    QueryModel wall(0xCA56);
    wall.AddBox(AtPoint(0.0f, 0.0f, 0.0f), mVec3(4.0f, 0.5f, 4.0f));
    wall.Place(&world, AtPoint(0.0f, 995.0f, 0.0f), 6.0f);
    eRayCast cast(mVec3(0.0f, 1.0f, 0.0f), mVec3(0.0f, 999.0f, 0.0f), QueryModel::kMask, false);
    ASSERT_TRUE(cast.Intersect(&world, nullptr));
    EXPECT_EQ(cast.hit.geom, wall.Model());
    EXPECT_NEAR(cast.hit.distance, 993.5f, 1e-3f);
    // The walk marks rooms while it is inside them and must have taken back the mark on each of
    // the hundred by the time Intersect returns.
    for (int i = 0; i < 100; ++i) {
        ASSERT_FALSE(rooms.Room(i).IsTraversing()) << "room " << i << " left on the walk's path";
    }
}

TEST_F(eRayCastTest, IgnoringARootIgnoresWhatHangsBelowIt)
{
    QueryModel holder(0xCA57);
    holder.Place(&world, AtPoint(0.0f, 25.0f, 0.0f), 1.0f);
    ASSERT_TRUE(holder.Model()->AddChild(wall.Model(), -1));
    ASSERT_EQ(wall.Model()->GetParent(), holder.Model());

    eRayCast ignoring(mVec3(0.0f, 2.0f, 0.0f), mVec3(0.0f, 29.0f, 0.0f), QueryModel::kMask, false);
    ignoring.AddIgnoreGeom(holder.Model());
    // With true, an ignored ancestor counts as well; with false, the geometry itself must be in
    // the list. The miss below shows that the cast goes by the ancestor.
    EXPECT_TRUE(ignoring.IsIgnored(wall.Model(), true));
    EXPECT_FALSE(ignoring.IsIgnored(wall.Model(), false));
    EXPECT_FALSE(ignoring.Intersect(&world, nullptr));

    eRayCast plain(mVec3(0.0f, 2.0f, 0.0f), mVec3(0.0f, 29.0f, 0.0f), QueryModel::kMask, false);
    ASSERT_TRUE(plain.Intersect(&world, nullptr));
    EXPECT_EQ(plain.hit.geom, wall.Model());
    // The holder is a local and is destroyed before the fixture's wall, so the wall is taken off
    // it first.
    wall.Model()->Detach();
}
