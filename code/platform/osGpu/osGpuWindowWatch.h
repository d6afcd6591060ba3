#pragma once

// osGpuWindowWatch: notices that another X client destroyed the game window (xdotool
// windowclose, a crashed window manager), which SDL reports as no event. Xlib's default
// error handler ends the process on the first error about the gone window, with the game's
// threads still running; the watch's handler, installed before SDL's video starts so that
// SDL hands errors on to it and leaves it in place when it quits, takes every error about the
// watched window as its loss, and hands any other error on. The device then shows nothing
// more (osGpuSwapChain::Present) and the game quits as it does when its window is closed.
// Under another video driver nothing is watched and only MarkGone loses the window. A close
// of the watched window (SDL_WINDOWEVENT_CLOSE) asks the game to quit whatever other windows
// are open.

struct SDL_Window;

class osGpuWindowWatch {
public:
    // Call before SDL's video starts; once is enough, more calls do nothing.
    static void Install();
    // Watches window from now on (its X window under the X11 driver), as not gone; null
    // watches none.
    static void Watch(SDL_Window* window);
    // Whether the watched window was lost.
    static bool IsGone();
    // Asks the X server whether the watched window still exists, after a call on it failed;
    // true when it is gone (and from then on IsGone), false when it exists or none is watched.
    static bool ProbeGone();
    // Takes the watched window as lost: what the handler does on an error about it.
    static void MarkGone();
    // Asks the game to quit as closing its window does: an SDL_QUIT event.
    static void PushQuit();
    // The X window id errors about which mean the loss; 0 when none is watched.
    static unsigned long GetWatchedId();
};
