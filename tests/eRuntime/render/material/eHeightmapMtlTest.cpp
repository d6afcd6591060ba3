// The heightmap materials: their records, defaults and stored blocks, and what their device
// side writes into the heightmap families' constant blocks on a recording device.

#include "eRuntime/render/material/eDynamicLightHeightmapMtl.h"
#include "eRuntime/render/material/eProjectedHeightmapMtl.h"
#include "eRuntime/render/material/eStandardHeightmapMtl.h"

#include "render/device/DeviceTestSupport.h"
#include "render/material/MaterialTestSupport.h"
#include "render/material/ModelMtlKindsTestSupport.h"
#include "render/material/ModelMtlTestSupport.h"

#include "eRuntime/render/device/eMaterialPrograms.h"
#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/view/eCamera.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "mAlgebra/mOCS.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

class eHeightmapMtlTest : public ::testing::Test {
protected:
    // Makes a material in the fixture's pool and hands it to m_made, so a test may keep the
    // reference until it ends and must not delete it.
    template <class T>
    T& Make()
    {
        T* const material = T::New(&m_pool, nullptr);
        m_made.emplace_back(material);
        return *material;
    }
    // An eHeightmapMtl block of version around material's geometry-material block.
    static void WriteHeightmapBlock(cFile& file, const eHeightmapMtl& material, unsigned int version)
    {
        cWriteBlock block(file, version);
        // The qualified call writes just the eGeomMtl part; a virtual call would write the whole
        // material with its own current versions.
        material.eGeomMtl::Write(file);
        block.Write(0xFFFFFFFFu);
    }

    ModelMtlFiles m_files;
    cDynamicMemPool m_pool {"eHeightmapMtlTest", 64 * 1024, 0};
    // Declared after the pool, so the materials are destroyed first, while the pool they came from
    // still exists.
    std::vector<std::unique_ptr<eMaterial>> m_made;
};

} // namespace

TEST_F(eHeightmapMtlTest, TypeRecordsAndProperties)
{
    ExpectTypeRecord(eHeightmapMtl::Type(),
        {81, "eHeightmapMtl", "Heightmap Material", eGeomMtl::Type(), "Materials", "mtl", 5});
    struct Kind {
        const cType* type;
        unsigned int id;
        const char* friendlyName;
    };
    // Each kind must be found by its id and lead back to the very same record, with eHeightmapMtl
    // as parent and the same folder and flags as the other kinds.
    for (const Kind& kind : {Kind {eStandardHeightmapMtl::Type(), 82, "Standard Heightmap Material"},
             Kind {eDynamicLightHeightmapMtl::Type(), 9, "DynamicLight Heightmap Material"},
             Kind {eProjectedHeightmapMtl::Type(), 95, "Projected Heightmap Material"}}) {
        SCOPED_TRACE(kind.friendlyName);
        EXPECT_EQ(cType::GetTypeFromId(kind.id), kind.type);
        EXPECT_STREQ(kind.type->GetFriendlyName(), kind.friendlyName);
        EXPECT_EQ(kind.type->GetParentType(), eHeightmapMtl::Type());
        EXPECT_FALSE(kind.type->IsAbstract());
        EXPECT_STREQ(kind.type->GetDataDirectory(), "Materials");
        EXPECT_EQ(kind.type->GetFlags(), 5u);
    }
    struct Case {
        const cPropertyGroup* group;
        std::vector<const char*> names;
    };
    for (const Case& c : {Case {eStandardHeightmapMtl::Properties(), {"Flags", "Cull Flags", "Textures", "Diffuse Color"}},
             Case {eDynamicLightHeightmapMtl::Properties(), {"Flags", "Cull Flags", "Blend Mode", "Diffuse Color"}},
             Case {eProjectedHeightmapMtl::Properties(),
                 {"Flags", "Cull Flags", "Blend Mode", "Textures", "Diffuse Color"}}}) {
        EXPECT_STREQ(c.group->GetName(), "General");
        // The parent group is the geometry material's, although the parent type is eHeightmapMtl:
        // the property chain passes that type over.
        EXPECT_EQ(c.group->GetParent(), eGeomMtl::Properties());
        for (const char* name : c.names) {
            EXPECT_NE(c.group->FindProperty(name), nullptr) << name;
        }
    }
    // The standard material offers no blend mode as a property, though code can still set one, as
    // the read test does with SetBlendMode.
    EXPECT_EQ(eStandardHeightmapMtl::Properties()->FindProperty("Blend Mode"), nullptr);
}

TEST_F(eHeightmapMtlTest, DefaultsAndPrograms)
{
    const eStandardHeightmapMtl& standard = Make<eStandardHeightmapMtl>();
    EXPECT_EQ(standard.GetBlendMode(), eMaterial::kBlendNone);
    EXPECT_FALSE(standard.GetGeometryFlag(0xFF));
    EXPECT_EQ(static_cast<uint32_t>(standard.GetDiffuseColor()), 0xFFFFFFFFu);
    EXPECT_EQ(standard.GetVertexShader(), &g_HeightmapVS);
    EXPECT_EQ(standard.GetPixelShader(), &g_HeightmapPS);
    ASSERT_NE(standard.GetMaterialData(), nullptr);
    EXPECT_TRUE(standard.GetMaterialData()->depthWrite);

    // The light material starts additive and without depth writes. The flag and the built data are
    // both checked, because the data is what was derived from the flag.
    const eDynamicLightHeightmapMtl& light = Make<eDynamicLightHeightmapMtl>();
    EXPECT_EQ(light.GetBlendMode(), eMaterial::kBlendAdd);
    EXPECT_TRUE(light.GetGeometryFlag(eGeomMtl::kNoZWrite));
    EXPECT_FALSE(light.GetMaterialData()->depthWrite);
    EXPECT_EQ(light.GetVertexShader(), &g_DynamicLightHeightmapVS);
    EXPECT_EQ(light.GetPixelShader(), &g_DynamicLightHeightmapPS);

    const eProjectedHeightmapMtl& projected = Make<eProjectedHeightmapMtl>();
    EXPECT_EQ(projected.GetBlendMode(), eMaterial::kBlendNone);
    EXPECT_EQ(static_cast<uint32_t>(projected.GetDiffuseColor()), 0xFFFFFFFFu);
    EXPECT_NE(projected.GetMaterialData(), nullptr);
    EXPECT_EQ(projected.GetVertexShader(), &g_ProjectedHeightmapVS);
    EXPECT_EQ(projected.GetPixelShader(), &g_ProjectedHeightmapPS);
}

// The grid has five vertices a side, so entry 6 is the second vertex of the second row, at a
// quarter of the tile both ways. x and y hold the position; z and w the texture coordinates, with
// w running the opposite way to y. The expected z is (1 + 254x) / 256: 1/256 at 0, 64.5/256 at
// 0.25, 128/256 at 0.5 and 255/256 at 1. The expected w is one minus the same expression in y, so
// entry 6 gives 191.5/256.
TEST_F(eHeightmapMtlTest, TheGridInsetsHalfATexelAtTheTileBorder)
{
    const eHeightmapMtl::cGrid& grid = eHeightmapMtl::GetGrid();
    struct Case {
        int entry;
        mVec4 expected;
    };
    for (const Case& c : {Case {0, mVec4(0, 0, 1 / 256.0f, 255 / 256.0f)}, Case {24, mVec4(1, 1, 255 / 256.0f, 1 / 256.0f)},
             Case {12, mVec4(0.5f, 0.5f, 0.5f, 0.5f)}, Case {6, mVec4(0.25f, 0.25f, 64.5f / 256.0f, 191.5f / 256.0f)}}) {
        SCOPED_TRACE(c.entry);
        const mVec4& entry = grid[static_cast<size_t>(c.entry)];
        EXPECT_FLOAT_EQ(entry.x, c.expected.x);
        EXPECT_FLOAT_EQ(entry.y, c.expected.y);
        EXPECT_FLOAT_EQ(entry.z, c.expected.z);
        EXPECT_FLOAT_EQ(entry.w, c.expected.w);
    }
}

TEST_F(eHeightmapMtlTest, ReadMaterialsHoldWhatTheFileHolds)
{
    const std::unique_ptr<tTestTexture> ownTexture(tTestTexture::New(&m_pool, nullptr));
    tTestTexture* const texture = ownTexture.get();
    // The texture needs a GUID and a place in cManager so that a handle read back from the file
    // can lead to this same object.
    texture->SetGUID(cGUID(0x7E0, 1));
    ASSERT_TRUE(cManager::Add(texture));
    eStandardHeightmapMtl& source = Make<eStandardHeightmapMtl>();
    // The colour and blend mode set here differ from the defaults, so a read that left the new
    // material untouched would fail the checks below.
    source.SetTexture(eStandardHeightmapMtl::kDiffuse, cHandleT<eTexture>(texture));
    source.SetDiffuseColor(eColor(0x80402010u));
    source.SetBlendMode(eMaterial::kBlendTransparent);
    eStandardHeightmapMtl& read = Make<eStandardHeightmapMtl>();
    ASSERT_TRUE(m_files.ReadInto(read, source, &m_pool));
    EXPECT_EQ(read.GetTexture(eStandardHeightmapMtl::kDiffuse).Get(), texture);
    EXPECT_EQ(static_cast<uint32_t>(read.GetDiffuseColor()), 0x80402010u);
    EXPECT_EQ(read.GetBlendMode(), eMaterial::kBlendTransparent);

    eDynamicLightHeightmapMtl& lightSource = Make<eDynamicLightHeightmapMtl>();
    lightSource.SetDiffuseColor(eColor(0xFF00FF00u));
    // A new light material blends additively, so subtract can only come from the file.
    lightSource.SetBlendMode(eMaterial::kBlendSubtract);
    eDynamicLightHeightmapMtl& lightRead = Make<eDynamicLightHeightmapMtl>();
    ASSERT_TRUE(m_files.ReadInto(lightRead, lightSource, &m_pool));
    EXPECT_EQ(static_cast<uint32_t>(lightRead.GetDiffuseColor()), 0xFF00FF00u);
    EXPECT_EQ(lightRead.GetBlendMode(), eMaterial::kBlendSubtract);

    // The pc chunk marks a material stored as undrawable drawable again.
    eProjectedHeightmapMtl& projectedSource = Make<eProjectedHeightmapMtl>();
    // Only the clip slot is filled. The diffuse slot must come back empty, which would show up two
    // slots read in the wrong order.
    projectedSource.SetTexture(eProjectedHeightmapMtl::kClip, cHandleT<eTexture>(texture));
    projectedSource.SetDiffuseColor(eColor(0x40FF8000u));
    projectedSource.SetBlendMode(eMaterial::kBlendTransparent);
    // Two flags are stored but one is expected back: the disabled flag is cleared by the read,
    // while kNoZWrite survives it.
    projectedSource.SetGeometryFlag(eGeomMtl::kFlag_Disabled | eGeomMtl::kNoZWrite, true);
    eProjectedHeightmapMtl& projectedRead = Make<eProjectedHeightmapMtl>();
    ASSERT_TRUE(m_files.ReadInto(projectedRead, projectedSource, &m_pool));
    EXPECT_EQ(projectedRead.GetTexture(eProjectedHeightmapMtl::kDiffuse).Get(), nullptr);
    EXPECT_EQ(projectedRead.GetTexture(eProjectedHeightmapMtl::kClip).Get(), texture);
    EXPECT_EQ(static_cast<uint32_t>(projectedRead.GetDiffuseColor()), 0x40FF8000u);
    EXPECT_EQ(projectedRead.GetBlendMode(), eMaterial::kBlendTransparent);
    EXPECT_TRUE(projectedRead.GetGeometryFlag(eGeomMtl::kNoZWrite));
    EXPECT_FALSE(projectedRead.GetGeometryFlag(eGeomMtl::kFlag_Disabled));
    // The built data has to agree with the flag that was just read.
    EXPECT_FALSE(projectedRead.GetMaterialData()->depthWrite);

    // The qualified call runs cBase's own Copy, which returns the base type, hence the cast. The
    // copy is not in m_made, so the test deletes it itself.
    auto* const copy = static_cast<eStandardHeightmapMtl*>(source.cBase::Copy(&m_pool, nullptr));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(static_cast<uint32_t>(copy->GetDiffuseColor()), 0x80402010u);
    EXPECT_EQ(copy->GetPixelShader(), &g_HeightmapPS);
    delete copy;
    // The texture leaves the manager before ownTexture deletes it at the end of the scope;
    // otherwise the manager would still list a destroyed object.
    cManager::Remove(texture);
}

TEST_F(eHeightmapMtlTest, OtherVersionsAreSkippedAndKeepTheBuiltData)
{
    // The capture has to exist before the first read, because the last check of this test looks
    // for a message logged on the way.
    const LogCapture log;
    eStandardHeightmapMtl& standard = Make<eStandardHeightmapMtl>();
    struct Case {
        unsigned int version;
        unsigned int heightmapVersion;
    };
    // Each pair departs from version 2 around heightmap version 1 in one place only, above or
    // below, so a refusal can be laid to that one number.
    for (const Case c : {Case {1, 1}, Case {3, 1}, Case {2, 2}, Case {2, 0}}) {
        // The two versions become two digits: 31 is version 3 around heightmap version 1.
        SCOPED_TRACE(c.version * 10 + c.heightmapVersion);
        EXPECT_FALSE(m_files.ReadWritten(standard,
            [&](cFile& file) {
                // This block stays open until the lambda returns, so the heightmap block, the
                // handle and the platform chunk all lie inside it.
                cWriteBlock block(file, c.version);
                WriteHeightmapBlock(file, standard, c.heightmapVersion);
                // An empty handle fills the place of the one texture this material stores.
                cHandle().Write(block);
                eWriteEmptyPlatformChunk(file);
            },
            &m_pool));
        // The same material goes through every case, so a refused read must leave it with built
        // data and its shader each time.
        EXPECT_NE(standard.GetMaterialData(), nullptr);
        EXPECT_EQ(standard.GetPixelShader(), &g_HeightmapPS);
    }
    eDynamicLightHeightmapMtl& light = Make<eDynamicLightHeightmapMtl>();
    for (const Case c : {Case {2, 1}, Case {1, 2}}) {
        EXPECT_FALSE(m_files.ReadWritten(light,
            [&](cFile& file) {
                // The light material stores no texture, so no handle follows its heightmap block.
                const cWriteBlock block(file, c.version);
                WriteHeightmapBlock(file, light, c.heightmapVersion);
                eWriteEmptyPlatformChunk(file);
            },
            &m_pool));
    }
    // Its own block, the heightmap block and the platform chunk are each refused.
    eProjectedHeightmapMtl& projected = Make<eProjectedHeightmapMtl>();
    // The extra member lets a file have matching versions and still be refused, because its
    // platform chunk is left out.
    struct ProjectedCase {
        unsigned int version;
        unsigned int heightmapVersion;
        bool platformChunk;
    };
    for (const ProjectedCase c : {ProjectedCase {2, 1, true}, ProjectedCase {0, 1, true}, ProjectedCase {1, 2, true},
             ProjectedCase {1, 1, false}}) {
        SCOPED_TRACE(c.version * 10 + c.heightmapVersion);
        EXPECT_FALSE(m_files.ReadWritten(projected,
            [&](cFile& file) {
                cWriteBlock block(file, c.version);
                WriteHeightmapBlock(file, projected, c.heightmapVersion);
                // Two empty handles, for the diffuse and the clip slot.
                cHandle().Write(block);
                cHandle().Write(block);
                if (c.platformChunk) {
                    eWriteEmptyPlatformChunk(file);
                }
            },
            &m_pool));
        EXPECT_EQ(projected.GetPixelShader(), &g_ProjectedHeightmapPS);
    }
    // The message belongs to the first projected case, the one whose own block has version 2.
    EXPECT_TRUE(log.Contains("eProjectedHeightmapMtl: skipped a block of version 2"));
}

namespace {

class eHeightmapMtlConstantsTest : public ::testing::Test {
protected:
    // Brings up the registered video side on the recording device, then clears the states and the
    // constant blocks so that a test finds only rows it caused itself. The camera stands away from
    // the origin with unrotated axes.
    void SetUp() override
    {
        ASSERT_TRUE(eVideo::InitializeRegistered());
        eVideoPlatform::ResetStates();
        eMaterial::BeginRender();
        eShaderConstantBlock::ZeroAll();
        m_camera.SetCameraToWorld(mOCS(mVec3(1, 2, 3), mBasis::Identity()), true);
    }
    void TearDown() override
    {
        eMaterial::BeginRender();
        eVideoPlatform::ClearTextures();
        eVideo::UninitializeRegistered();
        // The capability flags are static and would outlast the fixture, so the value saved at
        // construction is put back last.
        eVideoPlatform::s_nCapFlags = m_savedCaps;
    }
    // As in the fixture above, the fixture owns the material. It is destroyed with the fixture's
    // members, which happens after TearDown has run.
    template <class T>
    T& Make()
    {
        T* const material = T::New(&m_pool, nullptr);
        m_materials.emplace_back(material);
        return *material;
    }
    // Draws one tile with fixed surroundings: the transform moves it by 5 along y, the height
    // scale is 0.5 and the opacity 0.75. The expected rows in the tests below rest on these
    // numbers. Offset and size end up in the placement row, and flags says which dynamic parts to
    // write.
    void Tile(const eHeightmapMtl& material, const mVec3& offset, float size, unsigned int flags)
    {
        material.ApplyDynamic(m_camera, nullptr, mOCS(mVec3(0, 5, 0), mBasis::Identity()), 0.5f, 0.75f, offset, size,
            0, nullptr, flags);
    }
    // Where the heightmap programs put grid vertex k of a tile with height word h.
    static mVec3 Placed(const eShaderConstantBlock& block, uint32_t grid, uint32_t placement, int k, float h)
    {
        // The cast is only there to call GetRow; the rows are read and never changed here.
        auto& rows = const_cast<eShaderConstantBlock&>(block);
        const float* const entry = rows.GetRow(grid + static_cast<uint32_t>(k));
        const float* const p = rows.GetRow(placement);
        // The placement row holds the tile offset in its first two values, then the spacing that
        // scales the grid position, then the height scale.
        return mVec3(entry[0] * p[2] + p[0], entry[1] * p[2] + p[1], h * p[3]);
    }

    RecordingDevice m_device;
    // The exchange sets the shader capabilities and keeps the old flags in one step. As a member
    // initializer it runs before SetUp, so the capabilities are already there when the video side
    // is initialized.
    const uint32_t m_savedCaps = std::exchange(eVideoPlatform::s_nCapFlags,
        eVideoPlatform::kCapVertexShaders | eVideoPlatform::kCapPixelShaders);
    cDynamicMemPool m_pool {"eHeightmapMtlConstantsTest", 64 * 1024, 0};
    eCamera m_camera;
    std::vector<std::unique_ptr<eMaterial>> m_materials;
};

} // namespace

// The grid and the placement reach the programs: without them every vertex of every tile
// would land on the tile origin.
TEST_F(eHeightmapMtlConstantsTest, AppliedTilesPlaceTheirGridVertices)
{
    struct Case {
        const char* name;
        eHeightmapMtl* material;
        eShaderConstantBlock* block;
        uint32_t grid;
        uint32_t placement;
    };
    // The table keeps plain pointers. They stay valid while m_materials grows, since the vector
    // moves its owning pointers and not the materials.
    const Case cases[] = {
        {"standard", &Make<eStandardHeightmapMtl>(), &g_HeightmapVertexConstants, kHeightmapVertexLayout.Row("vertXY"),
            kHeightmapVertexLayout.Row("offsetSpacingScale")},
        {"dynamic light", &Make<eDynamicLightHeightmapMtl>(), &g_DynamicLightHeightmapVertexConstants,
            kDynamicLightHeightmapVertexLayout.Row("vertXY"), kDynamicLightHeightmapVertexLayout.Row("offsetSpacingScale")},
        {"projected", &Make<eProjectedHeightmapMtl>(), &g_ProjectedHeightmapVertexConstants,
            kProjectedHeightmapVertexLayout.Row("vertXY"), kProjectedHeightmapVertexLayout.Row("offsetSpacingScale")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each kind, so that no row left by the previous one can satisfy the checks.
        eShaderConstantBlock::ZeroAll();
        c.material->ApplyStatic(&m_camera, nullptr);
        Tile(*c.material, mVec3(-64, 32, 0), 16, eHeightmapMtl::kDynamic_Transforms);
        // Vertex 6 lies at 0.25 both ways: 0.25 * 16 - 64 = -60 and 0.25 * 16 + 32 = 36. The
        // height word 100 times the scale 0.5 gives 50.
        const mVec3 vertex = Placed(*c.block, c.grid, c.placement, 6, 100);
        EXPECT_FLOAT_EQ(vertex.x, -60.0f);
        EXPECT_FLOAT_EQ(vertex.y, 36.0f);
        EXPECT_FLOAT_EQ(vertex.z, 50.0f);
        // Vertex 24 is the far corner at 1 both ways, one whole tile size from the offset: 16 - 64
        // = -48 and 16 + 32 = 48.
        const mVec3 last = Placed(*c.block, c.grid, c.placement, 24, 0);
        EXPECT_FLOAT_EQ(last.x, -48.0f);
        EXPECT_FLOAT_EQ(last.y, 48.0f);
    }
}

TEST_F(eHeightmapMtlConstantsTest, TheStandardMaterialWritesAnIdentityTextureMatrixAndItsColour)
{
    eStandardHeightmapMtl& material = Make<eStandardHeightmapMtl>();
    material.ApplyStatic(&m_camera, nullptr);
    Tile(material, mVec3(0, 0, 0), 16, eHeightmapMtl::kDynamic_Transforms);
    ExpectRows(g_HeightmapVertexConstants, kHeightmapVertexLayout.Row("texMatrix0"), {{1, 0, 0, 0}, {0, 1, 0, 0}});
    // The default diffuse colour is opaque white, so the alpha is the tile's opacity alone: 1 *
    // 0.75.
    ExpectRows(g_HeightmapVertexConstants, kHeightmapVertexLayout.Row("materialColor"), {{1, 1, 1, 0.75f}});
}

TEST_F(eHeightmapMtlConstantsTest, WithoutTheTransformBitTheLastTransformsStay)
{
    eStandardHeightmapMtl& material = Make<eStandardHeightmapMtl>();
    material.ApplyStatic(&m_camera, nullptr);
    Tile(material, mVec3(0, 0, 0), 16, eHeightmapMtl::kDynamic_Transforms);
    const uint32_t transform = kHeightmapVertexLayout.Row("localToProjection");
    // The rows are copied out because GetRow points into the block itself, and comparing the block
    // with its own memory would prove nothing.
    std::vector<Row> first;
    for (uint32_t i = 0; i < 4; ++i) {
        const float* const row = g_HeightmapVertexConstants.GetRow(transform + i);
        first.push_back({row[0], row[1], row[2], row[3]});
    }
    // The camera moves from x = 1 to x = 40, so transforms written again by the next tile would
    // differ from the saved rows.
    m_camera.SetCameraToWorld(mOCS(mVec3(40, 2, 3), mBasis::Identity()), true);
    Tile(material, mVec3(16, 0, 0), 16, 0);
    ExpectRows(g_HeightmapVertexConstants, transform, first);
    // The placement is written even without the transform bit: offset 16 and 0, spacing 16, height
    // scale 0.5. Without that, tiles sharing a transform would all land in one spot.
    ExpectRows(g_HeightmapVertexConstants, kHeightmapVertexLayout.Row("offsetSpacingScale"), {{16, 0, 16, 0.5f}});

    // The light moves with every draw, so its material writes the transforms always.
    eDynamicLightHeightmapMtl& light = Make<eDynamicLightHeightmapMtl>();
    light.SetDiffuseColor(eColor(0x80FF0000u));
    light.ApplyStatic(&m_camera, nullptr);
    Tile(light, mVec3(16, 0, 0), 16, 0);
    const float* const row = g_DynamicLightHeightmapVertexConstants.GetRow(
        kDynamicLightHeightmapVertexLayout.Row("localToProjection"));
    // SetUp zeroed this block, so a sum other than zero means that the draw with no flags wrote
    // the row.
    EXPECT_NE(row[0] + row[1] + row[2] + row[3], 0.0f);
    // The colour word holds alpha, red, green and blue from the top byte down: 0x80 is 128 / 255,
    // and times the opacity 0.75 this gives about 0.376.
    ExpectRows(g_DynamicLightHeightmapVertexConstants, kDynamicLightHeightmapVertexLayout.Row("materialColor"),
        {{1, 0, 0, 128 / 255.0f * 0.75f}});
}

// The projection of the redraw in progress reaches the program row by row (row i the
// matrix's column i) with its third row cleared, and the diffuse colour carries the
// opacity in its alpha.
TEST_F(eHeightmapMtlConstantsTest, TheProjectedMaterialWritesTheProjectionAndItsColour)
{
    mMatrix4 projection;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            // Every element gets its own value, so a swapped row or column shows. Column 0 holds
            // 1, 11, 21 and 31, which is the first row expected below; column 2 would be 3, 13, 23
            // and 33 but arrives as zeros.
            projection[row][column] = static_cast<float>(10 * row + column + 1);
        }
    }
    // The projection is static state of eProjectedModelMtl that the heightmap material reads too.
    // It is saved here and restored at the end so that later tests do not inherit it.
    const mMatrix4 saved = eProjectedModelMtl::GetTextureProjection();
    eProjectedModelMtl::SetTextureProjection(projection);
    eProjectedHeightmapMtl& material = Make<eProjectedHeightmapMtl>();
    material.SetDiffuseColor(eColor(0x80FF0000u));
    material.ApplyStatic(&m_camera, nullptr);
    // No flags are passed, so the projection and the colour must be written without the transform
    // bit.
    Tile(material, mVec3(0, 0, 0), 16, 0);
    ExpectRows(g_ProjectedHeightmapVertexConstants, kProjectedHeightmapVertexLayout.Row("texMatrix0"),
        {{1, 11, 21, 31}, {2, 12, 22, 32}, {0, 0, 0, 0}, {4, 14, 24, 34}});
    ExpectRows(g_ProjectedHeightmapVertexConstants, kProjectedHeightmapVertexLayout.Row("materialColor"),
        {{1, 0, 0, 128 / 255.0f * 0.75f}});
    eProjectedModelMtl::SetTextureProjection(saved);
}
