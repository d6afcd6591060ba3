#pragma once

// eInputJoystick: four controller slots of 85 channel records each (sticks, buttons,
// triggers and what is derived from them: magnitudes, headings, turn gestures, interface
// buttons with auto-repeat, a stick-driven pointer), with rumble gathered per frame. The
// game reads s_state directly. Main thread only.

#include "eRuntime/input/eInput.h"

#include "cFoundation/object/cHandle.h"
#include "mAlgebra/mVec2.h"

class cEnum;
class eCamera;
class eSprite;

class eInputJoystick {
public:
    static constexpr int kNumSlots = 4;

    enum eButton : int {
        kNone = -1,
        kLThumbX = 0,
        kRThumbX = 1,
        kLThumbY = 2,
        kRThumbY = 3,
        kLThumbZ = 4, // stick clicks
        kRThumbZ = 5,
        kDPadUp = 6,
        kDPadDown = 7,
        kDPadLeft = 8,
        kDPadRight = 9,
        kL1 = 10,
        kL2 = 11,
        kR1 = 12,
        kR2 = 13,
        kButton1 = 14, // to kButton6 = 19
        kButton2 = 15,
        kButton3 = 16,
        kButton4 = 17,
        kButton5 = 18,
        kButton6 = 19,
        kStart = 20,
        kSelect = 21,
        kLThumb360CW = 22,
        kLThumb360CCW = 23,
        kRThumb360CW = 24,
        kRThumb360CCW = 25,
        kLThumbMag = 26,
        kRThumbMag = 27,
        kLThumbHeading = 28, // degrees, −180 to 180, 0 up, positive to the left
        kRThumbHeading = 29,
        kUIConfirm = 30,
        kUIBack = 31,
        kUIStart = 32,
        kUICinematicSkip = 33,
        kUIPrevpage = 34,
        kUINextpage = 35,
        kUILeft = 36,
        kUIRight = 37,
        kUIUp = 38,
        kUIDown = 39,
        kUIMovieSkip = 40,
        kAnyButton = 41,
        kMainAccelFirst = 42, // eighteen accelerometer channels, never set here
        kExtAccelFirst = 60, // eighteen more
        kPointerX = 78, // −1 to 1
        kPointerY = 79,
        kPointerDist = 80, // never set here
        kPointerDistSpeed = 81,
        kPointerValid = 82,
        kPointerXScreen = 83, // centred screen units
        kPointerYScreen = 84,
    };
    static constexpr int kNumButtons = 85;
    static constexpr int kNumAccelChannels = 18;

    // Name the arguments of the binding operations, which do nothing on this platform.
    enum eAnalog : int { kLThumb = 0, kRThumb = 1 };
    enum eAxis : int { kXAxis = 0, kYAxis = 1 };
    enum eAxisElement : int { kMin = 0, kMid = 1, kMax = 2 };

    struct eInputState {
        eInput::eButtonState buttons[kNumButtons];
        eButton lastButtonPressed = kAnyButton;
        bool present = true; // a controller is open in this slot
        bool changed = false;
        bool batteryLow = false;
        cTimeValue batteryLowTimer; // counts down while the battery is low
        cTimeValue batteryCheckTimer; // counts down to the next check
        bool rumbleEnabled = true;
        bool pointerEnabled = false;
        bool pointerMoved = false;
        cHandleT<eSprite> pointerCursor;
        mVec2 pointerPosition {0.0f, 0.0f}; // each −1 to 1
        cTimeValue idleTime;
        float rumble = 0.0f; // gathered this frame
        float left360 = 0.0f; // degrees turned one way
        float right360 = 0.0f;
        cTimeValue rumbleBurstTimer;
        float spareValue = 0.0f;
    };

    static eInputState s_state[kNumSlots];
    static eInputState s_prevState[kNumSlots];
    static eInputState s_savedState[kNumSlots];
    static bool s_bMasterRumbleEnabled;
    static bool s_bSimulatedPointer;
    // The pointer's screen position of the slot updated last.
    static float mousePosX;
    static float mousePosY;

    // Forgets every slot, then opens the controllers there are.
    static bool Initialize();
    static void Uninitialize();
    // Every slot back to rest, its pointer cursor and burst timer kept; rumble stopped.
    static void Reset();
    static void Update(cTimeValue step, bool poll, bool countIdle);

    // The record; null for a slot or channel that does not exist (scripts pass these).
    static const eInput::eButtonState* GetButtonState(int slot, eButton button);
    static const eInput::eButtonState* GetFloatButtonState(int slot, int button);
    static float GetButtonValue(int slot);
    // No remapping on this platform: the channel itself for slots 0 to 3, else −1.
    static eButton GetButtonBinding(int slot, eButton button);
    static eButton GetLastButtonPressed(int slot) { return s_state[slot].lastButtonPressed; }
    // The lowest slot with an open controller, else −1.
    static int GetFirstPresentController();
    static bool IsControllerPresent(int slot) { return s_state[slot].present; }
    static bool IsControllerChanged(int slot) { return s_state[slot].changed; }
    static bool IsControllerBatteryLow(int slot) { return s_state[slot].batteryLow; }
    // In the frame a low-battery period starts.
    static bool IsControllerBatteryLowTimer(int slot);
    static void RecheckPresent();
    // A negative slot: the least of all four.
    static cTimeValue GetIdleTime(int slot);
    static void ResetIdleTime(int slot);

    static void AccumulateRumble(int slot, float strength) { s_state[slot].rumble += strength; }
    static void RumbleBurst(int slot, cTimeValue duration) { s_state[slot].rumbleBurstTimer = duration; }
    static void SetRumbleEnabled(int slot, bool enabled);
    static bool IsRumbleEnabled(int slot) { return s_state[slot].rumbleEnabled; }
    static void SetMasterRumbleEnabled(bool enabled);
    static bool IsMasterRumbleEnabled() { return s_bMasterRumbleEnabled; }
    // A negative slot stops every present slot.
    static void StopRumble(int slot);

    static void EnableSimulatedPointer(bool enable) { s_bSimulatedPointer = enable; }
    static bool IsSimulatedPointerEnabled() { return s_bSimulatedPointer; }
    static void EnablePointer(int slot, bool enable) { s_state[slot].pointerEnabled = enable && s_bSimulatedPointer; }
    static bool IsPointerEnabled(int slot) { return s_state[slot].present && s_state[slot].pointerEnabled; }
    static void SetPointerCursor(int slot, cHandleT<eSprite> cursor) { s_state[slot].pointerCursor = cursor; }
    static bool HasPointerMoved(int slot) { return s_state[slot].pointerMoved; }
    // The pointer's screen position, of the previous frame when previous.
    static void GetPointerPos(int slot, mVec2* outPosition, bool previous);

    static void Draw(const eCamera& camera);
    static void DrawPointer(int slot, const eCamera& camera);

    static void SaveState();
    static void RestoreState();

    // Kept for the platforms that have them; nothing here.
    static void BindAnalog(int /*slot*/, eAnalog /*analog*/, eAxis /*axis*/, eAxisElement /*element*/) {}
    static void BindButton(int /*slot*/, eButton /*button*/, bool /*clear*/) {}
    static void BindReset(int /*slot*/) {}
    static void EnableAimingMode(int /*slot*/, bool /*enable*/) {}
    static void PlatformCapture(int /*slot*/) {}
    static void SetAccelParam(int /*slot*/, float /*first*/, float /*second*/) {}
    static void SetHorizonParam(int /*slot*/, float /*first*/, float /*second*/) {}
    static void SetPointerParam(int /*slot*/, float /*first*/, float /*second*/) {}
    static void ZeroExtAccelPosVel(int /*slot*/) {}
    static void ZeroMainAccelPosVel(int /*slot*/) {}
    static int GetNunchuk(int /*slot*/) { return 0; }
    static int GetControllerExtension(int /*slot*/) { return 0; }

private:
    static void UpdateSlot(int slot, cTimeValue step, bool poll, bool countIdle);
    static void UpdateBattery(int slot, cTimeValue step);
    // Advances channels first to last. With tracksPress a channel that presses becomes the
    // last pressed, and the interface's paging and direction channels repeat, each repeat
    // reported as a press.
    static void AdvanceRange(int slot, int first, int last, bool centred, uint8_t deadZone, bool tracksPress);
    static void UpdateStickValues(eInputState& ioState);
    static void UpdateGestures(int slot);
    static void UpdatePointer(eInputState& ioState, uint8_t deadZone, float speed);
    static void UpdatePointerScreen(eInputState& ioState);
    static void UpdateRumble(int slot, cTimeValue step);
};

// The tables "Button", "Analog Thumb", "Analog Axis" and "Axis Element".
const cEnum* cGetEnum(eInputJoystick::eButton);
const cEnum* cGetEnum(eInputJoystick::eAnalog);
const cEnum* cGetEnum(eInputJoystick::eAxis);
const cEnum* cGetEnum(eInputJoystick::eAxisElement);

static_assert(sizeof(eInputJoystick::eInputState) == 2436);
static_assert(offsetof(eInputJoystick::eInputState, lastButtonPressed) == 2380);
static_assert(offsetof(eInputJoystick::eInputState, batteryLowTimer) == 2388);
static_assert(offsetof(eInputJoystick::eInputState, rumbleEnabled) == 2396);
static_assert(offsetof(eInputJoystick::eInputState, pointerCursor) == 2400);
static_assert(offsetof(eInputJoystick::eInputState, pointerPosition) == 2404);
static_assert(offsetof(eInputJoystick::eInputState, idleTime) == 2412);
static_assert(offsetof(eInputJoystick::eInputState, rumbleBurstTimer) == 2428);
static_assert(offsetof(eInputJoystick::eInputState, spareValue) == 2432);
