/*
 * Checks the common configuration object: its default names and language tables, the lookup of the
 * newest instance, its property records and the exact bytes it stores. Tests change fields by
 * record name and read them back through the getters, so both routes have to reach the same
 * storage. The stored form is checked on raw payload bytes first and then by reading it into a
 * second object. Hand-written blocks cover another version and counts larger than the tables.
 */
#include "cFoundation/platform/cConfigBase.h"

#include "platform/ConfigTestSupport.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cEnum.h"
#include "cFoundation/io/cWriteBlock.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstring>

TEST(cConfigBaseTest, DefaultsSupportEnglishOnlyWithEachLanguageItsOwnVoice)
{
    const cConfigBase config(nullptr);
    EXPECT_STREQ(config.GetCompanyName(), "Tarnwick Studios");
    EXPECT_STREQ(config.GetTitleName(), "QV: Emberlake");
    // By default voice slot n holds language n, while among the text flags only slot 0, English,
    // is on.
    for (int language = 0; language < cLanguage::kNumLanguages; ++language) {
        EXPECT_EQ(config.IsTextLanguageSupported(language), language == 0) << language;
        EXPECT_EQ(config.GetSupportedVoiceLanguage(language), language);
    }
    // Indexes outside 0 to 11 must not reach the tables: the text query answers false, and the
    // voice query falls back to English instead of handing 12 back.
    EXPECT_FALSE(config.IsTextLanguageSupported(-1));
    EXPECT_FALSE(config.IsTextLanguageSupported(12));
    EXPECT_EQ(config.GetSupportedVoiceLanguage(12), cLanguage::kEnglish);
}

TEST(cConfigBaseTest, GetAnswersTheNewestConfigurationUntilItIsDestroyed)
{
    // Null is answered only while no configuration is alive, so one left over from an earlier test
    // would break this check.
    EXPECT_EQ(cConfigBase::Get(), nullptr);
    cDynamicMemPool pool("cConfigBaseTest", 64 * 1024, 0);
    cConfigBase* const first = cConfigBase::New(&pool, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cConfigBase::Get(), first);
    // The copy counts as a new configuration, so Get() moves on to it without any separate
    // registration.
    cBase* const copy = first->Copy(&pool, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(cConfigBase::Get(), copy);
    delete first; // not the one Get() answers: it stays
    EXPECT_EQ(cConfigBase::Get(), copy);
    delete copy;
    EXPECT_EQ(cConfigBase::Get(), nullptr);
    EXPECT_EQ(cConfigBase::Type()->GetTypeId(), 650u);
    EXPECT_STREQ(cConfigBase::Type()->GetFriendlyName(), "Foundation Config");
}

// Asking the helpers for a record the class does not have fails that test once, and the
// test runs on to its end.
TEST(cConfigBaseTest, MissingRecordFailsTheTestInsteadOfCrashingIt)
{
    // The macro passes only if the block raises exactly one non-fatal failure containing the given
    // text. The lookup of the missing record supplies that one, so the expectations inside must
    // all hold: a second failure would fail the test.
    EXPECT_NONFATAL_FAILURE(
        {
            cConfigBase config(nullptr);
            const cPropertyDesc& missing = Property(config, "Studio Name");
            int32_t value = 7;
            EXPECT_FALSE(missing.SetValue(config, value));
            EXPECT_FALSE(missing.GetValue(config, value));
            EXPECT_EQ(value, 7);
            char label[cPropertyListParams::kLabelSize] = {};
            EXPECT_FALSE(missing.GetElementLabel(config, 0, label));
        },
        "no property record [Studio Name]");
}

TEST(cConfigBaseTest, RecordsNameTextsLanguageFlagsAndVoiceLanguages)
{
    cConfigBase config(nullptr);
    // GetProperties answers the group of the class itself, and GetParent climbs outwards:
    // Localization, then General, then null at the root.
    const cPropertyGroup* const localization = config.GetProperties();
    ASSERT_NE(localization, nullptr);
    EXPECT_STREQ(localization->GetName(), "Localization");
    ASSERT_NE(localization->GetParent(), nullptr);
    EXPECT_STREQ(localization->GetParent()->GetName(), "General");
    EXPECT_EQ(localization->GetParent()->GetParent(), nullptr);

    EXPECT_EQ(Property(config, "Company Name").GetKind(), cPropertyKind_FixedText);
    EXPECT_STREQ(PropertyValue<cStr>(config, "Title Name").Get(), "QV: Emberlake");

    const cPropertyDesc& text = Property(config, "Supported Text Languages");
    EXPECT_EQ(text.GetKind(), cPropertyKind_Bool);
    EXPECT_EQ(text.GetCount(config), 12);
    EXPECT_EQ(ElementLabel(config, "Supported Text Languages", 3), "German");
    // Element 3 is written through the record and read through the getter as kGerman, which ties
    // the record's index to the language value. Index 12 is one past the last slot and must be
    // refused.
    EXPECT_TRUE(text.SetValue(config, true, 3));
    EXPECT_TRUE(config.IsTextLanguageSupported(cLanguage::kGerman));
    EXPECT_FALSE(text.SetValue(config, true, 12));

    const cPropertyDesc& voice = Property(config, "Supported Voice Languages");
    EXPECT_EQ(voice.GetKind(), cPropertyKind_Enum);
    ASSERT_NE(voice.GetEnum(), nullptr);
    EXPECT_STREQ(voice.GetEnum()->GetName(), "Languages");
    // Slot 4 belongs to Dutch and held 4 by default, so reading English there shows that the write
    // reached the voice table.
    EXPECT_TRUE(voice.SetValue(config, int32_t(cLanguage::kEnglish), 4));
    EXPECT_EQ(config.GetSupportedVoiceLanguage(cLanguage::kDutch), cLanguage::kEnglish);
}

TEST(cConfigBaseTest, StoredFormIsNamesCountFlagBytesAndVoiceWords)
{
    const TemporaryDataFolder folder;
    cConfigBase config(nullptr);
    // Both changes go to the last slot, 11, so a writer that stops one element early would show up
    // in the bytes below.
    Property(config, "Supported Text Languages").SetValue(config, true, 11);
    Property(config, "Supported Voice Languages").SetValue(config, int32_t(3), 11);
    const Bytes file = WriteDataFile(folder.Path("base.dat"), [&](cFile& f) { config.Write(f); });
    const Bytes payload = PayloadOfSingleBlock(file);
    // The payload is 576 bytes: company name at 0, title at 256, count at 512, twelve flag bytes
    // from 516 and twelve voice words from 528. The compared lengths 17 and 14 include the
    // terminating zero of each name.
    ASSERT_EQ(payload.size(), 256u + 256u + 4u + 12u + 48u);
    EXPECT_EQ(std::memcmp(payload.data(), "Tarnwick Studios", 17), 0);
    EXPECT_EQ(std::memcmp(payload.data() + 256, "QV: Emberlake", 14), 0);
    EXPECT_EQ(Bytes(payload.begin() + 512, payload.begin() + 516), Words({12}));
    const Bytes flags(payload.begin() + 516, payload.begin() + 528);
    EXPECT_EQ(flags, Bytes({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(Bytes(payload.begin() + 528, payload.end()), Words({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 3}));

    cConfigBase back(nullptr);
    // A different company name beforehand makes the check meaningful, since a read that did
    // nothing would otherwise still show the default.
    Property(back, "Company Name").SetValue(back, cStr("Other"));
    EXPECT_TRUE(RoundTrip(folder, config, back));
    EXPECT_STREQ(back.GetCompanyName(), "Tarnwick Studios");
    EXPECT_TRUE(back.IsTextLanguageSupported(cLanguage::kRussian));
    EXPECT_EQ(back.GetSupportedVoiceLanguage(cLanguage::kRussian), cLanguage::kGerman);
}

TEST(cConfigBaseTest, ReadRejectsAnotherVersionAndKeepsTheObject)
{
    const TemporaryDataFolder folder;
    cConfigBase config(nullptr);
    // The block carries version 2 and a readable company name. The version has to be refused
    // before any field is stored, or "Intruder" would replace the default.
    EXPECT_FALSE(ReadBackFrom(folder, [](cFile& f) {
        cWriteBlock block(f, 2);
        cStr("Intruder").Write(block);
    }, config));
    EXPECT_STREQ(config.GetCompanyName(), "Tarnwick Studios");
}

// The count comes from the file: a larger one must neither write past the twelve slots
// nor read the voice languages from the wrong place.
TEST(cConfigBaseTest, CountBeyondTheSlotsKeepsTwelveAndStepsOverTheRest)
{
    const TemporaryDataFolder folder;
    cConfigBase config(nullptr);
    EXPECT_TRUE(ReadBackFrom(folder, [](cFile& f) {
        cWriteBlock block(f, 1);
        cStr("Co").Write(block);
        cStr("Ti").Write(block);
        block.Write(14);
        bool flags[14] = {};
        flags[2] = flags[13] = true;
        block.Write(14, flags);
        // The words run 11, 10, down to 0, then 11 and 10 for the two surplus entries. Slot 0
        // therefore gets 11, Russian, and slot 11 gets 0, English. If the two surplus flag bytes
        // were not skipped, the first voice word would start two bytes early and come out wrong.
        for (int i = 0; i < 14; ++i) {
            block.Write(11 - (i % 12));
        }
    }, config));
    EXPECT_STREQ(config.GetTitleName(), "Ti");
    EXPECT_FALSE(config.IsTextLanguageSupported(0));
    EXPECT_TRUE(config.IsTextLanguageSupported(2));
    EXPECT_EQ(config.GetSupportedVoiceLanguage(0), cLanguage::kRussian);
    EXPECT_EQ(config.GetSupportedVoiceLanguage(11), cLanguage::kEnglish);

    // A count the block cannot hold reads what is there and no further.
    cConfigBase huge(nullptr);
    // Nothing follows the count, so there are no flags or voices to take. The read still succeeds,
    // and the defaults stay: English on, and slot 5 holding 5, Italian.
    EXPECT_TRUE(ReadBackFrom(folder, [](cFile& f) {
        cWriteBlock block(f, 1);
        cStr("Co").Write(block);
        cStr("Ti").Write(block);
        block.Write(0x7FFFFFFF);
    }, huge));
    EXPECT_TRUE(huge.IsTextLanguageSupported(0));
    EXPECT_EQ(huge.GetSupportedVoiceLanguage(5), cLanguage::kItalian);
}
