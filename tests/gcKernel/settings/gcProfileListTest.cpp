/*
 * Checks how the game settings list, find and delete the player profiles kept in the storage's
 * save folder. The tests write profile and save files through the storage, call ProfileList, and
 * then query the headers by index, which ProfileFind supplies for a name. Queries answer from the
 * last listing, so a change on disk shows only after listing again. Subscribers are refreshed by
 * the listing too. Deleting and the lock marker report their result through the storage's shared
 * status.
 */
#include "gcKernel/settings/gcGameSettings.h"

#include "gcKernel/settings/gcConfig.h"
#include "gcKernel/settings/gcProfileSubscriber.h"

#include "support/DataFileTestSupport.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/system/cBuildInfo.h"
#include "eRuntime/system/eMemCard.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each test starts from an empty save root with the default configuration and settings of
// two save slots, and leaves the storage's status as it found it.
class gcProfileListTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The root is emptied before the settings exist, and the counts are set before Reset so
        // that the reset works with them.
        eMemCard::Initialize();
        gcGameSettings::SaveGameFormat();
        ASSERT_EQ(eMemCard::GetStatus(), eMemCard::kSuccess);
        m_settings = gcGameSettings::New(&m_pool, nullptr);
        m_settings->SetCounts(2, 2, 1);
        m_settings->Reset(&m_pool, false);
    }

    void TearDown() override
    {
        // The settings were allocated from m_pool, so they must be deleted here, before the pool
        // is destroyed with the fixture.
        delete m_settings;
        std::error_code ignored;
        fs::remove_all(Root(), ignored);
        eMemCard::SetStatus(eMemCard::kSuccess);
    }

    static fs::path Root() { return eMemCard::s_smydocuments.Get(); }

    static void Save(const char* directory, const char* name, const std::vector<uint8_t>& data)
    {
        // The storage places the file in the named directory and adds ".sav" to the name, so
        // "Alice" in "Alice" becomes Alice/Alice.sav.
        eMemCard::Save({directory, name, "", "", 0, cGetBuildId(), data.data(), static_cast<int32_t>(data.size()),
            true, true});
        ASSERT_EQ(eMemCard::GetStatus(), eMemCard::kSuccess) << directory << "/" << name;
    }

    // A profile file whose header holds name, the two values and the time, and save files of
    // the capture-buffer size for the slots up to saves.
    void SaveProfile(const char* name, float first, float second, int saves = 0) const
    {
        gcProfileHeader header;
        cStrCopy(header.name, name, gcProfileHeader::kNameSize);
        header.values[0] = first;
        header.values[1] = second;
        header.timePlayed = 77;
        // The file has exactly the configured profile size, with zeros after the header; another
        // size would make the profile count as corrupt.
        std::vector<uint8_t> data(static_cast<size_t>(m_config.GetProfileBufferSize()));
        header.Store(data.data());
        Save(name, name, data);
        // Slots are numbered from one in file names. With saves at 2, "Alice" gets Alice1.sav and
        // Alice2.sav, each with the storage's extension added. With 0 the loop writes none.
        for (int slot = 1; slot <= saves; ++slot) {
            Save(name, (std::string(name) + std::to_string(slot) + ".sav").c_str(), CaptureBuffer());
        }
    }

    std::vector<uint8_t> CaptureBuffer() const
    {
        // A save file is as long as the map and region state buffers together; here it is all
        // zeros.
        return std::vector<uint8_t>(
            static_cast<size_t>(m_config.GetMapStateBufferSize() + m_config.GetRegionStateBufferSize()));
    }

    std::vector<std::string> ListedNames() const
    {
        std::vector<std::string> names;
        for (int i = 0; i < m_settings->ProfileGetCount(); ++i) {
            names.emplace_back(m_settings->ProfileGetHeader(i)->name);
        }
        // Sorted because the order in which folders are found is not something the tests can rely
        // on.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Gives null for a name that is not listed, so callers check before reading the header.
    const gcProfileHeader* Listed(const char* name) const
    {
        const int index = m_settings->ProfileFind(name);
        return index >= 0 ? m_settings->ProfileGetHeader(index) : nullptr;
    }

    // Supplies the sizes for the hand-made files from a configuration with default values.
    const gcConfig m_config {nullptr};
    cDynamicMemPool m_pool {"gcProfileListTest", 256 * 1024, 0};
    gcGameSettings* m_settings = nullptr;
};

TEST(gcProfileNameTest, OnlyShortNamesOfLettersDigitsAndUnderscoresNameAProfile)
{
    struct tCase {
        const char* name;
        bool accepted;
    };
    // The limit is eight characters: "Profile1" just fits and "Profile12" does not. Dots and
    // slashes are refused because the name is also used as a folder name. The last case holds a
    // byte above the ASCII range, which is not accepted as a letter.
    const tCase cases[] = {
        {"Profile1", true},
        {"_", true},
        {"Ab_9", true},
        {nullptr, false},
        {"", false},
        {"..", false},
        {"../x", false},
        {"a/b", false},
        {"a b", false},
        {"Lock.sav", false},
        {"Profile12", false}, // nine characters
        {"Pro\xE9", false},
    };
    for (const tCase& c : cases) {
        EXPECT_EQ(gcGameSettings::IsProfileName(c.name), c.accepted) << (c.name != nullptr ? c.name : "<null>");
    }
}

TEST_F(gcProfileListTest, ListsEachProfileFolderWithItsHeaderAndLeavesTheLockMarkerOut)
{
    // The marker is saved before the profiles, so the listing meets it and has to pass over it.
    gcGameSettings::SaveLockFile();
    ASSERT_EQ(eMemCard::GetStatus(), eMemCard::kSuccess);
    SaveProfile("Alice", 0.5f, 3.0f, 2);
    // Bob has no save files at all and is listed all the same.
    SaveProfile("Bob", -1.0f, 8.0f);

    m_settings->ProfileList();

    EXPECT_EQ(ListedNames(), (std::vector<std::string> {"Alice", "Bob"}));
    const gcProfileHeader* const alice = Listed("Alice");
    ASSERT_NE(alice, nullptr);
    EXPECT_EQ(alice->corrupt, 0);
    EXPECT_EQ(alice->timePlayed, 77);
    const int index = m_settings->ProfileFind("Alice");
    EXPECT_EQ(m_settings->ProfileHeaderValue(index, 0), 0.5f);
    EXPECT_EQ(m_settings->ProfileHeaderValue(index, 1), 3.0f);
    // The header holds two values; an index past them or below zero reads as 0 and is not an
    // error.
    EXPECT_EQ(m_settings->ProfileHeaderValue(index, 2), 0.0f);
    EXPECT_EQ(m_settings->ProfileHeaderValue(index, -1), 0.0f);
    EXPECT_GE(m_settings->ProfileGetLastModified(), 0);
}

TEST_F(gcProfileListTest, FoldersThatCannotNameAProfileAndAFourthProfileAreNotListed)
{
    SaveProfile("Alice", 1.0f, 1.0f);
    SaveProfile("Bob", 1.0f, 1.0f);
    SaveProfile("Carol", 1.0f, 1.0f);
    // With Dave there are four valid names, more than the listing has headers for. Which of them
    // is left out depends on the folder order, so the checks below look at the count and not at
    // particular names.
    SaveProfile("Dave", 1.0f, 1.0f);
    SaveProfile("Profile12", 1.0f, 1.0f); // would list as the profile "Profile1"
    SaveProfile("a-b", 1.0f, 1.0f);
    const LogCapture log;

    m_settings->ProfileList();

    EXPECT_EQ(m_settings->ProfileGetCount(), gcGameSettings::kNumProfileHeaders);
    for (const std::string& name : ListedNames()) {
        EXPECT_TRUE(gcGameSettings::IsProfileName(name.c_str())) << name;
        EXPECT_NE(name, "Profile1");
    }
}

TEST_F(gcProfileListTest, AProfileWithADamagedFileOrSaveIsListedCorruptWithoutItsValues)
{
    SaveProfile("Damaged", 2.0f, 2.0f);
    // Replaces the good file written one line earlier, so the profile exists but its data has the
    // wrong length.
    Save("Damaged", "Damaged", std::vector<uint8_t>(4)); // the wrong size
    SaveProfile("BadSave", 2.0f, 2.0f, 1);
    // BadSave's own file and its first slot are good; one save of the wrong size is enough to mark
    // the whole profile corrupt.
    Save("BadSave", "BadSave2.sav", std::vector<uint8_t>(16));
    SaveProfile("Intact", 2.0f, 2.0f, 2);

    m_settings->ProfileList();

    struct tCase {
        const char* name;
        bool corrupt;
        float value;
    };
    const tCase cases[] = {{"Damaged", true, 0.0f}, {"BadSave", true, 0.0f}, {"Intact", false, 2.0f}};
    for (const tCase& c : cases) {
        const int index = m_settings->ProfileFind(c.name);
        ASSERT_GE(index, 0) << c.name;
        EXPECT_EQ(m_settings->ProfileIsCorrupt(index), c.corrupt) << c.name;
        // Both damaged profiles were stored with 2, but a corrupt entry reads as 0. Intact shows
        // that the value comes through otherwise.
        EXPECT_EQ(m_settings->ProfileHeaderValue(index, 0), c.value) << c.name;
    }
}

TEST_F(gcProfileListTest, FindingComparesTheFirstEightCharactersWithoutCase)
{
    SaveProfile("Profile1", 1.0f, 1.0f);
    m_settings->ProfileList();

    EXPECT_EQ(m_settings->ProfileFind("profile1"), 0);
    // Cut to eight characters this is "PROFILE1", which matches. "Profile" has only seven and does
    // not: a shorter name is not treated as a prefix.
    EXPECT_EQ(m_settings->ProfileFind("PROFILE1_and_more"), 0);
    EXPECT_EQ(m_settings->ProfileFind("Profile"), -1);
    // The casts pick the overload, since a bare nullptr would fit both; either kind of null finds
    // nothing.
    EXPECT_EQ(m_settings->ProfileFind(static_cast<const char*>(nullptr)), -1);
    EXPECT_EQ(m_settings->ProfileFind(static_cast<const gcStringValue*>(nullptr)), -1);
}

TEST_F(gcProfileListTest, WithoutASaveFolderTheListingIsEmptyAndListsAreClearedOnce)
{
    SaveProfile("Alice", 1.0f, 1.0f);
    m_settings->ProfileList();
    gcProfileSubscriber* const subscriber = gcProfileSubscriber::New(&m_pool, nullptr);
    m_settings->Subscribe(gcGameSettings::kProfileSubscription, subscriber);
    // Subscribing hands over the current listing at once, without another ProfileList.
    ASSERT_EQ(subscriber->GetNumItems(), 1);
    // The whole root goes, not just the profile's folder, so the next listing has no directory to
    // look through.
    fs::remove_all(Root());

    m_settings->ProfileList();

    EXPECT_EQ(m_settings->ProfileGetCount(), 0);
    EXPECT_EQ(m_settings->ProfileGetLastModified(), -1);
    EXPECT_EQ(subscriber->GetNumItems(), 0);
    EXPECT_EQ(subscriber->GetSelected(), -1);
    // The subscriber is taken out before it is deleted, so the settings are not left with a
    // pointer to it.
    m_settings->Unsubscribe(gcGameSettings::kProfileSubscription, subscriber);
    delete subscriber;
}

TEST_F(gcProfileListTest, ListingAgainRemovesTheRowsOfProfilesThatWent)
{
    SaveProfile("Alice", 1.0f, 1.0f);
    SaveProfile("Bob", 1.0f, 1.0f);
    m_settings->ProfileList();
    gcProfileSubscriber* const subscriber = gcProfileSubscriber::New(&m_pool, nullptr);
    m_settings->Subscribe(gcGameSettings::kProfileSubscription, subscriber);
    ASSERT_EQ(subscriber->GetNumItems(), 2);
    fs::remove_all(Root() / "Bob");

    m_settings->ProfileList();

    EXPECT_EQ(ListedNames(), (std::vector<std::string> {"Alice"}));
    // The row count follows the listing while the subscriber stays subscribed.
    EXPECT_EQ(subscriber->GetNumItems(), 1);
    m_settings->Unsubscribe(gcGameSettings::kProfileSubscription, subscriber);
    delete subscriber;
}

TEST_F(gcProfileListTest, DeletingAProfileRemovesOnlyTheGamesOwnFiles)
{
    struct tCase {
        const char* name;
        bool withOtherFile;
    };
    // The only difference between the two is a foreign file in Alice's folder, which decides
    // whether the folder itself may go.
    const tCase cases[] = {{"Alice", true}, {"Bob", false}};
    for (const tCase& c : cases) {
        SaveProfile(c.name, 1.0f, 1.0f, 2);
        if (c.withOtherFile) {
            std::ofstream(Root() / c.name / "notes.txt") << "kept";
        }
    }
    m_settings->ProfileList();

    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The index is looked up by name for each deletion, so it does not depend on positions
        // from before the previous one.
        m_settings->ProfileDelete(m_settings->ProfileFind(c.name), true);
        EXPECT_EQ(eMemCard::GetStatus(), eMemCard::kSuccess);
        const fs::path folder = Root() / c.name;
        for (const std::string& file :
            {std::string(c.name) + ".sav", std::string(c.name) + "1.sav.sav", std::string(c.name) + "2.sav.sav"}) {
            EXPECT_FALSE(fs::exists(folder / file)) << file;
        }
        EXPECT_EQ(fs::exists(folder / "notes.txt"), c.withOtherFile);
        // Alice's folder stays because notes.txt is still in it; Bob's is empty after the deletion
        // and is removed.
        EXPECT_EQ(fs::exists(folder), c.withOtherFile);
        // The storage's backup copy has to go as well, not just the current file.
        EXPECT_FALSE(fs::exists(folder / ".backups" / (std::string(c.name) + ".sav.bk1")));
    }
    EXPECT_TRUE(fs::exists(Root()));
}

TEST_F(gcProfileListTest, DeletingWithoutForceKeepsAnExistingProfile)
{
    SaveProfile("Alice", 1.0f, 1.0f);
    m_settings->ProfileList();

    // Index 0 is Alice, the only profile. Without force the call merely reports that the file
    // exists.
    m_settings->ProfileDelete(0, false);

    EXPECT_EQ(eMemCard::GetStatus(), eMemCard::kFileAlreadyExists);
    EXPECT_TRUE(fs::exists(Root() / "Alice" / "Alice.sav"));
}

TEST_F(gcProfileListTest, TheLockMarkerIsFoundOnceSaved)
{
    // The check returns nothing; its answer is the storage status, here "no save file" because the
    // root was just emptied.
    gcGameSettings::CheckLockFile();
    EXPECT_EQ(eMemCard::GetStatus(), eMemCard::kNoSaveFile);
    gcGameSettings::SaveLockFile();
    gcGameSettings::CheckLockFile();
    EXPECT_EQ(eMemCard::GetStatus(), eMemCard::kSuccess);
}

} // namespace
