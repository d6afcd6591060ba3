/*
 * Script action for loading objects in the background and deleting them again, by group. A load
 * takes several of these actions, since beginning, adding an object and ending are separate
 * operations, each forwarded to the current gcMap. The object to add is named by a GUID in a table
 * cell, which CellGUID looks up from the template, row and column operands. With no map, no
 * operation has an effect.
 */
#include "gcKernel/action/gcDoObjectLoad.h"

#include "gcKernel/entity/gcEntityTemplate.h"
#include "gcKernel/map/gcMap.h"
#include "gcKernel/script/data/gcTableColumn.h"
#include "gcKernel/script/gcPropertyKind.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cFloatToInt.h"

template class cReflected<gcDoObjectLoad, gcAction>;

namespace {

// An entity reference held inside the action.
constexpr cPropertyKind kNotifyEntityKind = cPropertyKind(133);

} // namespace

const cEnum* cGetEnum(gcDoObjectLoad::gcOp)
{
    using O = gcDoObjectLoad;
    static const cEnumTable s_table("Op", {
        {"LoadBegin", O::kLoadBegin},
        {"LoadEnd", O::kLoadEnd},
        {"LoadFromTable", O::kLoadFromTable},
        {"DeleteLoaded", O::kDeleteLoaded},
    });
    return &s_table;
}

const cFields& gcDoObjectLoad::Fields()
{
    using T = gcDoObjectLoad;
    // Display order and stored order differ: Group is shown second but stored at 4, behind the
    // table fields, because it came with version 2. When rows are rearranged, the StoredAt numbers
    // must stay as they are or existing data is read into the wrong fields.
    static const cFieldTable<6> s_fields("General", gcAction::Properties(), {
        cField<&T::m_Op>(cPropertyKind_Enum, "Operation", "").StoredAt(0),
        cField<&T::m_Group>(cPropertyKind_OwnedValue, "Group", "").StoredAt(4).Since(2).Shown([](cPropertyDesc& d) {
            d.ApplicableIf<&T::ShowsGroup>();
        }),
        cField<&T::m_TableTemplate>(gcPropertyKind_TableTemplate, "Table Template", "").StoredAt(1).Shown(
            [](cPropertyDesc& d) { d.Accepts(gcTableTemplate::Type()).ApplicableIf<&T::ShowsTable>(); }),
        cField<&T::m_TableRow>(cPropertyKind_OwnedValue, "Table Row", "").StoredAt(2).Shown([](cPropertyDesc& d) {
            d.ApplicableIf<&T::ShowsTable>();
        }),
        cField<&T::m_TableColumn>(cPropertyKind_OwnedValue, "Table Column", "").StoredAt(3).Shown(
            [](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsTable>(); }),
        cField<&T::m_EntityNotify>(kNotifyEntityKind, "Entity Notify", "").StoredAt(5).Since(3).Shown(
            [](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsEntity>(); }),
    });
    return s_fields;
}

// Gives back a default-constructed GUID when there is no table, the row or column is out of range,
// or the column has no data. Evaluate tests IsValid before it uses the result.
cGUID gcDoObjectLoad::CellGUID() const
{
    cGUID guid;
    const gcTableTemplate* const table = m_TableTemplate.Get();
    if (table == nullptr) {
        return guid;
    }
    // The operands are float expressions, so fractions are cut off before the range test: 2.9
    // picks row 2, and -0.5 becomes row 0 and passes.
    const int row = cTruncateToInt32(m_TableRow.Evaluate());
    const int column = cTruncateToInt32(m_TableColumn.Evaluate());
    if (row < 0 || row >= table->GetNumRows() || column < 0 || column >= table->GetNumColumns()) {
        return guid;
    }
    if (const gcTableColumn* const cells = table->GetColumn(column)) {
        cells->Get(row, guid);
    }
    return guid;
}

float gcDoObjectLoad::Evaluate() const
{
    gcMap* const map = gcMap::Get();
    switch (m_Op) {
    case kLoadFromTable: {
        const cGUID guid = CellGUID();
        if (guid.IsValid() && map != nullptr) {
            map->LoadObjectBackgroundAdd(cTruncateToInt32(m_Group.Evaluate()), gcEntityTemplate::Type(), guid);
        }
        break;
    }
    case kDeleteLoaded:
        if (map != nullptr) {
            // The entity to notify goes along as a handle here and in LoadBegin; the other two
            // operations do not use it.
            map->DeleteDynamicLoadedObjects(cTruncateToInt32(m_Group.Evaluate()), cHandle(m_EntityNotify.Get(false)));
        }
        break;
    case kLoadBegin:
        if (map != nullptr) {
            map->LoadObjectBackgroundBegin(cHandle(m_EntityNotify.Get(false)));
        }
        break;
    case kLoadEnd:
        if (map != nullptr) {
            map->LoadObjectBackgroundEnd();
        }
        break;
    }
    // The result is 1 even when the map was absent or the cell held no valid GUID, so a script
    // cannot read success from it.
    return 1.0f;
}

void gcDoObjectLoad::GetText(gcText& out) const
{
    // The entry name completes the word, so kLoadEnd reads "ObjectLoadEnd( )".
    out.AppendF("Object%s(", cGetEnum(m_Op)->GetEntryName(m_Op));
    if (m_Op == kLoadFromTable) {
        out.Append(" ");
        m_Group.GetText(out);
        out.Append(", ").Append(m_TableTemplate.GetName()).Append("[");
        m_TableRow.GetText(out);
        out.Append(", ");
        m_TableColumn.GetText(out);
        out.Append("] )");
    } else if (m_Op == kDeleteLoaded) {
        out.Append(" ");
        m_Group.GetText(out);
        out.Append(" )");
    } else {
        out.Append(" )");
    }
}
