/*
 * Checks what every eTextureFilter has in common, through a minimal subclass that only counts its
 * Apply calls. The tests go from the type and property records, through the stored form, to the
 * order in which references are visited. The input texture and output render target are held as
 * handles, so the last test registers real objects with cManager before setting them.
 */
#include "eRuntime/render/material/eTextureFilter.h"

#include "eRuntime/render/material/eRenderTarget.h"
#include "eRuntime/render/material/eTextureMap.h"
#include "support/ConfigTestSupport.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The smallest filter: it only counts its applications. Type id 596.
class tCountingFilter : public cReflected<tCountingFilter, eTextureFilter> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tCountingFilter", .friendlyName = "Counting Filter", .id = 596};
    explicit tCountingFilter(cBase* owner) : cReflected(owner) {}
    void Apply(cHandleT<eTexture> /*texture*/, const eCamera* /*camera*/, const eWorld* /*world*/) const override
    {
        ++m_applications;
    }
    // Mutable because Apply is const, so a counter inside it could not change otherwise.
    mutable int m_applications = 0;
};

} // namespace

TEST(eTextureFilterTest, TypeRecordAndRecords)
{
    const cType* const type = eTextureFilter::Type();
    EXPECT_EQ(type->GetTypeId(), 315u);
    EXPECT_STREQ(type->GetFriendlyName(), "Texture Filter");
    // A null creation function means the type record cannot make a filter by itself; the tests use
    // tCountingFilter for that reason.
    EXPECT_EQ(eTextureFilter::GetNewFunc(), nullptr);
    const tCountingFilter filter(nullptr);
    // Property groups are chained from last to first: Outputs has Inputs as its parent, and Inputs
    // has the group of cBase. Adding a group between them breaks these checks.
    const cPropertyGroup* const outputs = filter.GetProperties();
    EXPECT_STREQ(outputs->GetName(), "Outputs");
    ASSERT_NE(outputs->GetParent(), nullptr);
    EXPECT_STREQ(outputs->GetParent()->GetName(), "Inputs");
    EXPECT_EQ(outputs->GetParent()->GetParent(), cBase::Properties());
    const cPropertyDesc& input = Property(filter, "Input Texture");
    EXPECT_STREQ(input.GetDescription(), "Texture to use as input");
    ASSERT_NE(input.GetParams(), nullptr);
    EXPECT_EQ(input.GetParams()->acceptedType, eTexture::Type());
    const cPropertyDesc& output = Property(filter, "Output Render target");
    EXPECT_STREQ(output.GetDescription(), "Render target to use as output");
    ASSERT_NE(output.GetParams(), nullptr);
    EXPECT_EQ(output.GetParams()->acceptedType, eRenderTarget::Type());
}

TEST(eTextureFilterTest, StoredFormHoldsBothHandlesAndOtherVersionsAreSkipped)
{
    const TemporaryDataFolder folder;
    const tCountingFilter filter(nullptr);
    tCountingFilter copy(nullptr);
    EXPECT_TRUE(RoundTrip(folder, filter, copy));
    // Neither handle was set, so both must come back equal to a default handle.
    EXPECT_EQ(copy.GetInputTexture(), cHandle());
    EXPECT_EQ(copy.GetOutputRenderTarget(), cHandle());

    // Reading must report failure for a block of version 2, even though the cBase part inside it
    // is well formed.
    EXPECT_FALSE(ReadBackFrom(folder, [&](cFile& file) {
        cWriteBlock wrong(file, 2);
        filter.cBase::Write(file);
    }, copy));
}

TEST(eTextureFilterTest, VisitsItselfThenItsInputAndOutput)
{
    // Declared first, so the pool outlives the two objects allocated from it, which are deleted by
    // hand at the end.
    cDynamicMemPool pool("eTextureFilterTest", 1024 * 1024, 0);
    eTextureMap* const input = eTextureMap::New(&pool, nullptr);
    eRenderTarget* const output = eRenderTarget::New(&pool, nullptr);
    input->SetGUID(cGUID(0x608, 1));
    output->SetGUID(cGUID(0x608, 2));
    ASSERT_TRUE(cManager::Add(input));
    ASSERT_TRUE(cManager::Add(output));
    tCountingFilter filter(nullptr);
    filter.SetInputTexture(cHandleT<eTexture>(input));
    filter.SetOutputRenderTarget(cHandleT<eRenderTarget>(output));
    std::vector<cBase*> visited;
    filter.VisitReferences(0x0200, nullptr, &CollectReference, &visited, 0);
    // The order is part of the contract: the filter itself, then input, then output. The vector
    // comparison also fails if one of them is visited twice.
    EXPECT_EQ(visited, (std::vector<cBase*> {&filter, input, output}));
    filter.Apply(filter.GetInputTexture(), nullptr, nullptr);
    EXPECT_EQ(filter.m_applications, 1);
    delete input;
    delete output;
}
