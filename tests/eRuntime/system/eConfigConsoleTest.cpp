// The console variants of the engine configuration: eConfigPS2, eConfigPS3, eConfigPSP and
// eConfigXbox.

#include "eRuntime/system/eConfigPS2.h"
#include "eRuntime/system/eConfigPS3.h"
#include "eRuntime/system/eConfigPSP.h"
#include "eRuntime/system/eConfigXbox.h"

#include "support/ConfigTestSupport.h"
#include "support/EnumTestSupport.h"

#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/system/cSetPlatform.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// What sets one console's configuration apart from the others, as expected by the registration
// test.
struct Variant {
    const cType* type;
    const char* friendlyName;
    unsigned int id;
    const char* group;
    unsigned int platform; // the only one its records are editable on
    std::vector<std::string> records;
};

// Built when called, so the Type calls run inside a test and not during static initialization.
std::vector<Variant> Variants()
{
    return {
        {eConfigXbox::Type(), "Engine Config (xbox)", 659, "Xbox", 2, {"Push Buffer Size"}},
        {eConfigPS2::Type(), "Engine Config (ps2)", 660, "PS2", 3,
            {"Dynamic DMA Chain Size (QW)", "Texture DMA Chain Size (QW)"}},
        {eConfigPSP::Type(), "Engine Config (psp)", 661, "PSP", 4,
            {"Display List Size (DW)", "Mipmap Mode", "Mipmap Mode Offset", "Mipmap Mode Slope", "Mipmap Slope Bias",
                "Mipmap TriLinear"}},
        {eConfigPS3::Type(), "Engine Config (ps3)", 662, "PS3", 6, {"Command Buffer Size (MB)"}},
    };
}

// A console block of version around a current engine configuration block.
template <typename Fields>
void WriteConsoleForm(cFile& f, unsigned int version, Fields&& fields)
{
    // The base object writes straight to the file while the outer block is open, which nests its
    // own block inside. It must come before the console's fields, because the variants read the
    // engine block first. The outer block closes on return, after the callback has added its
    // fields.
    const eConfigBase base(nullptr);
    cWriteBlock block(f, version);
    base.Write(f);
    fields(block);
}

} // namespace

TEST(eConfigConsoleTest, EachVariantIsRegisteredWithItsGroupEditableOnItsConsoleOnly)
{
    cDynamicMemPool pool("eConfigConsoleTest", 64 * 1024, 0);
    for (const Variant& v : Variants()) {
        EXPECT_EQ(v.type->GetTypeId(), v.id);
        EXPECT_STREQ(v.type->GetFriendlyName(), v.friendlyName);
        EXPECT_EQ(v.type->GetParentType(), eConfigBase::Type());
        EXPECT_EQ(v.type->GetFlags(), 0u);

        cBase* const config = v.type->New(&pool, nullptr);
        ASSERT_NE(config, nullptr) << v.group;
        EXPECT_EQ(eConfigBase::Get(), config);
        const cPropertyGroup* const group = config->GetProperties();
        EXPECT_STREQ(group->GetName(), v.group);
        // The console's group hangs on the end of the engine's chain, so a walk through GetParent
        // from here also reaches all the engine's records.
        EXPECT_EQ(group->GetParent(), eConfigBase::Properties());
        std::vector<std::string> names;
        for (const cPropertyDesc* desc = group->GetFirst(); desc != nullptr; desc = desc->GetNext()) {
            names.push_back(desc->GetName());
            for (unsigned int platform = 0; platform < cNumPlatforms; ++platform) {
                // The platform changes after the object was made, so this shows that IsApplicable
                // asks for the current platform on each call. The Xbox record, for example, must
                // answer true on platform 2 and false on all others.
                const cSetPlatform current(platform);
                EXPECT_EQ(desc->IsApplicable(*config), platform == v.platform) << desc->GetName() << " on " << platform;
            }
        }
        EXPECT_EQ(names, v.records);
        // Deleted within each pass, so that every variant starts without a predecessor and Get
        // returns null once the loop is done.
        delete config;
    }
    EXPECT_EQ(eConfigBase::Get(), nullptr);
}

TEST(eConfigConsoleTest, RecordsHoldTheirDefaultsRangesAndDescriptions)
{
    const eConfigPS2 ps2(nullptr);
    const eConfigPS3 ps3(nullptr);
    const eConfigPSP psp(nullptr);
    const eConfigXbox xbox(nullptr);
    struct Record {
        const cBase* config;
        const char* name;
        int value;
        double minimum, maximum;
        const char* description;
    };
    // Holds only integer records with a range. The other PSP records differ in kind or have no
    // range and are checked one by one below.
    const Record records[] = {
        {&ps2, "Dynamic DMA Chain Size (QW)", 57000, 128, 65536, "DMA Chain Size in Qwadwords"},
        {&ps2, "Texture DMA Chain Size (QW)", 2048, 128, 32768, "DMA Chain Size in Qwadwords"},
        {&ps3, "Command Buffer Size (MB)", 2, 1, 8, "Command Buffer Size in megabytes"},
        {&psp, "Display List Size (DW)", 58000, 128, 65536, "Display List Size in DWORDS"},
        {&psp, "Mipmap Mode Offset", 0, 0, 16, ""},
        {&xbox, "Push Buffer Size", 4194304, 512, 8388608, "Push Buffer Size in bytes"},
    };
    for (const Record& r : records) {
        const cPropertyDesc& desc = Property(*r.config, r.name);
        EXPECT_EQ(desc.GetKind(), cPropertyKind_Int) << r.name;
        EXPECT_EQ(PropertyValue<int32_t>(*r.config, r.name), r.value) << r.name;
        EXPECT_STREQ(desc.GetDescription(), r.description) << r.name;
        ASSERT_NE(desc.GetParams(), nullptr) << r.name;
        EXPECT_EQ(desc.GetParams()->minimum, r.minimum) << r.name;
        EXPECT_EQ(desc.GetParams()->maximum, r.maximum) << r.name;
    }

    const cPropertyDesc& mode = Property(psp, "Mipmap Mode");
    EXPECT_EQ(mode.GetKind(), cPropertyKind_Enum);
    EXPECT_EQ(PropertyValue<int32_t>(psp, "Mipmap Mode"), eConfigPSP::kAuto);
    EXPECT_STREQ(mode.GetEnum()->GetName(), "Update Time");
    // The entry values are what the stored block contains, so reordering the modes would change
    // the meaning of existing files.
    EXPECT_EQ(EntriesOf(mode.GetEnum()),
        (std::vector<EnumEntry> {{"Auto", "<null>", 0}, {"Constant", "<null>", 1}, {"Slope", "<null>", 2}}));
    const cPropertyDesc& slope = Property(psp, "Mipmap Mode Slope");
    EXPECT_EQ(PropertyValue<float>(psp, "Mipmap Mode Slope"), 0.15f);
    ASSERT_NE(slope.GetParams(), nullptr);
    EXPECT_EQ(slope.GetParams()->maximum, 1.0);
    EXPECT_EQ(slope.GetParams()->precision, 2);
    EXPECT_EQ(PropertyValue<float>(psp, "Mipmap Slope Bias"), 0.0018f);
    // The bias has no range, so its parameters must be null, whereas the slope above has a maximum
    // of 1 and a precision of 2.
    EXPECT_EQ(Property(psp, "Mipmap Slope Bias").GetParams(), nullptr);
    EXPECT_FALSE(PropertyValue<bool>(psp, "Mipmap TriLinear"));
}

// Each variant stores the engine block and then its own fields; the round trip carries a
// changed value of both.
TEST(eConfigConsoleTest, VersionOneRoundTripsAndOthersAreRejected)
{
    const TemporaryDataFolder folder;
    struct Case {
        const char* property;
        int32_t value;
    };
    // Runs parallel to the array of types below: the first property belongs to the PS2, the second
    // to the PS3 and the third to the Xbox. A new case needs an entry at the same position in
    // both, and a higher loop limit.
    const Case cases[] = {
        {"Dynamic DMA Chain Size (QW)", 1000},
        {"Command Buffer Size (MB)", 7},
        {"Push Buffer Size", 8192},
    };
    cDynamicMemPool pool("eConfigConsoleTest", 64 * 1024, 0);
    const cType* const types[] = {eConfigPS2::Type(), eConfigPS3::Type(), eConfigXbox::Type()};
    for (int i = 0; i < 3; ++i) {
        cBase* const source = types[i]->New(&pool, nullptr);
        cBase* const back = types[i]->New(&pool, nullptr);
        ASSERT_NE(source, nullptr);
        ASSERT_NE(back, nullptr);
        EXPECT_TRUE(Property(*source, cases[i].property).SetValue(*source, cases[i].value));
        // This field lives in the nested engine block, so it tests that part of the round trip,
        // while the property set above tests the console's own part.
        EXPECT_TRUE(Property(*source, "Max Contacts").SetValue(*source, int32_t(99)));
        ASSERT_TRUE(RoundTrip(folder, *source, *back)) << cases[i].property;
        EXPECT_EQ(PropertyValue<int32_t>(*back, cases[i].property), cases[i].value);
        EXPECT_EQ(PropertyValue<int32_t>(*back, "Max Contacts"), 99);

        cBase* const future = types[i]->New(&pool, nullptr);
        ASSERT_NE(future, nullptr);
        // Opened after the successful round trip, so only messages from the rejected read are
        // counted.
        const LogCapture log;
        EXPECT_FALSE(ReadBackFrom(folder, [](cFile& f) {
            // Two integers match the PS2's own fields, and the other two variants have just one.
            // The version number 2 is what must lead to the rejection.
            WriteConsoleForm(f, 2, [](cWriteBlock& block) {
                block.Write(1);
                block.Write(1);
            });
        }, *future)) << cases[i].property;
        EXPECT_EQ(log.Messages().size(), 1u);
        delete future;
        delete back;
        delete source;
    }
}

TEST(eConfigConsoleTest, PSPReadsItsThreeVersions)
{
    const TemporaryDataFolder folder;
    struct Case {
        unsigned int version;
        float slopeBias;
        bool triLinear;
    };
    // The bias in the file is 0.5 whenever it is stored, so 0.0018 in the first case can only be
    // the default that survived the read.
    const Case cases[] = {
        {1, 0.0018f, false}, // neither bias nor trilinear stored
        {2, 0.5f, false},
        {3, 0.5f, true},
    };
    for (const Case& c : cases) {
        eConfigPSP config(nullptr);
        ASSERT_TRUE(ReadBackFrom(folder, [&](cFile& f) {
            WriteConsoleForm(f, c.version, [&](cWriteBlock& block) {
                block.Write(4096);
                // Cast to int so that the mode is written as a 4-byte integer, the form in which
                // the record exposes it.
                block.Write(static_cast<int>(eConfigPSP::kSlope));
                block.Write(3);
                block.Write(0.75f);
                // Later versions only append: version 2 adds the bias after the four original
                // fields, and version 3 adds the flag after that.
                if (c.version >= 2) {
                    block.Write(0.5f);
                }
                if (c.version >= 3) {
                    block.Write(true);
                }
            });
        }, config)) << c.version;
        EXPECT_EQ(PropertyValue<int32_t>(config, "Display List Size (DW)"), 4096);
        EXPECT_EQ(PropertyValue<int32_t>(config, "Mipmap Mode"), eConfigPSP::kSlope);
        EXPECT_EQ(PropertyValue<int32_t>(config, "Mipmap Mode Offset"), 3);
        EXPECT_EQ(PropertyValue<float>(config, "Mipmap Mode Slope"), 0.75f);
        EXPECT_EQ(PropertyValue<float>(config, "Mipmap Slope Bias"), c.slopeBias) << c.version;
        EXPECT_EQ(PropertyValue<bool>(config, "Mipmap TriLinear"), c.triLinear) << c.version;
    }

    eConfigPSP future(nullptr);
    const LogCapture log;
    // Version 4 is one past the newest. No console fields follow the engine block, and the display
    // list size must keep its default of 58000.
    EXPECT_FALSE(ReadBackFrom(folder, [](cFile& f) { WriteConsoleForm(f, 4, [](cWriteBlock&) {}); }, future));
    EXPECT_EQ(PropertyValue<int32_t>(future, "Display List Size (DW)"), 58000);
}

TEST(eConfigConsoleTest, PSPVersionThreeStoredForm)
{
    const TemporaryDataFolder folder;
    eConfigPSP config(nullptr);
    // Set to true so that the last stored byte is 1 and can be told apart from the zero padding
    // behind it.
    EXPECT_TRUE(Property(config, "Mipmap TriLinear").SetValue(config, true));
    eConfigPSP back(nullptr);
    ASSERT_TRUE(RoundTrip(folder, config, back));
    EXPECT_TRUE(PropertyValue<bool>(back, "Mipmap TriLinear"));
    // The psp's block holds the engine block (88 bytes of fields in an envelope of 16), then
    // its own 21 bytes of fields, padded to 24.
    const Bytes file = WriteDataFile(folder.Path("psp.dat"), [&](cFile& f) { config.Write(f); });
    const Bytes payload = PayloadOfSingleBlock(file);
    // The sum is 128 bytes. It has to hold before the last 24 are cut out, since a shorter payload
    // would put that range before its start.
    ASSERT_EQ(payload.size(), 16 + 88 + 24u);
    const Bytes own(payload.end() - 24, payload.end());
    // Five words make 20 bytes: list size, mode, offset, slope and bias, with the floats given by
    // their bit patterns. The flag follows as a single byte with three bytes of padding, which
    // makes 24.
    Bytes expected = Words({58000, eConfigPSP::kAuto, 0, std::bit_cast<uint32_t>(0.15f), std::bit_cast<uint32_t>(0.0018f)});
    expected.insert(expected.end(), {1, 0, 0, 0});
    EXPECT_EQ(own, expected);
}
