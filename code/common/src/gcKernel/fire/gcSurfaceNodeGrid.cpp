/*
 * Sorts the nodes of a surface patch into square cells on a plane given by two axes, so that those
 * near a point can be found without walking all. Start sets the axes, Cover widens the bounds by
 * each point, and Build then sizes and allocates the cells; only after that do Insert and Remove
 * have an effect. The cells hold doubly linked lists threaded through the caller's own links.
 */
#include "gcKernel/fire/gcSurfaceNodeGrid.h"

#include "cFoundation/memory/cMemAllocator.h"
#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/system/cLog.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

constexpr float kLeastCell = 0.01f; // metres
constexpr float kCellGrowth = 1.5f;

} // namespace

void gcSurfaceNodeGrid::Start(const mVec3& axisU, const mVec3& axisV)
{
    Free();
    m_axisU = axisU;
    m_axisV = axisV;
    // The bounds start inside out, so the first covered point sets all four.
    m_fLowU = FLT_MAX;
    m_fHighU = -FLT_MAX;
    m_fLowV = FLT_MAX;
    m_fHighV = -FLT_MAX;
    m_bCovered = false;
}

void gcSurfaceNodeGrid::Cover(const mVec3& point)
{
    const float u = m_axisU.Dot(point);
    const float v = m_axisV.Dot(point);
    m_fLowU = std::min(m_fLowU, u);
    m_fHighU = std::max(m_fHighU, u);
    m_fLowV = std::min(m_fLowV, v);
    m_fHighV = std::max(m_fHighV, v);
    m_bCovered = true;
}

bool gcSurfaceNodeGrid::Build(float minCell, int maxCells, cMemPool* pool)
{
    Free();
    const float extentU = m_fHighU - m_fLowU;
    const float extentV = m_fHighV - m_fLowV;
    if (!m_bCovered || !std::isfinite(extentU) || !std::isfinite(extentV)) {
        return false;
    }
    float cell = std::max(minCell, kLeastCell);
    const auto cellsFor = [&](float size) {
        return (static_cast<double>(extentU / size) + 1.0) * (static_cast<double>(extentV / size) + 1.0);
    };
    // Coarser cells are tried until the count fits. For extents of 10 by 5 and at most 40 cells,
    // size 1 gives 11 * 6 = 66, and size 1.5 gives about 33.2, which truncates to 7 * 4 = 28
    // cells. The count is a double because a huge extent would overflow an int.
    while (cellsFor(cell) > maxCells) {
        cell *= kCellGrowth;
    }
    const int cellsU = static_cast<int>(extentU / cell) + 1;
    const int cellsV = static_cast<int>(extentV / cell) + 1;
    void* const block =
        pool->GetAllocator()->Malloc(unsigned(cellsU * cellsV) * sizeof(sLink*), alignof(sLink*), __FILE__, __LINE__);
    if (block == nullptr) {
        cLogWarn_("gcSurfaceNodeGrid: no room for [%i] cells; the patch walks all its nodes.", cellsU * cellsV);
        return false;
    }
    m_ppCells = static_cast<sLink**>(block);
    std::fill(m_ppCells, m_ppCells + cellsU * cellsV, nullptr);
    m_nCellsU = cellsU;
    m_nCellsV = cellsV;
    m_fCellSize = cell;
    return true;
}

void gcSurfaceNodeGrid::Free()
{
    if (m_ppCells != nullptr) {
        // The pool is found from the block itself, so Free needs no pool argument. The links are
        // left untouched.
        cMemPool::GetPoolFromPtr(m_ppCells)->GetAllocator()->Free(m_ppCells);
    }
    m_ppCells = nullptr;
    m_nCellsU = 0;
    m_nCellsV = 0;
}

int gcSurfaceNodeGrid::CellCoord(float offset, int count) const
{
    const float cell = offset / m_fCellSize;
    // Written as a negation so that NaN also lands in cell 0. With 7 cells of 1.5, an offset of 4
    // gives cell 2 and an offset of 12 is held at cell 6.
    if (!(cell >= 0.0f)) {
        return 0;
    }
    return cell >= static_cast<float>(count) ? count - 1 : static_cast<int>(cell);
}

int gcSurfaceNodeGrid::CellOf(const mVec3& point) const
{
    // Cells lie row by row along U: column 2 of row 3 with 7 columns is 2 + 7 * 3 = 23.
    return CellCoord(m_axisU.Dot(point) - m_fLowU, m_nCellsU) +
        m_nCellsU * CellCoord(m_axisV.Dot(point) - m_fLowV, m_nCellsV);
}

gcSurfaceNodeGrid::sCellRange gcSurfaceNodeGrid::CellsNear(const mVec3& point, float radius) const
{
    const float u = m_axisU.Dot(point) - m_fLowU;
    const float v = m_axisV.Dot(point) - m_fLowV;
    // Both ends are inclusive. Points outside the bounds are clamped here just as in CellOf, so
    // nodes stored in border cells are still found.
    return {CellCoord(u - radius, m_nCellsU), CellCoord(u + radius, m_nCellsU), CellCoord(v - radius, m_nCellsV),
            CellCoord(v + radius, m_nCellsV)};
}

void gcSurfaceNodeGrid::Insert(sLink* link, const mVec3& point)
{
    if (m_ppCells == nullptr) {
        return;
    }
    const int cell = CellOf(point);
    // The link remembers its cell, so Remove needs no position, even if the node has moved since.
    // A link must not be in a list already when it is inserted.
    link->m_nCell = cell;
    link->m_pCellPrev = nullptr;
    link->m_pCellNext = m_ppCells[cell];
    if (link->m_pCellNext != nullptr) {
        link->m_pCellNext->m_pCellPrev = link;
    }
    m_ppCells[cell] = link;
}

void gcSurfaceNodeGrid::Remove(sLink* link)
{
    if (m_ppCells == nullptr || link->m_nCell < 0) {
        return;
    }
    if (link->m_pCellPrev != nullptr) {
        link->m_pCellPrev->m_pCellNext = link->m_pCellNext;
    } else {
        m_ppCells[link->m_nCell] = link->m_pCellNext;
    }
    if (link->m_pCellNext != nullptr) {
        link->m_pCellNext->m_pCellPrev = link->m_pCellPrev;
    }
    link->m_pCellNext = nullptr;
    link->m_pCellPrev = nullptr;
    // Marks the link as being in no cell, which turns a second Remove into a no-op.
    link->m_nCell = -1;
}
