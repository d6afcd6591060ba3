/*
 * Plays storefront start-ups through a session fixture, with faults injected to break one chosen
 * step, and checks how sign-in and achievements end up. A test calls Start first and then reads
 * the link's and the achievement system's shared state, so what it sees belongs to its latest
 * Start. The log shows what was reported, and the account text shows what was stored.
 */
#include "kernel/StorefrontTestSupport.h"

namespace {

using gcStorefrontLinkTest = StorefrontSession;

} // namespace

TEST_F(gcStorefrontLinkTest, SignsInOfflineAndKeepsAchievementsAcrossRuns)
{
    ASSERT_TRUE(Start());
    EXPECT_TRUE(gcStorefrontLink::IsStorefrontReady());
    EXPECT_TRUE(gcStorefrontLink::IsSignInSettled());
    EXPECT_TRUE(m_log.Contains("UserAuthSuccess."));
    EXPECT_TRUE(eAchievementSystem::IsStatsRequested());
    EXPECT_TRUE(eAchievementSystem::AreAchievementsReceived());
    EXPECT_FALSE(eAchievementSystem::IsAchievementUnlocked(3));
    eAchievementSystem::UnlockAchievement(3);
    EXPECT_TRUE(eAchievementSystem::IsAchievementUnlocked(3));

    // A second Start plays the next run. Achievement 3 must come back with a nonzero unlock time,
    // while 4, never unlocked, shows that not everything reads as unlocked.
    ASSERT_TRUE(Start());
    EXPECT_TRUE(eAchievementSystem::IsAchievementUnlocked(3));
    EXPECT_NE(eAchievementSystem::GetAchievement(3).unlockTime, 0u);
    EXPECT_FALSE(eAchievementSystem::IsAchievementUnlocked(4));
}

// How each storefront failure leaves start-up: whether the game may start (the request's
// result), and whether achievements can be unlocked in the run.
TEST_F(gcStorefrontLinkTest, EveryFailureIsHandled)
{
    struct Case {
        const char* what;
        uint32_t fault;
        bool ready;
        bool settled;
        bool gameStarts;
        bool requested;
        bool received;
        // Text the log must hold; null skips that check.
        const char* logged;
    };
    // A failed sign-in still lets the game start, but a refused stats request does not. Once the
    // request is accepted, a failed retrieval or query only leaves requested true and received
    // false.
    const Case cases[] = {
        {"init", osStorefrontFault_Init, false, false, false, false, false, "gcStorefrontLink: "},
        {"sign-in call", osStorefrontFault_SignIn, false, false, false, false, false, "gcStorefrontLink: "},
        {"sign-in failure", osStorefrontFault_AuthFailure, true, true, true, false, false, "UserAuthFail."},
        {"sign-in lost", osStorefrontFault_AuthLost, true, true, true, false, false, "UserAuthLost."},
        {"no report", osStorefrontFault_AuthSilent, true, false, true, false, false, "did not settle within 5 ms"},
        {"request", osStorefrontFault_Request, true, true, false, false, false,
         "Failed to retreive user stats and achievements: "},
        {"retrieval", osStorefrontFault_RetrieveFailure, true, true, true, true, false, nullptr},
        {"query", osStorefrontFault_Query, true, true, true, true, false,
         "Error occurred during OnUserStatsAndAchievementsRetrieveSuccess execution, error="},
    };
    for (const Case& c : cases) {
        // The 5 is the sign-in wait in milliseconds, which the "no report" row expects in its
        // message, so change both together.
        EXPECT_EQ(Start(c.fault, 5), c.gameStarts) << c.what;
        EXPECT_EQ(gcStorefrontLink::IsStorefrontReady(), c.ready) << c.what;
        EXPECT_EQ(gcStorefrontLink::IsSignInSettled(), c.settled) << c.what;
        EXPECT_EQ(eAchievementSystem::IsStatsRequested(), c.requested) << c.what;
        EXPECT_EQ(eAchievementSystem::AreAchievementsReceived(), c.received) << c.what;
        if (c.logged != nullptr) {
            EXPECT_TRUE(m_log.Contains(c.logged)) << c.what;
        }
        // No row has received set, so this unlock must be ignored even where the game starts.
        eAchievementSystem::UnlockAchievement(1);
        EXPECT_FALSE(eAchievementSystem::IsAchievementUnlocked(1)) << c.what;
    }
}

// An achievement the storefront could not take stays unlocked for the run and is not
// reported again; the file keeps what it held.
TEST_F(gcStorefrontLinkTest, FailedReportsAreNotRepeated)
{
    ASSERT_TRUE(Start());
    const std::string before = AccountText();
    for (const uint32_t fault : {osStorefrontFault_Set, osStorefrontFault_Store}) {
        // Faults are set only after a clean Start, so sign-in and retrieval succeed and just the
        // report fails.
        gcStorefrontLink::SetStorefrontFaults(fault);
        // Each fault needs its own id: 5 stays unlocked after the first pass, so unlocking it
        // again would log nothing.
        const int id = fault == osStorefrontFault_Set ? 5 : 6;
        eAchievementSystem::UnlockAchievement(id);
        EXPECT_TRUE(eAchievementSystem::IsAchievementUnlocked(id));
        EXPECT_TRUE(m_log.Contains(std::string("[") + eAchievementSystem::GetAchievement(id).apiKey + "] was not reported"));
        const size_t logged = m_log.Messages().size();
        eAchievementSystem::UnlockAchievement(id);
        EXPECT_EQ(m_log.Messages().size(), logged) << "reported once";
        EXPECT_EQ(AccountText(), before);
    }
}

TEST_F(gcStorefrontLinkTest, OnlyIdsOfTheTableUnlock)
{
    ASSERT_TRUE(Start());
    // Valid ids run from 1 to 25, so 0 and 26 are the nearest ones outside.
    for (const int id : {0, 26, -1}) {
        eAchievementSystem::UnlockAchievement(id);
        EXPECT_FALSE(eAchievementSystem::IsAchievementUnlocked(id)) << id;
    }
    // The refused ids must leave no entry in the account either.
    EXPECT_EQ(AccountText().find("achievement"), std::string::npos);
    EXPECT_STREQ(eAchievementSystem::GetAchievement(1).apiKey, "TUTORIAL_COMPLETE");
    EXPECT_STREQ(eAchievementSystem::GetAchievement(25).apiKey, "SLAY_DRAGONS");
    // A table row out of order would give an entry whose id differs from the one asked for.
    for (int id = 1; id <= eAchievementSystem::kNumAchievements; ++id) {
        EXPECT_EQ(eAchievementSystem::GetAchievement(id).id, id);
    }
}
