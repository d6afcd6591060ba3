/*
 * Checks the silhouette model material: the offset it derives from a draw's depth, its stored
 * form, its copies and its property records. The offset runs in a straight line from a near value
 * to a far one and stays constant outside that range, and DrawAt makes the draws that probe it.
 * For storage, ReadWritten puts hand-made blocks of chosen versions in a file and reads them into
 * a target, while the round trip uses the class's own Write. m_mtl mostly holds the settings under
 * test, and m_read receives what is read.
 */
#include "eRuntime/render/material/eSilhouetteModelMtl.h"

#include "render/material/MaterialTestSupport.h"

#include "support/DataFileTestSupport.h"
#include "support/EnumTestSupport.h"

#include "eRuntime/render/device/eMaterialPrograms.h"
#include "eRuntime/render/material/eDrawInfo.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cPropertyGroup.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class eSilhouetteModelMtlTest : public ::testing::Test {
protected:
    // A silhouette block of version around a model-material block of modelVersion, with
    // the four floats in stored order and a platform chunk of chunkVersion.
    void WriteBlocks(cFile& file, unsigned int version, unsigned int modelVersion, const float (&floats)[4],
                     unsigned int chunkVersion) const
    {
        // Open until the function returns, so everything below is nested in it.
        cWriteBlock block(file, version);
        {
            // The inner braces close the model block before the silhouette's own fields, which
            // belong to the outer block.
            cWriteBlock model(file, modelVersion);
            // Qualified so that only the geometry part is written. A plain Write would put a
            // complete silhouette block here.
            m_mtl->eGeomMtl::Write(file);
            // This word comes back as the diffuse colour, which shows that the nested model block
            // was read.
            model.Write(0xFF00FF00u);
            model.Write(0u);
        }
        block.Write(-1); // no texture
        block.Write(4, floats);
        // The chunk has a version and no content. Being declared last, it closes before block
        // does, which keeps it inside.
        const cWriteBlock chunk(file, chunkVersion);
    }

    bool ReadWritten(eSilhouetteModelMtl& target, unsigned int version, unsigned int modelVersion,
                     const float (&floats)[4], unsigned int chunkVersion)
    {
        return WriteThenReadInOuterBlock(m_folder.Path("silhouette.mtl"),
            [&](cFile& file) { WriteBlocks(file, version, modelVersion, floats, chunkVersion); },
            [&](cFile& file) { return target.Read(file, &m_pool); });
    }

    void TearDown() override
    {
        // The pool is a member and still exists at this point, so both materials can be deleted
        // here.
        delete m_read;
        delete m_mtl;
    }

    TemporaryDataFolder m_folder;
    cDynamicMemPool m_pool {"eSilhouetteModelMtlTest", 64 * 1024, 0};
    eSilhouetteModelMtl* m_mtl = eSilhouetteModelMtl::New(&m_pool, nullptr);
    eSilhouetteModelMtl* m_read = eSilhouetteModelMtl::New(&m_pool, nullptr);
};

// Only the depth is set; the rest of the draw keeps its defaults.
eDrawInfo DrawAt(float depth)
{
    eDrawInfo draw;
    draw.depth = depth;
    return draw;
}

} // namespace

TEST_F(eSilhouetteModelMtlTest, TypeRecordDefaultsAndPrograms)
{
    EXPECT_EQ(cType::GetTypeFromId(128), eSilhouetteModelMtl::Type());
    EXPECT_STREQ(eSilhouetteModelMtl::Type()->GetFriendlyName(), "Silhouette Model Material");
    EXPECT_EQ(eSilhouetteModelMtl::Type()->GetParentType(), eModelMtl::Type());
    EXPECT_FALSE(eSilhouetteModelMtl::Type()->IsAbstract());
    EXPECT_STREQ(eSilhouetteModelMtl::Type()->GetDataDirectory(), "Materials");

    // These four defaults are also the numbers that the offset test works from.
    EXPECT_FLOAT_EQ(m_mtl->GetNearDistance(), 0.5f);
    EXPECT_FLOAT_EQ(m_mtl->GetNearOffset(), 0.002f);
    EXPECT_FLOAT_EQ(m_mtl->GetFarDistance(), 5.0f);
    EXPECT_FLOAT_EQ(m_mtl->GetFarOffset(), 0.015f);
    EXPECT_EQ(m_mtl->GetGeometryCullFlags(), eGeomMtl::kCullNormal);
    EXPECT_EQ(m_mtl->GetVertexShader(), &g_SilhouetteColorVS);
    EXPECT_EQ(m_mtl->GetVertexShaderNoColor(), &g_SilhouetteLitVS);
    EXPECT_EQ(m_mtl->GetPixelShader(), &g_SilhouettePS);
    EXPECT_EQ(EntriesOf(cGetEnum(eSilhouetteModelMtl::eTextures {})),
        (std::vector<EnumEntry> {{"Diffuse", "Diffuse Texture that is applied to the material", 0}}));
}

TEST_F(eSilhouetteModelMtlTest, OffsetFollowsTheDrawDepthBetweenNearAndFar)
{
    struct Case {
        float depth;
        float offset;
    };
    // The defaults run from 0.002 at depth 0.5 to 0.015 at depth 5. Depth 2.75 is (2.75 - 0.5) /
    // 4.5 = 0.5 of the way, which gives 0.002 + 0.5 * 0.013 = 0.0085. Depth 0 keeps the near
    // offset and depth 50 the far one.
    const Case cases[] = {
        {0.0f, 0.002f}, {0.5f, 0.002f}, {2.75f, 0.0085f}, {5.0f, 0.015f}, {50.0f, 0.015f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        EXPECT_NEAR(m_mtl->GetSilhouetteOffset(DrawAt(c.depth)), c.offset, 1e-6f);
    }
}

// Equal distances used to divide by zero and hand the programs a NaN offset.
TEST_F(eSilhouetteModelMtlTest, EqualDistancesGiveTheNearOffset)
{
    // The arguments are near distance, near offset, far distance and far offset. Even at depth 9,
    // beyond both distances, the result has to be the near 0.01 and not the far 0.03.
    m_mtl->SetDistances(2.0f, 0.01f, 2.0f, 0.03f);
    for (const float depth : {0.0f, 2.0f, 9.0f}) {
        SCOPED_TRACE(depth);
        EXPECT_EQ(m_mtl->GetSilhouetteOffset(DrawAt(depth)), 0.01f);
    }
}

TEST_F(eSilhouetteModelMtlTest, BlockStoresEachOffsetBeforeItsDistance)
{
    // Stored order is near offset, near distance, far offset, far distance, the reverse within
    // each pair of what SetDistances takes. The four values differ, so a swapped pair would fail.
    const float floats[4] = {0.01f, 1.0f, 0.02f, 10.0f};
    ASSERT_TRUE(ReadWritten(*m_read, 2, 1, floats, 2));
    EXPECT_EQ(m_read->GetNearOffset(), 0.01f);
    EXPECT_EQ(m_read->GetNearDistance(), 1.0f);
    EXPECT_EQ(m_read->GetFarOffset(), 0.02f);
    EXPECT_EQ(m_read->GetFarDistance(), 10.0f);
    EXPECT_EQ(static_cast<uint32_t>(m_read->GetDiffuseColor()), 0xFF00FF00u);
}

TEST_F(eSilhouetteModelMtlTest, AReadChunkMarksTheSilhouettePass)
{
    const float floats[4] = {0.01f, 1.0f, 0.02f, 10.0f};
    // A chunk of version 0 still reads successfully but leaves the mark off. It goes first, while
    // m_read has not yet been marked by a chunk of version 2.
    ASSERT_TRUE(ReadWritten(*m_read, 2, 1, floats, 0));
    EXPECT_FALSE(m_read->GetGeometryCullFlag(eSilhouetteModelMtl::kCull_Silhouette)) << "a chunk of version 0";
    ASSERT_TRUE(ReadWritten(*m_read, 2, 1, floats, 2));
    EXPECT_TRUE(m_read->GetGeometryCullFlag(eSilhouetteModelMtl::kCull_Silhouette));
}

TEST_F(eSilhouetteModelMtlTest, OtherVersionsAreSkipped)
{
    const float floats[4] = {0.01f, 1.0f, 0.02f, 10.0f};
    const LogCapture log;
    struct Case {
        unsigned int version;
        unsigned int modelVersion;
    };
    // Version 2 around model version 1 is accepted, and each row changes one of the two. The chunk
    // version stays at 2, so it cannot be the cause of a refusal.
    for (const Case c : {Case {1, 1}, Case {3, 1}, Case {2, 0}, Case {2, 2}}) {
        SCOPED_TRACE(c.version * 10 + c.modelVersion);
        EXPECT_FALSE(ReadWritten(*m_read, c.version, c.modelVersion, floats, 2));
    }
}

TEST_F(eSilhouetteModelMtlTest, WriteThenReadAndCopyKeepEveryField)
{
    // All four numbers differ from the defaults and from one another, so a field that is skipped
    // or exchanged shows up.
    m_mtl->SetDistances(1.5f, 0.004f, 12.0f, 0.03f);
    m_mtl->SetDiffuseColor(eColor(0x80102030u));
    m_mtl->SetEmissiveColor(eColor(0x00405060u));
    m_mtl->SetBlendMode(eMaterial::kBlendAdd);
    ASSERT_TRUE(WriteThenReadInOuterBlock(m_folder.Path("silhouette.mtl"), [&](cFile& file) { m_mtl->Write(file); },
        [&](cFile& file) { return m_read->Read(file, &m_pool); }));
    eSilhouetteModelMtl* const copy = static_cast<eSilhouetteModelMtl*>(m_mtl->cBase::Copy(&m_pool, nullptr));
    ASSERT_NE(copy, nullptr);
    // The object read from the file and the in-memory copy must pass the same checks.
    for (const eSilhouetteModelMtl* m : {static_cast<const eSilhouetteModelMtl*>(m_read), static_cast<const eSilhouetteModelMtl*>(copy)}) {
        EXPECT_EQ(m->GetNearDistance(), 1.5f);
        EXPECT_EQ(m->GetNearOffset(), 0.004f);
        EXPECT_EQ(m->GetFarDistance(), 12.0f);
        EXPECT_EQ(m->GetFarOffset(), 0.03f);
        EXPECT_EQ(static_cast<uint32_t>(m->GetDiffuseColor()), 0x80102030u);
        EXPECT_EQ(static_cast<uint32_t>(m->GetEmissiveColor()), 0x00405060u);
        EXPECT_EQ(m->GetBlendMode(), eMaterial::kBlendAdd);
        EXPECT_EQ(m->GetPixelShader(), &g_SilhouettePS);
    }
    // TearDown does not know about the copy.
    delete copy;
}

TEST_F(eSilhouetteModelMtlTest, PropertyRecordsEditAndRebuild)
{
    const cPropertyGroup* const general = eSilhouetteModelMtl::Properties();
    EXPECT_STREQ(general->GetName(), "General");
    EXPECT_EQ(general->GetParent(), eGeomMtl::Properties());
    for (const char* name : {"Flags", "Cull Flags", "Blend Mode", "Diffuse Color", "Emissive Color", "Textures"}) {
        EXPECT_NE(general->FindProperty(name), nullptr) << name;
    }
    struct Case {
        const char* name;
        double maximum;
        // The getter for the field that the record edits, so the loop can tell that the value
        // reached the right one.
        float (eSilhouetteModelMtl::*get)() const;
    };
    const Case cases[] = {
        {"Near Offset", 10.0, &eSilhouetteModelMtl::GetNearOffset},
        {"Near Distance", 100.0, &eSilhouetteModelMtl::GetNearDistance},
        {"Far Offset", 10.0, &eSilhouetteModelMtl::GetFarOffset},
        {"Far Distance", 100.0, &eSilhouetteModelMtl::GetFarDistance},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const cPropertyDesc* const desc = general->FindProperty(c.name);
        ASSERT_NE(desc, nullptr);
        EXPECT_EQ(desc->GetKind(), cPropertyKind_Float);
        EXPECT_STREQ(desc->GetDescription(), "How much to offset the verts for the silhouette");
        ASSERT_NE(desc->GetParams(), nullptr);
        EXPECT_EQ(desc->GetParams()->maximum, c.maximum);
        EXPECT_EQ(desc->GetParams()->precision, 3);
        // 7.25 is exact in binary, which allows the plain comparison below, and lies under both
        // maxima, 10 for offsets and 100 for distances. Each field still has its default when its
        // row comes up, so a record bound to another field would fail.
        ASSERT_TRUE(desc->SetValue(*m_mtl, 7.25f));
        desc->NotifyChanged(*m_mtl);
        EXPECT_EQ((m_mtl->*c.get)(), 7.25f);
    }
}
