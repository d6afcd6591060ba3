/*
 * Checks the exact bytes cFile writes and which files it agrees to open. A file is a header of two
 * words, then any blocks, then a trailer word, and the tests state these as lists of 32-bit words.
 * Writing tests compare the finished file with such a list, while the acceptance test feeds
 * hand-made bytes to Open. Byte order, packing and platform come from process-wide switches that a
 * file takes over at Create, so tests that change them hold a WriteSwitches object.
 */
#include "cFoundation/io/cFile.h"

#include "io/DataFileTestSupport.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Sets the process-wide writing switches for one test and restores them after it.
struct WriteSwitches {
    // Each setter returns the setting it replaces, so the initializers apply the new values and
    // save the old ones in one step.
    WriteSwitches(bool swap, bool packed, bool localized, unsigned int platform)
        : previousSwap(cFile::EnableEndianSwap(swap))
        , previousPacked(cFile::EnablePackedWrites(packed))
        , previousLocalized(cFile::EnableLocalizedWrites(localized))
        , previousPlatform(cFile::SetTargetPlatformId(platform))
    {
    }
    ~WriteSwitches()
    {
        cFile::EnableEndianSwap(previousSwap);
        cFile::EnablePackedWrites(previousPacked);
        cFile::EnableLocalizedWrites(previousLocalized);
        cFile::SetTargetPlatformId(previousPlatform);
    }

    bool previousSwap;
    bool previousPacked;
    bool previousLocalized;
    unsigned int previousPlatform;
};

// The block lives only inside this function, so it is begun and ended before the caller goes on to
// close the file.
void WriteEmptyBlock(cFile& file)
{
    const cWriteBlock block(file, 1);
}

// Stand-ins for objects: the table only keeps and compares their addresses.
const cObject* FakeObject(int index)
{
    // There is one element more than the table can hold, so the object offered to a full table
    // also has an address of its own. The index may run from 0 to kMaxDependencies.
    static char storage[cFile::kMaxDependencies + 1];
    return reinterpret_cast<const cObject*>(&storage[index]);
}

} // namespace

TEST(cFileTest, FileWithOneEmptyBlockIs28BytesAndReadsBack)
{
    const TemporaryDataFolder folder;
    const std::string path = folder.Path("empty.dat");
    const Bytes bytes = WriteDataFile(path, WriteEmptyBlock);
    // Seven words make 28 bytes: two of header, four of block, one of trailer. The 20 is the file
    // offset of the block's end marker 0xBEBEBEBE, and the 1 after it is the version given to the
    // block.
    EXPECT_EQ(bytes, Words({0xFBBFFBBF, 0, 0xBBBBBBBB, 20, 1, 0xBEBEBEBE, 0xFEEFFEEF}));

    cFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    EXPECT_TRUE(file.IsOpen());
    EXPECT_FALSE(file.WasCreated());
    EXPECT_FALSE(file.IsPacked());
    EXPECT_STREQ(file.GetFilename(), path.c_str());
    // Open has already read the two header words, so the first block starts at 8.
    EXPECT_EQ(file.GetCurrentPos(), 8u);
    {
        // The inner scope ends the block before the position is checked. Its contents would start
        // at 20, where the end marker already stands, hence size 0; after the block the position
        // is 24, just before the trailer.
        const cReadBlock block(file, 1, false);
        EXPECT_EQ(block.GetVersion(), 1u);
        EXPECT_EQ(block.GetSize(), 0u);
    }
    EXPECT_EQ(file.GetCurrentPos(), 24u);
    EXPECT_TRUE(file.Close(true));
    EXPECT_FALSE(file.IsOpen());
}

TEST(cFileTest, SwitchesShapeTheHeaderOfCreatedFiles)
{
    const TemporaryDataFolder folder;
    // Swapping reverses the bytes of each header word, the platform included: 7 becomes 0x07000000
    // and 0xFBBFFBBF becomes 0xBFFBBFFB. Packing changes only the first word.
    const struct {
        bool swap;
        bool packed;
        unsigned int platform;
        Bytes header;
    } cases[] = {
        {false, true, 0, Words({0xFAAFFAAF, 0})},
        {false, false, 7, Words({0xFBBFFBBF, 7})},
        {true, false, 7, Words({0xBFFBBFFB, 0x07000000})},
        {true, true, 1, Words({0xAFFAAFFA, 0x01000000})},
    };
    for (const auto& c : cases) {
        // Made anew for each case, because the body flips two switches and the next case must not
        // inherit them.
        const WriteSwitches switches(c.swap, c.packed, true, c.platform);
        cFile file;
        const std::string path = folder.Path("header.dat");
        ASSERT_TRUE(file.Create(path.c_str()));
        EXPECT_TRUE(file.WasCreated());
        EXPECT_EQ(file.IsPacked(), c.packed);
        EXPECT_EQ(file.IsEndianSwapped(), c.swap);
        EXPECT_TRUE(file.AllowsLocalizedWrites());
        // Switches change later files only.
        cFile::EnableEndianSwap(!c.swap);
        cFile::EnablePackedWrites(!c.packed);
        ASSERT_TRUE(file.Close(true));
        const Bytes bytes = ReadFileBytes(path);
        // The trailer is written at Close, after the switches were flipped, yet it must have the
        // same byte order as the header.
        const Bytes trailer = c.swap ? Words({0xEFFEEFFE}) : Words({0xFEEFFEEF});
        EXPECT_EQ(bytes, Concat({c.header, trailer})) << c.platform;
    }
}

TEST(cFileTest, SwitchSettersReturnThePreviousSetting)
{
    // Sets a known start, so the first value each setter returns does not depend on earlier tests.
    const WriteSwitches switches(false, false, false, 0);
    EXPECT_FALSE(cFile::EnableEndianSwap(true));
    EXPECT_TRUE(cFile::EnableEndianSwap(false));
    EXPECT_FALSE(cFile::EnablePackedWrites(true));
    EXPECT_TRUE(cFile::EnablePackedWrites(false));
    EXPECT_FALSE(cFile::EnableLocalizedWrites(true));
    EXPECT_TRUE(cFile::EnableLocalizedWrites(false));
    EXPECT_EQ(cFile::SetTargetPlatformId(7), 0u);
    EXPECT_EQ(cFile::GetTargetPlatformId(), 7u);
    EXPECT_EQ(cFile::SetTargetPlatformId(0), 7u);

    const TemporaryDataFolder folder;
    // The data directory is kept without a closing slash, while Path("") ends in one.
    EXPECT_EQ(std::string(cFile::GetDataDirectory()) + "/", folder.Path(""));
    // The folder does not have to exist to be set. TemporaryDataFolder puts the previous one back
    // when the test ends.
    cFile::SetDataDirectory("/elsewhere/data_ps2");
    EXPECT_STREQ(cFile::GetDataDirectory(), "/elsewhere/data_ps2");
}

TEST(cFileTest, OpenAcceptsOnlyDataFilesOfThisPlatform)
{
    const TemporaryDataFolder folder;
    // The packed case has no trailer and is still accepted, so Open judges by the header alone.
    // Swapped files are refused, not converted, and a file too short for both header words is
    // refused as well.
    const struct {
        const char* what;
        Bytes bytes;
        bool accepted;
        bool packed;
    } cases[] = {
        {"plain", Words({0xFBBFFBBF, 0, 0xFEEFFEEF}), true, false},
        {"packed", Words({0xFAAFFAAF, 0}), true, true},
        {"byte-swapped", Words({0xBFFBBFFB, 0}), false, false},
        {"other magic", Words({0x12345678, 0}), false, false},
        {"other platform", Words({0xFBBFFBBF, 3}), false, false},
        {"magic only", Words({0xFBBFFBBF}), false, false},
        {"no bytes", Bytes(), false, false},
    };
    for (const auto& c : cases) {
        const std::string path = folder.Path("candidate.dat");
        WriteFileBytes(path, c.bytes);
        cFile file;
        EXPECT_EQ(file.Open(path.c_str()), c.accepted) << c.what;
        EXPECT_EQ(file.IsOpen(), c.accepted) << c.what;
        // A refused file must leave the object reporting closed and not packed.
        EXPECT_EQ(file.IsPacked(), c.packed) << c.what;
    }
    cFile file;
    EXPECT_FALSE(file.Open(folder.Path("missing.dat").c_str()));
}

TEST(cFileTest, CreatedFileAlwaysGetsItsTrailer)
{
    const TemporaryDataFolder folder;
    // For a created file the argument of Close makes no difference: the trailer is written either
    // way.
    for (const bool skipTrailer : {true, false}) {
        const std::string path = folder.Path("trailer.dat");
        cFile file;
        ASSERT_TRUE(file.Create(path.c_str()));
        EXPECT_TRUE(file.Close(skipTrailer));
        EXPECT_EQ(ReadFileBytes(path), Words({0xFBBFFBBF, 0, 0xFEEFFEEF})) << skipTrailer;
        EXPECT_TRUE(file.Close(skipTrailer)); // closed: nothing more
    }
    {
        const std::string path = folder.Path("destructor.dat");
        // The file is left open on purpose. The end of this scope destroys it, and the destructor
        // has to write the trailer before the bytes are read below.
        cFile file;
        ASSERT_TRUE(file.Create(path.c_str()));
    }
    EXPECT_EQ(ReadFileBytes(folder.Path("destructor.dat")), Words({0xFBBFFBBF, 0, 0xFEEFFEEF}));
}

TEST(cFileTest, CreateMakesTheFoldersAndLogsWhenItCannotCreate)
{
    const TemporaryDataFolder folder;
    cFile file;
    // Unlike cFileSystem::Create, this makes the missing folders of the path itself.
    ASSERT_TRUE(file.Create(folder.Path("Levels/Harbor/harbor.lvl").c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path("Levels/Harbor")));
    file.Close(true);

    const std::string locked = folder.Path("locked.dat");
    WriteFileBytes(locked, Words({1}));
    ASSERT_EQ(chmod(locked.c_str(), 0444), 0);
    // Capturing starts only now, so the list holds nothing but the message of the failed creation.
    const LogCapture log;
    EXPECT_FALSE(file.Create(locked.c_str()));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(log.Messages(), std::vector<std::string> {"Unable to create file: [" + locked + "]"});
    EXPECT_EQ(ReadFileBytes(locked), Words({1}));
}

TEST(cFileTest, DependencyTableListsEachObjectOnceWhileACreatedFileIsOpen)
{
    const TemporaryDataFolder folder;
    const std::string path = folder.Path("deps.dat");
    cFile file;
    EXPECT_FALSE(file.AddDependency(FakeObject(0))); // closed
    ASSERT_TRUE(file.Create(path.c_str()));
    EXPECT_TRUE(file.AddDependency(FakeObject(0)));
    // A second entry for the same object is refused and does not raise the count, which is 2 after
    // the next call.
    EXPECT_FALSE(file.AddDependency(FakeObject(0)));
    EXPECT_TRUE(file.AddDependency(FakeObject(1)));
    EXPECT_EQ(file.GetNumDependencies(), 2);
    EXPECT_EQ(file.GetDependency(1), FakeObject(1));
    // Valid indexes run from 0 to the count minus 1; outside them the result is null.
    EXPECT_EQ(file.GetDependency(2), nullptr);
    EXPECT_EQ(file.GetDependency(-1), nullptr);

    // Starts at 2 because objects 0 and 1 are already listed, which fills the table exactly.
    for (int i = 2; i < cFile::kMaxDependencies; ++i) {
        ASSERT_TRUE(file.AddDependency(FakeObject(i)));
    }
    const LogCapture log;
    EXPECT_FALSE(file.AddDependency(FakeObject(cFile::kMaxDependencies))); // full
    EXPECT_EQ(file.GetNumDependencies(), cFile::kMaxDependencies);
    EXPECT_EQ(log.Messages().size(), 1u);
    file.Close(false);
    // Closing empties the table, so the next file starts without entries.
    EXPECT_EQ(file.GetNumDependencies(), 0);

    ASSERT_TRUE(file.Open(path.c_str()));
    EXPECT_FALSE(file.AddDependency(FakeObject(0)));
}
