// Entity Path Distance and Entity Path Direction: each distance and destination, the
// parameter held to the path, the heading and pitch to the path (steered over the mesh
// toward the stored destination, or straight where the mesh has no way), the path's own
// angles run forward and backward, what is missing (-1 and 0), and the texts.

#include "EntityValueTestSupport.h"

#include "gcKernel/entity/controller/gcEntityControllerCommonState.h"
#include "gcKernel/kernel/gcGame.h"
#include "gcKernel/map/gcMap.h"
#include "gcKernel/value/gcValEntityPathDirection.h"
#include "gcKernel/value/gcValEntityPathDistance.h"
#include "gcKernel/value/gcValNumber.h"

#include "eRuntime/nav/NavMeshTestSupport.h"
#include "eRuntime/nav/PathTestSupport.h"
#include "eRuntime/nav/eNavMeshPos.h"

#include <gtest/gtest.h>

namespace {

using PathDistance = gcValEntityPathDistance;
using PathDirection = gcValEntityPathDirection;
using gcCommon = gcEntityControllerCommonState;

// A walker following a path of four points, (0,0,0) (0,10,0) (10,10,0) (10,10,5), with its
// lead at 0.5, its current point at 1.5 and its run ending at 3, on a running map.
class gcValEntityPathTest : public NavMeshFixture {
protected:
    // The path parameter counts points, so 1.5 is halfway from the second to the third, at
    // (5,10,0). The segments measure 10, 10 and 5 units, which puts that point 15 units along a
    // path of 25.
    gcValEntityPathTest()
    {
        StoredPath stored;
        stored.points = {PathPoint(0, 0, 0), PathPoint(0, 10, 0), PathPoint(10, 10, 0), PathPoint(10, 10, 5)};
        stored.Measure();
        // EXPECT rather than ASSERT, because the fatal form returns from the function and cannot
        // be used in a constructor.
        EXPECT_TRUE(ReadPath(m_folder, *m_path, stored));
        m_path->SetGUID(cGUID(0x9A7, 1));
        EXPECT_TRUE(cManager::Add(m_path.get()));
        ePathController& follow = Record().m_pathController;
        follow.path = cHandleT<ePath>(m_path.get());
        follow.leadT = 0.5f;
        follow.curT = 1.5f;
        follow.endT = 3.0f;
        // Both values need a running map as well as a path; without this call every query would
        // give its missing answer.
        gcGame::Get()->CreateMap(cGUIDT<gcMap>(cGUID(0x9A7, 2)), gcConfig::kWithoutRegions);
        m_distance.GetEntity().SetHelper(gcDesiredEntityHelper(cHandle(m_walker)));
        m_direction.GetEntity().SetHelper(gcDesiredEntityHelper(cHandle(m_walker)));
        // The walker's default place, off the path, from which the expected distances and headings
        // are worked out unless a test moves it.
        Place(mVec3(5.0f, 0.0f, 0.0f));
    }

    // Returns the walker's live state by reference, so an edit to a flag or to the path controller
    // shows in the next evaluation with no further call.
    gcCommon& Record() { return *m_walker->GetCommonControllerState(); }
    void Place(const mVec3& position) { m_walker->GetModel().SetLocalToWorld(PlacedFrame(position)); }
    // Sets both selectors before evaluating, so calls do not depend on each other; PathT is the
    // one setting that carries over.
    float Distance(PathDistance::gcDistance distance, PathDistance::gcDestination destination)
    {
        m_distance.SetDistance(distance);
        m_distance.SetDestination(destination);
        return m_distance.Evaluate();
    }
    float Direction(PathDirection::gcAxis axis, PathDirection::gcDestination destination)
    {
        m_direction.SetAxis(axis);
        m_direction.SetDestination(destination);
        return m_direction.Evaluate();
    }

    // Declared ahead of m_walker, whose initialiser adds to it.
    tEntitiesInWorld m_entities;
    gcEntity* const m_walker = m_entities.Add("Walker", "Walker01");
    std::unique_ptr<ePath> m_path {ePath::New(&m_pool, nullptr)};
    PathDistance m_distance {nullptr};
    PathDirection m_direction {nullptr};
    // Its null initiator leaves kInitiator without an entity, which the missing-entity checks rely
    // on.
    const tInitiatorFrame m_frame {nullptr}; // a script runs
};

TEST_F(gcValEntityPathTest, EachDistanceMeasuresToItsPositionOnThePath)
{
    ASSERT_NE(m_walker->GetPrimaryController(), nullptr);
    // The two kinds of distance differ in what they depend on: straight ones start at the walker,
    // (5,0,0), while those along the path are read from its start and ignore the walker. The end
    // at (10,10,5) is thus sqrt(150) away, but 3 in parameter and 25 in units.
    const struct {
        // Plain ints, so that rows can hold the 4 that lies past either table; the loop casts
        // them.
        int distance;
        int destination;
        float pathT; // for PathTPos
        float expected;
    } cases[] = {
        {PathDistance::kDistance, PathDistance::kLeadPos, 0.0f, 5.0f * std::sqrt(2.0f)}, // (0,5,0) from (5,0,0)
        {PathDistance::kDistance, PathDistance::kCurrentPos, 0.0f, 10.0f}, // (5,10,0)
        {PathDistance::kDistance, PathDistance::kEndPos, 0.0f, std::sqrt(25.0f + 100.0f + 25.0f)},
        {PathDistance::kDistanceXY, PathDistance::kEndPos, 0.0f, std::sqrt(25.0f + 100.0f)}, // height ignored
        {PathDistance::kDistanceAlongT, PathDistance::kEndPos, 0.0f, 3.0f},
        {PathDistance::kDistanceAlongT, PathDistance::kLeadPos, 0.0f, 0.5f},
        {PathDistance::kDistanceAlongUnits, PathDistance::kCurrentPos, 0.0f, 15.0f},
        {PathDistance::kDistanceAlongUnits, PathDistance::kEndPos, 0.0f, 25.0f},
        {PathDistance::kDistance, PathDistance::kPathTPos, -2.0f, 5.0f}, // held at the start
        {PathDistance::kDistanceAlongT, PathDistance::kPathTPos, 9.0f, 3.0f}, // held at the end
        {PathDistance::kDistanceAlongT, PathDistance::kPathTPos, 2.5f, 2.5f},
        {PathDistance::kDistanceAlongT, 4, 0.0f, 0.0f}, // a destination past the table: the start
        {4, PathDistance::kLeadPos, 0.0f, PathDistance::kNoPath}, // a distance past the table
    };
    for (const auto& c : cases) {
        // Set for every row, though it matters just for PathTPos. A parameter of -2 is held at 0,
        // the point (0,0,0), which is 5 from the walker; 9 is held at the path's last point, 3.
        m_distance.GetPathT() = gcValNumber::Make(&m_pool, c.pathT);
        EXPECT_NEAR(Distance(static_cast<PathDistance::gcDistance>(c.distance),
                        static_cast<PathDistance::gcDestination>(c.destination)),
            c.expected, 1e-4f)
            << "distance " << c.distance << " destination " << c.destination;
    }
    // Removes the number itself, leaving the destination at PathTPos, so the parameter falls back
    // to 0 instead of keeping the last row's value.
    m_distance.GetPathT().SetValue(nullptr);
    EXPECT_EQ(Distance(PathDistance::kDistanceAlongT, PathDistance::kPathTPos), 0.0f) << "no PathT: the start";
}

TEST_F(gcValEntityPathTest, TheDirectionToThePathIsTheStraightLineOffTheMesh)
{
    // Headings are in degrees, zero along +y and growing toward -x: from (5,0,0) to (0,5,0) the
    // line runs equally along -x and +y, so 45.
    EXPECT_NEAR(Direction(PathDirection::kHeadingTo, PathDirection::kLeadPos), 45.0f, 1e-4f); // toward (0,5,0)
    EXPECT_NEAR(Direction(PathDirection::kHeadingTo, PathDirection::kCurrentPos), 0.0f, 1e-4f); // toward (5,10,0)
    // Directly below the lead point, so the line goes straight up and its pitch is 90.
    Place(mVec3(0.0f, 5.0f, -5.0f));
    EXPECT_NEAR(Direction(PathDirection::kPitchTo, PathDirection::kLeadPos), 90.0f, 1e-4f);
    // The flag asks for steering over a mesh, but none is active here, so the heading falls back
    // to the straight line: 5 along +x and 5 along +y, which is -45.
    Record().m_nFlags |= gcCommon::kBoundToNavMesh; // but no mesh finds a way
    EXPECT_NEAR(Direction(PathDirection::kHeadingTo, PathDirection::kCurrentPos), -45.0f, 1e-4f);

    // Standing on the position itself: the zero line's heading and pitch.
    Place(mVec3(0.0f, 5.0f, 0.0f));
    EXPECT_EQ(Direction(PathDirection::kHeadingTo, PathDirection::kLeadPos), 0.0f);
    EXPECT_EQ(Direction(PathDirection::kPitchTo, PathDirection::kLeadPos), 0.0f);
    // An axis past the table reads zero. The walker still stands on the lead point here, where the
    // valid axes read zero as well.
    EXPECT_EQ(Direction(static_cast<PathDirection::gcAxis>(7), PathDirection::kLeadPos), 0.0f);
}

TEST_F(gcValEntityPathTest, OnTheMeshTheHeadingSteersTowardTheStoredDestination)
{
    const std::unique_ptr<eNavMesh> mesh = LoadMesh(MakeSquareNavMesh(10.0f));
    mesh->Activate(true);
    // The stored destination is put well away from the lead point, so that steering toward one
    // cannot be mistaken for facing the other.
    Record().m_navMeshStart.pos = mVec3(8.0f, 9.0f, 0.0f);
    ASSERT_TRUE(eNavMesh::ClampToClosest(&Record().m_navMeshStart));
    Place(mVec3(2.0f, 1.0f, 0.0f));
    // Taken while no flag is set, as the reference for the last check. From (2,1) to the lead at
    // (0,5) the line leans toward -x, about 26.6 degrees, the opposite sign to the steered
    // heading.
    const float straight = Direction(PathDirection::kHeadingTo, PathDirection::kLeadPos);
    // Assigned, not or-ed in, so each flag is shown to switch the steering on by itself.
    for (const uint32_t flag : {uint32_t(gcCommon::kBoundToNavMesh), uint32_t(gcCommon::kMovingToPathStart)}) {
        Record().m_nFlags = flag;
        // From (2,1) to the stored (8,9) is 6 along +x and 8 along +y, so the heading is minus the
        // arctangent of 6/8, whatever path position was asked for.
        EXPECT_NEAR(Direction(PathDirection::kHeadingTo, PathDirection::kLeadPos), -36.8699f, 1e-2f) << flag;
        EXPECT_EQ(Direction(PathDirection::kPitchTo, PathDirection::kLeadPos), 0.0f) << "the pitch stays straight";
    }
    Record().m_nFlags = 0;
    // Exact equality holds because the same straight calculation runs on the same input once the
    // flags are cleared.
    EXPECT_EQ(Direction(PathDirection::kHeadingTo, PathDirection::kLeadPos), straight);
    mesh->Activate(false);
}

TEST_F(gcValEntityPathTest, ThePathsOwnAnglesTurnRoundWhenItIsRunBackward)
{
    // The angles "at" a position come from the path's own direction there and not from the
    // walker's place. At 1.5 the path runs from (0,10,0) to (10,10,0), which is a heading of -90.
    const float forward = Direction(PathDirection::kHeadingAt, PathDirection::kCurrentPos); // along +x
    EXPECT_NEAR(forward, -90.0f, 1e-3f);
    EXPECT_NEAR(Direction(PathDirection::kPitchAt, PathDirection::kCurrentPos), 0.0f, 1e-3f);
    EXPECT_NEAR(Direction(PathDirection::kRollAt, PathDirection::kCurrentPos), 0.0f, 1e-3f);
    // Direction of travel is judged by comparing the current parameter with the end: 1.5 is now
    // past 0, so the heading turns by 180, from -90 to 90.
    Record().m_pathController.endT = 0.0f; // the current point beyond where the run ends
    EXPECT_NEAR(Direction(PathDirection::kHeadingAt, PathDirection::kCurrentPos), forward + 180.0f, 1e-3f);
}

TEST_F(gcValEntityPathTest, WithoutAPathTheDistanceIsMinusOneAndTheDirectionZero)
{
    // Checks both values against one cause. Their missing answers differ because zero is a real
    // distance along the path, so the distance needs a number outside its range.
    const auto expectMissing = [&](const char* what) {
        EXPECT_EQ(Distance(PathDistance::kDistanceAlongT, PathDistance::kEndPos), PathDistance::kNoPath) << what;
        EXPECT_EQ(Direction(PathDirection::kHeadingAt, PathDirection::kLeadPos), 0.0f) << what;
    };
    Record().m_pathController.path = cHandleT<ePath>();
    expectMissing("no path");
    // The path is put back before the map is deleted, so that the map alone is missing.
    Record().m_pathController.path = cHandleT<ePath>(m_path.get());
    gcGame::DeleteMap();
    expectMissing("no running map");
    // A new map runs again before the entity references are broken, which leaves the entity as the
    // one missing part.
    gcGame::Get()->CreateMap(cGUIDT<gcMap>(cGUID(0x9A7, 3)), gcConfig::kWithoutRegions);
    m_distance.GetEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kInitiator));
    m_direction.GetEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kInitiator));
    expectMissing("no entity");
}

TEST_F(gcValEntityPathTest, TheTextsNameTheQueryAndTheDestination)
{
    m_distance.GetEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kInitiator));
    m_direction.GetEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kInitiator));
    m_distance.SetDistance(PathDistance::kDistanceXY);
    EXPECT_EQ(ValueText(m_distance), "<Initiator>.PathDistanceXYToLeadPos");
    // An unknown destination prints as question marks and leaves the rest of the text whole.
    m_distance.SetDestination(static_cast<PathDistance::gcDestination>(9));
    EXPECT_EQ(ValueText(m_distance), "<Initiator>.PathDistanceXYTo???");
    // Nothing has set this value's axis or destination yet, so the text also pins its defaults:
    // the heading to the lead position.
    EXPECT_EQ(ValueText(m_direction), "<Initiator>.PathHeadingToLeadPos");
    m_direction.SetAxis(PathDirection::kRollAt);
    m_direction.SetDestination(PathDirection::kCurrentPos);
    EXPECT_EQ(ValueText(m_direction), "<Initiator>.PathRollAtCurrentPos");
}

} // namespace
