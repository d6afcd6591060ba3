/*
 * Covers comparing, splitting, joining, building and removing paths. The comparing and splitting
 * tests run through tables of text cases and need no disk, while the last two work on real folders
 * in a TemporaryDataFolder. Backslash and slash count as the same separator throughout, and
 * results are held in cStr objects of at most 255 characters.
 */
#include "cFoundation/io/cFilename.h"

#include "io/DataFileTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Supplies a null format at run time, where a literal null in the call could already draw a
// compiler warning.
const char* NoFormat()
{
    return nullptr;
}

} // namespace

TEST(cFilenameTest, ComparesAsAPath)
{
    // The pair "a/b" and "a/bc" appears in both orders, so a comparison that stops at the end of
    // either string would fail. "a_b" shows that no character but the backslash stands for a
    // slash.
    const struct {
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {
        {"A\\B.TXT", "a/b.txt", true},
        {"a/b", "a/bc", false},
        {"a/bc", "a/b", false},
        {"Data/Fire.txr", "data\\fire.TXR", true},
        {"a_b", "a/b", false},
        {"\xC9", "\xE9", false}, // ASCII folding only
        {"", "", true},
    };
    for (const auto& c : cases) {
        // The text goes in through "%s", so it is never read as a format itself.
        const cFilename name("%s", c.a);
        EXPECT_EQ(name == c.b, c.equal) << c.a << " / " << c.b;
        EXPECT_EQ(name != c.b, !c.equal) << c.a << " / " << c.b;
        EXPECT_EQ(name == cStr("%s", c.b), c.equal) << c.a << " / " << c.b;
    }
}

TEST(cFilenameTest, FormatsAndCutsAt255Characters)
{
    EXPECT_STREQ(cFilename("%s/%s.%s", "Textures", "Fire", "txr"), "Textures/Fire.txr");
    EXPECT_STREQ(cFilename(NoFormat()), "");
    const std::string longName(300, 'n');
    EXPECT_EQ(cFilename("%s", longName.c_str()).GetLength(), 255);
}

TEST(cFilenameTest, PathFunctionsSplitAtTheirSeparators)
{
    // The extension starts after the last dot of the whole path, even one in a folder name:
    // "dir.v2/name" gives "v2/name". A colon also ends the folder part for file names, but
    // cGetPath gives "" for "c:game.sav", as it does for a file directly under "/".
    const struct {
        const char* path;
        const char* filenameAndExt;
        const char* filename;
        const char* ext;
        const char* folder;
    } cases[] = {
        {"a/b/c.txr", "c.txr", "c", "txr", "a/b"},
        {"a\\b.c.d", "b.c.d", "b.c", "d", "a"},
        {"a/b", "b", "b", "", "a"},
        {"dir.v2/name", "name", "name", "v2/name", "dir.v2"},
        {"x.tar.gz", "x.tar.gz", "x.tar", "gz", ""},
        {".cfg", ".cfg", "", "cfg", ""},
        {"file", "file", "file", "", ""},
        {"c:game.sav", "game.sav", "game", "sav", ""},
        {"/root.txt", "root.txt", "root", "txt", ""},
        {"", "", "", "", ""},
    };
    for (const auto& c : cases) {
        // The old contents show that an empty result is really written and not just returned.
        cStr out("junk");
        EXPECT_STREQ(cGetFilenameAndExt(c.path, &out), c.filenameAndExt) << c.path;
        EXPECT_STREQ(cGetFilename(c.path, &out), c.filename) << c.path;
        EXPECT_STREQ(cGetFileExt(c.path, &out), c.ext) << c.path;
        EXPECT_STREQ(cGetPath(c.path, &out), c.folder) << c.path;
        // cGetPath has to be the last call before this line, since out holds the result of the
        // latest one.
        EXPECT_STREQ(out, c.folder) << c.path;
    }
    cStr out("junk");
    EXPECT_STREQ(cGetFilename(nullptr, &out), "");
    EXPECT_STREQ(cGetPath(nullptr, &out), "");

    // The result may overwrite the path it came from.
    cStr path("Levels/Harbor/harbor.lvl");
    EXPECT_STREQ(cGetPath(path, &path), "Levels/Harbor");
    // The path is "Levels/Harbor" by now, so its last component is "Harbor".
    EXPECT_STREQ(cGetFilename(path, &path), "Harbor");
}

TEST(cFilenameTest, NamesFromDataArePlacedOnlyBelowTheirRoot)
{
    // Only a component that is exactly ".." is refused; "...", "..b" and "c.." are ordinary names.
    // A leading separator is refused as well, and an empty name gives the root with a slash added.
    const struct {
        const char* name;
        const char* placed; // null: refused
    } cases[] = {
        {"Sounds/a.wav", "/data/Sounds/a.wav"},
        {"Sounds\\a.wav", "/data/Sounds/a.wav"},
        {"...", "/data/..."},
        {"a/..b/c..", "/data/a/..b/c.."},
        {"./a", "/data/./a"},
        {"", "/data/"},
        {"..", nullptr},
        {"a/../b", nullptr},
        {"a\\..\\..\\b", nullptr}, // checked with '\' read as '/'
        {"a/..", nullptr},
        {"..\\", nullptr},
        {"/etc/passwd", nullptr},
        {"\\etc\\passwd", nullptr},
        {nullptr, nullptr},
    };
    for (const auto& c : cases) {
        LogCapture log;
        cStr path("/data");
        EXPECT_EQ(cStaysBelow(c.name), c.placed != nullptr) << (c.name ? c.name : "(null)");
        EXPECT_EQ(cAppendBelow(&path, c.name), c.placed != nullptr) << (c.name ? c.name : "(null)");
        // A refused name leaves the path as it was, without even the joining slash.
        EXPECT_STREQ(path, c.placed != nullptr ? c.placed : "/data") << (c.name ? c.name : "(null)");
        // Both calls above count here: a refused name logs one message in all, an accepted one
        // none.
        EXPECT_EQ(log.Messages().size(), c.placed != nullptr ? 0u : 1u) << (c.name ? c.name : "(null)");
    }

    // The file name part of "x/..." is "..": it is no name to place.
    cStr name;
    cGetFilename("x/...", &name);
    cStr path("/data");
    LogCapture log;
    EXPECT_FALSE(cAppendBelow(&path, name));

    // The whole path fits 255 characters or is refused; a cut would end this one in "..".
    const std::string root(cStr::kSize - 1 - std::string("/a/..").size(), 'r');
    // The root has 250 characters, as "/a/.." takes 5 of the 255. Adding "/a/.b" therefore fits
    // exactly.
    cStr fits(root.c_str());
    EXPECT_TRUE(cAppendBelow(&fits, "a/.b"));
    EXPECT_EQ(fits.GetLength(), cStr::kSize - 1);
    cStr cut(root.c_str());
    // "/a/..x" needs 6 characters, one too many. Without its last one the path would end in
    // "/a/..", a name the check on the full text had let through.
    EXPECT_FALSE(cAppendBelow(&cut, "a/..x"));
    EXPECT_EQ(std::string(cut.Get()), root);
}

TEST(cFilenameTest, CheckFileExtComparesTheLastThreeCharactersIgnoringCase)
{
    EXPECT_TRUE(cCheckFileExt("Fire.TXR", "txr"));
    // No dot is needed before the three characters, so the bare text "txr" passes.
    EXPECT_TRUE(cCheckFileExt("txr", "TXR"));
    EXPECT_TRUE(cCheckFileExt("Harbor.sch", "sch"));
    EXPECT_FALSE(cCheckFileExt("Fire.txt", "txr"));
    // Fewer than three characters never match, even when both texts are equal.
    EXPECT_FALSE(cCheckFileExt("tx", "tx"));
    EXPECT_FALSE(cCheckFileExt(nullptr, "txr"));
}

TEST(cFilenameTest, BuildPathCreatesEveryFolderButTheLastComponent)
{
    const TemporaryDataFolder folder;
    std::filesystem::create_directories(folder.Path("Data"));
    // This file shows at the end that the existing folder was used and left intact.
    WriteFileBytes(folder.Path("Data/keep.bin"), Words({7}));

    cBuildPath(folder.Path("data\\Levels/Harbor\\harbor.lvl").c_str());
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path("Data/Levels/Harbor")));
    EXPECT_FALSE(std::filesystem::exists(folder.Path("Data/Levels/Harbor/harbor.lvl")));
    EXPECT_FALSE(std::filesystem::exists(folder.Path("data"))); // matched, not made again
    EXPECT_EQ(ReadFileBytes(folder.Path("Data/keep.bin")), Words({7}));

    // After a closing slash the last component is empty, so Skies itself is made.
    cBuildPath(folder.Path("Data/Skies/").c_str());
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path("Data/Skies")));
}

TEST(cFilenameTest, RemovePathDeletesTheTreeButNotWhatLinksPointTo)
{
    const TemporaryDataFolder folder;
    std::filesystem::create_directories(folder.Path("tree/a/b"));
    std::filesystem::create_directories(folder.Path("outside"));
    WriteFileBytes(folder.Path("tree/top.bin"), Words({1}));
    WriteFileBytes(folder.Path("tree/a/b/deep.bin"), Words({2}));
    WriteFileBytes(folder.Path("outside/precious.bin"), Words({3}));
    // This link lies inside the tree, so the removal has to delete the link and not walk through
    // it into "outside".
    std::filesystem::create_directory_symlink(folder.Path("outside"), folder.Path("tree/a/link"));

    std::filesystem::create_directory_symlink(folder.Path("outside"), folder.Path("link"));
    cRemovePath(folder.Path("link").c_str()); // not a folder itself: left alone
    EXPECT_EQ(ReadFileBytes(folder.Path("outside/precious.bin")), Words({3}));

    // The name is matched without regard to case, so "TREE" removes "tree".
    cRemovePath(folder.Path("TREE").c_str());
    EXPECT_FALSE(std::filesystem::exists(folder.Path("tree")));
    EXPECT_EQ(ReadFileBytes(folder.Path("outside/precious.bin")), Words({3}));
    cRemovePath(folder.Path("tree").c_str()); // gone already: nothing
    cRemovePath("");
}
