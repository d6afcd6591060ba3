// The frame loop without a device: frames paced, the step run until it says stop, and only
// a quit request kept from a frame's window events. Each test runs in a process of its own
// (CTest): a quit request lasts for the process.

#include "gcKernel/kernel/gcFrameLoop.h"

#include "gcKernel/debug/gcProfiler.h"
#include "gcKernel/kernel/gcBackgroundLoader.h"
#include "gcKernel/ui/gcUI.h"
#include "gcKernel/ui/gcUIDialog.h"

#include "cFoundation/memory/cDynamicMemPool.h"

#include "cFoundation/system/cApp.h"
#include "cFoundation/system/cClock.h"

#include <SDL2/SDL.h>

#include <gtest/gtest.h>

namespace {

int s_steps = 0;
int s_stepsWanted = 0;

bool CountSteps(gcModalLoopContext& /*context*/, cTimeValue /*dt*/)
{
    return ++s_steps < s_stepsWanted;
}

// Queues a window event and a quit request in the first frame, and asks for more frames.
bool QueueEventsAndQuit(gcModalLoopContext& /*context*/, cTimeValue /*dt*/)
{
    ++s_steps;
    cQuitApp(); // starts the event queue when it is not yet
    SDL_Event event {};
    event.type = SDL_USEREVENT;
    EXPECT_EQ(SDL_PushEvent(&event), 1);
    return true;
}

// Runs until the clock has moved, so the frame's update takes time; asks for one more frame.
bool TakeTimeOnce(gcModalLoopContext& /*context*/, cTimeValue /*dt*/)
{
    const uint64_t start = cGetTimeTicks();
    while (cGetTimeTicks() == start) {
    }
    return ++s_steps < 2;
}

} // namespace

// The frame's update phase is timed, the next frame closing its record. A loop whose step
// stops it closes that phase too: more such loops than the profiler's phases can nest leave
// it balanced (an open phase each would overflow its stack).
TEST(gcFrameLoopTest, TheProfilerTimesEachFramesUpdateAndEveryLoopClosesItsPhases)
{
    s_steps = 0;
    gcModalLoopContext context;
    gcRunFrameLoop(context, &TakeTimeOnce, 0);
    EXPECT_EQ(s_steps, 2);
    EXPECT_GT(g_Profiler.GetCurrent(gcProfiler::FrameUpdate), 0.0f);

    for (int loop = 0; loop <= gcProfiler::kMaxDepth; ++loop) {
        s_steps = 0;
        s_stepsWanted = 1;
        gcRunFrameLoop(context, &CountSteps, 0);
        ASSERT_EQ(s_steps, 1);
    }
    g_Profiler.BeginScope(gcProfiler::Physics);
    g_Profiler.EndScope(gcProfiler::Physics);
    g_Profiler.NewFrame();
    EXPECT_GT(g_Profiler.GetCurrent(gcProfiler::Physics), 0.0f);
}

TEST(gcFrameLoopTest, RunsTheStepUntilItSaysStop)
{
    s_steps = 0;
    s_stepsWanted = 3;
    gcModalLoopContext context;
    gcRunFrameLoop(context, &CountSteps, 0);
    EXPECT_EQ(s_steps, 3);
}

TEST(gcFrameLoopTest, AQuitRequestEndsTheLoopAfterItsFrameAndSurvivesTheFlush)
{
    s_steps = 0;
    gcModalLoopContext context;
    gcRunFrameLoop(context, &QueueEventsAndQuit, 0);
    EXPECT_EQ(s_steps, 1);
    EXPECT_FALSE(SDL_HasEvent(SDL_USEREVENT));
    EXPECT_FALSE(cUpdateOS());

    // Entered after the request, a loop runs no step at all.
    s_stepsWanted = 5;
    s_steps = 0;
    gcRunFrameLoop(context, &CountSteps, 0);
    EXPECT_EQ(s_steps, 0);
}

TEST(gcFrameLoopTest, TheLoadingStepGoesOnOnlyWhileItsLoaderRuns)
{
    gcModalLoopContext none;
    EXPECT_FALSE(gcLoadingLoopUpdate(none, cTimeValue()));
    gcModalLoopContext idle {&gcBackgroundLoader::Get(), nullptr};
    EXPECT_FALSE(gcLoadingLoopUpdate(idle, cTimeValue()));
    EXPECT_FALSE(gcDialogLoopUpdate(idle, cTimeValue()));
}

// With its loader idle, the loading step still goes on while a dialog of the full-screen
// interface pauses the game; one that does not pause holds nothing up.
TEST(gcFrameLoopTest, TheLoadingStepWaitsForAPausingDialogOfTheFullScreenInterface)
{
    cDynamicMemPool pool("gcFrameLoopTest", 1u << 20, 0);
    gcModalLoopContext idle {&gcBackgroundLoader::Get(), nullptr};
    for (const bool pauses : {true, false}) {
        SCOPED_TRACE(pauses);
        gcUIDialog* const dialog = gcUIDialog::New(&pool, nullptr);
        dialog->SetFlag(gcUIDialog::kPausesGame, pauses);
        ASSERT_EQ(gcUI::s_fullscreenUI.OpenDialog(dialog, nullptr, cHandle(), cHandle(), 0.0f, 0.0f, 0.0f), dialog);
        EXPECT_EQ(gcLoadingLoopUpdate(idle, cTimeValue()), pauses);
        gcUI::s_fullscreenUI.ActualCloseDialog(dialog, false);
        EXPECT_FALSE(gcLoadingLoopUpdate(idle, cTimeValue()));
        delete dialog;
    }
}
