// Game Setting: the profile it picks, what each setting reads and takes, the profile
// variable that runs the achievement rules, the listing and the blocks read.

#include "ScriptDataTestSupport.h"

#include "gcKernel/kernel/eAchievementSystem.h"
#include "gcKernel/kernel/gcStorefrontLink.h"
#include "gcKernel/net/gcNetState.h"
#include "gcKernel/script/data/gcFloatSet.h"
#include "gcKernel/script/gcText.h"
#include "gcKernel/settings/gcConfig.h"
#include "gcKernel/settings/gcGameSettings.h"
#include "gcKernel/settings/gcProfile.h"
#include "gcKernel/value/gcValGameSetting.h"
#include "gcKernel/value/gcValNumber.h"

#include "eRuntime/render/device/eMovie.h"

#include "cFoundation/io/cWriteBlock.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using GameSetting = gcValGameSetting;

// Settings of two profiles with two option sets: "Options" (three values) and "Progress"
// (set 1, a progress table of three values), the current profile 1.
class gcValGameSettingTest : public ScriptDataTest {
protected:
    // The order of the Add calls gives the sets their index, so Options is 0 and Progress is 1.
    // The current profile is 1 rather than 0, which lets a test that names profile 0 tell the
    // operand from the fallback.
    gcValGameSettingTest()
    {
        m_options = MakeKeys("Options", 3);
        m_progress = MakeKeys("Progress", 3);
        m_settings = gcGameSettings::New(&m_pool, nullptr);
        m_settings->GetOptionVariables().Add(MakeSet(m_options));
        m_settings->GetOptionVariables().Add(MakeSet(m_progress));
        m_settings->SetCounts(2, 1, 1);
        m_settings->Reset(&m_pool, false);
        m_settings->SetCurProfile(1);
        gcGameSettings::SetCurrent(m_settings);
    }
    // The value goes first, and the settings stop being current before they are deleted, so the
    // global pointer does not outlive them. The rules, the storefront link, the net state and the
    // movie volume are process-wide and would otherwise carry over into the next test.
    ~gcValGameSettingTest() override
    {
        delete m_value;
        gcGameSettings::SetCurrent(nullptr);
        delete m_settings;
        gcOptionRules::Set(nullptr);
        gcStorefrontLink::Shutdown();
        g_NetState = m_savedNetState;
        eMovie::SetVolume(1.0f);
    }

    // The entries get no names of their own; tests reach them by index through Get, from 0 to
    // count - 1.
    gcEnumeration* MakeKeys(const char* name, int count)
    {
        gcEnumeration* const keys = MakeLive<gcEnumeration>(name);
        for (int i = 0; i < count; ++i) {
            gcEnumEntryRef entry;
            keys->AddNew(gcEnumerationEntry::New(&m_pool, keys), &entry);
        }
        return keys;
    }

    // The size is fixed at 3 to match the three entries both enumerations are made with. A test
    // that needs an enumeration of another length has to change the size here as well.
    gcFloatSet* MakeSet(gcEnumeration* keys)
    {
        gcFloatSet* const set = gcFloatSet::New(&m_pool, nullptr);
        set->SetEnumeration(cHandleT<gcEnumeration>(keys));
        set->SetSize(3);
        return set;
    }

    // A value of setting for the profile value profile (empty: none).
    GameSetting& Value(GameSetting::gcSetting setting, const float* profile = nullptr)
    {
        // One value lives at a time: each call deletes the one before, so a reference kept from an
        // earlier Value or Variable call must not be used afterwards.
        delete m_value;
        m_value = GameSetting::New(&m_pool, nullptr);
        m_value->SetSetting(setting);
        // Without a number the operand stays empty, which is the case that falls back to the
        // current profile.
        if (profile != nullptr) {
            m_value->GetProfile() = gcValNumber::Make(&m_pool, *profile);
        }
        return *m_value;
    }

    // The value of the entry of keys, set to value in a running frame.
    GameSetting& Variable(gcEnumeration* keys, int entry, const float* profile = nullptr)
    {
        GameSetting& value = Value(GameSetting::kUserVariable, profile);
        value.GetUserVariable().SetHelper(gcDesiredEnumerationEntryHelper(keys->Get(entry)));
        return value;
    }
    void Assign(GameSetting& value, float number)
    {
        // The frame is a local, so an event is running just for the length of the Set call.
        const gcEvent::gcStack frame(nullptr, m_params, m_data);
        value.Set(number);
    }
    float Read(const GameSetting& value)
    {
        const gcEvent::gcStack frame(nullptr, m_params, m_data);
        return value.Evaluate();
    }

    gcProfile& Profile(int index) const { return *m_settings->GetProfile(index); }

    const gcConfig m_config {nullptr};
    gcEnumeration* m_options = nullptr;
    gcEnumeration* m_progress = nullptr;
    gcGameSettings* m_settings = nullptr;
    GameSetting* m_value = nullptr;
    // Taken while the fixture is built, before a test body can change the net state; the
    // destructor and the first test put it back from here.
    const uint32_t m_savedNetState = g_NetState;
};

// Options entry 1 is written with different numbers, 4, 5 and 6, so that each read shows which
// assignment reached which profile.
TEST_F(gcValGameSettingTest, TheProfileOperandPicksTheProfileExceptOnANetworkClient)
{
    const float zero = 0.0f;
    const float two = 2.0f;
    Assign(Variable(m_options, 1, &zero), 4.0f);
    EXPECT_EQ(Profile(0).GetUserVariable(m_options->Get(1)), 4.0f);
    // The same entry of the current profile is still 0, so the 4 went to profile 0 alone.
    EXPECT_EQ(Profile(1).GetUserVariable(m_options->Get(1)), 0.0f);
    Assign(Variable(m_options, 1), 5.0f);
    EXPECT_EQ(Profile(1).GetUserVariable(m_options->Get(1)), 5.0f) << "no operand: the current profile";
    // From here the operand 0 is passed over: the 6 replaces the 5 in profile 1.
    g_NetState = kNetState_Networked | kNetState_Client;
    Assign(Variable(m_options, 1, &zero), 6.0f);
    EXPECT_EQ(Profile(1).GetUserVariable(m_options->Get(1)), 6.0f) << "a client's own profile";
    g_NetState = m_savedNetState;
    // Off the network again the operand counts once more, and profile 0 still holds its 4,
    // untouched by the client's assignment.
    EXPECT_EQ(Read(Variable(m_options, 1, &zero)), 4.0f);

    // The volume is set to something other than 0 first, so that a read of 0 can be told from a
    // read of the real volume. Profile 2 is the first index past the two profiles, 0 and 1.
    eMovie::SetVolume(0.5f);
    EXPECT_EQ(Read(Value(GameSetting::kMovieVolume, &two)), 0.0f) << "no profile 2: nothing is read";
    Assign(Value(GameSetting::kMovieVolume, &two), 0.25f);
    EXPECT_EQ(eMovie::GetVolume(), 0.5f) << "nor set";
    // This just takes the settings out of use; m_settings still owns them and the destructor
    // deletes them.
    gcGameSettings::SetCurrent(nullptr);
    EXPECT_EQ(Read(Value(GameSetting::kMovieVolume)), 0.0f) << "no settings";
}

TEST_F(gcValGameSettingTest, GameWideSettingsTakeTheirValueHeldToZeroToOne)
{
    struct tCase {
        GameSetting::gcSetting setting;
        float assigned;
        float read;
    } const cases[] = {
        {GameSetting::kMovieVolume, 1.7f, 1.0f},
        {GameSetting::kMovieVolume, -0.2f, 0.0f},
        {GameSetting::kMovieVolume, 0.4f, 0.4f},
        {GameSetting::kUpdateTimeScale, 2.0f, 1.0f},
        {GameSetting::kUpdateTimeScale, 0.5f, 0.5f},
        {GameSetting::k2DVolume, 0.3f, 1.0f},
    };
    // The time scale is global and the destructor does not restore it, so the test keeps the old
    // one and puts it back at the end. The checks in the loop are EXPECTs, which do not leave the
    // test early.
    const float scale = gcConfig::GetUpdateTimeScale();
    for (const tCase& c : cases) {
        GameSetting& value = Value(c.setting);
        Assign(value, c.assigned);
        EXPECT_EQ(Read(value), c.read) << c.setting << " " << c.assigned;
    }
    gcConfig::SetUpdateTimeScale(scale);
}

TEST_F(gcValGameSettingTest, ProfileDirtyMarksTheProfileUntilItsOptionsAreStoredAgain)
{
    gcProfile& profile = Profile(1);
    // With the stored CRC equal to the calculated one the profile counts as stored, and the
    // setting reads 0.
    profile.SetOptionsCRC(profile.CalcOptionsCRC());
    GameSetting& dirty = Value(GameSetting::kProfileDirty);
    EXPECT_EQ(Read(dirty), 0.0f);
    // Zero is assigned on purpose: the number is ignored, and the act of assigning is what marks
    // the profile.
    Assign(dirty, 0.0f);
    EXPECT_EQ(Read(dirty), 1.0f) << "any value marks it";
    profile.SetOptionsCRC(profile.CalcOptionsCRC());
    EXPECT_EQ(Read(dirty), 0.0f);
    EXPECT_EQ(Read(Value(GameSetting::kNewProfile)), 1.0f);
    // Giving the profile a name is what ends its time as a new profile, so the same setting turns
    // from 1 to 0.
    profile.SetNewName("FIRE");
    EXPECT_EQ(Read(Value(GameSetting::kNewProfile)), 0.0f);
}

TEST_F(gcValGameSettingTest, RaisingProgressFromTwoToThreeUnlocksTheFirstAchievement)
{
    // A link left open by something earlier is closed before the sign-in, so the test starts with
    // an account of its own in the test folder.
    gcStorefrontLink::Shutdown();
    gcStorefrontLink::SignIn(m_folder.Path("account").c_str(), 1000);
    ASSERT_TRUE(eAchievementSystem::RequestUserStatsAndAchievements());
    // The request has to be made and then processed before progress is assigned, so that the
    // achievement state is there for the rules to work on.
    gcStorefrontLink::ProcessData();
    // An assignment to a user variable reaches the achievements through these rules. The
    // destructor removes them, so assignments in other tests do not unlock anything.
    gcOptionRules::Set(&eAchievementOptionRules::Get()); // as the game object installs them
    // Entry 0 of the Progress set is the progress tested: at 2 the first achievement is still
    // locked, and at 3 it is unlocked.
    Assign(Variable(m_progress, 0), 2.0f);
    EXPECT_FALSE(eAchievementSystem::IsAchievementUnlocked(1));
    Assign(Variable(m_progress, 0), 3.0f);
    EXPECT_TRUE(eAchievementSystem::IsAchievementUnlocked(1));
    EXPECT_EQ(Read(Variable(m_progress, 0)), 3.0f);
}

TEST_F(gcValGameSettingTest, ListsTheProfileTheSettingAndTheVariable)
{
    const float one = 1.0f;
    // The operand 1 is listed as a number with three decimals, ahead of the name of the setting.
    GameSetting& music = Value(GameSetting::kMusicVolume, &one);
    char buffer[256] = {};
    gcText text(buffer);
    music.GetText(text);
    EXPECT_STREQ(buffer, "GameSetting( 1.000, MusicVolume )");
    // This call deletes the value that music refers to, so music is not used from here on.
    GameSetting& variable = Variable(m_options, 0);
    // The variable belongs to the user variable setting, so choosing another setting has to clear
    // the entry picked above; GetSubObject then hands back null.
    variable.SetSetting(GameSetting::kMusicVolume);
    gcEnumEntryRef entry;
    variable.GetUserVariable().GetSubObject(&entry);
    EXPECT_EQ(entry.Get(), nullptr) << "another setting resets the variable";
}

// The three versions share the same body, and version 3 adds one word at its end. Version 2 has
// the same fields as version 4, so its failure comes from the version number and not from missing
// data.
TEST_F(gcValGameSettingTest, AVersionThreeBlockDropsItsLastWordAndVersionTwoFails)
{
    const float one = 1.0f;
    GameSetting& value = Value(GameSetting::kRumbleEnabled, &one);
    const auto writeByHand = [&value](unsigned int version) {
        // The version is captured by copy because the inner function is run after the outer one
        // has returned. The value is captured by reference and has to stay alive until then, so no
        // further Value call may come in between.
        return [&value, version](cFile& file) {
            cWriteBlock block(file, version);
            // The qualified name calls the base class's Write alone, leaving the version and the
            // remaining fields to be written by hand. The order here has to be the order in which
            // Read takes them.
            value.gcLValue::Write(file);
            value.GetProfile().Write(block);
            block.Write(int32_t {GameSetting::kRumbleEnabled});
            value.GetUserVariable().Write(file);
            if (version == 3) {
                block.Write(uint32_t {0xDEADBEEF});
            }
        };
    };
    for (const unsigned int version : {3u, 4u}) {
        GameSetting* const read = GameSetting::New(&m_pool, nullptr);
        EXPECT_TRUE(WriteThenReadInOuterBlock(m_folder.Path("setting.dat"), writeByHand(version),
            [&](cFile& file) { return read->Read(file, &m_pool); }))
            << version;
        EXPECT_EQ(read->GetSetting(), GameSetting::kRumbleEnabled) << version;
        delete read;
    }
    // Holds what is logged while the failing read runs; the test does not look at the text.
    const LogCapture log;
    GameSetting* const read = GameSetting::New(&m_pool, nullptr);
    EXPECT_FALSE(WriteThenReadInOuterBlock(m_folder.Path("old.dat"), writeByHand(2),
        [&](cFile& file) { return read->Read(file, &m_pool); }));
    delete read;
}

} // namespace
