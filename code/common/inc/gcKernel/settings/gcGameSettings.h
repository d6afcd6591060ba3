#pragma once

// gcGameSettings: the game's persistent-state settings that the game object holds and
// stores: how many profiles, save slots and capture buffers there are, the designer's
// option and save-game variable sets, strings and tables, the two values listed with every
// profile, and the title and description save games carry. It lists the profiles found in
// the save storage (a short header each), deletes them, keeps the storage's lock marker and
// tells the subscribed interface lists of its profile and save-game rows. Owned by the game
// object; main thread only.

#include "gcKernel/script/data/gcFloatSet.h"
#include "gcKernel/script/data/gcStringSet.h"
#include "gcKernel/script/data/gcStringTable.h"
#include "gcKernel/script/data/gcTableTemplate.h"
#include "gcKernel/script/gcEnumeration.h"
#include "gcKernel/script/gcScriptClass.h"

#include <cstdint>

class cListSubscriber;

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

// State an object keeps as its own: a copy of the object starts from T's default, and an
// assignment leaves it as it is (the links of a ring, say).
template <class T>
struct gcOwnState {
    T value {};
    gcOwnState() = default;
    gcOwnState(const gcOwnState&) {}
    gcOwnState& operator=(const gcOwnState&) { return *this; }
};

class gcGameSettings : public gcScriptClass<gcGameSettings, cBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcGameSettings", .friendlyName = "Game Settings", .id = 435};
    static constexpr unsigned int kVersion = 8; // written, and the newest read
    // read still: 4 has no save-game sets, 5 no title, 6 no tables, 7 one capture buffer
    static constexpr unsigned int kOldestVersion = 4;
    static constexpr int kNumProfileListValues = 2;
    static constexpr int kMaxCount = 4; // profiles, save slots, capture buffers
    static constexpr int kMaxSets = 50; // of each list

    static constexpr int kNumProfileHeaders = 3; // header entries after Reset
    static constexpr int kMaxProfileName = 8; // characters of a profile's short name
    static constexpr const char* kLockName = "Lock"; // the storage's marker: folder and file
    static constexpr const char* kSaveFileFormat = "%s%i"; // a profile's save of a slot, from 1

    // The two rings of interface lists the settings tell of their rows.
    enum gcSubscription : int {
        kSaveGameSubscription = 0,
        kProfileSubscription = 1,
        kNumSubscriptions = 2,
    };

    explicit gcGameSettings(cBase* owner);
    // Lets go of the subscribers still in its rings.
    ~gcGameSettings() override;

    // The settings of the current game object, null when there is none; the game object
    // names its own through SetCurrent and forgets them when it goes.
    static gcGameSettings* Get() { return s_pCurrent; }
    static void SetCurrent(gcGameSettings* settings) { s_pCurrent = settings; }

    // A short name a profile's folder may take: 1 to kMaxProfileName of A-Z, a-z, 0-9, '_'.
    static bool IsProfileName(const char* name);

    // The header entries (kNumProfileHeaders) made, the other settings' own state kept.
    void Reset(cMemPool* pool, bool deep) override;

    // Rebuilds the listing from the save storage: one header for each profile folder, up to
    // the header entries, the lock marker's folder and entries of names a profile cannot
    // take left out; the profile ring told of each added, removed or cleared row.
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
    // kMaxProfileName characters; -1 when none or name is null.
    int ProfileFind(const char* name) const;
    bool ProfileIsCorrupt(int index) const;
    // Value which (0 or 1) of the listed profile's header; 0 for another which or no profile.
    float ProfileHeaderValue(int index, int which) const;
    // Deletes the listed profile's own files, its profile file and its save of each slot,
    // and then its folder once empty; anything else in the folder stays. Without force an
    // existing profile stays, the status "File already Exists". A header whose name is not a
    // profile's is refused with a log line.
    void ProfileDelete(int index, bool force);

    // The storage's lock marker: SaveLockFile writes it; CheckLockFile sets the status to
    // success when it exists and to "No Save-File" when not.
    static void SaveLockFile();
    static void CheckLockFile();

    // Joins subscriber to the ring of kind and tells it the current rows; a subscriber
    // already in a ring stays where it is.
    void Subscribe(gcSubscription kind, cListSubscriber* subscriber);
    // Takes subscriber out of the ring of kind; nothing for one that is not in it.
    void Unsubscribe(gcSubscription kind, cListSubscriber* subscriber);
    cListSubscriber* GetSubscribers(gcSubscription kind) const { return m_rings.value.heads[kind]; }

    int32_t GetNumProfiles() const { return m_nNumProfiles; }
    int32_t GetNumSaveGames() const { return m_nNumSaveGames; }
    int32_t GetNumSaveBuffers() const { return m_nNumSaveBuffers; }
    // Each count held to 0 to kMaxCount.
    void SetCounts(int32_t profiles, int32_t saveGames, int32_t saveBuffers);
    cBaseArrayT<gcFloatSet>& GetOptionVariables() { return m_optionVariables; }
    const cBaseArrayT<gcFloatSet>& GetOptionVariables() const { return m_optionVariables; }
    const gcStringRef& GetGameTitle() const { return m_gameTitle; }
    void SetGameTitle(const gcStringRef& title) { m_gameTitle = title; }

    // Counts outside 0 to kMaxCount, lists longer than kMaxSets, or a profile-list count
    // other than kNumProfileListValues fail the read.
    bool OnRead(unsigned int version);

    static const gcFields& Fields();

private:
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

    // The listing: not stored.
    int32_t m_nListedProfiles = 0;
    int32_t m_nLastModifiedProfile = -1;
    cArray<gcProfileHeader> m_profileHeaders;
    // The ring heads: a copy of the settings starts with empty rings of its own.
    struct gcRings {
        cListSubscriber* heads[kNumSubscriptions];
    };
    gcOwnState<gcRings> m_rings;

    // Reads folder's profile file and saves; false when it is no profile (not found, or
    // failing other than by its content).
    bool CheckProfile(const char* folder, gcProfileHeader* outHeader) const;
    void ClearListing();
    bool IsInRing(gcSubscription kind, const cListSubscriber* subscriber) const;

    static gcGameSettings* s_pCurrent;
};

extern template class cReflected<gcGameSettings, cBase>;
