#include "cFoundation/cSet.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Ordered by line only, so two breakpoints on one line are one entry.
struct tBreakpoint {
    int line;
    int hits;
    bool operator<(const tBreakpoint& other) const { return line < other.line; }
};

} // namespace

TEST(cSetTest, KeepsOneValueEachInTheOrderOfItsLessThan)
{
    cSet<tBreakpoint> set;
    for (const tBreakpoint& b : {tBreakpoint {30, 0}, tBreakpoint {10, 1}, tBreakpoint {20, 2}, tBreakpoint {10, 3}}) {
        set.insert(b);
    }
    std::vector<int> lines;
    for (const tBreakpoint& b : set) {
        lines.push_back(b.line);
    }
    EXPECT_EQ(lines, (std::vector<int> {10, 20, 30}));
    EXPECT_EQ(set.find(tBreakpoint {10, 0})->hits, 1) << "the first insertion stays";
}
