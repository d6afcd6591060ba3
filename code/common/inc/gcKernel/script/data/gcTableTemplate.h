#pragma once

// gcTableTemplate: a table a designer fills in and scripts read, write, filter and sort: a
// typed column for each entry of an enumeration (the column names) and a number of rows; a
// cell is addressed by its row and its column. The row order holds the row indices, the
// result of the last query in its first entries. Owns its columns. A data object of its own
// file, read on the loader thread with the map or region that holds it (it touches nothing
// but its own columns, its row order and its pool); everything else on the main thread.

#include "gcKernel/script/data/gcTableColumn.h"
#include "gcKernel/script/gcEnumeration.h"

#include "cFoundation/container/cArray.h"
#include "cFoundation/container/cBaseArray.h"
#include "cFoundation/object/cHandle.h"
#include "cFoundation/object/cObject.h"

#include <cstdint>

class cInStream;
class cOutStream;
class gcEvent;

class gcTableTemplate : public cReflected<gcTableTemplate, cObject> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcTableTemplate", .friendlyName = "TableTemplate", .id = 534,
        .dataDirectory = "TableTemplates", .fileExtension = "tt", .flags = 5};
    static constexpr unsigned int kVersion = 1;
    static constexpr int kMaxEditedColumns = 100; // the most an editor offers
    static constexpr int kMaxSortKeys = 100; // keys a query sorts by at most
    static constexpr int kColumnNameSize = gcEnumeration::kEntryNameSize; // characters GetColumnName writes

    // No column names, no columns, no rows.
    explicit gcTableTemplate(cBase* owner) : cReflected(owner) {}

    int GetNumRows() const { return m_RowOrder.GetSize(); }
    // Every present column gets rows cells, and the row order is 0 to rows - 1; the query row
    // count stays as it was.
    void SetNumRows(int rows);
    int GetNumColumns() const { return m_Columns.GetSize(); }
    // Null outside the table or for an empty column slot.
    gcTableColumn* GetColumn(int index) const;
    cBaseArrayT<gcTableColumn>& GetColumns() { return m_Columns; }
    cHandleT<gcEnumeration> GetColumnNames() const { return m_ColumnNames; }
    void SetColumnNames(const cHandleT<gcEnumeration>& names) { m_ColumnNames = names; }
    // out (kColumnNameSize characters): the column names' entry of index, or "Column%i"
    // without column names.
    void GetColumnName(int index, char* out) const;

    // The rows of the last query's result, its leading entries of the row order.
    int GetQueryRowCount() const { return m_nQueryRows; }
    // The row at position of the query's result; -1 outside it.
    int GetQueryResult(int position) const;
    // Filters and sorts the rows in place; allocates nothing. The rows pass the pre-sort
    // filter (every row without one), are sorted by the keys of the sort lists (entry i of
    // each, the column's index and the direction's sign; an empty entry, a direction of 0, or
    // a column outside the table, empty or not valid gives no key) with the sort-compare
    // event's verdict on each, and then pass the post-sort filter. The events run with the
    // current frame's parameters (or the default ones) and the row, or for the compare the
    // column, both rows and the column's verdict, as Param1 to Param4; none runs while events
    // are disabled, which drops every row a filter would have judged and makes every
    // comparison equal. The lists hold value expressions.
    void Query(const cBaseArray& sortColumns, const cBaseArray& sortDirections, gcEvent& preFilter,
               gcEvent& postFilter, gcEvent& sortCompare);

    // full: the base's reset first. Then the columns are as many as the column names' entries
    // (none without column names), and the query covers every row.
    void Reset(cMemPool* pool, bool full) override;

    // The stream form of the cells (profile and save-game capture): the column count, then per
    // column a bit telling whether it is present, and its cells when it is.
    void Write(cOutStream& stream) const;
    // Mirrors Write into a table of the same columns: false (logged), and nothing more read,
    // at a column count, a presence bit or a column's cell count that does not match; the
    // columns read before keep their new cells.
    bool Read(cInStream& stream);

    using cReflected::Write;
    using cReflected::Read;
    // The stored form: the column names, the columns, the row order; then the reset. A
    // row-order entry outside the rows, or outside the cells of a column that holds its own,
    // or a field that fails, fails the read (logged) and leaves the table empty; a block of
    // another version fails it and leaves the table as it was.
    static const cFields& Fields();
    // The reset after a whole read.
    bool OnRead(unsigned int version);

private:
    // The contents read whole or not at all: a failed read leaves the table empty.
    void WriteContents(cWriteBlock& block) const;
    bool ReadContents(cReadBlock& block);
    // Every row-order entry names a row and a cell of every column that holds its own.
    bool RowOrderFits() const;
    // As New makes a table: no column names, no columns, no rows.
    void Clear();

    // The editor's operations (the properties).
    void SetColumn(int index, gcTableColumn* column);

    cHandleT<gcEnumeration> m_ColumnNames; // "Column Names"
    cBaseArrayT<gcTableColumn> m_Columns {this}; // "Columns", one per column name; a slot may be empty
    cArray<int32_t> m_RowOrder; // its length is the row count; entries in 0 to rows - 1
    int32_t m_nQueryRows = 0; // the leading entries of the row order that the last query kept
};

extern template class cReflected<gcTableTemplate, cObject>;
