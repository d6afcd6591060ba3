/*
 * Checks a portal, a rectangular opening with a front and a back side, against spheres, boxes and
 * swept rays, and checks its links to the rooms on both sides and its stored form. Most tests use
 * one axis-aligned doorway whose numbers can be followed by hand. A reverse flag picks the side
 * throughout: false stands for the front, room slot 0, and true for the back, room slot 1. Room
 * links are handles, so a slot whose room has been destroyed counts as free.
 */
#include "eRuntime/world/ePortal.h"

#include "eRuntime/world/eRoom.h"
#include "world/RoomTestSupport.h"

#include "cFoundation/object/cPropertyDesc.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "mAlgebra/mBasis.h"
#include "mAlgebra/mBox.h"
#include "mAlgebra/mRay.h"
#include "mAlgebra/mSphere.h"

#include <gtest/gtest.h>

namespace {

// A 2 x 2 doorway in the plane y = 0, from x 0 to 2 and z 0 to 2; its normal is +y, so room
// 0 lies at y > 0.
class ePortalTest : public RoomFixture {
protected:
    ePortalTest() { m_door.SetGeometry(mOCS(mVec3(0, 0, 0), mBasis::Identity()), 2.0f, 2.0f); }

    // Each test gets its own door, so rooms connected in one test do not reach another.
    ePortal m_door {nullptr};
};

// The radius squared must reach the farthest corner's squared distance. From the centre that is 1
// + 1 = 2, which 1.41422 just reaches and 1.4 (1.96) does not. From (1, 3, 1) it is 1 + 9 + 1 =
// 11, between 3.2 squared (10.24) and 3.4 squared (11.56). Touching or covering part of the
// opening is not enough.
TEST_F(ePortalTest, TheSphereTestHoldsOnlyWhenTheSphereContainsTheWholeOpening)
{
    struct Case {
        const char* what;
        mVec3 centre;
        float radius;
        bool holds;
    };
    // Squared distances to the farthest corner, worked out by hand.
    for (const Case& c : {Case {"centred, reaching every corner (2)", {1, 0, 1}, 1.41422f, true},
                          Case {"centred, just short of the corners", {1, 0, 1}, 1.4f, false},
                          Case {"over half the doorway", {0.5f, 0, 1}, 1.2f, false},
                          Case {"in front, reaching (11)", {1, 3, 1}, 3.4f, true},
                          Case {"in front, short of the far corners", {1, 3, 1}, 3.2f, false},
                          Case {"beyond an edge by more than the radius", {5, 0, 1}, 2.0f, false}}) {
        EXPECT_EQ(m_door.Clip(mSphere(c.centre, c.radius)), c.holds) << c.what;
    }
}

// The doorway's own box is flat: x and z from 0 to 2, y exactly 0. Shared faces count as overlap,
// so a box starting at x = 2 touches it, while one starting at y = 0.5 misses it.
TEST_F(ePortalTest, TheBoxTestIsAnOverlapOfTheCornersBox)
{
    struct Case {
        const char* what;
        mBox box;
        bool overlaps;
    };
    for (const Case& c : {Case {"around the doorway", {{-1, -1, -1}, {3, 1, 3}}, true},
                          Case {"over one corner", {{1, -1, 1}, {5, 1, 5}}, true},
                          Case {"touching an edge", {{2, 0, 0}, {3, 1, 1}}, true},
                          Case {"beside it", {{3, -1, 0}, {4, 1, 2}}, false},
                          Case {"in front of it", {{0, 0.5f, 0}, {2, 1, 2}}, false}}) {
        EXPECT_EQ(m_door.Clip(c.box), c.overlaps) << c.what;
    }
}

// A ray passes when it starts on the side named by the reverse flag, is long enough to reach the
// plane and crosses within the opening widened by the radius.
TEST_F(ePortalTest, RaysPassThroughTheOpeningFromTheSideOfTheirRoom)
{
    struct Case {
        const char* what;
        mVec3 origin;
        mVec3 direction;
        float length;
        float radius;
        bool reverse;
        bool passes;
    };
    // The opening ends at x = 2, so x = 2.5 is 0.5 outside, which radius 1 covers, and x = 4 is 2
    // outside, which it does not. The ray of length 4 starts 5 from the plane and falls short.
    for (const Case& c : {
             Case {"from the front room", {1, 5, 1}, {0, -1, 0}, 10, 0, false, true},
             Case {"from the front room, seen as the back", {1, 5, 1}, {0, -1, 0}, 10, 0, true, false},
             Case {"from the back room", {1, -5, 1}, {0, 1, 0}, 10, 0, true, true},
             Case {"from behind, seen as the front", {1, -5, 1}, {0, 1, 0}, 10, 0, false, false},
             Case {"too short to reach", {1, 5, 1}, {0, -1, 0}, 4, 0, false, false},
             Case {"half a metre beside the edge", {2.5f, 5, 1}, {0, -1, 0}, 10, 0, false, false},
             Case {"half a metre beside the edge, radius 1", {2.5f, 5, 1}, {0, -1, 0}, 10, 1, false, true},
             Case {"two metres beside the edge, radius 1", {4, 5, 1}, {0, -1, 0}, 10, 1, false, false},
             Case {"below the sill, radius 0.5", {1, -5, -0.25f}, {0, 1, 0}, 10, 0.5f, true, true},
         }) {
        EXPECT_EQ(m_door.RayIntersects(mRay(c.origin, c.direction, c.length), c.radius, c.reverse), c.passes)
            << c.what;
    }
}

TEST_F(ePortalTest, TheSweptRayIsTestedInThePortalsFrame)
{
    // The same doorway turned a quarter to face +x, at (10, 0, 0): its width runs along -y.
    mBasis turned;
    // A heading of -90 degrees takes +y to +x and +x to -y, so the opening covers y from -2 to 0
    // at x = 10.
    turned.SetHPR(-90.0f, 0.0f, 0.0f);
    ePortal door(nullptr);
    door.SetGeometry(mOCS(mVec3(10, 0, 0), turned), 2.0f, 2.0f);
    EXPECT_NEAR(door.GetPlane().GetNormal().x, 1.0f, 1e-6f);
    // y = -2.5 is 0.5 past the edge, inside a margin of 1 but outside a margin of 0; y = -4.5 is
    // 2.5 past it. The margin has to be applied along the portal's own width, which here is the
    // world's y axis.
    EXPECT_TRUE(door.RayIntersects(mRay(mVec3(15, -2.5f, 1), mVec3(-1, 0, 0), 10), 1.0f, false));
    EXPECT_FALSE(door.RayIntersects(mRay(mVec3(15, -2.5f, 1), mVec3(-1, 0, 0), 10), 0.0f, false));
    EXPECT_FALSE(door.RayIntersects(mRay(mVec3(15, -4.5f, 1), mVec3(-1, 0, 0), 10), 1.0f, false));
}

// A distance of exactly 0 belongs to the front, and the back needs a negative one. For each point
// tested exactly one of the two flags holds, so a point on the plane is not claimed by both sides.
TEST_F(ePortalTest, ARoomOnThePlaneFacesItFromTheFrontOnly)
{
    EXPECT_TRUE(m_door.IsFacing(mVec3(1, 0, 1), false));
    EXPECT_FALSE(m_door.IsFacing(mVec3(1, 0, 1), true));
    EXPECT_TRUE(m_door.IsFacing(mVec3(1, -0.1f, 1), true));
    EXPECT_FALSE(m_door.IsFacing(mVec3(1, -0.1f, 1), false));
}

TEST_F(ePortalTest, ASlotHoldingALiveRoomIsNeverOverwritten)
{
    // Not const, unlike the other two, because the test destroys this room while the door still
    // refers to it.
    std::unique_ptr<eRoom> first = NewNamed<eRoom>();
    const std::unique_ptr<eRoom> second = NewNamed<eRoom>();
    const std::unique_ptr<eRoom> behind = NewNamed<eRoom>();
    m_door.ConnectRoom(first.get(), false);
    m_door.ConnectRoom(behind.get(), true);
    // Has no effect: slot 0 still holds a live room.
    m_door.ConnectRoom(second.get(), false);
    EXPECT_EQ(m_door.GetRoom(0).Get(), first.get());
    // Slots are named by the side a room lies on, but GetConnectedRoom takes the side one looks
    // from and gives the room across: from the back (true) that is slot 0.
    EXPECT_EQ(m_door.GetConnectedRoom(true).Get(), first.get());
    EXPECT_EQ(m_door.GetConnectedRoom(false).Get(), behind.get());

    first.reset(); // unloaded: its handle no longer resolves
    m_door.ConnectRoom(second.get(), false);
    EXPECT_EQ(m_door.GetRoom(0).Get(), second.get());

    // Disconnecting needs both the room and its slot to match, so naming the wrong side leaves
    // both links alone.
    m_door.DisconnectRoom(second.get(), true); // not in that slot
    EXPECT_EQ(m_door.GetRoom(0).Get(), second.get());
    m_door.DisconnectRoom(second.get(), false);
    EXPECT_EQ(m_door.GetRoom(0).Get(), nullptr);
    EXPECT_EQ(m_door.GetRoom(1).Get(), behind.get());
}

TEST_F(ePortalTest, APortalReadsBackItsShapeAndIsActiveOnceLoaded)
{
    mBasis basis;
    basis.SetHPR(30.0f, 0.0f, 0.0f);
    ePortal source(nullptr);
    source.SetGeometry(mOCS(mVec3(1, 2, 3), basis), 1.5f, 2.5f);
    source.SetName("door");
    // Source and copy are both inactive before the read, so the active state seen at the end must
    // come from loading itself.
    source.Activate(false);
    const std::unique_ptr<ePortal> copy = NewNamed<ePortal>();
    copy->Activate(false);
    ASSERT_TRUE(WriteThenRead([&](cFile& file) { source.Write(file); },
                              [&](cFile& file) { return copy->Read(file, &m_pool); }));
    for (int i = 0; i < ePortal::kNumCorners; ++i) {
        EXPECT_EQ(copy->GetCorner(i), source.GetCorner(i)) << i;
    }
    EXPECT_EQ(copy->GetPlane().GetNormal(), source.GetPlane().GetNormal());
    EXPECT_EQ(copy->GetPlane().GetOffset(), source.GetPlane().GetOffset());
    EXPECT_EQ(copy->GetFrame(), source.GetFrame());
    EXPECT_EQ(copy->GetWidth(), 1.5f);
    EXPECT_EQ(copy->GetHeight(), 2.5f);
    EXPECT_STREQ(copy->GetName(), "door");
    EXPECT_TRUE(copy->IsActive());

    // A block of another version changes nothing.
    const std::unique_ptr<ePortal> other = NewNamed<ePortal>();
    LogCapture log;
    EXPECT_FALSE(WriteThenRead(
        [&](cFile& file) {
            // The block has a version the reader does not take and holds just the base class part,
            // with no shape after it.
            cWriteBlock block(file, 2);
            source.cObject::Write(file);
        },
        [&](cFile& file) { return other->Read(file, &m_pool); }));
    // 0 is the width of a portal that was never given a geometry.
    EXPECT_EQ(other->GetWidth(), 0.0f);
}

// The property can be found without a portal at hand; whether it may be edited is asked for a
// given object, and for the door the answer is no.
TEST_F(ePortalTest, TheNameIsShownButNeverEditable)
{
    const cPropertyDesc* const name = ePortal::Properties()->FindProperty("Name");
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name->GetDescription(), "Name of the object");
    EXPECT_FALSE(name->IsApplicable(m_door));
    EXPECT_STREQ(ePortal::Properties()->GetName(), "General");
}

} // namespace
