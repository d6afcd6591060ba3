#pragma once

// eFontTextInfo: the measured box of one text and the glyph quads it needs per font page,
// which text controls keep from a measuring print and hand back to the drawing one. A plain
// value.

#include <cstdint>

struct eFontTextInfo {
    static constexpr int kNumCounts = 4; // one per page a font draws with

    float width = 0.0f; // scaled units, margins included
    float height = 0.0f;
    uint16_t quadCounts[kNumCounts] = {}; // every count starts at 0, so none is ever read unset
};
