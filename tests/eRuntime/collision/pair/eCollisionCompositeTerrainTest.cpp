#include "eRuntime/collision/eCollision.h"
#include "eRuntime/collision/eCollisionContactInfo.h"
#include "eRuntime/collision/shape/eCompoundShape.h"
#include "eRuntime/collision/shape/eHeightmapShape.h"
#include "eRuntime/collision/shape/eMeshShape.h"
#include "eRuntime/collision/shape/eMultiSphereShape.h"
#include "eRuntime/collision/shape/eSphereShape.h"

#include "collision/shape/MeshColliderBuilder.h"
#include "collision/shape/TerrainTestSupport.h"
#include "support/PoseTestSupport.h"

#include "cFoundation/memory/cDynamicMemPool.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// A frame whose z row runs along world x: a multi-sphere lying down.
mOCS LyingAlongX(float x, float y, float z)
{
    return mOCS(mVec3(x, y, z), mBasis(mVec3(0, 0, -1), mVec3(0, 1, 0), mVec3(1, 0, 0)));
}

// Flat ground of 2 × 2 tiles of 4 × 4 cells of side 0.25 (tile 3 covers x, y in 0 to 1),
// the same ground as a mesh, and a compound of two small spheres 0.5 apart along x.
class CompositeTerrainTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_terrain.emplace(2, 0.25f);
        m_terrain->Fill(&m_heightmap, FlatHeight);
        ASSERT_TRUE(MeshColliderBuilder::Build(GridMesh(8, 8, 0.25f, -1.0f, -1.0f, FlatHeight), &m_mesh, 8));
        for (const float x : {-0.25f, 0.25f}) {
            eSphereShape* const sphere = eSphereShape::New(&m_pool, nullptr);
            sphere->SetRadius(0.3f);
            sphere->SetLocalFrame(AtPoint(x, 0, 0));
            m_compound.AddChild(sphere);
        }
        m_compound.Update();
    }

    // Every contact of the shape against the whole mesh, one record per leaf as the physics
    // pairs keep them (a swapped test turns every normal of its record), gathered into one.
    eCollisionContactInfo AgainstWholeMesh(const eShape& shape, const mOCS& shapeFrame, bool meshFirst)
    {
        eCollisionContactInfo all;
        for (int leaf = 0; leaf < m_mesh.GetLeaves().GetSize(); ++leaf) {
            const eShape* const mesh = &m_mesh;
            const eShape* const other = &shape;
            eCollisionContactInfo info;
            if (meshFirst) {
                m_mesh.Collide(other, leaf, 0, AtPoint(0, 0, 0), shapeFrame, &info);
            } else {
                shape.Collide(mesh, 0, leaf, shapeFrame, AtPoint(0, 0, 0), &info);
            }
            for (int i = 0; i < info.GetNumContacts(); ++i) {
                all.AddContact(*info.GetContact(i));
            }
        }
        return all;
    }

    cDynamicMemPool m_pool {"composite terrain tests", 64 * 1024, 0};
    std::optional<TestTerrain> m_terrain;
    eHeightmapShape m_heightmap {nullptr};
    eMeshShape m_mesh {nullptr};
    eCompoundShape m_compound {nullptr};
};

// Normals from the first shape to the second: down into the ground with the compound
// first, up out of it with the ground first; sub-object A names the child in both.
testing::AssertionResult ChildrenTouchTheGround(const eCollisionContactInfo& info, bool compoundFirst)
{
    bool seen[2] = {false, false};
    for (int i = 0; i < info.GetNumContacts(); ++i) {
        const eCollisionContact& contact = *info.GetContact(i);
        if ((contact.normal.z < 0.0f) != compoundFirst || contact.feature.subObjectA > 1) {
            return testing::AssertionFailure() << "contact " << i << ": normal z " << contact.normal.z
                                               << ", child " << int(contact.feature.subObjectA);
        }
        seen[contact.feature.subObjectA] = true;
    }
    if (!seen[0] || !seen[1]) {
        return testing::AssertionFailure() << "a child touched nothing";
    }
    return testing::AssertionSuccess();
}

TEST_F(CompositeTerrainTest, ACompoundOnTheGroundNamesItsChildrenInEitherOrder)
{
    const mOCS standing = AtPoint(0.5f, 0.5f, 0.2f);
    const eShape* const heightmap = &m_heightmap;
    const eShape* const compound = &m_compound;
    eCollisionContactInfo compoundFirst;
    ASSERT_TRUE(m_compound.Collide(heightmap, 0, 3, standing, AtPoint(0, 0, 0), &compoundFirst));
    EXPECT_TRUE(ChildrenTouchTheGround(compoundFirst, true));
    eCollisionContactInfo groundFirst;
    ASSERT_TRUE(m_heightmap.Collide(compound, 3, 0, AtPoint(0, 0, 0), standing, &groundFirst));
    EXPECT_TRUE(ChildrenTouchTheGround(groundFirst, false));
    eCollisionContactInfo elsewhere;
    EXPECT_FALSE(m_compound.Collide(heightmap, 0, 0, standing, AtPoint(0, 0, 0), &elsewhere)) << "another tile";

    EXPECT_TRUE(ChildrenTouchTheGround(AgainstWholeMesh(m_compound, standing, false), true));
    EXPECT_TRUE(ChildrenTouchTheGround(AgainstWholeMesh(m_compound, standing, true), false));
}

// Four spheres lying across one tile touch more than 32 of its triangles between them: the
// record keeps the first 32, in sphere order.
TEST_F(CompositeTerrainTest, AMultiSphereKeepsTheFirstThirtyTwoContactsInSphereOrder)
{
    eMultiSphereShape multiSphere(nullptr);
    multiSphere.SetSize(0.6f, 0.9f);
    ASSERT_EQ(multiSphere.GetSphereCount(), 4);
    const eShape* const heightmap = &m_heightmap;
    eCollisionContactInfo info;
    ASSERT_TRUE(multiSphere.Collide(heightmap, 0, 3, LyingAlongX(0.5f, 0.5f, 0.3f), AtPoint(0, 0, 0), &info));
    ASSERT_EQ(info.GetNumContacts(), eCollisionContactInfo::kMaxContacts);
    for (int i = 0; i < info.GetNumContacts(); ++i) {
        EXPECT_LT(info.GetContact(i)->normal.z, 0.0f) << i;
        EXPECT_EQ(info.GetContact(i)->feature.subObjectA, 0) << i;
        if (i > 0) {
            EXPECT_GE(info.GetContact(i)->feature.subObjectB, info.GetContact(i - 1)->feature.subObjectB) << i;
        }
    }
    EXPECT_GT(info.GetContact(31)->feature.subObjectB, info.GetContact(0)->feature.subObjectB)
        << "more than one sphere";

    const eCollisionContactInfo onMesh = AgainstWholeMesh(multiSphere, LyingAlongX(0.5f, 0.5f, 0.3f), true);
    ASSERT_GT(onMesh.GetNumContacts(), 0);
    for (int i = 0; i < onMesh.GetNumContacts(); ++i) {
        EXPECT_GT(onMesh.GetContact(i)->normal.z, 0.0f) << "from the mesh, the first shape";
    }
}

} // namespace
