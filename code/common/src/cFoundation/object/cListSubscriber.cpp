/*
 * Keeps a selection, a scroll window and an item count in step with a list. Subscribers sit in a
 * ring, and the Notify functions walk it through ForEach so that each one hears about an added,
 * removed or cleared item. Select then fits the window round the selection. An empty list is
 * marked by -1 in both the selected and the top index.
 */
#include "cFoundation/object/cListSubscriber.h"

#include "cFoundation/text/cName.h"
#include "cFoundation/text/cString.h"

#include <algorithm>

template class cReflected<cListSubscriber, cBase>;

void cListSubscriber::GetName(char* out) const
{
    if (out != nullptr) {
        cStrCopy(out, GetType()->GetFriendlyName(), cName::kTextSize);
    }
}

void cListSubscriber::Detach()
{
    if (!m_bAttached) {
        return;
    }
    m_nSelected = -1;
    m_nTop = -1;
    m_nItemCount = 0;
    m_bAttached = false;
}

void cListSubscriber::OnAdded(void* /*item*/)
{
    ++m_nItemCount;
    if (m_nSelected == -1) {
        m_nSelected = 0;
        m_nTop = 0;
    }
}

void cListSubscriber::OnRemoved(void* item)
{
    if (m_nItemCount <= 0) {
        return;
    }
    const int index = GetIndex(item);
    if (index < m_nTop) {
        --m_nTop;
    }
    --m_nItemCount;
    // The count drops before this call because Select clamps against it. With 3 items and index 2
    // selected, removing that item calls Select(2) with 2 left, so the selection ends on 1.
    Select(index < m_nSelected ? m_nSelected - 1 : m_nSelected);
}

void cListSubscriber::OnCleared()
{
    m_nSelected = -1;
    m_nTop = -1;
    m_nItemCount = 0;
}

void cListSubscriber::Select(int index)
{
    if (m_nItemCount <= 0) {
        m_nSelected = -1;
        m_nTop = -1;
        return;
    }
    const int selected = std::clamp(index, 0, m_nItemCount - 1);
    m_nSelected = selected;
    if (selected < m_nTop) {
        m_nTop = selected;
        return;
    }
    // Puts the selection on the last visible row: with 5 rows, selecting index 7 from top 0 gives
    // 7 - 5 + 1 = 3.
    const int topShowingSelectionLast = std::max(selected - m_nNumVisible + 1, 0);
    if (selected >= m_nTop + m_nNumVisible) {
        m_nTop = topShowingSelectionLast;
        return;
    }
    // Pulls the window back when removals leave blank rows below the items. With 6 items, 5 rows
    // and top 3, selecting index 5 moves the top to 1.
    const bool windowPastEnd = m_nItemCount - m_nTop < m_nNumVisible;
    if (windowPastEnd && selected - m_nNumVisible < m_nTop) {
        m_nTop = topShowingSelectionLast;
    }
}

cListSubscriber& cListSubscriber::operator=(const cListSubscriber& source)
{
    // The ring links and m_bAttached are not taken over, so assignment leaves this subscriber's
    // place in a ring as it was.
    m_nSelected = source.m_nSelected;
    m_nTop = source.m_nTop;
    m_nItemCount = source.m_nItemCount;
    m_nNumVisible = source.m_nNumVisible;
    return *this;
}

void cListSubscriber::LinkInto(cListSubscriber*& head)
{
    Ring::Append(head, this);
}

void cListSubscriber::UnlinkFrom(cListSubscriber*& head)
{
    Ring::Remove(head, this);
}

template <class F>
void cListSubscriber::ForEach(cListSubscriber* head, F notify)
{
    for (cListSubscriber* subscriber = head; subscriber != nullptr;) {
        // Read before the call, so the walk does not need this subscriber's link once it has been
        // notified.
        cListSubscriber* const next = subscriber->m_pNext;
        notify(*subscriber);
        if (next == head || next == subscriber) {
            return;
        }
        subscriber = next;
    }
}

void cListSubscriber::NotifyAdd(cListSubscriber*& head, void* item)
{
    ForEach(head, [item](cListSubscriber& s) { s.OnAdded(item); });
}

void cListSubscriber::NotifyRemove(cListSubscriber*& head, void* item)
{
    ForEach(head, [item](cListSubscriber& s) { s.OnRemoved(item); });
}

void cListSubscriber::NotifyClear(cListSubscriber*& head)
{
    ForEach(head, [](cListSubscriber& s) { s.OnCleared(); });
}
