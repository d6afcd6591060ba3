/*
 * Plays the part of an online storefront with one local text file and static state that the calls
 * share. A session goes in steps: data folder, Init, SignIn, then ProcessData, which loads or
 * makes the account and reports the result. A retrieval request is reported by ProcessData too,
 * and only then can achievements be queried, set and stored. SignIn and the request just park a
 * listener pointer; the disk is first touched when the sign-in is reported. Unlocks live in
 * s_record until StoreStatsAndAchievements writes them out. Fault bits are tested on the way to
 * make a chosen step fail.
 */
#include "storefront/osStorefront.h"

#include "cFoundation/system/cLog.h"

#include <sys/random.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

std::string osStorefront::s_folder;
std::string osStorefront::s_lastError;
uint32_t osStorefront::s_nFaults = 0;
bool osStorefront::s_bInitialized = false;
bool osStorefront::s_bSignedIn = false;
bool osStorefront::s_bRetrieved = false;
osStorefrontRecord osStorefront::s_record;
// One pointer, not a queue: a second SignIn before ProcessData replaces the first listener. The
// listener is not owned and has to stay alive until its report or Shutdown.
osStorefrontAuthListener* osStorefront::s_pPendingSignIn = nullptr;
osStorefrontStatsListener* osStorefront::s_pPendingRetrieval = nullptr;

namespace {

constexpr const char* kFileName = "storefront.txt";
constexpr int kClientIdLength = 17;
constexpr int kClientSecretLength = 64;
constexpr int kReasonUnreadable = 1; // of a failure report: the account cannot be read or made
constexpr int kReasonInjected = 2;

// length characters, each one of allowed.
bool IsTextOf(const char* text, size_t length, const char* allowed)
{
    if (text == nullptr) {
        return false;
    }
    for (size_t i = 0; i < length; ++i) {
        // The terminator needs its own test because strchr also finds the '\0' that ends allowed;
        // without it a short text would be read beyond its end.
        if (text[i] == '\0' || std::strchr(allowed, text[i]) == nullptr) {
            return false;
        }
    }
    // Refuses longer text: 18 digits pass the loop for a length of 17, but text[17] is then a
    // digit.
    return text[length] == '\0';
}

// A user id drawn at random, never 0.
uint64_t NewUserId()
{
    uint64_t id = 0;
    while (id == 0) {
        if (getrandom(&id, sizeof(id), 0) != static_cast<ssize_t>(sizeof(id))) {
            // Used when the system does not give the full 8 random bytes: the clock mixed with the
            // process id in the upper 32 bits.
            id = static_cast<uint64_t>(time(nullptr)) ^ (static_cast<uint64_t>(getpid()) << 32);
        }
    }
    return id;
}

bool WriteWhole(const std::string& path, const std::string& bytes)
{
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (file < 0) {
        return false;
    }
    size_t written = 0;
    // write may take fewer bytes than it was offered. If it takes 60 of 100, the next round offers
    // the remaining 40.
    while (written < bytes.size()) {
        const ssize_t n = write(file, bytes.data() + written, bytes.size() - written);
        if (n <= 0) {
            close(file);
            return false;
        }
        written += static_cast<size_t>(n);
    }
    // The bytes must reach the disk before WriteRecord renames the file, or a crash could leave
    // the final name on incomplete contents.
    const bool synced = fsync(file) == 0;
    // close stands first in the test so that the descriptor is released even when the sync failed.
    return close(file) == 0 && synced;
}

} // namespace

void osStorefront::SetDataFolder(const char* folder)
{
    // Null becomes the empty folder, which Init refuses.
    s_folder = folder != nullptr ? folder : "";
}

bool osStorefront::Fail(const char* reason)
{
    // The result is false so that callers can refuse in one statement. A later success does not
    // clear the text, so read it only right after a failure.
    s_lastError = reason;
    return false;
}

std::string osStorefront::GetFilePath()
{
    return s_folder + '/' + kFileName;
}

bool osStorefront::Init(const osStorefrontInitOptions& options)
{
    if (HasFault(osStorefrontFault_Init)) {
        return Fail("osStorefront: Init refused (injected).");
    }
    if (!IsTextOf(options.clientId, kClientIdLength, "0123456789") ||
        !IsTextOf(options.clientSecret, kClientSecretLength, "0123456789abcdef")) {
        return Fail("osStorefront: the client credentials are not of the product's form.");
    }
    if (s_folder.empty()) {
        return Fail("osStorefront: no data folder was set.");
    }
    s_bInitialized = true;
    return true;
}

void osStorefront::Shutdown()
{
    s_bInitialized = false;
    s_bSignedIn = false;
    s_bRetrieved = false;
    // Unlocks not yet stored are lost here. The data folder stays set, so the next Init can use it
    // again.
    s_record = osStorefrontRecord();
    s_pPendingSignIn = nullptr;
    s_pPendingRetrieval = nullptr;
    s_nFaults = 0;
    s_lastError.clear();
}

void osStorefront::ProcessData()
{
    // Sign-in goes first, so a retrieval requested from inside OnAuthSuccess is reported in this
    // same call.
    ReportSignIn();
    ReportRetrieval();
}

bool osStorefront::User::SignIn(bool /*interactive*/, osStorefrontAuthListener* listener)
{
    if (!s_bInitialized) {
        return Fail("osStorefront: SignIn before Init.");
    }
    if (HasFault(osStorefrontFault_SignIn)) {
        return Fail("osStorefront: SignIn refused (injected).");
    }
    s_pPendingSignIn = listener;
    return true;
}

// A silent storefront keeps its report back for ever.
void osStorefront::ReportSignIn()
{
    osStorefrontAuthListener* const listener = s_pPendingSignIn;
    if (listener == nullptr || HasFault(osStorefrontFault_AuthSilent)) {
        return;
    }
    // Cleared before the listener is called, so that a SignIn made from inside the report stays
    // pending for the next ProcessData instead of being wiped.
    s_pPendingSignIn = nullptr;
    if (HasFault(osStorefrontFault_AuthFailure)) {
        listener->OnAuthFailure(kReasonInjected);
    } else if (HasFault(osStorefrontFault_AuthLost)) {
        s_bSignedIn = false;
        listener->OnAuthLost();
    } else if (!LoadAccount()) {
        listener->OnAuthFailure(kReasonUnreadable);
    } else {
        // Set before the report, because a listener that requests its achievements at once would
        // otherwise be refused.
        s_bSignedIn = true;
        listener->OnAuthSuccess();
    }
}

// A damaged file is left as it is: signing in fails, so nothing can overwrite it.
bool osStorefront::LoadAccount()
{
    const std::string path = GetFilePath();
    std::error_code error;
    if (std::filesystem::exists(path, error)) {
        std::ifstream in(path, std::ios::binary);
        std::string text;
        // One byte more than the limit: a file of 65537 bytes or more fills the buffer, and
        // FromText refuses it by its size instead of parsing a cut-off part.
        text.resize(osStorefrontRecord::kMaxFileSize + 1);
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        text.resize(static_cast<size_t>(in.gcount()));
        std::string reason;
        osStorefrontRecord record;
        // Reaching the end early sets the stream's fail bit but not its bad bit, so a normal short
        // file goes on to the parser. s_record changes only when the parse succeeds.
        if (!in.bad() && record.FromText(text, &reason)) {
            s_record = std::move(record);
            return true;
        }
        cLogWarn_("osStorefront: [%s] cannot be read: %s.", path.c_str(), in.bad() ? "read error" : reason.c_str());
        return false;
    }
    osStorefrontRecord record;
    record.SetUserId(NewUserId());
    // The new account is used only once it is on disk; otherwise the user would get another id in
    // the next run.
    if (!WriteRecord(record)) {
        return false;
    }
    s_record = std::move(record);
    return true;
}

bool osStorefront::WriteRecord(const osStorefrontRecord& record)
{
    std::error_code error;
    // The error is not looked at here: if the folder cannot be made, opening the temporary file
    // fails below.
    std::filesystem::create_directories(s_folder, error);
    const std::string path = GetFilePath();
    const std::string temporary = path + ".tmp";
    if (HasFault(osStorefrontFault_Store) || !WriteWhole(temporary, record.ToText())) {
        cLogWarn_("osStorefront: [%s] cannot be written.", temporary.c_str());
        std::filesystem::remove(temporary, error);
        return false;
    }
    // Both names lie in the same folder, so the rename stays in one file system and replaces the
    // old file in one step. Until then the old file is untouched.
    if (HasFault(osStorefrontFault_Rename) || std::rename(temporary.c_str(), path.c_str()) != 0) {
        cLogWarn_("osStorefront: [%s] cannot replace [%s].", temporary.c_str(), path.c_str());
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

bool osStorefront::Stats::RequestUserStatsAndAchievements(uint64_t userId, osStorefrontStatsListener* listener)
{
    if (HasFault(osStorefrontFault_Request)) {
        return Fail("osStorefront: the request was refused (injected).");
    }
    if (!s_bSignedIn || userId != s_record.GetUserId()) {
        return Fail("osStorefront: the request names no signed-in user.");
    }
    s_pPendingRetrieval = listener;
    return true;
}

void osStorefront::ReportRetrieval()
{
    osStorefrontStatsListener* const listener = s_pPendingRetrieval;
    if (listener == nullptr) {
        return;
    }
    s_pPendingRetrieval = nullptr;
    if (HasFault(osStorefrontFault_RetrieveFailure)) {
        listener->OnUserStatsAndAchievementsRetrieveFailure(s_record.GetUserId(), kReasonInjected);
        return;
    }
    // Nothing is read here, since the sign-in already loaded s_record; the flag just opens the
    // achievement calls, and does so before the listener runs.
    s_bRetrieved = true;
    listener->OnUserStatsAndAchievementsRetrieveSuccess(s_record.GetUserId());
}

bool osStorefront::Stats::GetAchievement(const char* key, bool* outUnlocked, uint32_t* outUnlockTime,
                                         uint64_t userId)
{
    if (HasFault(osStorefrontFault_Query)) {
        return Fail("osStorefront: the query was refused (injected).");
    }
    if (!s_bRetrieved || userId != s_record.GetUserId()) {
        return Fail("osStorefront: the user's achievements were not retrieved.");
    }
    if (!osStorefrontRecord::IsValidKey(key)) {
        return Fail("osStorefront: no achievement has that key.");
    }
    // A well-formed key that is not in the record counts as locked with time 0, not as an error.
    // The outputs are written only on this path, so a false result leaves them untouched.
    const osStorefrontRecord::osAchievement* const achievement = s_record.Find(key);
    *outUnlocked = achievement != nullptr;
    *outUnlockTime = achievement != nullptr ? achievement->unlockTime : 0;
    return true;
}

bool osStorefront::Stats::SetAchievement(const char* key)
{
    if (HasFault(osStorefrontFault_Set)) {
        return Fail("osStorefront: setting the achievement was refused (injected).");
    }
    if (!s_bRetrieved) {
        return Fail("osStorefront: the user's achievements were not retrieved.");
    }
    // Changes only the record in memory. A key unlocked before succeeds again and keeps its first
    // time.
    if (!s_record.Unlock(key, static_cast<uint32_t>(time(nullptr)))) {
        return Fail("osStorefront: no achievement has that key.");
    }
    return true;
}

bool osStorefront::Stats::StoreStatsAndAchievements()
{
    if (!s_bRetrieved) {
        return Fail("osStorefront: the user's achievements were not retrieved.");
    }
    // After a failed write the unlocks are still in s_record, so the caller can try to store
    // again.
    return WriteRecord(s_record) || Fail("osStorefront: the achievements could not be stored.");
}
