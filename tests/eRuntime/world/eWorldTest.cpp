#include "eRuntime/world/eWorld.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/object/cManager.h"
#include "cFoundation/system/cLock.h"
#include "eRuntime/view/eColor.h"
#include "eRuntime/world/eRoomEnvironment.h"
#include "eRuntime/world/eRoomLinkPool.h"
#include "support/RoomWorldBuilder.h"
#include "world/WorldTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <optional>

namespace {


// Rooms along +y, 10 m each, [-5, 5] across, joined by 4 m square doorways at y = 10k.
void BuildCorridor(RoomWorldBuilder* builder, int rooms)
{
    for (int i = 0; i < rooms; ++i) {
        const float y = 10.0f * static_cast<float>(i);
        builder->AddRoom(mVec3(-5.0f, y, -5.0f), mVec3(5.0f, y + 10.0f, 5.0f));
    }
    for (int i = 0; i + 1 < rooms; ++i) {
        builder->Join(builder->Room(i + 1), builder->Room(i), FrameAt(-2.0f, 10.0f * static_cast<float>(i + 1), -2.0f),
                      4.0f, 4.0f);
    }
}

class eWorldTest : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(eGeom::GetFirstUpdate(), nullptr) << "the ring is left empty"; }

    eWorld world;
    RoomWorldBuilder rooms;
};

} // namespace

TEST(eWorldBasics, CullIdsAndLightingAndLock)
{
    const uint32_t first = eWorld::GetNextCullId();
    EXPECT_EQ(eWorld::GetNextCullId(), first + 1);

    const eWorld world;
    eColor color(0u);
    world.LookupLighting(mVec3(123.0f, -4.0f, 9.0f), &color);
    EXPECT_EQ(color, eColor(0xFFFFFFFFu));

    EXPECT_FALSE(world.IsLocked());
    world.LockWorld(true);
    world.LockWorld(true);
    world.LockWorld(false);
    EXPECT_TRUE(world.IsLocked());
    world.LockWorld(false);
    EXPECT_FALSE(world.IsLocked());
}

// Both pools exist by name from load, hand out records in address order and take them back
// at the end of the free list.
TEST(eRoomLinkPoolTest, NamedFixedPoolsInAddressOrder)
{
    const auto named = [](const char* name) {
        cLock const& lock = cMemPool::GetLock();
        lock.Lock();
        bool found = false;
        for (cMemPool* pool = cMemPool::GetFirstMemPool(); pool != nullptr; pool = pool->GetNextMemPool()) {
            found = found || std::strcmp(pool->GetName(), name) == 0;
        }
        lock.Unlock();
        return found;
    };
    EXPECT_TRUE(named("GeomLinkManager"));
    EXPECT_TRUE(named("VolumeLinkManager"));
    EXPECT_EQ(eRoomLinkPool<eRoomGeomLink>::Get().GetCapacity(), 2048);
    EXPECT_EQ(eRoomLinkPool<eRoomVolumeLink>::Get().GetCapacity(), 200);

    auto& pool = eRoomLinkPool<eRoomVolumeLink>::Get();
    const int free = pool.GetFreeCount();
    eRoomVolumeLink* const a = pool.Take();
    eRoomVolumeLink* const b = pool.Take();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->m_pRoomNext, nullptr);
    EXPECT_EQ(a->m_pItemNext, nullptr);
    pool.Release(a);
    pool.Release(b);
    EXPECT_EQ(pool.GetFreeCount(), free);
    std::vector<eRoomVolumeLink*> all;
    while (eRoomVolumeLink* const link = pool.Take()) {
        all.push_back(link);
    }
    ASSERT_EQ(static_cast<int>(all.size()), free);
    EXPECT_EQ(all[all.size() - 2], a) << "released records join the end";
    EXPECT_EQ(all.back(), b);
    for (eRoomVolumeLink* link : all) {
        pool.Release(link);
    }
}

TEST_F(eWorldTest, AMoveWithinTheMarginKeepsThePlacement)
{
    BuildCorridor(&rooms, 1);
    rooms.AddToWorld(&world);
    tCullGeom geom;
    geom.Place(&world, mVec3(0.0f, 5.0f, 0.0f), 1.0f);
    ASSERT_EQ(geom.GetPrimaryRoom(), &rooms.Room(0));
    const eRoomGeomLink* const links = geom.GetRoomList();
    EXPECT_EQ(geom.GetWorldSphere().GetRadius(), 3.0f) << "padded by the margin";

    struct Case {
        float x;
        bool replaced;
    };
    for (const Case c : {Case {1.9f, false}, Case {2.1f, true}}) {
        SCOPED_TRACE(c.x);
        geom.SetLocalToWorld(FrameAt(c.x, 5.0f, 0.0f));
        eGeom::CleanNeedsUpdateList();
        const mVec3 centre = geom.GetWorldSphere().GetCenter();
        EXPECT_EQ(centre.x, c.replaced ? c.x : 0.0f);
        EXPECT_EQ(geom.GetPrimaryRoom(), &rooms.Room(0));
        if (!c.replaced) {
            EXPECT_EQ(geom.GetRoomList(), links) << "the links are the same records";
        }
    }
    geom.Leave();
}

// A hub room whose doorways to n further rooms all lie inside the padded sphere of a
// geometry at its centre: seven rooms in all hold it, an eighth fails the placement.
// Volumes stop at three rooms and spread whichever side their centre is on.
TEST_F(eWorldTest, APlacementReachesAtMostSevenRoomsAndAVolumeThree)
{
    struct Case {
        int further;
        bool volume;
        bool inRooms;
    };
    const Case cases[] = {{6, false, true}, {7, false, false}, {2, true, true}, {3, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.further << (c.volume ? " volume" : " geometry"));
        eWorld hubWorld;
        RoomWorldBuilder hub;
        eRoom& centre = hub.AddRoom(mVec3(-10.0f, -10.0f, -10.0f), mVec3(10.0f, 10.0f, 10.0f));
        for (int i = 0; i < c.further; ++i) {
            const float x = 100.0f + 30.0f * static_cast<float>(i);
            eRoom& further = hub.AddRoom(mVec3(x, 0.0f, 0.0f), mVec3(x + 10.0f, 10.0f, 10.0f));
            // Volumes see the doorway from its front; geometry from behind, as it must.
            const float y = c.volume ? -1.0f : 1.0f;
            if (c.volume) {
                hub.Join(centre, further, FrameAt(-0.5f, y, -0.5f), 1.0f, 1.0f);
            } else {
                hub.Join(further, centre, FrameAt(-0.5f, y, -0.5f), 1.0f, 1.0f);
            }
        }
        hub.AddToWorld(&hubWorld);
        if (c.volume) {
            tTestVolume volume;
            volume.Place(&hubWorld, mVec3(0.0f, 0.0f, 0.0f), 3.0f);
            EXPECT_EQ(RoomsOf(volume).size(), c.inRooms ? static_cast<size_t>(c.further + 1) : 0u);
            EXPECT_EQ(volume.GetPrimaryRoom(), c.inRooms ? &centre : nullptr);
            EXPECT_EQ(ListOf(hubWorld.GetFirstVolume()).size(), c.inRooms ? 0u : 1u);
        } else {
            tCullGeom geom;
            geom.Place(&hubWorld, mVec3(0.0f, 0.0f, 0.0f), 1.0f);
            EXPECT_EQ(RoomsOf(geom).size(), c.inRooms ? static_cast<size_t>(c.further + 1) : 0u);
            EXPECT_EQ(geom.GetPrimaryRoom(), c.inRooms ? &centre : nullptr);
            EXPECT_EQ(ListOf(hubWorld.GetFirstGeom()).size(), c.inRooms ? 0u : 1u);
            geom.Leave();
        }
    }
}

TEST_F(eWorldTest, AnEmptyLinkPoolFailsThePlacementIntoTheListOutsideRooms)
{
    BuildCorridor(&rooms, 1);
    rooms.AddToWorld(&world);
    auto& pool = eRoomLinkPool<eRoomGeomLink>::Get();
    std::vector<eRoomGeomLink*> taken;
    while (eRoomGeomLink* const link = pool.Take()) {
        taken.push_back(link);
    }
    tCullGeom geom;
    geom.Place(&world, mVec3(0.0f, 5.0f, 0.0f), 1.0f);
    EXPECT_EQ(geom.GetPrimaryRoom(), nullptr);
    EXPECT_EQ(ListOf(world.GetFirstGeom()), (std::vector<const eGeom*> {&geom}));
    for (eRoomGeomLink* link : taken) {
        pool.Release(link);
    }
    geom.Leave();
}

TEST_F(eWorldTest, BinnedGeometryStaysLastInItsBinAndOutOfRooms)
{
    BuildCorridor(&rooms, 2);
    rooms.AddToWorld(&world);
    tCullGeom binned, other;
    binned.SetGeomFlagsOnOff(eGeom::kGeomBinned, 0);
    other.SetGeomFlagsOnOff(eGeom::kGeomBinned, 0);
    binned.Place(&world, mVec3(0.0f, 5.0f, 0.0f), 1.0f);
    other.Place(&world, mVec3(0.0f, 15.0f, 0.0f), 1.0f);
    binned.SetLocalToWorld(FrameAt(0.0f, 15.0f, 0.0f));
    eGeom::CleanNeedsUpdateList();
    EXPECT_EQ(ListOf(world.GetFirstBinGeom(eWorld::kBinBinned)), (std::vector<const eGeom*> {&other, &binned}));
    EXPECT_EQ(binned.GetRoomList(), nullptr);
    EXPECT_EQ(binned.GetPrimaryRoom(), nullptr);
    EXPECT_EQ(world.GetFirstGeom(), nullptr);
    binned.Leave();
    other.Leave();
}

// A geometry in rooms that becomes binned (a binned parent takes it on) leaves its rooms
// for the bin: held in two places, it would dangle in one of them once destroyed.
TEST_F(eWorldTest, GeometryThatBecomesBinnedLeavesItsRooms)
{
    BuildCorridor(&rooms, 1);
    rooms.AddToWorld(&world);
    {
        tCullGeom geom;
        geom.Place(&world, mVec3(0.0f, 5.0f, 0.0f), 1.0f);
        ASSERT_EQ(geom.GetPrimaryRoom(), &rooms.Room(0));
        geom.SetGeomFlagsOnOff(eGeom::kGeomBinned | eGeom::kGeomNeedsUpdate, 0);
        eGeom::CleanNeedsUpdateList();
        EXPECT_EQ(geom.GetPrimaryRoom(), nullptr);
        EXPECT_EQ(rooms.Room(0).GetGeomList(), nullptr);
        EXPECT_EQ(ListOf(world.GetFirstBinGeom(eWorld::kBinBinned)), (std::vector<const eGeom*> {&geom}));
    }
    EXPECT_EQ(world.GetFirstBinGeom(eWorld::kBinBinned), nullptr) << "destruction left the bin";
}

// A geometry whose scaled radius became 0, or that moves while the world is locked (a cull
// or query in progress), keeps its placement.
TEST_F(eWorldTest, SomeMovesLeaveTheGeometryWhereItWas)
{
    BuildCorridor(&rooms, 2);
    rooms.AddToWorld(&world);
    for (const bool locked : {false, true}) {
        SCOPED_TRACE(locked ? "locked" : "radius 0");
        tCullGeom geom;
        geom.Place(&world, mVec3(0.0f, 5.0f, 0.0f), 1.0f);
        if (locked) {
            world.LockWorld(true);
        } else {
            geom.SetRadius(0.0f);
        }
        geom.SetLocalToWorld(FrameAt(0.0f, 15.0f, 0.0f));
        eGeom::CleanNeedsUpdateList();
        if (locked) {
            world.LockWorld(false);
        }
        EXPECT_EQ(geom.GetPrimaryRoom(), &rooms.Room(0));
        EXPECT_EQ(RoomsOf(geom), (std::vector<const eRoom*> {&rooms.Room(0)}));
        geom.Leave();
    }
}

TEST_F(eWorldTest, RoomSetsEnteringTakeGeometryInAndLeavingPutItOut)
{
    BuildCorridor(&rooms, 2);
    tCullGeom geom;
    geom.Place(&world, mVec3(0.0f, 15.0f, 0.0f), 1.0f);
    tTestVolume volume;
    volume.Place(&world, mVec3(0.0f, 5.0f, 0.0f), 1.0f);
    ASSERT_EQ(ListOf(world.GetFirstGeom()), (std::vector<const eGeom*> {&geom}));

    rooms.AddToWorld(&world);
    EXPECT_EQ(geom.GetPrimaryRoom(), &rooms.Room(1));
    EXPECT_EQ(volume.GetPrimaryRoom(), &rooms.Room(0));
    EXPECT_EQ(world.GetFirstGeom(), nullptr);
    EXPECT_EQ(world.GetFirstVolume(), nullptr);
    EXPECT_EQ(rooms.Room(1).GetWorld(), &world);
    EXPECT_EQ(rooms.Room(1).GetRoomSet(), &rooms.Set());

    rooms.RemoveFromWorld();
    EXPECT_EQ(geom.GetPrimaryRoom(), nullptr);
    EXPECT_EQ(geom.GetRoomList(), nullptr);
    EXPECT_EQ(ListOf(world.GetFirstGeom()), (std::vector<const eGeom*> {&geom}));
    EXPECT_EQ(ListOf(world.GetFirstVolume()), (std::vector<const eVolume*> {&volume}));
    EXPECT_EQ(world.GetFirstRoom(), nullptr);
    EXPECT_EQ(world.GetFirstRoomSet(), nullptr);
    EXPECT_EQ(rooms.Room(1).GetWorld(), nullptr);
    geom.Leave();
}

// More geometry outside rooms than the 4,096 a snapshot would hold: the last ones, which a
// snapshot would leave out, still find the room that now holds them.
TEST_F(eWorldTest, EveryGeometryOutsideRoomsIsPlacedAgainWhenASetEnters)
{
    constexpr int kOutside = 5000;
    constexpr int kIntoRoom = 100;
    std::deque<tCullGeom> geoms(kOutside);
    for (int i = 0; i < kOutside; ++i) {
        const bool last = i >= kOutside - kIntoRoom;
        geoms[i].Place(&world, last ? mVec3(0.0f, 5.0f, 0.0f) : mVec3(500.0f, 0.0f, 0.0f), 0.5f);
    }
    BuildCorridor(&rooms, 1);
    rooms.AddToWorld(&world);
    int inRoom = 0;
    for (int i = 0; i < kOutside; ++i) {
        inRoom += geoms[i].GetPrimaryRoom() == &rooms.Room(0) ? 1 : 0;
    }
    EXPECT_EQ(inRoom, kIntoRoom);
    EXPECT_EQ(ListOf(world.GetFirstGeom()).size(), static_cast<size_t>(kOutside - kIntoRoom));
    for (tCullGeom& geom : geoms) {
        geom.Leave();
    }
}

TEST_F(eWorldTest, APointInAChildRoomOfTheHintFindsTheChild)
{
    eRoom& parent = rooms.AddRoom(mVec3(0.0f, 0.0f, 0.0f), mVec3(10.0f, 10.0f, 10.0f));
    RoomWorldBuilder children;
    eRoom& child = children.AddRoom(mVec3(0.0f, 0.0f, 0.0f), mVec3(2.0f, 2.0f, 2.0f));
    child.SetFlagsOnOff(eRoom::kRoom_IsChild, 0);
    cArray<eRoomTreeNode> nodes;
    eRoomTreeNode leaf;
    leaf.countOrChild = 1;
    leaf.boxMax = mVec3(2.0f, 2.0f, 2.0f);
    nodes.SetSize(1, leaf);
    cArray<cHandleT<eRoom>> list;
    list.SetSize(1, cHandleT<eRoom>(&child));
    ASSERT_TRUE(parent.GetChildTree().Set(nodes, list));
    parent.SetFlagsOnOff(eRoom::kRoom_HasChildren | eRoom::kRoom_IsParent, 0);

    EXPECT_EQ(world.GetRoomFromPos(&parent, mVec3(1.0f, 1.0f, 1.0f)), &child);
    EXPECT_EQ(world.GetRoomFromPos(&parent, mVec3(5.0f, 5.0f, 5.0f)), &parent);
    EXPECT_EQ(world.GetRoomFromPos(nullptr, mVec3(5.0f, 5.0f, 5.0f)), nullptr) << "no set in the world";
}

TEST_F(eWorldTest, VolumesFollowTheirActiveBitAndLeaveWhenDestroyed)
{
    BuildCorridor(&rooms, 2);
    rooms.AddToWorld(&world);
    {
        tTestVolume volume;
        volume.Place(&world, mVec3(0.0f, 15.0f, 0.0f), 1.0f);
        EXPECT_EQ(volume.GetPrimaryRoom(), &rooms.Room(1));
        volume.SetVolumeFlagsOnOff(0, eVolume::kVolumeActive);
        EXPECT_EQ(volume.GetPrimaryRoom(), nullptr);
        EXPECT_EQ(rooms.Room(1).GetVolumeList(), nullptr);
        volume.SetVolumeFlagsOnOff(eVolume::kVolumeActive, 0);
        EXPECT_EQ(volume.GetPrimaryRoom(), &rooms.Room(1));
        volume.SetLocalToWorld(FrameAt(0.0f, 5.0f, 0.0f));
        EXPECT_EQ(volume.GetPrimaryRoom(), &rooms.Room(0));
    }
    EXPECT_EQ(rooms.Room(0).GetVolumeList(), nullptr);
}

// A room's own environment, else its set's default, else the world's; defaults only when
// asked for and only while the room is in a world.
TEST_F(eWorldTest, ARoomFallsBackToItsSetsThenTheWorldsEnvironment)
{
    cDynamicMemPool pool {"eWorldTest environments", 64 * 1024, 0};
    eRoomEnvironment* environments[3] = {};
    for (int i = 0; i < 3; ++i) {
        environments[i] = eRoomEnvironment::New(&pool, nullptr);
        environments[i]->SetGUID(cGUID(0x5E5, uint32_t(i + 1)));
        ASSERT_TRUE(cManager::Add(environments[i]));
    }
    eRoomEnvironment* const own = environments[0];
    eRoomEnvironment* const setDefault = environments[1];
    eRoomEnvironment* const worldDefault = environments[2];
    BuildCorridor(&rooms, 1);
    eRoom& room = rooms.Room(0);
    world.SetDefaultEnvironment(cHandleT<eRoomEnvironment>(worldDefault));
    EXPECT_EQ(room.GetEnvironment(true), nullptr) << "not in a world";

    rooms.AddToWorld(&world);
    EXPECT_EQ(room.GetEnvironment(true), worldDefault);
    EXPECT_EQ(room.GetEnvironment(false), nullptr);
    rooms.Set().SetDefaultEnvironment(cHandleT<eRoomEnvironment>(setDefault));
    EXPECT_EQ(room.GetEnvironment(true), setDefault);
    room.SetEnvironment(cHandleT<eRoomEnvironment>(own));
    EXPECT_EQ(room.GetEnvironment(false), own);
    rooms.RemoveFromWorld();
    EXPECT_EQ(room.GetEnvironment(true), own);

    room.SetEnvironment({});
    rooms.Set().SetDefaultEnvironment({});
    world.SetDefaultEnvironment({});
    for (eRoomEnvironment* environment : environments) {
        delete environment;
    }
}
