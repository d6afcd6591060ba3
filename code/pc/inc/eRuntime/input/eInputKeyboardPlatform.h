#pragma once

// eInputKeyboardPlatform: reads the keyboard from SDL2's keyboard state array into the key
// records' raw bytes. The array comes through s_pGetKeyboardState, which tests replace to
// hold keys down. Main thread only.

#include "eRuntime/input/eInputKeyboard.h"

#include <cstdint>

class eInputKeyboardPlatform {
public:
    // SDL_GetKeyboardState's shape: the array of key states by scancode and its length.
    using KeyboardStateSource = const uint8_t* (*)(int* outCount);
    static KeyboardStateSource s_pGetKeyboardState;

    // SDL's scancode of each key, −1 for the keys not read from the device.
    static int GetScancode(eInputKeyboard::eKey key);
    // Sets the raw bytes of keys 1 to 104 and of "Any", and the aux word of "Any", from the
    // device; the raw bytes were cleared by the caller.
    static void Read(eInputKeyboard::eInputState& ioState);
};
