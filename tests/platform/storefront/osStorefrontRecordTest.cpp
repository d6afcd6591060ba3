/*
 * Checks the storefront record: its text form, the keys it accepts, its size limit and its refusal
 * of damaged text. The tests start from Sample(), which holds a user id and two unlocks, or from
 * an empty record. Text goes out through ToText and back in through FromText, which either reads
 * it whole or fails with a reason and changes nothing.
 */
#include "storefront/osStorefrontRecord.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace {

// The user id is the largest 64-bit value and the second time the largest 32-bit one, so a
// narrower or signed type on the way would show. The checks are EXPECT because a gtest ASSERT
// cannot be used in a function that returns a value.
osStorefrontRecord Sample()
{
    osStorefrontRecord record;
    record.SetUserId(18446744073709551615u);
    EXPECT_TRUE(record.Unlock("TUTORIAL_COMPLETE", 1611129903));
    EXPECT_TRUE(record.Unlock("SLAY_DRAGONS", 4294967295u));
    return record;
}

} // namespace

TEST(osStorefrontRecordTest, TextFormReadsBack)
{
    const osStorefrontRecord record = Sample();
    const std::string text = record.ToText();
    EXPECT_EQ(text, "QVStorefront 1\nuser 18446744073709551615\nachievement TUTORIAL_COMPLETE 1611129903\n"
                    "achievement SLAY_DRAGONS 4294967295\n");
    osStorefrontRecord read;
    std::string reason;
    ASSERT_TRUE(read.FromText(text, &reason)) << reason;
    EXPECT_EQ(read.GetUserId(), record.GetUserId());
    // An ASSERT, as the next line dereferences what Find returns.
    ASSERT_EQ(read.GetNumUnlocked(), 2);
    EXPECT_EQ(read.Find("SLAY_DRAGONS")->unlockTime, 4294967295u);
    EXPECT_EQ(read.Find("MALL_COMPLETE"), nullptr);
}

TEST(osStorefrontRecordTest, UnlockKeepsTheFirstTimeAndRefusesBadKeys)
{
    osStorefrontRecord record = Sample();
    // A repeated unlock succeeds but changes nothing: the time stays 1611129903, not 5.
    EXPECT_TRUE(record.Unlock("TUTORIAL_COMPLETE", 5));
    EXPECT_EQ(record.Find("TUTORIAL_COMPLETE")->unlockTime, 1611129903u);
    for (const char* key : std::initializer_list<const char*> {"", "lower", "WITH SPACE", "A\n", nullptr}) {
        EXPECT_FALSE(record.Unlock(key, 1)) << (key != nullptr ? key : "null");
    }
    // A key may have 63 characters but not 64; the accepted one is the third entry counted below.
    EXPECT_FALSE(record.Unlock(std::string(64, 'K').c_str(), 1));
    EXPECT_TRUE(record.Unlock(std::string(63, 'K').c_str(), 1));
    EXPECT_EQ(record.GetNumUnlocked(), 3);
}

TEST(osStorefrontRecordTest, FullRecordTakesNoMore)
{
    osStorefrontRecord record;
    for (int i = 0; i < osStorefrontRecord::kMaxAchievements; ++i) {
        // The keys K0, K1 and so on differ, since a repeated key would take no new place.
        ASSERT_TRUE(record.Unlock(("K" + std::to_string(i)).c_str(), 1));
    }
    EXPECT_FALSE(record.Unlock("ONE_MORE", 1));
}

// Each damage fails the whole read and leaves the record as it was.
TEST(osStorefrontRecordTest, DamagedTextIsRefusedWhole)
{
    std::string tooMany = "QVStorefront 1\nuser 1\n";
    // The <= makes one line more than a record can hold.
    for (int i = 0; i <= osStorefrontRecord::kMaxAchievements; ++i) {
        tooMany += "achievement K" + std::to_string(i) + " 1\n";
    }
    // The two large numbers are each one past their type's maximum: 18446744073709551616 for the
    // user id, 4294967296 for the time.
    const char* const cases[] = {
        "",
        "QVStorefront 2\nuser 1\n",
        "QVStorefront 1\n",
        "QVStorefront 1\nuser 1",
        "QVStorefront 1\nuser 1\nuser 2\n",
        "QVStorefront 1\nuser 18446744073709551616\n",
        "QVStorefront 1\nuser -1\n",
        "QVStorefront 1\nuser 1\nachievement A 4294967296\n",
        "QVStorefront 1\nuser 1\nachievement A 1\nachievement A 2\n",
        "QVStorefront 1\nuser 1\nachievement bad 1\n",
        "QVStorefront 1\nuser 1\nachievement A  1\n",
        "QVStorefront 1\nuser 1\n\n",
        "QVStorefront 1\nuser 1\nstatistic A 1\n",
        "QVStorefront 1\nuser 1\nachievement A\n",
        "user 1\nQVStorefront 1\n",
    };
    std::vector<std::string> all(std::begin(cases), std::end(cases));
    all.push_back(tooMany);
    all.push_back("QVStorefront 1\nuser 1\nachievement " + std::string(64, 'K') + " 1\n");
    all.push_back(std::string("QVStorefront 1\nuser 1\n") + std::string(64 * 1024, '#') + "\n");
    for (const std::string& text : all) {
        // The record starts filled, so a read that failed halfway would show in the id or the
        // count.
        osStorefrontRecord record = Sample();
        std::string reason;
        EXPECT_FALSE(record.FromText(text, &reason)) << text.substr(0, 80);
        EXPECT_FALSE(reason.empty());
        EXPECT_EQ(record.GetUserId(), 18446744073709551615u);
        EXPECT_EQ(record.GetNumUnlocked(), 2);
    }
}
