/*
 * Checks the heightmap shape, which stores 25 heights per tile and takes its layout from a
 * separate terrain template. TestTerrain plays that template and fills the shape from a height
 * function. The cases cover tile geometry, reading and refusing blocks, the walk over spans of
 * tiles, and casts and contacts against one tile. Walk queries go over the whole grid, while casts
 * and contacts test the tile named in the eCollisionInfo, which TileInfo builds. The template has
 * to be attached, still alive and of matching size, or the queries return nothing.
 */
#include "eRuntime/collision/shape/eHeightmapShape.h"

#include "ShapeTestSupport.h"
#include "TerrainRayCast.h"
#include "TerrainTestSupport.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "eRuntime/collision/eCollisionInfo.h"
#include "eRuntime/collision/eContactCollector.h"
#include "eRuntime/collision/eSurface.h"
#include "mAlgebra/mBox.h"
#include "mAlgebra/mCollideInfo.h"
#include "mAlgebra/mRay.h"
#include "mAlgebra/mSphere.h"

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <vector>

namespace {

// The tile number goes into both the primitive, which selects the tile to test, and the surface.
// Both fields are 16 bits wide, so numbers above 65535 would wrap.
eCollisionInfo TileInfo(int tile)
{
    eCollisionInfo info;
    info.primitive = static_cast<uint16_t>(tile);
    info.surface = static_cast<uint16_t>(tile);
    return info;
}

// Every tile the walk reaches when every span is looked into, in walk order.
std::vector<int> WalkEverything(const eHeightmapShape& shape)
{
    std::vector<int> tiles;
    shape.VisitTiles(1, [](const mBox&) { return 1; }, [&](int tile, int) {
        tiles.push_back(tile);
        return true;
    });
    return tiles;
}

// The tile a downward ray at (x, y) hits through the walk, or −1.
int TileHitFromAbove(const eHeightmapShape& shape, float x, float y)
{
    return CastThroughHeightmap(shape, mRay(mVec3(x, y, 100), mVec3(0, 0, -1), 200.0f)).primitive;
}

class eHeightmapShapeTest : public ShapeFileFixture {
protected:
    bool RoundTrip(const eHeightmapShape& written, eHeightmapShape* read)
    {
        return WriteThenRead([&](cFile& file) { written.Write(file); },
            [&](cFile& file) { return read->Read(file, &m_pool); });
    }

    // A heightmap block spelt out by hand: its version, the shape block, count heights.
    bool ReadHandWritten(unsigned int version, int count, eHeightmapShape* read)
    {
        const eHeightmapShape base(nullptr);
        return WriteThenRead(
            [&](cFile& file) {
                cWriteBlock block(file, version);
                // The qualified call writes the shape block alone; through virtual dispatch the
                // heightmap's Write would nest a whole heightmap block here.
                base.eShape::Write(file);
                block.Write(count);
                for (int i = 0; i < count; ++i) {
                    block.Write(1.0f);
                }
            },
            [&](cFile& file) { return read->Read(file, &m_pool); });
    }
};

TEST_F(eHeightmapShapeTest, TileVerticesStartAtTheGridsLowCorner)
{
    // Eight tiles of 4 cells at spacing 1 are 32 units across and centred, so the grid starts at
    // −16 and tile 0 ends at −12.
    TestTerrain terrain(8, 1.0f);
    eHeightmapShape shape(nullptr);
    terrain.Fill(&shape, [](float x, float y) { return 0.5f * x + 0.25f * y; });
    mVec3 vertices[25];
    ASSERT_TRUE(shape.GetTileVerts(vertices, 0, 0));
    EXPECT_TRUE(VecNear(vertices[0], mVec3(-16, -16, shape.GetHeights()[0])));
    EXPECT_TRUE(VecNear(vertices[24], mVec3(-12, -12, shape.GetHeights()[24])));
    const uint16_t* indices = nullptr;
    // Tiles are numbered row by row, so 8 · 3 + 5 is column 5 of row 3. Its vertex 6 is one step
    // in along both axes, at x = 20 − 16 + 1 = 5 and y = 12 − 16 + 1 = −3. The 32 triangles are
    // two for each of the 4 × 4 cells.
    ASSERT_EQ(shape.GetTriangles(8 * 3 + 5, vertices, &indices), 32);
    EXPECT_TRUE(VecNear(vertices[6], mVec3(5 * 4 - 16 + 1, 3 * 4 - 16 + 1, 0.5f * 5 + 0.25f * -3)));
    EXPECT_EQ(indices, eHeightmapShape::GetTileIndex());
    EXPECT_EQ(eHeightmapShape::GetTileTriCount(), 32);
    // Cell (0, 0) splits along its diagonal from vertex 0 to vertex 6; the last cell ends
    // at vertex 24.
    const uint16_t firstCell[6] = {0, 6, 5, 6, 0, 1};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(indices[i], firstCell[i]) << i;
    }
    // The last of the 16 cells starts at index 15 · 6 = 90. Its second triangle begins at 93 with
    // the cell's far corner, just as the first cell has vertex 6 at index 3.
    EXPECT_EQ(indices[93], 24);
    EXPECT_EQ(shape.GetTriangles(64, vertices, &indices), 0) << "tile 64 is outside the 8 × 8 grid";
    EXPECT_EQ(shape.GetTriangles(-1, vertices, &indices), 0);
}

TEST_F(eHeightmapShapeTest, HeightsRoundTripWithoutTheTemplate)
{
    TestTerrain terrain(2, 1.0f);
    eHeightmapShape written(nullptr);
    terrain.Fill(&written, [](float x, float y) { return x * y; });
    eHeightmapShape read(nullptr);
    ASSERT_TRUE(RoundTrip(written, &read));
    ASSERT_EQ(read.GetHeights().GetSize(), 100);
    for (int i = 0; i < 100; ++i) {
        // Heights are compared exactly, since a round trip through the file has to lose no bits.
        EXPECT_EQ(read.GetHeights()[i], written.GetHeights()[i]) << i;
    }
    EXPECT_EQ(read.GetGrid(), nullptr) << "the template is not stored";
    // Whoever reads a heightmap has to attach the template afterwards; until then GetGrid answers
    // null.
    read.SetTemplate(&terrain);
    EXPECT_EQ(read.GetGrid(), &terrain);
}

// Counts that fill no square of tiles, or not the template's, and other versions are
// refused with a log line; the shape keeps what it held.
TEST_F(eHeightmapShapeTest, ReadRefusesCountsThatFillNoGrid)
{
    struct Case {
        const char* name;
        unsigned int version;
        int count;
        bool withTemplate;
    };
    // A tile needs 25 heights, so 24 is short of one, and 50 makes two tiles, which form no
    // square. 225 is a proper 3 × 3 grid and fails only against the 2 × 2 template; the last lines
    // of the test accept the same count without one. The version case has a valid count of 100, so
    // the version alone is at fault.
    const Case cases[] = {
        {"not whole tiles", 1, 24, false},
        {"two tiles", 1, 50, false},
        {"three by three for a two by two template", 1, 225, true},
        {"a count beyond the block", 1, -1, false},
        {"version 2", 2, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestTerrain terrain(2, 1.0f);
        eHeightmapShape shape(nullptr);
        // The held heights are 3 while the block carries 1, so a height taken over from a refused
        // block would show.
        terrain.Fill(&shape, [](float, float) { return 3.0f; });
        if (!c.withTemplate) {
            // The type is spelt out because nullptr gives the compiler nothing to deduce it from.
            // The heights stay in place without the template.
            shape.SetTemplate<TestTerrain>(nullptr);
        }
        LogCapture log;
        EXPECT_FALSE(ReadHandWritten(c.version, c.count, &shape));
        EXPECT_FALSE(log.Messages().empty());
        ASSERT_EQ(shape.GetHeights().GetSize(), 100);
        EXPECT_EQ(shape.GetHeights()[99], 3.0f);
    }
    eHeightmapShape empty(nullptr);
    EXPECT_TRUE(ReadHandWritten(1, 0, &empty)) << "no tiles at all is a grid";
    eHeightmapShape nine(nullptr);
    EXPECT_TRUE(ReadHandWritten(1, 225, &nine));
}

// A template that is gone, or one whose grid the heights do not fill, answers nothing and
// leaves every output alone.
TEST_F(eHeightmapShapeTest, WithoutAGridEveryQueryIsFalse)
{
    // The optional lets the test destroy the terrain while the shapes live on.
    std::optional<TestTerrain> terrain(std::in_place, 2, 1.0f);
    eHeightmapShape shape(nullptr);
    terrain->Fill(&shape, [](float, float) { return 0.0f; });
    eHeightmapShape mismatched(nullptr);
    TestTerrain larger(3, 1.0f);
    terrain->Fill(&mismatched, [](float, float) { return 0.0f; });
    // The shape holds 2 · 2 · 25 = 100 heights, but this template needs 3 · 3 · 25 = 225.
    mismatched.SetTemplate(&larger);
    // The reset comes after both fills, which still need the terrain. From here on the first shape
    // refers to a template that is gone, and GetGrid has to notice that.
    terrain.reset();

    for (const eHeightmapShape* gridless : {&shape, &mismatched}) {
        EXPECT_EQ(gridless->GetGrid(), nullptr);
        // The sevens are markers: an output that is written in spite of the false result would no
        // longer hold them.
        mVec3 point(7.0f);
        mVec3 normal(7.0f);
        float distance = 7.0f;
        const mRay down(mVec3(0.5f, 0.5f, 5), mVec3(0, 0, -1), 10.0f);
        EXPECT_FALSE(gridless->CastRay(down, TileInfo(0), &point, &normal, &distance));
        const mSphere sphere(mVec3(0.5f, 0.5f, 5), 0.5f);
        const mCollideInfo sweep(mVec3(0.5f, 0.5f, 5), mVec3(0.5f, 0.5f, -5));
        EXPECT_FALSE(gridless->CastSphere(sphere, sweep, TileInfo(0), &point, &normal, &distance));
        EXPECT_EQ(distance, 7.0f) << "the distance is not reset either";
        EXPECT_TRUE(VecNear(point, mVec3(7.0f)));
        eContactCollector collector;
        EXPECT_FALSE(gridless->GetSweptContacts(1, &sphere, &sweep, TileInfo(0), &collector));
        const mSphere resting(mVec3(0.5f, 0.5f, 0.2f), 0.5f);
        EXPECT_FALSE(gridless->GetEmbedContacts(1, &resting, TileInfo(0), &collector));
        EXPECT_TRUE(WalkEverything(*gridless).empty());
        mBox box(mVec3(1.0f), mVec3(2.0f));
        gridless->GetAABB(&box, mOCS::Identity());
        EXPECT_TRUE(VecNear(box.min, mVec3(1.0f)));
    }
}

// The walk reaches every tile once, whatever the number of tiles per side, and its root
// box covers the tiles as they lie: with an odd number the high side reaches one tile
// further than the low side.
TEST_F(eHeightmapShapeTest, WalkReachesEveryTileOnceForAnyTilesPerSide)
{
    for (const int n : {1, 2, 3, 5, 6, 7, 8, 13}) {
        SCOPED_TRACE(n);
        TestTerrain terrain(n, 0.5f);
        eHeightmapShape shape(nullptr);
        terrain.Fill(&shape, [](float x, float y) { return 0.1f * x - 0.2f * y; });
        const std::vector<int> tiles = WalkEverything(shape);
        EXPECT_EQ(static_cast<int>(tiles.size()), n * n);
        // The list's length and the number of distinct tiles both have to be n · n; together they
        // rule out a tile missed and another visited twice.
        EXPECT_EQ(std::set<int>(tiles.begin(), tiles.end()).size(), static_cast<size_t>(n * n));
        EXPECT_EQ(tiles.front(), 0) << "the lowest quadrant first";

        mBox root;
        ASSERT_TRUE(shape.GetSpanBox(0, 0, n, n, &root));
        // A tile is 4 · 0.5 = 2 units wide and n / 2 is an integer division. For n = 3 the grid
        // runs from −1 · 2 = −2 to (3 − 1) · 2 = 4.
        EXPECT_EQ(root.min.x, static_cast<float>(-(n / 2)) * 2.0f);
        EXPECT_EQ(root.max.x, static_cast<float>(n - n / 2) * 2.0f);
        EXPECT_EQ(root.min.z, terrain.GetMinHeight());
        EXPECT_EQ(root.max.z, terrain.GetMaxHeight());
        // A ray into the middle of the last tile of the last row is found through the walk.
        const float high = root.max.x - 1.0f;
        // For n = 3 the ray goes down at (3, 3) and finds tile 8. The next one, at (−1, 3), finds
        // tile 6, the first tile of the last row.
        EXPECT_EQ(TileHitFromAbove(shape, high, high), n * n - 1);
        EXPECT_EQ(TileHitFromAbove(shape, root.min.x + 1.0f, high), n * (n - 1));
    }
}

TEST_F(eHeightmapShapeTest, WalkTakesWholeSpansAndStops)
{
    TestTerrain terrain(4, 1.0f);
    eHeightmapShape shape(nullptr);
    terrain.Fill(&shape, [](float, float) { return 0.0f; });
    int tested = 0;
    std::vector<int> classes;
    // The first box is classified as 2, meaning wholly inside. The walk then hands that value to
    // all 16 tiles without asking about a smaller span.
    shape.VisitTiles(1, [&](const mBox&) { return ++tested == 1 ? 2 : 1; }, [&](int, int classification) {
        classes.push_back(classification);
        return true;
    });
    EXPECT_EQ(tested, 1) << "a span inside the query is not tested further";
    EXPECT_EQ(classes, std::vector<int>(16, 2));

    int visited = 0;
    // The visitor refuses to go on at its third tile; the walk has to stop there and pass the stop
    // on as false.
    EXPECT_FALSE(shape.VisitTiles(1, [](const mBox&) { return 1; }, [&](int, int) { return ++visited < 3; }));
    EXPECT_EQ(visited, 3);
}

TEST_F(eHeightmapShapeTest, CastsHitFrontFacesOfTheTile)
{
    TestTerrain terrain(2, 1.0f);
    eHeightmapShape shape(nullptr);
    terrain.Fill(&shape, [](float, float) { return 2.0f; });
    mVec3 point;
    mVec3 normal;
    float distance = 0.0f;
    // Tile 0 covers −4 to 0 in both x and y, so the ray falls inside it, and from z = 10 to the
    // ground at 2 is a distance of 8.
    const mRay down(mVec3(-2.3f, -1.6f, 10), mVec3(0, 0, -1), 20.0f);
    ASSERT_TRUE(shape.CastRay(down, TileInfo(0), &point, &normal, &distance));
    EXPECT_TRUE(VecNear(point, mVec3(-2.3f, -1.6f, 2.0f)));
    EXPECT_TRUE(VecNear(normal, mVec3(0, 0, 1)));
    EXPECT_NEAR(distance, 8.0f, kShapeTolerance);
    EXPECT_FALSE(shape.CastRay(down, TileInfo(1), &point, &normal, &distance)) << "tile 1 lies elsewhere";
    // The ray crosses the ground from below within its length. Terrain triangles count from above
    // only, unlike the two-sided faces of a hull.
    const mRay up(mVec3(-2.3f, -1.6f, -10), mVec3(0, 0, 1), 20.0f);
    EXPECT_FALSE(shape.CastRay(up, TileInfo(0), &point, &normal, &distance)) << "back faces";

    const mSphere sphere(mVec3(-2.5f, -1.5f, 10), 0.5f);
    const mCollideInfo sweep(mVec3(-2.5f, -1.5f, 10), mVec3(-2.5f, -1.5f, 0));
    // The centre stops one radius above the ground, at 2 + 0.5 = 2.5, after moving 10 − 2.5 = 7.5.
    // The four tiles are numbered 0 to 3, which makes 4 the first number outside.
    ASSERT_TRUE(shape.CastSphere(sphere, sweep, TileInfo(0), &point, &normal, &distance));
    EXPECT_TRUE(VecNear(point, mVec3(-2.5f, -1.5f, 2.5f)));
    EXPECT_NEAR(distance, 7.5f, 1e-4f);
    EXPECT_FALSE(shape.CastSphere(sphere, sweep, TileInfo(4), &point, &normal, &distance)) << "no tile 4";
}

// The cast skips the cells the ray cannot reach; it must answer exactly as the ray test
// over all 32 triangles of the tile does, also for rays that start inside the tile's box,
// run along cell edges, lie flat, cross the tile at a corner or have a direction that is not a number.
TEST_F(eHeightmapShapeTest, RayCastAnswersAsEveryTriangleWould)
{
    TestTerrain terrain(3, 0.75f);
    eHeightmapShape shape(nullptr);
    terrain.Fill(&shape, [](float x, float y) { return 0.6f * std::sin(1.7f * x) * std::cos(1.3f * y) + 0.1f * x; });
    // The seed is fixed, so a failing ray comes back on the next run of the same build.
    std::mt19937 random(11);
    std::uniform_real_distribution<float> across(-4.0f, 4.0f);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::vector<mRay> rays;
    for (int i = 0; i < 4000; ++i) {
        // Every fourth ray starts out flat. For the others the shift by 0.5 puts z between −1.5
        // and 0.5, so most point down and can meet front faces.
        mVec3 direction(unit(random), unit(random), i % 4 == 0 ? 0.0f : unit(random) - 0.5f);
        if (i % 7 == 0) {
            direction[i % 2] = 0.0f; // along a row or a column of cells
        }
        // Normalize returns the former length; a zero vector has no direction and is left out.
        if (direction.Normalize() == 0.0f) {
            continue;
        }
        // The tiles cover −3 to 6 in x and y, so origins from −4 to 4 lie both outside and over
        // them. The heights stay below 0.6 + 0.6 = 1.2, which puts an origin at z = 3 above every
        // tile.
        const float z = i % 3 == 0 ? unit(random) : 3.0f; // inside or above the tiles' boxes
        rays.emplace_back(mVec3(across(random), across(random), z), direction, i % 5 == 0 ? -1.0f : 6.0f);
    }
    // Cells are 0.75 wide from −3 on, so −1.5 is exactly two cells in and these rays run through
    // grid lines, where rounding could drop the cells on both sides.
    rays.emplace_back(mVec3(-1.5f, -1.5f, 3.0f), mVec3(0, 0, -1), 10.0f); // down a cell corner
    rays.emplace_back(mVec3(-1.5f, -4.0f, 0.0f), mVec3(0, 1, 0), 10.0f); // along a cell edge
    // Directions that are not numbers: every point of the ray is none either.
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    // Ordered comparisons with NaN are false, so a test for "outside" and a negated test for
    // "inside" disagree on such a ray. The cell skipping has to come down on the same side as the
    // full test.
    rays.emplace_back(mVec3(-1.5f, -1.5f, 3.0f), mVec3(kNaN, 0, -1), 10.0f);
    rays.emplace_back(mVec3(-1.5f, -1.5f, 3.0f), mVec3(0, kNaN, -1), 10.0f);
    int hits = 0;
    for (int tile = 0; tile < 9; ++tile) {
        mVec3 vertices[eHeightmapShape::kTileVertCount];
        const uint16_t* indices = nullptr;
        ASSERT_EQ(shape.GetTriangles(tile, vertices, &indices), eHeightmapShape::kTileTriCount);
        mBox box(vertices[0], vertices[0]);
        for (const mVec3& vertex : vertices) {
            box.min.SetMin(vertex);
            box.max.SetMax(vertex);
        }
        for (const mRay& ray : rays) {
            mRayTriHit expected;
            // The reference answer asks for a hit on the tile's bounding box first and then tries
            // all 32 triangles, with no skipping of cells.
            const bool expectHit = ray.Intersect(box) &&
                ray.Intersect(vertices, indices, eHeightmapShape::kTileTriCount, false, &expected);
            mVec3 point;
            mVec3 normal;
            float distance = 0.0f;
            ASSERT_EQ(shape.CastRay(ray, TileInfo(tile), &point, &normal, &distance), expectHit)
                << tile << " from " << ray.origin.x << ", " << ray.origin.y << ", " << ray.origin.z;
            if (expectHit) {
                ++hits;
                // Equality is exact on purpose: skipping cells may change which triangles are
                // tried, but not the arithmetic on the one that is hit.
                EXPECT_EQ(distance, expected.t);
                EXPECT_TRUE(point == expected.point && normal == expected.normal);
            }
        }
    }
    // Without this floor the comparison could pass with every ray missing on both sides.
    EXPECT_GT(hits, 1000);
}

// Contacts carry the surface the template keeps for the tile, not the geometry's.
TEST_F(eHeightmapShapeTest, ContactsCarryTheTilesSurface)
{
    TestTerrain terrain(2, 1.0f);
    eHeightmapShape shape(nullptr);
    terrain.Fill(&shape, [](float, float) { return 0.0f; });
    eSurface rock(nullptr);
    // Tile 3 covers 0 to 4 in x and y, where the spheres at (2.5, 2.5) lie. The surface belongs to
    // the template, so the shape has to look it up there by tile.
    terrain.SetTileSurface(3, &rock);

    eContactCollector collector;
    const mSphere sphere(mVec3(2.5f, 2.5f, 3), 0.5f);
    const mCollideInfo sweep(mVec3(2.5f, 2.5f, 3), mVec3(2.5f, 2.5f, -1));
    // The collector gets the sweep and the frame before any contacts are gathered into it.
    collector.SetSweep(sweep.direction, sweep.length);
    collector.SetFrame(mOCS::Identity());
    ASSERT_TRUE(shape.GetSweptContacts(1, &sphere, &sweep, TileInfo(3), &collector));
    ASSERT_GE(collector.GetCount(eContactCollector::eList_Swept), 1);
    EXPECT_EQ(collector.GetContacts(eContactCollector::eList_Swept)[0].surface, &rock);
    EXPECT_TRUE(VecNear(collector.GetContacts(eContactCollector::eList_Swept)[0].normal, mVec3(0, 0, 1)));

    // The centre is 0.25 above the ground and the radius is 0.5, so the sphere dips below the
    // surface. Its contacts go to the Normals list, apart from the swept ones already in the same
    // collector.
    const mSphere resting(mVec3(2.5f, 2.5f, 0.25f), 0.5f);
    ASSERT_TRUE(shape.GetEmbedContacts(1, &resting, TileInfo(3), &collector));
    ASSERT_GE(collector.GetCount(eContactCollector::eList_Normals), 1);
    EXPECT_EQ(collector.GetContacts(eContactCollector::eList_Normals)[0].surface, &rock);
    EXPECT_NEAR(collector.GetContacts(eContactCollector::eList_Normals)[0].time, 0.25f, 1e-5f);
    EXPECT_FALSE(shape.GetEmbedContacts(1, &resting, TileInfo(0), &collector)) << "tile 0 lies elsewhere";
}

TEST_F(eHeightmapShapeTest, CopyTakesHeightsAndTemplate)
{
    TestTerrain terrain(1, 2.0f);
    eHeightmapShape shape(nullptr);
    // With a single tile, n / 2 is 0, so x runs from 0 to 4 · 2 = 8. The last height is therefore
    // 8 and differs from the first, which makes it a fair check of the copied data.
    terrain.Fill(&shape, [](float x, float) { return x; });
    std::unique_ptr<cBase> copy(shape.Copy(&m_pool, nullptr));
    ASSERT_NE(copy, nullptr);
    const auto& read = static_cast<const eHeightmapShape&>(*copy);
    // The copy refers to the same template object as its source, so that terrain has to outlive
    // both for the copy to keep its grid.
    EXPECT_EQ(read.GetGrid(), &terrain);
    ASSERT_EQ(read.GetHeights().GetSize(), 25);
    EXPECT_EQ(read.GetHeights()[24], shape.GetHeights()[24]);
    // Starting from 1 shows that the zero inertia is really written.
    mVec3 inertia(1.0f);
    read.GetInertialTensor(5.0f, &inertia);
    EXPECT_TRUE(VecNear(inertia, mVec3(0.0f)));
    EXPECT_EQ(read.GetVolume(), 0.0f);
    EXPECT_EQ(read.GetNumSurfaces(), 0);
}

} // namespace
