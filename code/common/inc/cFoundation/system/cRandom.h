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

void cGetRandomSeed(uint32_t* outSeed, uint32_t* outCounter);
void cSetRandomSeed(uint32_t seed, uint32_t counter);
