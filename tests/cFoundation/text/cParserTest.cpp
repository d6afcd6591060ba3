/*
 * Checks cParser, a cursor over text that skips, searches and copies. Most checks come in pairs:
 * what a call returned, and what text is left at the cursor afterwards, since the next call goes
 * on from there. The end of the text acts as an endless run of zeros, so no step or look ahead
 * passes it. Whether letter case matters is chosen when the parser is made.
 */
#include "cFoundation/text/cParser.h"

#include <gtest/gtest.h>

#include <string>

TEST(cParserTest, StepsAndLookAheadNeverPassTheEnd)
{
    cParser parser("ab", false);
    EXPECT_EQ(parser[0], 'a');
    EXPECT_EQ(parser[1], 'b');
    EXPECT_EQ(parser[2], 0);
    EXPECT_EQ(parser[9], 0);
    // The postfix form returns the character before the step and the prefix form the one after it.
    // So this gives 'a', and the next step goes from 'b' to the end and gives 0.
    EXPECT_EQ(parser++, 'a');
    EXPECT_EQ(++parser, 0);
    EXPECT_EQ(parser++, 0);
    EXPECT_EQ(++parser, 0);
    EXPECT_STREQ(parser.GetCurrent(), "");

    cParser empty(nullptr, false);
    EXPECT_EQ(empty[0], 0);
}

TEST(cParserTest, IsAnyAndSkipMatchOnlyTheCharactersOfTheSet)
{
    EXPECT_TRUE(cParser::IsAny('b', "abc"));
    EXPECT_FALSE(cParser::IsAny('d', "abc"));
    // Zero is not a member of the set, although a search such as strchr would find the set's
    // terminator.
    EXPECT_FALSE(cParser::IsAny(0, "abc"));
    EXPECT_FALSE(cParser::IsAny('a', nullptr));

    cParser parser(" \t x", false);
    parser.Skip(nullptr);
    EXPECT_EQ(parser[0], ' ');
    parser.Skip(" \t");
    EXPECT_STREQ(parser.GetCurrent(), "x");
    parser.Skip("x");
    EXPECT_STREQ(parser.GetCurrent(), "");
}

TEST(cParserTest, NextFindsPatternsExactlyOrAhead)
{
    // With exact set, the pattern must stand right after the skipped blanks; otherwise it is
    // searched for further on. A failed search leaves the cursor after the blanks. In "aab!" the
    // match of "ab" begins at the second 'a', so after the mismatch there the search must go back
    // to it and not carry on behind it.
    const struct {
        const char* text;
        const char* pattern;
        bool exact;
        bool ignoreCase;
        bool found;
        const char* rest;
    } cases[] = {
        {"  <!--x", "<!--", true, false, true, "x"},
        {"  a<!--x", "<!--", true, false, false, "a<!--x"}, // skipped blanks stay skipped
        {"abc-->def", "-->", false, false, true, "def"},
        {"abc", "-->", false, false, false, "abc"},
        {"  ABC", "abc", true, true, true, ""},
        {"  ABC", "abc", true, false, false, "ABC"},
        {"xxEnDyy", "end", false, true, true, "yy"},
        {"ab", "abc", true, false, false, "ab"},
        // The first occurrence, even where a partial match runs into it.
        {"aab!", "ab", false, false, true, "!"},
        {"--->x", "-->", false, false, true, "x"},
        {"]]]>x", "]]>", false, false, true, "x"},
        {"a-ab", "ab", false, false, true, ""},
        {"-->-->", "-->", false, false, true, "-->"},
        {"AaB!", "ab", false, true, true, "!"},
        {"x-->Y", "-->y", false, true, true, ""},
        {"x--->y", "-->", false, true, true, "y"},
        {"ab", "", false, true, true, "ab"}, // an empty pattern stands anywhere
        {"ab", "", false, false, true, "ab"},
    };
    for (const auto& c : cases) {
        cParser parser(c.text, c.ignoreCase);
        EXPECT_EQ(parser.Next(c.pattern, " ", c.exact), c.found) << c.text << " / " << c.pattern;
        EXPECT_STREQ(parser.GetCurrent(), c.rest) << c.text << " / " << c.pattern;
    }
}

TEST(cParserTest, NextAnyMovesPastTheFirstCharacterOfTheSet)
{
    cParser parser("  text <b>", false);
    EXPECT_EQ(parser.NextAny("<>", " "), '<');
    EXPECT_STREQ(parser.GetCurrent(), "b>");
    // No '<' is left, so the result is 0 and the cursor stays where it was.
    EXPECT_EQ(parser.NextAny("<", nullptr), 0);
    EXPECT_STREQ(parser.GetCurrent(), "b>");
}

TEST(cParserTest, ValuesAreCopiedUpToTheirEndAndCutToTheBuffer)
{
    char out[8];
    cParser parser("  \"two words\" rest", false);
    // Steps past the opening quote, so that the next quote found is the closing one.
    parser.Next("\"", " ", true);
    EXPECT_TRUE(parser.Value(out, sizeof(out), "\"", nullptr));
    EXPECT_STREQ(out, "two wor"); // seven characters kept, the rest read
    EXPECT_STREQ(parser.GetCurrent(), " rest");
    // The end pattern is missing, so the result is false, yet the remaining text is copied and the
    // cursor goes to the end. A failed Next, in contrast, does not move past the text.
    EXPECT_FALSE(parser.Value(out, sizeof(out), "]]>", " "));
    EXPECT_STREQ(out, "rest");
    EXPECT_STREQ(parser.GetCurrent(), "");

    cParser any("\tname=value", false);
    EXPECT_EQ(any.ValueAny(out, sizeof(out), "=", "\t"), '=');
    EXPECT_STREQ(out, "name");
    // ValueAny stops in front of the character it found, whereas Value moves past its end pattern.
    EXPECT_STREQ(any.GetCurrent(), "=value");
    // A buffer of 3 keeps two characters and the terminator, but the whole rest is still read.
    EXPECT_EQ(any.ValueAny(out, 3, ".", nullptr), 0);
    EXPECT_STREQ(out, "=v");
    EXPECT_STREQ(any.GetCurrent(), "");

    cParser folded("xEND;rest", true);
    EXPECT_TRUE(folded.Value(out, sizeof(out), "end;", nullptr));
    EXPECT_STREQ(out, "x");
    EXPECT_STREQ(folded.GetCurrent(), "rest");

    cParser one("abc", false);
    // With room for the terminator alone, nothing is kept, and the end character is still
    // reported.
    EXPECT_EQ(one.ValueAny(out, 1, "c", nullptr), 'c');
    EXPECT_STREQ(out, "");
}
