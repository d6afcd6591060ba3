/*
 * Checks the two-pass model material: its type record, property groups, the shaders chosen by type
 * and blend, its stored form and copying. The fixture holds two materials from one pool, m_mtl to
 * edit and write and m_read to read into. WriteBlocks spells out the stored layout by hand, so a
 * test can compare it with what the material writes itself, or feed Read with a version and type
 * of its choice. Tests that use the setters call CreateData before looking at the shaders, while
 * Read and an edit through a property are expected to rebuild that data themselves.
 */
#include "eRuntime/render/material/eTwoPassModelMtl.h"
#include "eRuntime/render/material/ePerPixelSpecularModelMtl.h"

#include "support/DataFileTestSupport.h"
#include "support/EnumTestSupport.h"

#include "eRuntime/render/device/eMaterialPrograms.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/object/cPropertyGroup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class eTwoPassModelMtlTest : public ::testing::Test {
protected:
    // The two-pass block of version around a model block (white, no emissive colour): no
    // textures, the two default generators, type, blend, second colour and the settings
    // chunk of version 2 holding settings (null for none).
    void WriteBlocks(cFile& file, unsigned int version, int32_t type, int32_t blend, uint32_t colour2,
                     const cBase* settings) const
    {
        cWriteBlock block(file, version);
        // The qualified call writes just the base part, without the two-pass block that
        // m_mtl->Write would add. The order of the writes from here on is the stored layout, so it
        // has to change together with the material's own Write.
        m_mtl->eModelMtl::Write(file);
        block.Write(-1);
        block.Write(-1);
        // Both generators stay at their defaults, which the load treats as the identity; the
        // warning tests count on that.
        const eTexCoordGen generator {nullptr};
        generator.Write(file);
        generator.Write(file);
        block.Write(type);
        block.Write(blend);
        block.Write(colour2);
        // Declared after block, the chunk is destroyed before it and so ends inside it.
        cWriteBlock chunk(file, 2);
        chunk.WriteBase(settings);
    }

    template <class Write, class Read>
    bool WriteThenRead(Write&& write, Read&& read)
    {
        return WriteThenReadInOuterBlock(m_folder.Path("twopass.mtl"), write, read);
    }
    bool ReadBlocks(int32_t type)
    {
        return WriteThenRead([&](cFile& file) { WriteBlocks(file, 2, type, 0, 0xFFFFFFFFu, nullptr); },
                             [&](cFile& file) { return m_read->Read(file, &m_pool); });
    }
    size_t Warnings() const
    {
        // Counts everything captured since the fixture was built, so a test that reads more than
        // once has to subtract an earlier count. The brackets are empty because these materials
        // are given no name.
        const std::vector<std::string>& messages = m_log.Messages();
        return static_cast<size_t>(std::count_if(messages.begin(), messages.end(), [](const std::string& m) {
            return m.find("Performance warning: TwoPassModelMtl [] uses texcoord gen that is identity!") !=
                   std::string::npos;
        }));
    }

    void TearDown() override
    {
        // Runs before the fixture's members are destroyed, so the pool still exists. A test may
        // have set m_mtl to null by now, which delete accepts.
        delete m_read;
        delete m_mtl;
    }

    TemporaryDataFolder m_folder;
    LogCapture m_log;
    // Members are initialised in the order they are declared, so the pool has to stand above the
    // two materials made from it.
    cDynamicMemPool m_pool {"eTwoPassModelMtlTest", 256 * 1024, 0};
    eTwoPassModelMtl* m_mtl = eTwoPassModelMtl::New(&m_pool, nullptr);
    eTwoPassModelMtl* m_read = eTwoPassModelMtl::New(&m_pool, nullptr);
};

} // namespace

TEST_F(eTwoPassModelMtlTest, TypeRecordAndDefaults)
{
    const cType* const type = eTwoPassModelMtl::Type();
    EXPECT_EQ(cType::GetTypeFromId(73), type);
    EXPECT_STREQ(type->GetName(), "eTwoPassModelMtl");
    EXPECT_STREQ(type->GetFriendlyName(), "Two-Pass Model Material");
    EXPECT_EQ(type->GetParentType(), eModelMtl::Type());
    EXPECT_FALSE(type->IsAbstract());
    EXPECT_STREQ(type->GetDataDirectory(), "Materials");

    EXPECT_EQ(m_mtl->GetMaterialType(), eTwoPassModelMtl::kNormalTextureMatrix);
    EXPECT_EQ(m_mtl->GetTwoPassBlendMode(), eTwoPassModelMtl::kNormalAdd);
    EXPECT_EQ(static_cast<uint32_t>(m_mtl->GetDiffuseColor2()), 0xFFFFFFFFu);
    EXPECT_TRUE(m_mtl->GetTexCoordGen(0).IsIdentity());
    EXPECT_TRUE(m_mtl->GetTexCoordGen(1).IsIdentity());
    EXPECT_EQ(m_mtl->GetTexCoordGen(0).GetOwner(), m_mtl);
}

TEST_F(eTwoPassModelMtlTest, EnumerationTables)
{
    EXPECT_STREQ(cGetEnum(eTwoPassModelMtl::eMaterialType {})->GetName(), "Type");
    EXPECT_EQ(EntriesOf(cGetEnum(eTwoPassModelMtl::eMaterialType {})),
        (std::vector<EnumEntry> {{"Normal / Texture Matrix", "<null>", 0}, {"Texture Matrix / Normal", "<null>", 1},
            {"Texture Matrix / Texture Matrix", "<null>", 2}, {"Normal / Spheremap", "<null>", 3}}));
    EXPECT_STREQ(cGetEnum(eTwoPassModelMtl::eTwoPassBlendMode {})->GetName(), "Blend Mode");
    EXPECT_EQ(EntriesOf(cGetEnum(eTwoPassModelMtl::eTwoPassBlendMode {})),
        (std::vector<EnumEntry> {{"Normal / Add", "<null>", 0}, {"Normal / Transparent", "<null>", 1},
            {"Normal / Subtract", "<null>", 2}, {"Normal / AlphaModulate", "<null>", 3}, {"Add / Add", "<null>", 4}}));
    EXPECT_EQ(EntriesOf(cGetEnum(eTwoPassModelMtl::eTextures {})),
        (std::vector<EnumEntry> {{"Pass 1", "Texture that is applied to the first pass of the material", 0},
            {"Pass 2", "Texture that is applied to the second pass of the material", 1}}));
}

TEST_F(eTwoPassModelMtlTest, TheBlendChoosesTheBlendModeAndThePixelProgram)
{
    struct Case {
        eTwoPassModelMtl::eTwoPassBlendMode blend;
        eMaterial::eBlendMode mode;
        const ePixelShader* pixel;
        bool warns;
    };
    // Add / Add is the one blend that makes the material itself additive; the four that begin with
    // Normal give kBlendNone. AlphaModulate has no pixel program of its own here: it falls back to
    // the add program and logs a message.
    const Case cases[] = {
        {eTwoPassModelMtl::kNormalAdd, eMaterial::kBlendNone, &g_TwoPassAddPS, false},
        {eTwoPassModelMtl::kNormalTransparent, eMaterial::kBlendNone, &g_TwoPassTransparentPS, false},
        {eTwoPassModelMtl::kNormalSubtract, eMaterial::kBlendNone, &g_TwoPassSubtractPS, false},
        {eTwoPassModelMtl::kNormalAlphaModulate, eMaterial::kBlendNone, &g_TwoPassAddPS, true},
        {eTwoPassModelMtl::kAddAdd, eMaterial::kBlendAdd, &g_TwoPassAddPS, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blend);
        const size_t before = m_log.Messages().size();
        // Start from a mode that no case expects, so a blend mode left untouched would fail.
        m_mtl->SetBlendMode(eMaterial::kBlendSubtract);
        m_mtl->SetTwoPassBlendMode(c.blend);
        m_mtl->CreateData();
        EXPECT_EQ(m_mtl->GetBlendMode(), c.mode);
        EXPECT_EQ(m_mtl->GetPixelShader(), c.pixel);
        // The size comparison comes first, so back() is read only when this pass has added a
        // message, and a warning from an earlier case cannot count.
        EXPECT_EQ(m_log.Messages().size() > before && m_log.Messages().back().find(
            "AlphaModulate not yet supported for TwoPass") != std::string::npos, c.warns);
    }
}

TEST_F(eTwoPassModelMtlTest, TheTypeChoosesTheVertexPrograms)
{
    struct Case {
        eTwoPassModelMtl::eMaterialType type;
        const eVertexShader* colour;
        const eVertexShader* lit;
    };
    // The three types without a spheremap share one pair of vertex programs; the spheremap type
    // has its own.
    const Case cases[] = {
        {eTwoPassModelMtl::kNormalTextureMatrix, &g_TwoPassColorVS, &g_TwoPassLitVS},
        {eTwoPassModelMtl::kTextureMatrixNormal, &g_TwoPassColorVS, &g_TwoPassLitVS},
        {eTwoPassModelMtl::kTextureMatrixTextureMatrix, &g_TwoPassColorVS, &g_TwoPassLitVS},
        {eTwoPassModelMtl::kNormalSpheremap, &g_TwoPassSphereColorVS, &g_TwoPassSphereLitVS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        m_mtl->SetMaterialType(c.type);
        m_mtl->CreateData();
        EXPECT_EQ(m_mtl->GetVertexShader(), c.colour);
        EXPECT_EQ(m_mtl->GetVertexShaderNoColor(), c.lit);
    }
}

TEST_F(eTwoPassModelMtlTest, PropertyGroups)
{
    // Properties() gives the last group of the chain, so the others are reached backwards through
    // GetParent. The first of them hangs directly from eGeomMtl's group, although the parent type
    // is eModelMtl.
    const cPropertyGroup* const xbox = eTwoPassModelMtl::Properties();
    const cPropertyGroup* const texcoords = xbox->GetParent();
    const cPropertyGroup* const general = texcoords->GetParent();
    EXPECT_STREQ(xbox->GetName(), "Xbox Only Settings");
    EXPECT_STREQ(texcoords->GetName(), "Texture coordinates");
    EXPECT_STREQ(general->GetName(), "General");
    EXPECT_EQ(general->GetParent(), eGeomMtl::Properties());
    const std::vector<std::string> names = {"Flags", "Cull Flags", "Textures", "Blend Mode Pass 1", "Diffuse Color 1",
        "Diffuse Color 2", "Emissive Color", "Type", "Texcoords Pass 1", "Texcoords Pass 2", "Xbox Settings"};
    std::vector<std::string> listed;
    // Walked from the outermost group inwards to get one list in the order of names; a property
    // added, dropped or moved fails here.
    for (const cPropertyGroup* group : {general, texcoords, xbox}) {
        for (const cPropertyDesc* desc = group->GetFirst(); desc != nullptr; desc = desc->GetNext()) {
            listed.push_back(desc->GetName());
        }
    }
    EXPECT_EQ(listed, names);
    EXPECT_EQ(general->FindProperty("Blend Mode"), nullptr) << "the blend is chosen through its own record";
    EXPECT_STREQ(general->FindProperty("Blend Mode Pass 1")->GetDescription(), "Selects the blendmode for the first pass.");
    EXPECT_STREQ(general->FindProperty("Diffuse Color 2")->GetDescription(), "Diffuse color of the second pass");
    EXPECT_EQ(texcoords->FindProperty("Texcoords Pass 1")->GetKind(), ePropertyKind_TexCoordGen);
    EXPECT_STREQ(texcoords->FindProperty("Texcoords Pass 2")->GetDescription(),
        "Method of generating texture coordiates for pass 2");

    struct Applies {
        eTwoPassModelMtl::eMaterialType type;
        bool pass1;
        bool pass2;
    };
    // A pass has texture coordinates to set only where its half of the type is Texture Matrix. The
    // same rule gives the warning counts in EachUsedIdentityGeneratorWarnsOnce: 1, 1, 2 and 0.
    for (const Applies& a : {Applies {eTwoPassModelMtl::kNormalTextureMatrix, false, true},
             Applies {eTwoPassModelMtl::kTextureMatrixNormal, true, false},
             Applies {eTwoPassModelMtl::kTextureMatrixTextureMatrix, true, true},
             Applies {eTwoPassModelMtl::kNormalSpheremap, false, false}}) {
        SCOPED_TRACE(a.type);
        m_mtl->SetMaterialType(a.type);
        EXPECT_EQ(texcoords->FindProperty("Texcoords Pass 1")->IsApplicable(*m_mtl), a.pass1);
        EXPECT_EQ(texcoords->FindProperty("Texcoords Pass 2")->IsApplicable(*m_mtl), a.pass2);
    }

    const cPropertyDesc* const blend = general->FindProperty("Blend Mode Pass 1");
    // Add / Add is the one choice that gives kBlendAdd, so the check below cannot pass on the
    // default, Normal / Add.
    EXPECT_TRUE(blend->SetValue(*m_mtl, int32_t {eTwoPassModelMtl::kAddAdd}));
    blend->NotifyChanged(*m_mtl);
    EXPECT_EQ(m_mtl->GetBlendMode(), eMaterial::kBlendAdd) << "the edit rebuilt the data";
}

TEST_F(eTwoPassModelMtlTest, StoredFormIsExactAndRoundTrips)
{
    const Bytes written = WriteDataFile(m_folder.Path("written.mtl"), [&](cFile& file) { m_mtl->Write(file); });
    // The defaults by hand: version 2, type 0, blend 0, a white second colour and no settings.
    // Comparing bytes also catches a change made alike in Write and Read, which a round trip would
    // miss.
    const Bytes expected = WriteDataFile(m_folder.Path("expected.mtl"),
        [&](cFile& file) { WriteBlocks(file, 2, 0, 0, 0xFFFFFFFFu, nullptr); });
    EXPECT_EQ(written, expected);

    m_mtl->SetMaterialType(eTwoPassModelMtl::kTextureMatrixTextureMatrix);
    m_mtl->SetTwoPassBlendMode(eTwoPassModelMtl::kNormalSubtract);
    // All eight bytes of the two colours differ, so swapped channels or swapped colours show.
    m_mtl->SetDiffuseColor(eColor(0x10203040u));
    m_mtl->SetDiffuseColor2(eColor(0x50607080u));
    // Only the second generator gets a wave, which leaves the first as the identity for the
    // warning count below.
    m_mtl->GetTexCoordGen(1).GetWaveGen(eTexCoordGen::kOffsetV) =
        mWaveGen(mWaveGen::mWaveFunction_Sin, 0.5f, 0.25f, 0.0f, 2.0f);
    m_mtl->SetXboxSettings(ePerPixelSpecularModelMtl::New(&m_pool, m_mtl));
    ASSERT_TRUE(WriteThenRead([&](cFile& file) { m_mtl->Write(file); },
                              [&](cFile& file) { return m_read->Read(file, &m_pool); }));
    EXPECT_EQ(m_read->GetMaterialType(), eTwoPassModelMtl::kTextureMatrixTextureMatrix);
    EXPECT_EQ(m_read->GetTwoPassBlendMode(), eTwoPassModelMtl::kNormalSubtract);
    EXPECT_EQ(static_cast<uint32_t>(m_read->GetDiffuseColor()), 0x10203040u);
    EXPECT_EQ(static_cast<uint32_t>(m_read->GetDiffuseColor2()), 0x50607080u);
    EXPECT_TRUE(m_read->GetTexCoordGen(1).GetWaveGen(eTexCoordGen::kOffsetV) ==
                mWaveGen(mWaveGen::mWaveFunction_Sin, 0.5f, 0.25f, 0.0f, 2.0f));
    ASSERT_NE(m_read->GetXboxSettings(), nullptr);
    EXPECT_EQ(m_read->GetPixelShader(), &g_TwoPassSubtractPS) << "data rebuilt after the read";
    EXPECT_EQ(Warnings(), 1u) << "only the first generator is the identity";
}

TEST_F(eTwoPassModelMtlTest, OtherVersionsAreSkipped)
{
    // The versions on either side of 2. The refused block holds type 3, not the default 0, so a
    // type taken from it in spite of the version would show below.
    for (const unsigned int version : {1u, 3u}) {
        SCOPED_TRACE(version);
        EXPECT_FALSE(WriteThenRead([&](cFile& file) { WriteBlocks(file, version, 3, 4, 0u, nullptr); },
                                   [&](cFile& file) { return m_read->Read(file, &m_pool); }));
        EXPECT_EQ(m_read->GetMaterialType(), eTwoPassModelMtl::kNormalTextureMatrix);
    }
}

TEST_F(eTwoPassModelMtlTest, EachUsedIdentityGeneratorWarnsOnce)
{
    struct Case {
        eTwoPassModelMtl::eMaterialType type;
        size_t warnings;
    };
    // WriteBlocks stores two identity generators each time, so the count is how many of them the
    // type uses. The log is shared by the four cases, hence the difference from the count before.
    for (const Case& c : {Case {eTwoPassModelMtl::kNormalTextureMatrix, 1}, Case {eTwoPassModelMtl::kTextureMatrixNormal, 1},
             Case {eTwoPassModelMtl::kTextureMatrixTextureMatrix, 2}, Case {eTwoPassModelMtl::kNormalSpheremap, 0}}) {
        SCOPED_TRACE(c.type);
        const size_t before = Warnings();
        ASSERT_TRUE(ReadBlocks(c.type));
        EXPECT_EQ(Warnings() - before, c.warnings);
    }
}

TEST_F(eTwoPassModelMtlTest, ACopyOwnsACopyOfTheSettings)
{
    m_mtl->SetXboxSettings(ePerPixelSpecularModelMtl::New(&m_pool, m_mtl));
    m_mtl->GetTexCoordGen(0).GetWaveGen(eTexCoordGen::kScaleU) =
        mWaveGen(mWaveGen::mWaveFunction_Sin, 0.0f, 1.0f, 0.0f, 1.0f);
    // A second pool lets the test tell where the copied settings were allocated. It is a local, so
    // copy has to be deleted before the function ends and the pool goes.
    cDynamicMemPool copyPool {"eTwoPassModelMtlTest copies", 64 * 1024, 0};
    eTwoPassModelMtl* const copy = eTwoPassModelMtl::New(&copyPool, nullptr);
    *copy = *m_mtl;
    ASSERT_NE(copy->GetXboxSettings(), nullptr);
    EXPECT_NE(copy->GetXboxSettings(), m_mtl->GetXboxSettings());
    EXPECT_EQ(copy->GetXboxSettings()->GetOwner(), copy);
    EXPECT_EQ(cMemPool::GetPoolFromPtr(copy->GetXboxSettings()), &copyPool);
    EXPECT_EQ(copy->GetTexCoordGen(0).GetOwner(), copy) << "the generators stay the copy's own";
    // With the source gone, the checks below can rely only on what the copy holds. The null keeps
    // TearDown from deleting m_mtl again.
    delete m_mtl;
    m_mtl = nullptr;
    EXPECT_TRUE(copy->GetTexCoordGen(0).GetWaveGen(eTexCoordGen::kScaleU) ==
                mWaveGen(mWaveGen::mWaveFunction_Sin, 0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(copy->GetXboxSettings()->GetType(), ePerPixelSpecularModelMtl::Type());
    delete copy;
}
