/*
 * Runs one loading job at a time on a worker thread: a whole game, a loading screen, a map,
 * regions or a list of objects. The starting methods reset the job fields, fill in one job and
 * start the thread, and Run picks the job from whichever field is set. Region and object loads
 * return to the caller at once, while game and map loads keep a frame loop going until the job is
 * done. Fields pass between the threads without a lock here, so they may be changed only while no
 * job runs, and results read only after it has finished.
 */
#include "gcKernel/kernel/gcBackgroundLoader.h"

#include "gcKernel/kernel/gcFrameLoop.h"
#include "gcKernel/kernel/gcGame.h"
#include "gcKernel/map/gcMap.h"
#include "gcKernel/map/gcRegion.h"
#include "gcKernel/ui/gcLoadingScreen.h"
#include "gcKernel/ui/gcUI.h"

#include "cFoundation/memory/cMemAllocator.h"
#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/system/cApp.h"
#include "cFoundation/system/cLog.h"

#include <algorithm>

gcBackgroundLoader& gcBackgroundLoader::Get()
{
    static gcBackgroundLoader s_loader;
    return s_loader;
}

gcBackgroundLoader::gcBackgroundLoader() : cThread(cThreadPriority_BelowNormal, kStackSize, nullptr, 0) {}

// Run reads the job fields: the thread ends before they go.
gcBackgroundLoader::~gcBackgroundLoader()
{
    EndThread();
}

// Result pointers are dropped, not freed; ClearResults is the method that deletes regions which
// never got a slot.
void gcBackgroundLoader::Reset()
{
    m_nFrameCounter = 0;
    m_bLogged = false;
    m_bLoadGame = false;
    m_map = {};
    m_loadingScreen = {};
    for (int i = 0; i < kNumRegions; ++i) {
        m_regions[i] = {};
        m_pLoadedRegions[i] = nullptr;
        m_nRegionSlots[i] = -1;
    }
    m_streamedCinematic = {};
    m_pLoadedMap = nullptr;
    m_pLoadedStreamedCinematic = nullptr;
    m_pDialog = nullptr;
    m_bError = false;
    m_bCancel = false;
    ClearObjects();
}

void gcBackgroundLoader::Run()
{
    m_bError = false;
    gcGame* const game = gcGame::Get();
    // The first field that is set wins and the others are ignored, so a field left over from an
    // earlier job could hide the new one. That is why each start begins with Reset.
    if (m_bLoadGame) {
        m_bError = game == nullptr || !game->Load();
    } else if (m_loadingScreen.IsValid()) {
        // A loading screen that cannot be loaded is not an error: m_bError stays false and the
        // load that follows goes on without it.
        if (game != nullptr) {
            game->LoadLoadingScreen(m_loadingScreen);
        }
    } else if (m_map.IsValid()) {
        m_pLoadedMap = game != nullptr ? game->LoadMap(m_map, true) : nullptr;
        m_bError = m_pLoadedMap == nullptr;
    } else if (m_regions[0].IsValid() || m_regions[1].IsValid()) {
        LoadRegions();
    } else if (m_nObjects > 0) {
        m_bError = !gcMap::LoadObjectList(m_nObjects, m_objects);
    } else {
        m_bError = true; // a start without a job
    }
}

void gcBackgroundLoader::LoadRegions()
{
    gcMap* const map = gcMap::Get();
    cMemPool* const mapPool = map != nullptr ? cMemPool::GetPoolFromPtr(map) : nullptr;
    if (mapPool == nullptr) {
        m_bError = true;
        return;
    }
    // Covers the map's own allocator for the whole loop; LoadRegion opens a second scope for the
    // pool of the slot it fills.
    const cMemThreadSafeScope shared(*mapPool->GetAllocator());
    for (int i = 0; i < kNumRegions; ++i) {
        // An entry without a valid region or with a negative slot is passed over without an error.
        if (!m_regions[i].IsValid() || m_nRegionSlots[i] < 0) {
            continue;
        }
        m_pLoadedRegions[i] = LoadRegion(*map, m_regions[i], m_nRegionSlots[i]);
        // One failure marks the whole job as failed but does not stop the remaining region from
        // loading.
        m_bError = m_bError || m_pLoadedRegions[i] == nullptr;
    }
}

gcRegion* gcBackgroundLoader::LoadRegion(gcMap& map, const cGUIDT<gcRegion>& guid, int slot)
{
    // Declared first so that it outlives each step below, including the delete of a region that
    // failed to load.
    const cMemThreadSafeScope shared(*map.GetRegionPool(slot).GetAllocator());
    // A region the map already has is returned as it is, which avoids creating a second copy.
    if (gcRegion* const loaded = map.FindLoadedRegion(guid)) {
        return loaded;
    }
    gcRegion* const region = map.CreateRegion(guid, slot, false);
    if (region == nullptr || !region->Load()) {
        delete region;
        return nullptr;
    }
    region->VisitReferences(region->GetReferenceMask(), nullptr, nullptr, nullptr, 1);
    return region;
}

void gcBackgroundLoader::StartRegionLoad(const cGUIDT<gcRegion>& region, int slot)
{
    // The slot of -1 makes LoadRegions skip the unused second entry.
    StartRegionLoad({region, {}}, {slot, -1});
}

void gcBackgroundLoader::StartRegionLoad(const cGUIDT<gcRegion> (&regions)[kNumRegions],
                                         const int32_t (&slots)[kNumRegions])
{
    Reset();
    for (int i = 0; i < kNumRegions; ++i) {
        m_regions[i] = regions[i];
        m_nRegionSlots[i] = slots[i];
    }
    Start();
}

void gcBackgroundLoader::RunLoadingLoop(bool withScreen)
{
    // The job starts before the dialog is opened, so loading is already under way while the screen
    // is being set up.
    Start();
    gcLoadingScreen* const screen = withScreen ? gcLoadingScreen::Get() : nullptr;
    if (gcUIDialog* const dialog = screen != nullptr ? screen->GetMainDialog() : nullptr) {
        m_pDialog = gcUI::s_fullscreenUI.OpenDialog(dialog, nullptr, cHandle(), cHandle(), 0.0f, 0.0f, 0.0f);
    }
    gcModalLoopContext context {this, nullptr};
    gcRunFrameLoop(context, &gcLoadingLoopUpdate, 0);
    // A quit request ends the loop early; the job still finishes before anything goes.
    WaitForFinish();
    // The reset takes the loading dialog off the full-screen interface with its pool.
    if (gcGame* const game = gcGame::Get()) {
        game->ResetLoadingCinematicPools();
    }
    m_pDialog = nullptr;
}

void gcBackgroundLoader::LoadGame()
{
    Reset();
    m_bLoadGame = true;
    gcGame* const game = gcGame::Get();
    // The screen is loaded here on the calling thread, before the worker starts, so that
    // RunLoadingLoop can show it during the job.
    const bool withScreen =
        game != nullptr && game->LoadLoadingScreen(cGUIDT<gcLoadingScreen>(game->GetGUID())) != nullptr;
    RunLoadingLoop(withScreen);
    m_bLoadGame = false;
}

cGUIDT<gcLoadingScreen> gcBackgroundLoader::ChooseLoadingScreen(const cGUIDT<gcMap>& map,
                                                                const cGUIDT<gcLoadingScreen>& screen)
{
    const gcGame* const game = gcGame::Get();
    if (game == nullptr || game->IsPlayingInitialCinematic()) {
        return {};
    }
    if (screen.IsValid()) {
        return screen;
    }
    const cArray<cGUIDT<gcLoadingScreen>>& screens = *game->GetLoadingScreens();
    const int index = game->GetMapIndex(map);
    // The screen list is matched to the maps by position, which holds only if both have the same
    // length. With five maps and four screens, each map gets the default screen.
    if (screens.GetSize() == game->GetMaps()->GetSize() && index >= 0) {
        return screens[index];
    }
    return game->GetDefaultLoadingScreen();
}

void gcBackgroundLoader::LoadMap(const cGUIDT<gcMap>& map, const cGUIDT<gcLoadingScreen>& screen)
{
    Reset();
    const cGUIDT<gcLoadingScreen> chosen = ChooseLoadingScreen(map, screen);
    // The screen is loaded as a job of its own and waited for. The second Reset is essential: with
    // m_loadingScreen still set, Run would load the screen again and never reach the map.
    if (chosen.IsValid()) {
        m_loadingScreen = chosen;
        Start();
        WaitForFinish();
        Reset();
    }
    m_map = map;
    RunLoadingLoop(chosen.IsValid());
}

void gcBackgroundLoader::StartObjectLoad(int count, const gcObjectLoad* list)
{
    Reset();
    // Entries beyond kMaxObjects are left out. A count of -3 becomes 0, and Run then finds no job
    // and sets m_bError. The list is copied, so the caller's array need not outlive this call.
    m_nObjects = std::clamp(count, 0, gcObjectLoad::kMaxObjects);
    std::copy_n(list, m_nObjects, m_objects);
    cLogInfo_("Loading [%i] objects in the background.", m_nObjects);
    Start();
}

// This also clears m_bError, so the outcome of a load has to be read before calling it.
void gcBackgroundLoader::ClearObjects()
{
    std::fill(std::begin(m_objects), std::end(m_objects), gcObjectLoad());
    m_nObjects = 0;
    m_bError = false;
}

void gcBackgroundLoader::WaitForFinish()
{
    // Polls instead of blocking so that cUpdateOS keeps being called while the worker is busy.
    while (IsRunning()) {
        cUpdateOS();
        Yield();
    }
    // The base class must be named here, since an unqualified call would recurse into this method.
    cThread::WaitForFinish();
    if (gcMap* const map = gcMap::Get()) {
        map->WaitForBackgroundLoad();
    }
}

void gcBackgroundLoader::ClearResults()
{
    m_pLoadedMap = nullptr; // the current map, which the game deletes (gcGame::DeleteMap)
    const gcMap* const map = gcMap::Get();
    for (gcRegion*& region : m_pLoadedRegions) {
        // A region that has a slot belongs to the map and is left alone. One without a slot, or
        // any region when there is no map, has no other owner and is deleted here.
        if (region != nullptr && (map == nullptr || map->GetRegionSlot(region) < 0)) {
            delete region; // read but never shown
        }
        region = nullptr;
    }
    m_pLoadedStreamedCinematic = nullptr;
    m_pDialog = nullptr;
}
