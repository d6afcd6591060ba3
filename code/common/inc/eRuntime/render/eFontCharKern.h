#pragma once

// eFontCharKern: one glyph of a font: its character, where its image lies in the texture of
// its page, and its spacing. A plain value held in its font's glyph table.

#include <cstdint>

class cReadBlock;
class cWriteBlock;

class eFontCharKern {
public:
    static constexpr unsigned int kVersion = 8; // the glyph form the font's block of this version holds
    static constexpr uint16_t kMaxTexel = 0xFFF; // x and y keep 12 bits
    static constexpr unsigned int kStoredSize = 13; // bytes of one glyph in the newest form

    eFontCharKern() = default;
    eFontCharKern(const eFontCharKern&) = default;
    eFontCharKern& operator=(const eFontCharKern&) = default;
    // The spare bits of x and y stay the target's.
    eFontCharKern& operator=(eFontCharKern&& source);

    // The form of the font block's version: 8 in full; 7 without character and material; 6
    // spacing as four floats; older spacing bytes only. False, logged, when a value does not
    // fit its field: x or y past 12 bits, a float spacing outside its byte.
    bool Read(cReadBlock& block);
    // The newest form.
    void Write(cWriteBlock& block) const;

    char16_t character = 0; // the table is sorted ascending by it
    uint16_t x : 12 = 0; // left edge in the page's texture, texels
    uint16_t xSpare : 4 = 0;
    uint16_t y : 12 = 0; // top edge, texels
    uint16_t ySpare : 4 = 0;
    uint8_t w = 0; // texels
    uint8_t h = 0; // texels
    int8_t yOffset = 0; // font units, added to the pen's height
    int8_t a = 0; // space before, not applied to the first glyph of a line
    uint8_t b = 0; // advance over the glyph
    int8_t c = 0; // space after
    uint8_t material = 0; // page index into the font's materials
};
