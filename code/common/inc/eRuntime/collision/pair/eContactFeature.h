#pragma once

// eContactFeature: the 6-byte tag naming which features of two shapes made a contact, so
// that the physics recognises the same contact from one step to the next. A plain value;
// any thread may use its own copies.

#include <cstdint>

class eContactFeature {
public:
    // Packs kind (3 bits) and two indices (6 bits each) into each word; bit 15 of each
    // word and nothing else is kept; both sub-object bytes are cleared.
    void Set(int kindA, int a0, int a1, int kindB, int b0, int b1);

    // One word: bits 0–2 the kind, 3–8 the first index, 9–14 the second, 15 spare.
    static uint16_t Pack(uint16_t word, int kind, int first, int second);

    bool operator==(const eContactFeature& other) const
    {
        return featureA == other.featureA && featureB == other.featureB && subObjectA == other.subObjectA &&
               subObjectB == other.subObjectB;
    }
    bool operator!=(const eContactFeature& other) const { return !(*this == other); }

    uint16_t featureA = 0; // the first shape's feature word
    uint16_t featureB = 0; // the second shape's feature word
    uint8_t subObjectA = 0; // sub-shape of the first shape (a multi-sphere's sphere, ...)
    uint8_t subObjectB = 0; // the same for the second shape
};
