#pragma once

// The benchmarks' font: the printable ASCII glyphs in rows of 16 on one page, 8 x 12 texels
// each, a 1, b 7 (spaces 5), c 0, at scale 1.

#include "eRuntime/render/eFont.h"
#include "eRuntime/render/eFontCharKern.h"

#include <cstdint>

inline void MakeBenchGlyphs(eFont& font, float lineHeight)
{
    eFont::cKernTable& table = font.GetKernTable();
    table.SetSize(95, eFontCharKern());
    for (int i = 0; i < table.GetSize(); ++i) {
        eFontCharKern& kern = table[i];
        kern.character = static_cast<char16_t>(32 + i);
        kern.x = static_cast<uint16_t>(i % 16 * 8);
        kern.y = static_cast<uint16_t>(i / 16 * 12);
        kern.w = 8;
        kern.h = 12;
        kern.a = 1;
        kern.b = i == 0 ? 5 : 7;
    }
    font.SetHeight(lineHeight);
    font.SetScale(1.0f);
}
