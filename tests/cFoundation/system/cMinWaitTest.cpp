/*
 * Checks that a cMinWait scope takes at least the seconds given; zero and negative durations ask
 * for no wait.
 */
#include "cFoundation/system/cMinWait.h"

#include "cFoundation/system/cClock.h"

#include <gtest/gtest.h>

TEST(cMinWaitTest, ScopeLastsAtLeastItsDuration)
{
    for (const double seconds : { -1.0, 0.0, 0.02, 0.05 }) {
        const uint64_t start = cGetTimeTicks();
        { const cMinWait wait(seconds); }
        EXPECT_GE(cTicksToSeconds(cGetTimeTicks() - start), seconds) << seconds;
    }
}
