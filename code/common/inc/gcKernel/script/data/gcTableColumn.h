#pragma once

// gcTableColumn: one column of a table template, a cell for each of its rows, which the kind
// of column sets and gives as a number or as text. Owned by its table. Only the base and the
// cell operations of the table strings so far; the kinds of column and their cell forms come
// with the table templates.

#include "gcKernel/script/data/gcStringTable.h"
#include "gcKernel/script/gcScriptClass.h"

class gcTableColumn : public gcScriptClass<gcTableColumn, cBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcTableColumn", .friendlyName = "TableColumn", .id = 577,
        .isAbstract = true};
    static constexpr unsigned int kVersion = 1;

    explicit gcTableColumn(cBase* owner) : gcScriptClass(owner) {}

    // One cell for each of rows rows.
    virtual void SetSize(int rows) = 0;
    // fromScript: the text comes from a script's table string.
    virtual void Set(int row, const char16_t* text, bool fromScript) = 0;
    // The string of a cell that holds one; the base, the empty reference.
    virtual void Get(int row, gcStringRef& out) const;
    // The cell as text, at most length characters with the terminator; the base, the empty
    // text.
    virtual void Get(int row, char16_t* out, int length) const;
};

extern template class cReflected<gcTableColumn, cBase>;
