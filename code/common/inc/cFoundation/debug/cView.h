#pragma once

// cView: the base of an open development view. It belongs to its register, lives in the
// ring of open views from construction to destruction, and is destroyed by the next
// cViewMgr::Update once closed. Main thread only.
//
// cViewWindow: a view's window, or the main window, as the views see it: its normal
// placement in screen pixels, title, visibility, keyboard focus and stacking order. It is
// a model no window toolkit touches; whoever draws the views reads it.

#include "cFoundation/text/cStr.h"
#include "cFoundation/debug/cViewRegister.h"

class cBase;
class cRegistryKey;

struct cViewRect {
    int left = 0; // screen pixels
    int top = 0;
    int right = 0;
    int bottom = 0;

    int GetWidth() const { return right - left; }
    int GetHeight() const { return bottom - top; }
    bool operator==(const cViewRect&) const = default;
};

class cViewWindow {
public:
    cViewWindow() = default;
    ~cViewWindow() { Destroy(); }
    cViewWindow(const cViewWindow&) = delete;
    cViewWindow& operator=(const cViewWindow&) = delete;

    // Makes the window, hidden and unfocused, owned by parent (null: none). A window
    // that exists is destroyed first.
    void Open(cViewWindow* parent, const char* title, const cViewRect& rect);
    // Loses the focus with it; a window that does not exist is left alone.
    void Destroy();
    bool Exists() const { return m_exists; }

    cViewWindow* GetParent() const { return m_pParent; }
    const cViewRect& GetRect() const { return m_rect; }
    void SetRect(const cViewRect& rect) { m_rect = rect; }
    // Moves the window, keeping its size.
    void Move(int left, int top);
    const char* GetTitle() const { return m_sTitle; }
    void SetTitle(const char* title) { m_sTitle.Set("%s", title != nullptr ? title : ""); }
    bool IsVisible() const { return m_visible; }
    void SetVisible(bool visible) { m_visible = visible; }

    // One window at a time holds the keyboard focus; it is also the active window.
    void SetFocus();
    bool HasFocus() const { return s_pFocus == this; }
    static cViewWindow* GetFocus() { return s_pFocus; }

    // Puts the window above every other; a larger order is higher up.
    void BringToTop() { m_zOrder = ++s_topOrder; }
    unsigned int GetZOrder() const { return m_zOrder; }

private:
    cViewRect m_rect;
    cStr m_sTitle;
    cViewWindow* m_pParent = nullptr; // not owned
    unsigned int m_zOrder = 0;
    bool m_exists = false;
    bool m_visible = false;

    static cViewWindow* s_pFocus;
    static unsigned int s_topOrder;
};

// The virtual operations are declared in their slot order.
class cView {
public:
    virtual ~cView();
    // Makes the view's window, owned by parent; returns it (null when it cannot be made).
    virtual cViewWindow* Create(cViewWindow* parent) = 0;
    // The view's window; null when it does not exist.
    virtual cViewWindow* GetWindow() = 0;
    // Shows an object (or nothing, when both are null).
    virtual void Show(cBase* object, void* data, int flags) = 0;
    // Refreshes the contents.
    virtual void Update() = 0;
    // Draws into the game frame while the view's window is the active window.
    virtual void Draw(const void* drawInfo) = 0;
    virtual void Redraw() = 0;
    // The view's own settings in its key "Views\<name>".
    virtual void OnRead(cRegistryKey& key);
    virtual void OnWrite(cRegistryKey& key) const;
    // Destroys the window if it still exists, then deletes the view.
    virtual void DeleteThis();

    cView(const cView&) = delete;
    cView& operator=(const cView&) = delete;

    cViewRegister* GetOwner() const { return m_pOwner; }
    bool IsClosed() const { return m_closed; }
    // Saves the settings with "Visible" false; the next cViewMgr::Update destroys the view.
    void Close();

protected:
    // Joins the end of the ring of open views.
    explicit cView(cViewRegister* owner);

private:
    friend class cViewMgr;
    friend class cViewRegister;

    // The placement and settings saved under "Views\<name>", when its "Name" is the
    // register's name (ignoring case).
    void Read();
    void Write(bool visible);

    cViewRegister* m_pOwner;
    cView* m_pPrev = nullptr;
    cView* m_pNext = nullptr;
    bool m_closed = false;

    using Ring = cRing<cView, cRingFields<&cView::m_pNext, &cView::m_pPrev>>;
};
