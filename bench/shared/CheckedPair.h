#pragma once

// One side of a pair of peers that do the same work: a pair answers Mismatch() (null when
// both sides gave the same results, else what differed) and has a member function per side.
// The side is timed only when the pair agrees; otherwise the benchmark is skipped with why.

#include <benchmark/benchmark.h>

// A pair's comparison of its two sides, made on the first ask and kept for the others.
class tCompareOnce {
public:
    template <class Compare>
    const char* Mismatch(Compare&& compare)
    {
        if (!m_checked) {
            m_checked = true;
            m_mismatch = compare();
        }
        return m_mismatch;
    }

private:
    bool m_checked = false;
    const char* m_mismatch = nullptr;
};

template <auto Side, class Pair>
void RunCheckedSide(benchmark::State& state, Pair& pair)
{
    if (const char* mismatch = pair.Mismatch()) {
        state.SkipWithError(mismatch);
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize((pair.*Side)());
    }
}
