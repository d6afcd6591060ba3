#pragma once

// gcUIWidget: the abstract base of everything placed in a dialog: its flags, four focus
// neighbours, anchor, offset and pads in its cell, roll, scale and opacity, the effects that
// animate them, its own message handlers and its cached size. Owns its handlers and its
// resolution handler, which keeps offset and pads at the authored values times the back
// buffer's height / 720. Main thread only.
//
// The dialog's notifications of changes and the current-interface scope of a send come with
// the dialog stack.

#include "gcKernel/script/gcEnumeration.h"
#include "gcKernel/script/gcMessageHandler.h"

#include "eRuntime/render/device/eResChangeHandler.h"
#include "eRuntime/render/eSprite.h"

#include "cFoundation/container/cArray.h"
#include "cFoundation/container/cBaseArray.h"
#include "cFoundation/object/cHandle.h"
#include "cFoundation/object/cNamed.h"
#include "cFoundation/system/cTimeValue.h"

#include "mAlgebra/mVec2.h"

#include <cstdint>

class gcUIDialog;
class gcUIWidgetGroup;
class gcEventParams;
class gcEventStackData;
class eCamera;
class eRect;
class mVec4;

class gcUIWidget : public cReflected<gcUIWidget, cNamed> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcUIWidget", .friendlyName = "UI Widget", .id = 132,
        .isAbstract = true};
    static constexpr unsigned int kVersion = 6; // of the stored block
    static constexpr unsigned int kOldestVersion = 5; // no roll
    static constexpr float kAuthoredHeight = 720.0f; // screen height sizes are authored for
    static constexpr float kOffsetUnit = 32.0f; // stored offset units per pixel
    static constexpr float kScaleUnit = 2048.0f; // stored scale of 1.0

    // Authored bits (the table "Widget Flags") and run-time bits.
    enum gcUIWidgetFlags : uint32_t {
        kInitiallyEnabled = 0x1,
        kInitiallyVisible = 0x2,
        kFocused = 0x4,
        kFocusable = 0x8,
        kCapturesFocus = 0x10,
        kKeepVisibleSize = 0x20,
        kNoConfirm = 0x40,
        kNoFocusedEffect = 0x80,
        kResizable3x3 = 0x100,
        kResizable3x3Tiled = 0x200,
        kResizable3x3Focused = 0x400,
        kResizable3x3MouseOver = 0x800,
        kNoMouse = 0x1000,
        kInitialUpdateUIPending = 0x800000,
        kInitialUpdatePending = 0x1000000,
        kSizeDirty = 0x2000000,
        kMouseOver = 0x4000000,
        kPlayingEffect = 0x8000000,
        kEnabled = 0x10000000,
        kVisible = 0x20000000,
        kUpdateUIEmpty = 0x40000000,
        kUpdateEmpty = 0x80000000u,
    };
    static constexpr uint32_t kDefaultFlags = kInitiallyEnabled | kInitiallyVisible | kSizeDirty;
    // What CanFocus needs all of.
    static constexpr uint32_t kCanFocusFlags = kFocusable | kEnabled | kVisible;

    // The flags word given to GetSize and the layout.
    enum gcSizeFlags : unsigned int {
        kSizeNoPads = 0x1, // leave out the pads and extra pads
        kSizeForced = 0x2, // recompute even when cached; count as visible
        kSizeMeasureChildren = 0x4, // groups measure their children first
        kSizeNoContent = 0x8, // without the 3x3 frame and without content
    };

    enum gcUINeighbor : int32_t {
        kLeft = 0,
        kRight = 1,
        kUp = 2,
        kDown = 3,
    };
    static constexpr int kNumNeighbors = 4;

    enum gcUIEffect : uint8_t {
        kNone = 0,
        kScalePulse = 1,
        kScalePulseWhenFocused = 2,
        kScaleUpAndFade = 3,
        kFadeOut = 4,
        kTypewriter = 5,
    };

    // Keeps its widget's offset and pads at the authored ones times the factor.
    class WidgetResHandler : public eResChangeHandler {
    public:
        explicit WidgetResHandler(gcUIWidget& widget) : m_widget(widget) {}
        void OnResChange(float factor) override;

    private:
        gcUIWidget& m_widget;
    };

    // One focus neighbour: the dialog that holds it and its handle there; an empty
    // sub-handle names none.
    using gcNeighbor = cHandlePairT<gcUIDialog, cSubHandleT<gcUIWidget>>;

    // Defaults; the resolution handler joins the video platform's list.
    explicit gcUIWidget(cBase* owner);
    // Out of its cell; the handler leaves the list; the message handlers go with the array.
    ~gcUIWidget() override;
    // The name, flags, origin, offset and pads, roll, own opacity and message handlers; not
    // the scale, effect or effect opacity. Within one dialog the neighbours are copied; a
    // copy in a group of another dialog (not interactive) takes its source's handle and slot
    // and keeps the neighbours; any other copy has none. Each widget keeps its own
    // resolution handler.
    gcUIWidget& operator=(const gcUIWidget& source);

    // "General": "Widget Flags"; "Positioning": "Origin", "Offset", "Roll", "Left/Top Pad",
    // "Right/Bottom Pad". The block (versions 5 and 6) around cNamed's: flags (without the
    // two initial-update bits a read sets), handle, neighbours, origin, offset and pads in
    // 720-line units (the authored offset; the pads by GetStoredScaled), roll (since 6),
    // message handlers. An origin outside its table fails the read, logged: the layout
    // indexes by it. The visit: cNamed's, the dialog behind each neighbour, each handler.
    static const cFields& Fields();
    // After the fields: the focus dropped, the size dirty and the first updates pending;
    // the neighbours in the owning dialog; the live offset and pads from the authored ones.
    bool OnRead(unsigned int version);
    // After a block that does not read: no handlers, no handle and no neighbours.
    void OnReadFailed();

    // Flag bits.
    bool GetWidgetFlag(int mask) const { return (m_nFlags & static_cast<uint32_t>(mask)) != 0; }
    void SetWidgetFlag(int mask, bool on);
    uint32_t GetWidgetFlags() const { return m_nFlags; }
    bool IsInitiallyEnabled() const { return Has(kInitiallyEnabled); }
    bool IsInitiallyVisible() const { return Has(kInitiallyVisible); }
    bool IsFocused() const { return Has(kFocused); }
    bool IsFocusable() const { return Has(kFocusable); }
    bool NoConfirm() const { return Has(kNoConfirm); }
    bool NoFocusedEffect() const { return Has(kNoFocusedEffect); }
    bool IsResizable3x3() const { return Has(kResizable3x3); }
    bool IsResizable3x3Tiled() const { return Has(kResizable3x3Tiled); }
    // "3x3 Resizable" with frame sprites to draw.
    bool HasResizableFrame() const { return IsResizable3x3() && GetResizableSprites().GetSize() > 0; }
    bool UsesMouse() const { return !Has(kNoMouse); }
    bool IsSizeDirty() const { return Has(kSizeDirty); }
    bool IsMouseOver() const { return Has(kMouseOver); }
    // "3x3 Resizable" and, when it names one, the focus or the pointer it waits for.
    bool ShowsResizableFrame() const
    {
        if (!IsResizable3x3()) {
            return false;
        }
        const bool waitsForFocus = Has(kResizable3x3Focused);
        const bool waitsForPointer = Has(kResizable3x3MouseOver);
        return (!waitsForFocus && !waitsForPointer) || (waitsForFocus && IsFocused()) ||
               (waitsForPointer && IsMouseOver());
    }
    bool IsPlayingEffect() const { return Has(kPlayingEffect); }
    bool IsEnabled() const { return Has(kEnabled); }
    bool IsVisible() const { return Has(kVisible); }
    bool UpdateUIEmpty() const { return Has(kUpdateUIEmpty); }
    bool UpdateEmpty() const { return Has(kUpdateEmpty); }
    // Focusable, and focused or (using the mouse) under a pointer.
    bool IsHighlighted() const;
    // This widget or an enclosing group has "Keep Visible Size".
    bool KeepsVisibleSize() const;
    bool CanFocus() const { return CanFocus(m_nFlags); }
    static bool CanFocus(unsigned int flags) { return (flags & kCanFocusFlags) == kCanFocusFlags; }

    // Tree.
    gcUIDialog* GetDialog() const { return m_pDialog; }
    // The owner of the outermost group above the widget (or of the widget) when that is a
    // dialog, else null.
    gcUIDialog* GetParentDialog() const;
    // Stores dialog and takes a handle in its control table.
    virtual void InsertIntoDialog(gcUIDialog* dialog);
    // The owner when it is a widget group, else null.
    gcUIWidgetGroup* GetParentGroup() const;
    // The outermost "Focusable" group of the innermost run of them around the widget,
    // stopping at a group whose owner is stop; the widget itself when no group is and it is
    // "Focusable"; else null.
    gcUIWidget* GetOuterMostFocusable(const gcUIWidget* stop);
    // The ring of the widgets sharing the widget's cell, in drawing order; null in no cell.
    gcUIWidget* GetNextZWidget() const { return m_pNextZ; }
    gcUIWidget* GetPrevZWidget() const { return m_pPrevZ; }
    // The widget the neighbour in direction names, resolved in the neighbour's dialog (its
    // open copy when "Spawnable"); null when either does not resolve.
    gcUIWidget* GetNeighborWidget(gcUINeighbor direction) const;
    // Out of its cell, when in one; then no other widget of its dialog keeps it as a
    // neighbour.
    void Detach();
    // One place earlier (back) or later in its cell's drawing order; false when not in a
    // group's cell or already drawn first (last).
    bool PushPull(bool back);

    // Values.
    cSubHandleT<gcUIWidget> GetHandle() const { return m_handle; }
    eSprite::eOrigin GetOrigin() const { return m_origin; }
    mVec2 GetOffset() const; // pixels, live
    mVec2 GetCellPadLeftTop() const;
    mVec2 GetCellPadRightBottom() const;
    float GetRoll() const { return m_fRoll; }
    float GetOpacity() const { return GetEffectOpacity() * static_cast<float>(m_nOpacity) / 255.0f; }
    float GetEffectOpacity() const { return static_cast<float>(m_nEffectOpacity) / 255.0f; }
    float GetScale() const { return static_cast<float>(m_nScale) / kScaleUnit; }
    gcUIEffect GetEffect() const { return m_effect; }
    cSubHandleT<gcUIWidget> GetNeighbor(gcUINeighbor direction) const { return m_neighbors[direction].sub; }
    const cBaseArrayT<gcMessageHandler>& GetMessageHandlers() const { return m_handlers; }
    // Tried in order by Send; the widget owns them.
    cBaseArrayT<gcMessageHandler>& GetMessageHandlers() { return m_handlers; }
    // The stored quantities, for their exact steps.
    uint8_t GetOpacityByte() const { return m_nOpacity; }
    uint8_t GetEffectOpacityByte() const { return m_nEffectOpacity; }
    uint16_t GetScaleWord() const { return m_nScale; }
    // The stored opacity as read from a control's block, exactly.
    void SetOpacityByte(uint8_t opacity) { m_nOpacity = opacity; }

    // Setters.
    // Given by the dialog whose control table holds the widget.
    void SetHandle(cSubHandleT<gcUIWidget> handle) { m_handle = handle; }
    void SetOrigin(eSprite::eOrigin origin) { m_origin = origin; }
    // Live and authored offset, with the live one scaled to the screen (see the source for
    // the widgets that keep theirs unscaled); size dirty.
    void SetOffset(const mVec2& pixels);
    // Live pads only (truncated); the authored ones stay.
    void SetCellPadLeftTop(const mVec2& pixels);
    void SetCellPadRightBottom(const mVec2& pixels);
    // Brought once into -180 to 180; size dirty.
    void SetRoll(float degrees);
    // Live and authored, rounded half away from zero; size dirty.
    void SetScale(float scale);
    // Clamped to 0 to 1, stored x 255 truncated.
    void SetOpacity(float opacity);
    void SetEffectOpacity(float opacity);
    // Stores the effect without starting it.
    void SetEffect(gcUIEffect effect) { m_effect = effect; }
    void SetNeighbor(gcUINeighbor direction, cSubHandleT<gcUIWidget> widget) { m_neighbors[direction].sub = widget; }
    // With notify the dialog hears of a change (gcUIDialog::OnControlChanged).
    void SetFocusable(bool focusable, bool notify);
    // Sets size dirty here and on every enclosing group.
    void SetSizeDirty();
    // Extra pads around every cell (x left, y top, z right, w bottom), added to every
    // widget's pads.
    static void SetExtraCellPadding(const mVec4& pixels);

    // State changes.
    // The own enabled bit; on a change size dirty and HandleEnable(true).
    virtual void Enable(bool on);
    // The own visible bit; on a change size dirty and HandleShow(true).
    virtual void Show(bool on);
    // Recomputes the effectively enabled bit from the own one and the enclosing group's;
    // true when it changed. With notify the dialog hears of a change.
    virtual bool HandleEnable(bool notify);
    // The same for visible; on a change sends "UIShown" or "UIHidden".
    virtual bool HandleShow(bool notify);
    // Taking the focus needs CanFocus; on a change sends "UIFocused" or "UIUnfocused".
    virtual void Focus(bool focus, bool notify);
    // Setting needs the focus; clearing always works.
    void CaptureFocus(bool on);
    bool CapturesFocus() const { return Has(kCapturesFocus); }

    // Effects.
    virtual bool NeedsEffectUpdate() const { return IsPlayingEffect(); }
    virtual void PlayEffect(gcUIEffect effect);
    // One step of the playing effect.
    void UpdateEffect(cTimeValue dt);

    // Per-frame calls and messages.
    // The no-handler bits for "UIUpdate" and "UIUpdateUI".
    virtual void InitialUpdate();
    virtual void InitialUpdateUI();
    // "UIUpdate" while focused and handled.
    virtual void Update(cTimeValue dt, const gcEventStackData& frame);
    // The effect step and "UIUpdateUI" while handled.
    virtual void UpdateUI(cTimeValue dt, const gcEventStackData& frame);
    // 1 for "No Confirm", else the answer to "UIConfirm".
    virtual float OnConfirm(const gcEventStackData& frame);
    // The answer to "UIBack".
    virtual float OnBack(const gcEventStackData& frame);
    // True when the widget has no handler for "UIUpdateUI" (ui) or "UIUpdate".
    virtual bool IsUpdateEmpty(bool ui, bool self) const;
    // The first handler of message that ran gives its answer; 0 when none ran.
    float Send(const gcEnumEntryRef& message, const gcEventParams& params, const gcEventStackData& frame);
    // A handler for message exists and is not empty.
    bool ProcessesMessage(const gcEnumEntryRef& message) const;
    // Sends message to the widget with the handled mark cleared; when no handler marks it
    // handled, it goes on to the enclosing group the same way, and from the root group to
    // the dialog. The answer of the last send.
    float SendRecursive(const gcEnumEntryRef& message, const gcEventStackData& frame);
    // The widget as initiator, its dialog's participants' objects as participants 1 and 2.
    void GetEventParams(gcEventParams* out) const;

    // Layout.
    // The padded size and the content size, cached until the size is dirty (gcSizeFlags).
    void GetSize(mVec2* size, mVec2* content, unsigned int flags) const;
    // The size (GetSize), the lower-left corner anchored in rect by origin and offset and
    // moved by the left and bottom pads (unless kSizeNoPads), and the content's corner.
    void GetScreenPos(const eCamera* camera, const eRect& rect, unsigned int flags, mVec2* position, mVec2* size,
                      mVec2* contentPosition, mVec2* contentSize) const;
    // The nine sprites of the widget's 3x3 frame, in rows of three from the top; the dialog's
    // frame sprites for controls once a dialog holds the widget, none before.
    virtual const cArray<cHandleT<eSprite>>& GetResizableSprites() const;
    // widths[c]: the widest resolving sprite of column c, heights[r] the highest of row r
    // (0 when none resolves); the middle column and row then take content's size.
    static void GetResizableSizes(const cArray<cHandleT<eSprite>>& sprites, const mVec2& content, float widths[3],
                                  float heights[3]);
    // eVideoPlatform::GetStoredScaled for whole units (live = authored x buffer height / 720,
    // truncated): the authored value while the live one follows it, else the live one
    // (edited, or a new object's) brought back to a 720-line screen, rounded.
    static int16_t GetStoredScaled(int16_t live, int16_t authored);
    // degrees brought once into -180 to 180: 360 off above 180, 360 on below -180.
    static float WrapRoll(float degrees);
    // Each non-null vector becomes the bounding box of its rectangle turned by roll degrees.
    static void RotateSize(mVec2* size, mVec2* content, float roll);
    // The pointer test of drawing, on the widget's screen rectangle: the dialog's record of
    // each pointer inside rect (the mouse, and the controllers' on-screen pointers; only
    // the dialog's own controller's when it has one) takes the widget as the one found under
    // it this frame, with the pointer's place from the rectangle's top-left corner (x to the
    // right, y down); the mouse-over bit tells whether one was. Nothing but the corner for
    // "No Mouse"; the bit is cleared while the interface has no pointer or the dialog takes
    // none.
    void MouseOver(const eRect& rect);
    // The top-left corner of the rectangle MouseOver was last given.
    const mVec2& GetMouseOverCorner() const { return m_mouseOverCorner; }
    // Draws the widget into rect, clipped to clip.
    virtual void Draw(const eCamera& camera, const eRect& rect, const eRect& clip, float opacity, float scale,
                      float roll, unsigned int flags) = 0;

    // Drawing helpers.
    // rect (interface space, y up) in pixels of the current viewport, y down, clamped to it.
    static void GetScissor(const eCamera& camera, const eRect& rect, eRect* out);
    // The nine sprites around content inside frame, the bottom row first, each cell as wide
    // as its column and as high as its row; roll and scale turn the whole frame about its
    // centre. tiled tiles the middle row and column, the rest are stretched.
    static void DrawResizable(const eCamera& camera, const eRect& frame, const eRect& content,
                              const cArray<cHandleT<eSprite>>& sprites, float opacity, float scale, float roll,
                              bool tiled);

protected:
    // The layout's sharing of a group's room sets the cached size.
    void SetCachedSize(const mVec2& size, const mVec2& content) const
    {
        m_cachedSize = size;
        m_cachedContentSize = content;
    }
    // What the subclass adds to the size for its content; nothing here.
    virtual void OnGetSize(mVec2* size, mVec2* content, unsigned int flags) const;

private:
    friend class gcUIWidgetGroup; // links the cell rings

    bool Has(uint32_t bits) const { return (m_nFlags & bits) != 0; }
    void SetFlagBits(uint32_t bits, bool on);
    // Tells the widget's dialog, when it has one, that the flags were oldFlags.
    void NotifyDialog(unsigned int oldFlags);
    // Live offset and pads = authored x factor, truncated; size dirty.
    void ApplyResolution(float factor);
    // The stored forms of the origin (checked against its table) and of the pads.
    void WriteOrigin(cWriteBlock& block) const;
    bool ReadOrigin(cReadBlock& block);
    void WritePads(cWriteBlock& block) const;
    bool ReadPads(cReadBlock& block);
    // Sends system message number message with the widget's parameters.
    float SendSystem(int message, const gcEventStackData& frame);
    void SetScaleBoth(float scale);
    // Every other widget of the dialog that has this one as a neighbour names none there.
    void ForgetAsNeighbor();
    void StepScalePulse(cTimeValue dt);

    static float s_extraPadLeft;
    static float s_extraPadTop;
    static float s_extraPadRight;
    static float s_extraPadBottom;

    gcUIDialog* m_pDialog = nullptr; // the dialog whose control table holds the widget
    uint32_t m_nFlags = kDefaultFlags; // gcUIWidgetFlags
    cSubHandleT<gcUIWidget> m_handle; // in the dialog's control table; 0: none
    gcNeighbor m_neighbors[kNumNeighbors];
    eSprite::eOrigin m_origin = eSprite::kMidCenter;
    int16_t m_offset[2] = {}; // x, y, 1/32 pixel, live
    int16_t m_pads[4] = {}; // left, top, right, bottom, pixels, live
    gcUIWidget* m_pNextZ = nullptr; // ring of the cell, both null in no cell
    gcUIWidget* m_pPrevZ = nullptr;
    cBaseArrayT<gcMessageHandler> m_handlers {this};
    float m_fRoll = 0.0f; // degrees, -180 to 180
    uint8_t m_nOpacity = 255; // x 1/255
    gcUIEffect m_effect = kNone;
    uint8_t m_nEffectOpacity = 255; // x 1/255
    uint16_t m_nScale = 2048; // x 1/2048
    uint16_t m_nEffectPhase = 0; // ticks into the pulse, below one second
    int16_t m_authoredOffset[2] = {}; // for a 720-line screen
    int16_t m_authoredPads[4] = {};
    uint16_t m_nAuthoredScale = 2048;
    WidgetResHandler m_resHandler {*this};
    mutable mVec2 m_cachedSize;
    mutable mVec2 m_cachedContentSize;
    mVec2 m_mouseOverCorner {0.0f, 0.0f};
};

// The tables "Widget Flags" (the authored bits) and "UIEffect".
const cEnum* cGetEnum(gcUIWidget::gcUIWidgetFlags);
const cEnum* cGetEnum(gcUIWidget::gcUIEffect);
// "Left", "Right", "Up", "Down"; "???" for any other value.
const char* GetNeighborText(int direction);

extern template class cReflected<gcUIWidget, cNamed>;
