/*
 * Lets a test drive the view manager without a user: it opens a view by name, sends window
 * messages by hand to cViewMgr::MsgProc, then reads the calls the probe recorded. The saved
 * settings, the registers and the manager are shared by all tests of the process, so the
 * constructor clears the settings before the main window opens. The destructor closes the views
 * first, then reports the main window destroyed, then drops the menu chooser.
 */
#pragma once

// Shared by the view tests: a probe view that records what the manager asks of it, and a
// fixture that starts every test with no saved views, no open views and a main window.

#include "cFoundation/platform/cRegistryKey.h"
#include "cFoundation/debug/cView.h"
#include "cFoundation/debug/cViewMgr.h"
#include "cFoundation/debug/cViewRegister.h"
#include "cFoundation/object/cNamed.h"

#include <gtest/gtest.h>

#include <vector>

// A type list for registers: views of named objects.
inline int ListsNamed(const cType** types)
{
    types[0] = cNamed::Type();
    return 1;
}

class tProbeView : public cView {
public:
    // Its window's size before it is placed: 320 × 100.
    static constexpr cViewRect kOwnRect {500, 600, 820, 700};

    struct Shown {
        cBase* object;
        void* data;
        int flags;
    };

    explicit tProbeView(cViewRegister* owner) : cView(owner) {}
    // Counted in a static because the view itself is gone by then. The fixture does not reset it,
    // so a test should compare against an earlier value.
    ~tProbeView() override { ++s_destroyed; }

    static cView* New(cViewRegister* owner) { return new tProbeView(owner); }

    cViewWindow* Create(cViewWindow* parent) override
    {
        window.Open(parent, "Probe", kOwnRect);
        // The window is a member, so the pointer handed out is valid only as long as the view
        // lives.
        return &window;
    }
    cViewWindow* GetWindow() override { return window.Exists() ? &window : nullptr; }
    void Show(cBase* object, void* data, int flags) override { shown.push_back({object, data, flags}); }
    void Update() override { ++updates; }
    void Draw(const void* drawInfo) override { drawn.push_back(drawInfo); }
    void Redraw() override { ++redraws; }
    void OnRead(cRegistryKey& key) override { key.Read("Zoom", zoom); }
    void OnWrite(cRegistryKey& key) const override { key.Write("Zoom", zoom); }

    cViewWindow window;
    std::vector<Shown> shown;
    std::vector<const void*> drawn;
    int updates = 0;
    int redraws = 0;
    int zoom = 0; // a setting of the view's own

    static inline int s_destroyed = 0;
};

class tViewTest : public testing::Test {
protected:
    static constexpr cViewRect kMainRect {100, 50, 740, 530}; // 640 × 480

    tViewTest()
    {
        cRegistryKey("").DeleteRecursive("Views");
        main.Open(nullptr, "Emberlake", kMainRect);
    }

    ~tViewTest() override
    {
        CloseEveryView();
        cViewMgr::MsgProc(&main, Message(cViewMessage::kDestroy));
        cViewMgr::SetMenuChooser(nullptr, nullptr);
    }

    static cViewMessage Message(cViewMessage::Kind kind)
    {
        cViewMessage message;
        message.kind = kind;
        return message;
    }
    static cViewMessage KeyDown(unsigned int key, unsigned int modifiers)
    {
        cViewMessage message = Message(cViewMessage::kKeyDown);
        message.key = key;
        message.modifiers = modifiers;
        return message;
    }
    static constexpr unsigned int kCtrlShift = cViewMessage::kMod_Ctrl | cViewMessage::kMod_Shift;

    void CreateMainWindow() { cViewMgr::MsgProc(&main, Message(cViewMessage::kCreate)); }

    static void CloseEveryView()
    {
        for (cViewRegister* reg = cViewRegister::GetFirst(); reg != nullptr; reg = reg->GetNext()) {
            // Asks again after each deletion, since one register may have several views open. The
            // loop ends only because DeleteThis takes the view off the active ones.
            while (cView* const view = cViewMgr::FindActive(reg->GetName())) {
                view->DeleteThis();
            }
        }
    }

    template <class View>
    static View* Open(const char* name)
    {
        cViewMgr::Show(name, nullptr, nullptr, 0);
        // The cast is unchecked: View must be the class that the register of this name creates.
        // The result is null if no view is open.
        return static_cast<View*>(cViewMgr::FindActive(name));
    }

    cViewWindow main;
};
