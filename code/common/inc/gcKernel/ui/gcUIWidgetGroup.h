#pragma once

// gcUIWidgetGroup: the layout container of a dialog: a widget holding a grid of cells, each
// cell a ring of widgets in drawing order, with one height per row and one width per column
// that it measures from its children and can share out evenly, or a scroll window over
// larger content. Owns the widgets of its cells. gcUICell names one cell. Main thread only.
//
// Widgets enter cells by pointer; making, copying and inserting cell widgets by handle come
// with the dialog stack's spawned copies.

#include "gcKernel/ui/gcUIWidget.h"

#include "cFoundation/container/cArray.h"

// A (row, column) pair of signed 16-bit values naming a cell; (-1, -1) names none.
class gcUICell {
public:
    constexpr gcUICell() = default;
    constexpr gcUICell(int row, int col) : m_nRow(static_cast<int16_t>(row)), m_nCol(static_cast<int16_t>(col)) {}

    int GetRow() const { return m_nRow; }
    int GetCol() const { return m_nCol; }
    void Set(int row, int col) { *this = gcUICell(row, col); }
    void SetFromIndex(int index, int cols) { Set(index / cols, index % cols); }
    int GetCellIndex(int cols) const { return m_nRow * cols + m_nCol; }
    bool IsValid(int rows, int cols) const { return m_nRow >= 0 && m_nRow < rows && m_nCol >= 0 && m_nCol < cols; }
    // Into 0 to count - 1; negative values become 0.
    void Clamp(int rows, int cols);
    // Past one end to the other: the column against cols, then the row against rows.
    void Wrap(int rows, int cols);
    void WrapHorizontal(int cols);
    void WrapVertical(int rows);

    bool operator==(const gcUICell& other) const { return m_nRow == other.m_nRow && m_nCol == other.m_nCol; }
    bool operator!=(const gcUICell& other) const { return !(*this == other); }

private:
    int16_t m_nRow = -1;
    int16_t m_nCol = -1;
};

class gcUIWidgetGroup : public cReflected<gcUIWidgetGroup, gcUIWidget> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcUIWidgetGroup", .friendlyName = "UI Widget Group", .id = 133};
    static constexpr unsigned int kVersion = 9; // of the stored block
    static constexpr unsigned int kOldestVersion = 8; // one fit flag for both axes
    static constexpr int kMaxDimension = 100; // rows or columns
    static constexpr float kScrollUnit = 4.0f; // stored scroll units per pixel
    static constexpr int kNumFrameSprites = 9;

    enum gcUIWidgetGroupFlags : uint32_t {
        kFitTightestWidth = 0x1,
        kReceiveChildOnConfirm = 0x2,
        kReceiveChildOnBack = 0x4,
        kResizable3x3Local = 0x8,
        kScrollable = 0x10,
        kFitTightestHeight = 0x20,
        kChildSizesMeasured = 0x10000000,
        kChildPlayingEffect = 0x20000000,
        kChildUpdateUIsEmpty = 0x40000000,
        kChildUpdatesEmpty = 0x80000000u,
    };
    static constexpr uint32_t kDefaultGroupFlags = kFitTightestWidth | kFitTightestHeight;

    // Keeps the scroll window at the authored size times the factor.
    class WidgetGroupResHandler : public eResChangeHandler {
    public:
        explicit WidgetGroupResHandler(gcUIWidgetGroup& group) : m_group(group) {}
        void OnResChange(float factor) override;

    private:
        gcUIWidgetGroup& m_group;
    };

    // Empty: no rows, no columns. The handler joins the video platform's list.
    explicit gcUIWidgetGroup(cBase* owner);
    // The handler leaves the list; the cells' widgets are deleted.
    ~gcUIWidgetGroup() override;
    // The widget part; then this group's widgets are deleted and the source's grid, flags,
    // sprites and scroll values taken, with a copy of each of its widgets in the same cell
    // and ring order. Each group keeps its own resolution handler.
    gcUIWidgetGroup& operator=(const gcUIWidgetGroup& source);

    // "General": "Group Flags", "Number of Rows", "Number of Columns"; "Positioning":
    // "Scroll Window Position", "Scroll Window Size"; "Sprites": "Opacity". The block
    // (versions 8 and 9) around the widget's: flags, dimensions, each cell's ring as embedded
    // widgets ending in a null one, opacity, frame sprites, scroll position and window (in
    // 720-line pixels, eVideoPlatform::GetStoredScaled). Dimensions outside 0 to 100, a cell object that is
    // not a widget or fails to read, or a frame sprite count past the block fail the read;
    // widgets stored without a handle are dropped. The cells are read whole before the group
    // takes them: a block that fails before then leaves the group's widgets as they were;
    // one that fails after (at its frame sprites) keeps the widgets read, which the dialog
    // whose read fails with it deletes. The visit: the widget's, the frame sprites, every
    // widget inside.
    static const cFields& Fields();
    // After the fields: version 8's one fit flag for both axes; the live scroll position and
    // window from the authored ones.
    bool OnRead(unsigned int version);

    // Flags.
    bool GetWidgetGroupFlag(int mask) const { return (m_nGroupFlags & static_cast<uint32_t>(mask)) != 0; }
    // "3x3 Resizable Local" also sizes the frame sprites (9 or none).
    void SetWidgetGroupFlag(int mask, bool on);
    bool IsScrollable() const { return GetWidgetGroupFlag(kScrollable); }
    bool IsResizable3x3Local() const { return GetWidgetGroupFlag(kResizable3x3Local); }
    bool FitsTightestWidth() const { return GetWidgetGroupFlag(kFitTightestWidth); }
    bool FitsTightestHeight() const { return GetWidgetGroupFlag(kFitTightestHeight); }
    bool FitsTightest() const { return GetWidgetGroupFlag(kFitTightestWidth | kFitTightestHeight); }
    bool WantsChildConfirm() const { return GetWidgetGroupFlag(kReceiveChildOnConfirm); }
    bool WantsChildBack() const { return GetWidgetGroupFlag(kReceiveChildOnBack); }
    // Effectively visible widgets directly inside.
    int GetNumChildrenVisible() const { return m_nVisibleChildren; }

    // Cells.
    int GetNumRows() const { return m_rowHeights.GetSize(); }
    int GetNumCols() const { return m_colWidths.GetSize(); }
    int GetNumCells() const { return GetNumRows() * GetNumCols(); }
    const cArray<float>& GetCurRowHeights() const { return m_rowHeights; }
    const cArray<float>& GetCurColWidths() const { return m_colWidths; }
    // The first widget drawn in cell; null for an empty cell or one outside the grid.
    gcUIWidget* GetCellWidget(gcUICell cell) const;
    int GetNumCellWidgets(gcUICell cell) const;
    // The first widget of cell's ring of type (or derived); null when none.
    gcUIWidget* FindWidget(gcUICell cell, const cType* type) const;
    // The cell holding widget; false when no cell does.
    bool FindWidgetCell(const gcUIWidget* widget, gcUICell* out) const;
    // The same for the widget of handle in the group's dialog (its open copy when
    // "Spawnable"); false when the handle does not resolve there.
    bool FindWidgetCell(cSubHandleT<gcUIWidget> handle, gcUICell* out) const;
    // The lower-left corner of cell inside the grid (row 0 is the top); (0, 0) outside it.
    mVec2 GetCellPos(gcUICell cell) const;
    // One coordinate of it: x for axis 0, y for 1.
    float GetCellPos(gcUICell cell, int axis) const;
    mVec2 GetScrollPos() const;
    const mVec2& GetFixedSize() const { return m_scrollWindowSize; }

    // Building. Cells inside both grids keep their widgets; the others' are deleted.
    void SetDimensions(int rows, int cols);
    // An empty row after row (-1: at the top); a column likewise.
    void InsertRow(int row);
    void InsertCol(int col);
    // Fewer than two rows (columns): nothing. The row's widgets are deleted.
    void DeleteRow(int row);
    void DeleteCol(int col);
    // Links widget into cell's ring right after after (null: at the end, drawn last), taking
    // it from wherever it was; the group becomes its owner. Nothing for a cell outside the
    // grid, or for a widget after itself.
    void InsertInDrawOrder(gcUICell cell, gcUIWidget* widget, gcUIWidget* after);
    // A widget of type made in the group's dialog and placed in cell right after the widget
    // of after (empty: at the end); its handle, or an empty one when the group has no
    // dialog or type gives no widget.
    cSubHandleT<gcUIWidget> CreateCellWidget(gcUICell cell, const cType* type, cSubHandleT<gcUIWidget> after);
    // Swaps widget with the one drawn before it (back) or after it in its cell; false when
    // it is not in a cell or already first (last).
    bool SwapInDrawOrder(gcUIWidget* widget, bool back);
    // Unlinks widget from cell's ring (the next becomes first when it was); no owner after.
    void RemoveCellWidget(gcUICell cell, gcUIWidget* widget);
    // Deletes the widgets of cell, or of every cell.
    void DeleteCellWidgets(gcUICell cell);
    void DeleteAllWidgets();
    // Wires the four neighbours of each cell's first widget (making it focusable) from the
    // grid, skipping empty cells where a direction wraps.
    void SetAutoNeighbors(bool horizontal, bool vertical, bool wrapHorizontal, bool wrapVertical);

    // While set, copies of widgets made for another dialog take handles of their own rather
    // than their sources' (editing copies widgets interactively).
    static void SetInteractiveCopy(bool interactive) { s_bInteractiveCopy = interactive; }
    static bool IsInteractiveCopy() { return s_bInteractiveCopy; }

    // Scrolling and fixed size.
    void SetScrollPos(int axis, float pixels);
    void SetScrollPos(const mVec2& pixels);
    void SetFixedSize(int axis, float pixels);

    // Layout.
    // Row heights and column widths from the children's sizes; an empty cell counts with
    // the group's own pads.
    void ComputeChildSize(unsigned int flags) const;
    // Shares rect's room among the rows and columns that do not fit tightest.
    void ResizeCellsEvenly(const eRect& rect, unsigned int flags) const;
    // Draws each cell's widgets into their cell rectangles.
    void Draw(const eCamera& camera, const eRect& rect, const eRect& clip, float opacity, float scale, float roll,
              unsigned int flags) override;

    // One of the group's own frame sprites (0 to 8 while "3x3 Resizable Local" is set).
    void SetResizableSprite(int index, const cHandleT<eSprite>& sprite);
    // Itself, then every widget inside, row by row.
    void InsertIntoDialog(gcUIDialog* dialog) override;
    // The group's own with "3x3 Resizable Local", else the widget's.
    const cArray<cHandleT<eSprite>>& GetResizableSprites() const override;

    // State passed down to every widget inside.
    void Focus(bool focus, bool notify) override;
    bool HandleEnable(bool notify) override;
    bool HandleShow(bool notify) override;
    bool NeedsEffectUpdate() const override;
    void InitialUpdate() override;
    void InitialUpdateUI() override;
    void Update(cTimeValue dt, const gcEventStackData& frame) override;
    void UpdateUI(cTimeValue dt, const gcEventStackData& frame) override;
    // The children's answers summed, plus the group's own.
    float OnConfirm(const gcEventStackData& frame) override;
    float OnBack(const gcEventStackData& frame) override;
    bool IsUpdateEmpty(bool ui, bool self) const override;
    // The effect step of every child that plays one, while a child plays.
    void UpdateChildEffects(cTimeValue dt);

protected:
    void OnGetSize(mVec2* size, mVec2* content, unsigned int flags) const override;

private:
    friend class gcUIWidget; // its showing rule keeps the visible counts

    // Calls visit(widget) for every widget of every cell, row by row, each ring in order.
    template <class Visit>
    void ForEachChild(Visit&& visit) const;
    gcUIWidget*& Head(gcUICell cell) { return m_cells[cell.GetCellIndex(GetNumCols())]; }
    gcUIWidget* Head(gcUICell cell) const { return m_cells[cell.GetCellIndex(GetNumCols())]; }
    // Builds the cell array for rows x cols, taking each old cell's ring through map (which
    // gives its new cell, or an invalid one to delete it).
    template <class Map>
    void Regrid(int rows, int cols, Map&& map);
    // The row heights' (axis 1) or column widths' (axis 0) even sharing over room.
    static float ShareEvenly(cArray<float>& sizes, float room);
    void DeleteRing(gcUIWidget* head);
    // The stored forms of the grid with its cells' widgets (read whole before the group takes
    // them), of the opacity and of the scroll window.
    void WriteCells(cWriteBlock& block) const;
    bool ReadCells(cReadBlock& block);
    void VisitCells(const cVisit& visit);
    void WriteOpacity(cWriteBlock& block) const;
    bool ReadOpacity(cReadBlock& block);
    void WriteScrollWindow(cWriteBlock& block) const;
    bool ReadScrollWindow(cReadBlock& block);

    static bool s_bInteractiveCopy;

    mutable uint32_t m_nGroupFlags = kDefaultGroupFlags; // gcUIWidgetGroupFlags; the layout marks measuring
    int16_t m_scrollPos[2] = {}; // x, y, 1/4 pixel, live
    int16_t m_authoredScrollPos[2] = {};
    cArray<gcUIWidget*> m_cells; // rows x cols ring heads, row-major
    mutable cArray<float> m_rowHeights; // its size is the number of rows
    mutable cArray<float> m_colWidths; // its size is the number of columns
    cArray<cHandleT<eSprite>> m_frameSprites; // 9 with "3x3 Resizable Local", else none
    mVec2 m_scrollWindowSize {0.0f, 0.0f}; // pixels, live
    mVec2 m_authoredScrollWindowSize {0.0f, 0.0f}; // pixels of a 720-line screen
    WidgetGroupResHandler m_groupResHandler {*this};
    uint16_t m_nVisibleChildren = 0;
};

// The table "Widget Group Flags".
const cEnum* cGetEnum(gcUIWidgetGroup::gcUIWidgetGroupFlags);

extern template class cReflected<gcUIWidgetGroup, gcUIWidget>;
