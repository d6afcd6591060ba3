/*
 * Writes values through eAchievementSystem::SetOptionValue into in-memory option tables and checks
 * which achievements the storefront session then holds. A test first puts the earlier state
 * straight into the tables, which runs no unlock rule, and then makes the one write whose rule it
 * examines. Unlocks live in the account folder and the values in the fixture's tables. StartAnew
 * clears only the account, so loops over cases call it each round and set again the entries they
 * depend on.
 */
#include "kernel/StorefrontTestSupport.h"

#include <map>
#include <vector>

namespace {

constexpr int kEntries = 25; // values per option table

// Option tables 1 to 37 of kEntries zeros, as the game's data defines them; a test may take
// tables or entries away.
class tTables final : public eAchievementTables {
public:
    tTables()
    {
        for (int table = 1; table <= 37; ++table) {
            m_tables[table].assign(kEntries, 0.0f);
        }
    }
    // An unknown table or an entry outside it gives false and leaves outValue untouched, so
    // callers have to check the result.
    bool Get(int table, int entry, float* outValue) const override
    {
        const auto found = m_tables.find(table);
        if (found == m_tables.end() || entry < 0 || entry >= static_cast<int>(found->second.size())) {
            return false;
        }
        *outValue = found->second[static_cast<size_t>(entry)];
        return true;
    }
    bool Set(int table, int entry, float value) override
    {
        const auto found = m_tables.find(table);
        if (found == m_tables.end() || entry < 0 || entry >= static_cast<int>(found->second.size())) {
            return false;
        }
        found->second[static_cast<size_t>(entry)] = value;
        return true;
    }
    // Direct access for preparing a state without running the unlock rules. The table must still
    // exist and hold the entry: after Remove, operator[] would make an empty table, and the index
    // is unchecked.
    float& At(int table, int entry) { return m_tables[table][static_cast<size_t>(entry)]; }
    void Remove(int table) { m_tables.erase(table); }

private:
    std::map<int, std::vector<float>> m_tables;
};

class eAchievementSystemTest : public StorefrontSession {
protected:
    // EXPECT rather than ASSERT, since a fatal gtest assertion returns from its function and
    // cannot be used in a constructor.
    eAchievementSystemTest() { EXPECT_TRUE(Start()); }

    // Ids come out ascending whatever order they were unlocked in, so expected lists are written
    // ascending; ReportedOrder is for checking the order.
    std::vector<int> Unlocked() const
    {
        std::vector<int> ids;
        for (int id = 1; id <= eAchievementSystem::kNumAchievements; ++id) {
            if (eAchievementSystem::IsAchievementUnlocked(id)) {
                ids.push_back(id);
            }
        }
        return ids;
    }

    // The ids in the order the storefront was told of them.
    std::vector<int> ReportedOrder() const
    {
        std::vector<int> ids;
        const std::string text = AccountText();
        size_t at = 0;
        while ((at = text.find("achievement ", at)) != std::string::npos) {
            // 12 is the length of "achievement " with its space; the key runs from there to the
            // next space.
            at += 12;
            const std::string key = text.substr(at, text.find(' ', at) - at);
            for (int id = 1; id <= eAchievementSystem::kNumAchievements; ++id) {
                if (key == eAchievementSystem::GetAchievement(id).apiKey) {
                    ids.push_back(id);
                }
            }
        }
        return ids;
    }

    tTables m_tables;
};

} // namespace

// Entry 0 of a progress table: one step from the old value (or the two jumps) unlocks the
// achievement of the old value.
TEST_F(eAchievementSystemTest, ProgressStepsUnlockByTheOldValue)
{
    struct Case {
        float old;
        float value;
        float difficulty; // entry 2
        std::vector<int> unlocked;
    };
    // An old value of 31 completes the game: 9 unlocks, and 10 with one more id per difficulty
    // level, so difficulty 1 gives 10 and 11. Negative difficulties count as 0. From 14 to 16 and
    // from 31 to 45 are the two jumps; 3 to 5 skips a value without being one, and 2 to 2.5 is no
    // full step.
    const Case cases[] = {
        {2, 3, 0, {1}},
        {14, 16, 0, {4}},
        {27, 28, 0, {8}},
        {31, 45, 0, {9, 10}},
        {31, 32, 2, {9, 10, 11, 12}},
        {31, 32, 1, {9, 10, 11}},
        {31, 32, 7, {9, 10, 11, 12}}, // held to hard: 17 is no game-complete achievement
        {31, 32, -3, {9, 10}},
        {3, 5, 0, {}},
        {2, 2.5f, 0, {}},
        {0, 0.5f, 0, {}}, // below 1.0: stored, nothing more
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(StartAnew());
        // The three tables share one account, so the expected set stays the same after each of
        // them.
        for (const int table : {1, 2, 3}) {
            m_tables.At(table, 0) = c.old;
            m_tables.At(table, 2) = c.difficulty;
            eAchievementSystem::SetOptionValue(m_tables, table, 0, c.value);
            EXPECT_EQ(m_tables.At(table, 0), c.value);
            EXPECT_EQ(Unlocked(), c.unlocked) << c.old << " to " << c.value << " in table " << table;
        }
    }
}

TEST_F(eAchievementSystemTest, GameCompleteReportsHardestFirst)
{
    m_tables.At(2, 0) = 31;
    m_tables.At(2, 2) = 2;
    eAchievementSystem::SetOptionValue(m_tables, 2, 0, 45);
    EXPECT_EQ(ReportedOrder(), (std::vector<int> {9, 12, 11, 10}));
}

TEST_F(eAchievementSystemTest, AllEquipmentFollowsBothSetsAndTheGame)
{
    m_tables.At(1, 0) = 31;
    eAchievementSystem::SetOptionValue(m_tables, 1, 0, 32); // 9 and 10
    for (const int table : {7, 18, 21, 24}) {
        m_tables.At(table, 1) = 1;
        m_tables.At(table, 2) = 1;
    }
    // Table 7 already fills this group at entry 1; the write is needed because the values set
    // through At triggered no check.
    eAchievementSystem::SetOptionValue(m_tables, 8, 1, 1);
    EXPECT_EQ(Unlocked(), (std::vector<int> {9, 10, 13, 14}));
    eAchievementSystem::SetOptionValue(m_tables, 19, 2, 1);
    EXPECT_EQ(Unlocked(), (std::vector<int> {9, 10, 13, 14, 15, 16}));
}

// Each group needs a non-zero table at the entry; a missing table counts as zero.
TEST_F(eAchievementSystemTest, EquipmentNeedsEveryGroup)
{
    for (const int table : {7, 18, 21}) {
        m_tables.At(table, 1) = 1;
    }
    m_tables.Remove(24);
    m_tables.Remove(25);
    eAchievementSystem::SetOptionValue(m_tables, 8, 1, 1);
    EXPECT_EQ(Unlocked(), (std::vector<int> {13})) << "the last group holds nothing";
    // Tables 24 and 25 are gone, so 26 alone fills the last group; any non-zero value counts, here
    // 3.
    eAchievementSystem::SetOptionValue(m_tables, 26, 1, 3);
    EXPECT_EQ(Unlocked(), (std::vector<int> {13, 14}));
    eAchievementSystem::SetOptionValue(m_tables, 9, 0, 1); // entry 0 is no equipment
    EXPECT_EQ(Unlocked(), (std::vector<int> {13, 14}));
}

TEST_F(eAchievementSystemTest, HeatRecordOfTheMatchingTable)
{
    struct Case {
        float heat;
        bool unlocks;
    };
    for (const Case& c : {Case {20, true}, Case {25, true}, Case {30, false}, Case {0, false}, Case {-5, false}}) {
        ASSERT_TRUE(StartAnew());
        // Set back each round, because the write below leaves 4 here. Progress table 3 goes with
        // record table 32; the 20 in table 30 would unlock 22 if the wrong table were read.
        m_tables.At(3, 0) = 3;
        m_tables.At(32, 5) = c.heat;
        m_tables.At(30, 5) = 20; // another table's record
        eAchievementSystem::SetOptionValue(m_tables, 3, 0, 4);
        EXPECT_EQ(eAchievementSystem::IsAchievementUnlocked(22), c.unlocks) << c.heat;
    }
    ASSERT_TRUE(StartAnew());
    // Table 31 is the record table of progress table 2; without it the step from 3 to 4 unlocks
    // nothing.
    m_tables.Remove(31);
    m_tables.At(2, 0) = 3;
    eAchievementSystem::SetOptionValue(m_tables, 2, 0, 4);
    EXPECT_EQ(Unlocked(), (std::vector<int> {}));
}

TEST_F(eAchievementSystemTest, CounterEntriesOfProgressTables)
{
    struct Case {
        int entry;
        float value;
        int unlocks; // 0: none
    };
    // Entry 6 wants exactly 2, as 3 unlocks nothing, while entries 7 and 9 are tried just below
    // their limits. Entries 5 and 11 have no counter rule. Values of earlier cases stay in the
    // table, so a case also shows that only the entry being written is judged.
    const Case cases[] = {
        {6, 2, 25}, {6, 3, 0}, {7, 5, 23}, {7, 4.9f, 0}, {8, 350, 24}, {9, 20000, 20}, {9, 19999, 0},
        {10, 12000, 21}, {5, 1000, 0}, {11, 1000, 0},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(StartAnew());
        eAchievementSystem::SetOptionValue(m_tables, 1, c.entry, c.value);
        EXPECT_EQ(Unlocked(), c.unlocks != 0 ? std::vector<int> {c.unlocks} : std::vector<int> {})
            << c.entry << " " << c.value;
    }
}

TEST_F(eAchievementSystemTest, CollectiblesCountOncePerEntry)
{
    eAchievementSystem::SetOptionValue(m_tables, 10, 3, 1);
    EXPECT_EQ(Unlocked(), (std::vector<int> {17}));
    eAchievementSystem::SetOptionValue(m_tables, 11, 3, 1); // found before
    // Entry 24 of table 36 holds the count; entry 3 was already counted through table 10, so it
    // stays at 1.
    EXPECT_EQ(m_tables.At(36, 24), 1.0f);
    // Entry 3 has been counted, so 4 to 23 bring the count to 21, and 24 and 25 wrap to entries 0
    // and 1 for 23. Entry 2 is left as the last one, whose write below unlocks 19.
    for (int entry = 4; m_tables.At(36, 24) < 23.0f; ++entry) {
        eAchievementSystem::SetOptionValue(m_tables, 12, entry % 24, 1);
    }
    EXPECT_EQ(Unlocked(), (std::vector<int> {17, 18}));
    eAchievementSystem::SetOptionValue(m_tables, 10, 2, 1);
    EXPECT_EQ(Unlocked(), (std::vector<int> {17, 18, 19}));
}

// Rules whose tables the game does not define do nothing, and an entry a table does not
// have stores nothing.
TEST_F(eAchievementSystemTest, AbsentTablesAreSkipped)
{
    m_tables.Remove(36);
    eAchievementSystem::SetOptionValue(m_tables, 10, 3, 1);
    for (const int table : {7, 8, 9, 18, 19, 20, 21, 22, 23, 24, 25, 26}) {
        m_tables.Remove(table);
    }
    // Entries run from 0 to 24, so kEntries is the first one past the end; tables 40 and -1 were
    // never defined.
    eAchievementSystem::SetOptionValue(m_tables, 3, kEntries, 45);
    eAchievementSystem::SetOptionValue(m_tables, 40, 1, 1);
    eAchievementSystem::SetOptionValue(m_tables, -1, 0, 1);
    EXPECT_EQ(Unlocked(), (std::vector<int> {}));
}

// Before the storefront delivered the user's achievements nothing unlocks, and nothing is
// kept for later.
TEST_F(eAchievementSystemTest, NothingUnlocksWithoutTheStorefront)
{
    Start(osStorefrontFault_AuthFailure);
    m_tables.At(1, 0) = 2;
    eAchievementSystem::SetOptionValue(m_tables, 1, 0, 3);
    EXPECT_EQ(Unlocked(), (std::vector<int> {}));
    // Start keeps the account folder, unlike StartAnew, so an unlock saved up during the failed
    // session would show here.
    ASSERT_TRUE(Start());
    EXPECT_EQ(Unlocked(), (std::vector<int> {}));
}
