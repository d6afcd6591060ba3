/*
 * Checks the settings that limit and dampen a look-at turn: their defaults, their property
 * records, copying and the stored block. Configure sets values that differ from the defaults, and
 * ExpectConfigured and ExpectDefaults then tell whether an operation carried the settings over or
 * left them alone. Copying takes the name along while reading keeps the target's own, so the two
 * paths are tested apart. Damaged blocks are written by hand to show that a refused read changes
 * nothing.
 */
#include "eRuntime/anim/eDynamicModelLookAtTemplate.h"

#include "support/DataFileTestSupport.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cPropertyGroup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

using tTemplate = eDynamicModelLookAtTemplate;

// Settings away from every default.
void Configure(tTemplate& settings)
{
    settings.SetClampHeading(false);
    settings.SetMinHeading(-120.0f);
    settings.SetMaxHeading(95.5f);
    settings.SetMinPitch(-30.0f);
    settings.SetMaxPitch(60.25f);
    settings.SetDampening(0.75f);
}

// Compares floats exactly. This works because the sample values, such as 95.5 and 60.25, have
// exact binary forms; a value like 0.1 would have to be passed as the same float literal.
void ExpectSettings(const tTemplate& settings, bool clamp, float minH, float maxH, float minP, float maxP, float damp)
{
    EXPECT_EQ(settings.IsClampHeading(), clamp);
    EXPECT_EQ(settings.GetMinHeading(), minH);
    EXPECT_EQ(settings.GetMaxHeading(), maxH);
    EXPECT_EQ(settings.GetMinPitch(), minP);
    EXPECT_EQ(settings.GetMaxPitch(), maxP);
    EXPECT_EQ(settings.GetDampening(), damp);
}

// Clamping is on and both heading limits are 0, so fresh settings allow no turn at all.
void ExpectDefaults(const tTemplate& settings) { ExpectSettings(settings, true, 0, 0, 0, 0, 0); }
void ExpectConfigured(const tTemplate& settings) { ExpectSettings(settings, false, -120, 95.5f, -30, 60.25f, 0.75f); }

std::string NameOf(const cBase& object)
{
    // Filled beforehand so that an object without a name must really write an empty string; an
    // untouched buffer would read as garbage.
    char name[cName::kTextSize] = "garbage";
    object.GetName(name);
    return name;
}

TEST(eDynamicModelLookAtTemplate, TypeRecordAndDefaults)
{
    const cType* const type = tTemplate::Type();
    EXPECT_EQ(cType::GetTypeFromId(72), type);
    EXPECT_STREQ(type->GetName(), "eDynamicModelLookAtTemplate");
    EXPECT_STREQ(type->GetFriendlyName(), "Dynamic Model LookAt Template");
    EXPECT_EQ(type->GetParentType(), cBase::Type());
    EXPECT_FALSE(type->IsAbstract());
    EXPECT_EQ(type->GetFlags(), 0u);

    // Declared before the pointer, so it is destroyed after it and the object's memory outlives
    // the object.
    cDynamicMemPool pool("lookat defaults", 64 * 1024, 0);
    const std::unique_ptr<cBase> made(type->New(&pool, nullptr));
    ASSERT_NE(made, nullptr);
    // Must hold before the static_cast below, which does no check of its own.
    ASSERT_TRUE(made->IsExactlyA(type));
    ExpectDefaults(static_cast<const tTemplate&>(*made));
    EXPECT_EQ(NameOf(*made), "");
}

TEST(eDynamicModelLookAtTemplate, PropertiesOfTheGeneralGroup)
{
    const cPropertyGroup* const group = tTemplate::Properties();
    ASSERT_NE(group, nullptr);
    EXPECT_STREQ(group->GetName(), "General");
    EXPECT_EQ(group->GetParent(), nullptr);
    tTemplate settings(nullptr);
    EXPECT_EQ(settings.GetProperties(), group);

    struct Record {
        const char* name;
        cPropertyKind kind;
        double minimum, maximum;
        // True for the two heading limits, which apply only while the clamp switch is on; the
        // pitch limits apply either way.
        bool onlyWhileClamped;
    };
    const Record records[] = {
        {"Clamp Heading", cPropertyKind_Bool, 0, 0, false},
        {"Min Heading", cPropertyKind_Float, -180, 180, true},
        {"Max Heading", cPropertyKind_Float, -180, 180, true},
        {"Min Pitch", cPropertyKind_Float, -90, 90, false},
        {"Max Pitch", cPropertyKind_Float, -90, 90, false},
        {"Dampening", cPropertyKind_Float, 0, 1, false},
    };
    // The list is walked in step with the table, so order and count are both fixed: a missing
    // property stops at the null check, and an extra one leaves desc non-null after the loop.
    const cPropertyDesc* desc = group->GetFirst();
    for (const Record& r : records) {
        SCOPED_TRACE(r.name);
        ASSERT_NE(desc, nullptr);
        EXPECT_STREQ(desc->GetName(), r.name);
        EXPECT_EQ(desc->GetKind(), r.kind);
        EXPECT_EQ(desc->GetDescription(), nullptr);
        if (r.kind == cPropertyKind_Float) {
            ASSERT_NE(desc->GetParams(), nullptr);
            EXPECT_EQ(desc->GetParams()->minimum, r.minimum);
            EXPECT_EQ(desc->GetParams()->maximum, r.maximum);
            EXPECT_EQ(desc->GetParams()->precision, 2);
        }
        // Both switch positions are tried on each property. The loop ends with the switch off, so
        // setting it to true through its property further down is a real change.
        settings.SetClampHeading(true);
        EXPECT_TRUE(desc->IsApplicable(settings));
        settings.SetClampHeading(false);
        EXPECT_EQ(desc->IsApplicable(settings), !r.onlyWhileClamped);
        desc = desc->GetNext();
    }
    EXPECT_EQ(desc, nullptr);

    // The records reach the settings they name.
    EXPECT_TRUE(group->FindProperty("Max Pitch")->SetValue(settings, 42.5f));
    EXPECT_EQ(settings.GetMaxPitch(), 42.5f);
    EXPECT_TRUE(group->FindProperty("Clamp Heading")->SetValue(settings, true));
    EXPECT_TRUE(settings.IsClampHeading());
}

TEST(eDynamicModelLookAtTemplate, CopyTakesTheSettingsAndTheName)
{
    tTemplate source(nullptr);
    Configure(source);
    source.SetName("Head");
    tTemplate assigned(nullptr);
    assigned = source;
    ExpectConfigured(assigned);
    EXPECT_EQ(NameOf(assigned), "Head");

    cDynamicMemPool pool("lookat copy", 64 * 1024, 0);
    const std::unique_ptr<cBase> copy(source.Copy(&pool, nullptr));
    ASSERT_NE(copy, nullptr);
    ExpectConfigured(static_cast<const tTemplate&>(*copy));
    EXPECT_EQ(NameOf(*copy), "Head");
}

// One block of version 2 holding the empty base part, the clamp switch and five floats.
TEST(eDynamicModelLookAtTemplate, StoredFormIsExact)
{
    TemporaryDataFolder folder;
    tTemplate settings(nullptr);
    Configure(settings);
    // Configure turns the switch off; turning it on makes its byte 1, which cannot be mistaken for
    // padding.
    settings.SetClampHeading(true);
    const Bytes file = WriteDataFile(folder.Path("lookat.gt"), [&](cFile& out) { settings.Write(out); });
    // The version word takes up bytes 16 to 19, so the file needs at least 20 bytes before byte 16
    // is looked at. That byte is the low one, and holds the whole value for small versions.
    ASSERT_GE(file.size(), 20u);
    EXPECT_EQ(file[16], 2); // the version word
    const float floats[] = {-120.0f, 95.5f, -30.0f, 60.25f, 0.75f};
    // The switch takes a single byte and the floats follow at once, unaligned: 1 + 5 * 4 = 21
    // bytes, which the padding brings to 24.
    Bytes expected = {1};
    for (const float value : floats) {
        uint8_t bytes[4];
        std::memcpy(bytes, &value, 4);
        expected.insert(expected.end(), bytes, bytes + 4);
    }
    expected.resize(24, 0); // padded to the word
    EXPECT_EQ(PayloadOfSingleBlock(file), expected);
}

TEST(eDynamicModelLookAtTemplate, ReadRestoresTheSettingsButNotTheName)
{
    TemporaryDataFolder folder;
    tTemplate written(nullptr);
    Configure(written);
    written.SetName("Eyes");
    tTemplate read(nullptr);
    // The target has a name of its own, so the test can tell a name that was kept from one that
    // was cleared or replaced by Eyes.
    read.SetName("Kept");
    EXPECT_TRUE(WriteThenReadInOuterBlock(folder.Path("lookat.gt"), [&](cFile& file) { written.Write(file); },
                                          [&](cFile& file) { return read.Read(file, nullptr); }));
    ExpectConfigured(read);
    EXPECT_EQ(NameOf(read), "Kept");
}

// Other versions and blocks too short for the settings are skipped whole and change
// nothing.
TEST(eDynamicModelLookAtTemplate, RefusedBlocksLeaveTheSettings)
{
    struct Case {
        const char* name;
        unsigned int version;
        // A value of -1 leaves out the switch too, which makes the block empty.
        int floats; // written after the clamp switch
    };
    // The two version cases have the full length, so only the version can be the reason for
    // refusing them. Four floats give 1 + 16 = 17 bytes, padded to 20, still short of the 21 that
    // the settings need.
    const Case cases[] = {
        {"version 1", 1, 5},
        {"version 3", 3, 5},
        {"four floats", 2, 4},
        {"nothing", 2, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryDataFolder folder;
        const auto write = [&](cFile& file) {
            cWriteBlock block(file, c.version);
            if (c.floats >= 0) {
                // Both this false and the 12.0f below differ from the defaults of true and 0, so a
                // reader that stored values before finding the block too short would be caught.
                block.Write(false);
            }
            for (int i = 0; i < c.floats; ++i) {
                block.Write(12.0f);
            }
        };
        tTemplate read(nullptr);
        LogCapture log;
        EXPECT_FALSE(WriteThenReadInOuterBlock(folder.Path("bad.gt"), write,
                                               [&](cFile& file) { return read.Read(file, nullptr); }));
        EXPECT_FALSE(log.Messages().empty());
        ExpectDefaults(read);
    }
}

} // namespace
