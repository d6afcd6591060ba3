#include "gcKernel/kernel/gcFramePacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A clock that moves only when the pacer sleeps or the test says so.
double s_pacerNow = 0.0;
std::vector<double> s_sleeps;

double Now()
{
    return s_pacerNow;
}
void Sleep(double seconds)
{
    s_sleeps.push_back(seconds);
    s_pacerNow += seconds;
}

} // namespace

// Each case: how long the work of each frame takes; the sleeps the pacer makes.
TEST(gcFramePacerTest, SleepsTheRestOfEachFrameAndStartsAgainWhenFarBehind)
{
    struct tCase {
        const char* name;
        std::vector<double> work;
        std::vector<double> sleeps;
    };
    const tCase cases[] = {
        {"idle frames sleep whole periods", {0.0, 0.0, 0.0}, {0.1, 0.1, 0.1}},
        {"work is taken off the sleep", {0.04, 0.07}, {0.06, 0.03}},
        {"a late frame does not sleep, the next catches up", {0.15, 0.0}, {0.05}},
        {"far behind: counting starts again", {0.35, 0.0}, {0.1}},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        s_pacerNow = 10.0;
        s_sleeps.clear();
        gcFramePacer pacer(0.1, &Now, &Sleep);
        for (const double work : c.work) {
            s_pacerNow += work;
            pacer.Wait();
        }
        ASSERT_EQ(s_sleeps.size(), c.sleeps.size());
        for (size_t i = 0; i < c.sleeps.size(); ++i) {
            EXPECT_NEAR(s_sleeps[i], c.sleeps[i], 1e-9) << i;
        }
    }
}

TEST(gcFramePacerTest, ANonPositivePeriodStillPaces)
{
    s_pacerNow = 0.0;
    s_sleeps.clear();
    gcFramePacer pacer(0.0, &Now, &Sleep);
    pacer.Wait();
    ASSERT_EQ(s_sleeps.size(), 1u);
    EXPECT_GT(s_sleeps[0], 0.0);
}
