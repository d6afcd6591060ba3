#pragma once

// eAchievementSystem: the game's 25 achievements: their table (id, storefront API key,
// unlocked, unlock time), the request of the signed-in user's achievements and the listener
// that fills the table, the unlock operation, and the rules that unlock achievements when a
// script sets one of the profile's option variables. Nothing is unlocked before the
// storefront delivered the user's achievements. Main thread only.

#include "gcKernel/settings/gcOptionRules.h"

#include <cstdint>

class eAchievementSystem {
public:
    static constexpr int kNumAchievements = 25; // ids 1 to 25

    struct eAchievement {
        int32_t id;
        const char* apiKey;
        bool unlocked;
        uint32_t unlockTime; // seconds since 1970, as the storefront keeps it
    };

    // False when the storefront is not ready or the request fails (logged); true, requesting
    // nothing, when no user is signed in.
    static bool RequestUserStatsAndAchievements();
    // Unlocks id (1 to 25) once, when the user's achievements were delivered: marks the
    // entry, then sets and stores it with the storefront.
    static void UnlockAchievement(int id);
    // True for an unlocked id from 1 to 25.
    static bool IsAchievementUnlocked(int id);
    static const eAchievement& GetAchievement(int id); // id 1 to 25
    static bool IsStatsRequested() { return s_bStatsRequested; }
    static bool AreAchievementsReceived() { return s_bAchievementsReceived; }

    // Stores value at entry of option table table and applies the rules of table's group:
    // progress (1 to 3), equipment (7 to 9, 18 to 26), collectibles (10 to 12). A rule that
    // reads a table or entry the game does not define is skipped.
    static void SetOptionValue(eAchievementTables& tables, int table, int entry, float value);

    // The table back to nothing unlocked and nothing requested (a new storefront session).
    static void Reset();

private:
    class UserStatsAndAchievementsRetrieveListener; // fills the table

    static UserStatsAndAchievementsRetrieveListener s_retrieveListener;

    static void OnRetrieved(uint64_t userId);
    static void ApplyProgressRules(const eAchievementTables& tables, int table, int entry, float value, int old);
    static void ApplyEquipmentRules(const eAchievementTables& tables, int entry, float value);
    static void ApplyCollectibleRules(eAchievementTables& tables, int entry, float value);

    static eAchievement s_achievements[kNumAchievements];
    static bool s_bStatsRequested;
    static bool s_bAchievementsReceived;
};

// The achievement rules as the profiles ask for them (gcOptionRules), installed by the game
// object while it lives.
class eAchievementOptionRules : public gcOptionRules {
public:
    static const eAchievementOptionRules& Get();

    void SetOptionValue(eAchievementTables& tables, int table, int entry, float value) const override
    {
        eAchievementSystem::SetOptionValue(tables, table, entry, value);
    }
};
