#pragma once

// eInputMousePlatform: reads the mouse through SDL2 and handles the game window's queued
// events (maximise, resize, focus, alt and enter). The SDL calls go through s_calls, which
// tests replace to move the mouse, press its buttons and watch the relative mode, since
// offscreen SDL has neither. Main thread only.

#include "eRuntime/input/eInputMouse.h"

#include <cstdint>

struct SDL_Window;
union SDL_Event;

class eInputMousePlatform {
public:
    struct Calls {
        uint32_t (*getMouseState)(int* outX, int* outY); // window position and button bits
        uint32_t (*getRelativeMouseState)(int* outDX, int* outDY); // motion since the last call
        SDL_Window* (*getMouseFocus)();
        int (*setRelativeMouseMode)(bool on); // 0 on success
        int (*captureMouse)(bool on);
        int (*showCursor)(int toggle);
    };
    static Calls s_calls; // SDL's own, unless a test put its own in

    // What relative mode was last set to, and whether the mouse left the game window.
    static bool s_bRelativeMode;
    static bool s_bFocusLost;

    // Hides the system cursor and turns relative mode and the capture on.
    static bool Initialize();
    // Handles the queued window, key and mouse events and sets the button raw bytes and
    // this frame's movement.
    static void Read(eInputMouse::eInputState& ioState);

private:
    static void HandleEvent(const SDL_Event& event, eInputMouse::eInputState& ioState);
    static void SetRelativeMode(bool on);
    static void ReadButtons(eInputMouse::eInputState& ioState);
    static void ReadMotion(eInputMouse::eInputState& ioState);
};
