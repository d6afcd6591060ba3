// Rays through a rolling mesh against Embree's rtcIntersect1 on the same triangles: the
// same triangle hit at the same distance (within 1e-5 relative). Rays that land within a
// hair of a triangle's edge are left out, where either side may take the neighbour.

#ifdef EM_HAVE_EMBREE

#include "MeshColliderBuilder.h"
#include "TerrainRayCast.h"

#include "mAlgebra/mTriangle.h"

#include <embree3/rtcore.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

constexpr float kEdgeMargin = 1e-3f; // least barycentric weight of a compared hit

float Rolling(float x, float y)
{
    return 0.6f * std::sin(0.7f * x) * std::cos(0.45f * y) + 0.05f * x;
}

// The mesh's triangles, in its own order, as one Embree scene.
class EmbreeScene {
public:
    // Member order matters here: m_device is declared before m_scene, so the device exists by the
    // time the scene is made from it.
    explicit EmbreeScene(const eMeshShape& mesh) : m_device(rtcNewDevice(nullptr)), m_scene(rtcNewScene(m_device))
    {
        RTCGeometry geometry = rtcNewGeometry(m_device, RTC_GEOMETRY_TYPE_TRIANGLE);
        const int vertexCount = mesh.GetVertices().GetSize();
        // The geometry owns the buffer this returns. The stride is three packed floats, so vertex
        // v starts at float 3 * v.
        auto* vertices = static_cast<float*>(rtcSetNewGeometryBuffer(geometry, RTC_BUFFER_TYPE_VERTEX, 0,
            RTC_FORMAT_FLOAT3, 3 * sizeof(float), static_cast<size_t>(vertexCount)));
        for (int v = 0; v < vertexCount; ++v) {
            for (int k = 0; k < 3; ++k) {
                vertices[3 * v + k] = mesh.GetVertices()[v][k];
            }
        }
        const int triangleCount = mesh.GetTriangles().GetSize();
        auto* indices = static_cast<unsigned*>(rtcSetNewGeometryBuffer(geometry, RTC_BUFFER_TYPE_INDEX, 0,
            RTC_FORMAT_UINT3, 3 * sizeof(unsigned), static_cast<size_t>(triangleCount)));
        for (int t = 0; t < triangleCount; ++t) {
            for (int k = 0; k < 3; ++k) {
                // Triangles keep the mesh's own order, so Embree's primID is directly an index
                // into GetTriangles(). The comparison with TriangleOfHit rests on this.
                indices[3 * t + k] = mesh.GetTriangles()[t].vertices[k];
            }
        }
        // The geometry must be committed before the scene is, and the scene before the first ray.
        // Releasing the geometry only drops this reference, since the attached scene keeps its
        // own.
        rtcCommitGeometry(geometry);
        rtcAttachGeometry(m_scene, geometry);
        rtcReleaseGeometry(geometry);
        rtcCommitScene(m_scene);
    }
    ~EmbreeScene()
    {
        rtcReleaseScene(m_scene);
        rtcReleaseDevice(m_device);
    }
    EmbreeScene(const EmbreeScene&) = delete;
    EmbreeScene& operator=(const EmbreeScene&) = delete;

    RTCRayHit Cast(const mRay& ray) const
    {
        RTCIntersectContext context;
        rtcInitIntersectContext(&context);
        RTCRayHit hit {};
        hit.ray.org_x = ray.origin.x;
        hit.ray.org_y = ray.origin.y;
        hit.ray.org_z = ray.origin.z;
        hit.ray.dir_x = ray.direction.x;
        hit.ray.dir_y = ray.direction.y;
        hit.ray.dir_z = ray.direction.z;
        hit.ray.tnear = 0.0f;
        hit.ray.tfar = ray.length;
        hit.ray.mask = 0xFFFFFFFFu;
        // A miss leaves this field untouched, so it has to hold the invalid id beforehand for the
        // caller to tell a miss from a hit. A hit also overwrites tfar with its distance.
        hit.hit.geomID = RTC_INVALID_GEOMETRY_ID;
        rtcIntersect1(m_scene, &context, &hit);
        return hit;
    }

private:
    RTCDevice m_device;
    RTCScene m_scene;
};

// The triangle of leaf whose plane the hit point lies on, the nearest to it.
int TriangleOfHit(const eMeshShape& mesh, const TerrainRayHit& hit, const mRay& ray)
{
    // kCountMask is the largest number the count bits can hold, so the array has room for any
    // leaf.
    mTriangle triangles[eMeshLeaf::kCountMask];
    const int count = mesh.GetLeafTriangles(hit.primitive, triangles);
    const int first = mesh.GetLeaves()[hit.primitive].firstTri;
    for (int k = 0; k < count; ++k) {
        mRayTriHit single;
        // The equality is exact: it relies on the repeated intersection giving bit for bit the
        // distance the walk kept. If none does, the result is -1 and the comparison with primID
        // fails.
        if (ray.Intersect(&triangles[k], 1, false, &single) && single.t == hit.distance) {
            return first + k;
        }
    }
    return -1;
}

TEST(eMeshShapeEmbreeTest, RaysHitTheSameTriangleAtTheSameDistance)
{
    eMeshShape mesh(nullptr);
    ASSERT_TRUE(MeshColliderBuilder::Build(GridMesh(48, 40, 0.5f, -12.0f, -10.0f, Rolling), &mesh, 8));
    const EmbreeScene embree(mesh);
    std::mt19937 random(2026);
    std::uniform_real_distribution<float> across(-11.5f, 11.5f);
    std::uniform_real_distribution<float> tilt(-0.6f, 0.6f);
    int compared = 0;
    for (int i = 0; i < 4000; ++i) {
        // Embree hits both faces by default while the mesh drops back faces, so rays must meet
        // only front ones. The ground's slopes stay below 0.47 in x and 0.27 in y; against tilts
        // of 0.6 that sums to about 0.44, less than the downward 1.
        mVec3 direction(tilt(random), tilt(random), -1.0f);
        direction.Normalize();
        const mRay ray(mVec3(across(random), across(random) * 0.8f, 3.0f), direction, 20.0f);
        const RTCRayHit theirs = embree.Cast(ray);
        const TerrainRayHit ours = CastThroughMesh(mesh, ray);
        const bool theyHit = theirs.hit.geomID != RTC_INVALID_GEOMETRY_ID;
        const float w = 1.0f - theirs.hit.u - theirs.hit.v;
        // theyHit has to be tested first: on a miss u and v are still 0, so each miss would be
        // skipped and never compared.
        if (theyHit && std::min({theirs.hit.u, theirs.hit.v, w}) < kEdgeMargin) {
            continue;
        }
        SCOPED_TRACE(i);
        // Being fatal, this also keeps a primitive of -1 from reaching TriangleOfHit, which uses
        // it as a leaf index.
        ASSERT_EQ(ours.primitive >= 0, theyHit);
        if (!theyHit) {
            continue;
        }
        EXPECT_NEAR(ours.distance, theirs.ray.tfar, 1e-5f * theirs.ray.tfar);
        EXPECT_EQ(TriangleOfHit(mesh, ours, ray), static_cast<int>(theirs.hit.primID));
        ++compared;
    }
    // Without this floor the test would pass even if nearly every ray were skipped or missed.
    EXPECT_GT(compared, 3000) << "most rays land on the mesh away from edges";
}

} // namespace

#endif
