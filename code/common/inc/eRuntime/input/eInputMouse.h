#pragma once

// eInputMouse: the mouse's five button records ("Wheel" a centred channel), its position in
// centred virtual-screen units (y up) with this frame's movement, the counted trap that turns
// relative, captured mouse mode on, the software cursor and the drag box. Its platform read
// also handles the game window's events. The game reads s_state directly. Main thread only.

#include "eRuntime/input/eInput.h"
#include "eRuntime/view/eColor.h"

#include "cFoundation/object/cHandle.h"
#include "mAlgebra/mVec2.h"

class cEnum;
class eCamera;
class eMaterial;
class eRect;
class eSprite;

class eInputMouse {
public:
    enum eButton : int {
        kAny = 0,
        kLeft = 1,
        kRight = 2,
        kMiddle = 3,
        kWheel = 4, // up 255, down 0, at rest 128
    };
    static constexpr int kNumButtons = 5;

    struct eInputState {
        eInput::eButtonState buttons[kNumButtons];
        eButton lastButtonPressed = kAny; // of buttons 0 to 3
        bool present = true; // always, on this platform
        bool changed = false;
        bool moved = false; // dx or dy is not 0
        bool dragging = false;
        int32_t trapCount = 0; // trapped while above 0
        int32_t spareCounter = 0;
        cTimeValue idleTime;
        int32_t dx = 0; // this frame, virtual-screen units, y up
        int32_t dy = 0;
        int32_t x = 0; // 0 at the centre, y up
        int32_t y = 0;
        cHandleT<eSprite> cursor;
        mVec2 dragStart {0.0f, 0.0f};
        mVec2 dragEnd {0.0f, 0.0f}; // the moving corner
        eColor dragColor {0xFF00FF00u};
        cHandleT<eMaterial> dragMaterial;
    };

    static eInputState s_state;
    static eInputState s_savedState;
    // The left button was released while dragging: the drag ends in the next frame.
    static bool s_bDragReleased;

    // Starts the platform (cursor hidden, relative mode on), empties the cursor and sets the
    // trap count and the spare counter to 0.
    static bool Initialize();
    static void Update(cTimeValue step, bool poll, bool countIdle);
    // The current and saved state back to rest; the cursor and the trap count stay.
    static void Reset();

    static const eInput::eButtonState* GetButtonState(eButton button) { return &s_state.buttons[button]; }
    static eButton GetLastButtonPressed() { return s_state.lastButtonPressed; }
    static int GetX() { return s_state.x; }
    static int GetY() { return s_state.y; }
    static int GetDX() { return s_state.dx; }
    static int GetDY() { return s_state.dy; }
    static void GetPos(mVec2* outPosition);
    static bool HasMoved() { return s_state.moved; }
    static bool IsPresent() { return s_state.present; }
    static bool IsChanged() { return s_state.changed; }
    static void RecheckPresent() { s_state.present = true; }
    static cTimeValue GetIdleTime() { return s_state.idleTime; }
    static void ResetIdleTime() { s_state.idleTime = 0; }

    // Calls nest: every Trap(true) needs its Trap(false).
    static void Trap(bool trap) { s_state.trapCount += trap ? 1 : -1; }
    static bool IsTrapped() { return s_state.trapCount > 0; }
    static void SetCursor(cHandleT<eSprite> cursor) { s_state.cursor = cursor; }

    static void BeginDrag(const mVec2& start, eColor color, cHandleT<eMaterial> material);
    static void UpdateDrag(const mVec2& end) { s_state.dragEnd = end; }
    static void EndDrag();
    static bool IsDragging() { return s_state.dragging; }
    static void GetDragRect(eRect* outRect);
    // At most one unit across in both directions.
    static bool IsDragEmpty();

    // The cursor, then the drag box.
    static void Draw(const eCamera& camera);

    static void SaveState() { s_savedState = s_state; }
    static void RestoreState() { s_state = s_savedState; }

private:
    static void DrawCursor(const eCamera& camera);
    static void DrawDragBox(const eCamera& camera);
    // Moves the position by this frame's movement inside the virtual screen.
    static void MovePosition();
    // Ends a drag in the frame after the left button's release.
    static void UpdateDragRelease();
};

// The table "Button".
const cEnum* cGetEnum(eInputMouse::eButton);

static_assert(sizeof(eInputMouse::eInputState) == 204);
static_assert(offsetof(eInputMouse::eInputState, lastButtonPressed) == 140);
static_assert(offsetof(eInputMouse::eInputState, trapCount) == 148);
static_assert(offsetof(eInputMouse::eInputState, idleTime) == 156);
static_assert(offsetof(eInputMouse::eInputState, x) == 168);
static_assert(offsetof(eInputMouse::eInputState, cursor) == 176);
static_assert(offsetof(eInputMouse::eInputState, dragStart) == 180);
static_assert(offsetof(eInputMouse::eInputState, dragColor) == 196);
static_assert(offsetof(eInputMouse::eInputState, dragMaterial) == 200);
