/*
 * Checks how an object group keeps its members while they are added, deleted, refused and visited.
 * The fixture builds a factory on a pool of its own, and the tests work on two of its groups: the
 * data group, which is force-refed, and the document group, which is not. Members() turns the ring
 * into a vector so that contents and order can be compared in one step.
 */
#include "cFoundation/object/cGroup.h"

#include "object/FactoryTestSupport.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class cGroupTest : public ::testing::Test {
protected:
    cGroupTest() { m_pool.SetFactory(m_factory); }
    // The destructor body runs before the members are destroyed, so the factory goes while its
    // pool still exists.
    ~cGroupTest() override { delete m_factory; }

    std::vector<cObject*> Members(const cGroup* group) const
    {
        std::vector<cObject*> members;
        for (cObject* o = group->GetFirst(); o != nullptr; o = group->GetNext(o)) {
            members.push_back(o);
        }
        return members;
    }

    cDynamicMemPool m_pool {"cGroupTest", 4 * 1024 * 1024, 0};
    tFactory* m_factory = tFactory::New(&m_pool, nullptr);
};

} // namespace

TEST_F(cGroupTest, AddedObjectsJoinTheRingInOrderAndLeaveItWhenDeleted)
{
    tDatumGroup* const group = m_factory->Data();
    std::vector<cObject*> made;
    for (uint32_t i = 1; i <= 3; ++i) {
        cObject* const o = tDatum::New(&m_pool, nullptr);
        // The third argument is true for i == 2 alone, so made[1] is the one member expected to be
        // platform specific.
        ASSERT_TRUE(group->AddObject(o, cGUID(i, 0), i == 2, false));
        made.push_back(o);
    }
    EXPECT_EQ(Members(group), made);
    EXPECT_EQ(made[0]->GetOwner(), group);
    EXPECT_TRUE(made[1]->IsPlatformSpecific());
    EXPECT_FALSE(made[0]->IsPlatformSpecific());
    EXPECT_TRUE(made[0]->IsRefForced()) << "the group is force-refed";
    EXPECT_NE(made[0]->GetHandle(), cHandle());
    EXPECT_EQ(group->FindObject(cGUID(2, 0)), made[1]);
    EXPECT_EQ(group->FindObject(cGUID(9, 0)), nullptr);

    // Deleting an object is enough to take it out of the ring; the three deletions cover unlinking
    // at the head, at the tail and with one member left.
    delete made[0]; // the first
    EXPECT_EQ(Members(group), (std::vector<cObject*> {made[1], made[2]}));
    delete made[2]; // the last
    EXPECT_EQ(Members(group), std::vector<cObject*> {made[1]});
    delete made[1]; // the only one
    EXPECT_EQ(group->GetFirst(), nullptr);

    tDocGroup* const docs = m_factory->Docs();
    cObject* const doc = tDoc::New(&m_pool, nullptr);
    ASSERT_TRUE(docs->AddObject(doc, cGUID(1, 0), false, false));
    EXPECT_FALSE(doc->IsRefForced());
    docs->RemoveAll();
    EXPECT_EQ(docs->GetFirst(), nullptr);
}

// An object the full table refuses is deleted and leaves the ring whole.
TEST_F(cGroupTest, FullTableRefusesTheObjectAndKeepsTheRing)
{
    int made = 0;
    // Each GUID is new: made + 1 gives 1, 2, 3 and so on. After n successes the refused one is (n
    // + 1, 7), which the lookup below must not find.
    while (m_factory->CreateObject(tDatum::Type(), cGUID(made + 1, 7), false, 0, false) != nullptr) {
        ++made;
        ASSERT_LE(made, cManager::kMaxObjects);
    }
    EXPECT_GT(made, 0);
    EXPECT_EQ(Members(m_factory->Data()).size(), static_cast<size_t>(made));
    EXPECT_EQ(m_factory->Data()->FindObject(cGUID(made + 1, 7)), nullptr);
    m_factory->Data()->RemoveAll();
    EXPECT_NE(m_factory->CreateObject(tDatum::Type(), cGUID(1, 7), false, 0, false), nullptr);
}

TEST_F(cGroupTest, VisitStopsAtAnExternalGroupThatIsNotForceRefed)
{
    cObject* const doc = m_factory->CreateObject(tDoc::Type(), cGUID(1, 0), false, 0, false);
    std::vector<cBase*> seen;
    const auto collect = [](cBase*, cBase* object, void* context) {
        static_cast<std::vector<cBase*>*>(context)->push_back(object);
    };
    // With 1 as the last argument the walk reports the group and leaves the document unmarked;
    // with 0 it goes on into the members.
    m_factory->Docs()->VisitReferences(0x800, nullptr, collect, &seen, 1);
    EXPECT_EQ(seen, std::vector<cBase*> {m_factory->Docs()});
    EXPECT_FALSE(doc->WasReferenceVisited(0x800));
    seen.clear();
    m_factory->Docs()->VisitReferences(0x800, nullptr, collect, &seen, 0);
    EXPECT_EQ(seen, (std::vector<cBase*> {m_factory->Docs(), doc}));
    EXPECT_TRUE(doc->WasReferenceVisited(0x800));
    seen.clear();
    m_factory->Docs()->VisitReferences(0x800, nullptr, collect, &seen, 0);
    EXPECT_EQ(seen, (std::vector<cBase*> {m_factory->Docs(), doc})) << "a marked object is only reported";
}

TEST_F(cGroupTest, CleanNotifyIsReplacedAndReturned)
{
    const auto keep = [](cObject*) { return false; };
    EXPECT_EQ(cGroup::SetCleanNotify(keep), nullptr);
    // Unary plus turns the lambda into a plain function pointer for the comparison. Passing null
    // also leaves no callback behind for later tests.
    EXPECT_EQ(cGroup::SetCleanNotify(nullptr), +keep);
}
