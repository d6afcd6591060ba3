/*
 * Packs a contact's two features into 16-bit words and resets both sub-object fields with them.
 */
#include "eRuntime/collision/pair/eContactFeature.h"

namespace {
constexpr uint16_t kSpareBit = 0x8000u;
constexpr int kIndexMask = 0x3F;
constexpr int kKindMask = 0x7;
} // namespace

uint16_t eContactFeature::Pack(uint16_t word, int kind, int first, int second)
{
    // Kind 2 with indices 5 and 1 packs as 2 + 40 + 512 = 554; larger values are masked, not
    // rejected.
    const unsigned packed = static_cast<unsigned>(kind & kKindMask) | (static_cast<unsigned>(first & kIndexMask) << 3) |
                            (static_cast<unsigned>(second & kIndexMask) << 9);
    return static_cast<uint16_t>((word & kSpareBit) | packed);
}

void eContactFeature::Set(int kindA, int a0, int a1, int kindB, int b0, int b1)
{
    featureA = Pack(featureA, kindA, a0, a1);
    featureB = Pack(featureB, kindB, b0, b1);
    subObjectA = 0;
    subObjectB = 0;
}
