#include "eRuntime/collision/eCollision.h"
#include "eRuntime/collision/eCollisionContactInfo.h"
#include "eRuntime/collision/shape/eBoxShape.h"
#include "eRuntime/collision/shape/eCapsuleShape.h"
#include "eRuntime/collision/shape/eCylinderShape.h"
#include "eRuntime/collision/shape/eHeightmapShape.h"
#include "eRuntime/collision/shape/eMeshShape.h"
#include "eRuntime/collision/shape/eSphereShape.h"

#include "collision/shape/MeshColliderBuilder.h"
#include "collision/shape/PrimitiveShapes.h"
#include "collision/shape/TerrainTestSupport.h"
#include "support/PoseTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

// A flat ground of 2 × 2 tiles (16 × 16 cells of spacing 1) around the origin.
class TerrainFixture : public testing::Test {
protected:
    void SetUp() override
    {
        m_terrain.emplace(2, 1.0f);
        m_terrain->Fill(&m_heightmap, FlatHeight);
        ASSERT_TRUE(MeshColliderBuilder::Build(GridMesh(16, 16, 0.5f, -4.0f, -4.0f, FlatHeight), &m_mesh, 8));
    }

    // Every contact of the partner with the whole mesh, leaf after leaf, into one record.
    template <class Test>
    eCollisionContactInfo AgainstWholeMesh(Test&& test)
    {
        eCollisionContactInfo info;
        for (int leaf = 0; leaf < m_mesh.GetLeaves().GetSize(); ++leaf) {
            test(leaf, &info);
        }
        return info;
    }

    std::optional<TestTerrain> m_terrain;
    eHeightmapShape m_heightmap {nullptr};
    eMeshShape m_mesh {nullptr};
};

testing::AssertionResult AllNormalsDown(const eCollisionContactInfo& info, float tolerance = 1e-4f)
{
    for (int i = 0; i < info.GetNumContacts(); ++i) {
        if (!info.GetContact(i)->normal.ApproxEqual(mVec3(0, 0, -1), tolerance)) {
            const mVec3& n = info.GetContact(i)->normal;
            return testing::AssertionFailure() << "contact " << i << " has normal (" << n.x << ", " << n.y << ", "
                                               << n.z << ")";
        }
    }
    return testing::AssertionSuccess();
}

// A centre below a triangle's plane rules the triangle out even when the sphere overlaps
// it; just above, the sphere touches the cell under it with the normal toward the ground.
TEST_F(TerrainFixture, SphereCentreBelowTheGroundTouchesNothing)
{
    const Sphere sphere(0.5f);
    const mOCS ground = AtPoint(0, 0, 0);
    eCollisionContactInfo below;
    EXPECT_FALSE(eCollision::SphereHeightmap(sphere, m_heightmap, 3, AtPoint(2.5f, 2.5f, -0.01f), ground, &below));
    EXPECT_EQ(below.GetNumContacts(), 0);
    eCollisionContactInfo above;
    ASSERT_TRUE(eCollision::SphereHeightmap(sphere, m_heightmap, 3, AtPoint(2.5f, 2.5f, 0.3f), ground, &above));
    EXPECT_TRUE(AllNormalsDown(above));
    EXPECT_NEAR(above.GetContact(0)->depth, 0.2f, 1e-4f);
    eCollisionContactInfo elsewhere;
    EXPECT_FALSE(eCollision::SphereHeightmap(sphere, m_heightmap, 0, AtPoint(2.5f, 2.5f, 0.3f), ground, &elsewhere))
        << "tile 0 lies at the other corner";
}

// A box over a whole tile overlaps all of its 32 triangles; the record stops at 32 and the
// tags name the triangles in their order.
TEST_F(TerrainFixture, BoxOverAWholeTileFillsTheRecordAndTagsTriangles)
{
    const Box box(mVec3(2.5f, 2.5f, 0.5f));
    eCollisionContactInfo info;
    ASSERT_TRUE(eCollision::BoxHeightmap(box, m_heightmap, 0, AtPoint(-2, -2, 0.4f), AtPoint(0, 0, 0), &info));
    EXPECT_EQ(info.GetNumContacts(), eCollisionContactInfo::kMaxContacts);
    EXPECT_TRUE(AllNormalsDown(info));
    int previous = 0;
    for (int i = 0; i < info.GetNumContacts(); ++i) {
        EXPECT_EQ(info.GetContact(i)->feature.subObjectA, 0);
        EXPECT_GE(info.GetContact(i)->feature.subObjectB, previous);
        previous = info.GetContact(i)->feature.subObjectB;
        EXPECT_NEAR(info.GetContact(i)->depth, 0.1f, 1e-4f);
    }
}

// Touching bounds go on to the triangle test: a box whose sides lie exactly on the lines
// between cells also meets the triangles of the cells around the one under it, while one
// a little narrower meets only the two triangles of its own cell (10 and 11 of tile 3).
TEST_F(TerrainFixture, TrianglesWhoseBoundsTouchThePartnerAreTested)
{
    const auto tagsBeyondOwnCell = [&](float halfExtent) {
        const Box box(mVec3(halfExtent, halfExtent, 0.5f));
        eCollisionContactInfo info;
        EXPECT_TRUE(eCollision::BoxHeightmap(box, m_heightmap, 3, AtPoint(1.5f, 1.5f, 0.4f), AtPoint(0, 0, 0), &info));
        int beyond = 0;
        for (int i = 0; i < info.GetNumContacts(); ++i) {
            const int triangle = info.GetContact(i)->feature.subObjectB;
            beyond += triangle != 10 && triangle != 11 ? 1 : 0;
        }
        return beyond;
    };
    EXPECT_GT(tagsBeyondOwnCell(0.5f), 0);
    EXPECT_EQ(tagsBeyondOwnCell(0.49f), 0);
}

// Two neighbouring leaves add to one record; the triangle tag starts again in each.
TEST_F(TerrainFixture, NeighbouringLeavesShareTheRecord)
{
    const Sphere sphere(0.3f);
    const eCollisionContactInfo info = AgainstWholeMesh([&](int leaf, eCollisionContactInfo* record) {
        eCollision::SphereMesh(sphere, m_mesh, leaf, AtPoint(0.0f, 0.0f, 0.2f), AtPoint(0, 0, 0), record);
    });
    ASSERT_GE(info.GetNumContacts(), 2) << "the origin is a corner of several leaves";
    EXPECT_TRUE(AllNormalsDown(info));
    int leavesStartingAtZero = 0;
    for (int i = 0; i < info.GetNumContacts(); ++i) {
        leavesStartingAtZero += info.GetContact(i)->feature.subObjectB < 8 ? 1 : 0;
    }
    EXPECT_EQ(leavesStartingAtZero, info.GetNumContacts()) << "tags count within a leaf of eight";
}

// A leaf whose box misses the partner answers false at once, whatever the record already
// holds; it, a leaf outside the mesh and a heightmap without its template give nothing and
// leave the record alone.
TEST_F(TerrainFixture, MissesLeaveTheRecordAlone)
{
    const Box box(mVec3(0.5f, 0.5f, 0.5f));
    eCylinderShape cylinder(nullptr);
    cylinder.SetSize(0.3f, 0.5f);
    eCollisionContactInfo info;
    eCollisionContact kept {};
    kept.depth = 7.0f;
    info.AddContact(kept);
    EXPECT_FALSE(eCollision::BoxMesh(box, m_mesh, 0, AtPoint(100, 100, 0), AtPoint(0, 0, 0), &info));
    EXPECT_FALSE(eCollision::ShapeMesh(cylinder, m_mesh, 0, AtPoint(100, 100, 0), AtPoint(0, 0, 0), &info))
        << "generic";
    EXPECT_EQ(info.GetNumContacts(), 1);
    eCollisionContactInfo empty;
    EXPECT_FALSE(eCollision::BoxMesh(
        box, m_mesh, m_mesh.GetLeaves().GetSize(), AtPoint(0, 0, 0.4f), AtPoint(0, 0, 0), &empty));
    m_terrain.reset();
    EXPECT_FALSE(eCollision::BoxHeightmap(box, m_heightmap, 0, AtPoint(-2, -2, 0.4f), AtPoint(0, 0, 0), &empty));
    EXPECT_EQ(empty.GetNumContacts(), 0);
}

// Through the pair entry of the first shape: normals run from the partner to the terrain,
// in world space for a turned and moved terrain.
TEST_F(TerrainFixture, DispatchReachesTheTerrainTests)
{
    const mOCS terrainFrame(mVec3(10, 0, 0), mBasis(mVec3(1, 0, 0), mVec3(0, 0, 1), mVec3(0, -1, 0)));
    // The ground's up (+z local) is world −y; a capsule lying 0.1 into it along world x.
    const Capsule capsule(0.25f, 1.0f);
    const mOCS capsuleFrame(mVec3(10.5f, -0.15f, -1.2f), mBasis(mVec3(0, 0, -1), mVec3(0, 1, 0), mVec3(1, 0, 0)));
    eCollisionContactInfo info;
    const eShape* const heightmap = &m_heightmap;
    ASSERT_TRUE(capsule.Collide(heightmap, 0, 1, capsuleFrame, terrainFrame, &info)) << "local (0.5, -1.2)";
    // Heightmap triangles keep every edge and corner, so contacts there may lean; all run
    // into the ground, and the face contacts straight down it.
    int faceContacts = 0;
    for (int i = 0; i < info.GetNumContacts(); ++i) {
        const eCollisionContact& contact = *info.GetContact(i);
        EXPECT_GT(contact.normal.y, 0.0f) << i;
        if (contact.normal.ApproxEqual(mVec3(0, 1, 0), 1e-4f)) {
            EXPECT_NEAR(contact.depth, 0.1f, 1e-4f);
            ++faceContacts;
        }
    }
    EXPECT_GT(faceContacts, 0);
    const Box box(mVec3(0.5f, 0.5f, 0.5f));
    const eCollisionContactInfo viaEntry = AgainstWholeMesh([&](int leaf, eCollisionContactInfo* record) {
        box.Collide(
            static_cast<const eShape*>(&m_mesh), 0, leaf, AtPoint(0.25f, 0.25f, 0.45f), AtPoint(0, 0, 0), record);
    });
    EXPECT_GT(viaEntry.GetNumContacts(), 0);
    EXPECT_TRUE(AllNormalsDown(viaEntry));
    eCollisionContactInfo none;
    EXPECT_FALSE(m_mesh.Collide(heightmap, 0, 0, AtPoint(0, 0, 0), AtPoint(0, 0, 0), &none))
        << "terrain against terrain";
}

// A cylinder meets the terrain through the generic test, one triangle at a time; with the
// terrain as the first shape the normals run from it to the partner.
TEST_F(TerrainFixture, GenericAndReversedDispatch)
{
    eCylinderShape cylinder(nullptr);
    cylinder.SetSize(0.3f, 0.5f);
    const eShape* const heightmap = &m_heightmap;
    const eShape* const mesh = &m_mesh;
    eCollisionContactInfo generic;
    ASSERT_TRUE(cylinder.Collide(heightmap, 0, 3, AtPoint(2.5f, 2.6f, 0.45f), AtPoint(0, 0, 0), &generic));
    for (int i = 0; i < generic.GetNumContacts(); ++i) {
        EXPECT_LT(generic.GetContact(i)->normal.z, -0.5f) << i;
        EXPECT_LE(generic.GetContact(i)->feature.subObjectB, 31);
    }
    EXPECT_EQ(eCollision::GetStat("NP_ShapeHeightmap") > 0, true);
    const eCollisionContactInfo onMesh = AgainstWholeMesh([&](int leaf, eCollisionContactInfo* record) {
        cylinder.Collide(mesh, 0, leaf, AtPoint(0.3f, 0.2f, 0.45f), AtPoint(0, 0, 0), record);
    });
    EXPECT_GT(onMesh.GetNumContacts(), 0);

    const Box box(mVec3(0.3f, 0.3f, 0.5f));
    eCollisionContactInfo reversed;
    ASSERT_TRUE(heightmap->Collide(static_cast<const eShape*>(&box), 3, 0, AtPoint(0, 0, 0), AtPoint(2.5f, 2.5f, 0.4f),
        &reversed));
    for (int i = 0; i < reversed.GetNumContacts(); ++i) {
        EXPECT_TRUE(reversed.GetContact(i)->normal.ApproxEqual(mVec3(0, 0, 1), 1e-4f)) << i;
    }
}

// A mesh or a heightmap meets another mesh or heightmap through no test: whatever their
// overlap, the pair answers false and leaves the record empty, in either order.
TEST_F(TerrainFixture, TerrainAgainstTerrainHasNoTest)
{
    // The second ground on the first, then turned a little about x and lowered to cut it.
    const mOCS placements[] = {
        AtPoint(0, 0, 0),
        mOCS(mVec3(0.3f, 0.2f, -0.1f), mBasis(mVec3(1, 0, 0), mVec3(0, 0.96f, 0.28f), mVec3(0, -0.28f, 0.96f))),
    };
    const eShape* const mesh = &m_mesh;
    const eShape* const heightmap = &m_heightmap;
    struct Case {
        const char* name;
        const eShape* first;
        const eShape* second;
    };
    const Case cases[] = {
        {"mesh, mesh", mesh, mesh},
        {"mesh, heightmap", mesh, heightmap},
        {"heightmap, mesh", heightmap, mesh},
        {"heightmap, heightmap", heightmap, heightmap},
    };
    for (const Case& c : cases) {
        for (const mOCS& placement : placements) {
            for (int primitive = 0; primitive < 4; ++primitive) {
                SCOPED_TRACE(testing::Message() << c.name << ", primitive " << primitive);
                eCollisionContactInfo info;
                EXPECT_FALSE(c.first->Collide(c.second, primitive, primitive, AtPoint(0, 0, 0), placement, &info));
                EXPECT_EQ(info.GetNumContacts(), 0);
            }
        }
    }
}

// A box and a capsule sliding over flat ground made of many triangles: at every step,
// across every seam between triangles and leaves, every contact stays vertical, so the
// solver is given nothing that would kick the body upward at a seam.
TEST_F(TerrainFixture, SlidingOverFlatGroundMeetsNoSeams)
{
    const Box box(mVec3(0.3f, 0.2f, 0.25f));
    const Capsule capsule(0.2f, 0.5f);
    const float s = std::sqrt(0.5f);
    const mOCS turned(mVec3(0, 0, 0), mBasis(mVec3(s, s, 0), mVec3(-s, s, 0), mVec3(0, 0, 1)));
    for (float x = -3.0f; x <= 3.0f; x += 0.0625f) {
        SCOPED_TRACE(x);
        const float y = 0.37f * x;
        mOCS boxFrame = turned;
        boxFrame.origin = mVec3(x, y, 0.24f);
        const eCollisionContactInfo boxContacts = AgainstWholeMesh([&](int leaf, eCollisionContactInfo* record) {
            eCollision::BoxMesh(box, m_mesh, leaf, boxFrame, AtPoint(0, 0, 0), record);
        });
        ASSERT_GT(boxContacts.GetNumContacts(), 0);
        EXPECT_TRUE(AllNormalsDown(boxContacts));
        const eCollisionContactInfo capsuleContacts = AgainstWholeMesh([&](int leaf, eCollisionContactInfo* record) {
            eCollision::CapsuleMesh(capsule, m_mesh, leaf, AlongX(x, y, 0.19f), AtPoint(0, 0, 0), record);
        });
        ASSERT_GT(capsuleContacts.GetNumContacts(), 0);
        EXPECT_TRUE(AllNormalsDown(capsuleContacts));
        for (int i = 0; i < capsuleContacts.GetNumContacts(); ++i) {
            EXPECT_NEAR(capsuleContacts.GetContact(i)->depth, 0.01f, 1e-4f);
        }
    }
}

} // namespace
