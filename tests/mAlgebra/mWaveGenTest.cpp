/*
 * Checks that a wave evaluates to base + amplitude · f((x + phase) · frequency), where f is the
 * selected function with a period of 1. Tables cover each function at chosen phases, and further
 * tests cover the arguments, out-of-range function values and exact equality.
 */
#include "mAlgebra/mWaveGen.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(mWaveGenTest, DefaultIsTheConstantZero)
{
    const mWaveGen wave;
    EXPECT_EQ(wave.GetFunction(), mWaveGen::mWaveFunction_Zero);
    float base;
    float amplitude;
    float phase;
    float frequency;
    wave.GetArgs(&base, &amplitude, &phase, &frequency);
    EXPECT_EQ(base, 0.0f);
    EXPECT_EQ(amplitude, 1.0f);
    EXPECT_EQ(phase, 0.0f);
    EXPECT_EQ(frequency, 1.0f);
    EXPECT_EQ(wave.Calculate(0.3f), 0.0f);
    EXPECT_TRUE(wave == mWaveGen(mWaveGen::mWaveFunction_Zero, 0.0f, 1.0f, 0.0f, 1.0f));
}

TEST(mWaveGenTest, EachFunctionAtKnownPhases)
{
    struct Case {
        mWaveGen::mWaveFunction function;
        float x;
        float expected;
    };
    // With base 0, amplitude 1, phase 0 and frequency 1 the result is the bare function. Tri rises
    // as 4x - 1 up to 0.5, so -0.25 gives -2. Sqr is already low at exactly 0.5. Saw and Inc keep
    // the signed fraction, so -0.25 stays -0.25, and InvSaw is one minus the fraction, so a whole
    // 3.0 gives 1.
    const Case cases[] = {
        { mWaveGen::mWaveFunction_Zero, 0.7f, 0.0f },
        { mWaveGen::mWaveFunction_One, 0.7f, 1.0f },
        { mWaveGen::mWaveFunction_Sin, 0.0f, 0.0f },
        { mWaveGen::mWaveFunction_Sin, 0.25f, 1.0f },
        { mWaveGen::mWaveFunction_Sin, 0.75f, -1.0f },
        { mWaveGen::mWaveFunction_Sin, 2.25f, 1.0f },
        { mWaveGen::mWaveFunction_Tri, 0.0f, -1.0f },
        { mWaveGen::mWaveFunction_Tri, 0.25f, 0.0f },
        { mWaveGen::mWaveFunction_Tri, 0.5f, 1.0f },
        { mWaveGen::mWaveFunction_Tri, 0.75f, 0.0f },
        { mWaveGen::mWaveFunction_Tri, -0.25f, -2.0f },   // negative phases are not wrapped
        { mWaveGen::mWaveFunction_Sqr, 0.25f, 1.0f },
        { mWaveGen::mWaveFunction_Sqr, 0.5f, -1.0f },
        { mWaveGen::mWaveFunction_Sqr, 0.75f, -1.0f },
        { mWaveGen::mWaveFunction_Saw, 1.25f, 0.25f },
        { mWaveGen::mWaveFunction_Saw, -0.25f, -0.25f },
        { mWaveGen::mWaveFunction_Inc, 1.25f, 0.25f },
        { mWaveGen::mWaveFunction_InvSaw, 0.25f, 0.75f },
        { mWaveGen::mWaveFunction_InvSaw, 3.0f, 1.0f },
    };
    for (const Case& c : cases) {
        const mWaveGen wave(c.function, 0.0f, 1.0f, 0.0f, 1.0f);
        // The tolerance covers the sine, whose argument is rounded. The text and x name the
        // failing row.
        EXPECT_NEAR(wave.Calculate(c.x), c.expected, 1e-6f) << wave.GetWaveFunctionText() << " at " << c.x;
    }
}

TEST(mWaveGenTest, ArgumentsShiftScaleAndSpeedTheWave)
{
    // (0.5 + 0.125)·2 = 1.25 periods: a quarter into the wave.
    mWaveGen wave(mWaveGen::mWaveFunction_Saw, 2.0f, 3.0f, 0.5f, 2.0f);
    // The sawtooth gives the fraction 0.25, so the result is 2 + 3 · 0.25 = 2.75.
    EXPECT_FLOAT_EQ(wave.Calculate(0.125f), 2.75f);
    wave.SetFunction(mWaveGen::mWaveFunction_Sqr);
    // At a quarter period Sqr, One and Sin all reach 1, so each gives 2 + 3 · 1 = 5.
    EXPECT_EQ(wave.Calculate(0.125f), 5.0f);
    wave.SetFunction(mWaveGen::mWaveFunction_One);
    EXPECT_EQ(wave.Calculate(0.125f), 5.0f);
    wave.SetFunction(mWaveGen::mWaveFunction_Sin);
    EXPECT_FLOAT_EQ(wave.Calculate(0.125f), 5.0f);

    wave.SetFunction(mWaveGen::mWaveFunction_Saw);
    EXPECT_EQ(wave.Calculate(1e30f), 2.0f) << "a phase beyond any integer is a whole number of periods";
}

TEST(mWaveGenTest, UnknownFunctionGivesTheBaseAndNoText)
{
    // The order must match the enum's values, because the loop casts the index straight to a
    // function.
    const char* const texts[] = { "Zero", "One", "Sin", "Tri", "Sqr", "Saw", "InvSaw", "Inc" };
    for (int f = 0; f < 8; ++f) {
        const mWaveGen wave(static_cast<mWaveGen::mWaveFunction>(f), 0.0f, 1.0f, 0.0f, 1.0f);
        EXPECT_STREQ(wave.GetWaveFunctionText(), texts[f]);
    }
    // Values just past the last function and below the first: the wave term drops out and only the
    // base of 4 is left.
    for (const int f : { 8, 9, -1 }) {
        const mWaveGen wave(static_cast<mWaveGen::mWaveFunction>(f), 4.0f, 1.0f, 0.0f, 1.0f);
        EXPECT_STREQ(wave.GetWaveFunctionText(), "") << f;
        EXPECT_EQ(wave.Calculate(0.25f), 4.0f) << f;
    }
}

TEST(mWaveGenTest, ArgumentsAndEquality)
{
    mWaveGen wave;
    wave.SetArgs(1.0f, 2.0f, 3.0f, 4.0f);
    EXPECT_EQ(wave.GetArg(mWaveGen::mWaveArgument_Base), 1.0f);
    EXPECT_EQ(wave.GetArg(mWaveGen::mWaveArgument_Amplitude), 2.0f);
    EXPECT_EQ(wave.GetArg(mWaveGen::mWaveArgument_Phase), 3.0f);
    EXPECT_EQ(wave.GetArg(mWaveGen::mWaveArgument_Frequency), 4.0f);
    wave.SetArg(mWaveGen::mWaveArgument_Phase, -0.5f);
    EXPECT_EQ(wave.GetArg(mWaveGen::mWaveArgument_Phase), -0.5f);

    mWaveGen copy;
    copy.Set(wave);
    EXPECT_TRUE(copy == wave);
    EXPECT_FALSE(copy != wave);

    // nextafter gives the smallest possible step above 4, so a comparison with any tolerance would
    // miss it.
    copy.SetArg(mWaveGen::mWaveArgument_Frequency, std::nextafter(4.0f, 5.0f));
    EXPECT_TRUE(copy != wave) << "arguments compare exactly";
    copy.Set(wave);
    copy.SetFunction(mWaveGen::mWaveFunction_One);
    EXPECT_TRUE(copy != wave) << "the function counts";

    copy.Set(mWaveGen::mWaveFunction_Zero, 1.0f, 2.0f, -0.5f, 4.0f);
    EXPECT_TRUE(copy == wave);
}
