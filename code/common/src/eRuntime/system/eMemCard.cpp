/*
 * Keeps saves as files in profile folders below one root folder and answers memory-card questions
 * about that folder. Initialize has to run first, because it fills in the path RootPath builds on.
 * Save, Load and the deletes start with Begin, which waits, checks the root and turns names into a
 * path; eSaveFile then handles the bytes of the file. Results are left in the static s_status,
 * which helpers such as FileExists and GetCardFreeSpace set too, so the last call made decides
 * what the caller reads.
 */
#include "eRuntime/system/eMemCard.h"

#include "eRuntime/system/eSaveFile.h"

#include "cFoundation/io/cFile.h"
#include "cFoundation/io/cFileSystem.h"
#include "cFoundation/io/cFilename.h"
#include "cFoundation/object/cEnum.h"
#include "cFoundation/system/cLog.h"
#include "cFoundation/system/cThread.h"
#include "cFoundation/text/cString.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

eMemCard::eStatus eMemCard::s_status = eMemCard::kSuccess;
int32_t eMemCard::s_nSlot = 0;
int32_t eMemCard::s_nLoadLevel = 0;
int32_t eMemCard::s_nSaveLevel = 0;
int32_t eMemCard::s_nMaxDirectories = 0;
bool eMemCard::s_bAutoSaveEnabled = true;
// Tells RootPath how to read s_smydocuments: true for an absolute path, false for one relative to
// the data folder. Initialize sets the two together.
bool eMemCard::s_bMyDocuments = false;
cStr eMemCard::s_smydocuments;

namespace {

constexpr const char* kSaveFolder = "Emberlake/save";
constexpr int kChangeWait = 100; // ms, before each change of the card
constexpr int kReadWait = 0;
constexpr int64_t kHeaderAllowance = 1035; // a header and the rest of a cluster, rounded down to KiB below

// Seconds from 1601-01-01 to 1970-01-01, and file-time steps (100 ns) per second.
constexpr int64_t kEpochDifference = 11644473600;
constexpr int64_t kFileTimeSteps = 10000000;

// The search FindNextSave keeps across calls.
struct SaveSearch {
    DIR* dir = nullptr;
    bool savesOnly = false; // a directory's "*.sav" rather than every entry of the root
};
// There is one search for the whole program; an open dir means it is under way.
SaveSearch s_search;

// The save root as the system names it: the data folder's when it is not below the
// documents folder.
cStr RootPath()
{
    if (eMemCard::s_bMyDocuments) {
        return eMemCard::s_smydocuments;
    }
    return cStr("%s/%s", cFile::GetDataDirectory(), eMemCard::s_smydocuments.Get());
}

bool IsFolder(const char* path)
{
    // stat follows links, so a root that is a link to a folder counts as a folder.
    struct stat status;
    return stat(cFileSystem::GetSystemPath(path), &status) == 0 && S_ISDIR(status.st_mode);
}

bool RootExists()
{
    return IsFolder(RootPath());
}

// Profile and save names come from the player: each must name one entry of its folder,
// so that no operation (a profile's removal least of all) reaches beside or above it.
bool IsEntryName(const char* name)
{
    const bool plain = name != nullptr && name[0] != '\0' && std::strpbrk(name, "/\\") == nullptr
        && std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0;
    if (!plain) {
        cLogWarn_("eMemCard: [%s] does not name a save or profile; refused.", name != nullptr ? name : "<null>");
    }
    return plain;
}

// A link in a profile's place leads out of the root: it is never followed, nor removed.
bool IsLinkOut(const char* folder)
{
    struct stat status;
    const cStr path = cFileSystem::GetSystemPath(folder);
    // A missing entry passes, so that Save can create a new profile. Anything present that is not
    // a directory is refused, a plain file as well as a link.
    if (lstat(path.Get(), &status) != 0 || S_ISDIR(status.st_mode)) {
        return false;
    }
    cLogWarn_("eMemCard: [%s] is not a profile's folder; refused.", path.Get());
    return true;
}

// The profile's folder (file null) or the save's file below the root; false when a name
// is refused, the profile's place is not a folder or the path would not fit.
bool PlacePath(const char* directory, const char* file, cStr* outPath)
{
    *outPath = RootPath();
    // The order matters: the name is checked before it joins the path, and the link test needs the
    // joined path. On false, outPath may hold a partial path and is not to be used.
    if (!IsEntryName(directory) || !cAppendBelow(outPath, directory) || IsLinkOut(*outPath)) {
        return false;
    }
    return file == nullptr || (IsEntryName(file) && cAppendBelow(outPath, cStr("%s.sav", file)));
}

// How Save, Load and Delete begin: the wait, then the root and the names. False, with
// the status set (refused: the operation's own failure), when they cannot go on.
bool Begin(int wait, const char* directory, const char* file, eMemCard::eStatus refused, cStr* outPath)
{
    // The root is tested before the names, so a missing root gives kNotFormatted even when a name
    // is bad too.
    cThread::ThreadSleep(wait);
    if (!RootExists()) {
        eMemCard::s_status = eMemCard::kNotFormatted;
        return false;
    }
    if (!PlacePath(directory, file, outPath)) {
        eMemCard::s_status = refused;
        return false;
    }
    return true;
}

eMemCard::eFileTime ToFileTime(const timespec& time)
{
    // Times before 1601 become 0 rather than wrapping when made unsigned. 1970-01-01 gives
    // 11644473600 * 10000000 steps; a further 250 ns adds 2, as the division drops the rest.
    const int64_t seconds = std::max<int64_t>(time.tv_sec + kEpochDifference, 0);
    const uint64_t steps = static_cast<uint64_t>(seconds * kFileTimeSteps + time.tv_nsec / 100);
    // The low half comes first, then the high half.
    return {static_cast<uint32_t>(steps), static_cast<uint32_t>(steps >> 32)};
}

// Calls visit with the name and (unfollowed) status of each entry of the folder but "." and
// "..".
template <class F>
void ForEachEntry(const char* folder, F&& visit)
{
    DIR* const dir = opendir(folder);
    if (dir == nullptr) {
        return;
    }
    while (const dirent* const entry = readdir(dir)) {
        struct stat status;
        const cStr path("%s/%s", folder, entry->d_name);
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0 ||
            lstat(path.Get(), &status) != 0) {
            continue;
        }
        visit(entry->d_name, status);
    }
    closedir(dir);
}

// Removes the regular files of a game folder and of its backups folder (".backups", the
// file system's), then each folder when nothing is left; what stays is logged. True when the
// folder is gone.
bool EmptyGameFolder(const char* folder, bool isBackups = false)
{
    ForEachEntry(folder, [folder, isBackups](const char* name, const struct stat& status) {
        const cStr path("%s/%s", folder, name);
        // Only the first level may enter ".backups"; inside it isBackups is true, so the recursion
        // ends there. Other subfolders and links fail both tests and stay.
        const bool backups = !isBackups && S_ISDIR(status.st_mode) && std::strcmp(name, ".backups") == 0;
        const bool removed = backups ? EmptyGameFolder(path.Get(), true)
                                     : S_ISREG(status.st_mode) && unlink(path.Get()) == 0;
        if (!removed) {
            cLogInfo_("Format: [%s] is not the game's; it stays.", path.Get());
        }
    });
    // rmdir refuses a folder that still holds something, so its result also tells whether
    // everything went.
    return rmdir(folder) == 0;
}

bool IsSaveName(const char* name)
{
    const int length = cStrLength(name);
    // The length test keeps the pointer from starting before the name when it is shorter than the
    // suffix.
    return length >= 4 && cStrCompare(name + length - 4, ".sav", true) == 0;
}

void EndSearch()
{
    if (s_search.dir != nullptr) {
        closedir(s_search.dir);
        s_search.dir = nullptr;
    }
}

// Opens the search; false (status 0) when it has nothing to search.
bool StartSearch(const char* directory)
{
    // A null or empty directory means the root, whose entries are the profiles.
    const bool savesOnly = directory != nullptr && directory[0] != '\0';
    cStr folder;
    if (savesOnly && !PlacePath(directory, nullptr, &folder)) {
        return false;
    }
    s_search.dir = opendir(cFileSystem::GetSystemPath(savesOnly ? folder : RootPath()));
    s_search.savesOnly = savesOnly;
    return s_search.dir != nullptr;
}

// The next entry the search matches; null once it has none left.
const dirent* NextEntry()
{
    while (const dirent* entry = readdir(s_search.dir)) {
        const bool dots = std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0;
        if (!dots && (!s_search.savesOnly || IsSaveName(entry->d_name))) {
            return entry;
        }
    }
    return nullptr;
}

int64_t SaveKiB(int64_t size, int extra)
{
    // Rounds size + 12 up to whole KiB, because 1035 is 12 + 1023: 1012 bytes give 1 KiB and 1013
    // give 2. The caller's extra KiB are added after that.
    return ((size + kHeaderAllowance) >> 10) + extra;
}

int ClampToInt(int64_t value)
{
    // Sizes are computed in 64 bits and limited here: 3000000 KiB is 3072000000 bytes, which comes
    // back as 2147483647.
    return static_cast<int>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

} // namespace

bool eMemCard::Initialize()
{
    const char* const documents = std::getenv("XDG_DOCUMENTS_DIR");
    const char* const home = std::getenv("HOME");
    // Only absolute paths are accepted; a relative or empty variable falls through to the next
    // choice. HOME=/home/user gives "/home/user/Documents/Emberlake/save".
    if (documents != nullptr && documents[0] == '/') {
        s_smydocuments.Set("%s/%s", documents, kSaveFolder);
    } else if (home != nullptr && home[0] == '/') {
        s_smydocuments.Set("%s/Documents/%s", home, kSaveFolder);
    } else {
        s_bMyDocuments = false;
        s_smydocuments.Set("%s", kSaveFolder);
        return true;
    }
    s_bMyDocuments = true;
    return true;
}

void eMemCard::Save(const eSaveParams& params)
{
    cStr path;
    if (!Begin(kChangeWait, params.directory, params.filename, kSaveError, &path)) {
        return;
    }
    // A save named like its profile is the main one and is charged 2 extra KiB, others 4. For 1000
    // bytes that makes 3072 or 5120 bytes needed.
    const bool sameName = cStrCompare(params.directory, params.filename, true) == 0;
    if (FileExists(params.directory, params.filename) && !params.overwrite) {
        s_status = kFileAlreadyExists;
        return;
    }
    // An overwrite needs the room too: the new save is whole on disk before the old one goes.
    const int64_t needed = SaveKiB(params.size, sameName ? 2 : 4) * 1024;
    // The free space is 0 when it cannot be found out, so that case also ends as kNotEnoughSpace.
    if (GetCardFreeSpace() < needed) {
        s_status = kNotEnoughSpace;
        return;
    }
    // Folders are made only after the checks, so a save turned down above leaves no new profile
    // folder behind.
    cBuildPath(path);
    s_status = eSaveFile::Write(path, params.version, params.data, params.size);
}

void eMemCard::Load(const eLoadParams& params)
{
    cStr path;
    if (!Begin(kReadWait, params.directory, params.filename, kNoSaveFile, &path)) {
        return;
    }
    // The buffer must have room for expectedSize bytes; Read refuses a file whose data has another
    // size.
    s_status = eSaveFile::Read(path, params.buffer, params.expectedSize);
}

bool eMemCard::FileExists(const char* directory, const char* name, eFileTime* outTime)
{
    cThread::ThreadSleep(kReadWait);
    cStr path;
    struct stat status;
    // A refused name and a missing file look the same to the caller: false with kNoSaveFile.
    if (!PlacePath(directory, name, &path) || stat(cFileSystem::GetSystemPath(path), &status) != 0) {
        s_status = kNoSaveFile;
        return false;
    }
    if (outTime != nullptr) {
        *outTime = ToFileTime(status.st_mtim);
    }
    s_status = kSuccess;
    return true;
}

// Call it repeatedly until it returns false. The directory counts only on the call that opens the
// search; later calls go on with the open one whatever they pass. At the end the search is closed,
// so the next call starts afresh. Finding an entry leaves s_status as it was.
bool eMemCard::FindNextSave(const char* directory, cStr* outName, eFileTime* outTime)
{
    if (!RootExists()) {
        s_status = kNotFormatted;
        return false;
    }
    // A folder that cannot be opened ends like an empty one, with kSuccess.
    if (s_search.dir == nullptr && !StartSearch(directory)) {
        s_status = kSuccess;
        return false;
    }
    const dirent* const entry = NextEntry();
    if (entry == nullptr) {
        EndSearch();
        s_status = kSuccess;
        return false;
    }
    if (outName != nullptr) {
        cGetFilename(entry->d_name, outName);
    }
    struct stat status;
    // The entry is looked up relative to the open directory, so no path has to be built. If that
    // fails the entry is still returned, with a zero time.
    if (outTime != nullptr) {
        *outTime = fstatat(dirfd(s_search.dir), entry->d_name, &status, 0) == 0 ? ToFileTime(status.st_mtim)
                                                                               : eFileTime {0, 0};
    }
    return true;
}

void eMemCard::Delete(const char* directory, const char* name, bool confirmed)
{
    // Equal names stand for the whole profile, so Begin gets no file name and path becomes the
    // profile's folder.
    const bool profile = cStrCompare(directory, name, true) == 0;
    cStr path;
    if (!Begin(kChangeWait, directory, profile ? nullptr : name, kNoSaveFile, &path)) {
        return;
    }
    // Without confirmation an existing save is kept and kFileAlreadyExists tells the caller to ask
    // first. A second call with confirmed set does the removal.
    if (!confirmed && FileExists(directory, name)) {
        s_status = kFileAlreadyExists;
        return;
    }
    if (!profile) {
        s_status = unlink(cFileSystem::GetSystemPath(path)) == 0 ? kSuccess : kNoSaveFile;
        return;
    }
    cRemovePath(path);
    s_status = kSuccess;
}

void eMemCard::DeleteSaves(const char* directory, const char* const* names, int count)
{
    cStr folder;
    if (!Begin(kChangeWait, directory, nullptr, kNoSaveFile, &folder)) {
        return;
    }
    bool removed = false;
    // A refused name is skipped and the rest are still handled.
    for (int i = 0; i < count; ++i) {
        cStr path;
        if (!PlacePath(directory, names[i], &path)) {
            continue;
        }
        cFileSystem::RemoveBackups(path);
        // unlink stands before removed so that it runs for each file; the other way round, the
        // first success would short-circuit the later ones.
        removed = unlink(cFileSystem::GetSystemPath(path)) == 0 || removed;
    }
    rmdir(cFileSystem::GetSystemPath(folder)); // only an empty folder goes
    // One removed save is enough for kSuccess.
    s_status = removed ? kSuccess : kNoSaveFile;
}

// Clears only the root's folders that isGameFolder accepts, and leaves the root in place.
// isGameFolder must not be null, as it is called for each directory found.
void eMemCard::Format(bool (*isGameFolder)(const char* name))
{
    cThread::ThreadSleep(kChangeWait);
    const cStr root = RootPath();
    const cStr rootPath = cFileSystem::GetSystemPath(root);
    ForEachEntry(rootPath.Get(), [&](const char* name, const struct stat& status) {
        const cStr path("%s/%s", rootPath.Get(), name);
        if (S_ISDIR(status.st_mode) && isGameFolder(name) && EmptyGameFolder(path.Get())) {
            return;
        }
        cLogInfo_("Format: [%s] is not the game's; it stays.", name);
    });
    // Creates the root if it is missing, which ends the kNotFormatted state. The status depends on
    // the root alone: entries that stayed behind do not make Format fail.
    cBuildPath(cStr("%s/", root.Get()));
    if (RootExists()) {
        cLogInfo_("Format successful");
        s_status = kSuccess;
    } else {
        cLogInfo_("Format failed");
        s_status = kFatalError;
    }
}

int eMemCard::GetCardFreeSpace()
{
    if (!RootExists()) {
        s_status = kNotFormatted;
        return 0;
    }
    s_status = kSuccess;
    struct statvfs volume;
    if (statvfs(cFileSystem::GetSystemPath(RootPath()), &volume) != 0) {
        return 0;
    }
    // f_bavail counts the blocks open to ordinary users, in units of f_frsize.
    const uint64_t blocks = volume.f_bavail;
    const uint64_t blockSize = volume.f_frsize;
    const uint64_t cap = static_cast<uint64_t>(kFreeSpaceCap);
    // Dividing the cap first avoids a product that could overflow 64 bits; blockSize 0 skips the
    // division and yields 0.
    return static_cast<int>(blockSize != 0 && blocks > cap / blockSize ? cap : std::min(blocks * blockSize, cap));
}

int eMemCard::GetSaveSize(int mainSize, int slotCount, int slotSize)
{
    // For a main save and two slots of 1000 bytes each: 3 + 2 * 2 = 7 KiB, so 7168 bytes.
    const int64_t kib = SaveKiB(mainSize, 2) + SaveKiB(slotSize, 1) * slotCount;
    return ClampToInt(kib * 1024);
}

int eMemCard::GetMaxSaves(int mainSize, int slotCount, int slotSize)
{
    const int size = GetSaveSize(mainSize, slotCount, slotSize);
    // The test also prevents a division by zero.
    return size < 1 ? 0 : kCardSize / size;
}

int eMemCard::GetRequiredFreeSpace(const char* directory, const char* slotFormat, int mainSize, int slotCount,
    int slotSize)
{
    return GetRequiredFreeSpaceGeneric(directory, slotFormat, mainSize, slotCount, slotSize);
}

// Returns 0 when the missing files fit or the check fails, so the caller has to read s_status as
// well. Otherwise it returns the bytes needed for the files not yet there.
int eMemCard::GetRequiredFreeSpaceGeneric(const char* directory, const char* slotFormat, int mainSize,
    int slotCount, int slotSize)
{
    CardPresent();
    if (s_status != kSuccess) {
        return 0;
    }
    const bool mainExists = FileExists(directory, directory);
    int existingSlots = 0;
    for (int i = 1; i <= slotCount; ++i) {
        // slotFormat must take the directory as a string and then the slot number as an int; slots
        // count from 1.
        existingSlots += FileExists(directory, cStr(slotFormat, directory, i)) ? 1 : 0;
    }
    // FileExists reports an absent file as kNoSaveFile. Here that is an expected answer, not a
    // failure.
    if (s_status == kNoSaveFile) {
        s_status = kSuccess;
    }
    if (s_status != kSuccess) {
        return 0;
    }
    // Example with 1000-byte files: main and two slots take 7 KiB, an existing main and one slot
    // 5, which leaves 2048 bytes needed.
    const int needed = ClampToInt(static_cast<int64_t>(GetSaveSize(mainSize, slotCount, slotSize))
        - GetSaveSize(mainExists ? mainSize : 0, existingSlots, slotSize));
    if (needed <= GetCardFreeSpace()) {
        s_status = kSuccess;
        return 0;
    }
    // GetCardFreeSpace may have set kNotFormatted, which must not be replaced by kNotEnoughSpace.
    if (s_status == kSuccess) {
        s_status = kNotEnoughSpace;
    }
    return needed;
}

// The answer is true in each case, since a folder stands in for the card; whether the root exists
// is told through s_status.
bool eMemCard::CardPresent()
{
    s_status = RootExists() ? kSuccess : kNotFormatted;
    return true;
}

bool eMemCard::CardChanged()
{
    s_status = kSuccess;
    return false;
}

bool eMemCard::CardDifferent()
{
    s_status = kSuccess;
    return false;
}

const cEnum* cGetEnum(eMemCard::eStatus)
{
    static const cEnumTable s_table("MemCardStatus", {
        {"Success", eMemCard::kSuccess},
        {"No File Permission", eMemCard::kNoFilePermission},
        {"Not A Memory Card", eMemCard::kNotAMemoryCard},
        {"No Card", eMemCard::kNoCard},
        {"Card Corrupted", eMemCard::kCardCorrupted},
        {"Card Damaged", eMemCard::kCardDamaged},
        {"Wrong Sector Size", eMemCard::kWrongSectorSize},
        {"Wrong Market", eMemCard::kWrongMarket},
        {"Not Enough Space", eMemCard::kNotEnoughSpace},
        {"Different Card", eMemCard::kDifferentCard},
        {"No Save-File", eMemCard::kNoSaveFile},
        {"Corrupted Save-File", eMemCard::kCorruptedSaveFile},
        {"Old Save-File", eMemCard::kOldSaveFile},
        {"Not formatted", eMemCard::kNotFormatted},
        {"Fatal Error", eMemCard::kFatalError},
        {"File already Exists", eMemCard::kFileAlreadyExists},
        {"Save Error", eMemCard::kSaveError},
        {"Delete Error", eMemCard::kDeleteError},
        {"Busy", eMemCard::kBusy},
    });
    return &s_table;
}
