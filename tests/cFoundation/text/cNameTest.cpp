/*
 * Checks cName, a 24-byte value made of 20 bytes of text, a 16-bit length and a 16-bit checksum.
 * The rule behind the tests is that equal texts give equal bytes: the text is cut at 19
 * characters, the bytes after it are zero, and length and checksum follow from the text. Many
 * tests therefore compare whole objects with memcmp against a freshly built name. The later tests
 * write names to blocks and streams, damaged and cut ones too, and check that Read restores the
 * same rule.
 */
#include "cFoundation/text/cName.h"

#include "support/DataFileTestSupport.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"
#include "cFoundation/io/cWriteBlock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The checksum's place in the name's 24 bytes, as it is stored.
uint16_t ChecksumOf(const cName& name)
{
    // The checksum is copied out by its byte offset, 20 of text plus 2 of length. memcpy does this
    // without reading the object through a pointer of another type.
    uint16_t checksum = 0;
    std::memcpy(&checksum, reinterpret_cast<const char*>(&name) + 22, sizeof(checksum));
    return checksum;
}

// The checksum as its rule reads, one signed byte at a time over the first `length` bytes.
uint16_t ChecksumByRule(const char* text, int length)
{
    // The sum is kept signed in 32 bits and only its low 16 bits are returned. A single 0xE9 gives
    // -23 * 7 = -161, stored as 65375.
    int32_t sum = 0;
    for (int i = 0; i < length; ++i) {
        sum += static_cast<signed char>(text[i]) * (i % 2 == 0 ? 7 : 3);
    }
    return static_cast<uint16_t>(sum);
}

// A null format is a case under test; clang flags any format that is not a literal.
#pragma GCC diagnostic ignored "-Wformat-security"
const char* NoNameFormat()
{
    return nullptr;
}

} // namespace

TEST(cNameTest, ChecksumWeighsSignedCharactersBySevenAndThree)
{
    const struct {
        const char* text;
        uint16_t expected;
    } cases[] = {
        {"", 0},
        {"AB", 653}, // 65 * 7 + 66 * 3
        {"ABC", 653 + 67 * 7},
        {"\xe9", static_cast<uint16_t>(-23 * 7)}, // 0xE9 counts as -23
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChecksumOf(cName(c.text)), c.expected) << c.text;
    }
}

// Every length, with bytes of either sign at every position: the text is built from words,
// so each word boundary and each byte of a word gets a case.
TEST(cNameTest, ChecksumAgreesWithTheRuleAtEveryLengthAndSign)
{
    // The literal is split because a hex escape takes in every hex digit that follows it: \x01
    // directly before the A would be read as one longer escape, as would \x7e before the 0.
    const char pattern[] = "\x80\x7f\xff\x01" "Az\xe9 ~\xc0\x81\x7e" "0q\xfe\x02\xaa\x55\x9f";
    static_assert(sizeof(pattern) - 1 == cName::kMaxLength);
    const char* const fills[] = {pattern, "abcdefghijklmnopqrs", "\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff"
                                          "\xff\xff\xff\xff\xff\xff\xff\xff\xff"};
    for (const char* fill : fills) {
        for (int length = 0; length <= cName::kMaxLength; ++length) {
            // Copying the first length bytes puts a terminator right behind them, so the
            // constructor sees exactly that prefix. No fill holds a zero byte, so the name's
            // length must equal the loop's.
            const std::string text(fill, static_cast<size_t>(length));
            const cName name(text.c_str());
            EXPECT_EQ(name.GetLength(), length);
            EXPECT_EQ(ChecksumOf(name), ChecksumByRule(text.c_str(), length)) << length;
        }
    }
}

TEST(cNameTest, SetCutsAtNineteenCharactersAndZeroFillsTheRest)
{
    cName name;
    name.Set("%s", "abcdefghijklmnopqrstuvwxy"); // 25 characters
    EXPECT_EQ(name.GetLength(), 19);
    EXPECT_STREQ(name.Get(), "abcdefghijklmnopqrs");

    // Replaces 19 characters with 7, so the bytes from 7 to 18 held letters until now.
    name.Set("%s-%02i", "Fire", 5);
    EXPECT_STREQ(name.Get(), "Fire-05");
    EXPECT_EQ(name.GetLength(), 7);
    // A shorter text must leave no bytes of the longer one behind.
    char text[cName::kTextSize];
    std::memcpy(text, name.Get(), sizeof(text));
    for (int i = name.GetLength(); i < cName::kTextSize; ++i) {
        EXPECT_EQ(text[i], '\0') << i;
    }
    EXPECT_TRUE(name == cName("Fire-05"));

    // A null format gives the empty name, not the text set before.
    name.Set(NoNameFormat());
    EXPECT_TRUE(name.IsEmpty());
    EXPECT_EQ(ChecksumOf(name), 0);
}

TEST(cNameTest, ConstructorTakesTheTextLiterally)
{
    // Used as a format, this text would have its %d replaced. It must come out as it stands, cut
    // after 19 characters, the last of which is a space.
    const cName name("100%d of them, and then some");
    EXPECT_STREQ(name.Get(), "100%d of them, and ");
    EXPECT_EQ(name.GetLength(), 19);
    EXPECT_TRUE(cName(static_cast<const char*>(nullptr)).IsEmpty());
}

TEST(cNameTest, EmptyNameEqualsEmptyAndNullText)
{
    const cName empty;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_TRUE(empty == "");
    // The cast picks the comparison with text; null text counts as empty.
    EXPECT_TRUE(empty == static_cast<const char*>(nullptr));
    EXPECT_TRUE(empty == cName(""));
    EXPECT_FALSE(cName("a") == "");
    EXPECT_FALSE(cName("a") == static_cast<const char*>(nullptr));
    EXPECT_FALSE(empty == "a");
}

TEST(cNameTest, EqualityIsExactAndNotFooledByAnEqualChecksum)
{
    EXPECT_TRUE(cName("Fire") == cName("Fire"));
    EXPECT_TRUE(cName("Fire") == "Fire");
    EXPECT_FALSE(cName("Fire") == "fire");
    EXPECT_FALSE(cName("Fire") == cName("Fir"));

    // "AH" and "DA" have the same length and checksum (671); so do names that differ
    // that way in the last word of text.
    const struct {
        const char* a;
        const char* b;
    } twins[] = {
        {"AH", "DA"},
        {"0123456789abcdefAHx", "0123456789abcdefDAx"},
    };
    // 'A' * 7 + 'H' * 3 is 455 + 216 = 671, and 'D' * 7 + 'A' * 3 is 476 + 195 = 671. In the
    // longer pair the two letters stand at positions 16 and 17, so the even one again weighs 7.
    for (const auto& twin : twins) {
        const cName a(twin.a);
        const cName b(twin.b);
        // Confirms that the pair really shares a checksum; without that, the inequality below
        // would prove nothing about comparing the text.
        ASSERT_EQ(ChecksumOf(a), ChecksumOf(b));
        EXPECT_FALSE(a == b) << twin.a;
        EXPECT_TRUE(a != b) << twin.a;
    }
}

TEST(cNameTest, ToLowerMakesNamesThatDifferInCaseEqual)
{
    cName a("FireTruck_2");
    cName b("fireTRUCK_2");
    EXPECT_FALSE(a == b);
    a.ToLower();
    b.ToLower();
    EXPECT_TRUE(a == b);
    EXPECT_STREQ(a.Get(), "firetruck_2");
    EXPECT_EQ(a.GetLength(), 11);
    // Lowering the letters changes the weighted sum, so ToLower has to renew the checksum as well.
    EXPECT_EQ(ChecksumOf(a), ChecksumOf(cName("firetruck_2")));
}

TEST(cNameTest, SetFromAnotherNameCopiesIt)
{
    const cName source("Hose");
    cName copy("something else");
    copy.Set(source);
    EXPECT_EQ(std::memcmp(&copy, &source, sizeof(cName)), 0);
}

TEST(cNameTest, BlockFormIsCountTextLengthAndChecksum)
{
    const TemporaryDataFolder folder;
    const std::string path = folder.Path("name.dat");
    // "Fire": 70 * 7 + 105 * 3 + 114 * 7 + 101 * 3 = 1906 = 0x0772.
    Bytes text(cName::kTextSize, 0);
    std::memcpy(text.data(), "Fire", 4);
    // The stored form is a 4-byte count of 20, the 20 text bytes, a 2-byte length and the 2-byte
    // checksum, 28 bytes in all. Swapping reverses the bytes within each number and leaves the
    // text alone.
    const struct {
        bool swap;
        Bytes expected;
    } cases[] = {
        {false, Concat({Bytes {20, 0, 0, 0}, text, Bytes {4, 0, 0x72, 0x07}})},
        {true, Concat({Bytes {0, 0, 0, 20}, text, Bytes {0, 4, 0x07, 0x72}})},
    };
    for (const auto& c : cases) {
        const bool previous = cFile::EnableEndianSwap(c.swap);
        const Bytes bytes = WriteDataFile(path, [](cFile& file) {
            cWriteBlock block(file, 1);
            cName("Fire").Write(block);
        });
        // The swap setting belongs to the class and not to one file, so it is put back before
        // anything else reads or writes.
        cFile::EnableEndianSwap(previous);
        EXPECT_EQ(PayloadOfSingleBlock(bytes), c.expected) << c.swap;
    }

    WriteDataFile(path, [](cFile& file) {
        cWriteBlock block(file, 1);
        cName("Engine_07").Write(block);
        cName().Write(block);
    });
    ReadFirstBlock(path, [](cReadBlock& block) {
        // Both names start with text, so Read must replace all of it, for the empty name too.
        cName first("junk");
        cName second("junk");
        first.Read(block);
        second.Read(block);
        EXPECT_TRUE(first == cName("Engine_07"));
        // The address of a temporary cannot be taken directly; the cast to a const reference
        // allows it, and the temporary lives until the comparison is done.
        EXPECT_EQ(std::memcmp(&first, &static_cast<const cName&>(cName("Engine_07")), sizeof(cName)), 0);
        EXPECT_TRUE(second.IsEmpty());
    });
}

TEST(cNameTest, ReadKeepsTheInvariantOfADamagedName)
{
    const TemporaryDataFolder folder;
    const std::string path = folder.Path("damaged.dat");
    // Stored lengths above 19 are cut to 19 and negative ones become 0. The other lengths lie at
    // or beside multiples of 8, with letters behind them that Read must clear.
    const struct {
        short storedLength;
        const char* expected;
    } cases[] = {
        {300, "abcdefghijklmnopqrs"},
        {20, "abcdefghijklmnopqrs"},
        {-5, ""},
        {7, "abcdefg"},
        {8, "abcdefgh"},
        {9, "abcdefghi"},
        {16, "abcdefghijklmnop"},
        {17, "abcdefghijklmnopq"},
    };
    for (const auto& c : cases) {
        // Writes the fields by hand in the order of the block form. The text fills all 20 bytes
        // without a terminator, and the checksum does not belong to it; the name read must still
        // match a freshly built one in every byte.
        WriteDataFile(path, [&](cFile& file) {
            cWriteBlock block(file, 1);
            block.Write(99u); // the count is ignored
            block.WriteRaw(cName::kTextSize, "abcdefghijklmnopqrst"); // no zero fill
            block.Write(c.storedLength);
            block.Write(static_cast<unsigned short>(0xBAD));
        });
        ReadFirstBlock(path, [&](cReadBlock& block) {
            cName name;
            name.Read(block);
            EXPECT_EQ(std::memcmp(&name, &static_cast<const cName&>(cName(c.expected)), sizeof(cName)), 0)
                << c.storedLength;
        });
    }
}

// A block that ends inside a stored name gives zero for the missing bytes: a missing length
// reads as the empty name, a missing checksum is rebuilt, and the block is left at its end.
TEST(cNameTest, ReadOfANameCutByTheBlockEndTakesWhatTheBlockHolds)
{
    const TemporaryDataFolder folder;
    const std::string path = folder.Path("cut.dat");
    // The length begins at byte 24, after 4 of count and 20 of text. Up to 24 stored bytes it is
    // missing, and the name is empty even though text was there; at 25 its low byte, 5, is enough.
    // 26 lacks the checksum and 27 has half of it.
    const struct {
        int storedBytes; // of the 28
        const char* expected;
    } cases[] = {
        {0, ""},
        {14, ""},
        {24, ""},
        {25, "abcde"}, // the length's low byte alone
        {26, "abcde"},
        {27, "abcde"},
    };
    for (const auto& c : cases) {
        WriteDataFile(path, [&](cFile& file) {
            cWriteBlock block(file, 1);
            // Every text byte is 'a' at first and the loop sets the first five to "abcde", so the
            // rest is not zero and has to be cleared by Read.
            Bytes stored = Concat({Bytes {20, 0, 0, 0}, Bytes(cName::kTextSize, 'a'), Bytes {5, 0, 0xAD, 0x0B}});
            for (int i = 0; i < 5; ++i) {
                stored[4 + i] = static_cast<uint8_t>('a' + i);
            }
            block.WriteRaw(c.storedBytes, stored.data());
        });
        ReadFirstBlock(path, [&](cReadBlock& block) {
            cName name("junk");
            name.Read(block);
            EXPECT_EQ(std::memcmp(&name, &static_cast<const cName&>(cName(c.expected)), sizeof(cName)), 0)
                << c.storedBytes;
            EXPECT_EQ(block.GetBytesLeft(), 0u) << c.storedBytes;
        });
    }
}

TEST(cNameTest, ReadFromStreamTakesThePlainTextItsUsersWrite)
{
    uint8_t buffer[128] = {};
    cOutStream out(buffer, sizeof(buffer), false);
    out.Write(cName("Hose").Get());
    // 26 characters, more than a name holds. Read must keep 19 but consume them all, or the marker
    // after them would be read from the wrong place.
    out.Write("AVeryLongNameOfTwentySixCh");
    out.Write(true);

    cInStream in(buffer, sizeof(buffer));
    cName first;
    cName second;
    first.Read(in);
    second.Read(in);
    bool marker = false;
    in.Read(marker);
    EXPECT_EQ(first, cName("Hose"));
    EXPECT_EQ(second, cName("AVeryLongNameOfTwen"));
    EXPECT_EQ(second.GetLength(), 19);
    EXPECT_TRUE(marker);
}
