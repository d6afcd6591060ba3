#pragma once

// gcUI: the interface of one screen area: the stack of at most 32 dialogs open on it (index 0
// at the bottom), which of them has the focus and which pauses the game, the spawned dialog
// copies that closed and wait to be deleted, its two faders (the letterbox bars and the
// full-screen fade), and the mouse and controller pointer positions over it. Each viewport's
// game camera holds one, owned by the viewport; s_fullscreenUI is drawn over all viewports;
// an interface on world geometry holds one with kGeom. The interface does not own the
// dialogs of its stack (their maps, regions or loading screens do), only the spawned copies
// of its destroy list. Main thread only.

#include "cFoundation/object/cHandle.h"
#include "cFoundation/object/cReflected.h"
#include "cFoundation/system/cTimeValue.h"

#include "mAlgebra/mVec2.h"

#include <cstdint>

class cInStream;
class cOutStream;
class eCamera;
class eMaterial;
class eRect;
class gcDoUIShowDialog;
class gcEvent;
class gcReplicationVisitor;
class gcUIDialog;
class mOCS;

// gcUIFader: one cover of an interface's screen area and how far it is drawn. A plain value.
class gcUIFader {
public:
    enum gcFaderFlags : uint32_t {
        kFading = 0x1,
        kFadingIn = 0x2, // towards full cover; clear: back to clear
        kSkipUpdate = 0x4,
    };

    // Starts a fade towards full cover (fadeIn) or back to clear; restart first puts the
    // cover at the other end. The level reaches its end two update times before time ends;
    // onCompleted (kept only when it has actions) runs once when the fade ends.
    void Fade(bool fadeIn, bool restart, const cHandleT<eMaterial>& material, float size, cTimeValue time,
              const gcEvent* onCompleted, const cHandle& participant, float parameter);
    // One step of a running fade.
    void Update(cTimeValue dt);
    // Idle: no fade under way, the cover clear, a duration of one second, no event.
    void Reset();
    // Forgets a completion event that goes with pool.
    void OnMemPoolReset(const cMemPool* pool, unsigned int flags);

    bool IsFading() const { return (m_nFlags & kFading) != 0; }
    bool IsFadingIn() const { return (m_nFlags & kFadingIn) != 0; }
    float GetOpacity() const { return m_fLevel; } // 0 clear to 1 fully covered
    const cHandleT<eMaterial>& GetMaterial() const { return m_material; }
    float GetSize() const { return m_fSize; }

private:
    uint32_t m_nFlags = 0; // gcFaderFlags
    cTimeValue m_duration = cTimeValue::TICKS_PER_SECOND; // from one end to the other
    cTimeValue m_remaining = 0; // of the current fade
    float m_fLevel = 0.0f; // 0 to 1
    cHandleT<eMaterial> m_material;
    float m_fSize = 0.0f; // letterbox bar height in pixels; 0: a tenth of the area
    const gcEvent* m_pOnCompleted = nullptr; // not owned
    cHandle m_participant; // initiator of the completion event
    float m_fParameter = 0.0f; // first stack parameter of the completion event
};

class gcUI : public cReflected<gcUI, cBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcUI", .friendlyName = "UI", .id = 237};
    // One block around the base's data: the interface stores nothing of its own in files;
    // version 1 only.
    static constexpr unsigned int kVersion = 1;

    enum gcUIFlags : uint32_t {
        kGeom = 0x1, // the interface of a geometry in the world
        kMouseAvailable = 0x80000000u,
    };
    enum gcFader : int {
        kLetterboxFader = 0,
        kFullscreenFader = 1,
    };
    static constexpr int kNumFaders = 2;
    static constexpr int kMaxDialogs = 32; // of the stack and of the destroy list
    static constexpr int kNumPointers = 4; // controller pointer slots

    // Sets the current interface for its scope and restores the one before.
    class gcSetCurrent {
    public:
        explicit gcSetCurrent(gcUI* ui) : m_pPrevious(s_pCurUI) { s_pCurUI = ui; }
        ~gcSetCurrent() { s_pCurUI = m_pPrevious; }
        gcSetCurrent(const gcSetCurrent&) = delete;
        gcSetCurrent& operator=(const gcSetCurrent&) = delete;

    private:
        gcUI* m_pPrevious;
    };

    // owner: the viewport, an interface geometry, or null for the full-screen interface.
    explicit gcUI(cBase* owner, uint32_t flags = 0);
    // Closes its dialogs at once and deletes the spawned copies.
    ~gcUI() override;
    // The faders and flags; the stack, the destroy list and the positions stay.
    gcUI& operator=(const gcUI& source);

    // The interface being worked on; null outside.
    static gcUI* GetCurrent() { return s_pCurUI; }

    // The per-frame update: both faders, the pointer's availability, then each dialog of a
    // copy of the stack from the bottom up, then the spawned copies that closed are deleted.
    void Update(cTimeValue dt);
    // Both faders back to idle; the stack stays. The base's Reset(pool, flag) stays as it is.
    void Reset();
    using cBase::Reset;

    // Stack.
    // Opens dialog (for a "Spawnable" one, a copy) and returns what was opened; null with 32
    // open or when no copy can be made. action: the show-dialog action asking, or null.
    gcUIDialog* OpenDialog(gcUIDialog* dialog, const gcDoUIShowDialog* action, const cHandle& participant1,
                           const cHandle& participant2, float param1, float param2, float param3);
    // Asks dialog (for a "Spawnable" one, its active copy) to close, with its transition
    // when transition is set.
    void CloseDialog(gcUIDialog* dialog, const gcDoUIShowDialog* action, float* returnCode, bool transition);
    // Closes every open dialog at once, without transitions, events or focus changes.
    void CloseAllDialogs();
    // Puts dialog on the stack by the insertion rules, or moves it to the top, and moves the
    // focus; false when it was on the stack already.
    bool ActualOpenDialog(gcUIDialog* dialog);
    // Takes dialog off the stack at once; notify tells it and the newly focused dialog.
    // False when it was not on the stack.
    bool ActualCloseDialog(gcUIDialog* dialog, bool notify);
    // Deletes the spawned copies of the destroy list.
    void DeleteSpawned();
    // From the top down, the first dialog that takes focus; null when none.
    gcUIDialog* GetFocusedDialog() const;
    // From the top down, the first dialog that pauses the game; null when none.
    gcUIDialog* GetPausingDialog() const;
    // The stack entry at index; null outside 0 to 31.
    gcUIDialog* GetDialog(int index) const;
    // The stack index of dialog; -1 for null or a dialog not on the stack.
    int FindDialog(const gcUIDialog* dialog) const;
    bool IsDialogActive(const gcUIDialog* dialog) const { return FindDialog(dialog) >= 0; }
    int GetTopIndex() const { return m_nTop; }
    int GetDestroyCount() const { return m_nDestroyCount; }
    // On the current interface: the copy of the "Spawnable" template that runs or is topmost,
    // else the template; without a current interface the template.
    static gcUIDialog* GetActiveSpawnedDialog(const gcUIDialog* dialog);
    // The copies of the template on the current interface's stack.
    static int GetActiveSpawnedDialogCount(const gcUIDialog* dialog);

    // Drawing (gcUIDraw.cpp).
    // The faders and the dialogs, in their layers, with frame (scaled by scale) as the
    // sprites' extra transform.
    void Draw(const eCamera& camera, const mOCS& frame, float scale, const eRect& rect);
    void DrawLetterbox(const eCamera& camera, const eRect& rect) const;
    // Makes out an orthographic camera over the whole back buffer and draws through it on
    // the whole viewport, as the full-screen interface does.
    static void UseScreenCamera(eCamera* out);
    void DrawFullscreenFade(const eCamera& camera, const eRect& rect) const;

    // Pointers.
    bool IsGeom() const { return (m_nFlags & kGeom) != 0; }
    // Set by Update while the mouse is present and not dragging a box, or else while any
    // present controller has its simulated pointer on.
    bool IsMouseAvailable() const { return (m_nFlags & kMouseAvailable) != 0; }
    // Recomputes IsMouseAvailable.
    bool GetMouseAvailable();
    // Refreshes the mouse and pointer positions (through the geometry on kGeom).
    void GetMousePositions(const eCamera& camera, const mOCS& frame, float scale);
    const mVec2& GetMousePos() const { return m_mousePos; }
    // slot: 0 to kNumPointers - 1.
    const mVec2& GetPointerPos(int slot) const { return m_pointerPos[slot]; }
    // screen through camera onto the frame's plane y = 0, divided by scale; out unchanged
    // without a hit.
    static void CalcMousePos(const mVec2& screen, const eCamera& camera, const mOCS& frame, float scale, mVec2* out);

    gcUIFader& GetFader(gcFader fader) { return m_faders[fader]; }
    const gcUIFader& GetFader(gcFader fader) const { return m_faders[fader]; }

    // The stream form of the open dialogs that are not hidden, for save games.
    void Write(cOutStream& stream) const;
    // Pushes each dialog of the stream that resolves; the caller empties the stack first.
    bool Read(cInStream& stream);
    // The save-game form of the spawned copies: captures them, or closes everything and
    // recreates the copies (not opened).
    void MemoryCardReplicateDynamic(gcReplicationVisitor& visitor);
    // Drops the dialogs and fader events that go with pool.
    void OnMemPoolReset(const cMemPool* pool, unsigned int flags) override;

    // The file forms stay visible beside the stream forms.
    using cReflected::Read;
    using cReflected::Write;

    static gcUI s_fullscreenUI;

private:
    // Takes the entry at index out; a spawned copy joins the destroy list.
    void RemoveDialog(int index);
    void RemoveFromDestroyList(gcUIDialog* dialog);
    // Takes dialog off this stack at once, as CloseAllDialogs does: no transition, event,
    // message or focus change; it forgets its actions and events and its interface.
    void TakeOff(gcUIDialog* dialog);
    // Entries 0 to the top index into out; their number.
    int CopyStack(gcUIDialog* (&out)[kMaxDialogs]) const;

    static gcUI* s_pCurUI;

    gcUIFader m_faders[kNumFaders];
    uint32_t m_nFlags; // gcUIFlags
    gcUIDialog* m_pDialogs[kMaxDialogs] = {}; // 0 to m_nTop open, bottom first
    int32_t m_nTop = -1; // -1: none open
    gcUIDialog* m_pDestroyList[kMaxDialogs] = {}; // spawned copies that closed, owned
    int32_t m_nDestroyCount = 0;
    mVec2 m_mousePos {0.0f, 0.0f};
    mVec2 m_pointerPos[kNumPointers] = {};
};

extern template class cReflected<gcUI, cBase>;
