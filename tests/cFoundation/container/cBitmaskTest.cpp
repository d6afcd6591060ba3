/*
 * Pins down a 32-bit mask: how bit numbers map to bits, how the mask is written as text, and its
 * two stored forms. The bit stream form varies in length with the value, while the block form is a
 * fixed word, so each is written and read back and its size or raw content checked too.
 */
#include "cFoundation/container/cBitmask.h"

#include "support/DataFileTestSupport.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"
#include "cFoundation/io/cWriteBlock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(cBitmaskTest, BitNumbersAreTakenModulo32)
{
    cBitmask mask;
    EXPECT_EQ(mask.GetMask(), 0u);
    // 33 wraps to bit 1 and -1 to bit 31, which gives 0x00000002 | 0x80000000. Bit 63 below is bit
    // 31 again.
    mask.SetBit(33, true);
    mask.SetBit(-1, true);
    EXPECT_EQ(mask.GetMask(), 0x80000002u);
    EXPECT_TRUE(mask.GetBit(1));
    EXPECT_TRUE(mask.GetBit(63));
    EXPECT_FALSE(mask.GetBit(0));
    mask.SetBit(1, false);
    EXPECT_EQ(mask.GetMask(), 0x80000000u);
}

// Bit 0 is listed as 1. 0xA001 has bits 0, 13 and 15 set and so reads "1, 14, 16".
TEST(cBitmaskTest, NamesListTheSetBitsCountedFromOne)
{
    const struct {
        unsigned int mask;
        const char* name;
        const char* hex;
    } cases[] = {
        {0x00000000u, "<none>", "0x00000000"},
        {0x80000000u, "32", "0x80000000"},
        {0x00000005u, "1, 3", "0x00000005"},
        {0x0000A001u, "1, 14, 16", "0x0000A001"},
    };
    for (const auto& c : cases) {
        char name[cBitmask::kNameSize];
        char hex[cBitmask::kHexNameSize];
        cBitmask(c.mask).GetName(name);
        cBitmask(c.mask).GetHexName(hex);
        EXPECT_STREQ(name, c.name);
        EXPECT_STREQ(hex, c.hex);
    }

    // The longest name fills the buffer to its last byte.
    std::string all = "1";
    for (int bit = 2; bit <= 32; ++bit) {
        all += ", " + std::to_string(bit);
    }
    // One byte more than GetName may use. The 'x' in it must survive, which shows that the
    // terminator is the last byte written.
    char name[cBitmask::kNameSize + 1];
    std::memset(name, 'x', sizeof(name));
    cBitmask(0xFFFFFFFFu).GetName(name);
    EXPECT_EQ(name, all);
    // 9 one-digit and 23 two-digit numbers make 55 characters, 31 separators add 62, and the
    // terminator makes 118.
    EXPECT_EQ(all.size() + 1, size_t(cBitmask::kNameSize));
    EXPECT_EQ(name[cBitmask::kNameSize], 'x');
}

TEST(cBitmaskTest, StreamFormTakesTwoBitsForZeroAndOneAndThirtyThreeOtherwise)
{
    const struct {
        unsigned int mask;
        int bits;
    } cases[] = {{0u, 2}, {1u, 2}, {2u, 33}, {0x80000000u, 33}, {0xFFFFFFFFu, 33}};
    for (const auto& c : cases) {
        uint8_t buffer[8] = {};
        cOutStream out(buffer, sizeof(buffer), false);
        cBitmask(c.mask).Write(out);
        EXPECT_EQ(out.GetCurrentOffset(), c.bits) << c.mask;

        cInStream in(buffer, sizeof(buffer));
        // Starts with bits set, so a read that left old bits behind would show, above all for mask
        // 0.
        cBitmask read(0x12345678u);
        read.Read(in);
        EXPECT_EQ(read.GetMask(), c.mask);
        EXPECT_EQ(in.GetCurrentOffset(), c.bits);
    }
}

TEST(cBitmaskTest, BlockFormIsOneWord)
{
    const TemporaryDataFolder folder;
    const std::string path = folder.Path("mask.dat");
    const Bytes bytes = WriteDataFile(path, [](cFile& file) {
        cWriteBlock block(file, 1);
        cBitmask(0x80000001u).Write(block);
        cBitmask().Write(block);
    });
    EXPECT_EQ(PayloadOfSingleBlock(bytes), Words({0x80000001u, 0u}));

    cBitmask first;
    cBitmask second(7);
    ReadFirstBlock(path, [&](cReadBlock& block) {
        first.Read(block);
        second.Read(block);
    });
    EXPECT_EQ(first.GetMask(), 0x80000001u);
    EXPECT_EQ(second.GetMask(), 0u);
}

} // namespace
