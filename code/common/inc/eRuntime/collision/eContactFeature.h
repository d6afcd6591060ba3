#pragma once

// eContactFeature: the 6-byte tag naming which features of two shapes made a contact, so
// that the physics recognises the same contact from one step to the next. A plain value;
// any thread may use its own copies. Default construction leaves it unset, as contact slots
// are; value-initialise it ({}) for an empty tag.

#include <cstdint>

class eContactFeature {
public:
    // Packs kind (3 bits) and two indices (6 bits each) into each word; bit 15 of each
    // word and nothing else is kept; both sub-object bytes are cleared. Inline: contact
    // generation tags every point it makes and copies the tag straight on, which a tag
    // written a byte at a time out of line would stall.
    void Set(int kindA, int a0, int a1, int kindB, int b0, int b1)
    {
        featureA = Pack(featureA, kindA, a0, a1);
        featureB = Pack(featureB, kindB, b0, b1);
        subObjectA = 0;
        subObjectB = 0;
    }

    // One word: bits 0–2 the kind, 3–8 the first index, 9–14 the second, 15 spare.
    static uint16_t Pack(uint16_t word, int kind, int first, int second)
    {
        const unsigned packed = static_cast<unsigned>(kind & kKindMask) |
                                (static_cast<unsigned>(first & kIndexMask) << 3) |
                                (static_cast<unsigned>(second & kIndexMask) << 9);
        return static_cast<uint16_t>((word & kSpareBit) | packed);
    }

    bool operator==(const eContactFeature& other) const
    {
        return featureA == other.featureA && featureB == other.featureB && subObjectA == other.subObjectA &&
               subObjectB == other.subObjectB;
    }
    bool operator!=(const eContactFeature& other) const { return !(*this == other); }

    uint16_t featureA; // the first shape's feature word
    uint16_t featureB; // the second shape's feature word
    uint8_t subObjectA; // sub-shape of the first shape (a multi-sphere's sphere, ...)
    uint8_t subObjectB; // the same for the second shape

private:
    static constexpr uint16_t kSpareBit = 0x8000u;
    static constexpr int kIndexMask = 0x3F;
    static constexpr int kKindMask = 0x7;
};
