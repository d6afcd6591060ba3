#include "gcKernel/fire/gcSurfaceNodeGrid.h"

#include "support/DataFileTestSupport.h"

#include "cFoundation/memory/cDynamicMemPool.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

namespace {

struct tEntry : gcSurfaceNodeGrid::sLink {
    int id = 0;
};

class gcSurfaceNodeGridTest : public testing::Test {
protected:
    // The grid over the rectangle (0, 0) to (10, 4) of the plane z = 5 with cells of side
    // cell: 11 by 5 cells of 1 metre.
    bool BuildRectangle(float cell = 1.0f, int maxCells = 4096)
    {
        m_grid.Start(mVec3(1.0f, 0.0f, 0.0f), mVec3(0.0f, 1.0f, 0.0f));
        m_grid.Cover(mVec3(0.0f, 4.0f, 5.0f));
        m_grid.Cover(mVec3(10.0f, 0.0f, 5.0f));
        return m_grid.Build(cell, maxCells, &m_pool);
    }

    std::vector<int> IdsNear(const mVec3& point, float radius) const
    {
        std::vector<int> ids;
        m_grid.ForEachNear<tEntry>(point, radius, [&](tEntry* entry) { ids.push_back(entry->id); });
        return ids;
    }

    cDynamicMemPool m_pool {"gcSurfaceNodeGridTest", 64 * 1024, 0};
    gcSurfaceNodeGrid m_grid;
};

// Points are found by their offsets from the rectangle's low corner along the axes; off the
// rectangle they fall into the edge cells, and a point that is not a number into the first.
TEST_F(gcSurfaceNodeGridTest, CellLookupClampsIntoTheEdgeCells)
{
    ASSERT_TRUE(BuildRectangle());
    EXPECT_EQ(m_grid.GetCellCount(), 55);
    EXPECT_FLOAT_EQ(m_grid.GetCellSize(), 1.0f);
    const struct {
        mVec3 point;
        int cell;
    } cases[] = {
        {{0.0f, 0.0f, 0.0f}, 0},
        {{0.99f, 0.99f, -3.0f}, 0}, // the plane's normal plays no part
        {{1.0f, 0.0f, 5.0f}, 1},
        {{3.5f, 2.5f, 5.0f}, 3 + 2 * 11},
        {{10.0f, 4.0f, 5.0f}, 10 + 4 * 11}, // the high edge is the last cell's
        {{-7.0f, -1.0f, 5.0f}, 0},
        {{25.0f, 2.0f, 5.0f}, 10 + 2 * 11},
        {{4.0f, 99.0f, 5.0f}, 4 + 4 * 11},
        {{NAN, 1.0f, 5.0f}, 0}, // not a number along either axis
    };
    for (const auto& c : cases) {
        EXPECT_EQ(m_grid.CellOf(c.point), c.cell) << c.point.x << " " << c.point.y;
    }
}

// Cells grow by half until the rectangle takes no more than the cap; a rectangle of nothing,
// one that is not finite, or a pool without room gives no grid.
TEST_F(gcSurfaceNodeGridTest, BuildCapsTheCellsAndFailsWithoutAGrid)
{
    ASSERT_TRUE(BuildRectangle(1.0f, 20));
    EXPECT_FLOAT_EQ(m_grid.GetCellSize(), 2.25f); // 1.5 still takes more than 20
    EXPECT_EQ(m_grid.GetCellCount(), 10);
    m_grid.Start(mVec3(1.0f, 0.0f, 0.0f), mVec3(0.0f, 1.0f, 0.0f));
    m_grid.Cover(mVec3(0.0f, 0.0f, 0.0f));
    m_grid.Cover(mVec3(0.055f, 0.025f, 0.0f));
    ASSERT_TRUE(m_grid.Build(0.0f, 4096, &m_pool));
    EXPECT_FLOAT_EQ(m_grid.GetCellSize(), 0.01f);
    EXPECT_EQ(m_grid.GetCellCount(), 18);

    m_grid.Start(mVec3(1.0f, 0.0f, 0.0f), mVec3(0.0f, 1.0f, 0.0f));
    EXPECT_FALSE(m_grid.Build(1.0f, 4096, &m_pool));
    EXPECT_FALSE(m_grid.IsBuilt());
    m_grid.Cover(mVec3(0.0f, 0.0f, 0.0f));
    m_grid.Cover(mVec3(INFINITY, 0.0f, 0.0f));
    EXPECT_FALSE(m_grid.Build(1.0f, 4096, &m_pool));

    const LogCapture log;
    cDynamicMemPool small {"gcSurfaceNodeGridTest.small", 1024, 0};
    m_grid.Start(mVec3(1.0f, 0.0f, 0.0f), mVec3(0.0f, 1.0f, 0.0f));
    m_grid.Cover(mVec3(0.0f, 0.0f, 0.0f));
    m_grid.Cover(mVec3(100.0f, 100.0f, 0.0f));
    EXPECT_FALSE(m_grid.Build(1.0f, 4096, &small));
    EXPECT_FALSE(m_grid.IsBuilt());
    EXPECT_TRUE(log.Contains("gcSurfaceNodeGrid"));
}

// Entries of one cell are visited newest first; removing the head, the middle or the tail
// keeps the rest linked, and a second removal, or one of an entry in no cell, changes
// nothing. A query reaches the cells its radius touches along both axes, and no others.
TEST_F(gcSurfaceNodeGridTest, InsertionAndRemovalKeepEachCellsList)
{
    ASSERT_TRUE(BuildRectangle());
    tEntry entries[5];
    for (int i = 0; i < 5; ++i) {
        entries[i].id = i;
    }
    for (int i = 0; i < 4; ++i) {
        m_grid.Insert(&entries[i], mVec3(2.5f, 1.5f, 5.0f));
    }
    m_grid.Insert(&entries[4], mVec3(9.5f, 3.5f, 5.0f));
    EXPECT_EQ(entries[0].m_nCell, 2 + 11);
    EXPECT_EQ(IdsNear(mVec3(2.5f, 1.5f, 5.0f), 0.1f), (std::vector<int> {3, 2, 1, 0}));

    m_grid.Remove(&entries[2]);
    EXPECT_EQ(entries[2].m_nCell, -1);
    EXPECT_EQ(entries[2].m_pCellNext, nullptr);
    EXPECT_EQ(entries[2].m_pCellPrev, nullptr);
    EXPECT_EQ(IdsNear(mVec3(2.5f, 1.5f, 5.0f), 0.1f), (std::vector<int> {3, 1, 0}));
    m_grid.Remove(&entries[3]);
    m_grid.Remove(&entries[0]);
    m_grid.Remove(&entries[2]);
    EXPECT_EQ(IdsNear(mVec3(2.5f, 1.5f, 5.0f), 0.1f), (std::vector<int> {1}));

    tEntry stranger;
    m_grid.Remove(&stranger);
    EXPECT_EQ(IdsNear(mVec3(9.5f, 3.5f, 5.0f), 0.1f), (std::vector<int> {4}));
    EXPECT_EQ(IdsNear(mVec3(3.9f, 2.9f, 5.0f), 1.0f), (std::vector<int> {1}));
    EXPECT_TRUE(IdsNear(mVec3(4.1f, 2.5f, 5.0f), 1.0f).empty());
    EXPECT_EQ(IdsNear(mVec3(5.0f, 2.0f, 5.0f), 50.0f), (std::vector<int> {1, 4}));

    m_grid.Remove(&entries[1]);
    m_grid.Remove(&entries[4]);
    EXPECT_TRUE(IdsNear(mVec3(5.0f, 2.0f, 5.0f), 50.0f).empty());
}

// Without a grid nothing is indexed: the user walks its own entries.
TEST_F(gcSurfaceNodeGridTest, WithoutAGridInsertionLeavesTheEntryInNoCell)
{
    tEntry entry;
    m_grid.Insert(&entry, mVec3(1.0f, 1.0f, 0.0f));
    EXPECT_EQ(entry.m_nCell, -1);
    m_grid.Remove(&entry);
    EXPECT_EQ(m_grid.GetCellCount(), 0);
}

} // namespace
