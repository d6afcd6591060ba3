#pragma once

// gcGame: the game object. One data object ("Game" in "Games", GUID (1, 1)) holding what a
// designer sets for the whole game (maps, loading screens, the frame's dialogs, the 35
// game-wide events, the game's settings and its 31 object groups), and at run time the
// memory pools maps, loading screens and cinematics load into and the request for the next
// map. Exactly one exists at a time (Get): built and destroyed again on every pass of the
// restart loop Run. Main thread only, except that the background loader fills it from its
// file while the main thread waits (gcBackgroundLoader).
//
// Not yet here, for the changes that build what they need: cinematics and movies, the fire managers, the interface (the loop only resets and updates the viewports),
// the interface's and the cinematics' parts of replication, and network play beyond the game
// mode and the network step.

#include "gcKernel/kernel/gcGameRecords.h"
#include "gcKernel/net/gcReplicationGroup.h"
#include "gcKernel/script/gcEvent.h"
#include "gcKernel/settings/gcConfig.h"
#include "gcKernel/settings/gcGameSettings.h"

#include "cFoundation/container/cArray.h"
#include "cFoundation/io/cFileSystem.h"
#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/memory/cStaticMemPool.h"
#include "cFoundation/object/cFactory.h"
#include "cFoundation/object/cHandle.h"
#include "cFoundation/system/cGUID.h"
#include "cFoundation/system/cTimeValue.h"

#include <array>
#include <cstdint>

class cEnum;
class cPropertyDesc;
class gcMap;
class gcReplicationVisitor;
class gcLoadingScreen;
class gcRegion;
class gcUIControl;
class gcUIDialog;

class gcGame : public cReflected<gcGame, cFactory> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcGame", .friendlyName = "Game", .id = 100,
        .dataDirectory = "Games", .fileExtension = "gam", .flags = 1};
    static constexpr unsigned int kVersion = 34; // of the stored block, written and newest read
    // read still: 30 has no game loading screen, 31 no battery event, 32 no console-user
    // events, 33 no network-connection event
    static constexpr unsigned int kOldestVersion = 30;
    static constexpr cGUID kGUID {1, 1};
    static constexpr cGUID kLoadingSystemMessagesGUID {1, 2}; // in the game's loading screen
    static constexpr uint32_t kCameraBinsSize = 164000; // bytes
    static constexpr int kNumCinematicBuffers = 2;
    static constexpr unsigned short kNumConsoleUsers = 4;

    // The object groups, by their index in the group list.
    enum gcGroups : int {
        kTextures, kMaterials, kSounds, kMaterialSets, kMeshes, kFunctions, kVariables, kConstants,
        kDialogs, kSprites, kEnumerations, kStateMachines, kStringTables, kFonts, kExternalVariables,
        kCameraEffects, kTableTemplates, kExternalCinematics, kAnimations, kCustomAnimations, kSurfaces,
        kSurfaceSets, kSkins, kGeomTemplates, kEntityTemplates, kLensFlares, kCustomAttacks,
        kSurfacePropertyTables, kFireControllerTemplates, kFlammableMaterials, kFlameTemplates,
        kNumGroups
    };

    // The game-wide events in the order the object holds them.
    enum gcEvents : int {
        kOnGameStarted, kOnMapStarted, kOnMapEnded, kOnUIFocusedChanged, kOnUIConfirm, kOnUIBack,
        kOnControllerChanged, kOnControllerBatteryLow, kOnPlayerAssigned, kOnGameCanSave, kOnGameSaved,
        kOnGameRestored, kOnProfileReset, kOnConsoleUserChanged, kOnConsoleUI, kOnStreamedCinematicCanPlay,
        kOnStreamedCinematicPlayed, kOnStreamedCinematicStarted, kOnStreamedCinematicEnding,
        kOnStreamedCinematicEnded, kOnStreamedCinematicChained, kOnCinematicStarted, kOnCinematicEnding,
        kOnCinematicEnded, kOnCinematicChained, kOnCinematicVOStarted, kOnCinematicVOEnded,
        kOnInGameLobbyStarted, kOnConnectionError, kOnLobbyNotification, kOnNetworkError,
        kOnNetworkConnectionEstablished, kOnPlayerJoining, kOnPlayerJoined, kOnPlayerLeft,
        kNumEvents
    };

    // What PlayMovie answers; callers wait for kPlaying.
    enum gcPlayMovie : int {
        kMovieFailed = 0,
        kMovieNotPlayed = 1,
        kMoviePlaying = 2,
    };

    // A dialog and one of its controls, stored as the dialog's handle and the control's word.
    using gcControlRef = cHandlePairT<gcUIDialog, cSubHandleT<gcUIControl>>;

    // The game object in the "Game" pool, which the game is the factory of, with its pools
    // and groups. Becomes the game Get() returns.
    explicit gcGame(cBase* owner);
    // Deletes the groups, then the settings, pools and events; Get() answers null again.
    ~gcGame() override;
    // The game copies nothing of another game.
    gcGame& operator=(const gcGame&) { return *this; }

    static gcGame* Get() { return s_pGame; }
    // Deletes the current game, gives the "Game" pool a fresh block of the configuration's
    // "Game Main" size, creates the sound manager and builds the next game in the pool; null
    // (logged) without a game configuration or when the pool or the allocation fails.
    static gcGame* Create();
    // Shuts the sound manager down.
    static void Destroy();
    // Deletes the current game, if any, and frees the "Game" pool's memory.
    static void DeleteGame();
    // The restart loop: builds the game, loads it behind the loader, runs its loop, and
    // again while a restart is requested. False when a pass could not build or load the
    // game object, or found no map that loads.
    static bool Run();
    // Rebuilds the game object from its file, with the platform configuration reloaded;
    // false when it cannot be built or loaded.
    static bool Reload();
    // The pool the game object lives in.
    static cStaticMemPool& GetGamePool();

    // The per-frame checks: "OnConsoleUserChanged" for each console user whose user-changed
    // bit is set (Param1 the user), whose user- and sign-in-changed bits are then cleared.
    // Nothing while the background loader fills the game object. elapsed is not used.
    void Update(cTimeValue elapsed);
    // Runs the event on the script stack with empty parameters (gcEvent::Apply).
    float ApplyEvent(gcEvents event);

    // The file system's error hook while the game loop runs: logged; the sounds pause until
    // the storage reports ready again. A call made while one runs returns at once.
    static void FileSystemError(cFileSystem::cFileStatus status);
    // The network library's hooks: "OnNetworkError" and "OnNetworkConnectionEstablished",
    // when a game exists.
    static void NetworkError();
    static void OnNetworkConnectionEstablished();
    // The network options: "max_connections" sets the maximum number of connections,
    // "net_mode" ("lan", "adhoc", "internet", else LAN) becomes the game mode when "server"
    // or "connect" is given; "connect" also clears the map request, since a client is sent
    // its map, and chooses the main controller as a map started from the command line does.
    void ParseNetworkCommandLine();

    gcEvent& GetEvent(gcEvents event) { return m_events[event]; }
    const gcEvent& GetEvent(gcEvents event) const { return m_events[event]; }
    // The event's name; "???" outside the table.
    static const char* GetEventName(int event);
    cGroup* GetGroup(int index) const { return index >= 0 && index < kNumGroups ? m_pGroups[index] : nullptr; }
    cGroup** GetGroups(int* count) override;
    gcGameSettings& GetSettings() { return m_settings; }

    // The next map: stores the GUIDs and the regions, and the instance id or, for 0, a
    // random odd one; logged.
    void SetNextMapToLoad(const cGUIDT<gcMap>& map, const cGUIDT<gcLoadingScreen>& screen,
                          const cGUIDT<gcRegion>* regions, unsigned int instanceId);
    // The next map with a region set in place of regions, and a random odd instance id.
    void SetNextMapToLoadRegionSetIndex(const cGUIDT<gcMap>& map, const cGUIDT<gcLoadingScreen>& screen,
                                        int regionSetGroup, int regionSet);
    const cGUIDT<gcMap>& GetMapToLoad() const { return m_mapToLoad; }
    const cGUIDT<gcLoadingScreen>& GetLoadingScreenToLoad() const { return m_loadingScreenToLoad; }
    unsigned int GetMapInstanceIdToLoad() const { return m_nMapInstanceIdToLoad; }
    // The regions and the region set the next map starts with; the map's load forgets what
    // it has taken (gcMap::Load).
    static const cGUIDT<gcRegion>& GetInitialRegion(int index) { return s_initialRegionsToLoad[index & 1]; }
    static int GetInitialRegionSetGroup() { return s_nInitialRegionSetGroup; }
    static int GetInitialRegionSetIndex() { return s_nInitialRegionSetIndex; }
    static void ClearInitialRegions() { s_initialRegionsToLoad[0] = s_initialRegionsToLoad[1] = {}; }
    static void ClearInitialRegionSet() { s_nInitialRegionSetGroup = s_nInitialRegionSetIndex = -1; }

    // The designer's lists; each setter of a list empties the value it names when the list no
    // longer holds it.
    const cArray<cGUIDT<gcMap>>* GetMaps() const { return &m_maps; }
    // "Static Effects": the camera effects every viewport shows on top of its own.
    const cArray<cHandle>& GetStaticEffects() const { return m_staticEffects; }
    // "Default Mouse Cursor": the sprite (an eSprite) the mouse shows unless a script sets
    // another.
    const cHandle& GetDefaultMouseCursor() const { return m_defaultMouseCursor; }
    void SetDefaultMouseCursor(const cHandle& sprite) { m_defaultMouseCursor = sprite; }
    void SetMaps(const cArray<cGUIDT<gcMap>>& maps);
    // -1 for an invalid GUID or one the list does not hold.
    int GetMapIndex(const cGUIDT<gcMap>& map) const;
    const cGUIDT<gcMap>& GetInitialMap() const { return m_initialMap; }
    void SetInitialMap(const cGUIDT<gcMap>& map) { m_initialMap = map; }
    const cArray<cGUIDT<gcLoadingScreen>>* GetLoadingScreens() const { return &m_loadingScreens; }
    void SetLoadingScreens(const cArray<cGUIDT<gcLoadingScreen>>& screens);
    int GetLoadingScreenIndex(const cGUIDT<gcLoadingScreen>& screen) const;
    const cGUIDT<gcLoadingScreen>& GetDefaultLoadingScreen() const { return m_defaultLoadingScreen; }
    void SetDefaultLoadingScreen(const cGUIDT<gcLoadingScreen>& screen) { m_defaultLoadingScreen = screen; }
    const cGUIDT<gcLoadingScreen>& GetGameLoadingScreen() const { return m_gameLoadingScreen; }
    void SetGameLoadingScreen(const cGUIDT<gcLoadingScreen>& screen) { m_gameLoadingScreen = screen; }

    // This platform plays no movies: kMovieNotPlayed.
    gcPlayMovie PlayMovie(const char* name, bool, void* cinematic, cHandle, float) const;
    // Marks that the command line names a cinematic for the first map.
    void SetInitialCinematicPending(bool pending);
    bool IsPlayingInitialCinematic() const { return (m_nFlags & kFlag_InitialCinematicPending) != 0; }

    // The pools the loading screen and cinematics share: the full-screen interface lets go of
    // the dialogs in "Loading/Cinematic", the current loading screen is deleted, the loading
    // side enabled and emptied, both cinematic buffers disabled. Returns the
    // "Loading/Cinematic" pool.
    cMemPool* ResetLoadingCinematicPools();
    cDynamicMemPool& GetMapPool() { return m_mapPool; }
    // The "Map Video" and "Map Audio" pools become pool's companions, as they are of the
    // map's pool and of each region's.
    void SetMapCompanions(cMemPool& pool);
    cDynamicMemPool* GetMapVideoPool() { return &m_mapVideoPool; }
    cDynamicMemPool* GetMapAudioPool() { return &m_mapAudioPool; }
    cDynamicMemPool* GetCameraBinsPool() { return &m_cameraBinsPool; }
    cDynamicMemPool* GetDynamicInstancesPool() { return &m_dynamicInstancesPool; }
    cStaticMemPool& GetCinematicPool(int buffer) { return m_cinematicPools[buffer & 1]; }
    cStaticMemPool& GetLoadingPool() { return m_loadingPool; }

    // Deletes the current map, gives the three map pools fresh blocks of the preset's sizes
    // and builds the map in the "Map" pool with that GUID; null (logged) when a pool or the
    // allocation fails.
    gcMap* CreateMap(const cGUIDT<gcMap>& map, gcConfig::gcMapRegionPreset preset);
    // The current map when it has this GUID; else a new one with the preset its file names,
    // read from its file (on the loader thread). Null for an invalid GUID or a map that does
    // not load, which is deleted again.
    gcMap* LoadMap(const cGUIDT<gcMap>& map, bool flag);
    // Deletes the current map, if any.
    static void DeleteMap();
    // A new loading screen with that GUID in the emptied "Loading/Cinematic" pool, owned by
    // the game, or by nothing when it is the game's own (the game's GUID); null (logged)
    // when the pool has no room.
    gcLoadingScreen* CreateLoadingScreen(const cGUIDT<gcLoadingScreen>& screen);
    // The current loading screen when it has this GUID; else a new one read from its file (on
    // the loader thread for a map's screen). Null for an invalid GUID or a screen that does
    // not load, which is deleted again.
    gcLoadingScreen* LoadLoadingScreen(const cGUIDT<gcLoadingScreen>& screen);

    // The editor's six groups, "General" (after the name's), "Events", "Network Events",
    // "Cinematic", "Configuration" and "Loading Screens". The block after the factory's: the
    // groups, the lists, the handles, the settings, the events in their stored order, the
    // static effects; versions 30 to 34, fields a version does not store keep their values.
    // The visit after the factory's: each event, each handle's object, the settings.
    static const cFields& Fields();
    // After the block's fields: the settings' own reset.
    bool OnRead(unsigned int version);
    // With deep, the base reset first; then the settings' own.
    void Reset(cMemPool* pool, bool deep) override;

    // The script entry of a system message: the game's "System Messages" entry of that value;
    // while the loader fills the game, the entry of the enumeration with GUID (1, 2) that the
    // loading screen's factory holds. An empty pair when neither resolves.
    gcEnumEntryRef GetSystemMessage(int message) const;
    // The enumeration of those entries: the game's, or the loading screen's while the loader
    // fills the game; the empty handle when neither resolves.
    cHandleT<gcEnumeration> GetSystemMessages() const;
    // The handles of the enumerations the game names.
    void SetSystemMessages(const cHandleT<gcEnumeration>& messages) { m_systemMessages = messages; }

    // The game's run-time state through visitor: in save games the update-time scale, then
    // the values of the game's variables and of its external variables.
    void Replicate(gcReplicationVisitor* visitor);
    // A save game's capture (visitor writes) or restore (visitor reads) of the game, the
    // interfaces' spawned dialogs, the map, the player slots and the interfaces' open dialogs,
    // with no script event running; nothing on a network client.
    void MemCardReplicate(gcReplicationVisitor& visitor);
    // The game's change records start again for connection.
    void ResetNetConnection(int connection);

    // "OnMapEnded" on the script stack with empty parameters; then no save game stays
    // requested.
    void OnMapEnded()
    {
        ApplyEvent(kOnMapEnded);
        m_settings.OnMapEnded();
    }
    // Deletes the current loading screen with the pools it lives in.
    void DeleteLoadingScreen() { ResetLoadingCinematicPools(); }

    // "Groups": the group names with their indices, in the editor's order.
    static const cEnum* GetGroupsEnum();

private:
    static constexpr uint32_t kFlag_InitialCinematicPending = 0x1;

    // The stored groups, read behind a reset of the loading and cinematic pools unless the
    // loader is filling this game; a group that does not read is left as it came.
    void WriteGroupList(cWriteBlock& block) const;
    bool ReadGroupList(cReadBlock& block);

    // The game loop of one pass (gcGameLoop.cpp) and its first step. False when it ended
    // for want of a map that loads: the initial map did not, or another did not and there was
    // no initial map to go back to.
    bool Loop();
    // The screen's word that map did not load, for a few seconds: the default loading screen
    // with the message in its main dialog's first text control that has a buffer of its own.
    // Nothing shows without such a screen or control, or once the process is quitting.
    void ShowLoadFailure(const cGUIDT<gcMap>& map);
    void RequestFirstMap();
    static void ChooseMainController();
    // The running game's system messages, the source gcStateMessages looks them up through.
    static cHandleT<gcEnumeration> CurrentSystemMessages();
    void CreateGroups();
    void CreatePools();

    // The editor's records and their accessors; an edit of a list empties the value it no
    // longer holds.
    template <gcEvents E>
    static cPropertyDesc EventRecord(const char* description);
    template <gcEvents E>
    cBase* GetEventObject() const { return const_cast<gcEvent*>(&m_events[E]); }
    int BuildInitialMapChoices(char** names) const;
    int BuildDefaultLoadingScreenChoices(char** names) const;
    // Only the game's own screen (the game's GUID).
    int BuildGameLoadingScreenChoices(char** names) const;
    void DropUnlistedInitialMap();
    void DropUnlistedDefaultLoadingScreen();

    std::array<gcEvent, kNumEvents> m_events; // each owned by the game, with its name
    cHandle m_systemMessages; // gcEnumeration
    cHandle m_connectionErrors; // gcEnumeration
    gcControlRef m_voControl;
    gcControlRef m_streamedVoControl;
    cHandle m_fileIOErrorDialog; // gcUIDialog
    cHandle m_regionLoadDialog;
    cHandle m_gameRestoreDialog;
    cHandle m_cinematicSkipDialog;
    cHandle m_defaultMouseCursor; // eSprite
    cArray<cHandle> m_staticEffects; // eCameraEffect
    // The change records of Replicate: the update-time scale, the variables, the external
    // variables.
    gcReplicationGroup m_replicationRecords[3];
    cArray<cGUIDT<gcLoadingScreen>> m_loadingScreens;
    cGUIDT<gcLoadingScreen> m_gameLoadingScreen;
    cGUIDT<gcLoadingScreen> m_defaultLoadingScreen;
    uint32_t m_nFlags = 0;
    cGroup* m_pGroups[kNumGroups] = {};
    cArray<cGUIDT<gcMap>> m_maps;
    cGUIDT<gcMap> m_initialMap;

    cStaticMemPool m_gameVideoPool;
    cStaticMemPool m_gameAudioPool;
    cStaticMemPool m_loadingPool;
    cStaticMemPool m_loadingVideoPool;
    cStaticMemPool m_loadingAudioPool;
    cStaticMemPool m_cinematicPools[kNumCinematicBuffers];
    cStaticMemPool m_cinematicVideoPools[kNumCinematicBuffers];
    cStaticMemPool m_cinematicAudioPools[kNumCinematicBuffers];
    cDynamicMemPool m_mapPool;
    cDynamicMemPool m_cameraBinsPool;
    cDynamicMemPool m_mapAudioPool;
    cDynamicMemPool m_mapVideoPool;
    cDynamicMemPool m_dynamicInstancesPool;

    unsigned int m_nMapInstanceIdToLoad = 0;
    cGUIDT<gcMap> m_mapToLoad;
    cGUIDT<gcLoadingScreen> m_loadingScreenToLoad;
    gcGameSettings m_settings {this};

    static gcGame* s_pGame;
    static cGUIDT<gcRegion> s_initialRegionsToLoad[2];
    static int s_nInitialRegionSetGroup;
    static int s_nInitialRegionSetIndex;
};

// A console user's state by kind: 1.0 or 0.0 for the flag kinds (0 signed in, 1 guest, 2
// online, 3 sign-in changed, 4 settings changed, 5 user changed, 7 to 14 the multiplayer,
// communications, communications-with-friends, profile, profile-of-friends, purchase,
// presence and presence-of-friends privileges); kind 6 the current user id, whatever the
// user. 0.0 for any other kind, and for a flag of a user outside 0 to 15.
float gcGetUserState(int kind, int user);

extern template class cReflected<gcGame, cFactory>;
