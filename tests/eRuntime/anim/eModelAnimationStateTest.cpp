/*
 * Tests the state of one animation layer and the controller that holds four of them for
 * partial-body animation. A layer carries an animation handle, blend, weight, time, ended flag and
 * rate, and time and flag share one word, so setters, reset and copies are checked for both
 * together. BusyState makes layers that differ from a reset one, and ExpectReset recognises a
 * layer that is back at its starting values.
 */
#include "eRuntime/anim/eModelAnimationState.h"
#include "eRuntime/anim/eModelPartialAnimationController.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

void ExpectReset(const eModelAnimationState& state)
{
    EXPECT_EQ(state.GetAnimation(), cHandle());
    // A reset layer has full weight but no blend, and its rate is -1, not 0.
    EXPECT_EQ(state.GetBlend(), 0.0f);
    EXPECT_EQ(state.GetWeight(), 1.0f);
    EXPECT_EQ(int(state.GetTime()), 0);
    EXPECT_FALSE(state.IsEnded());
    EXPECT_EQ(state.GetRate(), -1.0f);
}

// A layer with every field away from its reset value.
eModelAnimationState BusyState(int time)
{
    eModelAnimationState state;
    state.SetBlend(0.25f);
    state.SetWeight(0.5f);
    state.SetTime(cTimeValue(time));
    state.SetEnded(true);
    state.SetRate(2.0f);
    return state;
}

TEST(eModelAnimationState, FreshAndResetLayersHoldTheResetValues)
{
    ExpectReset(eModelAnimationState());
    eModelAnimationState state = BusyState(77);
    state.Reset();
    ExpectReset(state);
}

// The time is a signed 31-bit count beside the ended flag: neither may disturb the other.
TEST(eModelAnimationState, TimeAndEndedFlagShareOneWordWithoutDisturbingEachOther)
{
    // The ends of the signed 31-bit range are 0x3FFFFFFF and -0x40000000. Negative times matter
    // because the sign has to be restored from 31 bits; -1 sets all of them.
    const int times[] = {0, 1, 150, 0x3FFFFFFF, -1, -20, -0x40000000};
    for (const int time : times) {
        for (const bool ended : {false, true}) {
            SCOPED_TRACE(testing::Message() << "time " << time << " ended " << ended);
            // Both orders are needed: each setter has to keep the part of the word that the other
            // one wrote earlier.
            eModelAnimationState flagFirst;
            flagFirst.SetEnded(ended);
            flagFirst.SetTime(cTimeValue(time));
            EXPECT_EQ(int(flagFirst.GetTime()), time);
            EXPECT_EQ(flagFirst.IsEnded(), ended);

            eModelAnimationState timeFirst;
            timeFirst.SetTime(cTimeValue(time));
            timeFirst.SetEnded(ended);
            EXPECT_EQ(int(timeFirst.GetTime()), time);
            EXPECT_EQ(timeFirst.IsEnded(), ended);
        }
    }
}

TEST(eModelAnimationState, CopyTakesAllFiveFieldsAndTheWholeTimeWord)
{
    // A negative time together with a set flag shows that the sign and the flag both survive the
    // copy.
    const eModelAnimationState source = BusyState(-5);
    eModelAnimationState copy;
    copy = source;
    EXPECT_EQ(copy.GetBlend(), 0.25f);
    EXPECT_EQ(copy.GetWeight(), 0.5f);
    EXPECT_EQ(int(copy.GetTime()), -5);
    EXPECT_TRUE(copy.IsEnded());
    EXPECT_EQ(copy.GetRate(), 2.0f);
}

TEST(eModelPartialAnimationController, StartsInactiveAndResetClearsItsFourLayers)
{
    eModelPartialAnimationController controller;
    EXPECT_FALSE(controller.IsActive());
    for (int i = 0; i < eModelPartialAnimationController::kNumStates; ++i) {
        ExpectReset(controller.GetState(i));
        // Layer 0 gets time 0, the same as after a reset, but its blend, weight, flag and rate
        // still differ, so a skipped layer is noticed.
        controller.GetState(i) = BusyState(10 * i);
    }
    controller.SetActive(true);
    controller.Reset();
    EXPECT_FALSE(controller.IsActive());
    for (int i = 0; i < eModelPartialAnimationController::kNumStates; ++i) {
        SCOPED_TRACE(i);
        ExpectReset(controller.GetState(i));
    }
}

TEST(eModelPartialAnimationController, CopyAndMoveBothTakeTheLayersAndTheActiveFlag)
{
    eModelPartialAnimationController source;
    source.SetActive(true);
    for (int i = 0; i < eModelPartialAnimationController::kNumStates; ++i) {
        // Times 1 to 4 differ from layer to layer and from the reset value, so swapped or missing
        // layers show up.
        source.GetState(i) = BusyState(i + 1);
    }
    eModelPartialAnimationController copied;
    copied = source;
    eModelPartialAnimationController moved;
    moved = std::move(copied);
    // The source is checked again to show that copying left it intact. The moved-from controller
    // is left out, as nothing here relies on its contents.
    for (const eModelPartialAnimationController* controller : {&source, &moved}) {
        EXPECT_TRUE(controller->IsActive());
        for (int i = 0; i < eModelPartialAnimationController::kNumStates; ++i) {
            EXPECT_EQ(int(controller->GetState(i).GetTime()), i + 1);
            EXPECT_TRUE(controller->GetState(i).IsEnded());
        }
    }
}

} // namespace
