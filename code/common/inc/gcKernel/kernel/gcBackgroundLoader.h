#pragma once

// gcBackgroundLoader: the one worker thread that reads game data while the main thread keeps
// running frames, one job at a time: the game object, a loading screen, a map, up to two
// regions, a streamed cinematic or a list of dynamically loaded objects. The main thread
// resets the job, sets its fields and starts the thread; it reads the results, the error
// flag and the frame counter only once IsRunning has turned false (the running flag is an
// atomic the thread clears after the job, so the job's writes are seen by the reader that
// sees the flag clear). No other lock guards the fields. While a job fills an object, the
// main thread touches none of it: the loading loop leaves the game's per-frame checks out
// while the game object loads (gcGame::Update).
//
// While a region job runs, the allocators of the map's pool and of the region slot's pool are
// thread-safe: the main thread keeps allocating in the map's pool.
//
// Built so far: the thread, the job fields, Reset, the game-object, loading-screen, map,
// region and object jobs. Left for later changes: streamed cinematics.

#include "gcKernel/kernel/gcGameRecords.h"
#include "gcKernel/kernel/gcObjectLoad.h"

#include "cFoundation/system/cGUID.h"
#include "cFoundation/system/cThread.h"

#include <cstdint>

class gcLoadingScreen;
class gcMap;
class gcRegion;
class gcStreamedCinematic;
class gcUIDialog;

class gcBackgroundLoader : public cThread {
public:
    static constexpr unsigned int kStackSize = 112640; // bytes, raised by cThread to its minimum
    static constexpr int kNumRegions = 2;
    // Frames a polled region or object job is logged against (a streamed cinematic has 30).
    static constexpr int kLoadFrameBudget = 210;

    // The one loader, made on first use; it lives until the process ends.
    static gcBackgroundLoader& Get();

    ~gcBackgroundLoader() override;

    // Clears every job field and result. Main thread, while the thread is idle.
    void Reset();
    // Loads the game object (gcGame::Get()) behind its loading screen (the one with the
    // game's GUID, read on this thread first), running the loading frame loop until the
    // thread is idle; then resets the game's loading and cinematic pools. The error flag
    // tells whether the load failed (also without a game object).
    void LoadGame();
    // Loads map in the same way behind the screen ChooseLoadingScreen picks, which the
    // thread reads first; the caller takes GetLoadedMap() and clears it.
    void LoadMap(const cGUIDT<gcMap>& map, const cGUIDT<gcLoadingScreen>& screen);
    // Starts the region job for region into the map's slot; the caller polls IsRunning and
    // takes GetLoadedRegion(0). The second form loads up to two regions, each into its slot
    // (an empty GUID or a negative slot loads nothing for that entry).
    void StartRegionLoad(const cGUIDT<gcRegion>& region, int slot);
    void StartRegionLoad(const cGUIDT<gcRegion> (&regions)[kNumRegions], const int32_t (&slots)[kNumRegions]);
    // Resets, copies the first count (at most gcObjectLoad::kMaxObjects) entries of list and
    // starts the thread on them; the poller reads the objects from GetObjects once it is idle.
    void StartObjectLoad(int count, const gcObjectLoad* list);

    // Waits, pumping the operating system and yielding, until the thread is idle; then the
    // current map finishes its own streamed loads (gcMap::WaitForBackgroundLoad).
    void WaitForFinish() override;

    // True while the current job is the game object's: the main thread leaves the object
    // alone until the thread is idle.
    bool IsLoadingGame() const { return m_bLoadGame; }
    // The map of the current or last map job; empty for another job.
    const cGUIDT<gcMap>& GetMapJob() const { return m_map; }
    // The job's results; read only while the thread is idle.
    bool HasError() const { return m_bError; }
    void ClearError() { m_bError = false; }
    gcMap* GetLoadedMap() const { return m_pLoadedMap; }
    void ClearLoadedMap() { m_pLoadedMap = nullptr; }
    // The region of entry index of the region job, null when it did not load.
    gcRegion* GetLoadedRegion(int index) const { return m_pLoadedRegions[index & 1]; }
    void ClearLoadedRegions() { m_pLoadedRegions[0] = m_pLoadedRegions[1] = nullptr; }
    // A region request came while another region load was pending.
    bool IsCancelled() const { return m_bCancel; }
    void SetCancel() { m_bCancel = true; }
    // The job's "loaded in" line was logged already.
    bool IsLogged() const { return m_bLogged; }
    // Clears every result; a map left untaken stays the game's current map, a region read
    // but never put in a slot is destroyed. Main thread, while the thread is idle.
    void ClearResults();
    // The frames a poller counted while the job ran; a poller's own phases while the thread
    // is idle set it too.
    uint32_t GetFrameCounter() const { return m_nFrameCounter; }
    void CountFrame() { ++m_nFrameCounter; }
    void SetFrameCounter(uint32_t frames) { m_nFrameCounter = frames; }
    void ResetFrameCounter() { m_nFrameCounter = 0; }
    // The object job's list, its objects filled in; read only while the thread is idle.
    int GetNumObjects() const { return m_nObjects; }
    const gcObjectLoad* GetObjects() const { return m_objects; }
    // Empties the object list and clears the error flag.
    void ClearObjects();

protected:
    // The first job whose field is set; no job at all is an error.
    void Run() override;

private:
    gcBackgroundLoader();

    // Starts the thread on the job set, opens the main dialog of the current loading screen
    // (withScreen) on the full-screen interface, runs the loading loop until the thread is
    // idle and no dialog there pauses the game, and resets the game's loading and cinematic
    // pools, which takes the dialog off again.
    void RunLoadingLoop(bool withScreen);
    // The screen a map loads behind: none while the game's initial cinematic is pending;
    // else the given one, the game's "Loading Screens" entry at the map's index when that
    // list matches "Maps" entry for entry, or the game's default.
    static cGUIDT<gcLoadingScreen> ChooseLoadingScreen(const cGUIDT<gcMap>& map,
                                                       const cGUIDT<gcLoadingScreen>& screen);
    // The region job, on the thread: each entry's region found in the map or made in its slot
    // and read; a region that does not read is destroyed and sets the error flag.
    void LoadRegions();
    gcRegion* LoadRegion(gcMap& map, const cGUIDT<gcRegion>& guid, int slot);

    uint32_t m_nFrameCounter = 0; // frames the main thread polled while the job ran
    bool m_bLogged = false; // a streamed cinematic's "loaded in" line was logged
    bool m_bLoadGame = false; // the job: the game object
    cGUIDT<gcMap> m_map; // the job: this map
    cGUIDT<gcLoadingScreen> m_loadingScreen; // the job: this loading screen
    cGUIDT<gcRegion> m_regions[kNumRegions]; // the job: these regions
    cGUIDT<gcStreamedCinematicRecord> m_streamedCinematic; // the job: this cinematic
    gcObjectLoad m_objects[gcObjectLoad::kMaxObjects]; // the job: these objects, into the map
    gcMap* m_pLoadedMap = nullptr; // not owned: the map's pool holds it
    gcRegion* m_pLoadedRegions[kNumRegions] = {};
    gcStreamedCinematic* m_pLoadedStreamedCinematic = nullptr;
    gcUIDialog* m_pDialog = nullptr; // the loading screen's dialog, opened for the job
    int32_t m_nObjects = 0; // used entries of m_objects
    int32_t m_nRegionSlots[kNumRegions] = {-1, -1};
    bool m_bError = false; // written by the thread: the job failed
    bool m_bCancel = false; // a region request came while another region load was pending
};
