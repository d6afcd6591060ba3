/*
 * Computes a pseudo-random value from seed and counter alone, so any position can be drawn
 * directly; the unsigned arithmetic wraps.
 */
#include "cFoundation/system/cRandomSequence.h"

uint32_t cRandomSequence::At(uint32_t seed, uint32_t counter)
{
    uint32_t x = (counter + seed) * 59u + seed;
    x ^= x << 13;
    const uint32_t divisor = ((counter + 1u) & 0xFFFFEu) | 1u; // odd, 1 to 1048575
    return 1376317711u / divisor + (x * x * 15731u + 790753u) * x;
}
