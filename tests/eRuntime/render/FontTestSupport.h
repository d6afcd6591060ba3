#pragma once

// The glyph table of the font tests, in font units and texels of a 64 x 64 page:
//   letters a to z   4 x 6 texels in the 8 x 8 cell (i % 8, i / 8) of letter i; a 1, b 4, c 0
//   " "              no image; b 3
//   "." "*" "-"      2 x 2, 3 x 3 and 3 x 1 in cells 26, 27 and 28; b 2, 3 and 3
//   "{" "}" "~"      2 x 6 in cells 29 and 30, 2 x 2 in cell 42; b 2
//   digits 0 to 9    3 x 6 in cells 32 to 41; a 1, b 3
// so that "ab" is 9 units wide, "ab c" 17 and "ab cd" 22, and "..." is 8. Line height 8.

#include "eRuntime/render/eFont.h"

#include <vector>

constexpr float kTestLineHeight = 8.0f;
constexpr int kTestPage = 64; // texels of the page's side

inline eFontCharKern TestGlyph(char16_t character, int cell, int w, int h, int a, int b)
{
    eFontCharKern kern;
    kern.character = character;
    kern.x = static_cast<uint16_t>(cell % 8 * 8);
    kern.y = static_cast<uint16_t>(cell / 8 * 8);
    kern.w = static_cast<uint8_t>(w);
    kern.h = static_cast<uint8_t>(h);
    kern.a = static_cast<int8_t>(a);
    kern.b = static_cast<uint8_t>(b);
    return kern;
}

// In ascending character order, as the table keeps them.
inline std::vector<eFontCharKern> TestGlyphs()
{
    std::vector<eFontCharKern> glyphs = {
        TestGlyph(u' ', 31, 0, 0, 0, 3),
        TestGlyph(u'*', 27, 3, 3, 0, 3),
        TestGlyph(u'-', 28, 3, 1, 0, 3),
        TestGlyph(u'.', 26, 2, 2, 0, 2),
    };
    for (int i = 0; i < 10; ++i) {
        glyphs.push_back(TestGlyph(static_cast<char16_t>(u'0' + i), 32 + i, 3, 6, 1, 3));
    }
    for (int i = 0; i < 26; ++i) {
        glyphs.push_back(TestGlyph(static_cast<char16_t>(u'a' + i), i, 4, 6, 1, 4));
    }
    glyphs.push_back(TestGlyph(u'{', 29, 2, 6, 0, 2));
    glyphs.push_back(TestGlyph(u'}', 30, 2, 6, 0, 2));
    glyphs.push_back(TestGlyph(u'~', 42, 2, 2, 0, 2));
    return glyphs;
}

// The test table in font, line height 8, scale 1, and pages empty handles up to the count.
inline void MakeTestFont(eFont& font, int pages = 1)
{
    const std::vector<eFontCharKern> glyphs = TestGlyphs();
    eFont::cKernTable& table = font.GetKernTable();
    table.SetSize(static_cast<int>(glyphs.size()), eFontCharKern());
    for (int i = 0; i < table.GetSize(); ++i) {
        table[i] = glyphs[static_cast<size_t>(i)];
    }
    font.SetHeight(kTestLineHeight);
    font.SetWidth(8.0f);
    font.SetScale(1.0f);
    if (font.GetMaterials().GetSize() < pages) {
        font.GetMaterials().SetSize(pages, cHandleT<eSpriteMtl>());
    }
    font.Reset(nullptr, false);
}
