/*
 * Turns writes to the game's option tables into storefront achievements. Control enters at
 * SetOptionValue, which stores the value and hands it to the progress, equipment or collectible
 * rules according to the table number; those rules read related entries back and call
 * UnlockAchievement. Unlocking does nothing until RequestUserStatsAndAchievements has succeeded
 * for a signed-in user and the listener's callback has filled s_achievements. That static array
 * and its two flags are the state shared by these methods, and Reset returns them to the start.
 */
#include "gcKernel/kernel/eAchievementSystem.h"

#include "gcKernel/kernel/gcStorefrontLink.h"

#include "storefront/osStorefront.h"

#include "cFoundation/system/cFloatToInt.h"
#include "cFoundation/system/cLog.h"

#include <algorithm>

namespace {

// The achievements the progress tables' steps unlock, by the step's old progress value.
struct eProgressStep {
    int old;
    int achievement;
};
// A step matches on the value being left, not the one reached: going from 2 to 3 unlocks
// achievement 1.
constexpr eProgressStep kProgressSteps[] = {{2, 1}, {6, 2}, {10, 3}, {14, 4}, {18, 5}, {22, 6}, {25, 7}, {27, 8}};
constexpr int kLastProgressStep = 31; // completes the game
constexpr int kMaxDifficulty = 2; // entry 2 of a progress table: 0 easy, 1 normal, 2 hard
constexpr int kHeatTableOffset = 29; // progress table t's heat record is table t + 29
constexpr int kCollectibleRecord = 36;
constexpr int kCollectibleCount = 24; // the record's entry that counts the collectibles found
// Together these rows name the same twelve tables that IsEquipmentTable accepts, so a change to
// one needs the same change in the other.
constexpr int kEquipmentGroups[4][3] = {{7, 8, 9}, {18, 19, 20}, {21, 22, 23}, {24, 25, 26}};

bool IsProgressTable(int table)
{
    return table >= 1 && table <= 3;
}

bool IsEquipmentTable(int table)
{
    return (table >= 7 && table <= 9) || (table >= 18 && table <= 26);
}

bool IsCollectibleTable(int table)
{
    return table >= 10 && table <= 12;
}

bool IsNonZero(const eAchievementTables& tables, int table, int entry)
{
    float value = 0.0f;
    return tables.Get(table, entry, &value) && value != 0.0f;
}

} // namespace

// Rows must stay in id order without gaps, because lookups use id - 1 as the index.
eAchievementSystem::eAchievement eAchievementSystem::s_achievements[kNumAchievements] = {
    {1, "TUTORIAL_COMPLETE", false, 0},
    {2, "INDUSTRIAL_PARK_COMPLETE", false, 0},
    {3, "MALL_COMPLETE", false, 0},
    {4, "NEIGHBORHOOD_COMPLETE", false, 0},
    {5, "HIGH_RISE_COMPLETE", false, 0},
    {6, "MUSEUM_COMPLETE", false, 0},
    {7, "LAB_COMPLETE", false, 0},
    {8, "BRIDGE_COMPLETE", false, 0},
    {9, "AMUSEMENT_PARK_COMPLETE", false, 0},
    {10, "GAME_COMPLETE_EASY", false, 0},
    {11, "GAME_COMPLETE_NORMAL", false, 0},
    {12, "GAME_COMPLETE_HARD", false, 0},
    {13, "FIRST_EQUIPMENT", false, 0},
    {14, "ALL_RED_HOT_EQUIPMENT", false, 0},
    {15, "ALL_MEDIEVAL_EQUIPMENT", false, 0},
    {16, "ALL_EQUIPMENT", false, 0},
    {17, "FIRST_FCD", false, 0},
    {18, "HALF_FCD", false, 0},
    {19, "ALL_FCD", false, 0},
    {20, "SPRAY_WATER", false, 0},
    {21, "EXTINGUISH_FIRES", false, 0},
    {22, "SURVIVE_HEAT", false, 0},
    {23, "USE_EXTINGUISHERS", false, 0},
    {24, "DESTROY_OBJECTS", false, 0},
    {25, "SLAY_DRAGONS", false, 0},
};
bool eAchievementSystem::s_bStatsRequested = false;
bool eAchievementSystem::s_bAchievementsReceived = false;

// Fills the table when the storefront delivers the user's achievements.
class eAchievementSystem::UserStatsAndAchievementsRetrieveListener final : public osStorefrontStatsListener {
public:
    void OnUserStatsAndAchievementsRetrieveSuccess(uint64_t userId) override { OnRetrieved(userId); }
    // A failed retrieval leaves s_bAchievementsReceived as it was, so after a first failure
    // UnlockAchievement still ignores its calls.
    void OnUserStatsAndAchievementsRetrieveFailure(uint64_t /*userId*/, int /*reason*/) override {}
};

// The storefront is handed this object's address, so it has static storage and does not die with
// the call that made the request.
eAchievementSystem::UserStatsAndAchievementsRetrieveListener eAchievementSystem::s_retrieveListener;

// Clears only the local copy; nothing is sent to the storefront. Unlocks are ignored afterwards
// until a new request and its answer have set both flags again.
void eAchievementSystem::Reset()
{
    for (eAchievement& achievement : s_achievements) {
        achievement.unlocked = false;
        achievement.unlockTime = 0;
    }
    s_bStatsRequested = false;
    s_bAchievementsReceived = false;
}

bool eAchievementSystem::RequestUserStatsAndAchievements()
{
    if (!gcStorefrontLink::IsStorefrontReady()) {
        return false;
    }
    // Being signed out counts as success, yet s_bStatsRequested stays false, so no achievement can
    // be unlocked in that state.
    if (!osStorefront::User::IsSignedIn()) {
        return true;
    }
    if (!osStorefront::Stats::RequestUserStatsAndAchievements(osStorefront::User::GetUserID(), &s_retrieveListener)) {
        cLogError_("Failed to retreive user stats and achievements: %s", osStorefront::GetLastError());
        return false;
    }
    s_bStatsRequested = true;
    return true;
}

// The entries read before a failed query keep what they read.
void eAchievementSystem::OnRetrieved(uint64_t userId)
{
    for (eAchievement& achievement : s_achievements) {
        if (!osStorefront::Stats::GetAchievement(achievement.apiKey, &achievement.unlocked, &achievement.unlockTime,
                                                 userId)) {
            cLogError_("Error occurred during OnUserStatsAndAchievementsRetrieveSuccess execution, error=%s\n",
                       osStorefront::GetLastError());
            return;
        }
    }
    // Reached only when each achievement was read. Unlocking before that could report something
    // the user already holds.
    s_bAchievementsReceived = true;
}

const eAchievementSystem::eAchievement& eAchievementSystem::GetAchievement(int id)
{
    // An id out of range gives the nearest entry instead of failing: 0 yields achievement 1 and 30
    // yields achievement 25.
    return s_achievements[std::clamp(id, 1, kNumAchievements) - 1];
}

bool eAchievementSystem::IsAchievementUnlocked(int id)
{
    return id >= 1 && id <= kNumAchievements && s_achievements[id - 1].unlocked;
}

// Marked before it is reported, so a run reports an achievement at most once.
void eAchievementSystem::UnlockAchievement(int id)
{
    if (!s_bStatsRequested || !s_bAchievementsReceived || id < 1 || id > kNumAchievements ||
        s_achievements[id - 1].unlocked) {
        return;
    }
    eAchievement& achievement = s_achievements[id - 1];
    achievement.unlocked = true;
    // The store call is made only if the set call succeeded. A failure of either is logged, but
    // the local mark stays, so IsAchievementUnlocked still answers true for the combined rules.
    if (!osStorefront::Stats::SetAchievement(achievement.apiKey) ||
        !osStorefront::Stats::StoreStatsAndAchievements()) {
        cLogWarn_("eAchievementSystem: [%s] was not reported: %s", achievement.apiKey, osStorefront::GetLastError());
    }
}

void eAchievementSystem::SetOptionValue(eAchievementTables& tables, int table, int entry, float value)
{
    // The old progress has to be read before Set, which overwrites it when entry 0 is the one
    // written.
    int old = 0;
    float progress = 0.0f;
    if (IsProgressTable(table) && tables.Get(table, 0, &progress)) {
        old = cTruncateTo<int>(progress);
    }
    // The value is stored even when it is below 1; only the rules are skipped. The negated
    // comparison also turns away NaN, which a plain value < 1.0f would let through.
    if (!tables.Set(table, entry, value) || !(value >= 1.0f)) {
        return;
    }
    if (IsProgressTable(table)) {
        ApplyProgressRules(tables, table, entry, value, old);
    } else if (IsEquipmentTable(table)) {
        ApplyEquipmentRules(tables, entry, value);
    } else if (IsCollectibleTable(table)) {
        ApplyCollectibleRules(tables, entry, value);
    }
}

// The difficulty reached is held to the three game-complete achievements; a table without
// the entry counts as the easiest. A table without a heat record gives no heat achievement.
void eAchievementSystem::ApplyProgressRules(const eAchievementTables& tables, int table, int entry, float value,
                                            int old)
{
    switch (entry) {
    case 0:
        break;
    case 6:
        // Entries 6 to 10 are judged on the written value alone and return before the step logic.
        // Writing a total above its threshold again is harmless, since UnlockAchievement ignores
        // what is already unlocked.
        if (value == 2.0f) {
            UnlockAchievement(25);
        }
        return;
    case 7:
        if (value >= 5.0f) {
            UnlockAchievement(23);
        }
        return;
    case 8:
        if (value >= 350.0f) {
            UnlockAchievement(24);
        }
        return;
    case 9:
        if (value >= 20000.0f) {
            UnlockAchievement(20);
        }
        return;
    case 10:
        if (value >= 12000.0f) {
            UnlockAchievement(21);
        }
        return;
    default:
        return;
    }
    // Only a real advance counts: from 2 to 3 is a step, while a jump from 2 to 10 unlocks
    // nothing. Two longer jumps are accepted as well, from 14 to 16 or more and from 31 to 45 or
    // more.
    const bool isStep = value - static_cast<float>(old) == 1.0f || (value >= 16.0f && old == 14) ||
                        (value >= 45.0f && old == kLastProgressStep);
    if (!isStep) {
        return;
    }
    float difficulty = 0.0f;
    const int k = tables.Get(table, 2, &difficulty) ? std::clamp(cTruncateTo<int>(difficulty), 0, kMaxDifficulty) : 0;
    float heat = 0.0f;
    // Any accepted step can earn this one, provided the heat is above zero and at most a tenth of
    // 250: a heat of 20 gives 8 and passes, 50 gives 20 and does not. For table 1 the record is
    // table 30.
    if (tables.Get(table + kHeatTableOffset, 5, &heat) && heat > 0.0f && heat / 250.0f * 100.0f <= 10.0f) {
        UnlockAchievement(22);
    }
    for (const eProgressStep& step : kProgressSteps) {
        if (step.old == old) {
            UnlockAchievement(step.achievement);
        }
    }
    if (old == kLastProgressStep) {
        UnlockAchievement(9);
        // Finishing on a harder setting also grants the easier ones: k = 2 unlocks 12, 11 and 10.
        // Achievement 10 is therefore unlocked by any completion, which is why the equipment rules
        // test it alone.
        for (int j = k; j >= 0; --j) {
            UnlockAchievement(10 + j);
        }
        // Achievement 16 needs 14, 15 and a completed game in whatever order they come, so the
        // same test is repeated at each of the three places where the last condition can be met.
        if (IsAchievementUnlocked(15) && IsAchievementUnlocked(14)) {
            UnlockAchievement(16);
        }
    }
}

// An equipment table the game does not define holds nothing.
void eAchievementSystem::ApplyEquipmentRules(const eAchievementTables& tables, int entry, float value)
{
    if (entry > 0 && value == 1.0f) {
        UnlockAchievement(13);
    }
    // Each group needs a nonzero value at this entry in at least one of its three tables; tables
    // 8, 18, 23 and 24 would do. The value just written counts, because SetOptionValue stores it
    // before the rules run.
    for (const auto& group : kEquipmentGroups) {
        if (!std::any_of(std::begin(group), std::end(group),
                         [&](int table) { return IsNonZero(tables, table, entry); })) {
            return;
        }
    }
    if (entry == 1) {
        UnlockAchievement(14);
        if (IsAchievementUnlocked(15) && IsAchievementUnlocked(10)) {
            UnlockAchievement(16);
        }
    } else if (entry == 2) {
        UnlockAchievement(15);
        if (IsAchievementUnlocked(14) && IsAchievementUnlocked(10)) {
            UnlockAchievement(16);
        }
    }
}

// Without the record table, or its entry or count, nothing is counted.
void eAchievementSystem::ApplyCollectibleRules(eAchievementTables& tables, int entry, float value)
{
    float found = 0.0f;
    float count = 0.0f;
    // A nonzero record means this collectible was counted before, so finding it again through any
    // of tables 10 to 12 does not raise the count.
    if (!tables.Get(kCollectibleRecord, entry, &found) || found != 0.0f ||
        !tables.Get(kCollectibleRecord, kCollectibleCount, &count)) {
        return;
    }
    tables.Set(kCollectibleRecord, entry, value);
    count += 1.0f;
    tables.Set(kCollectibleRecord, kCollectibleCount, count);
    // Exact comparisons are enough because the count grows by one at a time: the find that takes
    // it from 11 to 12 unlocks achievement 18.
    if (count == 1.0f) {
        UnlockAchievement(17);
    } else if (count == 12.0f) {
        UnlockAchievement(18);
    } else if (count == 24.0f) {
        UnlockAchievement(19);
    }
}

const eAchievementOptionRules& eAchievementOptionRules::Get()
{
    // Built on the first call; the language makes that initialisation safe between threads.
    static const eAchievementOptionRules s_rules;
    return s_rules;
}
