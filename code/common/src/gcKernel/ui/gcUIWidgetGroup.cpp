/*
 * Lays out, draws and updates a grid of widget cells, where a cell holds several widgets linked in
 * a ring whose head is drawn first. Changes to the rings or the grid mark the size dirty. A
 * measuring pass then sets row heights and column widths from the children, and the next draw may
 * stretch them to fill the rectangle it gets. Input, focus and updates go to the group's own base
 * class and on to the children, with flags that skip children having nothing to do. Reading builds
 * the new cells aside and replaces the old ones only once the whole block has been read.
 */
#include "gcKernel/ui/gcUIWidgetGroup.h"

#include "gcKernel/ui/gcUIDialog.h"

#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/view/eViewport.h"
#include "eRuntime/view/eRect.h"

#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cLog.h"

#include <algorithm>
#include <cmath>
#include <vector>

template class cReflected<gcUIWidgetGroup, gcUIWidget>;

bool gcUIWidgetGroup::s_bInteractiveCopy = false;

namespace {

// Handles a step past either end, not a general modulo: with count 4, both -1 and -3 give 3, and
// both 4 and 9 give 0.
int WrapIndex(int value, int count)
{
    if (value < 0) {
        return count - 1;
    }
    return value >= count ? 0 : value;
}

// The inner max keeps the upper bound from falling below 0, which std::clamp does not allow, so an
// empty axis gives 0.
int ClampIndex(int value, int count) { return std::clamp(value, 0, std::max(count - 1, 0)); }

// How deep groups may nest in stored data: a deeper file is refused rather than read on a
// stack that the data chooses the depth of.
constexpr int kMaxNesting = 32;
// Shared by all group reads on this thread, because a group inside a cell is read while its
// parent's read is still running.
thread_local int t_nReadDepth = 0;

// Counts one level of group reading for its scope.
class tNestedRead {
public:
    tNestedRead() { ++t_nReadDepth; }
    ~tNestedRead() { --t_nReadDepth; }
    tNestedRead(const tNestedRead&) = delete;
    tNestedRead& operator=(const tNestedRead&) = delete;
    // The count already includes the current level, so the 32nd nested group still passes and the
    // 33rd is refused.
    bool TooDeep() const { return t_nReadDepth > kMaxNesting; }
};

// The widget after widget in the ring that starts at head; null once round.
template <class W>
W* NextInRing(W* widget, const gcUIWidget* head)
{
    // The links never end in null, so a walk has to stop at head; a ring of one links to itself
    // and ends at once. Passing the widget as its own head gives its successor, or null if it is
    // alone.
    return widget->GetNextZWidget() != head ? widget->GetNextZWidget() : nullptr;
}

float Sum(const cArray<float>& sizes)
{
    float sum = 0.0f;
    for (int i = 0; i < sizes.GetSize(); ++i) {
        sum += sizes[i];
    }
    return sum;
}

} // namespace

void gcUICell::Clamp(int rows, int cols)
{
    m_nRow = static_cast<int16_t>(ClampIndex(m_nRow, rows));
    m_nCol = static_cast<int16_t>(ClampIndex(m_nCol, cols));
}

void gcUICell::Wrap(int rows, int cols)
{
    WrapHorizontal(cols);
    WrapVertical(rows);
}

void gcUICell::WrapHorizontal(int cols) { m_nCol = static_cast<int16_t>(WrapIndex(m_nCol, cols)); }

void gcUICell::WrapVertical(int rows) { m_nRow = static_cast<int16_t>(WrapIndex(m_nRow, rows)); }

const cEnum* cGetEnum(gcUIWidgetGroup::gcUIWidgetGroupFlags)
{
    // Static because callers get a pointer to it. The parameter only selects the overload and its
    // value is not used.
    static const cEnumTable s_table("Widget Group Flags", {
        {"3x3 Resizable Local", gcUIWidgetGroup::kResizable3x3Local},
        {"Fit Tightest Width", gcUIWidgetGroup::kFitTightestWidth},
        {"Fit Tightest Height", gcUIWidgetGroup::kFitTightestHeight},
        {"Receive Child OnConfirm", gcUIWidgetGroup::kReceiveChildOnConfirm},
        {"Receive Child OnBack", gcUIWidgetGroup::kReceiveChildOnBack},
        {"Scrollable", gcUIWidgetGroup::kScrollable},
    });
    return &s_table;
}

void gcUIWidgetGroup::WidgetGroupResHandler::OnResChange(float factor)
{
    // Scales from the authored size and not from the live one, so repeated changes do not add up:
    // an authored 200 becomes 300 at factor 1.5 and 200 again at factor 1.
    m_group.m_scrollWindowSize.Set(m_group.m_authoredScrollWindowSize.x * factor,
                                   m_group.m_authoredScrollWindowSize.y * factor);
    m_group.SetSizeDirty();
}

gcUIWidgetGroup::gcUIWidgetGroup(cBase* owner) : cReflected(owner)
{
    // The platform keeps the address of a member of this group, so the destructor has to take it
    // back.
    eVideoPlatform::AddResChangeHandler(&m_groupResHandler);
}

gcUIWidgetGroup::~gcUIWidgetGroup()
{
    eVideoPlatform::RemoveResChangeHandler(&m_groupResHandler);
    // The group owns the widgets in its cells, so they are deleted with it.
    DeleteAllWidgets();
}

template <class Visit>
void gcUIWidgetGroup::ForEachChild(Visit&& visit) const
{
    // Visits cells in index order, row by row, and the widgets of a cell in drawing order,
    // starting at its head.
    for (int i = 0; i < m_cells.GetSize(); ++i) {
        gcUIWidget* const head = m_cells[i];
        if (head == nullptr) {
            continue;
        }
        gcUIWidget* widget = head;
        do {
            gcUIWidget* const next = widget->m_pNextZ; // visit may unlink widget
            visit(*widget);
            widget = next;
        } while (widget != head && widget != nullptr);
    }
}

gcUIWidgetGroup& gcUIWidgetGroup::operator=(const gcUIWidgetGroup& source)
{
    // Assigning a group to itself would otherwise delete the children before they could be copied.
    if (this == &source) {
        return *this;
    }
    gcUIWidget::operator=(source);
    // Done before the resize, so that only empty cells are moved to the new grid.
    DeleteAllWidgets();
    SetDimensions(source.GetNumRows(), source.GetNumCols());
    m_nGroupFlags = source.m_nGroupFlags;
    m_frameSprites = source.m_frameSprites;
    std::copy(std::begin(source.m_scrollPos), std::end(source.m_scrollPos), m_scrollPos);
    std::copy(std::begin(source.m_authoredScrollPos), std::end(source.m_authoredScrollPos), m_authoredScrollPos);
    m_scrollWindowSize = source.m_scrollWindowSize;
    m_authoredScrollWindowSize = source.m_authoredScrollWindowSize;
    cMemPool* const pool = cMemPool::GetPoolFromPtr(this);
    // Bounded by both grids, since SetDimensions leaves the old grid in place when the memory for
    // a new one is refused.
    for (int i = 0; i < source.m_cells.GetSize() && i < m_cells.GetSize(); ++i) {
        gcUICell cell;
        cell.SetFromIndex(i, GetNumCols());
        for (gcUIWidget* widget = source.m_cells[i]; widget != nullptr;) {
            if (cBase* const copy = widget->Copy(pool, this)) {
                // A null position appends, so the copies end up in the drawing order of the
                // source.
                InsertInDrawOrder(cell, static_cast<gcUIWidget*>(copy), nullptr);
            }
            widget = NextInRing(widget, source.m_cells[i]);
        }
    }
    return *this;
}

const cFields& gcUIWidgetGroup::Fields()
{
    using G = gcUIWidgetGroup;
    // StoredAt gives the place in the stored data, which differs from the order of this table: the
    // cells at 1 come before the frame sprites at 3. Row and column counts have no setter here;
    // their stored form is part of the cells.
    static const cFieldTable<13, 3> s_fields("General", gcUIWidget::Properties(), {
        cField<&G::m_nGroupFlags>(cPropertyDesc::Accessors<&G::SetWidgetGroupFlag, &G::GetWidgetGroupFlag>(
            cPropertyKind_Bool, "Group Flags", "")
            .Enum(cGetEnum(kFitTightestWidth)))
            .StoredAt(0),
        cProperty(cPropertyDesc::Accessors<nullptr, &G::GetNumRows>(cPropertyKind_Int, "Number of Rows", "")
            .Range(0.0, kMaxDimension)),
        cProperty(cPropertyDesc::Accessors<nullptr, &G::GetNumCols>(cPropertyKind_Int, "Number of Columns", "")
            .Range(0.0, kMaxDimension)),
        cGroupStart("Positioning"),
        cProperty(cPropertyDesc::Accessors<static_cast<void (G::*)(const mVec2&)>(&G::SetScrollPos),
            static_cast<mVec2 (G::*)() const>(&G::GetScrollPos)>(cPropertyKind_Vec2, "Scroll Window Position", "")
            .Range(-2048.0, 2048.0)),
        cProperty(cPropertyDesc::Field<&G::m_scrollWindowSize>(cPropertyKind_Vec2, "Scroll Window Size",
            "Size of group when scrollable")
            .Range(0.0, 2048.0)),
        cGroupStart("Sprites"),
        cProperty(cPropertyDesc::Accessors<&gcUIWidget::SetOpacity, &gcUIWidget::GetOpacity>(cPropertyKind_Float,
            "Opacity", "")
            .Range(0.0, 1.0, 2)),

        // The stored fields, in the order the visit takes them, each at its place.
        cField<&G::m_frameSprites>().StoredAt(3),
        cStoredForm<&G::WriteCells, &G::ReadCells, &G::VisitCells>().StoredAt(1),
        cStoredForm<&G::WriteOpacity, &G::ReadOpacity>().StoredAt(2),
        cField<&G::m_authoredScrollPos>().StoredAt(4), // SetScrollPos keeps it; the live one follows
        cStoredForm<&G::WriteScrollWindow, &G::ReadScrollWindow>().StoredAt(5),
    });
    return s_fields;
}

void gcUIWidgetGroup::SetWidgetGroupFlag(int mask, bool on)
{
    const auto bits = static_cast<uint32_t>(mask);
    m_nGroupFlags = on ? (m_nGroupFlags | bits) : (m_nGroupFlags & ~bits);
    // The local frame sprites exist only while this flag is set: turning it on makes room for
    // kNumFrameSprites handles, turning it off drops them. The mask may carry other bits as well,
    // hence the test on one bit.
    if ((bits & kResizable3x3Local) != 0) {
        m_frameSprites.SetSize(on ? kNumFrameSprites : 0, cHandleT<eSprite>());
    }
}

// Gives null for a cell outside the grid as well as for an empty one, so callers may pass cells
// they have not checked.
gcUIWidget* gcUIWidgetGroup::GetCellWidget(gcUICell cell) const
{
    return cell.IsValid(GetNumRows(), GetNumCols()) ? Head(cell) : nullptr;
}

int gcUIWidgetGroup::GetNumCellWidgets(gcUICell cell) const
{
    const gcUIWidget* const head = GetCellWidget(cell);
    int count = 0;
    for (const gcUIWidget* widget = head; widget != nullptr; widget = NextInRing(widget, head)) {
        ++count;
    }
    return count;
}

// Returns the first match in drawing order, so of two matches in a cell it finds the one drawn
// underneath.
gcUIWidget* gcUIWidgetGroup::FindWidget(gcUICell cell, const cType* type) const
{
    gcUIWidget* const head = GetCellWidget(cell);
    for (gcUIWidget* widget = head; widget != nullptr; widget = NextInRing(widget, head)) {
        if (widget->IsA(type)) {
            return widget;
        }
    }
    return nullptr;
}

// Searches every ring in the grid, and writes out only when it returns true.
bool gcUIWidgetGroup::FindWidgetCell(const gcUIWidget* widget, gcUICell* out) const
{
    for (int i = 0; i < m_cells.GetSize(); ++i) {
        const gcUIWidget* const head = m_cells[i];
        for (const gcUIWidget* w = head; w != nullptr; w = NextInRing(w, head)) {
            if (w == widget) {
                out->SetFromIndex(i, GetNumCols());
                return true;
            }
        }
    }
    return false;
}

bool gcUIWidgetGroup::FindWidgetCell(cSubHandleT<gcUIWidget> handle, gcUICell* out) const
{
    // A handle only has meaning within a dialog, so a group without one finds nothing.
    const gcUIWidget* const widget = GetDialog() != nullptr ? GetDialog()->GetOpenControl(handle) : nullptr;
    return widget != nullptr && FindWidgetCell(widget, out);
}

float gcUIWidgetGroup::GetCellPos(gcUICell cell, int axis) const
{
    const mVec2 position = GetCellPos(cell);
    return axis == 0 ? position.x : position.y;
}

mVec2 gcUIWidgetGroup::GetCellPos(gcUICell cell) const
{
    if (!cell.IsValid(GetNumRows(), GetNumCols())) {
        return mVec2(0.0f, 0.0f);
    }
    mVec2 position(0.0f, 0.0f);
    for (int col = 0; col < cell.GetCol(); ++col) {
        position.x += m_colWidths[col];
    }
    // Heights are summed from the rows after this one, because y grows from the last row towards
    // row 0, as in Draw. With row heights 10, 20 and 30, row 0 lies at y 50, row 1 at 30 and row 2
    // at 0.
    for (int row = cell.GetRow() + 1; row < GetNumRows(); ++row) {
        position.y += m_rowHeights[row];
    }
    return position;
}

mVec2 gcUIWidgetGroup::GetScrollPos() const
{
    // The position is held in whole steps of 1 / kScrollUnit pixel and becomes pixels only here.
    return mVec2(static_cast<float>(m_scrollPos[0]) / kScrollUnit, static_cast<float>(m_scrollPos[1]) / kScrollUnit);
}

void gcUIWidgetGroup::DeleteRing(gcUIWidget* head)
{
    if (head == nullptr) {
        return;
    }
    head->m_pPrevZ->m_pNextZ = nullptr; // opened, so that the walk never meets a deleted widget
    while (head != nullptr) {
        gcUIWidget* const next = head->m_pNextZ;
        // Null links mark a widget as being in no ring, which is what RemoveCellWidget tests for.
        head->m_pNextZ = nullptr;
        head->m_pPrevZ = nullptr;
        delete head;
        head = next;
    }
}

// Rebuilds the grid at a new size by asking map where each old cell goes. Whole rings move by
// their head pointer, so widgets keep their links and order. A ring whose target lies outside the
// new grid is deleted. The map must not send two cells to one target, or the later ring would
// replace the earlier and leak it.
template <class Map>
void gcUIWidgetGroup::Regrid(int rows, int cols, Map&& map)
{
    cArray<gcUIWidget*> cells;
    cells.SetSize(rows * cols, nullptr);
    if (cells.GetSize() != rows * cols) {
        return; // the pool refused: the grid stays as it was
    }
    for (int i = 0; i < m_cells.GetSize(); ++i) {
        gcUICell from;
        // Old indices are decoded with the old column count and encoded with the new one: going
        // from 3 to 4 columns, index 4 is row 1, column 1 and becomes index 5.
        from.SetFromIndex(i, GetNumCols());
        const gcUICell to = map(from);
        if (to.IsValid(rows, cols)) {
            cells[to.GetCellIndex(cols)] = m_cells[i];
        } else {
            DeleteRing(m_cells[i]);
        }
        m_cells[i] = nullptr;
    }
    m_cells = cells;
    m_rowHeights.SetSize(rows, 0.0f);
    m_colWidths.SetSize(cols, 0.0f);
    SetSizeDirty();
}

void gcUIWidgetGroup::SetDimensions(int rows, int cols)
{
    // Sizes out of range are clamped, not refused. Shrinking deletes the widgets in the rows and
    // columns that fall away, since their cells keep their place and are no longer valid.
    rows = std::clamp(rows, 0, kMaxDimension);
    cols = std::clamp(cols, 0, kMaxDimension);
    if (rows == GetNumRows() && cols == GetNumCols()) {
        return;
    }
    Regrid(rows, cols, [](gcUICell cell) { return cell; });
}

// Opens an empty row after the given one: with row 1, rows 0 and 1 stay, row 2 becomes 3 and the
// new row is 2. Passing -1 puts the new row first. A grid already at kMaxDimension stays
// unchanged.
void gcUIWidgetGroup::InsertRow(int row)
{
    if (GetNumRows() >= kMaxDimension) {
        return;
    }
    Regrid(GetNumRows() + 1, GetNumCols(),
           [row](gcUICell cell) { return gcUICell(cell.GetRow() > row ? cell.GetRow() + 1 : cell.GetRow(), cell.GetCol()); });
}

// Works as InsertRow does, on columns: those after col move up by one, and -1 opens a new first
// column.
void gcUIWidgetGroup::InsertCol(int col)
{
    if (GetNumCols() >= kMaxDimension) {
        return;
    }
    Regrid(GetNumRows(), GetNumCols() + 1,
           [col](gcUICell cell) { return gcUICell(cell.GetRow(), cell.GetCol() > col ? cell.GetCol() + 1 : cell.GetCol()); });
}

void gcUIWidgetGroup::DeleteRow(int row)
{
    // The last remaining row cannot be deleted, and a row outside the grid is ignored.
    if (GetNumRows() < 2 || row < 0 || row >= GetNumRows()) {
        return;
    }
    Regrid(GetNumRows() - 1, GetNumCols(), [row](gcUICell cell) {
        if (cell.GetRow() == row) {
            // Relies on a default cell not being valid, which makes Regrid delete the widgets of
            // this row. The later rows close the gap: when row 1 of 4 goes, rows 2 and 3 become 1
            // and 2.
            return gcUICell();
        }
        return gcUICell(cell.GetRow() > row ? cell.GetRow() - 1 : cell.GetRow(), cell.GetCol());
    });
}

void gcUIWidgetGroup::DeleteCol(int col)
{
    if (GetNumCols() < 2 || col < 0 || col >= GetNumCols()) {
        return;
    }
    Regrid(GetNumRows(), GetNumCols() - 1, [col](gcUICell cell) {
        if (cell.GetCol() == col) {
            // As in DeleteRow, the default cell has Regrid delete this column's widgets.
            return gcUICell();
        }
        return gcUICell(cell.GetRow(), cell.GetCol() > col ? cell.GetCol() - 1 : cell.GetCol());
    });
}

// Links widget into the ring of cell right behind after, or at the end when after is null. A given
// after must already be in this same cell, which is not checked. With a null widget or a cell
// outside the grid nothing happens, and a widget keeps the place it had.
void gcUIWidgetGroup::InsertInDrawOrder(gcUICell cell, gcUIWidget* widget, gcUIWidget* after)
{
    if (widget == nullptr || widget == after || !cell.IsValid(GetNumRows(), GetNumCols())) {
        return;
    }
    // Must come before the head is looked at: the widget may sit in this very cell, and taking it
    // out can change the head or empty the ring.
    widget->Detach();
    gcUIWidget*& head = Head(cell);
    if (head == nullptr) {
        head = widget;
        // A lone widget is its own neighbour on both sides; the other ring code counts on links
        // that are not null.
        widget->m_pNextZ = widget;
        widget->m_pPrevZ = widget;
    } else {
        // The widget before head is the last one drawn, so linking behind it appends while the
        // head stays the same.
        gcUIWidget* const before = after != nullptr ? after : head->m_pPrevZ;
        widget->m_pPrevZ = before;
        widget->m_pNextZ = before->m_pNextZ;
        // The old successor is reached through before, so its back link must be set before the
        // next line overwrites that path.
        before->m_pNextZ->m_pPrevZ = widget;
        before->m_pNextZ = widget;
    }
    widget->SetOwner(this);
    SetSizeDirty();
}

cSubHandleT<gcUIWidget> gcUIWidgetGroup::CreateCellWidget(gcUICell cell, const cType* type,
                                                          cSubHandleT<gcUIWidget> after)
{
    if (GetDialog() == nullptr) {
        return cSubHandleT<gcUIWidget>();
    }
    // The dialog creates the control and hands out the handle; this group then only links the
    // widget into a cell.
    const cSubHandleT<gcUIWidget> handle = GetDialog()->CreateControl(type);
    InsertInDrawOrder(cell, GetDialog()->GetControl(handle), GetDialog()->GetControl(after));
    return handle;
}

// Moves widget one place earlier (back) or later in its cell by swapping it with its neighbour. In
// a ring A, B, C, moving B back gives B, A, C with B as the new head. The size is not marked
// dirty, since a cell's size is the largest of its widgets and does not depend on their order.
bool gcUIWidgetGroup::SwapInDrawOrder(gcUIWidget* widget, bool back)
{
    gcUICell cell;
    if (widget == nullptr || !FindWidgetCell(widget, &cell)) {
        return false;
    }
    gcUIWidget*& head = Head(cell);
    gcUIWidget* const first = back ? widget->m_pPrevZ : widget; // the pair, in drawing order
    gcUIWidget* const second = back ? widget : widget->m_pNextZ;
    // The ring has no end of its own, so a pair whose second member is the head is really the last
    // and the first widget.
    if (second == head) {
        return false; // widget is first (back) or last: nothing to swap with
    }
    // In a ring of two, both links of a widget lead to the other one, so equal links mean there is
    // nothing to relink.
    if (first->m_pNextZ != first->m_pPrevZ) {
        // Three or more: unlink second and link it again before first.
        gcUIWidget* const before = first->m_pPrevZ;
        gcUIWidget* const after = second->m_pNextZ;
        before->m_pNextZ = second;
        second->m_pPrevZ = before;
        second->m_pNextZ = first;
        first->m_pPrevZ = second;
        first->m_pNextZ = after;
        after->m_pPrevZ = first;
    }
    // In a ring of two the links already serve both orders; only the head moves.
    if (head == first) {
        head = second;
    }
    return true;
}

// Takes the widget out without deleting it, so the caller must then delete it or place it
// elsewhere. The widget has to be in the given cell: only its being in some ring is tested.
void gcUIWidgetGroup::RemoveCellWidget(gcUICell cell, gcUIWidget* widget)
{
    if (widget == nullptr || widget->m_pNextZ == nullptr || !cell.IsValid(GetNumRows(), GetNumCols())) {
        return;
    }
    gcUIWidget*& head = Head(cell);
    // The head has to move on while the widget's links still stand. A lone widget gives null here,
    // which leaves the cell empty.
    if (head == widget) {
        head = NextInRing(widget, widget);
    }
    widget->m_pPrevZ->m_pNextZ = widget->m_pNextZ;
    widget->m_pNextZ->m_pPrevZ = widget->m_pPrevZ;
    widget->m_pNextZ = nullptr;
    widget->m_pPrevZ = nullptr;
    widget->SetOwner(nullptr);
    SetSizeDirty();
}

void gcUIWidgetGroup::DeleteCellWidgets(gcUICell cell)
{
    // Each removal moves the head on, so asking for it again reaches every widget, until null ends
    // the loop. A cell outside the grid gives null at once.
    while (gcUIWidget* const head = GetCellWidget(cell)) {
        RemoveCellWidget(cell, head);
        delete head;
    }
}

// Empties the cells but keeps the number of rows and columns.
void gcUIWidgetGroup::DeleteAllWidgets()
{
    for (int i = 0; i < m_cells.GetSize(); ++i) {
        gcUICell cell;
        cell.SetFromIndex(i, GetNumCols());
        DeleteCellWidgets(cell);
    }
}

namespace {

// The neighbour cell from (row, col) one step along (dRow, dCol); with wrapping it skips
// empty cells along the step and stops on coming back.
gcUICell FindNeighborCell(const gcUIWidgetGroup& group, int row, int col, int dRow, int dCol, bool wrapH, bool wrapV)
{
    const int rows = group.GetNumRows();
    const int cols = group.GetNumCols();
    // One of the two steps is 0 for each direction, so when the loop below runs along the columns,
    // r is still the starting row.
    int r = row + dRow;
    int c = col + dCol;
    if (!wrapH) {
        // At the edge this yields the starting cell itself, which the caller takes as having no
        // neighbour. Empty cells are not skipped without wrapping.
        c = ClampIndex(c, cols);
    } else {
        c = WrapIndex(c, cols);
        // From column 3 of 4, a step right wraps to 0; if that cell is empty the search goes on to
        // 1 and 2, and ends at 3 when those are empty too.
        while (dCol != 0 && c != col && group.GetCellWidget(gcUICell(r, c)) == nullptr) {
            c = WrapIndex(c + dCol, cols);
        }
    }
    if (!wrapV) {
        r = ClampIndex(r, rows);
    } else {
        r = WrapIndex(r, rows);
        while (dRow != 0 && r != row && group.GetCellWidget(gcUICell(r, c)) == nullptr) {
            r = WrapIndex(r + dRow, rows);
        }
    }
    return gcUICell(r, c);
}

} // namespace

void gcUIWidgetGroup::SetAutoNeighbors(bool horizontal, bool vertical, bool wrapHorizontal, bool wrapVertical)
{
    // Indexed by direction, so the rows must stay in the order of the neighbour constants. Up is a
    // step of -1 because row 0 is at the top.
    static constexpr int kSteps[kNumNeighbors][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}}; // Left, Right, Up, Down
    for (int row = 0; row < GetNumRows(); ++row) {
        for (int col = 0; col < GetNumCols(); ++col) {
            // Only the head of a cell is made focusable and linked; widgets drawn over it are left
            // alone.
            gcUIWidget* const widget = GetCellWidget(gcUICell(row, col));
            if (widget == nullptr) {
                continue;
            }
            widget->SetFlagBits(kFocusable, true);
            for (int direction = 0; direction < kNumNeighbors; ++direction) {
                const bool across = direction == kLeft || direction == kRight;
                // Stays empty for an axis that is switched off and is still set below, so an
                // earlier neighbour in that direction is cleared.
                cSubHandleT<gcUIWidget> neighbor;
                if (across ? horizontal : vertical) {
                    const gcUICell target = FindNeighborCell(*this, row, col, kSteps[direction][0], kSteps[direction][1],
                                                             wrapHorizontal, wrapVertical);
                    // A search that came back to its start must not make the widget its own
                    // neighbour.
                    const gcUIWidget* const found = target != gcUICell(row, col) ? GetCellWidget(target) : nullptr;
                    neighbor = found != nullptr ? found->GetHandle() : cSubHandleT<gcUIWidget>();
                }
                widget->SetNeighbor(static_cast<gcUINeighbor>(direction), neighbor);
            }
        }
    }
}

void gcUIWidgetGroup::SetScrollPos(int axis, float pixels)
{
    const int index = axis == 0 ? 0 : 1;
    // Rounds to the nearest step. The result is kept in 16 bits, so pixels times kScrollUnit has
    // to stay within 32767 either way.
    m_scrollPos[index] = static_cast<int16_t>(std::lround(pixels * kScrollUnit));
    // Unlike the window size, the scroll position is not scaled with the resolution, so both
    // copies hold the same number; this one is stored.
    m_authoredScrollPos[index] = m_scrollPos[index];
}

void gcUIWidgetGroup::SetScrollPos(const mVec2& pixels)
{
    SetScrollPos(0, pixels.x);
    SetScrollPos(1, pixels.y);
}

void gcUIWidgetGroup::SetFixedSize(int axis, float pixels)
{
    float& live = axis == 0 ? m_scrollWindowSize.x : m_scrollWindowSize.y;
    if (live == pixels) {
        return;
    }
    (axis == 0 ? m_authoredScrollWindowSize.x : m_authoredScrollWindowSize.y) = pixels;
    // The argument is in authored pixels: 200 at a multiplier of 1.5 is kept as 200 and shown as
    // 300.
    live = pixels * eVideoPlatform::GetResolutionMultiplier();
    SetSizeDirty();
}

// Sets each row to its tallest widget and each column to its widest, counting all widgets of a
// ring. A row whose cells need 20 and 35 gets 35. Changes the measured sizes and a flag although
// const, because measuring happens inside size queries.
void gcUIWidgetGroup::ComputeChildSize(unsigned int flags) const
{
    for (int i = 0; i < m_rowHeights.GetSize(); ++i) {
        m_rowHeights[i] = 0.0f;
    }
    for (int i = 0; i < m_colWidths.GetSize(); ++i) {
        m_colWidths[i] = 0.0f;
    }
    mVec2 padSize;
    mVec2 padContent;
    // The group's size without its content serves as the minimum for empty cells, so that they do
    // not collapse below it.
    GetSize(&padSize, &padContent, flags | kSizeNoContent);
    for (int i = 0; i < m_cells.GetSize(); ++i) {
        // Cannot divide by zero: without columns there are no cells and the loop does not run.
        const int row = i / GetNumCols();
        const int col = i % GetNumCols();
        const gcUIWidget* const head = m_cells[i];
        if (head == nullptr) {
            m_rowHeights[row] = std::max(m_rowHeights[row], padSize.y);
            m_colWidths[col] = std::max(m_colWidths[col], padSize.x);
            continue;
        }
        for (const gcUIWidget* w = head; w != nullptr; w = NextInRing(w, head)) {
            mVec2 size;
            mVec2 content;
            w->GetSize(&size, &content, flags);
            m_rowHeights[row] = std::max(m_rowHeights[row], size.y);
            m_colWidths[col] = std::max(m_colWidths[col], size.x);
        }
    }
    // Tells the next Draw that these are bare measured sizes, which may still have to be
    // stretched.
    m_nGroupFlags |= kChildSizesMeasured;
}

void gcUIWidgetGroup::OnGetSize(mVec2* size, mVec2* content, unsigned int flags) const
{
    // A hidden group adds nothing to the size, unless the size is forced or the group is set to
    // keep its place while hidden.
    if ((flags & kSizeForced) == 0 && !IsVisible() && !KeepsVisibleSize()) {
        return;
    }
    if ((flags & kSizeMeasureChildren) != 0) {
        ComputeChildSize(flags);
    }
    mVec2 grid(Sum(m_colWidths), Sum(m_rowHeights));
    // When scrollable, the window sets the outer size and the content may be larger; otherwise the
    // window size is only a minimum. A grid 300 wide with a window of 200 adds 200 when scrollable
    // and 300 when not; the content is 300 in both cases.
    if (IsScrollable()) {
        size->x += m_scrollWindowSize.x;
        size->y += m_scrollWindowSize.y;
        *content = grid;
        return;
    }
    grid.Set(std::max(grid.x, m_scrollWindowSize.x), std::max(grid.y, m_scrollWindowSize.y));
    size->x += grid.x;
    size->y += grid.y;
    *content = grid;
}

// Grows the small entries so that sizes fill room, and returns the new sum. For 50, 10, 10 and
// room 90 the even part is 30; 50 exceeds it and keeps its size, and the other two share the
// remaining 40, giving 50, 20, 20. Nothing shrinks, so the sum can exceed room: 80, 10, 10 stays
// at 100. The array must not be empty.
float gcUIWidgetGroup::ShareEvenly(cArray<float>& sizes, float room)
{
    const int count = sizes.GetSize();
    const float even = room / static_cast<float>(count);
    int smaller = 0;
    for (int i = 0; i < count; ++i) {
        if (sizes[i] >= even) {
            room -= sizes[i];
        } else {
            ++smaller;
        }
    }
    if (smaller > 0) {
        const float share = room / static_cast<float>(smaller);
        for (int i = 0; i < count; ++i) {
            sizes[i] = sizes[i] < share ? share : sizes[i];
        }
    }
    return Sum(sizes);
}

void gcUIWidgetGroup::ResizeCellsEvenly(const eRect& rect, unsigned int flags) const
{
    // ShareEvenly divides by the number of entries, so an empty grid must not get there.
    if (GetNumRows() == 0 || GetNumCols() == 0) {
        return;
    }
    mVec2 size;
    mVec2 content;
    GetSize(&size, &content, flags);
    // What the group needs around its cells; it is taken off the rectangle before the cells share
    // the rest.
    const mVec2 border(size.x - content.x, size.y - content.y);
    if (!FitsTightestHeight()) {
        content.y = ShareEvenly(m_rowHeights, rect.height - border.y);
        size.y = content.y + border.y;
    }
    if (!FitsTightestWidth()) {
        content.x = ShareEvenly(m_colWidths, rect.width - border.x);
        size.x = content.x + border.x;
    }
    SetCachedSize(size, content);
    // Stretching happens once per measurement; the next ComputeChildSize sets the flag again.
    m_nGroupFlags &= ~kChildSizesMeasured;
}

void gcUIWidgetGroup::Draw(const eCamera& camera, const eRect& rect, const eRect& clip, float opacity, float scale,
                           float roll, unsigned int flags)
{
    if ((flags & kSizeForced) == 0 && !IsVisible()) {
        return;
    }
    // Opacity multiplies down the tree: a group at 0.5 inside a parent at 0.5 draws its children
    // at 0.25.
    const float alpha = GetOpacity() * opacity;
    const float ownScale = GetScale() * (NoFocusedEffect() ? 1.0f : scale);
    if (alpha == 0.0f || ownScale == 0.0f) {
        return;
    }
    // Stretching is needed only after a fresh measurement, when at least one axis is not fitted
    // tightly. A scrollable group keeps its measured cells, since its content may be larger or
    // smaller than the window. It has to happen before GetScreenPos, which is asked for the
    // group's size.
    if (GetWidgetGroupFlag(kChildSizesMeasured) && (m_nGroupFlags & (kFitTightestWidth | kFitTightestHeight)) !=
        (kFitTightestWidth | kFitTightestHeight) && !IsScrollable()) {
        ResizeCellsEvenly(rect, flags);
    }
    mVec2 position;
    mVec2 size;
    mVec2 contentPosition;
    mVec2 contentSize;
    GetScreenPos(&camera, rect, flags, &position, &size, &contentPosition, &contentSize);
    MouseOver(eRect(position, size));
    const float turned = WrapRoll(GetRoll() + roll);
    if (ShowsResizableFrame()) {
        DrawResizable(camera, eRect(position, size), eRect(contentPosition, contentSize), GetResizableSprites(), alpha,
                      ownScale, turned, IsResizable3x3Tiled());
    }
    if ((flags & kSizeForced) != 0) {
        mVec2 unpadded;
        GetSize(&size, &unpadded, flags | kSizeNoPads);
    }
    const eRect groupRect(position, size);
    eRect childClip = clip;
    eViewport previousScissor;
    if (IsScrollable()) {
        // Kept so that it can be put back after the children; a scrolling parent may have set its
        // own.
        eVideo::GetScissor(&previousScissor);
        eRect scissor;
        GetScissor(camera, groupRect, &scissor);
        const eViewport pixels(scissor);
        eVideo::SetScissor(&pixels);
        const mVec2 scroll = GetScrollPos();
        // The content is placed again inside the group rectangle, moved against the scroll
        // position, so scrolling forward shifts the children back.
        eSprite::GetScreenPos(&camera, GetOrigin(), mVec2(-scroll.x, -scroll.y), contentSize, &contentPosition, &groupRect);
        childClip = groupRect;
    }
    float y = contentPosition.y;
    // Runs from the last row up, because y grows in that direction; GetCellPos sums the heights
    // the same way.
    for (int row = GetNumRows() - 1; row >= 0; --row) {
        float x = contentPosition.x;
        for (int col = 0; col < GetNumCols(); ++col) {
            const eRect cellRect(x, y, m_colWidths[col], m_rowHeights[row]);
            gcUIWidget* const head = Head(gcUICell(row, col));
            // Cells outside the group or the clip are skipped unless drawing is forced, but x and
            // y still advance past them.
            const bool shown = (flags & kSizeForced) != 0 || (cellRect.Overlaps(groupRect) && cellRect.Overlaps(clip));
            for (gcUIWidget* w = shown ? head : nullptr; w != nullptr; w = NextInRing(w, head)) {
                w->Draw(camera, cellRect, childClip, alpha, ownScale, turned, flags);
            }
            x += m_colWidths[col];
        }
        y += m_rowHeights[row];
    }
    if (IsScrollable()) {
        // Without this, whatever is drawn next would still be cut to this group's window.
        eVideo::SetScissor(&previousScissor);
    }
}

void gcUIWidgetGroup::SetResizableSprite(int index, const cHandleT<eSprite>& sprite)
{
    // The array is empty while the local frame flag is off, so the call then does nothing.
    if (index >= 0 && index < m_frameSprites.GetSize()) {
        m_frameSprites[index] = sprite;
        SetSizeDirty();
    }
}

void gcUIWidgetGroup::InsertIntoDialog(gcUIDialog* dialog)
{
    gcUIWidget::InsertIntoDialog(dialog);
    // A child that is itself a group passes the dialog on to its own children in the same way.
    ForEachChild([dialog](gcUIWidget& child) { child.InsertIntoDialog(dialog); });
}

const cArray<cHandleT<eSprite>>& gcUIWidgetGroup::GetResizableSprites() const
{
    // The group's own sprites count only while the local frame flag is set; otherwise the base
    // class decides.
    return IsResizable3x3Local() ? m_frameSprites : gcUIWidget::GetResizableSprites();
}

void gcUIWidgetGroup::VisitCells(const cVisit& visit)
{
    ForEachChild([&](gcUIWidget& child) { visit.Referenced(&child, this); });
}

void gcUIWidgetGroup::Focus(bool focus, bool notify)
{
    // Children change focus before the group itself does.
    ForEachChild([&](gcUIWidget& child) { child.Focus(focus, notify); });
    gcUIWidget::Focus(focus, notify);
}

bool gcUIWidgetGroup::HandleEnable(bool notify)
{
    // When the base class reports false, the children are left untouched.
    if (!gcUIWidget::HandleEnable(notify)) {
        return false;
    }
    // Children are called without notification, so one change is announced by the group alone and
    // not once per child.
    ForEachChild([](gcUIWidget& child) { child.HandleEnable(false); });
    return true;
}

bool gcUIWidgetGroup::HandleShow(bool notify)
{
    if (!gcUIWidget::HandleShow(notify)) {
        return false;
    }
    // As with enabling, only the group itself notifies.
    ForEachChild([](gcUIWidget& child) { child.HandleShow(false); });
    return true;
}

bool gcUIWidgetGroup::NeedsEffectUpdate() const
{
    return GetWidgetGroupFlag(kChildPlayingEffect) || gcUIWidget::NeedsEffectUpdate();
}

void gcUIWidgetGroup::InitialUpdate()
{
    gcUIWidget::InitialUpdate();
    // Asks about the children only, because the group's own update runs in any case. The result
    // lets Update skip walking the cells.
    const bool empty = IsUpdateEmpty(false, false);
    m_nGroupFlags = empty ? (m_nGroupFlags | kChildUpdatesEmpty) : (m_nGroupFlags & ~kChildUpdatesEmpty);
}

void gcUIWidgetGroup::InitialUpdateUI()
{
    gcUIWidget::InitialUpdateUI();
    const bool empty = IsUpdateEmpty(true, false);
    m_nGroupFlags = empty ? (m_nGroupFlags | kChildUpdateUIsEmpty) : (m_nGroupFlags & ~kChildUpdateUIsEmpty);
}

void gcUIWidgetGroup::Update(cTimeValue dt, const gcEventStackData& frame)
{
    gcUIWidget::Update(dt, frame);
    if (!GetWidgetGroupFlag(kChildUpdatesEmpty)) {
        ForEachChild([&](gcUIWidget& child) { child.Update(dt, frame); });
    }
}

void gcUIWidgetGroup::UpdateUI(cTimeValue dt, const gcEventStackData& frame)
{
    gcUIWidget::UpdateUI(dt, frame);
    // While a child's effect plays, the walk continues even if the children have no UI update, so
    // that the effect advances and the flag below can be cleared at its end.
    if (!IsVisible() || (GetWidgetGroupFlag(kChildUpdateUIsEmpty) && !GetWidgetGroupFlag(kChildPlayingEffect))) {
        return;
    }
    bool playing = false;
    ForEachChild([&](gcUIWidget& child) {
        child.UpdateUI(dt, frame);
        // Asked after the child's update, so an effect that has just begun or ended counts in this
        // frame already.
        playing = playing || child.NeedsEffectUpdate();
    });
    m_nGroupFlags = playing ? (m_nGroupFlags | kChildPlayingEffect) : (m_nGroupFlags & ~kChildPlayingEffect);
}

void gcUIWidgetGroup::UpdateChildEffects(cTimeValue dt)
{
    if (GetWidgetGroupFlag(kChildPlayingEffect)) {
        ForEachChild([&](gcUIWidget& child) {
            // Only children with a running effect are advanced; the flag from UpdateUI spares the
            // walk when there are none.
            if (child.IsPlayingEffect()) {
                child.UpdateEffect(dt);
            }
        });
    }
}

float gcUIWidgetGroup::OnConfirm(const gcEventStackData& frame)
{
    float sum = 0.0f;
    // Every child receives the event, whatever the others return, and the results are added up.
    ForEachChild([&](gcUIWidget& child) { sum += child.OnConfirm(frame); });
    return sum + gcUIWidget::OnConfirm(frame);
}

float gcUIWidgetGroup::OnBack(const gcEventStackData& frame)
{
    float sum = 0.0f;
    ForEachChild([&](gcUIWidget& child) { sum += child.OnBack(frame); });
    return sum + gcUIWidget::OnBack(frame);
}

bool gcUIWidgetGroup::IsUpdateEmpty(bool ui, bool self) const
{
    // With self false only the children are judged, as the two initial updates need. Children are
    // asked with self true, so a nested group answers for itself and all below it.
    if (self && !gcUIWidget::IsUpdateEmpty(ui, true)) {
        return false;
    }
    bool empty = true;
    ForEachChild([&](const gcUIWidget& child) { empty = empty && child.IsUpdateEmpty(ui, true); });
    return empty;
}

// Writes the counts, then each cell in index order with its widgets in drawing order and a null to
// end it. A 1 x 2 grid with A and B in the first cell gives 1, 2, A, B, null, null.
void gcUIWidgetGroup::WriteCells(cWriteBlock& block) const
{
    block.Write(static_cast<int32_t>(GetNumRows()));
    block.Write(static_cast<int32_t>(GetNumCols()));
    for (int i = 0; i < m_cells.GetSize(); ++i) {
        const gcUIWidget* const head = m_cells[i];
        for (const gcUIWidget* w = head; w != nullptr; w = NextInRing(w, head)) {
            block.WriteBase(w);
        }
        block.WriteBase(nullptr);
    }
}

namespace {

// Widgets read for one group, deleted unless the group takes them.
struct tReadCells {
    std::vector<std::vector<gcUIWidget*>> cells;
    // Covers the early returns of ReadCells. Widgets already handed over have been set to null
    // there, and deleting null does nothing.
    ~tReadCells()
    {
        for (std::vector<gcUIWidget*>& ring : cells) {
            for (gcUIWidget* widget : ring) {
                delete widget;
            }
        }
    }
};

} // namespace

bool gcUIWidgetGroup::ReadCells(cReadBlock& block)
{
    int32_t rows = 0;
    int32_t cols = 0;
    block.Read(rows);
    block.Read(cols);
    // Checked before the counts are multiplied, so the product below can neither overflow nor be
    // negative.
    if (rows < 0 || rows > kMaxDimension || cols < 0 || cols > kMaxDimension) {
        cLogError_("gcUIWidgetGroup: [%s] has %d x %d cells.", GetName(), rows, cols);
        return false;
    }
    // Each cell ends in a null object, a type id at least.
    if (static_cast<unsigned int>(rows * cols) * 4u > block.GetBytesLeft()) {
        // A 10 x 10 grid, for example, needs at least 400 bytes even when all its cells are empty.
        cLogError_("gcUIWidgetGroup: [%s] has more cells than its block holds.", GetName());
        return false;
    }
    // Has to live until the function ends, because the nested groups are read inside the loop
    // below.
    const tNestedRead nesting;
    if (nesting.TooDeep()) {
        cLogError_("gcUIWidgetGroup: [%s] nests groups deeper than %d.", GetName(), kMaxNesting);
        return false;
    }
    cMemPool* const pool = cMemPool::GetPoolFromPtr(this);
    tReadCells read;
    read.cells.resize(static_cast<size_t>(rows * cols));
    for (std::vector<gcUIWidget*>& ring : read.cells) {
        for (;;) {
            cBase* object = nullptr;
            if (!block.ReadBase(pool, this, object, gcUIWidget::Type())) {
                // A failed read may leave an object behind, which is not in a ring yet and has to
                // be deleted here.
                delete object;
                cLogError_("gcUIWidgetGroup: [%s] has a cell widget that does not read.", GetName());
                return false;
            }
            if (object == nullptr) {
                break;
            }
            gcUIWidget* const widget = static_cast<gcUIWidget*>(object);
            if (widget->GetHandle().IsEmpty()) {
                delete widget; // stored without a place in the dialog
                continue;
            }
            // Added before the handle is checked, so that the failing return below frees this
            // widget too.
            ring.push_back(widget);
            if (GetDialog() != nullptr && widget->GetHandle().GetIndex() >= GetDialog()->GetNumControls()) {
                cLogError_("gcUIWidgetGroup: [%s] holds [%s] at control %d of a dialog of %d.", GetName(),
                           widget->GetName(), widget->GetHandle().GetIndex(), GetDialog()->GetNumControls());
                return false;
            }
        }
    }
    // From here on the old content is gone; every failure above leaves the existing cells as they
    // were.
    DeleteAllWidgets();
    SetDimensions(rows, cols);
    // SetDimensions does not report failure, so the counts are compared. The widgets just read are
    // then freed by their holder.
    if (GetNumRows() != rows || GetNumCols() != cols) {
        return false; // the pool refused the grid
    }
    for (size_t i = 0; i < read.cells.size(); ++i) {
        gcUICell cell;
        cell.SetFromIndex(static_cast<int>(i), cols);
        for (gcUIWidget*& widget : read.cells[i]) {
            InsertInDrawOrder(cell, widget, nullptr);
            if (GetDialog() != nullptr) {
                GetDialog()->ReplaceControl(widget);
            }
            // The group owns the widget now; left in place, the pointer would be deleted at the
            // end of the function.
            widget = nullptr;
        }
    }
    return true;
}

void gcUIWidgetGroup::WriteOpacity(cWriteBlock& block) const { block.Write(GetOpacityByte()); }

bool gcUIWidgetGroup::ReadOpacity(cReadBlock& block)
{
    block.Read(m_nOpacity);
    return true;
}

// The window is edited live: in 720-line pixels, as it is read.
void gcUIWidgetGroup::WriteScrollWindow(cWriteBlock& block) const
{
    block.Write(eVideoPlatform::GetStoredScaled(m_scrollWindowSize.x, m_authoredScrollWindowSize.x));
    block.Write(eVideoPlatform::GetStoredScaled(m_scrollWindowSize.y, m_authoredScrollWindowSize.y));
}

// Fills only the authored size. The live one depends on the current resolution and is derived in
// OnRead.
bool gcUIWidgetGroup::ReadScrollWindow(cReadBlock& block)
{
    block.Read(m_authoredScrollWindowSize.x);
    block.Read(m_authoredScrollWindowSize.y);
    return true;
}

bool gcUIWidgetGroup::OnRead(unsigned int version)
{
    // In data older than kVersion, a group that fits its width tightly is made to fit its height
    // as well.
    if (version < kVersion && (m_nGroupFlags & kFitTightestWidth) != 0) {
        m_nGroupFlags |= kFitTightestHeight;
    }
    std::copy(std::begin(m_authoredScrollPos), std::end(m_authoredScrollPos), m_scrollPos);
    // Derives the live window size from the authored one just read and marks the size dirty, as a
    // change of resolution would.
    m_groupResHandler.OnResChange(eVideoPlatform::GetResolutionMultiplier());
    return true;
}
