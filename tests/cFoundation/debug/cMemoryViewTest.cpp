/*
 * Checks the table the memory view shows for the program's memory pools. Stub allocators report a
 * fixed budget and used size, a cMemPool over each one makes it known to the view, and an update
 * has to run before the rows are read. The figures are compared as the text on display. Other
 * pools of the process may be listed as well, so rows are found by name and not by a fixed index.
 */
#include "cFoundation/debug/cMemoryView.h"

#include "debug/ViewTestSupport.h"

#include "cFoundation/memory/cMemAllocator.h"
#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/text/cString.h"

#include <cstdlib>
#include <string>

namespace {

// An allocator whose used size the test sets; it hands out nothing.
class tFixedUsage : public cMemAllocator {
public:
    tFixedUsage(unsigned int budget, unsigned int used) : cMemAllocator("tFixedUsage", kFlag_Quiet), m_used(used)
    {
        // With a budget of zero no pool memory is requested, which gives the row with nothing to
        // divide by.
        if (budget != 0) {
            AllocPoolMemory(budget, nullptr);
        }
    }
    ~tFixedUsage() override { FreePoolMemory(); }

    unsigned int GetUsedSize() const override { return m_used; }
    void* Malloc(unsigned int, int, const char*, int) override { return nullptr; }
    void Free(void*) override {}

private:
    float GetSizeScale() const override { return float(kSizeScale); }
    unsigned int m_used;
};

struct Expected {
    const char* name;
    const char* percent;
    const char* used;
    const char* alloc;
    const char* avail;
};

void ExpectRow(const cMemoryViewRow& row, const Expected& expected)
{
    EXPECT_STREQ(row.name, expected.name);
    EXPECT_STREQ(row.percentUsed, expected.percent) << expected.name;
    EXPECT_STREQ(row.usedBytes, expected.used) << expected.name;
    EXPECT_STREQ(row.allocBytes, expected.alloc) << expected.name;
    EXPECT_STREQ(row.availBytes, expected.avail) << expected.name;
}

// Gives the index of the first row with that name, or -1, which a caller must rule out before
// using it as an index.
int FindRow(const cMemoryView& view, const char* name)
{
    for (int i = 0; i < view.GetRowCount(); ++i) {
        if (std::string(view.GetRow(i).name) == name) {
            return i;
        }
    }
    return -1;
}

using cMemoryViewTest = tViewTest;

} // namespace

TEST_F(cMemoryViewTest, ListsEachEnabledPoolInRingOrderAndATotal)
{
    tFixedUsage third(1000, 290); // 29 %, exactly, not 28.999...
    tFixedUsage over(400, 500); // the budget is overdrawn
    tFixedUsage empty(0, 0);
    tFixedUsage off(1000, 10);
    // Declared after the allocators, so the pools are destroyed before the allocators they point
    // to.
    cMemPool thirdPool(&third, "Third");
    cMemPool overPool(&over, "Over");
    cMemPool emptyPool(&empty, "Empty");
    cMemPool offPool(&off, "Off");
    off.Enable(false);

    CreateMainWindow();
    auto* const view = Open<cMemoryView>("memory");
    ASSERT_NE(view, nullptr);
    EXPECT_STREQ(view->GetWindow()->GetTitle(), "Memory");
    cViewMgr::Update("Memory");

    const int first = FindRow(*view, "Third");
    ASSERT_GE(first, 0);
    ExpectRow(view->GetRow(first), {"Third", "29%", "290", "1000", "710"});
    // 500 * 100 / 400 is 125 and 400 - 500 is -100: neither figure is clamped.
    ExpectRow(view->GetRow(first + 1), {"Over", "125%", "500", "400", "-100"});
    ExpectRow(view->GetRow(first + 2), {"Empty", "0%", "0", "0", "0"});
    EXPECT_EQ(FindRow(*view, "Off"), -1);

    // The total sums every listed row.
    const int total = view->GetRowCount() - 1;
    // FindRow returns the first match, so this also shows that no earlier row is called Total.
    EXPECT_EQ(FindRow(*view, "Total"), total);
    long long used = 0;
    long long alloc = 0;
    for (int i = 0; i < total; ++i) {
        used += std::atoll(view->GetRow(i).usedBytes);
        alloc += std::atoll(view->GetRow(i).allocBytes);
    }
    const cMemoryViewRow& sum = view->GetRow(total);
    EXPECT_EQ(std::atoll(sum.usedBytes), used);
    EXPECT_EQ(std::atoll(sum.allocBytes), alloc);
    EXPECT_EQ(std::atoll(sum.availBytes), alloc - used);
    // Integer division drops the fraction, and the test for zero keeps an empty total at 0%.
    EXPECT_EQ(std::string(sum.percentUsed), std::to_string(alloc != 0 ? used * 100 / alloc : 0) + "%");
}

TEST_F(cMemoryViewTest, ARefreshDropsTheRowsOfPoolsThatAreGone)
{
    tFixedUsage usage(1000, 100);
    auto* const view = Open<cMemoryView>("Memory");
    ASSERT_NE(view, nullptr);
    int withPool = 0;
    {
        cMemPool pool(&usage, "Passing");
        // Forced, because the memory view is not due on every frame.
        cViewMgr::Update(true, false);
        withPool = view->GetRowCount();
        EXPECT_GE(FindRow(*view, "Passing"), 0);
    }
    cViewMgr::Update(true, false);
    // Exactly one row goes; the other pools and the total stay.
    EXPECT_EQ(view->GetRowCount(), withPool - 1);
    EXPECT_EQ(FindRow(*view, "Passing"), -1);
    EXPECT_STREQ(view->GetRow(view->GetRowCount() - 1).name, "Total");
}
