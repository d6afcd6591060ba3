/*
 * Exercises the global object table: adding and removing objects, resolving handles, finding by
 * key, walking in slot order, the remove count and the lock. An object goes from Make to
 * cManager::Add, which gives it a slot and a tagged handle and files it in a bin by the key folded
 * from its GUID. Remove empties the slot and the bin entry but leaves the handle on the object.
 * Slots are handed out by a search that moves forward and wraps at the end, so several tests fill
 * the table to control which slot comes next. The fixture owns the objects, and the table refers
 * to them without owning them.
 */
#include "cFoundation/object/cManager.h"

#include "object/ObjectTestSupport.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/system/cLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <memory>
#include <set>
#include <thread>
#include <vector>

namespace {

struct tItemDelete {
    void operator()(tItem* item) const { delete item; }
};
using tItemPtr = std::unique_ptr<tItem, tItemDelete>;

// Each test runs in a process of its own, so the table starts empty.
class cManagerTest : public ::testing::Test {
protected:
    // Makes an object with its GUID but leaves it out of the table. The fixture takes ownership at
    // once, so a test must end an object through Destroy and never delete it directly.
    tItem* Make(const cGUID& guid)
    {
        tItem* const item = tItem::New(&m_pool, nullptr);
        item->SetGUID(guid);
        m_items.emplace_back(item);
        return item;
    }
    // A refused Add is reported as a failure but the object is still returned, so the test runs on
    // with an object that is not in the table.
    tItem* MakeAdded(const cGUID& guid)
    {
        tItem* const item = Make(guid);
        EXPECT_TRUE(cManager::Add(item));
        return item;
    }
    // Deletes an object early. Its entry in m_items stays behind as an empty pointer, so teardown
    // does not delete it a second time. A pointer the fixture does not own is ignored.
    void Destroy(tItem* item)
    {
        for (tItemPtr& owned : m_items) {
            if (owned.get() == item) {
                owned.reset();
            }
        }
    }

    // Declared before m_items because members are destroyed in reverse order: the objects have to
    // go while their pool still exists.
    cDynamicMemPool m_pool {"cManagerTest", 8 * 1024 * 1024, 0};
    std::vector<tItemPtr> m_items;
};

} // namespace

TEST_F(cManagerTest, AddGivesAnOddTagAndTheNextSlot)
{
    std::set<int> slots;
    for (int i = 0; i < 64; ++i) {
        // GUIDs start at 1 because cGUID(0, 0) would fold to key 0, which Find does not return.
        const tItem* const item = MakeAdded(cGUID(i + 1, 0));
        const cHandle handle = item->GetHandle();
        EXPECT_EQ(handle.GetIndex(), i);
        EXPECT_TRUE(slots.insert(handle.GetIndex()).second);
        EXPECT_EQ(handle.Get(), item);
    }
}

TEST_F(cManagerTest, EveryHandleHasAnOddHighHalf)
{
    for (int i = 0; i < 200; ++i) {
        const cHandle handle = MakeAdded(cGUID(i + 1, 7))->GetHandle();
        // The cast compiles only while a handle is exactly 32 bits wide. The upper half is the tag
        // and its lowest bit is set, so the raw value of a table object's handle cannot be zero.
        const uint32_t raw = std::bit_cast<uint32_t>(handle);
        EXPECT_EQ((raw >> 16) & 1, 1u) << i;
    }
}

TEST_F(cManagerTest, FindsLiveObjectsByKey)
{
    // 0x101 ^ 0x0 and 0x1 ^ 0x0 share bin 1; 0x5 ^ 0x5 folds to key 0 and is never found.
    tItem* const first = MakeAdded(cGUID(0x1, 0));
    tItem* const second = MakeAdded(cGUID(0x101, 0));
    tItem* const third = MakeAdded(cGUID(0x200, 0x301)); // key 0x101 too
    tItem* const zero = MakeAdded(cGUID(5, 5));

    // Key 1 and key 0x101 share a bin, so Find has to compare whole keys and not stop at the first
    // object there.
    EXPECT_EQ(cManager::Find(cObjectKey(cGUID(1, 0))), first);
    EXPECT_EQ(cManager::Find(cObjectKey(cGUID(0x101, 0))), second) << "the first of equal keys in bin order";
    EXPECT_EQ(cManager::Find(cObjectKey(zero)), nullptr);
    EXPECT_EQ(cManager::Find(cObjectKey(cGUID(0x2, 0))), nullptr);

    // Taking second out uncovers third, which folds to the same key: 0x200 ^ 0x301 = 0x101.
    cManager::Remove(second);
    EXPECT_EQ(cManager::Find(cObjectKey(cGUID(0x101, 0))), third);
    cManager::Remove(first); // the head of its bin
    EXPECT_EQ(cManager::Find(cObjectKey(cGUID(0x1, 0))), nullptr);
    EXPECT_EQ(cManager::Find(cObjectKey(cGUID(0x101, 0))), third);
    cManager::Remove(third); // alone in its bin
    EXPECT_EQ(cManager::Find(cObjectKey(cGUID(0x101, 0))), nullptr);

    cManager::Add(first);
    EXPECT_EQ(cManager::Find(cObjectKey(cGUID(0x1, 0))), first) << "a bin emptied and filled again";
}

TEST_F(cManagerTest, RemoveFreesTheSlotAndKeepsTheHandle)
{
    // 9 ^ (9 ^ 0x42) is 0x42, the key looked up after the removal.
    tItem* const item = MakeAdded(cGUID(9, 9 ^ 0x42));
    const cHandle handle = item->GetHandle();
    cManager::Remove(item);
    // The object keeps its old handle value, but the emptied slot makes that handle resolve to
    // null.
    EXPECT_EQ(item->GetHandle(), handle);
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_EQ(cManager::GetFirst(), nullptr);
    EXPECT_EQ(cManager::Find(cObjectKey(cGUID(0x42, 0))), nullptr);
    cManager::Remove(item); // not in the table any more: nothing
}

TEST_F(cManagerTest, RemovingAnObjectThatIsNotInItsSlotLeavesTheSlotAlone)
{
    tItem* const item = MakeAdded(cGUID(1, 2));
    tItem* const other = MakeAdded(cGUID(3, 4));
    cManager::Remove(item);
    tItem* const reuser = Make(cGUID(5, 6));
    // Freed slots come back only after the search passed the end, so force it there.
    for (int i = 2; i < cManager::kMaxObjects; ++i) {
        ASSERT_TRUE(cManager::Add(Make(cGUID(i + 10, 0))));
    }
    ASSERT_TRUE(cManager::Add(reuser));
    ASSERT_EQ(reuser->GetHandle().GetIndex(), item->GetHandle().GetIndex());
    // The index in item's stale handle now leads to reuser, so Remove has to check who occupies
    // the slot before it clears anything.
    cManager::Remove(item); // removed already; its old slot now holds reuser
    EXPECT_EQ(reuser->GetHandle().Get(), reuser);
    EXPECT_EQ(cManager::Find(cObjectKey(reuser)), reuser);
    EXPECT_EQ(other->GetHandle().Get(), other);
}

TEST_F(cManagerTest, FullTableRefusesAndAFreedSlotIsReusedAfterTheSearchWraps)
{
    std::vector<tItem*> items;
    for (int i = 0; i < cManager::kMaxObjects; ++i) {
        items.push_back(MakeAdded(cGUID(i + 1, 0)));
    }
    // The objects in the table have keys 1 to kMaxObjects, so finding extra by its key is
    // unambiguous only while kMaxObjects is below 0xABCD, which is 43981.
    tItem* const extra = Make(cGUID(0xABCD, 0));
    EXPECT_FALSE(cManager::Add(extra));
    // A refused object gets no handle at all, not one with an invalid index.
    EXPECT_EQ(extra->GetHandle(), cHandle());

    cManager::Remove(items[5]);
    ASSERT_TRUE(cManager::Add(extra));
    EXPECT_EQ(extra->GetHandle().GetIndex(), 5);
    EXPECT_EQ(cManager::Find(cObjectKey(cGUID(0xABCD, 0))), extra);

    // The next search starts after slot 5.
    cManager::Remove(items[3]);
    // Slots 3 and 7 are both free. Going on from slot 5 the search meets 7 first, although 3 is
    // lower.
    cManager::Remove(items[7]);
    tItem* const next = MakeAdded(cGUID(0xABCE, 0));
    EXPECT_EQ(next->GetHandle().GetIndex(), 7);
}

TEST_F(cManagerTest, FreedSlotsWaitUntilTheSearchPassesTheEnd)
{
    tItem* const first = MakeAdded(cGUID(1, 0));
    MakeAdded(cGUID(2, 0));
    // Slot 0 is free again, yet the next object gets slot 2 because the search goes on after slot
    // 1.
    cManager::Remove(first);
    EXPECT_EQ(MakeAdded(cGUID(3, 0))->GetHandle().GetIndex(), 2);
}

TEST_F(cManagerTest, TheRemoveCountAdvancesOnlyWhenAnObjectLeavesTheTable)
{
    // Compared as a difference from here, so the test does not depend on where the count begins.
    const uint64_t start = cManager::GetRemoveCount();
    tItem* const item = MakeAdded(cGUID(1, 0));
    tItem* const kept = MakeAdded(cGUID(2, 0));
    EXPECT_EQ(cManager::GetRemoveCount(), start) << "adding";
    cManager::Remove(item);
    EXPECT_EQ(cManager::GetRemoveCount(), start + 1);
    cManager::Remove(item); // not in the table any more
    Destroy(Make(cGUID(3, 0))); // never added
    EXPECT_EQ(cManager::GetRemoveCount(), start + 1);
    // Destroying an object that is still in the table takes it out, which counts like a Remove.
    Destroy(kept);
    EXPECT_EQ(cManager::GetRemoveCount(), start + 2) << "destroying";
}

TEST_F(cManagerTest, DestroyedObjectsLeaveTheTable)
{
    tItem* const item = MakeAdded(cGUID(1, 0));
    const cHandle handle = item->GetHandle();
    Destroy(item);
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_EQ(cManager::Find(cObjectKey(cGUID(1, 0))), nullptr);
    EXPECT_EQ(cManager::GetFirst(), nullptr);
    Destroy(Make(cGUID(2, 0))); // never added: its destructor leaves the table alone
}

TEST_F(cManagerTest, WalksObjectsInSlotOrder)
{
    std::vector<tItem*> items;
    for (int i = 0; i < 6; ++i) {
        items.push_back(MakeAdded(cGUID(i + 1, 0)));
    }
    cManager::Remove(items[0]);
    cManager::Remove(items[3]);
    std::vector<cObject*> walked;
    // The table was empty at the start, so slot order equals the order of creation. The walk has
    // to step over the holes at slots 0 and 3.
    for (cObject* object = cManager::GetFirst(); object != nullptr; object = cManager::GetNext(object)) {
        walked.push_back(object);
    }
    EXPECT_EQ(walked, (std::vector<cObject*> {items[1], items[2], items[4], items[5]}));
    EXPECT_EQ(cManager::GetNext(nullptr), nullptr);
}

#if EMBERLAKE_VALIDATE && !defined(NDEBUG)
// An object whose GUID changes while it is in the table sits in the bin of its old key:
// the next change to its ring stops on it.
TEST_F(cManagerTest, ValidationStopsOnAnObjectFiledUnderAnotherKey)
{
    // This style runs each death statement in a newly started process, so the Add and Remove below
    // do not change the table of this one.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    tItem* const item = MakeAdded(cGUID(0x11, 0));
    MakeAdded(cGUID(0x22, 0));
    item->SetGUID(cGUID(0x12, 0));
    // 0x111 and 0x11 have the same low byte, 0x11 = 17, so this Add touches the bin where item
    // still sits. Its present key 0x12 belongs in bin 18.
    EXPECT_DEATH(cManager::Add(Make(cGUID(0x111, 0))), "bin 17 holds an object whose key files it under bin 18");
    EXPECT_DEATH(cManager::Remove(item), "the object table contradicts its bins");
    // The old key has to be back before item leaves the table, or this removal would stop the
    // process as the one above does.
    item->SetGUID(cGUID(0x11, 0));
    cManager::Remove(item); // consistent again
}
#endif

TEST_F(cManagerTest, LockIsOneRecursiveLock)
{
    cLock* const lock = cManager::GetLock();
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(cManager::GetLock(), lock);
    // The lock is already held here, so a lock that was not recursive would leave the Add below
    // waiting for itself.
    cAutoLock held(*lock);
    EXPECT_TRUE(cManager::Add(Make(cGUID(1, 0)))) << "Add takes the lock again on the same thread";
}

// One thread adds and removes objects while others resolve handles and walk the table
// without the lock. Objects outlive the threads, as the loader keeps objects alive while
// they are in use; each is added once, as in the system.
TEST_F(cManagerTest, UnlockedReadsWhileAnotherThreadAddsAndRemoves)
{
    constexpr int kObjects = 12000;
    constexpr int kLive = 300;
    std::vector<tItem*> items;
    // All objects are made before the threads start, so the threads share neither the pool nor
    // m_items while running.
    for (int i = 0; i < kObjects; ++i) {
        items.push_back(Make(cGUID(i + 1, 0)));
    }
    std::atomic<bool> done {false};
    std::atomic<int> wrongResolutions {0};

    std::thread writer([&] {
        for (int i = 0; i < kObjects; ++i) {
            cManager::Add(items[i]);
            // The first 300 adds remove nothing. From then on step i removes object i - 300, so at
            // most 301 are in the table at once and the last 300 stay.
            if (i >= kLive) {
                cManager::Remove(items[i - kLive]);
            }
        }
        done = true;
    });
    auto reader = [&] {
        while (!done) {
            for (cObject* object = cManager::GetFirst(); object != nullptr; object = cManager::GetNext(object)) {
                const cObject* const resolved = cHandle(object).Get();
                // Null is a valid answer, since the writer may remove the object between the walk
                // and the lookup. Getting a different object is the error.
                if (resolved != nullptr && resolved != object) {
                    ++wrongResolutions;
                }
            }
            // The result is ignored because object 5999, which has this key, may or may not be in
            // the table. The call makes key lookups run against the changing bins.
            cManager::Find(cObjectKey(cGUID(kObjects / 2, 0)));
        }
    };
    std::thread readerA(reader);
    std::thread readerB(reader);
    writer.join();
    readerA.join();
    readerB.join();
    EXPECT_EQ(wrongResolutions.load(), 0);

    int live = 0;
    for (cObject* object = cManager::GetFirst(); object != nullptr; object = cManager::GetNext(object)) {
        ++live;
    }
    EXPECT_EQ(live, kLive);
}
