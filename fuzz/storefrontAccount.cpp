// The offline storefront's account file: the bytes as the file's text, read into a record,
// which must write back a text that reads to the same record; then as the account a
// sign-in finds, which must either fail and leave the file as it was or sign in and answer
// the achievement queries.

#include "support/FuzzSupport.h"

#include "storefront/osStorefront.h"
#include "storefront/osStorefrontRecord.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

namespace {

struct tAuth final : osStorefrontAuthListener {
    void OnAuthSuccess() override { signedIn = true; }
    void OnAuthFailure(int /*reason*/) override {}
    void OnAuthLost() override {}
    bool signedIn = false;
};

struct tRetrieve final : osStorefrontStatsListener {
    void OnUserStatsAndAchievementsRetrieveSuccess(uint64_t /*userId*/) override {}
    void OnUserStatsAndAchievementsRetrieveFailure(uint64_t /*userId*/, int /*reason*/) override {}
};

void ReadBack(const std::string& text)
{
    osStorefrontRecord record;
    std::string reason;
    if (!record.FromText(text, &reason)) {
        return;
    }
    osStorefrontRecord again;
    if (!again.FromText(record.ToText(), &reason) || again.ToText() != record.ToText()) {
        __builtin_trap(); // what the record writes it must read
    }
}

void SignInOn(const fuzz::ScratchFolder& folder, const std::string& text)
{
    const std::string path = (folder.GetRoot() / "storefront.txt").string();
    folder.WriteFile(path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
    osStorefront::SetDataFolder(folder.GetRoot().c_str());
    osStorefrontInitOptions options;
    options.clientId = "12345678901234567";
    options.clientSecret = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
    tAuth auth;
    tRetrieve retrieve;
    if (osStorefront::Init(options) && osStorefront::User::SignIn(false, &auth)) {
        osStorefront::ProcessData();
    }
    if (auth.signedIn) {
        const uint64_t user = osStorefront::User::GetUserID();
        osStorefront::Stats::RequestUserStatsAndAchievements(user, &retrieve);
        osStorefront::ProcessData();
        bool unlocked = false;
        uint32_t time = 0;
        osStorefront::Stats::GetAchievement("TUTORIAL_COMPLETE", &unlocked, &time, user);
    } else {
        std::ifstream in(path, std::ios::binary);
        if (std::string(std::istreambuf_iterator<char>(in), {}) != text) {
            __builtin_trap(); // a failed sign-in must not touch the account
        }
    }
    osStorefront::Shutdown();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzz::ScratchFolder folder;
    if (size > osStorefrontRecord::kMaxFileSize + 1) {
        return 0;
    }
    const std::string text(reinterpret_cast<const char*>(data), size);
    ReadBack(text);
    SignInOn(folder, text);
    return 0;
}
