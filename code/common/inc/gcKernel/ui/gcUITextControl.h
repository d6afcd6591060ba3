#pragma once

// gcUITextControl: the control that also shows one text in one font: a string of a string
// table, or a buffer of its own that scripts fill at run time, with numbers ("^") and texts
// ("~") substituted into it, margins, a justification, a word-break width, four colours by
// state, a drop shadow, an ellipsis, a password mode, a highlighted range ("{" to "}") and
// the radio-dialogue mark (a leading "*"). The font's printer (eFont::PrintEx) lays the text
// out: the control measures it into its metrics whenever they are stale, so a print is never
// left without its glyph counts, and prints it over the control's sprite. Owns its buffers
// and its own resolution handler, which keeps the word-break width at the authored one times
// the back buffer's height / 720. Main thread only.
//
// Completed by the classes that do not exist yet and use it as it stands: the text providers
// that fill a control at run time, the string value that reads and writes a control's text,
// and the cinematics' texts (all through SetText and GetText).

#include "gcKernel/ui/gcUIControl.h"

#include "gcKernel/script/data/gcStringTable.h"

#include "eRuntime/render/eFontTextInfo.h"
#include "eRuntime/view/eColor.h"

class eFont;
class eFontDraw;
class gcStringValue;

class gcUITextControl : public cReflected<gcUITextControl, gcUIControl> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcUITextControl", .friendlyName = "UI Text Control", .id = 512};
    static constexpr unsigned int kVersion = 1; // of the stored block; the only one read
    static constexpr int kMaxTextBuffer = 2048; // characters of the own buffer, terminator included
    static constexpr int kMaxFloatParams = 16;
    static constexpr int kMaxStringParams = 16;
    static constexpr int kMaxStringParamSize = 1024; // characters, terminator included
    static constexpr int kDrawBufferSize = 512; // characters printed, terminator included
    static constexpr int16_t kDefaultWordBreakWidth = 320;
    static constexpr float kDefaultHeight = 4.0f; // of the control; 32 wide

    enum gcUIFlags : uint16_t {
        kWordBreak = 0x8,
        kDropShadowText = 0x10,
        kEllipsis = 0x20,
        kPassword = 0x40,
        kParsesTags = 0x8000, // the text holds "^" or "~"; kept by OnTextChanged
    };

    enum gcUITextColor : int32_t {
        kEnabledColor = 0,
        kHighlightColor = 1,
        kDisabledColor = 2,
        kShadowColor = 3,
    };
    static constexpr int kNumColors = 4;

    // Keeps its control's word-break width at the authored one times the factor.
    class TextControlResHandler : public eResChangeHandler {
    public:
        explicit TextControlResHandler(gcUITextControl& control) : m_control(control) {}
        void OnResChange(float factor) override;

    private:
        gcUITextControl& m_control;
    };

    // 32 x 4, no text, no font, "Mid Left", word breaks at 320; the handler joins the video
    // platform's list.
    explicit gcUITextControl(cBase* owner);
    // The handler leaves the list.
    ~gcUITextControl() override;
    // The control part, then the reference, copies of the buffer and of both parameter
    // lists, justification, margins, colours, font, both word-break widths, flags, metrics,
    // the printed text and its radio-dialogue mark; each keeps its own resolution handler.
    gcUITextControl& operator=(const gcUITextControl& source);

    // After the control's: "General": "Text Flags"; "Text": "Text", "Max Text Buffer",
    // "Font", "Justify", the two margin pairs, the four colours, "Word Break Width" (these
    // six while the font resolves), "Float Parameters", "String Parameters". The block
    // (version 1 only) around the control's: the reference, the own buffer's capacity,
    // margins, font, justification, colours, the word-break width in 720-line pixels
    // (GetStoredScaled), flags and the two parameter lists' sizes; the texts themselves are
    // not stored. A capacity or count outside its range or a justification outside its
    // table fails the read, logged. The buffers come back empty; the width read is the
    // authored one. The visit: the control's, then the text's string table and the font.
    static const cFields& Fields();
    // After the fields: the live word-break width from the authored one (truncated), the
    // tag bit from the text.
    bool OnRead(unsigned int version);
    // After a block that does not read: what the block stores at its defaults, but for the
    // word-break width: the live one is kept and becomes the authored one.
    void OnReadFailed();

    // The text.
    // The referenced string's text (empty when it has none) while the table resolves, "???"
    // when the table does but not the string; else the own buffer when it has capacity;
    // else null.
    const char16_t* GetText() const;
    // The reference when it names an existing string, else an empty one.
    void GetText(gcStringRef* out) const;
    // param -1: the main text; 0 and up: that string parameter. Into a buffer of capacity,
    // cut to fit, when it differs (a null text empties it); otherwise nothing.
    void SetText(const char16_t* text, int param);
    // The string offset entries after the one ref names (both must exist): its text into
    // the buffer when the control has one; else, for the main text, the reference to it is
    // stored; for a parameter its text goes into that parameter's buffer.
    void SetText(const gcStringRef& ref, int offset, int param);
    // The main text takes value's string reference when it has one, else its text into the
    // own buffer; a parameter takes its text (a null value empties it).
    void SetText(const gcStringValue* value, int param);
    // After the reference changed: a reference to a string empties the own buffer.
    void OnTextHandleChange();
    // The tag bit from the current text; size dirty.
    virtual void OnTextChanged();
    // The character the cursor sprite stands before, -1 for none (with sprite emptied);
    // a plain text control has none.
    virtual int GetCursor(cHandleT<eSprite>* sprite) const;

    // Buffers and parameters.
    int GetTextBufferSize() const { return m_textBuffer.GetSize(); }
    // Capacity (0 to kMaxTextBuffer, new characters zero); above 0 the buffer holds the empty
    // text and the reference is emptied, so the buffer is the text.
    void SetTextBufferSize(int size);
    int GetNumTextFloatParams() const { return m_floatParams.GetSize(); }
    int GetNumTextStringParams() const { return m_stringParams.GetSize(); }
    // 0 to kMaxFloatParams; new values 0.
    void SetNumTextFloatParams(int count);
    // 0 to kMaxStringParams; new buffers empty.
    void SetNumTextStringParams(int count);
    // 0.0 outside the list.
    float GetTextParam(int index) const;
    // A changed value inside the list, size dirty.
    void SetTextParam(int index, float value);
    // Null outside the list or for a buffer without capacity.
    const char16_t* GetTextStringParam(int param) const;
    // 0 outside the list.
    int GetTextStringParamSize(int param) const;
    // Capacity of one parameter's buffer (0 to kMaxStringParamSize), zero-filled.
    void SetTextStringParamSize(int param, int size);
    // "Buffer Size" for every index: the label of each parameter's capacity.
    void GetTextStringParamName(int param, char* out) const;

    // Layout and look.
    bool GetTextControlFlag(int mask) const { return (m_nTextFlags & static_cast<uint16_t>(mask)) != 0; }
    void SetTextControlFlag(int mask, bool on);
    bool WordBreaks() const { return GetTextControlFlag(kWordBreak); }
    bool ShadowsText() const { return GetTextControlFlag(kDropShadowText); }
    bool IsEllipsis() const { return GetTextControlFlag(kEllipsis); }
    bool IsPassword() const { return GetTextControlFlag(kPassword); }
    bool ParsesTags() const { return GetTextControlFlag(kParsesTags); }
    void SetIsPassword(bool on);
    // 1.0 when the last printed text began with "*", else 0.0.
    float IsRadioDialogue() const { return m_nRadioDialogue != 0 ? 1.0f : 0.0f; }
    mVec2 GetTextMarginsLeftTop() const;
    mVec2 GetTextMarginsRightBottom() const;
    // Truncated to whole pixels.
    void SetTextMarginsLeftTop(const mVec2& pixels);
    void SetTextMarginsRightBottom(const mVec2& pixels);
    eSprite::eOrigin GetJustification() const { return m_justification; }
    void SetJustification(eSprite::eOrigin justification);
    // kEnabledColor to kShadowColor; white for any other value.
    eColor GetTextColor(int which) const;
    // Any other value is ignored.
    void SetTextColor(int which, eColor color);
    int16_t GetWordBreakWidth() const { return m_nWordBreakWidth; }
    int16_t GetAuthoredWordBreakWidth() const { return m_nAuthoredWordBreakWidth; }
    // A changed live width, size dirty.
    void SetWordBreakWidth(int16_t pixels);
    const cHandleT<eFont>& GetFont() const { return m_font; }
    void SetFont(const cHandleT<eFont>& font);
    // The box of the last measurement.
    const eFontTextInfo& GetTextInfo() const { return m_textInfo; }
    // The text as last printed, markup removed.
    const char16_t* GetDrawBuffer() const { return m_drawBuffer; }

    // Drawing.
    // The measured text's width and height: measured afresh under kSizeMeasureChildren when
    // the size is dirty or under kSizeForced, and whenever the metrics are stale.
    void GetAdditionalDrawSize(mVec2* out, unsigned int flags) const override;
    // Prints the text with markup removed into the content rectangle (a box of the text's
    // size about its centre for a rolled widget), in the colour of the state.
    void OnDraw(const eCamera& camera, const mVec2& position, const mVec2& size, float opacity, float scale,
                float roll, unsigned int flags) override;

private:
    // The room's and the print's shared part of the printer's record: text, flags, layout
    // and the lists; strings receives the parameters' texts the record points at.
    void FillDraw(const char16_t* text, cArray<const char16_t*>* strings, eFontDraw* draw) const;
    // The printer's flags for the text flags.
    uint32_t GetFontFlags() const;
    // The metrics afresh: zero without a font or a text, else the measuring print's box.
    void Measure() const;
    // Size dirty and the metrics stale.
    void OnLayoutChanged();
    // The text without markup into the draw buffer, cut to fit; the highlight range and the
    // radio-dialogue mark from it.
    void PrepareDrawBuffer(const char16_t* text, int* highlightStart, int* highlightEnd);
    // The capacity-checked buffer of param (-1: the own one); null outside or without
    // capacity.
    cArray<char16_t>* GetBuffer(int param);
    void ApplyResolution(float factor);
    // The stored forms that are not one member as it stands: capacities and counts (each
    // checked), the justification (checked against its table), the word-break width.
    void WriteBufferSize(cWriteBlock& block) const;
    bool ReadBufferSize(cReadBlock& block);
    void WriteJustification(cWriteBlock& block) const;
    bool ReadJustification(cReadBlock& block);
    void WriteWordBreakWidth(cWriteBlock& block) const;
    bool ReadWordBreakWidth(cReadBlock& block);
    void WriteFloatParamCount(cWriteBlock& block) const;
    bool ReadFloatParamCount(cReadBlock& block);
    void WriteStringParamSizes(cWriteBlock& block) const;
    bool ReadStringParamSizes(cReadBlock& block);
    template <gcUITextColor C>
    eColor GetColorOf() const
    {
        return m_colors[C];
    }
    template <gcUITextColor C>
    void SetColorOf(eColor color)
    {
        m_colors[C] = color;
    }
    bool HasFont() const;

    gcStringRef m_textRef; // 0 sub-handle: none
    cArray<char16_t> m_textBuffer; // capacity = size, terminator included
    cArray<float> m_floatParams;
    cArray<cArray<char16_t>> m_stringParams; // each its own capacity
    eSprite::eOrigin m_justification = eSprite::kMidLeft;
    int16_t m_margins[4] = {}; // left, top, right, bottom, pixels
    static constexpr uint32_t kDefaultColors[kNumColors] = {0xFFFFFFFFu, 0xFFFFFF00u, 0xFF808080u, 0xFF000000u};
    eColor m_colors[kNumColors] = {eColor(kDefaultColors[0]), eColor(kDefaultColors[1]), eColor(kDefaultColors[2]),
        eColor(kDefaultColors[3])};
    cHandleT<eFont> m_font;
    int16_t m_nWordBreakWidth = kDefaultWordBreakWidth; // live pixels
    int16_t m_nAuthoredWordBreakWidth = kDefaultWordBreakWidth; // for a 720-line screen
    uint16_t m_nTextFlags = 0; // gcUIFlags
    mutable eFontTextInfo m_textInfo; // of the last measurement
    mutable bool m_bMeasured = false; // m_textInfo holds the current text's box
    char16_t m_drawBuffer[kDrawBufferSize] = {};
    uint8_t m_nRadioDialogue = 0;
    TextControlResHandler m_textResHandler {*this};
};

// The tables "Flags" and "Text Color".
const cEnum* cGetEnum(gcUITextControl::gcUIFlags);
const cEnum* cGetEnum(gcUITextControl::gcUITextColor);

extern template class cReflected<gcUITextControl, gcUIControl>;
