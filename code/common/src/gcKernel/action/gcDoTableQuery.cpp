/*
 * Script action that runs a query on a table template, with up to kMaxSortKeys sort keys, two
 * filter events and an optional compare event. A sort key is a column and a direction at the same
 * index in two parallel lists, so the lists must stay equal in length. SetSortKeyCount keeps them
 * so while editing, and OnRead checks it after loading. Evaluate passes everything to the table
 * and answers 1 even when no table is found.
 */
#include "gcKernel/action/gcDoTableQuery.h"

#include "gcKernel/script/gcText.h"
#include "gcKernel/value/gcValue.h"

#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cLog.h"

template class cReflected<gcDoTableQuery, gcAction>;

namespace {

// The expression's own text, "<none>" for none.
void AppendOwnText(const gcExpression* expression, gcText& out)
{
    if (expression != nullptr) {
        expression->GetText(out);
    } else {
        out.Append("<none>");
    }
}

} // namespace

const cFields& gcDoTableQuery::Fields()
{
    using T = gcDoTableQuery;
    // These member pointers are constexpr because they are used as template arguments of the list
    // accessors below.
    constexpr auto kColumns = &T::m_SortColumns;
    constexpr auto kDirections = &T::m_SortDirections;
    static const cFieldTable<6> s_fields("General", gcAction::Properties(), {
        cField<&T::m_Table>(gcPropertyKind_DesiredTableTemplate, "Table Template", "")
            .ReadBy<&gcReadReference<gcDesiredTableTemplate, kReferenceSince>>(),
        cField<kColumns>(cPropertyDesc::ListAccessors<&T::SetOwned<kColumns>, &T::GetOwned<kColumns>,
                             &T::GetOwnedCount<kColumns>>(cPropertyKind_SubObject, "Sort Columns", "", kMaxSortKeys)
                             .Accepts(gcValue::Type(), 1))
            .ReadBy<&cReadWholeArray<cBaseArrayT<gcExpression>>>(),
        cField<kDirections>(cPropertyDesc::ListAccessors<&T::SetOwned<kDirections>, &T::GetOwned<kDirections>,
                                &T::GetOwnedCount<kDirections>>(cPropertyKind_SubObject, "Sort Directions", "",
                                kMaxSortKeys)
                                .Accepts(gcValue::Type(), 1))
            .ReadBy<&cReadWholeArray<cBaseArrayT<gcExpression>>>(),
        cField<&T::m_PreSortFilter>(gcPropertyKind_Event, "Pre-Sort Filter", ""),
        cField<&T::m_PostSortFilter>(gcPropertyKind_Event, "Post-Sort Filter", ""),
        cField<&T::m_SortCompare>(gcPropertyKind_Event, "Sort Compare", "Leave empty for best performance")
            .Since(kSortCompareSince),
    });
    return s_fields;
}

// Rejects a block whose lists differ in length or exceed the limit: 3 columns with 2 directions
// fails, since the third column would have no direction.
bool gcDoTableQuery::OnRead(unsigned int /*version*/)
{
    const int columns = m_SortColumns.GetSize();
    const int directions = m_SortDirections.GetSize();
    if (columns != directions || columns > kMaxSortKeys) {
        cLogError_("%s: %d sort columns and %d sort directions (equal lists of at most %d)", kTypeInfo.name, columns,
            directions, kMaxSortKeys);
        return false;
    }
    return true;
}

// Clamps the count to 0 through kMaxSortKeys, so -1 empties both lists. Call it before the setters
// below, which ignore an index beyond the current size and do not grow the lists.
void gcDoTableQuery::SetSortKeyCount(int count)
{
    const int size = count < 0 ? 0 : count > kMaxSortKeys ? kMaxSortKeys : count;
    m_SortColumns.SetSize(size);
    m_SortDirections.SetSize(size);
}

void gcDoTableQuery::SetSortColumn(int i, gcExpression* value)
{
    if (i >= 0 && i < m_SortColumns.GetSize()) {
        m_SortColumns.Set(i, value);
    }
}

void gcDoTableQuery::SetSortDirection(int i, gcExpression* value)
{
    if (i >= 0 && i < m_SortDirections.GetSize()) {
        m_SortDirections.Set(i, value);
    }
}

float gcDoTableQuery::Evaluate() const
{
    if (gcTableTemplate* const table = m_Table.Get(true)) {
        // The events run as the action's own: running one changes nothing of the query.
        table->Query(m_SortColumns, m_SortDirections, const_cast<gcEvent&>(m_PreSortFilter),
            const_cast<gcEvent&>(m_PostSortFilter), const_cast<gcEvent&>(m_SortCompare));
    }
    return 1.0f;
}

void gcDoTableQuery::GetText(gcText& out) const
{
    out.Append("TableQuery( ");
    m_Table.GetText(out);
    // Reads both lists with the column index, relying on their equal length. Two keys print as ",
    // Sort=A(B), C(D)", with the direction in parentheses.
    for (int i = 0; i < m_SortColumns.GetSize(); ++i) {
        out.Append(i == 0 ? ", Sort=" : ", ");
        AppendOwnText(m_SortColumns.Get(i), out);
        out.Append("(");
        AppendOwnText(m_SortDirections.Get(i), out);
        out.Append(")");
    }
    out.Append(" )");
}
