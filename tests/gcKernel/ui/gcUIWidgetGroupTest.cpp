// Widget groups and cells: the cell value's rules, the rings of a cell, re-gridding, measuring
// and sharing out room, cell positions, automatic neighbours, what is passed down to the
// widgets inside, drawing into cell rectangles, and the stored block with its bad forms.

#include "gcKernel/ui/gcUIWidgetGroup.h"

#include "support/DataFileTestSupport.h"

#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/view/eCamera.h"
#include "eRuntime/view/eRect.h"

#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A widget of a fixed content size that records where it is drawn and when it goes.
class tGroupedWidget : public gcUIWidget {
public:
    // The counter may be null, and otherwise must outlive the widget, because the destructor
    // writes to it.
    tGroupedWidget(cBase* owner, float width, float height, int* deletions)
        : gcUIWidget(owner), m_content(width, height), m_pDeletions(deletions)
    {
    }
    ~tGroupedWidget() override
    {
        if (m_pDeletions != nullptr) {
            ++*m_pDeletions;
        }
    }

    // Keeps only the first rectangle, the one the widget is placed in, and draws nothing. The
    // number of entries is therefore also the number of draw calls that reached the widget.
    void Draw(const eCamera&, const eRect& rect, const eRect&, float, float, float, unsigned int) override
    {
        drawn.push_back(rect);
    }

    std::vector<eRect> drawn;

protected:
    // Adds to size, which may already hold something from the caller, but replaces content. The
    // flags are ignored, so the widget reports the same content however it is asked.
    void OnGetSize(mVec2* size, mVec2* content, unsigned int) const override
    {
        size->x += m_content.x;
        size->y += m_content.y;
        *content = m_content;
    }

private:
    mVec2 m_content;
    int* m_pDeletions;
};

// Owns the groups made by Group, but not the widgets put into them, which belong to their group. A
// test that takes a widget out of its cell has to delete it itself.
class gcUIWidgetGroupTest : public testing::Test {
protected:
    gcUIWidgetGroupTest() { eVideoPlatform::s_nBufferHeight = 720; }
    ~gcUIWidgetGroupTest() override
    {
        // Runs in the destructor body, while the pool and the deletion counter that the widgets
        // write to are still alive.
        for (auto it = m_groups.rbegin(); it != m_groups.rend(); ++it) {
            delete *it;
        }
        eVideoPlatform::s_nBufferHeight = m_savedHeight;
    }

    // Each group made here is deleted by the fixture. Nested groups are made with New directly
    // instead, since the outer group owns them and listing them here would delete them twice.
    // Group(0, 0) gives an empty grid for a read or a copy to fill.
    gcUIWidgetGroup* Group(int rows, int cols)
    {
        gcUIWidgetGroup* const group = gcUIWidgetGroup::New(&m_pool, nullptr);
        group->SetDimensions(rows, cols);
        m_groups.push_back(group);
        return group;
    }

    // A widget of that content placed last in cell of group.
    tGroupedWidget* Put(gcUIWidgetGroup* group, gcUICell cell, float width = 10.0f, float height = 10.0f)
    {
        // Created without an owner; inserting it into the cell makes the group its owner.
        tGroupedWidget* const widget =
            new (&m_pool, __FILE__, __LINE__) tGroupedWidget(nullptr, width, height, &m_deletions);
        group->InsertInDrawOrder(cell, widget, nullptr);
        return widget;
    }

    static std::vector<gcUIWidget*> Ring(const gcUIWidgetGroup& group, gcUICell cell)
    {
        std::vector<gcUIWidget*> ring;
        gcUIWidget* const head = group.GetCellWidget(cell);
        // The ring is circular and has no null end, so the walk stops when the next widget is the
        // head again. A lone widget is its own next and gives one entry, and an empty cell gives
        // none.
        for (gcUIWidget* w = head; w != nullptr; w = w->GetNextZWidget() != head ? w->GetNextZWidget() : nullptr) {
            ring.push_back(w);
        }
        return ring;
    }

    // Declared ahead of the other members so that it is destroyed after them.
    cDynamicMemPool m_pool {"gcUIWidgetGroupTest", 1u << 20, 0};
    std::vector<gcUIWidgetGroup*> m_groups;
    int m_deletions = 0;
    const TemporaryDataFolder m_folder;
    // Read before the constructor body sets 720, so the destructor can put the earlier height
    // back.
    const int m_savedHeight = eVideoPlatform::s_nBufferHeight;
};

TEST(gcUICellTest, ClampWrapAndIndex)
{
    // Clamp stops at the nearest edge: in a 3 x 4 grid row -2 becomes 0 and column 7 becomes 3.
    gcUICell cell(-2, 7);
    cell.Clamp(3, 4);
    EXPECT_EQ(cell, gcUICell(0, 3));
    // Wrap comes in from the other side: row 3 is one past the last and becomes 0, and column -1
    // becomes 3.
    cell.Set(3, -1);
    cell.Wrap(3, 4);
    EXPECT_EQ(cell, gcUICell(0, 3));
    // Cells count along the rows: with 3 columns, 7 is row 7 / 3 = 2 and column 7 % 3 = 1, and 2 x
    // 3 + 1 gives 7 again.
    cell.SetFromIndex(7, 3);
    EXPECT_EQ(cell, gcUICell(2, 1));
    EXPECT_EQ(cell.GetCellIndex(3), 7);
    // A default cell lies outside even the smallest grid, so it can stand for no cell.
    EXPECT_FALSE(gcUICell().IsValid(1, 1));
    EXPECT_TRUE(gcUICell(0, 0).IsValid(1, 1));
}

TEST_F(gcUIWidgetGroupTest, ACellsRingKeepsDrawingOrderAndItsHead)
{
    gcUIWidgetGroup* const group = Group(1, 1);
    const gcUICell cell(0, 0);
    tGroupedWidget* const a = Put(group, cell);
    tGroupedWidget* const b = Put(group, cell);
    tGroupedWidget* const c = new (&m_pool, __FILE__, __LINE__) tGroupedWidget(nullptr, 1.0f, 1.0f, &m_deletions);
    // The last argument is the widget to come after, so c goes between a and b. Null, as Put
    // passes it, means the end of the ring.
    group->InsertInDrawOrder(cell, c, a);
    EXPECT_EQ(Ring(*group, cell), (std::vector<gcUIWidget*> {a, c, b}));
    EXPECT_EQ(a->GetPrevZWidget(), b) << "the head's previous is drawn last";
    EXPECT_EQ(c->GetOwner(), group);
    EXPECT_EQ(group->GetNumCellWidgets(cell), 3);

    // b is already in the ring, and placing it after itself must not unlink it.
    group->InsertInDrawOrder(cell, b, b);
    EXPECT_EQ(Ring(*group, cell), (std::vector<gcUIWidget*> {a, c, b})) << "after itself: nothing";
    // True moves a widget one place towards the head and false one place towards the end. Although
    // the links are circular, a move never wraps round: at either end it returns false.
    EXPECT_FALSE(a->PushPull(true)) << "already first";
    EXPECT_FALSE(b->PushPull(false)) << "already last";
    EXPECT_TRUE(b->PushPull(true));
    EXPECT_EQ(Ring(*group, cell), (std::vector<gcUIWidget*> {a, b, c}));
    // The head itself moves here, so the cell has to take b as its new head; otherwise the ring
    // would still read as starting at a.
    EXPECT_TRUE(a->PushPull(false));
    EXPECT_EQ(Ring(*group, cell), (std::vector<gcUIWidget*> {b, a, c}));
    EXPECT_EQ(c->GetNextZWidget(), b);
    EXPECT_EQ(b->GetPrevZWidget(), c);
    EXPECT_TRUE(a->PushPull(true));
    EXPECT_EQ(Ring(*group, cell), (std::vector<gcUIWidget*> {a, b, c}));
    // Removing unlinks the widget and clears its owner but does not delete it, which is why the
    // test deletes a itself.
    group->RemoveCellWidget(cell, a);
    EXPECT_EQ(Ring(*group, cell), (std::vector<gcUIWidget*> {b, c}));
    EXPECT_EQ(a->GetOwner(), nullptr);
    delete a;
    // Asked for the base type, every widget matches, so the result is the first in drawing order.
    EXPECT_EQ(group->FindWidget(cell, gcUIWidget::Type()), b);
    delete c; // a widget deleted in its cell leaves the ring
    EXPECT_EQ(Ring(*group, cell), (std::vector<gcUIWidget*> {b}));
    // The last widget left has to point to itself; a link to the deleted c would dangle.
    EXPECT_EQ(b->GetNextZWidget(), b);
    tGroupedWidget* const d = Put(group, cell);
    // With two widgets, next and previous are the same one, so the links look alike before and
    // after the swap and only the cell's head tells the order.
    EXPECT_TRUE(d->PushPull(true)) << "a ring of two";
    EXPECT_EQ(Ring(*group, cell), (std::vector<gcUIWidget*> {d, b}));
    // Lives on the stack and is never inserted, so no group will try to delete it.
    tGroupedWidget loose(nullptr, 1.0f, 1.0f, nullptr);
    EXPECT_FALSE(loose.PushPull(true)) << "in no group";
}

// Goes through a change of both dimensions at once, then single rows and columns added and
// removed, and last the refusal to delete the only row.
TEST_F(gcUIWidgetGroupTest, RegriddingKeepsTheCellsInsideBothGrids)
{
    gcUIWidgetGroup* const group = Group(3, 2);
    std::vector<tGroupedWidget*> kept;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 2; ++col) {
            tGroupedWidget* const widget = Put(group, gcUICell(row, col));
            if (row < 2) {
                // Filled row by row, so kept[0] is cell (0, 0) and kept[3] is cell (1, 1).
                kept.push_back(widget);
            }
        }
    }
    Put(group, gcUICell(2, 0)); // a ring of two
    // Cell (1, 1) has index 3 with two columns but 1 x 3 + 1 = 4 with three, so widgets must be
    // moved by row and column, not by index. Row 2 held three widgets, two of them in one ring,
    // and all of them must be deleted.
    group->SetDimensions(2, 3);
    EXPECT_EQ(m_deletions, 3) << "row 2 went";
    EXPECT_EQ(group->GetCellWidget(gcUICell(0, 0)), kept[0]);
    EXPECT_EQ(group->GetCellWidget(gcUICell(1, 1)), kept[3]);
    EXPECT_EQ(group->GetCellWidget(gcUICell(0, 2)), nullptr);
    EXPECT_EQ(group->GetCurRowHeights().GetSize(), 2);
    EXPECT_EQ(group->GetCurColWidths().GetSize(), 3);

    gcUIWidgetGroup* const square = Group(2, 2);
    tGroupedWidget* const top = Put(square, gcUICell(0, 1));
    // The new row goes in after the given one, so -1 puts it above row 0 and moves top from row 0
    // to row 1.
    square->InsertRow(-1);
    EXPECT_EQ(square->GetNumRows(), 3);
    EXPECT_EQ(square->GetCellWidget(gcUICell(0, 1)), nullptr) << "a new empty top row";
    EXPECT_EQ(square->GetCellWidget(gcUICell(1, 1)), top);
    square->DeleteRow(0);
    EXPECT_EQ(square->GetCellWidget(gcUICell(0, 1)), top);
    // top sits in column 1 and goes with it, so it must not be used after this line.
    square->DeleteCol(1);
    EXPECT_EQ(square->GetNumCols(), 1);

    gcUIWidgetGroup* const single = Group(1, 2);
    Put(single, gcUICell(0, 0));
    const int before = m_deletions;
    single->DeleteRow(0);
    EXPECT_EQ(single->GetNumRows(), 1) << "the last row stays";
    EXPECT_EQ(m_deletions, before);
}

TEST_F(gcUIWidgetGroupTest, MeasuringTakesTheWidestAndHighestOfEachColumnAndRow)
{
    gcUIWidgetGroup* const group = Group(2, 3);
    // Column by column the wider entry counts: 70 over 40, 60 over 10 and 50 over 30, which add up
    // to 180. The rows are 5 and 6 high, which makes 11.
    const float widths[2][3] = {{40.0f, 60.0f, 50.0f}, {70.0f, 10.0f, 30.0f}};
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 3; ++col) {
            Put(group, gcUICell(row, col), widths[row][col], 5.0f + row);
        }
    }
    // The group has to be shown before it is measured, because a hidden one adds nothing to the
    // size.
    group->HandleShow(false);
    mVec2 size;
    mVec2 content;
    group->GetSize(&size, &content, gcUIWidget::kSizeMeasureChildren);
    EXPECT_EQ(group->GetCurColWidths()[0], 70.0f);
    EXPECT_EQ(group->GetCurColWidths()[1], 60.0f);
    EXPECT_EQ(group->GetCurColWidths()[2], 50.0f);
    EXPECT_EQ(content, mVec2(180.0f, 11.0f));
    EXPECT_TRUE(group->GetWidgetGroupFlag(gcUIWidgetGroup::kChildSizesMeasured));

    // Hidden, a group adds nothing, unless it keeps its visible size.
    gcUIWidgetGroup* const hidden = Group(1, 1);
    Put(hidden, gcUICell(0, 0), 30.0f, 30.0f);
    hidden->GetSize(&size, &content, gcUIWidget::kSizeMeasureChildren);
    // size is reused from the first group, so the zeros also show that GetSize overwrites what it
    // is given.
    EXPECT_EQ(size, mVec2(0.0f, 0.0f));
    hidden->SetWidgetFlag(gcUIWidget::kKeepVisibleSize, true);
    hidden->GetSize(&size, &content, gcUIWidget::kSizeMeasureChildren | gcUIWidget::kSizeForced);
    EXPECT_EQ(size, mVec2(30.0f, 30.0f));
}

// A row already higher than its even share keeps its height, and the others split what is left
// equally. Rows are never made lower than they measured.
TEST_F(gcUIWidgetGroupTest, SharingRoomRaisesTheSmallerRowsToAnEvenShare)
{
    const struct {
        std::vector<float> heights;
        float rectHeight;
        float pad;
        std::vector<float> shared;
    } cases[] = {
        {{150.0f, 40.0f, 30.0f}, 300.0f, 10.0f, {150.0f, 65.0f, 65.0f}},
        {{10.0f, 50.0f}, 80.0f, 0.0f, {30.0f, 50.0f}},
    };
    for (const auto& c : cases) {
        gcUIWidgetGroup* const group = Group(static_cast<int>(c.heights.size()), 1);
        for (size_t row = 0; row < c.heights.size(); ++row) {
            Put(group, gcUICell(static_cast<int>(row), 0), 5.0f, c.heights[row]);
        }
        // Only the height is released. The width still fits tightest, so the column stays at 5
        // although the rectangle is 100 wide.
        group->SetWidgetGroupFlag(gcUIWidgetGroup::kFitTightestHeight, false);
        group->SetCellPadLeftTop(mVec2(0.0f, c.pad));
        group->SetCellPadRightBottom(mVec2(0.0f, c.pad));
        group->HandleShow(false);
        mVec2 size;
        mVec2 content;
        // Sharing starts from the measured row heights, so this call must come before
        // ResizeCellsEvenly.
        group->GetSize(&size, &content, gcUIWidget::kSizeMeasureChildren);
        group->ResizeCellsEvenly(eRect(0.0f, 0.0f, 100.0f, c.rectHeight), 0);
        std::vector<float> shared;
        for (int row = 0; row < group->GetNumRows(); ++row) {
            shared.push_back(group->GetCurRowHeights()[row]);
        }
        EXPECT_EQ(shared, c.shared);
        // The rows no longer have their measured heights, so the mark that says so has to go.
        EXPECT_FALSE(group->GetWidgetGroupFlag(gcUIWidgetGroup::kChildSizesMeasured));
        EXPECT_EQ(group->GetCurColWidths()[0], 5.0f) << "fits tightest in width";
    }
}

// The rows are 10, 20 and 30 high from the top, and the columns 15 and 25 wide. Row 0 lies above
// the other two, at 20 + 30 = 50, and the last row lies at 0.
TEST_F(gcUIWidgetGroupTest, CellPositionsCountRowsFromTheBottom)
{
    gcUIWidgetGroup* const group = Group(3, 2);
    Put(group, gcUICell(0, 0), 15.0f, 10.0f);
    Put(group, gcUICell(1, 1), 25.0f, 20.0f);
    Put(group, gcUICell(2, 0), 5.0f, 30.0f);
    group->ComputeChildSize(0);
    EXPECT_EQ(group->GetCellPos(gcUICell(0, 0)), mVec2(0.0f, 50.0f));
    EXPECT_EQ(group->GetCellPos(gcUICell(2, 1)), mVec2(15.0f, 0.0f));
    EXPECT_EQ(group->GetCellPos(gcUICell(3, 0)), mVec2(0.0f, 0.0f)) << "outside the grid";
    // The second argument picks one axis, 0 for x and 1 for y, and must agree with the form that
    // returns both.
    EXPECT_EQ(group->GetCellPos(gcUICell(0, 1), 0), 15.0f);
    EXPECT_EQ(group->GetCellPos(gcUICell(0, 1), 1), 50.0f);
}

TEST_F(gcUIWidgetGroupTest, AutomaticNeighboursFollowTheGridAndWrapPastEmptyCells)
{
    gcUIWidgetGroup* const line = Group(1, 3);
    tGroupedWidget* widgets[3] = {};
    for (int col = 0; col < 3; ++col) {
        widgets[col] = Put(line, gcUICell(0, col));
        // Neighbours are kept as handles, not pointers, so each widget needs a handle of its own
        // before they are worked out.
        widgets[col]->SetHandle(cSubHandleT<gcUIWidget>::Generate(col + 1));
    }
    line->SetAutoNeighbors(true, true, false, false);
    EXPECT_EQ(widgets[1]->GetNeighbor(gcUIWidget::kLeft), widgets[0]->GetHandle());
    EXPECT_EQ(widgets[1]->GetNeighbor(gcUIWidget::kRight), widgets[2]->GetHandle());
    // The grid has a single row, so there is nothing above. Column 0 has nothing to its left
    // either, as long as wrapping is off.
    EXPECT_TRUE(widgets[1]->GetNeighbor(gcUIWidget::kUp).IsEmpty());
    EXPECT_TRUE(widgets[0]->GetNeighbor(gcUIWidget::kLeft).IsEmpty());
    EXPECT_TRUE(widgets[1]->IsFocusable());

    // widgets[1] is deleted here and must not be used any more. Its cell stays in the grid, empty.
    line->DeleteCellWidgets(gcUICell(0, 1));
    line->SetAutoNeighbors(true, false, true, false);
    // The search to the right steps over the empty column 1 to column 2, and the search to the
    // left runs off column 0 and comes in again at column 2.
    EXPECT_EQ(widgets[0]->GetNeighbor(gcUIWidget::kRight), widgets[2]->GetHandle());
    EXPECT_EQ(widgets[0]->GetNeighbor(gcUIWidget::kLeft), widgets[2]->GetHandle());
}

// Uses a widget two groups deep, since a call that went down only one level would still reach the
// inner group and look right there.
TEST_F(gcUIWidgetGroupTest, ShowingEnablingAndFocusPassDownToEveryWidgetInside)
{
    gcUIWidgetGroup* const outer = Group(1, 1);
    gcUIWidgetGroup* const inner = gcUIWidgetGroup::New(&m_pool, nullptr);
    inner->SetDimensions(1, 1);
    outer->InsertInDrawOrder(gcUICell(0, 0), inner, nullptr);
    tGroupedWidget* const widget = Put(inner, gcUICell(0, 0));
    widget->SetFocusable(true, false);

    // Showing and enabling the widget alone is not enough for focus while the groups around it are
    // hidden.
    widget->HandleShow(false);
    widget->HandleEnable(false);
    widget->Focus(true, false);
    EXPECT_FALSE(widget->IsFocused()) << "inside hidden groups";

    // One call on the outer group shows the inner group and the widget, and each group counts one
    // visible child of its own.
    outer->HandleShow(false);
    outer->HandleEnable(false);
    EXPECT_TRUE(widget->IsVisible());
    EXPECT_TRUE(widget->IsEnabled());
    EXPECT_EQ(inner->GetNumChildrenVisible(), 1);
    EXPECT_EQ(outer->GetNumChildrenVisible(), 1);
    outer->SetFocusable(true, false);
    // Focus given to the outer group goes down through the inner one and ends at the focusable
    // widget.
    outer->Focus(true, false);
    EXPECT_TRUE(widget->IsFocused());

    // Hiding changes what both groups would measure, so the mark has to climb past the direct
    // parent to the outermost group.
    widget->Show(false);
    EXPECT_EQ(inner->GetNumChildrenVisible(), 0);
    EXPECT_TRUE(inner->IsSizeDirty() && outer->IsSizeDirty()) << "size dirty goes up";
    outer->Show(false);
    EXPECT_FALSE(inner->IsVisible());
}

TEST_F(gcUIWidgetGroupTest, AFrameOfItsOwnAddsTheBordersOfItsSprites)
{
    // Sprites of the frame, top row first: corners 4 x 3 and 6 x 5, edges 2 wide or high.
    const mVec2 sizes[9] = {{4, 3}, {9, 2}, {6, 3}, {2, 9}, {9, 9}, {2, 9}, {4, 5}, {9, 2}, {6, 5}};
    std::vector<eSprite*> sprites;
    gcUIWidgetGroup* const group = Group(1, 1);
    Put(group, gcUICell(0, 0), 20.0f, 10.0f);
    // Both flags are set: this one goes with the sprites given to the group itself, the next with
    // having a frame.
    group->SetWidgetGroupFlag(gcUIWidgetGroup::kResizable3x3Local, true);
    group->SetWidgetFlag(gcUIWidget::kResizable3x3, true);
    for (int i = 0; i < 9; ++i) {
        // Index 2 is the top right corner. The right column still comes out 6 wide, from the lower
        // right corner, and the top row 3 high, from the upper left one.
        if (i == 2) {
            continue; // a corner that does not resolve leaves its column to the others
        }
        eSprite* const sprite = eSprite::New(&m_pool, nullptr);
        sprite->SetSize(sizes[i]);
        // The group refers to its sprites and has to find them again, so each needs a GUID and a
        // place in the manager before it is set.
        sprite->SetGUID(cGUID(0x3E3, static_cast<uint32_t>(i + 1)));
        ASSERT_TRUE(cManager::Add(sprite));
        sprites.push_back(sprite);
        group->SetResizableSprite(i, sprite);
    }
    float widths[3];
    float heights[3];
    // Each border takes the largest sprite along it: left is 4 over the edge's 2, and bottom is 5
    // over 2. The middle takes the content's 20 x 10, not the 9 x 9 of the centre sprite.
    gcUIWidget::GetResizableSizes(group->GetResizableSprites(), mVec2(20.0f, 10.0f), widths, heights);
    EXPECT_EQ(std::vector<float>(widths, widths + 3), (std::vector<float> {4.0f, 20.0f, 6.0f}));
    EXPECT_EQ(std::vector<float>(heights, heights + 3), (std::vector<float> {3.0f, 10.0f, 5.0f}));

    group->HandleShow(false);
    group->SetOrigin(eSprite::kLowerLeft);
    mVec2 position;
    mVec2 size;
    mVec2 contentPosition;
    mVec2 contentSize;
    const eCamera camera;
    group->GetScreenPos(&camera, eRect(0.0f, 0.0f, 100.0f, 100.0f), gcUIWidget::kSizeMeasureChildren, &position,
                        &size, &contentPosition, &contentSize);
    // 4 + 20 + 6 is 30 and 3 + 10 + 5 is 18. The content keeps its own size inside the frame.
    EXPECT_EQ(size, mVec2(30.0f, 18.0f));
    EXPECT_EQ(contentSize, mVec2(20.0f, 10.0f));
    EXPECT_EQ(contentPosition, mVec2(4.0f, 5.0f)) << "past the left column and the bottom row";
    // The fixture does not know the sprites, so they are deleted here. The group goes later, in
    // the fixture's destructor.
    for (eSprite* sprite : sprites) {
        delete sprite;
    }
}

TEST_F(gcUIWidgetGroupTest, DrawingPlacesEachWidgetInItsCellFromTheTopRowDown)
{
    gcUIWidgetGroup* const group = Group(2, 2);
    tGroupedWidget* const topLeft = Put(group, gcUICell(0, 0), 20.0f, 10.0f);
    tGroupedWidget* const bottomRight = Put(group, gcUICell(1, 1), 30.0f, 40.0f);
    group->SetOrigin(eSprite::kLowerLeft);
    group->HandleShow(false);
    mVec2 size;
    mVec2 content;
    // Drawing uses the row heights and column widths found here: columns of 20 and 30, rows of 10
    // and 40.
    group->GetSize(&size, &content, gcUIWidget::kSizeMeasureChildren);
    const eRect screen(0.0f, 0.0f, 200.0f, 200.0f);
    const eCamera camera;
    group->Draw(camera, screen, screen, 1.0f, 1.0f, 0.0f, 0);
    ASSERT_EQ(topLeft->drawn.size(), 1u);
    ASSERT_EQ(bottomRight->drawn.size(), 1u);
    // The top row starts above the 40 of the bottom row, and the second column starts after the 20
    // of the first. Both widgets fill their cells, so the rectangles have their content sizes.
    EXPECT_EQ(topLeft->drawn[0], eRect(0.0f, 40.0f, 20.0f, 10.0f));
    EXPECT_EQ(bottomRight->drawn[0], eRect(20.0f, 0.0f, 30.0f, 40.0f));

    group->SetOpacity(0.0f);
    group->Draw(camera, screen, screen, 1.0f, 1.0f, 0.0f, 0);
    EXPECT_EQ(topLeft->drawn.size(), 1u) << "nothing at opacity 0";
}

TEST_F(gcUIWidgetGroupTest, TheStoredBlockKeepsNestedGroupsAndDropsWidgetsWithoutAHandle)
{
    gcUIWidgetGroup* const group = Group(1, 2);
    group->SetName("Root");
    group->SetWidgetGroupFlag(gcUIWidgetGroup::kScrollable | gcUIWidgetGroup::kResizable3x3Local, true);
    // The block holds the scroll position as two shorts, yet the quarter and the negative value
    // must both come back exactly.
    group->SetScrollPos(mVec2(2.25f, -1.0f));
    group->SetFixedSize(0, 64.0f);
    for (int n = 0; n < 3; ++n) {
        gcUIWidgetGroup* const child = gcUIWidgetGroup::New(&m_pool, nullptr);
        child->SetName(n == 2 ? "Lost" : "Kept");
        child->SetDimensions(1, 1);
        // The third child gets no handle and shares cell (0, 1) with the second, so the ring read
        // back must close over the gap and hold just one widget.
        if (n != 2) {
            child->SetHandle(cSubHandleT<gcUIWidget>::Generate(n + 1));
        }
        group->InsertInDrawOrder(gcUICell(0, n == 0 ? 0 : 1), child, nullptr);
    }

    // Starts with no cells at all, so the grid found after the read can only come from the block.
    gcUIWidgetGroup* const read = Group(0, 0);
    ASSERT_TRUE(WriteThenReadInOuterBlock(m_folder.Path("group.dat"), [&](cFile& file) { group->Write(file); },
                                          [&](cFile& file) { return read->Read(file, &m_pool); }));
    EXPECT_EQ(read->GetNumRows(), 1);
    EXPECT_EQ(read->GetNumCols(), 2);
    EXPECT_EQ(read->GetNumCellWidgets(gcUICell(0, 0)), 1);
    EXPECT_EQ(read->GetNumCellWidgets(gcUICell(0, 1)), 1) << "the widget without a handle is dropped";
    EXPECT_EQ(read->GetCellWidget(gcUICell(0, 1))->GetOwner(), read);
    EXPECT_EQ(read->GetScrollPos(), mVec2(2.25f, -1.0f));
    EXPECT_EQ(read->GetFixedSize(), mVec2(64.0f, 0.0f));
    EXPECT_TRUE(read->IsScrollable());

    // A copy holds copies of the widgets, owned by itself.
    gcUIWidgetGroup* const copy = Group(0, 0);
    *copy = *read;
    ASSERT_EQ(copy->GetNumCellWidgets(gcUICell(0, 0)), 1);
    EXPECT_NE(copy->GetCellWidget(gcUICell(0, 0)), read->GetCellWidget(gcUICell(0, 0)));
    EXPECT_EQ(copy->GetCellWidget(gcUICell(0, 0))->GetOwner(), copy);
}

TEST_F(gcUIWidgetGroupTest, BadBlocksFailWithTheGroupAsItWas)
{
    // Writes a group's block by hand so that the version and counts can be wrong. The fields must
    // stay in the order in which Read takes them. With cells false, the counts are written but no
    // cell follows.
    const auto writeGroup = [](unsigned int version, int32_t rows, int32_t cols, bool cells) {
        return [=](cFile& file) {
            gcUIWidgetGroup source(nullptr);
            cWriteBlock block(file, version);
            // Only the base class's part, so that the group's own fields below can be chosen
            // freely.
            source.gcUIWidget::Write(file);
            block.Write(gcUIWidgetGroup::kFitTightestWidth);
            block.Write(rows);
            block.Write(cols);
            // A negative count makes the product negative and writes no cell, while 1 x 101 writes
            // all 101 cells, so there only the column count is at fault.
            for (int i = 0; cells && i < rows * cols; ++i) {
                block.WriteBase(nullptr);
            }
            block.Write(static_cast<unsigned char>(255));
            block.Write(0); // no frame sprites
            const short scroll[2] = {0, 0};
            block.Write(2, scroll);
            block.Write(0.0f);
            block.Write(0.0f);
        };
    };
    gcUIWidgetGroup* const old = Group(0, 0);
    // The flags written hold only the tightest width, so the tightest height found afterwards is
    // added by the read for this older version.
    ASSERT_TRUE(WriteThenReadInOuterBlock(m_folder.Path("group.dat"), writeGroup(8, 1, 1, true),
                                          [&](cFile& file) { return old->Read(file, &m_pool); }));
    EXPECT_TRUE(old->FitsTightestHeight()) << "version 8 fits both ways";

    const struct {
        unsigned int version;
        int32_t rows;
        int32_t cols;
        bool cells;
        const char* log;
    } bad[] = {
        {10, 1, 1, true, ""},
        {9, -1, 1, true, "has -1 x 1 cells"},
        {9, 1, 101, true, "has 1 x 101 cells"},
        {9, 100, 100, false, "more cells than its block holds"},
    };
    for (const auto& c : bad) {
        gcUIWidgetGroup* const group = Group(1, 1);
        tGroupedWidget* const widget = Put(group, gcUICell(0, 0));
        const LogCapture log;
        EXPECT_FALSE(WriteThenReadInOuterBlock(m_folder.Path("group.dat"), writeGroup(c.version, c.rows, c.cols, c.cells),
                                               [&](cFile& file) { return group->Read(file, &m_pool); }))
            << c.log;
        EXPECT_TRUE(log.Contains(c.log)) << c.log;
        // Compares the pointer, so a read that cleared the cells and put others in their place
        // would fail as well.
        EXPECT_EQ(group->GetCellWidget(gcUICell(0, 0)), widget) << "the cells stay";
    }
}

TEST_F(gcUIWidgetGroupTest, GroupsNestedPastTheLimitAreRefused)
{
    // Each group holds the next in its one cell.
    gcUIWidgetGroup* const root = Group(1, 1);
    gcUIWidgetGroup* inner = root;
    for (int depth = 0; depth < 40; ++depth) {
        gcUIWidgetGroup* const next = gcUIWidgetGroup::New(&m_pool, nullptr);
        next->SetDimensions(1, 1);
        // Without a handle the nested group would be dropped from the stored block, and the depth
        // would never build up.
        next->SetHandle(cSubHandleT<gcUIWidget>::Generate(depth + 1));
        // Each group passes to the one around it, so only root is on the fixture's list and
        // deleting it has to take the whole chain along.
        inner->InsertInDrawOrder(gcUICell(0, 0), next, nullptr);
        inner = next;
    }
    gcUIWidgetGroup* const read = Group(0, 0);
    const LogCapture log;
    EXPECT_FALSE(WriteThenReadInOuterBlock(m_folder.Path("deep.dat"), [&](cFile& file) { root->Write(file); },
                                           [&](cFile& file) { return read->Read(file, &m_pool); }));
    EXPECT_TRUE(log.Contains("nests groups deeper than 32"));
    // The nesting is refused as a whole: the outermost group stays empty and does not keep the
    // levels that were within the limit.
    EXPECT_EQ(read->GetNumCells(), 0);
}

} // namespace
