/*
 * Checks free text functions for 8-bit and 16-bit characters: length, copy, compare, search,
 * append, formatting, case folding and number conversion. Several tests run a table of inputs and
 * expected results through the narrow form, then widen the same row and expect the same answer
 * from the wide form. Null input is an ordinary case with a defined result, and bounded writes
 * count the terminator in the size they are given. Some buffers are filled with 'x' or followed by
 * a guard character, so that a write past the limit shows.
 */
#include "cFoundation/text/cString.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdarg>
#include <cstring>
#include <string>

namespace {

// Widens ASCII test text so that one table serves both character widths.
std::u16string Widen(const char* text)
{
    // Null becomes an empty string here, so callers that test null must pass a null pointer
    // themselves instead of the widened text. Bytes from 0x80 up may be sign-extended, 0x80 to
    // 0xFF80, which still sorts above 'a'.
    return text == nullptr ? std::u16string() : std::u16string(text, text + std::strlen(text));
}

// Formats wide text into a buffer of 64 characters.
struct WideResult {
    int written;
    std::u16string text;
};

WideResult FormatWide(const char16_t* format, ...)
{
    char16_t buffer[64];
    va_list args;
    va_start(args, format);
    const int written = cStrVFormat(buffer, 64, format, args);
    va_end(args);
    // The buffer is read up to its terminator, so the formatter has to terminate it on failure as
    // well.
    return {written, buffer};
}

// A null format is a case under test; clang flags any format that is not a literal.
#pragma GCC diagnostic ignored "-Wformat-security"
const char* NoText()
{
    return nullptr;
}

// A fixed destination followed by a byte that must survive every write into it.
template <typename Char, int N>
struct Guarded {
    Char text[N];
    // Has the type of the text, so it follows the last place without padding and a write one place
    // too far changes it.
    Char guard = 'x';
};

} // namespace

TEST(cStringTest, LengthCountsUpToTheTerminatorAndNullIsEmpty)
{
    EXPECT_EQ(cStrLength(static_cast<const char*>(nullptr)), 0);
    EXPECT_EQ(cStrLength(static_cast<const char16_t*>(nullptr)), 0);
    EXPECT_EQ(cStrLength(""), 0);
    EXPECT_EQ(cStrLength("Fire"), 4);
    EXPECT_EQ(cStrLength(u"Fire\u00e9"), 5);
}

TEST(cStringTest, SizedCopyCutsAtSizeMinusOneAndAlwaysTerminates)
{
    const struct {
        const char* src;
        int size;
        const char* expected;
    } cases[] = {
        {nullptr, 8, ""},
        {"abc", 1, ""},
        {"abcdefghij", 4, "abc"},
        {"abc", 4, "abc"},
        {"abc", 16, "abc"},
    };
    for (const auto& c : cases) {
        char narrow[16];
        std::memset(narrow, 'x', sizeof(narrow));
        cStrCopy(narrow, c.src, c.size);
        EXPECT_STREQ(narrow, c.expected) << c.size;

        char16_t wide[16];
        const std::u16string src = Widen(c.src);
        cStrCopy(wide, c.src != nullptr ? src.c_str() : nullptr, c.size);
        EXPECT_EQ(std::u16string(wide), Widen(c.expected)) << c.size;
    }

    char untouched[2] = {'x', 'x'};
    cStrCopy(untouched, "abc", 0);
    EXPECT_EQ(untouched[0], 'x');

    char whole[8] = {'x'};
    cStrCopy(whole, static_cast<const char*>(nullptr));
    EXPECT_STREQ(whole, "");
}

TEST(cStringTest, NarrowingKeepsTheLowByteAndAZeroLowByteDoesNotCutTheText)
{
    // U+0100 and U+0200 have a zero low byte: they become '?' and the copy goes on.
    const char16_t* src = u"A\u0100B\u0141\u0200C";
    char whole[16];
    cStrCopy(whole, src);
    // U+0141 keeps its low byte 0x41, which is 'A'.
    EXPECT_STREQ(whole, "A?BA?C");

    char sized[4];
    cStrCopy(sized, src, 4);
    EXPECT_STREQ(sized, "A?B");
}

TEST(cStringTest, WideningTakesBytesAsSigned)
{
    char16_t wide[8];
    cStrCopy(wide, "a\x80\xff");
    // As signed bytes 0x80 is -128 and 0xFF is -1; widened to 16 bits they become 0xFF80 and
    // 0xFFFF, not U+0080 and U+00FF.
    EXPECT_EQ(std::u16string(wide), (std::u16string {u'a', 0xFF80, 0xFFFF}));
}

TEST(cStringTest, CompareFollowsTheNullRulesAndFoldsOnlyAsciiLetters)
{
    // Null equals an empty text and sorts before "a". An exact comparison gives -1, 0 or 1, while
    // ignoring case gives the difference of the first unequal characters after folding: z against
    // A is 122 - 97 = 25. The row with '[' fixes the folding to lower case, since 91 - 97 is
    // negative but 91 - 65 would be positive.
    const struct {
        const char* a;
        const char* b;
        bool ignoreCase;
        int expected;
    } cases[] = {
        {nullptr, "", false, 0},
        {"", nullptr, true, 0},
        {nullptr, nullptr, false, 0},
        {nullptr, "a", false, -1},
        {"a", nullptr, true, 1},
        {"abc", "abc", false, 0},
        {"b", "a", false, 1},
        {"a", "bcd", false, -1},
        {"ab", "abc", false, -1},
        {"\x80", "a", false, 1}, // unsigned order
        {"ABC", "abc", true, 0},
        {"ABC", "abc", false, -1},
        {"abc", "ABD", true, 'c' - 'd'},
        {"abz", "ABA", true, 'z' - 'a'},
        {"[", "A", true, '[' - 'a'},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cStrCompare(c.a, c.b, c.ignoreCase), c.expected) << (c.a ? c.a : "null") << " / " << (c.b ? c.b : "null");
        const std::u16string a = Widen(c.a);
        const std::u16string b = Widen(c.b);
        EXPECT_EQ(cStrCompare(c.a ? a.c_str() : nullptr, c.b ? b.c_str() : nullptr, c.ignoreCase), c.expected)
            << (c.a ? c.a : "null") << " / " << (c.b ? c.b : "null");
    }
}

TEST(cStringTest, NCompareReturnsTheDifferenceWhereItStopped)
{
    // A limit of 0 means no limit, so abcd and abce differ at the fourth character, while a limit
    // of 3 stops before it. Unlike in cStrCompare, the exact form returns the character difference
    // too: ab against abc gives 0 - 'c' = -99. Null against "a" still gives -1 or 1.
    const struct {
        const char* a;
        const char* b;
        int n;
        bool ignoreCase;
        int expected;
    } cases[] = {
        {nullptr, "", 3, false, 0},
        {nullptr, "a", 3, false, -1},
        {"a", nullptr, 3, false, 1},
        {"abcd", "abce", 3, false, 0},
        {"abcd", "abce", 4, false, 'd' - 'e'},
        {"abcd", "abce", 0, false, 'd' - 'e'},
        {"ab", "abc", 5, false, -'c'},
        {"ABc", "abD", 0, true, 'c' - 'd'},
        {"ABc", "abD", 2, true, 0},
        {"b", "a", 1, false, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cStrNCompare(c.a, c.b, c.n, c.ignoreCase), c.expected) << (c.a ? c.a : "null") << " n=" << c.n;
        const std::u16string a = Widen(c.a);
        const std::u16string b = Widen(c.b);
        EXPECT_EQ(cStrNCompare(c.a ? a.c_str() : nullptr, c.b ? b.c_str() : nullptr, c.n, c.ignoreCase), c.expected);
    }
}

TEST(cStringTest, StrFindsTheFirstOccurrence)
{
    // An empty needle is found at position 0. In aaab the try at position 0 fails on the third
    // character and the match starts at 1, so the search has to go back to the next start instead
    // of going on from the mismatch.
    const struct {
        const char* haystack;
        const char* needle;
        bool ignoreCase;
        int expected; // position, -1 for null
    } cases[] = {
        {"Fire", "", false, 0},
        {"", "a", false, -1},
        {nullptr, "a", false, -1},
        {"Fire", nullptr, false, -1},
        {"Fire", "IR", true, 1},
        {"Fire", "IR", false, -1},
        {"aaab", "aab", false, 1},
        {"abcabc", "c", false, 2},
        {"abc", "abcd", false, -1},
    };
    for (const auto& c : cases) {
        const char* found = cStrStr(c.haystack, c.needle, c.ignoreCase);
        EXPECT_EQ(found == nullptr ? -1 : static_cast<int>(found - c.haystack), c.expected)
            << (c.haystack ? c.haystack : "null") << " / " << (c.needle ? c.needle : "null");

        const std::u16string haystack = Widen(c.haystack);
        const std::u16string needle = Widen(c.needle);
        const char16_t* wideHaystack = c.haystack ? haystack.c_str() : nullptr;
        const char16_t* wideFound = cStrStr(wideHaystack, c.needle ? needle.c_str() : nullptr, c.ignoreCase);
        EXPECT_EQ(wideFound == nullptr ? -1 : static_cast<int>(wideFound - wideHaystack), c.expected);
    }
}

TEST(cStringTest, ChrFindsACharacterOrTheTerminator)
{
    const char* text = "abcb";
    EXPECT_EQ(cStrChr(text, 'b'), text + 1);
    EXPECT_EQ(cStrChr(text, 0), text + 4);
    EXPECT_EQ(cStrChr(text, 'z'), nullptr);
    EXPECT_EQ(cStrChr(static_cast<const char*>(nullptr), 'a'), nullptr);
    // Where char is signed, the byte 0xE9 is stored as -23, yet it must be found by the value 233.
    const char* accented = "a\xe9";
    EXPECT_EQ(cStrChr(accented, 0xE9), accented + 1);

    const char16_t* wide = u"a\u00e9\u20ac";
    EXPECT_EQ(cStrChr(wide, 0x20AC), wide + 2);
    EXPECT_EQ(cStrChr(wide, 0), wide + 3);
    EXPECT_EQ(cStrChr(wide, 'z'), nullptr);
}

TEST(cStringTest, CatIsBoundedByTheDestination)
{
    Guarded<char, 8> fixed;
    cStrCopy(fixed.text, "abc");
    // The limit comes from the array itself: three characters are there, four more fit, then the
    // terminator.
    cStrCat(fixed.text, "defghij");
    EXPECT_STREQ(fixed.text, "abcdefg");
    EXPECT_EQ(fixed.guard, 'x');

    char buffer[10] = "abcdefg";
    cStrCat(buffer, NoText(), 10);
    EXPECT_STREQ(buffer, "abcdefg");
    // The size is that of the whole buffer, not of the space left: 7 characters plus 2 plus the
    // terminator make 10.
    cStrCat(buffer, "hijkl", 10);
    EXPECT_STREQ(buffer, "abcdefghi");

    Guarded<char16_t, 6> wide;
    cStrCopy(wide.text, u"ab");
    cStrCat(wide.text, u"cdefgh");
    EXPECT_EQ(std::u16string(wide.text), u"abcde");
    EXPECT_EQ(wide.guard, u'x');
}

TEST(cStringTest, FormatIsBoundedAndReturnsTheCharactersWritten)
{
    Guarded<char, 6> fixed;
    // The result counts what was stored, 5, whereas snprintf would return 9, the length of the
    // uncut 12-abcdef.
    EXPECT_EQ(cStrFormat(fixed.text, "%d-%s", 12, "abcdef"), 5);
    EXPECT_STREQ(fixed.text, "12-ab");
    EXPECT_EQ(fixed.guard, 'x');

    char buffer[8];
    EXPECT_EQ(cStrFormat(buffer, "%02i", 5), 2);
    EXPECT_STREQ(buffer, "05");
    // A failed format still leaves a terminated empty text.
    EXPECT_EQ(cStrFormat(buffer, 8, NoText()), -1);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(cStrFormat(buffer, 0, "%d", 1), -1);

    Guarded<char16_t, 4> wide;
    EXPECT_EQ(cStrFormat(wide.text, u"%s", u"abcdef"), 3);
    EXPECT_EQ(std::u16string(wide.text), u"abc");
    EXPECT_EQ(wide.guard, u'x');
}

TEST(cStringTest, AppendFormatsAfterTheTextWithinTheDestination)
{
    Guarded<char, 8> fixed;
    cStrCopy(fixed.text, "ab");
    EXPECT_EQ(cStrAppend(fixed.text, "%d", 12345678), fixed.text);
    EXPECT_STREQ(fixed.text, "ab12345");
    EXPECT_EQ(fixed.guard, 'x');

    char buffer[10] = "ab12345";
    // A null format leaves the text alone, unlike in cStrFormat, which empties the buffer.
    cStrAppend(buffer, 10, NoText());
    EXPECT_STREQ(buffer, "ab12345");
    cStrAppend(buffer, 10, "%s", "!");
    EXPECT_STREQ(buffer, "ab12345!");

    char16_t wide[16] = u"Fire ";
    cStrAppend(wide, u"%i%%", 50);
    EXPECT_EQ(std::u16string(wide), u"Fire 50%");
}

TEST(cStringTest, WideFormatTakesWideTextAndCNumbers)
{
    // %s takes 16-bit text just as %ls does. 4000000000 does not fit a signed int and shows that
    // %u is unsigned; 1 shifted by 40 needs the ll length; %hhd keeps the low byte, 300 - 256 =
    // 44. 2.25 lies exactly between 2.2 and 2.3 and goes to the even digit. A null text prints as
    // (null).
    const struct {
        WideResult result;
        const char16_t* expected;
    } cases[] = {
        {FormatWide(u"%s", u"Fire"), u"Fire"},
        {FormatWide(u"%ls|%c|%lc", u"\u00e9t\u00e9", u'\u20ac', u'x'), u"\u00e9t\u00e9|\u20ac|x"},
        {FormatWide(u"%i %d %u", -42, 7, 4000000000u), u"-42 7 4000000000"},
        {FormatWide(u"%.2f", 3.14159), u"3.14"},
        {FormatWide(u"%02i:%02i", 5, 30), u"05:30"},
        {FormatWide(u"%5s|%-3s|%.2s", u"ab", u"c", u"xyz"), u"   ab|c  |xy"},
        {FormatWide(u"%*d|%-*d|%.*f", 4, 7, 3, 8, 1, 2.25), u"   7|8  |2.2"},
        {FormatWide(u"%x %lld %zu %hhd", 255u, 1LL << 40, static_cast<size_t>(3), 300), u"ff 1099511627776 3 44"},
        {FormatWide(u"\u00e9 100%%"), u"\u00e9 100%"},
        {FormatWide(u"[%s]", static_cast<const char16_t*>(nullptr)), u"[(null)]"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.result.text, c.expected);
        EXPECT_EQ(c.result.written, static_cast<int>(std::char_traits<char16_t>::length(c.expected)));
    }
}

TEST(cStringTest, WideFormatFailsOnConversionsItDoesNotTake)
{
    // Starts at 0 so that %n would show if it stored the two characters already produced.
    int count = 0;
    const WideResult cases[] = {
        FormatWide(u"ab%n", &count),
        FormatWide(u"ab%hs", "narrow"),
        FormatWide(u"ab%"),
        FormatWide(u"ab%q"),
        FormatWide(nullptr),
    };
    // Failure discards what was already produced: the ab before the bad conversion must not
    // remain.
    for (const auto& result : cases) {
        EXPECT_EQ(result.written, -1);
        EXPECT_EQ(result.text, u"");
    }
    EXPECT_EQ(count, 0);
}

TEST(cStringTest, CaseFoldingIsAsciiOnly)
{
    // '@' and '[' stand directly beside 'A' and 'Z' in ASCII and catch a range that is one too
    // wide; the byte 0xC9 is beyond ASCII and stays.
    char narrow[] = "AbZ[@\xc9z";
    cStrToLower(narrow);
    EXPECT_STREQ(narrow, "abz[@\xc9z");
    cStrToUpper(narrow);
    EXPECT_STREQ(narrow, "ABZ[@\xc9Z");

    char16_t wide[] = u"\u00c0Bc";
    cStrToLower(wide);
    EXPECT_EQ(std::u16string(wide), u"\u00c0bc");
    cStrToUpper(wide);
    EXPECT_EQ(std::u16string(wide), u"\u00c0BC");

    cStrToLower(static_cast<char*>(nullptr));
    cStrToUpper(static_cast<char16_t*>(nullptr));
}

TEST(cStringTest, AtoIAcceptsOnlyAMinusAndDigits)
{
    // One wrong character makes the whole result 0: 12a does not give 12 as with atoi, and a
    // leading space or plus is refused. Overflow wraps modulo 2 to the 32nd, so 4294967297 becomes
    // 1.
    const struct {
        const char* text;
        int expected;
    } cases[] = {
        {nullptr, 0},
        {"", 0},
        {"-", 0},
        {"-4-2", 0},
        {"-42", -42},
        {"42", 42},
        {"007", 7},
        {"12a", 0},
        {" 1", 0},
        {"+1", 0},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MIN}, // wraps in unsigned 32 bits
        {"4294967297", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cAtoI(c.text), c.expected) << (c.text ? c.text : "null");
        const std::u16string wide = Widen(c.text);
        EXPECT_EQ(cAtoI(c.text ? wide.c_str() : nullptr), c.expected) << (c.text ? c.text : "null");
    }
}

TEST(cStringTest, ItoAWritesTheFullDecimalText)
{
    const struct {
        int value;
        const char* expected;
    } cases[] = {
        {0, "0"},
        {-15, "-15"},
        {7, "7"},
        {INT_MAX, "2147483647"},
        {INT_MIN, "-2147483648"},
    };
    for (const auto& c : cases) {
        // Exactly enough for the longest text: -2147483648 has 11 characters, plus the terminator.
        char narrow[12];
        EXPECT_EQ(cItoA(c.value, narrow), static_cast<int>(std::strlen(c.expected)));
        EXPECT_STREQ(narrow, c.expected);

        char16_t wide[12];
        EXPECT_EQ(cItoA(c.value, wide), static_cast<int>(std::strlen(c.expected)));
        EXPECT_EQ(std::u16string(wide), Widen(c.expected));
    }
}

TEST(cStringTest, AtoFConvertsAndTheWideFormLooksAtMost254Characters)
{
    EXPECT_FLOAT_EQ(cAtoF("2.5"), 2.5f);
    // Text after the number is ignored here, while cAtoI returns 0 for it.
    EXPECT_FLOAT_EQ(cAtoF("-0.125x"), -0.125f);
    EXPECT_FLOAT_EQ(cAtoF(NoText()), 0.0f);
    EXPECT_FLOAT_EQ(cAtoF(u"2.5"), 2.5f);
    EXPECT_FLOAT_EQ(cAtoF(static_cast<const char16_t*>(nullptr)), 0.0f);

    // Zeros then a 5: seen when the 5 is the 254th character, cut off when it is the 255th.
    EXPECT_FLOAT_EQ(cAtoF((std::u16string(253, u'0') + u"5").c_str()), 5.0f);
    EXPECT_FLOAT_EQ(cAtoF((std::u16string(254, u'0') + u"5").c_str()), 0.0f);
}

TEST(cStringTest, WCharToUTF8EncodesWhatFitsAndTerminates)
{
    // The result counts bytes with the terminator, so ab gives 3. A character goes in whole or not
    // at all: U+20AC needs 3 bytes and the terminator, so size 3 yields an empty text and size 4
    // the full one. Surrogates take 3 bytes each, which gives 6 + 1 = 7 for U+1F525 instead of the
    // 5 of standard UTF-8.
    const struct {
        const char16_t* src;
        int size;
        int expected;
        const char* bytes;
    } cases[] = {
        {u"\u00e9", 2, 1, ""},
        {u"\u00e9", 3, 3, "\xc3\xa9"},
        {u"ab", 2, 2, "a"},
        {u"ab", 8, 3, "ab"},
        {u"\u20ac", 3, 1, ""},
        {u"\u20ac", 4, 4, "\xe2\x82\xac"},
        {u"a\u00e9\u20ac", 16, 7, "a\xc3\xa9\xe2\x82\xac"},
        {u"\U0001F525", 16, 7, "\xed\xa0\xbd\xed\xb4\xa5"}, // each surrogate on its own
        {u"", 4, 1, ""},
        {nullptr, 4, 1, ""},
    };
    for (const auto& c : cases) {
        char dst[16];
        std::memset(dst, 'x', sizeof(dst));
        EXPECT_EQ(cWCharToUTF8(dst, c.src, c.size), c.expected) << c.bytes;
        EXPECT_STREQ(dst, c.bytes);
        EXPECT_EQ(dst[c.expected], 'x') << "wrote past what it returned";
    }

    char untouched[4] = {'x'};
    // Without room or without a destination the count is 0, not even 1 for a terminator.
    EXPECT_EQ(cWCharToUTF8(untouched, u"a", 0), 0);
    EXPECT_EQ(untouched[0], 'x');
    EXPECT_EQ(cWCharToUTF8(nullptr, u"a", 4), 0);
}
