/*
 * Pins down how morph weights are written through SetState and how setMask remembers which targets
 * the current update has already written. StateOf makes a state with a chosen number of zeroed
 * weights, and the tests then write to it and read back both fields. The mask has to be zeroed
 * between updates, since a target whose bit is still set is blended rather than replaced.
 */
#include "eRuntime/anim/eModelMorphState.h"

#include "support/DataFileTestSupport.h"

#include <gtest/gtest.h>

namespace {

eModelMorphState StateOf(int targets)
{
    eModelMorphState state;
    state.weights.SetSize(targets, 0.0f);
    return state;
}

// The first weight of an update is taken as it is, whatever the blend; later ones blend.
TEST(eModelMorphState, FirstWeightOfAnUpdateIsTakenAndLaterOnesBlend)
{
    eModelMorphState state = StateOf(6);
    state.SetState(3, 0.8f, 0.5f);
    EXPECT_EQ(state.setMask, 1u << 3);
    EXPECT_FLOAT_EQ(state.weights[3], 0.8f);
    // Bit 3 is set by now, so the weight moves half way from 0.8 to 0.2, which is 0.5.
    state.SetState(3, 0.2f, 0.5f);
    EXPECT_FLOAT_EQ(state.weights[3], 0.5f);
    EXPECT_EQ(state.setMask, 1u << 3);

    state.setMask = 0; // the next update
    // A blend of 0 would keep the old 0.5 if the cleared bit did not make this a first write.
    state.SetState(3, 0.1f, 0.0f);
    EXPECT_FLOAT_EQ(state.weights[3], 0.1f);
    for (const int other : {0, 1, 2, 4, 5}) {
        EXPECT_EQ(state.weights[other], 0.0f) << other;
    }
}

// An index past the weights would write outside the model's array.
TEST(eModelMorphState, TargetsOutsideTheWeightsAreRefused)
{
    eModelMorphState state = StateOf(4);
    for (const int k : {-1, 4, 31, 32}) {
        SCOPED_TRACE(k);
        LogCapture log;
        state.SetState(k, 0.9f, 1.0f);
        EXPECT_TRUE(log.Contains("eModelMorphState"));
        EXPECT_EQ(state.setMask, 0u);
    }
    for (int i = 0; i < state.weights.GetSize(); ++i) {
        EXPECT_EQ(state.weights[i], 0.0f);
    }
}

TEST(eModelMorphState, TheLastOfThirtyTwoTargetsTakesTheTopBit)
{
    eModelMorphState state = StateOf(eModelMorphState::kMaxTargets);
    state.SetState(31, 0.25f, 1.0f);
    EXPECT_EQ(state.setMask, 0x80000000u);
    EXPECT_FLOAT_EQ(state.weights[31], 0.25f);
}

TEST(eModelMorphState, CopyHoldsItsOwnWeights)
{
    eModelMorphState source = StateOf(3);
    source.SetState(1, 0.5f, 1.0f);
    eModelMorphState copy(source);
    eModelMorphState assigned;
    assigned = source;
    // Writing to the source after both copies are made would show 1.0 in them if the weights were
    // shared.
    source.SetState(1, 1.0f, 1.0f);
    for (const eModelMorphState* state : {&copy, &assigned}) {
        EXPECT_EQ(state->setMask, 1u << 1);
        ASSERT_EQ(state->weights.GetSize(), 3);
        EXPECT_FLOAT_EQ(state->weights[1], 0.5f);
    }
}

} // namespace
