#pragma once

// eRoomSet: the unit in which a map or a region brings its rooms into a world: a tree over
// its rooms, every portal between them once, and at run time a default environment for
// rooms without their own. It references rooms and portals by handle and owns neither.
// The world links it into its list while it is in the world. Loaded on the loader thread,
// used on the main thread.

#include "eRuntime/world/eRoomAABBTree.h"

#include "cFoundation/container/cArray.h"
#include "cFoundation/container/cRing.h"
#include "cFoundation/object/cObject.h"
#include "eRuntime/system/eResourceGroup.h"

class eCamera;
class eCameraBins;
class eMaterial;
class ePortal;
class eRoom;
class eRoomEnvironment;
class eVolumeQuery;
class eWorld;
class mFrustum;

class eRoomSet : public cReflected<eRoomSet, cObject> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eRoomSet", .friendlyName = "RoomSet", .id = 546,
        .dataDirectory = "RoomSets", .fileExtension = "rst", .flags = 3};
    static constexpr unsigned int kVersion = 2; // of the set's block
    static constexpr unsigned int kOldestVersion = 1; // no portal list: rebuilt from the rooms
    static constexpr int kMaxRebuiltPortals = 1024; // distinct portals a version 1 set collects

    explicit eRoomSet(cBase* owner) : cReflected(owner) {}
    eRoomSet(const eRoomSet&) = delete;
    // The tree, the portal list, the links and the default environment.
    eRoomSet& operator=(const eRoomSet& source);

    // Stored: the tree, then the portal list. Versions 1 and 2; another, a failing object
    // part or a tree or count the set cannot hold is skipped and gives false, with the
    // set as it was. A version 1 set rebuilds its portal list from its (loaded) rooms; one
    // naming more than kMaxRebuiltPortals distinct portals is refused. The visit: the
    // object's references, then each room of the tree, then each portal.
    static const cFields& Fields();

    const eRoomAABBTree& GetRoomTree() const { return m_roomTree; }
    eRoomAABBTree& GetRoomTree() { return m_roomTree; }
    int GetNumPortals() const { return m_portals.GetSize(); }
    const cHandleT<ePortal>& GetPortal(int index) const { return m_portals[index]; }
    const cArray<cHandleT<ePortal>>& GetPortals() const { return m_portals; }
    cArray<cHandleT<ePortal>>& GetPortals() { return m_portals; }

    cHandleT<eRoom> Contains(const mVec3& point) const { return m_roomTree.Contains(point); }
    void ClearVisibleFlags() const { m_roomTree.ClearVisibleFlags(); }
    void ClearVisibleThisFrameFlags() const { m_roomTree.ClearVisibleThisFrameFlags(); }

    void SetDefaultEnvironment(cHandleT<eRoomEnvironment> environment) { m_defaultEnvironment = environment; }
    // Null when the handle does not resolve.
    eRoomEnvironment* GetDefaultEnvironment() const;

    // Links of the world's circular room-set list.
    eRoomSet* GetNextSet() const { return m_pNextSet; }
    eRoomSet* GetPrevSet() const { return m_pPrevSet; }
    void SetNextSet(eRoomSet* set) { m_pNextSet = set; }
    void SetPrevSet(eRoomSet* set) { m_pPrevSet = set; }

    // Into the world's list with every room of the tree, then the geometry and volumes
    // outside rooms are placed again; leaving takes the rooms out first (eRoomPlacement.cpp).
    void AddToWorld(eWorld* world);
    void RemoveFromWorld(eWorld* world);
    // The tree's cull and volume query (eRoomCull.cpp, eRoomQuery.cpp).
    void Cull(uint32_t cullId, const eCamera& camera, const mFrustum& frustum, eCameraBins* bins, int overrideCount,
              const cHandleT<eMaterial>* overrideMaterials, float opacity) const;
    void QueryVolumes(uint32_t stamp, eVolumeQuery* query, const cBase* owner) const;

private:
    friend class eWorld; // its list of room sets
    // The tree and the portal list, taken together or not at all.
    void WriteRooms(cWriteBlock& block) const;
    bool ReadRooms(cReadBlock& block);
    // The version 1 list: each room's portals in room order, each distinct handle once.
    // False (logged) past kMaxRebuiltPortals.
    static bool RebuildPortals(const eRoomAABBTree& tree, cArray<cHandleT<ePortal>>* out);

    eRoomAABBTree m_roomTree;
    cArray<cHandleT<ePortal>> m_portals; // each portal of the set's rooms once
    eRoomSet* m_pNextSet = nullptr;
    eRoomSet* m_pPrevSet = nullptr;
    cHandleT<eRoomEnvironment> m_defaultEnvironment; // set at run time, not stored

    using Ring = cRing<eRoomSet, cRingFields<&eRoomSet::m_pNextSet, &eRoomSet::m_pPrevSet>>;
};

class eRoomSetGroup : public eResourceGroup<eRoomSetGroup, eRoomSet, 547, "eRoomSetGroup"> { using eResourceGroup::eResourceGroup; };

extern template class cReflected<eRoomSet, cObject>;
extern template class cReflected<eRoomSetGroup, cGroup>;
