/*
 * Asks the world which volumes a movement meets, whether a point is in fluid, and which rooms a
 * walk through portals reaches. The volume tests count hits on test volumes after QueryVolumes,
 * with category, owner and distance deciding what counts. The walk tests use tSphereQuery:
 * VisitRoom records the rooms in order and may set the stop flag, and CrossesPortal decides on
 * each doorway, so the recorded list shows both the path and where it ended.
 */
#include "eRuntime/world/eWorld.h"

#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/object/cManager.h"
#include "eRuntime/collision/shape/eBspTree.h"
#include "eRuntime/effect/eDynamicFluid.h"
#include "eRuntime/effect/eDynamicFluidTemplate.h"
#include "eRuntime/effect/eFluidVolume.h"
#include "eRuntime/world/eVolumeQuery.h"
#include "eRuntime/world/eWorldPortalQuery.h"
#include "mAlgebra/mSphere.h"
#include "support/FluidTestSupport.h"
#include "support/RoomWorldBuilder.h"
#include "world/WorldTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {


// Three rooms along +y, 10 m each, joined by 4 m doorways at y = 10 and 20.
class eWorldQueryTest : public ::testing::Test {
protected:
    eWorldQueryTest()
    {
        for (int i = 0; i < 3; ++i) {
            const float y = 10.0f * static_cast<float>(i);
            rooms.AddRoom(mVec3(-5.0f, y, -5.0f), mVec3(5.0f, y + 10.0f, 5.0f));
        }
        rooms.Join(rooms.Room(1), rooms.Room(0), FrameAt(-2.0f, 10.0f, -2.0f), 4.0f, 4.0f);
        rooms.Join(rooms.Room(2), rooms.Room(1), FrameAt(-2.0f, 20.0f, -2.0f), 4.0f, 4.0f);
        rooms.AddToWorld(&world);
    }

    // A query sphere about centre with radius.
    static eVolumeQuery Around(const mVec3& centre, float radius, unsigned int typeMask = 0xFF,
                               const eVolume* specific = nullptr)
    {
        // A movement of length 2 * radius along y, centred on centre, so the sphere around it is
        // the one asked for: centre y 15 and radius 15 give a path from y 0 to 30.
        const mVec3 from(centre.x, centre.y - radius, centre.z);
        const mVec3 to(centre.x, centre.y + radius, centre.z);
        return eVolumeQuery(from, to, 0, typeMask, specific);
    }

    eWorld world;
    RoomWorldBuilder rooms;
};

// Visits rooms while its sphere covers the doorways between them; finished once it has
// visited stopAfter rooms.
class tSphereQuery : public eWorldPortalQuery {
public:
    tSphereQuery(const mSphere& sphere, int stopAfter) : m_sphere(sphere), m_nStopAfter(stopAfter) {}

    void VisitRoom(const eRoom& room, uint32_t /*stamp*/) override
    {
        visited.push_back(&room);
        // The room is counted before the test, so the query finishes during the visit of room
        // number stopAfter. The count is at least 1 here, so a stopAfter of 0 means the query
        // never finishes by itself.
        if (static_cast<int>(visited.size()) == m_nStopAfter) {
            SetStateFlagsOnOff(kQueryStateHit | kQueryStateStop, 0);
        }
    }
    bool CrossesPortal(const ePortal& portal, bool /*reverse*/) const override { return portal.Clip(m_sphere); }

    std::vector<const eRoom*> visited;

private:
    mSphere m_sphere;
    int m_nStopAfter;
};

} // namespace

TEST_F(eWorldQueryTest, AVolumeInThreeRoomsIsReportedOncePerQuery)
{
    tTestVolume volume;
    volume.Place(&world, mVec3(0.0f, 15.0f, 0.0f), 6.0f);
    // With radius 6 about y = 15 the volume reaches from y 9 to 21, over both doorways. Unless it
    // is listed in all three rooms, a single hit would prove nothing.
    ASSERT_EQ(RoomsOf(volume).size(), 3u);
    eVolumeQuery query = Around(mVec3(0.0f, 15.0f, 0.0f), 15.0f);
    world.QueryVolumes(&query, nullptr);
    EXPECT_EQ(volume.hits, 1);
    // Reuses the same query object, so whatever keeps a volume from being hit twice must hold for
    // one run only.
    world.QueryVolumes(&query, nullptr);
    EXPECT_EQ(volume.hits, 2) << "once more in the next query";
}

TEST_F(eWorldQueryTest, TheVolumeTestFiltersByCategoryOwnerAndDistance)
{
    tTestVolume ownerA, ownerB; // any objects stand for the owners
    struct Case {
        const char* name;
        unsigned int category;
        bool filtered; // by ownerA
        const cBase* asker;
        unsigned int typeMask;
        mVec3 queryCentre;
        int hits;
    };
    // Categories and mask meet when they share a bit: 2 is in 6 (binary 110) but not in 1. An
    // owned volume answers only its owner, so a null asker misses it, while one without an owner
    // answers ownerB too. The volume's radius 1 and the query's 2 add up to 3, so a distance of 3
    // still counts and 3.5 does not.
    const Case cases[] = {
        {"a category the mask meets", 2, false, nullptr, 6, mVec3(0.0f, 5.0f, 0.0f), 1},
        {"a category the mask misses", 2, false, nullptr, 1, mVec3(0.0f, 5.0f, 0.0f), 0},
        {"its own owner asks", 1, true, &ownerA, 1, mVec3(0.0f, 5.0f, 0.0f), 1},
        {"another owner asks", 1, true, &ownerB, 1, mVec3(0.0f, 5.0f, 0.0f), 0},
        {"nobody asks for an owned one", 1, true, nullptr, 1, mVec3(0.0f, 5.0f, 0.0f), 0},
        {"spheres that just touch", 1, false, &ownerB, 1, mVec3(0.0f, 5.0f, 3.0f), 1},
        {"spheres apart", 1, false, &ownerB, 1, mVec3(0.0f, 5.0f, 3.5f), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tTestVolume volume;
        volume.Place(&world, mVec3(0.0f, 5.0f, 0.0f), 1.0f, c.category, c.filtered ? &ownerA : nullptr);
        eVolumeQuery query = Around(c.queryCentre, 2.0f, c.typeMask);
        world.QueryVolumes(&query, c.asker);
        EXPECT_EQ(volume.hits, c.hits);
    }
}

TEST_F(eWorldQueryTest, ASpecificVolumeIsTheOnlyOneTested)
{
    tTestVolume inRoom, outside, wanted;
    inRoom.Place(&world, mVec3(0.0f, 5.0f, 0.0f), 1.0f);
    outside.Place(&world, mVec3(0.0f, -50.0f, 0.0f), 1.0f);
    wanted.Place(&world, mVec3(0.0f, 15.0f, 0.0f), 1.0f);
    ASSERT_EQ(outside.GetPrimaryRoom(), nullptr);
    // This sphere reaches all three volumes, one of them outside the rooms. The second query
    // covers the same space, so the hits that stay at 1 there are due to the specific volume and
    // not to distance.
    eVolumeQuery everything = Around(mVec3(0.0f, -20.0f, 0.0f), 100.0f);
    world.QueryVolumes(&everything, nullptr);
    EXPECT_EQ(inRoom.hits + outside.hits + wanted.hits, 3) << "the walk reaches all three";

    eVolumeQuery query = Around(mVec3(0.0f, -20.0f, 0.0f), 100.0f, 0xFF, &wanted);
    world.QueryVolumes(&query, nullptr);
    EXPECT_EQ(wanted.hits, 2);
    EXPECT_EQ(inRoom.hits, 1);
    EXPECT_EQ(outside.hits, 1);
}

TEST_F(eWorldQueryTest, PointsInFluid)
{
    eFluidVolume* const pool = new (cMemPool::GetGlobalPool(), __FILE__, __LINE__) eFluidVolume(&rooms.Room(1));
    pool->SetBspTree(FluidBelowZero(pool));
    rooms.Room(1).AddFluidVolume(pool);

    eDynamicFluidTemplate fluidTemplate(nullptr);
    fluidTemplate.SetGUID(cGUID(0x911, 1));
    ASSERT_TRUE(cManager::Add(&fluidTemplate));
    fluidTemplate.SetBspTree(FluidBelowZero(&fluidTemplate));
    eDynamicFluid stream(nullptr);
    stream.SetTemplate(cHandleT<eGeomTemplate>(&fluidTemplate), false);
    // Lifts the template's surface from z 0 to z 3. The point at z 2 is therefore wet although it
    // is above the level of the pool, and the one at z 4 is dry.
    stream.SetLocalToWorld(FrameAt(0.0f, 25.0f, 3.0f));
    // The stream goes straight into room 2 through AddGeom, so the test sets the placed flag by
    // hand and clears it again at the end, before the stream is destroyed.
    stream.SetGeomFlagsOnOff(eGeom::kGeomPlaced, 0);
    ASSERT_TRUE(rooms.Room(2).AddGeom(&stream, mSphere(mVec3(0.0f, 25.0f, 3.0f), 1.0f)));

    struct Case {
        const char* name;
        mVec3 point;
        bool wet;
    };
    const Case cases[] = {
        {"below the pool's surface", mVec3(0.0f, 15.0f, -1.0f), true},
        {"above it", mVec3(0.0f, 15.0f, 1.0f), false},
        {"in a room without fluid", mVec3(0.0f, 5.0f, -1.0f), false},
        {"outside every room", mVec3(0.0f, -5.0f, -1.0f), false},
        {"in the dynamic fluid", mVec3(0.0f, 25.0f, 2.0f), true},
        {"above the dynamic fluid", mVec3(0.0f, 25.0f, 4.0f), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(world.IsPointInFluidVolume(nullptr, c.point), c.wet);
    }
    stream.SetGeomFlagsOnOff(0, eGeom::kGeomPlaced);
}

TEST_F(eWorldQueryTest, ThePortalWalkCrossesWhatTheQueryCoversAndStopsWhenFinished)
{
    struct Case {
        mSphere sphere;
        int stopAfter;
        std::vector<int> visited;
    };
    // The first sphere covers y 7 to 13 and so only the doorway at 10; the second covers 9 to 21
    // and both doorways. The third touches neither, yet room 0 is listed, because the walk visits
    // its starting room without asking where the sphere is.
    const Case cases[] = {
        {mSphere(mVec3(0.0f, 10.0f, 0.0f), 3.0f), 0, {0, 1}},
        {mSphere(mVec3(0.0f, 15.0f, 0.0f), 6.0f), 0, {0, 1, 2}},
        {mSphere(mVec3(0.0f, 30.0f, 0.0f), 1.0f), 0, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sphere.GetCenter().y << " " << c.stopAfter);
        tSphereQuery query(c.sphere, c.stopAfter);
        eWorld::VisitRoomsThroughPortals(&query, &rooms.Room(0), eWorld::GetNextCullId(), mVec3(0.0f, 5.0f, 0.0f),
                                         cHandleT<eRoom>());
        std::vector<const eRoom*> expected;
        for (const int i : c.visited) {
            expected.push_back(&rooms.Room(i));
        }
        EXPECT_EQ(query.visited, expected);
        EXPECT_FALSE(rooms.Room(0).IsTraversing());
    }
}

// A finished query takes no further doorway of the rooms it returns through: of two
// doorways out of the first room, the second is not taken once the first led to the end.
TEST(eWorldPortalWalkTest, AFinishedQueryTakesNoFurtherDoorway)
{
    eWorld world;
    RoomWorldBuilder rooms;
    eRoom& hub = rooms.AddRoom(mVec3(-5.0f, 0.0f, -5.0f), mVec3(5.0f, 10.0f, 5.0f));
    eRoom& left = rooms.AddRoom(mVec3(-5.0f, 10.0f, -5.0f), mVec3(0.0f, 20.0f, 5.0f));
    eRoom& right = rooms.AddRoom(mVec3(0.0f, 10.0f, -5.0f), mVec3(5.0f, 20.0f, 5.0f));
    rooms.Join(left, hub, FrameAt(-4.0f, 10.0f, -1.0f), 2.0f, 2.0f);
    rooms.Join(right, hub, FrameAt(2.0f, 10.0f, -1.0f), 2.0f, 2.0f);
    rooms.AddToWorld(&world);
    for (const int stopAfter : {0, 2}) {
        SCOPED_TRACE(stopAfter);
        // The sphere reaches 6 m from (0, 10, 0) and covers both doorways, which lie between 2 and
        // 4 m to either side, so only the stop can keep the right room out.
        tSphereQuery query(mSphere(mVec3(0.0f, 10.0f, 0.0f), 6.0f), stopAfter);
        eWorld::VisitRoomsThroughPortals(&query, &hub, eWorld::GetNextCullId(), mVec3(0.0f, 5.0f, 0.0f),
                                         cHandleT<eRoom>());
        // The lists are compared in order, and the left room is expected first, as its doorway was
        // joined first. With stopAfter 2 the hub and the left room use up the count.
        const std::vector<const eRoom*> all {&hub, &left, &right};
        const std::vector<const eRoom*> untilFinished {&hub, &left};
        EXPECT_EQ(query.visited, stopAfter == 0 ? all : untilFinished);
    }
}

// A second doorway whose links lead from the far room straight back into the near one:
// the walk does not enter a room on its path again.
TEST(eWorldPortalCycleTest, ACycleOfPortalsEndsTheWalk)
{
    eWorld world;
    NearAndFar rooms(&world, true);
    eRoom& near = rooms.near;
    eRoom& far = rooms.far;
    tSphereQuery query(mSphere(mVec3(0.0f, 10.0f, 0.0f), 5.0f), 0);
    eWorld::VisitRoomsThroughPortals(&query, &near, eWorld::GetNextCullId(), mVec3(0.0f, 5.0f, 0.0f),
                                     cHandleT<eRoom>());
    // An exact match: entering either room a second time would add an entry and fail.
    EXPECT_EQ(query.visited, (std::vector<const eRoom*> {&near, &far}));
}
