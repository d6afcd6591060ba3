#pragma once

// gcFireContSurface: fire on one flat, connected patch of triangles of a static model's
// collision mesh. It owns its triangles; its nodes (gcFireNodeSurface) come from one static
// pool of 8000 shared by every surface container, appear where heat lands, grow through the
// flame levels of the surface template, spread across the patch, cool and go back to the
// pool. Made at map start and deleted at map end by the surface manager, which drives the
// nodes through its node bands; no owner entity, so it tells nobody when it ignites. Main
// thread, under the fire manager's lock.

#include "gcKernel/fire/gcFireBand.h"
#include "gcKernel/fire/gcFireCont.h"
#include "gcKernel/fire/gcFireNode.h"
#include "gcKernel/fire/gcSurfaceNodeGrid.h"

#include "cFoundation/container/cList.h"
#include "cFoundation/system/cTimeValue.h"
#include "mAlgebra/mVec3.h"

#include <cstdint>

class cMemPool;
class eRoom;
class gcFireContSurfaceMgr;
class gcFireContSurfaceTemplate;
class gcFireVolume;
class gcFlameSurfaceTemplate;
class gcFlammableMaterial;
class mTriangle;

class gcFireContSurface : public cReflected<gcFireContSurface, gcFireCont> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcFireContSurface", .friendlyName = "Surface Fire Cont",
        .id = 642};
    static constexpr unsigned int kVersion = 1; // of its empty block, the only one read
    static constexpr int kNodePoolSize = 8000;
    static constexpr int kMaxBlockers = 51;
    static constexpr int kDirectionRows = 8;
    static constexpr int kMaxGridCells = 4096; // of a patch's node index

    // One patch triangle: its corners and centroid, world, metres.
    struct STriangle {
        mVec3 corner0;
        mVec3 corner1;
        mVec3 corner2;
        mVec3 centroid;
    };

    // One point of the patch that heats, burns at a flame level and spreads. Taken from the
    // static pool by SpawnNode and given back by FreeNode; its container drives it.
    class gcFireNodeSurface : public gcFireNode, public gcSurfaceNodeGrid::sLink {
    public:
        using NodeList = TEList<gcFireNodeSurface*>;
        using BandEntry = gcFireBand<gcFireNodeSurface>::CIter;

        // The base's Create, then no parent, neighbours, row, level or band.
        void Create(float maxTemp);
        using gcFireNode::SetFlameTemplate;
        // Stores the level's template: heat rate, radius and spread radius from it, all 0
        // for null.
        virtual void SetFlameTemplate(const gcFlameSurfaceTemplate* flameTemplate);

        float m_fSpreadCountdown = 0.0f; // seconds until it next grows or spreads
        NodeList::CIter m_nodeIter = nullptr; // in its container's node list
        int32_t m_nDirectionRow = -1; // -1: none chosen yet
        gcFireNodeSurface* m_pParent = nullptr;
        gcFireNodeSurface* m_pNeighbours[3] = {};
        int32_t m_nSpawnedCount = 0; // live neighbours it spawned
        int32_t m_nDirectionCount = 0; // directions found on the patch, over every row chosen
        BandEntry m_nodeBandIter = nullptr;
        int32_t m_nNodeBand = 0;
        cTimeValue m_tNextNodeUpdateTime;
        gcFireContSurface* m_pContainer = nullptr;
        int32_t m_nLevel = 0; // index into the template's flame levels
        float m_fSpreadRadius = 0.0f; // metres
        const gcFlameSurfaceTemplate* m_pSurfaceFlameTemplate = nullptr;
        float m_fCountedHeat = 0.0f; // heat units per second: the heat rate its flame was counted with
        uint32_t m_nSpawn = 0; // how often it was taken from the pool
        uint32_t m_nSpawnOrder = 0; // its place in its container's node list
    };
    using NodeList = gcFireNodeSurface::NodeList;

    // Builds the node pool's 8000 list elements, twice, in pool and puts every node in the
    // free list in address order; false (logged) when the pool has no room. Once, by the
    // fire manager; again only once no container holds a node.
    static bool CreateNodePool(cMemPool* pool);
    // Gives the list elements back to their pool once every node is free (the fire manager's
    // end); while a container holds nodes they stay.
    static void ReleaseNodePool();
    static int GetFreeNodeCount();
    // Row r, direction i of the spread table, in the patch frame (z 0).
    static const mVec3& GetDirection(int row, int direction);
    // Squared distance from point to the triangle; nearest gets the closest point, onBorder
    // whether it lies on an edge.
    static float GetNearestPoint(const mVec3& point, const STriangle& triangle, mVec3* nearest, bool* onBorder);

    explicit gcFireContSurface(cBase* owner);
    // Gives its nodes back, leaves the manager and the overlap finder, frees its triangles.
    ~gcFireContSurface() override;
    gcFireContSurface(const gcFireContSurface&) = delete;
    // The base fields and the surface fields, with a triangle array of its own; its own
    // nodes are given back and it keeps its own registration (manager, finder, bands).
    gcFireContSurface& operator=(const gcFireContSurface& source);

    // The patch: triangles, box, frame, plane; then it joins its manager and the overlap
    // finder. Once, right after creation.
    void SetTriangles(const mTriangle* triangles, int count);

    void Reset(cMemPool* pool, bool full) override;

    void ApplyHeat(float amount, const mVec3& centre, float radius, bool queried) override;
    void EmitHeatTo(gcFireCont* target, float seconds) override;
    void ApplyWater(float amount, const mVec3& centre, float radius) override;
    void DrawDebug(const eCamera& camera) const override;

    bool IsSurface() const override { return GetType() == Type(); }
    bool IsConnected(gcFireObject* other) override;
    // Whether heat passes between the two patches; records the blockers of both.
    bool IsConnected(gcFireContSurface* other);

    // Grows node one level or, at maxLevel (-1: the last level), spawns its neighbours; with
    // a volume, as far as the volume allows, depth first.
    void Spread(gcFireNodeSurface* node, const gcFireVolume* volume, int maxLevel);
    // Spreads the burning nodes inside the volume up to maxLevel (at most the last level),
    // or lights the patch where it meets the volume.
    void IgniteInVolume(const gcFireVolume* volume, int maxLevel);
    void ExtinguishInVolume(const gcFireVolume* volume);
    void Enable(const gcFireVolume* volume, bool enable);
    // The node update of a node band's visit: step seconds on the scaled clock. The node
    // may be freed.
    void UpdateNode(gcFireNodeSurface* node, float step);

    // ---- Node operations ----

    // A new node of level at position, not burning, Temp 0; null when checkExisting finds
    // a node there. One must be free.
    gcFireNodeSurface* SpawnNode(const mVec3& position, gcFireNodeSurface* parent, bool checkExisting, int level);
    // Burning; surplus heat grows it, one level per "Max Temp", then spreads it once.
    void IgniteNode(gcFireNodeSurface* node, float surplus);
    void ReduceFlameLevel(gcFireNodeSurface* node);
    void FreeNode(gcFireNodeSurface* node);
    void FreeAllNodes();
    // The first node other than exclude whose spread sphere holds point.
    gcFireNodeSurface* GetNodeNear(const mVec3& point, const gcFireNodeSurface* exclude) const;
    bool IsPointInside(const mVec3& point) const;

    // ---- Readers ----

    const gcFireContSurfaceTemplate* GetSurfaceTemplate() const;
    // Null without a template or when its material does not resolve.
    const gcFlammableMaterial* GetMaterial() const;
    int GetTriangleCount() const { return m_nTriangleCount; }
    const STriangle& GetTriangle(int index) const { return m_pTriangles[index]; }
    const NodeList& GetNodes() const { return m_nodes; }
    int GetNodeCount() const { return m_nodes.GetCount(); }
    int GetDirectionCounter() const { return m_nDirectionCounter; }
    float GetPlaneDist() const { return m_fPlaneDist; }
    const mVec3& GetNormal() const { return GetLocalToWorld().basis[2]; }
    float GetCooldownRate() const { return m_fCooldownRate; }
    int GetBlockerCount() const { return m_nBlockerCount; }
    gcFireContSurface* GetBlocker(int index) const { return m_pBlockers[index]; }
    eRoom* GetRoom() const { return m_pRoom; }
    void SetRoom(eRoom* room) { m_pRoom = room; }
    bool IsEnabled() const { return m_bEnabled; }

    // The node index: cells of at least the largest spread radius over the patch plane.
    int GetGridCellCount() const { return m_grid.GetCellCount(); }

private:
    struct sSpreadFrame;

    gcFireContSurfaceMgr* GetSurfaceMgr() const;
    // The template has a material and at least one flame level.
    bool CanBurn() const;
    int GetLastLevel() const;
    float GetLevelRadius(int level) const;
    float GetLevelSpreadRadius(int level) const;
    void AddBlocker(gcFireContSurface* blocker);
    bool IsBehindPlane(const gcFireContSurface& other) const;
    bool SharesCorner(const gcFireContSurface& other) const;
    // One growth step; false when it is abandoned.
    bool Grow(gcFireNodeSurface* node, const gcFireVolume* volume);
    // Step 3b of a spread: a new row when none is chosen or none of its neighbours lives.
    bool ChooseRow(gcFireNodeSurface* node);
    // Direction i of the frame; the neighbour made there, or null.
    gcFireNodeSurface* SpreadTo(sSpreadFrame& frame, int direction, const gcFireVolume* volume);
    // Step 5 of the heat: the nodes within reach of point heat up; false when none is.
    bool HeatNodesNear(float amount, const mVec3& point, float radius);
    bool IsPointInsideTriangle(const mVec3& point, const STriangle& triangle) const;
    static float NearestOnTriangle(const mVec3& point, const STriangle& triangle, mVec3* nearest, float* s, float* t);
    static bool IsOnBorder(const STriangle& triangle, const mVec3& nearest, float s, float t);
    // The node stops burning and its level's detectors forget it.
    void StopBurning(gcFireNodeSurface* node);
    // The node index over the patch; without room for it every walk takes all nodes.
    void BuildGrid();
    // Every node that may lie within radius of point (more may be visited), in no order.
    template <class Visit>
    void ForEachNodeNear(const mVec3& point, float radius, Visit&& visit) const;
    // The nodes within radius of point (strictly), in spawn order, into out; their count.
    int GatherNear(const mVec3& point, float radius, gcFireNodeSurface** out) const;
    void CopyTriangles(const STriangle* triangles, int count);
    // Room for count triangles in the container's pool (the old ones freed); false for none.
    bool AllocateTriangles(int count);
    void FreeTriangles();

    STriangle* m_pTriangles = nullptr; // owned, in the container's pool
    int32_t m_nTriangleCount = 0;
    NodeList m_nodes;
    int32_t m_nDirectionCounter = 0;
    float m_fPlaneDist = 0.0f; // metres from the origin along the normal
    float m_fCooldownRate = 0.0f; // heat units per second
    gcFireContSurface* m_pBlockers[kMaxBlockers] = {};
    int32_t m_nBlockerCount = 0;
    eRoom* m_pRoom = nullptr;
    bool m_bEnabled = true;
    gcSurfaceNodeGrid m_grid; // over the frame's first two rows, in the container's pool
    float m_fMaxSpreadRadius = 0.0f; // metres, over the template's levels
    uint32_t m_nNextSpawnOrder = 0;
};

extern template class cReflected<gcFireContSurface, gcFireCont>;
