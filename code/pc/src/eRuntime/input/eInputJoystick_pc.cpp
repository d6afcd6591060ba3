/*
 * Assigns SDL game controllers to a fixed set of slots, turns their sticks, buttons and triggers
 * into byte readings, and drives their rumble. Scan keeps the shared slot table current: it opens
 * a free controller for an empty slot and closes a slot whose controller has gone. Reading and
 * rumble then work on the handles stored in the slot, so a Scan has to come first. Haptic calls go
 * through a replaceable table of functions, while the controller calls go to SDL directly.
 */
#include "eRuntime/input/eInputJoystickPlatform.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

void DestroySDLHapticEffect(SDL_Haptic* haptic, int effect)
{
    SDL_HapticDestroyEffect(haptic, effect);
}

int RunSDLHapticEffect(SDL_Haptic* haptic, int effect, uint32_t iterations)
{
    return SDL_HapticRunEffect(haptic, effect, iterations);
}

// SDL numbers a device's effects from 0, so the first one made on a newly opened device has this
// id.
constexpr int kEffect = 0; // the one effect each device is given
constexpr uint16_t kFullMagnitude = 0xFFFF;
// Takes 32767 to 1. The lowest reading, -32768, comes out just below -1, which the clamp in
// ScaleStick corrects.
constexpr float kAxisScale = 1.0f / 32767.0f;
// Full deflection is reached at 1 / 1.28, about 0.78 of the travel.
constexpr float kStickGain = 1.28f; // so that full deflection is reached before the rim
constexpr float kStickMinimum = 0.0001f;
constexpr uint8_t kPadHeld = 255;
constexpr int16_t kTriggerFull = 32767;

// −1 to 1 as a byte: 127 exactly at rest, 0 to 127 below, 128 to 255 above.
uint8_t StickReading(float f)
{
    // Also true for the negative zero that a negated Y axis gives at rest.
    if (f == 0.0f) {
        return 127;
    }
    // Fractions are cut off: -1 gives 0, -0.5 gives 63, 0.5 gives 191 and 1 gives 255. A value
    // outside -1 to 1 would not fit the byte, so ScaleStick has to run first.
    return f < 0.0f ? uint8_t((f + 1.0f) * 127.0f) : uint8_t(f * 127.0f + 128.0f);
}

// Scaled radially, then each component held to −1 … 1.
void ScaleStick(float* ioX, float* ioY)
{
    // Stick (0.6, 0.6) becomes (0.768, 0.768), and (0.9, 0.3) becomes (1, 0.384) as the first
    // component is clamped. At or below the minimum length the values pass unchanged.
    const float length = std::sqrt(*ioX * *ioX + *ioY * *ioY);
    if (length > kStickMinimum) {
        *ioX = std::clamp(*ioX * kStickGain, -1.0f, 1.0f);
        *ioY = std::clamp(*ioY * kStickGain, -1.0f, 1.0f);
    }
}

} // namespace

// The entries are matched to the fields of HapticCalls by position, so their order has to follow
// that declaration.
eInputJoystickPlatform::HapticCalls eInputJoystickPlatform::s_haptics = {
    &SDL_HapticOpenFromJoystick,
    &SDL_HapticOpen,
    &SDL_HapticNewEffect,
    &SDL_HapticUpdateEffect,
    &RunSDLHapticEffect,
    &SDL_HapticStopAll,
    &DestroySDLHapticEffect,
    &SDL_HapticClose,
};
eInputJoystickPlatform::Slot eInputJoystickPlatform::s_slots[eInputJoystick::kNumSlots];
// Counted anew by each Scan; Close leaves it alone.
int eInputJoystickPlatform::s_nOpenControllers = 0;

// Empties the slots without calling SDL: the handles are dropped, not closed as Close does.
void eInputJoystickPlatform::Forget()
{
    for (Slot& slot : s_slots) {
        slot = Slot();
    }
    s_nOpenControllers = 0;
}

// The device index of the first game controller that no slot holds, or -1.
int eInputJoystickPlatform::FindFreeController()
{
    const int devices = SDL_NumJoysticks();
    for (int device = 0; device < devices; ++device) {
        if (!SDL_IsGameController(device)) {
            continue;
        }
        // Device indices shift when a controller is removed, but an instance id stays with its
        // device while connected, so slots are compared by id.
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device);
        const bool held = std::any_of(std::begin(s_slots), std::end(s_slots), [id](const Slot& slot) {
            return slot.controller != nullptr
                && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(slot.controller)) == id;
        });
        if (!held) {
            return device;
        }
    }
    return -1;
}

void eInputJoystickPlatform::Open(int slotIndex, int deviceIndex)
{
    Slot& slot = s_slots[slotIndex];
    slot.controller = SDL_GameControllerOpen(deviceIndex);
    // The slot stays empty, so the next Scan tries again.
    if (slot.controller == nullptr) {
        return;
    }
    ++s_nOpenControllers;
    slot.present = true;
    slot.haptic = s_haptics.openFromJoystick(SDL_GameControllerGetJoystick(slot.controller));
    if (slot.haptic == nullptr) {
        slot.haptic = s_haptics.open(slotIndex);
    }
    // The effect is uploaded here but not started; SendRumble later rewrites its magnitudes. Its
    // infinite length keeps a rumble going until it is stopped or changed.
    slot.effect = SDL_HapticEffect {};
    slot.effect.type = SDL_HAPTIC_LEFTRIGHT;
    slot.effect.leftright.length = SDL_HAPTIC_INFINITY;
    slot.effect.leftright.large_magnitude = kFullMagnitude;
    slot.effect.leftright.small_magnitude = kFullMagnitude;
    // A controller without a haptic device still works as an input; the rumble calls then do
    // nothing.
    if (slot.haptic != nullptr) {
        s_haptics.newEffect(slot.haptic, &slot.effect);
    }
}

// Goes from the inside out: the effect, the haptic device it lives on, then the controller that
// device may have been opened from. Clearing the slot marks it free for the next Scan.
void eInputJoystickPlatform::Close(int slotIndex)
{
    Slot& slot = s_slots[slotIndex];
    if (slot.haptic != nullptr) {
        s_haptics.destroyEffect(slot.haptic, kEffect);
        s_haptics.close(slot.haptic);
    }
    SDL_GameControllerClose(slot.controller);
    slot = Slot();
}

void eInputJoystickPlatform::Scan()
{
    // Starts from zero and adds one per controller kept, here or in Open. A slot closed in this
    // pass adds nothing and is refilled by a later Scan at the earliest.
    s_nOpenControllers = 0;
    for (int slot = 0; slot < eInputJoystick::kNumSlots; ++slot) {
        if (s_slots[slot].controller == nullptr) {
            // Not the device at the slot's own index: after a removal the devices behind
            // it move down, and the controller there already has its slot.
            const int device = FindFreeController();
            if (device >= 0) {
                Open(slot, device);
            }
        } else if (!SDL_GameControllerGetAttached(s_slots[slot].controller)) {
            Close(slot);
        } else {
            ++s_nOpenControllers;
        }
    }
}

// Overwrites the raw value of each channel listed here and leaves the rest of the state alone.
void eInputJoystickPlatform::Read(int slotIndex, eInputJoystick::eInputState& ioState)
{
    SDL_GameController* const controller = s_slots[slotIndex].controller;
    const auto axis = [controller](SDL_GameControllerAxis which) {
        return float(SDL_GameControllerGetAxis(controller, which)) * kAxisScale;
    };
    float leftX = axis(SDL_CONTROLLER_AXIS_LEFTX);
    float leftY = -axis(SDL_CONTROLLER_AXIS_LEFTY); // up positive
    float rightX = axis(SDL_CONTROLLER_AXIS_RIGHTX);
    float rightY = -axis(SDL_CONTROLLER_AXIS_RIGHTY);
    ScaleStick(&leftX, &leftY);
    ScaleStick(&rightX, &rightY);
    eInput::eButtonState* const buttons = ioState.buttons;
    buttons[eInputJoystick::kLThumbX].raw = StickReading(leftX);
    buttons[eInputJoystick::kLThumbY].raw = StickReading(leftY);
    buttons[eInputJoystick::kRThumbX].raw = StickReading(rightX);
    buttons[eInputJoystick::kRThumbY].raw = StickReading(rightY);

    static constexpr struct {
        eInputJoystick::eButton channel;
        SDL_GameControllerButton source;
    } kButtons[] = {
        {eInputJoystick::kDPadUp, SDL_CONTROLLER_BUTTON_DPAD_UP},
        {eInputJoystick::kDPadDown, SDL_CONTROLLER_BUTTON_DPAD_DOWN},
        {eInputJoystick::kDPadLeft, SDL_CONTROLLER_BUTTON_DPAD_LEFT},
        {eInputJoystick::kDPadRight, SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
        {eInputJoystick::kLThumbZ, SDL_CONTROLLER_BUTTON_LEFTSTICK},
        {eInputJoystick::kRThumbZ, SDL_CONTROLLER_BUTTON_RIGHTSTICK},
        {eInputJoystick::kButton1, SDL_CONTROLLER_BUTTON_A},
        {eInputJoystick::kButton2, SDL_CONTROLLER_BUTTON_B},
        {eInputJoystick::kButton4, SDL_CONTROLLER_BUTTON_X},
        {eInputJoystick::kL1, SDL_CONTROLLER_BUTTON_LEFTSHOULDER},
        {eInputJoystick::kR1, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER},
        {eInputJoystick::kStart, SDL_CONTROLLER_BUTTON_START},
    };
    for (const auto& button : kButtons) {
        buttons[button.channel].raw = SDL_GameControllerGetButton(controller, button.source) != 0 ? kPadHeld : 0;
    }
    // A trigger counts only at full travel.
    const auto trigger = [controller](SDL_GameControllerAxis which) {
        // Integer division does the test: 32766 / 32767 is 0 and 32767 / 32767 is 1.
        return SDL_GameControllerGetAxis(controller, which) / kTriggerFull >= 1 ? kPadHeld : uint8_t(0);
    };
    buttons[eInputJoystick::kL2].raw = trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT);
    buttons[eInputJoystick::kR2].raw = trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
}

// Strength runs from 0 to 1 and is capped above that; 0.5 gives both motors a magnitude of 32767.
// Zero, a negative value or NaN stops the rumble.
void eInputJoystickPlatform::SendRumble(int slotIndex, float strength)
{
    Slot& slot = s_slots[slotIndex];
    if (slot.haptic == nullptr) {
        return;
    }
    if (!(strength > 0.0f)) { // NaN too
        s_haptics.stopAll(slot.haptic);
        return;
    }
    // Both motors follow the strength asked for.
    const uint16_t magnitude = uint16_t(std::min(strength, 1.0f) * 65535.0f);
    slot.effect.leftright.large_magnitude = magnitude;
    slot.effect.leftright.small_magnitude = magnitude;
    // The uploaded effect takes the new magnitudes first, then is run once; with its infinite
    // length, once is enough.
    s_haptics.updateEffect(slot.haptic, kEffect, &slot.effect);
    s_haptics.runEffect(slot.haptic, kEffect, 1);
}

void eInputJoystickPlatform::StopRumble(int slotIndex)
{
    if (s_slots[slotIndex].haptic != nullptr) {
        s_haptics.stopAll(s_slots[slotIndex].haptic);
    }
}
