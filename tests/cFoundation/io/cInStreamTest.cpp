/*
 * Round-trips values through cOutStream and cInStream to pin down what the reader returns, how far
 * it moves and how it behaves at the end of its data. Message produces a byte vector, Reader wraps
 * it, and a test then reads in the order of writing. The stream stores no field widths, so both
 * sides must pass the same bit counts and compact flag. Some tests use hand-made bytes to place
 * the reader exactly at or past the end, and the overflow fixture counts logged warnings
 * meanwhile.
 */
#include "cFoundation/io/cInStream.h"

#include "cFoundation/system/cLog.h"
#include "cFoundation/io/cOutStream.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Writes a message with `write` into a buffer of 512 bytes and hands back exactly the bytes
// written, so a reader that runs past them is caught.
template <typename Write>
std::vector<uint8_t> Message(Write&& write)
{
    std::vector<uint8_t> buffer(512, 0);
    cOutStream out(buffer.data(), static_cast<int>(buffer.size()), false);
    write(out);
    EXPECT_FALSE(out.HasBufferOverflowed());
    // A started byte counts as a whole one, so a 17-bit message keeps 3 bytes, and its 7 unused
    // bits are still zero from the fill.
    buffer.resize(static_cast<size_t>(out.NumBytesWritten()));
    return buffer;
}

cInStream Reader(const std::vector<uint8_t>& bytes)
{
    // The stream works on the vector's own memory, so the vector must outlive it and must not be
    // resized.
    return cInStream(bytes.data(), static_cast<int>(bytes.size()));
}

TEST(cInStreamTest, IntegersComeBackSignExtendedOnlyForTheSignedForms)
{
    // Both readers get the same bits and differ only in how they take them. For -3 in 5 bits the
    // pattern is 32 - 3 = 29, binary 11101, and its set top bit makes the signed reader extend it
    // back to -3.
    struct Case {
        int value;
        int bits;
        bool compact;
        int asSigned;
        unsigned int asUnsigned;
    };
    const Case cases[] = {
        {-3, 5, false, -3, 29},
        {-3, 5, true, -3, 29},
        {0, 16, true, 0, 0},
        {1, 16, true, 1, 1},
        {2, 16, true, 2, 2},
        {1, 2, true, 1, 1},
        {-1, 2, true, -1, 3},
        {-1, 32, true, -1, 0xFFFFFFFFu},
        {0x7FFFFFFF, 32, false, 0x7FFFFFFF, 0x7FFFFFFFu},
        {0, 0, false, 0, 0},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const std::vector<uint8_t> bytes = Message([&](cOutStream& out) {
            out.Write(true); // puts the value off a byte boundary
            // Written twice because a read uses up its bits: the first copy is for the signed
            // reader, the second for the unsigned one.
            out.Write(c.value, c.bits, c.compact);
            out.Write(c.value, c.bits, c.compact);
        });
        cInStream in = Reader(bytes);
        bool marker = false;
        int asSigned = 0;
        unsigned int asUnsigned = 0;
        in.Read(marker);
        in.Read(asSigned, c.bits, c.compact);
        in.Read(asUnsigned, c.bits, c.compact);
        EXPECT_TRUE(marker);
        EXPECT_EQ(asSigned, c.asSigned) << "case " << i;
        EXPECT_EQ(asUnsigned, c.asUnsigned) << "case " << i;
        EXPECT_FALSE(in.HasBufferOverflowed()) << "case " << i;
    }
}

TEST(cInStreamTest, NarrowFormsRoundTripAndNarrowWhatTheyRead)
{
    const std::vector<uint8_t> bytes = Message([](cOutStream& out) {
        out.Write(static_cast<char>(-100), 8, true);
        out.Write(static_cast<unsigned char>(200), 8, true);
        out.Write(static_cast<short>(-30000), 16, true);
        out.Write(static_cast<unsigned short>(60000), 16, true);
        // Nine set bits are more than a char holds. They are stored twice, once for each narrowing
        // read at the end.
        out.Write(0x1FF, 9, false);
        out.Write(0x1FF, 9, false);
    });
    cInStream in = Reader(bytes);
    char c = 0;
    unsigned char uc = 0;
    short s = 0;
    unsigned short us = 0;
    in.Read(c, 8, true);
    in.Read(uc, 8, true);
    in.Read(s, 16, true);
    in.Read(us, 16, true);
    EXPECT_EQ(c, -100);
    EXPECT_EQ(uc, 200);
    EXPECT_EQ(s, -30000);
    EXPECT_EQ(us, 60000);
    // 9 bits into 8: the signed reader extends the sign first, then both keep the low byte.
    in.Read(c, 9, false);
    in.Read(uc, 9, false);
    EXPECT_EQ(c, -1);
    EXPECT_EQ(uc, 0xFF);
}

TEST(cInStreamTest, FixedPointFloatsRoundTripInStepsOfTheirFraction)
{
    // With 8 fraction bits a value travels as q = value * 256, rounded. 0.99609375 is 255 / 256
    // and -0.00390625 is -1 / 256, so both return exactly, while 0.3 gives 76.8 and comes back as
    // 77 / 256.
    const float values[] = {0.5f, 0.0f, -1.0f, 0.99609375f, -0.00390625f, 0.3f, 1.0f};
    for (bool compact : {false, true}) {
        // 1.0 needs the compact form: in 1 + 8 bits its q = 256 comes back as -256.
        const float expected[] = {0.5f, 0.0f, -1.0f, 0.99609375f, -0.00390625f, 77.0f / 256, compact ? 1.0f : -1.0f};
        const std::vector<uint8_t> bytes = Message([&](cOutStream& out) { out.Write(7, values, 1, 8, compact); });
        cInStream in = Reader(bytes);
        float read[7] = {};
        in.Read(7, read, 1, 8, compact);
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(read[i], expected[i]) << "value " << i << (compact ? " compact" : "");
        }
        EXPECT_EQ(in.NumBytesRead(), static_cast<int>(bytes.size()));
    }

    // Wider forms: 14 integer and 10 fraction bits.
    const std::vector<uint8_t> wide = Message([](cOutStream& out) { out.Write(-1234.5f, 14, 10, true); });
    // -1234.5 * 1024 is -1264128, which fits 24 signed bits and divides back exactly, so the
    // comparison needs no tolerance.
    cInStream in = Reader(wide);
    float value = 0;
    in.Read(value, 14, 10, true);
    EXPECT_EQ(value, -1234.5f);
}

TEST(cInStreamTest, RawFloatsRoundTripBitForBit)
{
    const float values[] = {1.0f, 0.0f, 0.25f, -7.5e-12f, std::nanf("")};
    for (bool compact : {false, true}) {
        const std::vector<uint8_t> bytes = Message([&](cOutStream& out) { out.Write(5, values, compact); });
        cInStream in = Reader(bytes);
        float read[5] = {};
        in.Read(5, read, compact);
        // Stops before the last value, because a NaN never compares equal, not even to itself.
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(read[i], values[i]);
        }
        EXPECT_TRUE(std::isnan(read[4]));
        EXPECT_EQ(in.NumBytesRead(), static_cast<int>(bytes.size()));
    }
}

TEST(cInStreamTest, TextIsCutToMaxButTheWholeTextIsPassed)
{
    const std::string longText(300, 'q');
    const std::vector<uint8_t> bytes = Message([&](cOutStream& out) {
        out.Write(longText.c_str());
        out.Write(0x2A, 8, false);
        out.Write(u"h\u00E9llo");
        out.Write("xyz");
    });
    cInStream in = Reader(bytes);

    char text[256];
    // Stores 255 characters and a terminator but moves past all 300. Stopping after 255 would make
    // the next read return text bits instead of 0x2A.
    in.Read(text, 256);
    EXPECT_EQ(std::string(text), std::string(255, 'q'));
    int after = 0;
    in.Read(after, 8, false);
    EXPECT_EQ(after, 0x2A);

    // Room for two of the five stored characters and the terminator.
    char16_t wide[3];
    in.Read(wide, 3);
    EXPECT_EQ(std::u16string(wide), u"h\u00E9");

    in.Read(static_cast<char*>(nullptr), 0); // skips the text
    EXPECT_EQ(in.NumBytesRead(), static_cast<int>(bytes.size()));
    EXPECT_FALSE(in.HasBufferOverflowed());
}

TEST(cInStreamTest, TextWithNoRoomStoresNothing)
{
    const std::vector<uint8_t> bytes = Message([](cOutStream& out) { out.Write("abc"); });
    cInStream in = Reader(bytes);
    char text[1] = {'!'};
    in.Read(text, 0);
    EXPECT_EQ(text[0], '!');
    // The position passes the flag, the 16-bit length and three characters, although a capacity of
    // 0 leaves no room even for a terminator.
    EXPECT_EQ(in.GetCurrentOffset(), 1 + 16 + 24);
}

TEST(cInStreamTest, RawBytesStartAtTheNextWholeByte)
{
    const uint8_t raw[3] = {0x11, 0x22, 0x33};
    const std::vector<uint8_t> bytes = Message([&](cOutStream& out) {
        out.Write(true);
        out.WriteRaw(3, raw);
        out.Write(false);
    });
    // One bit, padding up to bit 8, 24 raw bits and a last bit end at bit 33, hence five bytes.
    ASSERT_EQ(bytes.size(), 5u);
    cInStream in = Reader(bytes);
    bool first = false;
    in.Read(first);
    uint8_t read[3] = {};
    in.ReadRaw(3, read);
    EXPECT_EQ(in.GetCurrentOffset(), 32);
    EXPECT_EQ(std::vector<uint8_t>(read, read + 3), std::vector<uint8_t>(raw, raw + 3));
}

TEST(cInStreamTest, PositionCanBeSetAndSkippedToTheEnd)
{
    const std::vector<uint8_t> bytes = {0x0F, 0xF0};
    cInStream in = Reader(bytes);
    EXPECT_EQ(in.GetBuffer(), bytes.data());
    in.SetCurrentOffset(4);
    unsigned int value = 0;
    // Bits 4 to 11 are the high half of 0x0F and the low half of 0xF0, both zero. The read ends at
    // bit 12, which counts as two bytes.
    in.Read(value, 8, false);
    EXPECT_EQ(value, 0x00u);
    EXPECT_EQ(in.NumBytesRead(), 2);
    in.SetCurrentOffset(3);
    EXPECT_EQ(in.NumBytesRead(), 1);
    in.SkipToEnd();
    EXPECT_EQ(in.GetCurrentOffset(), 16);
    EXPECT_FALSE(in.HasBufferOverflowed());
}

// A short or hostile message must not make the reader leave its buffer.
class cInStreamOverflowTest : public testing::Test {
protected:
    // The user pointer is the one given to cLogSetCallback, so this static function can reach the
    // counter of the running fixture.
    static void Count(void* user, cLogType kind, const char*)
    {
        if (kind == cLogType_Warning) {
            ++*static_cast<int*>(user);
        }
    }
    void SetUp() override { m_previous = cLogSetCallback(Count, &m_warnings); }
    // The callback holds a pointer into this fixture, so it has to be replaced before the fixture
    // is destroyed.
    void TearDown() override { cLogSetCallback(m_previous, nullptr); }

    int m_warnings = 0;
    cLogCallback m_previous = nullptr;
};

TEST_F(cInStreamOverflowTest, ReadingPastTheEndGivesZeroesAndIsReported)
{
    const std::vector<uint8_t> bytes = {0xFF};
    cInStream in = Reader(bytes);
    unsigned int value = 0;
    in.Read(value, 8, false);
    EXPECT_FALSE(in.HasBufferOverflowed()); // reading up to the end is fine

    in.SetCurrentOffset(4);
    in.Read(value, 12, false);
    EXPECT_EQ(value, 0x00Fu); // the four bits that exist, zeroes beyond
    EXPECT_TRUE(in.HasBufferOverflowed());
    // The position moves by the full width asked for, 4 + 12, although the data ends at bit 8.
    EXPECT_EQ(in.GetCurrentOffset(), 16);

    in.SetCurrentOffset(0); // the report stays
    in.Read(value, 8, false);
    EXPECT_EQ(value, 0xFFu);
    EXPECT_TRUE(in.HasBufferOverflowed());
    EXPECT_EQ(m_warnings, 1);
}

TEST_F(cInStreamOverflowTest, EveryFormStopsAtTheEnd)
{
    // A length of 60000 characters with no characters behind it.
    const std::vector<uint8_t> bytes = Message([](cOutStream& out) { out.Write(60000u, 16, true); });
    cInStream in = Reader(bytes);
    // The '!' makes a reader that stores nothing fail the all-zero comparison.
    char text[8] = {'!'};
    in.Read(text, 8);
    EXPECT_EQ(std::string(text, 8), std::string(8, '\0'));
    EXPECT_TRUE(in.HasBufferOverflowed());
    EXPECT_EQ(in.GetCurrentOffset(), 17 + 60000 * 8);

    uint8_t raw[4] = {1, 2, 3, 4};
    const std::vector<uint8_t> twoBytes = {0xAA, 0xBB};
    cInStream shortRaw = Reader(twoBytes);
    shortRaw.ReadRaw(4, raw);
    EXPECT_EQ(std::vector<uint8_t>(raw, raw + 4), (std::vector<uint8_t> {0xAA, 0xBB, 0, 0}));
    EXPECT_TRUE(shortRaw.HasBufferOverflowed());

    // Offsets an int can name stay safe to read from, however far past the end.
    for (const int offset : {INT_MAX, INT_MAX - 7, INT_MAX - 40}) {
        cInStream far = Reader(twoBytes);
        // The position stops at INT_MAX instead of wrapping. From INT_MAX - 40, the 32-bit read
        // reaches INT_MAX - 8, aligning for the raw bytes gives INT_MAX - 7, and 32 more bits
        // would no longer fit an int.
        far.SetCurrentOffset(offset);
        unsigned int word = 1;
        far.Read(word, 32, false);
        EXPECT_EQ(word, 0u) << offset;
        far.ReadRaw(4, raw);
        EXPECT_EQ(std::vector<uint8_t>(raw, raw + 4), std::vector<uint8_t>(4, 0)) << offset;
        EXPECT_TRUE(far.HasBufferOverflowed()) << offset;
        EXPECT_EQ(far.GetCurrentOffset(), INT_MAX) << offset;
        // INT_MAX is 8 * 268435455 + 7, so the started byte rounds the count up to 268435456.
        // Adding 7 to the offset as an int before dividing would overflow.
        EXPECT_GT(far.NumBytesRead(), INT_MAX / 8) << offset;
    }

    cInStream empty(nullptr, 0);
    float value = 5.0f;
    // The flag bit reads as 0, which selects the full form, and its bits are zero too, so q = 0
    // replaces the 5.0.
    empty.Read(value, 1, 8, true);
    EXPECT_EQ(value, 0.0f);
    empty.Read(value, false);
    EXPECT_EQ(value, 0.0f);
    EXPECT_TRUE(empty.HasBufferOverflowed());
}

} // namespace
