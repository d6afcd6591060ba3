#include "eRuntime/effect/eFluidVolume.h"

#include "eRuntime/collision/shape/eBspTree.h"

#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/system/cLog.h"


template class cReflected<eFluidVolume, cBase>;

const eBspTree* eFluidVolume::GetBspTree() const { return m_pBspTree.Get(); }

void eFluidVolume::SetBspTree(eBspTree* tree) { m_pBspTree = tree; }

void eFluidVolume::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        m_pBspTree.Write(block);
        block.Write(m_fDensity);
        block.Write(m_fAdditionalDrag);
    });
}

bool eFluidVolume::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) {
        eBspTree* tree = nullptr;
        if (!eBspTree::ReadOwned(block, pool, this, true, &tree)) {
            return false;
        }
        m_pBspTree = tree;
        block.Read(m_fDensity);
        block.Read(m_fAdditionalDrag);
        return true;
    });
}

bool eFluidVolume::ReadOld(cReadBlock& parent)
{
    cReadBlock block(parent.GetFile(), kNewestOldVersion, false);
    cMemPool* const pool = cMemPool::GetPoolFromPtr(this);
    eBspTree* tree = nullptr;
    if (!cAcceptBlockVersion(block, "eFluidVolume", 1, kNewestOldVersion) ||
        !eBspTree::ReadOwned(block, pool, this, block.GetVersion() == kNewestOldVersion, &tree)) {
        block.Skip();
        return false;
    }
    m_pBspTree = tree;
    block.Read(m_fDensity);
    block.Read(m_fAdditionalDrag);
    if (block.GetVersion() == 1) {
        float dropped = 0.0f;
        block.Read(dropped);
    }
    return true;
}

bool eFluidVolume::Contains(const mVec3& point) const { return m_pBspTree.Get() != nullptr && m_pBspTree->IsInSolid(point); }
