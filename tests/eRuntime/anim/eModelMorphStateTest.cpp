#include "eRuntime/anim/eModelMorphState.h"

#include <gtest/gtest.h>

TEST(eModelMorphStateTest, FirstWeightIsTakenLaterOnesBlend)
{
    eModelMorphState morph;
    morph.weights.SetSize(4, 0.0f);
    morph.SetState(3, 0.8f, 0.5f);
    EXPECT_EQ(morph.weights[3], 0.8f);
    EXPECT_EQ(morph.setMask, 1u << 3);
    morph.SetState(3, 0.2f, 0.5f);
    EXPECT_FLOAT_EQ(morph.weights[3], 0.5f);

    // Copies carry the mask and the weights.
    const eModelMorphState copy = morph;
    EXPECT_EQ(copy.setMask, morph.setMask);
    EXPECT_EQ(copy.weights.GetSize(), 4);
    EXPECT_FLOAT_EQ(copy.weights[3], 0.5f);
}
