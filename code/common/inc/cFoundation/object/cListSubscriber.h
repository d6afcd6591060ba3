#pragma once

// cListSubscriber: the scrolling selection over a list that someone else owns (languages,
// profiles, save games): the number of items, the selected one and the first of the visible
// window. The owner keeps a ring of attached subscribers (LinkInto, UnlinkFrom) and tells
// them of every addition, removal and clearing through NotifyAdd, NotifyRemove and
// NotifyClear. Derived classes say how they attach to their list and map items to indices.
// One thread at a time: the list owner's.

#include "cFoundation/container/cRing.h"
#include "cFoundation/object/cReflected.h"

class cListSubscriber : public cReflected<cListSubscriber, cBase> {
public:
    static constexpr cTypeInfo kTypeInfo {
        .name = "cListSubscriber", .friendlyName = "List Subscriber", .id = 391, .isAbstract = true};
    static constexpr unsigned int kVersion = 1; // of the stored block

    // Not linked, not attached, nothing selected, no items.
    explicit cListSubscriber(cBase* owner) : cReflected(owner) {}
    ~cListSubscriber() override = default;
    // Takes source's selection, window and item count; the ring links and the attached mark
    // stay this subscriber's own.
    cListSubscriber& operator=(const cListSubscriber& source);

    // out holds the type's friendly name.
    void GetName(char* out) const override;

    virtual bool IsModifiable() const { return false; }
    // Marks the subscriber attached; derived classes also join their list's ring.
    virtual void Attach() { m_bAttached = true; }
    // When attached: nothing selected, no items, not attached. Derived classes also leave
    // their list's ring.
    virtual void Detach();
    // The index of item in the list, negative when it is not there.
    virtual int GetIndex(void* item) const = 0;
    // The item at index, opaque to the subscriber.
    virtual void* GetItem(int index) const = 0;
    // One item more; the first one becomes selected and first visible.
    virtual void OnAdded(void* item);
    // One item fewer, the window and selection kept on the same items where they can be.
    // Called before the owner forgets item, so GetIndex still finds it.
    virtual void OnRemoved(void* item);
    // No items, nothing selected.
    virtual void OnCleared();

    bool IsAttached() const { return m_bAttached; }
    int GetSelected() const { return m_nSelected; } // -1 for none
    int GetFirstVisible() const { return m_nTop; } // -1 for none
    int GetNumItems() const { return m_nItemCount; }
    int GetNumVisible() const { return m_nNumVisible; }
    void SetNumVisible(int count) { m_nNumVisible = count; }
    // Selects index clamped to the items and scrolls the window just enough to show it.
    void Select(int index);

    // The ring of a list's subscribers, held by the list owner as its first subscriber.
    // LinkInto joins the ring's end (just before head), or starts it; UnlinkFrom leaves it,
    // handing head on to the next subscriber or emptying the ring. Nothing when the
    // subscriber is already linked, or not linked.
    void LinkInto(cListSubscriber*& head);
    void UnlinkFrom(cListSubscriber*& head);
    bool IsLinked() const { return m_pNext != nullptr; }
    cListSubscriber* GetPrev() const { return m_pPrev; }
    cListSubscriber* GetNext() const { return m_pNext; }

    // Tell every subscriber of the ring at head, each once; nothing for an empty ring.
    static void NotifyAdd(cListSubscriber*& head, void* item);
    static void NotifyRemove(cListSubscriber*& head, void* item);
    static void NotifyClear(cListSubscriber*& head);

private:
    // Calls notify on every subscriber from head along the ring; reads each successor
    // before the call, so a subscriber may leave the ring while it is told.
    template <class F>
    static void ForEach(cListSubscriber* head, F notify);

    cListSubscriber* m_pPrev = nullptr;
    cListSubscriber* m_pNext = nullptr;
    bool m_bAttached = false;
    int m_nSelected = -1; // -1 when nothing is selected
    int m_nTop = -1; // first visible item, -1 when none
    int m_nItemCount = 0;
    int m_nNumVisible = 0; // items the window shows

    using Ring = cRing<cListSubscriber, cRingFields<&cListSubscriber::m_pNext, &cListSubscriber::m_pPrev>>;
};

extern template class cReflected<cListSubscriber, cBase>;
