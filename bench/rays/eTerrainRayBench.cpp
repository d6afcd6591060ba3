// Rays per second through one mesh collider of 65,536 triangles and one heightmap of
// 256 × 256 tiles (2,097,152 triangles), each walked as the world's cast walks it (tree or
// tile walk pruned by the ray, every hit shortening the ray), against Bullet's
// btBvhTriangleMeshShape ray test on the same triangles and Embree's rtcIntersect1 as the
// upper bound. Two ray sets of 4,096 each: coherent (a sweep of parallel slanted rays in
// scanline order) and random (scattered origins and directions). Each row casts the whole
// set per iteration; compare items per second between the rows of one terrain and set.

#include "collision/shape/MeshColliderBuilder.h"
#include "collision/shape/TerrainRayCast.h"
#include "collision/shape/TerrainTestSupport.h"
#include "crosscheck/EmbreeScene.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

// Times single rays against two large static terrains through three ray casters that share their
// input. Each terrain is built once, on first use, and keeps both the shape cast by our code and a
// plain copy of its triangles, from which the Bullet and Embree scenes are built. RunRays makes
// the ray set, then times a callable that returns whether a ray hit and writes its distance; Ours,
// Bullet and Embree each wrap their caster in such a callable. Scene building stays ahead of the
// timed loop.
constexpr int kRays = 4096;
constexpr int kTilesPerSide = 256;
constexpr float kSpacing = 1.0f;

// Heights stay within ±3.5 (3.0 + 0.5), so rays that start at z = 20 begin above both terrains.
float Rolling(float x, float y)
{
    return 3.0f * std::sin(0.05f * x) * std::cos(0.04f * y) + 0.5f * std::sin(0.9f * x + 0.3f * y);
}

// Rays from above the area [-half, half]², aimed down: a scanline sweep or scattered.
std::vector<mRay> MakeRays(float half, bool coherent)
{
    std::vector<mRay> rays;
    // The generator is made anew with the same seed on each call, so the rows of one terrain and
    // set cast identical rays.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> across(-half, half);
    std::uniform_real_distribution<float> tilt(-0.7f, 0.7f);
    // side * side must equal kRays (64 * 64 = 4096) for the coherent sweep to be a full square.
    const int side = 64;
    for (int i = 0; i < kRays; ++i) {
        mVec3 origin;
        mVec3 direction;
        if (coherent) {
            // The sweep covers a small patch: with half = 30 the step is about 0.023, so 64 rays
            // span about 1.5 units, starting at -9.
            const float step = 0.05f * half / side;
            origin = mVec3(-0.3f * half + step * static_cast<float>(i % side),
                -0.3f * half + step * static_cast<float>(i / side), 20.0f);
            direction = mVec3(0.3f, 0.2f, -1.0f);
        } else {
            origin = mVec3(across(random), across(random), 20.0f);
            direction = mVec3(tilt(random), tilt(random), -1.0f);
        }
        // A unit direction makes the length of 100 a true distance. Even the steepest tilt, (0.7,
        // 0.7, -1), still descends about 71, well below the lowest ground.
        direction.Normalize();
        rays.emplace_back(origin, direction, 100.0f);
    }
    return rays;
}

// One terrain's triangles for the peers.
struct TriangleSoup {
    std::vector<mVec3> vertices;
    // Three consecutive entries make one triangle, each an index into vertices.
    std::vector<unsigned> indices;
};

struct MeshTerrain {
    eMeshShape shape {nullptr};
    TriangleSoup soup;

    MeshTerrain()
    {
        // 128 x 256 cells of two triangles give the 65,536 triangles; the grid spans ±32 in x and
        // ±64 in y.
        const MeshSource source = GridMesh(128, 256, 0.5f, -32.0f, -64.0f, Rolling);
        MeshColliderBuilder::Build(source, &shape, 16);
        soup.vertices = source.vertices;
        for (const auto& triangle : source.triangles) {
            soup.indices.insert(soup.indices.end(), triangle.begin(), triangle.end());
        }
    }
};

struct HeightmapTerrain {
    TestTerrain grid {kTilesPerSide, kSpacing};
    eHeightmapShape shape {nullptr};
    TriangleSoup soup;

    HeightmapTerrain()
    {
        grid.Fill(&shape, Rolling);
        mVec3 vertices[eHeightmapShape::kTileVertCount];
        const uint16_t* indices = nullptr;
        for (int tile = 0; tile < kTilesPerSide * kTilesPerSide; ++tile) {
            shape.GetTriangles(tile, vertices, &indices);
            // A tile's indices count from its own first vertex, so base must be read before the
            // tile's vertices are appended. Tile 1, for example, gets base kTileVertCount.
            // Vertices on shared tile edges are repeated in the soup.
            const unsigned base = static_cast<unsigned>(soup.vertices.size());
            soup.vertices.insert(soup.vertices.end(), vertices, vertices + eHeightmapShape::kTileVertCount);
            for (int k = 0; k < 3 * eHeightmapShape::kTileTriCount; ++k) {
                soup.indices.push_back(base + indices[k]);
            }
        }
    }
};

MeshTerrain& Mesh()
{
    static MeshTerrain terrain;
    return terrain;
}

HeightmapTerrain& Heightmap()
{
    static HeightmapTerrain terrain;
    return terrain;
}

// Bullet's BVH over a soup, built once.
class BulletTerrain {
public:
    explicit BulletTerrain(const TriangleSoup& soup)
    {
        for (size_t i = 0; i < soup.indices.size(); i += 3) {
            const auto at = [&](size_t k) {
                const mVec3& v = soup.vertices[soup.indices[i + k]];
                return btVector3(v.x, v.y, v.z);
            };
            // The last argument turns off the search for duplicate vertices, which would scan the
            // stored vertices on every add and be far too slow for two million triangles.
            m_triangles.addTriangle(at(0), at(1), at(2), false);
        }
        // The BVH is built here from the triangles present, so all of them must be added first.
        m_shape = std::make_unique<btBvhTriangleMeshShape>(&m_triangles, true);
    }

    bool Cast(const mRay& ray, float* outDistance) const
    {
        const btVector3 from(ray.origin.x, ray.origin.y, ray.origin.z);
        const btVector3 to = from + btVector3(ray.direction.x, ray.direction.y, ray.direction.z) * ray.length;
        struct Nearest : btTriangleRaycastCallback {
            // Back faces are skipped, so the soup's winding decides which side of the ground
            // Bullet can hit.
            Nearest(const btVector3& a, const btVector3& b) : btTriangleRaycastCallback(a, b, kF_FilterBackfaces) {}
            btScalar reportHit(const btVector3&, btScalar fraction, int, int) override
            {
                // Bullet reports only hits nearer than m_hitFraction, so storing each one leaves
                // the nearest at the end.
                m_hitFraction = fraction;
                return fraction;
            }
        } callback(from, to);
        m_shape->performRaycast(&callback, from, to);
        *outDistance = callback.m_hitFraction * ray.length;
        // The fraction starts at 1 and stays there on a miss, when the distance written is the
        // full ray length. A fraction of 0.25 means a hit at 25 of 100.
        return callback.m_hitFraction < 1.0f;
    }

private:
    // Uses 32-bit indices, since the heightmap's soup is far beyond 16 bits. The shape refers to
    // this mesh without owning it, so it is declared first and destroyed last.
    btTriangleMesh m_triangles {true, false};
    std::unique_ptr<btBvhTriangleMeshShape> m_shape;
};

enum class Terrain { Mesh, Heightmap };

const TriangleSoup& SoupOf(Terrain terrain)
{
    return terrain == Terrain::Mesh ? Mesh().soup : Heightmap().soup;
}

float HalfOf(Terrain terrain)
{
    // Bounds the ray origins, not their ends: 30 lies inside the mesh's 32 in x, and 0.5 * 256 * 4
    // - 4 = 508 lies one tile inside the heightmap's edge. Slanted random rays near an edge can
    // still leave the terrain and miss.
    return terrain == Terrain::Mesh ? 30.0f : 0.5f * kTilesPerSide * 4.0f * kSpacing - 4.0f;
}

// Casts the set each iteration; "hits" counts the rays that hit, the same on every row.
template <class Cast>
void RunRays(benchmark::State& state, Terrain terrain, bool coherent, Cast&& cast)
{
    SoupOf(terrain); // builds the terrain outside the timing
    const std::vector<mRay> rays = MakeRays(HalfOf(terrain), coherent);
    int hits = 0;
    for (auto _ : state) {
        // Reset each iteration, so the counter reports one pass over the set and not a sum that
        // grows with the iteration count.
        hits = 0;
        for (const mRay& ray : rays) {
            float distance = 0.0f;
            hits += cast(ray, &distance) ? 1 : 0;
            benchmark::DoNotOptimize(distance);
        }
    }
    state.SetItemsProcessed(state.iterations() * kRays);
    state.counters["hits"] = hits;
}

void Ours(benchmark::State& state, Terrain terrain, bool coherent)
{
    RunRays(state, terrain, coherent, [&](const mRay& ray, float* distance) {
        const TerrainRayHit hit = terrain == Terrain::Mesh ? CastThroughMesh(Mesh().shape, ray)
                                                           : CastThroughHeightmap(Heightmap().shape, ray);
        *distance = hit.distance;
        // A negative primitive index means that nothing was hit.
        return hit.primitive >= 0;
    });
}

void Bullet(benchmark::State& state, Terrain terrain, bool coherent)
{
    // Both peers are built on the first call, whichever terrain is asked for, and kept for later
    // calls, as the library may run a benchmark function several times.
    static const BulletTerrain mesh(SoupOf(Terrain::Mesh));
    static const BulletTerrain heightmap(SoupOf(Terrain::Heightmap));
    const BulletTerrain& peer = terrain == Terrain::Mesh ? mesh : heightmap;
    RunRays(state, terrain, coherent, [&](const mRay& ray, float* distance) { return peer.Cast(ray, distance); });
}

void Embree(benchmark::State& state, Terrain terrain, bool coherent)
{
    static const EmbreeScene mesh(SoupOf(Terrain::Mesh).vertices, SoupOf(Terrain::Mesh).indices);
    static const EmbreeScene heightmap(SoupOf(Terrain::Heightmap).vertices, SoupOf(Terrain::Heightmap).indices);
    const EmbreeScene& peer = terrain == Terrain::Mesh ? mesh : heightmap;
    RunRays(state, terrain, coherent, [&](const mRay& ray, float* distance) {
        const RTCRayHit hit = peer.Cast(ray);
        *distance = hit.ray.tfar;
        // Embree leaves geomID invalid on a miss. On a hit it shortens tfar to the hit, which is a
        // distance because the directions are unit length.
        return hit.hit.geomID != RTC_INVALID_GEOMETRY_ID;
    });
}

BENCHMARK_CAPTURE(Ours, MeshCoherent, Terrain::Mesh, true);
BENCHMARK_CAPTURE(Bullet, MeshCoherent, Terrain::Mesh, true);
BENCHMARK_CAPTURE(Embree, MeshCoherent, Terrain::Mesh, true);
BENCHMARK_CAPTURE(Ours, MeshRandom, Terrain::Mesh, false);
BENCHMARK_CAPTURE(Bullet, MeshRandom, Terrain::Mesh, false);
BENCHMARK_CAPTURE(Embree, MeshRandom, Terrain::Mesh, false);
BENCHMARK_CAPTURE(Ours, HeightmapCoherent, Terrain::Heightmap, true);
BENCHMARK_CAPTURE(Bullet, HeightmapCoherent, Terrain::Heightmap, true);
BENCHMARK_CAPTURE(Embree, HeightmapCoherent, Terrain::Heightmap, true);
BENCHMARK_CAPTURE(Ours, HeightmapRandom, Terrain::Heightmap, false);
BENCHMARK_CAPTURE(Bullet, HeightmapRandom, Terrain::Heightmap, false);
BENCHMARK_CAPTURE(Embree, HeightmapRandom, Terrain::Heightmap, false);

} // namespace

BENCHMARK_MAIN();
