#include "eRuntime/effect/eFluidVolume.h"

#include "eRuntime/collision/eBspTree.h"

#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/system/cLog.h"

#include <memory>

template class cReflected<eFluidVolume, cBase>;

namespace {

// The tree, owned by volume, made in pool; embedded, or in its old form.
bool ReadTree(cReadBlock& block, cMemPool* pool, eFluidVolume* volume, bool embedded, std::unique_ptr<eBspTree>* out)
{
    if (embedded) {
        cBase* tree = nullptr;
        const bool read = block.ReadBase(pool, volume, tree, eBspTree::Type());
        out->reset(static_cast<eBspTree*>(tree));
        return read;
    }
    out->reset(eBspTree::New(pool, volume));
    return *out != nullptr && (*out)->ReadOld(block);
}

} // namespace

eFluidVolume::~eFluidVolume() { delete m_pBspTree; }

eFluidVolume& eFluidVolume::operator=(const eFluidVolume& source)
{
    if (this != &source) {
        const eBspTree* const tree = source.m_pBspTree;
        SetBspTree(tree != nullptr ? static_cast<eBspTree*>(tree->Copy(cMemPool::GetPoolFromPtr(this), this)) : nullptr);
        m_fDensity = source.m_fDensity;
        m_fAdditionalDrag = source.m_fAdditionalDrag;
    }
    return *this;
}

void eFluidVolume::SetBspTree(eBspTree* tree)
{
    if (tree != m_pBspTree) {
        delete m_pBspTree;
        m_pBspTree = tree;
    }
}

void eFluidVolume::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        block.WriteBase(m_pBspTree);
        block.Write(m_fDensity);
        block.Write(m_fAdditionalDrag);
    });
}

bool eFluidVolume::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) {
        std::unique_ptr<eBspTree> tree;
        if (!ReadTree(block, pool, this, true, &tree)) {
            return false;
        }
        SetBspTree(tree.release());
        block.Read(m_fDensity);
        block.Read(m_fAdditionalDrag);
        return true;
    });
}

bool eFluidVolume::ReadOld(cReadBlock& parent)
{
    cReadBlock block(parent.GetFile(), kNewestOldVersion, false);
    cMemPool* const pool = cMemPool::GetPoolFromPtr(this);
    std::unique_ptr<eBspTree> tree;
    if (!cAcceptBlockVersion(block, "eFluidVolume", 1, kNewestOldVersion) ||
        !ReadTree(block, pool, this, block.GetVersion() == kNewestOldVersion, &tree)) {
        block.Skip();
        return false;
    }
    SetBspTree(tree.release());
    block.Read(m_fDensity);
    block.Read(m_fAdditionalDrag);
    if (block.GetVersion() == 1) {
        float dropped = 0.0f;
        block.Read(dropped);
    }
    return true;
}

bool eFluidVolume::Contains(const mVec3& point) const { return m_pBspTree != nullptr && m_pBspTree->IsInSolid(point); }
