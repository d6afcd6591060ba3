/*
 * Runs the shared input clock and drives joystick, mouse and keyboard through the same calls: set
 * up, update, reset, save and restore. It also has the helpers for polled button records, which
 * turn raw bytes into values, presses, releases, double taps and repeats. All times are measured
 * against s_curTime, so Update moves that clock before it updates the devices.
 */
#include "eRuntime/input/eInput.h"

#include "eRuntime/input/eInputJoystick.h"
#include "eRuntime/input/eInputKeyboard.h"
#include "eRuntime/input/eInputMouse.h"
#include "eRuntime/render/eSprite.h"

#include "cFoundation/object/cHandle.h"
#include "mAlgebra/mOCS.h"

#include <algorithm>

cTimeValue eInput::s_curTime;
// In seconds: a second press within 1/4 is a double tap, and a held button repeats after 1/2 and
// then about every 1/16.
cTimeValue eInput::s_doubleTapTime(cTimeValue::TICKS_PER_SECOND / 4);
cTimeValue eInput::s_repeatDelayTime(cTimeValue::TICKS_PER_SECOND / 2);
cTimeValue eInput::s_repeatTime(cTimeValue::TICKS_PER_SECOND / 16);
cTimeValue eInput::s_savedCurTime;
bool eInput::s_bStateSaved = false;

namespace {

constexpr uint8_t kCentredRest = 128;

} // namespace

// Maps a byte that rests at 128 to -1 to 1. With a dead zone of 20, raw 140 gives 0 and raw 255
// gives 107 / 107 = 1; raw 0 gives -108 / 107, which is why the result is clamped. The dead zone
// must stay below 127, or the divisor is no longer positive.
float eInput::GetCentredValue(uint8_t raw, uint8_t deadZone)
{
    const int distance = int(raw) - kCentredRest;
    const int beyond = distance < 0 ? std::min(distance + deadZone, 0) : std::max(distance - deadZone, 0);
    return std::clamp(float(beyond) / float(127 - deadZone), -1.0f, 1.0f);
}

void eInput::eButtonState::Advance(const eButtonState& previous, bool allowRepeat, bool centred, uint8_t deadZone)
{
    if (centred) {
        value = GetCentredValue(raw, deadZone);
    } else {
        // The dead zone is taken off raw itself, so a light touch counts as no press at all. With
        // a dead zone of 55, raw 40 becomes 0 and raw 255 becomes 200, for a value of 200 / 200 =
        // 1.
        raw = uint8_t(std::max(int(raw) - deadZone, 0));
        value = float(raw) / float(255 - deadZone);
    }
    pressed = previous.raw == 0 && raw != 0;
    if (pressed) {
        // The press time still holds the previous press here.
        doubleTap = s_curTime - pressTime < s_doubleTapTime;
        pressTime = s_curTime;
        repeatTime = s_curTime;
    } else {
        doubleTap = false;
    }
    released = previous.raw != 0 && raw == 0;
    repeat = false;
    const uint8_t rest = centred ? kCentredRest : 0;
    if (raw == rest) {
        heldTime = 0;
        return;
    }
    heldTime = s_curTime - pressTime;
    // The press set repeatTime too, so the first repeat waits for the longer delay and later ones
    // for the shorter interval since the last repeat.
    if (allowRepeat && heldTime > s_repeatDelayTime && s_curTime - repeatTime > s_repeatTime) {
        repeat = true;
        repeatTime = s_curTime;
    }
}

// Clears just the raw bytes for the new poll; press and repeat times stay, as Advance needs them.
void eInput::BeginPolledFrame(eButtonState* records, int count, bool present, bool previousPresent,
    bool* outPresent, bool* outChanged)
{
    for (int i = 0; i < count; ++i) {
        records[i].raw = 0;
    }
    *outPresent = present;
    *outChanged = present != previousPresent;
}

// Makes held times count from now, whatever press came before.
void eInput::RestartPressTimes(eButtonState* records, int count)
{
    for (int i = 0; i < count; ++i) {
        records[i].pressTime = s_curTime;
    }
}

// Compares values alone, so a change in times or flags does not count; HaveRecordsChanged compares
// whole records.
bool eInput::HaveValuesChanged(const eButtonState* records, const eButtonState* previous, int count)
{
    for (int i = 0; i < count; ++i) {
        if (records[i].value != previous[i].value) {
            return true;
        }
    }
    return false;
}

bool eInput::HaveRecordsChanged(const eButtonState* records, const eButtonState* previous, int count)
{
    return !std::equal(records, records + count, previous);
}

// A change sets the idle time to 0; otherwise it grows by the step, or stands still while
// countIdle is off.
cTimeValue eInput::NextIdleTime(cTimeValue idle, bool changed, cTimeValue step, bool countIdle)
{
    if (changed) {
        return 0;
    }
    if (countIdle) {
        idle += step;
    }
    return idle;
}

bool eInput::DrawCursorSprite(const cHandleT<eSprite>& sprite, const mVec2& position, const eCamera& camera)
{
    const eSprite* const cursor = sprite.Get();
    if (cursor == nullptr) {
        return false;
    }
    mVec2 placed;
    // Taking off the hotspot puts that point of the sprite, not its pivot, at the cursor position.
    placed.Sub(position, cursor->GetHotspot());
    mOCS frame;
    eSprite::CalcPivotTransform(placed, cursor->GetSize(), 0.0f, 1.0f, nullptr, &frame);
    cursor->Draw(camera, frame, nullptr, 1.0f, 1.0f);
    return true;
}

bool eInput::Initialize()
{
    // Stops at the first device that fails, and the state is reset only once all three are up.
    if (!eInputJoystick::Initialize() || !eInputMouse::Initialize() || !eInputKeyboard::Initialize()) {
        return false;
    }
    Reset();
    return true;
}

void eInput::Uninitialize()
{
    eInputJoystick::Uninitialize();
}

void eInput::Update(cTimeValue step, bool poll, bool countIdle)
{
    s_curTime += step;
    eInputJoystick::Update(step, poll, countIdle);
    eInputMouse::Update(step, poll, countIdle);
    eInputKeyboard::Update(step, poll, countIdle);
}

void eInput::Reset()
{
    eInputJoystick::Reset();
    eInputMouse::Reset();
    eInputKeyboard::Reset();
    s_bStateSaved = false;
}

cTimeValue eInput::GetIdleTime()
{
    // The least of the three, so activity on one device is enough to end the idle time.
    const int least = std::min({int(eInputJoystick::GetIdleTime(-1)), int(eInputMouse::GetIdleTime()),
        int(eInputKeyboard::GetIdleTime())});
    return least;
}

void eInput::ResetIdleTime()
{
    eInputJoystick::ResetIdleTime(-1);
    eInputMouse::ResetIdleTime();
    eInputKeyboard::ResetIdleTime();
}

void eInput::SaveState()
{
    eInputJoystick::SaveState();
    eInputMouse::SaveState();
    eInputKeyboard::SaveState();
    // The clock is saved with the records because their press times are relative to it. There is
    // one slot: a second save replaces the first.
    s_savedCurTime = s_curTime;
    s_bStateSaved = true;
}

// Does not test s_bStateSaved itself, so SaveState must have run before. Putting the clock back
// keeps held times from jumping by the time spent in between.
void eInput::RestoreState()
{
    eInputKeyboard::RestoreState();
    eInputMouse::RestoreState();
    eInputJoystick::RestoreState();
    s_curTime = s_savedCurTime;
    s_bStateSaved = false;
}

void eInput::RecheckPresent()
{
    eInputJoystick::RecheckPresent();
    eInputMouse::RecheckPresent();
    eInputKeyboard::RecheckPresent();
}
