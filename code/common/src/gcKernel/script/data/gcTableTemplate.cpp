/*
 * Holds a table as a list of typed columns plus a row order, and answers queries by rearranging
 * that order and not the cells. Query filters rows into the front of m_RowOrder, sorts them and
 * filters again; m_nQueryRows counts the survivors, which GetQueryResult reads by position. Write
 * and Read stream the cells of a table whose columns already exist, while WriteContents and
 * ReadContents store the column names, columns and row order. After loading, OnRead fits the
 * column list to the enumeration of names and makes every row part of the result.
 */
#include "gcKernel/script/data/gcTableTemplate.h"

#include "gcKernel/script/gcEvent.h"
#include "gcKernel/script/gcExpression.h"
#include "gcKernel/script/gcPropertyKind.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"
#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cFloatToInt.h"
#include "cFoundation/system/cLog.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <utility>

template class cReflected<gcTableTemplate, cObject>;

namespace {

// Runs a filter or compare event of a query, as gcEvent::Apply does, on stack data of its
// own holding the four parameters. False, with nothing run, for an empty event or while
// events are disabled.
bool RunQueryEvent(gcEvent& event, gcEventParams& params, float p1, float p2, float p3, float p4, float* outResult)
{
    // outResult is not written on this path, so callers set it beforehand or look at the return
    // value first.
    if (event.IsEmpty() || !gcEvent::IsEventEnabled()) {
        return false;
    }
    gcEventStackData data(p1, p2, p3, p4);
    *outResult = event.Apply(params, data);
    return true;
}

// Element index of a list of value expressions; null for an empty entry or one past the end.
const gcExpression* ValueAt(const cBaseArray& list, int index)
{
    // Only the upper end is checked, so index must not be negative.
    const cBase* const element = index < list.GetSize() ? list.Get(index) : nullptr;
    return element != nullptr && element->IsA(gcExpression::Type()) ? static_cast<const gcExpression*>(element)
                                                                     : nullptr;
}

// The order a query sorts by: its keys, each a column and a direction, and the designer's
// compare event, which sees each key's verdict.
class gcRowOrdering {
public:
    // Keeps references to the table, event and parameters, so all three must outlive the ordering.
    gcRowOrdering(const gcTableTemplate& table, gcEvent& compare, gcEventParams& params)
        : m_table(table), m_compare(compare), m_params(params)
    {
    }

    // The key of entry i of the two lists, when it gives one.
    void AddKey(const gcExpression* column, const gcExpression* direction)
    {
        if (column == nullptr || direction == nullptr || m_count == gcTableTemplate::kMaxSortKeys) {
            return;
        }
        // The direction is evaluated first: a zero switches the key off, and its column expression
        // is then not run at all.
        const int sign = cTruncateToInt32(direction->Evaluate());
        if (sign == 0) {
            return;
        }
        const int index = cTruncateToInt32(column->Evaluate());
        const gcTableColumn* const cells = m_table.GetColumn(index);
        // Unknown and invalid columns are dropped here, which lets Compare use each key's cells
        // without a check.
        if (cells != nullptr && cells->IsValid()) {
            m_keys[m_count++] = {cells, index, sign};
        }
    }

    // Positive when row a sorts after row b, negative before, 0 when the keys cannot tell.
    int Compare(int a, int b) const
    {
        // Keys are tried in the order they were added, and the first verdict other than 0 settles
        // it.
        for (int i = 0; i < m_count; ++i) {
            const gcKey& key = m_keys[i];
            int verdict = key.cells->Compare(a, b);
            // The event gets column, row a, row b and the column's verdict as its four parameters,
            // and its result replaces that verdict. If it cannot run, the verdict becomes 0 and
            // the next key decides.
            if (!m_compare.IsEmpty()) {
                float result = 0.0f;
                verdict = RunQueryEvent(m_compare, m_params, float(key.column), float(a), float(b), float(verdict), &result)
                              ? cTruncateToInt32(result)
                              : 0;
            }
            if (verdict != 0) {
                // The product is taken in 64 bits because two int values can overflow: a verdict
                // of 2000000000 with direction 2 gives 4000000000. A verdict of 3 with direction
                // -1 gives -3, so a sorts before b.
                const int64_t ordered = int64_t(verdict) * key.direction;
                return ordered > 0 ? 1 : -1;
            }
        }
        return 0;
    }

private:
    struct gcKey {
        const gcTableColumn* cells;
        int column;
        int direction; // its sign: ascending when positive
    };

    const gcTableTemplate& m_table;
    gcEvent& m_compare;
    gcEventParams& m_params;
    gcKey m_keys[gcTableTemplate::kMaxSortKeys] = {};
    int m_count = 0;
};

// Sorts rows[0..count - 1] (row indices) in place by compare(row a, row b): a quicksort with
// a median of three, repeated maximum selection for ranges of 8 or fewer and a stack of the
// pending ranges. Not stable: the steps fix where equal rows end up (2 to 8 equal rows move
// their first to the end; 9 or more keep their order).
template <class Compare>
void SortRows(int32_t* rows, int count, const Compare& compareRows)
{
    // The larger part waits and the smaller goes on, so the pending ranges are at most log2
    // of the count: 30 hold every count a row order can have.
    constexpr int kMaxPending = 30;
    static_assert(cArrayStorage::kMaxCount < (1 << kMaxPending));
    if (count < 2) {
        return;
    }
    // The sort works on positions; these two helpers turn them into the row indices that
    // compareRows expects.
    const auto compare = [&](int x, int y) { return compareRows(rows[x], rows[y]); };
    const auto swap = [&](int x, int y) { std::swap(rows[x], rows[y]); };
    int pendingLo[kMaxPending];
    int pendingHi[kMaxPending];
    int pending = 0;
    const auto push = [&](int lo, int hi) {
        assert(pending < kMaxPending && "gcTableTemplate: the pending ranges outgrew their stack");
        pendingLo[pending] = lo;
        pendingHi[pending] = hi;
        ++pending;
    };
    int lo = 0;
    int hi = count - 1;
    for (;;) {
        const int size = hi - lo + 1;
        if (size <= 8) {
            // Each pass moves the largest remaining row to hi and shrinks the range from the top.
            for (; hi > lo; --hi) {
                int max = lo;
                for (int p = lo + 1; p <= hi; ++p) {
                    if (compare(p, max) > 0) {
                        max = p;
                    }
                }
                swap(max, hi);
            }
        } else {
            // These three steps leave lo <= mid <= hi in sort order. The row at mid becomes the
            // pivot, and the scans below can start one step inside both ends.
            int mid = lo + size / 2;
            if (compare(lo, mid) > 0) {
                swap(lo, mid);
            }
            if (compare(lo, hi) > 0) {
                swap(lo, hi);
            }
            if (compare(mid, hi) > 0) {
                swap(mid, hi);
            }
            int loguy = lo;
            int higuy = hi;
            for (;;) {
                // The upward scan runs in two stretches, up to mid and then beyond it, so the
                // pivot is not compared with itself. It stops at a row greater than the pivot, or
                // at hi + 1.
                if (mid > loguy) {
                    do {
                        ++loguy;
                    } while (loguy < mid && compare(loguy, mid) <= 0);
                }
                if (mid <= loguy) {
                    do {
                        ++loguy;
                    } while (loguy <= hi && compare(loguy, mid) <= 0);
                }
                // Moves down past rows greater than the pivot, and stops at mid at the latest
                // while it is still above it.
                do {
                    --higuy;
                } while (higuy > mid && compare(higuy, mid) > 0);
                if (higuy < loguy) {
                    break;
                }
                swap(loguy, higuy);
                // The swap may have moved the pivot itself. mid has to follow it, or later
                // comparisons would use another row.
                if (mid == higuy) {
                    mid = loguy;
                }
            }
            // Steps back over rows equal to the pivot, which are already in place, so neither part
            // sorts them again. With 9 equal rows, higuy runs from 8 down to 0 and loguy stands at
            // 9: both parts are empty and the sort ends without a swap.
            ++higuy;
            if (mid < higuy) {
                do {
                    --higuy;
                } while (higuy > mid && compare(higuy, mid) == 0);
            }
            if (mid >= higuy) {
                do {
                    --higuy;
                } while (higuy > lo && compare(higuy, mid) == 0);
            }
            // Compares the sizes of the two parts. For 0..20 and 25..30, 0..20 is pushed and the
            // loop goes on with 25..30. Pushing the smaller part instead would break the bound on
            // pending ranges.
            if (higuy - lo >= hi - loguy) {
                if (lo < higuy) {
                    push(lo, higuy);
                }
                if (loguy < hi) {
                    lo = loguy;
                    continue;
                }
            } else {
                if (loguy < hi) {
                    push(loguy, hi);
                }
                if (lo < higuy) {
                    hi = higuy;
                    continue;
                }
            }
        }
        // Reached when the current range is finished; the most recently pushed range comes next.
        if (pending == 0) {
            return;
        }
        --pending;
        lo = pendingLo[pending];
        hi = pendingHi[pending];
    }
}

} // namespace

const cFields& gcTableTemplate::Fields()
{
    // The stored form writes the names and columns itself, so their own fields are marked
    // NotStored to keep them from being stored twice.
    static const cFieldTable<3> s_fields("General", cNamed::Properties(), {
        cStoredForm<&gcTableTemplate::WriteContents, &gcTableTemplate::ReadContents>(),
        cField<&gcTableTemplate::m_ColumnNames>(gcPropertyKind_Enumeration, "Column Names", "")
            .Shown([](cPropertyDesc& record) { record.Accepts(gcEnumeration::Type()); })
            .NotStored(),
        cField<&gcTableTemplate::m_Columns>(
            cPropertyDesc::ListAccessors<&gcTableTemplate::SetColumn, &gcTableTemplate::GetColumn,
                                         &gcTableTemplate::GetNumColumns>(cPropertyKind_SubObject, "Columns", "",
                                                                          kMaxEditedColumns)
                .Accepts(gcTableColumn::Type())
                .ElementLabels<&gcTableTemplate::GetColumnName>())
            .NotStored(),
    });
    return s_fields;
}

// Sizes the columns and the row order together and puts the rows back in their natural order.
// Empty column slots are skipped.
void gcTableTemplate::SetNumRows(int rows)
{
    for (int i = 0; i < m_Columns.GetSize(); ++i) {
        if (gcTableColumn* const column = m_Columns.Get(i)) {
            column->SetSize(rows);
        }
    }
    m_RowOrder.SetSize(rows, 0);
    for (int i = 0; i < m_RowOrder.GetSize(); ++i) {
        m_RowOrder[i] = i;
    }
}

// Null stands for an index out of range as well as for an empty slot.
gcTableColumn* gcTableTemplate::GetColumn(int index) const
{
    return index >= 0 && index < m_Columns.GetSize() ? const_cast<gcTableColumn*>(m_Columns.Get(index)) : nullptr;
}

void gcTableTemplate::SetColumn(int index, gcTableColumn* column)
{
    if (index >= 0 && index < m_Columns.GetSize()) {
        m_Columns.Set(index, column);
    }
}

// The caller's out must hold kColumnNameSize characters. Without an enumeration, index 2 is named
// "Column2".
void gcTableTemplate::GetColumnName(int index, char* out) const
{
    if (const gcEnumeration* const names = m_ColumnNames.Get()) {
        names->GetEntryName(index, out);
    } else {
        std::snprintf(out, kColumnNameSize, "Column%i", index);
    }
}

// Both limits are needed, because SetNumRows can shrink the row order without touching
// m_nQueryRows. A position outside the result gives -1.
int gcTableTemplate::GetQueryResult(int position) const
{
    return position >= 0 && position < m_nQueryRows && position < m_RowOrder.GetSize() ? m_RowOrder[position] : -1;
}

void gcTableTemplate::Query(const cBaseArray& sortColumns, const cBaseArray& sortDirections, gcEvent& preFilter,
                            gcEvent& postFilter, gcEvent& sortCompare)
{
    const int rows = GetNumRows();
    // Leaving early also keeps the sort below from taking the address of element 0 in an empty row
    // order.
    if (rows == 0) {
        return;
    }
    // The filters and the compare event share one copy of the running event's parameters, or
    // default ones when the query is made outside an event.
    gcEventParams params;
    if (const gcEventParams* const current = gcEvent::GetCurParams()) {
        params = *current;
    }

    m_nQueryRows = 0;
    if (preFilter.IsEmpty()) {
        // The order is rebuilt from scratch, so the previous query's sorting and filtering have no
        // effect on this one.
        for (int r = 0; r < rows; ++r) {
            m_RowOrder[r] = r;
        }
        m_nQueryRows = rows;
    } else {
        for (int r = 0; r < rows; ++r) {
            float kept = 0.0f;
            // A row stays only if the event ran and gave a number other than 0, so while events
            // are disabled a filter that is not empty rejects every row.
            if (RunQueryEvent(preFilter, params, float(r), 0.0f, 0.0f, 0.0f, &kept) && kept != 0.0f) {
                // Kept rows are packed at the front: if rows 1 and 3 of 5 pass, the order begins
                // 1, 3 and the count is 2. Entries past the count are leftovers that
                // GetQueryResult does not return.
                m_RowOrder[m_nQueryRows++] = r;
            }
        }
    }

    if (sortColumns.GetSize() > 0) {
        gcRowOrdering ordering(*this, sortCompare, params);
        for (int i = 0; i < sortColumns.GetSize(); ++i) {
            ordering.AddKey(ValueAt(sortColumns, i), ValueAt(sortDirections, i));
        }
        // Only the rows that passed the first filter are sorted.
        SortRows(&m_RowOrder[0], m_nQueryRows, [&](int a, int b) { return ordering.Compare(a, b); });
    }

    if (!postFilter.IsEmpty()) {
        // Compacts in place and keeps the sorted order. kept is never ahead of k, so no unread
        // entry is overwritten: 4, 1, 3 without row 1 becomes 4, 3.
        int kept = 0;
        for (int k = 0; k < m_nQueryRows; ++k) {
            const int r = m_RowOrder[k];
            float keep = 0.0f;
            if (RunQueryEvent(postFilter, params, float(r), 0.0f, 0.0f, 0.0f, &keep) && keep != 0.0f) {
                m_RowOrder[kept++] = r;
            }
        }
        m_nQueryRows = kept;
    }
}

// Without full, only the column list and the query result are brought up to date and the other
// fields keep their values, which is what OnRead needs after loading.
void gcTableTemplate::Reset(cMemPool* pool, bool full)
{
    if (full) {
        cReflected::Reset(pool, full);
    }
    const gcEnumeration* const names = m_ColumnNames.Get();
    // One slot for each entry of the enumeration; without an enumeration the table has no columns.
    m_Columns.SetSize(names != nullptr ? names->GetSize() : 0);
    m_nQueryRows = GetNumRows();
}

void gcTableTemplate::Write(cOutStream& stream) const
{
    stream.Write(m_Columns.GetSize(), 32, true);
    for (int i = 0; i < m_Columns.GetSize(); ++i) {
        const gcTableColumn* const column = m_Columns.Get(i);
        // The flag tells Read whether this slot has data following it. An empty slot is the flag
        // alone.
        stream.Write(column != nullptr);
        if (column != nullptr) {
            column->Write(stream);
        }
    }
}

// Reads into existing columns and creates none, so the count and each slot's presence flag must
// match the table. A failure partway leaves the earlier columns with their new contents.
bool gcTableTemplate::Read(cInStream& stream)
{
    int count = 0;
    stream.Read(count, 32, true);
    if (count != m_Columns.GetSize()) {
        cLogError_("gcTableTemplate: a stream of [%i] columns for [%s], which has [%i].", count, GetName(),
                   m_Columns.GetSize());
        return false;
    }
    for (int i = 0; i < count; ++i) {
        gcTableColumn* const column = m_Columns.Get(i);
        bool present = false;
        stream.Read(present);
        if (present != (column != nullptr)) {
            cLogError_("gcTableTemplate: column [%i] of [%s] is %s in the stream.", i, GetName(),
                       present ? "present" : "missing");
            return false;
        }
        if (column != nullptr && !column->Read(stream)) {
            return false;
        }
    }
    return true;
}

// ReadContents takes these three back in the same order, so a change here has to be made there
// too.
void gcTableTemplate::WriteContents(cWriteBlock& block) const
{
    cFieldDetail::WriteOne(m_ColumnNames, block);
    cFieldDetail::WriteOne(m_Columns, block);
    cFieldDetail::WriteOne(m_RowOrder, block);
}

bool gcTableTemplate::ReadContents(cReadBlock& block)
{
    // RowOrderFits comes last because it needs both the columns and the row order. Any failure
    // empties the table, so no half-read one is left behind.
    if (!cFieldDetail::ReadOne(m_ColumnNames, block) || !cFieldDetail::ReadOne(m_Columns, block) ||
        !cFieldDetail::ReadOne(m_RowOrder, block) || !RowOrderFits()) {
        Clear();
        return false;
    }
    return true;
}

bool gcTableTemplate::OnRead(unsigned int /*version*/)
{
    Reset(cMemPool::GetPoolFromPtr(this), false);
    return true;
}

// Checks that each stored row index exists in every column that has its own cells, as queries pass
// these indices to the columns. Repeated indices are not looked for.
bool gcTableTemplate::RowOrderFits() const
{
    const int rows = GetNumRows();
    int cells = rows;
    for (int i = 0; i < m_Columns.GetSize(); ++i) {
        const gcTableColumn* const column = m_Columns.Get(i);
        // Columns whose cells live elsewhere report kCellsNotOwn, which is not a count and must
        // stay out of the minimum. With 10 rows and columns of 10 and 8 cells, cells is 8 and an
        // entry of 9 is refused.
        if (column != nullptr && column->GetNumCells() != gcTableColumn::kCellsNotOwn) {
            cells = std::min(cells, column->GetNumCells());
        }
    }
    for (int i = 0; i < rows; ++i) {
        if (m_RowOrder[i] < 0 || m_RowOrder[i] >= cells) {
            cLogError_("gcTableTemplate: [%s] holds row [%i] at [%i] of its row order; its [%i] rows have [%i] cells.",
                       GetName(), m_RowOrder[i], i, rows, cells);
            return false;
        }
    }
    return true;
}

void gcTableTemplate::Clear()
{
    m_ColumnNames.Empty();
    m_Columns.RemoveAll();
    m_RowOrder.Clear();
    m_nQueryRows = 0;
}
