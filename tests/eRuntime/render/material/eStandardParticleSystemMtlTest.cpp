/*
 * Checks the standard particle material through its whole life: defaults, edits through property
 * records, static and dynamic apply, storing, reading and copying. Fields set on the material
 * reach the device by way of its eMaterialData, so the tests change a field, have that data
 * rebuilt and then look at the data or at the device state after an apply. The device
 * descriptions, current textures and shader constant blocks are global, which is why tests clear
 * the last material, drain the recorded calls or unbind textures between steps. Two materials from
 * one pool serve as source and target for the read and copy tests.
 */
#include "eRuntime/render/material/eStandardParticleSystemMtl.h"

#include "render/material/MaterialApplyTestSupport.h"
#include "render/material/MaterialTestSupport.h"

#include "support/DataFileTestSupport.h"
#include "support/EnumTestSupport.h"

#include "eRuntime/render/device/eMaterialData.h"
#include "eRuntime/render/device/eMaterialPrograms.h"
#include "eRuntime/render/device/ePixelShader.h"
#include "eRuntime/render/device/eVertexShader.h"
#include "eRuntime/view/eCamera.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "mAlgebra/mOCS.h"
#include "osGpu/osGpuBuffer.h"
#include "osGpu/osGpuTypes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using ::testing::Contains;
using ::testing::StartsWith;

// Particle materials applied on a recording device from default states, and stored.
class eStandardParticleSystemMtlTest : public MaterialApplyTest {
protected:
    void TearDown() override
    {
        // Both materials go before the pool member does. CopyOwnsItsDeviceData deletes m_read
        // itself and leaves null behind, which delete accepts.
        delete m_read;
        delete m_material;
        MaterialApplyTest::TearDown();
    }

    // The standard block of version around a particle block of particleVersion: the
    // geometry material as the material under test has it, colour 0x80FF0000, no texture
    // and an empty platform chunk.
    void WriteBlocks(cFile& file, unsigned int version, unsigned int particleVersion) const
    {
        // The inner braces end the particle block before the texture index is written, so that
        // index and the platform chunk belong to the outer block. Moving them inside would change
        // the nesting that StoredFormIsExactAndRoundTrips compares byte for byte.
        cWriteBlock block(file, version);
        {
            cWriteBlock particle(file, particleVersion);
            // The qualified call runs the geometry level's Write alone, not the override of the
            // particle material. Flags and cull mode therefore come from m_material as it stands,
            // and a test has to set them before calling this.
            m_material->eGeomMtl::Write(file);
            particle.Write(0x80FF0000u);
        }
        block.Write(-1); // the texture: none
        eWriteEmptyPlatformChunk(file);
    }

    // Stores whatever the callback writes and has m_read read it back, so the same path serves a
    // real material and hand-made blocks. The file name is fixed, and m_read keeps its state from
    // one call to the next within a test.
    template <class Write>
    bool ReadFrom(Write&& write)
    {
        return WriteThenReadInOuterBlock(m_folder.Path("particle.mtl"), write,
                                         [&](cFile& file) { return m_read->Read(file, nullptr); });
    }

    // Copies the four floats of one row, so the result stays as it was even if a later apply
    // rewrites the block.
    static std::vector<float> Row(eShaderConstantBlock& block, uint32_t row)
    {
        const float* const values = block.GetRow(row);
        return {values, values + 4};
    }

    TemporaryDataFolder m_folder;
    // The pool stands before both materials because members are initialised in order of
    // declaration and New allocates from it.
    cDynamicMemPool m_pool {"eStandardParticleSystemMtlTest", 64 * 1024, 0};
    eStandardParticleSystemMtl* m_material = eStandardParticleSystemMtl::New(&m_pool, nullptr);
    eStandardParticleSystemMtl* m_read = eStandardParticleSystemMtl::New(&m_pool, nullptr);
};

} // namespace

TEST_F(eStandardParticleSystemMtlTest, TypesDefaultsAndProgramsOfTheParticleMaterial)
{
    ExpectTypeRecord(eParticleSystemMtl::Type(),
        {50, "eParticleSystemMtl", "Particle System Material", eGeomMtl::Type(), "Materials", "mtl", 5});
    const cType* const standard = eStandardParticleSystemMtl::Type();
    EXPECT_EQ(cType::GetTypeFromId(51), standard);
    EXPECT_STREQ(standard->GetName(), "eStandardParticleSystemMtl");
    EXPECT_STREQ(standard->GetFriendlyName(), "Standard Particle System Material");
    EXPECT_EQ(standard->GetParentType(), eParticleSystemMtl::Type());
    EXPECT_FALSE(standard->IsAbstract());
    EXPECT_STREQ(standard->GetDataDirectory(), "Materials");
    EXPECT_STREQ(standard->GetFileExtension(), "mtl");

    EXPECT_EQ(static_cast<uint32_t>(m_material->GetDiffuseColor()), 0xFFFFFFFFu);
    EXPECT_TRUE(m_material->GetGeometryFlag(eGeomMtl::kNoZWrite));
    // The mask takes the low seven bits without kNoZWrite, so one call covers the other flags in
    // that range.
    EXPECT_FALSE(m_material->GetGeometryFlag(~eGeomMtl::kNoZWrite & 0x7F));
    EXPECT_EQ(m_material->GetGeometryCullFlags(), eGeomMtl::kCullNormal);
    EXPECT_EQ(m_material->GetCullMode(), eGeomMtl::kCullDefault);
    EXPECT_EQ(m_material->GetLayer(), eGeomMtl::kLayerNormal);
    EXPECT_EQ(m_material->GetBlendMode(), eMaterial::kBlendNone);
    EXPECT_EQ(m_material->GetVertexShader(), &g_ParticleSystemVS);
    EXPECT_EQ(m_material->GetPixelShader(), &g_ParticleSystemPS);
    const eMaterialData* const data = m_material->GetMaterialData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->depthTest);
    // Follows from the default flag kNoZWrite: particles are tested against the depth buffer but
    // leave it unchanged.
    EXPECT_FALSE(data->depthWrite);
    EXPECT_FALSE(data->alphaTest);
    EXPECT_EQ(data->depthFunc, osGpuComparison::LessEqual);
    // A row is four floats or 16 bytes, so the vertex block has six rows and the pixel block one.
    // The memcmp in ApplyDynamicUploadsTheScaledFrameAndTheColour relies on the 96.
    EXPECT_EQ(kParticleSystemVertexLayout.GetSize(), 96u);
    EXPECT_EQ(kParticleSystemPixelLayout.GetSize(), 16u);
}

TEST_F(eStandardParticleSystemMtlTest, PropertyRecordsEditTheFieldsAndRebuildTheData)
{
    const cPropertyGroup* const general = eStandardParticleSystemMtl::Properties();
    EXPECT_STREQ(general->GetName(), "General");
    EXPECT_EQ(general->GetParent(), eGeomMtl::Properties());
    struct Record {
        const char* name;
        cPropertyKind kind;
        const char* description;
        const cEnum* table;
    };
    // A null description is an expectation too: EXPECT_STREQ takes two nulls as equal but fails
    // for null against a text. The tables are compared by pointer, so a record must use the very
    // table that cGetEnum returns.
    const Record records[] = {
        {"Flags", cPropertyKind_Bool, nullptr, cGetEnum(eGeomMtl::eGeomMtlFlags {})},
        {"Cull Flags", cPropertyKind_Bool, nullptr, cGetEnum(eGeomMtl::eGeomCullFlags {})},
        {"Blend Mode", cPropertyKind_Enum, "Selects the operation to use for final blending.",
            cGetEnum(eMaterial::eBlendMode {})},
        {"Diffuse Color", cPropertyKind_Color, "Diffuse color of the material", nullptr},
        {"Textures", ePropertyKind_Texture, "Textures used by this material.",
            cGetEnum(eStandardParticleSystemMtl::eTextures {})},
    };
    for (const Record& r : records) {
        SCOPED_TRACE(r.name);
        const cPropertyDesc* const desc = general->FindProperty(r.name);
        ASSERT_NE(desc, nullptr);
        EXPECT_EQ(desc->GetKind(), r.kind);
        EXPECT_STREQ(desc->GetDescription(), r.description);
        EXPECT_EQ(desc->GetEnum(), r.table);
    }
    const cEnum* const textures = cGetEnum(eStandardParticleSystemMtl::eTextures {});
    EXPECT_STREQ(textures->GetName(), "Textures");
    EXPECT_EQ(EntriesOf(textures),
        (std::vector<EnumEntry> {{"Diffuse", "Diffuse Texture that is applied to the material", 0}}));

    // Adding No Z-Test through the record turns the depth test off at the next apply.
    m_material->ApplyStatic(nullptr, nullptr);
    EXPECT_TRUE(eVideoPlatform::s_pDepthStencilDesc.depthEnable);
    const cPropertyDesc* const flags = general->FindProperty("Flags");
    EXPECT_TRUE(flags->SetValue(*m_material, true, eGeomMtl::kNoZTest));
    flags->NotifyChanged(*m_material);
    // The same material is applied twice in a row, so the memory of the last one is cleared for
    // the second apply to set its states afresh.
    eMaterial::ClearLastMaterial();
    m_material->ApplyStatic(nullptr, nullptr);
    EXPECT_FALSE(eVideoPlatform::s_pDepthStencilDesc.depthEnable);

    const cPropertyDesc* const blend = general->FindProperty("Blend Mode");
    EXPECT_TRUE(blend->SetValue(*m_material, int32_t {eMaterial::kBlendAdd}));
    blend->NotifyChanged(*m_material);
    // The test makes no CreateData call of its own here; the new factor has to arrive through
    // SetValue and NotifyChanged.
    EXPECT_EQ(m_material->GetMaterialData()->destBlend, osGpuBlend::One);
}

// None blends exactly like Transparent; the draw step sets the same blend as the apply.
TEST_F(eStandardParticleSystemMtlTest, EachBlendModeSetsItsBlendAtApplyAndDraw)
{
    struct Case {
        eMaterial::eBlendMode mode;
        osGpuBlend dest;
        osGpuBlendOp op;
    };
    // With the source factor SrcAlpha, Add over One gives target + source × alpha, and RevSubtract
    // over One gives target − source × alpha.
    const Case cases[] = {
        {eMaterial::kBlendNone, osGpuBlend::InvSrcAlpha, osGpuBlendOp::Add},
        {eMaterial::kBlendTransparent, osGpuBlend::InvSrcAlpha, osGpuBlendOp::Add},
        {eMaterial::kBlendAdd, osGpuBlend::One, osGpuBlendOp::Add},
        {eMaterial::kBlendSubtract, osGpuBlend::One, osGpuBlendOp::RevSubtract},
    };
    const eCamera camera;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        m_material->SetBlendMode(c.mode);
        // The blend factors are kept in the device data, so it is built again from the new mode
        // before the apply.
        m_material->CreateData();
        eMaterial::ClearLastMaterial();
        m_material->ApplyStatic(&camera, nullptr);
        // A reference to the live description, not a copy, so the last check of the loop sees what
        // ApplyDynamic wrote.
        const osGpuBlendDesc& blend = eVideoPlatform::s_pBlendDesc;
        EXPECT_EQ(blend.srcBlend, osGpuBlend::SrcAlpha);
        EXPECT_EQ(blend.destBlend, c.dest);
        EXPECT_EQ(blend.blendOp, c.op);
        // None of the cases expects Zero, so the check after ApplyDynamic can pass only if that
        // call sets the blend itself.
        eVideoPlatform::s_pBlendDesc.destBlend = osGpuBlend::Zero;
        m_material->ApplyDynamic(camera, mOCS::Identity(), 1.0f, 1.0f);
        EXPECT_EQ(blend.destBlend, c.dest);
    }
}

// The pixel program, culling and the diffuse texture; a material without one leaves no
// device texture at stage 0 (not the null texture), and the second slot is never bound.
TEST_F(eStandardParticleSystemMtlTest, ApplyBindsThePixelProgramCullingAndOnlyTheDiffuseTexture)
{
    tTestTexture diffuse {nullptr};
    tTestTexture second {nullptr};
    ASSERT_TRUE(cManager::Add(&diffuse));
    ASSERT_TRUE(cManager::Add(&second));
    m_material->SetTexture(eStandardParticleSystemMtl::kDiffuse, &diffuse);
    // Fills the second slot on purpose: its texture must record no stage when the material is
    // applied.
    m_material->SetTexture(1, &second);
    m_material->ApplyStatic(nullptr, nullptr);
    EXPECT_EQ(ePixelShader::s_pCurrentPixelShader, &g_ParticleSystemPS);
    EXPECT_EQ(diffuse.appliedStages, std::vector<int> {0});
    EXPECT_TRUE(second.appliedStages.empty());
    EXPECT_EQ(eVideoPlatform::s_pCurTexture[0], &diffuse);
    EXPECT_EQ(eVideoPlatform::s_pRasterizerDesc.cullMode, osGpuCull::Back);

    m_read->SetCullMode(eGeomMtl::kCullTwoSided);
    // Take hands over the recorded calls and empties the record, so what is matched below comes
    // from the apply of m_read alone.
    m_device.Take();
    m_read->ApplyStatic(nullptr, nullptr);
    EXPECT_EQ(eVideoPlatform::s_pCurTexture[0], nullptr);
    EXPECT_TRUE(eVideoPlatform::s_bNoTexture[0]);
    // First slot 0, one view, and 0 where a bound texture would have its id.
    EXPECT_THAT(m_device.Take(), Contains(Call("PSSetShaderResources", {0, 1, 0})));
    EXPECT_EQ(eVideoPlatform::s_pRasterizerDesc.cullMode, osGpuCull::None);
    // Another material that asks for no texture gets the null texture bound again.
    eMaterial::ApplyTexture(0, nullptr, nullptr, nullptr);
    EXPECT_THAT(m_device.Take(), Contains(StartsWith("PSSetShaderResources 0 1 ")));

    // The two textures are locals of this test. The device and the material have to let go of
    // them, and the manager has to forget them, before they go out of scope.
    eMaterial::BeginRender();
    eVideoPlatform::ClearTextures();
    m_material->SetTexture(eStandardParticleSystemMtl::kDiffuse, {});
    m_material->SetTexture(1, {});
    cManager::Remove(&second);
    cManager::Remove(&diffuse);
}

// The rows take a local point through the scaled frame and the camera to clip space; the
// colour's alpha 128 reaches the program as 128/255 at opacity 1; both blocks go up.
TEST_F(eStandardParticleSystemMtlTest, ApplyDynamicUploadsTheScaledFrameAndTheColour)
{
    m_material->SetDiffuseColor(eColor(128, 255, 0, 51));
    eCamera camera;
    mOCS cameraFrame = mOCS::Identity();
    cameraFrame.origin = mVec3(0.0f, -20.0f, 1.0f);
    camera.SetCameraToWorld(cameraFrame, true);
    mOCS frame = mOCS::Identity();
    frame.origin = mVec3(1.0f, 2.0f, 3.0f);
    // Drops the calls made so far, so the buffer bindings found later belong to ApplyDynamic.
    m_device.Take();
    m_material->ApplyDynamic(camera, frame, 2.0f, 1.0f);

    mVec4 expected;
    // The local point (1, 0, 0) becomes (2, 0, 0) at scale 2 and (3, 2, 3) after the frame's
    // origin is added.
    camera.GetWorldToProjection().Xform(mVec3(3.0f, 2.0f, 3.0f), &expected);
    const uint32_t first = kParticleSystemVertexLayout.Row("localToProjection");
    for (uint32_t i = 0; i < 4; ++i) {
        const std::vector<float> row = Row(g_ParticleSystemVertexConstants, first + i);
        // The dot product of the row with (1, 0, 0, 1) comes down to its first and last elements;
        // the second and third columns are not looked at.
        EXPECT_NEAR(row[0] + row[3], (&expected.x)[i], 1e-4f) << i;
    }
    const std::vector<float> colour =
        Row(g_ParticleSystemVertexConstants, kParticleSystemVertexLayout.Row("materialColor"));
    // In the order red, green, blue, alpha, while eColor above takes alpha first.
    const float expectedColour[4] = {1.0f, 0.0f, 51.0f / 255.0f, 128.0f / 255.0f};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(colour[i], expectedColour[i]) << i;
    }

    const osGpuBuffer* const vertex = g_ParticleSystemVS.GetConstantBuffer();
    const osGpuBuffer* const pixel = g_ParticleSystemPS.GetConstantBuffer();
    ASSERT_NE(vertex, nullptr);
    ASSERT_NE(pixel, nullptr);
    // Taken once and kept, since a second Take would find the record already emptied and both
    // bindings are looked up in it.
    const std::vector<std::string> records = m_device.Take();
    EXPECT_THAT(records, Contains(Call("VSSetConstantBuffers", {0, vertex->GetId()})));
    EXPECT_THAT(records, Contains(Call("PSSetConstantBuffers", {0, pixel->GetId()})));
    // The bytes in the device buffer equal the block in memory, so the upload came after the rows
    // and the colour were written.
    EXPECT_EQ(std::memcmp(vertex->GetCopy(), g_ParticleSystemVertexConstants.GetData(), 96), 0);
}

TEST_F(eStandardParticleSystemMtlTest, StoredFormIsExactAndRoundTrips)
{
    // The colour matches the constant in WriteBlocks. Flag and cull mode are free to choose,
    // because WriteBlocks takes the geometry part from this same material.
    m_material->SetDiffuseColor(eColor(0x80FF0000u));
    m_material->SetGeometryFlag(eGeomMtl::kAlphaTest, true);
    m_material->SetCullMode(eGeomMtl::kCullTwoSided);
    const Bytes written = WriteDataFile(m_folder.Path("written.mtl"), [&](cFile& file) { m_material->Write(file); });
    const Bytes expected = WriteDataFile(m_folder.Path("expected.mtl"), [&](cFile& file) { WriteBlocks(file, 1, 1); });
    EXPECT_EQ(written, expected);

    tTestTexture texture {nullptr};
    // The texture has its GUID before it is registered, and the read has to lead back to this very
    // object, not to an equal one.
    texture.SetGUID(cGUID {0x1234u, 0x5678u});
    ASSERT_TRUE(cManager::Add(&texture));
    m_material->SetTexture(eStandardParticleSystemMtl::kDiffuse, &texture);
    m_material->SetBlendMode(eMaterial::kBlendSubtract);
    // Together with the default kNoZWrite this turns off both depth test and depth write in the
    // data that the read builds.
    m_material->SetGeometryFlag(eGeomMtl::kNoZTest, true);
    ASSERT_TRUE(ReadFrom([&](cFile& file) { m_material->Write(file); }));
    EXPECT_EQ(static_cast<uint32_t>(m_read->GetDiffuseColor()), 0x80FF0000u);
    EXPECT_EQ(m_read->GetTexture(eStandardParticleSystemMtl::kDiffuse).Get(), &texture);
    EXPECT_EQ(m_read->GetBlendMode(), eMaterial::kBlendSubtract);
    EXPECT_EQ(m_read->GetCullMode(), eGeomMtl::kCullTwoSided);
    const eMaterialData* const data = m_read->GetMaterialData();
    EXPECT_TRUE(data->alphaTest) << "data rebuilt after the read";
    EXPECT_FALSE(data->depthTest);
    EXPECT_FALSE(data->depthWrite);
    EXPECT_EQ(data->blendOp, osGpuBlendOp::RevSubtract);
    // Writer and reader both refer to the texture by now, so both drop it before it leaves the
    // manager and goes out of scope.
    m_material->SetTexture(eStandardParticleSystemMtl::kDiffuse, {});
    m_read->SetTexture(eStandardParticleSystemMtl::kDiffuse, {});
    cManager::Remove(&texture);
}

// A refused block is stepped over whole, whichever level refuses, and changes nothing.
TEST_F(eStandardParticleSystemMtlTest, OtherVersionsAreSkippedAndKeepTheFields)
{
    struct Case {
        const char* what;
        unsigned int version;
        unsigned int particleVersion;
    };
    // Version 1 is the accepted one at both levels. Each case puts one level just below or above
    // it and keeps the other valid, so the refusal can be traced to a single level.
    const Case cases[] = {{"version 0", 0, 1}, {"version 2", 2, 1}, {"particle version 0", 1, 0},
        {"particle version 2", 1, 2}};
    // The written blocks differ from m_read's defaults in this flag and in the colour, so a field
    // taken from a refused block would show. The geometry part lies inside the particle block and
    // must be refused along with it.
    m_material->SetGeometryFlag(eGeomMtl::kAlphaTest, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        EXPECT_FALSE(ReadFrom([&](cFile& file) { WriteBlocks(file, c.version, c.particleVersion); }));
        EXPECT_EQ(static_cast<uint32_t>(m_read->GetDiffuseColor()), 0xFFFFFFFFu);
        EXPECT_FALSE(m_read->GetGeometryFlag(eGeomMtl::kAlphaTest));
        EXPECT_FALSE(m_read->GetMaterialData()->alphaTest);
    }
    // The same blocks with accepted versions do change the flag, which shows that the cases above
    // failed for their version and that m_read can still be read into after four refusals.
    EXPECT_TRUE(ReadFrom([&](cFile& file) { WriteBlocks(file, 1, 1); }));
    EXPECT_TRUE(m_read->GetMaterialData()->alphaTest);
}

// A copy takes the fields and makes device data of its own.
TEST_F(eStandardParticleSystemMtlTest, CopyOwnsItsDeviceData)
{
    m_material->SetDiffuseColor(eColor(0xFF00FF00u));
    m_material->SetBlendMode(eMaterial::kBlendAdd);
    // Gives the source data for kBlendAdd before the copy, so the destination factor One can be
    // expected in the copy's own data.
    m_material->CreateData();
    *m_read = *m_material;
    EXPECT_EQ(static_cast<uint32_t>(m_read->GetDiffuseColor()), 0xFF00FF00u);
    EXPECT_EQ(m_read->GetBlendMode(), eMaterial::kBlendAdd);
    ASSERT_NE(m_read->GetMaterialData(), nullptr);
    EXPECT_NE(m_read->GetMaterialData(), m_material->GetMaterialData());
    EXPECT_EQ(m_read->GetMaterialData()->destBlend, osGpuBlend::One);
    EXPECT_EQ(m_read->GetVertexShader(), &g_ParticleSystemVS);
    // Deleting the copy first shows that its data can go without taking the source's along. The
    // null keeps TearDown from deleting it twice.
    delete m_read;
    m_read = nullptr;
    EXPECT_NE(m_material->GetMaterialData(), nullptr) << "the source keeps its own";
}
