#include "eRuntime/input/eInputKeyboardPlatform.h"

#include <SDL2/SDL_keyboard.h>

#include <iterator>

namespace {

const uint8_t* GetSDLKeyboardState(int* outCount)
{
    return SDL_GetKeyboardState(outCount);
}

constexpr int kNotRead = -1;
constexpr int kLeftAltScancode = 226;
constexpr int kRightAltScancode = 230;

// By eInputKeyboard::eKey.
constexpr int16_t kScancodes[] = {
    kNotRead, 41, // Any, Escape
    58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, // F1 to F12
    39, 30, 31, 32, 33, 34, 35, 36, 37, 38, // 0 to 9
    4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, // A to Z
    53, 45, 46, 42, 43, 47, 48, 49, 57, 51, 52, 40, // grave accent to Enter
    kNotRead, 225, 54, 55, 56, 229, // Shift, LeftShift, Comma, Period, Slash, RightShift
    kNotRead, kNotRead, 224, 226, 44, 230, 228, // Control, Alt, LeftControl, LeftAlt, Space, RightAlt, RightControl
    70, 71, 72, // PrintScreen, ScrollLock, Pause
    73, 74, 75, 76, 77, 78, // Insert to PageDown
    82, 80, 81, 79, // Up, Left, Down, Right
    83, 84, 85, 86, 99, 87, 88, // Numlock to NumpadEnter
    98, 89, 90, 91, 92, 93, 94, 95, 96, 97, // Numpad0 to Numpad9
    kNotRead, kNotRead, // CinematicSkip, MovieSkip
};
static_assert(std::size(kScancodes) == eInputKeyboard::kNumKeys);

} // namespace

eInputKeyboardPlatform::KeyboardStateSource eInputKeyboardPlatform::s_pGetKeyboardState = &GetSDLKeyboardState;

int eInputKeyboardPlatform::GetScancode(eInputKeyboard::eKey key)
{
    return kScancodes[key];
}

void eInputKeyboardPlatform::Read(eInputKeyboard::eInputState& ioState)
{
    int count = 0;
    const uint8_t* const keys = s_pGetKeyboardState(&count);
    const auto isDown = [keys, count](int scancode) {
        return keys != nullptr && scancode >= 0 && scancode < count && keys[scancode] != 0;
    };
    eInput::eButtonState& any = ioState.keys[eInputKeyboard::kAny];
    bool anyHeld = false;
    for (int key = 1; key <= eInputKeyboard::kLastDeviceKey; ++key) {
        const int scancode = kScancodes[key];
        if (scancode == kNotRead || !isDown(scancode)) {
            continue;
        }
        anyHeld = true;
        // Alt and Enter switch full screen, which the mouse's event handling does.
        if (key == eInputKeyboard::kEnter && (isDown(kLeftAltScancode) || isDown(kRightAltScancode))) {
            continue;
        }
        ioState.keys[key].raw = 255;
        any.aux = float(key);
    }
    if (anyHeld) {
        any.raw = 255;
    } else {
        any.aux = 0.0f;
    }
}
