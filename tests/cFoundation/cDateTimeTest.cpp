/*
 * Checks that cDateTime keeps a time as 32 bits of seconds, reading the clock before and after
 * each call because it may tick in between.
 */
#include "cFoundation/cDateTime.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>

namespace {

int CalendarNow()
{
    // The uint32_t step keeps the low 32 bits where time_t is wider.
    return static_cast<int>(static_cast<uint32_t>(std::time(nullptr)));
}

} // namespace

TEST(cDateTimeTest, NowIsTheLow32BitsOfTheCalendarTime)
{
    const int before = CalendarNow();
    const int now = cDateTime::Now();
    const int after = CalendarNow();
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
