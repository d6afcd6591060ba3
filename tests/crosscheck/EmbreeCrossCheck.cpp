// Seeded random rays through a rolling mesh against Embree's rtcIntersect1 on the same
// triangles: both hit or both miss, and a hit is on the same triangle at the same distance
// (within 1e-5). Left out, and counted: rays that land within a hair of a triangle's edge
// (a barycentric weight below 1e-3), where either side may rightly take the neighbour.

#include "CrossCheckCases.h"
#include "EmbreeScene.h"

#include "collision/shape/MeshColliderBuilder.h"
#include "collision/shape/TerrainRayCast.h"

#include "mAlgebra/mTriangle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kRays = 1000;
constexpr int kEmbreeTable = 20;
constexpr float kEdgeMargin = 1e-3f; // least barycentric weight of a compared hit
constexpr float kEmbreeAgreement = 1e-5f;

float Rolling(float x, float y)
{
    return 0.6f * std::sin(0.7f * x) * std::cos(0.45f * y) + 0.05f * x;
}

// The mesh's triangles, in its own order, as one Embree scene.
EmbreeScene SceneOf(const eMeshShape& mesh)
{
    std::vector<mVec3> vertices;
    for (int v = 0; v < mesh.GetVertices().GetSize(); ++v) {
        vertices.push_back(mesh.GetVertices()[v]);
    }
    std::vector<unsigned> indices;
    for (int t = 0; t < mesh.GetTriangles().GetSize(); ++t) {
        for (int k = 0; k < 3; ++k) {
            indices.push_back(mesh.GetTriangles()[t].vertices[k]);
        }
    }
    return EmbreeScene(vertices, indices);
}

// From above the mesh, aimed down and tilted by up to about 30 degrees; a few start beyond
// its edge and miss.
mRay RandomRay(CrossCheck::CaseRandom& random)
{
    mVec3 direction(random.Uniform(-0.6f, 0.6f), random.Uniform(-0.6f, 0.6f), -1.0f);
    direction.Normalize();
    return mRay(mVec3(random.Uniform(-12.5f, 12.5f), random.Uniform(-10.5f, 10.5f), 3.0f), direction, 20.0f);
}

// The triangle of leaf whose plane the hit point lies on, the nearest to it.
int TriangleOfHit(const eMeshShape& mesh, const TerrainRayHit& hit, const mRay& ray)
{
    mTriangle triangles[eMeshLeaf::kCountMask];
    const int count = mesh.GetLeafTriangles(hit.primitive, triangles);
    const int first = mesh.GetLeaves()[hit.primitive].firstTri;
    for (int k = 0; k < count; ++k) {
        mRayTriHit single;
        if (ray.Intersect(&triangles[k], 1, false, &single) && single.t == hit.distance) {
            return first + k;
        }
    }
    return -1;
}

TEST(EmbreeCrossCheck, MeshRaysHitTheSameTriangleAtTheSameDistance)
{
    eMeshShape mesh(nullptr);
    ASSERT_TRUE(MeshColliderBuilder::Build(GridMesh(48, 40, 0.5f, -12.0f, -10.0f, Rolling), &mesh, 8));
    const EmbreeScene embree = SceneOf(mesh);
    int checked = 0;
    int nearEdges = 0;
    for (int i = 0; i < kRays; ++i) {
        const uint32_t seed = CrossCheck::SeedBase(kEmbreeTable) + uint32_t(i);
        CrossCheck::CaseRandom random(seed);
        const mRay ray = RandomRay(random);
        const RTCRayHit theirs = embree.Cast(ray);
        const bool theyHit = theirs.hit.geomID != RTC_INVALID_GEOMETRY_ID;
        if (theyHit && std::min({theirs.hit.u, theirs.hit.v, 1.0f - theirs.hit.u - theirs.hit.v}) < kEdgeMargin) {
            ++nearEdges;
            continue;
        }
        ++checked;
        SCOPED_TRACE("seed " + std::to_string(seed) + ": ray from " + CrossCheck::Describe(ray.origin) + " along " +
                     CrossCheck::Describe(ray.direction) + " length " + std::to_string(ray.length));
        const TerrainRayHit ours = CastThroughMesh(mesh, ray);
        ASSERT_EQ(ours.primitive >= 0, theyHit);
        if (theyHit) {
            EXPECT_NEAR(ours.distance, theirs.ray.tfar, kEmbreeAgreement);
            EXPECT_EQ(TriangleOfHit(mesh, ours, ray), static_cast<int>(theirs.hit.primID));
        }
    }
    CrossCheck::ReportChecked("Embree mesh rays", checked, "left out " + std::to_string(nearEdges) + " near edges");
}

} // namespace
