/*
 * Checks how eColor packs four byte channels into one 32-bit word, converts to other layouts,
 * takes float channels, does arithmetic and is stored. Expected values are exact, so the rounding
 * is pinned as well: fractions are cut off, as 127.5 becomes 127. The tests share no state; the
 * last one sends a colour through a block file and through a bit stream and compares what comes
 * back.
 */
#include "eRuntime/view/eColor.h"

#include "support/DataFileTestSupport.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"
#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

// Colours below are written as (alpha, red, green, blue).

TEST(eColorTest, PacksItsChannelsAsOneWord)
{
    const eColor c(17, 34, 51, 68);
    EXPECT_EQ(uint32_t(c), 0x11223344u);
    EXPECT_EQ(c.GetAlpha(), 17);
    EXPECT_EQ(c.GetRed(), 34);
    EXPECT_EQ(c.GetGreen(), 51);
    EXPECT_EQ(c.GetBlue(), 68);
    EXPECT_EQ(uint32_t(eColor()), 0u);

    // Red in the low byte, blue in bits 16 to 23, and back.
    EXPECT_EQ(c.ToABGR(), 0x11443322u);
    EXPECT_EQ(uint32_t(c.GetABGR()), 0x11443322u);
    eColor back;
    back.FromABGR(c.ToABGR());
    EXPECT_EQ(back, c);

    unsigned int rgba[4] = {};
    c.GetRGBA(rgba);
    // Here red comes first and alpha last, unlike the constructor, which takes alpha first.
    EXPECT_EQ(rgba[0], 34u);
    EXPECT_EQ(rgba[3], 17u);
    float a = 0.0f, r = 0.0f, g = 0.0f, b = 0.0f;
    eColor(255, 0, 255, 0).Get(&a, &r, &g, &b);
    EXPECT_EQ(a, 255.0f * 0.003921569f) << "times 1/255, not divided";
    EXPECT_EQ(r, 0.0f);
}

TEST(eColorTest, SixteenBitFormKeepsTheTopBitsOfEachChannel)
{
    // Each colour keeps its top five bits, red lowest and blue in bits 10 to 14, while alpha keeps
    // one bit, set from 128 up. In the last case red 7 >> 3 gives 0 and green 8 >> 3 gives 1, so
    // the word is 0x8000 + 0x7C00 + 0x20 = 0xFC20.
    const struct {
        eColor color;
        uint16_t expected;
    } cases[] = {
        {eColor(0, 255, 0, 0), 0x001F},
        {eColor(0, 0, 0, 255), 0x7C00},
        {eColor(0, 0, 255, 0), 0x03E0},
        {eColor(128, 0, 0, 0), 0x8000},
        {eColor(127, 0, 0, 0), 0x0000},
        {eColor(255, 7, 8, 255), 0xFC20},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.color.GetABGR_1555(), c.expected) << std::hex << uint32_t(c.color);
    }
}

TEST(eColorTest, FloatChannelsKeepTheLowByteOfTheTruncatedProduct)
{
    eColor c(9, 9, 9, 9);
    c.SetAlpha(1.0f);
    EXPECT_EQ(c.GetAlpha(), 255);
    c.SetAlpha(0.5f);
    EXPECT_EQ(c.GetAlpha(), 127) << "127.5 truncated";
    c.Set(0.0f, 1.0f, 0.5f);
    EXPECT_EQ(c, eColor(127, 0, 255, 127)) << "alpha unchanged";
    c.Set(1.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(c, eColor(255, 0, 0, 0));
    c.SetRed(2.0f); // 510: the low 8 bits
    EXPECT_EQ(c.GetRed(), 254);

    // Far outside the range or not a number: a defined byte, never undefined behaviour.
    for (const float wild : {1e30f, -1e30f, std::numeric_limits<float>::infinity(), std::nanf("")}) {
        // The resulting bytes are not compared; the calls only have to run through.
        c.SetGreen(wild);
        c.ModulateColor(wild);
        c.Premultiply(wild);
    }
}

TEST(eColorTest, Arithmetic)
{
    eColor sum(128, 255, 128, 64);
    sum.Add(eColor(128, 1, 128, 64));
    EXPECT_EQ(sum, eColor(255, 255, 255, 128)) << "saturated at 255";

    const eColor some(200, 100, 50, 25);
    eColor byWhite = some;
    byWhite.Modulate(eColor(0xFFFFFFFFu));
    EXPECT_EQ(byWhite, some);
    eColor byZero = some;
    byZero.Modulate(eColor());
    EXPECT_EQ(byZero, eColor());
    eColor colourOnly = some;
    // The modulator's alpha of 0 is ignored, so alpha stays 200; blue 25 * 128 / 255 is about 12.5
    // and is cut to 12.
    colourOnly.ModulateColor(eColor(0, 128, 128, 128));
    EXPECT_EQ(colourOnly, eColor(200, 50, 25, 12));
    colourOnly.ModulateColor(0.5f);
    EXPECT_EQ(colourOnly, eColor(200, 25, 12, 6));
    // The cast picks the byte overload, where 128 scales by about a half: 200 becomes 100.
    colourOnly.ModulateAlpha(uint8_t(128));
    EXPECT_EQ(colourOnly.GetAlpha(), 100);
    colourOnly.ModulateAlpha(0.5f);
    EXPECT_EQ(colourOnly.GetAlpha(), 50);

    eColor halfway;
    halfway.Lerp(eColor(), eColor(0xFFFFFFFFu), 0.5f);
    EXPECT_EQ(halfway, eColor(127, 127, 127, 127));
    eColor start;
    start.Lerp(some, eColor(0xFFFFFFFFu), 0.0f);
    EXPECT_EQ(start, some);

    // The starting alpha of 64 does not enter the result: the colours are scaled by the argument
    // alone, and alpha ends at 255.
    eColor premultiplied(64, 255, 128, 0);
    premultiplied.Premultiply(0.5f);
    EXPECT_EQ(premultiplied, eColor(255, 127, 64, 0));
}

TEST(eColorTest, StoredAndStreamedAsTheWord)
{
    TemporaryDataFolder folder;
    const eColor original(0x80FF4020u);
    const Bytes payload = PayloadOfSingleBlock(WriteDataFile(folder.Path("colour.dat"), [&](cFile& file) {
        cWriteBlock block(file, 1);
        original.Write(block);
    }));
    EXPECT_EQ(payload, Words({0x80FF4020u}));
    eColor read;
    ReadFirstBlock(folder.Path("colour.dat"), [&](cReadBlock& block) { read.Read(block); });
    EXPECT_EQ(read, original);

    uint8_t buffer[8] = {};
    cOutStream out(buffer, sizeof(buffer), false);
    original.Write(out);
    // 1 + 32 = 33 bits spill into a fifth byte.
    EXPECT_EQ(out.NumBytesWritten(), 5) << "the compact form: a clear bit, then the 32 bits";
    cInStream in(buffer, sizeof(buffer));
    eColor streamed;
    streamed.Read(in);
    EXPECT_EQ(streamed, original);

    // Transparent black takes the compact form's two bits.
    uint8_t small[8] = {};
    cOutStream zeroOut(small, sizeof(small), false);
    eColor().Write(zeroOut);
    EXPECT_EQ(zeroOut.NumBytesWritten(), 1);
    cInStream zeroIn(small, sizeof(small));
    // Starts non-zero, so the comparison fails unless Read really stores the zero word.
    eColor zero(0x12345678u);
    zero.Read(zeroIn);
    EXPECT_EQ(zero, eColor());
}
