#pragma once

// eFont: a bitmap font: up to four sprite materials (pages) whose textures hold the glyph
// images, and the glyph table that places each character on its page. PrintEx lays a text
// out and draws it, or only measures it, in one call. Holds handles only (the materials
// belong to their group) and its own resolution handler. Read on the loader thread, printed
// on the main thread inside a frame.

#include "eRuntime/render/device/eResChangeHandler.h"
#include "eRuntime/render/eFontCharKern.h"
#include "eRuntime/system/eResourceGroup.h"

#include "cFoundation/container/cArray.h"
#include "cFoundation/object/cObject.h"
#include "mAlgebra/mVec2.h"

#include <cstdint>

class eCamera;
class eDynamicVertChunk;
class eFontDraw;
class eSpriteMtl;
class mOCS;

class eFont : public cReflected<eFont, cObject> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eFont", .friendlyName = "Font", .id = 64,
        .dataDirectory = "Fonts", .fileExtension = "fnt", .flags = 5};
    static constexpr unsigned int kVersion = 8; // of the font's own block
    static constexpr unsigned int kOldestVersion = 5; // one page and the 256-glyph table
    static constexpr int kMaxPages = 4; // materials a print draws with
    static constexpr int kMaxLines = 1024; // lines a measured text keeps
    static constexpr int kTextSize = 4096; // characters of a substituted text, terminator included
    static constexpr int kOldTableSize = 256; // glyphs of the old table, character i at i
    static constexpr uint32_t kHighlightColor = 0xFFFF8000u;
    static constexpr int kDirectCharacters = 128; // characters GetKern finds without a search

    // Keeps the font's scale in step with the output height. Main thread.
    class FontResHandler : public eResChangeHandler {
    public:
        explicit FontResHandler(eFont* font) : m_pFont(font) {}
        // scale = storedScale * factor.
        void OnResChange(float factor) override;

    private:
        eFont* m_pFont;
    };

    using cMaterialArray = cArray<cHandleT<eSpriteMtl>>;
    using cKernTable = cArray<eFontCharKern>;

    // Defaults, and the handler at the head of the video platform's list.
    explicit eFont(cBase* owner);
    // Takes the handler out of the list.
    ~eFont() override;
    // Flags, materials, scales, sizes, base line, ellipsis width, glyph table and texel
    // sizes; each font keeps its own handler.
    eFont& operator=(const eFont& source);

    // "General" (after cNamed's): "Materials", "Scale", "Width", "Height", "Base Line".
    // Versions 5 to 8 are read; the scale is written for a 720-line screen (WriteScale).
    static const cFields& Fields();
    // The stored scale is the one read, the current one follows the output height; then
    // Reset without the base.
    bool OnRead(unsigned int version);
    // A failing part or a malformed glyph table (a count the block cannot hold, characters
    // out of order, a page past the materials) fails the read, logged, with no materials
    // and no glyphs left; the current scale stays as it was.
    void OnReadFailed();

    // Lays out and draws draw->text, or with the measuring flag only fills draw->info;
    // writes draw->info and may raise draw->area's height. Nothing without materials or
    // while the render flags keep sprites off.
    void PrintEx(const eCamera* camera, eFontDraw* draw) const;

    // Binary search of the glyph table (the first characters through the index Reset
    // builds, checked against the table as it is now); null when the character has no glyph.
    const eFontCharKern* GetKern(char16_t character) const;
    // For editing; kept sorted ascending by character, and Reset after.
    cKernTable& GetKernTable() { return m_glyphs; }
    cMaterialArray& GetMaterials() { return m_materials; }
    const cMaterialArray& GetMaterials() const { return m_materials; }

    float GetWidth() const { return m_fWidth; }
    void SetWidth(float width) { m_fWidth = width; }
    float GetHeight() const { return m_fHeight; }
    void SetHeight(float height) { m_fHeight = height; }
    float GetBaseLine() const { return m_fBaseLine; }
    void SetBaseLine(float baseLine) { m_fBaseLine = baseLine; }
    float GetScale() const { return m_fScale; }
    void SetScale(float scale) { m_fScale = scale; }
    float GetEllipsisWidth() const { return m_fEllipsisWidth; }
    // 1 / width and 1 / height of page's texture, (0, 0) without one; page < the materials.
    const mVec2& GetTexelSize(int page) const { return m_texelSizes[page]; }
    // True when any of bits is set.
    bool GetFlag(int bits) const { return (m_flags & static_cast<uint32_t>(bits)) != 0; }
    void SetFlag(int bits, bool on);

    // The base when full; then the texel sizes of the pages, the ellipsis width and the
    // index of the first characters' glyphs.
    void Reset(cMemPool* pool, bool full) override;

private:
    struct Layout;
    struct Placement;
    class GlyphBatch;

    // The stages of PrintEx, in order.
    // draw's text, or, with the substitution flag and a list with entries, its tags
    // replaced into buffer (kTextSize characters).
    static const char16_t* TextToPrint(const eFontDraw& draw, char16_t* buffer);
    // Breaks text into out's lines and counts its quads, at total scale s, or, for a print
    // that neither measures, wraps nor truncates, takes the box of an earlier measuring
    // print. A measuring print ends here: false, with draw->info holding its box.
    bool Measure(const char16_t* text, float s, eFontDraw* draw, Layout* out) const;
    // Places the box on camera's screen in draw->area, raising the box's and the area's
    // height to a line at least: its frame and where its lines start.
    Placement Place(const eCamera* camera, float s, const Layout& layout, eFontDraw* draw) const;
    // Writes the glyphs of text along the lines into batches, which it begins for the
    // layout's quads and ends; returns where the cursor stands on screen.
    mVec2 EmitGlyphs(const char16_t* text, const eFontDraw& draw, const Layout& layout, const Placement& place,
                     float s, GlyphBatch* batches) const;
    // Draws the batches in the text colour, or with a drop shadow in the shadow colour and
    // again, offset, in the text colour; then the cursor sprite at cursorPosition.
    void DrawBatches(const eCamera* camera, const GlyphBatch* batches, const eFontDraw& draw, const mOCS& frame,
                     float s, const mVec2& cursorPosition) const;

    // The glyph a print draws for character: the "*" glyph for every character of a
    // password; none for spaces, tabs and line ends otherwise; none for a glyph whose page
    // cannot be drawn. Measuring counts quads with it, so every drawn glyph has its quad.
    const eFontCharKern* GetDrawnKern(char16_t character, bool password) const;
    // The same with the count of drawable pages (GetNumPages) known: printing's loops.
    const eFontCharKern* GetDrawnKern(char16_t character, bool password, int pages) const;
    int GetNumPages() const;
    // GetKern's look-up, inlined into printing's loops.
    const eFontCharKern* FindKern(char16_t character) const;
    const eFontCharKern* SearchKern(char16_t character) const;
    // "^" and "~" replaced from the lists into out, which holds kTextSize characters.
    static void ParseTags(const eFontDraw& draw, char16_t* out);
    // Break indices, line widths and quad counts of text, in font units.
    void ComputeWordBreaksAndLineWidths(const char16_t* text, const eFontDraw& draw, float maxWidth,
                                        Layout* out) const;
    // Places one glyph at the pen, appends its quad to its page's batch when emit (a glyph
    // GetDrawnKern gave, so its page is drawable), and moves the pen on.
    void PrintChar(GlyphBatch* batches, const eFontCharKern* kern, int index, int lineStart, mVec2* pen, bool emit,
                   const eFontDraw& draw) const;
    // Draws every begun batch with frame moved by offset in the screen plane.
    void ChunkDraw(const eCamera* camera, const GlyphBatch* batches, const mOCS& frame, const mVec2& offset,
                   uint32_t color) const;
    static bool ReadMaterials(cMaterialArray& materials, cReadBlock& block);
    void WriteScale(cWriteBlock& block) const;
    bool ReadScale(cReadBlock& block);
    void WriteGlyphs(cWriteBlock& block) const;
    bool ReadGlyphs(cReadBlock& block);
    bool ReadKernTable(cReadBlock& block);
    bool ReadKerningTableOld(cReadBlock& block);
    // count glyphs of the block's form in place of the table; false when one does not read.
    bool ReadKerns(cReadBlock& block, int count);
    bool CheckKernTable(const cReadBlock& block) const;

    uint32_t m_flags = 0;
    cMaterialArray m_materials; // pages; a print uses the first four
    float m_fScale = 1.0f; // storedScale times output height / 720
    float m_fStoredScale = 1.0f; // as read
    FontResHandler m_resHandler {this};
    float m_fWidth = 16.0f; // widest character, font units
    float m_fHeight = 16.0f; // tallest character and the line height
    float m_fBaseLine = 0.0f; // added to every glyph's height
    float m_fEllipsisWidth = 0.0f; // of "...", made by Reset
    cKernTable m_glyphs; // sorted ascending by character
    cArray<mVec2> m_texelSizes; // per material, made by Reset
    int16_t m_directIndex[kDirectCharacters]; // glyph index of character c, -1 for none; made by Reset
};

class eFontGroup : public eResourceGroup<eFontGroup, eFont, 65, "eFontGroup"> { using eResourceGroup::eResourceGroup; };

extern template class cReflected<eFont, cObject>;
extern template class cReflected<eFontGroup, cGroup>;
