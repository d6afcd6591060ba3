// NavMesh Query: the ray's walk along the mesh, the random pick it stores in the entity,
// the comparison of meshes, where an entity is found on the meshes, what it refuses, its
// text and the properties an editor offers.

#include "CameraActionTestSupport.h"

#include "eRuntime/nav/NavMeshTestSupport.h"

#include "gcKernel/action/gcDoQueryNavMesh.h"
#include "gcKernel/entity/controller/gcEntityControllerCommonState.h"
#include "gcKernel/script/ref/gcDesiredPoint.h"

#include "eRuntime/nav/eNavMeshPos.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Query = gcDoQueryNavMesh;
using EntityHelper = gcDesiredEntityHelper;
using QueryCommonState = gcEntityControllerCommonState;

// Two active meshes: "A", a 10 m square from the origin, and "B", a 4 m square from (20, 0).
// The hero stands on A at (5, 2) facing +Y, the guide on A at (5, 8).
class gcDoQueryNavMeshTest : public CameraActionTest {
protected:
    // A covers x and y from 0 to 10; B covers x from 20 to 24 and y from 0 to 4. The 10 m gap
    // between them means that a position such as (23, 1) belongs to B alone and (5, 2) to A alone,
    // so a test can tell from the mesh in a result which position was used.
    gcDoQueryNavMeshTest()
    {
        m_meshA = LoadMesh(MakeSquareNavMesh(10.0f), 1);
        StoredNavMesh b = MakeSquareNavMesh(4.0f);
        b.worldOffset = mVec3(20.0f, 0.0f, 0.0f);
        m_meshB = LoadMesh(b, 2);
        Place(m_hero, 5.0f, 2.0f);
        Place(m_guide, 5.0f, 8.0f);
    }
    ~gcDoQueryNavMeshTest() override
    {
        // The meshes come from m_meshPool, a member, so they are deleted here in the destructor
        // body, before the members are destroyed. Each is deactivated before it is deleted.
        for (eNavMesh* mesh : {m_meshA, m_meshB}) {
            mesh->Activate(false);
            delete mesh;
        }
    }

    // Builds a mesh in the order the tests depend on: it gets its own GUID and is registered, then
    // its data is read, and it is activated last, when the data is in place. The id must differ
    // between meshes, since the other half of the GUID is the same for all.
    eNavMesh* LoadMesh(const StoredNavMesh& stored, uint32_t id)
    {
        eNavMesh* const mesh = eNavMesh::New(&m_meshPool, nullptr);
        mesh->SetGUID(cGUID(0x413u, id));
        EXPECT_TRUE(cManager::Add(mesh));
        EXPECT_TRUE(ReadNavMesh(m_folder, *mesh, stored));
        mesh->Activate(true);
        return mesh;
    }
    // Puts the entity at height 0 with pitch and roll 0. Heading is in degrees: 0 faces +Y and
    // positive angles turn toward -X, so 90 faces -X.
    static void Place(gcEntity* entity, float x, float y, float heading = 0.0f)
    {
        mOCS frame;
        frame.origin.Set(x, y, 0.0f);
        frame.basis.SetHPR(heading, 0.0f, 0.0f);
        entity->SetLocalToWorld(frame);
    }
    // A query deleted with the fixture.
    Query* NewQuery()
    {
        // The vector holds pointers, so a query stays at its address when the vector grows and
        // pointers returned earlier remain usable.
        m_queries.emplace_back(Query::New(&m_pool, nullptr));
        return m_queries.back().get();
    }
    // The rule is looked up when the query runs, not here, so a test may move the hero or the
    // guide after building the query and still get the new position.
    gcDesiredEntity* EntityReference(Query& query, EntityHelper::gcPrimary rule)
    {
        gcDesiredEntity* const reference = gcDesiredEntity::New(&m_pool, &query);
        reference->SetHelper(EntityHelper(rule));
        return reference;
    }
    // A query of type about the hero, toward the guide when toGuide.
    Query* MakeQuery(Query::gcNavMeshInfoFlags type, bool toGuide = false)
    {
        // Distance and heading offset are left unset; tests that need them assign them afterwards,
        // and the others exercise what the query does without them.
        Query* const query = NewQuery();
        query->SetQueryType(type);
        query->SetSourceObject(EntityReference(*query, EntityHelper::kInitiator));
        if (toGuide) {
            query->SetDestObject(EntityReference(*query, EntityHelper::kParticipant1));
        }
        return query;
    }
    // Returns the hero's live state by reference. Tests write flags and a kept position into it
    // before a run, and read the stored pick from m_navMeshStart after it.
    QueryCommonState& HeroState()
    {
        QueryCommonState* const state = m_hero->GetCommonControllerState();
        EXPECT_NE(state, nullptr);
        return *state;
    }

    TemporaryDataFolder m_folder;
    cDynamicMemPool m_meshPool {"NavMesh Query Test", 512 * 1024, 0};
    eNavMesh* m_meshA = nullptr;
    eNavMesh* m_meshB = nullptr;
    // Declared in the derived fixture, so the queries are destroyed before the inherited pool they
    // were allocated from.
    std::vector<std::unique_ptr<Query>> m_queries;
};

// A walk that reaches its end answers the distance asked for; one the mesh's edge stops
// answers the distance walked.
TEST_F(gcDoQueryNavMeshTest, ARayAnswersTheDistanceWalkedOnTheMesh)
{
    // The hero starts at (5, 2). Heading +Y, a 20 m ray meets the edge at y = 10 after 8 m; turned
    // by 90 or -90 degrees it meets x = 0 or x = 10 after 5 m. A 3 m ray ends inside the square,
    // so it answers 3. An empty optional leaves the operand unset, which is a different case from
    // a zero.
    struct Case {
        const char* what;
        std::optional<float> distance;
        std::optional<float> offset;
        bool toGuide;
        float expected;
    } const cases[] = {
        {"along the heading, reaching its end", 3.0f, {}, false, 3.0f},
        {"along the heading to the edge", 20.0f, {}, false, 8.0f},
        {"no distance: one metre", {}, {}, false, 1.0f},
        {"a negative distance: one metre", -4.0f, {}, false, 1.0f},
        {"turned 90 degrees toward -X", 20.0f, 90.0f, false, 5.0f},
        {"turned -90 degrees toward +X", 20.0f, -90.0f, false, 5.0f},
        {"an offset within 0.00001 runs along the heading", 20.0f, 0.000005f, false, 8.0f},
        {"toward a reachable guide: the distance asked for", 3.0f, {}, true, 3.0f},
    };
    // Every case gets a new query, so an operand set for one case cannot carry over to the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Query* const query = MakeQuery(Query::kCastRay, c.toGuide);
        if (c.distance) {
            query->GetDistance() = Number(*c.distance);
        }
        if (c.offset) {
            query->GetHeadingOffset() = Number(*c.offset);
        }
        EXPECT_NEAR(Run(*query), c.expected, 1e-3f);
    }
    // Toward a guide beyond the mesh's edge: stopped at y = 10.
    Place(m_guide, 5.0f, 30.0f);
    Query* const beyond = MakeQuery(Query::kCastRay, true);
    beyond->GetDistance() = Number(50.0f);
    EXPECT_NEAR(Run(*beyond), 8.0f, 1e-3f);
}

// A point is put on the closest mesh first; its own heading gives the ray's direction.
TEST_F(gcDoQueryNavMeshTest, ARayFromAPointStartsOnTheClosestMesh)
{
    mOCS frame = mOCS::Identity();
    // The point lies 2 m outside A, whose edge is at y = 10. The expected 10 m is the full depth
    // of the square, from y = 10 to y = 0, so the 2 m between the point and the mesh are not
    // counted.
    frame.origin.Set(5.0f, 12.0f, 0.0f);
    frame.basis.SetHPR(180.0f, 0.0f, 0.0f); // facing -Y, back onto the mesh
    ePoint* const point = MakePoint(frame);
    Query* const query = NewQuery();
    gcDesiredPoint* const source = gcDesiredPoint::New(&m_pool, query);
    source->SetHelper(gcDesiredPointHelper(cHandleT<ePoint>(point)));
    query->SetSourceObject(source);
    query->GetDistance() = Number(20.0f);
    // From (5, 10) toward (5, -8): stopped at y = 0.
    EXPECT_NEAR(Run(*query), 10.0f, 1e-3f);
}

// The pick itself is random, so the tests check the answer 1.0 and the mesh it landed on, not its
// coordinates. Three starts are covered: where the hero stands, a kept position that is out of
// date, and a destination on the other mesh.
TEST_F(gcDoQueryNavMeshTest, ARandomPickIsStoredAsTheEntitysDestination)
{
    for (const Query::gcNavMeshInfoFlags type : {Query::kRandomOnSourceMesh, Query::kRandomOnLinkedMesh}) {
        SCOPED_TRACE(type);
        // Emptied before each type, so a pick left by the first type cannot pass for one made by
        // the second.
        HeroState().m_navMeshStart = eNavMeshPos();
        Query* const query = MakeQuery(type);
        query->GetDistance() = Number(2.0f);
        query->GetHeadingOffset() = Number(90.0f);
        EXPECT_EQ(Run(*query), 1.0f);
        const eNavMeshPos& picked = HeroState().m_navMeshStart;
        EXPECT_TRUE(picked.IsValid());
        EXPECT_EQ(picked.navMesh.Get(), m_meshA);
    }
    // A kept position on the other mesh that no longer lies under the entity: the pick is
    // made from where it stands.
    const mVec3 onB(23.0f, 1.0f, 0.0f);
    // The hero is marked as bound with a kept position at (23, 1) on B while it really stands at
    // (5, 2) on A. Had the query used the kept position, the pick would lie on B.
    HeroState().m_nFlags |= QueryCommonState::kBoundToNavMesh;
    HeroState().m_navMeshPos = eNavMeshPos(&onB, 0, cHandleT<eNavMesh>(m_meshB));
    Query* const stale = MakeQuery(Query::kRandomOnSourceMesh);
    stale->GetDistance() = Number(0.5f);
    EXPECT_EQ(Run(*stale), 1.0f);
    EXPECT_EQ(HeroState().m_navMeshStart.navMesh.Get(), m_meshA);
    // The bound flag is dropped so that the stale position on B plays no part in the next query,
    // which also expects B but for another reason: the guide stands there.
    HeroState().m_nFlags = 0;

    // Away from a destination on the other mesh: the pick lies there.
    Place(m_guide, 23.0f, 1.0f);
    // The hero is still on A. The pick is expected on B because the search is made around the
    // destination when there is one, not around the source.
    Query* const away = MakeQuery(Query::kRandomOnSourceMesh, true);
    away->GetDistance() = Number(1.0f);
    EXPECT_EQ(Run(*away), 1.0f);
    EXPECT_EQ(HeroState().m_navMeshStart.navMesh.Get(), m_meshB);
}

// The pick is stored in an entity's controller state, and a point is no entity, so the query
// answers 0.0 even though the point at the origin touches the corner of A.
TEST_F(gcDoQueryNavMeshTest, ARandomPickForAPointSearchesNothing)
{
    ePoint* const point = MakePoint(mOCS::Identity());
    Query* const query = NewQuery();
    query->SetQueryType(Query::kRandomOnSourceMesh);
    gcDesiredPoint* const source = gcDesiredPoint::New(&m_pool, query);
    source->SetHelper(gcDesiredPointHelper(cHandleT<ePoint>(point)));
    query->SetSourceObject(source);
    EXPECT_EQ(Run(*query), 0.0f);
}

TEST_F(gcDoQueryNavMeshTest, VerifiesThatBothObjectsStandOnOneMesh)
{
    // Both stand on A here, the hero at (5, 2) and the guide at (5, 8). The later cases move the
    // guide alone, so the hero's mesh stays the same throughout.
    EXPECT_EQ(Run(*MakeQuery(Query::kVerifySameMesh, true)), 1.0f);
    EXPECT_EQ(Run(*MakeQuery(Query::kVerifySameMesh, false)), 0.0f) << "no destination";
    Place(m_guide, 23.0f, 1.0f);
    EXPECT_EQ(Run(*MakeQuery(Query::kVerifySameMesh, true)), 0.0f) << "on B";
    Place(m_guide, 50.0f, 50.0f);
    EXPECT_EQ(Run(*MakeQuery(Query::kVerifySameMesh, true)), 0.0f) << "on no mesh";
}

// An entity bound to the meshes is found by its stored position, unless it follows a path
// off the mesh: then by its position and the mesh under it.
TEST_F(gcDoQueryNavMeshTest, AnEntityFollowingAPathOffTheMeshIsFoundByItsPosition)
{
    const mVec3 onB(23.0f, 1.0f, 0.0f);
    QueryCommonState& state = HeroState();
    // The stored position is on B while the hero's transform puts it on A, so the mesh that comes
    // back shows which of the two was used.
    state.m_navMeshPos = eNavMeshPos(&onB, 0, cHandleT<eNavMesh>(m_meshB));
    // Following a path switches to the transform, but not while the entity is still moving to the
    // path's start: with that flag added, the stored position on B is used again. Without the
    // bound flag the stored position is ignored altogether.
    struct Case {
        uint32_t flags;
        const eNavMesh* found;
    } const cases[] = {
        {QueryCommonState::kBoundToNavMesh, m_meshB},
        {QueryCommonState::kBoundToNavMesh | QueryCommonState::kFollowingPath | QueryCommonState::kMovingToPathStart, m_meshB},
        {QueryCommonState::kBoundToNavMesh | QueryCommonState::kFollowingPath, m_meshA},
        {0, m_meshA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        state.m_nFlags = c.flags;
        eNavMeshPos found;
        ASSERT_TRUE(Query::GetObjectNavMeshPos(*m_hero, &found, cName()));
        EXPECT_EQ(found.navMesh.Get(), c.found);
    }
}

// Types outside the table, a source that finds nothing and operands that are not finite
// answer 0.0 and store nothing.
TEST_F(gcDoQueryNavMeshTest, RefusesWhatItCannotAnswer)
{
    // An arbitrary position that is written into the state before each case. Finding it unchanged
    // afterwards shows that a refused query leaves the earlier destination alone, rather than
    // clearing it.
    const mVec3 marker(1.0f, 1.0f, 1.0f);
    // The type is a plain int so that the table can hold values with no enumerator. Type 3 sits in
    // a gap between the accepted 2 and 4, so checking the lowest and highest value is not enough
    // to refuse it.
    struct Case {
        const char* what;
        int type;
        bool source;
        std::optional<float> distance;
        std::optional<float> offset;
    } const cases[] = {
        {"type 3", 3, true, 2.0f, {}},
        {"type -1", -1, true, 2.0f, {}},
        {"type 5", 5, true, 2.0f, {}},
        {"no source", 1, false, 2.0f, {}},
        {"a NaN radius", 1, true, std::nanf(""), {}},
        {"an infinite radius", 4, true, INFINITY, {}},
        {"a NaN heading offset", 1, true, 2.0f, std::nanf("")},
        {"a ray of NaN length", 0, true, std::nanf(""), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set again for each case, with a handle to no mesh, so both the position and the mesh can
        // be checked for a write.
        HeroState().m_navMeshStart = eNavMeshPos(&marker, 255, cHandleT<eNavMesh>());
        Query* const query = NewQuery();
        query->SetQueryType(static_cast<Query::gcNavMeshInfoFlags>(c.type));
        if (c.source) {
            query->SetSourceObject(EntityReference(*query, EntityHelper::kInitiator));
        }
        if (c.distance) {
            query->GetDistance() = Number(*c.distance);
        }
        if (c.offset) {
            query->GetHeadingOffset() = Number(*c.offset);
        }
        EXPECT_EQ(Run(*query), 0.0f);
        EXPECT_EQ(HeroState().m_navMeshStart.pos, marker);
        EXPECT_EQ(HeroState().m_navMeshStart.navMesh.Get(), nullptr);
    }
}

TEST_F(gcDoQueryNavMeshTest, TextNamesTheQuestion)
{
    struct Case {
        int type;
        bool source, destination, distance, offset;
        const char* text;
    } const cases[] = {
        {0, true, true, true, true,
            "<Initiator>.CastNavMeshRay( Towards [Entity( <Participant1> )] Offset heading 45.000 dist 3.000m  )"},
        {0, false, false, false, false, "<none>.CastNavMeshRay(  )"},
        {1, true, false, true, false, "<Initiator>.FindRandomNavMeshPos( 3.000 m )"},
        {4, true, true, false, false, "<Initiator>.FindRandomNavMeshPos( 0 m away from <Participant1> )"},
        {2, true, true, false, false, "<Initiator>.VerifySameNavMeshAs( <Participant1> )"},
        {2, true, false, false, false, "<Initiator>.VerifySameNavMeshAs( <none> )"},
        {3, true, true, true, true, "???"},
        {-2, true, false, false, false, "???"},
    };
    for (const Case& c : cases) {
        Query* const query = NewQuery();
        query->SetQueryType(static_cast<Query::gcNavMeshInfoFlags>(c.type));
        if (c.source) {
            query->SetSourceObject(EntityReference(*query, EntityHelper::kInitiator));
        }
        if (c.destination) {
            query->SetDestObject(EntityReference(*query, EntityHelper::kParticipant1));
        }
        if (c.distance) {
            query->GetDistance() = Number(3.0f);
        }
        if (c.offset) {
            query->GetHeadingOffset() = Number(45.0f);
        }
        EXPECT_EQ(Text(*query), c.text);
    }
}

// Dest Node is not offered for the random picks, Heading Offset only for the ray.
TEST_F(gcDoQueryNavMeshTest, TheEditorOffersWhatTheQueryTypeUses)
{
    // Walks the property groups from the query's own group up through the parents, stopping before
    // those of gcAction, and keeps the properties that apply to this query. Each name is prefixed
    // with its group, so "General/Distance" also pins the group a property is listed under.
    const auto offered = [](const Query& query) {
        std::vector<std::string> names;
        for (const cPropertyGroup* group = query.GetProperties(); group != nullptr && group != gcAction::Properties();
             group = group->GetParent()) {
            std::vector<std::string> own;
            for (const cPropertyDesc* d = group->GetFirst(); d != nullptr; d = d->GetNext()) {
                if (d->IsApplicable(query)) {
                    own.push_back(std::string(group->GetName()) + "/" + d->GetName());
                }
            }
            // The walk goes from derived group to parent, so each group is put in front of those
            // already found. The list then runs from the outermost group inward, while the
            // properties inside a group keep their own order.
            names.insert(names.begin(), own.begin(), own.end());
        }
        return names;
    };
    const std::vector<std::string> general = {"General/Query Type", "General/Source Object", "General/Source Node",
        "General/Distance", "Target Object/Dest Object"};
    // Copies the common list before adding to it, so the entries for one type do not leak into the
    // next. The additions come last, which matches the order the walk produces.
    const auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> all = general;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    const struct {
        Query::gcNavMeshInfoFlags type;
        std::vector<std::string> expected;
    } cases[] = {
        {Query::kCastRay, with({"Target Object/Dest Node", "Cast Ray Options/Heading Offset"})},
        {Query::kRandomOnSourceMesh, general},
        {Query::kRandomOnLinkedMesh, general},
        {Query::kVerifySameMesh, with({"Target Object/Dest Node"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Query* const query = NewQuery();
        query->SetQueryType(c.type);
        EXPECT_EQ(offered(*query), c.expected);
    }
}

} // namespace
