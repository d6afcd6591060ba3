#pragma once

// gcDoLoadRegionSet: "Load Region Set", the script statement that streams one region set of
// the running map into the map's two region slots, in the background or in the foreground
// (pausing the game), running its two events before and after the load
// (gcMap::LoadRegionsBackground). Only where the course of the game is decided
// (gcCanRunSessionAction). A host or single game would tell every client with the
// load-regions message; that message belongs to the game messages and is not sent yet:
// TellsClients says whether it would be. Keeps no state between evaluations; main thread only.

#include "gcKernel/action/gcAction.h"
#include "gcKernel/script/gcEvent.h"
#include "gcKernel/script/ref/gcDesiredValue.h"

#include <cstdint>

class gcDoLoadRegionSet : public cReflected<gcDoLoadRegionSet, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoLoadRegionSet", .friendlyName = "Load Region Set", .id = 180};
    static constexpr unsigned int kVersion = 5;
    static constexpr unsigned int kOldestVersion = 3;

    explicit gcDoLoadRegionSet(cBase* owner) : cReflected(owner) {}

    // 1 when the map takes the load; 0 when this machine may not change regions, without a
    // current map, or when the map has no region set there.
    float Evaluate() const override;
    // "LoadRegionSet( <group>, <index> )" by index, "LoadRegionSet( [<set name>] )" by id.
    void GetText(gcText& out) const override;

    // Whether an evaluation here would tell the clients: not on a pure network client.
    static bool TellsClients();

    void SetRegionSet(unsigned int id) { m_RegionSet = id; }
    void SetLoadByIndex(bool byIndex) { m_LoadByIndex = byIndex; }
    bool GetLoadByIndex() const { return m_LoadByIndex; }
    void SetForegroundLoad(bool foreground) { m_ForegroundLoad = foreground; }
    gcDesiredValue& GetRegionSetGroup() { return m_RegionSetGroup; }
    gcDesiredValue& GetRegionSetIndex() { return m_RegionSetIndex; }
    gcEvent& GetOnPreRegionLoad() { return m_OnPreRegionLoad; }
    gcEvent& GetOnPostRegionLoad() { return m_OnPostRegionLoad; }

    static const cFields& Fields();

private:
    bool ShowsRegionSet() const { return !m_LoadByIndex; }
    bool ShowsIndex() const { return m_LoadByIndex; }
    void OnLoadByIndexChanged();

    unsigned int m_RegionSet = 0; // id of a region set of the current map
    gcDesiredValue m_RegionSetGroup {this};
    gcDesiredValue m_RegionSetIndex {this};
    gcEvent m_OnPreRegionLoad {this, "OnPreRegionLoad"};
    gcEvent m_OnPostRegionLoad {this, "OnPostRegionLoad"};
    bool m_ForegroundLoad = false;
    bool m_LoadByIndex = false;
};

extern template class cReflected<gcDoLoadRegionSet, gcAction>;
