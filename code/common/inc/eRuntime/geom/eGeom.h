#pragma once

// eGeom: the base of every piece of geometry placed into a world: its local-to-world frame,
// bounding radius and scale, flag bytes, the links into the world's and rooms' lists and
// the process-wide ring of geometry whose placement is out of date, and the virtual
// operations through which the world culls it, the draw queue draws it and scene queries
// test it. It owns none of what it points at. Main thread only; the ring is unsynchronised.
// It reaches the world only to be placed again (eWorld::UpdateGeomLocation) and to leave
// its placement (eRoom::RemoveGeom, eWorld::RemoveGeom).

#include "cFoundation/container/cRing.h"
#include "cFoundation/object/cHandle.h"
#include "cFoundation/object/cReflected.h"
#include "mAlgebra/mOCS.h"
#include "mAlgebra/mSphere.h"
#include "eRuntime/world/eRoomLink.h"

#include <cstdint>

class eCamera;
class eCameraBins;
class eCollisionInfo;
class eContactCollector;
class eGeomTemplate;
class eMaterial;
class eRoom;
class eSurface;
class eWorld;
class mCollideHit;
class mCollideInfo;
class mFrustum;
class mRay;
struct eDrawInfo;

class eGeom : public cReflected<eGeom, cBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eGeom", .friendlyName = "Geom", .id = 22, .isAbstract = true};
    static constexpr unsigned int kVersion = 1; // of the geometry's own block, the only one read
    static constexpr float kMinScale = 0.00001f;

    // Bits of the geometry flags.
    enum eGeomFlags : uint8_t {
        kGeomPlaced = 0x01, // in the world's rooms or lists; culled and drawn
        kGeomCollidable = 0x02,
        kGeomNeedsUpdate = 0x04, // frame or volume changed, placement not yet brought up to date
        kGeomSky = 0x08,
        kGeomBinned = 0x10, // kept in the world's always-drawn bin instead of rooms
        kGeomScaleX = 0x20,
        kGeomScaleY = 0x40,
        kGeomScaleZ = 0x80,
        kGeomScaleAxes = kGeomScaleX | kGeomScaleY | kGeomScaleZ,
    };

    // Identity frame, unplaced (world sphere radius -1), radius -1, scale 1 on all three axes.
    explicit eGeom(cBase* owner);
    eGeom(const eGeom&) = delete;
    // Leaves the needs-update ring and the placement in the primary room or the world.
    ~eGeom() override;
    // Copies the frame, volume, scale, flags and template. The copy starts in no world,
    // room, list or ring: those links describe the source's place, and a copy that kept
    // them would unlink the source's neighbours when it leaves.
    eGeom& operator=(const eGeom& source);

    // New flags = (flags | on) & ~off. Setting kGeomPlaced places the geometry before the
    // call returns; clearing it takes the geometry out of every room and list.
    virtual void SetGeomFlagsOnOff(unsigned int on, unsigned int off);
    // Scene queries; geometry without collision answers false.
    virtual bool CastRay(const eCollisionInfo& info, const mRay& ray, mCollideHit* outHit) const;
    virtual bool CastSphere(const eCollisionInfo& info, const mRay& ray, float sphereRadius,
                            mCollideHit* outHit) const;
    virtual bool GetSweptContacts(const eCollisionInfo& info, int sphereCount, const mSphere* spheres,
                                  const mCollideInfo* sweeps, eContactCollector* collector) const;
    virtual bool GetEmbedContacts(const eCollisionInfo& info, int sphereCount, const mSphere* spheres,
                                  eContactCollector* collector) const;
    // Adds the geometry's draw records to bins; clipFlags is the result of the frustum's
    // test of the geometry's sphere.
    virtual void Cull(unsigned int cullId, const eCamera& camera, const mFrustum& frustum, eCameraBins* bins,
                      unsigned int clipFlags, int overrideCount, const cHandleT<eMaterial>* overrideMaterials,
                      float opacity) const = 0;
    // Draws the part drawInfo.subObject with the state the queue has set; a geometry may
    // compare itself with eCameraBins::GetLastDrawnGeom() to keep its buffers bound.
    virtual void Draw(const eDrawInfo& drawInfo) const = 0;
    // The collision surface of index; empty here.
    virtual cHandleT<eSurface> GetSurface(int index);

    unsigned int GetGeomFlags() const { return m_geomFlags; }
    // The cull classes (eGeomMtl::eGeomCullFlags bits) the world's culls offer the geometry under.
    unsigned int GetGeomCullFlags() const { return m_geomCullFlags; }
    // Brought up to date first when marked.
    const mOCS& GetLocalToWorld() const;
    // Changes the frame only when it differs (a component that is not a number always does)
    // or the geometry is marked already.
    void SetLocalToWorld(const mOCS& frame);
    const eGeomTemplate* GetTemplate() const { return m_pTemplate; }
    // The template the handle resolves to (null when none); with reset, Reset(pool of this
    // geometry, true) follows.
    void SetTemplate(cHandleT<eGeomTemplate> handle, bool reset);
    eWorld* GetWorld() const { return m_pWorld; }
    // Brought up to date first when marked.
    eRoom* GetPrimaryRoom() const;
    eRoomGeomLink* GetRoomList() const { return m_pRoomLinks; }
    eGeom* GetNext() const { return m_pNext; }
    // The next static geometry (eStaticGeom) of the world's list outside rooms, in that
    // list's order; null while the geometry is not in it.
    eGeom* GetNextStatic() const { return m_pStaticNext; }
    // The padded sphere the world last placed the geometry under; radius -1 while unplaced.
    const mSphere& GetWorldSphere() const { return m_worldSphere; }
    // The scaled radius.
    float GetRadius() const { return m_fScale * m_fRadius; }
    float GetScale() const { return m_fScale; }
    // Per axis, the scale where its scale flag is set, else 1.
    void GetScale(mVec3* out) const;
    // At least kMinScale; the scale-axis flags become those of axisFlags. Marks nothing.
    void SetScale(float scale, unsigned int axisFlags);

    // Stores the world and marks the geometry; nothing is placed until kGeomPlaced is set.
    // Nothing for the current world.
    void AddToWorld(eWorld* world);
    void RemoveFromWorld();

    // False when a pass (a cull or a collision query) of cullId handled the geometry
    // already; else true, and the pass's id is kept, so a geometry reached twice in one
    // pass is handled once.
    bool TakeCullId(unsigned int cullId) const;

    // Brings every marked geometry up to date, in the order they were marked.
    static void CleanNeedsUpdateList();
    // The head of the needs-update ring, null when it is empty.
    static eGeom* GetFirstUpdate() { return s_pFirstUpdate; }
    // Whether the geometry is linked into the needs-update ring.
    bool IsInNeedsUpdateList() const { return m_pUpdateNext != nullptr; }

protected:
    // Stores the frame and marks the geometry.
    virtual void ApplyLocalToWorld(const mOCS& frame);
    // Unmarks the geometry and has the world place it again.
    virtual void UpdateLocalToWorld();
    virtual void OnAddedToWorld() {}
    virtual void OnRemovedFromWorld() {}

    // A new local radius (unscaled) marks the geometry when it differs or is not a number.
    void SetVolume(float radius);
    void SetGeomCullFlags(unsigned int flags) { m_geomCullFlags = static_cast<uint8_t>(flags); }
    // Into the world's list outside rooms whatever the placement, and out of it again: for
    // geometry that stands for the whole world. Nothing without a world.
    void JoinRoomlessList();
    void LeaveRoomlessList();
    void AddToNeedsUpdateList();
    void RemoveFromNeedsUpdateList();
    // Sets kGeomNeedsUpdate alone, joining the ring when in a world; no other flag follows.
    void MarkForUpdate();
    // The last steps of every update: unmark, leave the ring, be placed again.
    void PlaceAgain();
    // The frame as stored, without bringing it up to date.
    const mOCS& GetStoredLocalToWorld() const { return m_localToWorld; }
    void StoreLocalToWorld(const mOCS& frame) { m_localToWorld = frame; }
    // Runs the update of a marked geometry from a query. Reading the frame is what brings
    // it up to date, so the update runs behind const.
    void UpdateIfMarked() const;

private:
    friend class eGeomTemplate; // its factory gives a new instance its template
    friend class eRoom; // the world's bookkeeping keeps the placement fields
    friend class eWorld;

    // Out of the primary room's placement or, without one, the world's.
    void LeavePlacement();

    mOCS m_localToWorld;
    mSphere m_worldSphere;
    const eGeomTemplate* m_pTemplate = nullptr; // not owned
    eWorld* m_pWorld = nullptr; // not owned
    eRoom* m_pPrimaryRoom = nullptr; // holds the centre; null outside rooms
    eGeom* m_pPrev = nullptr; // the one world list that holds the geometry
    eGeom* m_pNext = nullptr;
    eGeom* m_pStaticPrev = nullptr; // the world's ring of static geometry outside rooms
    eGeom* m_pStaticNext = nullptr;
    float m_fRadius = -1.0f; // local units; -1 until the kind sets it
    float m_fScale = 1.0f; // >= kMinScale
    eRoomGeomLink* m_pRoomLinks = nullptr;
    eGeom* m_pUpdateNext = nullptr; // needs-update ring; null while not linked
    eGeom* m_pUpdatePrev = nullptr;
    mutable uint32_t m_nLastCullId = 0; // the last cull pass that handled the geometry; culls are const
    uint8_t m_geomFlags = kGeomScaleAxes;
    uint8_t m_geomCullFlags = 0;

    static eGeom* s_pFirstUpdate;

    // The needs-update ring runs through the update links the other way round: each newcomer
    // goes right after the head and the head moves back as geometry leaves it, so taking the
    // head again and again visits the ring in the order it was joined.
    using UpdateRing = cRing<eGeom, cRingFields<&eGeom::m_pUpdatePrev, &eGeom::m_pUpdateNext>>;
};

extern template class cReflected<eGeom, cBase>;
