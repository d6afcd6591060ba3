/*
 * Pins the exact bits and positions that cOutStream produces, so a change of encoding shows up
 * even if a reader were changed in step with it. Tests write through a Writer and compare its
 * bytes directly or through BitsAt, while expected CRC values come from cCRC::Calc over the same
 * buffer. Position, overflow state and CRC progress carry over from one write to the next, so the
 * order of calls within a test matters.
 */
#include "cFoundation/io/cOutStream.h"

#include "cFoundation/io/cCRC.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

// Stream bits [first, first + count) of a buffer as a number, lowest stream bit first.
uint64_t BitsAt(const std::vector<uint8_t>& bytes, int first, int count)
{
    // Stream bit n is bit n % 8 of byte n / 8, so bit 17 is bit 1 of byte 2. The range must lie
    // inside the buffer and span at most 64 bits.
    uint64_t value = 0;
    for (int i = 0; i < count; ++i) {
        const int bit = first + i;
        value |= static_cast<uint64_t>((bytes[bit / 8] >> (bit % 8)) & 1) << i;
    }
    return value;
}

// A writer over its own heap buffer of exactly `size` bytes, so any write past it is caught.
struct Writer {
    explicit Writer(int size, bool crc = false, uint8_t fill = 0)
        : bytes(size, fill)
        , out(bytes.data(), size, crc)
    {
    }
    // Declared before out, because members are built in this order and the stream is given
    // bytes.data(). Resizing the vector later could leave the stream with a stale pointer.
    std::vector<uint8_t> bytes;
    cOutStream out;
};

TEST(cOutStreamTest, ValuesGoOutLowBitFirstFromBitZeroOfEachByte)
{
    Writer w(4);
    w.out.Write(5, 8, false);
    EXPECT_EQ(w.bytes[0], 0x05);
    EXPECT_EQ(w.out.GetCurrentOffset(), 8);
    w.out.Write(true);
    EXPECT_EQ(w.bytes[1], 0x01);

    w.out.Write(0x1AB, 9, false); // spans bytes 1 and 2 from bit 9
    EXPECT_EQ(BitsAt(w.bytes, 9, 9), 0x1ABu);
    w.out.Write(-3, 5, false); // two's complement, low 5 bits
    // The value takes stream bits 18 to 22, and 32 - 3 = 29 is 0x1D.
    EXPECT_EQ(BitsAt(w.bytes, 18, 5), 0x1Du);
    EXPECT_EQ(w.out.GetCurrentOffset(), 23);
    EXPECT_EQ(w.out.NumBytesWritten(), 3);
    EXPECT_EQ(w.out.GetBuffer(), w.bytes.data());
    EXPECT_EQ(w.out.GetBufferSize(), 4);
}

TEST(cOutStreamTest, WritesKeepTheOtherBitsOfTheBytesTheyTouch)
{
    // Starting with all bits set makes stray clearing visible. Seven zero bits from bit 3 clear
    // bits 3 to 7 of byte 0, leaving 0x07, and bits 0 and 1 of byte 1, leaving 0xFC.
    Writer w(2, false, 0xFF);
    w.out.SetCurrentOffset(3);
    w.out.Write(0u, 7, false);
    EXPECT_EQ(w.bytes[0], 0x07);
    EXPECT_EQ(w.bytes[1], 0xFC);

    const uint8_t data[2] = {0x00, 0xF0}; // only the low 10 bits are written
    w.out.SetCurrentOffset(2);
    // Covers stream bits 2 to 11, so byte 0 keeps its two lowest bits and byte 1 loses its low
    // half.
    w.out.WriteBits(data, 10);
    EXPECT_EQ(w.bytes[0], 0x03);
    EXPECT_EQ(w.bytes[1], 0xF0);
}

TEST(cOutStreamTest, CompactIntegersTakeTwoBitsForZeroAndOne)
{
    // Holding each call as a function lets one table cover several overloads, which the argument
    // types inside the lambdas select.
    struct Case {
        std::function<void(cOutStream&)> write;
        int bits;       // bits taken
        uint64_t value; // those bits
    };
    // A first bit of 1 marks the short form, whose second bit is the value: 1 gives 0x3 and 0
    // gives 0x1. Other values follow a 0 bit in full, so 2 in 16 bits takes 17 bits and reads as 2
    // << 1.
    const Case cases[] = {
        {[](cOutStream& o) { o.Write(1, 16, true); }, 2, 0x3},
        {[](cOutStream& o) { o.Write(0, 16, true); }, 2, 0x1},
        {[](cOutStream& o) { o.Write(2, 16, true); }, 17, 2u << 1},
        {[](cOutStream& o) { o.Write(1, 2, true); }, 2, 0x1}, // under 3 bits: no flag
        {[](cOutStream& o) { o.Write(1, 16, false); }, 16, 0x1},
        {[](cOutStream& o) { o.Write(0xFFFFFFFFu, 32, true); }, 33, 0xFFFFFFFFull << 1},
        {[](cOutStream& o) { o.Write(static_cast<char>(-1), 8, true); }, 9, 0xFFu << 1},
        {[](cOutStream& o) { o.Write(static_cast<unsigned char>(1), 8, true); }, 2, 0x3},
        {[](cOutStream& o) { o.Write(static_cast<short>(-2), 12, true); }, 13, 0xFFEu << 1},
        {[](cOutStream& o) { o.Write(static_cast<unsigned short>(0), 12, true); }, 2, 0x1},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        Writer w(8);
        cases[i].write(w.out);
        EXPECT_EQ(w.out.GetCurrentOffset(), cases[i].bits) << "case " << i;
        EXPECT_EQ(BitsAt(w.bytes, 0, cases[i].bits), cases[i].value) << "case " << i;
    }
}

TEST(cOutStreamTest, FixedPointRoundsHalfAwayFromZeroAndCutsToItsBits)
{
    struct Case {
        float value;
        int intBits, fracBits;
        bool compact;
        int bits;
        uint64_t pattern;
    };
    // With 8 fraction bits the value is scaled by 256 first. -1.5 rounds to -2, which is 512 - 2 =
    // 0x1FE in 9 bits. The short forms are the reverse of the integer ones: here the second bit is
    // 1 for zero and 0 for one.
    const Case cases[] = {
        {0.5f, 1, 8, true, 10, 128u << 1},   // flag 0, then q = 128
        {1.0f, 1, 8, true, 2, 0x1},          // bits 1, 0
        {0.0f, 1, 8, true, 2, 0x3},          // bits 1, 1
        {1.0f, 1, 8, false, 9, 256},         // 256 in 9 bits
        {1.5f / 256, 1, 8, false, 9, 2},     // 1.5 rounds up
        {-1.5f / 256, 1, 8, false, 9, 0x1FE}, // -1.5 rounds to -2
        {-1.0f, 1, 8, false, 9, 0x100},
        {3.0f, 1, 8, false, 9, 0x100},       // 768 cut to its low 9 bits
        {0.4f / 256, 1, 8, true, 2, 0x3},    // rounds to 0
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        Writer w(8);
        w.out.Write(c.value, c.intBits, c.fracBits, c.compact);
        EXPECT_EQ(w.out.GetCurrentOffset(), c.bits) << "case " << i;
        EXPECT_EQ(BitsAt(w.bytes, 0, c.bits), c.pattern) << "case " << i;
    }
}

TEST(cOutStreamTest, RawFloatsUseTheirBitsOrTwoBitsForZeroAndOne)
{
    // Raw floats use the same short forms as integers, unlike the fixed-point ones. The four
    // writes take 2 + 2 + 33 + 32 = 69 bits.
    Writer w(16);
    w.out.Write(1.0f, true);
    EXPECT_EQ(BitsAt(w.bytes, 0, 2), 0x3u);
    w.out.Write(0.0f, true);
    EXPECT_EQ(BitsAt(w.bytes, 2, 2), 0x1u);
    w.out.Write(0.5f, true);
    // 0x3F000000 is the IEEE 754 pattern of 0.5, shifted by one for the 0 flag in front.
    EXPECT_EQ(BitsAt(w.bytes, 4, 33), 0x3F000000ull << 1);
    w.out.Write(1.0f, false);
    EXPECT_EQ(BitsAt(w.bytes, 37, 32), 0x3F800000u);
    EXPECT_EQ(w.out.GetCurrentOffset(), 69);
}

TEST(cOutStreamTest, TextIsACompactLengthThenItsCharacters)
{
    Writer w(16);
    w.out.Write("ab");
    EXPECT_EQ(w.out.GetCurrentOffset(), 1 + 16 + 16);
    EXPECT_EQ(BitsAt(w.bytes, 0, 17), 2u << 1);
    EXPECT_EQ(BitsAt(w.bytes, 17, 8), static_cast<uint64_t>('a'));
    EXPECT_EQ(BitsAt(w.bytes, 25, 8), static_cast<uint64_t>('b'));

    Writer wide(16);
    wide.out.Write(u"\u00E9");
    // A length of 1 fits the two-bit short form, so the character already starts at bit 2.
    EXPECT_EQ(wide.out.GetCurrentOffset(), 2 + 16);
    EXPECT_EQ(BitsAt(wide.bytes, 2, 16), 0xE9u);

    Writer none(1);
    // A null pointer goes out as a text of length 0, so no character follows.
    none.out.Write(static_cast<const char*>(nullptr));
    EXPECT_EQ(none.out.GetCurrentOffset(), 2);
    EXPECT_EQ(BitsAt(none.bytes, 0, 2), 0x1u);
}

TEST(cOutStreamTest, TextLengthIsTakenModulo65536AndOnlyThatManyCharactersFollow)
{
    // 65537 modulo 65536 is 1, so the length takes two bits and one character of 8 bits follows.
    // Sending more would put a reader, which trusts the length, out of step.
    const std::string text(65536 + 1, 'x');
    Writer w(16);
    w.out.Write(text.c_str());
    EXPECT_EQ(w.out.GetCurrentOffset(), 2 + 8);
    EXPECT_FALSE(w.out.HasBufferOverflowed());
}

TEST(cOutStreamTest, OverflowStoresNothingMoreButKeepsCounting)
{
    Writer w(3, false, 0xEE);
    // The low 16 bits give 0x45 and 0x23. The last four bits, value 1, go into the low half of the
    // third byte, whose high half keeps the E of the fill.
    w.out.Write(0x12345, 20, false);
    EXPECT_FALSE(w.out.HasBufferOverflowed());
    w.out.Write(0x3FF, 10, false); // 30 bits need 4 bytes
    EXPECT_TRUE(w.out.HasBufferOverflowed());
    EXPECT_EQ(w.out.GetCurrentOffset(), 30);
    EXPECT_EQ(w.out.NumBytesWritten(), 4);
    // None of the ten bits was stored, not even the four that had room. The reader differs here:
    // it delivers the bits that exist.
    EXPECT_EQ(w.bytes, (std::vector<uint8_t> {0x45, 0x23, 0xE1}));

    w.out.SetCurrentOffset(0); // fits again, but an overflowed stream never stores
    w.out.Write(0u, 8, false);
    EXPECT_EQ(w.bytes[0], 0x45);
    EXPECT_TRUE(w.out.HasBufferOverflowed());

    // Raw bytes count too, so the position still measures the whole message.
    w.out.SetCurrentOffset(30);
    const uint8_t raw[5] = {};
    w.out.WriteRaw(5, raw);
    // From bit 30 the raw bytes align to bit 32 and add 40 bits.
    EXPECT_EQ(w.out.GetCurrentOffset(), 32 + 40);
}

TEST(cOutStreamTest, MeasuresAMessageWithoutABuffer)
{
    // With a size of 0 the first bit already overflows, and from then on the stream only counts.
    // The CRC stays 0 because no stored bits exist to cover.
    cOutStream measure(nullptr, 0, true);
    measure.Write(true);
    measure.Write(7, 12, true);
    measure.Write("abc");
    EXPECT_TRUE(measure.HasBufferOverflowed());
    EXPECT_EQ(measure.GetCurrentOffset(), 1 + 13 + 17 + 24);
    EXPECT_EQ(measure.GetCRC(), 0u);
}

TEST(cOutStreamTest, RawBytesStartAtTheNextWholeByte)
{
    Writer w(4, false, 0xFF);
    // Clears bit 0 alone. The raw copy begins at bit 8 and leaves bits 1 to 7 as they were, hence
    // 0xFE.
    w.out.Write(false);
    const uint8_t raw[2] = {0x12, 0x34};
    w.out.WriteRaw(2, raw);
    EXPECT_EQ(w.out.GetCurrentOffset(), 24);
    EXPECT_EQ(w.bytes, (std::vector<uint8_t> {0xFE, 0x12, 0x34, 0xFF}));
}

TEST(cOutStreamTest, ValidateWriteReservesBitsAndReportsOverflow)
{
    Writer w(2);
    EXPECT_TRUE(w.out.ValidateWrite(16));
    EXPECT_EQ(w.out.GetCurrentOffset(), 16);
    // A refused reservation still moves the position, from 16 to 17.
    EXPECT_FALSE(w.out.ValidateWrite(1));
    EXPECT_TRUE(w.out.HasBufferOverflowed());
    EXPECT_EQ(w.out.GetCurrentOffset(), 17);
}

TEST(cOutStreamTest, StreamCRCCoversTheBitsWrittenWhileEnabledCutWhereItIsBroughtUpToDate)
{
    Writer w(16, true);
    w.out.Write(0x5A5, 13, false);
    // GetCRC folds in the bits written since it was last brought up to date, with the earlier
    // result as the start value. Calling it at bit 13 therefore makes a cut there that later
    // results depend on.
    const unsigned int first = w.out.GetCRC();
    EXPECT_EQ(first, cCRC::Calc(w.bytes.data(), 0, 13, 0));
    EXPECT_EQ(w.out.GetCRC(), first); // nothing new written

    w.out.Write(0x7FF, 11, false);
    const unsigned int cut = w.out.GetCRC();
    EXPECT_EQ(cut, cCRC::Calc(w.bytes.data(), 13, 24, first));
    EXPECT_NE(cut, cCRC::Calc(w.bytes.data(), 0, 24, 0)); // the cut changes the value

    // Bits written while paused are not covered; enabling resumes from the position.
    EXPECT_TRUE(w.out.PauseCRC());
    w.out.Write(0xAB, 8, false);
    EXPECT_EQ(w.out.GetCRC(), cut);
    // The return value tells whether the CRC was enabled before the call: true the first time,
    // false now.
    EXPECT_FALSE(w.out.PauseCRC());
    w.out.EnableCRC(true);
    w.out.Write(0x3, 3, false);
    // Bits 24 to 31 were written during the pause, so the new range starts at 32.
    EXPECT_EQ(w.out.GetCRC(), cCRC::Calc(w.bytes.data(), 32, 35, cut));

    w.out.ResetCRC();
    w.out.Write(true);
    // The reset also moves the start of the range to bit 35, so earlier bits are not covered
    // again.
    EXPECT_EQ(w.out.GetCRC(), cCRC::Calc(w.bytes.data(), 35, 36, 0));
}

TEST(cOutStreamTest, SetCurrentOffsetBringsTheCRCUpToDateAndRestartsIt)
{
    Writer w(16, true);
    w.out.Write(0x1234, 16, false);
    w.out.SetCurrentOffset(4);
    // Has to be computed before the next write. Calc reads the live buffer, and that write changes
    // bits 4 to 7, which the stream has already covered with their old values.
    const unsigned int upToDate = cCRC::Calc(w.bytes.data(), 0, 16, 0);
    w.out.Write(0x9, 4, false); // overwrites bits 4..7
    EXPECT_EQ(w.out.GetCRC(), cCRC::Calc(w.bytes.data(), 4, 8, upToDate));
}

TEST(cOutStreamTest, StreamCRCNeverReadsPastTheBufferAfterAnOverflow)
{
    Writer w(2, true);
    w.out.Write(0x3FF, 10, false);
    w.out.Write(0xFFFFFFFFu, 32, false);
    EXPECT_TRUE(w.out.HasBufferOverflowed());
    // The position is 42, but the range ends with the buffer at bit 16. Bits 10 to 15 are still
    // zero, since the second write was not stored.
    EXPECT_EQ(w.out.GetCRC(), cCRC::Calc(w.bytes.data(), 0, 16, 0));
    w.out.Write(0u, 32, false);
    EXPECT_EQ(w.out.GetCRC(), cCRC::Calc(w.bytes.data(), 0, 16, 0));
}

TEST(cOutStreamTest, IsZeroAndIsOneTruncateWhereTheWriterRounds)
{
    // Scaled by 256, 0.9 and -0.9 truncate to 0, 256.9 truncates to 256, which is one, and 255.9
    // to 255, which is not.
    EXPECT_TRUE(cOutStream::IsZero(0.9f / 256, 8));
    EXPECT_TRUE(cOutStream::IsZero(-0.9f / 256, 8));
    EXPECT_FALSE(cOutStream::IsZero(1.0f / 256, 8));
    EXPECT_TRUE(cOutStream::IsOne(1.0f, 8));
    EXPECT_TRUE(cOutStream::IsOne(256.9f / 256, 8));
    EXPECT_FALSE(cOutStream::IsOne(255.9f / 256, 8));

    // 0.9 / 256 passes IsZero, yet the writer rounds it to q = 1 and sends it in full.
    Writer w(4);
    w.out.Write(0.9f / 256, 1, 8, true);
    EXPECT_EQ(w.out.GetCurrentOffset(), 10);
}

TEST(cOutStreamTest, FloatsFarOutOfRangeConvertWithoutOverflow)
{
    Writer w(16);
    w.out.Write(1.0e30f, 16, 8, false);
    w.out.Write(-1.0e30f, 16, 8, false);
    // Each value takes 24 bits, so the NaN lies in bits 48 to 71 and has to come out as zero. In
    // C++ a direct conversion of NaN or 1.0e30 to int is undefined.
    w.out.Write(std::numeric_limits<float>::quiet_NaN(), 16, 8, false);
    EXPECT_EQ(BitsAt(w.bytes, 48, 24), 0u);
    EXPECT_FALSE(cOutStream::IsZero(std::numeric_limits<float>::infinity(), 8));
}

} // namespace
