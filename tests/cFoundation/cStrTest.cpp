/*
 * Pins down how cStr and cStrW hold text in fixed buffers of 256 characters: how a format fills
 * them, what stays when the text does not fit, what a null format does and how texts compare. Each
 * test builds its own strings and reads them back, so the tests share no state and can run in any
 * order.
 */
#include "cFoundation/cStr.h"
#include "cFoundation/cStrW.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

const char* NoFormat()
{
    return nullptr;
}

const char16_t* NoWideFormat()
{
    return nullptr;
}

} // namespace

TEST(cStrTest, FormatsAndCutsAt255Characters)
{
    EXPECT_STREQ(cStr("%s %i", "Fire", 3).Get(), "Fire 3");
    EXPECT_TRUE(cStr().IsEmpty());
    EXPECT_TRUE(cStr(NoFormat()).IsEmpty());

    const std::string text(300, 'a');
    const cStr longText("%s", text.c_str());
    EXPECT_EQ(longText.GetLength(), 255);
    // kSize counts the terminator, so index 255 must hold it: 300 characters go in and 255 stay.
    EXPECT_EQ(longText.Get()[cStr::kSize - 1], '\0');

    cStr replaced("old text");
    replaced.Set("%d", 42);
    EXPECT_STREQ(replaced, "42");
    replaced.Set(NoFormat());
    EXPECT_TRUE(replaced.IsEmpty());
}

TEST(cStrTest, AppendFormatsAfterTheTextUpToTheBufferEnd)
{
    cStr path("data");
    EXPECT_STREQ(path.Append("/%s.%s", "level", "txr"), "data/level.txr");
    // A null format leaves the text alone here, while in Set it empties the text.
    path.Append(NoFormat());
    EXPECT_STREQ(path, "data/level.txr");

    const std::string filler(250, 'b');
    cStr full("%s", filler.c_str());
    // 250 characters and 9 more make 259; 255 fit, so the last four digits are lost.
    full.Append("%s", "123456789");
    EXPECT_EQ(full.GetLength(), 255);
    EXPECT_EQ(std::string(full.Get() + 250), "12345");
}

TEST(cStrTest, TruncateAndToLowerWorkInPlace)
{
    cStr text("Fire Truck");
    text.Truncate(4);
    EXPECT_STREQ(text, "Fire");
    text.ToLower();
    EXPECT_STREQ(text, "fire");
    text.Truncate(0);
    EXPECT_TRUE(text.IsEmpty());
}

TEST(cStrTest, ComparesExactlyWithStringsAndTexts)
{
    const cStr a("abc");
    EXPECT_TRUE(a == cStr("abc"));
    EXPECT_TRUE(a == "abc");
    EXPECT_TRUE(a != "ABC");
    EXPECT_TRUE(a != cStr("abd"));
    EXPECT_TRUE(a < cStr("abd"));
    // Case counts and capitals sort first: 'A' is 65, 'a' is 97.
    EXPECT_TRUE(cStr("ABC") < a);
    EXPECT_FALSE(a < a);
    EXPECT_TRUE(a < "b");
    EXPECT_TRUE(cStr() == "");
}

TEST(cStrTest, CopyTakesTheWholeBuffer)
{
    cStr source("abcdef");
    source.Truncate(2);
    const cStr copy = source;
    // memcmp covers all 256 bytes, so the copy must also take whatever lies past the terminator at
    // index 2.
    EXPECT_EQ(std::memcmp(&copy, &source, sizeof(cStr)), 0);
    EXPECT_EQ(sizeof(cStr), 256u);
}

TEST(cStrWTest, FormatsWideTextAndCutsAt255Characters)
{
    EXPECT_EQ(std::u16string(cStrW(u"%s: %i", u"\u00e9t\u00e9", 3).Get()), u"\u00e9t\u00e9: 3");
    EXPECT_TRUE(cStrW().IsEmpty());
    EXPECT_TRUE(cStrW(NoWideFormat()).IsEmpty());
    // 256 characters of two bytes each.
    EXPECT_EQ(sizeof(cStrW), 512u);

    const std::u16string text(300, u'a');
    cStrW longText(u"%s", text.c_str());
    EXPECT_EQ(longText.GetLength(), 255);

    longText.Set(u"%.2f", 0.5);
    EXPECT_EQ(std::u16string(longText), u"0.50");
    EXPECT_EQ(std::u16string(longText.Append(u"%c", u'!')), u"0.50!");
    longText.Append(NoWideFormat());
    EXPECT_EQ(std::u16string(longText), u"0.50!");
}

TEST(cStrWTest, TruncateToLowerAndComparison)
{
    cStrW text(u"FIRE Truck");
    text.Truncate(4);
    text.ToLower();
    EXPECT_TRUE(text == u"fire");
    EXPECT_TRUE(text == cStrW(u"fire"));
    EXPECT_TRUE(text != u"Fire");
    EXPECT_TRUE(cStrW(u"Fire") < text);
    EXPECT_TRUE(text < u"firf");
}
