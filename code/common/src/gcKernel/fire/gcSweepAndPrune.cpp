/*
 * Tracks which boxes overlap by keeping their minimums and maximums in one sorted list per axis.
 * When a box moves, its endpoints walk past their neighbours, and each crossing of another
 * object's opposite endpoint adds or removes a pair in m_pairs. Each object has an index into
 * m_pRecords, which holds its box, its list nodes and its gcFireObject, and removed indices are
 * reused. GetOverlaps and EmitHeat answer from the stored pairs, so they are only as current as
 * the last UpdateObject.
 */
#include "gcKernel/fire/gcSweepAndPrune.h"

#include "gcKernel/fire/gcFireNode.h"
#include "gcKernel/fire/gcFireObject.h"
#include "gcKernel/fire/gcFirePoolArray.h"

#include "cFoundation/memory/cMemPoolAllocated.h"
#include "cFoundation/object/cBase.h"
#include "cFoundation/system/cLog.h"

#include <algorithm>
#include <cassert>

gcSweepAndPrune::gcSweepAndPrune(int maxObjects, int maxPairEntries, cMemPool* pool)
    : m_pairs(maxObjects, maxPairEntries, pool)
{
    m_maxObjects = std::max(maxObjects, 0);
    if (!Allocate(pool)) {
        cLogError_("gcSweepAndPrune: no room for [%i] objects; the finder holds none.", maxObjects);
        Release();
        // With no slots, Clear leaves the free stack empty and each later object is refused
        // instead of touching missing arrays.
        m_maxObjects = 0;
    }
    for (int axis = 0; axis < kAxes; ++axis) {
        m_axes[axis].SetNodePool(&m_endpointPools[axis]);
    }
    Clear();
}

gcSweepAndPrune::~gcSweepAndPrune()
{
    for (cEndpointList& list : m_axes) {
        // The nodes go back to their pools before Release gives up the pools.
        list.RemoveAll();
    }
    Release();
}

bool gcSweepAndPrune::Allocate(cMemPool* pool)
{
    if (m_maxObjects == 0) {
        return true;
    }
    // The pair store keeps a different slot count when its own allocation failed.
    if (m_pairs.GetObjectSlots() != m_maxObjects) {
        return false;
    }
    for (cEndpointList::cNodePool& nodes : m_endpointPools) {
        // Each object has a minimum and a maximum on every axis, so 100 objects need 200 nodes per
        // axis.
        if (!nodes.Create(2 * m_maxObjects, pool)) {
            return false;
        }
    }
    m_pRecords = gcFireNewArray<sRecord>(pool, m_maxObjects);
    m_pFreeIndices = gcFireNewArray<int32_t>(pool, m_maxObjects);
    m_pSortScratch = gcFireNewArray<sEndpoint>(pool, 2 * m_maxObjects);
    m_pPartnerScratch = gcFireNewArray<int32_t>(pool, m_maxObjects);
    return m_pRecords != nullptr && m_pFreeIndices != nullptr && m_pSortScratch != nullptr &&
           m_pPartnerScratch != nullptr;
}

// In the reverse order of Allocate.
void gcSweepAndPrune::Release()
{
    cGlobalDelete(m_pPartnerScratch);
    cGlobalDelete(m_pSortScratch);
    cGlobalDelete(m_pFreeIndices);
    cGlobalDelete(m_pRecords);
    m_pPartnerScratch = nullptr;
    m_pSortScratch = nullptr;
    m_pFreeIndices = nullptr;
    m_pRecords = nullptr;
    for (int axis = kAxes - 1; axis >= 0; --axis) {
        m_endpointPools[axis].Release();
    }
}

// Empties the finder for reuse without freeing its arrays. Indices given out earlier are no longer
// valid.
void gcSweepAndPrune::Clear()
{
    for (cEndpointList& list : m_axes) {
        list.RemoveAll();
    }
    m_pairs.Clear();
    for (int i = 0; i < m_maxObjects; ++i) {
        m_pRecords[i] = {};
        m_pFreeIndices[i] = m_maxObjects - 1 - i; // the top of the stack is index 0
    }
    m_objectCount = 0;
    m_lastAdded = -1;
    m_freeCount = m_maxObjects;
}

bool gcSweepAndPrune::IsRegistered(int index) const
{
    // The first axis' minimum node doubles as the mark of a slot in use. A slot whose index is
    // popped but whose endpoints are not yet in does not count.
    return index >= 0 && index < m_maxObjects && m_pRecords[index].minEnd[0] != nullptr;
}

int gcSweepAndPrune::PopIndex()
{
    // The caller has to make sure that m_freeCount is above zero.
    return m_pFreeIndices[--m_freeCount];
}

int gcSweepAndPrune::AddObject(const mBox& box, cBase* base)
{
    assert(base != nullptr && "gcSweepAndPrune: an object to register");
    gcFireObject* const object = dynamic_cast<gcFireObject*>(base);
    if (object == nullptr) {
        cLogError_("gcSweepAndPrune: object refused: a [%s] is not a fire object.", base->GetType()->GetName());
        return -1;
    }
    if (m_freeCount == 0) {
        cLogWarn_("gcSweepAndPrune: object refused: all [%i] object slots are in use.", m_maxObjects);
        return -1;
    }
    const int index = PopIndex();
    m_pRecords[index].object = object;
    for (int axis = 0; axis < kAxes; ++axis) {
        InsertEndpoints(index, axis, box.GetMin(axis), box.GetMax(axis));
    }
    m_pRecords[index].box = box;
    for (int j = 0; j < m_maxObjects; ++j) {
        // Tests the new box against each registered one. If the pair store is full the pair is
        // dropped, but the object stays registered.
        if (j != index && IsRegistered(j) && Overlaps(box, j)) {
            m_pairs.AddPair(index, j);
        }
    }
    ++m_objectCount;
    // Kept as the starting point of the next search, which makes it short when objects added in a
    // row lie close together.
    m_lastAdded = index;
    return index;
}

// The endpoints in coordinate order, a minimum before a maximum of the same coordinate, so
// that boxes that touch lie across each other as boxes that overlap do (closed intervals, as
// the moves keep them).
void gcSweepAndPrune::InsertEndpoints(int index, int axis, float min, float max)
{
    cEndpointList& list = m_axes[axis];
    sRecord& record = m_pRecords[index];
    // The maximum goes in first and the minimum is searched downwards from it, so the minimum ends
    // up in front even in a flat box. With 1 and 4 in the list, a box from 2 to 6 appends 6, steps
    // back over 4, stops at 1 and gives 1, 2, 4, 6.
    record.maxEnd[axis] = list.InsertBefore(FindAboveNewMax(axis, max), {max, index, true});
    CIter first = record.maxEnd[axis]; // the first endpoint at or above the new minimum
    for (CIter e = first->GetPrev(); e != nullptr && e->GetValue().coord >= min; e = e->GetPrev()) {
        first = e;
    }
    record.minEnd[axis] = list.InsertBefore(first, {min, index, false});
}

// Finds the endpoint the new maximum has to be inserted before; null means the end of the list.
// For a maximum of 5, a minimum at 5 counts as below and is passed, while another maximum at 5 is
// not.
gcSweepAndPrune::CIter gcSweepAndPrune::FindAboveNewMax(int axis, float max) const
{
    const auto below = [max](CIter e) {
        const sEndpoint& other = e->GetValue();
        return other.coord < max || (other.coord == max && !other.isMax);
    };
    CIter e = IsRegistered(m_lastAdded) ? m_pRecords[m_lastAdded].maxEnd[axis] : m_axes[axis].GetTail();
    if (e == nullptr) {
        return nullptr;
    }
    // The search may start on either side of the target: from below it walks up to the first
    // endpoint that is not below, otherwise down to the lowest such one.
    if (below(e)) {
        for (e = e->GetNext(); e != nullptr && below(e); e = e->GetNext()) {
        }
        return e;
    }
    while (e->GetPrev() != nullptr && !below(e->GetPrev())) {
        e = e->GetPrev();
    }
    return e;
}

// Registers a whole batch with one sort per axis and writes each object's index back, or -1 for
// those beyond the free slots. Unlike AddObject it makes no pairs, neither within the batch nor
// with objects already present.
void gcSweepAndPrune::AddObjects(sNewObject* objects, int count)
{
    const int accepted = std::clamp(count, 0, int(m_freeCount));
    if (accepted < count) {
        cLogWarn_("gcSweepAndPrune: [%i] of [%i] objects refused: only [%i] object slots are free.", count - accepted,
                  count, accepted);
    }
    for (int i = 0; i < count; ++i) {
        objects[i].index = i < accepted ? PopIndex() : -1;
        if (i < accepted) {
            m_pRecords[objects[i].index].object = objects[i].object;
            m_pRecords[objects[i].index].box = objects[i].box;
        }
    }
    for (int axis = 0; axis < kAxes; ++axis) {
        sEndpoint* const sorted = m_pSortScratch;
        for (int i = 0; i < accepted; ++i) {
            sorted[2 * i] = {objects[i].box.GetMin(axis), objects[i].index, false};
            sorted[2 * i + 1] = {objects[i].box.GetMax(axis), objects[i].index, true};
        }
        // A minimum before a maximum at the same coordinate keeps a flat box in order.
        std::sort(sorted, sorted + 2 * accepted, [](const sEndpoint& a, const sEndpoint& b) {
            return a.coord < b.coord || (a.coord == b.coord && !a.isMax && b.isMax);
        });
        // In ascending order, no endpoint has to walk past those of its own batch that went in
        // before it. Only older endpoints that lie higher are passed, so filling an empty finder
        // is a plain append.
        for (int i = 0; i < 2 * accepted; ++i) {
            sRecord& record = m_pRecords[sorted[i].objectIndex];
            (sorted[i].isMax ? record.maxEnd : record.minEnd)[axis] = InsertFromTail(axis, sorted[i]);
        }
    }
    m_objectCount += accepted;
}

gcSweepAndPrune::CIter gcSweepAndPrune::InsertFromTail(int axis, const sEndpoint& endpoint)
{
    // A minimum goes before the maximums of its coordinate, a maximum after the minimums.
    const auto comesAfter = [&](const sEndpoint& other) {
        return other.coord > endpoint.coord || (other.coord == endpoint.coord && other.isMax && !endpoint.isMax);
    };
    // Stays null when nothing comes after the endpoint, which then becomes the new tail.
    CIter position = nullptr;
    for (CIter e = m_axes[axis].GetTail(); e != nullptr && comesAfter(e->GetValue()); e = e->GetPrev()) {
        position = e;
    }
    return m_axes[axis].InsertBefore(position, endpoint);
}

// Moves the six-sided box one endpoint at a time. Between the two moves on an axis, a minimum may
// stand above its own maximum; the moves therefore skip the object's own endpoints and test
// overlaps with the new box, never the stored one.
void gcSweepAndPrune::UpdateObject(int index, const mBox& box)
{
    if (!IsRegistered(index)) {
        cLogWarn_("gcSweepAndPrune: no object [%i] to move.", index);
        return;
    }
    for (int axis = 0; axis < kAxes; ++axis) {
        MoveMin(index, axis, box);
        MoveMax(index, axis, box);
    }
    m_pRecords[index].box = box;
}

void gcSweepAndPrune::MoveMin(int index, int axis, const mBox& box)
{
    // A reference into the record, so the node that Relink returns replaces the old one there as
    // well.
    CIter& node = m_pRecords[index].minEnd[axis];
    const float coord = box.GetMin(axis);
    const float old = node->GetValue().coord;
    if (coord < old) {
        // Past the maximum of another object, or onto it (a minimum goes before the maximums
        // of its coordinate): the two may overlap now.
        const auto after = [coord](const sEndpoint& e) { return e.coord > coord || (e.coord == coord && e.isMax); };
        CIter passed = nullptr;
        for (CIter e = node->GetPrev(); e != nullptr && after(e->GetValue()); e = e->GetPrev()) {
            const sEndpoint& other = e->GetValue();
            // Crossing on one axis only makes an overlap possible, so all axes are tested before
            // the pair is added. Moving a minimum from 5 to 2 passes a maximum at 3 and triggers
            // that test.
            if (other.isMax && other.objectIndex != index && Overlaps(box, other.objectIndex)) {
                m_pairs.AddPair(index, other.objectIndex);
            }
            passed = e;
        }
        // When nothing was passed, the node keeps its place and only its coordinate changes.
        node = passed != nullptr ? Relink(axis, node, passed, coord) : node;
        node->GetValue().coord = coord;
    } else if (coord > old) {
        // Past the maximum of another object: the two are apart on this axis.
        CIter passed = nullptr;
        // The comparison is strict so that touching boxes stay paired: a minimum raised to 4
        // passes a maximum at 3 but not one at 4.
        for (CIter e = node->GetNext(); e != nullptr && coord > e->GetValue().coord; e = e->GetNext()) {
            const sEndpoint& other = e->GetValue();
            if (other.isMax && other.objectIndex != index) {
                // No test is needed here, as one separated axis is enough to part two boxes.
                // Removing a pair that does not exist does nothing.
                m_pairs.RemovePair(index, other.objectIndex);
            }
            passed = e;
        }
        node = passed != nullptr ? Relink(axis, node, passed->GetNext(), coord) : node;
        node->GetValue().coord = coord;
    }
}

// Mirror image of MoveMin: going up past minimums can add pairs, going down past them removes
// pairs.
void gcSweepAndPrune::MoveMax(int index, int axis, const mBox& box)
{
    CIter& node = m_pRecords[index].maxEnd[axis];
    const float coord = box.GetMax(axis);
    const float old = node->GetValue().coord;
    if (coord > old) {
        // Past the minimum of another object, or onto it (a maximum goes after the minimums
        // of its coordinate): the two may overlap now.
        const auto before = [coord](const sEndpoint& e) { return e.coord < coord || (e.coord == coord && !e.isMax); };
        CIter passed = nullptr;
        for (CIter e = node->GetNext(); e != nullptr && before(e->GetValue()); e = e->GetNext()) {
            const sEndpoint& other = e->GetValue();
            if (!other.isMax && other.objectIndex != index && Overlaps(box, other.objectIndex)) {
                m_pairs.AddPair(index, other.objectIndex);
            }
            passed = e;
        }
        // The new place is behind the last endpoint passed; a null next means the end of the list.
        node = passed != nullptr ? Relink(axis, node, passed->GetNext(), coord) : node;
        node->GetValue().coord = coord;
    } else if (coord < old) {
        // Past the minimum of another object: the two are apart on this axis.
        CIter passed = nullptr;
        // A maximum lowered from 6 to 4 passes a minimum at 5, which parts the two, but not one at
        // 4, which still touches.
        for (CIter e = node->GetPrev(); e != nullptr && e->GetValue().coord > coord; e = e->GetPrev()) {
            const sEndpoint& other = e->GetValue();
            if (!other.isMax && other.objectIndex != index) {
                m_pairs.RemovePair(index, other.objectIndex);
            }
            passed = e;
        }
        node = passed != nullptr ? Relink(axis, node, passed, coord) : node;
        node->GetValue().coord = coord;
    }
}

// The old node goes back to its pool first, so a finder at full capacity still has the
// node the copy takes.
gcSweepAndPrune::CIter gcSweepAndPrune::Relink(int axis, CIter node, CIter position, float coord)
{
    // Copied by value, because the node must not be read once Remove has given it back.
    sEndpoint endpoint = node->GetValue();
    endpoint.coord = coord;
    m_axes[axis].Remove(node);
    return m_axes[axis].InsertBefore(position, endpoint);
}

// Compares the given box with the stored box of object j. Bounds are inclusive, so intervals 0 to
// 2 and 2 to 3 overlap.
bool gcSweepAndPrune::Overlaps(const mBox& box, int j) const
{
    const mBox& other = m_pRecords[j].box;
    for (int axis = 0; axis < kAxes; ++axis) {
        if (box.GetMin(axis) > other.GetMax(axis) || box.GetMax(axis) < other.GetMin(axis)) {
            return false;
        }
    }
    return true;
}

void gcSweepAndPrune::RemoveObject(int index)
{
    if (!IsRegistered(index)) {
        cLogWarn_("gcSweepAndPrune: no object [%i] to remove.", index);
        return;
    }
    sRecord& record = m_pRecords[index];
    for (int axis = 0; axis < kAxes; ++axis) {
        m_axes[axis].Remove(record.minEnd[axis]);
        m_axes[axis].Remove(record.maxEnd[axis]);
    }
    // Drops the pairs from the partners' lists too, so nobody is left paired with an index that
    // may soon belong to another object.
    m_pairs.RemoveAll(index);
    record = {};
    // The index goes on top of the stack and is the next one handed out, so a caller must not keep
    // it after the removal.
    m_pFreeIndices[m_freeCount++] = index;
    if (index == m_lastAdded) {
        // Without this the next search could start from a slot that is empty or reused.
        m_lastAdded = -1;
    }
    --m_objectCount;
}

// Fills out with the partners that are of the given type, in ascending index order, and returns
// how many were written. A result equal to max may mean that others were left out.
int gcSweepAndPrune::GetOverlaps(int index, cBase** out, int max, const cType* type) const
{
    if (!IsRegistered(index)) {
        return 0;
    }
    int count = 0;
    for (const gcPairData::sEntry* e = m_pairs.GetPartners(index); e != nullptr && count < max; e = e->next) {
        cBase* const base = m_pRecords[e->partner].object->GetFireBase();
        if (base->IsA(type)) {
            out[count++] = base;
        }
    }
    return count;
}

void gcSweepAndPrune::EmitHeat(const gcFireNode* node, float period)
{
    const int index = node->m_nSweepAndPruneIdx;
    if (!IsRegistered(index)) {
        return;
    }
    const float heat = node->m_fHeatRate * period;
    const mVec3& centre = node->GetPos();
    const float radius = node->m_fRadius;
    // The partners are copied first: heat may destroy a container, which leaves the finder.
    int count = 0;
    for (const gcPairData::sEntry* e = m_pairs.GetPartners(index); e != nullptr; e = e->next) {
        m_pPartnerScratch[count++] = e->partner;
    }
    gcFireObject* const source = m_pRecords[index].object;
    // Stops as soon as the node's own slot no longer holds the object it started with, since heat
    // may remove the source as well.
    for (int i = 0; i < count && m_pRecords[index].object == source; ++i) {
        const int j = m_pPartnerScratch[i];
        // A partner removed by earlier heat has lost its pairs, so this skips it before its record
        // is used.
        if (m_pairs.HasPair(index, j)) {
            m_pRecords[j].object->ApplyEmittedHeat(heat, centre, radius);
        }
    }
}

// Drops the pairs between two surfaces that are not connected, which keeps heat from passing
// between them. Pairs that later adds or moves create are not filtered until this runs again.
void gcSweepAndPrune::PruneSurfacePairs()
{
    for (int i = 0; i < m_maxObjects; ++i) {
        gcFireObject* const surface = m_pRecords[i].object;
        if (surface == nullptr || !surface->IsSurface()) {
            continue;
        }
        const gcPairData::sEntry* e = m_pairs.GetPartners(i);
        while (e != nullptr) {
            const gcPairData::sEntry* const next = e->next; // e is freed when the pair goes
            const int j = e->partner;
            gcFireObject* const other = m_pRecords[j].object;
            // Each pair is stored on both sides, so looking only at partners with a higher index
            // tests it once.
            if (j > i && other->IsSurface() && !surface->IsConnected(other)) {
                m_pairs.RemovePair(i, j);
            }
            e = next;
        }
    }
}
