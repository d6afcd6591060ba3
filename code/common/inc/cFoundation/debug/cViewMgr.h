#pragma once

// cViewMgr: the manager of the development views. Shows objects in the view that lists
// their type, refreshes open views each frame, destroys closed ones, and handles the main
// window's messages: hot keys and the view menu open views, and window placements are
// restored from the settings when the main window is created and saved when it closes.
// Holds the ring of open views and the main window it was told of (not owned). All
// static; main thread only.
//
// cViewMessage: a message to the main window, in a form of our own that any window
// toolkit can fill in.
//
// cViewMenuItem and cViewMenuChooser: the view menu and whoever presents it. Without a
// chooser the menu is built and nothing is chosen.

#include "cFoundation/text/cStr.h"

class cBase;
class cRegistryKey;
class cView;
class cViewRegister;
class cViewWindow;

struct cViewMessage {
    enum Kind : int {
        kCreate, // the main window was made
        kDestroy, // the main window is going away
        kClose, // the user asks to close the main window
        kActivateApp, // the application gains or loses the activation
        kKeyDown,
        kButtonUp, // a mouse button was released
        kDeviceChange, // input or audio devices changed
        kOther,
    };
    enum Modifier : unsigned int {
        kMod_Ctrl = 1,
        kMod_Shift = 2,
        kMod_MenuKey = 4, // the context-menu key
    };
    enum Button : int {
        kButton_None,
        kButton_Left,
        kButton_Right,
        kButton_Middle,
    };

    Kind kind = kOther;
    unsigned int key = 0; // virtual-key code (kKeyDown): F1 is 112, F4 115
    unsigned int modifiers = 0; // Modifier bits of the keys held
    Button button = kButton_None; // kButtonUp
    bool activating = false; // kActivateApp: true when the application is being activated
};

struct cViewMenuItem {
    cStr text; // the view's name, then a tab and the key label when it has one
    bool checked = false; // the view is open
    cViewRegister* viewRegister = nullptr;
};

// Presents the menu of count items to the user (owner: the window it belongs to) and
// returns the index chosen, or -1 for none.
using cViewMenuChooser = int (*)(void* user, cViewWindow* owner, const cViewMenuItem* items, int count);

class cViewMgr {
public:
    static constexpr int kMaxMenuItems = 1024;

    // The main window's message handler. True when the message was handled here; false
    // when it goes on to the window's default handling (kCreate always goes on).
    static bool MsgProc(cViewWindow* window, const cViewMessage& message);

    // Chooses the register by name when one is given, else by the type of object; with
    // neither, or no register found, nothing happens. Takes the register's open view or
    // creates one, focuses its window and shows the object in it.
    static void Show(const char* name, cBase* object, void* data, int flags);
    // Refreshes the open view of that name, if any.
    static void Update(const char* name);
    // Destroys closed views and refreshes the others whose period has come round
    // (forceAll: all of them). Unless a flag is set, advances the frame counters first.
    // skipAll only destroys closed views.
    static void Update(bool forceAll, bool skipAll);
    // Draws the view whose window is the active window, if any.
    static void Draw(const void* drawInfo);
    // The open view of that name (ignoring ASCII case), or null.
    static cView* FindActive(const char* name);
    static void RedrawAll();
    // Builds the view menu, sorted by hot key (views without one last), lets the chooser
    // pick an item, and closes the chosen view when it is open, else opens it.
    static void ShowContextMenu(cViewWindow* owner);
    static void SetMenuChooser(cViewMenuChooser chooser, void* user);

    // The main window as recorded on kCreate; null before and after kDestroy.
    static cViewWindow* GetAppWindow() { return s_pAppWindow; }

private:
    friend class cView;

    static cView* FindActive(const cViewRegister* owner);
    static cView* GetActive();
    static int CountActive();
    // The view after view in the ring, or null when the ring comes round to its first.
    static cView* NextActive(const cView* view);
    // The register's open view, or a new one; focused and showing the object.
    static void ShowView(cViewRegister* owner, cBase* object, void* data, int flags);
    static void CloseAllActive();
    static void BringToTopAllActive();
    static void ReadSettings();
    static void WriteSettings();
    static void RestoreAppWindow(cRegistryKey& key);

    static cView* s_pFirstActiveView;
    static cViewWindow* s_pAppWindow;
    static cViewMenuChooser s_menuChooser;
    static void* s_pMenuChooserUser;
};

// The same as cViewMgr::Show.
void cViewShow(const char* name, cBase* object, void* data, int flags);
// cViewMgr::Update(force, false).
void cViewUpdate(bool force);
// The same as cViewMgr::Draw.
void cViewDraw(const void* drawInfo);
