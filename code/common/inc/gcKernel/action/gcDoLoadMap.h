#pragma once

// gcDoLoadMap: "Load Map", the script statement that tells the game which map to play next,
// with which loading screen and initial region set, and for four of its five actions asks
// the running map to end (gcMap::SetExit) so that the game loop loads the next one. It loads
// nothing itself. Only where the course of the game is decided (gcCanRunSessionAction).
// Keeps no state between evaluations; main thread only.

#include "gcKernel/action/gcAction.h"
#include "gcKernel/script/ref/gcDesiredValue.h"

#include "cFoundation/system/cGUID.h"

#include <cstdint>

class gcLoadingScreen;
class gcMap;

class gcDoLoadMap : public cReflected<gcDoLoadMap, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoLoadMap", .friendlyName = "Load Map", .id = 178};
    static constexpr unsigned int kVersion = 8;
    static constexpr unsigned int kOldestVersion = 6;

    // "Action": what the statement does.
    enum gcLoadMapAction : int32_t {
        kSetNextMapAndExit = 0, // set the map to load, then end the current map
        kSetNextMapToLoad = 1, // set the map to load; the current map goes on
        kReloadCurrentMap = 2, // the current map is the map to load, then it ends
        kExitCurrentMap = 3, // end the current map; the map to load stays
        kExitToInitialMap = 4, // the game's initial map is the map to load, then the current map ends
    };

    explicit gcDoLoadMap(cBase* owner) : cReflected(owner) {}

    // 1 once the request is made (or already stands); 0 when this machine may not change
    // maps, an index lies outside its list, or a reload finds no current map.
    float Evaluate() const override;
    // "<action>( <map>, <loading screen>, <group>, <index> )", each part the action uses.
    void GetText(gcText& out) const override;

    gcLoadMapAction GetAction() const { return m_Action; }
    void SetAction(gcLoadMapAction action) { m_Action = action; }
    void SetMapByIndex(bool byIndex) { m_MapByIndex = byIndex; }
    void SetMap(const cGUIDT<gcMap>& map) { m_Map = map; }
    const cGUIDT<gcMap>& GetMap() const { return m_Map; }
    void SetLoadingScreenByIndex(bool byIndex) { m_LoadingScreenByIndex = byIndex; }
    void SetLoadingScreen(const cGUIDT<gcLoadingScreen>& screen) { m_LoadingScreen = screen; }
    gcDesiredValue& GetMapIndex() { return m_MapIndex; }
    gcDesiredValue& GetLoadingScreenIndex() { return m_LoadingScreenIndex; }
    gcDesiredValue& GetRegionSetGroup() { return m_RegionSetGroup; }
    const gcDesiredValue& GetRegionSetGroup() const { return m_RegionSetGroup; }
    gcDesiredValue& GetRegionSetIndex() { return m_RegionSetIndex; }
    const gcDesiredValue& GetRegionSetIndex() const { return m_RegionSetIndex; }

    static const cFields& Fields();

    // Blocks older than version 8 hold no region-set group: it reads as the number 0.
    bool OnRead(unsigned int version);

private:
    bool UsesMap() const { return m_Action == kSetNextMapAndExit || m_Action == kSetNextMapToLoad; }
    bool UsesLoadingScreen() const { return m_Action != kExitCurrentMap; }
    bool ShowsMapGUID() const { return UsesMap() && !m_MapByIndex; }
    bool ShowsMapIndex() const { return m_MapByIndex; }
    bool ShowsLoadingScreenGUID() const { return UsesLoadingScreen() && !m_LoadingScreenByIndex; }
    bool ShowsLoadingScreenIndex() const { return m_LoadingScreenByIndex; }
    void OnMapByIndexChanged();
    void OnLoadingScreenByIndexChanged();
    int BuildMapChoices(char** names) const;
    int BuildLoadingScreenChoices(char** names) const;

    // The map and the loading screen the action names: by GUID, or by index into the game's
    // list; false for an index outside the list.
    bool ResolveMap(cGUIDT<gcMap>* out) const;
    bool ResolveLoadingScreen(cGUIDT<gcLoadingScreen>* out) const;

    gcLoadMapAction m_Action = kSetNextMapAndExit;
    bool m_MapByIndex = false;
    gcDesiredValue m_MapIndex {this};
    cGUIDT<gcMap> m_Map;
    bool m_LoadingScreenByIndex = false;
    gcDesiredValue m_LoadingScreenIndex {this};
    cGUIDT<gcLoadingScreen> m_LoadingScreen;
    gcDesiredValue m_RegionSetGroup {this}; // -1 when empty: the next map's own choice
    gcDesiredValue m_RegionSetIndex {this};
};

extern template class cReflected<gcDoLoadMap, gcAction>;
