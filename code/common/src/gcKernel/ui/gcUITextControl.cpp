/*
 * Implements a UI control that shows text, taken either from a string table reference or from a
 * buffer of its own, with float and string parameters passed along to the font. Setters change the
 * state and end in OnTextChanged or OnLayoutChanged, which drop the cached measurement. Measure
 * later refills that cache by a print that only measures, and OnDraw prints a filtered copy of the
 * text using the cached box. The field table at the top drives both the editable properties and
 * the stored form. After a read, OnRead has to run to derive the scaled wrap width and the tag
 * flag from what was stored.
 */
#include "gcKernel/ui/gcUITextControl.h"

#include "gcKernel/script/gcPropertyKind.h"
#include "gcKernel/value/gcStringValue.h"

#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/render/eFont.h"
#include "eRuntime/render/eFontDraw.h"
#include "eRuntime/view/eRect.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cLog.h"
#include "cFoundation/text/cString.h"

#include <algorithm>
#include <cmath>
#include <iterator>

// Explicit instantiation: the members of this reflection base are generated in this translation
// unit.
template class cReflected<gcUITextControl, gcUIControl>;

// The values are bit masks for SetTextControlFlag. kParsesTags is not offered here because
// OnTextChanged derives it from the text.
const cEnum* cGetEnum(gcUITextControl::gcUIFlags)
{
    static const cEnumTable s_table("Flags", {
        {"Word Break", "Word breaks text", gcUITextControl::kWordBreak},
        {"Drop Shadow Text", "Drop Shadows the text", gcUITextControl::kDropShadowText},
        {"Ellipsis", "Cut text off at the specified width and draw ...", gcUITextControl::kEllipsis},
        {"Password", "Draws all characters as '*'", gcUITextControl::kPassword},
    });
    return &s_table;
}

// The values double as indices into m_colors.
const cEnum* cGetEnum(gcUITextControl::gcUITextColor)
{
    static const cEnumTable s_table("Text Color", {
        {"Enabled", gcUITextControl::kEnabledColor},
        {"Highlight", gcUITextControl::kHighlightColor},
        {"Disabled", gcUITextControl::kDisabledColor},
        {"Shadow", gcUITextControl::kShadowColor},
    });
    return &s_table;
}

namespace {

// One '^' or '~' anywhere is enough; whether it forms a complete tag is not checked.
bool HasTags(const char16_t* text)
{
    return cStrChr(text, u'^') != nullptr || cStrChr(text, u'~') != nullptr;
}

// Cuts toward zero, so 12.9 gives 12 and -3.7 gives -3. Going through int keeps a float beyond the
// 16-bit range from being converted straight to int16_t, which would be undefined.
int16_t TextTruncateToInt16(float value) { return static_cast<int16_t>(static_cast<int>(value)); }

// A buffer of size characters holding the empty text (none for size 0), its start kept.
void ResizeBuffer(cArray<char16_t>& buffer, int size)
{
    buffer.SetSize(size, u'\0');
    if (buffer.GetSize() > 0) {
        // Terminating at the first character empties the text even where resizing keeps old
        // characters.
        buffer[0] = u'\0';
    }
}

} // namespace

void gcUITextControl::TextControlResHandler::OnResChange(float factor) { m_control.ApplyResolution(factor); }

// Registers the handler member with eVideoPlatform. The destructor must remove the same one, or a
// resolution change would call into a destroyed control.
gcUITextControl::gcUITextControl(cBase* owner) : cReflected(owner)
{
    SetDefaultSize(mVec2(kDefaultSize, kDefaultHeight));
    eVideoPlatform::AddResChangeHandler(&m_textResHandler);
}

gcUITextControl::~gcUITextControl() { eVideoPlatform::RemoveResChangeHandler(&m_textResHandler); }

// Copies the cached measurement together with its m_bMeasured flag, so a copy of a measured
// control need not measure again. m_textResHandler is left out: it is bound to its own control and
// was registered by that control's constructor.
gcUITextControl& gcUITextControl::operator=(const gcUITextControl& source)
{
    gcUIControl::operator=(source);
    m_textRef = source.m_textRef;
    m_textBuffer = source.m_textBuffer;
    m_floatParams = source.m_floatParams;
    m_stringParams = source.m_stringParams;
    m_justification = source.m_justification;
    std::copy(std::begin(source.m_margins), std::end(source.m_margins), m_margins);
    std::copy(std::begin(source.m_colors), std::end(source.m_colors), m_colors);
    m_font = source.m_font;
    m_nWordBreakWidth = source.m_nWordBreakWidth;
    m_nAuthoredWordBreakWidth = source.m_nAuthoredWordBreakWidth;
    m_nTextFlags = source.m_nTextFlags;
    m_textInfo = source.m_textInfo;
    m_bMeasured = source.m_bMeasured;
    std::copy(std::begin(source.m_drawBuffer), std::end(source.m_drawBuffer), m_drawBuffer);
    m_nRadioDialogue = source.m_nRadioDialogue;
    return *this;
}

namespace {

// The string's table as far as it resolves (one that is not there leaves no reference),
// then the string's sub-handle.
bool ReadTextRef(gcStringRef& ref, cReadBlock& block)
{
    cReadLooseHandle(ref.handle, block);
    // The sub-handle is read even if the table did not resolve, which keeps the block positioned
    // at the next field. The read succeeds in both cases.
    uint32_t sub = 0;
    block.Read(sub);
    ref.sub = cSubHandleT<gcString>(sub);
    return true;
}

} // namespace

const cFields& gcUITextControl::Fields()
{
    using C = gcUITextControl;
    // Table order is display order, while StoredAt gives the place in the stored form: the flags
    // are listed first but stored at 7. The places run from 0 to 9 without gaps, and changing one
    // changes the layout of stored data. Entries with accessors and no place are stored through
    // the forms at the end of the table.
    static const cFieldTable<22, 2> s_fields("General", gcUIControl::Properties(), {
        cField<&C::m_nTextFlags>(cPropertyDesc::Accessors<&C::SetTextControlFlag, &C::GetTextControlFlag>(
            cPropertyKind_Bool, "Text Flags", "")
            .Enum(cGetEnum(kWordBreak))).StoredAt(7),
        cGroupStart("Text"),
        cField<&C::m_textRef>(cPropertyDesc::Field<&C::m_textRef>(gcPropertyKind_String, "Text", "")
            .Accepts(gcString::Type(), 0, gcStringTable::Type())
            .OnChanged<&C::OnTextHandleChange>())
            .ReadBy<&ReadTextRef>()
            .StoredAt(0),
        cProperty(cPropertyDesc::Accessors<&C::SetTextBufferSize, &C::GetTextBufferSize>(cPropertyKind_Int,
            "Max Text Buffer", "Maximum size of text buffer if no string specified. Used for dynamic strings.")
            .Range(0.0, kMaxTextBuffer)),
        cField<&C::m_font>(cPropertyDesc::Field<&C::m_font>(cPropertyKind_FirstReference, "Font", "")
            .Accepts(eFont::Type())
            .OnChanged<&C::OnLayoutChanged>())
            .ReadBy<&cReadLooseHandle<cHandleT<eFont>>>()
            .StoredAt(3),
        cProperty(cPropertyDesc::Accessors<&C::SetJustification, &C::GetJustification>(cPropertyKind_Enum, "Justify",
            "Text Justification")
            .Enum(cGetEnum(eSprite::kMidLeft))
            .ApplicableIf<&C::HasFont>()),
        cProperty(cPropertyDesc::Accessors<&C::SetTextMarginsLeftTop, &C::GetTextMarginsLeftTop>(cPropertyKind_Vec2,
            "Left/Top Margin", "")
            .Range(0.0, 2048.0)),
        cProperty(cPropertyDesc::Accessors<&C::SetTextMarginsRightBottom, &C::GetTextMarginsRightBottom>(
            cPropertyKind_Vec2, "Right/Bottom Margin", "")
            .Range(0.0, 2048.0)),
        cProperty(cPropertyDesc::Accessors<&C::SetColorOf<kEnabledColor>, &C::GetColorOf<kEnabledColor>>(
            cPropertyKind_Color, "Text Color", "")
            .ApplicableIf<&C::HasFont>()),
        cProperty(cPropertyDesc::Accessors<&C::SetColorOf<kHighlightColor>, &C::GetColorOf<kHighlightColor>>(
            cPropertyKind_Color, "Highlight Color", "")
            .ApplicableIf<&C::HasFont>()),
        cProperty(cPropertyDesc::Accessors<&C::SetColorOf<kDisabledColor>, &C::GetColorOf<kDisabledColor>>(
            cPropertyKind_Color, "Disabled Color", "")
            .ApplicableIf<&C::HasFont>()),
        cProperty(cPropertyDesc::Accessors<&C::SetColorOf<kShadowColor>, &C::GetColorOf<kShadowColor>>(
            cPropertyKind_Color, "Shadow Color", "")
            .ApplicableIf<&C::HasFont>()),
        cProperty(cPropertyDesc::Accessors<&C::SetWordBreakWidth, &C::GetWordBreakWidth>(cPropertyKind_Int,
            "Word Break Width", "Maximum Width in Pixels")
            .ApplicableIf<&C::HasFont>()),
        cProperty(cPropertyDesc::Accessors<&C::SetNumTextFloatParams, &C::GetNumTextFloatParams>(cPropertyKind_Int,
            "Float Parameters", "")
            .Range(0.0, kMaxFloatParams)
            .OnChanged<&C::OnTextChanged>()),
        cProperty(cPropertyDesc::ListAccessors<&C::SetTextStringParamSize, &C::GetTextStringParamSize,
            &C::GetNumTextStringParams>(cPropertyKind_Int, "String Parameters", "", kMaxStringParams)
            .Range(0.0, kMaxStringParamSize)
            .ElementLabels<&C::GetTextStringParamName>()),

        // The stored forms of the fields shown above through accessors, at their places.
        cStoredForm<&C::WriteBufferSize, &C::ReadBufferSize>().StoredAt(1),
        cField<&C::m_margins>().StoredAt(2),
        cStoredForm<&C::WriteJustification, &C::ReadJustification>().StoredAt(4),
        cField<&C::m_colors>().StoredAt(5),
        cStoredForm<&C::WriteWordBreakWidth, &C::ReadWordBreakWidth>().StoredAt(6),
        cStoredForm<&C::WriteFloatParamCount, &C::ReadFloatParamCount>().StoredAt(8),
        cStoredForm<&C::WriteStringParamSizes, &C::ReadStringParamSizes>().StoredAt(9),
    });
    return s_fields;
}

// The text.

const char16_t* gcUITextControl::GetText() const
{
    if (m_textRef.Get() != nullptr) {
        const gcString* const string = gcStringTable::Find(m_textRef);
        return string != nullptr ? string->Get() : u"???";
    }
    return m_textBuffer.GetSize() > 0 ? &m_textBuffer[0] : nullptr;
}

void gcUITextControl::GetText(gcStringRef* out) const
{
    *out = gcStringTable::Find(m_textRef) != nullptr ? m_textRef : gcStringRef();
}

// Selects the control's own text with -1 and a string parameter with 0 and up. An index out of
// range or a buffer of size 0 gives null, so a non-null result has at least one character and
// callers may write element 0.
cArray<char16_t>* gcUITextControl::GetBuffer(int param)
{
    cArray<char16_t>* const buffer =
        param == -1 ? &m_textBuffer : (param >= 0 && param < GetNumTextStringParams() ? &m_stringParams[param] : nullptr);
    return buffer != nullptr && buffer->GetSize() > 0 ? buffer : nullptr;
}

void gcUITextControl::SetText(const char16_t* text, int param)
{
    cArray<char16_t>* const buffer = GetBuffer(param);
    // Equal text returns early, which spares a new measurement when the same text is set again and
    // again.
    if (buffer == nullptr || cStrCompare(&(*buffer)[0], text, false) == 0) {
        return;
    }
    // The copy is bounded by the buffer's size, so longer text is cut.
    cStrCopy(&(*buffer)[0], text, buffer->GetSize());
    OnTextChanged();
}

// The offset picks a string relative to the referenced one in the same table. What happens next
// depends on the control: with a text buffer the characters are copied, without one the reference
// itself is kept for -1. A string parameter in a control without a text buffer takes a copy, and
// stays as it was if the string isn't found.
void gcUITextControl::SetText(const gcStringRef& ref, int offset, int param)
{
    const gcStringTable* const table = ref.Get();
    const gcStringRef target = table != nullptr ? table->GetSubObjectHandle(ref.sub, offset) : gcStringRef();
    const gcString* const string = gcStringTable::Find(target);
    if (GetTextBufferSize() > 0) {
        SetText(string != nullptr ? string->Get() : nullptr, param);
    } else if (param == -1) {
        if (target != m_textRef) {
            m_textRef = target;
            OnTextChanged();
        }
    } else if (string != nullptr) {
        SetText(string->Get(), param);
    }
}

// For the main text, a value that yields no table reference is written into the text buffer if
// there is one. A value with a reference, or a control without a buffer, goes through the
// reference overload instead. A null value thus empties the buffer, or clears the reference when
// there is no buffer.
void gcUITextControl::SetText(const gcStringValue* value, int param)
{
    if (param == -1) {
        gcStringRef ref;
        if (value != nullptr) {
            value->Get(ref);
        }
        if (ref.Get() == nullptr && GetTextBufferSize() > 0) {
            if (value != nullptr) {
                value->Get(&m_textBuffer[0], GetTextBufferSize());
            } else {
                m_textBuffer[0] = u'\0';
            }
            OnTextChanged();
        } else {
            SetText(ref, 0, -1);
        }
        return;
    }
    // String parameters hold characters only, so the value is always written out as text here, and
    // a null value empties the parameter.
    cArray<char16_t>* const buffer = GetBuffer(param);
    if (buffer == nullptr) {
        return;
    }
    if (value != nullptr) {
        value->Get(&(*buffer)[0], buffer->GetSize());
    } else {
        (*buffer)[0] = u'\0';
    }
    OnTextChanged();
}

// A reference that resolves replaces the buffer, just as SetTextBufferSize drops the reference
// when it makes a buffer. One that doesn't resolve leaves the buffer in place.
void gcUITextControl::OnTextHandleChange()
{
    if (gcStringTable::Find(m_textRef) != nullptr) {
        m_textBuffer.Clear();
    }
    OnTextChanged();
}

// Call this after each change of the text source. It recomputes kParsesTags from the main text
// alone, so tags inside string parameters don't set it, and having no text clears it.
void gcUITextControl::OnTextChanged()
{
    const char16_t* const text = GetText();
    const bool tags = text != nullptr && HasTags(text);
    m_nTextFlags = tags ? (m_nTextFlags | kParsesTags) : (m_nTextFlags & ~kParsesTags);
    OnLayoutChanged();
}

// Reports no cursor: -1 and an empty sprite. OnDraw relies on -1 to skip a control without text;
// with another value it would still print, so that the cursor shows.
int gcUITextControl::GetCursor(cHandleT<eSprite>* sprite) const
{
    *sprite = cHandleT<eSprite>();
    return -1;
}

// Buffers and parameters.

void gcUITextControl::SetTextBufferSize(int size)
{
    // Resizing discards the current text. A size of 0 removes the buffer but leaves the reference
    // alone, since that may be the text in use.
    ResizeBuffer(m_textBuffer, std::clamp(size, 0, kMaxTextBuffer));
    if (GetTextBufferSize() > 0) {
        m_textRef.Empty();
    }
    OnTextChanged();
}

void gcUITextControl::SetNumTextFloatParams(int count)
{
    m_floatParams.SetSize(std::clamp(count, 0, kMaxFloatParams), 0.0f);
    OnLayoutChanged();
}

void gcUITextControl::SetNumTextStringParams(int count)
{
    // New parameters start with buffers of size 0. Until SetTextStringParamSize gives one a size,
    // SetText ignores it and GetTextStringParam returns null.
    m_stringParams.SetSize(std::clamp(count, 0, kMaxStringParams), cArray<char16_t>());
    OnLayoutChanged();
}

float gcUITextControl::GetTextParam(int index) const
{
    // An index outside the list reads as 0, and SetTextParam ignores it.
    return index >= 0 && index < GetNumTextFloatParams() ? m_floatParams[index] : 0.0f;
}

void gcUITextControl::SetTextParam(int index, float value)
{
    // An unchanged value is skipped, so setting a parameter every frame costs a new measurement
    // only when it differs.
    if (index >= 0 && index < GetNumTextFloatParams() && m_floatParams[index] != value) {
        m_floatParams[index] = value;
        OnLayoutChanged();
    }
}

const char16_t* gcUITextControl::GetTextStringParam(int param) const
{
    const bool inside = param >= 0 && param < GetNumTextStringParams() && m_stringParams[param].GetSize() > 0;
    return inside ? &m_stringParams[param][0] : nullptr;
}

int gcUITextControl::GetTextStringParamSize(int param) const
{
    return param >= 0 && param < GetNumTextStringParams() ? m_stringParams[param].GetSize() : 0;
}

void gcUITextControl::SetTextStringParamSize(int param, int size)
{
    if (param >= 0 && param < GetNumTextStringParams()) {
        ResizeBuffer(m_stringParams[param], std::clamp(size, 0, kMaxStringParamSize));
        OnLayoutChanged();
    }
}

void gcUITextControl::GetTextStringParamName(int /*param*/, char* out) const { cStrCopy(out, "Buffer Size"); }

// Layout and look.

void gcUITextControl::SetTextControlFlag(int mask, bool on)
{
    // The mask is narrowed to the 16 bits of m_nTextFlags. It may hold several flags, which are
    // set or cleared together.
    const uint16_t bits = static_cast<uint16_t>(mask);
    m_nTextFlags = static_cast<uint16_t>(on ? (m_nTextFlags | bits) : (m_nTextFlags & ~bits));
    OnLayoutChanged();
}

void gcUITextControl::SetIsPassword(bool on)
{
    // SetTextControlFlag invalidates the layout without comparing, so the check is made here.
    if (IsPassword() != on) {
        SetTextControlFlag(kPassword, on);
    }
}

// m_margins is ordered left, top, right, bottom; FillDraw hands it to the font in that same order.
mVec2 gcUITextControl::GetTextMarginsLeftTop() const { return mVec2(m_margins[0], m_margins[1]); }

mVec2 gcUITextControl::GetTextMarginsRightBottom() const { return mVec2(m_margins[2], m_margins[3]); }

void gcUITextControl::SetTextMarginsLeftTop(const mVec2& pixels)
{
    m_margins[0] = TextTruncateToInt16(pixels.x);
    m_margins[1] = TextTruncateToInt16(pixels.y);
    OnLayoutChanged();
}

void gcUITextControl::SetTextMarginsRightBottom(const mVec2& pixels)
{
    m_margins[2] = TextTruncateToInt16(pixels.x);
    m_margins[3] = TextTruncateToInt16(pixels.y);
    OnLayoutChanged();
}

void gcUITextControl::SetJustification(eSprite::eOrigin justification)
{
    m_justification = justification;
    OnLayoutChanged();
}

eColor gcUITextControl::GetTextColor(int which) const
{
    // An index outside the colors gives a color with all bits set.
    return which >= 0 && which < kNumColors ? m_colors[which] : eColor(0xFFFFFFFFu);
}

void gcUITextControl::SetTextColor(int which, eColor color)
{
    // Colors don't affect the size of the text, so the measurement stays valid.
    if (which >= 0 && which < kNumColors) {
        m_colors[which] = color;
    }
}

// Changes the width in current pixels only. The authored width stays as it was, and
// WriteWordBreakWidth passes both on when storing.
void gcUITextControl::SetWordBreakWidth(int16_t pixels)
{
    if (m_nWordBreakWidth != pixels) {
        m_nWordBreakWidth = pixels;
        OnLayoutChanged();
    }
}

void gcUITextControl::SetFont(const cHandleT<eFont>& font)
{
    if (m_font != font) {
        m_font = font;
        OnLayoutChanged();
    }
}

bool gcUITextControl::HasFont() const { return m_font.Get() != nullptr; }

// Two caches depend on the layout: the text box measured here and the size kept by the base
// control. Both must be marked stale, or the control would be drawn with the box of its former
// text.
void gcUITextControl::OnLayoutChanged()
{
    m_bMeasured = false;
    SetSizeDirty();
}

void gcUITextControl::ApplyResolution(float factor)
{
    // Starts from the authored width each time, so truncation doesn't add up over several changes.
    // An authored 101 at factor 1.5 gives 151, and going back to factor 1 gives 101 again.
    m_nWordBreakWidth = TextTruncateToInt16(static_cast<float>(m_nAuthoredWordBreakWidth) * factor);
    OnLayoutChanged();
}

// Drawing.

uint32_t gcUITextControl::GetFontFlags() const
{
    // Translates the control's own flags to the font's. Each one is independent of the others, so
    // any combination can result.
    uint32_t flags = 0;
    flags |= WordBreaks() ? eFontDraw::kWrap : 0u;
    flags |= ParsesTags() ? eFontDraw::kSubstitute : 0u;
    flags |= ShadowsText() ? eFontDraw::kShadow : 0u;
    flags |= IsEllipsis() ? eFontDraw::kTruncate : 0u;
    flags |= IsPassword() ? eFontDraw::kPassword : 0u;
    return flags;
}

// Fills what measuring and drawing have in common, so both lay the text out alike. The draw only
// keeps pointers to the text, the strings array and the float parameters, so the caller must keep
// the first two alive until PrintEx returns.
void gcUITextControl::FillDraw(const char16_t* text, cArray<const char16_t*>* strings, eFontDraw* draw) const
{
    draw->text = text;
    draw->flags = GetFontFlags();
    draw->origin = m_justification;
    draw->maxWidth = static_cast<float>(m_nWordBreakWidth);
    for (int side = 0; side < 4; ++side) {
        draw->margins[side] = static_cast<float>(m_margins[side]);
    }
    draw->numbers = &m_floatParams;
    // Parameters without a buffer become null entries, which keeps the position of the others.
    strings->SetSize(GetNumTextStringParams(), nullptr);
    for (int i = 0; i < strings->GetSize(); ++i) {
        (*strings)[i] = GetTextStringParam(i);
    }
    draw->strings = strings;
    draw->cursor = GetCursor(&draw->cursorSprite);
}

void gcUITextControl::Measure() const
{
    m_textInfo = eFontTextInfo();
    // Set before the early return: a control without font or text counts as measured with an empty
    // box, and isn't tried again until its layout changes.
    m_bMeasured = true;
    const eFont* const font = m_font.Get();
    const char16_t* const text = GetText();
    if (font == nullptr || text == nullptr || text[0] == u'\0') {
        return;
    }
    eFontDraw draw;
    cArray<const char16_t*> strings;
    FillDraw(text, &strings, &draw);
    // With kMeasure the print needs no camera. It leaves its result in draw.info, which becomes
    // the cached box.
    draw.flags |= eFontDraw::kMeasure;
    font->PrintEx(nullptr, &draw);
    m_textInfo = draw.info;
}

void gcUITextControl::GetAdditionalDrawSize(mVec2* out, unsigned int flags) const
{
    // Measures again if the caller asks for children to be measured and the size is dirty or
    // forced. Otherwise the cached box is used, unless there is none yet.
    const bool asked = (flags & kSizeMeasureChildren) != 0 && (IsSizeDirty() || (flags & kSizeForced) != 0);
    if (asked || !m_bMeasured) {
        Measure();
    }
    out->Set(m_textInfo.width, m_textInfo.height);
}

// Copies the text to m_drawBuffer without braces and asterisks, and turns the braces into
// highlight bounds. For "Hi {Bob}!" the buffer gets "Hi Bob!", with start 2 and end 6: the
// positions just before 'B' and just after 'b'. Both stay -1 without braces, and a later pair
// overrides an earlier one. The text must not be null.
void gcUITextControl::PrepareDrawBuffer(const char16_t* text, int* highlightStart, int* highlightEnd)
{
    // Only an asterisk in first place sets the radio mark, though the loop drops asterisks
    // everywhere.
    const bool radio = text[0] == u'*';
    m_nRadioDialogue = radio ? 1 : 0;
    *highlightStart = -1;
    *highlightEnd = -1;
    int length = 0;
    for (int i = 0; text[i] != u'\0'; ++i) {
        const char16_t c = text[i];
        if (c == u'{') {
            *highlightStart = i - 1 - (radio ? 1 : 0);
        } else if (c == u'}') {
            *highlightEnd = i - 1;
        }
        // Text beyond the buffer is cut, with one character kept free for the terminator.
        if (c != u'{' && c != u'}' && c != u'*' && length < kDrawBufferSize - 1) {
            m_drawBuffer[length++] = c;
        }
    }
    m_drawBuffer[length] = u'\0';
}

void gcUITextControl::OnDraw(const eCamera& camera, const mVec2& position, const mVec2& size, float opacity,
                             float scale, float roll, unsigned int flags)
{
    const eFont* const font = m_font.Get();
    const char16_t* text = GetText();
    cHandleT<eSprite> cursorSprite;
    const bool hasText = text != nullptr && text[0] != u'\0';
    // Nothing is printed without a font, nor for empty text unless there is a cursor to show.
    if (font == nullptr || (!hasText && GetCursor(&cursorSprite) == -1)) {
        return;
    }
    text = hasText ? text : u"";
    // A print that neither wraps nor cuts lays the text out from the measured box: it must
    // hold this text's glyph counts, or nothing shows.
    if (!m_bMeasured) {
        Measure();
    }
    eRect area(position, size);
    // A rolled control prints in a box of the text's own size around the control's center. With
    // position (100, 50), size (200, 40) and text of 80 by 20, the center is (200, 70) and the
    // area starts at (160, 60).
    if (GetRoll() != 0.0f) {
        const mVec2 centre(position.x + size.x * 0.5f, position.y + size.y * 0.5f);
        area = eRect(centre.x - m_textInfo.width * 0.5f, centre.y - m_textInfo.height * 0.5f, m_textInfo.width,
                     m_textInfo.height);
    }
    eFontDraw draw;
    cArray<const char16_t*> strings;
    // Only the buffer's address is taken here. PrepareDrawBuffer fills it on the next line, which
    // must happen before PrintEx.
    FillDraw(m_drawBuffer, &strings, &draw);
    PrepareDrawBuffer(text, &draw.highlightStart, &draw.highlightEnd);
    // Disabled takes precedence over highlighted.
    if (!IsEnabledForDraw(flags)) {
        draw.color = m_colors[kDisabledColor];
    } else {
        draw.color = m_colors[IsHighlighted() ? kHighlightColor : kEnabledColor];
    }
    draw.shadowColor = m_colors[kShadowColor];
    draw.info = m_textInfo;
    draw.area = area;
    draw.scale = scale;
    draw.opacity = opacity;
    draw.rotation = roll;
    font->PrintEx(&camera, &draw);
}

// Stored form.

namespace {

// A stored size in 0 to maximum; else logged for control and what.
bool InRange(int32_t value, int32_t maximum, const char* control, const char* what)
{
    // Both ends are allowed, so a stored size equal to the maximum passes.
    if (value >= 0 && value <= maximum) {
        return true;
    }
    cLogError_("gcUITextControl: [%s] has %s %d, outside 0 to %d.", control, what, value, maximum);
    return false;
}

} // namespace

void gcUITextControl::WriteBufferSize(cWriteBlock& block) const { block.Write(int32_t {GetTextBufferSize()}); }

bool gcUITextControl::ReadBufferSize(cReadBlock& block)
{
    int32_t size = 0;
    block.Read(size);
    // Checked before any allocation, and a bad size leaves the old buffer untouched.
    if (!InRange(size, kMaxTextBuffer, GetName(), "a text buffer of")) {
        return false;
    }
    // Doesn't go through SetTextBufferSize, which would empty the reference read just before. The
    // layout is refreshed later by OnRead.
    m_textBuffer.Clear();
    ResizeBuffer(m_textBuffer, size);
    return true;
}

void gcUITextControl::WriteJustification(cWriteBlock& block) const
{
    block.Write(static_cast<int32_t>(m_justification));
}

bool gcUITextControl::ReadJustification(cReadBlock& block)
{
    int32_t justification = 0;
    block.Read(justification);
    // The range is checked on the integer, before the cast could produce a value that isn't an
    // origin.
    if (justification < eSprite::kNoOrigin || justification > eSprite::kLowerRight) {
        cLogError_("gcUITextControl: [%s] has no justification %d.", GetName(), justification);
        return false;
    }
    m_justification = static_cast<eSprite::eOrigin>(justification);
    return true;
}

void gcUITextControl::WriteWordBreakWidth(cWriteBlock& block) const
{
    block.Write(GetStoredScaled(m_nWordBreakWidth, m_nAuthoredWordBreakWidth));
}

bool gcUITextControl::ReadWordBreakWidth(cReadBlock& block)
{
    // Only the authored width comes from the block. OnRead derives the width in pixels from it for
    // the current resolution.
    block.Read(m_nAuthoredWordBreakWidth);
    return true;
}

void gcUITextControl::WriteFloatParamCount(cWriteBlock& block) const
{
    block.Write(int32_t {GetNumTextFloatParams()});
}

bool gcUITextControl::ReadFloatParamCount(cReadBlock& block)
{
    int32_t count = 0;
    block.Read(count);
    if (!InRange(count, kMaxFloatParams, GetName(), "float parameters:")) {
        return false;
    }
    // Clearing first makes every parameter start at 0 instead of keeping an earlier value; only
    // the count is stored.
    m_floatParams.Clear();
    m_floatParams.SetSize(count, 0.0f);
    return true;
}

void gcUITextControl::WriteStringParamSizes(cWriteBlock& block) const
{
    block.Write(int32_t {GetNumTextStringParams()});
    for (int i = 0; i < GetNumTextStringParams(); ++i) {
        block.Write(int32_t {GetTextStringParamSize(i)});
    }
}

bool gcUITextControl::ReadStringParamSizes(cReadBlock& block)
{
    int count = 0;
    if (!block.ReadCount(4, kMaxStringParams, "gcUITextControl", "string parameters", &count)) {
        return false;
    }
    // Sized by the same maximum that is handed to ReadCount above.
    int32_t sizes[kMaxStringParams] = {};
    block.Read(count, sizes);
    // All sizes are checked before m_stringParams is touched, so one bad size leaves the present
    // parameters whole.
    for (int i = 0; i < count; ++i) {
        if (!InRange(sizes[i], kMaxStringParamSize, GetName(), "a string parameter of")) {
            return false;
        }
    }
    m_stringParams.Clear();
    m_stringParams.SetSize(count, cArray<char16_t>());
    for (int i = 0; i < GetNumTextStringParams(); ++i) {
        ResizeBuffer(m_stringParams[i], sizes[i]);
    }
    return true;
}

// Runs once the fields are in. The width can be scaled only now that the authored one is known,
// and OnTextChanged recomputes the tag flag, because the reading above bypasses the setters.
bool gcUITextControl::OnRead(unsigned int /*version*/)
{
    ApplyResolution(eVideoPlatform::GetResolutionMultiplier());
    OnTextChanged();
    return true;
}

// Drops whatever a failed read left behind and returns to default values without a text source.
void gcUITextControl::OnReadFailed()
{
    m_textRef.Empty();
    m_textBuffer.Clear();
    m_floatParams.Clear();
    m_stringParams.Clear();
    m_justification = eSprite::kMidLeft;
    std::fill(std::begin(m_margins), std::end(m_margins), int16_t {0});
    for (int i = 0; i < kNumColors; ++i) {
        m_colors[i] = eColor(kDefaultColors[i]);
    }
    m_font = cHandleT<eFont>();
    // Reading changes the authored width only, so it is set back from the pixel width, which still
    // has its earlier value.
    m_nAuthoredWordBreakWidth = m_nWordBreakWidth;
    m_nTextFlags = 0;
    OnLayoutChanged();
}
