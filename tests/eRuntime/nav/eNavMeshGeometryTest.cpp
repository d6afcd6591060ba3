/*
 * Tests the geometric queries of a navigation mesh, and the position type that names a mesh and a
 * triangle. A test describes its mesh as a StoredNavMesh, reads it in through ReadNavMesh and
 * queries the result. Most use a square of side 2 cut along its diagonal, where points with x > y
 * lie in triangle 0 and points with x < y in triangle 1. Centres, clamping and surface heights
 * work in the mesh's own space, while containment and ray picking take world points, so some
 * meshes carry a world offset to tell the two apart.
 */
#include "eRuntime/nav/eNavMesh.h"
#include "eRuntime/nav/eNavMeshPos.h"

#include "NavMeshTestSupport.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"
#include "mAlgebra/mRay.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace {

constexpr float kGeometryNear = 1e-4f;

// Two floors over the same square: triangle 0 of the square at z 0, and a copy at z 3.
StoredNavMesh MakeStackedNavMesh()
{
    // Starts with vertices 0 to 3 and triangles 0 and 1, so the upper floor gets vertices 4 to 6
    // and becomes triangle 2.
    StoredNavMesh mesh = MakeSquareNavMesh();
    mesh.verts.push_back(Vert(0.0f, 0.0f, 3.0f));
    mesh.verts.push_back(Vert(2.0f, 0.0f, 3.0f));
    mesh.verts.push_back(Vert(2.0f, 2.0f, 3.0f));
    mesh.tris.push_back(eNavTri(4, 5, 6));
    // Saved first, because ClearConnections sizes the map for three triangles and zeroes it.
    const uint8_t routes = mesh.connectionMap[0];
    mesh.ClearConnections();
    // The first two triangles keep their routes (pairs (0,1) and (1,0) at bits 2 and 6).
    mesh.connectionMap[0] = uint8_t((routes >> 2 & 3) << 2);
    // Entries are two bits each, at from * count + to. Pair (1,0) is therefore entry 2 (bit 4)
    // with two triangles but entry 3 (bit 6) with three, while (0,1) stays at entry 1 (bit 2).
    mesh.connectionMap[0] |= uint8_t((routes >> 4 & 3) << 6);
    mesh.extentsMax.z = 3.0f;
    return mesh;
}

class eNavMeshGeometryTest : public NavMeshFixture {
protected:
    // A fatal failure here keeps the test body from running on a mesh that was not read.
    void SetUp() override { ASSERT_TRUE(ReadNavMesh(m_folder, m_square, MakeSquareNavMesh())); }

    eNavMesh m_square {nullptr};
};

} // namespace

TEST_F(eNavMeshGeometryTest, TrianglesAndEdges)
{
    mVec3 center;
    ASSERT_TRUE(m_square.GetTriCenter(0, &center));
    // The mean of the corners (0,0), (2,0) and (2,2).
    EXPECT_TRUE(center.ApproxEqual(mVec3(4.0f / 3.0f, 2.0f / 3.0f, 0.0f), kGeometryNear));
    // The mesh has two triangles, so 2 is the first index past the end.
    EXPECT_FALSE(m_square.GetTriCenter(2, &center));

    // Normals point out of the triangle: the edge's direction turned a quarter clockwise. Edge01
    // runs from (0,0) to (2,2), direction (1,1), which turns into (1,-1) and has length 1 after
    // scaling.
    const struct {
        eNavMesh::eNavEdge edge;
        int first, second; // vertex indices of triangle 1: 0, 2, 3
        mVec3 normal;
    } edges[] = {
        {eNavMesh::Edge01, 0, 2, mVec3(0.70710677f, -0.70710677f, 0.0f)},
        {eNavMesh::Edge12, 2, 3, mVec3(0.0f, 1.0f, 0.0f)},
        {eNavMesh::Edge20, 3, 0, mVec3(-1.0f, 0.0f, 0.0f)},
    };
    for (const auto& e : edges) {
        mVec3 ends[2];
        int index[2];
        m_square.GetEdgeVerts(1, e.edge, ends, index);
        // The indices name vertices of the mesh, not corners of the triangle: the second corner of
        // triangle 1 is vertex 2.
        EXPECT_EQ(index[0], e.first);
        EXPECT_EQ(index[1], e.second);
        mVec3 normal;
        m_square.GetEdgeNormal(1, e.edge, normal);
        EXPECT_TRUE(normal.ApproxEqual(e.normal, kGeometryNear)) << int(e.edge);
    }
    mVec3 middle;
    EXPECT_TRUE(m_square.GetEdgeCenter(1, eNavMesh::Edge12, middle));
    EXPECT_EQ(middle, mVec3(1.0f, 2.0f, 0.0f));

    // Edge01 of triangle 1 is the diagonal, with triangle 0 on its other side. Edge12 is border,
    // so it has no triangle to return.
    EXPECT_EQ(m_square.GetEdgeTriIndex(1, eNavMesh::Edge01), 0);
    EXPECT_EQ(m_square.GetEdgeTri(1, eNavMesh::Edge01), &m_square.GetNavTris()[0]);
    EXPECT_EQ(m_square.GetEdgeTriIndex(1, eNavMesh::None), eNavTri::kNone);
    EXPECT_EQ(m_square.GetEdgeTri(1, eNavMesh::Edge12), nullptr);
}

TEST_F(eNavMeshGeometryTest, SolidVertsFollowTheEdgeEnds)
{
    StoredNavMesh stored = MakeSquareNavMesh();
    stored.tris[0].flags = eNavTri::kFlag_SolidVert0 | eNavTri::kFlag_SolidVert2; // vertices 0 and 2
    eNavMesh mesh(nullptr);
    ASSERT_TRUE(ReadNavMesh(m_folder, mesh, stored));
    // out holds, for each end in the edge's own direction, the vertex index if that end is solid
    // and -1 if not. Edge20 runs from vertex 2 to vertex 0, hence {2, 0}; one solid end is enough
    // for true.
    const struct {
        eNavMesh::eNavEdge edge;
        bool solid;
        int out[2];
    } cases[] = {
        {eNavMesh::Edge01, true, {0, -1}},
        {eNavMesh::Edge12, true, {-1, 2}},
        {eNavMesh::Edge20, true, {2, 0}},
        {eNavMesh::None, false, {-1, -1}},
    };
    for (const auto& c : cases) {
        // Filled with 7 so that each -1 must really be written, for None as well.
        int out[2] = {7, 7};
        EXPECT_EQ(mesh.GetSolidVerts(0, c.edge, out), c.solid) << int(c.edge);
        EXPECT_EQ(out[0], c.out[0]) << int(c.edge);
        EXPECT_EQ(out[1], c.out[1]) << int(c.edge);
    }
    int none[2];
    // This edge starts at vertex 2, which is solid in triangle 0. The flags belong to a triangle's
    // corners, so triangle 1 reports nothing solid.
    EXPECT_FALSE(mesh.GetSolidVerts(1, eNavMesh::Edge12, none));
}

TEST_F(eNavMeshGeometryTest, ClampToEdgeFindsTheFirstCrossing)
{
    // Each move starts inside triangle 0. If an edge is returned, from moves to the crossing; with
    // None it stays where it was. The move to (0.5, 1.5) meets the diagonal at (1, 1) and enters
    // triangle 1, but with triangle 1 excluded that edge is passed over and the result is None.
    // The move through (2, 0) touches Edge01 and Edge12 at once, and Edge01 is reported.
    const struct {
        const char* what;
        mVec3 from, to;
        uint8_t exclude;
        eNavMesh::eNavEdge edge;
        uint8_t neighbor;
        mVec3 crossing;
    } cases[] = {
        {"inside", {1.5f, 0.5f, 0.0f}, {1.9f, 0.2f, 0.0f}, 255, eNavMesh::None, 255, {1.5f, 0.5f, 0.0f}},
        {"standing still", {1.5f, 0.5f, 0.0f}, {1.5f, 0.5f, 0.0f}, 255, eNavMesh::None, 255, {1.5f, 0.5f, 0.0f}},
        {"out of the border", {1.5f, 0.5f, 0.0f}, {1.5f, -1.0f, 0.0f}, 255, eNavMesh::Edge01, 255, {1.5f, 0.0f, 0.0f}},
        {"into the neighbour", {1.5f, 0.5f, 0.0f}, {0.5f, 1.5f, 0.0f}, 255, eNavMesh::Edge20, 1, {1.0f, 1.0f, 0.0f}},
        {"the neighbour excluded", {1.5f, 0.5f, 0.0f}, {0.5f, 1.5f, 0.0f}, 1, eNavMesh::None, 255, {1.5f, 0.5f, 0.0f}},
        {"through a vertex", {1.5f, 0.5f, 0.0f}, {2.5f, -0.5f, 0.0f}, 255, eNavMesh::Edge01, 255, {2.0f, 0.0f, 0.0f}},
    };
    for (const auto& c : cases) {
        mVec3 from = c.from;
        // Both outputs start at values that no case expects, so leaving either unwritten fails.
        uint8_t neighbor = 0;
        bool linked = true;
        EXPECT_EQ(m_square.ClampToEdge(0, &from, &c.to, &neighbor, &linked, c.exclude), c.edge) << c.what;
        EXPECT_EQ(neighbor, c.neighbor) << c.what;
        EXPECT_FALSE(linked) << c.what;
        EXPECT_TRUE(from.ApproxEqual(c.crossing, kGeometryNear)) << c.what;
    }

    // The crossing takes its height along the edge; a linked edge says so.
    StoredNavMesh sloped = MakeSquareNavMesh();
    // Edge01 now climbs from z 0 to z 1 over 2 m, so at x 1.5 the crossing lies at 0.75. The
    // height of 7 in the input plays no part.
    sloped.verts[1] = Vert(2.0f, 0.0f, 1.0f);
    sloped.tris[0].flags = eNavTri::kFlag_LinkedEdge01;
    eNavMesh mesh(nullptr);
    ASSERT_TRUE(ReadNavMesh(m_folder, mesh, sloped));
    mVec3 from(1.5f, 0.5f, 7.0f);
    const mVec3 to(1.5f, -1.0f, 7.0f);
    bool linked = false;
    // The neighbour output is optional; null is passed here.
    EXPECT_EQ(mesh.ClampToEdge(0, &from, &to, nullptr, &linked, 255), eNavMesh::Edge01);
    EXPECT_TRUE(linked);
    EXPECT_TRUE(from.ApproxEqual(mVec3(1.5f, 0.0f, 0.75f), kGeometryNear));
}

TEST_F(eNavMeshGeometryTest, SurfacePointsAndContainment)
{
    StoredNavMesh stored = MakeSquareNavMesh();
    stored.verts[1] = Vert(2.0f, 0.0f, 1.0f); // triangle 0 rises toward x = 2 along y = 0
    stored.worldOffset = mVec3(10.0f, 20.0f, 0.0f);
    stored.extentsMax.z = 1.0f;
    eNavMesh mesh(nullptr);
    ASSERT_TRUE(ReadNavMesh(m_folder, mesh, stored));

    // In the mesh's own space, without the offset of (10, 20). The height of 9 is replaced.
    mVec3 point(1.5f, 0.5f, 9.0f);
    mesh.GetPointOnNavTri(&point, 0);
    EXPECT_TRUE(point.ApproxEqual(mVec3(1.5f, 0.5f, 0.5f), kGeometryNear)); // z = (x - y) / 2

    // A vertical triangle, which the probe misses, takes the mean of its heights.
    StoredNavMesh wall = MakeSquareNavMesh();
    // The corners of triangle 0 all have y 0, so seen from above it has no area; their heights are
    // 0, 0 and 3.
    wall.verts = {Vert(0.0f, 0.0f, 0.0f), Vert(2.0f, 0.0f, 0.0f), Vert(2.0f, 0.0f, 3.0f), Vert(0.0f, 2.0f, 0.0f)};
    eNavMesh walled(nullptr);
    ASSERT_TRUE(ReadNavMesh(m_folder, walled, wall));
    mVec3 onWall(1.0f, 0.0f, 9.0f);
    walled.GetPointOnNavTri(&onWall, 0);
    // The mean is taken with the factor 0.3333, which gives 0.9999. Expecting 1.0 would fail at
    // the precision of this comparison.
    EXPECT_FLOAT_EQ(onWall.z, 0.3333f * 3.0f);

    // Taking off the offset, (11.5, 20.5) is (1.5, 0.5) in the mesh, inside triangle 0. (11, 21)
    // becomes (1, 1), on the diagonal, and counts as inside; (10.9, 21.1) becomes (0.9, 1.1),
    // which belongs to triangle 1.
    const struct {
        const char* what;
        mVec3 point; // world
        bool contained;
    } cases[] = {
        {"over the triangle", {11.5f, 20.5f, 2.0f}, true},
        {"on the shared border", {11.0f, 21.0f, 2.0f}, true},
        {"just off the border", {10.9f, 21.1f, 2.0f}, false},
        {"outside in XY", {11.5f, 19.5f, 2.0f}, false},
        {"below every vertex", {11.5f, 20.5f, -0.5f}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mesh.ContainsPointAtTri(c.point, 0), c.contained) << c.what;
    }
    EXPECT_FALSE(mesh.ContainsPointAtTri(mVec3(11.5f, 20.5f, 2.0f), 2));
}

TEST_F(eNavMeshGeometryTest, ContainsTakesTheNearestFloorBelow)
{
    eNavMesh mesh(nullptr);
    ASSERT_TRUE(ReadNavMesh(m_folder, mesh, MakeStackedNavMesh()));
    // There are three outcomes. A hit gives the triangle and the height above it: from z 4 the
    // upper floor is 1 below and wins over the lower one at 4. A point that passes the extents but
    // has no floor beneath it gives 255 and -1. A point turned away earlier leaves the outputs at
    // their starting 7 and 9.
    const struct {
        const char* what;
        mVec3 point;
        bool contained;
        uint8_t tri;
        float height;
    } cases[] = {
        {"above both floors", {1.5f, 0.5f, 4.0f}, true, 2, 1.0f},
        {"between the floors", {1.5f, 0.5f, 2.0f}, true, 0, 2.0f},
        {"on the lower floor's other half", {0.5f, 1.5f, 1.0f}, true, 1, 1.0f},
        {"at the extents' floor", {1.5f, 0.5f, -1e-5f}, false, 255, -1.0f}, // inside the box, below the surface
        {"below the extents", {1.5f, 0.5f, -0.01f}, false, 7, 9.0f},
        {"beyond 10000 m", {1.5f, 0.5f, 10000.01f}, false, 7, 9.0f},
    };
    for (const auto& c : cases) {
        float height = 9.0f;
        uint8_t tri = 7;
        EXPECT_EQ(mesh.Contains(c.point, height, tri, false), c.contained) << c.what;
        EXPECT_EQ(tri, c.tri) << c.what;
        EXPECT_NEAR(height, c.height, kGeometryNear) << c.what;
    }
    float height = 9.0f;
    uint8_t tri = 7;
    // With the last argument true, a depth that failed above now succeeds. The height is set to 0
    // but tri is left alone, so a caller cannot rely on it after such a call.
    EXPECT_TRUE(mesh.Contains(mVec3(1.5f, 1.9f, -1e-5f), height, tri, true));
    EXPECT_EQ(height, 0.0f);
    EXPECT_EQ(tri, 7);
}

TEST_F(eNavMeshGeometryTest, FindNavMeshFromPointSearchesTheActiveMeshes)
{
    mVec3 point(1.5f, 0.5f, 4.0f);
    uint8_t tri = 7;
    // With no mesh active the search finds nothing and leaves tri untouched.
    EXPECT_EQ(eNavMesh::FindNavMeshFromPoint(&point, tri), nullptr);
    EXPECT_EQ(tri, 7);

    StoredNavMesh lower = MakeSquareNavMesh();
    StoredNavMesh upper = MakeSquareNavMesh();
    upper.worldOffset = mVec3(0.0f, 0.0f, 2.5f);
    // LoadMesh also puts the mesh in the object table, which lets the handle in a position resolve
    // to it.
    const std::unique_ptr<eNavMesh> ground = LoadMesh(lower);
    const std::unique_ptr<eNavMesh> roof = LoadMesh(upper);
    // Lies exactly where the roof does, so a search that took in inactive meshes could return it
    // instead.
    const std::unique_ptr<eNavMesh> inactive = LoadMesh(upper);
    ground->Activate(true);
    roof->Activate(true);

    // At z 4 the point is 1.5 above the roof and 4 above the ground; the smaller height wins.
    EXPECT_EQ(eNavMesh::FindNavMeshFromPoint(&point, tri), roof.get());
    EXPECT_EQ(tri, 0);
    eNavMeshPos position(&point, 255, {});
    position.pos = mVec3(0.5f, 1.5f, 1.0f); // under the roof, over the ground's triangle 1
    ASSERT_TRUE(eNavMesh::FindNavMeshFromPoint(&position));
    EXPECT_EQ(position.navMesh.Get(), ground.get());
    EXPECT_EQ(position.tri, 1);
    EXPECT_FLOAT_EQ(eNavMesh::GetHeightOverNavTri(&position), 1.0f);

    eNavMeshPos away(&point, 255, {});
    // Outside both squares, so the position gets no mesh, and its height over a triangle is then 0
    // rather than an error.
    away.pos = mVec3(5.0f, 5.0f, 1.0f);
    EXPECT_FALSE(eNavMesh::FindNavMeshFromPoint(&away));
    EXPECT_EQ(away.navMesh.Get(), nullptr);
    EXPECT_EQ(eNavMesh::GetHeightOverNavTri(&away), 0.0f);

    // The fixture's TearDown expects no active meshes, and these two are destroyed when the test
    // body ends.
    ground->Activate(false);
    roof->Activate(false);
}

TEST_F(eNavMeshGeometryTest, FindClosestPointKeepsInsideTheEdge)
{
    // Edge 1 of triangle 0 runs from (0,0) to (2,0).
    const struct {
        // The point is projected onto the edge and then held 0.02 short of either end. (-1, -1)
        // projects to x -1 and is brought to 0.02; (3, -1) projects to x 3 and is brought to 1.98.
        const char* what;
        mVec3 point, closest;
    } cases[] = {
        {"beside the middle", {0.5f, -1.0f, 0.0f}, {0.5f, 0.0f, 0.0f}},
        {"behind the first end", {-1.0f, -1.0f, 0.0f}, {0.02f, 0.0f, 0.0f}},
        {"beyond the second end", {3.0f, -1.0f, 0.0f}, {1.98f, 0.0f, 0.0f}},
    };
    for (const auto& c : cases) {
        mVec3 point = c.point;
        EXPECT_TRUE(m_square.FindClosestPoint(&point, 0, eNavMesh::Edge01)) << c.what;
        EXPECT_TRUE(point.ApproxEqual(c.closest, kGeometryNear)) << c.what;
    }
    mVec3 point(1.0f, 1.0f, 0.0f);
    EXPECT_FALSE(m_square.FindClosestPoint(&point, 0, eNavMesh::None));
}

TEST_F(eNavMeshGeometryTest, IntersectPicksTrianglesEdgesAndVertices)
{
    StoredNavMesh stored = MakeSquareNavMesh();
    stored.worldOffset = mVec3(100.0f, 0.0f, 0.0f);
    eNavMesh mesh(nullptr);
    ASSERT_TRUE(ReadNavMesh(m_folder, mesh, stored));

    // x 101.9 is 1.9 in the mesh. The hit is 0.1 from the edge at x 2, 0.3 from the one at y 0 and
    // over 1 from the diagonal.
    mRay ray(mVec3(101.9f, 0.3f, 5.0f), mVec3(0.0f, 0.0f, -1.0f), 10.0f);
    int tri = 9;
    int vert = 9;
    int edge = 9;
    ASSERT_TRUE(mesh.Intersect(ray, &tri, &vert, &edge, 0.0f));
    EXPECT_EQ(tri, 0);
    EXPECT_EQ(vert, -1);
    // The edge is counted from 0 here, so 1 means Edge12, whereas eNavEdge keeps 0 for None.
    EXPECT_EQ(edge, 1); // edge 2 of the triangle, from (2,0) to (2,2), is nearest the hit

    // A vertex box beats the triangles and shortens the ray to its hit.
    mRay atCorner(mVec3(102.0f, 2.0f, 5.0f), mVec3(0.0f, 0.0f, -1.0f), 10.0f);
    // The last argument is half the side of a vertex box. The box around vertex 2 reaches up to z
    // 0.1, so a ray from z 5 meets it after 4.9, before the triangle at 5. The edge output may be
    // null.
    ASSERT_TRUE(mesh.Intersect(atCorner, &tri, &vert, nullptr, 0.1f));
    EXPECT_EQ(tri, -1);
    EXPECT_EQ(vert, 2);
    EXPECT_NEAR(atCorner.length, 4.9f, kGeometryNear);

    mRay miss(mVec3(50.0f, 0.3f, 5.0f), mVec3(0.0f, 0.0f, -1.0f), 10.0f);
    EXPECT_FALSE(mesh.Intersect(miss, &tri, &vert, &edge, 0.0f));
}

TEST(eNavMeshPosTest, ComparesAndStreams)
{
    const mVec3 at(1.0f, 2.0f, 3.0f);
    eNavMeshPos a(&at, 4, {});
    eNavMeshPos b = a;
    b.pos.x += 0.5f;
    // With the second argument false only mesh and triangle count, so the shift of 0.5 is ignored.
    // With true the distance may be at most the third argument: 0.4 is too little, and exactly 0.5
    // still passes.
    EXPECT_TRUE(a.CompareEqual(b, false, 0.0f));
    EXPECT_FALSE(a.CompareEqual(b, true, 0.4f));
    EXPECT_TRUE(a.CompareEqual(b, true, 0.5f));
    b.tri = 5;
    EXPECT_FALSE(a.CompareEqual(b, false, 0.0f));
    // The differences of 3 and 4 give 25; the 97 in height is left out.
    EXPECT_FLOAT_EQ(a.XYDistanceSquared(mVec3(4.0f, 6.0f, 100.0f)), 25.0f);
    EXPECT_FALSE(a.IsValid()); // no mesh
    // Clears the triangle but keeps the point.
    a.Empty();
    EXPECT_EQ(a.tri, 255);
    EXPECT_EQ(a.pos, at);

    uint8_t buffer[32] = {};
    cOutStream out(buffer, sizeof(buffer), false);
    a.Write(out);
    // A position without a triangle takes a single byte, and no coordinates are stored.
    EXPECT_EQ(out.GetCurrentOffset(), 1);
    eNavMeshPos kept(&at, 9, {});
    // A point unlike the one written, to show that reading such a position resets the triangle and
    // leaves the point alone.
    kept.pos = mVec3(7.0f, 7.0f, 7.0f);
    cInStream in(buffer, sizeof(buffer));
    kept.Read(in);
    EXPECT_EQ(kept.tri, 255);
    EXPECT_EQ(kept.pos, mVec3(7.0f, 7.0f, 7.0f));

    // With a triangle: key, three fixed-point coordinates (to 1/1024) and the triangle.
    eNavMeshPos placed(&at, 17, {});
    // Each value is a whole number of 1/1024 steps (-12.25 is -12544 of them), so the exact
    // comparison below holds. A negative value and a zero are both covered.
    placed.pos = mVec3(-12.25f, 0.0f, 1.0f);
    cOutStream second(buffer, sizeof(buffer), false);
    placed.Write(second);
    cInStream back(buffer, sizeof(buffer));
    eNavMeshPos read;
    read.Read(back);
    EXPECT_EQ(read.tri, 17);
    EXPECT_EQ(read.pos, placed.pos);
    // The reader must take exactly the bytes written, or whatever follows in a stream would be
    // misread.
    EXPECT_EQ(back.GetCurrentOffset(), second.GetCurrentOffset());
}
