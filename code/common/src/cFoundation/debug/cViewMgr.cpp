/*
 * Runs the open debug views: it turns window messages into showing, closing and saving them,
 * updates them and draws the focused one. Open views sit in a circular ring headed by
 * s_pFirstActiveView, which they join and leave in their own constructor and destructor.
 * ReadSettings reopens the views saved as visible when the main window is created, and
 * WriteSettings records them when it closes. A view closed from the menu stays in the ring until
 * the next Update pass over it.
 */
#include "cFoundation/debug/cViewMgr.h"

#include "cFoundation/system/cApp.h"
#include "cFoundation/container/cArray.h"
#include "cFoundation/object/cBase.h"
#include "cFoundation/system/cCommandLine.h"
#include "cFoundation/platform/cRegistryKey.h"
#include "cFoundation/text/cString.h"
#include "cFoundation/debug/cView.h"
#include "cFoundation/debug/cViewRegister.h"

#include <algorithm>
#include <cstdint>

constinit cView* cViewMgr::s_pFirstActiveView = nullptr;
constinit cViewWindow* cViewMgr::s_pAppWindow = nullptr;
constinit cViewMenuChooser cViewMgr::s_menuChooser = nullptr;
constinit void* cViewMgr::s_pMenuChooserUser = nullptr;

namespace {

constexpr const char* kAppWindowName = "AppWindow";

bool HoldsCtrlShift(const cViewMessage& message)
{
    const unsigned int both = cViewMessage::kMod_Ctrl | cViewMessage::kMod_Shift;
    return (message.modifiers & both) == both;
}

// Views without a hot key (0) sort after all others.
uint64_t MenuRank(const cViewRegister* reg)
{
    return reg->GetKey() != 0 ? reg->GetKey() : UINT64_MAX;
}

} // namespace

bool cViewMgr::MsgProc(cViewWindow* window, const cViewMessage& message)
{
    switch (message.kind) {
    case cViewMessage::kCreate:
        // Set before ReadSettings, which moves this window and places reopened views below it.
        s_pAppWindow = window;
        ReadSettings();
        return false;
    case cViewMessage::kDestroy:
        if (s_pAppWindow == window) {
            s_pAppWindow = nullptr;
        }
        return true;
    case cViewMessage::kClose:
        // Saving comes first because it walks the ring that CloseAllActive empties. CloseAllActive
        // deletes without calling Close, so the views just written as visible stay so and reopen
        // at the next start.
        WriteSettings();
        CloseAllActive();
        cQuitApp();
        return true;
    case cViewMessage::kActivateApp:
        if (message.activating) {
            BringToTopAllActive();
            if (s_pAppWindow != nullptr) {
                // Raised after the views, so that the main window ends above them.
                s_pAppWindow->BringToTop();
            }
        }
        return true;
    case cViewMessage::kKeyDown:
        // Key 0 marks a register without a hot key, so looking it up would open the first such
        // view.
        if (HoldsCtrlShift(message) && message.key != 0) {
            if (cViewRegister* const owner = cViewRegister::FindByKey(message.key)) {
                ShowView(owner, nullptr, nullptr, 0);
            }
        }
        if ((message.modifiers & cViewMessage::kMod_MenuKey) != 0) {
            ShowContextMenu(s_pAppWindow);
        }
        return true;
    case cViewMessage::kButtonUp:
        if (message.button == cViewMessage::kButton_Right && HoldsCtrlShift(message)) {
            ShowContextMenu(s_pAppWindow);
        }
        return true;
    case cViewMessage::kDeviceChange:
        cNotifyDeviceChange();
        return true;
    case cViewMessage::kOther:
        break;
    }
    return false;
}

void cViewMgr::Show(const char* name, cBase* object, void* data, int flags)
{
    cViewRegister* owner = nullptr;
    // A given name decides alone: if it is not registered, nothing is shown, even when object has
    // a matching view.
    if (name != nullptr) {
        owner = cViewRegister::FindByName(name);
    } else if (object != nullptr) {
        owner = cViewRegister::FindByType(object->GetType());
    }
    if (owner != nullptr) {
        ShowView(owner, object, data, flags);
    }
}

void cViewMgr::ShowView(cViewRegister* owner, cBase* object, void* data, int flags)
{
    cView* view = FindActive(owner);
    if (view == nullptr) {
        view = owner->Create();
    }
    if (view == nullptr) {
        return;
    }
    if (cViewWindow* const window = view->GetWindow()) {
        window->SetFocus();
    }
    view->Show(object, data, flags);
}

void cViewMgr::Update(const char* name)
{
    if (cView* const view = FindActive(name)) {
        view->Update();
    }
}

void cViewMgr::Update(bool forceAll, bool skipAll)
{
    if (s_pFirstActiveView == nullptr) {
        return;
    }
    // Just an ordinary update with a view open advances the frame counters; forced and skipping
    // ones leave the views' rhythm as it was.
    if (!forceAll && !skipAll) {
        cViewRegister::Update();
    }
    // Each view open now is visited once, however the ring changes behind the walk.
    cView* view = s_pFirstActiveView;
    // NextActive would not do here, as it compares with the head, which changes when the first
    // view is deleted. For a ring A, B, C with A closed, next is B before A goes, and the count of
    // 3 still ends the walk after C.
    for (int left = CountActive(); left > 0 && view != nullptr; --left) {
        cView* const next = view->m_pNext != view ? view->m_pNext : nullptr; // before it may go
        if (view->m_closed) {
            // Closed views are deleted even when skipAll holds back the updates.
            view->DeleteThis();
        } else if (!skipAll && (forceAll || view->GetOwner()->GetFrameCounter() == 0)) {
            view->Update();
        }
        view = next;
    }
}

void cViewMgr::Draw(const void* drawInfo)
{
    if (cView* const view = GetActive()) {
        view->Draw(drawInfo);
    }
}

cView* cViewMgr::FindActive(const char* name)
{
    return FindActive(cViewRegister::FindByName(name));
}

cView* cViewMgr::NextActive(const cView* view)
{
    // The last view links back to the head, and a lone view to itself; both give null and end the
    // walk.
    return view->m_pNext != s_pFirstActiveView ? view->m_pNext : nullptr;
}

cView* cViewMgr::FindActive(const cViewRegister* owner)
{
    for (cView* view = s_pFirstActiveView; view != nullptr && owner != nullptr; view = NextActive(view)) {
        if (view->GetOwner() == owner) {
            return view;
        }
    }
    return nullptr;
}

int cViewMgr::CountActive()
{
    int count = 0;
    for (const cView* view = s_pFirstActiveView; view != nullptr; view = NextActive(view)) {
        ++count;
    }
    return count;
}

cView* cViewMgr::GetActive()
{
    const cViewWindow* const focus = cViewWindow::GetFocus();
    // Without the focus test, a view that has no window would match a null focus.
    for (cView* view = s_pFirstActiveView; view != nullptr && focus != nullptr; view = NextActive(view)) {
        if (view->GetWindow() == focus) {
            return view;
        }
    }
    return nullptr;
}

void cViewMgr::RedrawAll()
{
    for (cView* view = s_pFirstActiveView; view != nullptr; view = NextActive(view)) {
        view->Redraw();
    }
}

void cViewMgr::CloseAllActive()
{
    // The destructor run by DeleteThis moves the head on, so it is read afresh on each pass.
    while (s_pFirstActiveView != nullptr) {
        s_pFirstActiveView->DeleteThis();
    }
}

void cViewMgr::BringToTopAllActive()
{
    for (cView* view = s_pFirstActiveView; view != nullptr; view = NextActive(view)) {
        if (cViewWindow* const window = view->GetWindow()) {
            window->BringToTop();
        }
    }
}

void cViewMgr::SetMenuChooser(cViewMenuChooser chooser, void* user)
{
    s_menuChooser = chooser;
    s_pMenuChooserUser = user;
}

void cViewMgr::ShowContextMenu(cViewWindow* owner)
{
    cViewRegister* registers[kMaxMenuItems];
    int count = 0;
    // Registers past kMaxMenuItems are dropped before sorting, so the cut goes by ring order and
    // not by hot key.
    for (cViewRegister* reg = cViewRegister::GetFirst(); reg != nullptr && count < kMaxMenuItems;
         reg = reg->GetNext()) {
        registers[count++] = reg;
    }
    // Stable, so registers of equal rank keep their ring order; keys 0, 66, 65 come out as 65, 66,
    // 0.
    std::stable_sort(registers, registers + count,
        [](const cViewRegister* a, const cViewRegister* b) { return MenuRank(a) < MenuRank(b); });
    if (count == 0) {
        return;
    }

    cArray<cViewMenuItem> items;
    items.SetSize(count, cViewMenuItem());
    if (items.GetSize() != count) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        cViewRegister* const reg = registers[i];
        const char* const label = reg->GetKeyName();
        // The temporary cStr lives until the whole call ends, so the pointer taken from it is
        // valid while Set formats.
        items[i].text.Set("%s%s", reg->GetName() != nullptr ? reg->GetName() : "",
            label != nullptr ? cStr("\t%s", label).Get() : "");
        items[i].checked = FindActive(reg) != nullptr;
        items[i].viewRegister = reg;
    }

    // Without a chooser the result is -1, which leaves by the same range test as any index outside
    // the list.
    const int chosen = s_menuChooser != nullptr ? s_menuChooser(s_pMenuChooserUser, owner, &items[0], count) : -1;
    if (chosen < 0 || chosen >= count) {
        return;
    }
    // Choosing an entry toggles it: an open view is closed, another is opened.
    if (cView* const open = FindActive(items[chosen].viewRegister)) {
        open->Close();
    } else {
        ShowView(items[chosen].viewRegister, nullptr, nullptr, 0);
    }
}

void cViewMgr::ReadSettings()
{
    cRegistryKey views("Views");
    if (HKEY(views) == nullptr) {
        return;
    }
    char subKey[256];
    for (int index = 0;; ++index) {
        const cRegistryKey::EnumResult found = views.EnumKey(index, subKey, sizeof(subKey));
        if (found == cRegistryKey::EnumResult::End) {
            break;
        }
        if (found != cRegistryKey::EnumResult::Found) {
            continue; // no view has a name that long
        }
        cRegistryKey key(cStr("Views\\%s", subKey));
        cStr name;
        key.Read("Name", name.Get(), cStr::kSize);
        if (cViewRegister* const owner = cViewRegister::FindByName(name)) {
            bool visible = false;
            key.Read("Visible", visible);
            if (visible) {
                // For a view with a window, Create has already restored the saved rectangle
                // through cView::Read.
                if (cView* const view = owner->Create()) {
                    view->Show(nullptr, nullptr, 0);
                }
            }
        } else if (cStrCompare(name, kAppWindowName, false) == 0) {
            RestoreAppWindow(key);
        }
    }
}

void cViewMgr::RestoreAppWindow(cRegistryKey& key)
{
    cViewRect rect;
    // All four edges are required though only left and top are used, so without them the command
    // line values have no effect either.
    if (!(key.Read("Left", rect.left) && key.Read("Top", rect.top) && key.Read("Right", rect.right)
            && key.Read("Bottom", rect.bottom))) {
        return;
    }
    cStr option;
    // The command line wins over the saved position: a left value of 0 with a saved left of 300
    // moves the window to 0.
    if (cGetCommandLineValue("left", &option)) {
        rect.left = cAtoI(option);
    }
    if (cGetCommandLineValue("top", &option)) {
        rect.top = cAtoI(option);
    }
    if (s_pAppWindow != nullptr) {
        // Move keeps the current size; the saved one is not applied.
        s_pAppWindow->Move(rect.left, rect.top);
    }
}

void cViewMgr::WriteSettings()
{
    cRegistryKey key(cStr("Views\\%s", kAppWindowName));
    key.Write("Name", kAppWindowName);
    if (s_pAppWindow != nullptr && s_pAppWindow->Exists()) {
        const cViewRect& rect = s_pAppWindow->GetRect();
        key.Write("Left", rect.left);
        key.Write("Top", rect.top);
        key.Write("Right", rect.right);
        key.Write("Bottom", rect.bottom);
    }
    for (cView* view = s_pFirstActiveView; view != nullptr; view = NextActive(view)) {
        // A closed view saved itself as hidden and waits to be destroyed.
        if (!view->m_closed) {
            view->Write(true);
        }
    }
}

void cViewShow(const char* name, cBase* object, void* data, int flags)
{
    cViewMgr::Show(name, object, data, flags);
}

void cViewUpdate(bool force)
{
    // Passes skipAll as false, so views that are due get updated besides closed ones being
    // deleted.
    cViewMgr::Update(force, false);
}

void cViewDraw(const void* drawInfo)
{
    cViewMgr::Draw(drawInfo);
}
