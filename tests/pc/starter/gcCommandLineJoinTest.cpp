/*
 * Runs a table of argument lists through gcJoinCommandLine, expecting the program's name dropped
 * and the rest joined by single blanks.
 */
#include "gcCommandLineJoin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(gcCommandLineJoinTest, JoinsTheArgumentsQuotingThoseWithABlank)
{
    struct tCase {
        std::vector<const char*> argv; // the program's name first
        const char* line;
    };
    // An empty argument gets no quotes but keeps its separator, so the last case has two blanks
    // before c.
    const tCase cases[] = {
        {{"starter"}, ""},
        {{"starter", "/demo"}, "/demo"},
        {{"starter", "/demo", "/attract"}, "/demo /attract"},
        {{"starter", "/map", "2", "/cinematic=00000001 00000002"}, "/map 2 \"/cinematic=00000001 00000002\""},
        {{"starter", "a b", "", "c"}, "\"a b\"  c"},
    };
    for (const tCase& c : cases) {
        EXPECT_EQ(gcJoinCommandLine(int(c.argv.size()), c.argv.data()), c.line);
    }
}
