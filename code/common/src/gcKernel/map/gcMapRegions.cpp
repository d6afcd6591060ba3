// The map's two region slots and the streaming of regions into them (gcMap.h): the
// foreground operations, the requests for a streamed load, and the per-frame steps that carry
// a request out with the background loader: one region over several frames, two regions (or
// a foreground request) in one call while the region-load frame loop runs.
//
// Left out until their classes are built: the loaded-state message to the host once a
// request is done (gcMsgLoadedState), and the "Region Load Dialog" over the region-load frame
// loop, which runs without it.

#include "gcKernel/map/gcMap.h"

#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/kernel/gcBackgroundLoader.h"
#include "gcKernel/kernel/gcFrameLoop.h"
#include "gcKernel/map/gcRegion.h"
#include "gcKernel/net/gcNetSend.h"

#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/render/device/eVideoPlatform.h"

#include "cFoundation/memory/cMemAllocator.h"
#include "cFoundation/system/cApp.h"
#include "cFoundation/system/cLog.h"
#include "cFoundation/system/cThread.h"

#include <cstdio>
#include <utility>

namespace {

// Puts regions into the map's two slots, at once or streamed, and takes them out again.
// LoadRegionsBackground turns a wanted pair into two pending lists, m_regionsToLoad and
// m_slotsToClear, whose entries match by position. HandleSingleRegionLoading carries out one
// region over several frames, HandleMultiRegionLoading the rest in one call. A nonzero
// m_nRegionsToLoad marks a request as pending; a region set asked for meanwhile waits in a queue
// of one until HandleNextRegionLoad starts it. Both steps finish through EndRegionLoad, which
// empties the lists.
constexpr int kNumNetworkRegionBits = 31; // bit 2 << index fits the 32-bit state word below this

// What a request keeps of an event: the event when it has actions, else nothing.
gcEvent* EventWithActions(gcEvent* event)
{
    return event != nullptr && !event->IsEmpty() ? event : nullptr;
}

// Runs the event the field holds, if any, and forgets it.
void ApplyAndForget(gcEvent*& field)
{
    // The field is emptied before the event runs, so an event that an action stores there is not
    // wiped afterwards.
    if (gcEvent* const event = std::exchange(field, nullptr)) {
        event->Apply();
    }
}

// An object's display name, for a log line.
struct cNameOf {
    // As a temporary inside a log call, it keeps its text alive until that call has returned.
    explicit cNameOf(const cBase& object) { object.GetName(text); }
    char text[256] = {};
};

} // namespace

void gcMap::NameRegionPool(int slot)
{
    char name[cMemPool::kNameSize];
    std::snprintf(name, sizeof(name), "Region %i", slot + 1);
    m_regionPools[slot].SetName(name);
}

gcRegion* gcMap::GetLoadedRegion(int slot) const
{
    // Any slot out of range gives null, so the -1 of an unused m_slotsToClear entry can be passed.
    return slot >= 0 && slot < kNumRegionSlots ? m_pLoadedRegions[slot] : nullptr;
}

int gcMap::GetRegionSlot(const gcRegion* region) const
{
    for (int slot = 0; slot < kNumRegionSlots; ++slot) {
        // The null test keeps a null region from matching an empty slot.
        if (region != nullptr && m_pLoadedRegions[slot] == region) {
            return slot;
        }
    }
    return -1;
}

gcRegion* gcMap::FindLoadedRegion(const cGUIDT<gcRegion>& guid) const
{
    for (gcRegion* const region : m_pLoadedRegions) {
        if (region != nullptr && region->GetGUID() == guid) {
            return region;
        }
    }
    return nullptr;
}

void gcMap::GetLoadedRegions(cGUIDT<gcRegion>* out) const
{
    for (int slot = 0; slot < kNumRegionSlots; ++slot) {
        const gcRegion* const region = m_pLoadedRegions[slot];
        out[slot] = region != nullptr ? cGUIDT<gcRegion>(region->GetGUID()) : cGUIDT<gcRegion>();
    }
}

// Gives the slots as they will be once the pending load is done: incoming regions first, then the
// loaded ones where nothing comes in. With A and B loaded and C pending for slot 0, out becomes C,
// B. It must have room for both slots.
void gcMap::GetLoadingRegions(cGUIDT<gcRegion>* out) const
{
    out[0] = out[1] = {};
    for (int i = 0; i < m_nSlotsToClear; ++i) {
        const int slot = m_slotsToClear[i];
        if (m_regionsToLoad[i].IsValid() && slot >= 0 && slot < kNumRegionSlots) {
            out[slot] = m_regionsToLoad[i];
        }
    }
    for (int slot = 0; slot < kNumRegionSlots; ++slot) {
        if (!out[slot].IsValid() && m_pLoadedRegions[slot] != nullptr) {
            out[slot] = cGUIDT<gcRegion>(m_pLoadedRegions[slot]->GetGUID());
        }
    }
}

bool gcMap::IsRegionLoaded(const cGUIDT<gcRegion>& guid) const
{
    if (guid.IsValid()) {
        return FindLoadedRegion(guid) != nullptr;
    }
    // An invalid GUID asks for an empty slot. This lets IsRegionSetLoaded accept a set of one
    // region: A must be loaded and the other slot free.
    return m_pLoadedRegions[0] == nullptr || m_pLoadedRegions[1] == nullptr;
}

bool gcMap::IsRegionSetLoaded(unsigned int id) const
{
    int group = -1;
    int set = -1;
    if (!FindRegionSet(id, &group, &set)) {
        return false;
    }
    const gcRegionSet* const regionSet = GetRegionSet(group, set);
    return IsRegionLoaded(regionSet->GetRegion(0)) && IsRegionLoaded(regionSet->GetRegion(1));
}

// A region that was never placed in a slot is ignored.
void gcMap::OnRegionDeleted(const gcRegion* region)
{
    if (const int slot = GetRegionSlot(region); slot >= 0) {
        m_pLoadedRegions[slot] = nullptr;
    }
}

gcRegion* gcMap::CreateRegion(const cGUIDT<gcRegion>& guid, int slot, bool place)
{
    if (slot < 0 || slot >= kNumRegionSlots) {
        return nullptr;
    }
    // The slot's old region goes first, as the new one is built in the same pool.
    DeleteRegion(slot);
    gcRegion* const region = gcRegion::New(&m_regionPools[slot], this);
    if (region == nullptr) {
        char text[cGUID::kTextLength + 1];
        cLogError_("gcMap: no room for region [%s] in pool [%s].", guid.GetText(text), m_regionPools[slot].GetName());
        return nullptr;
    }
    region->SetGUID(guid);
    region->SetWorld(&m_world);
    // Slot 0 shifts the default mask by one and slot 1 by two, so what each region references can
    // be told apart and the unshifted bit belongs to neither slot.
    region->SetReferenceMask(cFactory::kDefaultReferenceMask << (slot + 1));
    // Without place the slot stays empty, and the caller has to keep the returned pointer;
    // ShowRegion can fill the slot later.
    if (place) {
        m_pLoadedRegions[slot] = region;
    }
    return region;
}

void gcMap::DeleteRegion(int slot)
{
    gcRegion* const region = GetLoadedRegion(slot);
    if (region == nullptr) {
        return;
    }
    // The mask and the index are read now because both come from the region, which is gone by the
    // time the mask is used.
    const unsigned int mask = region->GetReferenceMask();
    const int index = GetRegionIndex(cGUIDT<gcRegion>(region->GetGUID()));
    // Index 0 maps to bit 1 and index 30 to bit 31. Regions further down the list have no bit, and
    // neither has one missing from it (-1).
    if (index >= 0 && index < kNumNetworkRegionBits) {
        gcNetSetStateBitsOnOff(0, 2u << index);
    }
    region->RemoveFromWorld();
    delete region; // and the slot forgets it (OnRegionDeleted)
    // The whole pool is emptied, so nothing that must outlive the region may be allocated in it.
    m_regionPools[slot].GetAllocator()->Reset();
    NameRegionPool(slot);
    if (GetFlag(kFlag_InitialLoad)) {
        Clean(false);
    } else {
        CleanGroups(mask, false);
    }
    gcEntity::CleanDynamic(0); // the dynamic entities whose template went with the region
}

void gcMap::UnloadAllRegions()
{
    for (int slot = 0; slot < kNumRegionSlots; ++slot) {
        DeleteRegion(slot);
    }
}

// Loads within the call and runs no events. A region already in either slot is returned as it is,
// whatever slot was asked for. Null means an invalid GUID, no room or a failed load; in the last
// case the half-built region is deleted again.
gcRegion* gcMap::LoadRegion(const cGUIDT<gcRegion>& guid, int slot, bool place)
{
    if (!guid.IsValid()) {
        return nullptr;
    }
    if (gcRegion* const loaded = FindLoadedRegion(guid)) {
        return loaded;
    }
    gcRegion* const region = CreateRegion(guid, slot, place);
    if (region == nullptr) {
        return nullptr;
    }
    if (!region->Load()) {
        char text[cGUID::kTextLength + 1];
        cLogError_("gcMap: region [%s] did not load.", guid.GetText(text));
        delete region;
        return nullptr;
    }
    // What the region references gets the slot's bit, the same mask that DeleteRegion later hands
    // to CleanGroups.
    region->VisitReferences(region->GetReferenceMask(), nullptr, nullptr, nullptr, 1);
    return region;
}

void gcMap::LoadRegionSet(int group, int set)
{
    // An unknown set leaves the loaded regions alone.
    if (const gcRegionSet* const regionSet = GetRegionSet(group, set)) {
        LoadRegionSet(regionSet->GetRegions());
    }
}

void gcMap::LoadRegionSet(const cGUIDT<gcRegion>* pair)
{
    // Both slots are emptied first, so a region in both the old and the new pair is loaded afresh.
    UnloadAllRegions();
    for (int slot = 0; slot < kNumRegionSlots; ++slot) {
        LoadRegion(pair[slot], slot, true);
    }
}

bool gcMap::LoadRegionsBackground(int group, int set, gcEvent* pre, gcEvent* post, bool foreground, bool reloadAll)
{
    const gcRegionSet* const regionSet = GetRegionSet(group, set);
    if (regionSet == nullptr) {
        return false;
    }
    // A load in progress is asked to cancel, and this set is queued until it ends. There is one
    // place in the queue: a later request replaces an earlier one together with its events. True
    // here means queued, not started.
    if (m_nRegionsToLoad != 0) {
        m_nQueuedRegionSetGroup = group;
        m_nQueuedRegionSet = set;
        m_pQueuedPreRegionLoad = EventWithActions(pre);
        m_pQueuedPostRegionLoad = EventWithActions(post);
        SetFlag(kFlag_QueuedRegionForeground, foreground);
        gcBackgroundLoader::Get().SetCancel();
        cLogInfo_("LoadRegion: Canceling region load");
        return true;
    }
    return LoadRegionsBackground(regionSet->GetRegions(), pre, post, foreground, reloadAll);
}

bool gcMap::LoadRegionsBackground(const cGUIDT<gcRegion>* pair, gcEvent* pre, gcEvent* post, bool foreground,
                                  bool reloadAll)
{
    // Unlike the request by set, this one does not queue: it waits for the loader's job and then
    // replaces the pending lists.
    if (m_nRegionsToLoad != 0) {
        cLogWarn_("Waiting for previous region load, to load new regions...");
        gcBackgroundLoader::Get().WaitForFinish();
    }
    ClearPendingRegionLoad();
    // Each request gets its full number of attempts.
    m_nRegionLoadFailures = 0;
    for (int slot = 0; slot < kNumRegionSlots; ++slot) {
        const gcRegion* const held = m_pLoadedRegions[slot];
        // An empty slot is listed too, as it can take a new region. With A and B loaded and the
        // pair B, C, slot 0 is to be cleared and C is to load, so C ends up in slot 0 although it
        // is second in the pair. As long as no region sits in both slots, there is a slot for each
        // region to load.
        if (reloadAll || held == nullptr || !gcRegionSet::HasRegion(pair, cGUIDT<gcRegion>(held->GetGUID()))) {
            m_slotsToClear[m_nSlotsToClear++] = slot;
        }
        const cGUIDT<gcRegion>& guid = pair[slot];
        const bool asked = m_nRegionsToLoad > 0 && m_regionsToLoad[0] == guid; // a pair naming one region twice
        // Regions that none of the map's sets names are passed over.
        if (guid.IsValid() && HasRegion(guid) && !asked && (reloadAll || FindLoadedRegion(guid) == nullptr)) {
            m_regionsToLoad[m_nRegionsToLoad++] = guid;
        }
    }
    // With nothing to load, the slots marked for clearing are forgotten as well: the held regions
    // stay and neither event is taken.
    if (m_nRegionsToLoad == 0) {
        ClearPendingRegionLoad();
        return false;
    }
    m_pPreRegionLoad = EventWithActions(pre);
    m_pPostRegionLoad = EventWithActions(post);
    // The flag makes the single-region step stand aside, so that HandleMultiRegionLoading takes
    // the request.
    if (m_nRegionsToLoad > 1 || foreground) {
        cLogInfo_("Loading [%i] regions in the foreground", m_nRegionsToLoad);
        SetFlag(kFlag_ForegroundRegionLoad, true);
    }
    return true;
}

void gcMap::ClearPendingRegionLoad()
{
    m_nRegionsToLoad = 0;
    m_nSlotsToClear = 0;
    for (int i = 0; i < kNumRegionSlots; ++i) {
        m_regionsToLoad[i] = {};
        // The value -1 names no slot, whereas 0 would name the first.
        m_slotsToClear[i] = -1;
    }
}

void gcMap::EndRegionLoad()
{
    ClearPendingRegionLoad();
    gcBackgroundLoader& loader = gcBackgroundLoader::Get();
    loader.ClearLoadedRegions();
    loader.ClearError(); // of a region that stays missing
    // The counter doubles as the step number of HandleSingleRegionLoading, so the next request has
    // to begin at 0.
    loader.SetFrameCounter(0);
}

void gcMap::RemoveRegionsToClear()
{
    for (int i = 0; i < m_nSlotsToClear; ++i) {
        if (gcRegion* const region = GetLoadedRegion(m_slotsToClear[i])) {
            region->RemoveFromWorld();
        }
    }
}

void gcMap::DeleteRegionsToClear()
{
    for (int i = 0; i < m_nSlotsToClear; ++i) {
        const int slot = m_slotsToClear[i];
        if (const gcRegion* const region = GetLoadedRegion(slot)) {
            // This has to come before the delete, while the region still exists to give its mask.
            OnMemPoolReset(&m_regionPools[slot], region->GetReferenceMask());
            DeleteRegion(slot);
        }
    }
}

void gcMap::ShowRegion(int slot, gcRegion* region)
{
    // The pointer is simply overwritten, so the slot must have been cleared before.
    m_pLoadedRegions[slot] = region;
    region->AddToWorld();
    cLogInfo_("Region [%s] now visible.", cNameOf(*region).text);
}

// Frame by frame: the old regions leave the world, then the pre-load event runs and they are
// deleted, then the loader reads the new one; the frame after it is done shows it.
void gcMap::HandleSingleRegionLoading()
{
    constexpr uint32_t kOtherLoads = kFlag_ForegroundRegionLoad | kFlag_StreamedCinematicLoading | kFlag_ObjectLoading
        | kFlag_ObjectDeleteRequested | kFlag_ObjectDeleting;
    if (GetFlag(kOtherLoads) || m_nRegionsToLoad != 1) {
        return;
    }
    // While this is set, HandleObjectLoading starts no object batch, which would need the same
    // loader.
    SetFlag(kFlag_SingleRegionLoading, true);
    gcBackgroundLoader& loader = gcBackgroundLoader::Get();
    if (loader.IsRunning()) {
        loader.CountFrame();
        return;
    }
    gcRegion* const loaded = loader.GetLoadedRegion(0);
    if (loaded == nullptr) {
        if (loader.HasError()) {
            loader.ClearError();
            // Until the limit is reached the request stays pending. The last failure falls through
            // to CompleteSingleRegionLoad with a null region, so the request still ends and a
            // queued one can start.
            if (++m_nRegionLoadFailures < kMaxRegionLoadAttempts) {
                return; // started again once the frame counter says so
            }
            char text[cGUID::kTextLength + 1];
            cLogError_("gcMap: region [%s] did not load in [%i] attempts; the request is dropped.",
                       m_regionsToLoad[0].GetText(text), m_nRegionLoadFailures);
        } else if (loader.GetFrameCounter() == 0) {
            RemoveRegionsToClear();
            loader.SetFrameCounter(1);
            return;
        } else if (loader.GetFrameCounter() == 1) {
            // The event runs while the old regions are out of the world but not yet deleted.
            ApplyAndForget(m_pPreRegionLoad);
            DeleteRegionsToClear();
            loader.SetFrameCounter(2);
            return;
        } else if (m_regionsToLoad[0].IsValid()) {
            cLogInfo_("Region now loading....");
            loader.StartRegionLoad(m_regionsToLoad[0], m_slotsToClear[0]);
            return;
        }
    }
    CompleteSingleRegionLoad(loaded);
}

void gcMap::CompleteSingleRegionLoad(gcRegion* region)
{
    gcBackgroundLoader& loader = gcBackgroundLoader::Get();
    // The slot is read before EndRegionLoad sets it to -1.
    const int slot = m_slotsToClear[0];
    if (region != nullptr) {
        if (!loader.IsLogged()) {
            cLogInfo_("Region [%s] loaded in [%i/%i] frames.", cNameOf(*region).text, int(loader.GetFrameCounter()),
                      gcBackgroundLoader::kLoadFrameBudget);
        }
        ShowRegion(slot, region);
    }
    // The request is closed before any event runs, so a region load started by an action finds no
    // pending one and its lists are not wiped.
    EndRegionLoad();
    SetFlag(kFlag_SingleRegionLoading, false);
    // After a failed load the slot is empty and this event is skipped, but the post-load event
    // still runs.
    if (gcRegion* const shown = GetLoadedRegion(slot)) {
        shown->GetOnRegionLoaded().Apply();
    }
    ApplyAndForget(m_pPostRegionLoad);
    HandleNextRegionLoad();
}

// Everything in one call: the old regions go, the loader reads the new ones while the
// region-load frame loop runs, and they are shown together.
void gcMap::HandleMultiRegionLoading(bool force, bool runEvents)
{
    constexpr uint32_t kOtherLoads =
        kFlag_StreamedCinematicLoading | kFlag_ObjectLoading | kFlag_ObjectDeleteRequested | kFlag_ObjectDeleting;
    if (m_nRegionsToLoad == 0) {
        return;
    }
    // The foreground flag outranks other loads under way; without it two regions are needed and no
    // other load may be active. So a single foreground region runs here, while a single streamed
    // one is left to the other step. With force, any pending request runs.
    if (!force && !GetFlag(kFlag_ForegroundRegionLoad) && (m_nRegionsToLoad < 2 || GetFlag(kOtherLoads))) {
        return;
    }
    gcBackgroundLoader& loader = gcBackgroundLoader::Get();
    // The loader's current job must be over before regions are deleted and a new job is started.
    loader.WaitForFinish();
    if (runEvents) {
        ApplyAndForget(m_pPreRegionLoad);
    }
    if (eVideoPlatform::IsInitialized()) {
        eVideo::Flush();
    }
    RemoveRegionsToClear();
    DeleteRegionsToClear();
    HandleObjectLoadingForeground(); // the dynamically loaded objects waiting to load
    cGUIDT<gcRegion> regions[kNumRegionSlots] = {m_regionsToLoad[0], m_regionsToLoad[1]};
    if (regions[0].IsValid() || regions[1].IsValid()) {
        loader.StartRegionLoad(regions, m_slotsToClear);
        gcModalLoopContext context {&loader, nullptr};
        gcRunFrameLoop(context, &gcRegionLoadLoopUpdate, 0);
        loader.WaitForFinish(); // a quit request ends the loop early; the job still finishes first
    }
    // Kept by slot, because m_slotsToClear no longer tells the slots once EndRegionLoad has run.
    gcRegion* shown[kNumRegionSlots] = {};
    for (int i = 0; i < m_nRegionsToLoad; ++i) {
        // A region that did not load is passed over and its slot stays empty; there is no second
        // attempt here.
        if (gcRegion* const region = regions[i].IsValid() ? loader.GetLoadedRegion(i) : nullptr) {
            ShowRegion(m_slotsToClear[i], region);
            shown[m_slotsToClear[i]] = region;
        }
    }
    EndRegionLoad();
    SetFlag(kFlag_ForegroundRegionLoad, false);
    if (runEvents) {
        // These events wait until both regions are visible, so an action on one can count on the
        // other.
        for (gcRegion* const region : shown) {
            if (region != nullptr) {
                region->GetOnRegionLoaded().Apply();
            }
        }
        ApplyAndForget(m_pPostRegionLoad);
    }
    m_pPreRegionLoad = m_pPostRegionLoad = nullptr; // a restore's load runs neither
    HandleNextRegionLoad();
}

void gcMap::HandleNextRegionLoad()
{
    // A negative index means that the queue is empty.
    if (m_nQueuedRegionSetGroup < 0 || m_nQueuedRegionSet < 0) {
        return;
    }
    // Taken before it runs, so a request it queues in turn is kept.
    const int group = std::exchange(m_nQueuedRegionSetGroup, -1);
    const int set = std::exchange(m_nQueuedRegionSet, -1);
    gcEvent* const pre = std::exchange(m_pQueuedPreRegionLoad, nullptr);
    gcEvent* const post = std::exchange(m_pQueuedPostRegionLoad, nullptr);
    const bool foreground = GetFlag(kFlag_QueuedRegionForeground);
    SetFlag(kFlag_QueuedRegionForeground, false);
    // A queued request never reloads everything: regions of its set that are already held stay.
    // Should an event have begun another request by now, this one is queued again.
    LoadRegionsBackground(group, set, pre, post, foreground, false);
}

// Runs the per-frame steps in a loop until no single-region or object load is under way. An object
// delete on its own does not hold the wait.
void gcMap::WaitForBackgroundLoad()
{
    // The streamed cinematic's load (0x8) and its step join here with its class.
    // A single-region flag without its one pending region has no step that could clear it:
    // it does not hold the wait.
    constexpr uint32_t kObjectSteps = kFlag_ObjectLoading | kFlag_ObjectDeleteRequested | kFlag_ObjectDeleting;
    const auto singleLoading = [&] { return GetFlag(kFlag_SingleRegionLoading) && m_nRegionsToLoad == 1; };
    while (singleLoading() || GetFlag(kFlag_ObjectLoading)) {
        if (singleLoading()) {
            HandleSingleRegionLoading();
            // Takes over when the pending region has the foreground flag, for which the step
            // before it returns at once.
            HandleMultiRegionLoading(false, true);
        }
        // Deletes have to be stepped here too: a requested or running one holds back
        // HandleSingleRegionLoading, and the loop would not end.
        if (GetFlag(kObjectSteps)) {
            HandleObjectLoading();
        }
        cUpdateOS();
        cThread::Yield();
    }
}

// The map only points at these events, so one in memory about to be freed must be dropped before
// it is run. The load itself goes on without it.
void gcMap::ForgetRegionEventsIn(const cMemPool* pool, unsigned int flags)
{
    const struct {
        // A reference to the member, so that setting it to null below changes the map and not a
        // copy.
        gcEvent*& event;
        const char* what;
    } events[] = {
        {m_pPreRegionLoad, "OnPreRegionLoad"},
        {m_pPostRegionLoad, "OnPostRegionLoad"},
        {m_pQueuedPreRegionLoad, "queued OnPreRegionLoad"},
        {m_pQueuedPostRegionLoad, "queued OnPostRegionLoad"},
    };
    for (const auto& entry : events) {
        if (entry.event != nullptr && cObject::WillBeDeleted(entry.event, pool, flags)) {
            cLogWarn_("MemPool [%s] containing %s for map [%s] is being deleted.", pool != nullptr ? pool->GetName() : "???",
                      entry.what, cNameOf(*this).text);
            entry.event = nullptr;
        }
    }
}
