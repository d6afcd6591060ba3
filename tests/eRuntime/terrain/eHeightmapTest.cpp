// The heightmap instance on a recording device: its records, reset, stored form, cull by
// tile and the draw of one tile; and the shared tile buffers.

#include "eRuntime/terrain/eHeightmap.h"

#include "terrain/TerrainTestSupport.h"

#include "render/device/DeviceTestSupport.h"

#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/render/eCameraBins.h"
#include "eRuntime/render/material/eDrawInfo.h"
#include "eRuntime/render/material/eDynamicLightHeightmapMtl.h"
#include "eRuntime/render/material/eOnePassModelMtl.h"
#include "eRuntime/render/material/eStandardHeightmapMtl.h"
#include "eRuntime/terrain/eHeightmapTemplateData.h"
#include "eRuntime/view/eCamera.h"

#include "mAlgebra/mBox.h"
#include "mAlgebra/mFrustum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <set>
#include <utility>

namespace {

// Each test gets a flat heightmap built on a recording device, seen from above. Cull runs the code
// under test and returns the tiles it recorded, and TilesInFrustum works out the reference answer
// without the quadtree. Members are destroyed in reverse order, so m_device outlives m_scene and
// the bins go first.
class eHeightmapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(eVideo::InitializeRegistered());
        m_material = eStandardHeightmapMtl::New(&m_scene.pool, nullptr);
        m_scene.Register(m_material);
        // 65 samples a side make 64 quads, which is 16 tiles of 4 quads. A tile has 5 × 5 = 25
        // vertices, as neighbouring tiles repeat the samples on their shared edge.
        m_scene.WriteHeightFile("flat", 65, [](int, int) { return 0.0f; });
        m_scene.BuildTemplate("flat", 65, m_material, 0, 0);
        m_scene.BuildHeightmap();
        // 50 m above the middle, looking down.
        mBasis down;
        down.SetHP(0.0f, -90.0f);
        m_camera.SetCameraToWorld(mOCS(mVec3(0, 0, 50), down), true);
    }
    void TearDown() override
    {
        // The heightmap goes before the template it was made from, and the material after both,
        // since they refer to it. The device side is closed last. Nulling the pointers leaves
        // m_scene, which lives on past TearDown, with nothing dangling.
        delete m_scene.heightmap;
        m_scene.heightmap = nullptr;
        delete m_scene.heightmapTemplate;
        m_scene.heightmapTemplate = nullptr;
        delete m_material;
        eVideo::UninitializeRegistered();
    }

    // The tiles of the records of one cull, as (x, y) in y × 16 + x.
    std::set<int> Cull(unsigned int cullId, int overrideCount = 0, const cHandleT<eMaterial>* overrides = nullptr,
                       unsigned short cullFlags = eGeomMtl::kCullNormal)
    {
        // Fresh bins for each cull, so the result holds that cull's records alone. They stay in a
        // member because tests look at the records after the call returns.
        m_bins = std::make_unique<eCameraBins>(cullFlags, nullptr);
        m_bins->AddCamera(&m_camera, 0);
        // The 0x40 is the same value TilesInFrustum gives to Clip, so that the two answers can be
        // compared. The 0.5 is the opacity that the quadtree test expects to find in a record.
        m_scene.heightmap->Cull(cullId, m_camera, m_camera.GetWorldFrustum(), m_bins.get(), 0x40, overrideCount,
            overrides, 0.5f);
        // A set hides a tile recorded twice, so a test that cares about duplicates must also
        // compare its size with GetDrawInfoCount.
        std::set<int> tiles;
        for (int i = 0; i < m_bins->GetDrawInfoCount(); ++i) {
            tiles.insert(m_bins->GetDrawInfo(i).subObject);
        }
        return tiles;
    }
    // The tiles whose boxes the camera's frustum does not reject, one by one.
    std::set<int> TilesInFrustum() const
    {
        // Asks the frustum about each of the 256 boxes in turn. With no hierarchy involved, a
        // subtree the quadtree wrongly drops shows up as a difference.
        std::set<int> tiles;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                mBox box;
                eHeightmapTemplateData::GetTileBox(&box, x, y, m_scene.heightmapTemplate);
                if (m_camera.GetWorldFrustum().Clip(box, 0x40) != 0) {
                    tiles.insert(y * 16 + x);
                }
            }
        }
        return tiles;
    }

    const LogCapture m_log;
    RecordingDevice m_device;
    TerrainScene m_scene {0x7E2};
    eStandardHeightmapMtl* m_material = nullptr;
    eCamera m_camera;
    std::unique_ptr<eCameraBins> m_bins;
};

} // namespace

TEST_F(eHeightmapTest, TypeRecordValidityAndReset)
{
    EXPECT_EQ(cType::GetTypeFromId(85), eHeightmap::Type());
    EXPECT_STREQ(eHeightmap::Type()->GetFriendlyName(), "Heightmap");
    EXPECT_EQ(m_scene.heightmapTemplate->GetInstanceType(), eHeightmap::Type());
    EXPECT_TRUE(m_scene.heightmap->IsValid());
    EXPECT_FLOAT_EQ(m_scene.heightmap->GetRadius(), m_scene.heightmapTemplate->GetRadius());
    EXPECT_EQ(m_scene.heightmap->GetGeomCullFlags(), m_material->GetGeometryCullFlags());
    const eStaticModelColorStream* const colors = m_scene.heightmap->GetColorStream();
    ASSERT_NE(colors, nullptr);
    // 256 tiles × 25 vertices. Tiles do not share vertices, so a tile's colours start at its index
    // × 25.
    ASSERT_EQ(colors->GetCount(), 6400);
    // The top byte numbers the vertex within its tile and the rest is white. Index 26 is vertex 1
    // of tile 1 (26 − 25), and index 24 is the last vertex of tile 0, 0x18.
    EXPECT_EQ(colors->GetColors()[26], 0x01FFFFFFu);
    EXPECT_EQ(colors->GetColors()[24], 0x18FFFFFFu);
    eColor tile[25];
    eHeightmapTemplateData::GetTileColors(tile, 1, 0, m_scene.heightmapTemplate, m_scene.heightmap);
    // Colours fetched for a tile come back with a full top byte: vertex 3 gives 0xFF there, not
    // the 3 that the stream's numbering would put in it.
    EXPECT_EQ(static_cast<uint32_t>(tile[3]), 0xFFFFFFFFu);
    EXPECT_EQ(m_scene.heightmap->GetSurface(255), m_scene.heightmapTemplate->GetTile(255).surface);
    // 256 is one past the last tile and must give an empty handle instead of reading beyond the
    // table.
    EXPECT_EQ(m_scene.heightmap->GetSurface(256), cHandleT<eSurface>());
}

TEST_F(eHeightmapTest, TheStripCoversTheTileAndTheSharedColoursNumberTheirVertices)
{
    const auto& strip = eHeightmapTemplateData::GetTriStripIndicies();
    // Four rows of 10 indices and three joins of 2 make 46. A join repeats the last index of one
    // row and the first of the next, as in 4, 4, 10, 10. Two extra indices keep each row starting
    // at an even position, so the winding does not flip.
    const std::vector<uint16_t> expected {5, 0, 6, 1, 7, 2, 8, 3, 9, 4, 4, 10, 10, 5, 11, 6, 12, 7, 13, 8, 14, 9, 9,
        15, 15, 10, 16, 11, 17, 12, 18, 13, 19, 14, 14, 20, 20, 15, 21, 16, 22, 17, 23, 18, 24, 19};
    EXPECT_EQ(std::vector<uint16_t>(strip.begin(), strip.end()), expected);
    int covering = 0;
    // Every index from the third on closes a triangle, 44 in all. Each of the three joins makes 4
    // with a repeated corner, which cover nothing, leaving 32: two for each of the 16 quads.
    for (size_t i = 2; i < strip.size(); ++i) {
        covering += strip[i] != strip[i - 1] && strip[i] != strip[i - 2] && strip[i - 1] != strip[i - 2] ? 1 : 0;
    }
    EXPECT_EQ(covering, 32);
    const auto& list = eHeightmapTemplateData::GetTrisIndices();
    // The plain list splits the first quad, with corners 0, 1, 5 and 6, along the diagonal from 0
    // to 6.
    EXPECT_EQ((std::vector<uint16_t>(list.begin(), list.begin() + 6)), (std::vector<uint16_t> {0, 5, 6, 6, 1, 0}));
    EXPECT_EQ(eHeightmapTemplateData::GetDefaultColor(26), 0x01FFFFFFu);
    EXPECT_EQ(eHeightmapTemplateData::GetDefaultColor(24), 0x18FFFFFFu);
    ASSERT_NE(eHeightmapTemplateData::GetSharedColorBuffer(), nullptr);
    ASSERT_NE(eHeightmapTemplateData::GetStripIndexBuffer(), nullptr);
}

TEST_F(eHeightmapTest, TheQuadtreeKeepsTheTilesInTheFrustumOnce)
{
    const std::set<int> tiles = Cull(1);
    EXPECT_EQ(tiles, TilesInFrustum());
    // The bounds keep the comparison above meaningful: two empty sets, or a view that takes in the
    // whole grid, would match without testing the culling.
    EXPECT_GT(tiles.size(), 4u);
    EXPECT_LT(tiles.size(), 64u);
    // As many records as distinct tiles means that no tile was recorded twice.
    EXPECT_EQ(m_bins->GetDrawInfoCount(), static_cast<int>(tiles.size()));
    const eDrawInfo& record = m_bins->GetDrawInfo(0);
    EXPECT_EQ(record.material, m_material);
    EXPECT_EQ(record.vertexShader, m_material->GetVertexShader());
    EXPECT_FLOAT_EQ(record.opacity, 0.5f);
    // The same cull id again adds nothing; a new one adds the tiles again.
    EXPECT_TRUE(Cull(1).empty());
    EXPECT_EQ(Cull(2), tiles);
    // Heightmaps off in the render flags.
    const uint32_t flags = eCamera::GetRenderFlags();
    eCamera::SetRenderFlagsOnOff(0, eCamera::kRender_Heightmap);
    EXPECT_TRUE(Cull(3).empty());
    // The render flags are static and this fixture does not restore them, so the test has to. A
    // failed EXPECT does not leave the function, so this line is still reached.
    eCamera::s_nRenderFlags = flags;
}

TEST_F(eHeightmapTest, OverrideMaterialsReplaceTheTilesOwn)
{
    eDynamicLightHeightmapMtl* const light = eDynamicLightHeightmapMtl::New(&m_scene.pool, nullptr);
    m_scene.Register(light);
    eOnePassModelMtl* const model = eOnePassModelMtl::New(&m_scene.pool, nullptr);
    m_scene.Register(model);
    // With no heightmap material among the overrides nothing is drawn; the tiles do not fall back
    // to their own material.
    const cHandleT<eMaterial> none[] = {cHandleT<eMaterial>(model)};
    EXPECT_TRUE(Cull(1, 1, none).empty());
    const cHandleT<eMaterial> both[] = {cHandleT<eMaterial>(model), cHandleT<eMaterial>(light)};
    const std::set<int> tiles = Cull(2, 2, both);
    EXPECT_FALSE(tiles.empty());
    // The tiles under the frustum's box take every one the quadtree takes.
    for (const int tile : TilesInFrustum()) {
        // Checked in one direction only: the box around the frustum may reach tiles that the
        // frustum itself rejects, so the override cull can return more.
        EXPECT_EQ(tiles.count(tile), 1u) << tile;
    }
    for (int i = 0; i < m_bins->GetDrawInfoCount(); ++i) {
        EXPECT_EQ(m_bins->GetDrawInfo(i).material, light);
    }
    // A dynamic-light pass takes only tiles whose own material receives dynamic light.
    EXPECT_TRUE(Cull(3, 2, both, eGeomMtl::kCullReceiveDynamicLight).empty());
    m_material->SetGeometryCullFlag(eGeomMtl::kCullReceiveDynamicLight, true);
    EXPECT_EQ(Cull(4, 2, both, eGeomMtl::kCullReceiveDynamicLight), tiles);
    delete model;
    delete light;
}

// With override materials the tiles come from the frustum's box, held to the grid: a box
// reaching past the integer range takes every tile, one that is not a number none.
TEST_F(eHeightmapTest, OverrideCullsHoldTheFrustumsBoxToTheGrid)
{
    eDynamicLightHeightmapMtl* const light = eDynamicLightHeightmapMtl::New(&m_scene.pool, nullptr);
    m_scene.Register(light);
    const cHandleT<eMaterial> overrides[] = {cHandleT<eMaterial>(light)};
    // A far distance of 1e12 puts the box's corners well beyond what an int holds, about 2.1e9.
    // Converting such a float to int is undefined, so the limit to the grid has to come before the
    // conversion.
    m_camera.SetNearFar(0.05f, 1e12f, 1e12f);
    EXPECT_EQ(Cull(1, 1, overrides).size(), 256u);
    mBasis down;
    down.SetHP(0.0f, -90.0f);
    // A NaN position spreads into the box. NaN compares false with everything, so a plain minimum
    // and maximum cannot be relied on to bring it into the grid.
    m_camera.SetCameraToWorld(mOCS(mVec3(std::numeric_limits<float>::quiet_NaN(), 0, 50), down), true);
    EXPECT_TRUE(Cull(2, 1, overrides).empty());
    delete light;
}

TEST_F(eHeightmapTest, TilesWithoutAHeightmapMaterialAndInvalidHeightmapsAreNotCulled)
{
    m_scene.SetTileMaterial(nullptr);
    EXPECT_TRUE(Cull(1).empty());
    delete m_scene.heightmap;
    delete m_scene.heightmapTemplate;
    // No height file is written under this name, so the template has no heights and the heightmap
    // built from it is invalid. The next cull uses a new id, so its empty result is not that of a
    // repeated one.
    m_scene.BuildTemplate("missing", 65, m_material);
    m_scene.BuildHeightmap();
    EXPECT_FALSE(m_scene.heightmap->IsValid());
    EXPECT_TRUE(Cull(2).empty());
}

TEST_F(eHeightmapTest, ARecordDrawsTheTileItsSubObjectNames)
{
    eDrawInfo record;
    record.material = m_material;
    record.camera = &m_camera;
    record.geom = m_scene.heightmap;
    record.opacity = 1.0f;
    struct Case {
        uint16_t subObject;
        const char* draw; // null: no draw
    };
    // 46 strip indices from index 0, with base vertex 47 × 25 = 1175. The string must outlive the
    // table, which keeps a pointer into it.
    const std::string tile47 = Call("DrawIndexed", {46, 0, 47 * 25});
    // 0x2F is x = 15, y = 2, so 2 × 16 + 15 = 47. 0x100 is 256, the first index past the grid, and
    // the last case is x = 15, y = 16, or 271; neither may draw.
    const Case cases[] = {{0x2F, tile47.c_str()}, {0x100, nullptr}, {0x0F + (16 << 4), nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subObject);
        record.subObject = c.subObject;
        // Drops the calls recorded so far, so the search below sees just those made by Draw.
        m_device.Take();
        const int drawCalls = eVideo::s_nDrawCalls;
        m_scene.heightmap->Draw(record);
        const std::vector<std::string> calls = m_device.Take();
        const auto draw = std::find_if(calls.begin(), calls.end(),
            [](const std::string& call) { return call.rfind("DrawIndexed", 0) == 0; });
        if (c.draw == nullptr) {
            EXPECT_EQ(draw, calls.end());
            EXPECT_EQ(eVideo::s_nDrawCalls, drawCalls);
        } else {
            ASSERT_NE(draw, calls.end());
            EXPECT_EQ(*draw, c.draw);
            EXPECT_EQ(eVideo::s_nDrawCalls, drawCalls + 1);
        }
    }
}

TEST_F(eHeightmapTest, AWrittenHeightmapReadsBackWithItsColours)
{
    // The getter gives a const stream; the test casts that away to change one vertex in place
    // before writing.
    eStaticModelColorStream* const colors = const_cast<eStaticModelColorStream*>(m_scene.heightmap->GetColorStream());
    colors->GetColors()[7] = 0x07203040u;
    m_scene.heightmap->SetLocalToWorld(mOCS(mVec3(5, 6, 7), mBasis::Identity()));
    const std::string path = m_scene.folder.Path("heightmap.bin");
    WriteDataFile(path, [&](cFile& file) { m_scene.heightmap->Write(file); });
    eGeom* read = nullptr;
    // Reading goes into a second instance of the same template, so the values checked below can
    // only have come from the file.
    eGeomTemplate::CreateAndResetInstance(&m_scene.pool, nullptr, m_scene.heightmapTemplate, &read);
    {
        cFile file;
        ASSERT_TRUE(file.Open(path.c_str()));
        ASSERT_TRUE(read->Read(file, &m_scene.pool));
    }
    // Reset comes after Read, as for a loaded object, and must keep the stored colours. With the
    // defaults back, vertex 7 would be 0x07FFFFFF.
    read->Reset(&m_scene.pool, false);
    const auto* const heightmap = static_cast<const eHeightmap*>(read);
    ASSERT_NE(heightmap->GetColorStream(), nullptr);
    EXPECT_EQ(heightmap->GetColorStream()->GetColors()[7], 0x07203040u);
    EXPECT_FLOAT_EQ(heightmap->GetLocalToWorld().origin.y, 6.0f);
    delete read;
}
