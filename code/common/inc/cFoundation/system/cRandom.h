#pragma once

// The two pseudo-random generators of the process, each a seed and a counter.
// cRand: the shared, reproducible generator. Seeded from the calendar time when the
//   library loads; its state can be read and replaced so that machines can share it
//   and a map can restart its sequence. Main thread only.
// cIRand: the local generator (handle tag bits, local effects). Seeded from the
//   calendar time at its first call; its state is private. Any thread.
// Both are cRandomSequence's function; a system that must repeat its own draws whatever
// else runs keeps a cRandomSequence of its own instead.

#include "cFoundation/system/cRandomSequence.h"

#include <cstdint>

uint32_t cRand();
uint32_t cIRand();

inline float cRandUnit() { return float(cRand()) * kRandomToUnit; }
inline float cIRandUnit() { return float(cIRand()) * kRandomToUnit; }

void cGetRandomSeed(uint32_t* outSeed, uint32_t* outCounter);
void cSetRandomSeed(uint32_t seed, uint32_t counter);
