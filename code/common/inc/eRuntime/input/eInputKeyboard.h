#pragma once

// eInputKeyboard: the keyboard's 107 key records (the keys read from the device, the
// combined shift, control and alt keys and the two skip keys), the last character typed and
// the keyboard's idle time. The game reads s_state directly. Main thread only.

#include "eRuntime/input/eInput.h"

class cEnum;

class eInputKeyboard {
public:
    enum eKey : int {
        kAny = 0,
        kEscape = 1,
        kF1 = 2, // to kF12 = 13
        kF12 = 13,
        k0 = 14, // to k9 = 23
        k9 = 23,
        kA = 24, // to kZ = 49
        kZ = 49,
        kGrave = 50,
        kMinus = 51,
        kEquals = 52,
        kBackspace = 53,
        kTab = 54,
        kLeftBracket = 55,
        kRightBracket = 56,
        kBackSlash = 57,
        kCapsLock = 58,
        kSemicolon = 59,
        kApostrophe = 60,
        kEnter = 61,
        kShift = 62,
        kLeftShift = 63,
        kComma = 64,
        kPeriod = 65,
        kSlash = 66,
        kRightShift = 67,
        kControl = 68,
        kAlt = 69,
        kLeftControl = 70,
        kLeftAlt = 71,
        kSpace = 72,
        kRightAlt = 73,
        kRightControl = 74,
        kPrintScreen = 75,
        kScrollLock = 76,
        kPause = 77,
        kInsert = 78,
        kHome = 79,
        kPageUp = 80,
        kDelete = 81,
        kEnd = 82,
        kPageDown = 83,
        kUp = 84,
        kLeft = 85,
        kDown = 86,
        kRight = 87,
        kNumlock = 88,
        kNumpadDiv = 89,
        kNumpadTimes = 90,
        kNumpadMinus = 91,
        kNumpadPeriod = 92,
        kNumpadPlus = 93,
        kNumpadEnter = 94,
        kNumpad0 = 95, // to kNumpad9 = 104
        kNumpad9 = 104,
        kCinematicSkip = 105,
        kMovieSkip = 106,
    };
    static constexpr int kNumKeys = 107;
    // The keys read from the device are 1 to kLastDeviceKey.
    static constexpr int kLastDeviceKey = kNumpad9;

    struct eInputState {
        eInput::eButtonState keys[kNumKeys];
        char lastASCIIChar = 0; // of the last key pressed or repeated this frame
        bool present = true; // always, on this platform
        bool changed = false;
        cTimeValue idleTime;
    };

    static eInputState s_state;
    static eInputState s_savedState;
    // Per key: the character unshifted and shifted, 0 for none (a US layout).
    static const char s_keyToCharMap[kNumKeys][2];

    static bool Initialize() { return true; }
    static void Uninitialize() {}
    static void Update(cTimeValue step, bool poll, bool countIdle);
    static void Reset();

    static const eInput::eButtonState* GetKeyState(eKey key) { return &s_state.keys[key]; }
    // The record of the key numbered by the whole part of key; null for −1, not a number, or
    // a number that names no key (scripts pass these).
    static const eInput::eButtonState* GetFloatKeyState(float key);
    static bool IsKeyRepeated(eKey key);
    // The character the key gives with the shift, caps-lock and num-lock keys held now.
    static char KeyToASCII(eKey key);

    static char GetLastASCIIChar() { return s_state.lastASCIIChar; }
    static bool IsPresent() { return s_state.present; }
    static bool IsChanged() { return s_state.changed; }
    static cTimeValue GetIdleTime() { return s_state.idleTime; }
    static void ResetIdleTime() { s_state.idleTime = 0; }
    static void RecheckPresent() { s_state.present = true; }
    static void SaveState() { s_savedState = s_state; }
    static void RestoreState() { s_state = s_savedState; }

private:
    // The combined and skip keys from this frame's raw bytes.
    static void CombineKeys();
};

// The table "Button".
const cEnum* cGetEnum(eInputKeyboard::eKey);

static_assert(sizeof(eInputKeyboard::eInputState) == 3004);
static_assert(offsetof(eInputKeyboard::eInputState, lastASCIIChar) == 2996);
static_assert(offsetof(eInputKeyboard::eInputState, idleTime) == 3000);
