#pragma once

// gcRegion: a streamed region of a map, one data file of its own ("Regions", "rgn") with
// fourteen groups of placed objects and two events, "OnRegionLoaded" (run once the region is
// loaded and visible) and "OnRegionUnloading" (run just before it leaves the world). The map
// makes it in the pool of one of its two region slots (gcMap::CreateRegion); the region owns
// its groups, which live in that pool, and its events. Read on the background loader's
// thread into its slot's pool; everything else on the main thread.
//
// Not here yet: sending its state to the peers (the region-state message is not built).

#include "gcKernel/map/gcRegionBase.h"
#include "gcKernel/script/gcEvent.h"

class cEnum;

class gcRegion : public cReflected<gcRegion, gcRegionBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcRegion", .friendlyName = "Region", .id = 102,
        .dataDirectory = "Regions", .fileExtension = "rgn", .flags = 1};
    // The region base's block, then both events.
    static constexpr unsigned int kVersion = 4; // written and newest read
    static constexpr unsigned int kOldestVersion = 3; // read still: no "OnRegionUnloading"

    // The groups, by the value that indexes them ("Instances").
    enum gcGroups : int {
        kPoints, kPaths, kNavMeshes, kStaticLights, kFireDetectors, kFireVolumes, kTriggers, kTimers,
        kStaticInstances, kEntities, kCinematics, kSkies, kRoomInstances, kRoomEnvironments,
        kNumGroups
    };

    // The groups in the region's pool, and the pool's video and audio companions are the
    // game's "Map Video" and "Map Audio" pools, as the map's are.
    explicit gcRegion(cBase* owner);
    // The map's slot forgets the region; the groups and their objects go.
    ~gcRegion() override;
    // The object part and both events; each region keeps groups of its own, which its
    // destructor deletes, so no group is shared.
    gcRegion& operator=(const gcRegion& source);

    static const cFields& Fields();

    bool AllowParentCreate() const override { return true; }
    // Null outside 0 to kNumGroups - 1.
    cGroup* GetGroup(int index) const { return index >= 0 && index < kNumGroups ? m_pGroups[index] : nullptr; }
    cGroup** GetGroups(int* count) override;
    gcEvent& GetOnRegionLoaded() { return m_OnRegionLoaded; }
    gcEvent& GetOnRegionUnloading() { return m_OnRegionUnloading; }

    // After a block that does not read (another version, a part that fails): every group
    // emptied.
    void OnReadFailed();

    // "OnRegionUnloading", then the region base's leaving. False when not in the world.
    bool RemoveFromWorld() override;

private:
    cGroup* m_pGroups[kNumGroups] = {}; // owned, in the region's pool
    gcEvent m_OnRegionLoaded {this, "OnRegionLoaded"};
    gcEvent m_OnRegionUnloading {this, "OnRegionUnloading"};
};

const cEnum* cGetEnum(gcRegion::gcGroups);

extern template class cReflected<gcRegion, gcRegionBase>;
