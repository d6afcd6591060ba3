#include "cFoundation/object/cHandle.h"

#include "cFoundation/object/cFactory.h"
#include "cFoundation/io/cFile.h"
#include "cFoundation/io/cInStream.h"
#include "cFoundation/platform/cLanguage.h"
#include "cFoundation/system/cLog.h"
#include "cFoundation/object/cManager.h"
#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/text/cName.h"
#include "cFoundation/object/cObject.h"
#include "cFoundation/object/cObjectKey.h"
#include "cFoundation/io/cOutStream.h"
#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/text/cString.h"
#include "cFoundation/io/cWriteBlock.h"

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
    const cMemPool* const objectPool = cMemPool::GetPoolFromPtr(object);
    const bool samePool = objectPool == cMemPool::GetPoolFromPtr(holder);
    if (file.IsPacked() && !samePool) {
        const cFactory* const factory = objectPool != nullptr ? objectPool->GetFactory() : nullptr;
        if (factory == nullptr || !factory->IsFactoryReloaded()) {
            return false;
        }
    }
    if ((object->IsLanguageSpecific() || object->IsLanguageSpecificDependency()) && !file.AllowsLocalizedWrites()) {
        return false;
    }
    return samePool || object->IsExternal();
}

// With a factory, its objects and its parents'; without one, the live objects of the table.
cObject* FindLiveObject(const cFactory* factory, const cType* type, const cGUID& guid)
{
    if (factory != nullptr) {
        return factory->FindObject(type, guid, true);
    }
    cObject* const found = cManager::Find(cObjectKey(guid));
    return found != nullptr && found->GetGUID() == guid && found->GetType() == type ? found : nullptr;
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

cObject* cHandle::GetIfA(const cType* type) const
{
    cObject* const object = Get();
    return object != nullptr && object->IsA(type) ? object : nullptr;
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
    Write(block, this);
}

void cHandle::Write(cWriteBlock& block, const void* holder) const
{
    const cObject* const object = Get();
    if (object == nullptr) {
        block.Write(kNoReference);
        return;
    }
    cFile& file = block.GetFile();
    const cType* const type = object->GetType();
    // Voiced sound data ties the file that refers to it to the current voice language, which
    // the log tells; a sound of every language (an effect, an ambience) ties it to none.
    if (cStrCompare(type->GetFriendlyName(), "Sound Data", false) == 0 &&
        (object->IsLanguageSpecific() || object->IsLanguageSpecificDependency())) {
        cLogWarn_("Sound Data [%s] being written to file [%s] for language [%s]", object->GetName(),
                  file.GetFilename(), cLanguage::GetLanguageName(cLanguage::GetCurrentLanguage(cLanguage::kVoice)));
    }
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
    const bool embedded = StoresObjectHere(file, object, holder);
    block.Write(static_cast<unsigned char>(embedded ? 1 : 0));
    if (embedded) {
        object->Write(file);
    }
}

bool cHandle::Read(cReadBlock& block)
{
    return Read(block, cMemPool::GetPoolFromPtr(this));
}

bool cHandle::ReadHeldBy(cReadBlock& block, const void* holder)
{
    return Read(block, cMemPool::GetPoolFromPtr(holder));
}

void cHandle::SkipRead(cReadBlock& block, cMemPool* pool)
{
    cHandle ignored;
    ignored.Read(block, pool);
}

struct cHandle::cStoredReference {
    const cType* type = nullptr; // null: an id no class registered
    cGUID guid;
    unsigned int blockSize = 0; // 0 for version 0 references
    cName name; // empty in packed files
    bool embedded = false;
    bool indirect = false; // the object lives in a file of its own

    // The object's own data follows in this block.
    bool HasEmbeddedData() const { return embedded && !indirect; }
    // format takes the type's name, the stored name and the two GUID words.
    void Log(const char* format) const
    {
        cLogWarn_(format, type != nullptr ? type->GetFriendlyName() : "???", name.Get(), guid.word0, guid.word1);
    }
};

bool cHandle::ReadReference(cReadBlock& block, cStoredReference* out)
{
    short typeId = 0;
    short version = 0;
    block.Read(typeId);
    block.Read(version);
    if (typeId < 0) {
        return false;
    }
    cFile& file = block.GetFile();
    block.Read(out->guid);
    if (version > 0) {
        block.Read(out->blockSize);
    }
    if (!file.IsPacked()) {
        out->name.Read(block);
    }
    unsigned char embedded = 0;
    block.Read(embedded);
    out->type = cType::GetTypeFromId(static_cast<unsigned int>(typeId));
    out->embedded = embedded != 0;
    out->indirect = IsIndirect(file, out->type);
    return true;
}

cObject* cHandle::MakeReferencedObject(cFile& file, const cStoredReference& reference, cFactory* factory)
{
    // A packed file gives no size for an object it does not store, so nothing can be made.
    const bool canMake = factory != nullptr && reference.type != nullptr && (!file.IsPacked() || reference.blockSize != 0);
    if (reference.embedded && reference.type != nullptr) {
        cObject* const loaded = canMake ? factory->LoadObject(reference.type, reference.guid, reference.blockSize, &file, false)
                                        : nullptr;
        if (loaded == nullptr && reference.HasEmbeddedData()) {
            SkipEmbeddedData(file);
        }
        return loaded;
    }
    if (reference.HasEmbeddedData()) {
        SkipEmbeddedData(file); // of a type no class registered
    }
    if (reference.indirect) {
        return nullptr;
    }
    cObject* const placeholder = canMake ? factory->CreateObject(reference.type, reference.guid, false, reference.blockSize, true)
                                         : nullptr;
    if (placeholder == nullptr) {
        reference.Log("Unable to create %s: [%s] [0x%08x, 0x%08x]");
        return nullptr;
    }
    placeholder->SetFlag(cObject::kFlag_LoadFailed, true);
    return placeholder;
}

cObject* cHandle::ResolveReference(cFile& file, const cStoredReference& reference, cFactory* factory)
{
    cObject* const found = reference.type != nullptr ? FindLiveObject(factory, reference.type, reference.guid) : nullptr;
    if (found != nullptr) {
        if (reference.HasEmbeddedData()) {
            SkipEmbeddedData(file);
            if (!(reference.type->IsExternal() && file.IsPacked())) {
                cLogWarn_("Duplicate instance found [%s]. Skipping instance in file.", found->GetName());
            }
        }
        return found;
    }
    cObject* const made = MakeReferencedObject(file, reference, factory);
    if (made != nullptr && made->DidLoadFail()) {
        made->SetName(cStr("%.18s*", reference.name.Get()));
        reference.Log("Unable to load %s: [%s] [0x%08x, 0x%08x]");
    }
    return made;
}

bool cHandle::Read(cReadBlock& block, cMemPool* pool)
{
    Empty();
    cStoredReference reference;
    if (!ReadReference(block, &reference)) {
        return true;
    }
    cFactory* const factory = pool != nullptr ? pool->GetFactory() : nullptr;
    const cObject* const object = ResolveReference(block.GetFile(), reference, factory);
    if (object == nullptr) {
        return false;
    }
    *this = object->GetHandle();
    return true;
}
