#pragma once

// eWorld: the spatial container of one map: the room sets in it and all their rooms, the
// rooms that hold each placed geometry and volume (through eRoomLink records), the lists
// of geometry and volumes that no room holds (and, for the queries that look at nothing
// else, the ring of the static geometry among the former), three bins of geometry drawn
// without room tests, and a lock count raised while a walk over rooms is in progress. It
// owns none of these: the map owns its room sets, their owners the geometry and volumes.
// Culled per camera (eWorldCull.cpp) and queried (eWorldQuery.cpp). Main thread only.
//
// A walk in progress survives anything leaving the lists it walks, the leaving thing's
// destruction included (eRingWalk): removal is carried out at once, locked or not, and
// what left is not visited again. Placement requests (adding, re-placing) are ignored
// while the world is locked.

#include "cFoundation/object/cHandle.h"
#include "eRuntime/geom/eGeom.h"
#include "eRuntime/world/eVolume.h"
#include "mAlgebra/mVec3.h"

#include <cstdint>

class eCamera;
class eCameraBins;
class eColor;
class eMaterial;
class ePortal;
class eRoom;
class eRoomEnvironment;
class eRoomSet;
class eVolumeQuery;
class eWorldPortalQuery;
class mFrustum;
class mSphere;

class eWorld {
public:
    // The bins of geometry drawn without room tests: PreScene, PostScene, and binned
    // geometry in its materials' own layers.
    enum eWorldGeomBin : int {
        kBinPreScene = 0,
        kBinPostScene = 1,
        kBinBinned = 2,
        kNumBins = 3,
    };

    // Padding added to a geometry's radius when it is placed, so small moves keep it.
    static constexpr float kPlacementMargin = 2.0f; // metres

    eWorld() = default;
    // Every field as it stands, list heads and lock count included; nothing is rebuilt.
    eWorld(const eWorld&) = default;
    eWorld& operator=(const eWorld&) = default;
    // Nothing: the room sets must have left before.
    ~eWorld() = default;

    eRoom* GetFirstRoom() const { return m_pFirstRoom; }
    eRoomSet* GetFirstRoomSet() const { return m_pFirstRoomSet; }
    // Heads of the lists outside rooms.
    eGeom* GetFirstGeom() const { return m_pFirstGeom; }
    // Head of the ring of the static geometry (eStaticGeom) outside rooms, in the order of
    // the list above; it goes on through eGeom::GetNextStatic().
    eGeom* GetFirstStaticGeom() const { return m_pFirstStaticGeom; }
    eVolume* GetFirstVolume() const { return m_pFirstVolume; }
    eGeom* GetFirstBinGeom(int bin) const { return m_pBins[bin]; }

    // Appends to / unlinks from bin's list whatever the lock; removing a geometry not in
    // the list does nothing.
    void AddBinGeom(eGeom* geom, int bin);
    void RemoveBinGeom(eGeom* geom, int bin);

    void SetDefaultEnvironment(cHandleT<eRoomEnvironment> environment) { m_defaultEnvironment = environment; }
    // Null when the handle does not resolve.
    eRoomEnvironment* GetDefaultEnvironment() const;

    // The room that holds point: hint's answer (perhaps a child of hint) when it has one,
    // else the first room a room set's tree finds, sets in list order; else null.
    eRoom* GetRoomFromPos(const eRoom* hint, const mVec3& point) const;

    // A process-wide stamp, new for each cull, placement spread and query; starts at 1.
    static uint32_t GetNextCullId() { return s_nNextCullId++; }

    // true raises the lock count, false lowers it; locked while it is above 0.
    void LockWorld(bool lock) const { m_nLockCount += lock ? 1 : -1; }
    bool IsLocked() const { return m_nLockCount > 0; }

    // Opaque white, wherever the point.
    void LookupLighting(const mVec3& point, eColor* outColor) const;

    // Placement, asked by geometry (eGeom), volumes (eVolume) and rooms.
    // Appends a placed geometry with a non-negative sphere to the list outside rooms (bin 2
    // when binned); nothing while locked.
    void AddGeom(eGeom* geom, const mSphere& sphere);
    // Out of the list outside rooms, or bin 2 when binned.
    void RemoveGeom(eGeom* geom);
    // Appends geom to the list outside rooms whatever its placement, for geometry that
    // stands for the whole world (decals, weather) and is culled for every camera;
    // nothing when it is linked already. RemoveGeom takes it out again.
    void AddRoomlessGeom(eGeom* geom);
    // Appends an active volume with a non-negative radius to the list outside rooms.
    void AddVolume(eVolume* volume);
    void RemoveVolume(eVolume* volume);
    // Places the geometry again after it moved: nothing while locked; binned geometry
    // goes to the end of bin 2; else kept while its sphere stays inside the padded one it
    // was placed under and its primary room still holds its centre, otherwise placed anew
    // (world sphere: position, scaled radius + kPlacementMargin) into rooms or the list.
    void UpdateGeomLocation(eGeom* geom);
    void UpdateVolumeLocation(eVolume* volume);
    // Places afresh every geometry, then every volume, of the lists outside rooms, each
    // once; those no room takes stay in the lists.
    void MoveIntoRooms();
    // The world's ring of rooms and list of room sets (eRoom::AddToWorld, eRoomSet).
    void AddRoom(eRoom* room);
    void RemoveRoom(eRoom* room);
    void AddRoomSet(eRoomSet* roomSet);
    void RemoveRoomSet(eRoomSet* roomSet);

    // Culls the world for camera into bins (eWorldCull.cpp): the bins (without overrides),
    // the rooms (through portals from the camera's room, else through the room sets'
    // trees), the geometry outside rooms, the fire particle systems and the camera's
    // effects (without overrides).
    void Cull(const eCamera& camera, const mFrustum& frustum, const mVec3& eye, eCameraBins* bins,
              int overrideCount, const cHandleT<eMaterial>* overrideMaterials, float opacity) const;
    // Clears the visible-this-frame mark of every room of every room set.
    void ClearVisibleThisFrameFlags() const;

    // Queries (eWorldQuery.cpp). Every volume that passes the volume test (category,
    // filter object, spheres overlapping) goes to its QueryVolumeType, once per query.
    void QueryVolumes(eVolumeQuery* query, const cBase* owner) const;
    bool IsPointInFluidVolume(const eRoom* hint, const mVec3& point) const;
    // The portal walk of the scene queries: visits room, then the rooms behind its faced
    // portals that the query crosses, never a room already on the current path; stops
    // when the query is finished.
    static void VisitRoomsThroughPortals(eWorldPortalQuery* query, const eRoom* room, uint32_t stamp,
                                         const mVec3& point, cHandleT<eRoom> fromRoom);

private:
    friend class eRoom; // a leaving room hands its geometry and volumes back

    using GeomWalk = eRingWalk<eGeom, cRingFields<&eGeom::m_pNext, &eGeom::m_pPrev>>;
    using StaticGeomRing = cRing<eGeom, cRingFields<&eGeom::m_pStaticNext, &eGeom::m_pStaticPrev>>;
    using VolumeWalk = eRingWalk<eVolume, cRingFields<&eVolume::m_pNext, &eVolume::m_pPrev>>;

    // The pass filter: the geometry's cull classes meet the queue's, or the collision view
    // is on.
    static bool IsOffered(const eGeom& geom, const eCameraBins& bins);
    // The frustum's clip mask of the geometry's sphere (its frame brought up to date).
    static unsigned int ClipGeom(const eGeom& geom, const mFrustum& frustum);
    // The list a geometry that no room holds is kept in.
    eGeom*& ListOf(const eGeom* geom);
    // The walks of step 6 and of bins: each geometry of the list that the bins accept.
    void CullList(eGeom* head, const eCamera& camera, const mFrustum& frustum, eCameraBins* bins, uint32_t cullId,
                  int overrideCount, const cHandleT<eMaterial>* overrideMaterials, float opacity) const;
    void CullBins(const eCamera& camera, const mFrustum& frustum, eCameraBins* bins, uint32_t cullId,
                  const cHandleT<eMaterial>* overrideMaterials, float opacity) const;
    // Re-places every member of a list once, even those that move to its end meanwhile.
    template <class Item, class PlaceAgain>
    static void PlaceEachAgain(Item*& head, uint32_t Item::*stamp, PlaceAgain placeAgain);

    eGeom* m_pFirstGeom = nullptr; // outside rooms
    eGeom* m_pFirstStaticGeom = nullptr; // the static geometry of m_pFirstGeom
    eGeom* m_pBins[kNumBins] = {};
    eRoom* m_pFirstRoom = nullptr;
    eRoomSet* m_pFirstRoomSet = nullptr;
    eVolume* m_pFirstVolume = nullptr; // outside rooms
    cHandleT<eRoomEnvironment> m_defaultEnvironment;
    mutable int32_t m_nLockCount = 0; // walks in progress

    static uint32_t s_nNextCullId;
};
