#pragma once

// cRandomSequence: a private pseudo-random sequence, a seed and a counter over the same
// function as the process's generators (cRandom.h), so that what draws from it repeats
// whenever it is given the same seed, whatever else the process draws. A plain value: its
// owner keeps it, and only the thread that owns it (the main thread, or the one that built
// the owner) draws from it; it is never shared.

#include <cstdint>

// A draw as a float in [0, 1): the value over 2^32, by a factor a shade under 2^-32 so that
// the largest draw stays below 1.
inline constexpr float kRandomToUnit = 2.328306e-10f;

class cRandomSequence {
public:
    // The value at counter of the sequence of seed; all arithmetic is modulo 2^32.
    static uint32_t At(uint32_t seed, uint32_t counter);

    constexpr cRandomSequence() = default;
    explicit constexpr cRandomSequence(uint32_t seed, uint32_t counter = 0)
        : m_nSeed(seed)
        , m_nCounter(counter)
    {
    }

    // The value at the counter, which then moves on (wrapping after 2^32 draws).
    uint32_t Next() { return At(m_nSeed, m_nCounter++); }
    float NextUnit() { return float(Next()) * kRandomToUnit; }

    uint32_t GetSeed() const { return m_nSeed; }
    // The number of values drawn since the seed was set, modulo 2^32.
    uint32_t GetCounter() const { return m_nCounter; }

    bool operator==(const cRandomSequence&) const = default;

private:
    uint32_t m_nSeed = 0;
    uint32_t m_nCounter = 0;
};
