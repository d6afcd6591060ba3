/*
 * Checks cListSubscriber, which follows a list through add, remove and clear notifications and
 * keeps a selection, the top row of a scrolling window and an item count in step with it. tRows
 * supplies the list as a vector of pointers; several tests call its handlers directly and compare
 * the three numbers through StateOf. Others link subscribers into a ring, where a notification
 * sent to the head reaches each of them, or check the stored form. An empty list has selection and
 * top at -1.
 */
#include "cFoundation/object/cListSubscriber.h"

#include "io/DataFileTestSupport.h"

#include "cFoundation/text/cName.h"
#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

// Test class, id 745: tRows : cListSubscriber over a vector of ints that the test owns.

namespace {

class tRows : public cReflected<tRows, cListSubscriber> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tRows", .friendlyName = "Rows", .id = 745};
    explicit tRows(cBase* owner) : cReflected(owner) {}

    // Searches by address and gives -1 for an item not in the list; after adding a, b and c, the
    // index of c is 2.
    int GetIndex(void* item) const override
    {
        const auto at = std::find(rows.begin(), rows.end(), static_cast<int*>(item));
        return at != rows.end() ? int(at - rows.begin()) : -1;
    }
    void* GetItem(int index) const override { return rows[size_t(index)]; }
    // The row goes in before the base class handler runs, so GetIndex and GetItem already answer
    // for it there.
    void OnAdded(void* item) override
    {
        rows.push_back(static_cast<int*>(item));
        cListSubscriber::OnAdded(item);
    }
    // The reverse order of OnAdded: the base handler runs while the item still has its index. Were
    // it erased first, GetIndex would give -1 for it.
    void OnRemoved(void* item) override
    {
        cListSubscriber::OnRemoved(item);
        rows.erase(std::remove(rows.begin(), rows.end(), static_cast<int*>(item)), rows.end());
    }

    // Counts calls so that the ring test can tell a missed or doubled delivery. The rows vector
    // keeps its pointers.
    void OnCleared() override
    {
        ++clears;
        cListSubscriber::OnCleared();
    }

    std::vector<int*> rows;
    int clears = 0;
};

struct tState {
    int selected;
    int top;
    int count;
    bool operator==(const tState&) const = default;
};

tState StateOf(const cListSubscriber& s)
{
    return {s.GetSelected(), s.GetFirstVisible(), s.GetNumItems()};
}

// Lets GoogleTest print a state when a comparison fails; it sits in the namespace of tState so
// that argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& out, const tState& s)
{
    return out << "{selected " << s.selected << ", top " << s.top << ", count " << s.count << "}";
}

} // namespace

// Explicit instantiation generates the members of the base template even where no test uses them.
template class cReflected<tRows, cListSubscriber>;

TEST(cListSubscriberTest, IsTheAbstractListSubscriberTypeAndStartsEmpty)
{
    const cType* const type = cListSubscriber::Type();
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->GetTypeId(), 391u);
    EXPECT_STREQ(type->GetName(), "cListSubscriber");
    EXPECT_STREQ(type->GetFriendlyName(), "List Subscriber");
    EXPECT_EQ(type->GetParentType(), cBase::Type());
    EXPECT_TRUE(type->IsAbstract());

    tRows rows(nullptr);
    EXPECT_EQ(StateOf(rows), (tState {-1, -1, 0}));
    EXPECT_EQ(rows.GetNumVisible(), 0);
    EXPECT_FALSE(rows.IsAttached());
    EXPECT_FALSE(rows.IsLinked());
    EXPECT_FALSE(rows.IsModifiable());
    char name[cName::kTextSize] = "junk";
    // The qualified call runs the base version, which still reports the friendly name of the real
    // type, tRows. The junk text shows that the buffer is overwritten.
    rows.cListSubscriber::GetName(name);
    EXPECT_STREQ(name, "Rows");
}

TEST(cListSubscriberTest, SelectClampsAndScrollsTheWindowJustEnough)
{
    int items[10] = {};
    tRows rows(nullptr);
    for (int& item : items) {
        rows.OnAdded(&item);
    }
    EXPECT_EQ(StateOf(rows), (tState {0, 0, 10}));
    rows.SetNumVisible(4);
    // Each step starts from the state the last one left, so their order matters. With 4 visible
    // rows, Select(7) gives top 7 - 4 + 1 = 4, and Select(99) is clamped to 9 and gives top 6.
    const struct {
        int index;
        tState expected;
    } steps[] = {
        {7, {7, 4, 10}}, // below the window: the selection becomes its last row
        {-3, {0, 0, 10}}, // above it: the window starts at the selection
        {99, {9, 6, 10}},
        {7, {7, 6, 10}}, // inside the window: no scrolling
        {2, {2, 2, 10}},
        {4, {4, 2, 10}},
    };
    for (const auto& step : steps) {
        rows.Select(step.index);
        EXPECT_EQ(StateOf(rows), step.expected) << "Select(" << step.index << ")";
    }
}

TEST(cListSubscriberTest, WindowRunningPastTheEndIsPulledBack)
{
    int items[6] = {};
    tRows rows(nullptr);
    for (int& item : items) {
        rows.OnAdded(&item);
    }
    rows.SetNumVisible(4);
    rows.Select(5);
    EXPECT_EQ(StateOf(rows), (tState {5, 2, 6}));
    // The highest top that still fills the window is the count minus the visible rows: 5 - 4 = 1
    // here, then 4 - 4 = 0.
    rows.OnRemoved(&items[0]); // 5 items, window 1..4 of them, selection on the last
    EXPECT_EQ(StateOf(rows), (tState {4, 1, 5}));
    rows.OnRemoved(&items[1]);
    EXPECT_EQ(StateOf(rows), (tState {3, 0, 4}));
}

TEST(cListSubscriberTest, RemovalKeepsTheSelectionOnItsItemAndEmptiesCleanly)
{
    int items[3] = {};
    tRows rows(nullptr);
    for (int& item : items) {
        rows.OnAdded(&item);
    }
    rows.SetNumVisible(2);
    rows.Select(2);
    EXPECT_EQ(StateOf(rows), (tState {2, 1, 3}));
    // The selected item moves from index 2 to 1 and the selection follows it. When that item is
    // itself removed next, the selection falls back to the one before it.
    rows.OnRemoved(&items[0]); // before the selection and the window
    EXPECT_EQ(StateOf(rows), (tState {1, 0, 2}));
    rows.OnRemoved(&items[2]); // the selected item itself, the last one
    EXPECT_EQ(StateOf(rows), (tState {0, 0, 1}));
    rows.OnRemoved(&items[1]);
    EXPECT_EQ(StateOf(rows), (tState {-1, -1, 0}));
    rows.OnRemoved(&items[1]); // nothing left to remove: the count stays at 0
    EXPECT_EQ(StateOf(rows), (tState {-1, -1, 0}));

    rows.OnAdded(&items[0]);
    EXPECT_EQ(StateOf(rows), (tState {0, 0, 1}));
    rows.OnCleared();
    EXPECT_EQ(StateOf(rows), (tState {-1, -1, 0}));
}

TEST(cListSubscriberTest, DetachResetsOnlyAnAttachedSubscriber)
{
    int item = 0;
    tRows rows(nullptr);
    rows.OnAdded(&item);
    rows.Detach();
    EXPECT_EQ(StateOf(rows), (tState {0, 0, 1}));
    rows.Attach();
    EXPECT_TRUE(rows.IsAttached());
    rows.Detach();
    EXPECT_FALSE(rows.IsAttached());
    EXPECT_EQ(StateOf(rows), (tState {-1, -1, 0}));
}

TEST(cListSubscriberTest, NotificationsReachEachSubscriberOfTheRingOnce)
{
    cListSubscriber* head = nullptr;
    int item = 0;
    cListSubscriber::NotifyAdd(head, &item); // an empty ring: nothing to tell

    tRows first(nullptr);
    tRows second(nullptr);
    tRows third(nullptr);
    first.LinkInto(head);
    second.LinkInto(head);
    first.LinkInto(head); // already linked: unchanged
    EXPECT_EQ(head, &first);
    // A newcomer joins at the tail, just before the head, so the order is first, second and back
    // to first.
    EXPECT_EQ(first.GetNext(), &second);
    EXPECT_EQ(second.GetNext(), &first);
    EXPECT_EQ(first.GetPrev(), &second);

    cListSubscriber::NotifyAdd(head, &item);
    EXPECT_EQ(first.rows.size(), 1u);
    EXPECT_EQ(second.rows.size(), 1u);
    cListSubscriber::NotifyRemove(head, &item);
    EXPECT_EQ(StateOf(first), (tState {-1, -1, 0}));
    EXPECT_EQ(StateOf(second), (tState {-1, -1, 0}));

    third.LinkInto(head);
    cListSubscriber::NotifyClear(head);
    EXPECT_EQ(first.clears + second.clears + third.clears, 3);

    first.UnlinkFrom(head); // the head leaves: the next one leads
    EXPECT_EQ(head, &second);
    EXPECT_FALSE(first.IsLinked());
    EXPECT_EQ(third.GetNext(), &second);
    second.UnlinkFrom(head);
    EXPECT_EQ(head, &third);
    EXPECT_EQ(third.GetNext(), &third);
    cListSubscriber::NotifyClear(head);
    EXPECT_EQ(third.clears, 2);
    third.UnlinkFrom(head);
    EXPECT_EQ(head, nullptr);
}

TEST(cListSubscriberTest, StoredFormIsAnEmptyBlockOfVersionOne)
{
    const TemporaryDataFolder folder;
    const std::string path = folder.Path("subscriber.dat");
    tRows rows(nullptr);
    const Bytes file = WriteDataFile(path, [&](cFile& f) { rows.Write(f); });
    // Equality with a bare version 1 block shows that selection, top and count are not saved.
    EXPECT_EQ(file, WriteDataFile(folder.Path("empty.dat"), [](cFile& f) { cWriteBlock block(f, 1); }));
    EXPECT_TRUE(PayloadOfSingleBlock(file).empty());

    cFile in;
    ASSERT_TRUE(in.Open(path.c_str()));
    EXPECT_TRUE(rows.Read(in, nullptr));
}

TEST(cListSubscriberTest, BlockOfAnotherVersionIsSkipped)
{
    const TemporaryDataFolder folder;
    const std::string path = folder.Path("subscriber2.dat");
    WriteDataFile(path, [](cFile& f) {
        {
            // The inner scope closes this block before the next one is begun, so the two follow
            // each other in the file.
            cWriteBlock block(f, 2);
            block.Write(77);
        }
        cWriteBlock next(f, 1);
        next.Write(1234);
    });
    tRows rows(nullptr);
    cFile in;
    ASSERT_TRUE(in.Open(path.c_str()));
    EXPECT_FALSE(rows.Read(in, nullptr));
    // Read returned false yet left the file at the end of the refused block, so the block after it
    // can be read normally.
    cReadBlock next(in, 1, false);
    int value = 0;
    next.Read(value);
    EXPECT_EQ(value, 1234);
}
