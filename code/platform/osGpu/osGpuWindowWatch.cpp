#include "osGpu/osGpuWindowWatch.h"


#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

#include <atomic>
#include <cstdint>

namespace {

using XErrorHandlerFunction = int (*)(Display*, XErrorEvent*);

XErrorHandlerFunction s_previousXHandler = nullptr; // set once, before SDL's video starts
std::atomic<Display*> s_watchedDisplay {nullptr};
std::atomic<unsigned long> s_watchedWindowId {0};
std::atomic<bool> s_windowGone {false};
std::atomic<uint32_t> s_watchedSdlId {0}; // SDL's id of the watched window

// SDL quits by itself only when its last window closes, and the stand-in drawable is a window
// too (osGpuHandover): a close of the watched one quits here.
int OnSdlEvent(void* /*user*/, SDL_Event* event)
{
    const uint32_t watched = s_watchedSdlId.load();
    if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_CLOSE && watched != 0
        && event->window.windowID == watched) {
        osGpuWindowWatch::PushQuit();
    }
    return 0;
}

// Called by Xlib inside its own calls: it may not call Xlib, and takes no lock.
int OnXError(Display* display, XErrorEvent* error)
{
    const unsigned long watched = s_watchedWindowId.load();
    if (watched != 0 && error->resourceid == watched) {
        osGpuWindowWatch::MarkGone();
        return 0;
    }
    return s_previousXHandler != nullptr ? s_previousXHandler(display, error) : 0;
}

} // namespace

void osGpuWindowWatch::Install()
{
    static bool s_installed = false;
    if (s_installed) {
        return;
    }
    s_installed = true;
    s_previousXHandler = XSetErrorHandler(&OnXError);
}

void osGpuWindowWatch::Watch(SDL_Window* window)
{
    // SDL drops its event watches when it quits: the watch is added again for each window.
    SDL_DelEventWatch(&OnSdlEvent, nullptr);
    SDL_AddEventWatch(&OnSdlEvent, nullptr);
    s_watchedSdlId.store(window != nullptr ? SDL_GetWindowID(window) : 0);
    s_windowGone.store(false);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    const bool x11 = window != nullptr && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE
        && info.subsystem == SDL_SYSWM_X11;
    s_watchedDisplay.store(x11 ? info.info.x11.display : nullptr);
    s_watchedWindowId.store(x11 ? static_cast<unsigned long>(info.info.x11.window) : 0);
}

bool osGpuWindowWatch::ProbeGone()
{
    Display* const display = s_watchedDisplay.load();
    const unsigned long window = s_watchedWindowId.load();
    if (display == nullptr || window == 0) {
        return IsGone();
    }
    // A gone window fails the request with BadWindow, which the handler takes as the loss.
    XWindowAttributes attributes;
    XGetWindowAttributes(display, window, &attributes);
    return IsGone();
}

bool osGpuWindowWatch::IsGone()
{
    return s_windowGone.load();
}

void osGpuWindowWatch::MarkGone()
{
    s_windowGone.store(true);
}

unsigned long osGpuWindowWatch::GetWatchedId()
{
    return s_watchedWindowId.load();
}

void osGpuWindowWatch::PushQuit()
{
    SDL_Event quit {};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}
