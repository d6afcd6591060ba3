#pragma once

// cMemoryView: the "Memory" view (hot key F4, refreshed every 15th frame): one row per
// memory pool with an enabled allocator, in ring order, and a final "Total" row. Owns its
// window and rows. Main thread only; a refresh reads the pools under the pool-list lock.

#include "cFoundation/container/cArray.h"
#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/debug/cView.h"

// The texts of one row, as listed.
struct cMemoryViewRow {
    static constexpr int kNumberSize = 24; // a 64-bit number and its terminator

    char name[cMemPool::kNameSize] = {};
    char percentUsed[kNumberSize] = {}; // "%i%%" of used ÷ size × 100, truncated; 0 when size is 0
    char usedBytes[kNumberSize] = {};
    char allocBytes[kNumberSize] = {}; // the allocator's budget
    char availBytes[kNumberSize] = {}; // budget − used (below 0 when the budget is overdrawn)
};

class cMemoryView : public cView {
public:
    static constexpr const char* kTitle = "Memory Usage"; // until the register's name replaces it

    explicit cMemoryView(cViewRegister* owner) : cView(owner) {}

    cViewWindow* Create(cViewWindow* parent) override;
    cViewWindow* GetWindow() override;
    void Show(cBase*, void*, int) override {}
    void Update() override;
    void Draw(const void*) override {}
    void Redraw() override {}

    int GetRowCount() const { return m_rows.GetSize(); }
    const cMemoryViewRow& GetRow(int index) const { return m_rows[index]; }

    static cViewRegister s_register;

private:
    cViewWindow m_window;
    cArray<cMemoryViewRow> m_rows;
};
