/*
 * Drives the storefront interface through whole sessions against an account folder on disk. A
 * session goes through Init, SignIn and a request for the achievements, and ProcessData delivers
 * the outcome of the last two to listeners, which keep it as a word the tests compare. The
 * interface is static, so its state is shared by the whole process and the fixture shuts it down
 * after each test. Injected faults make single steps fail, to show what callers see and what stays
 * in the account file.
 */
#include "storefront/osStorefront.h"

#include "support/DataFileTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace {

constexpr const char* kClientId = "12345678901234567";
constexpr const char* kSecret = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

// What a sign-in reported.
struct tAuth final : osStorefrontAuthListener {
    void OnAuthSuccess() override { report = "success"; }
    void OnAuthFailure(int /*reason*/) override { report = "failure"; }
    void OnAuthLost() override { report = "lost"; }
    // Stays "none" until a callback comes, so a test can tell silence from failure. A later report
    // replaces an earlier one.
    std::string report = "none";
};

struct tRetrieve final : osStorefrontStatsListener {
    void OnUserStatsAndAchievementsRetrieveSuccess(uint64_t userId) override
    {
        report = "success";
        // Kept so that a test can compare the reported user with the one signed in.
        user = userId;
    }
    void OnUserStatsAndAchievementsRetrieveFailure(uint64_t /*userId*/, int /*reason*/) override { report = "failure"; }
    std::string report = "none";
    uint64_t user = 0;
};

// Each test runs its sessions on an account folder of its own.
class osStorefrontTest : public testing::Test {
protected:
    osStorefrontTest() { osStorefront::SetDataFolder(m_folder.Path("account").c_str()); }
    // The destructor's body runs before the members are destroyed, so the session ends while the
    // listeners and the folder still exist.
    ~osStorefrontTest() override { osStorefront::Shutdown(); }

    // The defaults have the accepted form, an id of 17 digits and a secret of 64 lower-case
    // hexadecimal characters, so a test need only replace the part it wants refused.
    static osStorefrontInitOptions Options(const char* id = kClientId, const char* secret = kSecret)
    {
        osStorefrontInitOptions options;
        options.clientId = id;
        options.clientSecret = secret;
        options.configFilePath = ".";
        return options;
    }

    // A new session, signed in and with the user's achievements retrieved.
    void StartSession(uint32_t faults = 0)
    {
        // Ending the session before lets a test call this twice to act as two runs of the program
        // on the same folder. Faults are set ahead of Init because some act as early as Init
        // itself.
        osStorefront::Shutdown();
        osStorefront::SetFaults(faults);
        // A failed ASSERT leaves only this helper; the test that called it goes on.
        ASSERT_TRUE(osStorefront::Init(Options()));
        ASSERT_TRUE(osStorefront::User::SignIn(false, &m_auth));
        osStorefront::ProcessData();
        ASSERT_EQ(m_auth.report, "success");
        // The request needs the id of the signed-in user, so it can come only after ProcessData
        // has completed the sign-in.
        ASSERT_TRUE(osStorefront::Stats::RequestUserStatsAndAchievements(osStorefront::User::GetUserID(), &m_retrieve));
        osStorefront::ProcessData();
        ASSERT_EQ(m_retrieve.report, "success");
    }

    std::string File() const { return m_folder.Path("account/storefront.txt"); }
    std::string FileText() const
    {
        const Bytes bytes = ReadFileBytes(File());
        return std::string(bytes.begin(), bytes.end());
    }

    // GetAchievement's result tells whether the query worked, not whether the key is unlocked. The
    // time must be nonzero exactly when the key is unlocked.
    bool IsUnlocked(const char* key)
    {
        bool unlocked = false;
        uint32_t time = 0;
        EXPECT_TRUE(osStorefront::Stats::GetAchievement(key, &unlocked, &time, osStorefront::User::GetUserID()));
        EXPECT_EQ(unlocked, time != 0);
        return unlocked;
    }

    // Declared first and therefore destroyed last, after the log capture and the listeners.
    TemporaryDataFolder m_folder;
    LogCapture m_log;
    tAuth m_auth;
    tRetrieve m_retrieve;
};

} // namespace

TEST_F(osStorefrontTest, FirstSignInMakesAnAccountThatLaterRunsFind)
{
    // The folder holds no account yet, so this sign-in creates one; the second session must find
    // the same user id in it.
    StartSession();
    const uint64_t user = osStorefront::User::GetUserID();
    EXPECT_NE(user, 0u);
    EXPECT_EQ(m_retrieve.user, user);
    struct stat status {};
    ASSERT_EQ(stat(File().c_str(), &status), 0);
    // The mask drops the file type bits from st_mode. What remains must be 0600: read and write
    // for the owner, nothing for others.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_FALSE(IsUnlocked("MALL_COMPLETE"));
    EXPECT_TRUE(osStorefront::Stats::SetAchievement("MALL_COMPLETE"));
    EXPECT_TRUE(osStorefront::Stats::StoreStatsAndAchievements());

    StartSession();
    EXPECT_EQ(osStorefront::User::GetUserID(), user);
    EXPECT_TRUE(IsUnlocked("MALL_COMPLETE"));
    EXPECT_FALSE(IsUnlocked("LAB_COMPLETE"));
}

// Unlocked in a session but never stored: gone in the next run.
TEST_F(osStorefrontTest, OnlyStoredAchievementsOutliveTheSession)
{
    StartSession();
    EXPECT_TRUE(osStorefront::Stats::SetAchievement("LAB_COMPLETE"));
    // The new session reads the account file again, where the unlock was never written.
    StartSession();
    EXPECT_FALSE(IsUnlocked("LAB_COMPLETE"));
}

TEST_F(osStorefrontTest, CallsOutOfTurnFail)
{
    // Init has not run yet. The calls after it check the next stage, initialised but not signed
    // in.
    EXPECT_FALSE(osStorefront::User::SignIn(false, &m_auth));
    ASSERT_TRUE(osStorefront::Init(Options()));
    bool unlocked = true;
    uint32_t time = 1;
    EXPECT_FALSE(osStorefront::Stats::RequestUserStatsAndAchievements(1, &m_retrieve));
    EXPECT_FALSE(osStorefront::Stats::GetAchievement("MALL_COMPLETE", &unlocked, &time, 0));
    EXPECT_FALSE(osStorefront::Stats::SetAchievement("MALL_COMPLETE"));
    EXPECT_FALSE(osStorefront::Stats::StoreStatsAndAchievements());
    EXPECT_STRNE(osStorefront::GetLastError(), "");
    ASSERT_TRUE(osStorefront::User::SignIn(false, &m_auth));
    EXPECT_EQ(m_auth.report, "none") << "reports come only inside ProcessData";
    osStorefront::ProcessData();
    // Even after a sign-in, a request for a user other than the signed-in one is refused.
    EXPECT_FALSE(osStorefront::Stats::RequestUserStatsAndAchievements(osStorefront::User::GetUserID() + 1, &m_retrieve));
}

TEST_F(osStorefrontTest, CredentialsMustHaveTheProductsForm)
{
    const std::string shortSecret(63, 'a');
    // The right length of 64, so only the upper-case letter can be the cause of the refusal.
    const std::string upperSecret = std::string(63, 'a') + "A";
    struct Case {
        const char* id;
        const char* secret;
    };
    // Each case breaks one credential and keeps the other valid. The ids have 16 digits, 16 digits
    // and a letter, and 18 digits, around the accepted 17.
    for (const Case& c : {Case {"1234567890123456", kSecret}, Case {"1234567890123456x", kSecret},
                          Case {"123456789012345678", kSecret}, Case {nullptr, kSecret},
                          Case {kClientId, shortSecret.c_str()}, Case {kClientId, upperSecret.c_str()},
                          Case {kClientId, nullptr}}) {
        EXPECT_FALSE(osStorefront::Init(Options(c.id, c.secret))) << (c.id != nullptr ? c.id : "null");
    }
    osStorefront::SetDataFolder("");
    EXPECT_FALSE(osStorefront::Init(Options()));
}

// Each fault the SDK can show, one at a time.
TEST_F(osStorefrontTest, InjectedSignInFaults)
{
    // One fault and how far the session gets with it: the results of Init and SignIn, the
    // listener's last report, and whether the user ends up signed in. SignIn also fails in the
    // Init row, as it needs a successful Init.
    struct Case {
        uint32_t fault;
        bool init;
        bool signIn;
        const char* report;
        bool signedIn;
    };
    const Case cases[] = {
        {osStorefrontFault_Init, false, false, "none", false},
        {osStorefrontFault_SignIn, true, false, "none", false},
        {osStorefrontFault_AuthFailure, true, true, "failure", false},
        {osStorefrontFault_AuthLost, true, true, "lost", false},
        {osStorefrontFault_AuthSilent, true, true, "none", false},
    };
    for (const Case& c : cases) {
        osStorefront::Shutdown();
        osStorefront::SetDataFolder(m_folder.Path("account").c_str());
        osStorefront::SetFaults(c.fault);
        // A new listener for each row, so that a report from the row before cannot pass for this
        // one's.
        tAuth auth;
        EXPECT_EQ(osStorefront::Init(Options()), c.init) << c.fault;
        EXPECT_EQ(osStorefront::User::SignIn(false, &auth), c.signIn) << c.fault;
        // Several frames, so that a late report would still be noticed in the row that expects
        // none.
        for (int frame = 0; frame < 3; ++frame) {
            osStorefront::ProcessData();
        }
        EXPECT_EQ(auth.report, c.report) << c.fault;
        EXPECT_EQ(osStorefront::User::IsSignedIn(), c.signedIn) << c.fault;
    }
}

TEST_F(osStorefrontTest, InjectedAchievementFaults)
{
    StartSession();
    ASSERT_TRUE(osStorefront::Stats::SetAchievement("MALL_COMPLETE"));
    ASSERT_TRUE(osStorefront::Stats::StoreStatsAndAchievements());
    // The file after a good store, the baseline for the failed stores below.
    const std::string stored = FileText();
    bool unlocked = false;
    uint32_t time = 0;
    const uint64_t user = osStorefront::User::GetUserID();

    osStorefront::SetFaults(osStorefrontFault_Query);
    EXPECT_FALSE(osStorefront::Stats::GetAchievement("MALL_COMPLETE", &unlocked, &time, user));
    osStorefront::SetFaults(osStorefrontFault_Set);
    EXPECT_FALSE(osStorefront::Stats::SetAchievement("LAB_COMPLETE"));
    for (const uint32_t fault : {osStorefrontFault_Store, osStorefrontFault_Rename}) {
        osStorefront::SetFaults(fault);
        // Gives the store something new to write; without a change, an unaltered file would prove
        // nothing.
        osStorefront::Stats::SetAchievement("BRIDGE_COMPLETE");
        EXPECT_FALSE(osStorefront::Stats::StoreStatsAndAchievements()) << fault;
        EXPECT_EQ(FileText(), stored) << "the file stays as it was";
        EXPECT_FALSE(std::filesystem::exists(File() + ".tmp")) << "no temporary file is left";
    }
    osStorefront::SetFaults(osStorefrontFault_Request);
    EXPECT_FALSE(osStorefront::Stats::RequestUserStatsAndAchievements(user, &m_retrieve));
    // Setting a fault replaces the one before: the request refused above is accepted here, and the
    // failure arrives through the listener instead.
    osStorefront::SetFaults(osStorefrontFault_RetrieveFailure);
    // m_retrieve already says "success" from StartSession, so a listener still at "none" is used.
    tRetrieve retrieve;
    EXPECT_TRUE(osStorefront::Stats::RequestUserStatsAndAchievements(user, &retrieve));
    osStorefront::ProcessData();
    EXPECT_EQ(retrieve.report, "failure");
}

// A damaged account file is never overwritten: the sign-in fails and says why.
TEST_F(osStorefrontTest, DamagedAccountFailsTheSignInAndIsKept)
{
    // No session has run yet to make the folder, so the test makes it before writing the file.
    std::filesystem::create_directories(m_folder.Path("account"));
    // The first two lines are well formed; the lower-case key makes the record unreadable.
    const std::string damaged = "QVStorefront 1\nuser 12\nachievement mall 3\n";
    WriteFileBytes(File(), Bytes(damaged.begin(), damaged.end()));
    ASSERT_TRUE(osStorefront::Init(Options()));
    // SignIn still returns true, as the damage is reported only through the listener in
    // ProcessData.
    ASSERT_TRUE(osStorefront::User::SignIn(false, &m_auth));
    osStorefront::ProcessData();
    EXPECT_EQ(m_auth.report, "failure");
    EXPECT_FALSE(osStorefront::User::IsSignedIn());
    EXPECT_TRUE(m_log.Contains("cannot be read"));
    EXPECT_EQ(FileText(), damaged);
}

TEST_F(osStorefrontTest, AccountThatCannotBeWrittenFailsTheSignIn)
{
    // With no account in the folder, the sign-in has to write a new one, and this fault stops that
    // write. The user must not be signed in to an account that was never saved, and no file may be
    // left behind.
    osStorefront::SetFaults(osStorefrontFault_Store);
    ASSERT_TRUE(osStorefront::Init(Options()));
    ASSERT_TRUE(osStorefront::User::SignIn(false, &m_auth));
    osStorefront::ProcessData();
    EXPECT_EQ(m_auth.report, "failure");
    EXPECT_FALSE(std::filesystem::exists(File()));
}
