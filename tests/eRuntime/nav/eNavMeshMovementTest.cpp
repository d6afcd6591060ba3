#include "eRuntime/nav/eNavMesh.h"
#include "eRuntime/nav/eNavMeshPos.h"

#include "NavMeshTestSupport.h"

#include "cFoundation/system/cRandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

constexpr float kMovementNear = 1e-4f;

// A square of four triangles around a centre vertex, (0,0)-(s,s) at height z: triangle k
// runs from corner k to corner k + 1 (counter-clockwise from the origin) to the centre, so
// its edge 1 is on the border and its edges 2 and 3 are spokes shared with triangles k + 1
// and k - 1.
StoredNavMesh MakeFanNavMesh(float size, float z)
{
    StoredNavMesh mesh;
    mesh.verts = {Vert(0.0f, 0.0f, z), Vert(size, 0.0f, z), Vert(size, size, z), Vert(0.0f, size, z),
                  Vert(size / 2.0f, size / 2.0f, z)};
    for (uint8_t k = 0; k < 4; ++k) {
        eNavTri tri(k, uint8_t((k + 1) % 4), 4);
        tri.neighbors[1] = uint8_t((k + 1) % 4);
        tri.neighbors[2] = uint8_t((k + 3) % 4);
        mesh.tris.push_back(tri);
    }
    mesh.ClearConnections();
    mesh.extentsMin = mVec3(0.0f, 0.0f, z);
    mesh.extentsMax = mVec3(size, size, z);
    return mesh;
}

// Two squares side by side: "north" spans y 0 to 2, "south" (offset by -2 in y) y -2 to 0.
// The border edge y = 0 of north's triangle 0 is linked to south's triangle 1, which
// holds south's edge along y = 0.
class eNavMeshMovementTest : public NavMeshFixture {
protected:
    void SetUp() override
    {
        StoredNavMesh south = MakeSquareNavMesh();
        south.worldOffset = mVec3(0.0f, -2.0f, 0.0f);
        m_south = LoadMesh(south);
        StoredNavMesh north = MakeSquareNavMesh();
        north.tris[0].flags = eNavTri::kFlag_LinkedEdge01;
        north.links = {eNavPortal {cHandleT<eNavMesh>(m_south.get()), eNavMesh::Edge01, 0, 1}};
        m_north = LoadMesh(north);
    }

    eNavMeshPos OnNorth(float x, float y, float z = 0.0f, uint8_t tri = 0) const
    {
        const mVec3 at(x, y, z);
        return eNavMeshPos(&at, tri, cHandleT<eNavMesh>(m_north.get()));
    }

    std::unique_ptr<eNavMesh> m_south;
    std::unique_ptr<eNavMesh> m_north;
};

} // namespace

TEST_F(eNavMeshMovementTest, ClampMovementWalksStopsAndCrossesLinks)
{
    // Inside the triangle: exactly there, not cut short.
    eNavMeshPos position = OnNorth(1.5f, 0.5f);
    mVec3 target(1.8f, 0.3f, 0.2f);
    EXPECT_FALSE(eNavMesh::ClampMovement(&position, &target, 0.0f, false));
    EXPECT_EQ(position.pos, target);

    // Into the neighbour triangle, then out of the mesh through its border x = 0.
    position = OnNorth(1.5f, 0.5f);
    target = mVec3(-1.0f, 1.5f, 0.0f);
    EXPECT_TRUE(eNavMesh::ClampMovement(&position, &target, 0.0f, false));
    EXPECT_EQ(position.tri, 1);
    EXPECT_EQ(position.navMesh.Get(), m_north.get());
    EXPECT_NEAR(position.pos.x, 0.0f, kMovementNear);
    EXPECT_NEAR(position.pos.y, 0.5f + 1.5f * 1.0f / 2.5f, kMovementNear); // along the line from (1.5, 0.5)

    // Across the linked edge into the other mesh, then on to the target there.
    position = OnNorth(1.5f, 0.5f);
    target = mVec3(0.5f, -0.5f, 0.0f);
    EXPECT_FALSE(eNavMesh::ClampMovement(&position, &target, 0.0f, false));
    EXPECT_EQ(position.navMesh.Get(), m_south.get());
    EXPECT_EQ(position.tri, 1);
    EXPECT_EQ(position.pos, target);
}

TEST_F(eNavMeshMovementTest, ATriangleLinkedOnTwoEdgesIsLeftThroughTheEdgeCrossed)
{
    // North's triangle 0 also leads east through its edge x = 2, into the triangle of an
    // eastern square that holds that square's edge x = 0; its link to the south comes first.
    StoredNavMesh stored = MakeSquareNavMesh();
    stored.worldOffset = mVec3(2.0f, 0.0f, 0.0f);
    const std::unique_ptr<eNavMesh> east = LoadMesh(stored);
    m_north->AddLink(0, eNavMesh::Edge12, east.get(), 1);
    const struct {
        mVec3 target;
        const eNavMesh* mesh;
        uint8_t tri;
    } cases[] = {{mVec3(2.5f, 1.0f, 0.0f), east.get(), 1}, {mVec3(0.5f, -0.5f, 0.0f), m_south.get(), 1}};
    for (const auto& c : cases) {
        eNavMeshPos position = OnNorth(1.5f, 0.5f);
        EXPECT_FALSE(eNavMesh::ClampMovement(&position, &c.target, 0.0f, false)) << c.target.x;
        EXPECT_EQ(position.navMesh.Get(), c.mesh) << c.target.x;
        EXPECT_EQ(position.tri, c.tri) << c.target.x;
        EXPECT_EQ(position.pos, c.target) << c.target.x;
    }
}

TEST_F(eNavMeshMovementTest, ALinkIntoAnUnloadedMeshIsABorder)
{
    m_south.reset();
    eNavMeshPos position = OnNorth(1.5f, 0.5f);
    const mVec3 target(0.5f, -0.5f, 0.0f);
    EXPECT_TRUE(eNavMesh::ClampMovement(&position, &target, 0.0f, false));
    EXPECT_EQ(position.navMesh.Get(), m_north.get());
    EXPECT_EQ(position.tri, 0);
    EXPECT_TRUE(position.pos.ApproxEqual(mVec3(1.0f, 0.0f, 0.0f), kMovementNear));
}

TEST_F(eNavMeshMovementTest, KeepAboveSurfaceRaisesOnlyWhatIsBelow)
{
    const struct {
        float z, expected;
        bool keep;
    } cases[] = {{-0.5f, 0.01f, true}, {0.005f, 0.005f, true}, {0.5f, 0.5f, true}, {-0.5f, -0.5f, false}};
    for (const auto& c : cases) {
        eNavMeshPos position = OnNorth(1.5f, 0.5f, c.z);
        const mVec3 target(1.5f, 0.5f, c.z);
        eNavMesh::ClampMovement(&position, &target, 0.0f, c.keep);
        EXPECT_NEAR(position.pos.z, c.expected, kMovementNear) << c.z;
    }
    // A movement that ends on the border stays above the surface too.
    eNavMeshPos position = OnNorth(1.5f, 0.5f, -1.0f, 0);
    const mVec3 target(3.0f, 0.5f, -1.0f);
    EXPECT_TRUE(eNavMesh::ClampMovement(&position, &target, 0.0f, true));
    EXPECT_NEAR(position.pos.x, 2.0f, kMovementNear);
    EXPECT_NEAR(position.pos.z, 0.01f, kMovementNear);

    eNavMeshPos nowhere;
    EXPECT_FALSE(eNavMesh::ClampMovement(&nowhere, &target, 0.0f, true));
}

TEST_F(eNavMeshMovementTest, ClampPointSnapsOntoTheMesh)
{
    // A valid triangle whose neighbour holds the point: only the triangle changes.
    eNavMeshPos position = OnNorth(0.5f, 1.5f, 0.3f, 0);
    bool inside = false;
    EXPECT_TRUE(m_north->ClampPoint(&position, false, &inside));
    EXPECT_TRUE(inside);
    EXPECT_EQ(position.tri, 1);
    EXPECT_EQ(position.pos, mVec3(0.5f, 1.5f, 0.3f));

    // Without a triangle: first-containing takes the point as it is, closest the surface.
    position = OnNorth(1.5f, 0.5f, 0.3f, 255);
    EXPECT_TRUE(m_north->ClampPoint(&position, false, &inside));
    EXPECT_TRUE(inside);
    EXPECT_EQ(position.tri, 0);
    EXPECT_EQ(position.pos, mVec3(1.5f, 0.5f, 0.3f));
    position.tri = 255;
    EXPECT_TRUE(m_north->ClampPoint(&position, true, &inside));
    EXPECT_TRUE(position.pos.ApproxEqual(mVec3(1.5f, 0.5f, 0.0f), kMovementNear));

    // Outside: the nearest border point, 0.02 m inside the edge's ends.
    const struct {
        mVec3 point, clamped;
    } outside[] = {
        {{1.0f, 3.0f, 0.0f}, {1.0f, 2.0f, 0.0f}},
        {{2.5f, -1.0f, 0.0f}, {1.98f, 0.0f, 0.0f}},
    };
    for (const auto& c : outside) {
        position = OnNorth(c.point.x, c.point.y, c.point.z, 255);
        EXPECT_TRUE(m_north->ClampPoint(&position, true, &inside));
        EXPECT_FALSE(inside);
        EXPECT_TRUE(position.pos.ApproxEqual(c.clamped, kMovementNear))
            << position.pos.x << "," << position.pos.y << "," << position.pos.z;
    }

    const std::unique_ptr<eNavMesh> empty = NewNamedMesh();
    position = OnNorth(1.0f, 1.0f, 0.0f, 255);
    EXPECT_FALSE(empty->ClampPoint(&position, true, &inside));
}

TEST_F(eNavMeshMovementTest, ClampToClosestPrefersAMeshUnderThePoint)
{
    eNavMeshPos position;
    position.pos = mVec3(1.0f, 1.0f, 5.0f);
    EXPECT_FALSE(eNavMesh::ClampToClosest(&position));

    // A high wide floor under the point and the north mesh's border much nearer it.
    StoredNavMesh high = MakeSquareNavMesh(10.0f, 4.0f);
    high.worldOffset = mVec3(-20.0f, 0.0f, 0.0f);
    const std::unique_ptr<eNavMesh> far = LoadMesh(high);
    m_north->Activate(true);
    far->Activate(true);
    position = eNavMeshPos();
    position.pos = mVec3(-10.5f, 1.0f, 4.5f); // over far, 10.5 m from north's border
    ASSERT_TRUE(eNavMesh::ClampToClosest(&position));
    EXPECT_EQ(position.navMesh.Get(), far.get());
    EXPECT_TRUE(position.pos.ApproxEqual(mVec3(-10.5f, 1.0f, 4.0f), kMovementNear));

    // Off both: the nearer border wins.
    position = eNavMeshPos();
    position.pos = mVec3(3.0f, 1.0f, 0.0f);
    ASSERT_TRUE(eNavMesh::ClampToClosest(&position));
    EXPECT_EQ(position.navMesh.Get(), m_north.get());
    EXPECT_TRUE(position.pos.ApproxEqual(mVec3(2.0f, 1.0f, 0.0f), kMovementNear));
    m_north->Activate(false);
    far->Activate(false);
}

TEST_F(eNavMeshMovementTest, PointsOnSharedEdgesAndVerticesLieOnTheMesh)
{
    // Both floors 10 m wide at height 1: the square split along its diagonal y = x, and the fan.
    const std::unique_ptr<eNavMesh> square = LoadMesh(MakeSquareNavMesh(10.0f, 1.0f));
    const std::unique_ptr<eNavMesh> fan = LoadMesh(MakeFanNavMesh(10.0f, 1.0f));
    const struct {
        const char* what;
        eNavMesh* mesh;
        mVec3 point;
        bool over; // the mesh lies under the point, border included
        mVec3 clamped;
    } cases[] = {
        {"inside a triangle", square.get(), {4.0f, 2.0f, 2.0f}, true, {4.0f, 2.0f, 1.0f}},
        {"on the diagonal", square.get(), {3.0f, 3.0f, 2.0f}, true, {3.0f, 3.0f, 1.0f}},
        {"on the diagonal", square.get(), {5.0f, 5.0f, 3.0f}, true, {5.0f, 5.0f, 1.0f}},
        {"on the diagonal", square.get(), {0.1f, 0.1f, 2.0f}, true, {0.1f, 0.1f, 1.0f}},
        {"on the diagonal", square.get(), {7.3f, 7.3f, 2.0f}, true, {7.3f, 7.3f, 1.0f}},
        {"on the diagonal", square.get(), {9.9f, 9.9f, 2.0f}, true, {9.9f, 9.9f, 1.0f}},
        {"on a corner both triangles hold", square.get(), {0.0f, 0.0f, 2.0f}, true, {0.0f, 0.0f, 1.0f}},
        {"on a corner both triangles hold", square.get(), {10.0f, 10.0f, 2.0f}, true, {10.0f, 10.0f, 1.0f}},
        {"on a corner of one triangle", square.get(), {10.0f, 0.0f, 2.0f}, true, {10.0f, 0.0f, 1.0f}},
        {"on the border", square.get(), {0.0f, 6.5f, 2.0f}, true, {0.0f, 6.5f, 1.0f}},
        {"just outside the border", square.get(), {5.0f, -0.01f, 2.0f}, false, {5.0f, 0.0f, 1.0f}},
        {"just outside the border", square.get(), {10.01f, 2.5f, 2.0f}, false, {10.0f, 2.5f, 1.0f}},
        {"on the centre vertex", fan.get(), {5.0f, 5.0f, 2.0f}, true, {5.0f, 5.0f, 1.0f}},
        {"on a spoke", fan.get(), {2.2f, 2.2f, 2.0f}, true, {2.2f, 2.2f, 1.0f}},
        {"on a spoke", fan.get(), {7.0f, 7.0f, 2.0f}, true, {7.0f, 7.0f, 1.0f}},
        {"on a spoke", fan.get(), {3.0f, 7.0f, 2.0f}, true, {3.0f, 7.0f, 1.0f}},
        {"on a spoke", fan.get(), {8.25f, 1.75f, 2.0f}, true, {8.25f, 1.75f, 1.0f}},
        {"on a corner", fan.get(), {0.0f, 10.0f, 2.0f}, true, {0.0f, 10.0f, 1.0f}},
        {"on the border", fan.get(), {5.0f, 10.0f, 2.0f}, true, {5.0f, 10.0f, 1.0f}},
        {"just outside the border", fan.get(), {-0.01f, 5.0f, 2.0f}, false, {0.0f, 5.0f, 1.0f}},
        {"just outside the border", fan.get(), {7.5f, 10.01f, 2.0f}, false, {7.5f, 10.0f, 1.0f}},
    };
    for (const auto& c : cases) {
        const std::string where = std::string(c.what) + " " + std::to_string(c.point.x) + "," +
                                  std::to_string(c.point.y);
        c.mesh->Activate(true);
        eNavMeshPos closest;
        closest.pos = c.point;
        EXPECT_TRUE(eNavMesh::ClampToClosest(&closest)) << where;
        EXPECT_EQ(closest.navMesh.Get(), c.mesh) << where;
        EXPECT_TRUE(closest.pos.ApproxEqual(c.clamped, kMovementNear)) << where;
        EXPECT_TRUE(c.mesh->ContainsPointAtTri(closest.pos, closest.tri)) << where;

        eNavMeshPos first(&c.point, 255, {});
        bool inside = !c.over;
        EXPECT_TRUE(c.mesh->ClampPoint(&first, false, &inside)) << where;
        EXPECT_EQ(inside, c.over) << where;
        if (c.over) {
            EXPECT_EQ(first.pos, c.point) << where;
            EXPECT_TRUE(c.mesh->ContainsPointAtTri(c.point, first.tri)) << where;
        }

        uint8_t tri = 255;
        EXPECT_EQ(eNavMesh::FindNavMeshFromPoint(&c.point, tri), c.over ? c.mesh : nullptr) << where;
        c.mesh->Activate(false);
    }
}

TEST_F(eNavMeshMovementTest, RandomPositionsLieInsideATriangle)
{
    cSetRandomSeed(1234, 0);
    for (int i = 0; i < 20; ++i) {
        eNavMeshPos position = OnNorth(1.0f, 1.0f);
        ASSERT_TRUE(eNavMesh::FindRandomPos(&position, 0.5f, nullptr, false));
        ASSERT_TRUE(position.IsValid());
        EXPECT_TRUE(m_north->ContainsPointAtTri(position.pos, position.tri)) << i;
    }
    // Toward the linked edge, following the link: on the south mesh.
    eNavMeshPos position = OnNorth(1.5f, 0.5f);
    const mVec3 south(0.0f, -1.0f, 0.0f);
    ASSERT_TRUE(eNavMesh::FindRandomPos(&position, 0.25f, &south, true));
    EXPECT_EQ(position.navMesh.Get(), m_south.get());
    EXPECT_EQ(position.tri, 1);
    EXPECT_TRUE(m_south->ContainsPointAtTri(position.pos, 1));

    m_south.reset();
    position = OnNorth(1.5f, 0.5f);
    EXPECT_FALSE(eNavMesh::FindRandomPos(&position, 0.25f, &south, true));
    eNavMeshPos nowhere;
    EXPECT_FALSE(eNavMesh::FindRandomPos(&nowhere, 1.0f, nullptr, false));
}

TEST_F(eNavMeshMovementTest, NavDistanceIsBetweenSurfacePoints)
{
    const eNavMeshPos a = OnNorth(1.5f, 0.5f, 3.0f);
    const mVec3 at(0.5f, -0.5f, -2.0f);
    const eNavMeshPos b(&at, 1, cHandleT<eNavMesh>(m_south.get()));
    EXPECT_NEAR(eNavMesh::FindNavDistanceSquared(&a, &b), 2.0f, kMovementNear);
    const eNavMeshPos same = OnNorth(0.5f, 1.5f, -4.0f, 1);
    EXPECT_NEAR(eNavMesh::FindNavDistanceSquared(&a, &same), 2.0f, kMovementNear);
    const eNavMeshPos nowhere;
    EXPECT_EQ(eNavMesh::FindNavDistanceSquared(&a, &nowhere), -1.0f);
}
