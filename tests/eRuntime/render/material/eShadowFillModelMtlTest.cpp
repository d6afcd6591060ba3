/*
 * Checks the shadow-fill and dynamic-light model materials: their type records, programs,
 * defaults, stored form and copies. Kinds() gives one row of expected values for each class, and
 * the tests make their objects from a row through the type record, so they never name the concrete
 * class's constructor. m_files carries a material through a file into a second object, or reads
 * blocks that a test lays out itself.
 */
#include "eRuntime/render/material/eDynamicLightModelMtl.h"
#include "eRuntime/render/material/eShadowFillModelMtl.h"

#include "render/material/MaterialTestSupport.h"
#include "render/material/ModelMtlKindsTestSupport.h"

#include "eRuntime/render/device/eMaterialData.h"
#include "eRuntime/render/device/eMaterialPrograms.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cPropertyGroup.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The fill and the dynamic-light materials store nothing beyond the model-material block and
// an empty chunk, so one table of cases tests both.
namespace {

// The shaders are global objects compared by address. colour is what GetVertexShader must return,
// noColour what GetVertexShaderNoColor must return.
struct Kind {
    const char* name;
    const cType* type;
    unsigned int id;
    const char* friendlyName;
    const eVertexShader* colour;
    const eVertexShader* noColour;
    const ePixelShader* pixel;
};

// Row order matters: the defaults test takes the fill as row 0 and the dynamic light as row 1.
std::vector<Kind> Kinds()
{
    return {
        {"fill", eShadowFillModelMtl::Type(), 298, "ShadowFill Model Material", &g_ShadowFillColorVS, &g_ShadowFillVS,
            &g_ShadowFillPS},
        {"dynamic light", eDynamicLightModelMtl::Type(), 96, "DynamicLight Model Material", &g_DynamicLightColorVS,
            &g_DynamicLightVS, &g_DynamicLightPS},
    };
}

class eShadowFillModelMtlTest : public ::testing::Test {
protected:
    // The fixture keeps ownership, so callers must not delete the result. It stays valid when
    // m_made grows, because the vector moves the owning pointers and not the materials.
    eModelMtl* Make(const Kind& kind)
    {
        m_made.emplace_back(static_cast<eModelMtl*>(kind.type->New(&m_pool, nullptr)));
        return m_made.back().get();
    }

    ModelMtlFiles m_files;
    cDynamicMemPool m_pool {"eShadowFillModelMtlTest", 64 * 1024, 0};
    // Declared after m_pool, so it is destroyed first and the materials are deleted while their
    // pool still exists.
    std::vector<std::unique_ptr<eModelMtl>> m_made;
};

} // namespace

TEST_F(eShadowFillModelMtlTest, TypeRecordsDefaultsAndPrograms)
{
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        EXPECT_EQ(cType::GetTypeFromId(kind.id), kind.type);
        EXPECT_STREQ(kind.type->GetFriendlyName(), kind.friendlyName);
        EXPECT_EQ(kind.type->GetParentType(), eModelMtl::Type());
        const eModelMtl& mtl = *Make(kind);
        EXPECT_EQ(mtl.GetVertexShader(), kind.colour);
        EXPECT_EQ(mtl.GetVertexShaderNoColor(), kind.noColour);
        EXPECT_EQ(mtl.GetPixelShader(), kind.pixel);
        EXPECT_EQ(mtl.GetLayer(), eGeomMtl::kLayerNormal);

        const cPropertyGroup* const general = mtl.GetProperties();
        EXPECT_STREQ(general->GetName(), "General");
        EXPECT_EQ(general->GetParent(), eGeomMtl::Properties());
        for (const char* name : {"Flags", "Cull Flags", "Blend Mode", "Color"}) {
            EXPECT_NE(general->FindProperty(name), nullptr) << name;
        }
    }
}

TEST_F(eShadowFillModelMtlTest, ANewDynamicLightAddsWithoutWritingDepth)
{
    // The temporary table lasts until the end of this statement, which is enough because Make uses
    // the row only during the call.
    const eModelMtl& light = *Make(Kinds()[1]);
    EXPECT_EQ(light.GetBlendMode(), eMaterial::kBlendAdd);
    EXPECT_TRUE(light.GetGeometryFlag(eGeomMtl::kNoZWrite));
    EXPECT_FALSE(light.GetMaterialData()->depthWrite);
    // The fill shows the contrast: no blending, and depth is written.
    const eModelMtl& fill = *Make(Kinds()[0]);
    EXPECT_EQ(fill.GetBlendMode(), eMaterial::kBlendNone);
    EXPECT_TRUE(fill.GetMaterialData()->depthWrite);
}

TEST_F(eShadowFillModelMtlTest, ReadMaterialsHoldWhatTheFileHolds)
{
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        eModelMtl& source = *Make(kind);
        source.SetBlendMode(eMaterial::kBlendTransparent);
        // Clearing the low eight bits also removes the kNoZWrite that a new dynamic light starts
        // with. The object read into still has it, so finding it gone later proves that the file's
        // flags replaced the defaults.
        source.SetGeometryFlag(0xFF, false);
        source.SetGeometryFlag(eGeomMtl::kAlphaTest, true);
        // Four different bytes, so exchanged colour channels would show.
        source.SetDiffuseColor(eColor(0x11223344u));
        eModelMtl& read = *Make(kind);
        ASSERT_TRUE(m_files.ReadInto(read, source, &m_pool));
        EXPECT_EQ(read.GetBlendMode(), eMaterial::kBlendTransparent);
        EXPECT_FALSE(read.GetGeometryFlag(eGeomMtl::kNoZWrite));
        EXPECT_TRUE(read.GetMaterialData()->depthWrite);
        EXPECT_TRUE(read.GetMaterialData()->alphaTest);
        EXPECT_EQ(static_cast<uint32_t>(read.GetDiffuseColor()), 0x11223344u);

        auto* const copy = static_cast<eModelMtl*>(source.cBase::Copy(&m_pool, nullptr));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetBlendMode(), eMaterial::kBlendTransparent);
        EXPECT_EQ(static_cast<uint32_t>(copy->GetDiffuseColor()), 0x11223344u);
        EXPECT_EQ(copy->GetPixelShader(), kind.pixel);
        // The copy was not made through Make, so m_made does not own it.
        delete copy;
    }
}

TEST_F(eShadowFillModelMtlTest, OtherVersionsAreSkipped)
{
    const LogCapture log;
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        eModelMtl& mtl = *Make(kind);
        struct Case {
            unsigned int version;
            unsigned int modelVersion;
        };
        // Version 1 is the accepted one for both blocks. Each row changes just one of them, so a
        // refusal can be traced to that block.
        for (const Case c : {Case {2, 1}, Case {0, 1}, Case {1, 2}}) {
            EXPECT_FALSE(m_files.ReadWritten(mtl,
                [&](cFile& file) {
                    // The block needs a name: an unnamed temporary would end on this line and
                    // leave the model block and chunk outside it.
                    const cWriteBlock block(file, c.version);
                    WriteModelBlock(file, mtl, c.modelVersion);
                    eWriteEmptyPlatformChunk(file);
                },
                &m_pool));
        }
    }
}
