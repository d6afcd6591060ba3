#include "gcKernel/debug/gcProfiler.h"

#include "cFoundation/system/cClock.h"

#include <gtest/gtest.h>

namespace {

uint64_t s_now = 0;
uint64_t FakeNow() { return s_now; }
void Advance(double seconds) { s_now += cSecondsToTicks(seconds); }

class gcProfilerTest : public testing::Test {
protected:
    gcProfilerTest() { s_now = cSecondsToTicks(100.0); }

    // One frame in which Physics (inside Entities) takes physics seconds and Entities one more.
    void Frame(gcProfiler& profiler, double physics)
    {
        profiler.BeginScope(gcProfiler::Entities);
        Advance(1.0);
        profiler.BeginScope(gcProfiler::Physics);
        Advance(physics);
        profiler.EndScope(gcProfiler::Physics);
        profiler.EndScope(gcProfiler::Entities);
        profiler.NewFrame();
    }
};

TEST_F(gcProfilerTest, NestedPhasesAreInclusiveAndTheAverageMovesEveryFifthFrame)
{
    gcProfiler profiler(&FakeNow);
    profiler.SetMapRunStart();
    for (const auto scope : {gcProfiler::Draw, gcProfiler::FullFrame, gcProfiler::Physics}) {
        EXPECT_EQ(profiler.GetCurrent(scope), 0.0f);
        EXPECT_EQ(profiler.GetAverage(scope), 0.0f);
        EXPECT_EQ(profiler.GetMax(scope), 0.0f);
    }
    const double physics[] = {1.0, 2.0, 3.0, 4.0, 5.0, 10.0};
    const float averages[] = {0.0f, 0.0f, 0.0f, 0.0f, 3.0f, 3.0f};
    for (int i = 0; i < 6; ++i) {
        Frame(profiler, physics[i]);
        EXPECT_FLOAT_EQ(profiler.GetCurrent(gcProfiler::Physics), static_cast<float>(physics[i])) << i;
        EXPECT_FLOAT_EQ(profiler.GetCurrent(gcProfiler::Entities), static_cast<float>(physics[i] + 1.0)) << i;
        EXPECT_FLOAT_EQ(profiler.GetCurrent(gcProfiler::FullFrame), static_cast<float>(physics[i] + 1.0)) << i;
        EXPECT_FLOAT_EQ(profiler.GetAverage(gcProfiler::Physics), averages[i]) << i;
        EXPECT_EQ(profiler.GetCurrent(gcProfiler::Draw), 0.0f) << i;
    }
}

TEST_F(gcProfilerTest, MaximaOfTheFirstTwoSecondsOfAMapRunAreForgotten)
{
    gcProfiler profiler(&FakeNow);
    profiler.SetMapRunStart();
    Frame(profiler, 0.5); // ends 1.5 s into the run: kept for now
    EXPECT_FLOAT_EQ(profiler.GetMax(gcProfiler::Physics), 0.5f);
    Frame(profiler, 0.25); // ends 2.75 s in: the maxima are cleared before this frame counts
    EXPECT_FLOAT_EQ(profiler.GetMax(gcProfiler::Physics), 0.25f);
    Frame(profiler, 0.125);
    EXPECT_FLOAT_EQ(profiler.GetMax(gcProfiler::Physics), 0.25f);

    profiler.SetMapRunStart(); // a new run forgets once more
    Frame(profiler, 0.0625);
    Advance(3.0);
    profiler.NewFrame();
    EXPECT_FLOAT_EQ(profiler.GetMax(gcProfiler::Physics), 0.0f);
}

TEST_F(gcProfilerTest, TheListenerIsToldOfEachClosedFrameUntilItIsCleared)
{
    struct Seen {
        int frames = 0;
        float physics = 0.0f;
    } seen;
    const auto listener = [](const gcProfiler& profiler, void* context) {
        Seen& into = *static_cast<Seen*>(context);
        ++into.frames;
        into.physics = profiler.GetCurrent(gcProfiler::Physics);
    };
    gcProfiler profiler(&FakeNow);
    profiler.SetFrameListener(listener, &seen);
    Frame(profiler, 2.0);
    Frame(profiler, 3.0);
    EXPECT_EQ(seen.frames, 2);
    EXPECT_FLOAT_EQ(seen.physics, 3.0f);
    profiler.SetFrameListener(nullptr, nullptr);
    Frame(profiler, 4.0);
    EXPECT_EQ(seen.frames, 2);
}

uint64_t s_otherNow = 0;
uint64_t OtherNow() { return s_otherNow; }

// A clock far behind the first: a phase open across the change counts only its time on the
// new clock, never the difference of the two.
TEST_F(gcProfilerTest, PhasesOpenAcrossAClockChangeRestartOnTheNewClock)
{
    gcProfiler profiler(&FakeNow);
    profiler.BeginScope(gcProfiler::Draw);
    Advance(1.0);
    s_otherNow = cSecondsToTicks(5.0);
    profiler.SetTickSource(&OtherNow);
    s_otherNow += cSecondsToTicks(0.5);
    profiler.EndScope(gcProfiler::Draw);
    profiler.NewFrame();
    EXPECT_FLOAT_EQ(profiler.GetCurrent(gcProfiler::Draw), 0.5f);
    EXPECT_FLOAT_EQ(profiler.GetCurrent(gcProfiler::FullFrame), 0.5f);

    profiler.SetTickSource(nullptr); // back to the high-resolution clock, far ahead of OtherNow
    profiler.NewFrame();
    EXPECT_LT(profiler.GetCurrent(gcProfiler::FullFrame), 1.0f);
}

} // namespace
