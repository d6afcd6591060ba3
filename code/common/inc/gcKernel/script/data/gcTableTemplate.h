#pragma once

// gcTableTemplate: a table a designer fills in and scripts read and write, a typed column for
// each entry of an enumeration and a number of rows; a cell is addressed by its row and its
// column. Owns its columns. Only the rows and the columns so far; the stored form, the column
// names and the queries come with the table templates. Main thread.

#include "gcKernel/script/data/gcTableColumn.h"

#include "cFoundation/container/cArray.h"
#include "cFoundation/container/cBaseArray.h"
#include "cFoundation/object/cObject.h"

#include <cstdint>

class gcTableTemplate : public cReflected<gcTableTemplate, cObject> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcTableTemplate", .friendlyName = "TableTemplate", .id = 534,
        .dataDirectory = "TableTemplates", .fileExtension = "tt", .flags = 5};

    explicit gcTableTemplate(cBase* owner) : cReflected(owner) {}

    int GetNumRows() const { return m_RowOrder.GetSize(); }
    // Every present column gets rows cells, and the row order is 0 to rows - 1.
    void SetNumRows(int rows);
    int GetNumColumns() const { return m_Columns.GetSize(); }
    // Null outside the table or for an empty column slot.
    gcTableColumn* GetColumn(int index) const;
    cBaseArrayT<gcTableColumn>& GetColumns() { return m_Columns; }

private:
    cBaseArrayT<gcTableColumn> m_Columns {this}; // a slot may be empty
    cArray<int32_t> m_RowOrder; // its length is the row count
};

extern template class cReflected<gcTableTemplate, cObject>;
