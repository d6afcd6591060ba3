/*
 * Exercises an array of owned object pointers: who owns and deletes its elements as they are set,
 * inserted, removed, copied and read back from a data file. Each test works on the array inside
 * m_hose, which is allocated from m_pool, and reads deletions off the static list
 * tNozzle::s_deleted, which SetUp empties. Flows turns the slots into plain numbers, so one
 * comparison covers both order and content. Objects a test creates without handing them to an
 * array or to the fixture are deleted by that test.
 */
#include "cFoundation/container/cBaseArray.h"

#include "support/DataFileTestSupport.h"
#include "object/NozzleTestSupport.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/object/cNamed.h"
#include "cFoundation/object/cReflected.h"

#include <gtest/gtest.h>

// Test classes, ids 730 and 732, beside tNozzle (736):
//   tHose (730) : cNamed     holds the array under test, so the array lies in a pool
//   tArrayCap (732) : cNamed      nothing of its own
namespace {

class tHose : public cReflected<tHose, cNamed> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tHose", .friendlyName = "Hose", .id = 730};

    explicit tHose(cBase* owner) : cReflected(owner) {}

    // The hose passes itself as the array's owner; Add hands it on, so an added nozzle reports the
    // hose from GetOwner.
    cBaseArrayT<cNamed> parts {this};
};

// A second element type that is not a tNozzle. Copying and reading must reproduce this exact type,
// and Flows shows it as -1.
class tArrayCap : public cReflected<tArrayCap, cNamed> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tCap", .friendlyName = "Cap", .id = 732};

    explicit tArrayCap(cBase* owner) : cReflected(owner) {}
};

class cBaseArrayTest : public ::testing::Test {
protected:
    // The list is static and outlives each fixture, so without this the counts would include
    // deletions from earlier tests.
    void SetUp() override { tNozzle::s_deleted.clear(); }

    tNozzle* Nozzle(float flow, cBase* owner = nullptr)
    {
        tNozzle* const nozzle = tNozzle::New(&m_pool, owner);
        nozzle->flow = flow;
        return nozzle;
    }

    // The flows of the array's slots, -1 for a null slot or an element of another type.
    static std::vector<float> Flows(const cBaseArrayT<cNamed>& array)
    {
        std::vector<float> flows;
        for (int i = 0; i < array.GetSize(); ++i) {
            // dynamic_cast yields null for a null pointer as well as for another type, so both
            // cases end in the same -1.
            const auto* nozzle = dynamic_cast<const tNozzle*>(array.Get(i));
            flows.push_back(nozzle != nullptr ? nozzle->flow : -1.0f);
        }
        return flows;
    }

    cDynamicMemPool m_pool {"cBaseArrayTest", 256 * 1024, 0};
    // Must stay declared after m_pool: members are initialised in declaration order and this one
    // allocates from the pool.
    tHose* m_hose = tHose::New(&m_pool, nullptr);
    // TearDown runs before the fixture's members are destroyed, so the hose is deleted while its
    // pool still exists.
    void TearDown() override { delete m_hose; }
};

} // namespace

TEST_F(cBaseArrayTest, SetTakesOwnershipAndReplacingDeletesTheOldElement)
{
    cBaseArrayT<cNamed>& parts = m_hose->parts;
    tNozzle* const first = Nozzle(1.0f);
    parts.Add(first);
    EXPECT_EQ(first->GetOwner(), m_hose);

    parts.Set(0, first); // the same pointer: nothing happens
    EXPECT_EQ(tNozzle::s_deleted.size(), 0u);
    // Replacing deletes the nozzle with flow 1, the first deletion. RemoveAll below deletes its
    // successor and brings the count to 2.
    parts.Set(0, Nozzle(2.0f));
    EXPECT_EQ(tNozzle::s_deleted.size(), 1u);
    EXPECT_EQ(Flows(parts), (std::vector<float> {2.0f}));

    parts.RemoveAll();
    EXPECT_EQ(tNozzle::s_deleted.size(), 2u);
    EXPECT_EQ(parts.GetSize(), 0);
}

TEST_F(cBaseArrayTest, InsertRemoveAndResizeKeepTheOrder)
{
    cBaseArrayT<cNamed>& parts = m_hose->parts;
    parts.Add(Nozzle(1.0f));
    parts.Add(Nozzle(2.0f));
    tNozzle* const front = Nozzle(0.0f);
    parts.InsertAt(-5, front); // clamped to the front
    parts.InsertAt(99, Nozzle(3.0f)); // clamped to the end
    EXPECT_EQ(Flows(parts), (std::vector<float> {0.0f, 1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(front->GetOwner(), nullptr); // inserting does not re-own

    parts.RemoveAt(1);
    EXPECT_EQ(tNozzle::s_deleted.size(), 1u);
    EXPECT_EQ(Flows(parts), (std::vector<float> {0.0f, 2.0f, 3.0f}));
    // The valid indexes are 0 to 2 here. Unlike InsertAt, RemoveAt does not clamp, so an index
    // equal to the size removes nothing.
    parts.RemoveAt(3); // refused
    EXPECT_EQ(parts.GetSize(), 3);

    // Growing adds a null slot at the end, which Flows shows as -1.
    parts.SetSize(4);
    EXPECT_EQ(Flows(parts), (std::vector<float> {0.0f, 2.0f, 3.0f, -1.0f}));
    // Shrinking from 4 slots to 1 drops flows 2 and 3 and the null slot. Only the two nozzles
    // count, so the deletions go from 1 to 3.
    parts.SetSize(1);
    EXPECT_EQ(tNozzle::s_deleted.size(), 3u);
    EXPECT_EQ(Flows(parts), (std::vector<float> {0.0f}));
}

TEST_F(cBaseArrayTest, FindIgnoresNullEvenWithNullSlots)
{
    cBaseArrayT<cNamed>& parts = m_hose->parts;
    // Slots 0 and 1 are null, so a plain pointer comparison would find nullptr at 0. The nozzle
    // added next lands in slot 2.
    parts.SetSize(2);
    tNozzle* const nozzle = Nozzle(1.0f);
    parts.Add(nozzle);
    EXPECT_EQ(parts.Find(nullptr), -1);
    EXPECT_EQ(parts.Find(nozzle), 2);
    tNozzle* const stranger = Nozzle(5.0f);
    EXPECT_EQ(parts.Find(stranger), -1);
    delete stranger;
}

TEST_F(cBaseArrayTest, AssignmentCopiesEveryElementIntoTheArraysPoolWithItsOwner)
{
    m_hose->parts.Add(Nozzle(4.0f));
    m_hose->parts.Add(nullptr);
    m_hose->parts.Add(tArrayCap::New(&m_pool, nullptr));

    tHose* const copy = tHose::New(&m_pool, nullptr);
    copy->parts.Add(Nozzle(9.0f)); // replaced by the assignment
    copy->parts = m_hose->parts;
    EXPECT_EQ(tNozzle::s_deleted.size(), 1u);
    ASSERT_EQ(copy->parts.GetSize(), 3);
    EXPECT_NE(copy->parts.Get(0), m_hose->parts.Get(0));
    EXPECT_EQ(Flows(copy->parts), (std::vector<float> {4.0f, -1.0f, -1.0f}));
    EXPECT_EQ(copy->parts.Get(1), nullptr);
    EXPECT_TRUE(copy->parts.Get(2)->IsExactlyA(tArrayCap::Type()));
    // Slot 1 is the copied null and has no owner or pool to check.
    for (int i : {0, 2}) {
        EXPECT_EQ(copy->parts.Get(i)->GetOwner(), copy);
        EXPECT_EQ(cMemPool::GetPoolFromPtr(copy->parts.Get(i)), &m_pool);
    }
    delete copy;
}

TEST_F(cBaseArrayTest, StoredFormRoundTripsKeepingElementsOfTheSameType)
{
    const TemporaryDataFolder folder;
    const std::string path = folder.Path("hose.dat");
    m_hose->parts.Add(Nozzle(1.5f));
    m_hose->parts.Add(nullptr);
    m_hose->parts.Add(tArrayCap::New(&m_pool, nullptr));
    WriteDataFile(path, [&](cFile& file) {
        cWriteBlock block(file, 1);
        m_hose->parts.Write(block);
        // A marker right behind the array. It reads back correctly only if Read consumes exactly
        // as much of the block as Write produced.
        block.Write(0x5AFE);
    });

    tHose* const read = tHose::New(&m_pool, nullptr);
    tNozzle* const kept = Nozzle(0.0f);
    // Starts with flow 0, so the 1.5 found later under the same pointer shows that the object was
    // kept and its content read anew.
    read->parts.Add(kept); // same type as the stored element: kept and read again
    read->parts.Add(Nozzle(0.0f)); // replaced by the stored null
    cFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    {
        cReadBlock block(file, 1, false);
        EXPECT_TRUE(read->parts.Read(block));
        int sentinel = 0;
        block.Read(sentinel);
        EXPECT_EQ(sentinel, 0x5AFE);
    }
    ASSERT_EQ(read->parts.GetSize(), 3);
    EXPECT_EQ(read->parts.Get(0), kept);
    EXPECT_EQ(Flows(read->parts), (std::vector<float> {1.5f, -1.0f, -1.0f}));
    EXPECT_EQ(read->parts.Get(1), nullptr);
    EXPECT_TRUE(read->parts.Get(2)->IsExactlyA(tArrayCap::Type()));
    EXPECT_EQ(read->parts.Get(2)->GetOwner(), read);
    delete read;
}

TEST_F(cBaseArrayTest, CountBeyondTheBlockIsRefusedBeforeAnythingIsMade)
{
    const TemporaryDataFolder folder;
    const std::string path = folder.Path("bad.dat");
    WriteDataFile(path, [&](cFile& file) {
        cWriteBlock block(file, 1);
        block.Write(0x40000000); // a count no block of this file can hold
        block.Write(-1);
    });
    // This element is in place before the failing read, so the size of 0 at the end shows that a
    // refused read leaves the array empty rather than unchanged.
    m_hose->parts.Add(Nozzle(1.0f));
    cFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    cReadBlock block(file, 1, false);
    EXPECT_FALSE(m_hose->parts.Read(block));
    EXPECT_EQ(m_hose->parts.GetSize(), 0);
}
