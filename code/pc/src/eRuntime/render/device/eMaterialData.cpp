/*
 * Holds the settings and state-entry lists of a material record and copies both deeply.
 * CopySettings handles the plain fields, and CopyLists handles the lists, calling ResizeList to
 * get fresh entries from the pool of the destination record. Entries belong to one record at a
 * time, so assignment has to free the old ones before it copies.
 */
#include "eRuntime/render/device/eMaterialData.h"

#include "osGpu/osGpuTypes.h"

#include "cFoundation/memory/cMemAllocator.h"
#include "cFoundation/memory/cMemPool.h"

#include <cstring>

namespace {

// Entries for a record at owner: from the allocator of owner's pool, or from the system for
// a record outside every pool (a temporary on the stack). cGlobalDelete gives either back.
eMaterialData::eStateEntry* AllocateEntries(const void* owner, uint32_t count)
{
    const unsigned int bytes = count * static_cast<unsigned int>(sizeof(eMaterialData::eStateEntry));
    cMemPool* const pool = cMemPool::GetPoolFromPtr(owner);
    void* const memory = pool != nullptr
        ? pool->GetAllocator()->Malloc(bytes, alignof(eMaterialData::eStateEntry), __FILE__, __LINE__)
        : cGlobalNew(bytes, alignof(eMaterialData::eStateEntry));
    if (memory != nullptr) {
        std::memset(memory, 0, bytes);
    }
    return static_cast<eMaterialData::eStateEntry*>(memory);
}

} // namespace

eMaterialData::eMaterialData(bool depthTest, bool depthWrite, bool alphaTest, osGpuComparison depthFunc,
    osGpuBlend srcBlend, osGpuBlend destBlend, osGpuBlendOp blendOp)
    : depthTest(depthTest), depthWrite(depthWrite), alphaTest(alphaTest), depthFunc(depthFunc),
      srcBlend(srcBlend), destBlend(destBlend), blendOp(blendOp)
{
}

eMaterialData::eMaterialData(const eMaterialData& source) : cMemPoolAllocated(source)
{
    CopySettings(source);
    CopyLists(source);
}

eMaterialData& eMaterialData::operator=(const eMaterialData& source)
{
    // Assigning a record to itself would otherwise free the very entries it is about to copy.
    if (this != &source) {
        FreeLists();
        CopySettings(source);
        CopyLists(source);
    }
    return *this;
}

void eMaterialData::FreeLists()
{
    // Only the entry pointers are reset; count and word keep their old values until the list is
    // filled again.
    for (eStateList& list : m_lists) {
        cGlobalDelete(list.entries);
        list.entries = nullptr;
    }
}

// The outputs are written only for modes 0 to 3; any other mode returns false and leaves them
// untouched. Mode 3 gives destination minus source times alpha: 0.75 under a source of 0.5 at
// alpha 0.5 becomes 0.5.
bool eMaterialData::GetBlendOfMode(int blendMode, osGpuBlend* ioSrc, osGpuBlend* ioDest, osGpuBlendOp* ioOp)
{
    enum : int { kNone = 0, kTransparent = 1, kAdd = 2, kSubtract = 3 };
    switch (blendMode) {
    case kNone:
    case kTransparent:
        *ioDest = osGpuBlend::InvSrcAlpha;
        *ioOp = osGpuBlendOp::Add;
        break;
    case kAdd:
        *ioDest = osGpuBlend::One;
        *ioOp = osGpuBlendOp::Add;
        break;
    case kSubtract:
        *ioDest = osGpuBlend::One;
        *ioOp = osGpuBlendOp::RevSubtract;
        break;
    default:
        return false;
    }
    *ioSrc = osGpuBlend::SrcAlpha;
    return true;
}

// Replaces the list without keeping its entries; the new ones start zeroed. If the allocation
// fails, count drops to 0 so that it does not promise absent entries, while word is still stored.
bool eMaterialData::ResizeList(int which, uint32_t count, uint32_t word)
{
    eStateList& list = m_lists[which];
    cGlobalDelete(list.entries);
    list = {count, word, count > 0 ? AllocateEntries(this, count) : nullptr};
    if (count > 0 && list.entries == nullptr) {
        list.count = 0;
        return false;
    }
    return true;
}

void eMaterialData::CopySettings(const eMaterialData& source)
{
    depthTest = source.depthTest;
    depthWrite = source.depthWrite;
    alphaTest = source.alphaTest;
    depthFunc = source.depthFunc;
    srcBlend = source.srcBlend;
    destBlend = source.destBlend;
    blendOp = source.blendOp;
}

// Each record owns its entries: sharing the source's pointers would free them twice.
void eMaterialData::CopyLists(const eMaterialData& source)
{
    for (int which = 0; which < kNumLists; ++which) {
        const eStateList& from = source.m_lists[which];
        // ResizeList deletes the pointer it finds, so the list is emptied first. Entries still
        // owned here would leak, hence FreeLists in operator=.
        m_lists[which] = {};
        if (ResizeList(which, from.count, from.word) && from.entries != nullptr) {
            std::memcpy(m_lists[which].entries, from.entries, from.count * sizeof(eStateEntry));
        }
    }
}
