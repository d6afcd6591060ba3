#include "eRuntime/particle/eFireParticleSysWaterHoseTemplate.h"

#include "FireParticleTestSupport.h"
#include "WaterTemplateTestSupport.h"

#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/memory/cDynamicMemPool.h"
#include "eRuntime/particle/eFireParticleSysWaterHose.h"
#include "support/DataFileTestSupport.h"

#include <gtest/gtest.h>

namespace {

using Template = eFireParticleSysWaterHoseTemplate;

struct Fields {
    int count;
    float fade, opague, sizeEnd, sizeStart, sizeTol;
    bool useQuads;

    bool operator==(const Fields&) const = default;
};

Fields FieldsOf(const Template& t)
{
    return {t.GetCount(), t.GetFadeTime(), t.GetOpagueTime(), t.GetSizeEnd(), t.GetSizeStart(), t.GetSizeTol(),
        t.IsUsingQuads()};
}

void SetFields(Template* t, const Fields& f)
{
    t->SetCount(f.count);
    t->SetFadeTime(f.fade);
    t->SetOpagueTime(f.opague);
    t->SetSizeEnd(f.sizeEnd);
    t->SetSizeStart(f.sizeStart);
    t->SetSizeTol(f.sizeTol);
    t->SetIsUsingQuads(f.useQuads);
}

constexpr Fields kDefaults {1, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, false};
constexpr Fields kShaped {12, 1.5f, 0.25f, 2.0f, 0.5f, 10.0f, true};

class eFireParticleSysWaterHoseTemplateTest : public testing::Test {
protected:
    // Writes the file write gives and reads it into read.
    template <class Write>
    bool WriteThenRead(Write&& write, Template* read)
    {
        return WriteThenReadInOuterBlock(folder.Path("hose.gt"), write,
            [&](cFile& file) { return read->Read(file, &pool); });
    }

    TemporaryDataFolder folder;
    cDynamicMemPool pool {"eFireParticleSysWaterHoseTemplateTest", 256 * 1024, 0};
};

} // namespace

TEST_F(eFireParticleSysWaterHoseTemplateTest, TypesDefaultsAndProperties)
{
    EXPECT_EQ(Template::Type()->GetTypeId(), 686u);
    EXPECT_STREQ(Template::Type()->GetFriendlyName(), "Particle: Water Hose Template");
    EXPECT_EQ(eFireParticleSysWaterHose::Type()->GetTypeId(), 685u);
    EXPECT_STREQ(eFireParticleSysWaterHose::Type()->GetFriendlyName(), "Particle: Water Hose");
    EXPECT_EQ(Template().GetInstanceType(), eFireParticleSysWaterHose::Type());
    EXPECT_EQ(FieldsOf(Template()), kDefaults);

    const cPropertyGroup* const group = Template::Properties();
    EXPECT_STREQ(group->GetName(), "Genteral");
    EXPECT_EQ(group->GetParent(), eFireParticleSysTemplate::Properties());
    EXPECT_EQ(PropertyNames(*group), (std::vector<std::string> {"Count", "Size Start", "Size End", "Size Tol %",
                                         "Opague Time", "Fade Time", "Use Quads"}));
    EXPECT_TRUE(FloatsShowTwoDecimals(*group));
}

// Version 2 round-trips every field; version 1 has no Use Quads, which keeps its value.
TEST_F(eFireParticleSysWaterHoseTemplateTest, StoredFormsOfBothVersionsRead)
{
    Template source;
    SetFields(&source, kShaped);
    Template read;
    ASSERT_TRUE(WriteThenRead([&](cFile& file) { source.Write(file); }, &read));
    EXPECT_EQ(FieldsOf(read), kShaped);
    EXPECT_NE(read.GetInstance(), nullptr) << "pre-warmed";

    Template old;
    ASSERT_TRUE(WriteThenRead(
        [&](cFile& file) {
            cWriteBlock block(file, 1);
            source.eFireParticleSysTemplate::Write(file);
            block.Write(int32_t(7));
            for (const float value : {1.0f, 2.0f, 3.0f, 4.0f, 5.0f}) {
                block.Write(value);
            }
        },
        &old));
    EXPECT_EQ(FieldsOf(old), (Fields {7, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, false}));
}

// A count beyond 50, another version or a bad base block fails the read and changes nothing.
TEST_F(eFireParticleSysWaterHoseTemplateTest, BadBlocksAndCountsChangeNothing)
{
    const LogCapture log;
    for (const int count : {-1, Template::kMaxCount + 1}) {
        Template source;
        SetFields(&source, kShaped);
        source.SetCount(count);
        Template read;
        EXPECT_FALSE(WriteThenRead([&](cFile& file) { source.Write(file); }, &read)) << count;
        EXPECT_EQ(FieldsOf(read), kDefaults);
        EXPECT_EQ(read.GetInstance(), nullptr);
    }
    EXPECT_TRUE(log.Contains("quads, not 0 to 50"));

    Template read;
    EXPECT_FALSE(WriteThenRead(
        [&](cFile& file) {
            cWriteBlock block(file, 3);
            Template().eFireParticleSysTemplate::Write(file);
            block.Write(int32_t(2));
        },
        &read));
    EXPECT_EQ(FieldsOf(read), kDefaults);
}
