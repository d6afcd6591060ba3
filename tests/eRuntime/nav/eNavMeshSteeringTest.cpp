#include "eRuntime/nav/eNavMesh.h"
#include "eRuntime/nav/eNavMeshPos.h"

#include "NavMeshTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr float kSteeringNear = 1e-4f;

// An L of three 2 m cells: A (0..2, 0..2), B (2..4, 0..2) east of it and C (2..4, 2..4)
// north of B. The inner corner (2, 2) is solid; the routes to C's triangle 5 are in the
// map. Triangles: A 0 (0,0)(2,0)(2,2), 1 (0,0)(2,2)(0,2); B 2 (2,0)(4,0)(4,2),
// 3 (2,0)(4,2)(2,2); C 4 (2,2)(4,2)(4,4), 5 (2,2)(4,4)(2,4).
StoredNavMesh MakeLNavMesh(bool solidCorner)
{
    StoredNavMesh mesh;
    mesh.verts = {Vert(0, 0, 0), Vert(2, 0, 0), Vert(2, 2, 0), Vert(0, 2, 0),
                  Vert(4, 0, 0), Vert(4, 2, 0), Vert(4, 4, 0), Vert(2, 4, 0)};
    const uint8_t corners[6][3] = {{0, 1, 2}, {0, 2, 3}, {1, 4, 5}, {1, 5, 2}, {2, 5, 6}, {2, 6, 7}};
    const uint8_t neighbors[6][3] = {{255, 3, 1}, {0, 255, 255}, {255, 255, 3}, {2, 4, 0}, {3, 255, 5}, {4, 255, 255}};
    const uint8_t cornerFlags[6] = {eNavTri::kFlag_SolidVert2, eNavTri::kFlag_SolidVert1, 0,
                                    eNavTri::kFlag_SolidVert2, eNavTri::kFlag_SolidVert0, eNavTri::kFlag_SolidVert0};
    for (int i = 0; i < 6; ++i) {
        eNavTri tri(corners[i][0], corners[i][1], corners[i][2]);
        std::copy(std::begin(neighbors[i]), std::end(neighbors[i]), tri.neighbors);
        tri.flags = solidCorner ? cornerFlags[i] : 0;
        mesh.tris.push_back(tri);
    }
    mesh.ClearConnections();
    const auto route = [&](int from, int to, eNavMesh::eNavEdge edge) {
        const int bit = 2 * (6 * from + to);
        mesh.connectionMap[size_t(bit / 8)] |= uint8_t(edge << (bit % 8));
    };
    route(1, 5, eNavMesh::Edge01);
    route(0, 5, eNavMesh::Edge12);
    route(2, 5, eNavMesh::Edge20);
    route(3, 5, eNavMesh::Edge12);
    route(4, 5, eNavMesh::Edge20);
    mesh.extentsMax = mVec3(4.0f, 4.0f, 0.0f);
    return mesh;
}

class eNavMeshSteeringTest : public NavMeshFixture {
protected:
    eNavMeshPos At(const eNavMesh& mesh, float x, float y, uint8_t tri) const
    {
        const mVec3 at(x, y, 0.0f);
        return eNavMeshPos(&at, tri, cHandleT<eNavMesh>(&mesh));
    }

    // Where the walker at from crosses x = 2 heading in direction.
    static float YAtPortal(const eNavMeshPos& from, const mVec3& direction)
    {
        return from.pos.y + (2.0f - from.pos.x) * direction.y / direction.x;
    }
};

} // namespace

TEST_F(eNavMeshSteeringTest, StraightWhereNothingIsInTheWay)
{
    const std::unique_ptr<eNavMesh> mesh = LoadMesh(MakeLNavMesh(true));
    mVec3 direction(9.0f);
    const eNavMeshPos walker = At(*mesh, 1.5f, 0.5f, 0);
    const eNavMeshPos inTriangle = At(*mesh, 1.9f, 0.2f, 0);
    ASSERT_TRUE(eNavMesh::FindPath(&direction, &walker, &inTriangle, 5, 0.25f));
    EXPECT_TRUE(direction.ApproxEqual(mVec3(0.8f, -0.6f, 0.0f), kSteeringNear));
    ASSERT_TRUE(eNavMesh::FindPath(&direction, &walker, &walker, 5, 0.25f));
    EXPECT_EQ(direction, mVec3(0.0f));

    // The goal in view through the portals: the straight line.
    const eNavMeshPos visible = At(*mesh, 3.0f, 3.5f, 5);
    ASSERT_TRUE(eNavMesh::FindPath(&direction, &walker, &visible, 5, 0.25f));
    EXPECT_TRUE(direction.ApproxEqual(mVec3(0.4472136f, 0.8944272f, 0.0f), kSteeringNear));

    // No route in the map (nothing leads to triangle 1).
    const eNavMeshPos unrouted = At(*mesh, 0.5f, 1.5f, 1);
    EXPECT_FALSE(eNavMesh::FindPath(&direction, &walker, &unrouted, 5, 0.25f));
    const eNavMeshPos nowhere;
    EXPECT_FALSE(eNavMesh::FindPath(&direction, &walker, &nowhere, 5, 0.25f));
}

TEST_F(eNavMeshSteeringTest, AGoalBehindASolidCornerBendsTheDirectionThroughThePortal)
{
    const std::unique_ptr<eNavMesh> solid = LoadMesh(MakeLNavMesh(true));
    const std::unique_ptr<eNavMesh> open = LoadMesh(MakeLNavMesh(false));
    const float straightY = 0.5f + 0.5f * 3.3f / 0.7f; // beyond the corner at y = 2

    // Without solid corners the straight line stands.
    mVec3 direction;
    eNavMeshPos walker = At(*open, 1.5f, 0.5f, 0);
    eNavMeshPos goal = At(*open, 2.2f, 3.8f, 5);
    ASSERT_TRUE(eNavMesh::FindPath(&direction, &walker, &goal, 5, 0.25f));
    EXPECT_NEAR(YAtPortal(walker, direction), straightY, 1e-3f);

    walker = At(*solid, 1.5f, 0.5f, 0);
    goal = At(*solid, 2.2f, 3.8f, 5);
    for (const int lookahead : {1, 5}) {
        for (const float radius : {0.0f, 0.25f}) {
            ASSERT_TRUE(eNavMesh::FindPath(&direction, &walker, &goal, lookahead, radius));
            EXPECT_NEAR(direction.Length(), 1.0f, kSteeringNear);
            EXPECT_EQ(direction.z, 0.0f);
            const float y = YAtPortal(walker, direction);
            EXPECT_LT(y, 2.0f) << lookahead << " " << radius; // past the corner on the walkable side
            EXPECT_GT(y, 1.0f) << lookahead << " " << radius;
        }
    }
    // The radius keeps the walker farther from the corner.
    mVec3 tight;
    mVec3 wide;
    ASSERT_TRUE(eNavMesh::FindPath(&tight, &walker, &goal, 1, 0.0f));
    ASSERT_TRUE(eNavMesh::FindPath(&wide, &walker, &goal, 1, 0.5f));
    EXPECT_LT(YAtPortal(walker, wide), YAtPortal(walker, tight));
}

TEST_F(eNavMeshSteeringTest, AcrossMeshesTheWalkerHeadsForItsLink)
{
    StoredNavMesh south = MakeSquareNavMesh();
    south.worldOffset = mVec3(0.0f, -2.0f, 0.0f);
    const std::unique_ptr<eNavMesh> southMesh = LoadMesh(south);
    StoredNavMesh north = MakeSquareNavMesh();
    north.tris[0].flags = eNavTri::kFlag_LinkedEdge01;
    north.links = {eNavPortal {cHandleT<eNavMesh>(southMesh.get()), eNavMesh::Edge01, 0, 1}};
    const std::unique_ptr<eNavMesh> northMesh = LoadMesh(north);
    const eNavMeshPos goal = At(*southMesh, 1.0f, -1.0f, 1);

    // Beside the portal edge: its outward normal.
    mVec3 direction;
    eNavMeshPos walker = At(*northMesh, 1.5f, 0.5f, 0);
    ASSERT_TRUE(eNavMesh::FindPath(&direction, &walker, &goal, 5, 0.25f));
    EXPECT_TRUE(direction.ApproxEqual(mVec3(0.0f, -1.0f, 0.0f), kSteeringNear));

    // At the edge's end: toward its middle.
    walker = At(*northMesh, 0.004f, 0.002f, 0);
    ASSERT_TRUE(eNavMesh::FindPath(&direction, &walker, &goal, 5, 0.25f));
    EXPECT_TRUE(direction.ApproxEqual(mVec3(1.0f, -0.002f / 0.996f, 0.0f), 1e-3f));

    // From the other triangle: toward the portal edge's middle, through the map.
    walker = At(*northMesh, 0.5f, 1.5f, 1);
    ASSERT_TRUE(eNavMesh::FindPath(&direction, &walker, &goal, 5, 0.25f));
    EXPECT_TRUE(direction.ApproxEqual(mVec3(0.3162278f, -0.9486833f, 0.0f), kSteeringNear));
}

TEST_F(eNavMeshSteeringTest, LinkChainsAreSearchedFiveMeshesDeep)
{
    // Each mesh's triangle 1 links to the next one's triangle 0: a link arriving on the
    // triangle the previous link left from would not be followed.
    std::vector<std::unique_ptr<eNavMesh>> chain;
    for (int i = 0; i < 8; ++i) {
        chain.push_back(NewNamedMesh());
        chain.back()->CreateBasicNavMesh(1);
        chain.back()->CreateBasicNavMesh(1);
    }
    for (int i = 0; i + 1 < 8; ++i) {
        chain[size_t(i)]->AddLink(1, eNavMesh::None, chain[size_t(i) + 1].get(), 0);
    }
    const eNavMeshPos walker = At(*chain[0], -1.0f, 1.0f, 1);
    mVec3 direction;
    const eNavMeshPos sixAway = At(*chain[6], -1.0f, 1.0f, 0);
    EXPECT_TRUE(eNavMesh::FindPath(&direction, &walker, &sixAway, 5, 0.0f));
    const eNavMeshPos sevenAway = At(*chain[7], -1.0f, 1.0f, 0);
    EXPECT_FALSE(eNavMesh::FindPath(&direction, &walker, &sevenAway, 5, 0.0f));

    // Of two links to the goal the nearer one wins; cost is its squared distance.
    eNavMesh& start = *chain[0];
    start.AddLink(0, eNavMesh::Edge12, chain[7].get(), 0); // edge (0,10)-(0,0): centre (0, 5)
    start.AddLink(0, eNavMesh::Edge01, chain[7].get(), 0); // edge (-10,0)-(0,10): centre (-5, 5)
    float cost = 0.0f;
    const eNavPortal* const best = start.FindBestPortal(mVec3(-4.0f, 5.0f, 0.0f), chain[7].get(), 0, &cost, 255);
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->edge, eNavMesh::Edge01);
    EXPECT_FLOAT_EQ(cost, 1.0f);
    EXPECT_EQ(start.FindBestPortal(mVec3(0.0f), chain[5].get(), 0, nullptr, 255), nullptr);
}
