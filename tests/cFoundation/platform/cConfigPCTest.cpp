/*
 * Checks the configuration that adds a table of target platforms to the common fields. One group
 * of tests covers defaults, stored bytes and property records; another uses a probe class to see
 * which sources AssignCopy accepts. The last test follows the configuration's names into the
 * static product path of cRegistryKey, which changes when a key is created and outlives the
 * configuration.
 */
#include "cFoundation/platform/cConfigPC.h"

#include "platform/ConfigTestSupport.h"

#include "cFoundation/platform/cConfigGC.h"
#include "cFoundation/platform/cRegistryKey.h"

#include <gtest/gtest.h>

// Test class, id 746: tPCProbe : cConfigPC, which opens cConfigPC's AssignCopy to the tests.

namespace {

class tPCProbe : public cReflected<tPCProbe, cConfigPC> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tPCProbe", .friendlyName = "PC Probe", .id = 746};

    explicit tPCProbe(cBase* owner) : cReflected(owner) {}

    // Naming the class in the call bypasses virtual dispatch, so exactly cConfigPC's version runs.
    void AssignFrom(const cBase& source) { cConfigPC::AssignCopy(&source); }
};

} // namespace

template class cReflected<tPCProbe, cConfigPC>;

TEST(cConfigPCTest, NewConfigurationReadsBackWithItsDefaults)
{
    const TemporaryDataFolder folder;
    const cConfigPC written(nullptr);
    cConfigPC back(nullptr);
    // One entry in each table is moved off its default first: platform 4 off, text language 1 on,
    // voice slot 7 set to 0. The read has to restore all three, so leftovers cannot pass for
    // loaded values.
    Property(back, "Target Platforms").SetValue(back, false, 4);
    Property(back, "Supported Text Languages").SetValue(back, true, 1);
    Property(back, "Supported Voice Languages").SetValue(back, int32_t(0), 7);

    ASSERT_TRUE(RoundTrip(folder, written, back));
    EXPECT_STREQ(back.GetCompanyName(), "Tarnwick Studios");
    EXPECT_STREQ(back.GetTitleName(), "QV: Emberlake");
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(back.IsTextLanguageSupported(i), i == 0) << i;
        EXPECT_EQ(back.GetSupportedVoiceLanguage(i), i) << i;
        EXPECT_TRUE(PropertyValue<bool>(back, "Target Platforms", i)) << i;
    }
    EXPECT_EQ(cConfigPC::Type()->GetTypeId(), 654u);
    EXPECT_EQ(cConfigPC::Type()->GetParentType(), cConfigBase::Type());
}

TEST(cConfigPCTest, StoredFormWrapsTheBaseBlockThenCountAndPlatformBytes)
{
    const TemporaryDataFolder folder;
    const cConfigPC config(nullptr);
    const Bytes file = WriteDataFile(folder.Path("pc.dat"), [&](cFile& f) { config.Write(f); });
    const Bytes payload = PayloadOfSingleBlock(file);
    // The base's block: start marker, end offset, version, 576 bytes, end marker.
    ASSERT_EQ(payload.size(), 12u + 576u + 4u + 4u + 12u);
    EXPECT_EQ(Bytes(payload.begin() + 8, payload.begin() + 12), Words({1}));
    EXPECT_EQ(Bytes(payload.begin() + 592, payload.begin() + 596), Words({12}));
    // Parentheses matter here: Bytes(12, 1) is twelve bytes of value 1, all platforms on, whereas
    // braces would list the two bytes 12 and 1.
    EXPECT_EQ(Bytes(payload.begin() + 596, payload.end()), Bytes(12, 1));
}

TEST(cConfigPCTest, RecordsLabelTargetPlatformsByShortName)
{
    const cConfigPC config(nullptr);
    EXPECT_STREQ(config.GetProperties()->GetName(), "Conversion");
    EXPECT_EQ(Property(config, "Target Platforms").GetCount(config), 12);
    EXPECT_EQ(ElementLabel(config, "Target Platforms", 0), "pc");
    EXPECT_EQ(ElementLabel(config, "Target Platforms", 9), "switch");
    // Index 12 is one past the last platform and yields an empty label.
    EXPECT_EQ(ElementLabel(config, "Target Platforms", 12), "");
    // The record belongs to the base class, so finding it from this group shows that the search
    // reaches inherited records.
    EXPECT_NE(config.GetProperties()->FindProperty("Company Name"), nullptr);
}

TEST(cConfigPCTest, AssignCopyTakesOnlyTheSameFamily)
{
    tPCProbe target(nullptr);
    cConfigGC other(nullptr);
    Property(other, "Title Name").SetValue(other, cStr("From GC"));
    // Both classes derive from cConfigBase, but that common ground is not enough: the GC source is
    // refused and the title stays at its default.
    target.AssignFrom(other);
    EXPECT_STREQ(target.GetTitleName(), "QV: Emberlake");

    cConfigPC source(nullptr);
    Property(source, "Title Name").SetValue(source, cStr("From PC"));
    Property(source, "Target Platforms").SetValue(source, false, 2);
    Property(source, "Supported Text Languages").SetValue(source, true, 5);
    // A source of the same class passes on its own table as well as the inherited title and
    // language flags.
    target.AssignFrom(source);
    EXPECT_STREQ(target.GetTitleName(), "From PC");
    EXPECT_FALSE(PropertyValue<bool>(target, "Target Platforms", 2));
    EXPECT_TRUE(target.IsTextLanguageSupported(cLanguage::kItalian));
}

TEST(cConfigPCTest, NamesTheRegistryProductKeyWhileItExistsAndAfter)
{
    // The path is static and keeps its value between tests, so it is put into a known state before
    // the first check.
    cRegistryKey::SetProductPath(nullptr, nullptr);
    {
        cConfigGC gc(nullptr);
        Property(gc, "Title Name").SetValue(gc, cStr("GC Title"));
        // The key is created after the names are set and before the path is read, because creating
        // a key is what brings the path up to date.
        const cRegistryKey key("Views");
        EXPECT_STREQ(cRegistryKey::s_sPath.Get(), "Tarnwick Studios\\QV: Emberlake"); // not a pc configuration
    }
    {
        cConfigPC pc(nullptr);
        // An empty company name does not blank that part of the path: "Tarnwick Studios" stays in
        // front, and only the title changes to "Demo".
        Property(pc, "Company Name").SetValue(pc, cStr());
        Property(pc, "Title Name").SetValue(pc, cStr("Demo"));
        const cRegistryKey key("Views");
        EXPECT_STREQ(cRegistryKey::s_sPath.Get(), "Tarnwick Studios\\Demo");
    }
    // By now pc has been destroyed, and creating another key must not return the path to the
    // default title.
    const cRegistryKey later("Video");
    EXPECT_STREQ(cRegistryKey::s_sPath.Get(), "Tarnwick Studios\\Demo");
}
