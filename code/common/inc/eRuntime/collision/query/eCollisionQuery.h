#pragma once

// eCollisionQuery: one walk over a world that answers a collision question: from the room
// that holds its start (through portals), or over the room sets' trees when no room does,
// then over the geometry outside rooms, down each collider's tree of boxes, or each
// heightmap's quadtree of tiles, to its candidates. The four kinds below differ only in
// their volume and its tests: the culls gather candidates into an eCollisionCullBins, the
// casts test each at once and keep the nearest hit. Built on the caller's stack for one
// Traverse; allocates nothing; the world is locked while it runs. Main thread only.
//
// Small helper types that share this header (the query kinds):
// - eCullQuery and its eCullBoxQuery, eCullSphereQuery: culls by a world box or sphere.
// - eCastQuery and its eRayCastQuery, eSphereCastQuery: casts of a ray, or of a sphere
//   along a ray.

#include "eRuntime/collision/eCollisionInfo.h"
#include "eRuntime/collision/query/eCollisionIgnore.h"
#include "eRuntime/world/eWorldPortalQuery.h"
#include "mAlgebra/mBox.h"
#include "mAlgebra/mOCS.h"
#include "mAlgebra/mRay.h"
#include "mAlgebra/mSphere.h"

#include <cstdint>

class eColliderTree;
class eCollisionCullBins;
class eDynamicModel;
class eGeom;
class eHeightmap;
class eHeightmapShape;
class eRoom;
class eRoomSet;
class eShape;
class eStaticModel;
class eSurface;
class eWorld;
class mCollideHit;
struct eRayHit;

class eCollisionQuery : public eWorldPortalQuery {
public:
    // Query flags.
    static constexpr uint32_t kQuerySkipStatic = 0x01; // static models and heightmaps
    static constexpr uint32_t kQuerySkipDynamic = 0x02;
    static constexpr uint32_t kQuerySkipSoft = 0x04;
    static constexpr uint32_t kQueryStopAtFirstHit = kQueryStateHit; // 0x08
    static constexpr uint32_t kQueryHitFound = kQueryStateStop; // 0x10, set by a cast's hit under 0x08

    // Classification of a volume against the query: disjoint, overlapping, contained.
    enum eClassification : int { kDisjoint = 0, kOverlapping = 1, kContained = 2 };

    static constexpr int kColliderStackSize = 32; // pending (node, classification) pairs

    eCollisionQuery(const eWorld* world, const eRoom* hintRoom, unsigned int collisionMask, unsigned int flags,
                    const char* statName);

    // Runs the whole walk.
    void Traverse();

    eCollisionIgnore& GetIgnore() { return m_ignore; }
    unsigned int GetFlags() const { return GetStateFlags(); }
    const char* GetStatName() const { return m_pStatName; }
    bool GetResult() const { return m_bResult; }

    // The step in each room reached (portal walk and room sets): its geometry, then its
    // own static model.
    void VisitRoom(const eRoom& room, uint32_t cullId) override;

    // Whether the segment from start to end passes within reach of centre; a negative
    // reach (a shape without bounding radius plus a radius) always does. Casts and handlers
    // turn away, with a collider's bounding sphere, colliders their volume cannot reach.
    static bool SegmentReaches(const mVec3& start, const mVec3& end, const mVec3& centre, float reach);
    // The shape's box in its own space grown by radius; everything for a shape that gives
    // no box (a heightmap). The finer test after SegmentReaches.
    static mBox LocalReachOf(const eShape& shape, float radius);

    // One collider tree in frame, from classification: each leaf that passes its tests is
    // a candidate. Public for the mesh shape's sake, which hands its tree out this way.
    void TraverseColliderTree(const eGeom* geom, const eShape* shape, const eColliderTree& tree, const mOCS& frame,
                              int classification, uint16_t collider, bool isStatic);

protected:
    ~eCollisionQuery() = default;

    // The kind's volume.
    virtual mVec3 GetStartPosition() const = 0;
    // The classification a geometry's bounding sphere passes down (kDisjoint: skipped).
    virtual int TestGeomSphere(const mVec3& centre, float radius) const = 0;
    // Whether a room, or a room-tree node, of this box is reached.
    virtual bool TestRoomBox(const mBox& box) const = 0;
    // Brings the volume into a collider's frame; ClassifyLocalBox then tests boxes there.
    virtual void SetColliderFrame(const mOCS& frame) = 0;
    virtual int ClassifyLocalBox(const mBox& box) const = 0;
    // Culls store, casts test at once.
    virtual void AddCandidate(const eCollisionInfo& info, bool isStatic) = 0;

    // Whether the surface the geometry names at index passes the mask and soft tests.
    bool AcceptsSurface(const eGeom* geom, int index) const;
    // A cast's hit: the result, and under kQueryStopAtFirstHit the end of the walk.
    void MarkHit();
    static const eSurface* SurfaceOf(const eGeom* geom, int index);

private:
    void TraverseRoomSet(const eRoomSet& set, uint32_t cullId);
    // Whether nothing but static geometry (eStaticGeom) can be found.
    bool FindsStaticOnly() const;
    // The bounding-sphere test and the dispatch by exact kind.
    void VisitGeom(const eGeom* geom, uint32_t cullId);
    void VisitStaticModel(const eStaticModel* model, uint32_t cullId, int classification);
    void VisitDynamicModel(const eDynamicModel* model, uint32_t cullId, int classification);
    void VisitHeightmap(const eHeightmap* heightmap, uint32_t cullId, int classification);
    // The shape's tiles in frame, from classification: each tile whose surface passes is a
    // static candidate, its index the primitive and the surface.
    void TraverseHeightmap(const eGeom* geom, const eHeightmapShape& shape, const mOCS& frame, int classification);
    void TakeLeaves(const eGeom* geom, const eShape* shape, const eColliderTree& tree, int firstLeaf,
                    bool testBoxes, uint16_t collider, bool isStatic);
    // Each leaf of the tree, untested.
    void TakeEveryLeaf(const eGeom* geom, const eShape* shape, const eColliderTree& tree, uint16_t collider,
                       bool isStatic);

    const eWorld* m_pWorld;
    eCollisionIgnore m_ignore;
    const eRoom* m_pHintRoom; // may be null
    uint32_t m_collisionMask; // ANDed with each surface's mask
    const char* m_pStatName;
    bool m_bResult = false; // casts: a hit was recorded
};

// The shared part of the two culls: candidates go to the bins.
class eCullQuery : public eCollisionQuery {
protected:
    eCullQuery(const eWorld* world, const eRoom* hintRoom, unsigned int collisionMask, unsigned int flags,
               eCollisionCullBins* bins, const char* statName);
    ~eCullQuery() = default;

    void AddCandidate(const eCollisionInfo& info, bool isStatic) override;

private:
    eCollisionCullBins* m_pBins; // not owned
};

// The world box's culls: every collider that touches the box.
class eCullBoxQuery final : public eCullQuery {
public:
    eCullBoxQuery(const eWorld* world, const eRoom* hintRoom, unsigned int collisionMask, unsigned int flags,
                  eCollisionCullBins* bins, const mBox& box);

    bool CrossesPortal(const ePortal& portal, bool reverse) const override;

private:
    mVec3 GetStartPosition() const override;
    int TestGeomSphere(const mVec3& centre, float radius) const override;
    bool TestRoomBox(const mBox& box) const override;
    void SetColliderFrame(const mOCS& frame) override;
    int ClassifyLocalBox(const mBox& box) const override;

    mBox m_box; // world
    mBox m_localBox; // in the current collider's frame
};

// The world sphere's culls: every collider that touches the sphere.
class eCullSphereQuery final : public eCullQuery {
public:
    eCullSphereQuery(const eWorld* world, const eRoom* hintRoom, unsigned int collisionMask, unsigned int flags,
                     eCollisionCullBins* bins, const mSphere& sphere);

    bool CrossesPortal(const ePortal& portal, bool reverse) const override;

private:
    mVec3 GetStartPosition() const override;
    int TestGeomSphere(const mVec3& centre, float radius) const override;
    bool TestRoomBox(const mBox& box) const override;
    void SetColliderFrame(const mOCS& frame) override;
    int ClassifyLocalBox(const mBox& box) const override;

    mSphere m_sphere; // world
    mVec3 m_localCentre; // in the current collider's frame
};

// The shared part of the two casts: the ray, shortened at each hit, in world space and in
// the current collider's frame, and the record the nearest hit goes to.
class eCastQuery : public eCollisionQuery {
public:
    bool CrossesPortal(const ePortal& portal, bool reverse) const override;

protected:
    // radius 0 casts the ray itself.
    eCastQuery(const eWorld* world, const eRoom* hintRoom, unsigned int collisionMask, unsigned int flags,
               eRayHit* outHit, const mRay& ray, float radius, const char* statName);
    ~eCastQuery() = default;

    mVec3 GetStartPosition() const override { return m_ray.origin; }
    int TestGeomSphere(const mVec3& centre, float radius) const override;
    bool TestRoomBox(const mBox& box) const override;
    void SetColliderFrame(const mOCS& frame) override;
    int ClassifyLocalBox(const mBox& box) const override;
    void AddCandidate(const eCollisionInfo& info, bool isStatic) override;

    // The kind's cast of the local ray at a candidate: a hit in the collider's frame.
    virtual bool TestCollider(const eCollisionInfo& info, mCollideHit* outHit) const = 0;
    // Tells the debug view of a hit.
    virtual void NoteHit(const mVec3& position, const mVec3& normal) const = 0;

    const mRay& GetLocalRay() const { return m_localRay; }
    float GetRadius() const { return m_fRadius; }

private:
    // The hit at local distance into the record, the rays shortened to it.
    void RecordHit(const eCollisionInfo& info, const mCollideHit& localHit);

    eRayHit* m_pHit;
    mRay m_ray; // world; shortened at each hit
    mRay m_localRay; // in the current collider's frame
    mOCS m_frame; // the current collider's
    float m_fRadius; // metres; 0 for a ray
};

class eRayCastQuery final : public eCastQuery {
public:
    eRayCastQuery(const eWorld* world, const eRoom* hintRoom, unsigned int collisionMask, unsigned int flags,
                  eRayHit* outHit, const mRay& ray);

private:
    bool TestCollider(const eCollisionInfo& info, mCollideHit* outHit) const override;
    void NoteHit(const mVec3& position, const mVec3& normal) const override;
};

class eSphereCastQuery final : public eCastQuery {
public:
    eSphereCastQuery(const eWorld* world, const eRoom* hintRoom, unsigned int collisionMask, unsigned int flags,
                     eRayHit* outHit, const mRay& ray, float radius);

private:
    bool TestCollider(const eCollisionInfo& info, mCollideHit* outHit) const override;
    void NoteHit(const mVec3& position, const mVec3& normal) const override;
};
