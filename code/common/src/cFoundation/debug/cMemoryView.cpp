/*
 * Shows memory use as a table with one row for each enabled pool and a closing total. Update
 * rebuilds the rows while holding the pool lock: it counts the pools, sizes the table, then fills
 * it from the allocators' figures. The window is opened by Create and reported by GetWindow only
 * while it exists.
 */
#include "cFoundation/debug/cMemoryView.h"

#include "cFoundation/system/cLock.h"
#include "cFoundation/memory/cMemAllocator.h"
#include "cFoundation/text/cString.h"

#include <cstdint>

namespace {

constexpr cViewRect kMemoryViewRect {0, 0, 400, 240}; // pixels, before it is placed

cView* CreateMemoryView(cViewRegister* owner)
{
    return new cMemoryView(owner);
}

void FillRow(cMemoryViewRow& row, const char* name, uint64_t used, uint64_t size)
{
    // Whole percent, rounded down: 2 of 3 bytes gives 66. A size of zero gives 0 instead of
    // dividing by it.
    const long long percent = size != 0 ? static_cast<long long>(used * 100 / size) : 0;
    cStrCopy(row.name, name, sizeof(row.name));
    cStrFormat(row.percentUsed, "%lld%%", percent);
    cStrFormat(row.usedBytes, "%lld", static_cast<long long>(used));
    cStrFormat(row.allocBytes, "%lld", static_cast<long long>(size));
    cStrFormat(row.availBytes, "%lld", static_cast<long long>(size) - static_cast<long long>(used));
}

} // namespace

cViewRegister cMemoryView::s_register(CreateMemoryView, nullptr, "Memory", "F4", 115, 15, 0);

cViewWindow* cMemoryView::Create(cViewWindow* parent)
{
    m_window.Open(parent, kTitle, kMemoryViewRect);
    return &m_window;
}

cViewWindow* cMemoryView::GetWindow()
{
    return m_window.Exists() ? &m_window : nullptr;
}

void cMemoryView::Update()
{
    // Held over both passes, so the pools counted are the pools listed.
    const cAutoLock hold(cMemPool::GetLock());
    int count = 0;
    for (const cMemPool* pool = cMemPool::GetFirstMemPool(); pool != nullptr; pool = pool->GetNextMemPool()) {
        const cMemAllocator* const allocator = pool->GetAllocator();
        // This test must match the one in the second pass, or the rows would not fit the count.
        count += allocator != nullptr && allocator->IsEnabled() ? 1 : 0;
    }
    m_rows.SetSize(count + 1, cMemoryViewRow());
    if (m_rows.GetSize() != count + 1) {
        return;
    }

    int row = 0;
    uint64_t totalUsed = 0;
    uint64_t totalSize = 0;
    for (const cMemPool* pool = cMemPool::GetFirstMemPool(); pool != nullptr; pool = pool->GetNextMemPool()) {
        const cMemAllocator* const allocator = pool->GetAllocator();
        if (allocator == nullptr || !allocator->IsEnabled()) {
            continue;
        }
        const uint64_t used = allocator->GetUsedSize();
        const uint64_t size = allocator->GetSize();
        FillRow(m_rows[row++], pool->GetName(), used, size);
        totalUsed += used;
        totalSize += size;
    }
    // row now equals count, the extra slot. The percentage comes from the sums, not from
    // averaging: 50 of 100 and 0 of 300 give 12.
    FillRow(m_rows[row], "Total", totalUsed, totalSize);
}
