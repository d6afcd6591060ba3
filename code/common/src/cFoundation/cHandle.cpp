#include "cFoundation/cHandle.h"

#include "cFoundation/cFile.h"
#include "cFoundation/cInStream.h"
#include "cFoundation/cLog.h"
#include "cFoundation/cManager.h"
#include "cFoundation/cMemPool.h"
#include "cFoundation/cName.h"
#include "cFoundation/cObject.h"
#include "cFoundation/cObjectKey.h"
#include "cFoundation/cOutStream.h"
#include "cFoundation/cReadBlock.h"
#include "cFoundation/cWriteBlock.h"

namespace {

constexpr int kNoReference = -1; // the stored form of a handle that does not resolve

// The object lives in a file of its own and is loaded from there.
bool IsIndirect(const cFile& file, const cType* type)
{
    return !file.IsPacked() && type != nullptr && type->IsExternal();
}

// Whether object's own data follows its reference in the file being written; records the
// object as a dependency of the file on first sight.
bool StoresObjectHere(cFile& file, const cObject* object, const void* holder)
{
    if (!file.AddDependency(object)) {
        return false;
    }
    if ((object->IsLanguageSpecific() || object->IsLanguageSpecificDependency()) && !file.AllowsLocalizedWrites()) {
        return false;
    }
    const bool samePool = cMemPool::GetPoolFromPtr(object) == cMemPool::GetPoolFromPtr(holder);
    return samePool || object->IsExternal();
}

// Embedded data is one block: the object's own Write.
void SkipEmbeddedData(cFile& file)
{
    cReadBlock data(file, 0, false);
    data.Skip();
}

} // namespace

cHandle::cHandle(const cObject* object)
{
    if (object != nullptr) {
        *this = object->GetHandle();
    }
}

cObject* cHandle::Get() const
{
    if (m_value == 0) {
        return nullptr;
    }
    cObject* const object = cManager::GetSlot(GetIndex());
    return object != nullptr && object->GetHandle() == *this ? object : nullptr;
}

cObject* cHandle::operator->() const
{
    return m_value == 0 ? nullptr : cManager::GetSlot(GetIndex());
}

const char* cHandle::GetName() const
{
    const cObject* const object = Get();
    if (object == nullptr) {
        return "<none>";
    }
    const char* const name = object->GetName();
    return name[0] == '\0' ? "( Unnamed )" : name;
}

void cHandle::Write(cOutStream& stream) const
{
    cObjectKey(Get()).Write(stream);
}

void cHandle::Read(cInStream& stream)
{
    cObjectKey key;
    key.Read(stream);
    const cObject* const object = cManager::Find(key);
    *this = object != nullptr && object->IsLoaded() ? object->GetHandle() : cHandle();
}

void cHandle::Write(cWriteBlock& block) const
{
    const cObject* const object = Get();
    if (object == nullptr) {
        block.Write(kNoReference);
        return;
    }
    cFile& file = block.GetFile();
    const cType* const type = object->GetType();
    block.Write(static_cast<unsigned short>(type->GetTypeId()));
    block.Write(static_cast<unsigned short>(kReferenceVersion));
    block.Write(object->GetGUID());
    block.Write(static_cast<unsigned int>(object->GetBlockSize()));
    if (!file.IsPacked()) {
        cName(object->GetName()).Write(block);
    }
    if (IsIndirect(file, type)) {
        block.Write(static_cast<unsigned char>(1));
        return;
    }
    const bool embedded = StoresObjectHere(file, object, this);
    block.Write(static_cast<unsigned char>(embedded ? 1 : 0));
    if (embedded) {
        object->Write(file);
    }
}

bool cHandle::Read(cReadBlock& block)
{
    return Read(block, cMemPool::GetPoolFromPtr(this));
}

void cHandle::SkipRead(cReadBlock& block, cMemPool* pool)
{
    cHandle ignored;
    ignored.Read(block, pool);
}

bool cHandle::Read(cReadBlock& block, cMemPool* /*pool*/)
{
    Empty();
    short typeId = 0;
    short version = 0;
    block.Read(typeId);
    block.Read(version);
    if (typeId < 0) {
        return true;
    }
    cFile& file = block.GetFile();
    cGUID guid;
    block.Read(guid);
    unsigned int blockSize = 0;
    if (version > 0) {
        block.Read(blockSize);
    }
    cName name;
    if (!file.IsPacked()) {
        name.Read(block);
    }
    unsigned char embedded = 0;
    block.Read(embedded);

    const cType* const type = cType::GetTypeFromId(static_cast<unsigned int>(typeId));
    const bool indirect = IsIndirect(file, type);
    const bool hasEmbeddedData = embedded != 0 && !indirect;
    if (type == nullptr) {
        if (hasEmbeddedData) {
            SkipEmbeddedData(file);
        }
        cLogWarn_("cHandle: unknown type id %d for [%s] [0x%08x, 0x%08x].", typeId, name.Get(), guid.word0,
                  guid.word1);
        return false;
    }

    // The live object of that type and GUID. An object that is not live yet is made by the
    // factory of pool, which loads it or gives a placeholder; until a factory serves pool
    // the reference stays empty.
    cObject* const found = cManager::Find(cObjectKey(guid));
    if (found != nullptr && found->GetGUID() == guid && found->GetType() == type) {
        if (hasEmbeddedData) {
            SkipEmbeddedData(file);
            if (!(type->IsExternal() && file.IsPacked())) {
                cLogWarn_("Duplicate instance found [%s]. Skipping instance in file.", found->GetName());
            }
        }
        *this = found->GetHandle();
        return true;
    }
    if (hasEmbeddedData) {
        SkipEmbeddedData(file);
    }
    cLogWarn_("Unable to create %s: [%s] [0x%08x, 0x%08x]", type->GetFriendlyName(), name.Get(), guid.word0,
              guid.word1);
    return false;
}
