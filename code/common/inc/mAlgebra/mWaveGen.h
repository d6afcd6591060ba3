#pragma once

// mWaveGen: a periodic function of time that animates material and effect parameters:
// a wave shape and four arguments (base, amplitude, phase offset, frequency). A plain
// value: any thread may use distinct values.

#include <cstdint>

class cReadBlock;
class cWriteBlock;

class mWaveGen {
public:
    // The wave shape; stored as 32 bits, and a value outside the list is kept (it
    // calculates the base and has no text).
    enum mWaveFunction : int32_t {
        mWaveFunction_Zero = 0,   // the base
        mWaveFunction_One = 1,    // base + amplitude
        mWaveFunction_Sin = 2,
        mWaveFunction_Tri = 3,    // -1 at phase 0, +1 at phase 0.5
        mWaveFunction_Sqr = 4,    // +1 for the first half period, -1 for the second
        mWaveFunction_Saw = 5,    // rising 0 to 1
        mWaveFunction_InvSaw = 6, // falling 1 to 0
        mWaveFunction_Inc = 7,    // rising, calculated as the saw
    };

    enum mWaveArgument : int32_t {
        mWaveArgument_Base = 0,
        mWaveArgument_Amplitude = 1,
        mWaveArgument_Phase = 2,     // periods added to x before the frequency
        mWaveArgument_Frequency = 3, // periods per unit of x
    };

    // Zero with base 0, amplitude 1, phase 0, frequency 1.
    mWaveGen() : mWaveGen(mWaveFunction_Zero, 0.0f, 1.0f, 0.0f, 1.0f) {}
    mWaveGen(mWaveFunction function, float base, float amplitude, float phase, float frequency)
        : m_args { base, amplitude, phase, frequency }, m_function(function)
    {
    }

    void Set(const mWaveGen& wave) { *this = wave; }
    void Set(mWaveFunction function, float base, float amplitude, float phase, float frequency)
    {
        *this = mWaveGen(function, base, amplitude, phase, frequency);
    }
    void SetFunction(mWaveFunction function) { m_function = function; }
    mWaveFunction GetFunction() const { return m_function; }
    void SetArgs(float base, float amplitude, float phase, float frequency);
    void GetArgs(float* outBase, float* outAmplitude, float* outPhase, float* outFrequency) const;
    // No range check beyond a debug assert.
    void SetArg(mWaveArgument argument, float value);
    float GetArg(mWaveArgument argument) const;

    // The stored form inside the owner's block: the function as a 32-bit integer, then
    // base, amplitude, phase and frequency.
    void Write(cWriteBlock& block) const;
    void Read(cReadBlock& block);

    // The wave at x (in the units the frequency counts periods in, usually seconds).
    float Calculate(float x) const;
    // "Zero", "One", "Sin", "Tri", "Sqr", "Saw", "InvSaw", "Inc"; "" for a value outside
    // the list.
    const char* GetWaveFunctionText() const;

    // Exact: the function and all four arguments.
    bool operator==(const mWaveGen& wave) const;
    bool operator!=(const mWaveGen& wave) const { return !(*this == wave); }

private:
    static constexpr int kArgCount = mWaveArgument_Frequency + 1;

    float m_args[kArgCount]; // indexed by mWaveArgument
    mWaveFunction m_function;
};
