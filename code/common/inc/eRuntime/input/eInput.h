#pragma once

// eInput: the static front of the engine's input: starts and stops the keyboard, the mouse
// and the four controller slots, keeps the input clock and advances every device once per
// game update. eInput::eButtonState is the one record every button, key, axis and derived
// channel is kept in; the game reads the records directly, so their layout is fixed. Main
// thread only.

#include "cFoundation/system/cTimeValue.h"

#include <cstddef>
#include <cstdint>

class eCamera;
class eSprite;
class mVec2;
template <class T>
class cHandleT;

class eInput {
public:
    struct eButtonState {
        // Advances the record for this frame from its raw byte, already set, and the record
        // of the previous frame. A centred channel rests at 128; deadZone is subtracted from
        // the distance to rest.
        void Advance(const eButtonState& previous, bool allowRepeat, bool centred, uint8_t deadZone);

        bool operator==(const eButtonState&) const = default;

        float value = 0.0f; // 0 to 1; −1 to 1 for centred channels
        uint8_t raw = 0; // this frame's reading; a centred channel rests at 128
        bool pressed = false; // raw became non-zero this frame
        bool released = false; // raw became zero this frame
        bool doubleTap = false; // this press came less than s_doubleTapTime after the last
        bool repeat = false; // the auto-repeat fired this frame
        cTimeValue heldTime; // input clock minus press time while away from rest, else 0
        cTimeValue pressTime; // input clock at the last press
        cTimeValue repeatTime; // input clock at the last press or repeat
        float aux = 0.0f; // spare word, used by the keyboard's record 0 only
    };

    static cTimeValue s_curTime; // the input clock
    static cTimeValue s_doubleTapTime;
    static cTimeValue s_repeatDelayTime; // held longer than this before a channel repeats
    static cTimeValue s_repeatTime; // between two repeats
    static cTimeValue s_savedCurTime;
    static bool s_bStateSaved;

    // Starts the controllers, the mouse and the keyboard in that order and resets them;
    // false when a device fails to start.
    static bool Initialize();
    static void Uninitialize();
    // Advances the clock by step, then the controllers, the mouse and the keyboard. Without
    // poll no device is read; without countIdle the idle times do not grow.
    static void Update(cTimeValue step, bool poll, bool countIdle);
    static void Reset();

    static cTimeValue GetCurTime() { return s_curTime; }
    // The least idle time of the controllers, the mouse and the keyboard.
    static cTimeValue GetIdleTime();
    static void ResetIdleTime();
    // A single-level snapshot of every device and the clock.
    static void SaveState();
    static void RestoreState();
    static void RecheckPresent();

    // The value of a centred raw byte beyond the dead zone, −1 to 1.
    static float GetCentredValue(uint8_t raw, uint8_t deadZone);
    // The start of a polled frame: every reading cleared, presence set and its change from
    // the previous frame noted.
    static void BeginPolledFrame(eButtonState* records, int count, bool present, bool previousPresent,
        bool* outPresent, bool* outChanged);
    // Sets the press time of every record to the input clock, so that an update without
    // reading shows the held channels as just pressed and nothing repeats.
    static void RestartPressTimes(eButtonState* records, int count);
    // True when any record's value differs between the two runs.
    static bool HaveValuesChanged(const eButtonState* records, const eButtonState* previous, int count);
    // True when any record differs in any field between the two runs.
    static bool HaveRecordsChanged(const eButtonState* records, const eButtonState* previous, int count);
    // The idle time after this frame: 0 when changed, else grown by step when countIdle.
    static cTimeValue NextIdleTime(cTimeValue idle, bool changed, cTimeValue step, bool countIdle);
    // Draws a cursor sprite at position (its offset subtracted), unturned and unscaled; false
    // when the sprite does not resolve.
    static bool DrawCursorSprite(const cHandleT<eSprite>& sprite, const mVec2& position, const eCamera& camera);
};

// The game reads the records at these places.
static_assert(sizeof(eInput::eButtonState) == 28);
static_assert(offsetof(eInput::eButtonState, raw) == 4);
static_assert(offsetof(eInput::eButtonState, repeat) == 8);
static_assert(offsetof(eInput::eButtonState, heldTime) == 12);
static_assert(offsetof(eInput::eButtonState, pressTime) == 16);
static_assert(offsetof(eInput::eButtonState, repeatTime) == 20);
static_assert(offsetof(eInput::eButtonState, aux) == 24);
