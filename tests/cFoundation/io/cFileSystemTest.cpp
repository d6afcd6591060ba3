/*
 * Runs cFileSystem against real files on disk: reads are served from memory, a created file takes
 * its target's place at Close, and the replaced contents move into a .backups folder. Tests that
 * touch the disk make a TemporaryDataFolder first and build their paths from it, then compare the
 * resulting files through ReadText and CountEntries. Backups, hooks and the command line are state
 * shared by the whole process, so a test that changes them puts them back before it ends.
 */
#include "cFoundation/io/cFileSystem.h"

#include "io/DataFileTestSupport.h"

#include "cFoundation/system/cCommandLine.h"
#include "cFoundation/io/cFilename.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The bytes go into the string by range, so zero bytes are kept and the length is that of the
// file.
std::string ReadText(const std::string& path)
{
    const Bytes bytes = ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

void WriteText(const std::string& path, const std::string& text)
{
    WriteFileBytes(path, Bytes(text.begin(), text.end()));
}

// Creates name through the file system with text as its contents.
bool CreateWith(const std::string& name, const std::string& text)
{
    // The result is that of Close, because only there does the new file replace the target. A null
    // handle means nothing was created, so there is nothing to close.
    cFileHandle* handle = cFileSystem::Create(name.c_str());
    if (handle == nullptr) {
        return false;
    }
    cFileSystem::Write(handle, text.data(), static_cast<unsigned int>(text.size()));
    return cFileSystem::Close(handle);
}

// Counts what lies directly in the folder without going down into subfolders. Names that start
// with a dot, such as .backups, are counted too; "." and ".." are not.
int CountEntries(const std::string& folder)
{
    // A directory_iterator is a single-pass iterator, so counting uses it up; it serves for this
    // one count.
    const auto entries = std::filesystem::directory_iterator(folder);
    return static_cast<int>(std::distance(begin(entries), end(entries)));
}

// Keeps backups on or off for one test.
class BackupSetting {
public:
    // EnableBackups returns the setting it replaces, so one call both applies the new setting and
    // saves the old one for the destructor. The object needs a name: a temporary would restore the
    // old setting at the end of its own statement.
    explicit BackupSetting(bool enable) : m_previous(cFileSystem::EnableBackups(enable)) {}
    ~BackupSetting() { cFileSystem::EnableBackups(m_previous); }

private:
    bool m_previous;
};

// The counters stand at namespace scope so that lambdas without captures can reach them.
int g_notifyCalls = 0;
int g_displayCalls = 0;
int g_loadingCalls = 0;

} // namespace

TEST(cFileSystemTest, OpenLoadsTheWholeFileAndReadsStopAtItsEnd)
{
    const TemporaryDataFolder folder;
    const std::string path = folder.Path("ten.bin");
    WriteText(path, "0123456789");

    cFileHandle* handle = cFileSystem::Open(path.c_str());
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(cFileSystem::GetSize(handle), 10u);
    std::remove(path.c_str()); // held in memory from here on

    char buffer[8] = {};
    EXPECT_EQ(cFileSystem::Read(handle, buffer, 4), 4u);
    EXPECT_EQ(std::string(buffer, 4), "0123");
    EXPECT_EQ(cFileSystem::GetCurrentPos(handle), 4u);

    // From position 8 of 10 a read of 4 finds two bytes. The buffer is filled with 'x' first to
    // show that the read also clears the two bytes it could not fill, and that the position stops
    // at 10, not 12.
    cFileSystem::SetCurrentPos(handle, 8);
    std::fill(std::begin(buffer), std::end(buffer), 'x');
    EXPECT_EQ(cFileSystem::Read(handle, buffer, 4), 2u); // only two bytes are left
    // Both strings are given a length of 4, since the zero bytes would otherwise end them after
    // "89".
    EXPECT_EQ(std::string(buffer, 4), std::string("89\0\0", 4));
    EXPECT_EQ(cFileSystem::GetCurrentPos(handle), 10u);

    // Moving past the end is accepted; the read that follows returns 0 and still clears all 8
    // bytes asked for.
    cFileSystem::SetCurrentPos(handle, 1000);
    EXPECT_EQ(cFileSystem::Read(handle, buffer, 8), 0u);
    EXPECT_EQ(std::count(std::begin(buffer), std::end(buffer), '\0'), 8);
    EXPECT_EQ(cFileSystem::Read(handle, buffer, 0), 0u);
    EXPECT_EQ(cFileSystem::Write(handle, buffer, 4), 0u); // opened for reading
    EXPECT_TRUE(cFileSystem::Close(handle));
}

TEST(cFileSystemTest, OpenFailsForMissingFilesAndFolders)
{
    const TemporaryDataFolder folder;
    EXPECT_EQ(cFileSystem::Open(folder.Path("missing.bin").c_str()), nullptr);
    // Path("") names the folder itself. Exists says yes to it below, yet it can be neither opened
    // nor created as a file.
    EXPECT_EQ(cFileSystem::Open(folder.Path("").c_str()), nullptr);
    EXPECT_EQ(cFileSystem::Create(folder.Path("no/such/folder.bin").c_str()), nullptr);
    EXPECT_EQ(cFileSystem::Create(folder.Path("").c_str()), nullptr); // a folder
    EXPECT_EQ(cFileSystem::Create(""), nullptr);
    // Closing a null handle counts as success, so the handle of a failed Open can be passed on to
    // Close.
    EXPECT_TRUE(cFileSystem::Close(nullptr));
    EXPECT_TRUE(cFileSystem::Exists(folder.Path("").c_str()));
    EXPECT_FALSE(cFileSystem::Exists(folder.Path("missing.bin").c_str()));
}

TEST(cFileSystemTest, CreatedFileReplacesTheTargetOnlyWhenClosed)
{
    const TemporaryDataFolder folder;
    const std::string path = folder.Path("save.dat");
    WriteText(path, "old contents");

    cFileHandle* handle = cFileSystem::Create(path.c_str());
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(cFileSystem::Write(handle, "new", 3), 3u);
    // The bytes written so far are in a separate file in the same folder, so a reader of the
    // target still sees the complete old contents until Close.
    EXPECT_EQ(ReadText(path), "old contents");
    EXPECT_EQ(CountEntries(folder.Path("")), 2); // the target and the file being written
    EXPECT_TRUE(cFileSystem::Close(handle));

    EXPECT_EQ(ReadText(path), "new");
    // The replaced contents go to .backups beside the target, under the full file name with .bk1
    // added.
    EXPECT_EQ(ReadText(folder.Path(".backups/save.dat.bk1")), "old contents");
    EXPECT_EQ(CountEntries(folder.Path("")), 2); // the target and the backups
}

TEST(cFileSystemTest, WritesLandAtThePositionAcrossTheWriteBuffer)
{
    const TemporaryDataFolder folder;
    const std::string path = folder.Path("big.bin");
    // Larger than any write buffer, written in pieces of every size, with writes back
    // near the start, into the middle and at the end, as blocks patch their end offsets.
    std::string expected;
    // The pattern repeats every 23 bytes. As 23 shares no factor with a power of two, a block that
    // landed a power of two bytes away from its place would not match.
    for (int i = 0; i < 300000; ++i) {
        expected.push_back(static_cast<char>('a' + i % 23));
    }
    cFileHandle* handle = cFileSystem::Create(path.c_str());
    ASSERT_NE(handle, nullptr);
    size_t written = 0;
    bool patchedEarly = false;
    // The pieces grow as 1, 4, 13, 40, 121, 364, 1093 and so on, so their ends fall at uneven
    // offsets. The last one is cut to what remains of the 300000 bytes.
    for (size_t piece = 1; written < expected.size(); piece = piece * 3 + 1) {
        const size_t size = std::min(piece, expected.size() - written);
        ASSERT_EQ(cFileSystem::Write(handle, expected.data() + written, static_cast<unsigned int>(size)), size);
        written += size;
        if (!patchedEarly && written > 1000) {
            // This happens once, after the seventh piece, when 1636 bytes are written. The
            // position must go back to the end afterwards, or the next piece would continue at
            // offset 8, right behind the patch.
            patchedEarly = true;
            cFileSystem::SetCurrentPos(handle, 4);
            cFileSystem::Write(handle, "PATC", 4);
            cFileSystem::SetCurrentPos(handle, static_cast<unsigned int>(written));
        }
    }
    // The offsets cover the start, the middle, the last few bytes and the exact end. "PAST" starts
    // at 300000, where the file ended until then, and so lengthens it to 300004.
    const struct {
        unsigned int offset;
        const char* text;
    } patches[] = {{8, "EARLY"}, {150000, "MIDDLE"}, {299990, "LATE"}, {300000, "PAST"}};
    for (const auto& patch : patches) {
        cFileSystem::SetCurrentPos(handle, patch.offset);
        cFileSystem::Write(handle, patch.text, static_cast<unsigned int>(std::strlen(patch.text)));
        // For "PAST" the offset equals the size of expected; std::string::replace allows that and
        // appends the text.
        expected.replace(patch.offset, std::strlen(patch.text), patch.text);
    }
    // The early patch covers bytes 4 to 7 and "EARLY" starts at 8, so the two do not overlap and
    // the order in which they are applied here does not matter.
    expected.replace(4, 4, "PATC");
    EXPECT_EQ(cFileSystem::GetSize(handle), 300004u); // the end of what was written
    EXPECT_TRUE(cFileSystem::Close(handle));
    EXPECT_EQ(ReadText(path), expected);
}

TEST(cFileSystemTest, ReadOnlyTargetIsRefusedAndLeftAsItWas)
{
    const TemporaryDataFolder folder;
    const std::string path = folder.Path("locked.cfg");
    WriteText(path, "keep me");
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);

    EXPECT_TRUE(cFileSystem::IsReadOnly(path.c_str()));
    EXPECT_EQ(cFileSystem::Create(path.c_str()), nullptr);
    EXPECT_EQ(ReadText(path), "keep me");
    // The refusal comes before any backup is made, so not even the backup folder appears.
    EXPECT_FALSE(std::filesystem::exists(folder.Path(".backups")));

    ASSERT_EQ(chmod(path.c_str(), 0644), 0);
    EXPECT_FALSE(cFileSystem::IsReadOnly(path.c_str()));
    // A missing file does not count as read-only.
    EXPECT_FALSE(cFileSystem::IsReadOnly(folder.Path("missing").c_str()));
}

TEST(cFileSystemTest, BackupsRotateUpToFiveAndDropTheOldest)
{
    const TemporaryDataFolder folder;
    const std::string path = folder.Path("out/x.cfg");
    // Makes the folder "out" but not x.cfg. cFileSystem::Create does not make folders itself and
    // would return null here.
    cBuildPath(path.c_str());
    // The first creation has nothing to back up. The next six back up v1 to v6 in turn, and with
    // room for five, v1 drops out at the end.
    for (int version = 1; version <= 7; ++version) {
        ASSERT_TRUE(CreateWith(path, "v" + std::to_string(version)));
        if (version == 3) {
            // Two creations over the first version: it is now the second backup.
            EXPECT_EQ(ReadText(folder.Path("out/.backups/x.cfg.bk1")), "v2");
            EXPECT_EQ(ReadText(folder.Path("out/.backups/x.cfg.bk2")), "v1");
            // A read-only backup still moves on.
            ASSERT_EQ(chmod(folder.Path("out/.backups/x.cfg.bk1").c_str(), 0444), 0);
        }
    }
    EXPECT_EQ(ReadText(path), "v7");
    // Number 1 is the newest backup: bk1 holds v6 and bk5 holds v2, so number n holds version 7 -
    // n.
    for (int number = 1; number <= 5; ++number) {
        const std::string backup = folder.Path("out/.backups/x.cfg.bk" + std::to_string(number));
        EXPECT_EQ(ReadText(backup), "v" + std::to_string(7 - number)) << number;
    }
    EXPECT_FALSE(std::filesystem::exists(folder.Path("out/.backups/x.cfg.bk6")));

    // With backups off, v7 is replaced without being kept and nothing rotates, so bk1 still holds
    // v6.
    const BackupSetting noBackups(false);
    ASSERT_TRUE(CreateWith(path, "v8"));
    EXPECT_EQ(ReadText(folder.Path("out/.backups/x.cfg.bk1")), "v6");
}

TEST(cFileSystemTest, NameWithoutFolderKeepsItsBackupsInTheCurrentFolder)
{
    const TemporaryDataFolder folder; // also the current folder
    ASSERT_TRUE(CreateWith("plain.cfg", "first"));
    ASSERT_TRUE(CreateWith("plain.cfg", "second"));
    EXPECT_EQ(ReadText(folder.Path("plain.cfg")), "second");
    EXPECT_EQ(ReadText(folder.Path(".backups/plain.cfg.bk1")), "first");
}

TEST(cFileSystemTest, APathLongerThan255CharactersIsRefusedNotCut)
{
    const TemporaryDataFolder folder;
    // This file is the decoy: if the long path were cut, Open would find it and Create would
    // replace it.
    WriteText(folder.Path("a"), "short");
    // Cut at 255 characters, "<folder>////...ab" would name the file "a".
    std::string padded = folder.Path("a");
    padded.pop_back();
    // Slashes fill the path up to kSize - 2 characters and "ab" brings it to kSize, one more than
    // a cStr can hold. Repeated slashes count as one, so the cut path would still reach the
    // folder.
    padded += std::string(cStr::kSize - 2 - padded.size(), '/') + "ab";
    ASSERT_EQ(padded.size(), size_t(cStr::kSize));
    LogCapture log;
    // A refused path comes back as an empty string, not as null.
    EXPECT_STREQ(cFileSystem::GetSystemPath(padded.c_str()), "");
    EXPECT_EQ(cFileSystem::Open(padded.c_str()), nullptr);
    EXPECT_FALSE(cFileSystem::Exists(padded.c_str()));
    EXPECT_EQ(cFileSystem::Create(padded.c_str()), nullptr);
    EXPECT_EQ(ReadText(folder.Path("a")), "short");
    EXPECT_FALSE(log.Messages().empty());
}

TEST(cFileSystemTest, PathsTakeBackslashesAndFallBackToCaseInsensitiveNames)
{
    const TemporaryDataFolder folder;
    std::filesystem::create_directories(folder.Path("Data/Textures"));
    WriteText(folder.Path("Data/Textures/Fire.TXR"), "flames");

    const std::string asWritten = folder.Path("data\\TEXTURES\\fire.txr");
    // The result carries the spelling found on disk for each component, with '/' as the separator.
    EXPECT_EQ(std::string(cFileSystem::GetSystemPath(asWritten.c_str())), folder.Path("Data/Textures/Fire.TXR"));
    EXPECT_TRUE(cFileSystem::Exists(asWritten.c_str()));
    cFileHandle* handle = cFileSystem::Open(asWritten.c_str());
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(cFileSystem::GetSize(handle), 6u);
    cFileSystem::Close(handle);

    // Existing folders are matched; the missing rest stays as written.
    EXPECT_EQ(std::string(cFileSystem::GetSystemPath(folder.Path("DATA/new/Fire.txr").c_str())),
        folder.Path("Data/new/Fire.txr"));
    // Create looks up its folders in the same way, so the new file lands in the existing
    // Data/Textures.
    ASSERT_TRUE(CreateWith(folder.Path("DATA\\textures\\Smoke.txr"), "smoke"));
    EXPECT_EQ(ReadText(folder.Path("Data/Textures/Smoke.txr")), "smoke");
    // Replacing a file named in another case replaces that file, not a twin of it.
    ASSERT_TRUE(CreateWith(folder.Path("data/textures/FIRE.txr"), "embers"));
    EXPECT_EQ(ReadText(folder.Path("Data/Textures/Fire.TXR")), "embers");
    // The .backups folder comes from replacing Fire.TXR; a second file named FIRE.txr would make
    // the count 4.
    EXPECT_EQ(CountEntries(folder.Path("Data/Textures")), 3); // Fire, Smoke, .backups
}

TEST(cFileSystemTest, CloseReportsAWriteThatCouldNotBeStored)
{
    const TemporaryDataFolder folder;
    const LogCapture log;
    const std::string path = folder.Path("gone/x.dat");
    cBuildPath(path.c_str());
    cFileHandle* handle = cFileSystem::Create(path.c_str());
    ASSERT_NE(handle, nullptr);
    cFileSystem::Write(handle, "data", 4);
    // This takes away the folder with the unfinished file in it while the handle is still open, so
    // Close cannot put the file in place. The failure has to show in its result and in exactly one
    // log message.
    cRemovePath(folder.Path("gone").c_str());
    EXPECT_FALSE(cFileSystem::Close(handle));
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_EQ(log.Messages()[0], "cFileSystem: unable to write [" + path + "].");
}

TEST(cFileSystemTest, InitializeMakesTheDataFolderBesideTheExecutableAndKeepsTheCommandLine)
{
    const TemporaryDataFolder folder; // restores the data folder and the current folder
    const LogCapture log;
    static const char commandLine[] = "/platform pc /level=Harbor";
    EXPECT_TRUE(cFileSystem::Initialize(commandLine));

    // On Linux this link leads to the running program, which gives the expected folder without
    // relying on the current folder.
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe");
    EXPECT_EQ(std::string(cFile::GetDataDirectory()), (executable.parent_path() / "data_pc").string());
    cStr value;
    // The value comes back in lower case, "harbor" for "Harbor", while the logged command line
    // keeps its spelling.
    EXPECT_TRUE(cGetCommandLineValue("level", &value));
    EXPECT_STREQ(value, "harbor");
    EXPECT_NE(std::find(log.Messages().begin(), log.Messages().end(), std::string("Command line: ") + commandLine),
        log.Messages().end());
    // The command line belongs to the whole process, so it is cleared for the tests that run after
    // this one.
    cSetCommandLine(nullptr);
    cFileSystem::Uninitialize();
}

TEST(cFileSystemTest, HooksAreCalledOnlyWhenInstalled)
{
    g_notifyCalls = g_displayCalls = g_loadingCalls = 0;
    // With no hooks installed, both calls must simply return.
    cFileSystem::DisplayFileError();
    cFileSystem::DisplayLoadingMessage();
    cFileSystem::SetFileErrorNotify([](cFileSystem::cFileStatus) { ++g_notifyCalls; });
    cFileSystem::SetFileErrorDisplay([] { ++g_displayCalls; });
    cFileSystem::SetLoadingMessageDisplay([] { ++g_loadingCalls; });
    // In state 5 CheckFileStatus leaves the notify hook alone, which is why its counter stays at 0
    // below.
    EXPECT_EQ(cFileSystem::GetFileStatus(), 5);
    cFileSystem::CheckFileStatus(); // ready: nothing to report
    cFileSystem::DisplayFileError();
    cFileSystem::DisplayLoadingMessage();
    EXPECT_EQ(g_notifyCalls, 0);
    EXPECT_EQ(g_displayCalls, 1);
    EXPECT_EQ(g_loadingCalls, 1);

    // Passing null removes a hook. The last call shows it: the display counter stays at 1.
    cFileSystem::SetFileErrorNotify(nullptr);
    cFileSystem::SetFileErrorDisplay(nullptr);
    cFileSystem::SetLoadingMessageDisplay(nullptr);
    cFileSystem::DisplayFileError();
    EXPECT_EQ(g_displayCalls, 1);
}
