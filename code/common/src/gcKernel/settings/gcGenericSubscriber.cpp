/*
 * Presents a list of float values to the list code, which handles items as void pointers. With
 * storage, each item is the bit pattern of a float kept in m_values, and rows are found by
 * comparing values. Without storage, no values are held and an item is its row number plus one.
 * OnAdded and OnRemoved keep m_values in step with the base class's item count.
 */
#include "gcKernel/settings/gcGenericSubscriber.h"

#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cLog.h"

#include <algorithm>
#include <bit>

template class cReflected<gcGenericSubscriber, cListSubscriber>;

const cFields& gcGenericSubscriber::Fields()
{
    static const cFieldTable<2> s_fields("General", cBase::Properties(), {
        cField<&gcGenericSubscriber::m_nMaxItems>(),
        cProperty(cPropertyDesc::Accessors<&gcGenericSubscriber::SetMaxItems, &gcGenericSubscriber::GetMaxItems>(
            cPropertyKind_Int, "Max Items", "Maximum number of items in the list. Set to 0 for storage-less list.")
                       .Range(0, kMaxItems)),
    });
    return s_fields;
}

bool gcGenericSubscriber::OnRead(unsigned int /*version*/)
{
    // A stored count outside the range fails the read, while SetMaxItems clamps it.
    if (m_nMaxItems < 0 || m_nMaxItems > kMaxItems) {
        cLogError_("gcGenericSubscriber: [%d] items, outside 0 to %d.", m_nMaxItems, kMaxItems);
        return false;
    }
    m_values.SetSize(m_nMaxItems, 0.0f);
    return true;
}

void gcGenericSubscriber::SetMaxItems(int count)
{
    m_nMaxItems = std::clamp(count, 0, kMaxItems);
    m_values.SetSize(m_nMaxItems, 0.0f);
}

void* gcGenericSubscriber::ItemOf(float value)
{
    // Carries the float's bits, not its number: 1.0f becomes the item 0x3F800000. ValueOf reverses
    // this exactly.
    return reinterpret_cast<void*>(static_cast<uintptr_t>(std::bit_cast<uint32_t>(value)));
}

float gcGenericSubscriber::ValueOf(void* item)
{
    return std::bit_cast<float>(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(item)));
}

int gcGenericSubscriber::FindValue(float value, int rows) const
{
    // The first match wins, so equal values share one row. A NaN matches nothing and gives -1.
    for (int i = 0; i < std::min(rows, m_values.GetSize()); ++i) {
        if (m_values[i] == value) {
            return i;
        }
    }
    return -1;
}

int gcGenericSubscriber::GetIndex(void* item) const
{
    if (!HasStorage()) {
        // Undoes the offset of GetItem: item 1 is row 0, and null gives -1.
        return static_cast<int>(reinterpret_cast<uintptr_t>(item)) - 1;
    }
    return FindValue(ValueOf(item), GetNumItems());
}

void* gcGenericSubscriber::GetItem(int index) const
{
    if (!HasStorage()) {
        // The added one keeps row 0 from becoming a null item.
        return reinterpret_cast<void*>(static_cast<uintptr_t>(index) + 1);
    }
    return index >= 0 && index < m_values.GetSize() ? ItemOf(m_values[index]) : nullptr;
}

void gcGenericSubscriber::OnAdded(void* item)
{
    // Must come before the base call, so that a refused item is not counted there.
    if (HasStorage() && GetNumItems() >= m_values.GetSize()) {
        cLogWarn_("Could not add item to subscriber. Max items [%i]", m_values.GetSize());
        return;
    }
    cListSubscriber::OnAdded(item);
    if (HasStorage()) {
        m_values[GetNumItems() - 1] = ValueOf(item);
    }
}

void gcGenericSubscriber::OnRemoved(void* item)
{
    cListSubscriber::OnRemoved(item);
    if (!HasStorage()) {
        return;
    }
    // The search uses the count left by the base call. If that is 2 for {1, 2, 3} and 2 goes, row
    // 1 takes the 3. If the 3 goes, it is no longer found and nothing has to move.
    const int row = FindValue(ValueOf(item), GetNumItems());
    if (row < 0) {
        return;
    }
    for (int i = row; i + 1 < m_values.GetSize() && i < GetNumItems(); ++i) {
        m_values[i] = m_values[i + 1];
    }
}
