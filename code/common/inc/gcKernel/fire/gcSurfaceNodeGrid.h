#pragma once

// gcSurfaceNodeGrid: the node index of one surface patch: square cells over the patch's
// rectangle in its plane, each the head of an intrusive list of the entries inside it, so a
// query near a point visits only the cells its circle reaches. Points off the rectangle fall
// into its edge cells. Owns its cell array, in the pool it was built in; the entries belong
// to their users. Main thread, under the fire manager's lock.

#include "mAlgebra/mVec3.h"

#include <cstdint>

class cMemPool;

class gcSurfaceNodeGrid {
public:
    // An entry's place in its cell's list; an indexed type derives from it.
    struct sLink {
        sLink* m_pCellNext = nullptr;
        sLink* m_pCellPrev = nullptr;
        int32_t m_nCell = -1; // -1: in no cell
    };

    gcSurfaceNodeGrid() = default;
    ~gcSurfaceNodeGrid() { Free(); }
    gcSurfaceNodeGrid(const gcSurfaceNodeGrid&) = delete;
    gcSurfaceNodeGrid& operator=(const gcSurfaceNodeGrid&) = delete;

    // Building, in three steps: Start frees the cells (no entry may be in them) and takes the
    // plane of axisU and axisV (unit, at right angles); Cover widens the rectangle to hold
    // point; Build makes cells of side minCell metres (at least 0.01), widened by half until
    // at most maxCells cover the rectangle. Build is false without a grid: nothing covered,
    // a rectangle that is not finite, or (logged) no room in pool.
    void Start(const mVec3& axisU, const mVec3& axisV);
    void Cover(const mVec3& point);
    bool Build(float minCell, int maxCells, cMemPool* pool);
    void Free();

    bool IsBuilt() const { return m_ppCells != nullptr; }
    int GetCellCount() const { return m_nCellsU * m_nCellsV; }
    float GetCellSize() const { return m_fCellSize; } // metres
    // The cell of point, u + v × the cells along u; a built grid only.
    int CellOf(const mVec3& point) const;

    // link goes into the cell of point, at the head of its list; nothing without a grid.
    void Insert(sLink* link, const mVec3& point);
    // link leaves its cell; nothing for a link in none or without a grid.
    void Remove(sLink* link);
    // Every entry (a T derived from sLink) of the cells within radius metres of point along
    // both axes, cell by cell, each cell newest first; a built grid only.
    template <class T, class Visit>
    void ForEachNear(const mVec3& point, float radius, Visit&& visit) const;

private:
    struct sCellRange {
        int u0, u1, v0, v1;
    };

    int CellCoord(float offset, int count) const;
    sCellRange CellsNear(const mVec3& point, float radius) const;

    sLink** m_ppCells = nullptr; // owned
    int32_t m_nCellsU = 0;
    int32_t m_nCellsV = 0;
    float m_fCellSize = 1.0f; // metres
    mVec3 m_axisU {1.0f, 0.0f, 0.0f};
    mVec3 m_axisV {0.0f, 1.0f, 0.0f};
    float m_fLowU = 0.0f; // the rectangle, in metres along the axes
    float m_fHighU = 0.0f; // metres
    float m_fLowV = 0.0f; // metres
    float m_fHighV = 0.0f; // metres
    bool m_bCovered = false; // a point was covered since Start
};

template <class T, class Visit>
void gcSurfaceNodeGrid::ForEachNear(const mVec3& point, float radius, Visit&& visit) const
{
    const sCellRange range = CellsNear(point, radius);
    for (int v = range.v0; v <= range.v1; ++v) {
        for (int u = range.u0; u <= range.u1; ++u) {
            for (sLink* link = m_ppCells[u + v * m_nCellsU]; link != nullptr; link = link->m_pCellNext) {
                visit(static_cast<T*>(link));
            }
        }
    }
}
