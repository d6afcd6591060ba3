#pragma once

// eFontDraw: the parameters of one eFont::PrintEx: the text and the lists substituted into
// it (the caller's, not owned), where and how it is laid out and coloured, and the measured
// box the print fills in or is given. A plain value of the caller's thread.

#include "eRuntime/render/eFontTextInfo.h"
#include "eRuntime/render/eSprite.h"
#include "eRuntime/view/eColor.h"
#include "eRuntime/view/eRect.h"

#include "cFoundation/container/cArray.h"
#include "cFoundation/object/cHandle.h"

#include <cstdint>

class eFontDraw {
public:
    // Bits of flags.
    enum eFlags : uint32_t {
        kWrap = 1, // break lines between words at maxWidth
        kSubstitute = 2, // "^" takes the next number, "~" the next string
        kShadow = 4, // a drop shadow under the text
        kTruncate = 8, // end in "..." where the text passes maxWidth
        kMeasure = 16, // fill info and draw nothing
        kPassword = 32, // every character drawn as "*"
    };

    uint32_t flags = 0;
    const char16_t* text = nullptr; // zero-terminated
    eSprite::eOrigin origin = eSprite::kLowerLeft; // anchor of the box; its column aligns the lines
    eColor color {0xFFFFFFFFu};
    eColor shadowColor {0xFF000000u};
    float opacity = 1.0f; // multiplies the colours' alpha
    float scale = 1.0f; // multiplies the font's scale
    float rotation = 0.0f; // roll of the box about its centre, degrees
    float maxWidth = 2048.0f; // wrapping and truncation width, scaled units
    float margins[4] = {}; // left, top, right, bottom, font units
    const cArray<float>* numbers = nullptr; // substituted for "^"
    const cArray<const char16_t*>* strings = nullptr; // substituted for "~"; a null entry removes it
    int32_t cursor = -1; // the character the cursor sprite stands before; negative for none
    cHandleT<eSprite> cursorSprite;
    eRect area {0.0f, 0.0f, 0.0f, 0.0f}; // the rectangle the box is anchored in
    eFontTextInfo info;
    int32_t highlightStart = -1; // characters in [start, end) are drawn in the highlight colour
    int32_t highlightEnd = -1;
};
