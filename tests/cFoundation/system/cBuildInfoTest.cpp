/*
 * Checks how the build id is derived from a time of day and how the build stamp and the version
 * control field are laid out. The id drops the colons, reads the six digits as one decimal number
 * and sets bit 0, so 0 is left to mean a malformed time.
 */
#include "cFoundation/system/cBuildInfo.h"

#include "cFoundation/system/cLog.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

TEST(cBuildInfoTest, IdIsTheTimeOfDayAsDecimalWithItsLowestBitSet)
{
    struct Case {
        const char* timeOfDay;
        uint32_t id;
    };
    // 14:17:40 reads as 141740 and becomes 141741, the same id as one second later.
    const Case cases[] = {
        {"14:17:40", 141741},
        {"14:17:41", 141741},
        {"00:00:00", 1},
        {"09:05:08", 90509}, // leading zeros are not octal
        {"23:59:59", 235959},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cMakeBuildId(c.timeOfDay), c.id) << c.timeOfDay;
    }
}

TEST(cBuildInfoTest, IdOfATextThatIsNoTimeOfDayIsZero)
{
    const cLogCallback previous = cLogSetCallback(nullptr, nullptr);
    for (const char* text : {"", "14:17", "14:17:400", "14-17-40", "1a:17:40", " 4:17:40"}) {
        EXPECT_EQ(cMakeBuildId(text), 0u) << '[' << text << ']';
    }
    EXPECT_EQ(cMakeBuildId(nullptr), 0u);
    cLogSetCallback(previous, nullptr);
}

TEST(cBuildInfoTest, StampComesFromTheCompilersDateAndTime)
{
    const std::string dateTime = cGetBuildDateTime();
    ASSERT_TRUE(std::regex_match(dateTime, std::regex("[A-Z][a-z]{2} [ 123][0-9] [0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}")))
        << dateTime;
    // The date takes 11 characters and a blank follows, so the time starts at offset 12.
    EXPECT_EQ(cGetBuildId(), cMakeBuildId(dateTime.c_str() + 12));
    EXPECT_EQ(cGetBuildId() & 1u, 1u);
}

TEST(cBuildInfoTest, VersionControlFieldFollowsItsMarkerAndIsBlankUnwritten)
{
    const char* field = cGetBuildInfo();
    EXPECT_EQ(std::string(field), std::string(40, ' '));
    EXPECT_EQ(std::string(field - 13, 13), "VCSBuildInfo:");
}
