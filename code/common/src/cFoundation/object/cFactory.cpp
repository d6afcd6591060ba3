#include "cFoundation/object/cFactory.h"

#include "cFoundation/io/cFile.h"
#include "cFoundation/object/cGroup.h"
#include "cFoundation/system/cLock.h"
#include "cFoundation/system/cLog.h"
#include "cFoundation/memory/cMemAllocator.h"
#include "cFoundation/memory/cMemBlockAllocation.h"
#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"

#include <algorithm>
#include <optional>

template class cReflected<cFactory, cObject>;

namespace {

// The block an object is built in, from the size stored with it. That size was measured by
// another build and may be too small here: it is only a hint. The object must open its chunk,
// since deleting it frees the whole chunk (cGroup::DeleteObject); when it did not fit, the
// unused chunk is given back and the object's parts come from the pool like the object. An
// object without a chunk of its own (no size, a size the pool refused, or no fit) is built
// outside any block that is open, so it can be deleted alone: carved from the chunk of the
// object being read, it would be freed with that object.
class cSizedBlock {
public:
    cSizedBlock(cMemPool* pool, unsigned int blockSize) : m_pPool(pool)
    {
        if (pool == nullptr) {
            return;
        }
        if (blockSize != 0) {
            m_block.emplace(pool, blockSize, true);
            if (*m_block) {
                return;
            }
            m_block.reset();
        }
        m_suspend.emplace(pool);
    }

    // Called once the object is made, before its parts are. Null (not made, or deleted again
    // with its chunk when the table was full) only ends the block: the chunk may be gone.
    void Placed(const cObject* object)
    {
        if (!m_block) {
            return;
        }
        void* const chunk = m_block->GeData();
        if (object == chunk) {
            return;
        }
        m_block.reset();
        m_suspend.emplace(m_pPool);
        if (object != nullptr) {
            m_pPool->GetAllocator()->Free(chunk);
        }
    }

private:
    cMemPool* m_pPool;
    std::optional<cMemBlockSuspend> m_suspend;
    std::optional<cMemBlockAllocation> m_block;
};

} // namespace

cFactory::cFactory(cBase* owner) : cReflected(owner) {}

cFactory** cFactory::GetContainedFactories(int* count)
{
    *count = 0;
    return nullptr;
}

void cFactory::Write(cFile& file) const
{
    WriteBlock(file, kVersion);
}

bool cFactory::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion);
}

void cFactory::VisitReferences(unsigned int mask, cBase* referrer, cVisitFunc visit, void* context,
                               unsigned int flags)
{
    cObject::VisitReferences(mask, referrer, visit, context, flags);
    int count = 0;
    cGroup** const groups = GetGroups(&count);
    for (int i = 0; i < count; ++i) {
        if (groups[i] != nullptr) {
            groups[i]->VisitReferences(mask, this, visit, context, flags);
        }
    }
}

void cFactory::OnMemPoolReset(const cMemPool* pool, unsigned int flags)
{
    int count = 0;
    cGroup** const groups = GetGroups(&count);
    for (int i = 0; i < count; ++i) {
        for (cObject* o = groups[i] != nullptr ? groups[i]->GetFirst() : nullptr; o != nullptr;
             o = groups[i]->GetNext(o)) {
            o->OnMemPoolReset(pool, flags);
        }
    }
    ForEachContainedFactory([&](cFactory& contained) { contained.OnMemPoolReset(pool, flags); });
}

cFactory* cFactory::GetParentFactory(const cBase* object)
{
    return object != nullptr ? static_cast<cFactory*>(object->GetFirstOwner(cFactory::Type())) : nullptr;
}

cGroup* cFactory::FindGroup(const cType* type) const
{
    int count = 0;
    cGroup* const* const groups = GetGroups(&count);
    for (int i = 0; i < count; ++i) {
        if (groups[i] != nullptr && type != nullptr && type->IsDerivedFrom(groups[i]->GetManagedType())) {
            return groups[i];
        }
    }
    const cFactory* const parent = AllowParentCreate() ? GetParentFactory() : nullptr;
    return parent != nullptr ? parent->FindGroup(type) : nullptr;
}

cObject* cFactory::FindObject(const cType* type, const cGUID& guid, bool searchParents) const
{
    for (const cFactory* f = this; f != nullptr; f = searchParents ? f->GetParentFactory() : nullptr) {
        const cGroup* const group = f->FindGroup(type);
        if (cObject* const found = group != nullptr ? group->FindObject(guid) : nullptr) {
            return found;
        }
    }
    return nullptr;
}

// A new object of type in the pool of its group, made inside a block of blockSize bytes of
// that pool when the size is known; fill(object, pool) runs while the block is still open,
// so the parts the object makes go into the same block.
template <class Fill>
cObject* cFactory::MakeInBlock(const cType* type, const cGUID& guid, bool platformSpecific, unsigned int blockSize,
                               bool forceRef, Fill&& fill)
{
    cGroup* const group = FindGroup(type);
    if (group == nullptr) {
        return nullptr;
    }
    cMemPool* const pool = cMemPool::GetPoolFromPtr(group);
    cSizedBlock block(pool, blockSize);
    cObject* const object = group->CreateObject(type, guid, pool, platformSpecific, forceRef);
    block.Placed(object);
    if (object != nullptr) {
        fill(object, pool);
    }
    return object;
}

cObject* cFactory::CreateObject(const cType* type, const cGUID& guid, bool platformSpecific, unsigned int blockSize,
                                bool forceRef)
{
    return MakeInBlock(type, guid, platformSpecific, blockSize, forceRef, [](cObject*, cMemPool*) {});
}

cObject* cFactory::LoadObject(const cType* type, const cGUID& guid, unsigned int blockSize, cFile* file,
                              bool forceRef)
{
    return MakeInBlock(type, guid, false, blockSize, forceRef, [&](cObject* object, cMemPool* pool) {
        if (file == nullptr || (!file->IsPacked() && type->IsExternal())) {
            object->SetFlag(kFlag_LoadFailed, !object->Load());
        } else {
            object->Read(*file, pool);
        }
        object->SetFlag(kFlag_Loaded, true);
        object->m_blockSize = blockSize;
    });
}

cObject* cFactory::CopyObject(const cObject* source, const cGUID& guid)
{
    cGroup* const group = FindGroup(source->GetType());
    return group != nullptr ? group->CopyObject(source, guid, cMemPool::GetPoolFromPtr(group)) : nullptr;
}

void cFactory::BuildObjectList(const cType* type, cObject** list, int* count) const
{
    if (const cFactory* const parent = GetParentFactory()) {
        parent->BuildObjectList(type, list, count);
    }
    const cGroup* const group = FindGroup(type);
    if (group == nullptr || group->GetOwner() != this) {
        return;
    }
    for (cObject* o = group->GetFirst(); o != nullptr; o = group->GetNext(o)) {
        if (o->IsA(type) && std::find(list, list + *count, o) == list + *count) {
            list[(*count)++] = o;
        }
    }
}

void cFactory::Visit(cVisitFunc visit, void* context, unsigned int flags)
{
    ClearVisitedReferences(m_referenceMask);
    VisitReferences(m_referenceMask, nullptr, visit, context, flags);
}

void cFactory::ClearVisitedReferences(unsigned int mask)
{
    m_flags &= static_cast<uint16_t>(~(mask & kFlag_VisitMarks));
    int count = 0;
    cGroup** const groups = GetGroups(&count);
    for (int i = 0; i < count; ++i) {
        if (groups[i] != nullptr) {
            groups[i]->ClearVisitedReferences(mask);
        }
    }
    ForEachContainedFactory([&](cFactory& contained) { contained.ClearVisitedReferences(mask); });
}

void cFactory::MarkForClean(unsigned int mask)
{
    VisitReferences(mask, nullptr, nullptr, nullptr, 1);
    ForEachContainedFactory([&](cFactory& contained) { contained.MarkForClean(mask); });
}

// The contained factories are cleaned for good whatever the caller checks: their results
// do not count.
bool cFactory::DeleteMarkedForClean(unsigned int mask, bool checkOnly)
{
    ForEachContainedFactory([&](cFactory& contained) { contained.DeleteMarkedForClean(mask, false); });
    int count = 0;
    cGroup** const groups = GetGroups(&count);
    for (int i = 0; i < count; ++i) {
        if (groups[i] != nullptr && !groups[i]->Clean(0, checkOnly)) {
            return false;
        }
    }
    return true;
}

bool cFactory::Clean(bool checkOnly)
{
    ClearVisitedReferences(kFlag_VisitMarks);
    MarkForClean(m_referenceMask);
    return DeleteMarkedForClean(m_referenceMask, checkOnly);
}

bool cFactory::CleanGroups(unsigned int mask, bool checkOnly)
{
    int count = 0;
    cGroup** const groups = GetGroups(&count);
    for (int i = 0; i < count; ++i) {
        if (groups[i] != nullptr && !groups[i]->Clean(mask, checkOnly)) {
            return false;
        }
    }
    return true;
}

void cFactory::WriteGroups(cWriteBlock& block) const
{
    int count = 0;
    cGroup* const* const groups = GetGroups(&count);
    block.Write(static_cast<unsigned int>(count));
    for (int i = 0; i < count; ++i) {
        block.Write(static_cast<unsigned char>(groups[i] != nullptr ? 1 : 0));
        if (groups[i] != nullptr) {
            block.Write(static_cast<unsigned int>(groups[i]->GetType()->GetTypeId()));
            groups[i]->Write(block.GetFile());
        }
    }
}

// A stored group that does not match the local one in turn is skipped, and the same local
// group is offered the next stored one.
bool cFactory::ReadGroups(cReadBlock& block, cMemPool* pool)
{
    bool read = true;
    int count = 0;
    cGroup** const groups = GetGroups(&count);
    unsigned int stored = 0;
    block.Read(stored);
    // Each stored slot takes at least its presence byte.
    stored = std::min(stored, block.GetBytesLeft());
    cFile& file = block.GetFile();
    if (!file.IsPacked()) {
        for (int i = 0; i < count; ++i) {
            if (groups[i] != nullptr) {
                groups[i]->RemoveAll();
            }
        }
    }
    int i = 0;
    for (unsigned int slot = 0; slot < stored; ++slot) {
        unsigned char present = 0;
        block.Read(present);
        if (present == 0) {
            ++i;
            continue;
        }
        unsigned int typeId = 0;
        block.Read(typeId);
        cGroup* const local = i < count ? groups[i] : nullptr;
        if (local != nullptr && local->GetType()->GetTypeId() == typeId && cMemPool::GetPoolFromPtr(local) == pool) {
            read = local->Read(file, pool) && read;
            ++i;
        } else {
            cReadBlock skipped(file, 0, false);
            skipped.Skip();
            cLogWarn_("Read failed for previously saved group.  Group has been skipped.");
        }
    }
    return read;
}

void cFactory::DeleteGroups()
{
    int count = 0;
    cGroup** const groups = GetGroups(&count);
    for (int i = 0; i < count; ++i) {
        delete groups[i];
        groups[i] = nullptr;
    }
}

void cFactory::EmptyGroups()
{
    int count = 0;
    cGroup** const groups = GetGroups(&count);
    for (int i = 0; i < count; ++i) {
        if (groups[i] != nullptr) {
            groups[i]->RemoveAll();
        }
    }
}

void cFactory::OnNameChanged()
{
    const cAutoLock hold(cMemPool::GetLock());
    for (cMemPool* pool = cMemPool::GetFirstMemPool(); pool != nullptr; pool = pool->GetNextMemPool()) {
        if (pool->GetFactory() == this) {
            pool->SetName(GetName());
        }
    }
}

void cFactory::SaveLocalized(const char* path)
{
    cFile file;
    if (!file.Create(path)) {
        return;
    }
    {
        cWriteBlock block(file, kLocalizedVersion);
        cFactory* const parent = GetParentFactory();
        cFactory* const root = AllowParentCreate() && parent != nullptr ? parent : this;
        root->Clean(false);
        root->ClearVisitedReferences(kFlag_VisitMarks);
        for (cFactory* f = this; f != nullptr; f = f->AllowParentCreate() ? f->GetParentFactory() : nullptr) {
            f->VisitReferences(f->m_referenceMask, nullptr, nullptr, nullptr, 1);
            int count = 0;
            cGroup** const groups = f->GetGroups(&count);
            for (int i = 0; i < count; ++i) {
                if (groups[i] != nullptr && groups[i]->IsManagedTypeExternal()) {
                    block.Write(static_cast<unsigned char>(1));
                    groups[i]->WriteLocalized(file, m_referenceMask);
                }
            }
        }
        block.Write(static_cast<unsigned char>(0));
    }
    file.Close(false);
}

void cFactory::SaveLocalized()
{
    cStr path;
    GetLocalizedFilename(&path);
    SaveLocalized(path);
}

void cFactory::LoadLocalized(const char* path)
{
    cFile file;
    if (!file.Open(path)) {
        return;
    }
    {
        cReadBlock block(file, kLocalizedVersion, false);
        if (block.GetVersion() != kLocalizedVersion) {
            cLogWarn_("cFactory: [%s] has a localised block of version %u.", path, block.GetVersion());
            block.Skip();
        } else {
            cMemPool* const pool = cMemPool::GetPoolFromPtr(this);
            unsigned char more = 0;
            block.Read(more);
            while (more != 0) {
                if (!cGroup::ReadLocalized(file, pool)) {
                    break;
                }
                block.Read(more);
            }
        }
    }
    file.Close(true);
}

void cFactory::LoadLocalized()
{
    cStr path;
    GetLocalizedFilename(&path);
    LoadLocalized(path);
}
