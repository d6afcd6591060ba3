/*
 * Requests a map change: choosing the next map, reloading or leaving the current one, or returning
 * to the initial map. Evaluate resolves everything first, map and loading screen by GUID or by
 * list index and the starting region set as two numbers, and only then touches the game, so a
 * failed lookup leaves the session as it was. The next map is handed to the game before the
 * current map is told to exit. Which inputs an action needs is decided by UsesMap and
 * UsesLoadingScreen, which also govern the editor and the text.
 */
#include "gcKernel/action/gcDoLoadMap.h"

#include "gcKernel/action/gcCanRunSessionAction.h"
#include "gcKernel/kernel/gcGame.h"
#include "gcKernel/map/gcMap.h"
#include "gcKernel/script/gcPropertyKind.h"
#include "gcKernel/script/gcText.h"
#include "gcKernel/ui/gcLoadingScreen.h"
#include "gcKernel/value/gcValNumber.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/object/cObject.h"
#include "cFoundation/system/cFloatToInt.h"
#include "cFoundation/system/cLog.h"
#include "cFoundation/text/cName.h"

template class cReflected<gcDoLoadMap, gcAction>;

namespace {

// Entry index of the list that value names: its result truncated, 0 when it is empty; false
// outside the list.
template <class T>
bool EntryAt(const cArray<cGUIDT<T>>& list, const gcDesiredValue& value, cGUIDT<T>* out)
{
    const int index = cTruncateToInt32(value.Evaluate());
    // With three entries, a value of 2.7 picks entry 2, while 3 is refused and out keeps what it
    // held.
    if (index < 0 || index >= list.GetSize()) {
        return false;
    }
    *out = list[index];
    return true;
}

// The value's result truncated, -1 when it is empty.
int RegionChoice(const gcDesiredValue& value)
{
    return value.Get() != nullptr ? cTruncateToInt32(value.Evaluate()) : -1;
}

// Fills one caller-supplied buffer per list entry and returns how many were written, so names must
// have room for the whole list. No list means no choices.
template <class T>
int WriteListChoices(const cArray<cGUIDT<T>>* list, char** names)
{
    if (list == nullptr) {
        return 0;
    }
    for (int i = 0; i < list->GetSize(); ++i) {
        (*list)[i].GetText(names[i]);
    }
    return list->GetSize();
}

template <class T>
void AppendNameOf(gcText& out, const cGUIDT<T>& guid)
{
    // The GUID is turned into an object name for display, since the GUID itself would mean little
    // to a reader of the script.
    cName name;
    cObject::GetNameFromGUID(guid, T::Type(), false, false, &name);
    out.Append(name.Get());
}

} // namespace

const cEnum* cGetEnum(gcDoLoadMap::gcLoadMapAction)
{
    using A = gcDoLoadMap;
    static const cEnumTable s_table("Action", {
        {"SetNextMapAndExit", A::kSetNextMapAndExit},
        {"SetNextMapToLoad", A::kSetNextMapToLoad},
        {"ReloadCurrentMap", A::kReloadCurrentMap},
        {"ExitCurrentMap", A::kExitCurrentMap},
        {"ExitToInitialMap", A::kExitToInitialMap},
    });
    return &s_table;
}

const cFields& gcDoLoadMap::Fields()
{
    using T = gcDoLoadMap;
    // The StoredAt numbers keep the file order independent of the grouping seen in the editor. The
    // group operand sits before the index in the file although it arrived a version later, so
    // Since has to stay correct on both.
    static const cFieldTable<12, 4> s_fields("General", gcAction::Properties(), {
        cField<&T::m_Action>(cPropertyKind_Enum, "Load Action", "").StoredAt(6),
        cGroupStart("Map"),
        cField<&T::m_MapByIndex>(cPropertyKind_Bool, "Load by Index", "").StoredAt(0).Shown([](cPropertyDesc& d) {
            d.ApplicableIf<&T::UsesMap>().OnChanged<&T::OnMapByIndexChanged>();
        }),
        cField<&T::m_Map>(gcPropertyKind_Map, "Map", "Map to load by GUID").StoredAt(2).Shown([](cPropertyDesc& d) {
            d.Accepts(gcMap::Type()).Choices<&T::BuildMapChoices>().ApplicableIf<&T::ShowsMapGUID>();
        }),
        cField<&T::m_MapIndex>(cPropertyKind_OwnedValue, "Map Index", "Map to load by index")
            .StoredAt(1)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsMapIndex>(); }),
        cGroupStart("Loading Screen"),
        cField<&T::m_LoadingScreenByIndex>(cPropertyKind_Bool, "Loading Screen by Index", "")
            .StoredAt(3)
            .Shown([](cPropertyDesc& d) {
                d.ApplicableIf<&T::UsesLoadingScreen>().OnChanged<&T::OnLoadingScreenByIndexChanged>();
            }),
        cField<&T::m_LoadingScreen>(gcPropertyKind_LoadingScreen, "Loading Screen",
            "Loading Screen to Display while loading the map")
            .StoredAt(5)
            .Shown([](cPropertyDesc& d) {
                d.Accepts(gcLoadingScreen::Type())
                    .Choices<&T::BuildLoadingScreenChoices>()
                    .ApplicableIf<&T::ShowsLoadingScreenGUID>();
            }),
        cField<&T::m_LoadingScreenIndex>(cPropertyKind_OwnedValue, "Loading Screen Index",
            "Loading Screen to load by index")
            .StoredAt(4)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsLoadingScreenIndex>(); }),
        cGroupStart("Regions"),
        cField<&T::m_RegionSetGroup>(cPropertyKind_OwnedValue, "Region Set Group", "Initial Region Set Group to Load")
            .StoredAt(7)
            .Since(8),
        cField<&T::m_RegionSetIndex>(cPropertyKind_OwnedValue, "Region Set Index", "Initial Region Set To Load")
            .StoredAt(8)
            .Since(7),
    });
    return s_fields;
}

bool gcDoLoadMap::OnRead(unsigned int version)
{
    // Files before version 8 hold no group, and an empty operand would be read as -1. A constant 0
    // is put in its place, made in this object's own memory pool and owned by it.
    if (version < 8) {
        m_RegionSetGroup = gcValNumber::Make(cMemPool::GetPoolFromPtr(this), 0.0f, this);
    }
    return true;
}

void gcDoLoadMap::OnMapByIndexChanged()
{
    // Leaving index mode drops the operand, so that no hidden expression stays attached to the
    // action.
    if (!m_MapByIndex) {
        m_MapIndex.Clear();
    }
}

void gcDoLoadMap::OnLoadingScreenByIndexChanged()
{
    if (!m_LoadingScreenByIndex) {
        m_LoadingScreenIndex.Clear();
    }
}

int gcDoLoadMap::BuildMapChoices(char** names) const
{
    const gcGame* const game = gcGame::Get();
    // Without a game there is no map list, and the editor gets zero choices.
    return WriteListChoices(game != nullptr ? game->GetMaps() : nullptr, names);
}

int gcDoLoadMap::BuildLoadingScreenChoices(char** names) const
{
    const gcGame* const game = gcGame::Get();
    return WriteListChoices(game != nullptr ? game->GetLoadingScreens() : nullptr, names);
}

bool gcDoLoadMap::ResolveMap(cGUIDT<gcMap>* out) const
{
    const gcGame* const game = gcGame::Get();
    // Without a game there is no list to index, so the stored GUID is used even in index mode.
    // True therefore does not promise a usable map, and Evaluate still checks the GUID.
    if (!m_MapByIndex || game == nullptr) {
        *out = m_Map;
        return true;
    }
    return EntryAt(*game->GetMaps(), m_MapIndex, out);
}

bool gcDoLoadMap::ResolveLoadingScreen(cGUIDT<gcLoadingScreen>* out) const
{
    const gcGame* const game = gcGame::Get();
    if (!m_LoadingScreenByIndex || game == nullptr) {
        *out = m_LoadingScreen;
        return true;
    }
    // A reload with no index operand keeps the loading screen the game already has. Without this
    // case the empty operand would count as 0 and pick the first screen in the list.
    if (m_Action == kReloadCurrentMap && m_LoadingScreenIndex.Get() == nullptr) {
        *out = game->GetLoadingScreenToLoad();
        return true;
    }
    return EntryAt(*game->GetLoadingScreens(), m_LoadingScreenIndex, out);
}

float gcDoLoadMap::Evaluate() const
{
    // Nothing is evaluated or requested when session actions may not run here.
    if (!gcCanRunSessionAction()) {
        return 0.0f;
    }
    cGUIDT<gcMap> map;
    cGUIDT<gcLoadingScreen> screen;
    if (UsesMap()) {
        if (!ResolveMap(&map)) {
            return 0.0f;
        }
        // An index outside the list ends quietly above, but a map GUID that is not valid is
        // reported, since the request would have no target.
        if (!map.IsValid()) {
            cLogError_("LoadMap: [%s] names no map; nothing is requested.", cGetEnum(m_Action)->GetEntryName(m_Action));
            return 0.0f;
        }
    }
    if (UsesLoadingScreen() && !ResolveLoadingScreen(&screen)) {
        return 0.0f;
    }
    // An empty operand gives -1 here, unlike the map index, where it means entry 0. Both values
    // are evaluated ahead of the switch, so their side effects occur for every action that gets
    // this far.
    const int group = RegionChoice(m_RegionSetGroup);
    const int index = RegionChoice(m_RegionSetIndex);
    gcGame* const game = gcGame::Get();
    gcMap* const current = gcMap::Get();
    switch (m_Action) {
    case kSetNextMapAndExit:
    case kSetNextMapToLoad:
        // Asking for the map that is already pending counts as done: the screen and regions of the
        // earlier request stay, and the current map is not told to exit by this call.
        if (game == nullptr || map == game->GetMapToLoad()) {
            return 1.0f;
        }
        game->SetNextMapToLoadRegionSetIndex(map, screen, group, index);
        if (m_Action == kSetNextMapAndExit && current != nullptr) {
            current->SetExit();
        }
        break;
    case kReloadCurrentMap:
        // A reload needs a current map to name as the next one; without it the action reports 0.
        if (current == nullptr) {
            return 0.0f;
        }
        // The reload goes through the usual next-map request, with the current map's own GUID as
        // the target, before the exit is set.
        if (game != nullptr) {
            game->SetNextMapToLoadRegionSetIndex(cGUIDT<gcMap>(current->GetGUID()), screen, group, index);
        }
        current->SetExit();
        break;
    case kExitCurrentMap:
        if (current != nullptr) {
            current->SetExit();
        }
        break;
    case kExitToInitialMap:
        if (game != nullptr) {
            // The initial map is requested without a region choice, so the group and index
            // operands have no effect on this action.
            game->SetNextMapToLoad(game->GetInitialMap(), screen, nullptr, 0);
        }
        if (current != nullptr) {
            current->SetExit();
        }
        break;
    }
    return 1.0f;
}

void gcDoLoadMap::GetText(gcText& out) const
{
    out.AppendEnum(m_Action).Append("( ");
    const bool separated = m_Action != kExitCurrentMap;
    // The opening "( " already ends in a space, so an empty argument list closes with a bare ")"
    // and reads "ExitCurrentMap( )".
    const bool closesUp = !separated && m_RegionSetGroup.Get() == nullptr && m_RegionSetIndex.Get() == nullptr;
    if (UsesMap()) {
        if (m_MapByIndex) {
            m_MapIndex.GetText(out);
        } else {
            AppendNameOf(out, m_Map);
        }
    }
    if (UsesLoadingScreen()) {
        // The comma depends on a map having been written first; a reload, which names no map,
        // would otherwise start with one.
        if (UsesMap()) {
            out.Append(", ");
        }
        if (m_LoadingScreenByIndex) {
            m_LoadingScreenIndex.GetText(out);
        } else {
            AppendNameOf(out, m_LoadingScreen);
        }
    }
    for (const gcDesiredValue* region : {&m_RegionSetGroup, &m_RegionSetIndex}) {
        // Empty region operands are left out altogether, so a lone value in the text may be either
        // the group or the index.
        if (region->Get() != nullptr) {
            if (separated) {
                out.Append(", ");
            }
            region->GetText(out);
        }
    }
    out.Append(closesUp ? ")" : " )");
}
