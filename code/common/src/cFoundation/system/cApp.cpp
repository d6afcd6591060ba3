/*
 * Keeps the process-wide quit and restart flags, the window handle and the device change callback,
 * and tells the main loop when to stop. cQuitApp only queues an SDL quit event; the next cUpdateOS
 * finds it, sets g_quitting and returns false from then on. A restart request makes cUpdateOS
 * return false too, but only while it stands.
 */
#include "cFoundation/system/cApp.h"

#include "cFoundation/system/cLog.h"

#include <SDL.h>

namespace {

bool g_quitting = false; // never cleared once set
bool g_restarting = false;
bool g_restarted = false;
cAppWindow g_window = nullptr;
cDeviceChangeCallback g_deviceChangeCallback = nullptr;
void* g_deviceChangeUser = nullptr;

// The event queue works only while SDL's event subsystem is up; it needs no display.
bool EnsureEventQueue()
{
    if (SDL_WasInit(SDL_INIT_EVENTS) != 0) {
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
        cLogError_("cApp: SDL events unavailable: %s", SDL_GetError());
        return false;
    }
    return true;
}

} // namespace

void cQuitApp()
{
    if (!EnsureEventQueue()) {
        return;
    }
    SDL_Event quit {};
    quit.type = SDL_QUIT;
    if (SDL_PushEvent(&quit) < 0) {
        cLogError_("cApp: quit event not queued: %s", SDL_GetError());
    }
}

bool cUpdateOS()
{
    // Remembering the quit keeps the answer false even after the window code has taken the event
    // out of the queue.
    if (g_quitting) {
        return false;
    }
    if (EnsureEventQueue()) {
        // The event stays queued for the window code that reads the queue.
        if (SDL_HasEvent(SDL_QUIT)) {
            g_quitting = true;
            return false;
        }
        // Pumping follows the check, so a quit that arrives from the system here is reported by
        // the next call.
        SDL_PumpEvents();
    }
    return !g_restarting;
}

void cRestartApp(bool restarting)
{
    g_restarting = restarting;
}

bool cIsAppRestarting()
{
    return g_restarting;
}

void cRestartedApp(bool restarted)
{
    g_restarted = restarted;
}

bool cIsAppRestarted()
{
    return g_restarted;
}

void cSetAppWindow(cAppWindow window)
{
    g_window = window;
}

cAppWindow cGetAppWindow()
{
    return g_window;
}

void cSetDeviceChangeNotify(cDeviceChangeCallback callback, void* user)
{
    // There is one slot: a new callback replaces the old one, and null turns the notification off.
    g_deviceChangeCallback = callback;
    g_deviceChangeUser = user;
}

void cNotifyDeviceChange()
{
    if (g_deviceChangeCallback != nullptr) {
        g_deviceChangeCallback(g_deviceChangeUser);
    }
}

void cSetActivateNotify(cActivateCallback /*callback*/, void* /*user*/)
{
}
