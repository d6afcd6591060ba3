/*
 * Checks the look-up of slash options in a command line that the library keeps as a bare pointer.
 * Each test sets a line, asks for names through Look or directly, and compares both the found flag
 * and the value written. Names match whole and in any case, and values come back in lower case.
 * The line is shared state, so the tests set it back to null when they are done.
 */
#include "cFoundation/system/cCommandLine.h"

#include "cFoundation/system/cLog.h"
#include "cFoundation/text/cStr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

void CollectCommandLineLog(void* user, cLogType, const char* text)
{
    static_cast<std::vector<std::string>*>(user)->push_back(text);
}

// The answer of one look-up: found, and the value ("<untouched>" when not written).
struct Lookup {
    bool found;
    std::string value;
};

Lookup Look(const char* name)
{
    // The marker text shows whether the look-up wrote to the value: a missing option in a line
    // gives an empty string, while a missing line leaves the marker.
    cStr value("<untouched>");
    const bool found = cGetCommandLineValue(name, &value);
    return {found, value.Get()};
}

} // namespace

TEST(cCommandLineTest, SetLogsTheLineAndKeepsThePointer)
{
    std::vector<std::string> messages;
    const cLogCallback previous = cLogSetCallback(CollectCommandLineLog, &messages);
    cSetCommandLine(nullptr);
    char line[] = "/demo";
    cSetCommandLine(line);
    cLogSetCallback(previous, nullptr);
    // A null line is logged as three question marks.
    EXPECT_EQ(messages, (std::vector<std::string> {"Command line: ???", "Command line: /demo"}));

    // Not a copy: a change to the caller's text is seen by the next look-up.
    EXPECT_TRUE(cGetCommandLineValue("demo", nullptr));
    line[1] = 'x';
    EXPECT_FALSE(cGetCommandLineValue("demo", nullptr));
    // The library still points at the local array, which ends with this test, so the pointer must
    // be dropped first.
    cSetCommandLine(nullptr);
}

TEST(cCommandLineTest, WithoutACommandLineNothingIsFoundAndTheValueIsUntouched)
{
    cSetCommandLine(nullptr);
    const Lookup result = Look("demo");
    EXPECT_FALSE(result.found);
    EXPECT_EQ(result.value, "<untouched>");
}

TEST(cCommandLineTest, FindsSlashOptionsWithoutRegardToCase)
{
    const struct {
        const char* line;
        const char* name;
        bool found;
        const char* value;
    } cases[] = {
        {"/Language=German /left 10 -top 5", "language", true, "german"},
        {"/Language=German /left 10 -top 5", "LEFT", true, "10"},
        {"/Language=German /left 10 -top 5", "top", false, ""}, // '-' is no option mark
        {"/Language=German /left 10 -top 5", "lang", false, ""},
        {"/demo", "demo", true, ""},
        {"/demo", "dem", false, ""},
        {"demo", "demo", false, ""},
        {"/map=x", "map", true, "x"},
        {"/map x", "map", true, "x"},
        {"/MAP   x /y", "map", true, "x"},
        {"/map=", "map", true, ""},
        {"/map = x", "map", true, "="}, // one separator, then blanks
        {"/map \"Big City\" /y", "map", true, "big city"},
        {"/map \"open end", "map", true, "open end"},
        {"/mapx=1 /map=2", "map", true, "2"}, // the search goes on after a miss
        {"/x", "", false, ""},
    };
    for (const auto& c : cases) {
        cSetCommandLine(c.line);
        const Lookup result = Look(c.name);
        EXPECT_EQ(result.found, c.found) << c.line << " : " << c.name;
        EXPECT_EQ(result.value, c.value) << c.line << " : " << c.name;
        // A null value pointer asks only whether the option is there, and must give the same
        // answer.
        EXPECT_EQ(cGetCommandLineValue(c.name, nullptr), c.found) << c.line << " : " << c.name;
    }
    cSetCommandLine(nullptr);
}

TEST(cCommandLineTest, LooksOnlyAtTheFirst255Characters)
{
    const std::string padding(240, ' ');
    // The first option and the padding fill 244 characters and "/near=2 " another 8, so "/far"
    // starts at index 252. The first 255 characters end at index 254, which leaves only "/fa".
    const std::string line = "/a=1" + padding + "/near=2 /far=3";
    ASSERT_LT(line.find("/far"), 255u);
    ASSERT_GT(line.find("/far") + 6, 255u);
    cSetCommandLine(line.c_str());
    EXPECT_EQ(Look("a").value, "1");
    EXPECT_EQ(Look("near").value, "2");
    EXPECT_FALSE(Look("far").found) << "cut inside the option";
    cSetCommandLine(nullptr);
}
