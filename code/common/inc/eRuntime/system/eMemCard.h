#pragma once

// eMemCard: the game's save storage, shaped as a console memory card: ".sav" files in one
// folder per profile below the save root, free-space checks, listing, deleting and
// formatting, each outcome reported through s_status. Static; main thread only (Save,
// Delete and Format block it for 100 ms each).

#include "cFoundation/text/cStr.h"

#include <cstdint>

class cEnum;

class eMemCard {
public:
    enum eStatus : int32_t {
        kSuccess = 0,
        kNoFilePermission = 1,
        kNotAMemoryCard = 2,
        kNoCard = 3,
        kCardCorrupted = 4,
        kCardDamaged = 5,
        kWrongSectorSize = 6,
        kWrongMarket = 7,
        kNotEnoughSpace = 8,
        kDifferentCard = 9,
        kNoSaveFile = 10,
        kCorruptedSaveFile = 11,
        kOldSaveFile = 12,
        kNotFormatted = 13,
        kFatalError = 14,
        kFileAlreadyExists = 15,
        kSaveError = 16,
        kDeleteError = 17,
        kBusy = 19,
    };

    struct eSaveParams {
        const char* directory; // the profile's folder below the save root
        const char* filename; // without folder and extension
        const char* menuTitle; // this and the next two: save menus of other platforms
        const char* menuText;
        uint32_t menuValue;
        uint32_t version; // stored with the data; the game passes its build id
        const void* data;
        int32_t size; // bytes of data
        bool overwrite; // an existing save of that name may be replaced
        bool menuFlag; // save menus of other platforms
    };

    struct eLoadParams {
        const char* directory;
        const char* filename;
        uint32_t menuValue; // save menus of other platforms
        void* buffer; // receives the data
        int32_t expectedSize; // bytes the save must hold
    };

    // A file's last-write time in 100 ns steps since 1601-01-01 UTC, low word first.
    struct eFileTime {
        uint32_t low;
        uint32_t high;
    };

    static constexpr int kFreeSpaceCap = 51200000; // bytes GetCardFreeSpace reports at most
    static constexpr int kCardSize = 8 * 1024 * 1024; // bytes GetMaxSaves shares out
    static constexpr int kClusterSize = 1024;

    // Places the save root below the user's documents folder ($XDG_DOCUMENTS_DIR, else
    // ~/Documents), or below the data folder when neither names one. Always true.
    static bool Initialize();

    static void Save(const eSaveParams& params);
    static void Load(const eLoadParams& params);
    // Removes a save, or (directory and name equal) the profile's folder with everything
    // in it; an existing save is kept unless confirmed.
    static void Delete(const char* directory, const char* name, bool confirmed);
    // Removes the named saves of a profile's folder (those that exist) with their backups,
    // then the folder once nothing else is left in it; whatever else the folder holds stays. No save-file status
    // when none of them existed.
    static void DeleteSaves(const char* directory, const char* const* names, int count);
    // Empties the save root of what the game keeps there: each folder (never a link) whose
    // name isGameFolder accepts loses its regular files and its backups (cFileSystem's
    // ".backups" folder), and then goes when nothing else is left in it. Anything else (a user's files, links, other folders) stays, logged; the
    // root is made when it is missing. Links are never followed.
    static void Format(bool (*isGameFolder)(const char* name));
    // The save (or folder) exists; its last-write time into outTime when that is not null.
    static bool FileExists(const char* directory, const char* name, eFileTime* outTime = nullptr);
    // One entry a call: the profiles (directory empty) or the saves of a directory, by
    // title. False, and the search forgotten, once it has none left.
    static bool FindNextSave(const char* directory, cStr* outName, eFileTime* outTime);

    // Bytes free for the user where the save root lies, at most kFreeSpaceCap.
    static int GetCardFreeSpace();
    // Bytes a save of mainSize with slotCount slot files of slotSize takes, by clusters.
    static int GetSaveSize(int mainSize, int slotCount, int slotSize);
    static int GetMaxSaves(int mainSize, int slotCount, int slotSize);
    // Bytes still missing to write the main save and its slot files (named by applying
    // slotFormat to directory and 1..slotCount) over what of them exists; 0 when they fit.
    static int GetRequiredFreeSpace(const char* directory, const char* slotFormat, int mainSize, int slotCount,
        int slotSize);

    static int GetCardClusterSize() { return kClusterSize; }
    static bool CardPresent();
    static bool CardChanged();
    static bool CardDifferent();

    static eStatus GetStatus() { return s_status; }
    static void SetStatus(eStatus status) { s_status = status; }
    static int GetSlot() { return s_nSlot; }
    static void SetSlot(int) {}
    static bool IsAutoSaveEnabled() { return s_bAutoSaveEnabled; }
    static void SetAutoSaveEnabled(bool enabled) { s_bAutoSaveEnabled = enabled; }
    static void SetMaxDirectories(int count) { s_nMaxDirectories = count; }

    static void BeginLoad() { s_status = kSuccess; }
    static void EndLoad() {}
    static void BeginSave() { s_status = kSuccess; }
    static void EndSave() {}
    static void DeleteList() { s_status = kSuccess; }
    static bool Reset() { return true; }
    static int GetNandStatus() { return 0; }
    static double GetMinLoadTime() { return 0.0; }
    static double GetMinSaveTime() { return 0.0; }

    static eStatus s_status;
    static int32_t s_nSlot;
    static int32_t s_nLoadLevel;
    static int32_t s_nSaveLevel;
    static int32_t s_nMaxDirectories;
    static bool s_bAutoSaveEnabled;
    static bool s_bMyDocuments;
    static cStr s_smydocuments;

private:
    static int GetRequiredFreeSpaceGeneric(const char* directory, const char* slotFormat, int mainSize,
        int slotCount, int slotSize);
};

// The table "MemCardStatus".
const cEnum* cGetEnum(eMemCard::eStatus);
