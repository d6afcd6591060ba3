/*
 * Evaluates a waveform: a selected shape is scaled by an amplitude and offset by a base, while
 * phase and frequency map the input to a position within the period. The setters fill the same
 * argument array that Calculate reads. Write and Read carry the function number first and the
 * arguments after it.
 */
#include "mAlgebra/mWaveGen.h"

#include "mAlgebra/mAngle.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"

#include <cassert>
#include <cmath>
#include <iterator>

namespace {

// Indexed by mWaveGen::mWaveFunction.
constexpr const char* kFunctionTexts[] = { "Zero", "One", "Sin", "Tri", "Sqr", "Saw", "InvSaw", "Inc" };
constexpr int kFunctionCount = mWaveGen::mWaveFunction_Inc + 1;
static_assert(std::size(kFunctionTexts) == kFunctionCount, "one text per wave function");

bool IsKnown(mWaveGen::mWaveFunction function)
{
    return function >= 0 && function < kFunctionCount;
}

} // namespace

void mWaveGen::SetArgs(float base, float amplitude, float phase, float frequency)
{
    m_args[mWaveArgument_Base] = base;
    m_args[mWaveArgument_Amplitude] = amplitude;
    m_args[mWaveArgument_Phase] = phase;
    m_args[mWaveArgument_Frequency] = frequency;
}

// All four pointers are written unconditionally, so none may be null.
void mWaveGen::GetArgs(float* outBase, float* outAmplitude, float* outPhase, float* outFrequency) const
{
    *outBase = m_args[mWaveArgument_Base];
    *outAmplitude = m_args[mWaveArgument_Amplitude];
    *outPhase = m_args[mWaveArgument_Phase];
    *outFrequency = m_args[mWaveArgument_Frequency];
}

void mWaveGen::SetArg(mWaveArgument argument, float value)
{
    assert(argument >= 0 && argument < kArgCount && "mWaveGen: no such argument");
    m_args[argument] = value;
}

float mWaveGen::GetArg(mWaveArgument argument) const
{
    assert(argument >= 0 && argument < kArgCount && "mWaveGen: no such argument");
    return m_args[argument];
}

float mWaveGen::Calculate(float x) const
{
    const float base = m_args[mWaveArgument_Base];
    const float amplitude = m_args[mWaveArgument_Amplitude];
    // The two constant shapes return before phase and frequency are looked at.
    switch (m_function) {
    case mWaveFunction_Zero:
        return base;
    case mWaveFunction_One:
        return base + amplitude;
    default:
        break;
    }

    // The fraction of the period, truncated toward zero: negative before phase 0.
    const float periods = (m_args[mWaveArgument_Phase] + x) * m_args[mWaveArgument_Frequency];
    // With phase 0 and frequency 2, x = 0.8 gives 1.6 periods and f = 0.6.
    const float f = periods - std::trunc(periods);
    switch (m_function) {
    case mWaveFunction_Sin:
        return base + amplitude * mAngle::Sin(mAngle::ToRadians(360.0f * f));
    case mWaveFunction_Tri:
        // From f = 0 the triangle climbs from base - amplitude, crosses base at 0.25, peaks at
        // base + amplitude at 0.5 and is back at base at 0.75.
        return base + amplitude * (f < 0.5f ? 4.0f * f - 1.0f : 3.0f - 4.0f * f);
    case mWaveFunction_Sqr:
        return f < 0.5f ? base + amplitude : base - amplitude;
    case mWaveFunction_Saw:
    case mWaveFunction_Inc:
        return base + amplitude * f;
    case mWaveFunction_InvSaw:
        // Falls from base + amplitude at f = 0 toward base, the mirror of the rising ramp above.
        return base + amplitude * (1.0f - f);
    default:
        return base;
    }
}

const char* mWaveGen::GetWaveFunctionText() const
{
    // Read can leave a number outside the list, which must not index the table; such a wave has an
    // empty text.
    return IsKnown(m_function) ? kFunctionTexts[m_function] : "";
}

bool mWaveGen::operator==(const mWaveGen& wave) const
{
    for (int i = 0; i < kArgCount; ++i) {
        // Exact comparison with no tolerance; a NaN argument makes a wave unequal even to itself.
        if (m_args[i] != wave.m_args[i]) {
            return false;
        }
    }
    return m_function == wave.m_function;
}

void mWaveGen::Write(cWriteBlock& block) const
{
    block.Write(static_cast<int>(m_function));
    block.Write(kArgCount, m_args);
}

// A function outside the list is kept as it came, as SetFunction would keep it.
void mWaveGen::Read(cReadBlock& block)
{
    int function = mWaveFunction_Zero;
    block.Read(function);
    m_function = static_cast<mWaveFunction>(function);
    block.Read(kArgCount, m_args);
}
