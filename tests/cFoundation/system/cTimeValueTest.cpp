/*
 * Checks cTimeValue as a signed 32-bit count of ticks, 600 to the second. Conversion from seconds
 * truncates and saturates, while arithmetic on ticks wraps around, and the tests keep these two
 * rules apart. The last two tests write values in the block form and the bit stream form, check
 * the size or bytes, and read them back.
 */
#include "cFoundation/system/cTimeValue.h"

#include "support/DataFileTestSupport.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"
#include "cFoundation/io/cWriteBlock.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

// 0.0049 seconds is 2.94 ticks and gives 2; the negative gives -2, where rounding down would give
// -3. 0.0016 seconds is 0.96 ticks and gives 0.
TEST(cTimeValueTest, SecondsConvertToTicksTruncatingTowardZero)
{
    struct Case {
        float seconds;
        int ticks;
    };
    const Case cases[] = {
        {1.0f, 600},
        {0.5f, 300},
        {0.0049f, 2},
        {-0.0049f, -2},
        {-1.0f, -600},
        {0.0f, 0},
        {0.0016f, 0}, // just under one tick
    };
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<int>(cTimeValue::FromSeconds(c.seconds)), c.ticks) << c.seconds;
        // Starts at a value that is no expected result, so a SetSeconds that left it alone would
        // be noticed.
        cTimeValue value(12345);
        value.SetSeconds(c.seconds);
        EXPECT_EQ(static_cast<int>(value), c.ticks) << c.seconds;
    }
}

TEST(cTimeValueTest, SecondsOutsideTheTickRangeSaturate)
{
    // 1.0e10 seconds is 6.0e12 ticks, far above INT_MAX. Converting such a float straight to int
    // is undefined in C++, so the limits have to be applied first; NaN has no nearer limit and
    // gives 0.
    EXPECT_EQ(static_cast<int>(cTimeValue::FromSeconds(1.0e10f)), INT_MAX);
    EXPECT_EQ(static_cast<int>(cTimeValue::FromSeconds(-1.0e10f)), INT_MIN);
    EXPECT_EQ(static_cast<int>(cTimeValue::FromSeconds(INFINITY)), INT_MAX);
    EXPECT_EQ(static_cast<int>(cTimeValue::FromSeconds(NAN)), 0);
}

TEST(cTimeValueTest, TicksConvertToSecondsInSinglePrecision)
{
    EXPECT_EQ(cTimeValue(300).GetSeconds(), 0.5f);
    EXPECT_EQ(cTimeValue(600).GetSeconds(), 1.0f);
    EXPECT_EQ(cTimeValue(-600).GetSeconds(), -1.0f);
    EXPECT_EQ(cTimeValue(1).GetSeconds(), cTimeValue::SECONDS_PER_TICK);
    EXPECT_EQ(cTimeValue::SECONDS_PER_TICK, 0.0016666667f);
}

TEST(cTimeValueTest, AddAndSubtractWrapAroundAt32Bits)
{
    cTimeValue t(100);
    EXPECT_EQ(static_cast<int>(t += cTimeValue(50)), 150);
    EXPECT_EQ(static_cast<int>(t -= cTimeValue(200)), -50);

    cTimeValue high(INT_MAX);
    high += cTimeValue(1);
    EXPECT_EQ(static_cast<int>(high), INT_MIN);

    cTimeValue low(INT_MIN);
    low -= cTimeValue(1);
    EXPECT_EQ(static_cast<int>(low), INT_MAX);

    // 0 - INT_MIN is 2147483648, one more than an int holds, and wraps back to INT_MIN.
    cTimeValue zero(0);
    zero -= cTimeValue(INT_MIN);
    EXPECT_EQ(static_cast<int>(zero), INT_MIN);
}

// Sums and differences, of two times or of a time and a tick count, wrap as += and -= do:
// a step saturated at INT_MAX added to a time never overflows an int.
TEST(cTimeValueTest, SumsAndDifferencesWrapAroundAt32Bits)
{
    const cTimeValue max(INT_MAX);
    const cTimeValue min(INT_MIN);
    struct Case {
        cTimeValue result;
        int ticks;
    };
    // max + 20 passes the top by 20: the first step lands on INT_MIN and the other 19 go up from
    // there. -2 - max is -2147483649, one below INT_MIN, and wraps to INT_MAX. The int operand is
    // tried on either side.
    const Case cases[] = {
        {cTimeValue(100) + cTimeValue(50), 150},
        {cTimeValue(100) - cTimeValue(150), -50},
        {max + cTimeValue(20), INT_MIN + 19},
        {min - cTimeValue(1), INT_MAX},
        {max + 1, INT_MIN},
        {min - 1, INT_MAX},
        {1 + max, INT_MIN},
        {-2 - max, INT_MAX},
        {cTimeValue(0) - min, INT_MIN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<int>(c.result), c.ticks);
    }
}

TEST(cTimeValueTest, ComparesAndAssignsThroughItsTickCount)
{
    const cTimeValue none(-1);
    EXPECT_TRUE(none == -1);
    EXPECT_TRUE(none < cTimeValue(0));
    EXPECT_TRUE(cTimeValue(600) == cTimeValue::FromSeconds(1.0f));
    EXPECT_TRUE(cTimeValue(601) > cTimeValue::FromSeconds(1.0f));

    cTimeValue value;
    EXPECT_EQ(static_cast<int>(value), 0);
    value = 42;
    EXPECT_EQ(static_cast<int>(value), 42);
}

TEST(cTimeValueTest, BlockFormIsTheTickCountInFourBytes)
{
    const TemporaryDataFolder folder;
    const std::string path = folder.Path("time.dat");
    const Bytes bytes = WriteDataFile(path, [](cFile& file) {
        cWriteBlock block(file, 1);
        cTimeValue(-600).Write(block);
        cTimeValue(INT_MAX).Write(block);
    });
    // 0xFFFFFDA8 is -600 in two's complement: 0x100000000 - 0x258.
    EXPECT_EQ(PayloadOfSingleBlock(bytes), Words({0xFFFFFDA8, 0x7FFFFFFF}));
    ReadFirstBlock(path, [](cReadBlock& block) {
        cTimeValue first;
        cTimeValue second;
        first.Read(block);
        second.Read(block);
        EXPECT_EQ(static_cast<int>(first), -600);
        EXPECT_EQ(static_cast<int>(second), INT_MAX);
    });
}

TEST(cTimeValueTest, StreamFormTakesTwoBitsForZeroAndOneAndThirtyThreeOtherwise)
{
    // Offsets are in bits. Zero and one have a short form of 2 bits; other values take 33, one
    // more than the full 32-bit count, so -1 costs as much as INT_MIN. The 8-byte buffer has room
    // for the longest form.
    const struct {
        int ticks;
        int bits;
    } cases[] = {{0, 2}, {1, 2}, {2, 33}, {-1, 33}, {600, 33}, {INT_MIN, 33}};
    for (const auto& c : cases) {
        uint8_t buffer[8] = {};
        cOutStream out(buffer, sizeof(buffer), false);
        cTimeValue(c.ticks).Write(out);
        EXPECT_EQ(out.GetCurrentOffset(), c.bits) << c.ticks;

        cInStream in(buffer, sizeof(buffer));
        // A start value outside the cases shows that Read stores even a zero.
        cTimeValue read(12345);
        read.Read(in);
        EXPECT_EQ(static_cast<int>(read), c.ticks);
    }
}
