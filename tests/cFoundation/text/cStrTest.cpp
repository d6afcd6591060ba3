/*
 * Checks two text classes that hold at most 255 characters in a fixed buffer inside the object,
 * one of 8-bit and one of 16-bit characters. Text enters through printf-style formats in the
 * constructor, Set and Append, is changed in place by Truncate and ToLower, and leaves through Get
 * or the conversion to a pointer. The later tests write it to data files and bit streams and read
 * it back. Where a test brings in more than 255 characters, the text is cut and stays terminated.
 */
#include "cFoundation/text/cStr.h"

#include "support/DataFileTestSupport.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"
#include "cFoundation/text/cStrW.h"
#include "cFoundation/io/cWriteBlock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// A null format is a case under test; clang flags any format that is not a literal.
#pragma GCC diagnostic ignored "-Wformat-security"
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
    EXPECT_EQ(longText.Get()[cStr::kSize - 1], '\0');

    cStr replaced("old text");
    replaced.Set("%d", 42);
    EXPECT_STREQ(replaced, "42");
    // A null format empties the text in Set, while Append leaves the text as it was.
    replaced.Set(NoFormat());
    EXPECT_TRUE(replaced.IsEmpty());
}

TEST(cStrTest, AppendFormatsAfterTheTextUpToTheBufferEnd)
{
    cStr path("data");
    EXPECT_STREQ(path.Append("/%s.%s", "level", "txr"), "data/level.txr");
    path.Append(NoFormat());
    EXPECT_STREQ(path, "data/level.txr");

    // 250 characters leave five places before the terminator at index 255, so of the nine appended
    // digits 12345 stay and 6789 are dropped.
    const std::string filler(250, 'b');
    cStr full("%s", filler.c_str());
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
    // Case counts in the order: 'A' is 65 and 'a' is 97, so the upper-case text comes first.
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
    // All 256 bytes are compared, so a copy that stopped at the terminator after "ab" could fail
    // here although both texts read the same.
    EXPECT_EQ(std::memcmp(&copy, &source, sizeof(cStr)), 0);
    EXPECT_EQ(sizeof(cStr), 256u);
}

TEST(cStrWTest, FormatsWideTextAndCutsAt255Characters)
{
    EXPECT_EQ(std::u16string(cStrW(u"%s: %i", u"\u00e9t\u00e9", 3).Get()), u"\u00e9t\u00e9: 3");
    EXPECT_TRUE(cStrW().IsEmpty());
    EXPECT_TRUE(cStrW(NoWideFormat()).IsEmpty());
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

TEST(cStrTest, BlockFormIsTheWholeBufferAndReadingKeepsItTerminated)
{
    const TemporaryDataFolder folder;
    const std::string path = folder.Path("str.dat");
    const Bytes bytes = WriteDataFile(path, [](cFile& file) {
        cWriteBlock block(file, 1);
        cStr("Harbor").Write(block);
    });
    // The file holds six letters, then 250 zero bytes. Leftover bytes behind the text would break
    // the comparison.
    Bytes expected(cStr::kSize, 0);
    std::memcpy(expected.data(), "Harbor", 6);
    EXPECT_EQ(PayloadOfSingleBlock(bytes), expected);
    ReadFirstBlock(path, [](cReadBlock& block) {
        cStr text("junk");
        text.Read(block);
        EXPECT_STREQ(text, "Harbor");
    });

    // 256 stored characters without a terminator.
    WriteDataFile(path, [](cFile& file) {
        cWriteBlock block(file, 1);
        const Bytes letters(cStr::kSize, 'x');
        block.WriteRaw(cStr::kSize, letters.data());
    });
    ReadFirstBlock(path, [](cReadBlock& block) {
        cStr text;
        text.Read(block);
        // The read gives up the last of the 256 characters for the terminator.
        EXPECT_EQ(text.GetLength(), 255);
    });
}

TEST(cStrWTest, BlockFormIsTheWholeBufferOfSixteenBitCharacters)
{
    const TemporaryDataFolder folder;
    const std::string path = folder.Path("strw.dat");
    for (const bool swap : {false, true}) {
        // The swap setting belongs to the class and not to one file, so the old value is kept and
        // put back before the checks; otherwise it would carry over into later tests.
        const bool previous = cFile::EnableEndianSwap(swap);
        const Bytes bytes = WriteDataFile(path, [](cFile& file) {
            cWriteBlock block(file, 1);
            cStrW(u"\u20ACx").Write(block);
        });
        cFile::EnableEndianSwap(previous);
        Bytes expected(2 * cStrW::kSize, 0);
        // U+20AC is stored as AC 20 without the swap and as 20 AC with it; 'x', 0x0078, shows that
        // each unit is swapped by itself.
        const Bytes characters = swap ? Bytes {0x20, 0xAC, 0x00, 'x'} : Bytes {0xAC, 0x20, 'x', 0x00};
        std::copy(characters.begin(), characters.end(), expected.begin());
        EXPECT_EQ(PayloadOfSingleBlock(bytes), expected) << swap;
    }
    WriteDataFile(path, [](cFile& file) {
        cWriteBlock block(file, 1);
        cStrW(u"Feuerwehr").Write(block);
        // 512 bytes of 'w' make 256 units of 0x7777 with no terminator. They follow the first text
        // directly, so the first read must take exactly 512 bytes.
        const Bytes units(2 * cStrW::kSize, 'w');
        block.WriteRaw(2 * cStrW::kSize, units.data());
    });
    ReadFirstBlock(path, [](cReadBlock& block) {
        cStrW text;
        text.Read(block);
        EXPECT_TRUE(text == u"Feuerwehr");
        text.Read(block);
        EXPECT_EQ(text.GetLength(), 255);
    });
}

// The streamed form is the stream's text form: a compact 16-bit length, then the
// characters; reading keeps what fits the buffer and leaves the stream after the text.
TEST(cStrTest, StreamFormRoundTripsAndKeepsAt255Characters)
{
    uint8_t buffer[1024] = {};
    cOutStream out(buffer, sizeof(buffer), false);
    cStr("fire %d", 7).Write(out);
    const std::string longText(300, 'x');
    out.Write(longText.c_str());
    // The flag after the long text is read correctly only if the reader also skips the 45
    // characters that its buffer cannot keep.
    out.Write(true);

    cInStream in(buffer, sizeof(buffer));
    cStr first;
    cStr second;
    first.Read(in);
    second.Read(in);
    bool marker = false;
    in.Read(marker);
    EXPECT_EQ(first, "fire 7");
    EXPECT_EQ(second.GetLength(), 255);
    EXPECT_TRUE(marker);
    EXPECT_FALSE(in.HasBufferOverflowed());
}

TEST(cStrWTest, StreamFormRoundTripsSixteenBitCharacters)
{
    uint8_t buffer[64] = {};
    cOutStream out(buffer, sizeof(buffer), false);
    cStrW(u"\u00E9t\u20AC").Write(out);
    // The offset counts bits: 17 for the length and 16 for each of the three characters, 65 in
    // all.
    EXPECT_EQ(out.GetCurrentOffset(), 17 + 3 * 16);

    cInStream in(buffer, sizeof(buffer));
    cStrW read;
    read.Read(in);
    EXPECT_EQ(read, u"\u00E9t\u20AC");
}
