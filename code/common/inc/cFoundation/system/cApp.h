#pragma once

// Application control: the quit and restart state of the process, its main window
// and the device-change notification. The state is written by the main thread only,
// and cQuitApp and cUpdateOS use SDL's event queue, so all of it belongs to the main
// thread. The quit flag, once set, stays set for the rest of the process.

// The main window, opaque to the foundation (the game's SDL_Window*).
using cAppWindow = void*;

using cDeviceChangeCallback = void (*)(void* user);
using cActivateCallback = void (*)(void* user, bool active);

// Pushes one SDL_QUIT event; the next cUpdateOS sees it.
void cQuitApp();

// Whether the application keeps running: false once quitting (an SDL_QUIT event is
// queued, or was seen before), false while restarting, true otherwise. Pumps SDL's
// events. Called once per frame and inside every waiting loop.
bool cUpdateOS();

void cRestartApp(bool restarting);
bool cIsAppRestarting();
void cRestartedApp(bool restarted);
bool cIsAppRestarted();

void cSetAppWindow(cAppWindow window);
cAppWindow cGetAppWindow();

// Stores the callback and its user pointer; a null callback clears it.
void cSetDeviceChangeNotify(cDeviceChangeCallback callback, void* user);

// Calls the device-change callback with its user pointer, when one is set. Whoever
// learns that the input or audio devices changed calls this.
void cNotifyDeviceChange();

// Would be told when the application gains or loses the focus; this platform reports no
// activation, so the callback is never called and nothing is kept.
void cSetActivateNotify(cActivateCallback callback, void* user);
