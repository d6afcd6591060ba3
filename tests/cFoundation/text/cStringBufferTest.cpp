/*
 * Checks a writer that appends characters and texts with << into a buffer owned by the caller,
 * cutting what does not fit. The capacity given to the constructor counts the terminator. The
 * constructor writes nothing and appending starts at the front, so SkipToEnd must come first where
 * existing text is to be kept.
 */
#include "cFoundation/text/cStringBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(cStringBufferTest, KeepsWhatFitsAndAlwaysTerminates)
{
    char buffer[6];
    std::memset(buffer, 'x', sizeof(buffer));
    cStringBuffer out(buffer, 4);
    EXPECT_EQ(buffer[0], 'x') << "the constructor writes nothing";

    out << "abcdef";
    EXPECT_STREQ(buffer, "abc");
    out << 'g' << "hi";
    EXPECT_STREQ(buffer, "abc");
    // The capacity is 4 in an array of 6, so index 4 lies just past the limit and must keep its
    // fill.
    EXPECT_EQ(buffer[4], 'x');
}

TEST(cStringBufferTest, AppendsCharactersAndTexts)
{
    char buffer[16];
    std::memset(buffer, 'x', sizeof(buffer));
    cStringBuffer out(buffer, sizeof(buffer));
    out << 'a';
    EXPECT_STREQ(buffer, "a");
    out << "bc" << static_cast<const char*>(nullptr) << 'd';
    EXPECT_STREQ(buffer, "abcd");

    char untouched[4];
    std::memset(untouched, 'x', sizeof(untouched));
    cStringBuffer none(untouched, 4);
    none << static_cast<const char*>(nullptr);
    EXPECT_EQ(untouched[0], 'x') << "a null text writes nothing";
    none << "";
    EXPECT_EQ(untouched[0], '\0') << "an empty text writes the terminator";
}

TEST(cStringBufferTest, SkipToEndGoesOnAfterExistingText)
{
    char buffer[8] = "ab";
    cStringBuffer out(buffer, sizeof(buffer));
    out.SkipToEnd();
    out << "cdefghij";
    // Two characters were there and seven fit, so only cdefg is added.
    EXPECT_STREQ(buffer, "abcdefg");

    // A buffer without a terminator gets one in its last place.
    char unterminated[4] = {'w', 'x', 'y', 'z'};
    cStringBuffer full(unterminated, 4);
    full.SkipToEnd();
    EXPECT_STREQ(unterminated, "wxy");
    full << 'q';
    EXPECT_STREQ(unterminated, "wxy");
}

TEST(cStringBufferWTest, AppendsWideTextWithinTheBuffer)
{
    char16_t buffer[6] = u"\u00e9";
    cStringBufferW out(buffer, 4);
    out.SkipToEnd();
    out << u'\u20ac' << u"abc";
    EXPECT_EQ(std::u16string(buffer), u"\u00e9\u20aca");
}
