#pragma once

// Devices for the input tests: a keyboard whose keys a test holds down, a mouse whose
// buttons, position, motion and focus a test sets (offscreen SDL has neither buttons nor a
// relative mode), haptic motors that record what reaches them, and SDL virtual game
// controllers. InputTest starts input on them with every device at rest.

#include "eRuntime/input/eInput.h"
#include "eRuntime/input/eInputJoystickPlatform.h"
#include "eRuntime/input/eInputKeyboardPlatform.h"
#include "eRuntime/input/eInputMousePlatform.h"
#include "eRuntime/render/device/eVideoPlatform.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

constexpr int kFrameTicks = 10; // 1/60 s

class FakeKeyboard {
public:
    FakeKeyboard()
    {
        s_keys.fill(0);
        m_saved = eInputKeyboardPlatform::s_pGetKeyboardState;
        eInputKeyboardPlatform::s_pGetKeyboardState = &State;
    }
    ~FakeKeyboard() { eInputKeyboardPlatform::s_pGetKeyboardState = m_saved; }
    FakeKeyboard(const FakeKeyboard&) = delete;
    FakeKeyboard& operator=(const FakeKeyboard&) = delete;

    void Hold(SDL_Scancode key) { s_keys[key] = 1; }
    void Release(SDL_Scancode key) { s_keys[key] = 0; }

private:
    static const uint8_t* State(int* outCount)
    {
        if (outCount != nullptr) {
            *outCount = int(s_keys.size());
        }
        return s_keys.data();
    }

    static inline std::array<uint8_t, SDL_NUM_SCANCODES> s_keys {};
    eInputKeyboardPlatform::KeyboardStateSource m_saved;
};

struct FakeMouseState {
    uint32_t buttons = 0; // SDL_BUTTON_*MASK bits
    int x = 0; // in the window, pixels
    int y = 0;
    int relativeX = 0; // motion since the last read
    int relativeY = 0;
    SDL_Window* focus = nullptr; // the game window has the focus while this is it
    bool relativeMode = false;
    bool captured = false;
    bool relativeModeFails = false;
};

class FakeMouse {
public:
    FakeMouse()
    {
        s_mouse = FakeMouseState();
        m_saved = eInputMousePlatform::s_calls;
        eInputMousePlatform::s_calls = {&MouseState, &RelativeState, &Focus, &SetRelative, &Capture, &ShowCursor};
    }
    ~FakeMouse() { eInputMousePlatform::s_calls = m_saved; }
    FakeMouse(const FakeMouse&) = delete;
    FakeMouse& operator=(const FakeMouse&) = delete;

    static inline FakeMouseState s_mouse;

private:
    static uint32_t MouseState(int* outX, int* outY)
    {
        if (outX != nullptr) {
            *outX = s_mouse.x;
            *outY = s_mouse.y;
        }
        return s_mouse.buttons;
    }
    static uint32_t RelativeState(int* outX, int* outY)
    {
        if (outX != nullptr) {
            *outX = s_mouse.relativeX;
            *outY = s_mouse.relativeY;
        }
        s_mouse.relativeX = 0;
        s_mouse.relativeY = 0;
        return s_mouse.buttons;
    }
    static SDL_Window* Focus() { return s_mouse.focus; }
    static int SetRelative(bool on)
    {
        if (s_mouse.relativeModeFails) {
            return -1;
        }
        s_mouse.relativeMode = on;
        return 0;
    }
    static int Capture(bool on)
    {
        s_mouse.captured = on;
        return 0;
    }
    static int ShowCursor(int /*toggle*/) { return 0; }

    eInputMousePlatform::Calls m_saved;
};

// Every call that reaches the motors, as "<call> <motor> <arguments>", the motors numbered
// in the order they were opened; "rumble <motor> <effect> L S" for an effect update with its
// large and small magnitudes.
class FakeHaptics {
public:
    FakeHaptics()
    {
        s_calls.clear();
        s_opened = 0;
        m_saved = eInputJoystickPlatform::s_haptics;
        eInputJoystickPlatform::s_haptics = {&OpenFromJoystick, &Open, &NewEffect, &UpdateEffect, &RunEffect,
            &StopAll, &DestroyEffect, &Close};
    }
    ~FakeHaptics() { eInputJoystickPlatform::s_haptics = m_saved; }
    FakeHaptics(const FakeHaptics&) = delete;
    FakeHaptics& operator=(const FakeHaptics&) = delete;

    static std::vector<std::string> Take()
    {
        std::vector<std::string> calls;
        calls.swap(s_calls);
        return calls;
    }
private:
    static SDL_Haptic* Next()
    {
        return reinterpret_cast<SDL_Haptic*>(s_motors + (s_opened++ % sizeof(s_motors)));
    }
    static std::string Name(SDL_Haptic* haptic)
    {
        return std::to_string(reinterpret_cast<const char*>(haptic) - s_motors);
    }
    static SDL_Haptic* OpenFromJoystick(SDL_Joystick*)
    {
        return Next();
    }
    static SDL_Haptic* Open(int) { return nullptr; }
    static int NewEffect(SDL_Haptic* haptic, SDL_HapticEffect*)
    {
        s_calls.push_back("new " + Name(haptic));
        return 0;
    }
    static int UpdateEffect(SDL_Haptic* haptic, int effect, SDL_HapticEffect* description)
    {
        s_calls.push_back("rumble " + Name(haptic) + " " + std::to_string(effect) + " "
            + std::to_string(description->leftright.large_magnitude) + " "
            + std::to_string(description->leftright.small_magnitude));
        return 0;
    }
    static int RunEffect(SDL_Haptic* haptic, int effect, uint32_t iterations)
    {
        s_calls.push_back("run " + Name(haptic) + " " + std::to_string(effect) + " " + std::to_string(iterations));
        return 0;
    }
    static int StopAll(SDL_Haptic* haptic)
    {
        s_calls.push_back("stop " + Name(haptic));
        return 0;
    }
    static void DestroyEffect(SDL_Haptic* haptic, int effect)
    {
        s_calls.push_back("destroy " + Name(haptic) + " " + std::to_string(effect));
    }
    static void Close(SDL_Haptic* haptic) { s_calls.push_back("close " + Name(haptic)); }

    static inline char s_motors[64] {};
    static inline int s_opened = 0;
    static inline std::vector<std::string> s_calls;
    eInputJoystickPlatform::HapticCalls m_saved;
};

// One SDL virtual game controller; values set reach the controller at the next frame.
class VirtualPad {
public:
    VirtualPad()
    {
        SDL_VirtualJoystickDesc desc {};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Virtual Pad";
        m_device = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(m_device, 0) << SDL_GetError();
        m_id = SDL_JoystickGetDeviceInstanceID(m_device);
        m_joystick = SDL_JoystickOpen(m_device);
    }
    ~VirtualPad() { Unplug(); }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    void SetAxis(SDL_GameControllerAxis axis, int16_t value) { SDL_JoystickSetVirtualAxis(m_joystick, axis, value); }
    void SetButton(SDL_GameControllerButton button, bool held)
    {
        SDL_JoystickSetVirtualButton(m_joystick, button, held ? 1 : 0);
    }
    void Unplug()
    {
        if (m_joystick == nullptr) {
            return;
        }
        for (int device = 0; device < SDL_NumJoysticks(); ++device) {
            if (SDL_JoystickGetDeviceInstanceID(device) == m_id) {
                SDL_JoystickDetachVirtual(device);
            }
        }
        SDL_JoystickClose(m_joystick);
        m_joystick = nullptr;
        SDL_JoystickUpdate();
    }
    // The slot the pad is in, −1 for none.
    int Slot() const
    {
        int found = -1;
        for (int slot = 0; slot < eInputJoystick::kNumSlots; ++slot) {
            SDL_GameController* const controller = eInputJoystickPlatform::s_slots[slot].controller;
            if (controller != nullptr && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)) == m_id) {
                EXPECT_EQ(found, -1) << "the pad is in slots " << found << " and " << slot;
                found = slot;
            }
        }
        return found;
    }

private:
    int m_device = -1;
    SDL_JoystickID m_id = -1;
    SDL_Joystick* m_joystick = nullptr;
};

// Input started on the fake keyboard, mouse and motors, every record at rest, the clock
// at 0, a 1280×720 screen; each test's pads unplug before input stops.
class InputTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        m_savedWidth = eVideoPlatform::s_nBufferWidth;
        m_savedHeight = eVideoPlatform::s_nBufferHeight;
        eVideoPlatform::s_nBufferWidth = 1280;
        eVideoPlatform::s_nBufferHeight = 720;
        eInput::s_curTime = 0;
        ASSERT_TRUE(eInput::Initialize());
    }
    void TearDown() override
    {
        eInput::Reset();
        eInput::Uninitialize();
        eInputJoystick::SetMasterRumbleEnabled(true);
        eVideoPlatform::s_nBufferWidth = m_savedWidth;
        eVideoPlatform::s_nBufferHeight = m_savedHeight;
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    // One polled frame of 1/60 s, after SDL brought the pads' values in.
    static void Frame(int ticks = kFrameTicks)
    {
        SDL_JoystickUpdate();
        eInput::Update(ticks, true, true);
    }

    FakeKeyboard m_keyboard;
    FakeMouse m_mouse;
    FakeHaptics m_haptics;

private:
    int m_savedWidth = 0;
    int m_savedHeight = 0;
};
