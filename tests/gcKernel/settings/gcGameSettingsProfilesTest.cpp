/*
 * Checks how gcGameSettings creates, saves, lists and loads player profiles through eMemCard on a
 * real folder. The fixture sets up an option set, the profile list values and the counts, then
 * calls Reset, which builds the profiles from them. Tests change a profile, call Save or
 * ProfileLoad, and judge the outcome by eMemCard's status, the log and the files under Root(). A
 * listing made by ProfileList has to come before finds and header values. Failed saves and loads
 * must leave both the profile in memory and the earlier file as they were.
 */
#include "gcKernel/settings/gcGameSettings.h"

#include "ScriptDataTestSupport.h"

#include "gcKernel/net/gcPlayer.h"
#include "gcKernel/settings/gcConfig.h"

#include "support/FileSizeLimit.h"

#include "cFoundation/io/cOutStream.h"
#include "cFoundation/system/cBuildInfo.h"
#include "eRuntime/render/device/eMovie.h"
#include "eRuntime/system/eMemCard.h"

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Settings of two profiles and two save slots over an empty save root, with an option set
// keyed by an enumeration whose entries are the profile list values; the storage's status
// and slot 0's time played are left as found.
class gcGameSettingsProfilesTest : public ScriptDataTest {
protected:
    // The order matters: the storage is started and emptied first, and the options, list values
    // and counts are all in place before Reset builds the profiles from them.
    gcGameSettingsProfilesTest()
    {
        eMemCard::Initialize();
        gcGameSettings::SaveGameFormat();
        EXPECT_EQ(eMemCard::GetStatus(), eMemCard::kSuccess);
        m_keys = MakeLive<gcEnumeration>("Options");
        for (int i = 0; i < 2; ++i) {
            gcEnumEntryRef entry;
            m_keys->AddNew(gcEnumerationEntry::New(&m_pool, m_keys), &entry);
        }
        m_settings = gcGameSettings::New(&m_pool, nullptr);
        gcFloatSet* const options = gcFloatSet::New(&m_pool, nullptr);
        // Keys the numbers by the enumeration, so that list value 0 leads to option 0 and list
        // value 1 to option 1 when a profile's header is written.
        options->SetEnumeration(cHandleT<gcEnumeration>(m_keys));
        options->SetSize(2);
        // The one default that differs from zero; tests recognise a profile at its defaults by
        // this 0.5.
        options->SetValue(0, 0.5f);
        m_settings->GetOptionVariables().Add(options);
        m_settings->SetProfileListValue(0, m_keys->Get(0));
        m_settings->SetProfileListValue(1, m_keys->Get(1));
        // Two profiles, two save slots and one capture buffer. The counts shape the profiles and
        // buffers only once Reset runs.
        m_settings->SetCounts(2, 2, 1);
        m_settings->Reset(&m_pool, false);
        m_profile = m_settings->GetProfile(0);
    }
    ~gcGameSettingsProfilesTest() override
    {
        delete m_settings;
        std::error_code ignored;
        // The overload with an error code does not throw on a failed removal; an exception leaving
        // a destructor would end the whole test program.
        fs::remove_all(Root(), ignored);
        eMemCard::SetStatus(eMemCard::kSuccess);
        // Play time, movie volume and storage status are global, so values set by one test would
        // otherwise be seen by the next.
        gcPlayer::Get(0)->SetPlayTime(0);
        eMovie::SetVolume(1.0f);
    }

    static fs::path Root() { return eMemCard::s_smydocuments.Get(); }

    // The names in folder, the file system's backups left out.
    static std::set<std::string> Entries(const fs::path& folder)
    {
        // A set is sorted, so comparisons do not depend on the order in which the file system
        // lists the folder.
        std::set<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            if (entry.path().filename() != ".backups") {
                names.insert(entry.path().filename().string());
            }
        }
        return names;
    }

    // A file of the storage's own holding data, under the profile's folder.
    static void Store(const char* folder, const char* name, const std::vector<uint8_t>& data)
    {
        eMemCard::Save({folder, name, "", "", 0, cGetBuildId(), data.data(), static_cast<int32_t>(data.size()), true, true});
        ASSERT_EQ(eMemCard::GetStatus(), eMemCard::kSuccess);
    }

    void Save(bool isNew = false) { m_settings->ProfileSave(m_profile, false, true, isNew); }

    // Members are constructed before the constructor's body runs, so the configured buffer sizes
    // are already there for Reset, and they outlive the settings deleted in the destructor.
    const gcConfig m_config {nullptr};
    const LogCapture m_log;
    gcEnumeration* m_keys = nullptr;
    gcGameSettings* m_settings = nullptr;
    gcProfile* m_profile = nullptr;
};

// A profile file's data of size bytes: an empty header, then options whose count of number
// sets is sets.
std::vector<uint8_t> OptionsWithSets(int size, int sets)
{
    // Starts out as zeros, so everything after the fields written below reads as zero.
    std::vector<uint8_t> data(static_cast<size_t>(size));
    cOutStream out(data.data(), size, false);
    const uint8_t header[gcProfileHeader::kStoredSize] = {};
    // From here on the fields follow the order in which a profile is stored; a change to that
    // layout has to be made here too, or the data would fail before it reaches the set count.
    out.WriteRaw(gcProfileHeader::kStoredSize, header);
    out.Write(u"");
    out.Write(u"");
    // Full volumes, unlike the 0.5 set by the test that uses this data, so a volume applied from a
    // rejected file would be noticed.
    const float volumes[gcProfile::kNumVolumes] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    out.Write(gcProfile::kNumVolumes, volumes, true);
    out.Write(true);
    out.Write(sets, 32, true);
    return data;
}

} // namespace

TEST_F(gcGameSettingsProfilesTest, ResetMakesEachProfileWithItsDefaultsAndCaptureBuffersOfTheConfiguredSize)
{
    // Other counts than the fixture's, so the profiles and the second buffer can only come from
    // the Reset that follows.
    m_settings->SetCounts(4, 2, 2);
    m_settings->Reset(&m_pool, false);

    for (int i = 0; i < 4; ++i) {
        const gcProfile* const profile = m_settings->GetProfile(i);
        ASSERT_NE(profile, nullptr);
        const std::string name = "Profile" + std::to_string(i + 1);
        EXPECT_EQ(profile->GetName(), name);
        // Builds the expected title by widening the name character by character, which works
        // because the name is plain ASCII.
        EXPECT_EQ(std::u16string(profile->GetTitle()), std::u16string(name.begin(), name.end()));
        EXPECT_EQ(profile->GetOptions().GetNumber(0, 0), 0.5f);
        EXPECT_EQ(m_settings->GetProfileIndex(profile), i);
    }
    EXPECT_EQ(m_settings->GetProfile(4), nullptr);
    EXPECT_EQ(eMemCard::s_nMaxDirectories, 4);
    // By default 16384 + 0x18000 = 114688 bytes: one capture buffer has room for both the map's
    // and the region's state.
    EXPECT_EQ(m_settings->GetSaveBufferSize(), m_config.GetMapStateBufferSize() + m_config.GetRegionStateBufferSize());
    EXPECT_EQ(m_settings->GetSaveBuffer(1)->GetSize(), m_settings->GetSaveBufferSize());
    EXPECT_EQ(m_settings->GetCurProfile(), m_settings->GetProfile(0));
    // Four profiles have the indices 0 to 3; 4 is one past the end and is ignored, so the current
    // profile stays 0.
    m_settings->SetCurProfile(4);
    EXPECT_EQ(m_settings->GetCurProfileIndex(), 0);
    m_settings->SetCurProfile(3);
    EXPECT_EQ(m_settings->GetCurProfile(), m_settings->GetProfile(3));
}

TEST_F(gcGameSettingsProfilesTest, ASavedProfileLoadsBackWithItsOptionsHeaderAndTimePlayed)
{
    m_profile->GetOptions().SetNumber(0, 0, 3.0f);
    m_profile->GetOptions().SetNumber(0, 1, 4.0f);
    m_profile->SetTitle(u"Chief");
    // The time played belongs to the player, not to the profile, yet it is saved in the profile's
    // header and given back on loading.
    gcPlayer::Get(0)->SetPlayTime(1234);
    Save();
    ASSERT_EQ(eMemCard::GetStatus(), eMemCard::kSuccess);
    EXPECT_TRUE(m_log.Contains("gcProfile: [Profile1] saved."));
    EXPECT_FALSE(m_profile->NeedsSave());
    EXPECT_TRUE(fs::exists(Root() / "Profile1" / "Profile1.sav"));
    // The list is read from storage; the find and the header values below work on its entries
    // without loading the profile.
    m_settings->ProfileList();
    ASSERT_EQ(m_settings->ProfileFind("Profile1"), 0);
    EXPECT_EQ(m_settings->ProfileHeaderValue(0, 0), 3.0f);
    EXPECT_EQ(m_settings->ProfileHeaderValue(0, 1), 4.0f);
    EXPECT_EQ(int(m_settings->ProfileHeaderTimePlayed(0)), 1234);

    // Everything saved is overwritten in memory first, so the values checked after loading can
    // only have come from the file.
    m_profile->GetOptions().SetNumber(0, 0, 0.0f);
    m_profile->SetTitle(u"");
    gcPlayer::Get(0)->SetPlayTime(0);
    m_settings->ProfileLoad(m_profile, 0);

    EXPECT_EQ(eMemCard::GetStatus(), eMemCard::kSuccess);
    EXPECT_TRUE(m_log.Contains("gcProfile: [Profile1] loaded."));
    EXPECT_EQ(m_profile->GetOptions().GetNumber(0, 0), 3.0f);
    EXPECT_EQ(std::u16string(m_profile->GetTitle()), u"Chief");
    EXPECT_EQ(int(gcPlayer::Get(0)->GetPlayTime()), 1234);
    EXPECT_FALSE(m_profile->NeedsSave());
}

TEST_F(gcGameSettingsProfilesTest, ANewProfileTakesItsTypedNameAndGetsAnEmptySaveFilePerSlot)
{
    m_profile->SetNewName("Carol");
    // A value that must not survive: saving as new puts the defaults back before the file is
    // written.
    m_profile->GetOptions().SetNumber(0, 0, 8.0f);
    Save(true);

    ASSERT_EQ(eMemCard::GetStatus(), eMemCard::kSuccess);
    EXPECT_EQ(std::string(m_profile->GetName()), "Carol");
    EXPECT_EQ(m_profile->GetOptions().GetNumber(0, 0), 0.5f) << "a new profile starts from the defaults";
    // The storage adds .sav to the names it is given. The profile file Carol becomes Carol.sav,
    // and the slot files, already named Carol1.sav and Carol2.sav, get the ending twice. Slots are
    // numbered from 1.
    EXPECT_EQ(Entries(Root() / "Carol"), (std::set<std::string> {"Carol.sav", "Carol1.sav.sav", "Carol2.sav.sav"}));
    m_settings->SaveGameListGames();
    EXPECT_EQ(m_settings->SaveGameGetCount(), 0) << "empty save files name no map";

    // A second save keeps the save files that exist and writes the missing ones.
    const std::vector<uint8_t> kept(static_cast<size_t>(m_settings->GetSaveBufferSize()), 7);
    // Fills slot 1 with sevens over the whole buffer size, so that replacing it with an empty save
    // file would change every byte.
    Store("Carol", "Carol1.sav", kept);
    fs::remove(Root() / "Carol" / "Carol2.sav.sav");
    Save();
    ASSERT_EQ(eMemCard::GetStatus(), eMemCard::kSuccess);
    std::vector<uint8_t> loaded(kept.size());
    eMemCard::Load({"Carol", "Carol1.sav", 0, loaded.data(), static_cast<int32_t>(loaded.size())});
    EXPECT_EQ(loaded, kept);
    EXPECT_TRUE(fs::exists(Root() / "Carol" / "Carol2.sav.sav"));
}

// Every name a profile's folder would take, the typed one too, passes the one check.
TEST_F(gcGameSettingsProfilesTest, NamesThatCannotNameAProfileAreRefusedAndNothingIsWritten)
{
    for (const char* name : {"../x", "a b", "", "a/b", "Lock.sav", "..", "x\\y"}) {
        SCOPED_TRACE(name);
        // Three ways to a file are tried with each name: as the typed name of a new profile, as
        // the name to load and as the name to save.
        m_profile->SetNewName(name);
        Save(true);
        EXPECT_EQ(eMemCard::GetStatus(), eMemCard::kSaveError);
        // A refused typed name must not become the profile's name, or later saves would use it.
        EXPECT_EQ(std::string(m_profile->GetName()), "Profile1");
        m_profile->SetName(name);
        m_settings->ProfileLoad(m_profile, -1);
        // A bad name reports that there is no save file when loading, but a save error when
        // saving.
        EXPECT_EQ(eMemCard::GetStatus(), eMemCard::kNoSaveFile);
        Save();
        EXPECT_EQ(eMemCard::GetStatus(), eMemCard::kSaveError);
        // Back to a valid name, because the next pass expects to find Profile1 after its refused
        // save.
        m_profile->SetName("Profile1");
    }
    m_profile->SetName("Profile12"); // the typed name holds 8 characters; a name may hold more
    Save();
    EXPECT_EQ(eMemCard::GetStatus(), eMemCard::kSaveError);
    EXPECT_TRUE(m_log.Contains("cannot name a profile; not saved."));
    EXPECT_TRUE(m_log.Contains("cannot name a profile; not loaded."));
    EXPECT_TRUE(Entries(Root()).empty());
    // Also looks one level above the root, where ../x would have landed.
    EXPECT_TRUE(Entries(Root().parent_path()) == std::set<std::string> {"save"});
}

TEST_F(gcGameSettingsProfilesTest, AProfileFileThatDoesNotLoadLeavesTheProfileAsItWas)
{
    Save();
    ASSERT_EQ(eMemCard::GetStatus(), eMemCard::kSuccess);
    const int size = m_config.GetProfileBufferSize();
    struct tCase {
        const char* what;
        std::vector<uint8_t> data; // empty: no file
        eMemCard::eStatus status;
        const char* logged;
    };
    // One case for each stage of loading: no file, a file of 16 bytes where the configured profile
    // size is expected, and a file of the right size whose options claim 1000 number sets. The
    // last one passes the size check and is refused only while its contents are read.
    const tCase cases[] = {
        {"missing", {}, eMemCard::kNoSaveFile, "gcProfile: [Profile1] not found."},
        {"another size", std::vector<uint8_t>(16), eMemCard::kCorruptedSaveFile, "gcProfile: [Profile1] corrupt."},
        {"options of too many sets", OptionsWithSets(size, 1000), eMemCard::kCorruptedSaveFile,
            "gcProfile: [Profile1] corrupt."},
    };
    m_profile->GetOptions().SetNumber(0, 0, 6.0f);
    m_profile->SetTitle(u"Kept");
    // The volumes come before the options in the file. The last case holds 1.0 there, so a loader
    // that applied values while still reading would leave 1.0 instead of 0.5.
    eMovie::SetVolume(0.5f);
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the file of the save or case before, so that each case sees its own data alone;
        // the first relies on it to have no file at all.
        fs::remove_all(Root() / "Profile1");
        if (!c.data.empty()) {
            Store("Profile1", "Profile1", c.data);
        }
        m_settings->ProfileLoad(m_profile, -1);
        EXPECT_EQ(eMemCard::GetStatus(), c.status);
        EXPECT_TRUE(m_log.Contains(c.logged));
        EXPECT_EQ(m_profile->GetOptions().GetNumber(0, 0), 6.0f);
        EXPECT_EQ(std::u16string(m_profile->GetTitle()), u"Kept");
        EXPECT_EQ(eMovie::GetVolume(), 0.5f);
    }
}

TEST_F(gcGameSettingsProfilesTest, AProfileSaveThatFailsReportsItAndKeepsTheFileAndTheNeedToSave)
{
    Save();
    ASSERT_EQ(eMemCard::GetStatus(), eMemCard::kSuccess);
    m_profile->GetOptions().SetNumber(0, 0, 2.0f);
    {
        // The limit holds only inside these braces, so the load further down runs without it.
        const FileSizeLimit limit(1024, true); // the profile file is 4 KiB
        Save();
    }
    EXPECT_EQ(eMemCard::GetStatus(), eMemCard::kSaveError);
    EXPECT_TRUE(m_profile->NeedsSave());
    // Neither the saved default 0.5 nor the failed save's 2.0, so the value after loading tells
    // which of them the file holds.
    m_profile->GetOptions().SetNumber(0, 0, 0.0f);
    m_settings->ProfileLoad(m_profile, -1);
    EXPECT_EQ(m_profile->GetOptions().GetNumber(0, 0), 0.5f) << "the earlier file stays";
}

TEST_F(gcGameSettingsProfilesTest, OptionsLargerThanTheProfileFileAreNotSaved)
{
    gcFloatSet* const many = gcFloatSet::New(&m_pool, nullptr);
    // 2000 floats of 4 bytes are 8000 bytes, more than the 4096 of a profile file.
    many->SetSize(2000);
    for (int i = 0; i < 2000; ++i) {
        many->SetValue(i, 0.1f * float(i));
    }
    m_settings->GetOptionVariables().Add(many);
    // Options added to the settings reach the profiles through Reset, so without it the save would
    // still fit.
    m_settings->Reset(&m_pool, false);

    Save();

    EXPECT_EQ(eMemCard::GetStatus(), eMemCard::kSaveError);
    EXPECT_TRUE(m_log.Contains("more than the profile's"));
    // The size is checked before anything is stored, so not even the profile's folder is created.
    EXPECT_FALSE(fs::exists(Root() / "Profile1"));
}

TEST_F(gcGameSettingsProfilesTest, FreeSpaceIsMissingOnlyWhenTheStorageCannotHoldTheProfile)
{
    EXPECT_EQ(m_settings->ProfileCheckFreeSpace("Profile1"), 0);
    // The result is the space still needed, 0 when there is enough. The cast picks the overload
    // that takes a list value, which a bare nullptr would not settle.
    EXPECT_EQ(m_settings->ProfileCheckFreeSpace(static_cast<const gcStringValue*>(nullptr)),
        m_settings->SaveGameGetSize()) << "no listed profile fits";
    // Room for a whole profile: its own file and the save files of both slots, as the storage
    // counts them.
    EXPECT_EQ(m_settings->SaveGameGetSize(),
        eMemCard::GetSaveSize(m_config.GetProfileBufferSize(), 2, m_settings->GetSaveBufferSize()));
    // Once saved and listed, the profile already has its space, so the call that asked for the
    // full size before now gives 0.
    Save();
    m_settings->ProfileList();
    EXPECT_EQ(m_settings->ProfileCheckFreeSpace(static_cast<const gcStringValue*>(nullptr)), 0);
}
