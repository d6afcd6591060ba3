#include "gcKernel/kernel/gcServiceSequence.h"

#include "support/DataFileTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// What the steps did, in order: "+a" a start, "-a" a stop, "body".
std::string s_trace;
int s_failAt = -1; // the index of the step whose start fails; -1: none
bool s_bodyResult = true;

template <int I>
bool Start()
{
    s_trace += "+" + std::to_string(I);
    return I != s_failAt;
}
template <int I>
void Stop()
{
    s_trace += "-" + std::to_string(I);
}
bool Body()
{
    s_trace += "body";
    return s_bodyResult;
}

const gcServiceStep kSteps[] = {
    {"zero", &Start<0>, &Stop<0>},
    {"one", &Start<1>, nullptr},
    {"two", &Start<2>, &Stop<2>},
    {"three", nullptr, &Stop<3>},
};

} // namespace

// A failed start skips the later starts and the body; every stop runs, last step first,
// started or not.
TEST(gcServiceSequenceTest, StopsRunInReverseWhateverStarted)
{
    struct tCase {
        int failAt;
        bool bodyResult;
        const char* trace;
        bool result;
    };
    const tCase cases[] = {
        {-1, true, "+0+1+2body-3-2-0", true},
        {-1, false, "+0+1+2body-3-2-0", false},
        {0, true, "+0-3-2-0", false},
        {1, true, "+0+1-3-2-0", false},
        {2, true, "+0+1+2-3-2-0", false},
    };
    const LogCapture log;
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.trace);
        s_trace.clear();
        s_failAt = c.failAt;
        s_bodyResult = c.bodyResult;
        EXPECT_EQ(gcRunServices(kSteps, &Body), c.result);
        EXPECT_EQ(s_trace, c.trace);
    }
    EXPECT_TRUE(log.Contains("start-up step [two] failed"));
}
