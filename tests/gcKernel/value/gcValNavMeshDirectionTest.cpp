// NavMesh Object Direction: the heading of the way to an entity (its node, or its own mesh
// position) and to a point, onto the source's own mesh when asked; the distance in a
// temporary; a stationary target's position kept; the saved destination used again; the failures that send "NavMeshFailed" and
// give the desired heading; the unknown target; what does not resolve; the text.

#include "EntityValueTestSupport.h"
#include "script/EventLogTestSupport.h"

#include "gcKernel/entity/controller/gcEntityControllerCommonState.h"
#include "gcKernel/entity/controller/gcStationaryController.h"
#include "gcKernel/entity/controller/gcStationaryControllerTemplate.h"
#include "gcKernel/kernel/gcGame.h"
#include "gcKernel/map/gcMap.h"
#include "gcKernel/script/gcMessageHandler.h"
#include "gcKernel/script/gcStateMessages.h"
#include "gcKernel/script/ref/gcDesiredPath.h"
#include "gcKernel/script/ref/gcDesiredPoint.h"
#include "gcKernel/value/gcValNavMeshDirection.h"

#include "eRuntime/nav/NavMeshTestSupport.h"
#include "eRuntime/nav/eNavMeshPos.h"
#include "eRuntime/nav/ePath.h"
#include "eRuntime/nav/ePoint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using NavDirection = gcValNavMeshDirection;
using gcCommon = gcEntityControllerCommonState;

// The heading of the way (x, y) in degrees.
float HeadingOf(float x, float y)
{
    // Heading 0 points along +y and grows toward -x. For the way (6, 8) this is atan2(-6, 8),
    // about -36.9 degrees; the factor turns radians into degrees.
    return std::atan2(-x, y) * 57.29578f;
}

// A walker at (2,1) and a target at (8,9) on a 10 by 10 mesh, a second mesh, not linked, from
// (20,0) to (30,10); a running map and event; the walker counts the "NavMeshFailed" it hears.
class gcValNavMeshDirectionTest : public NavMeshFixture {
protected:
    // By the time this body runs the members below are already built: the near mesh, both entities
    // and the running frame. What is left is to place everything, make the map run and hook up the
    // counter.
    gcValNavMeshDirectionTest()
    {
        StoredNavMesh far = MakeSquareNavMesh(10.0f);
        // The same square moved by 20 along x. The near mesh ends at x = 10, so a gap of 10 lies
        // between them and no way leads across.
        far.worldOffset = mVec3(20.0f, 0.0f, 0.0f);
        m_far = LoadMesh(far);
        m_near->Activate(true);
        m_far->Activate(true);
        // Evaluate gives 0 when no map is running, so every test needs this one; a later test
        // deletes it to show just that.
        gcGame::Get()->CreateMap(cGUIDT<gcMap>(cGUID(0x9A8, 1)), gcConfig::kWithoutRegions);
        gcMessageHandler* const handler = gcMessageHandler::New(&m_pool, nullptr);
        handler->SetMessage(gcStateMessages::GetSystemMessage(gcStateMessages::kNavMeshFailed));
        handler->SetAction(gcMessageHandler::kEvent);
        // The handler hangs on the walker, so the count also shows that the message goes to the
        // source of the value and not to its target.
        tEventLog::Into(*handler->GetEvent(), "failed", [this] { ++m_failures; });
        m_walker->GetMessageHandlers().Add(handler);
        m_walker->GetModel().SetLocalToWorld(PlacedFrame(mVec3(2.0f, 1.0f, 0.0f)));
        m_target->GetModel().SetLocalToWorld(PlacedFrame(mVec3(8.0f, 9.0f, 0.0f)));
        // The source is named by its handle rather than as the initiator, because the running
        // frame has no initiator set up here.
        m_value.GetFrom().SetHelper(gcDesiredEntityHelper(cHandle(m_walker)));
        To(m_target);
    }
    // The meshes are taken out of use while they still exist and before the base fixture cleans
    // up; the members themselves are destroyed later, with the fixture.
    void TearDown() override
    {
        m_near->Activate(false);
        m_far->Activate(false);
        NavMeshFixture::TearDown();
    }

    // Each call hands the value a new target object, so a test can go from an entity to a point or
    // a path and back again.
    void To(gcEntity* entity)
    {
        gcDesiredEntity* const to = gcDesiredEntity::New(&m_pool, nullptr);
        to->SetHelper(gcDesiredEntityHelper(cHandle(entity)));
        m_value.SetTo(to);
    }
    // The record carries what the value shares with the entity's movement: the flags, the current
    // mesh position, the saved destination and the desired rotation. The entity must have one, as
    // the pointer is followed unchecked.
    gcCommon& Record(gcEntity* entity) { return *entity->GetCommonControllerState(); }
    float Temp(gcEventStackData::gcTemp temp) const { return m_data.temps[temp]; }

    const std::unique_ptr<eNavMesh> m_near = LoadMesh(MakeSquareNavMesh(10.0f));
    std::unique_ptr<eNavMesh> m_far;
    tEntitiesInWorld m_entities;
    // The entities come from m_entities, which therefore has to be declared before them.
    gcEntity* const m_walker = m_entities.Add("Walker", "Walker01");
    gcEntity* const m_target = m_entities.Add("Hydrant", "Hydrant01");
    NavDirection m_value {nullptr};
    gcEventParams m_params;
    gcEventStackData m_data;
    // Declared after m_params and m_data because it is built on them, and destroyed before them
    // for the same reason. Temporaries the value writes land in m_data, where Temp reads them.
    const gcEvent::gcStack m_frame {nullptr, m_params, m_data}; // a script runs
    int m_failures = 0;
};

TEST_F(gcValNavMeshDirectionTest, TheHeadingLeadsTowardTheTargetAndTheTemporaryHoldsTheDistance)
{
    ASSERT_EQ(int(gcStateMessages::kNavMeshFailed), 18);
    m_value.SetFlag(NavDirection::kStoreXYDistanceInTemp, true);
    // Not the default temporary, which is Temp1, so the check that Temp1 is still 0 shows that the
    // choice is followed.
    m_value.SetTemp(gcEventStackData::kTemp5);
    // From (2,1) to (8,9) the way is (6,8), and its length is 10.
    EXPECT_NEAR(m_value.Evaluate(), HeadingOf(6.0f, 8.0f), 1e-2f);
    EXPECT_NEAR(Temp(gcEventStackData::kTemp5), 10.0f, 1e-3f);
    EXPECT_EQ(Temp(gcEventStackData::kTemp1), 0.0f);
    EXPECT_EQ(m_failures, 0);

    // A target with its own current position on the mesh is taken there, unless a node is
    // named or the source's mesh is asked for.
    gcCommon& target = Record(m_target);
    // Placed well away from the model at (8,9), so that the heading tells which of the two was
    // used: (5,1) for this position and (6,8) for the model.
    target.m_navMeshPos.pos = mVec3(7.0f, 2.0f, 0.0f);
    ASSERT_TRUE(eNavMesh::ClampToClosest(&target.m_navMeshPos));
    // The flag is what marks the position as usable; the clamp before it puts the position on a
    // mesh.
    target.m_nFlags |= gcCommon::kNavMeshPosCurrent;
    EXPECT_NEAR(m_value.Evaluate(), HeadingOf(5.0f, 1.0f), 1e-2f);
    // The skeleton has no such node, so the target falls back to the entity's origin. Naming any
    // node at all is enough to pass over the stored mesh position.
    m_value.SetToNode(cName("NoSuchNode")); // the origin
    EXPECT_NEAR(m_value.Evaluate(), HeadingOf(6.0f, 8.0f), 1e-2f);
    m_value.SetToNode(cName());
    // With the source's mesh asked for, the point is looked up afresh from the model's place, and
    // the stored position is passed over again.
    m_value.SetFlag(NavDirection::kFindPointOnSourceNavMesh, true);
    EXPECT_NEAR(m_value.Evaluate(), HeadingOf(6.0f, 8.0f), 1e-2f);
}

TEST_F(gcValNavMeshDirectionTest, OnTheSourcesMeshATargetElsewhereIsReachedAtItsNearestPoint)
{
    m_target->GetModel().SetLocalToWorld(PlacedFrame(mVec3(25.0f, 5.0f, 0.0f))); // on the far mesh
    m_value.SetFlag(NavDirection::kStoreXYDistanceInTemp, true);
    // The desired heading of the walker is still 0 here, so the fallback reads 0; another test
    // uses 45 to tell them apart.
    EXPECT_EQ(m_value.Evaluate(), 0.0f) << "no link: no way, the desired heading";
    EXPECT_EQ(m_failures, 1);
    m_value.SetFlag(NavDirection::kFindPointOnSourceNavMesh, true);
    const float heading = m_value.Evaluate();
    // The point of the near mesh closest to (25,5) is (10,5) on its border. From (2,1) that is a
    // way of (8,4), about 8.94 long.
    EXPECT_NEAR(heading, HeadingOf(8.0f, 4.0f), 0.5f) << "to the near mesh's border under (25,5)";
    EXPECT_NEAR(Temp(gcEventStackData::kTemp1), std::sqrt(64.0f + 16.0f), 0.1f);
    EXPECT_EQ(m_failures, 1);

    // A point is taken the same way.
    ePoint* const point = ePoint::New(&m_pool, nullptr);
    point->SetGUID(cGUID(0x9A8, 2));
    // The point gets its GUID and is added to the manager before a handle to it is made for the
    // target.
    ASSERT_TRUE(cManager::Add(point));
    // Over the same spot as the entity but 3 higher; the heading comes out the same, so the height
    // makes no difference here.
    point->SetFrame(PlacedFrame(mVec3(25.0f, 5.0f, 3.0f)));
    gcDesiredPoint* const to = gcDesiredPoint::New(&m_pool, nullptr);
    to->SetHelper(gcDesiredPointHelper(cHandleT<ePoint>(point)));
    m_value.SetTo(to);
    EXPECT_NEAR(m_value.Evaluate(), heading, 1e-3f);
    // Without the flag the point is looked for on the mesh it lies on, which is the far one, and
    // the plan fails for the second time.
    m_value.SetFlag(NavDirection::kFindPointOnSourceNavMesh, false);
    EXPECT_EQ(m_value.Evaluate(), 0.0f);
    EXPECT_EQ(m_failures, 2);
    point->SetFrame(PlacedFrame(mVec3(5.0f, 5.0f, 3.0f)));
    EXPECT_NEAR(m_value.Evaluate(), HeadingOf(3.0f, 4.0f), 1e-2f);
    // The value still holds a handle to the point, so nothing is evaluated after this.
    delete point;
}

// Three things are needed for the position to be kept: a stationary controller, the bound flag and
// no node named. Each of the first three rows takes one of them away. The heading is the same in
// all rows, so keeping the position changes the record and not the result.
TEST_F(gcValNavMeshDirectionTest, AStationaryTargetBoundToTheMeshKeepsThePositionFound)
{
    gcEntityTemplate* const postTemplate = m_entities.Scope().MakeTemplate("Post", 0);
    postTemplate->GetControllers().Add(gcStationaryControllerTemplate::New(m_entities.Scope().Pool(), postTemplate));
    gcEntity* const post = m_entities.Add(postTemplate, "Post01");
    // Without this controller the last row would fail for a reason that has nothing to do with the
    // value.
    ASSERT_NE(post->GetPrimaryController<gcStationaryController>(), nullptr);
    // The same place as the other target, so that one expected heading serves all rows.
    post->GetModel().SetLocalToWorld(PlacedFrame(mVec3(8.0f, 9.0f, 0.0f)));
    To(post);
    const struct {
        const char* what;
        gcEntity* target;
        bool bound;
        const char* node;
        bool kept;
    } cases[] = {
        {"not bound", post, false, "", false},
        {"a node named", post, true, "NoSuchNode", false},
        {"not stationary", m_target, true, "", false},
        {"stationary and bound", post, true, "", true}, // last: its record is read below
    };
    for (const auto& c : cases) {
        gcCommon& record = Record(c.target);
        // Assigned rather than added, so a current flag from an earlier row is gone. Together with
        // the emptied position, every row starts with nothing kept.
        record.m_nFlags = c.bound ? gcCommon::kBoundToNavMesh : 0u;
        record.m_navMeshPos = eNavMeshPos();
        To(c.target);
        m_value.SetToNode(cName(c.node));
        EXPECT_NEAR(m_value.Evaluate(), HeadingOf(6.0f, 8.0f), 1e-2f) << c.what;
        EXPECT_EQ((record.m_nFlags & gcCommon::kNavMeshPosCurrent) != 0, c.kept) << c.what;
        EXPECT_EQ(record.m_navMeshPos.IsValid(), c.kept) << c.what;
    }
    EXPECT_NEAR(Record(post).m_navMeshPos.pos.x, 8.0f, 1e-3f);
}

TEST_F(gcValNavMeshDirectionTest, ASavedDestinationIsPlannedToAgain)
{
    gcCommon& walker = Record(m_walker);
    // Set beforehand to show that saving a destination clears it, since the saved one takes the
    // same place in the record as the start of a path.
    walker.m_nFlags |= gcCommon::kMovingToPathStart;
    m_value.SetFlag(NavDirection::kSaveDestinationInEntity, true);
    const float heading = m_value.Evaluate();
    EXPECT_EQ(walker.m_nFlags & gcCommon::kMovingToPathStart, 0u);
    // The record now holds the target's place on the mesh, (8,9), within a small tolerance.
    EXPECT_NEAR(walker.m_navMeshStart.pos.x, 8.0f, 0.05f);
    EXPECT_NEAR(walker.m_navMeshStart.pos.y, 9.0f, 0.05f);

    // The stored destination needs neither To nor To Node.
    m_target->GetModel().SetLocalToWorld(PlacedFrame(mVec3(1.0f, 9.0f, 0.0f)));
    // The target has moved to (1,9), which would turn the heading to about +7 degrees from about
    // -37, and now it is gone altogether. An unchanged heading can therefore only come from the
    // stored destination.
    m_value.SetTo(nullptr);
    m_value.SetToNode(cName("NoSuchNode"));
    // Saving is switched off first, so the stored destination is read and not written again.
    m_value.SetFlag(NavDirection::kSaveDestinationInEntity, false);
    m_value.SetFlag(NavDirection::kUseStoredDestination, true);
    EXPECT_EQ(m_value.Evaluate(), heading);
    EXPECT_EQ(m_failures, 0);
}

TEST_F(gcValNavMeshDirectionTest, AFailedPlanSendsTheMessageAndKeepsTheDesiredHeading)
{
    // A desired heading other than 0 lets the fallback after a failed plan be told from the plain
    // 0 of a value that does not resolve.
    Record(m_walker).m_desiredRot.x = 45.0f;
    m_value.SetFlag(NavDirection::kStoreXYDistanceInTemp, true);
    m_value.SetTemp(gcEventStackData::kTemp2);
    const struct {
        const char* what;
        mVec3 target;
        bool sourceOnMesh;
    } cases[] = {
        {"no link to the target's mesh", {25.0f, 5.0f, 0.0f}, true},
        {"no mesh active", {8.0f, 9.0f, 0.0f}, false},
    };
    for (const auto& c : cases) {
        m_failures = 0;
        // Filled with a number that is not the expected one, so kNoRoute must have been written by
        // this row.
        m_data.temps[gcEventStackData::kTemp2] = 7.0f;
        m_target->GetModel().SetLocalToWorld(PlacedFrame(c.target));
        // The switch covers both meshes. In the second row the target stands at (8,9), which can
        // be reached in other tests, so the failure comes from the missing meshes alone.
        m_near->Activate(c.sourceOnMesh);
        m_far->Activate(c.sourceOnMesh);
        EXPECT_EQ(m_value.Evaluate(), 45.0f) << c.what;
        EXPECT_EQ(Temp(gcEventStackData::kTemp2), NavDirection::kNoRoute) << c.what;
        EXPECT_EQ(m_failures, 1) << c.what;
    }
    m_near->Activate(true);
    m_far->Activate(true);
    m_target->GetModel().SetLocalToWorld(PlacedFrame(mVec3(8.0f, 9.0f, 0.0f)));
    // The meshes are active again and the target is within reach, so the failure can only come
    // from the stored destination. None was saved in this test, and its position is still the
    // default one.
    m_value.SetFlag(NavDirection::kUseStoredDestination, true); // the record's, on no mesh
    m_failures = 0;
    EXPECT_EQ(m_value.Evaluate(), 45.0f);
    EXPECT_EQ(m_failures, 1);
}

// Two kinds of failure part here. A target of an unknown kind warns and writes kNoRoute to the
// temporary; a missing target, source or map gives 0 and leaves the temporary alone. Neither sends
// the message.
TEST_F(gcValNavMeshDirectionTest, AnUnknownTargetWarnsAndWhatDoesNotResolveReadsZero)
{
    std::unique_ptr<ePath> path(ePath::New(&m_pool, nullptr));
    path->SetGUID(cGUID(0x9A8, 3));
    ASSERT_TRUE(cManager::Add(path.get()));
    gcDesiredPath* const toPath = gcDesiredPath::New(&m_pool, nullptr);
    toPath->SetHelper(gcDesiredPathHelper(cHandleT<ePath>(path.get())));
    m_value.SetTo(toPath);
    m_value.SetFlag(NavDirection::kStoreXYDistanceInTemp, true);
    {
        // The capture covers this one call, so the warning found has to come from it.
        const LogCapture log;
        EXPECT_EQ(m_value.Evaluate(), 0.0f);
        EXPECT_TRUE(log.Contains("Unknown target object type in gcValNavMeshDirection"));
    }
    EXPECT_EQ(Temp(gcEventStackData::kTemp1), NavDirection::kNoRoute);
    EXPECT_EQ(m_failures, 0) << "no message";

    // Set once for the three cases that follow and checked after the last of them, so a write by
    // any one would show.
    m_data.temps[gcEventStackData::kTemp1] = 7.0f;
    m_value.SetTo(nullptr);
    EXPECT_EQ(m_value.Evaluate(), 0.0f) << "no target";
    To(m_target);
    // The running event has no such participant, so the source resolves to nothing.
    m_value.GetFrom().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant1));
    EXPECT_EQ(m_value.Evaluate(), 0.0f) << "no source";
    m_value.GetFrom().SetHelper(gcDesiredEntityHelper(cHandle(m_walker)));
    // Comes last because the map is not made again, and without it every later read would be 0.
    gcGame::DeleteMap();
    EXPECT_EQ(m_value.Evaluate(), 0.0f) << "no running map";
    EXPECT_EQ(Temp(gcEventStackData::kTemp1), 7.0f);
    EXPECT_EQ(m_failures, 0);
}

TEST_F(gcValNavMeshDirectionTest, TheTextNamesTheTargetAndTheFlags)
{
    // The text needs neither a resolved source nor a way, so the roles can be named without any
    // entity behind them.
    m_value.GetFrom().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kInitiator));
    gcDesiredEntity* const to = gcDesiredEntity::New(&m_pool, nullptr);
    to->SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant1));
    m_value.SetTo(to);
    m_value.SetTemp(gcEventStackData::kTemp2);
    m_value.SetFlag(NavDirection::kStoreXYDistanceInTemp, true);
    EXPECT_EQ(ValueText(m_value), "<Initiator>.NavMeshHeading[Entity( <Participant1> )]( store dist in Temp2 )");
    m_value.SetTemp(gcEventStackData::kTemp5);
    m_value.SetToNode(cName("Chest"));
    m_value.SetFlag(NavDirection::kSaveDestinationInEntity, true);
    // The notes follow the target in a fixed order, whatever order they were set in: the node, the
    // temporary, then the saving.
    EXPECT_EQ(ValueText(m_value),
        "<Initiator>.NavMeshHeading[Entity( <Participant1> )] ( node: Chest )( store dist in Temp5 )( save dest )");
    // SetFlag takes a mask, so both flags are cleared in one call.
    m_value.SetFlag(NavDirection::kStoreXYDistanceInTemp | NavDirection::kSaveDestinationInEntity, false);
    m_value.SetFlag(NavDirection::kUseStoredDestination, true);
    // The stored destination replaces the target in the text, and the node is left out too,
    // although Chest is still set.
    EXPECT_EQ(ValueText(m_value), "<Initiator>.NavMeshHeading( To Stored NavMesh Dest )");
    m_value.SetFlag(NavDirection::kUseStoredDestination, false);
    m_value.SetTo(nullptr);
    // Without a target the node is not shown either; Chest has not been cleared.
    EXPECT_EQ(ValueText(m_value), "<Initiator>.NavMeshHeading[<none>]");
}

} // namespace
