/*
 * Packs a TrueType file's glyphs into one coverage page and turns the packer's boxes into the
 * glyph table and line metrics an eFont prints with. Bake does the steps that can fail first and
 * replaces the stored page, glyphs and metrics after them, so a failed call leaves an earlier
 * result as it was. Fill copies that result into a font and needs a successful Bake before it.
 */
#include "builders/FontBuilder.h"

#include "eRuntime/render/eFont.h"
#include "eRuntime/render/eSpriteMtl.h"

#include "cFoundation/system/cLog.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
// The builder keeps its own copy of the font packer to itself (static), so a program that
// also links another user of stb_truetype, such as Dear ImGui, keeps that one's.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace {

// Both ends count: from 32 to 126 makes 95 glyphs, and the two of kExtra bring the table to 97.
constexpr int kNumAscii = FontBuilder::kLast - FontBuilder::kFirst + 1;
constexpr int kNumExtra = static_cast<int>(std::size(FontBuilder::kExtra));
constexpr int kNumGlyphs = kNumAscii + kNumExtra;

int Round(float value)
{
    // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
    return static_cast<int>(std::lround(value));
}

// The packed box of one character in the font's glyph form: its texels on the page, its
// bottom above the base line (y up), the space before it and its advance after that.
eFontCharKern MakeGlyph(char16_t character, const stbtt_packedchar& baked)
{
    eFontCharKern glyph;
    glyph.character = character;
    glyph.x = baked.x0;
    glyph.y = baked.y0;
    glyph.w = static_cast<uint8_t>(baked.x1 - baked.x0);
    glyph.h = static_cast<uint8_t>(baked.y1 - baked.y0);
    // The packer measures yoff down from the base line to the box's top. With yoff -9 and a height
    // of 12 the bottom lies 3 texels under the base line, so this gives -3.
    glyph.yOffset = static_cast<int8_t>(-(Round(baked.yoff) + glyph.h));
    glyph.a = static_cast<int8_t>(Round(baked.xoff));
    // With a space of 1 and an advance of 9, b is 8, so that a + b is the whole advance again. The
    // floor of 0 keeps a negative difference from wrapping in the unsigned byte.
    glyph.b = static_cast<uint8_t>(std::max(0, Round(baked.xadvance) - glyph.a));
    glyph.c = 0; // the advance is whole in a and b, as measuring counts it
    glyph.material = 0;
    return glyph;
}

} // namespace

bool FontBuilder::Bake(const char* path, float pixelHeight)
{
    std::ifstream in(path, std::ios::binary);
    // info points into these bytes rather than copying them, so they must live until the last
    // metric is read below. A file that does not open gives an empty vector and takes the same
    // error path as a bad font.
    const std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (file.empty() || !stbtt_InitFont(&info, file.data(), stbtt_GetFontOffsetForIndex(file.data(), 0))) {
        cLogError_("FontBuilder: [%s] is no font that can be read.", path);
        return false;
    }
    std::vector<unsigned char> coverage(static_cast<size_t>(kPageSize) * kPageSize);
    stbtt_packedchar packed[kNumGlyphs] = {};
    int extra[kNumExtra];
    // The packer wants its list of code points as int, while kExtra holds char16_t.
    std::copy(std::begin(kExtra), std::end(kExtra), extra);
    stbtt_pack_range ranges[2] = {};
    ranges[0].font_size = pixelHeight;
    ranges[0].first_unicode_codepoint_in_range = kFirst;
    ranges[0].num_chars = kNumAscii;
    ranges[0].chardata_for_range = packed;
    ranges[1].font_size = pixelHeight;
    ranges[1].array_of_unicode_codepoints = extra;
    ranges[1].num_chars = kNumExtra;
    // Both ranges write into one array, the extras right behind the ASCII glyphs, so packed[i]
    // belongs to glyph i of the table.
    ranges[1].chardata_for_range = packed + kNumAscii;
    stbtt_pack_context context;
    // A stride of 0 means rows without gaps; the padding of 1 keeps a free texel between
    // neighbouring glyphs.
    bool fits = stbtt_PackBegin(&context, coverage.data(), kPageSize, kPageSize, 0, 1, nullptr) != 0;
    if (fits) {
        fits = stbtt_PackFontRanges(&context, file.data(), 0, ranges, 2) != 0;
        // Needed whether or not the glyphs fitted, since it frees what PackBegin allocated.
        stbtt_PackEnd(&context);
    }
    if (!fits) {
        cLogError_("FontBuilder: the glyphs of [%s] at %.0f pixels do not fit a page of %i texels.", path,
                   static_cast<double>(pixelHeight), kPageSize);
        return false;
    }
    m_page.clear();
    m_page.reserve(coverage.size() * kChannels);
    for (const unsigned char alpha : coverage) {
        // The colour is white even where coverage is 0, so filtering at a glyph's edge blends in
        // no dark fringe.
        m_page.insert(m_page.end(), {255, 255, 255, alpha});
    }
    m_glyphs.clear();
    m_fWidth = 0.0f;
    for (int i = 0; i < kNumGlyphs; ++i) {
        const char16_t character = i < kNumAscii ? static_cast<char16_t>(kFirst + i) : kExtra[i - kNumAscii];
        m_glyphs.push_back(MakeGlyph(character, packed[i]));
        m_fWidth = std::max(m_fWidth, static_cast<float>(m_glyphs.back().a + m_glyphs.back().b));
    }
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    const float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
    m_fHeight = static_cast<float>(Round(static_cast<float>(ascent - descent) * scale));
    m_fBaseLine = static_cast<float>(Round(static_cast<float>(-descent) * scale));
    return true;
}

void FontBuilder::Fill(eFont& font, const cHandleT<eSpriteMtl>& page, cMemPool* pool) const
{
    // The single material is the one that index 0 in each glyph refers to.
    font.GetMaterials().SetSize(1, page);
    eFont::cKernTable& table = font.GetKernTable();
    table.SetSize(static_cast<int>(m_glyphs.size()), eFontCharKern());
    for (size_t i = 0; i < m_glyphs.size(); ++i) {
        table[static_cast<int>(i)] = m_glyphs[i];
    }
    font.SetWidth(m_fWidth);
    font.SetHeight(m_fHeight);
    font.SetBaseLine(m_fBaseLine);
    font.Reset(pool, false);
}
