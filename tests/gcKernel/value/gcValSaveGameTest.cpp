// Save Game Info: the answers of the settings' lists, the answers without a header, a name or
// settings, the operands each setting keeps and lists.

#include "ScriptDataTestSupport.h"

#include "gcKernel/script/gcText.h"
#include "gcKernel/settings/gcConfig.h"
#include "gcKernel/settings/gcGameSettings.h"
#include "gcKernel/value/gcValNumber.h"
#include "gcKernel/value/gcValSaveGame.h"

#include "eRuntime/system/eMemCard.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using SaveGameInfo = gcValSaveGame;

// Settings of two profiles and two save-game slots, none listed.
class gcValSaveGameTest : public ScriptDataTest {
protected:
    // The counts are set before Reset, and the settings become current only once both are done.
    gcValSaveGameTest()
    {
        m_settings = gcGameSettings::New(&m_pool, nullptr);
        m_settings->SetCounts(2, 2, 1);
        m_settings->Reset(&m_pool, false);
        gcGameSettings::SetCurrent(m_settings);
    }
    // The current settings are cleared before the object is deleted, so the global pointer is
    // never left dangling. Auto-save is global too and goes back to its earlier state for later
    // tests.
    ~gcValSaveGameTest() override
    {
        delete m_value;
        gcGameSettings::SetCurrent(nullptr);
        delete m_settings;
        eMemCard::SetAutoSaveEnabled(m_savedAutoSave);
    }

    // Keeps one value at a time: each call deletes the previous one, so a reference from an
    // earlier call must not be used after the next.
    SaveGameInfo& Value(SaveGameInfo::gcInfo setting, float index)
    {
        delete m_value;
        m_value = SaveGameInfo::New(&m_pool, nullptr);
        m_value->SetSetting(setting);
        m_value->GetIndex() = gcValNumber::Make(&m_pool, index);
        return *m_value;
    }

    const gcConfig m_config {nullptr};
    gcGameSettings* m_settings = nullptr;
    SaveGameInfo* m_value = nullptr;
    // Read while the fixture is constructed, before a test body can change the flag.
    const bool m_savedAutoSave = eMemCard::IsAutoSaveEnabled();
};

TEST_F(gcValSaveGameTest, AnswersTheSettingsListsAndTheirNotFoundResults)
{
    eMemCard::SetAutoSaveEnabled(false);
    // Nothing is listed, so these are the not-found answers: -1 for the map and the profile list
    // index, 0 for the others. The last row casts 22 to the enumeration and expects 0 as well.
    struct tCase {
        SaveGameInfo::gcInfo setting;
        float index;
        float answer;
    } const cases[] = {
        {SaveGameInfo::kSaveGameAvailable, 0.0f, 0.0f},
        {SaveGameInfo::kSaveGameAvailable, 9.0f, 0.0f},
        {SaveGameInfo::kSaveGameMap, 5.0f, -1.0f},
        {SaveGameInfo::kSaveGameMap, -1.0f, -1.0f},
        {SaveGameInfo::kSaveGameTimePlayed, 5.0f, 0.0f},
        {SaveGameInfo::kSaveGameCorrupt, 5.0f, 0.0f},
        {SaveGameInfo::kProfileListIndex, 0.0f, -1.0f},
        {SaveGameInfo::kProfileExists, 0.0f, 0.0f},
        {SaveGameInfo::kAutoSaveEnabled, 0.0f, 0.0f},
        {SaveGameInfo::kNANDCheckInodes, 0.0f, 0.0f},
        {static_cast<SaveGameInfo::gcInfo>(22), 0.0f, 0.0f},
    };
    for (const tCase& c : cases) {
        EXPECT_EQ(Value(c.setting, c.index).Evaluate(), c.answer) << c.setting << " " << c.index;
    }
    eMemCard::SetAutoSaveEnabled(true);
    EXPECT_EQ(Value(SaveGameInfo::kAutoSaveEnabled, 0.0f).Evaluate(), 1.0f);
    // Auto-save is still on here, so the 0 can only come from the missing settings. The destructor
    // clears the pointer again, which does no harm.
    gcGameSettings::SetCurrent(nullptr);
    EXPECT_EQ(Value(SaveGameInfo::kAutoSaveEnabled, 0.0f).Evaluate(), 0.0f) << "no settings";
}

TEST_F(gcValSaveGameTest, KeepsAndListsTheOperandsItsSettingUses)
{
    SaveGameInfo& value = Value(SaveGameInfo::kSaveGameMap, 2.0f);
    char buffer[256] = {};
    gcText text(buffer);
    value.GetText(text);
    EXPECT_STREQ(buffer, "SaveGame( 2.000, SaveGameMap )");
    value.GetValue() = gcValNumber::Make(&m_pool, 1.0f);
    value.SetSetting(SaveGameInfo::kProfileListValueByName);
    EXPECT_EQ(value.GetIndex().Get(), nullptr) << "the index goes with a setting that does not use it";
    EXPECT_NE(value.GetValue().Get(), nullptr) << "the value stays";
    char listed[256] = {};
    gcText byName(listed);
    value.GetText(byName);
    EXPECT_STREQ(listed, "SaveGame( 1.000, <none>, ProfileListValueByName )");
}

} // namespace
