#pragma once

// gcGameSettings: the game's persistent state, held and stored by the game object: how many
// profiles, save slots and capture buffers there are, the designer's option and save-game
// variable sets, strings and tables, the two values listed with every profile, and the title
// and description save games carry; at run time the in-memory profiles (gcProfile) with the
// current one, the listing of the profiles in the save storage, the save-game slots of the
// current profile and the capture buffers save games are taken into and restored from. It
// creates, loads, saves, lists and deletes profiles and save files, captures and restores
// the running game, keeps the storage's lock marker and tells the subscribed interface lists
// of its profile and save-game rows. Its sources: gcGameSettings.cpp (the object, the
// listing, the storage checks), gcGameSettingsProfiles.cpp (a profile's contents and file),
// gcGameSettingsSaveGames.cpp (capture, restore and save files). Main thread only.

#include "gcKernel/script/data/gcFloatSet.h"
#include "gcKernel/script/data/gcStringSet.h"
#include "gcKernel/script/data/gcStringTable.h"
#include "gcKernel/script/data/gcTableTemplate.h"
#include "gcKernel/script/gcEnumeration.h"
#include "gcKernel/settings/gcProfile.h"

#include "eRuntime/system/eMemCard.h"

#include "cFoundation/object/cReflected.h"
#include "cFoundation/system/cGUID.h"
#include "cFoundation/system/cTimeValue.h"

#include <cstdint>

class cListSubscriber;
class gcGame;
class gcLoadingScreen;
class gcMap;
class gcRegion;
class gcStringValue;

// The short record of a listed profile; also the first kStoredSize bytes of a profile
// file's data, stored field by field.
struct gcProfileHeader {
    static constexpr int kStoredSize = 24; // bytes
    static constexpr int kNameSize = 9; // with the terminating zero

    uint8_t corrupt = 0; // 1: the profile or one of its save games failed its check
    char name[kNameSize] = {}; // the profile's short name, zero-terminated
    float values[2] = {}; // of the two profile list values
    int32_t timePlayed = 0; // ticks

    // kStoredSize bytes: the flag, the name, 2 bytes of padding, the values, the time.
    void Store(uint8_t* out) const;
    void Load(const uint8_t* in);
};

// The record at the start of every capture and save file, which the slot listing keeps for
// each save file of the current profile; kStoredSize bytes, stored field by field.
struct gcSaveGameHeader {
    static constexpr int kStoredSize = 56; // bytes
    static constexpr int kNumRegions = 2; // one per region slot of the map

    uint8_t corrupt = 0; // 1 in the listing: the file failed its check; 0 in a capture
    cGUIDT<gcMap> map; // the map that was running
    int32_t timePlayed = 0; // ticks, of player slot 0
    cGUIDT<gcLoadingScreen> loadingScreen;
    cGUIDT<gcRegion> loadedRegions[kNumRegions];
    cGUIDT<gcRegion> loadingRegions[kNumRegions];

    // kStoredSize bytes: the flag, 3 bytes of padding, the map, the time, the loading
    // screen, the loaded and the loading regions; GUIDs as two words, word0 first.
    void Store(uint8_t* out) const;
    void Load(const uint8_t* in);
};

// State an object keeps as its own: a copy of the object starts from T's default, and an
// assignment leaves it as it is (the links of a ring, say).
template <class T>
struct gcOwnState {
    T value {};
    gcOwnState() = default;
    gcOwnState(const gcOwnState&) {}
    gcOwnState& operator=(const gcOwnState&) { return *this; }
};

class gcGameSettings : public cReflected<gcGameSettings, cBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcGameSettings", .friendlyName = "Game Settings", .id = 435};
    static constexpr unsigned int kVersion = 8; // written, and the newest read
    // read still: 4 has no save-game sets, 5 no title, 6 no tables, 7 one capture buffer
    static constexpr unsigned int kOldestVersion = 4;
    static constexpr int kNumProfileListValues = 2;
    static constexpr int kMaxCount = 4; // profiles, save slots, capture buffers
    static constexpr int kMaxSets = gcProfileValues::kMaxSets; // of each list

    static constexpr int kNumProfileHeaders = 3; // header entries after Reset
    static constexpr int kMaxProfileName = 8; // characters of a profile's short name
    static constexpr const char* kLockName = "Lock"; // the storage's marker: folder and file
    // A profile's save file of a slot counted from 1; the storage adds its own ".sav".
    static constexpr const char* kSaveFileFormat = "%s%i.sav";
    static constexpr const char* kDefaultTitle = "QV: Emberlake"; // for the storage, without a game title
    // The largest "Profile Buffer Size" and capture-buffer sizes the configuration's ranges
    // allow; larger configured sizes are held to them.
    static constexpr int kMaxProfileBufferSize = 65536; // bytes
    static constexpr int kMaxCaptureBufferSize = 294912; // bytes

    // The two rings of interface lists the settings tell of their rows.
    enum gcSubscription : int {
        kSaveGameSubscription = 0,
        kProfileSubscription = 1,
        kNumSubscriptions = 2,
    };

    // The save-game requests and states.
    enum gcFlags : uint32_t {
        kFlag_CapturePending = 0x1,
        kFlag_RestorePending = 0x2,
        kFlag_RestoreAtStart = 0x4, // a restore waits for the map it needs to start
        kFlag_Restoring = 0x8,
    };

    explicit gcGameSettings(cBase* owner);
    // Lets go of the subscribers still in its rings.
    ~gcGameSettings() override;

    // The settings of the current game object, null when there is none; the game object
    // names its own through SetCurrent and forgets them when it goes.
    static gcGameSettings* Get() { return s_pCurrent; }
    static void SetCurrent(gcGameSettings* settings) { s_pCurrent = settings; }

    // A short name a profile's folder may take: 1 to kMaxProfileName of A-Z, a-z, 0-9, '_'.
    // Every name the settings hand the save storage as a profile's folder passes it first.
    static bool IsProfileName(const char* name);

    // Each capture buffer takes the configured size (bytes it gains are zero), the flags
    // follow the buffers, the header entries become kNumProfileHeaders, the variable sets
    // reset, and each profile, made when its entry is empty, gets its default options and
    // the name, title and description "Profile%i" (from 1); the storage may hold as many
    // profile folders as there are profiles.
    void Reset(cMemPool* pool, bool deep) override;
    // The text the editor shows: "Edit...". out holds at least 8 characters.
    void GetText(char* out) const;

    // The in-memory profiles.
    int32_t GetNumProfiles() const { return m_profiles.GetSize(); }
    // Null outside the profiles, or for an entry not made yet.
    gcProfile* GetProfile(int index) const;
    // -1 for a profile that is not one of them.
    int GetProfileIndex(const gcProfile* profile) const;
    // The profile at the current index; null when the index is outside or the entry empty.
    gcProfile* GetCurProfile() const { return GetProfile(m_nCurProfile); }
    int GetCurProfileIndex() const { return m_nCurProfile; }
    // Takes index when it lies inside the profiles; otherwise nothing changes.
    void SetCurProfile(int index);

    // Profile listing. Rebuilds the listing from the save storage: one header for each
    // profile folder, up to the header entries, the lock marker's folder and entries of
    // names a profile cannot take left out; the profile ring told of each added, removed
    // or cleared row.
    void ProfileList();
    int ProfileGetCount() const { return m_nListedProfiles; }
    int ProfileGetMax() const { return m_profileHeaders.GetSize(); }
    int ProfileGetLastModified() const { return m_nLastModifiedProfile; }
    // Null outside the header entries.
    const gcProfileHeader* ProfileGetHeader(int index) const;
    // The row identifier of a header entry, index + 1; null outside the entries.
    static void* ProfileGetId(int index, int max);
    void* ProfileGetId(int index) const { return ProfileGetId(index, ProfileGetMax()); }
    // The listed profile's short name compared without case over its first
    // kMaxProfileName characters; -1 when none or name is null. The value's text is taken
    // narrowed to its first kMaxProfileName characters.
    int ProfileFind(const char* name) const;
    int ProfileFind(const gcStringValue* name) const;
    bool ProfileExists(const gcStringValue* name) const { return ProfileFind(name) >= 0; }
    bool ProfileIsCorrupt(int index) const;
    bool ProfileIsCorrupt(const gcStringValue* name) const { return ProfileIsCorrupt(ProfileFind(name)); }
    // Value which (0 or 1) of the listed profile's header; 0 for another which or no profile.
    float ProfileHeaderValue(int index, int which) const;
    float ProfileHeaderValue(const gcStringValue* name, int which) const
    {
        return ProfileHeaderValue(ProfileFind(name), which);
    }
    // Zero for no such profile.
    cTimeValue ProfileHeaderTimePlayed(int index) const;
    cTimeValue ProfileHeaderTimePlayed(const gcStringValue* name) const
    {
        return ProfileHeaderTimePlayed(ProfileFind(name));
    }
    // Bytes the save storage still lacks for the whole profile of that name, its file and
    // a save file per slot, over what of them exists; 0 when it fits (or there is no
    // storage). With a value: 0 when any listed profile that is not corrupt fits; else the
    // value's name, and for no value the size of a whole profile.
    int ProfileCheckFreeSpace(const char* name) const;
    int ProfileCheckFreeSpace(const gcStringValue* name) const;
    // Deletes the listed profile's own files, its profile file and its save of each slot,
    // and then its folder once empty; anything else in the folder stays. Without force an
    // existing profile stays, the status "File already Exists". A header whose name is not a
    // profile's is refused with a log line.
    void ProfileDelete(int index, bool force);
    // Test aids for the failure screens, for a header entry: its corrupt flag set, or the
    // storage's status "Busy", "Card Corrupted" or "Fatal Error"; logged.
    void ProfileSpoofDataCorrupt(int index);
    void ProfileSpoofNANDBusy(int index);
    void ProfileSpoofNANDCorrupt(int index);
    void ProfileSpoofNANDNoAccess(int index);

    // Profile contents. The volumes, the rumble of the profile's controller and slot 0's
    // time played back to their defaults, the profile's values rebuilt from the sets, the
    // options CRC 0; with notify, then OnProfileReset.
    void ProfileResetOptions(gcProfile* profile, bool notify);
    // A profile's options or save-game values were reset: for the current profile the
    // running map forgets its captured region states, then the game's "OnProfileReset" runs
    // with value.
    void OnProfileReset(gcProfile* profile, float value);
    // Writes the profile file: the header (the short name, the two profile list values, slot
    // 0's time played) and the options. isNew: the profile first takes its new name and its
    // default options. With checkSpace, nothing is written when the whole profile does not
    // fit. On success the missing save files are written empty (all of them for a new
    // profile) and the options CRC is stored. The storage's status tells the outcome; a name
    // that cannot name a profile, or options larger than the profile file, are refused with
    // "Save Error" (logged) and nothing is written.
    void ProfileSave(gcProfile* profile, bool checkSpace, bool overwrite, bool isNew);
    // Reads the profile file, with headerIndex >= 0 from that listed profile, whose short
    // name the profile takes first. On success the options are reset, then read, slot 0's
    // time played comes from the header and the options CRC is stored. A file that does not
    // load, or options that do not read (logged), leave the options and the volumes as they
    // were; the storage's status tells the outcome.
    void ProfileLoad(gcProfile* profile, int headerIndex);

    // Storage checks. The lock marker: SaveLockFile writes it; CheckLockFile sets the status
    // to success when it exists and to "No Save-File" when not.
    static void SaveLockFile();
    static void CheckLockFile();
    // Formats the save storage: every profile goes.
    static void SaveGameFormat();
    // Checks that the storage can hold a profile with the largest save games (status "Not
    // Enough Space" when not); returns the storage's NAND status.
    int NandCheck() const;

    // Save games. Requests: a capture into buffer, only with a running map, a valid buffer
    // and a current profile; a restore from buffer, only for a valid buffer that holds a
    // capture and with a current profile. Anything else is not recorded.
    void SaveGameCapture(int buffer);
    void SaveGameRestore(int buffer);
    // Carry out the pending request at the map update's fixed point; a request whose buffer,
    // profile or running map is missing stays pending. The capture runs "OnGameCanSave"
    // (0.0 drops it) and fills the buffer only when it fits, then runs "OnGameSaved". The
    // restore reads the buffer back; a capture that does not read, or names no map, is not
    // restored (logged); one of another map ends the running map and loads that one, and
    // is restored again when it starts; else "OnGameRestored" runs.
    void SaveGameCapture();
    void SaveGameRestore();
    // The pending capture, else the pending restore.
    void HandleSaveGame();
    // The buffer holds a capture or a loaded file; false outside the buffers.
    bool IsSaveGameAvailable(int buffer) const;
    bool IsSaveGameRestoreAtStart() const { return (m_nFlags & kFlag_RestoreAtStart) != 0; }
    bool IsSaveGameRestoring() const { return (m_nFlags & kFlag_Restoring) != 0; }
    uint32_t GetFlags() const { return m_nFlags; }
    int GetPendingBuffer() const { return m_nPendingBuffer; }
    // Saves the buffer as the current profile's file of slot: with overwrite, an existing
    // file is replaced (never before the new one is whole). On success the slot's listing
    // entry and then the profile file are written too. The storage's status tells the outcome.
    void SaveGameSaveFile(int slot, int buffer, bool overwrite);
    // Loads the current profile's file of slot into the buffer, which then holds a capture;
    // a file of another length, or whose header and values do not read (logged), fail with
    // "Corrupted Save-File" and leave the buffer as it was.
    void SaveGameLoadFile(int slot, int buffer);
    // Deletes the current profile's file of slot (without force an existing file stays,
    // "File already Exists"); the slots are listed again on success.
    void SaveGameDeleteFile(int slot, bool force);
    // Rebuilds the slot listing of the current profile.
    void SaveGameListGames();
    // The slots that are corrupt or name a map of the game.
    int SaveGameGetCount() const;
    // Null outside the slots.
    const gcSaveGameHeader* SaveGameGetHeader(int slot) const;
    // The row identifier of a slot, slot + 1; null outside the slots.
    void* SaveGameGetId(int slot) const { return ProfileGetId(slot, GetNumSaveGames()); }
    int SaveGameGetLastModified() const { return m_nLastModifiedSave; }
    // Bytes of a whole profile in the storage.
    int SaveGameGetSize() const;
    // Clears captured region states of the running map: all for a negative group, else
    // those of the region set (group, set) when set is not negative.
    void SaveGameClear(int regionSetGroup, int regionSet);
    // A map ended: no capture or restore stays pending.
    void OnMapEnded();

    // Joins subscriber to the ring of kind and tells it the current rows; a subscriber
    // already in a ring stays where it is.
    void Subscribe(gcSubscription kind, cListSubscriber* subscriber);
    // Takes subscriber out of the ring of kind; nothing for one that is not in it.
    void Unsubscribe(gcSubscription kind, cListSubscriber* subscriber);
    cListSubscriber* GetSubscribers(gcSubscription kind) const { return m_rings.value.heads[kind]; }

    int32_t GetNumSaveGames() const { return m_saveGames.GetSize(); }
    int32_t GetNumSaveBuffers() const { return m_captureBuffers.GetSize(); }
    // Bytes of each capture buffer: the length of buffer 0, 0 without buffers.
    int GetSaveBufferSize() const { return GetNumSaveBuffers() > 0 ? m_captureBuffers[0].GetSize() : 0; }
    const cArray<uint8_t>* GetSaveBuffer(int buffer) const;
    // The three counts as the editor sets them, each held to 0 to kMaxCount; new entries
    // stay empty until the next Reset.
    void SetCounts(int32_t profiles, int32_t saveGames, int32_t saveBuffers);
    // "Profile Buffer Size" of the current configuration, held to 0 to kMaxProfileBufferSize.
    static int GetProfileBufferSize();

    cBaseArrayT<gcFloatSet>& GetOptionVariables() { return m_optionVariables; }
    const cBaseArrayT<gcFloatSet>& GetOptionVariables() const { return m_optionVariables; }
    cBaseArrayT<gcStringSet>& GetOptionStrings() { return m_optionStrings; }
    const cBaseArrayT<gcStringSet>& GetOptionStrings() const { return m_optionStrings; }
    cArray<cHandleT<gcTableTemplate>>& GetOptionTables() { return m_optionTables; }
    const cArray<cHandleT<gcTableTemplate>>& GetOptionTables() const { return m_optionTables; }
    cBaseArrayT<gcFloatSet>& GetSaveGameVariables() { return m_saveGameVariables; }
    const cBaseArrayT<gcFloatSet>& GetSaveGameVariables() const { return m_saveGameVariables; }
    cBaseArrayT<gcStringSet>& GetSaveGameStrings() { return m_saveGameStrings; }
    const cBaseArrayT<gcStringSet>& GetSaveGameStrings() const { return m_saveGameStrings; }
    cArray<cHandleT<gcTableTemplate>>& GetSaveGameTables() { return m_saveGameTables; }
    const cArray<cHandleT<gcTableTemplate>>& GetSaveGameTables() const { return m_saveGameTables; }
    const gcEnumEntryRef& GetProfileListValue(int which) const { return m_profileListValues[which & 1]; }
    void SetProfileListValue(int which, const gcEnumEntryRef& entry) { m_profileListValues[which & 1] = entry; }
    const gcStringRef& GetGameTitle() const { return m_gameTitle; }
    void SetGameTitle(const gcStringRef& title) { m_gameTitle = title; }
    const gcStringRef& GetGameDescription() const { return m_gameDescription; }
    void SetGameDescription(const gcStringRef& description) { m_gameDescription = description; }

    // Counts outside 0 to kMaxCount, lists longer than kMaxSets, or a profile-list count
    // other than kNumProfileListValues fail the read; then the profiles, slots and buffers
    // take the counts read.
    bool OnRead(unsigned int version);

    // The visit: the base's, then the option sets and tables, the save-game sets and tables,
    // and the string tables of the title and the description; not the profile list values
    // nor the profiles.
    static const cFields& Fields();

private:
    // The profile list values, stored but not visited.
    void WriteProfileListValues(cWriteBlock& block) const;
    bool ReadProfileListValues(cReadBlock& block);
    // The counts and their arrays: profiles (entries empty until Reset), slots (empty
    // headers) and capture buffers (empty until Reset) with their available flags (0).
    void SetNumProfiles(int count);
    void SetNumSaveGames(int count);
    void SetNumSaveBuffers(int count);
    // With no profile left, no save slot stays.
    void OnNumProfilesChanged();
    bool HasProfiles() const { return GetNumProfiles() > 0; }
    // The editor's record of a list of owned variable sets M.
    template <auto M>
    static cPropertyDesc OwnedSets(const char* name, const char* description);
    // The counts and lists read lie in their ranges; else logged and false.
    bool AreCountsRead() const;

    static constexpr int kStorageTitleSize = 64; // characters of the title the storage records

    // The texts the storage records with a save of profile: the game title (kDefaultTitle
    // when its table does not resolve) and the profile's title.
    void GetStorageTexts(const gcProfile& profile, char (&outTitle)[kStorageTitleSize],
        char (&outText)[gcProfile::kTextSize]) const;
    // The map while it runs; else null.
    static gcMap* GetRunningMap();
    // The name is one a profile's folder may take; else logged with what was refused and false.
    static bool CheckProfileName(const char* name, const char* refused);
    // The current profile when its name may name its folder; else null, and for a name
    // refused (logged) the storage's status refusal.
    gcProfile* GetStorableCurProfile(const char* refused, eMemCard::eStatus refusal) const;
    // The name of a value as ProfileFind takes it; false for no value.
    static bool NameOf(const gcStringValue* value, char (&out)[gcProfileHeader::kNameSize]);
    // Reads folder's profile file and saves; false when it is no profile (not found, or
    // failing other than by its content).
    bool CheckProfile(const char* folder, gcProfileHeader* outHeader) const;
    void ClearListing();
    bool IsInRing(gcSubscription kind, const cListSubscriber* subscriber) const;
    bool IsBuffer(int buffer) const { return buffer >= 0 && buffer < GetNumSaveBuffers(); }
    bool IsSlot(int slot) const { return slot >= 0 && slot < GetNumSaveGames(); }

    // Notifications.
    // A profile's options were loaded: for the current profile, the running map forgets its
    // captured region states.
    void OnProfileLoaded(gcProfile* profile);
    // A profile file was saved: its missing save files (all of them when new) written empty.
    void OnProfileSaved(gcProfile* profile, bool isNew);

    // Capture and restore (gcGameSettingsSaveGames.cpp).
    void TakeCapture(gcGame& game, const gcMap& map, const gcProfile& profile, int buffer);
    void RestoreCapture(gcGame& game, gcMap& map, gcProfile& profile, int buffer);
    static void LoadCapturedRegionsAndObjects(gcMap& map, const gcSaveGameHeader& header);
    // The capture holds a header, and the save-game values and tables would read from it;
    // nothing is taken. False, logged, when not.
    bool CheckCapture(const uint8_t* data, int size) const;

    // Stored.
    int32_t m_nNumProfiles = 0;
    int32_t m_nNumSaveGames = 0;
    int32_t m_nNumSaveBuffers = 1;
    cBaseArrayT<gcFloatSet> m_optionVariables {this};
    cBaseArrayT<gcStringSet> m_optionStrings {this};
    cArray<cHandleT<gcTableTemplate>> m_optionTables;
    cBaseArrayT<gcFloatSet> m_saveGameVariables {this};
    cBaseArrayT<gcStringSet> m_saveGameStrings {this};
    cArray<cHandleT<gcTableTemplate>> m_saveGameTables;
    cArray<gcEnumEntryRef> m_profileListValues;
    gcStringRef m_gameTitle;
    gcStringRef m_gameDescription;

    // Run-time state: not stored.
    uint32_t m_nFlags = 0; // gcFlags
    int32_t m_nCurProfile = 0; // into the profiles
    int32_t m_nListedProfiles = 0;
    int32_t m_nLastModifiedProfile = -1;
    cArray<gcProfileHeader> m_profileHeaders;
    cBaseArrayT<gcProfile> m_profiles {this};
    cArray<gcSaveGameHeader> m_saveGames; // the slot listing
    int32_t m_nLastModifiedSave = -1;
    cArray<uint8_t> m_bufferAvailable; // per capture buffer: 1 once it holds a capture
    cArray<cArray<uint8_t>> m_captureBuffers;
    int32_t m_nPendingBuffer = -1; // of the pending capture or restore
    // A save file as SaveGameLoadFile reads it, checked before it becomes a buffer's; kept
    // between loads, so that a load allocates nothing. A copy of the settings has its own.
    gcOwnState<cArray<uint8_t>> m_loadScratch;
    // The ring heads: a copy of the settings starts with empty rings of its own.
    struct gcRings {
        cListSubscriber* heads[kNumSubscriptions];
    };
    gcOwnState<gcRings> m_rings;

    static gcGameSettings* s_pCurrent;
};

extern template class cReflected<gcGameSettings, cBase>;
