/*
 * Checks text built into a fixed buffer, and a call's argument list laid out on top of it.
 */
#include "gcKernel/script/gcText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(gcTextTest, AppendsAreCutAtTheBufferAndStayTerminated)
{
    char buffer[8] = "ab";
    gcText text(buffer);
    // Eight bytes hold seven characters and the terminator: "ab" and "cdef" take six, so only the
    // first character of the number's text still fits.
    text.Append("cdef").AppendNumber(1.5f).Append(nullptr);
    EXPECT_STREQ(buffer, "abcdef1");
    EXPECT_EQ(text.GetLength(), 7);
    EXPECT_FALSE(text.Fits());
}

TEST(gcCallTextTest, ArgumentsSitBetweenBlanksAndCommas)
{
    struct tCase {
        std::vector<const char*> arguments;
        gcCallText::gcEmptyForm empty;
        const char* text;
    };
    const tCase cases[] = {
        {{}, gcCallText::kClosedUp, "FireMgr.RegisterSurfaces()"},
        {{}, gcCallText::kBlanks, "FireMgr.RegisterSurfaces(  )"},
        {{"<none>"}, gcCallText::kClosedUp, "FireMgr.RegisterSurfaces( <none> )"},
        {{"???", "0", "1.500"}, gcCallText::kBlanks, "FireMgr.RegisterSurfaces( ???, 0, 1.500 )"},
    };
    for (const tCase& c : cases) {
        char line[gcText::kLineSize] = "";
        gcText text(line);
        text.Append("FireMgr");
        gcCallText call(text, "RegisterSurfaces", c.empty);
        for (const char* argument : c.arguments) {
            call.Next().Append(argument);
        }
        call.End();
        EXPECT_STREQ(line, c.text);
    }
}
