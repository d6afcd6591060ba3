/*
 * Checks eFilteredTexture and eShadowVolumeTexture with no device open: type records, stored form,
 * copying, reference visits and the order in which filters run. tRecordingFilter draws nothing; it
 * appends the handle it is given to one list shared by its instances, where a test reads which
 * filters ran and which one got the target. SetSlots builds a chain, empty slots included, and
 * WriteBlocks writes the stored form by hand so that refused versions and foreign elements can be
 * fed to Read. Tests that run the chain call eRenderTarget::Flip first, because a target is filled
 * once a frame.
 */
#include "eRuntime/render/material/eFilteredTexture.h"

#include "eRuntime/render/material/eRenderTarget.h"
#include "eRuntime/render/material/eShadowVolumeTexture.h"
#include "eRuntime/render/material/eTexCoordGen.h"
#include "support/ConfigTestSupport.h"

#include "cFoundation/io/cFile.h"
#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"
#include "mAlgebra/mVec4.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// What each filter received, in the order the filters ran.
std::vector<cHandle>& AppliedTargets()
{
    // Static, so it outlives each test and has to be cleared in SetUp.
    static std::vector<cHandle> s_targets;
    return s_targets;
}

// A filter that records the render target it was given. Type id 745.
class tRecordingFilter : public cReflected<tRecordingFilter, eTextureFilter> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tRecordingFilter", .friendlyName = "Recording Filter", .id = 745};
    explicit tRecordingFilter(cBase* owner) : cReflected(owner) {}
    void Apply(cHandleT<eTexture> target, const eCamera* /*camera*/, const eWorld* /*world*/) const override
    {
        // The handle is kept unresolved, so a filter that was given no target leaves an empty
        // entry instead of none.
        AppliedTargets().push_back(target);
    }
};

// A sized live render target and a live input texture (handles to both resolve); the
// textures under test live in the pool, as loaded ones do.
class eFilteredTextureTest : public testing::Test {
protected:
    void SetUp() override
    {
        AppliedTargets().clear();
        m_target = eRenderTarget::New(&m_pool, nullptr);
        m_input = eRenderTarget::New(&m_pool, nullptr);
        m_written = eFilteredTexture::New(&m_pool, nullptr);
        m_read = eFilteredTexture::New(&m_pool, nullptr);
        m_target->SetGUID(cGUID(0x745, 1));
        m_input->SetGUID(cGUID(0x745, 2));
        m_written->SetGUID(cGUID(0x745, 3));
        m_target->SetSize(64, 16);
        ASSERT_TRUE(cManager::Add(m_target));
        ASSERT_TRUE(cManager::Add(m_input));
        ASSERT_TRUE(cManager::Add(m_written));
    }
    void TearDown() override
    {
        delete m_read;
        delete m_written;
        delete m_input;
        delete m_target;
    }

    // The filter slots as given: true a filter, false an empty slot.
    void SetSlots(eFilteredTexture& texture, const std::vector<bool>& slots)
    {
        // The old filters go first, so that slot i matches slots[i]. A null is added for false
        // because an empty slot still counts as a position.
        texture.GetFilters().RemoveAll();
        for (const bool filled : slots) {
            texture.GetFilters().Add(filled ? tRecordingFilter::New(&m_pool, nullptr) : nullptr);
        }
    }

    // A filtered-texture block of version around a virtual-texture block (no render target)
    // holding elements in the array's stored form.
    void WriteBlocks(cFile& file, unsigned int version, const cBaseArray& elements) const
    {
        // Only the outer block takes version; the inner one has the current
        // eVirtualTexture::kVersion, so a refusal is down to the outer number.
        cWriteBlock outer(file, version);
        {
            cWriteBlock inner(file, eVirtualTexture::kVersion);
            // The qualified call writes just the eTexture part; a virtual call would write
            // m_written's whole filtered-texture form here.
            m_written->eTexture::Write(file);
            cHandleT<eRenderTarget>().Write(inner);
        }
        // inner has gone out of scope here, so the array lands after the virtual-texture block but
        // still inside the outer one.
        elements.Write(outer);
    }

    TemporaryDataFolder m_folder;
    cDynamicMemPool m_pool {"eFilteredTextureTest", 1024 * 1024, 0};
    eRenderTarget* m_target = nullptr;
    eRenderTarget* m_input = nullptr;
    eFilteredTexture* m_written = nullptr;
    eFilteredTexture* m_read = nullptr;
};

} // namespace

TEST_F(eFilteredTextureTest, TypeRecordsDefaultsAndProperties)
{
    struct Case {
        const cType* type;
        unsigned int id;
        const char* name;
        const char* friendlyName;
    };
    for (const Case c : {Case {eFilteredTexture::Type(), 316, "eFilteredTexture", "Filtered Texture"},
                         Case {eShadowVolumeTexture::Type(), 532, "eShadowVolumeTexture", "ShadowVolume Texture"}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cType::GetTypeFromId(c.id), c.type);
        EXPECT_STREQ(c.type->GetName(), c.name);
        EXPECT_STREQ(c.type->GetFriendlyName(), c.friendlyName);
        EXPECT_EQ(c.type->GetParentType(), eVirtualTexture::Type());
        EXPECT_STREQ(c.type->GetDataDirectory(), "Textures");
        EXPECT_STREQ(c.type->GetFileExtension(), "txr");
        EXPECT_EQ(c.type->GetFlags(), 5u);
    }
    EXPECT_NE(eFilteredTexture::GetNewFunc(), nullptr);
    EXPECT_NE(eShadowVolumeTexture::GetNewFunc(), nullptr);
    EXPECT_TRUE(m_read->IsVirtual());
    EXPECT_EQ(m_read->GetFilters().GetSize(), 0);
    EXPECT_EQ(eShadowVolumeTexture(nullptr).GetProperties(), eVirtualTexture::Properties());

    const cPropertyGroup* const own = m_read->GetProperties();
    EXPECT_STREQ(own->GetName(), "General");
    EXPECT_EQ(own->GetParent(), eVirtualTexture::Properties());
    const cPropertyDesc* const filters = own->GetFirst();
    ASSERT_NE(filters, nullptr);
    EXPECT_STREQ(filters->GetName(), "Filters");
    EXPECT_STREQ(filters->GetDescription(), "Filters to apply to the texture");
    ASSERT_NE(filters->GetParams(), nullptr);
    EXPECT_EQ(filters->GetParams()->acceptedType, eTextureFilter::Type());
    EXPECT_EQ(filters->GetNext(), nullptr);
    SetSlots(*m_read, {false, true});
    EXPECT_EQ(PropertyValue<const cBase*>(*m_read, "Filters", 1), m_read->GetFilters().Get(1));
    EXPECT_EQ(PropertyValue<const cBase*>(*m_read, "Filters", 0), nullptr);
}

TEST_F(eFilteredTextureTest, StoredFormRoundTripsItsFiltersAndTakesTheTargetsSize)
{
    // The gap in slot 1 must come back as a gap. Dropping it would move the third filter to slot
    // 1, and the position decides which filter draws into the target.
    SetSlots(*m_written, {true, false, true});
    m_written->GetFilters().Get(0)->SetInputTexture(m_input);
    m_written->GetFilters().Get(2)->SetOutputRenderTarget(m_input);
    m_written->SetRenderTarget(m_target);
    m_written->SetName("glow");
    EXPECT_TRUE(RoundTrip(m_folder, *m_written, *m_read));
    EXPECT_STREQ(m_read->GetName(), "glow");
    EXPECT_EQ(m_read->GetRenderTarget().Get(), m_target);
    // m_written was never given a size of its own, so 64 by 16 can only come from the render
    // target.
    EXPECT_EQ(m_read->GetWidth(), 64);
    EXPECT_EQ(m_read->GetHeight(), 16);
    const cBaseArrayT<eTextureFilter>& filters = m_read->GetFilters();
    ASSERT_EQ(filters.GetSize(), 3);
    ASSERT_NE(filters[0], nullptr);
    EXPECT_EQ(filters[0]->GetType(), tRecordingFilter::Type());
    EXPECT_EQ(filters[0]->GetOwner(), m_read);
    EXPECT_EQ(filters[0]->GetInputTexture().Get(), m_input);
    EXPECT_EQ(filters[1], nullptr);
    ASSERT_NE(filters[2], nullptr);
    EXPECT_EQ(filters[2]->GetOutputRenderTarget().Get(), m_input);

    // Byte by byte: version 1 around the virtual-texture block, then the array's form.
    cBaseArray none(nullptr);
    // m_read still holds three filters from the round trip, so a size of 0 shows that loading
    // replaces the chain rather than adding to it.
    EXPECT_TRUE(ReadBackFrom(m_folder, [&](cFile& file) { WriteBlocks(file, 1, none); }, *m_read));
    EXPECT_EQ(m_read->GetFilters().GetSize(), 0);
}

TEST_F(eFilteredTextureTest, RefusedBlocksKeepNoHalfReadFilters)
{
    cBaseArray filters(nullptr);
    filters.Add(tRecordingFilter::New(&m_pool, nullptr));
    cBaseArray notAFilter(nullptr);
    notAFilter.Add(tRecordingFilter::New(&m_pool, nullptr));
    // The valid filter comes first, so the read fails after one good element and the test can see
    // whether that one is kept.
    notAFilter.Add(eTexCoordGen::New(&m_pool, nullptr));
    struct Case {
        const char* what;
        unsigned int version;
        const cBaseArray* elements;
        int filtersLeft; // what a refused block leaves of the two filters held before
    };
    // A wrong version is refused before the chain is touched, so both old filters stay. A foreign
    // element is met after the old chain has been dropped, and the filter read before it is
    // dropped too, which leaves 0.
    for (const Case c : {Case {"version 0", 0, &filters, 2}, Case {"version 2", 2, &filters, 2},
                         Case {"an element of another class", 1, &notAFilter, 0}}) {
        SCOPED_TRACE(c.what);
        SetSlots(*m_read, {true, true});
        m_read->SetSize(7, 9);
        EXPECT_FALSE(ReadBackFrom(m_folder, [&](cFile& file) { WriteBlocks(file, c.version, *c.elements); }, *m_read));
        EXPECT_EQ(m_read->GetFilters().GetSize(), c.filtersLeft);
    }

    // A count the block cannot hold.
    EXPECT_FALSE(ReadBackFrom(m_folder, [&](cFile& file) {
        cWriteBlock outer(file, 1);
        m_written->eVirtualTexture::Write(file);
        outer.Write(uint32_t {0x10000000});
    }, *m_read));
    EXPECT_EQ(m_read->GetFilters().GetSize(), 0);
}

TEST_F(eFilteredTextureTest, ACopyOwnsCopiesOfTheFilters)
{
    SetSlots(*m_written, {true, false});
    m_written->SetRenderTarget(m_target);
    auto* const copy = static_cast<eFilteredTexture*>(m_written->cBase::Copy(&m_pool, nullptr));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetRenderTarget().Get(), m_target);
    ASSERT_EQ(copy->GetFilters().GetSize(), 2);
    ASSERT_NE(copy->GetFilters()[0], nullptr);
    // The render target is shared with the original while a filter is duplicated, so changing the
    // copy's filter leaves the original's alone. The empty slot stays empty.
    EXPECT_NE(copy->GetFilters()[0], m_written->GetFilters()[0]);
    EXPECT_EQ(copy->GetFilters()[0]->GetOwner(), copy);
    EXPECT_EQ(copy->GetFilters()[1], nullptr);
    // TearDown knows nothing of the copy, which lives in m_pool and must go before the pool does.
    delete copy;
}

TEST_F(eFilteredTextureTest, VisitsItselfItsTargetThenEachFilter)
{
    SetSlots(*m_written, {true, false, true});
    m_written->SetRenderTarget(m_target);
    m_written->GetFilters().Get(2)->SetInputTexture(m_input);
    std::vector<cBase*> visited;
    m_written->VisitReferences(0x0200, nullptr, &CollectReference, &visited, 0);
    const cBaseArrayT<eTextureFilter>& filters = m_written->GetFilters();
    // m_input follows filters[2] because it is reached through it, as that filter's input; the
    // empty slot 1 adds no entry.
    EXPECT_EQ(visited, (std::vector<cBase*> {m_written, m_target, const_cast<eTextureFilter*>(filters[0]),
                                             const_cast<eTextureFilter*>(filters[2]), m_input}));
}

TEST_F(eFilteredTextureTest, FullTextureCoordinatesAreTheTargets)
{
    mVec4 coords;
    m_written->GetFullTexCoords(&coords);
    EXPECT_EQ(coords, mVec4(0.0f, 0.0f, 1.0f, 1.0f));
    m_written->SetRenderTarget(m_target);
    m_written->GetFullTexCoords(&coords);
    mVec4 targets;
    m_target->GetFullTexCoords(&targets);
    EXPECT_EQ(coords, targets);
}

TEST_F(eFilteredTextureTest, OnlyTheFilterInTheLastSlotDrawsIntoTheTargetOncePerFrame)
{
    const cHandle target(m_target);
    struct Case {
        std::vector<bool> slots;
        std::vector<cHandle> applied;
    };
    // What counts is the last slot, not the last filter. {true, false, true} passes over the gap
    // and hands out an empty handle, then the target; {true, true, false} ends in an empty slot,
    // so both filters get an empty handle and neither draws into the target.
    for (const Case& c : {Case {{true, true, true}, {cHandle(), cHandle(), target}},
                          Case {{true, false, true}, {cHandle(), target}},
                          Case {{true, true, false}, {cHandle(), cHandle()}}, Case {{}, {}}}) {
        SCOPED_TRACE(c.slots.size());
        SetSlots(*m_written, c.slots);
        m_written->SetRenderTarget(m_target);
        // A new frame for each case; without it the target would count as filled from the case
        // before and no filter would run.
        eRenderTarget::Flip();
        AppliedTargets().clear();
        m_written->Apply(0, nullptr, nullptr);
        EXPECT_EQ(AppliedTargets(), c.applied);
        // Holds for the empty chain as well: after Apply the target counts as filled even when no
        // filter was given it.
        EXPECT_FALSE(m_target->IsRenderTargetStale(m_written));
        m_written->Apply(0, nullptr, nullptr);
        EXPECT_EQ(AppliedTargets(), c.applied) << "filled once a frame";
    }
}

TEST_F(eFilteredTextureTest, NothingRunsWithoutATargetOfTheRightClass)
{
    SetSlots(*m_written, {true});
    eRenderTarget::Flip();
    m_written->Apply(0, nullptr, nullptr);
    // Going through the untyped cHandle gets a filtered texture past the compile-time type, so its
    // class can only be checked when the handle is resolved.
    m_written->SetRenderTarget(cHandleT<eRenderTarget>(cHandle(m_read)));
    m_written->Apply(0, nullptr, nullptr);
    EXPECT_TRUE(AppliedTargets().empty());
}

TEST_F(eFilteredTextureTest, TheShadowVolumeTextureStoresOnlyItsBase)
{
    eShadowVolumeTexture written(nullptr);
    eShadowVolumeTexture read(nullptr);
    written.SetRenderTarget(m_target);
    written.SetName("shade");
    EXPECT_TRUE(RoundTrip(m_folder, written, read));
    EXPECT_EQ(read.GetRenderTarget().Get(), m_target);
    EXPECT_STREQ(read.GetName(), "shade");
    EXPECT_TRUE(read.IsVirtual());
    EXPECT_TRUE(ReadBackFrom(m_folder, [&](cFile& file) {
        cWriteBlock block(file, 1);
        written.eVirtualTexture::Write(file);
    }, read));
    for (const unsigned int version : {0u, 2u}) {
        SCOPED_TRACE(version);
        // The file holds the name "shade", so "kept" surviving shows that the version is checked
        // before the base is read.
        read.SetName("kept");
        EXPECT_FALSE(ReadBackFrom(m_folder, [&](cFile& file) {
            cWriteBlock block(file, version);
            written.eVirtualTexture::Write(file);
        }, read));
        EXPECT_STREQ(read.GetName(), "kept");
    }
    read.Apply(0, nullptr, nullptr);
}
