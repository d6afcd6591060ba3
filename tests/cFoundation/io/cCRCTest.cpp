#include "cFoundation/io/cCRC.h"

#include "cFoundation/system/cGUID.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// The definition, one bit at a time, with no table: what every fast path must equal.
uint32_t BitwiseRegister(uint32_t reg, const uint8_t* bytes, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        reg ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit) {
            reg = (reg & 1u) != 0 ? (reg >> 1) ^ 0xEDB88320u : reg >> 1;
        }
    }
    return reg;
}

uint32_t BitwiseCRC(const void* data, size_t count, uint32_t seed)
{
    return ~BitwiseRegister(seed, static_cast<const uint8_t*>(data), count);
}

unsigned int Value(const cCRC& crc)
{
    return static_cast<unsigned int>(crc);
}

std::vector<uint8_t> PseudoRandomBytes(size_t count)
{
    std::vector<uint8_t> bytes(count);
    uint32_t state = 12345u;
    for (uint8_t& byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<uint8_t>(state >> 16);
    }
    return bytes;
}

TEST(cCRCTest, ByteFormGivesTheStandardCRC32)
{
    EXPECT_EQ(cCRC::Calc("abc", 3, 0xFFFFFFFFu), 0x352441C2u);
    EXPECT_EQ(cCRC::Calc("123456789", 9, 0xFFFFFFFFu), 0xCBF43926u);
    EXPECT_EQ(cCRC::Calc("", 0, 0x12345678u), ~0x12345678u);
    EXPECT_EQ(cCRC::Calc(nullptr, 0, 0xFFFFFFFFu), 0u);
    // One step over byte 1 from an empty register is table entry 1.
    EXPECT_EQ(~cCRC::Calc("\x01", 1, 0), 0x77073096u);
}

const cCRC::Method kMethods[] = {cCRC::kTable, cCRC::kCarrylessFold, cCRC::kWideCarrylessFold};

TEST(cCRCTest, EveryMethodEqualsTheBitwiseDefinitionAtEveryLengthAndAlignment)
{
    const std::vector<uint8_t> bytes = PseudoRandomBytes(100000 + 16);
    // Around the folds' edges: one 16-byte accumulator, the first block of the narrow fold
    // (128 bytes) and of the wide one (256), and long runs with a tail.
    const size_t edges[] = {0, 1, 15, 16, 17, 31, 32, 48, 63, 64, 65, 79, 80, 127, 128, 129, 255, 256, 257,
        511, 512, 512 + 15, 1024 + 16, 4096 + 3, 4095, 4096, 4097, 65536 + 5, 100000};
    for (const cCRC::Method method : kMethods) {
        if (!cCRC::IsAvailable(method)) {
            continue; // it falls back to a narrower method, which is checked on its own
        }
        for (uint32_t seed : {0xFFFFFFFFu, 0u, 0xA5A5F00Fu}) {
            for (size_t offset = 0; offset < 16; ++offset) {
                auto check = [&](size_t length) {
                    ASSERT_EQ(cCRC::Calc(bytes.data() + offset, static_cast<int>(length), seed, method),
                        BitwiseCRC(bytes.data() + offset, length, seed))
                        << "method " << method << " offset " << offset << " length " << length;
                };
                for (size_t length = 0; length <= 400; ++length) {
                    check(length);
                }
                for (size_t length : edges) {
                    check(length);
                }
            }
        }
    }
    EXPECT_TRUE(cCRC::IsAvailable(cCRC::kTable));
    // The default method is one of them.
    EXPECT_EQ(cCRC::Calc(bytes.data() + 3, 4096 + 3, 0xFFFFFFFFu), BitwiseCRC(bytes.data() + 3, 4096 + 3, 0xFFFFFFFFu));
}

TEST(cCRCTest, MethodsChainAlikeAcrossPiecesOfEveryLength)
{
    // Each piece continues from the previous result as it stands, so a fold that left its
    // register in another form would show at the next piece.
    const std::vector<uint8_t> bytes = PseudoRandomBytes(8192);
    const size_t pieces[] = {65, 1, 4096 + 3, 15, 64, 16, 63, 0, 200, 257, 128};
    for (const cCRC::Method method : kMethods) {
        uint32_t ours = 0xFFFFFFFFu;
        uint32_t reference = 0xFFFFFFFFu;
        size_t at = 1; // an odd start
        for (const size_t piece : pieces) {
            ours = cCRC::Calc(bytes.data() + at, static_cast<int>(piece), ours, method);
            reference = BitwiseCRC(bytes.data() + at, piece, reference);
            ASSERT_EQ(ours, reference) << "method " << method << " piece at " << at;
            at += piece;
        }
    }
}

TEST(cCRCTest, EachMemberCalcContinuesFromTheStoredValueAndComplements)
{
    cCRC chained;
    chained.Calc('a');
    chained.Calc('b');
    chained.Calc('c');
    const unsigned int afterA = cCRC::Calc("a", 1, 0xFFFFFFFFu);
    const unsigned int afterB = cCRC::Calc("b", 1, afterA);
    EXPECT_EQ(Value(chained), cCRC::Calc("c", 1, afterB));
    EXPECT_NE(Value(chained), 0x352441C2u);

    cCRC seeded(0x1234u);
    seeded.Calc(static_cast<char>(0x80));
    EXPECT_EQ(Value(seeded), cCRC::Calc("\x80", 1, 0x1234u));
}

TEST(cCRCTest, MemberFormsFeedTheirBytesLeastSignificantFirst)
{
    struct Case {
        const char* name;
        void (*feed)(cCRC&);
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"short", [](cCRC& c) { c.Calc(static_cast<short>(0x0201)); }, {0x01, 0x02}},
        {"negative short", [](cCRC& c) { c.Calc(static_cast<short>(-2)); }, {0xFE, 0xFF}},
        {"int", [](cCRC& c) { c.Calc(0x04030201); }, {0x01, 0x02, 0x03, 0x04}},
        {"guid", [](cCRC& c) { c.Calc(cGUID(0x04030201u, 0x08070605u)); }, {1, 2, 3, 4, 5, 6, 7, 8}},
        // 1.5 × 2^8 = 384; -1.7 × 2^0 cuts toward zero to -1.
        {"fixed float", [](cCRC& c) { c.Calc(1.5f, 8); }, {0x80, 0x01, 0x00, 0x00}},
        {"negative fixed float", [](cCRC& c) { c.Calc(-1.7f, 0); }, {0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const Case& test : cases) {
        cCRC crc;
        test.feed(crc);
        EXPECT_EQ(Value(crc), BitwiseCRC(test.bytes.data(), test.bytes.size(), 0xFFFFFFFFu)) << test.name;
    }

    const float values[] = {0.25f, -3.0f};
    cCRC array;
    array.Calc(2, values, 4);
    cCRC oneByOne;
    oneByOne.Calc(0.25f, 4);
    oneByOne.Calc(-3.0f, 4);
    EXPECT_TRUE(array == oneByOne);
    EXPECT_FALSE(array != oneByOne);
}

TEST(cCRCTest, BitRangeStepsWholeGroupsThenOneFinalPartialByte)
{
    const std::vector<uint8_t> bytes = PseudoRandomBytes(64);
    // The bits of the range as the reference forms them: groups of 8 stream bits, then the rest.
    auto reference = [&](int start, int end, uint32_t seed) {
        std::vector<uint8_t> formed;
        int bit = start;
        while (bit < end) {
            const int count = std::min(8, end - bit);
            uint8_t byte = 0;
            for (int i = 0; i < count; ++i, ++bit) {
                byte |= static_cast<uint8_t>(((bytes[bit / 8] >> (bit % 8)) & 1) << i);
            }
            formed.push_back(byte);
        }
        if ((end - start) % 8 == 0) {
            formed.push_back(0); // the final byte is there even when no bits remain
        }
        return BitwiseCRC(formed.data(), formed.size(), seed);
    };
    for (int start : {0, 1, 3, 7, 8, 13}) {
        for (int length = 1; length <= 200; ++length) {
            ASSERT_EQ(cCRC::Calc(bytes.data(), start, start + length, 0x5A5A5A5Au), reference(start, start + length, 0x5A5A5A5Au))
                << "start " << start << " length " << length;
        }
    }

    EXPECT_EQ(cCRC::Calc(bytes.data(), 9, 9, 0xDEADBEEFu), 0xDEADBEEFu);
    const uint8_t oneThenZero[2] = {bytes[0], 0};
    EXPECT_EQ(cCRC::Calc(bytes.data(), 0, 8, 7u), BitwiseCRC(oneThenZero, 2, 7u));
}

TEST(cCRCTest, ConvertsToItsValueAndItsLow16Bits)
{
    const cCRC crc(0xCAFEBABEu);
    EXPECT_EQ(static_cast<unsigned int>(crc), 0xCAFEBABEu);
    EXPECT_EQ(static_cast<unsigned short>(crc), 0xBABEu);
    EXPECT_EQ(Value(cCRC()), 0xFFFFFFFFu);
}

} // namespace
