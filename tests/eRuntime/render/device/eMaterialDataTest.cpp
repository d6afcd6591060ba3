/*
 * Checks how a material data record keeps its render settings and its two state lists through
 * construction, copying, assignment and freeing. Records come from a fixture pool, get lists with
 * recognisable numbers, are copied, and are then read again after the source is deleted, which
 * shows whether the copy holds entries of its own. The last two tests do the same through
 * materials, which install the record from their geometry flags and blend mode. Records and
 * materials made in the pool are deleted by the test that made them.
 */
#include "eRuntime/render/device/eMaterialData.h"

#include "render/material/MaterialTestSupport.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "osGpu/osGpuTypes.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// The caller owns the record and releases it with plain delete. Tests that check copying start
// from these values and give the source different ones, so that a setting left uncopied shows up.
eMaterialData* NewRecord(cMemPool* pool)
{
    return new (pool, __FILE__, __LINE__) eMaterialData(true, true, false, osGpuComparison::LessEqual,
        osGpuBlend::SrcAlpha, osGpuBlend::InvSrcAlpha, osGpuBlendOp::Add);
}

// Gives list which count entries whose first word is base + index.
void FillList(eMaterialData& record, int which, uint32_t count, uint32_t word, uint32_t base)
{
    // A failed ASSERT leaves only this helper, not the calling test. The entries are written only
    // after the resize has succeeded, so a failure never writes through a missing array.
    ASSERT_TRUE(record.ResizeList(which, count, word));
    for (uint32_t index = 0; index < count; ++index) {
        record.GetList(which).entries[index].words[0] = base + index;
    }
}

void ExpectSameList(const eMaterialData::eStateList& copy, const eMaterialData::eStateList& source)
{
    // The count is asserted first because the loop below indexes both arrays with the source's
    // count.
    ASSERT_EQ(copy.count, source.count);
    EXPECT_EQ(copy.word, source.word);
    // This makes the helper fit for filled lists only: an empty list has null entries and would
    // fail here.
    ASSERT_NE(copy.entries, nullptr);
    EXPECT_NE(copy.entries, source.entries) << "each record owns its entries";
    for (uint32_t index = 0; index < source.count; ++index) {
        EXPECT_EQ(copy.entries[index].words[0], source.entries[index].words[0]);
    }
}

class eMaterialDataTest : public ::testing::Test {
protected:
    // Each test gets a new fixture object and so a pool of its own.
    cDynamicMemPool m_pool {"eMaterialDataTest", 64 * 1024, 0};
};

} // namespace

TEST_F(eMaterialDataTest, TheConstructorKeepsTheSettingsInOrderAndLeavesBothListsEmpty)
{
    // Depth test differs from depth write, and One from Zero, so swapping either pair of arguments
    // in the constructor would be noticed.
    const eMaterialData record(false, true, true, osGpuComparison::Always, osGpuBlend::One, osGpuBlend::Zero,
        osGpuBlendOp::RevSubtract);
    EXPECT_FALSE(record.depthTest);
    EXPECT_TRUE(record.depthWrite);
    EXPECT_TRUE(record.alphaTest);
    EXPECT_EQ(record.depthFunc, osGpuComparison::Always);
    EXPECT_EQ(record.srcBlend, osGpuBlend::One);
    EXPECT_EQ(record.destBlend, osGpuBlend::Zero);
    EXPECT_EQ(record.blendOp, osGpuBlendOp::RevSubtract);
    for (int which = 0; which < 2; ++which) {
        EXPECT_EQ(record.GetList(which).count, 0u);
        EXPECT_EQ(record.GetList(which).word, 0u);
        EXPECT_EQ(record.GetList(which).entries, nullptr);
    }
}

TEST_F(eMaterialDataTest, EachBlendModeGivesItsFactorsAndAnUnknownOneLeavesThem)
{
    struct Case {
        int mode;
        osGpuBlend src;
        osGpuBlend dest;
        osGpuBlendOp op;
    };
    // Every case starts from Zero, Zero, RevSubtract. Modes 0 to 3 must replace the factors, while
    // 4 and -1, just outside the range on either side, must leave all three values as they were.
    const Case cases[] = {
        {0, osGpuBlend::SrcAlpha, osGpuBlend::InvSrcAlpha, osGpuBlendOp::Add},
        {1, osGpuBlend::SrcAlpha, osGpuBlend::InvSrcAlpha, osGpuBlendOp::Add},
        {2, osGpuBlend::SrcAlpha, osGpuBlend::One, osGpuBlendOp::Add},
        {3, osGpuBlend::SrcAlpha, osGpuBlend::One, osGpuBlendOp::RevSubtract},
        {4, osGpuBlend::Zero, osGpuBlend::Zero, osGpuBlendOp::RevSubtract},
        {-1, osGpuBlend::Zero, osGpuBlend::Zero, osGpuBlendOp::RevSubtract},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        eMaterialData record(true, true, false, osGpuComparison::LessEqual, osGpuBlend::Zero, osGpuBlend::Zero,
            osGpuBlendOp::RevSubtract);
        record.SetBlendFromMode(c.mode);
        EXPECT_EQ(record.srcBlend, c.src);
        EXPECT_EQ(record.destBlend, c.dest);
        EXPECT_EQ(record.blendOp, c.op);
    }
}

// The fault this guards: copies that shared the source's entries freed them twice.
TEST_F(eMaterialDataTest, CopiesOwnTheirListsAndOutliveTheSource)
{
    eMaterialData* const source = NewRecord(&m_pool);
    ASSERT_NE(source, nullptr);
    // List 0 now holds 100, 101, 102 and list 1 holds 200. The different lengths and words would
    // reveal lists that were mixed up in the copy.
    FillList(*source, 0, 3, 0xA, 100);
    FillList(*source, 1, 1, 0xB, 200);
    // NewRecord gives false, so a true value in the copies can only have come from the source.
    source->alphaTest = true;

    // Both ways of copying are exercised: the copy constructor on new memory, and assignment to a
    // record that already has a list to give up.
    eMaterialData* const constructed = new (&m_pool, __FILE__, __LINE__) eMaterialData(*source);
    eMaterialData* const assigned = NewRecord(&m_pool);
    ASSERT_NE(constructed, nullptr);
    ASSERT_NE(assigned, nullptr);
    // Five entries, 300 to 304, against the source's three: the assignment must change the count
    // as well as the contents.
    FillList(*assigned, 0, 5, 0xC, 300); // freed by the assignment
    *assigned = *source;
    for (const eMaterialData* copy : {constructed, assigned}) {
        EXPECT_TRUE(copy->alphaTest);
        ExpectSameList(copy->GetList(0), source->GetList(0));
        ExpectSameList(copy->GetList(1), source->GetList(1));
        EXPECT_EQ(cMemPool::GetPoolFromPtr(copy->GetList(0).entries), &m_pool) << "from the copy's pool";
    }

    // With the source gone, the copies are readable only if their entries are their own. Entry 2
    // of list 0 is 100 + 2 = 102. Deleting all three records then also frees every list once.
    delete source;
    EXPECT_EQ(constructed->GetList(0).entries[2].words[0], 102u);
    EXPECT_EQ(assigned->GetList(1).entries[0].words[0], 200u);
    delete constructed;
    delete assigned;
}

TEST_F(eMaterialDataTest, ACopyOfEmptyListsCopiesOnlyTheSettings)
{
    // Each setting checked below differs from what NewRecord gives. The source lives on the stack,
    // outside the pool, and has no lists.
    const eMaterialData source(false, false, true, osGpuComparison::Less, osGpuBlend::One, osGpuBlend::One,
        osGpuBlendOp::Add);
    eMaterialData* const copy = NewRecord(&m_pool);
    ASSERT_NE(copy, nullptr);
    *copy = source;
    EXPECT_FALSE(copy->depthTest);
    EXPECT_FALSE(copy->depthWrite);
    EXPECT_TRUE(copy->alphaTest);
    EXPECT_EQ(copy->depthFunc, osGpuComparison::Less);
    EXPECT_EQ(copy->destBlend, osGpuBlend::One);
    EXPECT_EQ(copy->GetList(0).entries, nullptr);
    EXPECT_EQ(copy->GetList(1).entries, nullptr);
    delete copy;
}

TEST_F(eMaterialDataTest, FreeingTheListsKeepsTheirCountsAndWords)
{
    eMaterialData* const record = NewRecord(&m_pool);
    ASSERT_NE(record, nullptr);
    FillList(*record, 0, 2, 7, 0);
    record->FreeLists();
    // Only the entries go. A count of 2 can therefore stand beside a null pointer, and code that
    // walks a list after FreeLists must look at entries, not at count.
    EXPECT_EQ(record->GetList(0).entries, nullptr);
    EXPECT_EQ(record->GetList(0).count, 2u);
    EXPECT_EQ(record->GetList(0).word, 7u);
    record->FreeLists(); // nothing left to free twice
    delete record;
}

TEST_F(eMaterialDataTest, CopiedMaterialsOwnTheirRecordsAndLists)
{
    tCountingMtl* const source = tCountingMtl::New(&m_pool, nullptr);
    tCountingMtl* const copy = tCountingMtl::New(&m_pool, nullptr);
    ASSERT_NE(source, nullptr);
    ASSERT_NE(copy, nullptr);
    // Only the source is told to install a record, and the copy receives its contents through the
    // assignment of the whole material.
    source->InstallMaterialData();
    FillList(*source->GetMaterialData(), 1, 4, 9, 40);

    *copy = *source;
    ASSERT_NE(copy->GetMaterialData(), nullptr);
    ExpectSameList(copy->GetMaterialData()->GetList(1), source->GetMaterialData()->GetList(1));
    delete source;
    // List 1 was filled from 40, so its last entry is 40 + 3 = 43, read here after the source
    // material and its record are gone.
    EXPECT_EQ(copy->GetMaterialData()->GetList(1).entries[3].words[0], 43u);
    delete copy;
}

TEST_F(eMaterialDataTest, TheGeometryFlagsAndBlendModeMakeTheRecord)
{
    struct Case {
        const char* name;
        int flags;
        eMaterial::eBlendMode mode;
        bool depthTest, depthWrite, alphaTest;
        osGpuBlend dest;
        osGpuBlendOp op;
    };
    // Switching off the z-test is tried together with z-write, so that case expects both depth
    // settings false. The flags leave the blending alone, and the mode alone decides dest and op.
    const Case cases[] = {
        {"defaults", 0, eMaterial::kBlendNone, true, true, false, osGpuBlend::InvSrcAlpha, osGpuBlendOp::Add},
        {"alpha test", eGeomMtl::kAlphaTest, eMaterial::kBlendTransparent, true, true, true, osGpuBlend::InvSrcAlpha,
            osGpuBlendOp::Add},
        {"no z-write", eGeomMtl::kNoZWrite, eMaterial::kBlendAdd, true, false, false, osGpuBlend::One,
            osGpuBlendOp::Add},
        {"no z-test", eGeomMtl::kNoZTest | eGeomMtl::kNoZWrite, eMaterial::kBlendSubtract, false, false, false,
            osGpuBlend::One, osGpuBlendOp::RevSubtract},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new material for each case, since SetGeometryFlag is only used here to set flags and
        // those of an earlier case would otherwise remain.
        tCountingMtl* const material = tCountingMtl::New(&m_pool, nullptr);
        ASSERT_NE(material, nullptr);
        material->SetGeometryFlag(c.flags, true);
        material->SetBlendMode(c.mode);
        material->InstallMaterialData();
        const eMaterialData* const first = material->GetMaterialData();
        material->InstallMaterialData(); // refreshes the one record
        // Asserted before first is read: had the second install replaced the record, the old
        // pointer might no longer be valid.
        ASSERT_EQ(material->GetMaterialData(), first);
        EXPECT_EQ(first->depthTest, c.depthTest);
        EXPECT_EQ(first->depthWrite, c.depthWrite);
        EXPECT_EQ(first->alphaTest, c.alphaTest);
        EXPECT_EQ(first->depthFunc, osGpuComparison::LessEqual);
        EXPECT_EQ(first->srcBlend, osGpuBlend::SrcAlpha);
        EXPECT_EQ(first->destBlend, c.dest);
        EXPECT_EQ(first->blendOp, c.op);
        delete material;
    }
}
