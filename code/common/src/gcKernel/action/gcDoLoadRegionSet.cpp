/*
 * Loads a region set of the current map, with one event applied before the load and one after it.
 * The set is named either by a stored id, which the map translates into a group and index, or
 * directly by two number operands. Both routes end in the same background load call on the map,
 * and the result tells whether that call reported a load.
 */
#include "gcKernel/action/gcDoLoadRegionSet.h"

#include "gcKernel/action/gcCanRunSessionAction.h"
#include "gcKernel/map/gcMap.h"
#include "gcKernel/net/gcNetState.h"
#include "gcKernel/script/gcPropertyKind.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cFloatToInt.h"

template class cReflected<gcDoLoadRegionSet, gcAction>;

namespace {

// A region-set id the editor picks from the current map's sets.
constexpr cPropertyKind kRegionSetKind = cPropertyKind(175);
// Size of the buffer that GetText gives the map to write a set's name into.
constexpr int kRegionSetNameSize = 256;

} // namespace

const cFields& gcDoLoadRegionSet::Fields()
{
    using T = gcDoLoadRegionSet;
    // The load mode is shown first but stored last, having been added in version 5 after the older
    // fields had their places.
    static const cFieldTable<7> s_fields("General", gcAction::Properties(), {
        cField<&T::m_LoadByIndex>(cPropertyKind_Bool, "Load by Index", "Load the region set by index")
            .StoredAt(6)
            .Since(5)
            .Shown([](cPropertyDesc& d) { d.OnChanged<&T::OnLoadByIndexChanged>(); }),
        cField<&T::m_RegionSet>(kRegionSetKind, "Region Set", "").StoredAt(0).Shown([](cPropertyDesc& d) {
            d.ApplicableIf<&T::ShowsRegionSet>();
        }),
        cField<&T::m_RegionSetGroup>(cPropertyKind_OwnedValue, "Region Set Group", "Initial Region Set Group to Load")
            .StoredAt(1)
            .Since(4)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsIndex>(); }),
        cField<&T::m_RegionSetIndex>(cPropertyKind_OwnedValue, "Region Set Index", "Initial Region Set To Load")
            .StoredAt(2)
            .Since(4)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsIndex>(); }),
        cField<&T::m_OnPreRegionLoad>(gcPropertyKind_Event, "OnPreRegionLoad",
            "Applied before loading the regions specified")
            .StoredAt(3),
        cField<&T::m_OnPostRegionLoad>(gcPropertyKind_Event, "OnPostRegionLoad",
            "Applied after loading the regions specified")
            .StoredAt(4),
        cField<&T::m_ForegroundLoad>(cPropertyKind_Bool, "Foreground Load",
            "Load the region set in the foreground (pauses the game)")
            .StoredAt(5),
    });
    return s_fields;
}

// Going back to choosing by id discards both operands, which the editor no longer shows in that
// mode.
void gcDoLoadRegionSet::OnLoadByIndexChanged()
{
    if (!m_LoadByIndex) {
        m_RegionSetGroup.Clear();
        m_RegionSetIndex.Clear();
    }
}

// True on every machine except a pure client, so a host or a standalone game answers yes.
bool gcDoLoadRegionSet::TellsClients() { return !gcNetIsPureClient(); }

float gcDoLoadRegionSet::Evaluate() const
{
    gcMap* const map = gcMap::Get();
    // The permission check and the map check both come before any operand is evaluated, so a
    // refused action has no side effects.
    if (!gcCanRunSessionAction() || map == nullptr) {
        return 0.0f;
    }
    int group = -1;
    int index = -1;
    if (m_LoadByIndex) {
        // Fractions are dropped: operands of 1.0 and 2.8 ask for group 1, index 2.
        group = cTruncateToInt32(m_RegionSetGroup.Evaluate());
        index = cTruncateToInt32(m_RegionSetIndex.Evaluate());
    } else if (!map->FindRegionSet(m_RegionSet, &group, &index)) {
        // A failed search may have left one of the outputs changed, so both are put back to -1.
        // The map still receives the call and decides what that pair means.
        group = index = -1;
    }
    // Evaluate is const, but the map takes non-const pointers to the events. They point into this
    // action and are not copies made here.
    auto& events = const_cast<gcDoLoadRegionSet&>(*this);
    const bool loading = map->LoadRegionsBackground(group, index, &events.m_OnPreRegionLoad,
        &events.m_OnPostRegionLoad, m_ForegroundLoad, false);
    return loading ? 1.0f : 0.0f;
}

void gcDoLoadRegionSet::GetText(gcText& out) const
{
    const gcMap* const map = gcMap::Get();
    // Set names come from the map, so without one a placeholder is printed, in index mode too.
    if (map == nullptr) {
        out.Append("LoadRegionSet( [???] ) // no loaded map");
    } else if (m_LoadByIndex) {
        out.Append("LoadRegionSet( ");
        m_RegionSetGroup.GetText(out);
        out.Append(", ");
        m_RegionSetIndex.GetText(out);
        out.Append(" )");
    } else {
        // Zeroed at the start, so the text shows an empty name if the map writes nothing into it.
        char name[kRegionSetNameSize] = {};
        map->GetRegionSetName(m_RegionSet, name);
        out.AppendF("LoadRegionSet( [%s] )", name);
    }
}
