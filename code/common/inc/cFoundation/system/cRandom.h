#pragma once

// The two pseudo-random generators of the process, each a seed and a counter.
// cRand: the shared, reproducible generator. Seeded from the calendar time when the
//   library loads; its state can be read and replaced so that machines can share it
//   and a map can restart its sequence. Main thread only.
// cIRand: the local generator (handle tag bits, identifiers). Seeded from the calendar
//   time at its first call; its state is private. Any thread.
// cEffectRand: the local effects generator, for what one machine draws alone inside a map
//   (explosions, camera shakes, spawn spreads, projectile pulls, curve jitter, weather).
//   Never drawn by the shared sequence's users, so lock-step machines stay in step; a map
//   start restarts it, so that two runs of a map give the same frames. Main thread only.
// Both are cRandomSequence's function; a system that must repeat its own draws whatever
// else runs keeps a cRandomSequence of its own instead.

#include "cFoundation/system/cRandomSequence.h"

#include <cstdint>

uint32_t cRand();
uint32_t cIRand();

inline float cRandUnit() { return float(cRand()) * kRandomToUnit; }
inline float cIRandUnit() { return float(cIRand()) * kRandomToUnit; }

uint32_t cEffectRand();
inline float cEffectRandUnit() { return float(cEffectRand()) * kRandomToUnit; }
void cSetEffectRandomSeed(uint32_t seed, uint32_t counter);

void cGetRandomSeed(uint32_t* outSeed, uint32_t* outCounter);
void cSetRandomSeed(uint32_t seed, uint32_t counter);
