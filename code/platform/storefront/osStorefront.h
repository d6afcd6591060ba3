#pragma once

// osStorefront: the offline storefront the game signs in to, with the storefront SDK's call
// shapes where the SDK raises its error: a call returns false and GetLastError says why.
// Sign-in is local: the first one makes an account (a random user id) in the file
// "storefront.txt" of the data folder set beforehand; achievements unlocked and stored are
// written there atomically (a temporary file, then a rename) and are there again in the next
// run. Listener reports arrive only inside ProcessData. Tests set faults to make each call
// fail the way the SDK may. Main thread only.

#include "storefront/osStorefrontRecord.h"

#include <cstdint>
#include <string>

// What Init is given. The credentials are the product's: a client id of 17 decimal digits
// and a secret of 64 lowercase hexadecimal digits.
struct osStorefrontInitOptions {
    const char* clientId = nullptr;
    const char* clientSecret = nullptr;
    const char* configFilePath = nullptr; // the SDK's own settings; not used offline
    void* reserved[4] = {};
    uint16_t reservedFlags = 0;
};

// The reports of a sign-in, exactly one of them per sign-in.
class osStorefrontAuthListener {
public:
    virtual void OnAuthSuccess() = 0;
    virtual void OnAuthFailure(int reason) = 0;
    virtual void OnAuthLost() = 0;

protected:
    ~osStorefrontAuthListener() = default;
};

// The report of a request of the user's statistics and achievements.
class osStorefrontStatsListener {
public:
    virtual void OnUserStatsAndAchievementsRetrieveSuccess(uint64_t userId) = 0;
    virtual void OnUserStatsAndAchievementsRetrieveFailure(uint64_t userId, int reason) = 0;

protected:
    ~osStorefrontStatsListener() = default;
};

// Faults tests inject, as bits.
enum osStorefrontFault : uint32_t {
    osStorefrontFault_Init = 1u << 0, // Init raises
    osStorefrontFault_SignIn = 1u << 1, // the sign-in raises
    osStorefrontFault_AuthFailure = 1u << 2, // the sign-in reports a failure
    osStorefrontFault_AuthLost = 1u << 3, // the sign-in reports a lost sign-in
    osStorefrontFault_AuthSilent = 1u << 4, // the sign-in never reports
    osStorefrontFault_Request = 1u << 5, // the request raises
    osStorefrontFault_RetrieveFailure = 1u << 6, // the request reports a failure
    osStorefrontFault_Query = 1u << 7, // an achievement query raises
    osStorefrontFault_Set = 1u << 8, // setting an achievement raises
    osStorefrontFault_Store = 1u << 9, // the temporary file cannot be written
    osStorefrontFault_Rename = 1u << 10, // the temporary file cannot take the file's place
};

class osStorefront {
public:
    // The folder the account's file lies in (made when missing); set before Init.
    static void SetDataFolder(const char* folder);
    static void SetFaults(uint32_t faults) { s_nFaults = faults; }

    // Starts a session; false for credentials of the wrong form.
    static bool Init(const osStorefrontInitOptions& options);
    // Ends the session: nothing signed in, no report pending, faults cleared.
    static void Shutdown();
    // Delivers the pending reports to their listeners.
    static void ProcessData();
    // Why the last call that failed failed.
    static const char* GetLastError() { return s_lastError.c_str(); }

    // The user: signing in, whether signed in, the signed-in user's id.
    class User {
    public:
        // Queues the sign-in, reported to listener by ProcessData; false when no session runs.
        static bool SignIn(bool interactive, osStorefrontAuthListener* listener);
        static bool IsSignedIn() { return s_bSignedIn; }
        static uint64_t GetUserID() { return s_record.GetUserId(); }
    };

    // The signed-in user's achievements.
    class Stats {
    public:
        // Queues the retrieval of userId's achievements, reported to listener by ProcessData;
        // false for another user or none signed in.
        static bool RequestUserStatsAndAchievements(uint64_t userId, osStorefrontStatsListener* listener);
        // Whether key is unlocked and when (0 when it is not); false before the retrieval
        // was reported or for a key of the wrong form.
        static bool GetAchievement(const char* key, bool* outUnlocked, uint32_t* outUnlockTime, uint64_t userId);
        // Unlocks key now, in the session; false before the retrieval or for a bad key.
        static bool SetAchievement(const char* key);
        // Writes the session's achievements to the file; false, the file as it was, when the
        // writing fails.
        static bool StoreStatsAndAchievements();
    };

private:
    static bool Fail(const char* reason);
    static bool HasFault(osStorefrontFault fault) { return (s_nFaults & fault) != 0; }
    static std::string GetFilePath();
    // The account from the file, or a new one written there; false, logged, when neither.
    static bool LoadAccount();
    static bool WriteRecord(const osStorefrontRecord& record);
    static void ReportSignIn();
    static void ReportRetrieval();

    static std::string s_folder;
    static std::string s_lastError;
    static uint32_t s_nFaults;
    static bool s_bInitialized;
    static bool s_bSignedIn;
    static bool s_bRetrieved; // the achievements of the signed-in user were delivered
    static osStorefrontRecord s_record; // of the signed-in user, with the session's unlocks
    static osStorefrontAuthListener* s_pPendingSignIn;
    static osStorefrontStatsListener* s_pPendingRetrieval;
};
