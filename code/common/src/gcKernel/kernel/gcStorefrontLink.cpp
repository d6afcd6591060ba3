/*
 * Signs the user in to the storefront and keeps the two flags that describe the link. SignIn sets
 * the data folder, initialises the library and pumps ProcessData until AuthListener has reported
 * or the wait runs out. Success, failure and loss all count as settled, so that flag says the
 * waiting is over, not that the user is signed in.
 */
#include "gcKernel/kernel/gcStorefrontLink.h"

#include "gcKernel/kernel/eAchievementSystem.h"
#include "gcKernel/kernel/gcUserDataFolder.h"

#include "storefront/osStorefront.h"

#include "cFoundation/system/cLog.h"

#include <chrono>
#include <string>
#include <thread>

bool gcStorefrontLink::s_bReady = false;
bool gcStorefrontLink::s_bSignInSettled = false;

namespace {

// The product's storefront credentials, settings of the build (code/CMakeLists.txt).
constexpr const char* kClientId = EMBERLAKE_STOREFRONT_CLIENT_ID;
constexpr const char* kClientSecret = EMBERLAKE_STOREFRONT_CLIENT_SECRET;
constexpr const char* kGameFolder = "/QVEmberlake";
constexpr int kFolderSize = 256;

} // namespace

// Each report settles the sign-in.
class gcStorefrontLink::AuthListener final : public osStorefrontAuthListener {
public:
    void OnAuthSuccess() override { Settle("UserAuthSuccess."); }
    void OnAuthFailure(int /*reason*/) override { Settle("UserAuthFail."); }
    void OnAuthLost() override { Settle("UserAuthLost."); }

private:
    static void Settle(const char* report)
    {
        cLogInfo_("%s", report);
        s_bSignInSettled = true;
    }
};

// Static, because a report can still arrive from a ProcessData call made after SignIn has
// returned.
gcStorefrontLink::AuthListener gcStorefrontLink::s_authListener;

void gcStorefrontLink::SignIn(const char* folder, int waitMilliseconds)
{
    std::string accountFolder;
    if (folder != nullptr) {
        accountFolder = folder;
    } else {
        char data[kFolderSize];
        if (!gcGetUserDataFolder(data, kFolderSize)) {
            cLogError_("gcStorefrontLink: no folder for the storefront's account.");
            return;
        }
        accountFolder = std::string(data) + kGameFolder;
    }
    osStorefront::SetDataFolder(accountFolder.c_str());
    osStorefrontInitOptions options;
    options.clientId = kClientId;
    options.clientSecret = kClientSecret;
    options.configFilePath = ".";
    if (!osStorefront::Init(options)) {
        cLogError_("gcStorefrontLink: %s", osStorefront::GetLastError());
        return;
    }
    s_bReady = true;
    if (!osStorefront::User::SignIn(false, &s_authListener)) {
        cLogError_("gcStorefrontLink: %s", osStorefront::GetLastError());
        s_bReady = false;
        return;
    }
    // A limit of 2 gives at most three pumps with two sleeps between them, and 0 still pumps once.
    // A sleep may last longer than 1 ms, so the limit counts sleeps, not exact time.
    for (int waited = 0;; ++waited) {
        osStorefront::ProcessData();
        if (s_bSignInSettled) {
            return;
        }
        if (waited >= waitMilliseconds) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // s_bReady stays true here, unlike after a refused sign-in.
    cLogWarn_("gcStorefrontLink: the sign-in did not settle within %d ms; the game runs without it.",
              waitMilliseconds);
}

void gcStorefrontLink::SetStorefrontFaults(uint32_t faults)
{
    osStorefront::SetFaults(faults);
}

void gcStorefrontLink::ProcessData()
{
    osStorefront::ProcessData();
}

void gcStorefrontLink::Shutdown()
{
    osStorefront::Shutdown();
    eAchievementSystem::Reset();
    s_bReady = false;
    // A settled flag left over would end the wait of the next SignIn on its first pass.
    s_bSignInSettled = false;
}
