#pragma once

// eInputJoystickPlatform: the controller slots' SDL2 side: which game controller and
// haptic device each slot holds, the scan that opens and closes them, the reading of a
// slot's sticks and buttons and the rumble effect. A controller keeps its slot until it is
// removed. The haptic calls go through s_haptics, which tests replace to see what reaches
// the motors. Main thread only.

#include "eRuntime/input/eInputJoystick.h"

#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_haptic.h>

#include <cstdint>

class eInputJoystickPlatform {
public:
    struct HapticCalls {
        SDL_Haptic* (*openFromJoystick)(SDL_Joystick* joystick);
        SDL_Haptic* (*open)(int deviceIndex);
        int (*newEffect)(SDL_Haptic* haptic, SDL_HapticEffect* effect);
        int (*updateEffect)(SDL_Haptic* haptic, int effect, SDL_HapticEffect* description);
        int (*runEffect)(SDL_Haptic* haptic, int effect, uint32_t iterations);
        int (*stopAll)(SDL_Haptic* haptic);
        void (*destroyEffect)(SDL_Haptic* haptic, int effect);
        void (*close)(SDL_Haptic* haptic);
    };
    static HapticCalls s_haptics; // SDL's own, unless a test put its own in

    struct Slot {
        SDL_GameController* controller = nullptr; // null while the slot is empty
        SDL_Haptic* haptic = nullptr; // may be null
        SDL_HapticEffect effect {}; // left-right, endless
        bool present = false;
    };
    static Slot s_slots[eInputJoystick::kNumSlots];
    static int s_nOpenControllers;

    // Empties every slot record without closing what it held.
    static void Forget();
    // Closes the controllers that were removed and gives each empty slot the first
    // controller no slot holds.
    static void Scan();
    static bool IsPresent(int slot) { return s_slots[slot].present; }
    // Never low on this platform.
    static bool IsBatteryLow(int /*slot*/) { return false; }
    // Sets the raw bytes of the sticks and buttons; the caller cleared them.
    static void Read(int slot, eInputJoystick::eInputState& ioState);
    // Both motors at strength (0 to 1), once; or, for 0, every effect stopped.
    static void SendRumble(int slot, float strength);
    static void StopRumble(int slot);

private:
    static void Open(int slot, int deviceIndex);
    static void Close(int slot);
    // The first device index that is a game controller no slot holds, else −1.
    static int FindFreeController();
};
