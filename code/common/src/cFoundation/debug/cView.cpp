/*
 * Keeps the state of debug view windows and the common life of the views that use them. A view
 * links itself into cViewMgr's ring when constructed and unlinks when destroyed, while Read and
 * Write carry its window's rectangle from and to a registry key named after its register. Closing
 * takes two steps: Close saves the view as hidden and marks it, and cViewMgr::Update deletes it
 * later.
 */
#include "cFoundation/debug/cView.h"

#include "cFoundation/platform/cRegistryKey.h"
#include "cFoundation/text/cString.h"
#include "cFoundation/debug/cViewMgr.h"

constinit cViewWindow* cViewWindow::s_pFocus = nullptr;
constinit unsigned int cViewWindow::s_topOrder = 0;

void cViewWindow::Open(cViewWindow* parent, const char* title, const cViewRect& rect)
{
    Destroy();
    m_pParent = parent;
    m_rect = rect;
    SetTitle(title);
    m_visible = false;
    m_exists = true;
}

void cViewWindow::Destroy()
{
    // A destroyed window must not stay the focus, since cViewMgr::GetActive matches views against
    // that pointer.
    if (s_pFocus == this) {
        s_pFocus = nullptr;
    }
    m_exists = false;
    m_visible = false;
    m_pParent = nullptr;
}

void cViewWindow::Move(int left, int top)
{
    // Keeps the size: a 100 by 50 window moved to (10, 20) becomes {10, 20, 110, 70}.
    m_rect = {left, top, left + m_rect.GetWidth(), top + m_rect.GetHeight()};
}

void cViewWindow::SetFocus()
{
    if (m_exists) {
        s_pFocus = this;
    }
}

namespace {

cStr KeyPathOf(const cViewRegister* owner)
{
    return cStr("Views\\%s", owner->GetName() != nullptr ? owner->GetName() : "");
}

} // namespace

cView::cView(cViewRegister* owner) : m_pOwner(owner)
{
    Ring::Append(cViewMgr::s_pFirstActiveView, this);
}

cView::~cView()
{
    Ring::Remove(cViewMgr::s_pFirstActiveView, this);
}

void cView::OnRead(cRegistryKey&) { }

void cView::OnWrite(cRegistryKey&) const { }

void cView::DeleteThis()
{
    if (cViewWindow* const window = GetWindow()) {
        window->Destroy();
    }
    // Needs a view made with new; the destructor takes it out of the ring, so callers must fetch
    // its neighbour first.
    delete this;
}

void cView::Close()
{
    Write(false);
    m_closed = true;
}

void cView::Read()
{
    cRegistryKey key(KeyPathOf(m_pOwner));
    cStr name;
    if (!key.Read("Name", name.Get(), cStr::kSize) || cStrCompare(name, m_pOwner->GetName(), true) != 0) {
        return;
    }
    cViewRect rect;
    // All four edges must be read, so a partly saved rectangle is not applied; OnRead still runs.
    const bool placed = key.Read("Left", rect.left) && key.Read("Top", rect.top) && key.Read("Right", rect.right)
        && key.Read("Bottom", rect.bottom);
    cViewWindow* const window = GetWindow();
    if (placed && window != nullptr) {
        window->SetRect(rect);
    }
    OnRead(key);
}

void cView::Write(bool visible)
{
    cRegistryKey key(KeyPathOf(m_pOwner));
    key.Write("Name", m_pOwner->GetName() != nullptr ? m_pOwner->GetName() : "");
    if (const cViewWindow* const window = GetWindow()) {
        const cViewRect& rect = window->GetRect();
        key.Write("Left", rect.left);
        key.Write("Top", rect.top);
        key.Write("Right", rect.right);
        key.Write("Bottom", rect.bottom);
    }
    key.Write("Visible", visible);
    OnWrite(key);
}
