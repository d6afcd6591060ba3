/*
 * Checks how an eRoom is read, written, asked about points and reset. Most tests lay a room out in
 * a StoredRoom, push it through a file with ReadRoom or ReadNewRoom, and then inspect the room
 * that comes back. The fixture's m_tree serves as the stored BSP tree and also stands in for light
 * grids, fluid shapes and deliberately wrong objects. StoredRoom is given plain pointers, so the
 * portals, child rooms, templates and volumes it names have to be alive while it is written and
 * read.
 */
#include "eRuntime/world/eRoom.h"

#include "eRuntime/effect/eFluidVolume.h"
#include "eRuntime/world/ePortal.h"
#include "eRuntime/world/eRoomEnvironment.h"
#include "support/StoredRoom.h"
#include "world/RoomTestSupport.h"

#include "mAlgebra/mBasis.h"

#include <gtest/gtest.h>

namespace {

class eRoomTest : public RoomFixture {
protected:
    // Every test starts with this box, 0..10 by 0..10 by 0..4. Its tree has 6 nodes, the count the
    // read tests look for.
    eRoomTest() { MakeBoxTree(m_tree, mVec3(0, 0, 0), mVec3(10, 10, 4)); }

    // Writes the stored form and has the room read it from the same file. The room is passed in,
    // so a test can read into one that already has contents or that the stored form itself refers
    // to.
    bool ReadRoom(eRoom& room, const StoredRoom& stored)
    {
        return WriteThenRead([&](cFile& file) { stored.Write(file); },
                             [&](cFile& file) { return room.Read(file, &m_pool); });
    }
    // A result other than the expected one is recorded without stopping, and the room is returned
    // either way, so callers still have to check what they depend on.
    std::unique_ptr<eRoom> ReadNewRoom(const StoredRoom& stored, bool expected = true)
    {
        std::unique_ptr<eRoom> room = NewNamed<eRoom>();
        EXPECT_EQ(ReadRoom(*room, stored), expected);
        return room;
    }

    eBspTree m_tree {nullptr};
};

// Two trips through a file: the hand-made form is read into source, then source writes itself and
// copy reads that. Comparing copy with stored therefore covers the room's own Write as well as its
// Read.
TEST_F(eRoomTest, ARoomReadsBackWhatItWrote)
{
    const std::unique_ptr<ePortal> portal = NewNamed<ePortal>();
    const std::unique_ptr<eRoom> child = NewNamed<eRoom>();
    const std::unique_ptr<eRoomEnvironment> environment = NewNamed<eRoomEnvironment>();
    const std::unique_ptr<tTestDynamicGeomTemplate> modelTemplate = NewNamed<tTestDynamicGeomTemplate>();
    StoredRoom stored;
    stored.tree = &m_tree;
    stored.portals = {portal.get()};
    // A flag and a low bit share the word. The test checks IsPortalReverse and also the whole
    // word, so neither part may be lost on the way.
    stored.words = {uint16_t(eRoom::kPortalReverse | 1)};
    stored.childRoom = child.get();
    stored.flags = eRoom::kRoom_HasChildren | eRoom::kRoom_IsParent;
    eFluidVolume volume(nullptr);
    // The volume gets a copy of the tree made with the volume as owner, which leaves m_tree free
    // to be stored as the room's own tree and as the light grid.
    volume.SetBspTree(static_cast<eBspTree*>(m_tree.Copy(&m_pool, &volume)));
    stored.fluidObjects = {&volume};
    // The light grid is held as its base: any embedded object stands in for it.
    stored.lightGrid = &m_tree;
    stored.modelTemplate = modelTemplate.get();
    const std::unique_ptr<eRoom> source = ReadNewRoom(stored);
    // Set on source after its read, so this list is exercised only by the second trip.
    source->GetReferenceList1().SetSize(1, cHandle(environment.get()));

    const std::unique_ptr<eRoom> copy = NewNamed<eRoom>();
    // Fatal on failure, since the checks below would say nothing about a copy that was not read.
    ASSERT_TRUE(WriteThenRead([&](cFile& file) { source->Write(file); },
                              [&](cFile& file) { return copy->Read(file, &m_pool); }));
    EXPECT_EQ(copy->GetRoomFlags(), stored.flags);
    EXPECT_EQ(copy->GetBox(), stored.box);
    EXPECT_EQ(copy->GetFrame(), stored.frame);
    ASSERT_EQ(copy->GetNumPortals(), 1);
    EXPECT_EQ(copy->GetPortal(0).Get(), portal.get());
    EXPECT_TRUE(copy->IsPortalReverse(0));
    EXPECT_EQ(copy->GetPortalWord(0), stored.words[0]);
    ASSERT_EQ(copy->GetChildTree().GetNumRooms(), 1);
    EXPECT_EQ(copy->GetChildTree().GetRoom(0).Get(), child.get());
    ASSERT_EQ(copy->GetReferenceList1().GetSize(), 1);
    EXPECT_EQ(copy->GetReferenceList1()[0].Get(), environment.get());
    ASSERT_EQ(copy->GetNumFluidVolumes(), 1);
    EXPECT_TRUE(copy->GetFluidVolume(0)->Contains(mVec3(20, 0, 0)));
    ASSERT_NE(copy->GetLightGrid(), nullptr);
    // The exact type is asserted before the static_cast on the next line, which does no checking
    // of its own.
    ASSERT_TRUE(copy->GetLightGrid()->IsExactlyA(eBspTree::Type()));
    EXPECT_EQ(static_cast<const eBspTree*>(copy->GetLightGrid())->GetNumNodes(), 6);
    EXPECT_EQ(copy->GetStaticModelTemplate().Get(), modelTemplate.get());
    ASSERT_NE(copy->GetBspTree(), nullptr);
    EXPECT_EQ(copy->GetBspTree()->GetNumNodes(), 6);
    // The model was stored with the room: read in place, then brought in line with its template.
    ASSERT_NE(copy->GetStaticModel(), nullptr);
    EXPECT_EQ(copy->GetStaticModel()->GetTemplate(), modelTemplate.get());
    EXPECT_EQ(copy->GetStaticModel()->GetLocalToWorld(), stored.frame);
}

// Every version the reader accepts, the older ones built by hand: fluid volumes in the
// cBaseArray form in versions 1 and 4, counted in 2 and 3; a light grid from version 3.
TEST_F(eRoomTest, EachVersionReadsItsOwnLayout)
{
    // counted picks the form of the fluid list, and fluidVersion matters only when counted is
    // true.
    struct Case {
        unsigned int version;
        bool counted;
        int fluidVersion;
        bool hasGrid;
    };
    // Version 2 appears twice because its counted volumes are tried with fluid versions 1 and 2.
    for (const Case& c : {Case {1, false, 0, false}, Case {2, true, 1, false}, Case {2, true, 2, false},
                          Case {3, true, 3, true}, Case {4, false, 0, true}}) {
        StoredRoom stored;
        stored.version = c.version;
        stored.tree = &m_tree;
        eFluidVolume volume(nullptr);
        volume.SetBspTree(static_cast<eBspTree*>(m_tree.Copy(&m_pool, &volume)));
        if (c.counted) {
            stored.oldFluidVolumes = 2;
            stored.oldFluidVersion = c.fluidVersion;
        } else {
            stored.fluidObjects = {&volume};
        }
        stored.lightGrid = c.hasGrid ? &m_tree : nullptr;
        const std::unique_ptr<eRoom> room = ReadNewRoom(stored);
        const std::string what = "version " + std::to_string(c.version);
        ASSERT_EQ(room->GetNumFluidVolumes(), c.counted ? 2 : 1) << what;
        // The two forms are told apart by density: counted volumes are expected with 2, while the
        // volume stored as an object keeps the 1 it was constructed with.
        EXPECT_EQ(room->GetFluidVolume(0)->GetDensity(), c.counted ? 2.0f : 1.0f) << what;
        // The stored volume was built with no owner, so the owner found here must have been set by
        // the read.
        EXPECT_EQ(room->GetFluidVolume(0)->GetOwner(), room.get()) << what;
        EXPECT_EQ(room->GetLightGrid() != nullptr, c.hasGrid) << what;
        EXPECT_EQ(room->GetBspTree()->GetNumNodes(), 6) << what;
        EXPECT_EQ(room->Contains(mVec3(5, 5, 2)).Get(), room.get()) << what;
    }
}

// A room block the room cannot take leaves the room as it was: another version, counts
// past the block, words that do not match the portals, a fluid list holding another class
// or none.
TEST_F(eRoomTest, AnUnsoundBlockLeavesTheRoomAsItWas)
{
    const std::unique_ptr<ePortal> portal = NewNamed<ePortal>();
    struct Case {
        const char* what;
        StoredRoom stored;
    };
    StoredRoom newer;
    // One past version 4, the newest layout read in the test above.
    newer.version = 5;
    StoredRoom fewWords;
    // Two portals against a single word; manyWords below is the opposite case, three words and no
    // portal.
    fewWords.portals = {portal.get(), portal.get()};
    fewWords.words = {0};
    StoredRoom manyWords;
    manyWords.words = {0, 0, 0};
    StoredRoom strangeVolume;
    strangeVolume.fluidObjects = {&m_tree};
    StoredRoom noVolume;
    noVolume.fluidObjects = {nullptr};
    StoredRoom countedPastTheBlock;
    countedPastTheBlock.version = 2;
    // The count is claimed in version 2, one of the versions that store fluid volumes by count.
    countedPastTheBlock.claimedFluidCount = 0x10000000;
    for (const Case& c : {Case {"version 5", newer}, Case {"fewer words than portals", fewWords},
                          Case {"words without portals", manyWords}, Case {"a BSP tree as fluid", strangeVolume},
                          Case {"a null fluid volume", noVolume},
                          Case {"a fluid count past the block", countedPastTheBlock}}) {
        // The room first takes a sound block with flags 0x30. That mark shows afterwards whether
        // the refused read changed or cleared anything.
        StoredRoom sound;
        sound.tree = &m_tree;
        sound.flags = 0x30;
        const std::unique_ptr<eRoom> room = ReadNewRoom(sound);
        StoredRoom bad = c.stored;
        // The bad block gets a valid tree too, which leaves the flaw named in the case as the
        // reason for refusal.
        bad.tree = &m_tree;
        // Created after the sound read, so the message it must hold comes from the refused one.
        LogCapture log;
        EXPECT_FALSE(ReadRoom(*room, bad)) << c.what;
        EXPECT_FALSE(log.Messages().empty()) << c.what;
        EXPECT_EQ(room->GetRoomFlags(), 0x30u) << c.what;
        EXPECT_EQ(room->GetNumPortals(), 0) << c.what;
        EXPECT_EQ(room->GetNumFluidVolumes(), 0) << c.what;
        EXPECT_NE(room->GetBspTree(), nullptr) << c.what;
    }
}

TEST_F(eRoomTest, ContainmentAsksChildrenFirstThenTheBoxAndTheTree)
{
    // The room spans 0..10 x 0..10 x 0..4 with a tree of the same box; the child only the
    // corner 0..2 of it.
    const std::unique_ptr<eRoom> child = NewNamed<eRoom>();
    eBspTree* const childTree = eBspTree::New(&m_pool, child.get());
    MakeBoxTree(*childTree, mVec3(0, 0, 0), mVec3(2, 2, 2));
    child->SetBspTree(childTree);
    // Tree and box are both set, to the same extent, because containment consults both.
    child->SetBox(mBox(mVec3(0, 0, 0), mVec3(2, 2, 2)));
    StoredRoom stored;
    stored.tree = &m_tree;
    stored.childRoom = child.get();
    stored.flags = eRoom::kRoom_HasChildren;
    const std::unique_ptr<eRoom> parent = ReadNewRoom(stored);
    // A narrower tree than the box: the tree has the last word inside the box.
    eBspTree* const narrow = eBspTree::New(&m_pool, parent.get());
    // With x ending at 8 while the box goes on to 10, the point (9, 5, 2) passes the box, fails
    // the tree and yields no room.
    MakeBoxTree(*narrow, mVec3(0, 0, 0), mVec3(8, 10, 4));
    parent->SetBspTree(narrow);

    struct Case {
        mVec3 point;
        const eRoom* expected;
    };
    // (0, 0, 0) and (2, 2, 2) are corners of the child, so its boundary counts as inside. (5, 5,
    // 2) misses the child and falls to the parent. (5, 5, 4.5) lies above the box's top at 4.
    for (const Case& c : {Case {{1, 1, 1}, child.get()}, Case {{2, 2, 2}, child.get()}, Case {{5, 5, 2}, parent.get()},
                          Case {{0, 0, 0}, child.get()}, Case {{9, 5, 2}, nullptr}, Case {{5, 5, 4.5f}, nullptr}}) {
        EXPECT_EQ(parent->Contains(c.point).Get(), c.expected) << c.point.x << " " << c.point.y << " " << c.point.z;
    }
    // Without the children flag the child tree is never asked.
    parent->SetFlagsOnOff(0, eRoom::kRoom_HasChildren);
    // The same point went to the child while the flag was set.
    EXPECT_EQ(parent->Contains(mVec3(1, 1, 1)).Get(), parent.get());
    // A room without a tree holds nothing.
    EXPECT_EQ(child->Contains(mVec3(1, 1, 1)).Get(), child.get());
    child->SetBspTree(nullptr);
    EXPECT_EQ(child->Contains(mVec3(1, 1, 1)).Get(), nullptr);
}

// The stored child handle must name the room being read, so the room is made first and ReadNewRoom
// cannot be used. Both a hit and a miss are asked, since a search that kept descending into the
// child would never return.
TEST_F(eRoomTest, ARoomThatIsItsOwnChildStillAnswers)
{
    const std::unique_ptr<eRoom> room = NewNamed<eRoom>();
    StoredRoom stored;
    stored.tree = &m_tree;
    stored.childRoom = room.get();
    stored.flags = eRoom::kRoom_HasChildren;
    ASSERT_TRUE(ReadRoom(*room, stored));
    EXPECT_EQ(room->Contains(mVec3(5, 5, 2)).Get(), room.get());
    EXPECT_EQ(room->Contains(mVec3(50, 5, 2)).Get(), nullptr);
}

TEST_F(eRoomTest, ResetMakesTheStaticModelFromItsTemplateAtTheRoomsFrame)
{
    const std::unique_ptr<tTestDynamicGeomTemplate> modelTemplate = NewNamed<tTestDynamicGeomTemplate>();
    StoredRoom stored;
    stored.tree = &m_tree;
    stored.modelTemplate = modelTemplate.get();
    const std::unique_ptr<eRoom> room = ReadNewRoom(stored);
    // No Reset has been called by the test yet; the read alone must leave the model in place.
    const eGeom* const model = room->GetStaticModel();
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(model->IsExactlyA(tTestDynamicGeom::Type()));
    EXPECT_EQ(model->GetOwner(), room.get());
    EXPECT_EQ(model->GetTemplate(), modelTemplate.get());
    EXPECT_EQ(model->GetLocalToWorld(), stored.frame);
    EXPECT_EQ(model->GetScale(), 1.0f);
    // Comparing the masked value with the whole mask demands all of its bits, not just one.
    EXPECT_EQ(model->GetGeomFlags() & eGeom::kGeomScaleAxes, unsigned(eGeom::kGeomScaleAxes));

    // The same template again keeps the model and resets it.
    const int resets = static_cast<const tTestDynamicGeom*>(model)->resets;
    // The count is compared with the value noted just before, because the model may already have
    // been reset during the read.
    room->Reset(&m_pool, false);
    EXPECT_EQ(room->GetStaticModel(), model);
    EXPECT_EQ(static_cast<const tTestDynamicGeom*>(model)->resets, resets + 1);

    // A template that no longer resolves leaves the room without a model.
    room->SetStaticModelTemplate(cHandleT<eGeomTemplate>());
    room->Reset(&m_pool, false);
    EXPECT_EQ(room->GetStaticModel(), nullptr);
}

} // namespace
