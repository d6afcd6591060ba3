#pragma once

// gcUIDialog: one screen of the interface, a data object in its own file: a root widget
// group holding every widget, the control table that gives each widget its handle, the
// placement and the sprites of its background and frame, a backdrop, a transition, the
// parameters, temporaries and return code that scripts read, two participants, and its own
// message handlers. Owns its widgets through the root group and the table. Main thread only.
//
// The dialog's data, control table, stored form, messages and drawing live in gcUIDialog.cpp
// and gcUIDialogDraw.cpp; its life on an interface (opening, showing, focus, closing and the
// transitions) in gcUIDialogLife.cpp; its spawned copies in gcUIDialogSpawn.cpp; focus moves
// and input in gcUIDialogInput.cpp.
// gcUIDialogGroup: the group of the dialogs of a map, region or loading screen.

#include "gcKernel/script/gcExpression.h"
#include "gcKernel/script/gcStateMessages.h"
#include "gcKernel/ui/gcUIWidgetGroup.h"

#include "eRuntime/system/eResourceGroup.h"

#include "cFoundation/object/cBasePtr.h"
#include "cFoundation/object/cObject.h"
#include "cFoundation/system/cTimeValue.h"

class cInStream;
class cOutStream;
class eSpriteMtl;
class gcDoUIShowDialog;
class gcEvent;
class gcUI;

class gcUIDialog : public cReflected<gcUIDialog, cObject> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcUIDialog", .friendlyName = "Dialog", .id = 129,
        .dataDirectory = "Dialogs", .fileExtension = "dlg", .flags = 5};
    static constexpr unsigned int kVersion = 10; // of the stored block
    static constexpr unsigned int kOldestVersion = 7; // no max spawned, transition or fade material
    static constexpr unsigned int kTransitionVersion = 1; // of the block of the transition time
    static constexpr int kNumParams = 3; // parameters and temporaries each
    static constexpr int kMaxLayout = 8; // background rows or columns
    static constexpr int kMaxControls = 0x10000; // the low half of a handle indexes the table
    static constexpr int kNumFrameSprites = 9; // of a 3x3 frame
    static constexpr int kMaxHandlers = 256; // message handlers an editor offers

    enum gcUIDialogFlags : uint32_t {
        kRespondToMouseWhenFocused = 0x1,
        kPausesGame = 0x2,
        kHidesParents = 0x4,
        kEnableBackdrop = 0x8,
        kHidden = 0x10, // run time
        kNoGlobalOnConfirm = 0x20,
        kNoGlobalOnBack = 0x40,
        kNoGlobalFocusChanged = 0x80,
        kDrawsOverFullscreenFade = 0x100,
        kSpawnable = 0x200,
        kFullScreen = 0x400,
        kResizable3x3 = 0x800,
        kNoSafeFrame = 0x1000,
        kResizable3x3Tiled = 0x2000,
        kDoesNotPauseNetGame = 0x4000,
        kAlwaysDrawTopmost = 0x8000,
        kNoFocus = 0x10000,
        kAlwaysOnTop = 0x20000,
        kNoMouse = 0x40000,
        kNoTransitionOverride = 0x80000,
        kTransitionDampened = 0x100000,
    };
    static constexpr uint32_t kDefaultFlags = kPausesGame | kFullScreen;

    enum gcDynamicFlags : uint32_t {
        kInitialUpdatePending = 0x1,
        kInitialUpdateUIPending = 0x2,
        kSpawnedCopy = 0x4,
        kInDestroyList = 0x8,
        kClosing = 0x10,
        kFocusSetWhilePending = 0x20,
        kUpdateEmpty = 0x40,
        kUpdateUIEmpty = 0x80,
        kInUpdateUI = 0x100,
        kOpenedWithoutFocus = 0x200,
        kTransitionOpens = 0x400,
        kTransitionIsDampened = 0x800,
    };

    enum gcTransition : uint8_t {
        kNoTransition = 0,
        kFullscreenFade = 1,
        kOpacityFade = 2,
        kScale = 3,
        kOffset = 4,
    };

    // What one pointer (the mouse, or a controller's) does over the dialog's widgets.
    struct gcMouseOver {
        gcUIWidget* current = nullptr; // under the pointer
        gcUIWidget* next = nullptr; // found under it by this frame's drawing
        gcUIWidget* pressed = nullptr; // where the button went down
        mVec2 relative {0.0f, 0.0f}; // the pointer in that widget's rectangle
    };
    static constexpr int kNumMouseOvers = 5; // the mouse, then controller pointers 0 to 3

    // Sets the current dialog for its scope and restores the one before.
    class gcSetCurrent {
    public:
        explicit gcSetCurrent(gcUIDialog* dialog) : m_pPrevious(s_pCurDialog) { s_pCurDialog = dialog; }
        ~gcSetCurrent() { s_pCurDialog = m_pPrevious; }
        gcSetCurrent(const gcSetCurrent&) = delete;
        gcSetCurrent& operator=(const gcSetCurrent&) = delete;

    private:
        gcUIDialog* m_pPrevious;
    };

    // Keeps offset and size at the authored ones times the factor.
    class DialogResHandler : public eResChangeHandler {
    public:
        explicit DialogResHandler(gcUIDialog& dialog) : m_dialog(dialog) {}
        void OnResChange(float factor) override;

    private:
        gcUIDialog& m_dialog;
    };

    // The dialog whose code runs; null outside.
    static gcUIDialog* s_pCurDialog;

    // Defaults, an empty root group and table; the handler joins the video platform's list.
    explicit gcUIDialog(cBase* owner);
    // The handler leaves the list; a dialog still open (a template's open copy) is taken off
    // its interface at once; the widgets go with the root group and the table.
    ~gcUIDialog() override;
    // The object part, the flags, placement, sprites, backdrop and transition, the message
    // handlers and a copy of the root group whose widgets take the source's handles in this
    // dialog's table. Each dialog keeps its own resolution handler. A spawned copy loses
    // "Spawnable" and sends its messages to the source's handlers, which outlive it.
    gcUIDialog& operator=(const gcUIDialog& source);

    // "General": "Flags", "Max Spawned", "Message Handlers"; "Layout & Sprites": "Origin",
    // "Offset", "Size", "Layout Rows", "Layout Columns", "Sprites" (with a background grid),
    // "3x3 Resizing Sprites" (with "3x3 Resizable"), "3x3 Resizing Sprites Controls Enabled",
    // "3x3 Resizing Sprites Controls"; "Backdrop": "Material" (with "Enable Backdrop"),
    // "Opacity"; "Transition": "Transition", "Transition Time" (with a transition), "Start
    // Offset", "End Offset", "Material" (with "Fullscreen Fade"). The block (versions 7 to
    // 10) after the object's: flags, max spawned (since 10), control count, initial focus,
    // the root group, layout and sprites, placement (offset and size in 720-line pixels,
    // eVideoPlatform::GetStoredScaled), backdrop, handlers, transition (since 8, the fade
    // material since 9), spawn size. A control count past the table's reach, a layout past
    // 8 x 8 or a sprite list that does not match it fails the read. The visit: the object's,
    // then sprites, handlers, root group, backdrop and fade materials and the transition time.
    static const cFields& Fields();
    // After the fields: an old block's one spawned copy, placement for this screen, the spawn
    // size this build's copies need.
    bool OnRead(unsigned int version);
    // After a block that does not read: no widgets.
    void OnReadFailed();

    // Flags.
    bool GetFlag(int mask) const { return (m_nFlags & static_cast<uint32_t>(mask)) != 0; }
    // Runs the flag's change rules (the backdrop, the 3x3 sprites).
    void SetFlag(int mask, bool on);
    bool GetDynamicFlag(int mask) const { return (m_nDynamicFlags & static_cast<uint32_t>(mask)) != 0; }
    void SetDynamicFlag(int mask, bool on);
    bool IsSpawnable() const { return GetFlag(kSpawnable); }
    bool IsSpawned() const { return GetDynamicFlag(kSpawnedCopy); }
    bool IsVisible() const { return !GetFlag(kHidden); }
    bool IsClosing() const { return GetDynamicFlag(kClosing); }
    bool IsOpen() const { return m_pUI != nullptr; }
    bool UsesMouse() const { return !GetFlag(kNoMouse); }
    bool IsAlwaysOnTop() const { return GetFlag(kAlwaysOnTop); }
    bool IsBackdropEnabled() const { return GetFlag(kEnableBackdrop); }
    bool IsResizable3x3() const { return GetFlag(kResizable3x3); }
    bool ShouldDrawBackground() const { return m_nLayoutRows > 0 || m_nLayoutCols > 0; }

    // Values.
    gcUI* GetUI() const { return m_pUI; }
    // Set by the interface that opens the dialog, cleared when it leaves the stack.
    void SetUI(gcUI* ui) { m_pUI = ui; }
    const cHandle& GetParticipant1() const { return m_participants[0]; }
    const cHandle& GetParticipant2() const { return m_participants[1]; }
    void SetParticipants(const cHandle& participant1, const cHandle& participant2);
    float GetOpacity() const { return m_fOpacity; }
    void SetOpacity(float opacity); // clamped to 0 to 1
    eSprite::eOrigin GetOrigin() const { return m_origin; }
    void SetOrigin(eSprite::eOrigin origin) { m_origin = origin; }
    const mVec2& GetOffset() const { return m_offset; }
    const mVec2& GetSize() const { return m_size; }
    const mVec2& GetAuthoredOffset() const { return m_authoredOffset; }
    const mVec2& GetAuthoredSize() const { return m_authoredSize; }
    int GetMaxSpawned() const { return m_nMaxSpawned; }
    uint32_t GetSpawnSize() const { return m_nSpawnSize; }
    // Index 0 to 2; another reads 0 and is not written.
    float GetParam(int index) const;
    void SetParam(int index, float value);
    float GetTemp(int index) const;
    void SetTemp(int index, float value);
    float GetReturnCode() const { return m_fReturnCode; }
    void SetReturnCode(float code) { m_fReturnCode = code; }
    gcTransition GetTransition() const { return m_transition; }
    bool HasTransition() const { return m_transition != kNoTransition; }
    bool HasFadeTransition() const { return m_transition == kFullscreenFade; }
    // The dialog's own transition: its time in seconds (owned), offsets and fade material.
    void SetTransitionTime(gcExpression* seconds) { m_transitionTime = seconds; }
    void SetTransitionOffsets(const mVec2& start, const mVec2& end)
    {
        m_startOffset = start;
        m_endOffset = end;
    }
    void SetFadeMaterial(const cHandleT<eSpriteMtl>& material) { m_fadeMaterial = material; }
    // Runs the transition's change rules (the fade material, the time expression).
    void SetTransition(gcTransition transition);
    cSubHandleT<gcUIWidget> GetInitiallyFocusedControl() const { return m_initiallyFocused; }
    void SetInitiallyFocusedControl(cSubHandleT<gcUIWidget> control) { m_initiallyFocused = control; }
    cSubHandleT<gcUIWidget> GetFocusedControl() const { return m_focused; }
    // Background rows and columns, 0 to 8 each; the sprite list follows.
    void SetLayout(int rows, int cols);
    int GetLayoutRows() const { return m_nLayoutRows; }
    int GetLayoutCols() const { return m_nLayoutCols; }
    const cArray<cHandleT<eSprite>>& GetSprites() const { return m_sprites; }
    const cArray<cHandleT<eSprite>>& GetResizableSprites() const { return m_frameSprites; }
    const cArray<cHandleT<eSprite>>& GetControlResizableSprites() const { return m_controlFrameSprites; }
    bool GetControlResizablesEnabled() const { return m_controlFrameSprites.GetSize() > 0; }
    void SetControlResizablesEnabled(bool on);
    gcUIWidgetGroup& GetWidgetGroup() { return m_root; }
    const gcUIWidgetGroup& GetWidgetGroup() const { return m_root; }
    cBaseArrayT<gcMessageHandler>& GetMessageHandlers() { return m_handlers; }
    const cBaseArrayT<gcMessageHandler>& GetMessageHandlers() const { return m_handlers; }
    // The editor's view of the handlers: handler index (null outside), a new one there, the count.
    gcMessageHandler* GetMessageHandler(int index) const;
    void SetMessageHandler(int index, gcMessageHandler* handler);
    int GetNumMessageHandlers() const { return m_handlers.GetSize(); }

    // Control table.
    // widget takes the first empty slot (the table grows by one when there is none) and a
    // handle of that index with a new tag; 0 when the table is full.
    cSubHandleT<gcUIWidget> CreateControl(gcUIWidget* widget);
    // A new widget of type in the dialog's pool, owned by the dialog and inserted; 0 when
    // type makes no widget.
    cSubHandleT<gcUIWidget> CreateControl(const cType* type);
    // The widget leaves its cell, its neighbours, the focus and the table, and is deleted;
    // the table loses its empty slots at the end. Nothing for a handle that does not resolve.
    void DestroyControl(cSubHandleT<gcUIWidget> handle);
    // The widget in slot index + offset, when handle resolves (with an offset its tag is not
    // compared); null otherwise.
    gcUIWidget* GetControl(cSubHandleT<gcUIWidget> handle, int offset = 0) const;
    bool IsValid(cSubHandleT<gcUIWidget> handle, int offset = 0) const { return GetControl(handle, offset) != nullptr; }
    // GetControl in the copy that is open for a "Spawnable" dialog (this one while none is).
    gcUIWidget* GetOpenControl(cSubHandleT<gcUIWidget> handle) const;
    gcUIWidget* GetControlByIndex(int index) const;
    int GetNumControls() const { return m_controls.GetSize(); }
    // The first widget in table order whose flags hold all of flags.
    gcUIWidget* FindControl(unsigned int flags) const;
    // n slots (0 to kMaxControls), the kept ones unchanged, new ones empty; the widgets of
    // slots beyond n are deleted. False, with the table as it was, when the pool refuses.
    bool SetNumControls(int n);
    // widget takes the slot its handle names, deleting the widget there; nothing when the
    // table is smaller.
    void ReplaceControl(gcUIWidget* widget);
    // A widget that goes leaves its slot and the pointers' records.
    void ForgetControl(const gcUIWidget* widget);

    // Drawing (gcUIDialogDraw.cpp). A running "Opacity Fade" or "Scale" transition draws at
    // its progress, an "Offset" moves the dialog.
    // The frame and the content rectangles in rect: anchored by origin and offset inside rect
    // shrunk by the safe frame (not with "No SafeFrame" or on a geometry interface), the
    // frame the whole of rect with "Full Screen", else the dialog's size, never smaller than
    // the root group; with "3x3 Resizable" the frame is the content with the borders of the
    // frame sprites around it.
    void GetScreenPosAndSize(const eCamera* camera, const eRect& rect, unsigned int flags, eRect* frame,
                             eRect* content) const;
    // The pointer's position, the backdrop, the background, the 3x3 frame and the root
    // group, inside rect; the widgets drawn test the pointers (gcUIWidget::MouseOver).
    void Draw(const eCamera& camera, const eRect& rect, unsigned int flags);
    // Draws the dialog alone over the whole screen through an interface camera.
    void Draw(unsigned int flags);
    // One sprite of the backdrop material the size of rect, at backdrop opacity x opacity.
    void DrawBackdrop(const eCamera& camera, const eRect& rect, float opacity, float scale) const;
    // The background sprites in a rows x columns grid over frame, the top row first in the
    // list; a sprite that does not resolve leaves no gap.
    void DrawBackground(const eCamera& camera, const eRect& frame, float opacity, float scale) const;
    // "Enable Backdrop" with a backdrop material that resolves.
    bool ShowDrawBackdrop() const;
    void SetSprite(int index, const cHandleT<eSprite>& sprite); // of the background
    void SetResizableSprite(int index, const cHandleT<eSprite>& sprite); // of the 3x3 frame
    void SetBackdropMaterial(const cHandleT<eSpriteMtl>& material) { m_backdropMaterial = material; }
    void SetBackdropOpacity(float opacity) { m_fBackdropOpacity = opacity; }

    // Messages. The first handler of message that ran gives its answer; 0 when none ran.
    float Send(const gcEnumEntryRef& message, const gcEventParams& params, const gcEventStackData& frame);
    bool ProcessesMessage(const gcEnumEntryRef& message) const;
    // No handler for "UIUpdateUI" (ui) or "UIUpdate".
    bool IsUpdateEmpty(bool ui) const;
    // The dialog as initiator, its participants' objects as participants 1 and 2.
    void GetEventParams(gcEventParams* out) const;

    // Life on an interface (gcUIDialogLife.cpp).
    // The per-frame update of an open dialog: its transition, then its input while focused
    // or its display update and pointers while not.
    void Update(cTimeValue dt);
    // Called by the interface once it is the dialog's: takes the action's participants,
    // parameters and events, goes on the stack and starts the opening transition.
    void OnOpened(const gcDoUIShowDialog* action, const cHandle& participant1, const cHandle& participant2,
                  float param1, float param2, float param3);
    // Starts closing: with transition the closing transition runs first.
    void OnClosed(const gcDoUIShowDialog* action, float* returnCode, bool transition);
    void OnShown(bool shown);
    void OnFocused(bool focused);
    void OnFocusChanged(gcUIWidget* newFocus, gcUIWidget* oldFocus);
    // A widget's flags changed: repairs the focus.
    void OnControlChanged(gcUIWidget* control, unsigned int oldFlags, unsigned int newFlags);
    void OnFinalOpen();
    void OnFinalClose(bool notify);
    // Starts phase (1 to 3) of the opening or closing transition; true while one runs.
    bool TransitionStart(unsigned char phase, bool opening);
    void TransitionUpdate(cTimeValue dt);
    // Forgets the opening and closing actions and the three pending events.
    void ClearEvents();
    void SetCloseAction(const gcDoUIShowDialog* action) { m_pCloseAction = action; }
    const gcDoUIShowDialog* GetOpenAction() const { return m_pOpenAction; }
    const gcDoUIShowDialog* GetCloseAction() const { return m_pCloseAction; }
    uint8_t GetTransitionPhase() const { return m_nTransitionPhase; }
    gcTransition GetActiveTransition() const { return m_activeTransition; }
    float GetTransitionProgress() const { return m_fTransitionProgress; }
    cTimeValue GetUpdateTime() const { return m_timeShown; }
    bool HidesParents() const { return GetFlag(kHidesParents); }
    bool DrawsTopMost() const { return GetFlag(kAlwaysDrawTopmost); }
    bool DrawsOverFullscreenFade() const { return GetFlag(kDrawsOverFullscreenFade); }
    bool FullscreenFocus() const { return GetFlag(kPausesGame); }
    bool IsInDestroyList() const { return GetDynamicFlag(kInDestroyList); }
    // Neither "No Focus" nor opened without focus.
    bool CapturesFocus() const { return !GetFlag(kNoFocus) && !GetDynamicFlag(kOpenedWithoutFocus); }
    // The interface that holds the dialog lies on world geometry.
    bool IsGeom() const;
    // Open and its interface's focused dialog.
    bool IsFocused() const;
    // The offset an "Offset" transition adds now, from the action that drives it when that
    // overrides the dialog's transition; (0, 0) while none runs.
    mVec2 GetTransitionOffset() const;
    // Each action and pending event that goes with pool is forgotten, with a warning.
    void OnMemPoolReset(const cMemPool* pool, unsigned int flags) override;

    // Spawning.
    // A copy of this "Spawnable" dialog in the game's dynamic-instance pool, registered with
    // the object manager under guid (a new one when invalid); null otherwise or when it does
    // not fit, with a warning.
    gcUIDialog* CreateDynamicInstance(const cGUID& guid);
    // The bytes one spawned copy needs, measured with a trial copy; 0 unless "Spawnable".
    void CalcInstanceSize();
    // A copy made in pool takes its place there and a name made from name.
    void OnSpawned(cMemPool* pool, const cName& name);
    // Deletes a spawned copy and gives its block back to its pool.
    static void FreeDynamicInstance(gcUIDialog* dialog);

    // Focus and input (gcUIDialogInput.cpp).
    // Back on top of its interface and focused there.
    void Focus();
    // Moves the focus to the widget of handle (0: none); false when it does not resolve or
    // cannot take the focus.
    bool FocusControl(cSubHandleT<gcUIWidget> handle);
    bool FocusAnyControl();
    bool FocusFirstControl(bool reset);
    bool FocusNextControl(gcUIWidget::gcUINeighbor direction, gcUIWidget* from);
    bool FocusNearestNeighbor(gcUIWidget* widget);
    // The direction the player asks for this frame: gcUINeighbor, or -1.
    int CheckNextNeighbor() const;
    void HandleOnUpdate(cTimeValue dt, const gcEventParams& params);
    void HandleOnUpdateUI(cTimeValue dt, const gcEventParams& params);
    void HandleOnConfirm(const gcEventParams& params);
    void HandleOnBack(const gcEventParams& params);
    // Every pointer's record; true when one reported a click.
    bool HandleMouse();
    // slot -1: the mouse; 0 to 3: a controller pointer.
    bool HandleMouse(int slot);
    // "UIMouseEnter" for widget and each group around it inside previous, outermost first;
    // not for previous, a widget with "No Mouse" or one under another pointer.
    void HandleMouseEnter(int slot, gcUIWidget* widget, gcUIWidget* previous);
    // "UIMouseExit" for widget and each group around it up to the innermost one holding next
    // (or next itself), innermost first, with the same exceptions; returns that one or null.
    gcUIWidget* HandleMouseExit(int slot, gcUIWidget* widget, gcUIWidget* next);
    // Not "No Mouse", and focused when it responds to the mouse only then.
    bool HandlesMouse() const;
    // System message to control (with recursive, on through its groups to the dialog while
    // not handled), or to the dialog without one; the stack parameters are the pointer's
    // place in the widget's rectangle and the slot. The answer of the send.
    float SendMouseMessage(int slot, gcStateMessages::gcSystemMessage message, gcUIWidget* control, bool recursive);
    // control is under another pointer: for a controller pointer, the mouse's current widget;
    // for any, another controller pointer's next widget.
    bool IsNextMouseOver(const gcUIWidget* control, int slot) const;
    // The controller the dialog reads: participant 1's player's, else the main one.
    int GetControllerId() const;
    gcMouseOver& GetMouseOver() { return m_mouseOver[0]; }
    const gcMouseOver& GetMouseOver() const { return m_mouseOver[0]; }
    // slot: 0 to 3.
    gcMouseOver& GetMouseOver(int slot) { return m_mouseOver[slot + 1]; }
    const gcMouseOver& GetMouseOver(int slot) const { return m_mouseOver[slot + 1]; }
    // The pointer position seen by the last Draw.
    const mVec2& GetPointerPos() const { return m_pointerPos; }

    // False while hidden; else whether anything shows: a visible widget of the root group,
    // the backdrop with its material, a background grid or the 3x3 frame.
    bool ShouldDraw() const;
    // "Pauses Game", limited by "Does Not Pause Net Game" to a game that is not networked
    // with a connection allowed and has fewer than two players.
    bool PausesGame() const;
    cTimeValue GetTimeShown() const { return m_timeShown; }
    // The block's forms (cReflected's) beside the stream's.
    using cReflected::Read;
    using cReflected::Write;
    // The interface's stream form: the participants, the flags, opacity, parameters, return
    // code, temporaries and the time shown.
    void Write(cOutStream& stream) const;
    // The form Write gives; the opacity is kept in 0 to 1 and the root group is enabled and
    // shown. False, with the dialog as it was, when the stream runs out or the opacity is
    // not a finite number.
    bool Read(cInStream& stream);

private:
    void SetBits(uint32_t& word, uint32_t bits, bool on) { word = on ? (word | bits) : (word & ~bits); }
    // Life on an interface.
    float SendSystem(gcStateMessages::gcSystemMessage message, const gcEventParams& params);
    // Runs event (nothing for null) as this dialog's code.
    void ApplyEvent(gcEvent* event, const gcEventParams& params);
    // Focused, unless the full-screen interface's focused dialog pauses the game over this
    // dialog of another interface.
    bool ActsFocused() const;
    // The action whose transition runs, or null when the dialog's own does.
    const gcDoUIShowDialog* GetTransitionAction(bool opening) const;
    void UpdateTransitionProgress(cTimeValue dt, bool opening);
    // The transition is over: shown when opening, off the stack when closing.
    void FinishTransition(bool opening);
    void StopTransition(bool opening);
    // A dialog deleted while open leaves its interface's stack without a word.
    void CloseAtDestruction();
    // The handlers messages go to: the template's for a spawned copy.
    cBaseArrayT<gcMessageHandler>& GetHandlers() { return m_pTemplateHandlers != nullptr ? *m_pTemplateHandlers : m_handlers; }
    const cBaseArrayT<gcMessageHandler>& GetHandlers() const
    {
        return m_pTemplateHandlers != nullptr ? *m_pTemplateHandlers : m_handlers;
    }
    void ApplyResolution(float factor);
    // The stored forms that are not one member as it stands: the control count (the table
    // made for it, the widgets before it deleted), the background grid with its sprites, the
    // frame sprites (only while "3x3 Resizable"), the placement.
    void WriteControlCount(cWriteBlock& block) const;
    bool ReadControlCount(cReadBlock& block);
    void WriteLayout(cWriteBlock& block) const;
    bool ReadLayout(cReadBlock& block);
    void WriteFrameSprites(cWriteBlock& block) const;
    bool ReadFrameSprites(cReadBlock& block);
    void WritePlacement(cWriteBlock& block) const;
    bool ReadPlacement(cReadBlock& block);
    // Deletes every widget, in the root group and in the table.
    void DeleteControls();

    gcUI* m_pUI = nullptr; // the interface whose stack holds the dialog; null while closed
    cHandle m_participants[2];
    uint32_t m_nFlags = kDefaultFlags; // gcUIDialogFlags
    uint32_t m_nDynamicFlags = 0; // gcDynamicFlags
    int32_t m_nMaxSpawned = 1; // 0 to 64
    float m_fOpacity = 1.0f; // 0 to 1
    eSprite::eOrigin m_origin = eSprite::kMidCenter;
    mVec2 m_offset {0.0f, 0.0f}; // pixels, live
    mVec2 m_size {640.0f, 480.0f}; // pixels, live
    mVec2 m_authoredOffset {0.0f, 0.0f}; // as read, for a 720-line screen
    mVec2 m_authoredSize {640.0f, 480.0f};
    DialogResHandler m_resHandler {*this};
    uint8_t m_nLayoutRows = 0; // 0 to 8
    uint8_t m_nLayoutCols = 0;
    cArray<cHandleT<eSprite>> m_sprites; // rows x cols, the top row first
    cArray<cHandleT<eSprite>> m_frameSprites; // 9 with "3x3 Resizable", else none
    cArray<cHandleT<eSprite>> m_controlFrameSprites; // 9 when the controls use them, else none
    cBaseArrayT<gcMessageHandler> m_handlers {this};
    cBaseArrayT<gcMessageHandler>* m_pTemplateHandlers = nullptr; // a spawned copy's, not owned
    cArray<gcUIWidget*> m_controls; // every widget, by the low half of its handle
    gcUIWidgetGroup m_root {this}; // the widget tree; its own handle is 0
    cSubHandleT<gcUIWidget> m_initiallyFocused;
    cSubHandleT<gcUIWidget> m_focused;
    cHandleT<eSpriteMtl> m_backdropMaterial;
    float m_fBackdropOpacity = 0.5f; // 0 to 1
    uint32_t m_nSpawnSize = 0; // bytes one spawned copy needs; 0 unless "Spawnable"
    float m_params[kNumParams] = {};
    float m_fReturnCode = 0.0f;
    float m_temps[kNumParams] = {};
    mVec2 m_startOffset {0.0f, 0.0f}; // of an "Offset" transition
    mVec2 m_endOffset {0.0f, 0.0f};
    gcTransition m_transition = kNoTransition;
    cBasePtrT<gcExpression> m_transitionTime {this}; // seconds
    cHandleT<eSpriteMtl> m_fadeMaterial; // of a "Fullscreen Fade"

    // Life on an interface.
    cTimeValue m_timeShown = 0; // since the dialog was last shown
    uint8_t m_nTransitionPhase = 0; // 0: none runs
    gcTransition m_activeTransition = kNoTransition;
    float m_fTransitionProgress = 0.0f; // 0 closed to 1 open
    cTimeValue m_transitionRemaining = 0;
    cTimeValue m_transitionDuration = 0;
    const gcDoUIShowDialog* m_pOpenAction = nullptr; // not owned
    const gcDoUIShowDialog* m_pCloseAction = nullptr;
    gcEvent* m_pPendingOnShown = nullptr; // not owned
    gcEvent* m_pPendingOnHidden = nullptr;
    gcEvent* m_pClosingOnHidden = nullptr;

    // Focus and input.
    // The record of slot: -1 the mouse, 0 to 3 the controller pointers.
    gcMouseOver& PointerRecord(int slot) { return m_mouseOver[slot + 1]; }
    const gcMouseOver& PointerRecord(int slot) const { return m_mouseOver[slot + 1]; }
    // Confirm (or back) of the focused control, its group when that asks for its children's,
    // then the dialog's, then the game's.
    void HandleAnswer(bool confirm, const gcEventParams& params);
    // The pointer's position for this frame's drawing.
    void TrackPointerPos(const eCamera& camera);
    // widget leaves every pointer's record.
    void ForgetMouseOver(const gcUIWidget* widget);

    gcMouseOver m_mouseOver[kNumMouseOvers];
    mVec2 m_pointerPos {0.0f, 0.0f};
    int32_t m_nControllerId = -1; // -1: all
};

// The tables "Dialog Flags" and "Transitions".
const cEnum* cGetEnum(gcUIDialog::gcUIDialogFlags);
const cEnum* cGetEnum(gcUIDialog::gcTransition);

class gcUIDialogGroup : public eResourceGroup<gcUIDialogGroup, gcUIDialog, 139, "gcUIDialogGroup"> {
    using eResourceGroup::eResourceGroup;
};

extern template class cReflected<gcUIDialog, cObject>;
extern template class cReflected<gcUIDialogGroup, cGroup>;
