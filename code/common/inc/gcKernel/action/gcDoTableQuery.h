#pragma once

// gcDoTableQuery: the script statement that runs a query over a table template's rows
// (gcTableTemplate::Query): a filter before the sort, the sort keys (a column and a
// direction each, entry by entry of two lists of equal length), an optional comparison and
// a filter after the sort. The result stays in the table template. Main thread only.

#include "gcKernel/action/gcAction.h"
#include "gcKernel/script/gcEvent.h"
#include "gcKernel/script/ref/gcDesiredTableTemplate.h"

#include "cFoundation/container/cBaseArray.h"

class gcDoTableQuery : public cReflected<gcDoTableQuery, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoTableQuery", .friendlyName = "Table Query", .id = 538};
    static constexpr unsigned int kVersion = 3;
    static constexpr unsigned int kOldestVersion = 1;
    static constexpr unsigned int kReferenceSince = 3; // before: the table's bare handle
    static constexpr unsigned int kSortCompareSince = 2;
    static constexpr int kMaxSortKeys = gcTableTemplate::kMaxSortKeys;

    explicit gcDoTableQuery(cBase* owner) : cReflected(owner) {}

    // Runs the query on the table found; nothing when none is. 1 either way.
    float Evaluate() const override;
    // "TableQuery( <table>, Sort=<column>(<direction>), ... )"; without keys no ", Sort=".
    void GetText(gcText& out) const override;

    gcDesiredTableTemplate& GetTable() { return m_Table; }
    // Both key lists get count entries (0 to kMaxSortKeys), as the editor sizes them
    // together; new entries are empty.
    void SetSortKeyCount(int count);
    int GetSortKeyCount() const { return m_SortColumns.GetSize(); }
    // Entry i of each list; value is owned from now on (null: none), the old one deleted.
    // Nothing outside the lists.
    void SetSortColumn(int i, gcExpression* value);
    void SetSortDirection(int i, gcExpression* value);
    gcEvent& GetPreSortFilter() { return m_PreSortFilter; }
    gcEvent& GetPostSortFilter() { return m_PostSortFilter; }
    gcEvent& GetSortCompare() { return m_SortCompare; }

    // Key lists of other lengths, or longer than kMaxSortKeys, fail the read (logged).
    bool OnRead(unsigned int version);
    // No keys.
    void OnReadFailed() { SetSortKeyCount(0); }

    static const cFields& Fields();

private:
    gcDesiredTableTemplate m_Table {this};
    cBaseArrayT<gcExpression> m_SortColumns {this}; // column index of each key
    cBaseArrayT<gcExpression> m_SortDirections {this}; // its sign: ascending when positive, 0: no key
    gcEvent m_PreSortFilter {this, "Pre-Sort Filter"}; // <Param1> the row: which rows enter
    gcEvent m_PostSortFilter {this, "Post-Sort Filter"}; // which sorted rows stay
    gcEvent m_SortCompare {this, "Sort Compare"}; // column, two rows, the column's verdict
};

extern template class cReflected<gcDoTableQuery, gcAction>;
