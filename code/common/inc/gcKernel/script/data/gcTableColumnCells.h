#pragma once

// gcTableColumnCells<T, V>: what the kinds of column that hold a value V per row share: the
// cells (a cArray in the pool that holds the column), their size, their order and their
// stored form, the cell count as a 32-bit word and then each cell. gcTableColumnInteger<T,
// V> adds the integer kinds' cells (bytes, shorts): the low bits of a number or a text's
// integer, the signed or unsigned value as a number and as "%i", and their stream form, the
// count and then each cell in its width. Owned by their table, as every column.

#include "gcKernel/script/data/gcTableColumn.h"

#include "cFoundation/container/cArray.h"
#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"
#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cFloatToInt.h"
#include "cFoundation/text/cString.h"

#include <cstdint>
#include <cstdio>

template <class T, class V>
class gcTableColumnCells : public cReflected<T, gcTableColumn> {
public:
    using cReflected<T, gcTableColumn>::cReflected;

    // New cells are zero (the null GUID).
    void SetSize(int rows) override { m_Cells.SetSize(rows, V {}); }
    int GetNumCells() const override { return m_Cells.GetSize(); }
    // -1 when cell a is less, 1 when cell b is; 0 for equal cells, unordered floats (NaN) and
    // a row outside the cells.
    int Compare(int a, int b) const override
    {
        if (!HasCell(a) || !HasCell(b)) {
            return 0;
        }
        return m_Cells[a] < m_Cells[b] ? -1 : m_Cells[b] < m_Cells[a] ? 1 : 0;
    }

    static const cFields& Fields()
    {
        static const cFieldTable<1> s_fields("General", gcTableColumn::Properties(), {
            cField<&gcTableColumnCells::m_Cells>(),
        });
        return s_fields;
    }

protected:
    bool HasCell(int row) const { return row >= 0 && row < m_Cells.GetSize(); }
    // Nothing for a row outside the cells.
    void Store(int row, const V& value)
    {
        if (HasCell(row)) {
            m_Cells[row] = value;
        }
    }

    cArray<V> m_Cells;
};

template <class T, class V>
class gcTableColumnInteger : public gcTableColumnCells<T, V> {
    static constexpr int kBits = 8 * int(sizeof(V));

public:
    using gcTableColumnCells<T, V>::gcTableColumnCells;
    using gcTableColumn::Get;
    using gcTableColumn::Read;
    using gcTableColumn::Write;

    // The low bits of the value cut toward zero: 300.7 is 44 in a byte, -1.9 is 255.
    void Set(int row, float value) override { this->Store(row, LowBits(cTruncateToInt(value))); }
    void Set(int row, const char16_t* text, bool /*fromScript*/) override { this->Store(row, LowBits(cAtoI(text))); }
    float Get(int row) const override { return this->HasCell(row) ? float(this->m_Cells[row]) : 0.0f; }
    void Get(int row, char16_t* out, int length) const override
    {
        if (!this->HasCell(row)) {
            gcTableColumn::Get(row, out, length);
            return;
        }
        char text[16];
        std::snprintf(text, sizeof(text), "%i", int(this->m_Cells[row]));
        gcTableColumn::CopyText(out, length, text);
    }

    void Write(cOutStream& stream) const override
    {
        gcTableColumn::WriteCount(stream, this->m_Cells.GetSize());
        for (int i = 0; i < this->m_Cells.GetSize(); ++i) {
            stream.Write(this->m_Cells[i], kBits, true);
        }
    }
    bool Read(cInStream& stream) override
    {
        if (!gcTableColumn::ReadCount(stream, this->m_Cells.GetSize())) {
            return false;
        }
        for (int i = 0; i < this->m_Cells.GetSize(); ++i) {
            stream.Read(this->m_Cells[i], kBits, true);
        }
        return true;
    }

private:
    // Two's complement keeps the low bits of any value.
    static V LowBits(int64_t value) { return static_cast<V>(value); }
};
