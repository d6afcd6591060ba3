/*
 * Checks that cDateTime holds a calendar time as 32 bits of seconds, and that the value survives a
 * set, a read of the clock and a round trip through a data file block.
 */
#include "cFoundation/system/cDateTime.h"

#include "support/DataFileTestSupport.h"

#include "cFoundation/io/cWriteBlock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>

namespace {

int CalendarNow()
{
    // The cast to uint32_t drops the high bits of time_t first; the cast to int then only
    // reinterprets the 32 that remain.
    return static_cast<int>(static_cast<uint32_t>(std::time(nullptr)));
}

} // namespace

TEST(cDateTimeTest, NowIsTheLow32BitsOfTheCalendarTime)
{
    const int before = CalendarNow();
    const int now = cDateTime::Now();
    const int after = CalendarNow();
    // The clock may tick between the calls, so the result is bracketed by two readings instead of
    // compared with one.
    EXPECT_GE(now, before);
    EXPECT_LE(now, after);

    cDateTime value;
    value.Set(0);
    value.SetNow();
    EXPECT_GE(static_cast<int>(value), now);
    EXPECT_LE(static_cast<int>(value), CalendarNow());
}

TEST(cDateTimeTest, SetKeepsAll32Bits)
{
    for (const int seconds : {0, 1, -1, INT32_MIN, INT32_MAX}) {
        cDateTime value;
        value.Set(seconds);
        EXPECT_EQ(static_cast<int>(value), seconds);
    }
}

TEST(cDateTimeTest, BlockFormIsTheSecondsInFourBytes)
{
    const TemporaryDataFolder folder;
    const std::string path = folder.Path("date.dat");
    cDateTime late;
    // As an int this is -16, so the round trip also covers a value with the top bit set.
    late.Set(static_cast<int>(0xFFFFFFF0u));
    const Bytes bytes = WriteDataFile(path, [&](cFile& file) {
        cWriteBlock block(file, 1);
        late.Write(block);
    });
    EXPECT_EQ(PayloadOfSingleBlock(bytes), Words({0xFFFFFFF0u}));
    ReadFirstBlock(path, [](cReadBlock& block) {
        cDateTime read;
        read.Read(block);
        EXPECT_EQ(static_cast<uint32_t>(static_cast<int>(read)), 0xFFFFFFF0u);
    });
}
