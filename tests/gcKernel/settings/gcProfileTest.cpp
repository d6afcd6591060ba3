/*
 * Exercises a profile's options stream, its check for unsaved changes, its lookup of user
 * variables by enumeration entry and its controller index. The fixture builds settings with two
 * profiles from one option set and one save-game set, and the tests work mainly on profile 1.
 * Options() and ReadOptions() move the options out to bytes and back through memory streams, while
 * OptionsWith() builds such bytes by hand so that a single part can be spoiled. The movie volume
 * travels in the same stream but is global state, so the fixture sets it to 1 before and after
 * each test.
 */
#include "gcKernel/settings/gcProfile.h"

#include "ScriptDataTestSupport.h"

#include "gcKernel/net/gcPlayer.h"
#include "gcKernel/settings/gcConfig.h"
#include "gcKernel/settings/gcGameSettings.h"

#include "eRuntime/render/device/eMovie.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Settings of two profiles with an option set keyed by one enumeration (three values) and a
// save-game set keyed by another (two values).
class gcProfileTest : public ScriptDataTest {
protected:
    // Both sets are added before SetCounts and Reset, so they are in place when the profiles take
    // their initial values. That is why a test that never touches the third option still finds 2.5
    // there.
    gcProfileTest()
    {
        m_optionKeys = MakeKeys("Options", 3);
        m_saveGameKeys = MakeKeys("Progress", 2);
        m_settings = gcGameSettings::New(&m_pool, nullptr);
        m_settings->GetOptionVariables().Add(MakeSet(m_optionKeys, {0.5f, 1.5f, 2.5f}));
        m_settings->GetSaveGameVariables().Add(MakeSet(m_saveGameKeys, {10.0f, 20.0f}));
        m_settings->SetCounts(2, 1, 1);
        m_settings->Reset(&m_pool, false);
        m_profile = m_settings->GetProfile(1);
        eMovie::SetVolume(1.0f);
    }
    // The profile was handed out by the settings and is not deleted on its own. The movie volume
    // outlives the settings, so without the second step a test's last volume would carry over into
    // the next test.
    ~gcProfileTest() override
    {
        delete m_settings;
        eMovie::SetVolume(1.0f);
    }

    // The entries are left unnamed, as the tests reach them by position through Get(i). Each call
    // makes a separate enumeration, so equal positions in two of them are still different keys.
    gcEnumeration* MakeKeys(const char* name, int count)
    {
        gcEnumeration* const keys = MakeLive<gcEnumeration>(name);
        for (int i = 0; i < count; ++i) {
            gcEnumEntryRef entry;
            keys->AddNew(gcEnumerationEntry::New(&m_pool, keys), &entry);
        }
        return keys;
    }

    // Values are stored by position, so values[i] belongs to the i-th entry of keys. The size has
    // to be set first, because SetValue fills places that must already exist.
    gcFloatSet* MakeSet(gcEnumeration* keys, std::initializer_list<float> values)
    {
        gcFloatSet* const set = gcFloatSet::New(&m_pool, nullptr);
        set->SetEnumeration(cHandleT<gcEnumeration>(keys));
        set->SetSize(static_cast<int>(values.size()));
        int i = 0;
        for (const float value : values) {
            set->SetValue(i++, value);
        }
        return set;
    }

    // Writes into a buffer of 4096 bytes and then trims it to what was written, so that a later
    // read meets the end of the stream right after the last field.
    Bytes Options() const
    {
        Bytes bytes(4096);
        cOutStream out(bytes.data(), static_cast<int>(bytes.size()), false);
        m_profile->WriteOptions(out);
        bytes.resize(static_cast<size_t>(out.NumBytesWritten()));
        return bytes;
    }

    // Passes on the profile's own verdict. Each call opens a new stream at the first byte, so the
    // same bytes can be read again.
    bool ReadOptions(const Bytes& bytes) const
    {
        cInStream in(bytes.data(), static_cast<int>(bytes.size()));
        return m_profile->ReadOptions(in);
    }

    const gcConfig m_config {nullptr};
    gcEnumeration* m_optionKeys = nullptr;
    gcEnumeration* m_saveGameKeys = nullptr;
    gcGameSettings* m_settings = nullptr;
    gcProfile* m_profile = nullptr;
};

using tWriter = std::function<void(cOutStream&)>;

// An options stream built field by field: the texts, the volumes unless null, the rumble
// flag, then what values writes.
Bytes OptionsWith(const float* volumes, const tWriter& values)
{
    Bytes bytes(4096);
    cOutStream out(bytes.data(), static_cast<int>(bytes.size()), false);
    out.Write(u"Title");
    out.Write(u"Description");
    if (volumes != nullptr) {
        out.Write(gcProfile::kNumVolumes, volumes, true);
        out.Write(true);
        values(out);
    }
    bytes.resize(static_cast<size_t>(out.NumBytesWritten()));
    return bytes;
}

} // namespace

TEST_F(gcProfileTest, TheOptionsReadBackWithTheTextsAndTheMovieVolume)
{
    m_profile->SetTitle(u"Chief");
    m_profile->SetDescription(u"Engine 9");
    m_profile->GetOptions().SetNumber(0, 2, 4.0f);
    eMovie::SetVolume(0.25f);
    const Bytes bytes = Options();
    // Resetting the options and clearing the title after the bytes are taken makes sure that 4.0
    // and "Chief" can only come back from the stream; the option's initial value is 2.5.
    m_settings->ProfileResetOptions(m_profile, false);
    m_profile->SetTitle(u"");

    ASSERT_TRUE(ReadOptions(bytes));

    EXPECT_EQ(std::u16string(m_profile->GetTitle()), u"Chief");
    EXPECT_EQ(std::u16string(m_profile->GetDescription()), u"Engine 9");
    EXPECT_EQ(m_profile->GetOptions().GetNumber(0, 2), 4.0f);
    EXPECT_EQ(eMovie::GetVolume(), 0.25f);
}

TEST_F(gcProfileTest, OptionsThatDoNotReadLeaveTheProfileAndTheVolumesAsTheyWere)
{
    // Neither 1.0 nor 0.5 equals the 0.75 that the movie volume is set to below, so a volume taken
    // from a rejected stream would show. The three spoiled arrays each differ from this one in a
    // single place.
    const float good[gcProfile::kNumVolumes] = {1.0f, 1.0f, 1.0f, 1.0f, 0.5f};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float notANumber[gcProfile::kNumVolumes] = {1.0f, 1.0f, nan, 1.0f, 0.5f};
    const float negative[gcProfile::kNumVolumes] = {1.0f, 1.0f, 1.0f, -0.5f, 0.5f};
    const float infinite[gcProfile::kNumVolumes] = {std::numeric_limits<float>::infinity(), 1.0f, 1.0f, 1.0f, 0.5f};
    // Three counts of zero make a complete values part that holds nothing, so a stream ending with
    // it is rejected only for what comes before. The writer called nothing leaves even the counts
    // out.
    const tWriter noValues = [](cOutStream& out) {
        for (int counts = 0; counts < 3; ++counts) { // number sets, text sets, tables
            out.Write(0, 32, true);
        }
    };
    const tWriter nothing = [](cOutStream&) {};
    const tWriter tooManySets = [](cOutStream& out) { out.Write(1000, 32, true); };
    struct tCase {
        const char* what;
        Bytes bytes;
    };
    const tCase cases[] = {
        {"empty", Bytes()},
        {"texts only", OptionsWith(nullptr, nothing)},
        {"a volume not a number", OptionsWith(notANumber, noValues)},
        {"a negative volume", OptionsWith(negative, noValues)},
        {"an infinite volume", OptionsWith(infinite, noValues)},
        {"no values", OptionsWith(good, nothing)},
        {"a set count too large", OptionsWith(good, tooManySets)},
    };
    // This read is the control: it shows that the hand-built layout is accepted, so the failures
    // below come from the spoiled part. It also replaces the profile's texts, which is why the
    // title "Kept" is set only afterwards.
    ASSERT_TRUE(ReadOptions(OptionsWith(good, noValues))) << "the good stream reads";
    m_profile->SetTitle(u"Kept");
    m_profile->GetOptions().SetNumber(0, 0, 9.0f);
    eMovie::SetVolume(0.75f);
    // The state is not restored between cases. Each rejected stream must leave title, option and
    // volume alone, or the following cases fail as well.
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(ReadOptions(c.bytes));
        EXPECT_EQ(std::u16string(m_profile->GetTitle()), u"Kept");
        EXPECT_EQ(m_profile->GetOptions().GetNumber(0, 0), 9.0f);
        EXPECT_EQ(eMovie::GetVolume(), 0.75f);
        // CheckOptions must reach the same verdict as ReadOptions. It gets a stream of its own,
        // starting at the first byte.
        cInStream in(c.bytes.data(), static_cast<int>(c.bytes.size()));
        EXPECT_FALSE(m_profile->CheckOptions(in));
    }
}

TEST_F(gcProfileTest, TheProfileNeedsSavingFromAnOptionsChangeUntilItsCRCIsStored)
{
    // Storing the CRC of the current options makes them count as saved. Changing option 1 from 1.5
    // to 3.0 then gives another CRC, and storing that one settles the profile again.
    m_profile->SetOptionsCRC(m_profile->CalcOptionsCRC());
    EXPECT_FALSE(m_profile->NeedsSave());
    m_profile->GetOptions().SetNumber(0, 1, 3.0f);
    EXPECT_TRUE(m_profile->NeedsSave());
    m_profile->SetOptionsCRC(m_profile->CalcOptionsCRC());
    EXPECT_FALSE(m_profile->NeedsSave());
    m_profile->GetSaveGameValues().SetNumber(0, 0, 1.0f);
    EXPECT_FALSE(m_profile->NeedsSave()) << "save-game values are no options";
}

TEST_F(gcProfileTest, AUserVariableIsTheOptionOrSaveGameValueOfItsEnumerationsSet)
{
    m_profile->GetOptions().SetNumber(0, 1, 6.0f);
    m_profile->GetSaveGameValues().SetNumber(0, 0, 11.0f);
    // The stranger has an entry at position 0, just as both known enumerations do. A lookup going
    // by position alone would answer 0.5 or 11 for it instead of 0.
    gcEnumeration* const stranger = MakeKeys("Stranger", 2);
    struct tCase {
        gcEnumEntryRef entry;
        float value;
    };
    // The cases cover a changed option, an untouched one that keeps its initial 2.5, and a
    // save-game value. The last three are an enumeration without a set, a known enumeration
    // without an entry, and an empty reference, which all read as 0.
    const tCase cases[] = {
        {m_optionKeys->Get(1), 6.0f},
        {m_optionKeys->Get(2), 2.5f},
        {m_saveGameKeys->Get(0), 11.0f},
        {stranger->Get(0), 0.0f},
        {gcEnumEntryRef(cHandleT<gcEnumeration>(m_optionKeys), cSubHandleT<gcEnumerationEntry>()), 0.0f},
        {gcEnumEntryRef(), 0.0f},
    };
    for (const tCase& c : cases) {
        EXPECT_EQ(m_profile->GetUserVariable(c.entry), c.value);
    }
}

TEST_F(gcProfileTest, TheControllerIsThatOfThePlayerSlotOfTheProfilesIndex)
{
    // Slot 1 gets controller 2, two different numbers, so returning the profile's index by mistake
    // would be noticed. Profile 0 shows the result for a slot without a controller, which is -1.
    gcPlayer::Get(1)->SetController(2, false);
    EXPECT_EQ(m_profile->GetControllerIndex(), 2);
    EXPECT_EQ(m_settings->GetProfile(0)->GetControllerIndex(), -1);
    gcProfile alone(nullptr);
    EXPECT_EQ(alone.GetControllerIndex(), -1) << "a profile of no settings";
    // The player slots are not part of the fixture, so the controller is given back here rather
    // than left to the destructor.
    gcPlayer::ReleaseController(1);
}

TEST_F(gcProfileTest, AProfileMarkedChangedNeedsSavingUntilItsOptionsAreNextStoredOrReset)
{
    m_profile->SetOptionsCRC(m_profile->CalcOptionsCRC());
    m_profile->SetDirty();
    EXPECT_TRUE(m_profile->NeedsSave()) << "the options are as stored, but the mark counts";
    m_profile->SetOptionsCRC(m_profile->CalcOptionsCRC()); // as a load or a save stores it
    EXPECT_FALSE(m_profile->NeedsSave());
    // The mark is set once more, this time with a reset before the CRC is stored. After both steps
    // the profile must count as saved.
    m_profile->SetDirty();
    m_settings->ProfileResetOptions(m_profile, false);
    m_profile->SetOptionsCRC(m_profile->CalcOptionsCRC());
    EXPECT_FALSE(m_profile->NeedsSave());
}

TEST_F(gcProfileTest, SettingAUserVariableStoresItWhereItIsReadAndNothingPastItsSet)
{
    m_profile->SetUserVariable(m_optionKeys->Get(1), 7.0f);
    m_profile->SetUserVariable(m_saveGameKeys->Get(1), 21.0f);
    EXPECT_EQ(m_profile->GetUserVariable(m_optionKeys->Get(1)), 7.0f);
    EXPECT_EQ(m_profile->GetUserVariable(m_saveGameKeys->Get(1)), 21.0f);

    // Position 3 lies just past the three option values, and position 2 of the other enumeration
    // just past the two save-game values. Both enumerations are known to the profile, so only the
    // size of its values can turn these entries away.
    gcEnumEntryRef pastOptions; // entries the enumerations gained after the profile took its values
    m_optionKeys->AddNew(gcEnumerationEntry::New(&m_pool, m_optionKeys), &pastOptions);
    gcEnumEntryRef pastSaveGame;
    m_saveGameKeys->AddNew(gcEnumerationEntry::New(&m_pool, m_saveGameKeys), &pastSaveGame);
    const gcEnumEntryRef untouched[] = {
        pastOptions,
        pastSaveGame,
        MakeKeys("Stranger", 2)->Get(0),
        gcEnumEntryRef(cHandleT<gcEnumeration>(m_optionKeys), cSubHandleT<gcEnumerationEntry>()),
        gcEnumEntryRef(),
    };
    // These are copies, not references, so comparing them afterwards covers the whole of both
    // value groups. A stray 99 in a wrong place would be found as well as one in the expected
    // place.
    const gcProfileValues options = m_profile->GetOptions();
    const gcProfileValues saveGame = m_profile->GetSaveGameValues();
    for (const gcEnumEntryRef& entry : untouched) {
        m_profile->SetUserVariable(entry, 99.0f);
    }
    EXPECT_TRUE(m_profile->GetOptions() == options);
    EXPECT_TRUE(m_profile->GetSaveGameValues() == saveGame);
}
