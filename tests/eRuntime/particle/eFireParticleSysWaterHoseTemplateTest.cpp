/*
 * Checks a hose template's defaults, its property list and its two stored versions, along with the
 * reads that must be refused. HoseFields carries a template's own fields as one value, so a test
 * sets or compares them together. Stored forms go through the fixture's WriteThenRead, fed either
 * by the template's own Write or by a block built by hand. After a refused read the target must
 * still equal kHoseDefaults.
 */
#include "eRuntime/particle/eFireParticleSysWaterHoseTemplate.h"

#include "FireParticleTestSupport.h"
#include "WaterTemplateTestSupport.h"

#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/memory/cDynamicMemPool.h"
#include "eRuntime/particle/eFireParticleSysWaterHose.h"
#include "support/DataFileTestSupport.h"

#include <gtest/gtest.h>

namespace {

using HoseTemplate = eFireParticleSysWaterHoseTemplate;

// The members follow the stored order, count first and Use Quads last, and are filled by position
// in HoseFieldsOf and in the constants. Reordering them means changing those initializers and the
// version 1 expectation as well.
struct HoseFields {
    int count;
    float fade, opague, sizeEnd, sizeStart, sizeTol;
    bool useQuads;

    bool operator==(const HoseFields&) const = default;
};

HoseFields HoseFieldsOf(const HoseTemplate& t)
{
    return {t.GetCount(), t.GetFadeTime(), t.GetOpagueTime(), t.GetSizeEnd(), t.GetSizeStart(), t.GetSizeTol(),
        t.IsUsingQuads()};
}

void SetHoseFields(HoseTemplate* t, const HoseFields& f)
{
    t->SetCount(f.count);
    t->SetFadeTime(f.fade);
    t->SetOpagueTime(f.opague);
    t->SetSizeEnd(f.sizeEnd);
    t->SetSizeStart(f.sizeStart);
    t->SetSizeTol(f.sizeTol);
    t->SetIsUsingQuads(f.useQuads);
}

constexpr HoseFields kHoseDefaults {1, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, false};
// Each field differs from kHoseDefaults, so one that a read leaves out is noticed. The count of 12
// lies within the accepted 0 to 50.
constexpr HoseFields kHoseShaped {12, 1.5f, 0.25f, 2.0f, 0.5f, 10.0f, true};

class eFireParticleSysWaterHoseTemplateTest : public testing::Test {
protected:
    // Writes the file write gives and reads it into read.
    template <class Write>
    bool WriteThenRead(Write&& write, HoseTemplate* read)
    {
        return WriteThenReadInOuterBlock(folder.Path("hose.gt"), write,
            [&](cFile& file) { return read->Read(file, &pool); });
    }

    TemporaryDataFolder folder;
    // Handed to Read and also used for the templates the tests create. As a fixture member it is
    // destroyed after the locals of a test body.
    cDynamicMemPool pool {"eFireParticleSysWaterHoseTemplateTest", 256 * 1024, 0};
};

} // namespace

TEST_F(eFireParticleSysWaterHoseTemplateTest, TypesDefaultsAndProperties)
{
    EXPECT_EQ(HoseTemplate::Type()->GetTypeId(), 686u);
    EXPECT_STREQ(HoseTemplate::Type()->GetFriendlyName(), "Particle: Water Hose Template");
    EXPECT_EQ(eFireParticleSysWaterHose::Type()->GetTypeId(), 685u);
    EXPECT_STREQ(eFireParticleSysWaterHose::Type()->GetFriendlyName(), "Particle: Water Hose");
    EXPECT_EQ(HoseTemplate().GetInstanceType(), eFireParticleSysWaterHose::Type());
    EXPECT_EQ(HoseFieldsOf(HoseTemplate()), kHoseDefaults);

    const cPropertyGroup* const group = HoseTemplate::Properties();
    EXPECT_STREQ(group->GetName(), "Genteral");
    EXPECT_EQ(group->GetParent(), eFireParticleSysTemplate::Properties());
    // The comparison covers the order as well as the names. The properties run from size start to
    // size end, while the stored form has the size end first.
    EXPECT_EQ(PropertyNames(*group), (std::vector<std::string> {"Count", "Size Start", "Size End", "Size Tol %",
                                         "Opague Time", "Fade Time", "Use Quads"}));
    EXPECT_TRUE(FloatsShowTwoDecimals(*group));
}

// Version 2 round-trips every field; version 1 has no Use Quads, which keeps its value.
TEST_F(eFireParticleSysWaterHoseTemplateTest, StoredFormsOfBothVersionsRead)
{
    HoseTemplate source;
    SetHoseFields(&source, kHoseShaped);
    const auto readHeld = NewInPool<HoseTemplate>(pool);
    HoseTemplate& read = *readHeld;
    ASSERT_TRUE(WriteThenRead([&](cFile& file) { source.Write(file); }, &read));
    EXPECT_EQ(HoseFieldsOf(read), kHoseShaped);
    EXPECT_EQ(read.GetInstance(), nullptr) << "a hose template is not pre-warmed";

    HoseTemplate old;
    ASSERT_TRUE(WriteThenRead(
        [&](cFile& file) {
            // Version 1 is built by hand because Write stores version 2. The base part comes
            // first, then the count as a 32-bit integer, then the five floats.
            cWriteBlock block(file, 1);
            source.eFireParticleSysTemplate::Write(file);
            block.Write(int32_t(7));
            // Five different values, so two fields read in the wrong order would not pass: 1 is
            // the fade time, 2 the opague time, 3 the size end, 4 the size start and 5 the
            // tolerance.
            for (const float value : {1.0f, 2.0f, 3.0f, 4.0f, 5.0f}) {
                block.Write(value);
            }
        },
        &old));
    EXPECT_EQ(HoseFieldsOf(old), (HoseFields {7, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, false}));
}

// A count beyond 50, another version or a bad base block fails the read and changes nothing.
TEST_F(eFireParticleSysWaterHoseTemplateTest, BadBlocksAndCountsChangeNothing)
{
    const LogCapture log;
    // One step outside each end of the accepted range, so both limits are tested at their edge.
    for (const int count : {-1, HoseTemplate::kMaxCount + 1}) {
        HoseTemplate source;
        // The other fields are valid and differ from the defaults, so a read that stored them
        // before refusing the count would be caught.
        SetHoseFields(&source, kHoseShaped);
        source.SetCount(count);
        const auto readHeld = NewInPool<HoseTemplate>(pool);
        HoseTemplate& read = *readHeld;
        EXPECT_FALSE(WriteThenRead([&](cFile& file) { source.Write(file); }, &read)) << count;
        EXPECT_EQ(HoseFieldsOf(read), kHoseDefaults);
        EXPECT_EQ(read.GetInstance(), nullptr);
    }
    EXPECT_TRUE(log.Contains("quads, not 0 to 50"));

    const auto readHeld = NewInPool<HoseTemplate>(pool);

    HoseTemplate& read = *readHeld;
    EXPECT_FALSE(WriteThenRead(
        [&](cFile& file) {
            // One above the newest version, 2.
            cWriteBlock block(file, 3);
            HoseTemplate().eFireParticleSysTemplate::Write(file);
            // A valid count that differs from the default of 1, so taking it over despite the
            // unknown version would show in the comparison below.
            block.Write(int32_t(2));
        },
        &read));
    EXPECT_EQ(HoseFieldsOf(read), kHoseDefaults);
}
