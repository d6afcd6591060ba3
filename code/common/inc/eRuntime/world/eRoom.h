#pragma once

// eRoom: one cell of a map's space: a box and a BSP tree, joined to other rooms by portals,
// with its static model, environment, fluid volumes and light grid; a parent room also has
// a tree over its child rooms. It owns its BSP tree, fluid volumes, light grid and static
// model; portals, child rooms and environment are referenced by handle. While in a world
// it also holds the runtime lists and flags the world's placement and cull keep (they are
// the world's to change: the cull marks a const room). Loaded on the loader thread, used
// on the main thread.

#include "eRuntime/world/eRoomAABBTree.h"
#include "eRuntime/world/eRoomLink.h"

#include "cFoundation/container/cArray.h"
#include "cFoundation/container/cBaseArray.h"
#include "cFoundation/container/cRing.h"
#include "cFoundation/object/cBasePtr.h"
#include "cFoundation/object/cObject.h"
#include "eRuntime/system/eResourceGroup.h"
#include "mAlgebra/mBox.h"
#include "mAlgebra/mOCS.h"

#include <cstdint>

class eBspTree;
class eCamera;
class eCameraBins;
class eFluidVolume;
class eGeom;
class eGeomTemplate;
class eMaterial;
class ePortal;
class eRoomEnvironment;
class eRoomSet;
class eVolume;
class eVolumeQuery;
class eWorld;
class mFrustum;
class mSphere;

class eRoom : public cReflected<eRoom, cObject> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eRoom", .friendlyName = "Room", .id = 540,
        .dataDirectory = "Rooms", .fileExtension = "rm", .flags = 3};
    static constexpr unsigned int kVersion = 4; // of the room's block
    static constexpr unsigned int kOldestVersion = 1;

    // Bits of the room flags.
    enum eRoomFlags : uint32_t {
        kRoom_HasChildren = 0x01, // the child tree is used
        kRoom_IsChild = 0x02,
        kRoom_IsParent = 0x04,
    };
    // Bits of a portal word.
    static constexpr uint16_t kPortalReverse = 0x8000; // the room lies behind the portal's plane
    static constexpr uint16_t kPortalSeenMask = 0x7FFF; // bit k: portal k is seen through this one

    explicit eRoom(cBase* owner);
    eRoom(const eRoom&) = delete;
    // Destroys the static model, then (as members) the light grid and the BSP tree.
    ~eRoom() override;
    // Frame, flags, box, arrays, handles, stamps and links as they stand. The owned BSP
    // tree, fluid volumes and light grid are copied into objects of this room's own; the
    // static model is not copied (the copy makes its own at its next Reset).
    eRoom& operator=(const eRoom& source);

    // The editor's page is the room's own, empty. Versions 1 to 4; another, a failing
    // object part, or a count or index the room cannot hold is skipped and gives false,
    // with the room as it was. The visit: the object's references, then each portal, each
    // child room, the reference, each of reference list 1 and 2, the environment and the
    // static model template, each by cObject::VisitReferenced.
    static const cFields& Fields();
    // Reset(pool, false) once a block was read.
    bool OnRead(unsigned int version);
    // With full, the base's reset first; then the static model is brought in line with
    // its template: kept and reset when it is the template's, else made, replaced or
    // removed; an existing one takes the room's frame, the scale axes and scale 1.
    void Reset(cMemPool* pool, bool full) override;

    // The room that holds point: a child room (asked first when the room has children),
    // else this room when the point lies in the box (bounds inside) and in the BSP tree's
    // open space; the empty handle otherwise. A room without BSP tree holds no point.
    cHandleT<eRoom> Contains(const mVec3& point) const;

    // The own environment if it resolves; else, with useDefaults and in a world, the room
    // set's default, then the world's; else null. Defined with the world's placement
    // operations, since it reads the world's default.
    eRoomEnvironment* GetEnvironment(bool useDefaults) const;
    void SetEnvironment(cHandleT<eRoomEnvironment> environment) { m_environment = environment; }
    const cHandleT<eRoomEnvironment>& GetEnvironmentHandle() const { return m_environment; }

    unsigned int GetRoomFlags() const { return m_roomFlags; }
    void SetFlagsOnOff(unsigned int on, unsigned int off) { m_roomFlags = (m_roomFlags & ~off) | on; }
    bool HasChildren() const { return (m_roomFlags & kRoom_HasChildren) != 0; }
    bool IsChild() const { return (m_roomFlags & kRoom_IsChild) != 0; }
    bool IsParent() const { return (m_roomFlags & kRoom_IsParent) != 0; }

    const mOCS& GetFrame() const { return m_frame; }
    void SetFrame(const mOCS& frame) { m_frame = frame; }
    const mBox& GetBox() const { return m_box; }
    void SetBox(const mBox& box) { m_box = box; }
    const eBspTree* GetBspTree() const;
    // Destroys the old tree; tree becomes owned by this room.
    void SetBspTree(eBspTree* tree);

    int GetNumPortals() const { return m_portals.GetSize(); }
    const cHandleT<ePortal>& GetPortal(int index) const { return m_portals[index]; }
    uint16_t GetPortalWord(int index) const { return m_portalWords[index]; }
    bool IsPortalReverse(int index) const { return (m_portalWords[index] & kPortalReverse) != 0; }
    // Appends a portal with its word (kPortalReverse and the seen bits).
    void AddPortal(cHandleT<ePortal> portal, uint16_t word);

    const eRoomAABBTree& GetChildTree() const { return m_childTree; }
    eRoomAABBTree& GetChildTree() { return m_childTree; }
    int GetNumFluidVolumes() const { return m_fluidVolumes.GetSize(); }
    const eFluidVolume* GetFluidVolume(int index) const;
    // volume becomes owned by this room.
    void AddFluidVolume(eFluidVolume* volume);

    const cHandle& GetReference() const { return m_reference; }
    void SetReference(cHandle reference) { m_reference = reference; }
    const cArray<cHandle>& GetReferenceList1() const { return m_referenceList1; }
    cArray<cHandle>& GetReferenceList1() { return m_referenceList1; }
    const cArray<cHandle>& GetReferenceList2() const { return m_referenceList2; }
    cArray<cHandle>& GetReferenceList2() { return m_referenceList2; }

    const cHandleT<eGeomTemplate>& GetStaticModelTemplate() const { return m_staticModelTemplate; }
    void SetStaticModelTemplate(cHandleT<eGeomTemplate> handle) { m_staticModelTemplate = handle; }
    eGeom* GetStaticModel() const { return m_pStaticModel; }

    // The baked lighting, an embedded object of its own class (the light grid); held as its
    // base until that class is in the library. Destroys the old one; grid becomes owned.
    void SetLightGrid(cBase* grid) { m_pLightGrid = grid; }
    cBase* GetLightGrid() const { return m_pLightGrid; }

    // Set by the cull; visible describes the last pass, visible this frame all of a frame's.
    bool IsVisible() const { return m_bVisible; }
    bool WasVisibleThisFrame() const { return m_bVisibleThisFrame; }
    void SetVisible(bool visible) const { m_bVisible = visible; }
    void SetVisibleThisFrame(bool visible) const { m_bVisibleThisFrame = visible; }
    // The cull id of the last pass or placement spread that visited the room.
    uint32_t GetVisitStamp() const { return m_nVisitStamp; }
    void SetVisitStamp(uint32_t stamp) const { m_nVisitStamp = stamp; }
    // Set while the room is on a portal walk's current path.
    bool IsTraversing() const { return m_bTraversing; }
    void SetTraversing(bool traversing) const { m_bTraversing = traversing; }

    const eRoomSet* GetRoomSet() const { return m_pRoomSet; }
    void SetRoomSet(const eRoomSet* roomSet) { m_pRoomSet = roomSet; }
    const eWorld* GetWorld() const { return m_pWorld; }
    void SetWorld(const eWorld* world) { m_pWorld = world; }
    cBase* GetUserObject() const { return m_pUserObject; }
    void SetUserObject(cBase* object) { m_pUserObject = object; }
    // Links of the world's circular room list.
    eRoom* GetNextRoom() const { return m_pNextRoom; }
    eRoom* GetPrevRoom() const { return m_pPrevRoom; }
    void SetNextRoom(eRoom* room) { m_pNextRoom = room; }
    void SetPrevRoom(eRoom* room) { m_pPrevRoom = room; }
    // Heads of the room's lists of placed geometry and volumes.
    eRoomGeomLink* GetGeomList() const { return m_pGeomLinks; }
    void SetGeomList(eRoomGeomLink* head) { m_pGeomLinks = head; }
    // Head of the ring of the records of static geometry among them, in their order there.
    eRoomGeomLink* GetStaticGeomList() const { return m_pStaticGeomLinks; }
    eRoomVolumeLink* GetVolumeList() const { return m_pVolumeLinks; }
    void SetVolumeList(eRoomVolumeLink* head) { m_pVolumeLinks = head; }

    // The world's placement (eRoomPlacement.cpp). AddGeom links a placed geometry into
    // this room and the rooms its sphere reaches through portals it covers and faces, and
    // makes this its primary room: true, or false (nothing linked) when that would take an
    // eighth room or a link the pool lacks. A geometry that is not placed, or a negative
    // sphere, is left alone and gives true. Volumes likewise, with at most three rooms and
    // no facing test. RemoveGeom and RemoveVolume clear every link and the primary room.
    bool AddGeom(eGeom* geom, const mSphere& sphere);
    void RemoveGeom(eGeom* geom);
    bool AddVolume(eVolume* volume, const mSphere& sphere);
    void RemoveVolume(eVolume* volume);
    // The spread from this room under stamp: links into each room reached once, counting
    // them in ioCount, entering no further room from a child room back into fromRoom.
    void BuildRoomGeomList(uint32_t stamp, eGeom* geom, const mSphere& sphere, cHandleT<eRoom> fromRoom,
                           int* ioCount);
    void BuildRoomVolumeList(uint32_t stamp, eVolume* volume, const mSphere& sphere, cHandleT<eRoom> fromRoom,
                             int* ioCount);
    // Every link of the item leaves its room and goes back to the pool; the primary room
    // stays for the caller.
    static void ClearRoomGeomList(eGeom* geom);
    static void ClearRoomVolumeList(eVolume* volume);
    // Joins world with roomSet: portals connected, into the world's room list, the child
    // rooms with it. Leaving hands what the room held back to the world's lists
    // (MoveIntoWorld), tells the static model, and undoes the rest.
    void AddToWorld(eWorld* world, const eRoomSet* roomSet);
    void RemoveFromWorld(eWorld* world);
    void MoveIntoWorld(eWorld* world);

    // The world's cull (eRoomCull.cpp): marks the room visible, culls each of its
    // geometries the pass has not culled yet and that the frustum does not reject, its
    // static model, and, once per pass, its environment's sky and its debug drawing.
    void Cull(uint32_t cullId, const eCamera& camera, const mFrustum& frustum, eCameraBins* bins, int overrideCount,
              const cHandleT<eMaterial>* overrideMaterials, float opacity) const;
    // Culls the room, then each room behind an active portal it faces and sees (through
    // entryPortal's word), with the frustum narrowed to that portal; never a room on the
    // current path.
    void CullPortals(uint32_t cullId, const eCamera& camera, eCameraBins* bins, const mFrustum& frustum,
                     const mVec3& eye, cHandleT<ePortal> entryPortal, cHandleT<eRoom> fromRoom, int overrideCount,
                     const cHandleT<eMaterial>* overrideMaterials, float opacity) const;

    // The world's queries (eRoomQuery.cpp): the volume step for each volume linked in; the
    // point in one of the room's fluid volumes or in a dynamic fluid linked in.
    void QueryVolumes(uint32_t stamp, eVolumeQuery* query, const cBase* owner) const;
    bool IsPointInFluidVolume(const mVec3& point) const;

private:
    friend class eWorld; // its ring of rooms
    // The box and the BSP tree's answer, without the children.
    bool ContainsOwn(const mVec3& point) const;
    // The room's block: every stored member, read aside and taken whole.
    void WriteRoom(cWriteBlock& block) const;
    bool ReadRoom(cReadBlock& block);

    mOCS m_frame; // local-to-world; also the static model's
    uint32_t m_roomFlags = 0;
    mBox m_box; // world space; empty at construction
    cBasePtrT<eBspTree> m_pBspTree; // owned
    cArray<cHandleT<ePortal>> m_portals;
    cArray<uint16_t> m_portalWords; // one per portal
    cHandle m_reference; // carried and visited, not read here
    eRoomAABBTree m_childTree; // used only with kRoom_HasChildren
    cBaseArrayT<eFluidVolume> m_fluidVolumes;
    cArray<cHandle> m_referenceList1; // carried and visited, not read here
    cArray<cHandle> m_referenceList2;
    cHandleT<eRoomEnvironment> m_environment; // empty: the room set's default
    cHandleT<eGeomTemplate> m_staticModelTemplate;
    mutable bool m_bVisible = false;
    mutable bool m_bVisibleThisFrame = false;
    mutable uint32_t m_nVisitStamp = 0;
    mutable bool m_bTraversing = false;
    mutable bool m_bInContains = false; // a child tree that names this room must not recurse
    const eRoomSet* m_pRoomSet = nullptr; // while in a world
    cBase* m_pUserObject = nullptr; // the game's, not owned
    const eWorld* m_pWorld = nullptr;
    cBasePtr m_pLightGrid; // owned
    eRoom* m_pNextRoom = nullptr;
    eRoom* m_pPrevRoom = nullptr;
    eRoomGeomLink* m_pGeomLinks = nullptr;
    eRoomGeomLink* m_pStaticGeomLinks = nullptr; // the static geometry of m_pGeomLinks
    eRoomVolumeLink* m_pVolumeLinks = nullptr;
    eGeom* m_pStaticModel = nullptr; // owned; an instance of the static model template

    using Ring = cRing<eRoom, cRingFields<&eRoom::m_pNextRoom, &eRoom::m_pPrevRoom>>;
};

class eRoomGroup : public eResourceGroup<eRoomGroup, eRoom, 541, "eRoomGroup"> { using eResourceGroup::eResourceGroup; };

extern template class cReflected<eRoom, cObject>;
extern template class cReflected<eRoomGroup, cGroup>;
