#include "eRuntime/render/eFont.h"

#include "eRuntime/render/device/eDynamicVertChunk.h"
#include "eRuntime/render/device/eVertexPCT.h"
#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/render/eFontDraw.h"
#include "eRuntime/render/eSprite.h"
#include "eRuntime/render/eSpriteMtl.h"
#include "eRuntime/render/material/eTexture.h"
#include "eRuntime/view/eCamera.h"

#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cFloatToInt.h"
#include "cFoundation/text/cString.h"
#include "mAlgebra/mOCS.h"
#include "mAlgebra/mVec3.h"

#include <algorithm>
#include <cmath>

template class cReflected<eFont, cObject>;
template class cReflected<eFontGroup, cGroup>;

// What measuring leaves for drawing, in font units: where wrapped lines break, the width of
// every line, where "..." goes, and the quads each page needs.
struct eFont::Layout {
    int breaks[kMaxLines];
    int numBreaks = 0;
    float lineWidths[kMaxLines];
    int numLines = 0;
    int truncateAt = -1; // index of the first character left out for "...", -1 for none
    uint16_t quads[kMaxPages] = {};

    // Lines past the measured ones keep the last width.
    float GetLineWidth(int line) const { return lineWidths[std::min(line, numLines - 1)]; }
    void AddLine(float width) { lineWidths[numLines++] = width; }
    // The current line is the last the list holds: no further line may start.
    bool IsFull() const { return numLines >= kMaxLines - 1; }
    void CountQuad(const eFontCharKern* kern)
    {
        if (kern != nullptr && quads[kern->material] < UINT16_MAX) {
            ++quads[kern->material];
        }
    }
};

// Where a print's box lies on screen and where its lines start, in font units in the
// box's frame (its centre at 0).
struct eFont::Placement {
    mOCS frame; // the box's frame on screen
    float boxWidth = 0.0f;
    float radius = 0.0f; // scaled units: the bound of the batches
    bool centred = false;
    bool right = false;
    mVec2 firstPen; // where the first glyph's pen starts

    // Where a line of lineWidth starts.
    float LineX(float lineWidth) const
    {
        return right ? boxWidth / 2.0f - lineWidth : -boxWidth / 2.0f + (centred ? (boxWidth - lineWidth) / 2.0f : 0.0f);
    }
};

// The quads of one page in a vertex chunk, written straight into the chunk's mapped
// vertices: never more are written than were reserved, and the reserved ones left unwritten
// are closed as empty quads, so the chunk draws nothing stale whatever the counts it was
// given.
class eFont::GlyphBatch {
public:
    bool Begin(int quads, float radius)
    {
        m_begun = quads > 0 && m_chunk.BeginQuads(quads, radius, mVec3::Zero());
        m_reserved = m_begun ? quads : 0;
        m_next = m_begun ? m_chunk.GetCurVert() : nullptr;
        return m_begun;
    }
    bool IsBegun() const { return m_begun; }

    // Nothing once the reserved quads are written. The corners of eSprite::DrawQuad: a text
    // writes thousands of them a frame.
    void AddQuad(const mVec2& position, const mVec2& size, eColor colour, const mVec2& uv0, const mVec2& uv1,
                 const mVec2& uv2, const mVec2& uv3)
    {
        if (m_written >= m_reserved) {
            return;
        }
        ++m_written;
        const float right = position.x + size.x;
        const float top = position.y + size.y;
        m_next[0] = {mVec3(position.x, 0.0f, position.y), uint32_t(colour), uv0, 0};
        m_next[1] = {mVec3(right, 0.0f, position.y), uint32_t(colour), uv1, 0};
        m_next[2] = {mVec3(position.x, 0.0f, top), uint32_t(colour), uv2, 0};
        m_next[3] = {mVec3(right, 0.0f, top), uint32_t(colour), uv3, 0};
        m_next += 4;
    }

    void End()
    {
        if (!m_begun) {
            return;
        }
        const mVec2 zero(0.0f, 0.0f);
        while (m_written < m_reserved) {
            AddQuad(zero, zero, eColor(0u), zero, zero, zero, zero);
        }
        m_next = nullptr;
        m_chunk.End(nullptr);
    }
    void Draw() const { m_chunk.Draw(); }

private:
    eDynamicVertChunk m_chunk;
    eVertexPCT* m_next = nullptr; // the next quad's first vertex in the mapped chunk
    int m_reserved = 0;
    int m_written = 0;
    bool m_begun = false;
};

namespace {

constexpr float kShadowOffset = 1.5f; // of the drop shadow, in font units

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t'; }
// Measuring gives these no width; they are drawn as any other glyph.
bool IsUnmeasured(char16_t c) { return c == u'*' || c == u'{' || c == u'}'; }

uint32_t WithOpacity(eColor color, float opacity)
{
    const float alpha = float(color.GetAlpha()) / 255.0f * opacity * 255.0f;
    color.SetAlpha(cTruncateTo<uint8_t>(alpha));
    return uint32_t(color);
}

} // namespace

void eFont::FontResHandler::OnResChange(float factor) { m_pFont->m_fScale = m_pFont->m_fStoredScale * factor; }

eFont::eFont(cBase* owner) : cReflected(owner)
{
    std::fill_n(m_directIndex, kDirectCharacters, int16_t {-1});
    eVideoPlatform::AddResChangeHandler(&m_resHandler);
}

eFont::~eFont() { eVideoPlatform::RemoveResChangeHandler(&m_resHandler); }

eFont& eFont::operator=(const eFont& source)
{
    cObject::operator=(source);
    m_flags = source.m_flags;
    m_materials = source.m_materials;
    m_fScale = source.m_fScale;
    m_fStoredScale = source.m_fStoredScale;
    m_fWidth = source.m_fWidth;
    m_fHeight = source.m_fHeight;
    m_fBaseLine = source.m_fBaseLine;
    m_fEllipsisWidth = source.m_fEllipsisWidth;
    m_glyphs = source.m_glyphs;
    m_texelSizes = source.m_texelSizes;
    std::copy_n(source.m_directIndex, kDirectCharacters, m_directIndex);
    return *this;
}

// The rows stand in the editor's order; the block holds the materials, the scale, the two
// sizes, the flags, the base line and the glyph table. The visit reaches each material.
const cFields& eFont::Fields()
{
    using T = eFont;
    static const cFieldTable<8> s_fields("General", cNamed::Properties(), {
        cField<&T::m_flags>().StoredAt(4),
        cField<&T::m_materials>(cPropertyDesc::List<&T::m_materials>(cPropertyKind_Material, "Materials", "Materials",
            kMaxPages)
                                    .Accepts(eSpriteMtl::Type()))
            .ReadBy<&ReadMaterials>()
            .StoredAt(0),
        cProperty(cPropertyDesc::Field<&T::m_fScale>(cPropertyKind_Float, "Scale", "Scale applied to each character")
                      .Range(0.01, 10.0, 3)),
        cStoredForm<&T::WriteScale, &T::ReadScale>().StoredAt(1),
        cField<&T::m_fWidth>(cPropertyDesc::Field<&T::m_fWidth>(cPropertyKind_Float, "Width",
            "Maximum Character Width")
                                 .Range(0.0, 500.0, 2))
            .StoredAt(2),
        cField<&T::m_fHeight>(cPropertyDesc::Field<&T::m_fHeight>(cPropertyKind_Float, "Height",
            "Maximum Character Height")
                                  .Range(0.0, 500.0, 2))
            .StoredAt(3),
        cField<&T::m_fBaseLine>(cPropertyDesc::Field<&T::m_fBaseLine>(cPropertyKind_Float, "Base Line",
            "Overall font baseline")
                                    .Range(0.0, 500.0, 2))
            .StoredAt(5),
        cStoredForm<&T::WriteGlyphs, &T::ReadGlyphs>().StoredAt(6),
    });
    return s_fields;
}

// Printing looks a glyph up for every character it measures and draws; the table may have
// been edited since Reset, so an index that no longer names the character falls back to the
// search.
inline const eFontCharKern* eFont::FindKern(char16_t character) const
{
    if (character < kDirectCharacters) {
        const int index = m_directIndex[character];
        if (index >= 0 && index < m_glyphs.GetSize() && m_glyphs[index].character == character) {
            return &m_glyphs[index];
        }
    }
    return SearchKern(character);
}

const eFontCharKern* eFont::GetKern(char16_t character) const { return FindKern(character); }

const eFontCharKern* eFont::SearchKern(char16_t character) const
{
    int low = 0;
    int high = m_glyphs.GetSize() - 1;
    while (low <= high) {
        const int middle = low + (high - low) / 2;
        const eFontCharKern& kern = m_glyphs[middle];
        if (kern.character == character) {
            return &kern;
        }
        if (kern.character < character) {
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    return nullptr;
}

void eFont::SetFlag(int bits, bool on)
{
    const uint32_t mask = static_cast<uint32_t>(bits);
    m_flags = on ? (m_flags | mask) : (m_flags & ~mask);
}

void eFont::Reset(cMemPool* pool, bool full)
{
    if (full) {
        cObject::Reset(pool, full);
    }
    m_texelSizes.SetSize(m_materials.GetSize(), mVec2(0.0f, 0.0f));
    for (int i = 0; i < m_texelSizes.GetSize(); ++i) {
        const eSpriteMtl* const material = m_materials[i].Get();
        const eTexture* const texture = material != nullptr ? material->GetTexture(0).Get() : nullptr;
        const bool sized = texture != nullptr && texture->GetWidth() > 0 && texture->GetHeight() > 0;
        m_texelSizes[i] = sized ? mVec2(1.0f / texture->GetWidth(), 1.0f / texture->GetHeight()) : mVec2(0.0f, 0.0f);
    }
    std::fill_n(m_directIndex, kDirectCharacters, int16_t {-1});
    for (int i = 0; i < m_glyphs.GetSize() && m_glyphs[i].character < kDirectCharacters; ++i) {
        m_directIndex[m_glyphs[i].character] = static_cast<int16_t>(i);
    }
    const eFontCharKern* const dot = GetKern(u'.');
    m_fEllipsisWidth = dot != nullptr ? float((dot->a + dot->c) * 3 + dot->b * 4) : 0.0f;
}

// Version 8 stores the list; older versions one handle, the only page.
bool eFont::ReadMaterials(cMaterialArray& materials, cReadBlock& block)
{
    if (block.GetVersion() >= 8) {
        return materials.Read(block);
    }
    materials.SetSize(1, cHandleT<eSpriteMtl>());
    return materials.GetSize() == 1 && materials[0].Read(block);
}

void eFont::WriteGlyphs(cWriteBlock& block) const { m_glyphs.Write(block); }

// Version 8 stores the table as a list; older versions the 256 records of the first
// characters. Either must be sorted and name pages the font has.
bool eFont::ReadGlyphs(cReadBlock& block)
{
    const bool read = block.GetVersion() >= 8 ? ReadKernTable(block) : ReadKerningTableOld(block);
    return read && CheckKernTable(block);
}

// The scale is stored for a 720-line screen: the one read while only the screen's scale
// moved the current one, else the current one brought back to 720 lines. The one read is
// the stored scale, which the current one follows once the whole block has read.
void eFont::WriteScale(cWriteBlock& block) const
{
    block.Write(eVideoPlatform::GetStoredScaled(m_fScale, m_fStoredScale));
}

bool eFont::ReadScale(cReadBlock& block)
{
    block.Read(m_fStoredScale);
    return true;
}

bool eFont::OnRead(unsigned int /*version*/)
{
    m_fScale = eVideoPlatform::GetResolutionMultiplier() * m_fStoredScale;
    Reset(nullptr, false);
    return true;
}

void eFont::OnReadFailed()
{
    m_materials.Clear();
    m_glyphs.Clear();
    m_texelSizes.Clear();
}

// The count, then each glyph; the same form as the table's Write.
bool eFont::ReadKernTable(cReadBlock& block)
{
    int count = 0;
    block.Read(count);
    const unsigned int bytesLeft = block.GetBytesLeft();
    if (count < 0 || unsigned(count) > bytesLeft / eFontCharKern::kStoredSize) {
        cLogError_("eFont: glyph count [%i] does not fit the [%u] bytes left in [%s].", count, bytesLeft,
                   block.GetFile().GetFilename());
        return false;
    }
    return ReadKerns(block, count);
}

bool eFont::ReadKerns(cReadBlock& block, int count)
{
    m_glyphs.Clear();
    m_glyphs.SetSize(count, eFontCharKern());
    if (m_glyphs.GetSize() != count) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        if (!m_glyphs[i].Read(block)) {
            return false;
        }
    }
    return true;
}

bool eFont::ReadKerningTableOld(cReadBlock& block)
{
    if (!ReadKerns(block, kOldTableSize)) {
        return false;
    }
    for (int i = 0; i < kOldTableSize; ++i) {
        m_glyphs[i].character = static_cast<char16_t>(i);
    }
    if (block.GetVersion() <= 6) {
        // The pages of these versions are a 16 x 16 grid of 16-texel cells; a filtered
        // texture keeps a texel of each cell free so that neighbours do not bleed in.
        const eSpriteMtl* const material = m_materials[0].Get();
        const eTexture* const texture = material != nullptr ? material->GetTexture(0).Get() : nullptr;
        const bool filtered = texture != nullptr && texture->GetFilterMode() != eTexture::kPoint;
        for (int i = 0; i < kOldTableSize; ++i) {
            eFontCharKern& kern = m_glyphs[i];
            kern.material = 0;
            kern.x = static_cast<uint16_t>((i % 16) * 16);
            kern.y = static_cast<uint16_t>((i / 16) * 16 + (filtered ? 1 : 0));
            kern.w = filtered ? 15 : 16;
            kern.h = kern.w;
        }
    }
    // What follows the table (the old texture's file name) is not used.
    block.Skip();
    return true;
}

// Printing finds glyphs by binary search and draws each from the page it names.
bool eFont::CheckKernTable(const cReadBlock& block) const
{
    const int pages = m_materials.GetSize();
    for (int i = 0; i < m_glyphs.GetSize(); ++i) {
        const eFontCharKern& kern = m_glyphs[i];
        if (i > 0 && kern.character <= m_glyphs[i - 1].character) {
            cLogError_("eFont: glyph [%i] of [%s] is not in ascending character order.", i,
                       block.GetFile().GetFilename());
            return false;
        }
        if (kern.material >= pages) {
            cLogError_("eFont: glyph [%i] of [%s] names page [%u] of [%i].", i, block.GetFile().GetFilename(),
                       unsigned(kern.material), pages);
            return false;
        }
    }
    return true;
}

int eFont::GetNumPages() const { return std::min({m_materials.GetSize(), m_texelSizes.GetSize(), kMaxPages}); }

const eFontCharKern* eFont::GetDrawnKern(char16_t character, bool password) const
{
    return GetDrawnKern(character, password, GetNumPages());
}

inline const eFontCharKern* eFont::GetDrawnKern(char16_t character, bool password, int pages) const
{
    if (!password && (IsSpace(character) || character == u'\n' || character == u'\r')) {
        return nullptr;
    }
    const eFontCharKern* const kern = FindKern(password ? u'*' : character);
    return kern != nullptr && kern->material < pages ? kern : nullptr;
}

// Text that does not fit the buffer is cut; a number goes in whole or not at all.
void eFont::ParseTags(const eFontDraw& draw, char16_t* out)
{
    const int numbers = draw.numbers != nullptr ? draw.numbers->GetSize() : 0;
    const int strings = draw.strings != nullptr ? draw.strings->GetSize() : 0;
    int nextNumber = 0;
    int nextString = 0;
    int length = 0;
    constexpr int kLast = kTextSize - 1; // the terminator's place
    constexpr int kNumberSize = 12; // cItoA's characters, terminator included
    for (const char16_t* c = draw.text; *c != 0 && length < kLast; ++c) {
        if (*c == u'^' && nextNumber < numbers) {
            char16_t digits[kNumberSize];
            // Past the int range a number saturates and NaN writes 0, where a plain cast is undefined.
            const int count = cItoA(cTruncateToInt32((*draw.numbers)[nextNumber++]), digits);
            if (length + count > kLast) {
                break;
            }
            std::copy_n(digits, count, out + length);
            length += count;
        } else if (*c == u'~' && nextString < strings) {
            const char16_t* const string = (*draw.strings)[nextString++];
            for (const char16_t* s = string; s != nullptr && *s != 0 && length < kLast; ++s) {
                out[length++] = *s;
            }
        } else {
            out[length++] = *c;
        }
    }
    out[length] = 0;
}

void eFont::ComputeWordBreaksAndLineWidths(const char16_t* text, const eFontDraw& draw, float maxWidth,
                                           Layout* out) const
{
    const bool password = (draw.flags & eFontDraw::kPassword) != 0;
    const bool wrap = (draw.flags & eFontDraw::kWrap) != 0;
    const bool truncate = (draw.flags & eFontDraw::kTruncate) != 0;
    const int pages = GetNumPages();
    float lineWidth = 0.0f;
    int lineStart = 0;
    // The last break opportunity of the line: where it is, the line's width there, and the
    // width of the word after it, which starts the new line when the line breaks there.
    bool hasBreak = false;
    int breakIndex = 0;
    float breakWidth = 0.0f;
    float wordWidth = 0.0f;
    int wordStart = 0;
    int lastC = 0;
    const auto setBreak = [&](int index, int start) {
        hasBreak = true;
        breakIndex = index;
        breakWidth = lineWidth;
        wordWidth = 0.0f;
        wordStart = start;
    };
    const auto newLine = [&](float width, int start, float startWidth) {
        out->AddLine(width);
        lineStart = start;
        lineWidth = startWidth;
        hasBreak = false;
        lastC = 0;
    };
    for (int i = 0; text[i] != 0; ++i) {
        const char16_t c = text[i];
        const eFontCharKern* const drawn = GetDrawnKern(c, password, pages);
        if (!password && c == u'\n') {
            if (!out->IsFull()) {
                newLine(lineWidth, i + 1, 0.0f);
            }
            continue;
        }
        // Drawn or not, the glyph measured is the character's own.
        const eFontCharKern* const kern =
            password || IsUnmeasured(c) || c == u'\r' ? nullptr : (drawn != nullptr ? drawn : FindKern(c));
        if (kern == nullptr || out->IsFull()) {
            out->CountQuad(drawn);
            continue;
        }
        const bool space = IsSpace(c);
        if (space) {
            setBreak(i, i + 1);
        } else if (hasBreak) {
            wordWidth += kern->b + (i != wordStart ? kern->a : 0);
        }
        const float advance = kern->b + (i != lineStart ? kern->a : 0);
        const bool past = lineWidth + advance > maxWidth;
        if (wrap && !space && past && hasBreak) {
            out->breaks[out->numBreaks++] = breakIndex;
            newLine(breakWidth, wordStart, wordWidth);
        } else if (wrap && !space && past && lineWidth > 0.0f) {
            out->breaks[out->numBreaks++] = i;
            newLine(lineWidth, i, kern->b);
        } else if (truncate && lineWidth + advance + m_fEllipsisWidth > maxWidth) {
            out->truncateAt = i;
            for (int dot = 0; dot < 3; ++dot) {
                out->CountQuad(GetDrawnKern(u'.', false));
            }
            break;
        } else {
            lineWidth += advance;
        }
        out->CountQuad(drawn);
        lineWidth += kern->c;
        wordWidth += hasBreak ? kern->c : 0;
        lastC = kern->c;
        if (c == u'-') {
            setBreak(i + 1, i + 1);
        }
    }
    out->AddLine(std::ceil(lineWidth - std::min(lastC, 0)));
}

inline void eFont::PrintChar(GlyphBatch* batches, const eFontCharKern* kern, int index, int lineStart, mVec2* pen,
                      bool emit, const eFontDraw& draw) const
{
    if (kern == nullptr) {
        return;
    }
    const float x = pen->x + (index != lineStart ? kern->a : 0);
    const float y = kern->yOffset + m_fBaseLine + pen->y;
    if (emit) {
        const mVec2& texel = m_texelSizes[kern->material];
        const float s0 = kern->x * texel.x;
        const float t0 = kern->y * texel.y;
        const float s1 = (kern->x + kern->w) * texel.x;
        const float t1 = (kern->y + kern->h) * texel.y;
        const bool highlighted = index >= draw.highlightStart && index < draw.highlightEnd;
        batches[kern->material].AddQuad(mVec2(x, y), mVec2(kern->w, kern->h),
            eColor(highlighted ? kHighlightColor : 0xFFFFFFFFu), mVec2(s0, t1), mVec2(s1, t1), mVec2(s0, t0),
            mVec2(s1, t0));
    }
    pen->x = x + kern->b + kern->c;
}

void eFont::ChunkDraw(const eCamera* camera, const GlyphBatch* batches, const mOCS& frame, const mVec2& offset,
                      uint32_t color) const
{
    mOCS moved = frame;
    moved.origin.x += offset.x;
    moved.origin.z += offset.y;
    mOCS world;
    world.Xform(moved, eSprite::GetExtraTransform());
    for (int page = 0; page < GetNumPages(); ++page) {
        const eSpriteMtl* const material = m_materials[page].Get();
        if (!batches[page].IsBegun() || material == nullptr) {
            continue;
        }
        material->ApplyStatic(camera, nullptr);
        material->ApplyDynamic(*camera, world, eColor(color), 1.0f);
        batches[page].Draw();
    }
}

// The stages of a print, one after another.
void eFont::PrintEx(const eCamera* camera, eFontDraw* draw) const
{
    if (GetNumPages() == 0 || (eCamera::GetRenderFlags() & eCamera::kRender_SpritesFont) == 0 ||
        draw->text == nullptr) {
        return;
    }
    const float s = m_fScale * draw->scale;
    if ((draw->flags & eFontDraw::kShadow) != 0) {
        draw->area.x += kShadowOffset * s;
        draw->area.y -= kShadowOffset * s;
    }
    char16_t substituted[kTextSize];
    const char16_t* const text = TextToPrint(*draw, substituted);
    Layout layout;
    if (!Measure(text, s, draw, &layout) || camera == nullptr) {
        return;
    }
    const Placement place = Place(camera, s, layout, draw);
    GlyphBatch batches[kMaxPages];
    const mVec2 cursorPosition = EmitGlyphs(text, *draw, layout, place, s, batches);
    DrawBatches(camera, batches, *draw, place.frame, s, cursorPosition);
}

const char16_t* eFont::TextToPrint(const eFontDraw& draw, char16_t* buffer)
{
    const bool listed = (draw.numbers != nullptr && draw.numbers->GetSize() > 0) ||
                        (draw.strings != nullptr && draw.strings->GetSize() > 0);
    if ((draw.flags & eFontDraw::kSubstitute) == 0 || !listed) {
        return draw.text;
    }
    ParseTags(draw, buffer);
    return buffer;
}

bool eFont::Measure(const char16_t* text, float s, eFontDraw* draw, Layout* out) const
{
    eFontTextInfo& info = draw->info;
    if ((draw->flags & (eFontDraw::kMeasure | eFontDraw::kWrap | eFontDraw::kTruncate)) == 0) {
        // Only the box of an earlier measuring print is known: every line takes its width.
        out->AddLine(info.width / s);
        std::copy_n(info.quadCounts, kMaxPages, out->quads);
        return true;
    }
    ComputeWordBreaksAndLineWidths(text, *draw, draw->maxWidth / s, out);
    std::copy_n(out->quads, kMaxPages, info.quadCounts);
    if ((draw->flags & eFontDraw::kMeasure) == 0) {
        return true;
    }
    for (int line = 0; line < out->numLines; ++line) {
        info.width = std::max(info.width, out->lineWidths[line] * s);
    }
    info.height = static_cast<float>(out->numLines) * m_fHeight * s;
    const float* const margins = draw->margins;
    info.width += (margins[0] + margins[2]) * s;
    info.height += (margins[1] + margins[3]) * s;
    return false;
}

eFont::Placement eFont::Place(const eCamera* camera, float s, const Layout& layout, eFontDraw* draw) const
{
    eFontTextInfo& info = draw->info;
    info.height = std::max(info.height, m_fHeight * s);
    draw->area.height = std::max(draw->area.height, m_fHeight * s);
    const float* const margins = draw->margins;
    const mVec2 size(info.width, info.height);
    mVec2 position;
    eSprite::GetScreenPos(camera, draw->origin, mVec2(margins[0] * s, margins[3] * s), size, &position, &draw->area);
    Placement place;
    eSprite::CalcPivotTransform(position, size, draw->rotation, s, nullptr, &place.frame);
    const int column = (static_cast<int>(draw->origin) - 1) % 3; // 0 left, 1 centre, 2 right
    place.centred = draw->origin != 0 && column == 1;
    place.right = draw->origin != 0 && column == 2;
    place.boxWidth = info.width / s;
    place.radius = std::max(info.width, info.height) / 2.0f;
    const float boxHeight = info.height / s;
    place.firstPen = mVec2(place.LineX(layout.GetLineWidth(0)) + (place.right ? -margins[2] : margins[0]),
                           boxHeight / 2.0f - m_fHeight);
    return place;
}

mVec2 eFont::EmitGlyphs(const char16_t* text, const eFontDraw& draw, const Layout& layout, const Placement& place,
                        float s, GlyphBatch* batches) const
{
    for (int page = 0; page < GetNumPages(); ++page) {
        if (m_materials[page].Get() != nullptr) {
            batches[page].Begin(layout.quads[page], place.radius);
        }
    }
    const bool password = (draw.flags & eFontDraw::kPassword) != 0;
    const bool wrap = (draw.flags & eFontDraw::kWrap) != 0;
    const int pages = GetNumPages();
    const bool hasCursorSprite = draw.cursorSprite.Get() != nullptr;
    const mVec2 origin(place.frame.origin.x, place.frame.origin.z);
    mVec2 pen = place.firstPen;
    mVec2 cursorPosition(0.0f, 0.0f);
    int line = 0;
    int nextBreak = 0;
    int lineStart = 0;
    const auto newLine = [&](int start) {
        pen.y -= m_fHeight;
        pen.x = place.LineX(layout.GetLineWidth(++line));
        lineStart = start;
    };
    int i = 0;
    for (; text[i] != 0; ++i) {
        if (wrap && nextBreak < layout.numBreaks && i == layout.breaks[nextBreak]) {
            ++nextBreak;
            if (IsSpace(text[i]) && text[i + 1] != 0) {
                ++i;
            }
            newLine(i);
        } else if (i == layout.truncateAt) {
            for (int dot = 0; dot < 3; ++dot) {
                PrintChar(batches, GetDrawnKern(u'.', false), i, lineStart, &pen, true, draw);
            }
            break;
        }
        if (i == draw.cursor && hasCursorSprite) {
            cursorPosition.AddScaled(origin, pen, s);
        }
        const char16_t c = text[i];
        if (!password && c == u'\n') {
            newLine(i);
        } else if (!password && IsSpace(c)) {
            PrintChar(batches, FindKern(c), i, lineStart, &pen, false, draw);
        } else if (password || c != u'\r') {
            PrintChar(batches, GetDrawnKern(c, password, pages), i, lineStart, &pen, true, draw);
        }
    }
    if (draw.cursor >= 0 && (draw.cursor == 0 || draw.cursor == i)) {
        cursorPosition.AddScaled(origin, pen, s);
    }
    for (int page = 0; page < kMaxPages; ++page) {
        batches[page].End();
    }
    return cursorPosition;
}

void eFont::DrawBatches(const eCamera* camera, const GlyphBatch* batches, const eFontDraw& draw, const mOCS& frame,
                        float s, const mVec2& cursorPosition) const
{
    const bool shadow = (draw.flags & eFontDraw::kShadow) != 0;
    ChunkDraw(camera, batches, frame, mVec2(0.0f, 0.0f),
              WithOpacity(shadow ? draw.shadowColor : draw.color, draw.opacity));
    if (shadow) {
        ChunkDraw(camera, batches, frame, mVec2(-kShadowOffset * s, kShadowOffset * s),
                  WithOpacity(draw.color, draw.opacity));
    }
    if (const eSprite* const cursorSprite = draw.cursorSprite.Get()) {
        mOCS cursorFrame;
        eSprite::CalcPivotTransform(cursorPosition, cursorSprite->GetSize(), draw.rotation, s, nullptr, &cursorFrame);
        cursorSprite->Draw(*camera, cursorFrame, nullptr, draw.opacity, 1.0f);
    }
}
