/*
 * Checks the table of platform names, the choice of a platform from the command line and the
 * switching of the current platform. The current platform is global: cFileSystem::Initialize sets
 * it from the line it is given, while cSetPlatform changes it for a scope and puts the earlier one
 * back. An option that names no known platform selects platform 0.
 */
#include "cFoundation/system/cSetPlatform.h"

#include "cFoundation/system/cCommandLine.h"
#include "cFoundation/io/cFileSystem.h"
#include "cFoundation/object/cNamed.h"

#include "support/DataFileTestSupport.h"

#include <gtest/gtest.h>

TEST(cSetPlatformTest, NamesTwelvePlatformsAndNothingBeyond)
{
    const char* const names[] = {"pc", "gc", "xbox", "ps2", "psp", "pcr", "ps3", "x360", "wii", "switch", "ps4", "xb1"};
    for (unsigned int id = 0; id < cNumPlatforms; ++id) {
        EXPECT_STREQ(cGetPlatformName(id), names[id]) << id;
    }
    EXPECT_EQ(cGetPlatformName(12), nullptr);
    EXPECT_EQ(cGetPlatformName(~0u), nullptr);
    EXPECT_EQ(cGetCurrentPlatform(), 0u);
}

TEST(cSetPlatformTest, PlatformOptionSelectsByExactShortName)
{
    struct Case {
        const char* line;
        unsigned int platform;
    };
    const Case cases[] = {
        {"game.exe", 0},
        {"game.exe /platform amiga", 0},
        {"game.exe /platform PS2", 3}, // values come back in lower case
        {"game.exe /PLATFORM=xb1", 11},
        {"game.exe /platform switch /language german", 9},
        {"game.exe /platform ps", 0}, // a prefix of a name is no name
        {"game.exe /platform", 0},
    };
    for (const Case& c : cases) {
        // The library keeps this pointer, which stays valid after the test because the lines are
        // string literals.
        cSetCommandLine(c.line);
        EXPECT_EQ(cGetPlatformFromCommandLine(), c.platform) << c.line;
    }
}

TEST(cSetPlatformTest, FileSystemStartChoosesThePlatform)
{
    LogCapture log;
    const std::string folder = std::filesystem::current_path().string();
    // Starting from 5 and moving through 8 shows that the final 0 was set by the second start and
    // was not simply left over.
    cSetCurrentPlatform(5);
    cFileSystem::Initialize("game.exe /platform wii");
    EXPECT_EQ(cGetCurrentPlatform(), 8u);
    cFileSystem::Initialize("game.exe /platform amiga");
    EXPECT_EQ(cGetCurrentPlatform(), 0u);
    // Puts the working directory back, so later tests start from the same folder whatever
    // Initialize did to it.
    std::filesystem::current_path(folder);
}

TEST(cSetPlatformTest, ScopedSwitchesNestAndRestore)
{
    // Three different ids make each step visible: 1, then 3, then 7, and back through 3 to 1.
    cSetCurrentPlatform(1);
    {
        cSetPlatform outer(3);
        EXPECT_EQ(cGetCurrentPlatform(), 3u);
        {
            cSetPlatform inner(7);
            EXPECT_EQ(cGetCurrentPlatform(), 7u);
        }
        EXPECT_EQ(cGetCurrentPlatform(), 3u);
    }
    EXPECT_EQ(cGetCurrentPlatform(), 1u);
}

TEST(cSetPlatformTest, PlatformPredicateFollowsTheCurrentPlatform)
{
    const cNamed object(nullptr);
    // This relies on the platform current on entry not being 3.
    EXPECT_FALSE(cIsCurrentPlatform<3>(object));
    const cSetPlatform ps2(3);
    EXPECT_TRUE(cIsCurrentPlatform<3>(object));
    EXPECT_FALSE(cIsCurrentPlatform<4>(object));
}
