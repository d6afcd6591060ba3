/*
 * Checks how a template turns a window of a height file into tiles, vertices, normals, bounds and
 * a collision shape, and how it is stored and read back. Tests that need heights write the height
 * file first, then let the scene build the template over it. The scene holds one template pointer,
 * which BuildTemplate overwrites, so a test that builds again deletes the old template first.
 * Reading needs the height file as well, because the stored block holds no vertices; blocks
 * written by hand supply the sizes and counts that a read must refuse.
 */
#include "eRuntime/terrain/eHeightmapTemplate.h"

#include "terrain/TerrainTestSupport.h"

#include "eRuntime/collision/shape/eHeightmapShape.h"
#include "eRuntime/geom/eStaticGeomTemplate.h"
#include "eRuntime/terrain/eHeightmapTemplateData.h"

#include "cFoundation/io/cFileSystem.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "mAlgebra/mVec3.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

class eHeightmapTemplateTest : public ::testing::Test {
protected:
    // A template block of version written by hand: size, tiles a side, tileCount tiles and,
    // unless shapeHeights is negative, a collision shape of that many heights.
    void WriteTemplateBlock(cFile& file, unsigned int version, int size, int tilesPerSide, int tileCount,
                            int shapeHeights) const
    {
        cWriteBlock block(file, version);
        // The qualified call writes only the base class part, taken from the scene's template, so
        // a test must have built one before it calls this.
        m_scene.heightmapTemplate->eStaticGeomTemplate::Write(file);
        cName name;
        name.Set("flat");
        name.Write(block);
        for (const int value : {0, 0, size, tilesPerSide}) {
            block.Write(value);
        }
        block.Write(4.0f);
        cHandle().Write(block);
        // The count goes in as given and may disagree with the size. With −1 the loop below writes
        // no tile at all.
        block.Write(tileCount);
        for (int i = 0; i < tileCount; ++i) {
            eHeightmapTile().Write(block);
        }
        block.Write(0.0f);
        block.Write(0.0f);
        // Blocks of an earlier version end without any shape entry, which differs from an entry
        // holding a null shape.
        if (version >= eHeightmapTemplate::kVersion) {
            eHeightmapShape shape(nullptr);
            // The stored heights are 1 where the flat height file gives 0, so a reader that kept
            // them can be told from one that rebuilt them.
            shape.GetHeights().SetSize(std::max(shapeHeights, 0), 1.0f);
            block.WriteBase(shapeHeights >= 0 ? &shape : nullptr);
        }
        // Declared after block, so it is destroyed first and the two blocks end in nested order.
        cWriteBlock platform(file, eHeightmapTemplate::kPlatformVersion);
        platform.Write(false);
    }

    // Declared before the scene, so it is constructed earlier and still exists while the scene is
    // destroyed.
    const LogCapture m_log;
    TerrainScene m_scene {0x7E1};
};

} // namespace

TEST_F(eHeightmapTemplateTest, TypeRecordAndProperties)
{
    EXPECT_EQ(cType::GetTypeFromId(84), eHeightmapTemplate::Type());
    EXPECT_STREQ(eHeightmapTemplate::Type()->GetFriendlyName(), "Heightmap Template");
    EXPECT_EQ(eHeightmapTemplate::Type()->GetParentType(), eStaticGeomTemplate::Type());
    const cPropertyGroup* const general = eHeightmapTemplate::Properties();
    // The property group hangs directly under that of cNamed, although the parent type is
    // eStaticGeomTemplate.
    EXPECT_EQ(general->GetParent(), cNamed::Properties());
    // The names are looked up letter for letter, including the space that ends the vertex
    // spacing's name.
    for (const char* name : {"Heightmap File", "Vertex Spacing( m ) ", "Size", "Heightmap Offset X",
             "Heightmap Offset Y", "Detail Texture"}) {
        EXPECT_NE(general->FindProperty(name), nullptr) << name;
    }
}

TEST_F(eHeightmapTemplateTest, TheSizeGivesTilesAndVertices)
{
    m_scene.WriteHeightFile("flat", 129, [](int, int) { return 0.0f; });
    struct Case {
        int size;
        int tiles;
        int verts;
    };
    // A tile spans 4 sample steps and has 5 × 5 vertices of its own, so neighbours repeat their
    // shared edge. Size 65 gives (65 − 1) / 4 = 16 tiles a side, and 16 × 16 × 25 = 6400 vertices.
    for (const Case c : {Case {65, 16, 6400}, Case {33, 8, 1600}, Case {17, 4, 400}}) {
        SCOPED_TRACE(c.size);
        // Null in the first round, where the delete does nothing.
        delete m_scene.heightmapTemplate;
        m_scene.BuildTemplate("flat", c.size);
        EXPECT_EQ(m_scene.heightmapTemplate->GetRawSide(), 129);
        EXPECT_EQ(m_scene.heightmapTemplate->GetTilesPerSide(), c.tiles);
        EXPECT_EQ(m_scene.heightmapTemplate->GetNumTiles(), c.tiles * c.tiles);
        ASSERT_NE(m_scene.heightmapTemplate->GetVertexData(), nullptr);
        EXPECT_EQ(m_scene.heightmapTemplate->GetVertexData()->GetNumVerts(), c.verts);
    }
    EXPECT_EQ(m_scene.heightmapTemplate->GetFilename().Get(),
        std::string(cFile::GetDataDirectory()) + "/Heightmaps/flat.raw");
    EXPECT_STREQ(m_scene.heightmapTemplate->GetRelativeFilename().Get(), "Heightmaps/flat.raw");
    EXPECT_EQ(m_scene.heightmapTemplate->GetNumExternalDependencies(), 1);
}

TEST_F(eHeightmapTemplateTest, TheEditableYOffsetCountsRowsAboveTheWindow)
{
    m_scene.WriteHeightFile("flat", 129, [](int, int) { return 0.0f; });
    m_scene.BuildTemplate("flat", 65, nullptr, 0, 10);
    // The stored offset counts from the file's other edge: 129 − 65 − 10 = 54. It depends on the
    // file's side, so the same editable offset is stored differently for another file.
    EXPECT_EQ(m_scene.heightmapTemplate->GetStoredOffsetY(), 54);
    EXPECT_EQ(m_scene.heightmapTemplate->GetOffsetY(), 10);
}

TEST_F(eHeightmapTemplateTest, SamplesBecomeHeightsAndNormals)
{
    // A ramp along x: sample x / 64, so height 2 m per sample; half way up it is 0.5.
    m_scene.WriteHeightFile("ramp", 65, [](int x, int) { return static_cast<float>(x) / 64.0f; });
    // The window covers the whole file, so template samples and file samples have the same x and
    // y.
    m_scene.BuildTemplate("ramp", 65, nullptr, 0, 0);
    const eHeightmapTemplate& heightmapTemplate = *m_scene.heightmapTemplate;
    const cArray<eHeightmapVertex>& verts = heightmapTemplate.GetVertexData()->GetVerts();
    // Tile (8, 1), grid vertex (0, 0): sample (32, 4), inside the file on every side (a
    // neighbour beyond the file counts as 0).
    const eHeightmapVertex& half = verts[heightmapTemplate.GetTileIndex(8, 1) * 25];
    // A height word is the sample times 16384: 0.5 gives 8192, which stands for 64 m.
    EXPECT_EQ(half.height, 8192);
    EXPECT_FLOAT_EQ(heightmapTemplate.GetMaxHeight(), 128.0f);
    EXPECT_FLOAT_EQ(heightmapTemplate.GetMinHeight(), 0.0f);
    // The sphere the world culls by holds the highest corner.
    EXPECT_GE(heightmapTemplate.GetRadius(), mVec3(128.0f, 128.0f, 128.0f).Length());
    // Tile column 8 covers samples 32 to 36, at 2 m each: 64 m to 72 m.
    EXPECT_FLOAT_EQ(heightmapTemplate.GetTile(heightmapTemplate.GetTileIndex(8, 1)).minHeight, 64.0f);
    EXPECT_FLOAT_EQ(heightmapTemplate.GetTile(heightmapTemplate.GetTileIndex(8, 1)).maxHeight, 72.0f);
    // The slope leans the normal away from +x: (128 × (−2/64), 0, 8) normalised.
    const float length = std::sqrt(4.0f * 4.0f + 8.0f * 8.0f);
    // The 8 is the distance between the two neighbours, twice the 4 m spacing. The length is √80,
    // about 8.944, which gives −7327 for x and 14654 for z; the tolerance of 1 allows either
    // truncation or rounding.
    EXPECT_NEAR(half.normal[0], static_cast<int>(-4.0f / length * 16384), 1);
    EXPECT_EQ(half.normal[1], 0);
    EXPECT_NEAR(half.normal[2], static_cast<int>(8.0f / length * 16384), 1);
    mVec3 positions[25];
    eHeightmapTemplateData::GetTileVerts(positions, 0, 0, &heightmapTemplate);
    // The grid is centred on the origin: 64 steps of 4 m are 256 m, so it starts at −128. Index 6
    // is row 1, column 1 of the 5 × 5 vertices, one step further along both axes and 2 m up the
    // ramp.
    EXPECT_FLOAT_EQ(positions[0].x, -128.0f);
    EXPECT_FLOAT_EQ(positions[0].y, -128.0f);
    EXPECT_FLOAT_EQ(positions[6].x, -124.0f);
    EXPECT_FLOAT_EQ(positions[6].y, -124.0f);
    EXPECT_FLOAT_EQ(positions[6].z, 2.0f);

    // The collision shape stands where the tiles are drawn: heights from the height words.
    const eHeightmapShape* const shape = heightmapTemplate.GetCollisionShape();
    ASSERT_NE(shape, nullptr);
    // The shape refers to the template itself as its grid. The cast makes both sides pointers to
    // the same base, whose address may differ from the template's.
    EXPECT_EQ(shape->GetGrid(), static_cast<const eHeightmapGrid*>(&heightmapTemplate));
    // Shape heights are in metres but use the vertex order, 25 for each tile.
    EXPECT_FLOAT_EQ(shape->GetHeights()[heightmapTemplate.GetTileIndex(8, 1) * 25], 64.0f);
    mVec3 collision[25];
    ASSERT_TRUE(shape->GetTileVerts(collision, 0, 0));
    for (int k = 0; k < 25; ++k) {
        EXPECT_FLOAT_EQ(collision[k].x, positions[k].x) << k;
        EXPECT_FLOAT_EQ(collision[k].y, positions[k].y) << k;
        EXPECT_FLOAT_EQ(collision[k].z, positions[k].z) << k;
    }
}

TEST_F(eHeightmapTemplateTest, HeightmapIndicesAndTiles)
{
    // Rows are stored top first while y counts up from the last one: (33 − 1 − 0) × 33 + 0 = 1056.
    // Coordinates outside give −1 instead of running into a neighbouring row.
    EXPECT_EQ(eHeightmapTemplate::GetHeightmapIndex(0, 0, 33), 1056);
    EXPECT_EQ(eHeightmapTemplate::GetHeightmapIndex(33, 0, 33), -1);
    EXPECT_EQ(eHeightmapTemplate::GetHeightmapIndex(0, -1, 33), -1);
    int x = 0;
    int y = 0;
    // The division by 4 rounds down, so −1 lies in tile −1, where plain integer division would
    // give 0; 9 lies in tile 2.
    eHeightmapTemplate::GetHeightmapToTile(-1, 9, &x, &y);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, 2);
    // With the offsets: 10 + 2 × 4 + 1 = 19 and 20 + 3 × 4 + 4 = 36.
    eHeightmapTemplate::GetHeightmapXY(10, 20, 2, 3, 1, 4, &x, &y, true);
    EXPECT_EQ(x, 19);
    EXPECT_EQ(y, 36);
    // Without them, 1 is added for the border of the window's table: 2 × 4 + 1 + 1 = 10 and 3 × 4
    // + 4 + 1 = 17.
    eHeightmapTemplate::GetHeightmapXY(10, 20, 2, 3, 1, 4, &x, &y, false);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 17);
}

TEST_F(eHeightmapTemplateTest, AMissingOrMalformedFileLeavesNoVertexData)
{
    m_scene.BuildTemplate("missing", 65);
    EXPECT_EQ(m_scene.heightmapTemplate->GetVertexData(), nullptr);
    const cFilename path("%s/Heightmaps/short.raw", cFile::GetDataDirectory());
    // 1000 samples are 4000 bytes, which match no allowed side. The file is written directly
    // because the scene's own writer takes only square grids.
    const float samples[1000] = {};
    cBuildPath(path);
    cFileHandle* const handle = cFileSystem::Create(path);
    ASSERT_NE(handle, nullptr);
    cFileSystem::Write(handle, samples, sizeof(samples));
    cFileSystem::Close(handle);
    delete m_scene.heightmapTemplate;
    m_scene.BuildTemplate("short", 65);
    EXPECT_EQ(m_scene.heightmapTemplate->GetVertexData(), nullptr);
}

TEST_F(eHeightmapTemplateTest, AWrittenTemplateReadsBackAndRebuildsFromItsFile)
{
    m_scene.WriteHeightFile("ramp", 65, [](int x, int) { return static_cast<float>(x) / 64.0f; });
    m_scene.BuildTemplate("ramp", 33, nullptr, 16, 8);
    // Flags cannot be derived from the height file, so finding them again shows that the tiles
    // themselves were stored.
    m_scene.heightmapTemplate->GetTile(5).flags = 3;
    const std::string path = m_scene.folder.Path("template.gt");
    WriteDataFile(path, [&](cFile& file) { m_scene.heightmapTemplate->Write(file); });
    eHeightmapTemplate* const read = eHeightmapTemplate::New(&m_scene.pool, nullptr);
    {
        cFile file;
        ASSERT_TRUE(file.Open(path.c_str()));
        ASSERT_TRUE(read->Read(file, &m_scene.pool));
    }
    // The name is kept without its folder and extension, though it was set as ramp.raw.
    EXPECT_STREQ(read->GetHeightFileName().Get(), "ramp");
    EXPECT_EQ(read->GetOffsetX(), 16);
    EXPECT_EQ(read->GetOffsetY(), 8);
    EXPECT_EQ(read->GetSize(), 33);
    EXPECT_EQ(read->GetNumTiles(), 64);
    EXPECT_EQ(read->GetTile(5).flags, 3u);
    ASSERT_NE(read->GetVertexData(), nullptr);
    // Equal heights need the right window as well as the right file, since a wrong x offset would
    // shift the ramp.
    const cArray<eHeightmapVertex>& written = m_scene.heightmapTemplate->GetVertexData()->GetVerts();
    const cArray<eHeightmapVertex>& rebuilt = read->GetVertexData()->GetVerts();
    ASSERT_EQ(rebuilt.GetSize(), written.GetSize());
    for (int i = 0; i < written.GetSize(); ++i) {
        ASSERT_EQ(rebuilt[i].height, written[i].height) << i;
    }
    ASSERT_NE(read->GetCollisionShape(), nullptr);
    const cArray<float>& heights = read->GetCollisionShape()->GetHeights();
    const cArray<float>& writtenHeights = m_scene.heightmapTemplate->GetCollisionShape()->GetHeights();
    ASSERT_EQ(heights.GetSize(), writtenHeights.GetSize());
    for (int i = 0; i < heights.GetSize(); ++i) {
        ASSERT_FLOAT_EQ(heights[i], writtenHeights[i]) << i;
    }
    // The scene does not own this second template, and it must go before the pool it was made
    // from.
    delete read;
}

// Sizes and tile counts come from the file: the tiles are indexed by them and the vertex
// data made for them, so any that do not agree fail the read. A template whose tiles were
// never built (a new one, or one whose size was chosen before its height file, its tiles a
// side still the old size's) stores none and gets them, for its size, from its height file.
TEST_F(eHeightmapTemplateTest, SizesAndCountsThatDisagreeFailTheRead)
{
    m_scene.WriteHeightFile("flat", 65, [](int, int) { return 0.0f; });
    // This template only lends its base part to the blocks written below; the flat file is what
    // the accepted reads build from.
    m_scene.BuildTemplate("flat", 17);
    struct Case {
        const char* name;
        unsigned int version;
        int size;
        int tilesPerSide;
        int tileCount;
        int shapeHeights;
        bool reads;
    };
    // Size 17 needs 4 tiles a side, 16 tiles and, if a shape has heights, 16 × 25 = 400 of them.
    // With no tiles stored, 16 a side passes because it belongs to size 65, but 5 would need a
    // size of 21 and fails.
    const Case cases[] = {
        {"good", 6, 17, 4, 16, -1, true},
        {"version 5", 5, 33, 8, 64, -1, true},
        {"version 4", 4, 17, 4, 16, -1, false},
        {"version 7", 7, 17, 4, 16, -1, false},
        {"size 18", 6, 18, 4, 16, -1, false},
        {"tiles not of the size", 6, 17, 16, 256, -1, false},
        {"no tiles stored", 6, 17, 4, 0, -1, true},
        {"no tiles stored, tiles a side of another size", 6, 17, 16, 0, -1, true},
        {"no tiles stored, tiles a side of no size", 6, 17, 5, 0, -1, false},
        {"fewer tiles", 6, 17, 4, 15, -1, false},
        {"more tiles", 6, 17, 4, 17, -1, false},
        {"negative tiles", 6, 17, 4, -1, -1, false},
        {"shape of its tiles", 6, 17, 4, 16, 400, true},
        {"shape without heights", 6, 17, 4, 16, 0, true},
        {"shape of one tile", 6, 17, 4, 16, 25, false},
        {"shape of no whole tile", 6, 17, 4, 16, 399, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eHeightmapTemplate* const read = eHeightmapTemplate::New(&m_scene.pool, nullptr);
        const bool ok = WriteThenReadInOuterBlock(m_scene.folder.Path("case.gt"),
            [&](cFile& file) {
                WriteTemplateBlock(file, c.version, c.size, c.tilesPerSide, c.tileCount, c.shapeHeights);
            },
            [&](cFile& file) { return read->Read(file, &m_scene.pool); });
        EXPECT_EQ(ok, c.reads);
        // Worked out from the size, not from the stored tiles a side: the case with 16 a side and
        // no tiles still ends with 4 × 4 = 16.
        const int tiles = (c.size - 1) / 4 * ((c.size - 1) / 4);
        // A refused read must leave the new template empty, with neither tiles nor vertex data.
        EXPECT_EQ(read->GetNumTiles(), c.reads ? tiles : 0);
        EXPECT_EQ(read->GetVertexData() != nullptr, c.reads);
        // Every template read has a shape with a height for each vertex, from the file.
        const eHeightmapShape* const shape = read->GetCollisionShape();
        EXPECT_EQ(shape != nullptr ? shape->GetHeights().GetSize() : 0, c.reads ? tiles * 25 : 0);
        if (c.reads && shape != nullptr) {
            // The block's shape held ones, so a zero here comes from the height file.
            EXPECT_FLOAT_EQ(shape->GetHeights()[0], 0.0f);
        }
        delete read;
    }
}
