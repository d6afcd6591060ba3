#pragma once

// FontBuilder: a bitmap font made from a TrueType file with stb_truetype: the printable ASCII
// characters and the few others the game's texts use (kExtra) packed at one pixel height
// into one square glyph page (white texels whose alpha
// is the glyph's coverage), and the glyph table and line metrics an eFont prints that page
// with. The caller writes the page as the image of the font's texture and gives the font the
// page's sprite material. A plain builder; one thread at a time.

#include "cFoundation/object/cHandle.h"
#include "eRuntime/render/eFontCharKern.h"

#include <cstdint>
#include <vector>

class cMemPool;
class eFont;
class eSpriteMtl;

class FontBuilder {
public:
    static constexpr int kPageSize = 256; // texels on each side
    static constexpr int kChannels = 4; // RGBA
    static constexpr char16_t kFirst = u' ';
    static constexpr char16_t kLast = u'~';
    // After the ASCII ones, in rising order as the font's table keeps them: the middle dot
    // and the em dash.
    static constexpr char16_t kExtra[] = {u'\u00B7', u'\u2014'};

    // False (logged) when the file cannot be read, holds no font, or the glyphs do not fit
    // the page at that height.
    bool Bake(const char* path, float pixelHeight);

    // kPageSize rows of kPageSize RGBA texels, the top row first.
    const std::vector<uint8_t>& GetPage() const { return m_page; }
    // One glyph per character from kFirst to kLast, then one per kExtra, in that order.
    const std::vector<eFontCharKern>& GetGlyphs() const { return m_glyphs; }
    float GetHeight() const { return m_fHeight; }

    // font prints with page: its glyph table, its widest advance, its line height and the
    // base line above the line's bottom; then font's derived values are made again.
    void Fill(eFont& font, const cHandleT<eSpriteMtl>& page, cMemPool* pool) const;

private:
    std::vector<uint8_t> m_page;
    std::vector<eFontCharKern> m_glyphs;
    float m_fWidth = 0.0f; // font units, which are texels
    float m_fHeight = 0.0f;
    float m_fBaseLine = 0.0f;
};
