/*
 * Reads the SDL mouse once per call into the engine's input state and handles the window and
 * full-screen events that arrive in the same event range. Read drains those events, then reports
 * either relative motion while the mouse is trapped or the way to the absolute position otherwise.
 * Two shared flags carry the relative mode and a loss of focus from one call to the next.
 * Initialize sets both and has to run first.
 */
#include "eRuntime/input/eInputMousePlatform.h"

#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/render/device/eVideoPlatform.h"

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_mouse.h>
#include <SDL2/SDL_video.h>

namespace {

uint32_t GetSDLMouseState(int* outX, int* outY)
{
    return SDL_GetMouseState(outX, outY);
}

uint32_t GetSDLRelativeMouseState(int* outDX, int* outDY)
{
    return SDL_GetRelativeMouseState(outDX, outDY);
}

int SetSDLRelativeMouseMode(bool on)
{
    return SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE);
}

int CaptureSDLMouse(bool on)
{
    return SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE);
}

constexpr double kWideAspect = 1.7777777777777777; // 16:9
constexpr uint8_t kMouseHeld = 255;

bool IsDesktopFullscreen()
{
    // This SDL flag has more than one bit and includes the plain full-screen bit, so the whole
    // mask is compared; a non-zero test would also accept exclusive full screen.
    constexpr uint32_t desktop = SDL_WINDOW_FULLSCREEN_DESKTOP;
    return (SDL_GetWindowFlags(eVideoPlatform::s_pSDLWindow) & desktop) == desktop;
}

// Only the direction counts: 255 for up, 0 for down, 128 for none.
uint8_t WheelReading(int32_t amount)
{
    if (amount > 0) {
        return kMouseHeld;
    }
    return amount < 0 ? 0 : 128;
}

} // namespace

eInputMousePlatform::Calls eInputMousePlatform::s_calls = {
    &GetSDLMouseState,
    &GetSDLRelativeMouseState,
    &SDL_GetMouseFocus,
    &SetSDLRelativeMouseMode,
    &CaptureSDLMouse,
    &SDL_ShowCursor,
};
// The mode to return to when focus comes back. SetRelativeMode does not change it, so switching
// off on focus loss keeps the wish.
bool eInputMousePlatform::s_bRelativeMode = false;
bool eInputMousePlatform::s_bFocusLost = false;

bool eInputMousePlatform::Initialize()
{
    s_calls.showCursor(0);
    s_calls.setRelativeMouseMode(true);
    s_calls.captureMouse(true);
    s_bRelativeMode = true;
    s_bFocusLost = false;
    // What moved before starts no turn.
    s_calls.getRelativeMouseState(nullptr, nullptr);
    return true;
}

void eInputMousePlatform::SetRelativeMode(bool on)
{
    s_calls.setRelativeMouseMode(on);
    s_calls.captureMouse(on);
}

void eInputMousePlatform::HandleEvent(const SDL_Event& event, eInputMouse::eInputState& ioState)
{
    switch (event.type) {
    case SDL_WINDOWEVENT:
        // In desktop full screen neither the maximising nor the 16:9 correction applies.
        if (event.window.event == SDL_WINDOWEVENT_MAXIMIZED && !IsDesktopFullscreen()) {
            eVideoPlatform::WindowMaximized();
        } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && !IsDesktopFullscreen()) {
            const int height = event.window.data2;
            const int wideWidth = int(height * kWideAspect);
            // A height of 720 asks for a width of 1280. The size event that this change causes
            // then matches, which ends the exchange.
            if (wideWidth != event.window.data1) {
                eVideoPlatform::SetSDLWindowSize(wideWidth, height);
            }
        } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && s_bRelativeMode) {
            SetRelativeMode(true);
        }
        break;
    case SDL_KEYDOWN:
        if (event.key.keysym.scancode == SDL_SCANCODE_RETURN && (event.key.keysym.mod & KMOD_ALT) != 0) {
            eVideoPlatform::ToggleFullscreen();
        }
        break;
    case SDL_MOUSEWHEEL:
        // Written only when a wheel event arrives; of several in one call the last one stands.
        ioState.buttons[eInputMouse::kWheel].raw = WheelReading(event.wheel.y);
        break;
    default:
        break;
    }
}

void eInputMousePlatform::ReadButtons(eInputMouse::eInputState& ioState)
{
    // One snapshot serves the four channels, so kAny agrees with the three buttons.
    const uint32_t bits = s_calls.getMouseState(nullptr, nullptr);
    const auto reading = [bits](uint32_t mask) { return (bits & mask) != 0 ? kMouseHeld : uint8_t(0); };
    ioState.buttons[eInputMouse::kLeft].raw = reading(SDL_BUTTON_LMASK);
    ioState.buttons[eInputMouse::kMiddle].raw = reading(SDL_BUTTON_MMASK);
    ioState.buttons[eInputMouse::kRight].raw = reading(SDL_BUTTON_RMASK);
    ioState.buttons[eInputMouse::kAny].raw = reading(SDL_BUTTON_LMASK | SDL_BUTTON_MMASK | SDL_BUTTON_RMASK);
}

// Turns the window position into virtual coordinates with the origin in the middle and up
// positive. In a 1280 x 720 window with a virtual size of 640 x 360, the pixel (960, 180) becomes
// (160, 90); from x = 100 that gives dx = 60.
void eInputMousePlatform::ReadMotion(eInputMouse::eInputState& ioState)
{
    int x = 0;
    int y = 0;
    s_calls.getMouseState(&x, &y);
    const SDL_Rect window = eVideoPlatform::GetSDLWindowRect();
    // Leaves dx and dy as they were, and keeps an empty window out of the divisions below.
    if (window.w <= 0 || window.h <= 0 || x < 0 || x > window.w || y < 0 || y > window.h) {
        return;
    }
    int width = 0;
    int height = 0;
    eVideo::GetVirtualWidthHeight(&width, &height);
    const int virtualX = int(float(x) * (float(width) / float(window.w)) - float(width) * 0.5f);
    const int virtualY = int(float(height) * 0.5f - float(y) * (float(height) / float(window.h)));
    // The update then lands the position on the mouse.
    ioState.dx = virtualX - ioState.x;
    ioState.dy = virtualY - ioState.y;
}

void eInputMousePlatform::Read(eInputMouse::eInputState& ioState)
{
    SDL_Event event;
    // Takes only the events from window to mouse wheel off the queue; others stay for their own
    // readers. SDL_PeepEvents does not pump, so events must have been gathered before.
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_WINDOWEVENT, SDL_MOUSEWHEEL) > 0) {
        HandleEvent(event, ioState);
    }
    // Drained every frame, so that a trap starts from no motion. Relative motion is not
    // held at the window's edge, as the absolute position is, so turning never stops there.
    int relativeX = 0;
    int relativeY = 0;
    s_calls.getRelativeMouseState(&relativeX, &relativeY);
    // Without focus the mouse is released and neither buttons nor motion are read.
    if (s_calls.getMouseFocus() != eVideoPlatform::s_pSDLWindow) {
        SetRelativeMode(false);
        s_bFocusLost = true;
        return;
    }
    ReadButtons(ioState);
    if (s_bFocusLost) {
        s_bFocusLost = false;
        SetRelativeMode(s_bRelativeMode);
    }
    const bool trapped = ioState.trapCount > 0;
    // The mode is recorded only when SDL accepts it, so a refused switch is tried again on the
    // next call.
    if (trapped != s_bRelativeMode && s_calls.setRelativeMouseMode(trapped) == 0) {
        s_calls.captureMouse(trapped);
        s_bRelativeMode = trapped;
    }
    if (trapped) {
        ioState.dx = relativeX;
        ioState.dy = -relativeY; // up positive
        return;
    }
    ReadMotion(ioState);
}
