#pragma once

// gcDoSaveGameOp: "Save Game Op", the script statement of saving and loading: it captures
// and restores the game in memory, writes and reads save files, creates, saves, loads,
// resets, lists and deletes profiles, and drives the save storage (slot, lock file,
// auto-save switch, listing, formatting, the fault simulations). Each operation forwards to
// the game settings (gcGameSettings), a profile or the storage (eMemCard), which report
// through the storage's status and the settings' lists, never through the action. Keeps no
// state; main thread only.

#include "gcKernel/action/gcAction.h"
#include "gcKernel/script/ref/gcDesiredValue.h"

#include <cstdint>

class gcGameSettings;
class gcProfile;

class gcDoSaveGameOp : public cReflected<gcDoSaveGameOp, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoSaveGameOp", .friendlyName = "Save Game Op", .id = 423};
    static constexpr unsigned int kVersion = 6;
    static constexpr unsigned int kOldestVersion = 5;

    // "SaveGameOps".
    enum gcOp : int32_t {
        kCapture = 0,
        kRestore = 1,
        kProfileSave = 2,
        kProfileLoad = 3,
        kMemoryCardSave = 4,
        kMemoryCardSaveOverwrite = 5,
        kMemoryCardLoad = 6,
        kProfileDelete = 7,
        kMemoryCardFormat = 8,
        kMemoryCardListGames = 9,
        kMemoryCardSaveLockFile = 10,
        kMemoryCardCheckLockFile = 11,
        kProfileDeleteForce = 12,
        kProfileReset = 13,
        kProfileList = 14,
        kMemoryCardSetSlot = 15,
        kProfileSaveOverwrite = 16,
        kProfileCreate = 17,
        kProfileCreateOverwrite = 18,
        kClearCapture = 19,
        kClearRegionSetCapture = 20,
        kMemoryCardAutoSaveEnabled = 21,
        kMemoryCardListDelete = 22,
        kProfileResetSaveGame = 23,
        kMemoryCardReset = 24,
        kMemoryCardSpoofDataCorrupt = 25,
        kMemoryCardSpoofNANDCorrupt = 26,
        kMemoryCardSpoofNANDBusy = 27,
        kMemoryCardSpoofNANDNoAccess = 28,
    };

    explicit gcDoSaveGameOp(cBase* owner) : cReflected(owner) {}

    // 1 once the operation is forwarded (an operation outside the table does nothing); 0 on a
    // pure network client, without game settings, and for a profile operation without its
    // profile.
    float Evaluate() const override;
    // "SaveGameOp( <operation>, <the fields it uses> )".
    void GetText(gcText& out) const override;

    gcOp GetOp() const { return m_Op; }
    // As the editor sets it: the fields the operation does not use are emptied.
    void SetOp(gcOp op);
    gcDesiredValue& GetProfileSlot() { return m_ProfileSlot; }
    gcDesiredValue& GetSaveGameGroup() { return m_SaveGameGroup; }
    gcDesiredValue& GetLoadProfile() { return m_LoadProfile; }
    gcDesiredValue& GetSaveBufferIndex() { return m_SaveBufferIndex; }
    const gcDesiredValue& GetSaveBufferIndex() const { return m_SaveBufferIndex; }

    static const cFields& Fields();

private:
    static bool UsesProfile(int32_t op);
    static bool UsesGroup(int32_t op);
    static bool UsesLoadProfile(int32_t op);
    static bool UsesBuffer(int32_t op);
    bool ShowsProfileSlot() const { return UsesProfile(m_Op) || m_Op == kMemoryCardSetSlot; }
    bool ShowsGroup() const { return UsesGroup(m_Op); }
    bool ShowsLoadProfile() const { return UsesLoadProfile(m_Op); }
    bool ShowsBuffer() const { return UsesBuffer(m_Op); }
    void OnOpChanged();
    // The profile a profile operation acts on: the slot's, or the settings' current one.
    gcProfile* ChosenProfile(const gcGameSettings& settings) const;
    // The operations on a profile; false when it refuses.
    bool RunProfileOp(gcGameSettings& settings, int load) const;

    gcOp m_Op = kCapture;
    gcDesiredValue m_ProfileSlot {this}; // profile index, or the storage slot for Set Slot
    gcDesiredValue m_SaveGameGroup {this}; // save-game number, region-set group, or the auto-save switch
    gcDesiredValue m_LoadProfile {this}; // index in the profile list
    gcDesiredValue m_SaveBufferIndex {this}; // capture buffer, or region-set index
};

extern template class cReflected<gcDoSaveGameOp, gcAction>;
