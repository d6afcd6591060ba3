/*
 * Exercises cRegistryKey, a registry-style store of keys and values kept in a settings.reg text
 * file per company and title below XDG_CONFIG_HOME. A key built from a path opens a handle if the
 * key exists; operations look at the settings afresh, and a write creates what is missing. The
 * product path is static state that decides which file relative keys reach, so the fixture empties
 * the folder before a test and restores the default path after it. Some tests read or rewrite the
 * raw file text, which lets them play the part of another process.
 */
#include "cFoundation/platform/cRegistryKey.h"


#include "cFoundation/system/cLog.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <csignal>
#include <sys/resource.h>

namespace fs = std::filesystem;

namespace {

fs::path ConfigFolder()
{
    // XDG_CONFIG_HOME must be set before the run. The fixture deletes the whole folder it names,
    // so it has to be a throwaway one.
    return fs::path(std::getenv("XDG_CONFIG_HOME"));
}

fs::path ProductFile(const char* company, const char* title)
{
    return ConfigFolder() / company / title / "settings.reg";
}

fs::path DefaultProductFile()
{
    return ProductFile("Tarnwick Studios", "QV: Emberlake");
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream file(path);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

void WriteFile(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::trunc) << text;
}

// While it lives, no file of the process can grow past a few bytes, as on a full disk:
// every settings file written fails. The log's complaints are kept out of the output.
class FullDisk {
public:
    FullDisk()
    {
        getrlimit(RLIMIT_FSIZE, &m_limit);
        // Going past the size limit raises SIGXFSZ, which by default ends the process; ignored, it
        // turns into a failing write. It therefore has to be ignored before the limit drops.
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        // Lowers just the soft limit to 8 bytes and keeps the hard one, which an unprivileged
        // process could not raise again in the destructor.
        const rlimit tiny {8, m_limit.rlim_max};
        setrlimit(RLIMIT_FSIZE, &tiny);
        m_log = cLogSetCallback(nullptr, nullptr);
    }
    ~FullDisk()
    {
        cLogSetCallback(m_log, nullptr);
        // The limit goes back up before the signal handling is restored, so no write in between
        // can end the process.
        setrlimit(RLIMIT_FSIZE, &m_limit);
        std::signal(SIGXFSZ, m_signal);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit m_limit {};
    void (*m_signal)(int) = nullptr;
    cLogCallback m_log = nullptr;
};

bool KeyExists(const char* relativePath)
{
    // Constructing a key opens it if it exists and never creates it, so a null handle means there
    // is no such key.
    return HKEY(cRegistryKey(relativePath)) != nullptr;
}

// Every test starts with no settings at all and the product path of a fresh load.
class cRegistryKeyTest : public testing::Test {
protected:
    cRegistryKeyTest()
    {
        fs::remove_all(ConfigFolder());
        // Made again empty because fs::is_empty, used by the tests, throws for a missing folder.
        fs::create_directories(ConfigFolder());
    }
    // Null names bring back the defaults; without this, a path set by one test would steer the
    // relative keys of the next.
    ~cRegistryKeyTest() override { cRegistryKey::SetProductPath(nullptr, nullptr); }
};

} // namespace

TEST_F(cRegistryKeyTest, ARelativeKeyLiesBelowTheProductKeyOfTheCurrentUser)
{
    EXPECT_STREQ(cRegistryKey::s_sPath, "Tarnwick Studios\\QV: Emberlake");
    ASSERT_TRUE(cRegistryKey("Views").Write("Left", 5));

    // The same key by its full path from the user's root: relative keys get Software and the
    // product path put in front.
    cRegistryKey full("Software\\Tarnwick Studios\\QV: Emberlake\\Views", HKEY_CURRENT_USER);
    int left = 0;
    EXPECT_TRUE(full.Read("Left", left));
    EXPECT_EQ(left, 5);
    cRegistryKey otherCase("SOFTWARE\\tarnwick studios\\qv: emberlake\\views", HKEY_CURRENT_USER);
    EXPECT_TRUE(otherCase.Read("LEFT", left));

    // The file's location already stands for company and title, so sections start below them;
    // numbers are written as 8 hex digits.
    EXPECT_EQ(ReadFile(DefaultProductFile()), "[Views]\nLeft=dword:00000005\n");

    // Without a relative path the key is the product's own.
    ASSERT_TRUE(cRegistryKey(nullptr).Write("Top", 1));
    EXPECT_TRUE(cRegistryKey("").Read("Top", left));
}

TEST_F(cRegistryKeyTest, TheProductPathTakesDefaultsForEmptyNamesAndHoldsForLaterKeys)
{
    const struct {
        const char* company;
        const char* title;
        const char* path;
    } cases[] = {
        {"", "Demo", "Tarnwick Studios\\Demo"},
        {"Other", nullptr, "Other\\QV: Emberlake"},
        {nullptr, "", "Tarnwick Studios\\QV: Emberlake"},
        {"Other", "Demo", "Other\\Demo"},
    };
    for (const auto& c : cases) {
        cRegistryKey::SetProductPath(c.company, c.title);
        EXPECT_STREQ(cRegistryKey::s_sPath, c.path);
    }

    cRegistryKey::SetProductPath("", "Demo");
    // The product path is set before the key is built; the value must land in the new product's
    // file and leave the default one unmade.
    cRegistryKey video("Video");
    EXPECT_TRUE(video.Write("Gamma", 1.5f));
    EXPECT_TRUE(fs::exists(ProductFile("Tarnwick Studios", "Demo")));
    float gamma = 0.0f;
    EXPECT_TRUE(cRegistryKey("Software\\Tarnwick Studios\\Demo\\Video", HKEY_CURRENT_USER).Read("Gamma", gamma));
    EXPECT_EQ(gamma, 1.5f);
    EXPECT_FALSE(fs::exists(DefaultProductFile()));
}

TEST_F(cRegistryKeyTest, ConstructionReadAndDeleteNeverMakeAKeyWhileWriteMakesItsParents)
{
    cRegistryKey key("Events\\Breakpoints");
    EXPECT_EQ(HKEY(key), nullptr);
    int value = 3;
    EXPECT_FALSE(key.Read("Line", value));
    EXPECT_FALSE(key.Delete("Line"));
    EXPECT_FALSE(key.DeleteRecursive("Below"));
    EXPECT_EQ(value, 3);
    EXPECT_TRUE(fs::is_empty(ConfigFolder()));

    EXPECT_TRUE(key.Write("Line", 12));
    EXPECT_NE(HKEY(key), nullptr);
    EXPECT_TRUE(KeyExists("Events"));
    EXPECT_FALSE(KeyExists("Events\\Finder"));
}

TEST_F(cRegistryKeyTest, NumbersFloatsAndBooleansAreFourByteWords)
{
    cRegistryKey key("Video");
    ASSERT_TRUE(key.Write("Width", 1024));
    // Reading as float reinterprets the stored word rather than converting it: the bits come back
    // as 1024, not the number 1024.0.
    float width = 0.0f;
    EXPECT_TRUE(key.Read("Width", width));
    EXPECT_EQ(std::bit_cast<uint32_t>(width), 1024u);

    ASSERT_TRUE(key.Write("Gamma", 2.2f));
    unsigned int gammaBits = 0;
    EXPECT_TRUE(key.Read("Gamma", gammaBits));
    EXPECT_EQ(gammaBits, std::bit_cast<uint32_t>(2.2f));

    // A long is 8 bytes here: the word is sign- or zero-extended as the type says, and a
    // written long keeps its low 32 bits.
    ASSERT_TRUE(key.Write("Offset", -2));
    // -2 is stored as 0xFFFFFFFE: sign-extended it is -2 again, zero-extended it is 4294967294.
    long offset = 0;
    unsigned long unsignedOffset = 0;
    EXPECT_TRUE(key.Read("Offset", offset));
    EXPECT_TRUE(key.Read("Offset", unsignedOffset));
    EXPECT_EQ(offset, -2L);
    EXPECT_EQ(unsignedOffset, 0xFFFFFFFEUL);
    ASSERT_TRUE(key.Write("Wide", 0x100000005L));
    int wide = 0;
    EXPECT_TRUE(key.Read("Wide", wide));
    EXPECT_EQ(wide, 5);
    ASSERT_TRUE(key.Write("Max", 0xFFFFFFFFUL));
    EXPECT_TRUE(key.Read("Max", offset));
    EXPECT_EQ(offset, -1L);

    ASSERT_TRUE(key.Write("Windowed", true));
    int windowed = 0;
    EXPECT_TRUE(key.Read("Windowed", windowed));
    EXPECT_EQ(windowed, 1);
    bool nonzero = false;
    // A bool is true for any nonzero word, here 1024, and not just for 1.
    EXPECT_TRUE(key.Read("Width", nonzero));
    EXPECT_TRUE(nonzero);
    ASSERT_TRUE(key.Write("Windowed", false));
    EXPECT_TRUE(key.Read("Windowed", nonzero));
    EXPECT_FALSE(nonzero);
}

TEST_F(cRegistryKeyTest, TextMustFitWithItsTerminatorAndBlocksMustHaveTheExactSize)
{
    cRegistryKey key("AssetManager");
    ASSERT_TRUE(key.Write("Long", "twelve chars"));
    ASSERT_TRUE(key.Write("Short", "seven c"));
    char buffer[8] = "<none>";
    // "twelve chars" needs 13 bytes with its terminator and is refused whole, not cut; "seven c"
    // needs 7 + 1 = 8 and just fits.
    EXPECT_FALSE(key.Read("Long", buffer, 8));
    EXPECT_STREQ(buffer, "<none>");
    EXPECT_TRUE(key.Read("Short", buffer, 8));
    EXPECT_STREQ(buffer, "seven c");
    EXPECT_FALSE(key.Write("Null", static_cast<const char*>(nullptr)));

    const unsigned char place[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    ASSERT_TRUE(key.Write("Pos", place, 12));
    unsigned char data[16] = {};
    // A larger buffer is refused as well as a smaller one: the size must be the stored 12.
    EXPECT_FALSE(key.Read("Pos", data, 16));
    EXPECT_FALSE(key.Read("Pos", data, 11));
    EXPECT_TRUE(key.Read("Pos", data, 12));
    EXPECT_EQ(std::memcmp(data, place, 12), 0);

    // Each kind reads only as itself.
    int number = 0;
    EXPECT_FALSE(key.Read("Short", number));
    EXPECT_FALSE(key.Read("Pos", buffer, 8));
    // Four bytes, the size of a number, yet stored as a block: the kind decides, not the length.
    ASSERT_TRUE(key.Write("Four", place, 4));
    EXPECT_FALSE(key.Read("Four", number));
}

TEST_F(cRegistryKeyTest, NullOrEmptyNamesAreRefusedExceptByDelete)
{
    cRegistryKey key("Video");
    int value = 7;
    EXPECT_FALSE(key.Write("", 1));
    EXPECT_FALSE(key.Write(nullptr, "text"));
    EXPECT_FALSE(key.Write("", "text", 4));
    EXPECT_TRUE(fs::is_empty(ConfigFolder())) << "a refused write makes no key";
    ASSERT_TRUE(key.Write("Width", 1));
    EXPECT_FALSE(key.Read(nullptr, value));
    EXPECT_FALSE(key.Read("", value));
    EXPECT_EQ(value, 7);

    // Delete with no name deletes the key's unnamed value, which only a file can hold.
    WriteFile(DefaultProductFile(), "[Video]\n=dword:00000009\nWidth=dword:00000001\n");
    cRegistryKey reopened("Video");
    EXPECT_TRUE(reopened.Delete(nullptr));
    EXPECT_EQ(ReadFile(DefaultProductFile()).find("=dword:00000009"), std::string::npos);
    EXPECT_FALSE(key.Delete(""));
    EXPECT_TRUE(key.Delete("Width"));
    EXPECT_FALSE(key.Read("Width", value));
}

TEST_F(cRegistryKeyTest, EveryOperationWorksOnTheSettingsAsTheyStandNow)
{
    // Built while the key is missing, so it has no handle; later operations must open it by its
    // path.
    cRegistryKey early("Video");
    EXPECT_EQ(HKEY(early), nullptr);
    ASSERT_TRUE(cRegistryKey("Video").Write("Width", 640));
    int width = 0;
    EXPECT_TRUE(early.Read("Width", width));
    EXPECT_EQ(width, 640);

    // Another process rewrites the file.
    WriteFile(DefaultProductFile(), "[Video]\nWidth=dword:00000320\n");
    // Hex 320 is 3 * 256 + 2 * 16 = 800.
    EXPECT_TRUE(early.Read("Width", width));
    EXPECT_EQ(width, 800);

    ASSERT_TRUE(cRegistryKey(nullptr).DeleteRecursive("Video"));
    EXPECT_FALSE(early.Read("Width", width));
    EXPECT_TRUE(early.Write("Height", 600));
    EXPECT_TRUE(KeyExists("Video"));
}

TEST_F(cRegistryKeyTest, CopiesAndAssignmentsTakeThePathAndOpenOnTheirNextOperation)
{
    cRegistryKey views("Views");
    ASSERT_TRUE(views.Write("Left", 4));
    cRegistryKey other("Video");
    // Assignment replaces the old path and takes no handle from views; the handle stays null until
    // Read opens one.
    other = views;
    EXPECT_EQ(HKEY(other), nullptr);
    int left = 0;
    EXPECT_TRUE(other.Read("Left", left));
    EXPECT_EQ(left, 4);
    EXPECT_NE(HKEY(other), nullptr);
    EXPECT_NE(HKEY(other), HKEY(views)) << "each holds its own handle";

    const cRegistryKey copy(views);
    EXPECT_EQ(HKEY(copy), nullptr);
    cRegistryKey reopened(copy);
    EXPECT_TRUE(reopened.Read("Left", left));
}

TEST_F(cRegistryKeyTest, DeleteRecursiveRemovesTheWholeSubTreeAndNothingElse)
{
    ASSERT_TRUE(cRegistryKey("Views\\A\\X").Write("v", 1));
    ASSERT_TRUE(cRegistryKey("Views\\A\\Y\\Z").Write("v", 2));
    ASSERT_TRUE(cRegistryKey("Views\\A").Write("v", 3));
    ASSERT_TRUE(cRegistryKey("Views\\B").Write("v", 4));
    ASSERT_TRUE(cRegistryKey("Views").Write("v", 5));

    cRegistryKey views("Views");
    // Lower case a finds A, and the nested X and Y\Z go with it; the sibling B and the value of
    // Views itself stay.
    EXPECT_TRUE(views.DeleteRecursive("a"));
    EXPECT_FALSE(KeyExists("Views\\A"));
    EXPECT_TRUE(KeyExists("Views\\B"));
    int value = 0;
    EXPECT_TRUE(views.Read("v", value));
    EXPECT_EQ(value, 5);

    EXPECT_TRUE(views.DeleteRecursive("Missing")) << "nothing to delete is no failure";
    EXPECT_FALSE(cRegistryKey("Gone").DeleteRecursive("B")) << "the key itself cannot be opened";
}

TEST_F(cRegistryKeyTest, EnumKeyNamesTheSubKeysInTheOrderTheyWereMadeAndSaysWhenANameDoesNotFit)
{
    ASSERT_TRUE(cRegistryKey("Views\\Memory").Write("v", 1));
    ASSERT_TRUE(cRegistryKey("Views\\Output\\Below").Write("v", 2));
    ASSERT_TRUE(cRegistryKey("Views\\A").Write("v", 3));
    cRegistryKey views("Views");
    char name[7] = {};
    EXPECT_EQ(views.EnumKey(0, name, sizeof(name)), cRegistryKey::EnumResult::Found);
    EXPECT_STREQ(name, "Memory");
    EXPECT_EQ(views.EnumKey(1, name, sizeof(name)), cRegistryKey::EnumResult::Found);
    EXPECT_STREQ(name, "Output") << "a sub key's own sub keys are not counted";
    EXPECT_EQ(views.EnumKey(2, name, sizeof(name)), cRegistryKey::EnumResult::Found);
    EXPECT_STREQ(name, "A");
    EXPECT_EQ(views.EnumKey(3, name, sizeof(name)), cRegistryKey::EnumResult::End);
    EXPECT_EQ(views.EnumKey(-1, name, sizeof(name)), cRegistryKey::EnumResult::End);

    std::strcpy(name, "kept");
    EXPECT_EQ(views.EnumKey(0, name, 6), cRegistryKey::EnumResult::NameTooLong) << "\"Memory\" and its terminator";
    EXPECT_STREQ(name, "kept");
    EXPECT_EQ(cRegistryKey("Gone").EnumKey(0, name, sizeof(name)), cRegistryKey::EnumResult::End);

    // Each call opens the key again, so it names what the settings hold now.
    ASSERT_TRUE(cRegistryKey("Views").DeleteRecursive("Memory"));
    // Output has moved from index 1 to 0: a loop that deletes while it enumerates has to ask for
    // the same index again.
    EXPECT_EQ(views.EnumKey(0, name, sizeof(name)), cRegistryKey::EnumResult::Found);
    EXPECT_STREQ(name, "Output");
}

// A key whose name is too long for the 256-character enumeration cannot be named, so it
// cannot be deleted; the keys above it must not be retried for ever.
TEST_F(cRegistryKeyTest, DeleteRecursiveStopsWithFalseWhenAKeyBelowCannotBeDeleted)
{
    const std::string longName(300, 'n');
    // In the first round the long name lies directly below the key to delete, in the second one
    // level deeper, where the failure has to pass up through B.
    for (const char* above : {"A", "A\\B"}) {
        WriteFile(DefaultProductFile(), "[Views\\" + std::string(above) + "\\" + longName + "]\n[Views\\C]\n");
        cRegistryKey views("Views");
        EXPECT_FALSE(views.DeleteRecursive("A")) << above;
        EXPECT_TRUE(KeyExists("Views\\A")) << above;
        EXPECT_TRUE(KeyExists("Views\\C")) << above;
    }
}

// A key whose deletion cannot be written stays where it was: the keys above it stop
// rather than meet it again and again.
TEST_F(cRegistryKeyTest, DeleteRecursiveStopsWithFalseWhenADeletionCannotBeWritten)
{
    ASSERT_TRUE(cRegistryKey("Views\\A\\X").Write("v", 1));
    cRegistryKey views("Views");
    {
        // The inner scope lifts the limit again before the checks below, where the last deletion
        // needs to be written.
        const FullDisk full;
        EXPECT_FALSE(views.DeleteRecursive("A"));
        EXPECT_FALSE(views.Write("v", 2)) << "the change is refused, not only lost";
    }
    EXPECT_TRUE(KeyExists("Views\\A\\X"));
    int value = 0;
    // The refused write must not linger in memory either: v is still missing under Views.
    EXPECT_FALSE(views.Read("v", value));
    EXPECT_TRUE(views.DeleteRecursive("A"));
    EXPECT_FALSE(KeyExists("Views\\A"));
}
