// World queries over terrain: casts hit a heightmap's tiles, culls gather the tiles they
// overlap, handlers find contacts on them, an odd grid's last row and column are reached,
// and none of it allocates.

#include "QueryTestWorld.h"

#include "terrain/TerrainTestSupport.h"

#include "support/CountingAllocator.h"

#include "eRuntime/collision/query/eCollisionCullBins.h"
#include "eRuntime/collision/query/eCollisionQuery.h"
#include "eRuntime/collision/query/eEmbedVolumeCollisionHandler.h"
#include "eRuntime/collision/query/eRayCast.h"
#include "eRuntime/collision/query/eSphereCast.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

namespace {

constexpr float kGround = 8.0f; // metres above the heightmap's origin, everywhere
constexpr int kSamples = 17; // a side: 4 tiles of 4 cells of 4 m, 16 m a tile

// A template whose grid claims tilesPerSide tiles (the first of the ones it builds), so
// that a grid with an odd count of tiles can be walked; not a registered kind.
class tTerrainTemplate final : public eHeightmapTemplate {
public:
    explicit tTerrainTemplate(int tilesPerSide) : eHeightmapTemplate(nullptr), m_tilesPerSide(tilesPerSide) {}

    int GetTilesPerSide() const override { return m_tilesPerSide; }

private:
    int m_tilesPerSide;
};

// A world without rooms holding one flat heightmap of n tiles a side at (100, 0, 0), every
// tile on a hard surface of mask 1 but tile 7, which has none.
class TerrainWorld {
public:
    static constexpr int kBare = 7;

    explicit TerrainWorld(int tilesPerSide)
    {
        m_surface = new (&m_scene.pool, __FILE__, __LINE__) tQuerySurface(false);
        m_scene.Register(m_surface);
        m_scene.WriteHeightFile("flat", 33, [](int, int) { return kGround / eHeightmapTemplate::kMaxSampleHeight; });
        tTerrainTemplate* const heightmapTemplate =
            new (&m_scene.pool, __FILE__, __LINE__) tTerrainTemplate(tilesPerSide);
        m_scene.heightmapTemplate = heightmapTemplate;
        m_scene.Register(heightmapTemplate);
        heightmapTemplate->SetFilename(cFilename("flat.raw"));
        heightmapTemplate->SetSize(kSamples);
        heightmapTemplate->CreateData();
        for (int i = 0; i < heightmapTemplate->GetNumTiles(); ++i) {
            heightmapTemplate->GetTile(i).surface = cHandleT<eSurface>(i == kBare ? nullptr : m_surface);
        }
        const int heights = tilesPerSide * tilesPerSide * eHeightmapShape::kTileVertCount;
        heightmapTemplate->GetCollisionShape()->GetHeights().SetSize(heights, kGround);
        m_scene.BuildHeightmap();
        eHeightmap* const heightmap = m_scene.heightmap;
        heightmap->AddToWorld(&world);
        heightmap->SetLocalToWorld(mOCS(mVec3(100.0f, 0.0f, 0.0f), mBasis::Identity()));
        heightmap->SetGeomFlagsOnOff(eGeom::kGeomPlaced | eGeom::kGeomCollidable, 0);
    }
    ~TerrainWorld()
    {
        m_scene.heightmap->SetGeomFlagsOnOff(0, eGeom::kGeomPlaced | eGeom::kGeomCollidable);
        m_scene.heightmap->RemoveFromWorld();
        delete m_surface;
    }
    TerrainWorld(const TerrainWorld&) = delete;
    TerrainWorld& operator=(const TerrainWorld&) = delete;

    const eHeightmap* Heightmap() const { return m_scene.heightmap; }
    const eShape* Shape() const { return m_scene.heightmapTemplate->GetCollisionShape(); }
    const eSurface* Surface() const { return m_surface; }

    // The tiles a cull box (in world space) gathers, each checked to be a tile candidate.
    std::set<int> CullTiles(const mBox& box) const
    {
        m_bins->Clear();
        eCullBoxQuery(&world, nullptr, QueryModel::kMask, 0, m_bins.get(), box).Traverse();
        std::set<int> tiles;
        for (int i = 0; i < m_bins->staticCount; ++i) {
            const eCollisionInfo& entry = m_bins->staticEntries[i];
            EXPECT_EQ(entry.geom, Heightmap());
            EXPECT_EQ(entry.shape, Shape());
            EXPECT_EQ(entry.surface, entry.primitive);
            EXPECT_EQ(entry.collider, 0);
            tiles.insert(entry.primitive);
        }
        EXPECT_EQ(m_bins->dynamicCount, 0);
        return tiles;
    }
    eCollisionCullBins* Bins() const { return m_bins.get(); }

    eWorld world;

private:
    TerrainScene m_scene {0x7E2};
    tQuerySurface* m_surface = nullptr; // in the scene's pool
    const std::unique_ptr<eCollisionCullBins> m_bins = std::make_unique<eCollisionCullBins>();
};

void ExpectNear(const mVec3& actual, const mVec3& expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

} // namespace

TEST(eHeightmapQueryTest, CastsHitTheGroundOfTheTileBelow)
{
    const TerrainWorld terrain(4);
    struct Case {
        mVec3 start;
        mVec3 end;
        float radius; // 0: a ray
        mVec3 position; // the hit point, or the sphere's centre at the contact
        float distance;
        int tile;
    };
    const float slant = std::sqrt(2.0f);
    const Case cases[] = {
        {mVec3(109.3f, -7.1f, 50), mVec3(109.3f, -7.1f, 0), 0.0f, mVec3(109.3f, -7.1f, 8), 42.0f, 6},
        {mVec3(100.5f, 3, 20), mVec3(120.5f, 3, 0), 0.0f, mVec3(112.5f, 3, 8), 12.0f * slant, 10},
        {mVec3(75, 25, 9), mVec3(75, 25, -3), 0.0f, mVec3(75, 25, 8), 1.0f, 12},
        {mVec3(109.3f, -7.1f, 50), mVec3(109.3f, -7.1f, 0), 1.0f, mVec3(109.3f, -7.1f, 9), 41.0f, 6},
        {mVec3(100.5f, 3, 20), mVec3(120.5f, 3, 0), 0.5f, mVec3(112, 3, 8.5f), 11.5f * slant, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "radius " << c.radius << " tile " << c.tile);
        eRayHit hit;
        if (c.radius == 0.0f) {
            eRayCast cast(c.start, c.end, QueryModel::kMask, false);
            ASSERT_TRUE(cast.Intersect(&terrain.world, nullptr));
            hit = cast.hit;
        } else {
            eSphereCast cast(c.start, c.end, c.radius, QueryModel::kMask, 0);
            ASSERT_TRUE(cast.Intersect(&terrain.world, nullptr));
            hit = cast.hit;
        }
        ExpectNear(hit.position, c.position, 1e-3f);
        ExpectNear(hit.normal, mVec3(0, 0, 1), 1e-4f);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_EQ(hit.primitive, c.tile);
        EXPECT_EQ(hit.collider, 0);
        EXPECT_EQ(hit.geom, terrain.Heightmap());
        EXPECT_EQ(hit.surface.Get(), terrain.Surface());
    }

    struct Segment {
        mVec3 start;
        mVec3 end;
    };
    const Segment misses[] = {
        {mVec3(140, 0, 50), mVec3(140, 0, 0)}, // past the grid's edge
        {mVec3(108, 0, 12), mVec3(108, 0, 8.5f)}, // ending above the ground
        {mVec3(124, -8, 50), mVec3(124, -8, 0)}, // onto the tile without a surface
    };
    for (const Segment& miss : misses) {
        eRayCast cast(miss.start, miss.end, QueryModel::kMask, false);
        EXPECT_FALSE(cast.Intersect(&terrain.world, nullptr)) << miss.start.x << ", " << miss.start.y;
    }
}

TEST(eHeightmapQueryTest, ACullBoxGathersTheTilesItOverlaps)
{
    const TerrainWorld terrain(4);
    struct Case {
        mBox box; // world
        std::set<int> tiles;
    };
    const Case cases[] = {
        // Columns 2 and 3, rows 0 and 1; tile 7 has no surface.
        {mBox(mVec3(104, -20, 0), mVec3(120, -4, 10)), {2, 3, 6}},
        {mBox(mVec3(70, 20, 7.5f), mVec3(71, 21, 8.5f)), {12}},
        // Holding the heightmap's centre: every tile, untested.
        {mBox(mVec3(99, -1, -1), mVec3(101, 1, 1)), {0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15}},
        {mBox(mVec3(104, -20, 9), mVec3(120, -4, 10)), {}}, // above the ground
        {mBox(mVec3(133, -20, 0), mVec3(140, -4, 10)), {}}, // past the edge
    };
    for (const Case& c : cases) {
        EXPECT_EQ(terrain.CullTiles(c.box), c.tiles) << c.box.min.x << ", " << c.box.min.y << ", " << c.box.min.z;
    }
}

// With an odd count of tiles the grid reaches one tile further on the high side (here x
// and y from −16 to 32 m about its origin): the last column and row are found too.
TEST(eHeightmapQueryTest, AnOddGridReachesItsLastRowAndColumn)
{
    const TerrainWorld terrain(3);
    EXPECT_EQ(terrain.CullTiles(mBox(mVec3(101, 1, 0), mVec3(140, 40, 10))), (std::set<int> {4, 5, 8}));
    EXPECT_EQ(terrain.CullTiles(mBox(mVec3(90, -10, 0), mVec3(140, 40, 10))), (std::set<int> {0, 1, 2, 3, 4, 5, 6, 8}));

    eRayCast ray(mVec3(125.3f, 25.7f, 50), mVec3(125.3f, 25.7f, 0), QueryModel::kMask, false);
    ASSERT_TRUE(ray.Intersect(&terrain.world, nullptr));
    EXPECT_EQ(ray.hit.primitive, 8);
    ExpectNear(ray.hit.position, mVec3(125.3f, 25.7f, 8), 1e-3f);
    eSphereCast sphere(mVec3(86.5f, 27.1f, 50), mVec3(86.5f, 27.1f, 0), 1.0f, QueryModel::kMask, 0);
    ASSERT_TRUE(sphere.Intersect(&terrain.world, nullptr));
    EXPECT_EQ(sphere.hit.primitive, 6);
    ExpectNear(sphere.hit.position, mVec3(86.5f, 27.1f, 9), 1e-3f);
}

TEST(eHeightmapQueryTest, HandlersFindTheGroundAndNothingAllocates)
{
    const TerrainWorld terrain(4);
    const auto runAll = [&] {
        eRayCast ray(mVec3(108, -8, 50), mVec3(108, -8, 0), QueryModel::kMask, false);
        EXPECT_TRUE(ray.Intersect(&terrain.world, nullptr));
        eSphereCast sphere(mVec3(108, -8, 50), mVec3(108, -8, 0), 1.0f, QueryModel::kMask, 0);
        EXPECT_TRUE(sphere.Intersect(&terrain.world, nullptr));
        // Down onto the ground and along it: the slide ends resting on it.
        eSphereCast sliding(mVec3(108, 3, 20), mVec3(116, 3, 4), 1.0f, QueryModel::kMask, 1);
        EXPECT_TRUE(sliding.Intersect(&terrain.world, nullptr));
        EXPECT_NEAR(sliding.hit.position.z, kGround + 1.0f, 0.05f);
        EXPECT_GT(sliding.hit.position.x, 113.6f);
        eCullBoxQuery(&terrain.world, nullptr, QueryModel::kMask, 0, terrain.Bins(),
            mBox(mVec3(106, 2, 6), mVec3(110, 4, 10)))
            .Traverse();
        eEmbedSphereCollisionHandler embedded(mSphere(mVec3(108, 3, 8.5f), 1.0f));
        embedded.SetCullBins(terrain.Bins());
        EXPECT_TRUE(embedded.Run());
    };
    terrain.Bins()->Clear();
    runAll(); // the debug statistics make their entry for each name once
    terrain.Bins()->Clear();
    const CountAllocations counter;
    runAll();
    EXPECT_EQ(counter.Count(), 0);
}
