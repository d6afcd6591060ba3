/*
 * Describes a fluid by a BSP tree, a density and an additional drag, and tests points against the
 * tree. Current blocks are read through the field table, older ones through ReadOld.
 */
#include "eRuntime/effect/eFluidVolume.h"

#include "eRuntime/collision/shape/eBspTree.h"

#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cLog.h"

template class cReflected<eFluidVolume, cBase>;

const eBspTree* eFluidVolume::GetBspTree() const { return m_pBspTree.Get(); }

void eFluidVolume::SetBspTree(eBspTree* tree) { m_pBspTree = tree; }

const cFields& eFluidVolume::Fields()
{
    using T = eFluidVolume;
    // The row order is the stored order: tree, density, drag.
    static const cFieldTable<3> s_fields("General", cBase::Properties(), {
        cStoredForm<&T::WriteTree, &T::ReadTree>(),
        cField<&T::m_fDensity>(),
        cField<&T::m_fAdditionalDrag>(),
    });
    return s_fields;
}

void eFluidVolume::WriteTree(cWriteBlock& block) const { m_pBspTree.Write(block); }

bool eFluidVolume::ReadTree(cReadBlock& block)
{
    eBspTree* tree = nullptr;
    if (!eBspTree::ReadOwned(block, cMemPool::GetPoolFromPtr(this), this, true, &tree)) {
        return false;
    }
    // Assigned only after a successful read, so a failure leaves the previous tree in place.
    m_pBspTree = tree;
    return true;
}

bool eFluidVolume::ReadOld(cReadBlock& parent)
{
    cReadBlock block(parent.GetFile(), kNewestOldVersion, false);
    cMemPool* const pool = cMemPool::GetPoolFromPtr(this);
    eBspTree* tree = nullptr;
    if (!cAcceptBlockVersion(block, "eFluidVolume", 1, kNewestOldVersion) ||
        !eBspTree::ReadOwned(block, pool, this, block.GetVersion() == kNewestOldVersion, &tree)) {
        // Skips the rest of a refused block; the members keep their values.
        block.Skip();
        return false;
    }
    m_pBspTree = tree;
    block.Read(m_fDensity);
    block.Read(m_fAdditionalDrag);
    if (block.GetVersion() == 1) {
        float dropped = 0.0f;
        // Version 1 holds one more float, which is read to consume it and then discarded.
        block.Read(dropped);
    }
    return true;
}

// The point must be in the tree's own space, as no transform is applied.
bool eFluidVolume::Contains(const mVec3& point) const { return m_pBspTree.Get() != nullptr && m_pBspTree->IsInSolid(point); }
