/*
 * Drives the card calls (save, load, delete, list, format, free space, status) against real files
 * and checks both the status each leaves and what ends up on disk. A call reports through one
 * shared status, so the tests read it straight after the call, before another can replace it. The
 * fixture builds an empty root from the environment and tears it down again; its helpers turn the
 * parameter structs into plain calls. Damaged saves, foreign files and symbolic links are planted
 * directly through the file system, and interrupted writes are provoked with a file size limit.
 */
#include "eRuntime/system/eMemCard.h"

#include "eRuntime/system/eSaveFile.h"

#include "support/EnumTestSupport.h"
#include "support/FileSizeLimit.h"

#include "cFoundation/io/cCRC.h"
#include "cFoundation/io/cFileSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Every folder of the root is the game's.
bool AnyFolder(const char* /*name*/) { return true; }

using Bytes = std::vector<uint8_t>;

// A file that cannot be opened yields an empty vector, because the iterator of a failed stream
// equals the end iterator at once. Stream buffer iterators also keep whitespace bytes, which
// formatted reading would skip.
Bytes ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Bypasses the card code, so tests can plant files that Save would not write. Missing parent
// folders are created, and an existing file is replaced rather than appended to.
void WriteFile(const fs::path& path, const Bytes& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Bytes step by 7 and wrap at 256, so seed 1 gives 1, 8, 15 and so on. Two different seeds differ
// at every position, which makes it clear whose data a load returned.
Bytes SeededBytes(size_t size, uint8_t seed)
{
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<uint8_t>(seed + i * 7);
    }
    return bytes;
}

// Writes the lowest byte first, whatever the host's byte order: 0x01020304 becomes 04 03 02 01.
// The caller must have sized the vector to at least at + 4 bytes, since indexing is not range
// checked.
void PutWord(Bytes& bytes, size_t at, uint32_t word)
{
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<uint8_t>(word >> (8 * i));
    }
}

// A save's stored form put together by hand.
Bytes Container(uint32_t version, uint32_t crc, int32_t size, const Bytes& data)
{
    // Neither the size nor the CRC is compared with the data here, so a test can pass values that
    // disagree. A negative size is stored as its two's complement word: -64 becomes 0xFFFFFFC0.
    Bytes bytes(eSaveFile::kHeaderSize);
    PutWord(bytes, 0, version);
    PutWord(bytes, 4, crc);
    PutWord(bytes, 8, static_cast<uint32_t>(size));
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

// The last argument is the CRC's starting value and must be all ones here, to match the checksum
// that Save stores.
uint32_t StandardCRC(const Bytes& data)
{
    return cCRC::Calc(data.data(), static_cast<int>(data.size()), 0xFFFFFFFFu);
}

// Each test starts from an empty save root below the test program's documents folder and
// leaves the card's statics, the environment and the listing as it found them.
class eMemCardTest : public testing::Test {
protected:
    // Initialize has to come before Root(), because it derives the root from the environment. Both
    // variables must be set when the program starts, since a std::string cannot be assigned a null
    // pointer. A failed assertion here keeps the test body from running.
    void SetUp() override
    {
        m_documents = std::getenv("XDG_DOCUMENTS_DIR");
        m_home = std::getenv("HOME");
        eMemCard::Initialize();
        fs::remove_all(Root()); // the test program's own root, whatever an earlier test left
        eMemCard::Format(AnyFolder);
        ASSERT_EQ(eMemCard::GetStatus(), eMemCard::kSuccess);
    }

    // The order matters: the environment goes back first, then Initialize recomputes the root, and
    // only then is the root removed. Otherwise a test that pointed the variables elsewhere would
    // have that other folder deleted.
    void TearDown() override
    {
        // The search keeps its place between calls, so it is run until it returns false; a listing
        // left half done would otherwise carry over into the next test.
        while (eMemCard::FindNextSave("", nullptr, nullptr)) {
        }
        setenv("XDG_DOCUMENTS_DIR", m_documents.c_str(), 1);
        setenv("HOME", m_home.c_str(), 1);
        eMemCard::Initialize();
        // Passing an error code keeps remove_all from throwing out of the teardown when the folder
        // cannot be removed.
        std::error_code ignored;
        fs::remove_all(Root(), ignored);
        // Comes last because the calls above can change the shared status themselves.
        eMemCard::SetStatus(eMemCard::kSuccess);
    }

    // Read anew on each call, so it follows the latest Initialize. A path built from it earlier
    // keeps pointing below the old root.
    static fs::path Root() { return eMemCard::s_smydocuments.Get(); }
    static fs::path SavePath(const char* directory, const char* name)
    {
        return Root() / directory / (std::string(name) + ".sav");
    }

    // The parameters only point at the caller's bytes and strings, which outlive the call.
    // Overwriting is off by default, so a test has to ask for it when the save already exists.
    static eMemCard::eStatus Save(const char* directory, const char* name, const Bytes& data, bool overwrite = false,
        uint32_t version = 7)
    {
        eMemCard::eSaveParams params {};
        params.directory = directory;
        params.filename = name;
        params.version = version;
        params.data = data.data();
        params.size = static_cast<int32_t>(data.size());
        params.overwrite = overwrite;
        eMemCard::Save(params);
        return eMemCard::GetStatus();
    }

    // The status, and the data when it loaded; the buffer holds 0xEE bytes beforehand.
    static std::pair<eMemCard::eStatus, Bytes> Load(const char* directory, const char* name, int32_t expectedSize)
    {
        // A negative size is raised to zero before the conversion, as it would otherwise turn into
        // an enormous unsigned allocation. The 0xEE fill shows whether a failed load wrote to the
        // buffer.
        Bytes buffer(static_cast<size_t>(std::max(expectedSize, 0)), 0xEE);
        eMemCard::eLoadParams params {};
        params.directory = directory;
        params.filename = name;
        params.buffer = buffer.data();
        params.expectedSize = expectedSize;
        eMemCard::Load(params);
        return {eMemCard::GetStatus(), buffer};
    }

    // Calls FindNextSave until it returns false, which also leaves no search open for the next
    // caller. A folder is read in no particular order, hence the sort before tests compare the
    // result.
    static std::vector<std::string> ListAll(const char* directory)
    {
        std::vector<std::string> names;
        cStr name;
        while (eMemCard::FindNextSave(directory, &name, nullptr)) {
            names.push_back(name.Get());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::string m_documents;
    std::string m_home;
};

// The values are not contiguous: 18 has no entry between Delete Error (17) and Busy (19). A status
// added to the enum needs its row here as well, in the table's order.
TEST(eMemCardStatusTest, TableListsEveryStatusAndEachCanBeSet)
{
    const std::vector<EnumEntry> expected {
        {"Success", "<null>", 0},
        {"No File Permission", "<null>", 1},
        {"Not A Memory Card", "<null>", 2},
        {"No Card", "<null>", 3},
        {"Card Corrupted", "<null>", 4},
        {"Card Damaged", "<null>", 5},
        {"Wrong Sector Size", "<null>", 6},
        {"Wrong Market", "<null>", 7},
        {"Not Enough Space", "<null>", 8},
        {"Different Card", "<null>", 9},
        {"No Save-File", "<null>", 10},
        {"Corrupted Save-File", "<null>", 11},
        {"Old Save-File", "<null>", 12},
        {"Not formatted", "<null>", 13},
        {"Fatal Error", "<null>", 14},
        {"File already Exists", "<null>", 15},
        {"Save Error", "<null>", 16},
        {"Delete Error", "<null>", 17},
        {"Busy", "<null>", 19},
    };
    const cEnum* const table = cGetEnum(eMemCard::eStatus {});
    EXPECT_STREQ(table->GetName(), "MemCardStatus");
    EXPECT_EQ(EntriesOf(table), expected);
    // The game sets the codes nothing here produces, and reads them back.
    for (const EnumEntry& entry : expected) {
        eMemCard::SetStatus(static_cast<eMemCard::eStatus>(entry.value));
        EXPECT_EQ(eMemCard::GetStatus(), entry.value);
    }
    // This test does not use the fixture, so it has to put the shared status back itself.
    eMemCard::SetStatus(eMemCard::kSuccess);
}

// Sizes come in whole 1024-byte clusters after the 12 header bytes are added, plus a fixed extra:
// 0 + 12 bytes take one cluster and the total is 3072. In the first row three slots add 2048 each,
// giving 3072 + 6144 = 9216. The save count is 8 MiB divided by the size, rounded down: 8388608 /
// 9216 = 910. For -4000, -3988 bytes round up to -3 clusters, and the two extra ones leave -1, or
// -1024.
TEST(eMemCardSizeTest, SizesCountClustersOfTheContainer)
{
    struct Case {
        int main, slots, slot, size, maxSaves;
    };
    for (const Case& c : {
             Case {1000, 3, 500, 9216, 910},
             Case {0, 0, 0, 3072, 2730},
             Case {1012, 0, 0, 3072, 2730}, // 1012 + 12 bytes fill one KiB exactly
             Case {1013, 0, 0, 4096, 2048},
             Case {-4000, 0, 0, -1024, 0}, // no size at all: no saves
         }) {
        EXPECT_EQ(eMemCard::GetSaveSize(c.main, c.slots, c.slot), c.size) << c.main;
        EXPECT_EQ(eMemCard::GetMaxSaves(c.main, c.slots, c.slot), c.maxSaves) << c.main;
    }
    EXPECT_EQ(eMemCard::GetCardClusterSize(), 1024);
}

// The documents variable counts only when it holds an absolute path; otherwise the Documents
// folder below HOME is used. With neither variable the root becomes a relative path, and the flag
// turns false.
TEST_F(eMemCardTest, RootLiesBelowTheDocumentsFolderElseTheDataFolder)
{
    // Copied into a string because the loop changes HOME, after which the pointer from getenv may
    // no longer be valid.
    const std::string home = std::getenv("HOME");
    struct Case {
        std::optional<std::string> documents;
        std::optional<std::string> home;
        std::string root;
        bool myDocuments;
    };
    for (const Case& c : {
             Case {"/tmp/docs", home, "/tmp/docs/Emberlake/save", true},
             Case {std::nullopt, "/tmp/someone", "/tmp/someone/Documents/Emberlake/save", true},
             Case {"relative/docs", "/tmp/someone", "/tmp/someone/Documents/Emberlake/save", true},
             Case {std::nullopt, std::nullopt, "Emberlake/save", false},
         }) {
        c.documents ? setenv("XDG_DOCUMENTS_DIR", c.documents->c_str(), 1) : unsetenv("XDG_DOCUMENTS_DIR");
        c.home ? setenv("HOME", c.home->c_str(), 1) : unsetenv("HOME");
        EXPECT_TRUE(eMemCard::Initialize());
        EXPECT_STREQ(eMemCard::s_smydocuments.Get(), c.root.c_str());
        EXPECT_EQ(eMemCard::s_bMyDocuments, c.myDocuments);
    }
}

// The status is checked after each call because the return values alone say little: 0 or false
// could also mean a full disk or an empty listing. CardPresent stays true even without a root, and
// the missing root shows only in the status.
TEST_F(eMemCardTest, WithoutARootEveryOperationReportsNotFormattedUntilFormat)
{
    fs::remove_all(Root());
    const Bytes data = SeededBytes(100, 1);
    EXPECT_EQ(Save("Alice", "Alice", data), eMemCard::kNotFormatted);
    EXPECT_EQ(Load("Alice", "Alice", 100).first, eMemCard::kNotFormatted);
    eMemCard::Delete("Alice", "Alice", true);
    EXPECT_EQ(eMemCard::GetStatus(), eMemCard::kNotFormatted);
    EXPECT_FALSE(eMemCard::FindNextSave("", nullptr, nullptr));
    EXPECT_EQ(eMemCard::GetStatus(), eMemCard::kNotFormatted);
    EXPECT_EQ(eMemCard::GetCardFreeSpace(), 0);
    EXPECT_EQ(eMemCard::GetStatus(), eMemCard::kNotFormatted);
    EXPECT_EQ(eMemCard::GetRequiredFreeSpace("Alice", "%s%02d", 100, 2, 100), 0);
    EXPECT_EQ(eMemCard::GetStatus(), eMemCard::kNotFormatted);
    EXPECT_TRUE(eMemCard::CardPresent());
    EXPECT_EQ(eMemCard::GetStatus(), eMemCard::kNotFormatted);

    eMemCard::Format(AnyFolder);
    EXPECT_EQ(eMemCard::GetStatus(), eMemCard::kSuccess);
    EXPECT_TRUE(eMemCard::CardPresent());
    EXPECT_EQ(eMemCard::GetStatus(), eMemCard::kSuccess);
    EXPECT_EQ(Save("Alice", "Alice", data), eMemCard::kSuccess);
}

TEST_F(eMemCardTest, FormatRemovesOnlyTheGamesFilesAndFollowsNoLink)
{
    ASSERT_EQ(Save("Alice", "Alice", SeededBytes(10, 1)), eMemCard::kSuccess);
    ASSERT_EQ(Save("Bob", "Bob", SeededBytes(10, 2)), eMemCard::kSuccess);
    // Lies beside the root, so the teardown does not reach it and the test removes it at its end.
    const fs::path outside = Root().parent_path() / "outside";
    fs::create_directories(outside);
    WriteFile(outside / "keep.txt", Bytes {1});
    fs::create_directory_symlink(outside, Root() / "Linked"); // a link with a game folder's name
    WriteFile(Root() / "notes.txt", Bytes {2});
    fs::create_directories(Root() / "Bob" / "photos");
    WriteFile(Root() / "Bob" / "photos" / "a.jpg", Bytes {3});
    fs::create_directories(Root() / "not the game");
    WriteFile(Root() / "not the game" / "x", Bytes {4});

    // This predicate accepts names without a space, so Alice, Bob and Linked count as game folders
    // while "not the game" does not. Linked is therefore kept for being a link, not for its name.
    eMemCard::Format([](const char* name) { return std::string(name).find(' ') == std::string::npos; });
    EXPECT_EQ(eMemCard::GetStatus(), eMemCard::kSuccess);
    // Alice held nothing but the game's files, so the folder itself goes too. Bob's folder
    // survives because the photos in it are left alone.
    EXPECT_FALSE(fs::exists(Root() / "Alice"));
    EXPECT_FALSE(fs::exists(SavePath("Bob", "Bob")));
    EXPECT_TRUE(fs::exists(Root() / "Bob" / "photos" / "a.jpg")) << "a folder the game never writes stays";
    EXPECT_FALSE(fs::exists(Root() / "Bob" / ".backups"));
    // symlink_status looks at the link itself; plain status would follow it and report the folder
    // behind it.
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(Root() / "Linked")));
    EXPECT_TRUE(fs::exists(outside / "keep.txt")) << "the link is not followed";
    EXPECT_TRUE(fs::exists(Root() / "notes.txt"));
    EXPECT_TRUE(fs::exists(Root() / "not the game" / "x"));
    fs::remove_all(outside);
}

TEST_F(eMemCardTest, FormatEmptiesTheRootAndFailsWhereNoFolderCanBeMade)
{
    ASSERT_EQ(Save("Alice", "Alice", SeededBytes(10, 1)), eMemCard::kSuccess);
    eMemCard::Format(AnyFolder);
    EXPECT_EQ(eMemCard::GetStatus(), eMemCard::kSuccess);
    EXPECT_TRUE(fs::is_directory(Root()));
    EXPECT_TRUE(fs::is_empty(Root()));

    // The documents folder is a file: nothing can be made below it.
    const fs::path blocker = Root().parent_path() / "not-a-folder";
    // Written while the old root is still in force. Once the variable names this regular file,
    // creating any folder below it must fail, and Format reports that as a fatal error.
    WriteFile(blocker, Bytes {1});
    setenv("XDG_DOCUMENTS_DIR", blocker.c_str(), 1);
    eMemCard::Initialize();
    eMemCard::Format(AnyFolder);
    EXPECT_EQ(eMemCard::GetStatus(), eMemCard::kFatalError);
}

TEST_F(eMemCardTest, SaveStoresVersionCRCSizeAndDataLittleEndian)
{
    const Bytes data {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    ASSERT_EQ(Save("Alice", "Slot1", data, false, 0x01020304u), eMemCard::kSuccess);
    // The header is three little-endian words: version 0x01020304, CRC 0xCBF43926 and size 9. The
    // CRC is the well-known CRC-32 check value for the text 123456789, so the format is pinned
    // independently of the helper functions. The nine data bytes follow without padding, 21 bytes
    // in all.
    const Bytes expected {0x04, 0x03, 0x02, 0x01, 0x26, 0x39, 0xF4, 0xCB, 9, 0, 0, 0, '1', '2', '3', '4', '5', '6',
        '7', '8', '9'};
    EXPECT_EQ(ReadFile(SavePath("Alice", "Slot1")), expected);

    const auto [status, loaded] = Load("Alice", "Slot1", 9);
    EXPECT_EQ(status, eMemCard::kSuccess);
    EXPECT_EQ(loaded, data);
}

TEST_F(eMemCardTest, SavesRoundTripWhateverTheirVersion)
{
    const Bytes data = SeededBytes(70000, 3); // past the file layer's buffer
    ASSERT_EQ(Save("Alice", "Alice", data, false, 99), eMemCard::kSuccess);
    EXPECT_EQ(Load("Alice", "Alice", 70000).second, data);
    // No operation compares versions: another build's save still loads.
    ASSERT_EQ(Save("Alice", "Alice", data, true, 12345), eMemCard::kSuccess);
    EXPECT_EQ(Load("Alice", "Alice", 70000), std::make_pair(eMemCard::kSuccess, data));
    // An empty save is just the header. The data pointer of an empty vector may be null, so both
    // Save and Load have to accept that together with size zero.
    ASSERT_EQ(Save("Alice", "Empty", Bytes {}), eMemCard::kSuccess);
    EXPECT_EQ(Load("Alice", "Empty", 0).first, eMemCard::kSuccess);
}

// Each row breaks one property of a stored save, and all of them must end in the same status. The
// valid neighbour in the same folder is loaded after every row to show that a failure does not
// spread.
TEST_F(eMemCardTest, BrokenSavesFailTheirLoadAndKeepEverythingElse)
{
    const Bytes data = SeededBytes(64, 9);
    const uint32_t crc = StandardCRC(data);
    Bytes flipped = data;
    // Flips a single bit while the rows keep the CRC of the unaltered data, so only the checksum
    // can reveal the change.
    flipped[40] ^= 0x10;
    // Holds 12 header bytes and 64 data bytes. Cutting it to 11 bytes leaves the header one short,
    // and dropping the last byte leaves 63 data bytes against a stored size of 64.
    const Bytes full = Container(1, crc, 64, data);
    struct Case {
        const char* what;
        Bytes bytes;
    };
    const std::vector<Case> cases {
        {"empty file", Bytes {}},
        {"header cut", Bytes(full.begin(), full.begin() + 11)},
        {"data cut", Bytes(full.begin(), full.end() - 1)},
        {"altered data", Container(1, crc, 64, flipped)},
        {"altered CRC", Container(1, crc ^ 1u, 64, data)},
        {"larger size stored", Container(1, crc, 65, data)},
        {"smaller size stored", Container(1, StandardCRC(Bytes(data.begin(), data.end() - 1)), 63,
                                    Bytes(data.begin(), data.end() - 1))},
        {"negative size stored", Container(1, crc, -64, data)},
    };
    // The shorter save in the table carries the correct CRC for its 63 bytes, so it is consistent
    // in itself and fails only against the 64 bytes the caller expects.
    ASSERT_EQ(Save("Alice", "Good", data), eMemCard::kSuccess);
    for (const Case& c : cases) {
        WriteFile(SavePath("Alice", "Broken"), c.bytes);
        const auto [status, buffer] = Load("Alice", "Broken", 64);
        EXPECT_EQ(status, eMemCard::kCorruptedSaveFile) << c.what;
        // Load must finish its checks before it copies anything out, so that a caller can keep
        // using its previous contents after a failure.
        EXPECT_EQ(buffer, Bytes(64, 0xEE)) << c.what << ": the caller's buffer was changed";
        EXPECT_EQ(Load("Alice", "Good", 64), std::make_pair(eMemCard::kSuccess, data)) << c.what;
    }
    // The expected size is the game's: a good save of another size is as broken.
    EXPECT_EQ(Load("Alice", "Good", 63).first, eMemCard::kCorruptedSaveFile);
    // A missing file and a missing folder give the same status, distinct from the one for a
    // damaged file.
    EXPECT_EQ(Load("Alice", "Missing", 64).first, eMemCard::kNoSaveFile);
    EXPECT_EQ(Load("Nobody", "Good", 64).first, eMemCard::kNoSaveFile);
}

TEST_F(eMemCardTest, ExistingSaveIsKeptUnlessOverwriteIsAsked)
{
    const Bytes first = SeededBytes(50, 1);
    const Bytes second = SeededBytes(50, 2);
    ASSERT_EQ(Save("Alice", "Alice", first), eMemCard::kSuccess);
    // The refusal is tested with different data of the same size, so the load that follows can
    // tell whether the old bytes were replaced.
    EXPECT_EQ(Save("Alice", "Alice", second), eMemCard::kFileAlreadyExists);
    EXPECT_EQ(Load("Alice", "Alice", 50).second, first);
    EXPECT_EQ(Save("Alice", "Alice", second, true), eMemCard::kSuccess);
    EXPECT_EQ(Load("Alice", "Alice", 50).second, second);
}

TEST_F(eMemCardTest, SaveLargerThanTheFreeSpaceIsRefusedAndOverwritesAreCheckedToo)
{
    const Bytes small = SeededBytes(50, 1);
    ASSERT_EQ(Save("Alice", "Alice", small), eMemCard::kSuccess);
    // Free space never reports more than its cap, so this never fits.
    const Bytes huge(eMemCard::kFreeSpaceCap + 1, 0x5A);
    EXPECT_EQ(Save("Alice", "Other", huge), eMemCard::kNotEnoughSpace);
    EXPECT_FALSE(fs::exists(SavePath("Alice", "Other")));
    // Refusal has to come before the existing file is touched; the load below proves the old 50
    // bytes are still complete.
    EXPECT_EQ(Save("Alice", "Alice", huge, true), eMemCard::kNotEnoughSpace);
    EXPECT_EQ(Load("Alice", "Alice", 50), std::make_pair(eMemCard::kSuccess, small));
}

TEST_F(eMemCardTest, FreeSpaceIsThatOfTheSaveRootCapped)
{
    struct statvfs volume;
    ASSERT_EQ(statvfs(Root().c_str(), &volume), 0);
    // Counts the blocks open to ordinary users, in units of the fragment size. The product is
    // widened to 64 bits first, since a large volume exceeds 32 bits, and only the capped result
    // is narrowed to int.
    const uint64_t available = static_cast<uint64_t>(volume.f_bavail) * volume.f_frsize;
    const int expected = static_cast<int>(std::min<uint64_t>(available, eMemCard::kFreeSpaceCap));

    // The process's current folder lies on a file system with no free space at all.
    const fs::path current = fs::current_path();
    // If the code measured the current folder instead of the save root, it would see no free space
    // here, and the save below would be refused as well.
    fs::current_path("/proc");
    const int free = eMemCard::GetCardFreeSpace();
    const eMemCard::eStatus status = eMemCard::GetStatus();
    const eMemCard::eStatus saved = Save("Alice", "Alice", SeededBytes(5000, 1));
    // Results are kept in locals and checked only after the folder is restored, so no failed check
    // can leave later tests running inside /proc.
    fs::current_path(current);

    EXPECT_EQ(status, eMemCard::kSuccess);
    EXPECT_NEAR(free, expected, 16 * 1024 * 1024); // other programs write meanwhile
    EXPECT_LE(free, eMemCard::kFreeSpaceCap);
    EXPECT_EQ(saved, eMemCard::kSuccess);
}

// Lists everything in the folder, hidden files and subfolders included, whereas the card's own
// listing shows only saves. That is what lets a test notice a leftover temporary file.
std::set<std::string> FolderEntries(const fs::path& folder)
{
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

TEST_F(eMemCardTest, WriteFailingMidwayReportsSaveErrorAndKeepsTheOldSave)
{
    const Bytes old = SeededBytes(1000, 1);
    ASSERT_EQ(Save("Alice", "Alice", old), eMemCard::kSuccess);
    // Taken after the first save, so whatever a successful save leaves in the folder is already
    // part of the expected picture.
    const std::set<std::string> before = FolderEntries(Root() / "Alice");
    const Bytes large = SeededBytes(256 * 1024, 2);
    eMemCard::eStatus status;
    {
        // The data is 256 KiB and the limit 64 KiB, so the write starts normally and breaks off
        // partway. The process has to survive this, unlike in the next test, so that Save can
        // report the error. The inner block ends the limit before the old save is read back.
        const FileSizeLimit limit(64 * 1024, true);
        status = Save("Alice", "Alice", large, true);
        const eMemCard::eStatus created = Save("Alice", "New", large);
        EXPECT_EQ(created, eMemCard::kSaveError);
    }
    EXPECT_EQ(status, eMemCard::kSaveError);
    EXPECT_EQ(Load("Alice", "Alice", 1000), std::make_pair(eMemCard::kSuccess, old));
    EXPECT_EQ(FolderEntries(Root() / "Alice"), before) << "a failed save left something behind";
}

TEST_F(eMemCardTest, ProcessKilledMidwayThroughASaveLeavesTheOldSaveLoadable)
{
    const Bytes old = SeededBytes(1000, 1);
    ASSERT_EQ(Save("Alice", "Alice", old), eMemCard::kSuccess);
    // The exit check runs its statement in a child process, so the limit and the kill do not
    // affect this one, while the files on disk are shared. If Save returned, the child would exit
    // with 0 and the check for the signal would fail.
    const Bytes large = SeededBytes(256 * 1024, 2);
    // The kernel ends the process at its first write past the limit.
    EXPECT_EXIT(
        {
            const FileSizeLimit limit(64 * 1024);
            Save("Alice", "Alice", large, true);
            std::_Exit(0);
        },
        testing::KilledBySignal(SIGXFSZ), "");
    EXPECT_EQ(Load("Alice", "Alice", 1000), std::make_pair(eMemCard::kSuccess, old));
    // Uses the card's listing rather than the raw folder contents: a killed process cannot clean
    // up, so what matters is that its remains are not offered as a save.
    const std::vector<std::string> saves = ListAll("Alice");
    EXPECT_EQ(saves, std::vector<std::string> {"Alice"}) << "an unfinished save is listed";
}

TEST_F(eMemCardTest, FileExistsGivesTheLastWriteTimeAsFileTimeWords)
{
    ASSERT_EQ(Save("Alice", "Alice", SeededBytes(10, 1)), eMemCard::kSuccess);
    // 2000-01-01 00:00:00 UTC and 0.5 s.
    const timespec times[2] = {{946684800, 500000000}, {946684800, 500000000}};
    // Sets access and modification time alike, with the half second included to check that
    // fractions are carried over.
    ASSERT_EQ(utimensat(AT_FDCWD, SavePath("Alice", "Alice").c_str(), times, 0), 0);
    // File time counts 100 ns steps from 1601. The Unix time 946684800 plus the 11644473600
    // seconds between the two epochs, times ten million, gives the first term; half a second adds
    // 5000000.
    constexpr uint64_t kExpected = 125911584000000000ull + 5000000ull;

    eMemCard::eFileTime time {};
    EXPECT_TRUE(eMemCard::FileExists("Alice", "Alice", &time));
    EXPECT_EQ(eMemCard::GetStatus(), eMemCard::kSuccess);
    EXPECT_EQ((static_cast<uint64_t>(time.high) << 32) | time.low, kExpected);

    eMemCard::eFileTime listed {};
    cStr name;
    // This single call returns the only save but does not reach the end of the search, which the
    // teardown then runs out.
    EXPECT_TRUE(eMemCard::FindNextSave("Alice", &name, &listed));
    EXPECT_EQ((static_cast<uint64_t>(listed.high) << 32) | listed.low, kExpected);

    EXPECT_FALSE(eMemCard::FileExists("Alice", "Bob", &time));
    EXPECT_EQ(eMemCard::GetStatus(), eMemCard::kNoSaveFile);
}

TEST_F(eMemCardTest, ListingGivesProfilesOrSavesByTitleOneACall)
{
    ASSERT_EQ(Save("Alice", "Alice", SeededBytes(10, 1)), eMemCard::kSuccess);
    ASSERT_EQ(Save("Alice", "Slot01", SeededBytes(10, 2)), eMemCard::kSuccess);
    ASSERT_EQ(Save("Bob", "Bob", SeededBytes(10, 3)), eMemCard::kSuccess);
    WriteFile(Root() / "Alice" / "notes.txt", Bytes {1});
    // The extension is matched without regard to case and removed from the title, while notes.txt
    // is skipped. The single byte is no valid save, so listing does not depend on the contents.
    WriteFile(Root() / "Alice" / "Upper.SAV", Bytes {1});

    EXPECT_EQ(ListAll(""), (std::vector<std::string> {"Alice", "Bob"}));
    EXPECT_EQ(ListAll("Alice"), (std::vector<std::string> {"Alice", "Slot01", "Upper"}));
    // An exhausted search is forgotten: the next call starts over.
    EXPECT_EQ(ListAll("Bob"), std::vector<std::string> {"Bob"});
    EXPECT_EQ(eMemCard::GetStatus(), eMemCard::kSuccess);
    // A folder that does not exist counts as an empty listing, not as an error.
    EXPECT_EQ(ListAll("Nobody"), std::vector<std::string> {});
    EXPECT_EQ(eMemCard::GetStatus(), eMemCard::kSuccess);
}

TEST_F(eMemCardTest, DeleteNeedsConfirmationForAnExistingSave)
{
    ASSERT_EQ(Save("Alice", "Alice", SeededBytes(10, 1)), eMemCard::kSuccess);
    ASSERT_EQ(Save("Alice", "Slot01", SeededBytes(10, 2)), eMemCard::kSuccess);

    // Without confirmation the call only reports that the save exists, which gives the caller a
    // chance to ask the player first. The same call with true then deletes it.
    eMemCard::Delete("Alice", "Slot01", false);
    EXPECT_EQ(eMemCard::GetStatus(), eMemCard::kFileAlreadyExists);
    EXPECT_TRUE(fs::exists(SavePath("Alice", "Slot01")));
    eMemCard::Delete("Alice", "Slot01", true);
    EXPECT_EQ(eMemCard::GetStatus(), eMemCard::kSuccess);
    EXPECT_FALSE(fs::exists(SavePath("Alice", "Slot01")));
    eMemCard::Delete("Alice", "Slot01", true);
    EXPECT_EQ(eMemCard::GetStatus(), eMemCard::kNoSaveFile);

    // Directory and name alike: the profile with everything in it.
    eMemCard::Delete("Alice", "Alice", false);
    EXPECT_EQ(eMemCard::GetStatus(), eMemCard::kFileAlreadyExists);
    eMemCard::Delete("Alice", "Alice", true);
    EXPECT_EQ(eMemCard::GetStatus(), eMemCard::kSuccess);
    EXPECT_FALSE(fs::exists(Root() / "Alice"));
    EXPECT_TRUE(fs::is_directory(Root()));
}

TEST_F(eMemCardTest, NamesThatLeaveTheirFolderAreRefusedAndNothingOutsideIsTouched)
{
    // A folder beside the root and one above it, each with a save-like file.
    const fs::path beside = Root().parent_path() / "beside";
    const fs::path above = Root().parent_path().parent_path() / "above";
    WriteFile(beside / "beside.sav", Bytes {1});
    WriteFile(above / "above.sav", Bytes {1});
    // Gives the last name in the loop a real target: following the link would reach beside.sav.
    fs::create_symlink(beside, Root() / "Linked");
    ASSERT_EQ(Save("Alice", "Alice", SeededBytes(10, 1)), eMemCard::kSuccess);

    // Covers the empty name, dot names, climbing paths, both separators, an absolute path and a
    // link. Saving must answer with Save Error, while load, delete and lookup behave as though
    // nothing were there.
    for (const char* name : {"", ".", "..", "../beside", "../../above", "Alice/..", "a\\..", "/tmp", "Linked"}) {
        // As a profile.
        eMemCard::Delete(name, name, true);
        EXPECT_EQ(eMemCard::GetStatus(), eMemCard::kNoSaveFile) << name;
        EXPECT_EQ(Save(name, name, SeededBytes(10, 2), true), eMemCard::kSaveError) << name;
        // The name "beside" matches the planted file, so following "../beside" or the link would
        // find a real save and the lookup would wrongly succeed.
        EXPECT_EQ(Load(name, "beside", 1).first, eMemCard::kNoSaveFile) << name;
        EXPECT_FALSE(eMemCard::FileExists(name, "beside")) << name;
        EXPECT_EQ(eMemCard::GetStatus(), eMemCard::kNoSaveFile) << name;
        eMemCard::Delete(name, "beside", true);
        EXPECT_EQ(eMemCard::GetStatus(), eMemCard::kNoSaveFile) << name;
        if (name[0] != '\0') { // the empty directory lists the profiles
            EXPECT_EQ(ListAll(name), std::vector<std::string> {}) << name;
        }
        // As a save's name ("Linked" is a plain one there).
        if (std::string(name) != "Linked") {
            EXPECT_EQ(Save("Alice", name, SeededBytes(10, 2), true), eMemCard::kSaveError) << name;
            eMemCard::Delete("Alice", name, true);
            EXPECT_EQ(eMemCard::GetStatus(), eMemCard::kNoSaveFile) << name;
        }

        EXPECT_TRUE(fs::exists(beside / "beside.sav")) << name;
        EXPECT_TRUE(fs::exists(above / "above.sav")) << name;
        EXPECT_TRUE(fs::exists(SavePath("Alice", "Alice"))) << name;
    }
    EXPECT_TRUE(fs::is_symlink(Root() / "Linked"));
    // Would exist if saving to the profile "Linked" had written through the link.
    EXPECT_FALSE(fs::exists(beside / "Linked.sav"));
    fs::remove_all(beside);
    fs::remove_all(above);
}

TEST_F(eMemCardTest, RequiredFreeSpaceCountsWhatIsMissing)
{
    ASSERT_EQ(Save("Alice", "Alice", SeededBytes(10, 1)), eMemCard::kSuccess);
    // Small saves always fit.
    EXPECT_EQ(eMemCard::GetRequiredFreeSpace("Bob", "%s%02d", 1000, 3, 500), 0);
    EXPECT_EQ(eMemCard::GetStatus(), eMemCard::kSuccess);

    // Only what does not exist yet counts: existing files need no more room.
    constexpr int kHuge = eMemCard::kFreeSpaceCap;
    // The pattern turns profile and slot number into a file name, so slot 1 is Alice01. An empty
    // file is enough, since only its existence counts and not its size.
    WriteFile(SavePath("Alice", "Alice01"), Bytes {});
    EXPECT_EQ(eMemCard::GetRequiredFreeSpace("Alice", "%s%02d", kHuge, 1, kHuge), 0);
    EXPECT_EQ(eMemCard::GetStatus(), eMemCard::kSuccess);

    // Of main save, slot 1 and slot 2 only Alice02 is missing. Subtracting the two sizes cancels
    // the shared parts and leaves the room for one slot. Data as large as the cap plus a header
    // never fits, so the full amount is returned, not the shortfall against the free space.
    const int needed = eMemCard::GetSaveSize(0, 2, kHuge) - eMemCard::GetSaveSize(0, 1, kHuge);
    EXPECT_EQ(eMemCard::GetRequiredFreeSpace("Alice", "%s%02d", kHuge, 2, kHuge), needed);
    EXPECT_EQ(eMemCard::GetStatus(), eMemCard::kNotEnoughSpace);
    EXPECT_EQ(eMemCard::GetRequiredFreeSpace("Bob", "%s%02d", 2 * kHuge, 0, 0),
        eMemCard::GetSaveSize(2 * kHuge, 0, 0) - eMemCard::GetSaveSize(0, 0, 0));
    EXPECT_EQ(eMemCard::GetStatus(), eMemCard::kNotEnoughSpace);
}

TEST_F(eMemCardTest, ConsoleOperationsReportSuccessAndChangeNothing)
{
    EXPECT_FALSE(eMemCard::CardChanged());
    EXPECT_FALSE(eMemCard::CardDifferent());
    // A status other than success is set first, otherwise the check after BeginSave would pass
    // even if the call did nothing.
    eMemCard::SetStatus(eMemCard::kBusy);
    eMemCard::BeginSave();
    EXPECT_EQ(eMemCard::GetStatus(), eMemCard::kSuccess);
    eMemCard::SetSlot(3);
    EXPECT_EQ(eMemCard::GetSlot(), 0);
}

} // namespace
