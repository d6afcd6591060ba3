#pragma once

// gcKernel: the game library's entry. Run is the whole life of the process: the storefront
// sign-in, the crash marker, SDL and every engine and foundation service in a fixed order,
// the game's restart loop, and every service's shut-down in reverse. Update is the per-frame
// step of the demo (kiosk) mode. Static members only; main thread only.

#include "cFoundation/system/cTimeValue.h"

class gcKernel {
public:
    static constexpr float kDemoRunSeconds = 900.0f; // a demo run quits after this long
    static constexpr float kDemoIdleSeconds = 30.0f; // without controller input: the attract movie

    gcKernel() = delete;

    // Runs start-up, the game and shut-down. True when every start-up step succeeded and the
    // game ran; false, logged, when a step failed or the game object did not load. Shut-down
    // runs in every case. instance and icon are handed to the video platform; commandLine
    // must outlive the call.
    static bool Run(void* instance, const char* commandLine, void* icon);

    // The demo step: without the option "demo", nothing. With it: quits after 900 seconds in
    // all, when Start and Select are held together, or when the attract movie is due ("attract"
    // at once, else 30 seconds without controller input) and does not play. The flag is not
    // used.
    static void Update(cTimeValue elapsed, bool flag);
};
