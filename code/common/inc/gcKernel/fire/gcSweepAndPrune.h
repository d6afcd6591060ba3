#pragma once

// gcSweepAndPrune: the fire system's broad phase. Every fire object registers its
// axis-aligned box; the finder keeps the box endpoints sorted along the three world axes
// and keeps, incrementally, the set of pairs of objects whose boxes overlap. Records,
// index stack, endpoints and scratch come from fixed pools made at construction, so it
// allocates nothing afterwards; objects beyond the capacity and pairs beyond the entry
// store are refused with a log line. Owned by the fire manager; not thread-safe, every
// call is made under the fire lock.

#include "gcKernel/fire/gcPairData.h"

#include "cFoundation/container/cList.h"
#include "mAlgebra/mBox.h"

#include <cstdint>

class cBase;
class cMemPool;
class cType;
class gcFireNode;
class gcFireObject;

class gcSweepAndPrune {
public:
    static constexpr int kAxes = 3;

    // One end of a box on one axis.
    struct sEndpoint {
        float coord;
        int32_t objectIndex;
        bool isMax; // false for the box's minimum on the axis, true for its maximum
    };
    using cEndpointList = TEList<sEndpoint>;
    using CIter = cEndpointList::CIter;

    struct sRecord {
        CIter minEnd[kAxes]; // null while the index is free
        CIter maxEnd[kAxes];
        gcFireObject* object;
        mBox box; // the endpoints' coordinates, read by the overlap tests without their lists
    };

    // One object of AddObjects; index is written back (-1 when refused).
    struct sNewObject {
        mBox box;
        gcFireObject* object;
        int index;
    };

    // With no room in pool (logged) the finder holds nothing and refuses every object.
    gcSweepAndPrune(int maxObjects, int maxPairEntries, cMemPool* pool);
    ~gcSweepAndPrune();
    gcSweepAndPrune(const gcSweepAndPrune&) = delete;
    gcSweepAndPrune& operator=(const gcSweepAndPrune&) = delete;

    // No objects, no pairs; index 0 is handed out first, then 1, 2 and so on.
    void Clear();

    // Registers object (not null) with its pairs: every held box that overlaps box on all
    // three axes, closed intervals (boxes that touch pair), as moves keep them. The index;
    // -1 (logged) when every slot is in use or object is not a gcFireObject.
    int AddObject(const mBox& box, cBase* object);
    // Registers objects[0, count) in order without pairs among them; pairs with them arise
    // when other objects are added or move. Those beyond the free slots are refused
    // (logged) with index -1.
    void AddObjects(sNewObject* objects, int count);
    // Moves index's endpoints to box and updates its pairs: added where the boxes now
    // overlap (closed intervals), removed where they have come apart.
    void UpdateObject(int index, const mBox& box);
    // Removes index and all its pairs; the index is handed out next.
    void RemoveObject(int index);

    // index's partners that are of type, in ascending index order, at most max of them in
    // out; their count.
    int GetOverlaps(int index, cBase** out, int max, const cType* type) const;
    // Gives a burning node's heat (its heat rate × period seconds) from its position and
    // radius to every partner of its finder index; nothing while it has none (-1). A partner
    // removed by the heat of an earlier one gets nothing.
    void EmitHeat(const gcFireNode* node, float period);
    // At map start: drops the pairs between two surfaces that are not connected.
    void PruneSurfacePairs();

    bool IsRegistered(int index) const;
    gcFireObject* GetObject(int index) const { return m_pRecords[index].object; }
    const gcPairData& GetPairs() const { return m_pairs; }
    int GetObjectCount() const { return m_objectCount; }
    int GetMaxObjects() const { return m_maxObjects; }

private:
    bool Allocate(cMemPool* pool);
    void Release();
    int PopIndex();
    // AddObject's sweep of one axis: places both endpoints and flags the objects that
    // overlap the new one on that axis.
    void InsertEndpoints(int index, int axis, float min, float max);
    // The first endpoint a new maximum at max goes before (null: the tail's end): past every
    // smaller coordinate and every minimum at max. The walk starts at the last added
    // object's maximum, as objects are added in clusters (a surface after its neighbour), or
    // at the tail.
    CIter FindAboveNewMax(int axis, float max) const;
    // AddObjects' placement of one endpoint from the tail, after every one not greater.
    CIter InsertFromTail(int axis, const sEndpoint& endpoint);
    void MoveMin(int index, int axis, const mBox& box);
    void MoveMax(int index, int axis, const mBox& box);
    // Relinks node before position (null: at the tail) with coord; the new node.
    CIter Relink(int axis, CIter node, CIter position, float coord);
    // box against j's held box on all three axes, closed intervals.
    bool Overlaps(const mBox& box, int j) const;

    gcPairData m_pairs;
    sRecord* m_pRecords = nullptr;
    int32_t m_objectCount = 0;
    int32_t* m_pFreeIndices = nullptr;
    int32_t m_freeCount = 0;
    cEndpointList::cNodePool m_endpointPools[kAxes];
    cEndpointList m_axes[kAxes];
    int32_t m_maxObjects = 0;
    int32_t m_lastAdded = -1; // AddObject's last object while it is registered
    // Scratch made once: AddObjects' sorted endpoints, EmitHeat's copy of the partners.
    sEndpoint* m_pSortScratch = nullptr;
    int32_t* m_pPartnerScratch = nullptr;
};
