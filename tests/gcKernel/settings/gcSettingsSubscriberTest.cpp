/*
 * Exercises how subscribers join and leave the rings kept by the game settings, and how a generic
 * subscriber stores its items. Attach links a subscriber into a ring of the current settings, one
 * ring for each kind of subscription, and the settings hold the head of each ring. Detaching or
 * deleting a subscriber unlinks it, and deleting the settings releases those still linked. The
 * later tests need no ring: they call OnAdded and OnRemoved directly, with float values packed
 * into item pointers or with row ids.
 */
#include "gcKernel/settings/gcGenericSubscriber.h"
#include "gcKernel/settings/gcProfileSubscriber.h"
#include "gcKernel/settings/gcSaveGameSubscriber.h"

#include "support/DataFileTestSupport.h"

#include "cFoundation/memory/cDynamicMemPool.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

namespace {

// Settings of three save slots made the current ones for the test.
class gcSettingsSubscriberTest : public testing::Test {
protected:
    // The settings have to be current before a test attaches anything, since Attach takes no
    // settings and joins those that are current.
    void SetUp() override
    {
        m_settings = gcGameSettings::New(&m_pool, nullptr);
        m_settings->SetCounts(0, 3, 1);
        gcGameSettings::SetCurrent(m_settings);
    }

    // Deleting the current settings must also clear the current pointer. A test that deletes them
    // itself sets m_settings to null, which makes the delete here do nothing.
    void TearDown() override
    {
        delete m_settings;
        EXPECT_EQ(gcGameSettings::Get(), nullptr);
    }

    // Usable only where the items were made by ItemOf, because each one is turned back into a
    // float.
    static std::vector<float> Rows(const gcGenericSubscriber& subscriber)
    {
        std::vector<float> rows;
        for (int i = 0; i < subscriber.GetNumItems(); ++i) {
            rows.push_back(gcGenericSubscriber::ValueOf(subscriber.GetItem(i)));
        }
        return rows;
    }

    // Settings and subscribers are allocated from this pool. TearDown deletes the settings while
    // the pool still exists, and each test deletes its own subscribers.
    cDynamicMemPool m_pool {"gcSettingsSubscriberTest", 256 * 1024, 0};
    gcGameSettings* m_settings = nullptr;
};

// The item expected for a row. The call is static and needs no settings, so ids can be made for
// rows beyond the three slots.
void* Id(int row)
{
    return gcGameSettings::ProfileGetId(row, 1000);
}

TEST_F(gcSettingsSubscriberTest, ASaveGameSubscriberAttachedGetsARowPerSlotWithoutAProfile)
{
    gcSaveGameSubscriber* const subscriber = gcSaveGameSubscriber::New(&m_pool, nullptr);
    subscriber->Attach();

    EXPECT_EQ(subscriber->GetNumItems(), 3);
    EXPECT_EQ(subscriber->GetSelected(), 0);
    // GetItem and GetIndex must undo each other for each row. Beyond the rows, at 3 and -1,
    // GetItem gives null, and GetIndex gives -1 for null.
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(subscriber->GetItem(row), Id(row));
        EXPECT_EQ(subscriber->GetIndex(Id(row)), row);
    }
    EXPECT_EQ(subscriber->GetItem(3), nullptr);
    EXPECT_EQ(subscriber->GetItem(-1), nullptr);
    EXPECT_EQ(subscriber->GetIndex(nullptr), -1);
    EXPECT_EQ(m_settings->GetSubscribers(gcGameSettings::kSaveGameSubscription), subscriber);
    // Deleted while still attached: the destructor has to take it out of the ring, or the settings
    // would keep a pointer to freed memory as their head.
    delete subscriber;
    EXPECT_EQ(m_settings->GetSubscribers(gcGameSettings::kSaveGameSubscription), nullptr);
}

TEST_F(gcSettingsSubscriberTest, DetachingLeavesTheRingAndHandsTheHeadOn)
{
    gcProfileSubscriber* const subscribers[] = {gcProfileSubscriber::New(&m_pool, nullptr),
        gcProfileSubscriber::New(&m_pool, nullptr), gcProfileSubscriber::New(&m_pool, nullptr)};
    for (gcProfileSubscriber* subscriber : subscribers) {
        subscriber->Attach();
    }
    // Asks the settings again at each use, since the head changes as subscribers leave.
    const auto head = [&] { return m_settings->GetSubscribers(gcGameSettings::kProfileSubscription); };
    ASSERT_EQ(head(), subscribers[0]);
    // The ring is closed and new subscribers go to its end, so the one before the head is the last
    // attached.
    EXPECT_EQ(subscribers[0]->GetPrev(), subscribers[2]);

    // Removing the head hands its role to the next in the ring, here number 1. Numbers 1 and 2
    // then point at each other, and the ring is gone when both have left.
    subscribers[0]->Detach();
    EXPECT_EQ(head(), subscribers[1]);
    EXPECT_FALSE(subscribers[0]->IsLinked());
    EXPECT_FALSE(subscribers[0]->IsAttached());
    EXPECT_EQ(subscribers[1]->GetNext(), subscribers[2]);
    EXPECT_EQ(subscribers[2]->GetNext(), subscribers[1]);

    subscribers[2]->Detach();
    subscribers[1]->Detach();
    EXPECT_EQ(head(), nullptr);
    for (gcProfileSubscriber* subscriber : subscribers) {
        delete subscriber;
    }
}

TEST_F(gcSettingsSubscriberTest, ASubscriberTheSettingsTookInDirectlyLeavesTheirRingWhenItGoes)
{
    gcProfileSubscriber* const subscriber = gcProfileSubscriber::New(&m_pool, nullptr);
    // Joins without Attach, so the destructor must go by the link itself and not only by what
    // Attach recorded.
    m_settings->Subscribe(gcGameSettings::kProfileSubscription, subscriber);
    ASSERT_EQ(m_settings->GetSubscribers(gcGameSettings::kProfileSubscription), subscriber);

    delete subscriber;

    EXPECT_EQ(m_settings->GetSubscribers(gcGameSettings::kProfileSubscription), nullptr);
}

TEST_F(gcSettingsSubscriberTest, SettingsThatGoLetTheirSubscribersGo)
{
    gcSaveGameSubscriber* const first = gcSaveGameSubscriber::New(&m_pool, nullptr);
    gcSaveGameSubscriber* const second = gcSaveGameSubscriber::New(&m_pool, nullptr);
    first->Attach();
    second->Attach();
    // The settings go first here, so they must unlink both subscribers. Otherwise the Detach and
    // the deletes below would work on a ring whose owner no longer exists.
    delete m_settings;
    m_settings = nullptr;

    EXPECT_FALSE(first->IsLinked());
    EXPECT_FALSE(second->IsLinked());
    first->Detach(); // no settings now: nothing to leave
    EXPECT_EQ(first->GetNumItems(), 0);
    delete first;
    delete second;
}

TEST_F(gcSettingsSubscriberTest, ASubscriberLeavesTheRingItJoinedWhicheverSettingsAreCurrent)
{
    gcSaveGameSubscriber* const earlier = gcSaveGameSubscriber::New(&m_pool, nullptr);
    earlier->Attach();
    gcGameSettings* const later = gcGameSettings::New(&m_pool, nullptr);
    gcGameSettings::SetCurrent(later);
    gcSaveGameSubscriber* const current = gcSaveGameSubscriber::New(&m_pool, nullptr);
    current->Attach();

    // The earlier subscriber sits in the ring of m_settings. Asking other settings to drop it must
    // change neither its link nor their own ring.
    later->Unsubscribe(gcGameSettings::kSaveGameSubscription, earlier);
    EXPECT_TRUE(earlier->IsLinked());
    EXPECT_EQ(later->GetSubscribers(gcGameSettings::kSaveGameSubscription), current);

    // Attach chose the current settings, but Detach must go back to the ring that was joined. If
    // it used the current ones, m_settings would keep its head.
    earlier->Detach();
    EXPECT_EQ(m_settings->GetSubscribers(gcGameSettings::kSaveGameSubscription), nullptr);
    EXPECT_EQ(later->GetSubscribers(gcGameSettings::kSaveGameSubscription), current);
    delete earlier;
    delete current;
    delete later;
    gcGameSettings::SetCurrent(m_settings);
}

TEST_F(gcSettingsSubscriberTest, AGenericSubscriberWithStorageKeepsAtMostItsSlots)
{
    // Created before the values are added so that it catches the warning.
    const LogCapture log;
    gcGenericSubscriber* const subscriber = gcGenericSubscriber::New(&m_pool, nullptr);
    subscriber->SetMaxItems(2);
    // Three values for two slots: 9.0 finds no room, is dropped with a single warning, and is
    // unknown to GetIndex afterwards.
    for (const float value : {1.5f, -2.0f, 9.0f}) {
        subscriber->OnAdded(gcGenericSubscriber::ItemOf(value));
    }

    EXPECT_EQ(Rows(*subscriber), (std::vector<float> {1.5f, -2.0f}));
    int warnings = 0;
    for (const std::string& message : log.Messages()) {
        // The comparison adds 1 for a matching message and 0 for others, so unrelated messages do
        // not disturb the count.
        warnings += message.find("Could not add item to subscriber. Max items [2]") != std::string::npos;
    }
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(subscriber->GetIndex(gcGenericSubscriber::ItemOf(-2.0f)), 1);
    EXPECT_EQ(subscriber->GetIndex(gcGenericSubscriber::ItemOf(9.0f)), -1);
    delete subscriber;
}

TEST_F(gcSettingsSubscriberTest, RemovingAStoredValueMovesTheLaterOnesUp)
{
    struct tCase {
        float removed;
        std::vector<float> left;
    };
    // Removal from the middle, the front and the end. Four slots for three values leave one free,
    // so the list is shortened without being full.
    const tCase cases[] = {
        {2.0f, {1.0f, 3.0f}},
        {1.0f, {2.0f, 3.0f}},
        {3.0f, {1.0f, 2.0f}},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.removed);
        gcGenericSubscriber* const subscriber = gcGenericSubscriber::New(&m_pool, nullptr);
        subscriber->SetMaxItems(4);
        for (const float value : {1.0f, 2.0f, 3.0f}) {
            subscriber->OnAdded(gcGenericSubscriber::ItemOf(value));
        }
        subscriber->OnRemoved(gcGenericSubscriber::ItemOf(c.removed));
        EXPECT_EQ(Rows(*subscriber), c.left);
        delete subscriber;
    }
}

TEST_F(gcSettingsSubscriberTest, AStorageLessGenericSubscriberCountsAnyNumberOfRows)
{
    // SetMaxItems is not called, so there are no slots to run out of. The ids are added in row
    // order, which is why row 599 answers with Id(599) and Id(42) is found at row 42.
    gcGenericSubscriber* const subscriber = gcGenericSubscriber::New(&m_pool, nullptr);
    for (int i = 0; i < 600; ++i) {
        subscriber->OnAdded(Id(i));
    }

    EXPECT_EQ(subscriber->GetNumItems(), 600);
    EXPECT_EQ(subscriber->GetItem(599), Id(599));
    EXPECT_EQ(subscriber->GetIndex(Id(42)), 42);
    delete subscriber;
}

TEST_F(gcSettingsSubscriberTest, AnItemHoldsAValuesBitsWhatEverThePointerWidth)
{
    for (const float value : {0.0f, -0.0f, 1.0f, -1.0f, 3.25e-30f, -7.5e30f}) {
        void* const item = gcGenericSubscriber::ItemOf(value);
        // The upper half must stay zero even for negative values. The bits of -1.0f are
        // 0xBF800000, and widening them as a signed number would fill the upper half with ones.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(item) >> 32, 0u) << value;
        // Compared as bits because 0.0f and -0.0f are equal as floats, so a lost sign would
        // otherwise go unnoticed.
        EXPECT_EQ(std::bit_cast<uint32_t>(gcGenericSubscriber::ValueOf(item)), std::bit_cast<uint32_t>(value));
    }
}

TEST_F(gcSettingsSubscriberTest, MaxItemsIsHeldToItsRangeAndKeepsStoredValues)
{
    gcGenericSubscriber* const subscriber = gcGenericSubscriber::New(&m_pool, nullptr);
    subscriber->SetMaxItems(3);
    subscriber->OnAdded(gcGenericSubscriber::ItemOf(4.0f));
    // Growing from three slots to five keeps the stored 4.0, and the new slot 4 reads as 0.
    subscriber->SetMaxItems(5);
    EXPECT_EQ(gcGenericSubscriber::ValueOf(subscriber->GetItem(0)), 4.0f);
    EXPECT_EQ(gcGenericSubscriber::ValueOf(subscriber->GetItem(4)), 0.0f);
    // Values outside the range are moved to its nearest end: 100000 becomes kMaxItems and -3
    // becomes 0.
    subscriber->SetMaxItems(100000);
    EXPECT_EQ(subscriber->GetMaxItems(), gcGenericSubscriber::kMaxItems);
    subscriber->SetMaxItems(-3);
    EXPECT_EQ(subscriber->GetMaxItems(), 0);
    delete subscriber;
}

} // namespace
