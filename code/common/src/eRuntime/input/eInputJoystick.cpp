/*
 * Turns raw controller readings into per-slot button, stick, gesture and pointer channels. Update
 * walks the slots, and UpdateSlot copies s_state to s_prevState, reads the platform when polling,
 * derives the interface channels and advances each range of channels against that copy. The order
 * matters: stick values come before magnitudes, headings and gestures, and gesture readings are
 * set before their own range is advanced. The state queries and the drawing read the shared static
 * arrays, so they see the results of the last Update.
 */
#include "eRuntime/input/eInputJoystick.h"

#include "eRuntime/input/eInputJoystickPlatform.h"
#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/system/eConfigBase.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/system/cApp.h"
#include "cFoundation/system/cSetPlatform.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <iterator>

eInputJoystick::eInputState eInputJoystick::s_state[kNumSlots];
// UpdateSlot refills a slot's entry before it changes s_state, so presses, gestures and the
// pointer's earlier position are judged against the update before.
eInputJoystick::eInputState eInputJoystick::s_prevState[kNumSlots];
eInputJoystick::eInputState eInputJoystick::s_savedState[kNumSlots];
bool eInputJoystick::s_bMasterRumbleEnabled = true;
bool eInputJoystick::s_bSimulatedPointer = false;
float eInputJoystick::mousePosX = 0.0f;
float eInputJoystick::mousePosY = 0.0f;

namespace {

using eButton = eInputJoystick::eButton;

// The middle of the 0 to 255 range. UpdateSlot puts it in before the platform is read, so a stick
// that is not read counts as centred, not as pushed fully one way.
constexpr uint8_t kStickRest = 128;
constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kGestureMinimum = 0.00001f;
constexpr float kGestureTurn = 270.0f; // degrees of turning one way that fire a gesture
constexpr uint8_t kJoystickHeld = 255;
constexpr uint8_t kStickLow = 96; // below: pushed to the left or down
constexpr uint8_t kStickHigh = 161; // from here: pushed to the right or up
const cTimeValue kBatteryCheckInterval(120 * cTimeValue::TICKS_PER_SECOND);
// Doubles as the mark IsControllerBatteryLowTimer compares with, so the timer must be refilled
// with exactly this value.
const cTimeValue kBatteryLowPeriod(60 * cTimeValue::TICKS_PER_SECOND);

struct eDeadZones {
    uint8_t thumbstick = 0;
    uint8_t analogButton = 0;
    float pointerSpeed = 0.0f;
};

// Without a configuration nothing is cut off and the pointer stays.
eDeadZones GetDeadZones()
{
    const eConfigBase* const config = eConfigBase::Get();
    if (config == nullptr) {
        return {};
    }
    // The values fill eDeadZones in the order of its fields, so a reordered struct needs this line
    // changed too.
    return {config->GetThumbstickDeadZone(), config->GetAnalogButtonDeadZone(),
        config->GetSimulatedPointerSpeedFactor()};
}

bool IsHeld(const eInputJoystick::eInputState& state, eButton button)
{
    return state.buttons[button].raw != 0;
}

uint8_t Reading(bool held)
{
    return held ? kJoystickHeld : 0;
}

bool RepeatsInInterface(int button)
{
    // Only paging and the four directions repeat while held; confirm, back, start and the skips
    // need a fresh press.
    switch (button) {
    case eInputJoystick::kUIPrevpage:
    case eInputJoystick::kUINextpage:
    case eInputJoystick::kUILeft:
    case eInputJoystick::kUIRight:
    case eInputJoystick::kUIUp:
    case eInputJoystick::kUIDown:
        return true;
    default:
        return false;
    }
}

// The stick's direction as a unit vector; zero stays zero.
void Normalise(float* ioX, float* ioY)
{
    const float length = std::sqrt(*ioX * *ioX + *ioY * *ioY);
    // A centred stick has no direction, and dividing by its zero length would give NaN.
    if (length != 0.0f) {
        *ioX /= length;
        *ioY /= length;
    }
}

// Degrees, −180 exclusive to 180, 0 for straight up, positive to the left.
float Heading(float x, float y)
{
    // Right (1, 0) gives -90 and left (-1, 0) gives 90. Straight down with x at 0 comes out of
    // atan2 as -180, which the next line folds to 180 so that one direction has one value.
    const float heading = std::atan2(-x, y) * kDegreesPerRadian;
    return heading <= -180.0f ? heading + 360.0f : heading;
}

// One stick's turn gesture: ioTurned gathers the degrees turned one way; 270 of them fire
// the channel of that direction for one frame.
void UpdateGesture(float px, float py, float cx, float cy, float* ioTurned, eInput::eButtonState& clockwise,
    eInput::eButtonState& counterClockwise)
{
    // The length is taken before the vectors are normalised, because afterwards it would be 1 for
    // a stick pushed in any direction.
    const float length = std::sqrt(cx * cx + cy * cy);
    Normalise(&px, &py);
    Normalise(&cx, &cy);
    // Both channels are cleared on each call, so a gesture reads as held for a single update and
    // the next one can register as a new press.
    clockwise.raw = 0;
    counterClockwise.raw = 0;
    // Letting the stick go back to the centre discards the turn gathered so far, so a gesture must
    // be made in one sweep.
    if (length <= kGestureMinimum) {
        *ioTurned = 0.0f;
        return;
    }
    // Cross product of two unit vectors, which is the sine of the angle between them and positive
    // for a clockwise turn. Rounding can push it just past 1, where asin would give NaN, hence the
    // clamp. A previous stick position of zero gives 0 and adds no turn.
    const float s = std::clamp(cx * py - cy * px, -1.0f, 1.0f);
    const float angle = std::asin(s) * kDegreesPerRadian;
    // Clockwise turning gathers below zero and the other way above it; a change of direction
    // starts again from the newest angle. Up, right, down, left gives -90, -180, -270, and the
    // last step fires clockwise. With s at 0 the total stays as it is, so a pause with the stick
    // held out does not lose the turn.
    if (s > 0.0f) {
        *ioTurned = *ioTurned <= 0.0f ? *ioTurned - angle : -angle;
    } else if (s < 0.0f) {
        *ioTurned = *ioTurned >= 0.0f ? *ioTurned - angle : -angle;
    }
    if (*ioTurned >= kGestureTurn) {
        counterClockwise.raw = kJoystickHeld;
        *ioTurned = 0.0f;
    } else if (*ioTurned <= -kGestureTurn) {
        clockwise.raw = kJoystickHeld;
        *ioTurned = 0.0f;
    }
}

cTimeValue CountDown(cTimeValue timer, cTimeValue step)
{
    // The subtraction is done in int and stops at zero, since callers take exactly 0 to mean that
    // the time is up.
    return std::max(int(timer) - int(step), 0);
}

// The interface channels from their sources, before anything is advanced.
void DeriveInterfaceReadings(eInputJoystick::eInputState& ioState)
{
    eInput::eButtonState* const buttons = ioState.buttons;
    // The whole record is copied, not just the reading. UpdateSlot later advances the interface
    // channel against its own previous record, which settles its press state.
    buttons[eInputJoystick::kUIConfirm] = buttons[eInputJoystick::kButton1];
    buttons[eInputJoystick::kUIBack] = buttons[eInputJoystick::kButton2];
    buttons[eInputJoystick::kUIPrevpage] = buttons[eInputJoystick::kL1];
    buttons[eInputJoystick::kUINextpage] = buttons[eInputJoystick::kR1];
    buttons[eInputJoystick::kUIStart] = buttons[eInputJoystick::kStart];
    buttons[eInputJoystick::kUICinematicSkip] = buttons[eInputJoystick::kStart];
    const uint8_t stickX = buttons[eInputJoystick::kLThumbX].raw;
    const uint8_t stickY = buttons[eInputJoystick::kLThumbY].raw;
    // The stick doubles as a directional pad: a raw 95 counts as left and 161 as right, while 96
    // to 160 is neither. These are raw readings, so the configured dead zone has no part in it.
    buttons[eInputJoystick::kUILeft].raw = Reading(IsHeld(ioState, eInputJoystick::kDPadLeft) || stickX < kStickLow);
    buttons[eInputJoystick::kUIRight].raw =
        Reading(IsHeld(ioState, eInputJoystick::kDPadRight) || stickX >= kStickHigh);
    buttons[eInputJoystick::kUIUp].raw = Reading(IsHeld(ioState, eInputJoystick::kDPadUp) || stickY >= kStickHigh);
    buttons[eInputJoystick::kUIDown].raw = Reading(IsHeld(ioState, eInputJoystick::kDPadDown) || stickY < kStickLow);
    buttons[eInputJoystick::kUIMovieSkip].raw =
        Reading(IsHeld(ioState, eInputJoystick::kButton1) || IsHeld(ioState, eInputJoystick::kStart));
    // Relies on the enumerators from kL1 to kButton6 being consecutive; a channel outside that
    // range does not set kAnyButton.
    const bool any = std::any_of(buttons + eInputJoystick::kL1, buttons + eInputJoystick::kButton6 + 1,
        [](const eInput::eButtonState& button) { return button.raw != 0; });
    buttons[eInputJoystick::kAnyButton].raw = Reading(any);
}

// The state Reset gives a slot, keeping what reset leaves alone.
eInputJoystick::eInputState RestState(const eInputJoystick::eInputState& current)
{
    eInputJoystick::eInputState rest;
    // The cursor handle and a running burst are carried over; the other fields, among them idle
    // time and battery timers, fall back to their defaults.
    rest.pointerCursor = current.pointerCursor;
    rest.rumbleBurstTimer = current.rumbleBurstTimer;
    return rest;
}

bool IsValidSlot(int slot)
{
    return slot >= 0 && slot < eInputJoystick::kNumSlots;
}

} // namespace

bool eInputJoystick::Initialize()
{
    // Forgetting before the scan makes a repeated Initialize start from an empty device list.
    eInputJoystickPlatform::Forget();
    eInputJoystickPlatform::Scan();
    const char* const platform = cGetPlatformName(cGetCurrentPlatform());
    // The null check guards strcmp. Only on this platform does the right stick drive the pointer,
    // through UpdatePointer.
    s_bSimulatedPointer = platform != nullptr && std::strcmp(platform, "wii") == 0;
    return true;
}

void eInputJoystick::Uninitialize()
{
    // The notification is taken away before the devices are forgotten, so no change report comes
    // in for a list that is being dropped.
    cSetDeviceChangeNotify(nullptr, nullptr);
    eInputJoystickPlatform::Forget();
}

void eInputJoystick::Reset()
{
    for (int slot = 0; slot < kNumSlots; ++slot) {
        // s_prevState is left alone, because UpdateSlot overwrites it before using it.
        s_state[slot] = RestState(s_state[slot]);
        s_savedState[slot] = RestState(s_savedState[slot]);
    }
    // The motors keep their own state, so clearing the records would not silence them.
    StopRumble(-1);
}

void eInputJoystick::Update(cTimeValue step, bool poll, bool countIdle)
{
    for (int slot = 0; slot < kNumSlots; ++slot) {
        UpdateSlot(slot, step, poll, countIdle);
    }
}

void eInputJoystick::UpdateBattery(int slot, cTimeValue step)
{
    eInputState& state = s_state[slot];
    // The platform is asked only when the check timer has run out, then not again for 120 seconds
    // of polled time. In between, the last answer stands.
    if (state.batteryCheckTimer == 0) {
        state.batteryLow = eInputJoystickPlatform::IsBatteryLow(slot);
        state.batteryCheckTimer = kBatteryCheckInterval;
    } else {
        state.batteryCheckTimer = CountDown(state.batteryCheckTimer, step);
    }
    // While the battery is low this timer runs from 60 seconds down to 0 and is refilled on the
    // following call, which makes a recurring signal. A good battery holds it at 0, so the next
    // low reading signals at once.
    if (!state.batteryLow) {
        state.batteryLowTimer = 0;
    } else if (state.batteryLowTimer == 0) {
        state.batteryLowTimer = kBatteryLowPeriod;
    } else {
        state.batteryLowTimer = CountDown(state.batteryLowTimer, step);
    }
}

void eInputJoystick::AdvanceRange(int slot, int first, int last, bool centred, uint8_t deadZone, bool tracksPress)
{
    eInputState& state = s_state[slot];
    // Both ends of the range are included, so callers pass the first and last channel and depend
    // on the order of eButton.
    for (int button = first; button <= last; ++button) {
        const bool allowRepeat = tracksPress && RepeatsInInterface(button);
        state.buttons[button].Advance(s_prevState[slot].buttons[button], allowRepeat, centred, deadZone);
        // A repeat is turned into a press, so menu code that looks only at pressed moves on while
        // a direction is held.
        if (allowRepeat && state.buttons[button].repeat) {
            state.buttons[button].pressed = true;
        }
        // When several buttons go down in one update, the one latest in the enumeration is kept.
        // Sticks and gestures are advanced without tracksPress and so never appear here.
        if (tracksPress && state.buttons[button].pressed) {
            state.lastButtonPressed = eButton(button);
        }
    }
}

void eInputJoystick::UpdateStickValues(eInputState& ioState)
{
    eInput::eButtonState* const buttons = ioState.buttons;
    // Pushed into a corner, two axis values of 1 would give 1.41; the limit keeps the magnitude at
    // 1 or below.
    const auto magnitude = [](float x, float y) { return std::min(std::sqrt(x * x + y * y), 1.0f); };
    const float leftX = buttons[kLThumbX].value;
    const float leftY = buttons[kLThumbY].value;
    const float rightX = buttons[kRThumbX].value;
    const float rightY = buttons[kRThumbY].value;
    buttons[kLThumbMag].value = magnitude(leftX, leftY);
    buttons[kRThumbMag].value = magnitude(rightX, rightY);
    buttons[kLThumbHeading].value = Heading(leftX, leftY);
    buttons[kRThumbHeading].value = Heading(rightX, rightY);
}

void eInputJoystick::UpdateGestures(int slot)
{
    eInputState& state = s_state[slot];
    const eInput::eButtonState* const previous = s_prevState[slot].buttons;
    eInput::eButtonState* const buttons = state.buttons;
    // Compares the advanced values of two updates, so it has to run after the stick range is
    // advanced. left360 and right360 carry the gathered turn from one update to the next.
    UpdateGesture(previous[kLThumbX].value, previous[kLThumbY].value, buttons[kLThumbX].value,
        buttons[kLThumbY].value, &state.left360, buttons[kLThumb360CW], buttons[kLThumb360CCW]);
    UpdateGesture(previous[kRThumbX].value, previous[kRThumbY].value, buttons[kRThumbX].value,
        buttons[kRThumbY].value, &state.right360, buttons[kRThumb360CW], buttons[kRThumb360CCW]);
}

void eInputJoystick::UpdatePointer(eInputState& ioState, uint8_t deadZone, float speed)
{
    eInput::eButtonState* const buttons = ioState.buttons;
    const auto move = [deadZone, speed](uint8_t raw, float position) {
        // The stick sets a velocity: a value of 0.5 at speed 0.02 moves the pointer by 0.01 per
        // update. The step is not used, and the position stays within -1 to 1.
        return std::clamp(position + eInput::GetCentredValue(raw, deadZone) * speed, -1.0f, 1.0f);
    };
    ioState.pointerPosition.x = move(buttons[kRThumbX].raw, ioState.pointerPosition.x);
    ioState.pointerPosition.y = move(buttons[kRThumbY].raw, ioState.pointerPosition.y);
    buttons[kPointerX].value = ioState.pointerPosition.x;
    buttons[kPointerY].value = ioState.pointerPosition.y;
}

void eInputJoystick::UpdatePointerScreen(eInputState& ioState)
{
    int width = 0;
    int height = 0;
    eVideo::GetVirtualWidthHeight(&width, &height);
    // Screen coordinates have their origin in the middle. At a virtual width of 1280 a pointer
    // value of 0.5 becomes 320, and the limits are -640 and 640.
    const float halfWidth = float(width >> 1);
    const float halfHeight = float(height >> 1);
    eInput::eButtonState* const buttons = ioState.buttons;
    const float x = std::clamp(buttons[kPointerX].value * halfWidth, -halfWidth, halfWidth);
    const float y = std::clamp(buttons[kPointerY].value * halfHeight, -halfHeight, halfHeight);
    // The comparison must come before the new values are stored, or it would never see a movement.
    ioState.pointerMoved = x != buttons[kPointerXScreen].value || y != buttons[kPointerYScreen].value;
    buttons[kPointerXScreen].value = x;
    buttons[kPointerYScreen].value = y;
    // These two are shared by all slots, so after a full Update they hold the position of the last
    // slot.
    mousePosX = x;
    mousePosY = y;
}

void eInputJoystick::UpdateRumble(int slot, cTimeValue step)
{
    eInputState& state = s_state[slot];
    // The burst timer runs down even when nothing can be sent, so a burst does not wait for rumble
    // to be enabled again.
    if (state.rumbleBurstTimer > 0) {
        state.rumble += 1.0f;
        state.rumbleBurstTimer = CountDown(state.rumbleBurstTimer, step);
    }
    if (!state.rumbleEnabled || !s_bMasterRumbleEnabled || !eInputJoystickPlatform::IsPresent(slot)) {
        return;
    }
    eInputJoystickPlatform::SendRumble(slot, state.rumble);
    // The strength is a sum of requests for one update; once sent it starts again from zero, so a
    // rumble has to be asked for anew to go on.
    state.rumble = 0.0f;
}

void eInputJoystick::UpdateSlot(int slot, cTimeValue step, bool poll, bool countIdle)
{
    // Must be the first step, since everything below changes s_state and compares with this copy.
    s_prevState[slot] = s_state[slot];
    eInputState& state = s_state[slot];
    if (poll) {
        eInput::BeginPolledFrame(state.buttons, kNumButtons, eInputJoystickPlatform::IsPresent(slot),
            s_prevState[slot].present, &state.present, &state.changed);
        UpdateBattery(slot, step);
    }
    // Only the sticks are centred here, polling or not. A frame without polling therefore lets go
    // of the sticks while the other raw readings are not touched by this loop.
    for (const eButton stick : {kLThumbX, kRThumbX, kLThumbY, kRThumbY}) {
        state.buttons[stick].raw = kStickRest;
    }
    if (poll) {
        // The scan runs once a frame, before the first slot is read.
        if (slot == 0) {
            eInputJoystickPlatform::Scan();
        }
        if (eInputJoystickPlatform::IsPresent(slot)) {
            eInputJoystickPlatform::Read(slot, state);
            // Needs the fresh readings from Read, and must come before the interface range is
            // advanced further down.
            DeriveInterfaceReadings(state);
        }
    } else {
        eInput::RestartPressTimes(state.buttons, kNumButtons);
    }
    const eDeadZones zones = GetDeadZones();
    // Sticks use the centred form with the thumbstick dead zone; buttons and interface channels
    // use the analog button dead zone. The stick values made here feed the magnitudes, headings,
    // gestures and the turn channels after them.
    AdvanceRange(slot, kLThumbX, kRThumbY, true, zones.thumbstick, false);
    AdvanceRange(slot, kLThumbZ, kSelect, false, zones.analogButton, true);
    UpdateStickValues(state);
    UpdateGestures(slot);
    AdvanceRange(slot, kLThumb360CW, kRThumb360CCW, false, 0, false);
    AdvanceRange(slot, kUIConfirm, kAnyButton, false, zones.analogButton, true);
    if (s_bSimulatedPointer) {
        UpdatePointer(state, zones.thumbstick, zones.pointerSpeed);
    }
    UpdatePointerScreen(state);
    // Compared once all channels, the pointer's included, have their final values, so that pointer
    // motion can also count as activity.
    const bool changed = eInput::HaveValuesChanged(state.buttons, s_prevState[slot].buttons, kNumButtons);
    state.idleTime = eInput::NextIdleTime(state.idleTime, changed, step, countIdle);
    UpdateRumble(slot, step);
}

const eInput::eButtonState* eInputJoystick::GetButtonState(int slot, eButton button)
{
    return GetFloatButtonState(slot, button);
}

const eInput::eButtonState* eInputJoystick::GetFloatButtonState(int slot, int button)
{
    // Takes a plain int so that any number can be asked for; a bad slot or channel gives null,
    // which callers must check.
    if (!IsValidSlot(slot) || button < 0 || button >= kNumButtons) {
        return nullptr;
    }
    return &s_state[slot].buttons[button];
}

float eInputJoystick::GetButtonValue(int slot)
{
    // The slot is not checked here, so it must be from 0 to kNumSlots - 1.
    return s_state[slot].spareValue;
}

eInputJoystick::eButton eInputJoystick::GetButtonBinding(int slot, eButton button)
{
    // Each button is bound to itself; only a slot out of range gives kNone.
    return IsValidSlot(slot) ? button : kNone;
}

int eInputJoystick::GetFirstPresentController()
{
    for (int slot = 0; slot < kNumSlots; ++slot) {
        // Asks the platform directly instead of using the stored present flag, so the answer does
        // not wait for the next Update.
        if (eInputJoystickPlatform::IsPresent(slot)) {
            return slot;
        }
    }
    return -1;
}

bool eInputJoystick::IsControllerBatteryLowTimer(int slot)
{
    // True from the update that refills the timer until the next one that counts it down, so a
    // caller checking every polled frame gets one signal per period.
    return s_state[slot].batteryLowTimer == kBatteryLowPeriod;
}

void eInputJoystick::RecheckPresent()
{
    for (eInputState& state : s_state) {
        // The next polled UpdateSlot hands this flag to BeginPolledFrame as the earlier presence,
        // beside what the platform reports, so an empty slot looks like one that has just lost its
        // controller.
        state.present = true;
    }
}

cTimeValue eInputJoystick::GetIdleTime(int slot)
{
    if (slot >= 0) {
        return s_state[slot].idleTime;
    }
    // A negative slot asks about all controllers together: idle times of 500 and 200 give 200, as
    // one active player is enough.
    int least = INT_MAX;
    for (const eInputState& state : s_state) {
        least = std::min(least, int(state.idleTime));
    }
    return least;
}

void eInputJoystick::ResetIdleTime(int slot)
{
    if (slot >= 0) {
        s_state[slot].idleTime = 0;
        return;
    }
    for (eInputState& state : s_state) {
        state.idleTime = 0;
    }
}

void eInputJoystick::SetRumbleEnabled(int slot, bool enabled)
{
    s_state[slot].rumbleEnabled = enabled;
    if (!enabled) {
        // UpdateRumble sends nothing more once the flag is off, so a motor still running has to be
        // stopped here.
        StopRumble(slot);
    }
}

void eInputJoystick::SetMasterRumbleEnabled(bool enabled)
{
    // Without a change nothing is sent, so repeated calls with false do not stop the motors again.
    if (enabled == s_bMasterRumbleEnabled) {
        return;
    }
    s_bMasterRumbleEnabled = enabled;
    if (!enabled) {
        StopRumble(-1);
    }
}

void eInputJoystick::StopRumble(int slot)
{
    for (int each = 0; each < kNumSlots; ++each) {
        // A negative slot means every slot, and those without a controller are skipped.
        if ((slot < 0 || slot == each) && eInputJoystickPlatform::IsPresent(each)) {
            eInputJoystickPlatform::StopRumble(each);
        }
    }
}

void eInputJoystick::GetPointerPos(int slot, mVec2* outPosition, bool previous)
{
    const eInput::eButtonState* const buttons = previous ? s_prevState[slot].buttons : s_state[slot].buttons;
    *outPosition = mVec2(buttons[kPointerXScreen].value, buttons[kPointerYScreen].value);
}

void eInputJoystick::Draw(const eCamera& camera)
{
    for (int slot = 0; slot < kNumSlots; ++slot) {
        DrawPointer(slot, camera);
    }
}

void eInputJoystick::DrawPointer(int slot, const eCamera& camera)
{
    // A pointer that went this frame still shows where it was.
    for (const eInputState* state : {&s_state[slot], &s_prevState[slot]}) {
        const mVec2 position(state->buttons[kPointerXScreen].value, state->buttons[kPointerYScreen].value);
        // DrawCursorSprite is asked last, so it is reached only for a present and enabled pointer.
        // If it draws nothing, the previous record gets its turn.
        if (state->present && state->pointerEnabled
            && eInput::DrawCursorSprite(state->pointerCursor, position, camera)) {
            return;
        }
    }
}

void eInputJoystick::SaveState()
{
    std::copy(std::begin(s_state), std::end(s_state), std::begin(s_savedState));
}

void eInputJoystick::RestoreState()
{
    // Brings back the complete records, with idle times, timers and rumble flags as well as
    // buttons. s_prevState is not touched, as the next UpdateSlot refills it.
    std::copy(std::begin(s_savedState), std::end(s_savedState), std::begin(s_state));
}

const cEnum* cGetEnum(eInputJoystick::eButton)
{
    using J = eInputJoystick;
    // Built on the first call and shared afterwards; the unnamed parameter only selects the
    // overload. The entries for 42 to 77 are plain numbers, so they would not follow if eButton
    // were renumbered.
    static const cEnumTable s_table("Button", {
        {"AnyButton", J::kAnyButton},
        {"LThumbX", J::kLThumbX}, {"RThumbX", J::kRThumbX}, {"LThumbY", J::kLThumbY}, {"RThumbY", J::kRThumbY},
        {"LThumbZ", J::kLThumbZ}, {"RThumbZ", J::kRThumbZ},
        {"DPadUp", J::kDPadUp}, {"DPadDown", J::kDPadDown}, {"DPadLeft", J::kDPadLeft}, {"DPadRight", J::kDPadRight},
        {"L1", J::kL1}, {"L2", J::kL2}, {"R1", J::kR1}, {"R2", J::kR2},
        {"Button1", J::kButton1}, {"Button2", J::kButton2}, {"Button3", J::kButton3},
        {"Button4", J::kButton4}, {"Button5", J::kButton5}, {"Button6", J::kButton6},
        {"Start", J::kStart}, {"Select", J::kSelect},
        {"LThumb360CW", J::kLThumb360CW}, {"LThumb360CCW", J::kLThumb360CCW},
        {"RThumb360CW", J::kRThumb360CW}, {"RThumb360CCW", J::kRThumb360CCW},
        {"LThumbMag", J::kLThumbMag}, {"RThumbMag", J::kRThumbMag},
        {"LThumbHeading", J::kLThumbHeading}, {"RThumbHeading", J::kRThumbHeading},
        {"UIConfirm", J::kUIConfirm}, {"UIBack", J::kUIBack}, {"UIStart", J::kUIStart},
        {"UICinematicSkip", J::kUICinematicSkip}, {"UIPrevpage", J::kUIPrevpage}, {"UINextpage", J::kUINextpage},
        {"UILeft", J::kUILeft}, {"UIRight", J::kUIRight}, {"UIUp", J::kUIUp}, {"UIDown", J::kUIDown},
        {"UIMovieSkip", J::kUIMovieSkip},
        {"MainAccelRawAccelX", 42}, {"MainAccelRawAccelY", 43}, {"MainAccelRawAccelZ", 44},
        {"MainAccelRawAccelMag", 45}, {"MainAccelAccelX", 46}, {"MainAccelAccelY", 47}, {"MainAccelAccelZ", 48},
        {"MainAccelAccelMag", 49}, {"MainAccelVelX", 50}, {"MainAccelVelY", 51}, {"MainAccelVelZ", 52},
        {"MainAccelVelMag", 53}, {"MainAccelPosX", 54}, {"MainAccelPosY", 55}, {"MainAccelPosZ", 56},
        {"MainAccelPosMag", 57}, {"MainAccelPitch", 58}, {"MainAccelRoll", 59},
        {"ExtAccelRawAccelX", 60}, {"ExtAccelRawAccelY", 61}, {"ExtAccelRawAccelZ", 62},
        {"ExtAccelRawAccelMag", 63}, {"ExtAccelAccelX", 64}, {"ExtAccelAccelY", 65}, {"ExtAccelAccelZ", 66},
        {"ExtAccelAccelMag", 67}, {"ExtAccelVelX", 68}, {"ExtAccelVelY", 69}, {"ExtAccelVelZ", 70},
        {"ExtAccelVelMag", 71}, {"ExtAccelPosX", 72}, {"ExtAccelPosY", 73}, {"ExtAccelPosZ", 74},
        {"ExtAccelPosMag", 75}, {"ExtAccelPitch", 76}, {"ExtAccelRoll", 77},
        {"PointerX", J::kPointerX}, {"PointerY", J::kPointerY},
        {"PointerValid", J::kPointerValid}, {"PointerDist", J::kPointerDist},
        {"PointerDistSpeed", J::kPointerDistSpeed},
        {"PointerXScreen", J::kPointerXScreen}, {"PointerYScreen", J::kPointerYScreen},
    });
    return &s_table;
}

const cEnum* cGetEnum(eInputJoystick::eAnalog)
{
    static const cEnumTable s_table("Analog Thumb", {
        {"LThumb", eInputJoystick::kLThumb},
        {"RThumb", eInputJoystick::kRThumb},
    });
    return &s_table;
}

const cEnum* cGetEnum(eInputJoystick::eAxis)
{
    static const cEnumTable s_table("Analog Axis", {
        {"XAxis", eInputJoystick::kXAxis},
        {"YAxis", eInputJoystick::kYAxis},
    });
    return &s_table;
}

const cEnum* cGetEnum(eInputJoystick::eAxisElement)
{
    static const cEnumTable s_table("Axis Element", {
        {"Min", eInputJoystick::kMin},
        {"Mid", eInputJoystick::kMid},
        {"Max", eInputJoystick::kMax},
    });
    return &s_table;
}
