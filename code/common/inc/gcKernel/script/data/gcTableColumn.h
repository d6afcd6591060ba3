#pragma once

// gcTableColumn: one column of a table template, a cell for each of its rows, which the kind
// of column sets and gives as a number or as text, compares for the table's row sort, sizes,
// and stores in a data file and in a bit stream. The kinds: gcTableColumnByte, Short, Float,
// GUID, StringBuffer and StringTable. Owned by its table; read with it on the loader thread,
// then main thread only. Every cell operation answers as the base does (nothing, zero, the
// empty text) for a row outside the column's cells.

#include "gcKernel/script/data/gcStringTable.h"

#include "cFoundation/object/cReflected.h"

class cGUID;
class cInStream;
class cOutStream;

class gcTableColumn : public cReflected<gcTableColumn, cBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcTableColumn", .friendlyName = "TableColumn", .id = 577,
        .isAbstract = true};
    static constexpr unsigned int kVersion = 1;
    // Returned by GetNumCells for a column whose cells are held by another object.
    static constexpr int kCellsNotOwn = -1;
    static constexpr int kNameSize = 32; // characters GetName writes at most, terminator included

    explicit gcTableColumn(cBase* owner) : cReflected(owner) {}

    // The stream form of the cells (profile and save-game capture); the base has none. A
    // kind's Read refuses (false) a count other than the cells it holds, so a restore never
    // changes the shape of its table.
    virtual void Write(cOutStream& stream) const;
    virtual bool Read(cInStream& stream);
    using cReflected::Read;
    using cReflected::Write;

    // Whether the column can be compared and shown; the base, true.
    virtual bool IsValid() const { return true; }
    // One cell for each of rows rows.
    virtual void SetSize(int rows) = 0;
    // The cells the column holds itself; kCellsNotOwn when another object holds them.
    virtual int GetNumCells() const = 0;
    virtual void Set(int row, float value) = 0;
    // fromScript: the text comes from a script's table string.
    virtual void Set(int row, const char16_t* text, bool fromScript) = 0;
    // The base: the null GUID.
    virtual void Get(int row, cGUID& out) const;
    // The string of a cell that holds one; the base, the empty reference.
    virtual void Get(int row, gcStringRef& out) const;
    // The cell as text, at most length characters with the terminator; the base, the empty
    // text.
    virtual void Get(int row, char16_t* out, int length) const;
    // The cell as a number; the base, 0.
    virtual float Get(int row) const;
    // Negative, zero or positive as cell a sorts before, with or after cell b.
    virtual int Compare(int a, int b) const = 0;
    // The object that holds the cells, when another does; the base, null.
    virtual cObject* GetContainer() const { return nullptr; }

    // out (kNameSize characters): the friendly name of the column's kind.
    void GetName(char* out) const override;

protected:
    // text widened into out, cut to length characters with the terminator; nothing for a
    // length below 1.
    static void CopyText(char16_t* out, int length, const char* text);
    // The stream forms' count of cells or rows, 32 bits with the short forms of 0 and 1.
    static void WriteCount(cOutStream& stream, int count);
    // False, logged, when the stream's count is not expected.
    static bool ReadCount(cInStream& stream, int expected);
};

extern template class cReflected<gcTableColumn, cBase>;
