// The map's dynamically loaded objects (gcMap.h): batches asked for by scripts, loaded on the
// loader thread, deleted by group, and their lists in save games. The entity that asked for a
// batch is told of each object and of the batch's end ("LoadComplete"), the one that asked
// for a delete of its end ("Destroyed"). Until the entity template class comes, any data
// object in the map's entity-template group stands for a template.

#include "gcKernel/map/gcMap.h"

#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/kernel/gcBackgroundLoader.h"
#include "gcKernel/script/gcEventParams.h"
#include "gcKernel/script/gcEventStackData.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"
#include "cFoundation/memory/cMemAllocator.h"
#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/object/cType.h"
#include "cFoundation/system/cClock.h"
#include "cFoundation/system/cLog.h"
#include "cFoundation/system/cThread.h"
#include "cFoundation/text/cStr.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iterator>
#include <utility>

gcMap::cObjectLoad gcMap::s_objectsToLoad[kMaxObjectsToLoad];
int gcMap::s_nObjectsToLoad = 0;
int gcMap::s_nObjectDeleteGroup = -1;

namespace {

constexpr uint32_t kAllObjectGroups = gcMap::kObjectGroupMask | gcMap::kObjectGroupMask << 1;

// One entry of a list being loaded, sorted by what it asks for.
struct cLoadRecord {
    cGUID guid;
    const cType* type;
    uint32_t mask;
    int entry; // its index in the list
};

bool SameRequest(const cLoadRecord& a, const cLoadRecord& b)
{
    return a.guid == b.guid && a.type == b.type;
}

// By GUID; the type, then the entry, break ties, so that repeated requests lie side by side.
bool RequestBefore(const cLoadRecord& a, const cLoadRecord& b)
{
    if (a.guid != b.guid) {
        return a.guid < b.guid;
    }
    if (a.type != b.type) {
        return std::less<const cType*>()(a.type, b.type);
    }
    return a.entry < b.entry;
}

// The object and what it references carry the group's reference bit.
void MarkObject(cObject* object, uint32_t mask)
{
    if (object != nullptr) {
        object->VisitReferences(mask, nullptr, nullptr, nullptr, 1);
    }
}

// Runs work with the allocator of map's pool in thread-safe mode, as the main thread may
// allocate from the pool meanwhile.
template <class F>
void WithThreadSafePool(const gcMap& map, F&& work)
{
    cMemPool* const pool = cMemPool::GetPoolFromPtr(&map);
    cMemAllocator* const allocator = pool != nullptr ? pool->GetAllocator() : nullptr;
    if (allocator != nullptr) {
        allocator->SetThreadSafe(true);
    }
    work();
    if (allocator != nullptr) {
        allocator->SetThreadSafe(false);
    }
}

// The system message to the entity handle names, handlers first, to both machines high
// first; nothing when it names none.
void SendToEntity(const cHandle& entity, gcStateMessages::gcSystemMessage message, cBase* object, float index)
{
    if (gcEntity* const target = gcEntity::Cast(entity.Get())) {
        gcEventParams params(target, object, nullptr);
        target->Send(true, gcEntity::kHighLowLevel, message, params, gcEventStackData(index));
    }
}

// An entity template that a save game lists: dynamically loaded and forced external.
bool IsSavedDynamicObject(const cObject& object)
{
    return object.IsDynamicallyLoaded() && object.IsForceExternal();
}

// Every number in the 32-bit compact form.
void WriteObjectList(cOutStream& stream, int count, const gcObjectLoad* list)
{
    stream.Write(count, 32, true);
    for (int i = 0; i < count; ++i) {
        stream.Write(list[i].type->GetTypeId(), 32, true);
        list[i].guid.Write(stream);
        stream.Write(static_cast<unsigned int>(list[i].mask), 32, true);
    }
}

// The list WriteObjectList wrote, into out (objects null) and *count; false, logged, for a
// list the map cannot take, with out and *count left in any state.
bool ReadObjectList(cInStream& stream, gcObjectLoad (&out)[gcObjectLoad::kMaxObjects], int* count)
{
    stream.Read(*count, 32, true);
    if (stream.HasBufferOverflowed() || *count < 0 || *count > gcObjectLoad::kMaxObjects) {
        cLogError_("gcMap: a list of dynamically loaded objects counting [%i] is refused.", *count);
        return false;
    }
    for (int i = 0; i < *count; ++i) {
        unsigned int typeId = 0;
        unsigned int mask = 0;
        stream.Read(typeId, 32, true);
        out[i].guid.Read(stream);
        stream.Read(mask, 32, true);
        out[i].type = cType::GetTypeFromId(typeId);
        out[i].object = nullptr;
        out[i].mask = mask;
        if (stream.HasBufferOverflowed()) {
            cLogError_("gcMap: the list of dynamically loaded objects ends within entry [%i].", i);
            return false;
        }
        if (out[i].type == nullptr || !out[i].guid.IsValid() || mask == 0 || (mask & ~kAllObjectGroups) != 0) {
            cLogError_("gcMap: dynamically loaded object [%i] (type id [%u], reference bits [0x%X]) is refused.", i,
                       typeId, mask);
            return false;
        }
    }
    return true;
}

} // namespace

void gcMap::ClearObjectsToLoad()
{
    std::fill(std::begin(s_objectsToLoad), std::end(s_objectsToLoad), cObjectLoad());
    s_nObjectsToLoad = 0;
}

void gcMap::LoadObjectBackgroundBegin(const cHandle& entity)
{
    if (GetFlag(kFlag_ObjectLoadOpen)) {
        return;
    }
    m_objectLoadEntity = entity;
    ClearObjectsToLoad();
    SetFlag(kFlag_ObjectLoadOpen, true);
}

void gcMap::LoadObjectBackgroundAdd(int group, const cType* type, const cGUID& guid)
{
    if (!guid.IsValid() || type == nullptr || group < 0 || group >= kNumObjectGroups
        || s_nObjectsToLoad >= kMaxObjectsToLoad) {
        return;
    }
    s_objectsToLoad[s_nObjectsToLoad++] = {type, nullptr, guid, kObjectGroupMask << group};
    char text[cGUID::kTextLength + 1];
    cLogInfo_("LoadObject: %s [%s] set to load into group [%i].", type->GetFriendlyName(), guid.GetText(text), group);
}

void gcMap::LoadObjectBackgroundEnd()
{
    if (GetFlag(kFlag_ObjectLoadOpen) && s_nObjectsToLoad == 0) {
        SetFlag(kFlag_ObjectLoadOpen, false);
    }
}

void gcMap::DeleteDynamicLoadedObjects(int group, const cHandle& entity)
{
    if (GetFlag(kFlag_ObjectDeleteRequested | kFlag_ObjectDeleting)) {
        cLogWarn_("DeleteDynamicLoadedObjects: Already in progress. Ignoring.");
        return;
    }
    // A group's bit shifted further would name the map's and the regions' reference bits.
    if (group >= kNumObjectGroups) {
        cLogWarn_("gcMap: no object group [%i] to delete; ignored.", group);
        return;
    }
    SetFlag(kFlag_ObjectDeleteRequested, true);
    m_objectDeleteEntity = entity;
    s_nObjectDeleteGroup = group;
}

bool gcMap::LoadObjectList(int count, cObjectLoad* list)
{
    gcMap* const map = Get();
    if (map == nullptr) {
        return false;
    }
    const uint64_t start = cGetTimeTicks();
    count = std::clamp(count, 0, kMaxObjectsToLoad);
    cLoadRecord records[kMaxObjectsToLoad];
    for (int i = 0; i < count; ++i) {
        records[i] = {list[i].guid, list[i].type, list[i].mask, i};
    }
    std::sort(records, records + count, RequestBefore);

    // The localised texts of every object still missing, before any object file.
    for (int i = 0; i < count; ++i) {
        const cLoadRecord& record = records[i];
        cObject*& object = list[record.entry].object;
        if (i > 0 && SameRequest(record, records[i - 1])) {
            object = list[records[i - 1].entry].object;
            continue;
        }
        object = map->FindObject(record.type, record.guid, true);
        if (object == nullptr) {
            cStr path;
            cObject::GetLocalizedFilename(record.type, record.guid, &path);
            WithThreadSafePool(*map, [&] { map->LoadLocalized(path.Get()); });
        }
    }

    bool result = true;
    for (int i = 0; i < count; ++i) {
        const cLoadRecord& record = records[i];
        cObject*& object = list[record.entry].object;
        if (i > 0 && SameRequest(record, records[i - 1])) {
            object = list[records[i - 1].entry].object;
        } else if (object == nullptr) {
            cStr path;
            cObject::BuildFilename(record.type, record.guid, false, false, &path);
            cObject::cFileInfo info;
            if (!cObject::GetFileInfo(path.Get(), &info)) {
                result = false;
                continue;
            }
            WithThreadSafePool(*map,
                [&] { object = map->LoadObject(record.type, record.guid, info.blockSize, nullptr, false); });
        }
        MarkObject(object, record.mask);
    }
    cLogInfo_("Object load of [%i] objects completed in [%.2f] seconds", count,
              cTicksToSeconds(cGetTimeTicks() - start));
    return result;
}

void gcMap::HandleObjectLoading()
{
    if (HandleObjectDelete()) {
        return;
    }
    if (GetFlag(kFlag_SingleRegionLoading | kFlag_StreamedCinematicLoading) || !GetFlag(kFlag_ObjectLoadOpen)) {
        return;
    }
    SetFlag(kFlag_ObjectLoading, true);
    gcBackgroundLoader& loader = gcBackgroundLoader::Get();
    if (loader.IsRunning()) {
        loader.CountFrame();
        return;
    }
    if (s_nObjectsToLoad > 0) {
        loader.StartObjectLoad(s_nObjectsToLoad, s_objectsToLoad);
        ClearObjectsToLoad();
        return;
    }
    cLogInfo_("[%i] objects loaded in [%i/%i] frames.", loader.GetNumObjects(),
              static_cast<int>(loader.GetFrameCounter()), gcBackgroundLoader::kLoadFrameBudget);
    SetFlag(kFlag_ObjectLoading | kFlag_ObjectLoadOpen, false);
    loader.ResetFrameCounter();
    const cHandle entity = std::exchange(m_objectLoadEntity, cHandle());
    // The list is the loader's until it is cleared, and the messages' handlers may start
    // another job: they are told from a copy.
    const int count = loader.GetNumObjects();
    gcObjectLoad loaded[gcObjectLoad::kMaxObjects];
    std::copy_n(loader.GetObjects(), count, loaded);
    loader.ClearObjects();
    if (gcEntity::Cast(entity.Get()) == nullptr) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        if (loaded[i].object != nullptr) {
            SendToEntity(entity, gcStateMessages::kLoadComplete, loaded[i].object, static_cast<float>(i));
        }
    }
    SendToEntity(entity, gcStateMessages::kLoadComplete, nullptr, 0.0f); // the batch's end
}

uint32_t gcMap::ObjectDeleteMask()
{
    return s_nObjectDeleteGroup < 0 ? kAllObjectGroups : kObjectGroupMask << s_nObjectDeleteGroup;
}

bool gcMap::HandleObjectDelete()
{
    if (GetFlag(kFlag_ObjectLoading)) {
        return false;
    }
    if (GetFlag(kFlag_ObjectDeleteRequested)) {
        gcEntity::CleanDynamic(ObjectDeleteMask()); // spawned from the group's templates
        SetFlag(kFlag_ObjectDeleteRequested, false);
        SetFlag(kFlag_ObjectDeleting, true);
        return true;
    }
    if (GetFlag(kFlag_ObjectDeleting)) {
        const uint32_t mask = ObjectDeleteMask();
        gcEntity::CleanDynamic(mask); // spawned since the first phase
        OnMemPoolReset(nullptr, mask);
        CleanGroups(mask, false);
        SetFlag(kFlag_ObjectDeleting, false);
        char group[32];
        std::snprintf(group, sizeof(group), "Group [%i]", s_nObjectDeleteGroup);
        cLogInfo_("%s dynamically loaded objects deleted...", s_nObjectDeleteGroup < 0 ? "All" : group);
        SendToEntity(std::exchange(m_objectDeleteEntity, cHandle()), gcStateMessages::kDestroyed, nullptr, 0.0f);
    }
    return false;
}

void gcMap::HandleObjectLoadingForeground()
{
    if (s_nObjectsToLoad == 0) {
        return;
    }
    gcBackgroundLoader::Get().WaitForFinish();
    SetFlag(kFlag_ObjectLoadOpen, true);
    HandleObjectLoading();
    // A region or cinematic load would hold the step back for good: the list then waits for
    // the per-frame step.
    while ((s_nObjectsToLoad > 0 || GetFlag(kFlag_ObjectLoading))
           && !GetFlag(kFlag_SingleRegionLoading | kFlag_StreamedCinematicLoading)) {
        cThread::Yield();
        HandleObjectLoading();
    }
}

void gcMap::OnObjectsLoaded()
{
    if (s_nObjectsToLoad == 0) {
        return;
    }
    gcEvent& event = m_events[kOnObjectLoaded];
    if (!event.IsEmpty() && gcEvent::IsEventEnabled()) {
        for (int i = 0; i < s_nObjectsToLoad; ++i) {
            if (s_objectsToLoad[i].object != nullptr) {
                gcEventParams params(nullptr, s_objectsToLoad[i].object, nullptr);
                gcEventStackData data(static_cast<float>(i));
                event.Apply(params, data);
            }
        }
        gcEventParams params;
        gcEventStackData data;
        event.Apply(params, data);
    }
    ClearObjectsToLoad();
}

bool gcMap::IsObjectLoading()
{
    return s_nObjectsToLoad > 0 || gcBackgroundLoader::Get().IsRunning();
}

bool gcMap::IsDynamicallyLoadedObjectSetToLoad(const cGUID& guid) const
{
    return std::any_of(s_objectsToLoad, s_objectsToLoad + s_nObjectsToLoad,
        [&](const cObjectLoad& entry) { return entry.guid == guid; });
}

bool gcMap::DynamicallyLoadedObjectsSetToLoadDiffer() const
{
    const cGroup* const templates = GetGroup(kEntityTemplates);
    int count = 0;
    for (cObject* o = templates->GetFirst(); o != nullptr; o = templates->GetNext(o)) {
        if (!IsSavedDynamicObject(*o)) {
            continue;
        }
        if (!IsDynamicallyLoadedObjectSetToLoad(o->GetGUID())) {
            return true;
        }
        ++count;
    }
    return count != s_nObjectsToLoad;
}

void gcMap::WriteDynamicallyLoadedObjects(cOutStream& stream) const
{
    cObjectLoad list[kMaxObjectsToLoad];
    int count = 0;
    const cGroup* const templates = GetGroup(kEntityTemplates);
    for (cObject* o = templates->GetFirst(); o != nullptr && count < kMaxObjectsToLoad; o = templates->GetNext(o)) {
        if (IsSavedDynamicObject(*o)) {
            list[count++] = {o->GetType(), nullptr, o->GetGUID(), o->GetDynamicallyLoadedFlags()};
        }
    }
    WriteObjectList(stream, count, list);
}

bool gcMap::ReadDynamicallyLoadedObjects(cInStream& stream)
{
    cObjectLoad list[kMaxObjectsToLoad];
    int count = 0;
    if (!ReadObjectList(stream, list, &count)) {
        return false;
    }
    std::copy(std::begin(list), std::end(list), s_objectsToLoad);
    s_nObjectsToLoad = count;
    return true;
}

void gcMap::WriteDynamicallyLoadedObjectsToLoad(cOutStream& stream) const
{
    m_objectLoadEntity.Write(stream);
    WriteObjectList(stream, s_nObjectsToLoad, s_objectsToLoad);
}

bool gcMap::ReadDynamicallyLoadedObjectsToLoad(cInStream& stream)
{
    cHandle entity;
    entity.Read(stream);
    cObjectLoad list[kMaxObjectsToLoad];
    int count = 0;
    if (stream.HasBufferOverflowed() || !ReadObjectList(stream, list, &count)) {
        return false;
    }
    m_objectLoadEntity = entity;
    std::copy(std::begin(list), std::end(list), s_objectsToLoad);
    s_nObjectsToLoad = count;
    SetFlag(kFlag_ObjectLoadOpen, true);
    return true;
}
