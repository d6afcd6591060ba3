/*
 * Checks the shadow-volume model material and the extruded kind derived from it: programs, layer,
 * fixed flags, stored blocks, property edits and copies. WriteBlocks lays out a volume block by
 * hand around geometry flags that SetUp puts in m_stored, so a read shows which stored values are
 * taken and which the class replaces with its own. An extruded block is a further block around a
 * whole volume block, and the tests build one by opening it before they call WriteBlocks. Edits go
 * through the property records and then check the layer and the programs.
 */
#include "eRuntime/render/material/eExtrudedShadowVolumeModelMtl.h"
#include "eRuntime/render/material/eShadowVolumeModelMtl.h"

#include "render/material/MaterialTestSupport.h"
#include "render/material/ModelMtlKindsTestSupport.h"

#include "eRuntime/render/device/eMaterialData.h"
#include "eRuntime/render/device/eMaterialPrograms.h"
#include "eRuntime/render/material/eDrawInfo.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "osGpu/osGpuTypes.h"

#include <gtest/gtest.h>

namespace {

class eShadowVolumeModelMtlTest : public ::testing::Test {
protected:
    // A shadow-volume block of version around a model block of modelVersion whose geometry
    // block holds flags 0x11, then the two choices and an empty chunk.
    void WriteBlocks(cFile& file, unsigned int version, unsigned int modelVersion, bool drawAsShadowVolume) const
    {
        // Open until the function returns, so the model block, both choices and the chunk are
        // nested in it, in that order.
        cWriteBlock block(file, version);
        WriteModelBlock(file, *m_stored, modelVersion);
        // Draw Front Faces is stored as false because a new volume has it on; finding it off
        // afterwards proves that it was read.
        block.Write(false);
        block.Write(drawAsShadowVolume);
        eWriteEmptyPlatformChunk(file);
    }

    void SetUp() override
    {
        // A new volume already carries flags of its own, kNoZWrite among them. Clearing first
        // leaves exactly 0x11 to be stored, so a kNoZWrite seen after a read must come from the
        // class and not from the file.
        m_stored->SetGeometryFlag(0xFF, false);
        m_stored->SetGeometryFlag(eGeomMtl::kAlphaTest | eGeomMtl::kNoZTest, true);
    }
    void TearDown() override
    {
        // TearDown runs before the fixture's members are destroyed, so m_pool still exists for
        // these deletes.
        delete m_stored;
        delete m_extruded;
        delete m_mtl;
    }

    // Looks in the volume's group. The extruded kind has no records of its own, so the same
    // records are used to edit it.
    static const cPropertyDesc* Record(const char* name)
    {
        return eShadowVolumeModelMtl::Properties()->FindProperty(name);
    }
    // Edits a record as the editor does: the value, then the change callback.
    static void Edit(eShadowVolumeModelMtl& material, const char* name, bool value)
    {
        const cPropertyDesc* const desc = Record(name);
        // An ASSERT returns from the function it stands in, so Edit has to return void, and a
        // failure here ends Edit but not the test that called it.
        ASSERT_NE(desc, nullptr);
        ASSERT_TRUE(desc->SetValue(material, value));
        desc->NotifyChanged(material);
    }

    ModelMtlFiles m_files;
    // Must stay ahead of the three materials, because members are initialised in declaration order
    // and their New calls use the pool.
    cDynamicMemPool m_pool {"eShadowVolumeModelMtlTest", 64 * 1024, 0};
    eShadowVolumeModelMtl* m_mtl = eShadowVolumeModelMtl::New(&m_pool, nullptr);
    eExtrudedShadowVolumeModelMtl* m_extruded = eExtrudedShadowVolumeModelMtl::New(&m_pool, nullptr);
    eShadowVolumeModelMtl* m_stored = eShadowVolumeModelMtl::New(&m_pool, nullptr);
};

} // namespace

TEST_F(eShadowVolumeModelMtlTest, TypeRecords)
{
    struct Record {
        const cType* type;
        unsigned int id;
        const char* friendlyName;
        const cType* parent;
    };
    const Record records[] = {
        {eShadowVolumeModelMtl::Type(), 531, "ShadowVolume Model Material", eModelMtl::Type()},
        {eExtrudedShadowVolumeModelMtl::Type(), 92, "Extruded ShadowVolume Model Material",
            eShadowVolumeModelMtl::Type()},
    };
    for (const Record& r : records) {
        SCOPED_TRACE(r.friendlyName);
        EXPECT_EQ(cType::GetTypeFromId(r.id), r.type);
        EXPECT_STREQ(r.type->GetFriendlyName(), r.friendlyName);
        EXPECT_EQ(r.type->GetParentType(), r.parent);
        EXPECT_FALSE(r.type->IsAbstract());
    }
}

TEST_F(eShadowVolumeModelMtlTest, NewVolumesAreShadowVolumesThatNeverWriteDepth)
{
    EXPECT_TRUE(m_mtl->GetDrawFrontFaces());
    EXPECT_TRUE(m_mtl->GetDrawAsShadowVolume());
    EXPECT_EQ(m_mtl->GetLayer(), eDrawInfo::kLayerShadowVolume);
    EXPECT_EQ(m_mtl->GetGeometryCullFlags(), eGeomMtl::kCullNormal) << "no fade mark before a read";
    for (const int flag : {eGeomMtl::kDontFadeMultiPass, eGeomMtl::kNoZWrite, eGeomMtl::kNoStaticShadows}) {
        EXPECT_TRUE(m_mtl->GetGeometryFlag(flag)) << flag;
    }
    // ~0x4A & 0xFF is 0xB5, the low-byte bits outside 0x4A; the & 0xFF drops the high bits that ~
    // turns on. None of these may be set beside the flags checked in the loop.
    EXPECT_FALSE(m_mtl->GetGeometryFlag(~0x4A & 0xFF));
    const eMaterialData* const data = m_mtl->GetMaterialData();
    ASSERT_NE(data, nullptr);
    EXPECT_FALSE(data->depthWrite);
    EXPECT_TRUE(data->depthTest);
    EXPECT_EQ(data->depthFunc, osGpuComparison::LessEqual);
    EXPECT_EQ(m_mtl->GetVertexShader(), &g_ShadowVolumeColorVS);
    EXPECT_EQ(m_mtl->GetVertexShaderNoColor(), &g_ShadowVolumeVS);
    EXPECT_EQ(m_mtl->GetPixelShader(), &g_ShadowVolumePS);
    // The extruded kind has one vertex program for both the coloured and the uncoloured case, and
    // shares the volume's pixel program.
    EXPECT_EQ(m_extruded->GetVertexShader(), &g_ExtrudedShadowVolumeVS);
    EXPECT_EQ(m_extruded->GetVertexShaderNoColor(), &g_ExtrudedShadowVolumeVS);
    EXPECT_EQ(m_extruded->GetPixelShader(), &g_ShadowVolumePS);
}

TEST_F(eShadowVolumeModelMtlTest, AReadVolumeTakesTheClassFlagsAndTheLayerOfItsChoice)
{
    // false comes first because a new volume has the choice on. Each pass then has to change what
    // the object held before.
    for (const bool shadow : {false, true}) {
        SCOPED_TRACE(shadow);
        // Version 2 around model version 1 is the pair that the class accepts.
        ASSERT_TRUE(m_files.ReadWritten(*m_mtl, [&](cFile& file) { WriteBlocks(file, 2, 1, shadow); }, &m_pool));
        EXPECT_EQ(m_mtl->GetDrawAsShadowVolume(), shadow);
        EXPECT_FALSE(m_mtl->GetDrawFrontFaces());
        EXPECT_EQ(m_mtl->GetLayer(), shadow ? eDrawInfo::kLayerShadowVolume : eDrawInfo::kLayerLightVolume);
        EXPECT_FALSE(m_mtl->GetGeometryFlag(eGeomMtl::kAlphaTest | eGeomMtl::kNoZTest)) << "the stored flags go";
        EXPECT_TRUE(m_mtl->GetGeometryFlag(eGeomMtl::kNoZWrite));
        // The mark comes from the read, since a new volume does not have it.
        EXPECT_TRUE(m_mtl->GetNoFadeTransition());
        EXPECT_FALSE(m_mtl->GetMaterialData()->depthWrite);
    }
}

TEST_F(eShadowVolumeModelMtlTest, WriteThenReadKeepsTheChoicesAndMarksNoFade)
{
    // Both choices are turned away from their defaults, while m_stored still has them on, so a
    // match after the read can only come from the file.
    m_mtl->SetDrawFrontFaces(false);
    m_mtl->SetDrawAsShadowVolume(false);
    m_mtl->SetDiffuseColor(eColor(0x40FF8000u));
    m_mtl->SetBlendMode(eMaterial::kBlendAdd);
    ASSERT_TRUE(m_files.ReadInto(*m_stored, *m_mtl, &m_pool));
    EXPECT_FALSE(m_stored->GetDrawFrontFaces());
    EXPECT_FALSE(m_stored->GetDrawAsShadowVolume());
    EXPECT_EQ(static_cast<uint32_t>(m_stored->GetDiffuseColor()), 0x40FF8000u);
    EXPECT_EQ(m_stored->GetBlendMode(), eMaterial::kBlendAdd);
    // m_mtl was never read and so has kCullNormal alone. Reading adds the no-fade bit to the flags
    // that were stored.
    EXPECT_EQ(m_stored->GetGeometryCullFlags(), eGeomMtl::kCullNormal | eGeomMtl::kCull_NoFadeTransition);

    const LogCapture log;
    // A volume block begins with version 2 and an extruded block with version 1, so each class
    // meets the other's number first.
    EXPECT_FALSE(m_files.ReadInto(*m_extruded, *m_stored, &m_pool)) << "a volume block is no extruded block";
    EXPECT_FALSE(m_files.ReadInto(*m_stored, *m_extruded, &m_pool)) << "nor the other way round";
}

TEST_F(eShadowVolumeModelMtlTest, OtherVersionsAreSkipped)
{
    const LogCapture log;
    struct Case {
        unsigned int version;
        unsigned int modelVersion;
    };
    // Each row departs from the accepted pair, 2 and 1, in one place.
    for (const Case c : {Case {1, 1}, Case {3, 1}, Case {2, 2}}) {
        // Packs both versions into one number for the trace: version 3 around model version 1
        // shows as 31.
        SCOPED_TRACE(c.version * 10 + c.modelVersion);
        EXPECT_FALSE(m_files.ReadWritten(*m_mtl, [&](cFile& file) { WriteBlocks(file, c.version, c.modelVersion, true); },
            &m_pool));
    }
    // An extruded block of version 1 around a volume block of version 1.
    EXPECT_FALSE(m_files.ReadWritten(*m_extruded,
        [&](cFile& file) {
            const cWriteBlock extruded(file, 1);
            WriteBlocks(file, 1, 1, true);
        },
        &m_pool));
    // Differs from the refused file above in the inner version, now 2, and in the choice, now
    // false. The outer version is the same, so the refusal did not come from there.
    EXPECT_TRUE(m_files.ReadWritten(*m_extruded,
        [&](cFile& file) {
            const cWriteBlock extruded(file, 1);
            WriteBlocks(file, 2, 1, false);
        },
        &m_pool));
    EXPECT_EQ(m_extruded->GetLayer(), eDrawInfo::kLayerLightVolume);
    // Reading the nested volume block must not leave the volume's own vertex program on the
    // extruded kind.
    EXPECT_EQ(m_extruded->GetVertexShader(), &g_ExtrudedShadowVolumeVS);
}

TEST_F(eShadowVolumeModelMtlTest, PropertyRecords)
{
    const cPropertyGroup* const general = eShadowVolumeModelMtl::Properties();
    EXPECT_STREQ(general->GetName(), "General");
    EXPECT_EQ(general->GetParent(), eGeomMtl::Properties());
    EXPECT_EQ(general->FindProperty("Flags"), nullptr) << "the class fixes them";
    EXPECT_EQ(general->FindProperty("Cull Flags"), nullptr);
    EXPECT_NE(general->FindProperty("Blend Mode"), nullptr);
    EXPECT_NE(general->FindProperty("Color"), nullptr);
    EXPECT_STREQ(Record("Draw Front Faces")->GetDescription(), "");
    // Records are looked up by name, so the spelling used here has to match the registered one.
    EXPECT_STREQ(Record("Draw As Shadow Vlume")->GetDescription(), "If True, Shadow Volume, False Light Volume");
    const cPropertyGroup* const extruded = eExtrudedShadowVolumeModelMtl::Properties();
    EXPECT_STREQ(extruded->GetName(), "General");
    // The extruded group is empty and reaches the volume's records through its parent.
    EXPECT_EQ(extruded->GetFirst(), nullptr);
    EXPECT_EQ(extruded->GetParent(), general);
}

// Editing used to leave the layer as it was until the next read, and to run the volume's
// own rebuild on the extruded kind, which dropped its extruding program.
TEST_F(eShadowVolumeModelMtlTest, EditsRebuildTheDataOfTheMaterialsOwnClass)
{
    // A new volume starts on the shadow layer, so the first edit has to move it and the second has
    // to move it back.
    Edit(*m_mtl, "Draw As Shadow Vlume", false);
    EXPECT_EQ(m_mtl->GetLayer(), eDrawInfo::kLayerLightVolume);
    Edit(*m_mtl, "Draw As Shadow Vlume", true);
    EXPECT_EQ(m_mtl->GetLayer(), eDrawInfo::kLayerShadowVolume);

    for (const char* name : {"Draw Front Faces", "Draw As Shadow Vlume"}) {
        SCOPED_TRACE(name);
        Edit(*m_extruded, name, false);
        EXPECT_EQ(m_extruded->GetVertexShader(), &g_ExtrudedShadowVolumeVS);
        EXPECT_EQ(m_extruded->GetVertexShaderNoColor(), &g_ExtrudedShadowVolumeVS);
    }
    EXPECT_EQ(m_extruded->GetLayer(), eDrawInfo::kLayerLightVolume);
    // Done by hand because Edit takes a bool, while the blend mode is an int32_t.
    const cPropertyDesc* const blend = Record("Blend Mode");
    ASSERT_TRUE(blend->SetValue(*m_extruded, int32_t {eMaterial::kBlendSubtract}));
    blend->NotifyChanged(*m_extruded);
    EXPECT_EQ(m_extruded->GetVertexShader(), &g_ExtrudedShadowVolumeVS);
    // Shows that the data really was rebuilt for the new blend mode. The program check alone would
    // also pass if nothing had happened.
    EXPECT_EQ(m_extruded->GetMaterialData()->blendOp, osGpuBlendOp::RevSubtract);
}

TEST_F(eShadowVolumeModelMtlTest, CopiesKeepTheChoicesAndTheirClassPrograms)
{
    m_extruded->SetDrawFrontFaces(false);
    m_extruded->SetDrawAsShadowVolume(false);
    auto* const copy = static_cast<eExtrudedShadowVolumeModelMtl*>(m_extruded->cBase::Copy(&m_pool, nullptr));
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->GetDrawFrontFaces());
    EXPECT_FALSE(copy->GetDrawAsShadowVolume());
    EXPECT_EQ(copy->GetLayer(), eDrawInfo::kLayerLightVolume);
    EXPECT_EQ(copy->GetVertexShader(), &g_ExtrudedShadowVolumeVS);
    // The copy has material data of its own, not a pointer to the source's.
    EXPECT_NE(copy->GetMaterialData(), m_extruded->GetMaterialData());
    // TearDown deletes only the fixture's three materials.
    delete copy;
}
