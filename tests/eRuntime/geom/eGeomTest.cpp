/*
 * Takes eGeom through placing, moving, scaling, copying and destruction, and checks the deferred
 * update that ties these together. A changed frame sets kGeomNeedsUpdate, and geometry in a world
 * also joins a ring, which CleanNeedsUpdateList works off in the order of marking. Placement
 * updates are noted in a shared list, so tests clear it after their setup and read it after the
 * step they check. Further tests cover the type records and the nested blocks of the stored form.
 */
#include "eRuntime/geom/eGeom.h"

#include "eRuntime/geom/eDynamicGeom.h"
#include "eRuntime/geom/eDynamicGeomTemplate.h"
#include "eRuntime/geom/eStaticGeom.h"
#include "eRuntime/geom/eStaticGeomTemplate.h"
#include "eRuntime/world/eRoom.h"
#include "eRuntime/world/eWorld.h"
#include "geom/GeomTestSupport.h"
#include "render/material/MaterialTestSupport.h"
#include "support/DataFileTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

constexpr unsigned int kPlace = eGeom::kGeomPlaced | eGeom::kGeomCollidable;

mOCS FrameAt(float x, float y, float z)
{
    return mOCS(mVec3(x, y, z), mBasis::Identity());
}

class eGeomTest : public ::testing::Test {
protected:
    // The list belongs to PlacementUpdates and not to the fixture, so entries from an earlier test
    // have to be dropped here.
    eGeomTest() { updates.clear(); }

    // In the world, radius 1, placed: the placement's first update is already noted.
    void Place(PlainGeom& g)
    {
        // The flags come last because setting them places the geometry at once. That needs the
        // radius and the world: without a radius nothing is placed.
        g.SetRadius(1.0f);
        g.AddToWorld(&world);
        g.SetGeomFlagsOnOff(kPlace, 0);
    }

    // As the world's placement would, when it puts the geometry's centre into room.
    void PutIntoRoom(PlainGeom& g)
    {
        // The geometry leaves the world's own list first, so that the room is the one place that
        // holds it.
        world.RemoveGeom(&g);
        // A failed ASSERT returns from this helper only; the calling test carries on.
        ASSERT_TRUE(room.AddGeom(&g, g.GetWorldSphere()));
        ASSERT_EQ(g.GetPrimaryRoom(), &room);
    }

    // Runs before the fixture's geom is destroyed, so a test that marks geom has to bring it up to
    // date itself. Its destructor would come too late for this check.
    void TearDown() override { EXPECT_EQ(eGeom::GetFirstUpdate(), nullptr) << "the ring is left empty"; }

    std::vector<const eGeom*>& updates = PlacementUpdates();
    eWorld world;
    eRoom room {nullptr}; // holds no point: without a tree
    // Declared after the world and the room, so it is destroyed before them and can still leave
    // their lists.
    PlainGeom geom;
};

} // namespace

TEST(eGeomTypes, Records)
{
    const TypeRecord records[] = {
        {22, "eGeom", "Geom", cBase::Type(), nullptr, nullptr, 0},
        {26, "eStaticGeom", "Static Geom", eGeom::Type(), nullptr, nullptr, 0},
        {23, "eDynamicGeom", "Dynamic Geom", eGeom::Type(), nullptr, nullptr, 0},
        {32, "eGeomTemplate", "Geom Template", cObject::Type(), "GeomTemplates", "gt", 5},
        {33, "eStaticGeomTemplate", "Static Geom Template", eGeomTemplate::Type(), "GeomTemplates", "gt", 5},
        {34, "eDynamicGeomTemplate", "Dynamic Geom Template", eGeomTemplate::Type(), "GeomTemplates", "gt", 5},
    };
    // The order must match records, because the loop pairs the two arrays by index. A new row also
    // needs the loop's 6 raised.
    const cType* const types[] = {eGeom::Type(), eStaticGeom::Type(), eDynamicGeom::Type(), eGeomTemplate::Type(),
        eStaticGeomTemplate::Type(), eDynamicGeomTemplate::Type()};
    for (int i = 0; i < 6; ++i) {
        ExpectTypeRecord(types[i], records[i]);
    }
}

TEST_F(eGeomTest, StartsUnplacedWithAllScaleAxes)
{
    EXPECT_EQ(geom.GetLocalToWorld(), FrameAt(0, 0, 0));
    // A radius of -1 stands for no sphere, and later tests read it as not placed.
    EXPECT_EQ(geom.GetWorldSphere().GetRadius(), -1.0f);
    EXPECT_EQ(geom.GetRadius(), -1.0f);
    EXPECT_EQ(geom.GetScale(), 1.0f);
    // Three bits, one for each scale axis. The placed and needs-update bits are both clear.
    EXPECT_EQ(geom.GetGeomFlags(), 0xE0u);
    EXPECT_EQ(geom.GetGeomCullFlags(), 0u);
    EXPECT_EQ(geom.GetTemplate(), nullptr);
    EXPECT_EQ(geom.GetWorld(), nullptr);
    EXPECT_EQ(geom.GetPrimaryRoom(), nullptr);
}

TEST_F(eGeomTest, AnEqualFrameOnAnUpToDateGeometryChangesNothing)
{
    Place(geom);
    geom.SetLocalToWorld(FrameAt(1, 2, 3));
    // Takes away the mark left by the move. With the mark still set, the checks below could not
    // tell an ignored frame from an applied one.
    eGeom::CleanNeedsUpdateList();
    updates.clear();

    geom.SetLocalToWorld(FrameAt(1, 2, 3));
    EXPECT_EQ(geom.GetGeomFlags() & eGeom::kGeomNeedsUpdate, 0u);
    EXPECT_FALSE(geom.IsInNeedsUpdateList());
    eGeom::CleanNeedsUpdateList();
    EXPECT_TRUE(updates.empty());
}

TEST_F(eGeomTest, AFrameThatIsNotANumberAlwaysApplies)
{
    Place(geom);
    mOCS frame = FrameAt(std::numeric_limits<float>::quiet_NaN(), 0, 0);
    geom.SetLocalToWorld(frame);
    eGeom::CleanNeedsUpdateList();
    updates.clear();

    // NaN compares unequal even to itself, so the same frame counts as changed and the geometry is
    // marked again.
    geom.SetLocalToWorld(frame);
    EXPECT_TRUE(geom.IsInNeedsUpdateList());
    eGeom::CleanNeedsUpdateList();
    EXPECT_EQ(updates, (std::vector<const eGeom*> {&geom}));
}

TEST_F(eGeomTest, PlacingWithoutARadiusPlacesNothing)
{
    // The fixture's geom still has its starting radius of -1, which is what keeps it from being
    // placed.
    geom.AddToWorld(&world);
    geom.SetGeomFlagsOnOff(kPlace, 0);
    EXPECT_TRUE(updates.empty()) << "never placed";
    EXPECT_FALSE(IsOutsideRooms(world, geom));
    EXPECT_EQ(geom.GetWorldSphere().GetRadius(), -1.0f);
    EXPECT_FALSE(geom.IsInNeedsUpdateList());
    // The geometry is off the ring but keeps its mark, so the update is still owed.
    EXPECT_NE(geom.GetGeomFlags() & eGeom::kGeomNeedsUpdate, 0u);
}

TEST_F(eGeomTest, PlacingPlacesBeforeTheCallReturns)
{
    Place(geom);
    // No CleanNeedsUpdateList call comes in between, so the update must have happened inside the
    // flag call.
    EXPECT_EQ(updates, (std::vector<const eGeom*> {&geom}));
    EXPECT_TRUE(IsOutsideRooms(world, geom)) << "no room holds it";
    EXPECT_EQ(geom.GetGeomFlags() & eGeom::kGeomNeedsUpdate, 0u);
    EXPECT_FALSE(geom.IsInNeedsUpdateList());
}

TEST_F(eGeomTest, UnplacingLeavesThroughThePrimaryRoomElseTheWorld)
{
    for (const bool inRoom : {true, false}) {
        SCOPED_TRACE(inRoom ? "room" : "world");
        PlainGeom g;
        Place(g);
        if (inRoom) {
            PutIntoRoom(g);
        }
        // Puts a pending update on the ring, so unplacing has to drop that as well as leave the
        // room or the world.
        g.SetLocalToWorld(FrameAt(5, 0, 0));
        updates.clear();

        g.SetGeomFlagsOnOff(0, kPlace);
        EXPECT_NE(g.GetGeomFlags() & eGeom::kGeomNeedsUpdate, 0u) << "the mark stays";
        EXPECT_FALSE(g.IsInNeedsUpdateList());
        EXPECT_EQ(g.GetWorldSphere().GetRadius(), -1.0f);
        EXPECT_FALSE(IsOutsideRooms(world, g));
        EXPECT_EQ(g.GetRoomList(), nullptr);
        EXPECT_EQ(room.GetGeomList(), nullptr);
        EXPECT_EQ(g.GetPrimaryRoom(), nullptr);
        EXPECT_TRUE(updates.empty());
    }
}

TEST_F(eGeomTest, TheRingBringsGeometryUpToDateInTheOrderItWasMarked)
{
    PlainGeom a, b, c;
    for (PlainGeom* g : {&a, &b, &c}) {
        Place(*g);
    }
    updates.clear();
    for (PlainGeom* g : {&a, &b, &c}) {
        // All three get the same frame, so the order of the updates can come only from the order
        // of marking.
        g->SetLocalToWorld(FrameAt(9, 9, 9));
    }
    EXPECT_EQ(eGeom::GetFirstUpdate(), &a);

    eGeom::CleanNeedsUpdateList();
    EXPECT_EQ(updates, (std::vector<const eGeom*> {&a, &b, &c}));
    EXPECT_EQ(eGeom::GetFirstUpdate(), nullptr);
}

TEST_F(eGeomTest, LeavingTheRingKeepsTheOthersInOrder)
{
    PlainGeom a, c;
    {
        // The inner scope destroys b while it stands in the middle of the ring, which must join
        // its neighbours.
        PlainGeom b;
        for (PlainGeom* g : {&a, &b, &c}) {
            Place(*g);
            g->SetLocalToWorld(FrameAt(4, 0, 0));
        }
        // Reading a marked frame brings the geometry up to date and takes it off the ring.
        // Whatever that notes is cleared below, so c alone is left to update.
        a.GetLocalToWorld(); // the head leaves first
    }
    updates.clear();
    eGeom::CleanNeedsUpdateList();
    EXPECT_EQ(updates, (std::vector<const eGeom*> {&c}));
}

TEST_F(eGeomTest, ReadingAMarkedFrameInNoWorldUpdatesWithoutTheWorld)
{
    geom.SetLocalToWorld(FrameAt(3, 4, 5));
    EXPECT_NE(geom.GetGeomFlags() & eGeom::kGeomNeedsUpdate, 0u);
    EXPECT_FALSE(geom.IsInNeedsUpdateList()) << "only geometry in a world joins the ring";

    EXPECT_EQ(geom.GetLocalToWorld(), FrameAt(3, 4, 5));
    EXPECT_EQ(geom.GetGeomFlags() & eGeom::kGeomNeedsUpdate, 0u);
    EXPECT_TRUE(updates.empty());
}

TEST_F(eGeomTest, ScaleKeepsItsFloorAndItsAxes)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float scale;
        unsigned int axes;
        float stored;
        mVec3 perAxis;
    };
    // A scale of 0 is raised to the floor of 0.00001. NaN must end there too, although a plain
    // scale < floor test is false for it. Axes that are not named stay at 1, so 3 on z alone gives
    // (1, 1, 3). The last row passes kGeomPlaced as well, which must not get into the flags.
    const Case cases[] = {
        {0.0f, eGeom::kGeomScaleAxes, 0.00001f, mVec3(0.00001f, 0.00001f, 0.00001f)},
        {nan, eGeom::kGeomScaleAxes, 0.00001f, mVec3(0.00001f, 0.00001f, 0.00001f)},
        {3.0f, eGeom::kGeomScaleZ, 3.0f, mVec3(1.0f, 1.0f, 3.0f)},
        {2.0f, eGeom::kGeomScaleX | eGeom::kGeomPlaced, 2.0f, mVec3(2.0f, 1.0f, 1.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        geom.SetScale(c.scale, c.axes);
        EXPECT_EQ(geom.GetScale(), c.stored);
        mVec3 perAxis;
        geom.GetScale(&perAxis);
        EXPECT_EQ(perAxis, c.perAxis);
        EXPECT_EQ(geom.GetGeomFlags(), c.axes & eGeom::kGeomScaleAxes) << "only the axes change";
    }
    EXPECT_TRUE(updates.empty());
}

TEST_F(eGeomTest, ABitBothSetAndClearedEndsClear)
{
    // The sky bit is in both masks and ends clear, so clearing wins. The collidable bit is set and
    // the starting 0xE0 stays.
    geom.SetGeomFlagsOnOff(eGeom::kGeomSky | eGeom::kGeomCollidable, eGeom::kGeomSky);
    EXPECT_EQ(geom.GetGeomFlags(), 0xE0u | eGeom::kGeomCollidable);
}

TEST_F(eGeomTest, AddingToAWorldMarksOnceAndRemovingTellsTheKind)
{
    geom.AddToWorld(&world);
    // Adding to the world it is already in must not count as a second addition.
    geom.AddToWorld(&world);
    EXPECT_EQ(geom.added, 1);
    EXPECT_EQ(geom.GetWorld(), &world);
    EXPECT_TRUE(geom.IsInNeedsUpdateList());

    geom.RemoveFromWorld();
    EXPECT_EQ(geom.removed, 1);
    EXPECT_EQ(geom.GetWorld(), nullptr);
    eGeom::CleanNeedsUpdateList();
    EXPECT_TRUE(updates.empty()) << "no world to ask";
}

TEST_F(eGeomTest, DestructionLeavesTheRingAndThePlacement)
{
    for (const bool inRoom : {true, false}) {
        SCOPED_TRACE(inRoom ? "room" : "world");
        {
            PlainGeom g;
            Place(g);
            if (inRoom) {
                PutIntoRoom(g);
            }
            // Marks the geometry again, so its destructor has ring links to undo as well as a
            // placement. TearDown checks the ring.
            g.SetLocalToWorld(FrameAt(1, 0, 0));
        }
        EXPECT_EQ(world.GetFirstGeom(), nullptr);
        EXPECT_EQ(room.GetGeomList(), nullptr);
    }
}

// A copy that took the source's links would, when destroyed, take the source's world list
// entry and ring links with it.
TEST_F(eGeomTest, ACopyStartsInNoWorldListOrRing)
{
    // The source gets all that a copy must not take over: a world, a primary room, ring links and
    // a world sphere.
    Place(geom);
    PutIntoRoom(geom);
    geom.SetLocalToWorld(FrameAt(7, 0, 0));
    geom.SetScale(2.0f, eGeom::kGeomScaleY);
    updates.clear();
    {
        PlainGeom copy;
        copy = geom;
        EXPECT_EQ(copy.GetWorld(), nullptr);
        EXPECT_EQ(copy.GetPrimaryRoom(), nullptr);
        EXPECT_FALSE(copy.IsInNeedsUpdateList());
        EXPECT_EQ(copy.GetWorldSphere().GetRadius(), -1.0f);
        EXPECT_EQ(copy.GetLocalToWorld(), FrameAt(7, 0, 0));
        // The radius comes back scaled: 1 * 2 = 2, although the scale applies to y alone.
        EXPECT_EQ(copy.GetRadius(), 2.0f);
        // The mark is masked out because reading the copy's frame above cleared it there, while
        // the source is still marked.
        EXPECT_EQ(copy.GetGeomFlags() & ~eGeom::kGeomNeedsUpdate,
                  (geom.GetGeomFlags() & ~eGeom::kGeomNeedsUpdate));
    }
    EXPECT_TRUE(updates.empty());
    ASSERT_NE(room.GetGeomList(), nullptr) << "the copy left nothing of the source's";
    EXPECT_EQ(room.GetGeomList()->m_pItem, &geom);
    EXPECT_EQ(eGeom::GetFirstUpdate(), &geom);
    eGeom::CleanNeedsUpdateList();
    EXPECT_EQ(updates, (std::vector<const eGeom*> {&geom}));
}

// The dynamic kind's block around the geometry's, each of version 1 only.
TEST_F(eGeomTest, StoredFormIsNestedBlocksAroundTheBase)
{
    TemporaryDataFolder folder;
    tTestDynamicGeom dynamic;
    const Bytes written = WriteDataFile(folder.Path("geom.bin"), [&](cFile& file) { dynamic.Write(file); });
    const Bytes nested = WriteDataFile(folder.Path("nested.bin"), [&](cFile& file) {
        // The blocks close in reverse order of declaration, so the inner one ends before the outer
        // one.
        cWriteBlock outer(file, 1);
        cWriteBlock inner(file, 1);
    });
    EXPECT_EQ(written, nested) << "a version-1 block holding a version-1 block holding nothing";

    struct Case {
        unsigned int outer;
        unsigned int inner;
        bool read;
    };
    // Each failing row changes one of the two versions. In 1/2 the outer block is accepted, so the
    // failure of the inner one has to reach the caller.
    for (const Case c : {Case {1, 1, true}, Case {2, 1, false}, Case {1, 2, false}}) {
        SCOPED_TRACE(testing::Message() << c.outer << "/" << c.inner);
        LogCapture log;
        const bool read = WriteThenReadInOuterBlock(
            folder.Path("versions.bin"),
            [&](cFile& file) {
                cWriteBlock outer(file, c.outer);
                cWriteBlock inner(file, c.inner);
            },
            [&](cFile& file) { return dynamic.Read(file, nullptr); });
        EXPECT_EQ(read, c.read);
    }
}
