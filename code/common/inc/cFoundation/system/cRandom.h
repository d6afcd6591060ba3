#pragma once

// The two pseudo-random generators of the process, each a seed and a counter.
// cRand: the shared, reproducible generator. Seeded from the calendar time when the
//   library loads; its state can be read and replaced so that machines can share it
//   and a map can restart its sequence. Main thread only.
// cIRand: the local generator (handle tag bits, local effects). Seeded from the
//   calendar time at its first call; its state is private. Any thread.

#include <cstdint>

uint32_t cRand();
uint32_t cIRand();

// A draw as a float in [0, 1): the value over 2^32, by a factor a shade under 2^-32 so that
// the largest draw stays below 1.
inline constexpr float kRandomToUnit = 2.328306e-10f;
inline float cRandUnit() { return float(cRand()) * kRandomToUnit; }
inline float cIRandUnit() { return float(cIRand()) * kRandomToUnit; }

void cGetRandomSeed(uint32_t* outSeed, uint32_t* outCounter);
void cSetRandomSeed(uint32_t seed, uint32_t counter);
