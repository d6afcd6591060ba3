#include "eRuntime/collision/eCollision.h"

#include "collision/shape/HullBuilder.h"
#include "collision/shape/MeshColliderBuilder.h"
#include "collision/shape/ShapeTestSupport.h"
#include "collision/shape/TerrainTestSupport.h"

#include "eRuntime/collision/eCollisionContactInfo.h"
#include "eRuntime/collision/shape/eConvexHullShape.h"
#include "eRuntime/collision/shape/eHeightmapShape.h"
#include "eRuntime/collision/shape/eMeshShape.h"

#include <optional>

namespace {

// Flat ground of 2 × 2 tiles of spacing 1 around the origin (tile 3 spans x and y from 0 to
// 4) and the same ground as a mesh of 16 × 16 cells; a cube hull (few axes: separating
// axes) and a random hull (many axes: GJK and EPA per triangle).
class eCollisionHullTerrainTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_terrain.emplace(2, 1.0f);
        m_terrain->Fill(&m_heightmap, FlatHeight);
        ASSERT_TRUE(MeshColliderBuilder::Build(GridMesh(16, 16, 0.5f, -4.0f, -4.0f, FlatHeight), &m_mesh, 8));
        ASSERT_TRUE(HullBuilder::Make(HullBuilder::Box(mVec3(1, 1, 1)), &m_cube));
        cSetRandomSeed(5, 0);
        ASSERT_TRUE(HullBuilder::Make(HullBuilder::RandomPoints(20, mVec3(1, 1, 1)), &m_random));
        eCollision::ClearCollisionLists();
    }

    // Every contact of the hull with the whole mesh, leaf after leaf, into one record.
    eCollisionContactInfo AgainstWholeMesh(const eConvexHullShape& hull, const mOCS& frame)
    {
        eCollisionContactInfo info;
        for (int leaf = 0; leaf < m_mesh.GetLeaves().GetSize(); ++leaf) {
            eCollision::ConvexHullMesh(hull, m_mesh, leaf, frame, Frame(mVec3(0, 0, 0)), &info);
        }
        return info;
    }

    std::optional<TestTerrain> m_terrain;
    eHeightmapShape m_heightmap {nullptr};
    eMeshShape m_mesh {nullptr};
    eConvexHullShape m_cube {nullptr};
    eConvexHullShape m_random {nullptr};
};

testing::AssertionResult AllHullNormalsDown(const eCollisionContactInfo& info)
{
    if (info.GetNumContacts() == 0) {
        return testing::AssertionFailure() << "no contacts";
    }
    for (int i = 0; i < info.GetNumContacts(); ++i) {
        if (!info.GetContact(i)->normal.ApproxEqual(mVec3(0, 0, -1), 1e-4f)) {
            const mVec3& n = info.GetContact(i)->normal;
            return testing::AssertionFailure() << "contact " << i << " has normal (" << n.x << ", " << n.y << ", "
                                               << n.z << ")";
        }
    }
    return testing::AssertionSuccess();
}

// A slab hull over a whole tile, sunk 0.1 into it: every contact points down into the
// ground with the sink as depth, tagged with its triangle's number.
TEST_F(eCollisionHullTerrainTest, AHullOnATileTouchesItsTrianglesFaceDown)
{
    eConvexHullShape slab(nullptr);
    ASSERT_TRUE(HullBuilder::Make(HullBuilder::Box(mVec3(2.5f, 2.5f, 0.5f)), &slab));
    eCollisionContactInfo info;
    ASSERT_TRUE(eCollision::ConvexHullHeightmap(slab, m_heightmap, 3, Frame(mVec3(2.0f, 2.0f, 0.4f)),
        Frame(mVec3(0, 0, 0)), &info));
    EXPECT_TRUE(AllHullNormalsDown(info));
    for (int i = 0; i < info.GetNumContacts(); ++i) {
        EXPECT_NEAR(info.GetContact(i)->depth, 0.1f, 1e-4f);
        EXPECT_EQ(info.GetContact(i)->feature.subObjectA, 0);
        EXPECT_LT(info.GetContact(i)->feature.subObjectB, eHeightmapShape::kTileTriCount);
    }
    EXPECT_EQ(eCollision::GetStat("NP_ConvexHullHeightmap"), 1);
}

// Sliding over a flat mesh of many triangles, neither hull meets a seam: wherever it stands,
// every contact points straight down, none sideways or up.
TEST_F(eCollisionHullTerrainTest, NoSeamOfAFlatMeshPushesAHullSideways)
{
    for (const eConvexHullShape* hull : {&m_cube, &m_random}) {
        float minZ = 0.0f;
        float maxZ = 0.0f;
        hull->GetLocalProjectedMinMax(mVec3(0, 0, 1), &minZ, &maxZ);
        for (float x = -0.93f; x <= 1.0f; x += 0.37f) {
            SCOPED_TRACE(x);
            EXPECT_TRUE(AllHullNormalsDown(AgainstWholeMesh(*hull, Frame(mVec3(x, 0.13f, -0.05f - minZ)))));
        }
    }
    EXPECT_GT(eCollision::GetStat("NP_ConvexMesh"), 0);
    EXPECT_GT(eCollision::GetStat("NP_ShapeMesh"), 0) << "the random hull has too many axes for the triangle test";
}

// A hull whose origin lies below the ground's plane meets no triangle, however deep.
TEST_F(eCollisionHullTerrainTest, AnOriginBelowThePlaneTouchesNothing)
{
    EXPECT_EQ(AgainstWholeMesh(m_cube, Frame(mVec3(0.2f, 0.1f, -0.01f))).GetNumContacts(), 0);
    eCollisionContactInfo info;
    EXPECT_FALSE(eCollision::ConvexHullHeightmap(m_cube, m_heightmap, 3, Frame(mVec3(2, 2, -0.01f)),
        Frame(mVec3(0, 0, 0)), &info));
}

// Through the shapes' slots the normals run from the first shape to the second either way.
// (A slab over the whole tile: a cube covering triangles in part may touch one sideways at
// a diagonal edge, as no triangle test here knows which edges are inner ones.)
TEST_F(eCollisionHullTerrainTest, SlotsKeepTheCallersOrder)
{
    eConvexHullShape slab(nullptr);
    ASSERT_TRUE(HullBuilder::Make(HullBuilder::Box(mVec3(2.5f, 2.5f, 0.5f)), &slab));
    const mOCS hullFrame = Frame(mVec3(2.0f, 2.0f, 0.4f));
    const mOCS ground = Frame(mVec3(0, 0, 0));
    const eShape* const heightmap = &m_heightmap;
    const eShape* const hull = &slab;
    eCollisionContactInfo hullFirst;
    ASSERT_TRUE(slab.Collide(heightmap, 0, 3, hullFrame, ground, &hullFirst));
    EXPECT_TRUE(AllHullNormalsDown(hullFirst));
    eCollisionContactInfo groundFirst;
    ASSERT_TRUE(m_heightmap.Collide(hull, 3, 0, ground, hullFrame, &groundFirst));
    ASSERT_GT(groundFirst.GetNumContacts(), 0);
    EXPECT_TRUE(VecNear(groundFirst.GetContact(0)->normal, mVec3(0, 0, 1), 1e-4f));
}

} // namespace
