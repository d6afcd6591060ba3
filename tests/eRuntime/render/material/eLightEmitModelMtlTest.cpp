/*
 * Checks the light-emitting model material, which draws exactly as a one-pass material and adds an
 * intensity and a light colour. The fixture holds two of them: m_mtl is changed and written,
 * m_read takes what the files hold. The tests cover the type record and defaults, the two emitter
 * properties, hand-written blocks with right and wrong versions, and a full round trip through
 * file and copy.
 */
#include "eRuntime/render/material/eLightEmitModelMtl.h"

#include "render/material/MaterialTestSupport.h"
#include "render/material/ModelMtlKindsTestSupport.h"

#include "eRuntime/render/device/eMaterialPrograms.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cPropertyGroup.h"

#include <gtest/gtest.h>

namespace {

class eLightEmitModelMtlTest : public ::testing::Test {
protected:
    // Both materials are deleted here, before the fixture's members and with them the pool are
    // destroyed.
    void TearDown() override
    {
        delete m_read;
        delete m_mtl;
    }

    // A light-emitting block of version around a one-pass block of onePassVersion (a
    // default one's content), then intensity 2.5 and colour 0x80FF0000.
    void WriteBlocks(cFile& file, unsigned int version, unsigned int onePassVersion) const
    {
        cWriteBlock block(file, version);
        {
            // The inner scope closes the one-pass block before the emitter values are written;
            // without it they would land inside that block. The settings chunk is declared later
            // in the same scope, so it closes first and stays nested.
            cWriteBlock onePass(file, onePassVersion);
            WriteModelBlock(file, *m_mtl, 1);
            onePass.Write(-1); // no texture
            onePass.Write(int32_t {eOnePassModelMtl::kNormal});
            onePass.WriteBase(nullptr);
            cWriteBlock chunk(file, 2); // the settings chunk: no settings
            chunk.WriteBase(nullptr);
        }
        block.Write(2.5f);
        block.Write(0x80FF0000u);
    }

    ModelMtlFiles m_files;
    cDynamicMemPool m_pool {"eLightEmitModelMtlTest", 64 * 1024, 0};
    // Both initializers use m_pool, so the pool has to be declared above them.
    eLightEmitModelMtl* m_mtl = eLightEmitModelMtl::New(&m_pool, nullptr);
    eLightEmitModelMtl* m_read = eLightEmitModelMtl::New(&m_pool, nullptr);
};

} // namespace

TEST_F(eLightEmitModelMtlTest, TypeRecordDefaultsAndOnePassDrawing)
{
    EXPECT_EQ(cType::GetTypeFromId(83), eLightEmitModelMtl::Type());
    EXPECT_STREQ(eLightEmitModelMtl::Type()->GetFriendlyName(), "Light Emit Model Material");
    EXPECT_EQ(eLightEmitModelMtl::Type()->GetParentType(), eOnePassModelMtl::Type());
    EXPECT_EQ(m_mtl->GetIntensity(), 1.0f);
    EXPECT_EQ(static_cast<uint32_t>(m_mtl->GetLightColor()), 0xFFFFFFFFu);
    // The shaders are the one-pass programs: emitting light changes nothing in how the model
    // itself is drawn.
    EXPECT_EQ(m_mtl->GetVertexShader(), &g_OnePassColorVS);
    EXPECT_EQ(m_mtl->GetVertexShaderNoColor(), &g_OnePassLitVS);
    EXPECT_EQ(m_mtl->GetPixelShader(), &g_OnePassPS);
}

TEST_F(eLightEmitModelMtlTest, TheEmitterRecordsLeaveTheDrawDataAlone)
{
    const cPropertyGroup* const emitter = eLightEmitModelMtl::Properties();
    EXPECT_STREQ(emitter->GetName(), "Emitter Properties");
    EXPECT_EQ(emitter->GetParent(), eOnePassModelMtl::Properties());
    const cPropertyDesc* const intensity = emitter->FindProperty("Intensity");
    // Color is reached by its position, as the record after the first, and its name is checked
    // afterwards.
    const cPropertyDesc* const color = emitter->GetFirst()->GetNext();
    ASSERT_NE(intensity, nullptr);
    ASSERT_NE(color, nullptr);
    EXPECT_STREQ(color->GetName(), "Color");
    EXPECT_STREQ(intensity->GetDescription(), "Intensity of the light");
    EXPECT_STREQ(color->GetDescription(), "Color of the light");
    EXPECT_EQ(intensity->GetParams()->maximum, 1000.0);
    EXPECT_EQ(intensity->GetParams()->precision, 2);

    // A rebuild would bring the flag into the render state.
    m_mtl->SetGeometryFlag(eGeomMtl::kNoZWrite, true);
    ASSERT_TRUE(intensity->SetValue(*m_mtl, 300.0f));
    intensity->NotifyChanged(*m_mtl);
    ASSERT_TRUE(color->SetValue(*m_mtl, eColor(0xFF00FF00u)));
    color->NotifyChanged(*m_mtl);
    EXPECT_EQ(m_mtl->GetIntensity(), 300.0f);
    EXPECT_EQ(static_cast<uint32_t>(m_mtl->GetLightColor()), 0xFF00FF00u);
    // Depth writes are still on although kNoZWrite was set above, which shows that neither
    // notification rebuilt the draw data.
    EXPECT_TRUE(m_mtl->GetMaterialData()->depthWrite);
}

TEST_F(eLightEmitModelMtlTest, BlocksHoldTheWholeOnePassBlockFirst)
{
    // Version 3 around one-pass version 5 is the pair that is accepted. The stored 2.5 and
    // 0x80FF0000 differ from the defaults, so they can only come from the file.
    ASSERT_TRUE(m_files.ReadWritten(*m_read, [&](cFile& file) { WriteBlocks(file, 3, 5); }, &m_pool));
    EXPECT_EQ(m_read->GetIntensity(), 2.5f);
    EXPECT_EQ(static_cast<uint32_t>(m_read->GetLightColor()), 0x80FF0000u);

    const LogCapture log;
    // Each pair changes one of the two versions, so either block alone is enough to have the read
    // refused. The trace reads as two digits, 34 for the first.
    for (const auto& [version, onePassVersion] : {std::pair {3u, 4u}, {2u, 5u}, {4u, 5u}}) {
        SCOPED_TRACE(version * 10 + onePassVersion);
        EXPECT_FALSE(m_files.ReadWritten(*m_read, [&](cFile& file) { WriteBlocks(file, version, onePassVersion); },
            &m_pool));
    }
}

TEST_F(eLightEmitModelMtlTest, WriteThenReadAndCopyKeepBothParts)
{
    m_mtl->SetIntensity(12.5f);
    m_mtl->SetLightColor(eColor(0x10203040u));
    m_mtl->SetMaterialType(eOnePassModelMtl::kTextureMatrix);
    // The generator is checked right after this rebuild for the new type, because the next step
    // writes a wave into it.
    m_mtl->CreateData();
    ASSERT_NE(m_mtl->GetTexCoordGen(), nullptr);
    m_mtl->GetTexCoordGen()->GetWaveGen(eTexCoordGen::kRotate).Set(mWaveGen::mWaveFunction_Sin, 0, 1, 0, 1);
    ASSERT_TRUE(m_files.ReadInto(*m_read, *m_mtl, &m_pool));
    auto* const copy = static_cast<eLightEmitModelMtl*>(m_mtl->cBase::Copy(&m_pool, nullptr));
    ASSERT_NE(copy, nullptr);
    // The material read from the file and the copy must meet the same expectations, so one loop
    // serves both.
    for (const eLightEmitModelMtl* m : {static_cast<const eLightEmitModelMtl*>(m_read),
             static_cast<const eLightEmitModelMtl*>(copy)}) {
        EXPECT_EQ(m->GetIntensity(), 12.5f);
        EXPECT_EQ(static_cast<uint32_t>(m->GetLightColor()), 0x10203040u);
        EXPECT_EQ(m->GetMaterialType(), eOnePassModelMtl::kTextureMatrix);
        ASSERT_NE(m->GetTexCoordGen(), nullptr);
        // Each must have a generator of its own; a shared one would let a change to one material
        // show in the other.
        EXPECT_NE(m->GetTexCoordGen(), m_mtl->GetTexCoordGen());
        EXPECT_EQ(m->GetTexCoordGen()->GetWaveGen(eTexCoordGen::kRotate).GetFunction(), mWaveGen::mWaveFunction_Sin);
    }
    delete copy;
}
