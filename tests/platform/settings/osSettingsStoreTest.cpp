/*
 * Checks the settings store against real files in a folder below HOME. Keys are opened by a path
 * such as Software\Co\Ti\Views: the two names after Software choose the folders that hold
 * settings.reg, and the rest become headings inside it. Some tests write through one store and
 * read back through another, or look at the file itself, to tell what was stored from what is held
 * in memory. Key closes a key when it leaves scope, ahead of the store declared before it.
 */
#include "settings/osSettingsStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Closes a key when the test lets go of it.
struct KeyCloser {
    // unique_ptr does not call this for a null pointer, so an opening that failed closes nothing.
    void operator()(const osSettingsKey* key) const { osSettingsStore::CloseKey(key); }
};
using Key = std::unique_ptr<const osSettingsKey, KeyCloser>;

// Each test gets a settings root of its own below the temporary home.
class osSettingsStoreTest : public testing::Test {
protected:
    // HOME has to be set. The members are built before the body runs, so m_store already has its
    // path when the folder is emptied.
    osSettingsStoreTest() : m_root(fs::path(std::getenv("HOME")) / "store")
    {
        fs::remove_all(m_root);
        fs::create_directories(m_root);
    }

    Key Open(osSettingsStore& store, const char* path, bool create)
    {
        return Key(store.OpenKey(&osSettingsUserRoot, path, create));
    }

    fs::path ProductFile() const { return m_root / "Co" / "Ti" / "settings.reg"; }

    // Must stay above m_store, whose initialiser uses it.
    const fs::path m_root;
    osSettingsStore m_store {m_root.c_str()};
};

std::string ReadText(osSettingsStore& store, const osSettingsKey* key, const char* name)
{
    // The start text comes back when the read fails, so a comparison then shows a failed read and
    // not an empty string.
    char text[256] = "<untouched>";
    store.ReadText(key, name, text, sizeof(text));
    return text;
}

} // namespace

TEST_F(osSettingsStoreTest, SettingsOutliveTheStoreInAPrivateFileReplacedWhole)
{
    {
        osSettingsStore writer(m_root.c_str());
        const Key key = Open(writer, "Software\\Co\\Ti\\Views\\Memory", true);
        ASSERT_NE(key, nullptr);
        // The zero byte comes first so that handling the block as a C string would lose all of it.
        const unsigned char block[3] = {0x00, 0xFF, 0x2C};
        EXPECT_TRUE(writer.WriteDword(key.get(), "Left", 0xCAFE0001u));
        EXPECT_TRUE(writer.WriteText(key.get(), "Title", "Memory"));
        EXPECT_TRUE(writer.WriteBinary(key.get(), "Place", block, 3));
        EXPECT_TRUE(writer.WriteBinary(key.get(), "Empty", nullptr, 0));
    }

    struct stat status;
    ASSERT_EQ(stat(ProductFile().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    int files = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(ProductFile().parent_path())) {
        EXPECT_EQ(entry.path().filename(), "settings.reg") << "no temporary file is left behind";
        ++files;
    }
    EXPECT_EQ(files, 1);

    osSettingsStore reader(m_root.c_str());
    const Key key = Open(reader, "Software\\Co\\Ti\\Views\\Memory", false);
    ASSERT_NE(key, nullptr);
    uint32_t left = 0;
    EXPECT_TRUE(reader.ReadDword(key.get(), "Left", &left));
    EXPECT_EQ(left, 0xCAFE0001u);
    EXPECT_EQ(ReadText(reader, key.get(), "Title"), "Memory");
    unsigned char block[3] = {};
    EXPECT_TRUE(reader.ReadBinary(key.get(), "Place", block, 3));
    EXPECT_EQ(std::memcmp(block, "\x00\xFF\x2C", 3), 0);
    EXPECT_TRUE(reader.ReadBinary(key.get(), "Empty", nullptr, 0));
}

TEST_F(osSettingsStoreTest, NamesAndTextsWithTheFormatsOwnCharactersRoundTrip)
{
    // No backslash here, since it would split the path into two keys; the value name may hold one.
    // The %41 has to come back as three characters and not as A, so the percent sign must be
    // escaped as well.
    const char* keyName = "a=b]c[d%41\ne\rf\tg";
    const char* valueName = "C:\\x=y]\n%%";
    const char* text = "line one\nline two\r\n[not a key]\\=%00 % end ";
    const std::string path = std::string("Software\\Co\\Ti\\") + keyName;
    {
        osSettingsStore writer(m_root.c_str());
        const Key key = Open(writer, path.c_str(), true);
        ASSERT_NE(key, nullptr);
        ASSERT_TRUE(writer.WriteText(key.get(), valueName, text));
        ASSERT_TRUE(writer.WriteDword(key.get(), "[x]", 7));
    }
    osSettingsStore reader(m_root.c_str());
    const Key product = Open(reader, "Software\\Co\\Ti", false);
    char name[64] = {};
    ASSERT_EQ(reader.EnumKey(product.get(), 0, name, sizeof(name)), osSettingsStore::EnumResult::Found);
    EXPECT_STREQ(name, keyName);
    EXPECT_EQ(reader.EnumKey(product.get(), 1, name, sizeof(name)), osSettingsStore::EnumResult::End);

    const Key key = Open(reader, path.c_str(), false);
    EXPECT_EQ(ReadText(reader, key.get(), valueName), text);
    uint32_t value = 0;
    EXPECT_TRUE(reader.ReadDword(key.get(), "[x]", &value));
    EXPECT_EQ(value, 7u);
}

TEST_F(osSettingsStoreTest, NamesMatchWithoutRegardToCaseAndKeepTheirFirstSpelling)
{
    const Key made = Open(m_store, "Software\\Co\\Ti\\Video", true);
    ASSERT_TRUE(m_store.WriteDword(made.get(), "Width", 1));
    // Replaces the value written as Width: the file at the end has one line, with the first
    // spelling and the value 2.
    ASSERT_TRUE(m_store.WriteDword(made.get(), "WIDTH", 2));

    const Key other = Open(m_store, "SOFTWARE\\cO\\tI\\vIDEO", false);
    ASSERT_NE(other, nullptr);
    uint32_t width = 0;
    EXPECT_TRUE(m_store.ReadDword(other.get(), "width", &width));
    EXPECT_EQ(width, 2u);
    EXPECT_EQ(std::distance(fs::directory_iterator(m_root), fs::directory_iterator()), 1) << "one company folder";

    const Key product = Open(m_store, "Software\\Co\\Ti", false);
    char name[16] = {};
    ASSERT_EQ(m_store.EnumKey(product.get(), 0, name, sizeof(name)), osSettingsStore::EnumResult::Found);
    EXPECT_STREQ(name, "Video");
    // The store and its keys are still open here, so the write reached the file without waiting
    // for a close.
    std::ifstream file(ProductFile());
    const std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "[Video]\nWidth=dword:00000002\n");
}

TEST_F(osSettingsStoreTest, KindsAndSizesMustMatchAndAFailedReadLeavesTheOutputAlone)
{
    const Key key = Open(m_store, "Software\\Co\\Ti", true);
    ASSERT_TRUE(m_store.WriteDword(key.get(), "Number", 5));
    ASSERT_TRUE(m_store.WriteText(key.get(), "Text", "abcdefg")); // 8 bytes with the terminator
    ASSERT_TRUE(m_store.WriteBinary(key.get(), "Block", "0123", 4));

    uint32_t number = 99;
    EXPECT_FALSE(m_store.ReadDword(key.get(), "Block", &number)) << "4 binary bytes are not a DWORD";
    EXPECT_FALSE(m_store.ReadDword(key.get(), "Text", &number));
    EXPECT_FALSE(m_store.ReadDword(key.get(), "Missing", &number));
    EXPECT_EQ(number, 99u);

    char text[8];
    std::memset(text, 'x', sizeof(text));
    // The text needs 7 characters and the terminator: 7 bytes are too few, 8 are enough. Text may
    // also be read into a larger buffer, as the ReadText helper does with 256 bytes.
    EXPECT_FALSE(m_store.ReadText(key.get(), "Text", text, 7));
    EXPECT_FALSE(m_store.ReadText(key.get(), "Number", text, 8));
    EXPECT_EQ(text[0], 'x');
    EXPECT_TRUE(m_store.ReadText(key.get(), "Text", text, 8));
    EXPECT_STREQ(text, "abcdefg");

    // Four x and a terminator, which the 4 byte read leaves in place for the string comparison. A
    // binary read wants the exact size: 3 and 5 are both refused for 4 stored bytes.
    char block[5] = "xxxx";
    EXPECT_FALSE(m_store.ReadBinary(key.get(), "Block", block, 3));
    EXPECT_FALSE(m_store.ReadBinary(key.get(), "Block", block, 5));
    EXPECT_FALSE(m_store.ReadBinary(key.get(), "Text", block, 8));
    EXPECT_STREQ(block, "xxxx");
    EXPECT_TRUE(m_store.ReadBinary(key.get(), "Block", block, 4));
    EXPECT_STREQ(block, "0123");
}

TEST_F(osSettingsStoreTest, OpeningWithoutCreateAndFailedOperationsWriteNothing)
{
    EXPECT_EQ(Open(m_store, "Software\\Co\\Ti", false), nullptr);
    EXPECT_EQ(Open(m_store, "Software\\Co\\Ti\\Views", false), nullptr);
    EXPECT_EQ(m_store.OpenKey(nullptr, "Software\\Co\\Ti", true), nullptr);
    EXPECT_FALSE(m_store.WriteDword(nullptr, "Width", 1));
    EXPECT_TRUE(fs::is_empty(m_root));

    // With create set, these could leave folders behind, so the root is checked once more after
    // the loop. The names after Software turn into folders: ".." would lead out of the root and a
    // slash would add a level.
    const char* refused[] = {
        "Software", // above any product's key
        "Software\\Co",
        "Hardware\\Co\\Ti",
        "Software\\Co\\Ti\\\\Views", // an empty name
        "Software\\Co\\Ti\\Views\\",
        "Software\\..\\Ti",
        "Software\\Co\\a/b",
    };
    for (const char* path : refused) {
        EXPECT_EQ(Open(m_store, path, true), nullptr) << path;
    }
    EXPECT_TRUE(fs::is_empty(m_root));
}

TEST_F(osSettingsStoreTest, KeysAreMadeWithTheirParentsAndDeletedOnlyWithoutSubKeys)
{
    // Makes Events on the way, which the next opening proves by passing false for create.
    const Key leaf = Open(m_store, "Software\\Co\\Ti\\Events\\Breakpoints", true);
    ASSERT_NE(leaf, nullptr);
    const Key events = Open(m_store, "Software\\Co\\Ti\\Events", false);
    ASSERT_NE(events, nullptr);
    const Key finder(m_store.OpenKey(events.get(), "Finder", true));
    ASSERT_NE(finder, nullptr);

    char name[12] = {};
    EXPECT_EQ(m_store.EnumKey(events.get(), 0, name, sizeof(name)), osSettingsStore::EnumResult::Found);
    EXPECT_STREQ(name, "Breakpoints");
    // Breakpoints has 11 letters and needs 12 bytes with the terminator. The refused name does not
    // end the enumeration; index 1 is found next.
    EXPECT_EQ(m_store.EnumKey(events.get(), 0, name, 11), osSettingsStore::EnumResult::NameTooLong);
    EXPECT_EQ(m_store.EnumKey(events.get(), 1, name, sizeof(name)), osSettingsStore::EnumResult::Found);
    EXPECT_STREQ(name, "Finder");
    EXPECT_EQ(m_store.EnumKey(events.get(), 2, name, sizeof(name)), osSettingsStore::EnumResult::End);

    const Key product = Open(m_store, "Software\\Co\\Ti", false);
    EXPECT_FALSE(m_store.DeleteKey(product.get(), "Events")) << "it has sub keys";
    EXPECT_FALSE(m_store.DeleteKey(product.get(), "Events\\Missing"));
    // A path can reach below the given key. Events itself can go once both its sub keys have.
    EXPECT_TRUE(m_store.DeleteKey(product.get(), "Events\\Breakpoints"));
    EXPECT_TRUE(m_store.DeleteKey(events.get(), "finder"));
    EXPECT_TRUE(m_store.DeleteKey(product.get(), "Events"));

    // The open keys name deleted keys: every use fails, and nothing comes back.
    EXPECT_FALSE(m_store.WriteDword(leaf.get(), "Line", 1));
    // Passing true for create does not bring the deleted key back.
    EXPECT_EQ(m_store.OpenKey(leaf.get(), "Below", true), nullptr);
    EXPECT_EQ(m_store.EnumKey(product.get(), 0, name, sizeof(name)), osSettingsStore::EnumResult::End);
}

TEST_F(osSettingsStoreTest, AnOpeningSeesWhatAnotherWriterLeftInTheFile)
{
    const Key key = Open(m_store, "Software\\Co\\Ti", true);
    {
        // Replaces the file behind the store's back while key is still open; the next OpenKey has
        // to read it again and not answer from memory.
        std::ofstream file(ProductFile(), std::ios::trunc);
        file << "Written=sz:elsewhere\n";
    }
    const Key again = Open(m_store, "Software\\Co\\Ti", false);
    EXPECT_EQ(ReadText(m_store, again.get(), "Written"), "elsewhere");
}

TEST_F(osSettingsStoreTest, AFileThatCannotBeReadIsNeverReplaced)
{
    fs::create_directories(ProductFile()); // a folder where the file should be
    // Starting from empty settings here would lead to a write over something that could not be
    // read, so the opening fails even with create set.
    EXPECT_EQ(Open(m_store, "Software\\Co\\Ti\\Video", true), nullptr);
    EXPECT_TRUE(fs::is_directory(ProductFile()));
}

TEST_F(osSettingsStoreTest, TheUnnamedValueIsReachedByAnEmptyOrNullName)
{
    const Key key = Open(m_store, "Software\\Co\\Ti", true);
    ASSERT_TRUE(m_store.WriteText(key.get(), nullptr, "default"));
    EXPECT_EQ(ReadText(m_store, key.get(), ""), "default");
    EXPECT_TRUE(m_store.DeleteValue(key.get(), ""));
    // A null name means the same value as "": the line before removed it, so nothing is left to
    // delete.
    EXPECT_FALSE(m_store.DeleteValue(key.get(), nullptr));
}
