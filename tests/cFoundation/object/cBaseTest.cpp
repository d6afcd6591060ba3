/*
 * Exercises what cBase and cReflected give a class: lookup by type id, creation in a memory pool,
 * type tests along the inheritance chain, questions passed up the owner chain, copying and
 * reference visits. The four test classes form two branches, one directly under cBase and one
 * under cNamed, so a type test can be checked for a hit in its own branch and a miss in the other.
 * Objects on the stack serve where only types and owners matter; those made by New or Copy live in
 * a pool and are deleted there by the test.
 */
#include "cFoundation/object/cBase.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/memory/cMemAllocator.h"
#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/object/cNamed.h"
#include "cFoundation/object/cReflected.h"
#include "cFoundation/memory/cStaticMemPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// Test classes, ids 700 to 703:
//   tPart (700) : cBase      a concrete class with one value, counts SetDirty, editable on request
//   tWidePart (701) : tPart  over-aligned, adds a value of its own
//   tShape (702) : cNamed    abstract
//   tCircle (703) : tShape   concrete

namespace {

class tPart : public cReflected<tPart, cBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tPart", .friendlyName = "Part", .id = 700};

    explicit tPart(cBase* owner) : cReflected(owner) {}

    // Counts the call before handing it to the base. The base call is what reaches the owner:
    // without it only the object first marked would count, and the owners' counters would stay at
    // 0.
    void SetDirty() override
    {
        ++dirtyCount;
        cBase::SetDirty();
    }
    // The object's own flag wins; when it is false the base is asked, which takes the question on
    // to the owner.
    bool IsEditable() const override { return editable || cBase::IsEditable(); }

    int value = 0;
    int dirtyCount = 0;
    bool editable = false;
};

// The alignment of 64 is stricter than the 16 checked for a tPart, so creation has to honour what
// the class asks for and not one fixed alignment.
class alignas(64) tWidePart : public cReflected<tWidePart, tPart> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tWidePart", .friendlyName = "Wide Part", .id = 701};

    explicit tWidePart(cBase* owner) : cReflected(owner) {}

    float extra = 0.0f;
};

class tShape : public cReflected<tShape, cNamed> {
public:
    // The flag marks the class abstract in its type record, and no creation function is offered
    // for it, although the class has a constructor like the others.
    static constexpr cTypeInfo kTypeInfo {.name = "tShape", .friendlyName = "Shape", .id = 702, .isAbstract = true};

    explicit tShape(cBase* owner) : cReflected(owner) {}
};

class tCircle : public cReflected<tCircle, tShape> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tCircle", .friendlyName = "Circle", .id = 703};

    explicit tCircle(cBase* owner) : cReflected(owner) {}
};

class cBaseTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so each one starts with an unused pool of 64
    // KB.
    cDynamicMemPool m_pool {"cBaseTest", 64 * 1024, 0};
};

} // namespace

// An explicit instantiation defines the template's members, static data included, even where no
// code uses them. The first test finds types by id alone, so it cannot count on an earlier use to
// bring them in.
template class cReflected<tPart, cBase>;
template class cReflected<tWidePart, tPart>;
template class cReflected<tShape, cNamed>;
template class cReflected<tCircle, tShape>;

TEST_F(cBaseTest, ClassesAreRegisteredUnderTheirBasesWhenTheProgramLoads)
{
    // Found by id before any code asked for these types.
    const cType* const part = cType::GetTypeFromId(700);
    const cType* const wide = cType::GetTypeFromId(701);
    const cType* const shape = cType::GetTypeFromId(702);
    ASSERT_NE(part, nullptr);
    ASSERT_NE(wide, nullptr);
    ASSERT_NE(shape, nullptr);
    // Both ways give the same address, so types can be compared by pointer.
    EXPECT_EQ(part, tPart::Type());
    EXPECT_STREQ(part->GetName(), "tPart");
    EXPECT_STREQ(wide->GetFriendlyName(), "Wide Part");
    EXPECT_EQ(part->GetParentType(), cBase::Type());
    EXPECT_EQ(wide->GetParentType(), part);
    EXPECT_EQ(shape->GetParentType(), cNamed::Type());
    EXPECT_EQ(tCircle::Type()->GetParentType(), shape);

    EXPECT_TRUE(shape->IsAbstract());
    EXPECT_EQ(tShape::GetNewFunc(), nullptr);
    EXPECT_FALSE(part->IsAbstract());
    // Each concrete class needs a creation function of its own; sharing the parent's would build a
    // plain tPart for a tWidePart.
    EXPECT_NE(tPart::GetNewFunc(), tWidePart::GetNewFunc());
    EXPECT_EQ(cBase::GetNewFunc(), nullptr);
    EXPECT_EQ(cBase::Properties(), nullptr);
    EXPECT_EQ(tPart::Properties(), nullptr); // no group of its own yet
}

TEST_F(cBaseTest, ObjectsLiveInTheirPoolAlignedAndGoBackToItOnDelete)
{
    // Usage is compared with this starting value, so the test does not depend on what an unused
    // pool reports.
    const unsigned int usedBefore = m_pool.GetAllocator()->GetUsedSize();
    tPart* const part = tPart::New(&m_pool, nullptr);
    // Creation through the type record yields only a cBase pointer; the actual class is confirmed
    // below by IsExactlyA.
    cBase* const wide = tWidePart::Type()->New(&m_pool, part);
    ASSERT_NE(part, nullptr);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(cMemPool::GetPoolFromPtr(part), &m_pool);
    EXPECT_EQ(cMemPool::GetPoolFromPtr(wide), &m_pool);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(part) % 16, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(wide) % 64, 0u);
    EXPECT_TRUE(wide->IsExactlyA(tWidePart::Type()));
    EXPECT_EQ(wide->GetOwner(), part);
    EXPECT_GT(m_pool.GetAllocator()->GetUsedSize(), usedBefore);

    // The owned object goes first, while its owner pointer is still valid. Deleting through cBase
    // must still return the whole over-aligned object to the pool.
    delete wide;
    delete part;
    EXPECT_EQ(m_pool.GetAllocator()->GetUsedSize(), usedBefore);
}

TEST_F(cBaseTest, TypeTestsFollowTheTypeTree)
{
    tWidePart wide(nullptr);
    tCircle circle(nullptr);
    EXPECT_EQ(wide.GetType(), tWidePart::Type());
    EXPECT_TRUE(wide.IsA(tWidePart::Type()));
    EXPECT_TRUE(wide.IsA(tPart::Type()));
    EXPECT_TRUE(wide.IsA(cBase::Type()));
    EXPECT_FALSE(wide.IsA(cNamed::Type()));
    EXPECT_FALSE(wide.IsA(nullptr));
    EXPECT_TRUE(wide.IsExactlyA(tWidePart::Type()));
    EXPECT_FALSE(wide.IsExactlyA(tPart::Type()));

    EXPECT_TRUE(circle.IsA(tShape::Type()));
    EXPECT_TRUE(circle.IsA(cNamed::Type()));
    EXPECT_FALSE(circle.IsA(tPart::Type()));
}

TEST_F(cBaseTest, OwnerChainQueries)
{
    tCircle root(nullptr);
    tPart middle(&root);
    tWidePart leaf(&middle);
    tPart stranger(nullptr);

    EXPECT_TRUE(leaf.IsOwnedBy(&middle));
    EXPECT_TRUE(leaf.IsOwnedBy(&root));
    EXPECT_FALSE(leaf.IsOwnedBy(&leaf)); // the object itself does not count
    EXPECT_FALSE(leaf.IsOwnedBy(&stranger));
    EXPECT_FALSE(leaf.IsOwnedBy(nullptr));
    EXPECT_FALSE(root.IsOwnedBy(&leaf));

    EXPECT_EQ(leaf.GetFirstOwner(tPart::Type()), &middle);
    EXPECT_EQ(leaf.GetFirstOwner(cNamed::Type()), &root); // derived types count
    // Every owner here is a cBase, so the nearest one, middle, is returned and root is not
    // reached.
    EXPECT_EQ(leaf.GetFirstOwner(cBase::Type()), &middle);
    EXPECT_EQ(leaf.GetFirstOwner(tWidePart::Type()), nullptr); // not the object itself
    EXPECT_EQ(leaf.GetFirstOwner(nullptr), nullptr);
    EXPECT_EQ(root.GetFirstOwner(cBase::Type()), nullptr);

    leaf.SetOwner(&stranger);
    EXPECT_EQ(leaf.GetOwner(), &stranger);
    EXPECT_FALSE(leaf.IsOwnedBy(&root));
}

TEST_F(cBaseTest, DirtyAndEditableAreAskedOfTheOwners)
{
    tPart outer(nullptr);
    tPart inner(&outer);
    tWidePart leaf(&inner);

    leaf.SetDirty();
    EXPECT_EQ(leaf.dirtyCount, 1);
    EXPECT_EQ(inner.dirtyCount, 1);
    EXPECT_EQ(outer.dirtyCount, 1);

    EXPECT_FALSE(leaf.IsEditable()); // no owner answers yes
    // The flag is set two steps up: leaf and inner are both false, so the answer has to come from
    // outer.
    outer.editable = true;
    EXPECT_TRUE(leaf.IsEditable());
    EXPECT_FALSE(tCircle(nullptr).IsEditable());
}

TEST_F(cBaseTest, CopyMakesTheSameTypeInTheGivenPoolWithTheGivenOwner)
{
    cStaticMemPool otherPool("cBaseTest copies", 16 * 1024, 0);
    tPart owner(nullptr);
    tWidePart original(nullptr);
    original.value = 7;
    original.extra = 2.5f;

    // The original is on the stack and belongs to no pool, so the destination must be passed in.
    // The copy takes the new owner, not the original's null one.
    cBase* const copy = original.Copy(&otherPool, &owner);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsExactlyA(tWidePart::Type()));
    EXPECT_EQ(copy->GetOwner(), &owner);
    EXPECT_EQ(cMemPool::GetPoolFromPtr(copy), &otherPool);
    EXPECT_EQ(static_cast<tWidePart*>(copy)->value, 7);
    EXPECT_EQ(static_cast<tWidePart*>(copy)->extra, 2.5f);
    delete copy;
}

TEST_F(cBaseTest, BaseOperationsDoNothingButReportTheObjectToAVisitor)
{
    tPart part(nullptr);
    // Filled beforehand so that an empty result proves GetName wrote the terminator.
    char name[8] = "junk";
    part.GetName(name);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(part.GetProperties(), nullptr);

    struct Visit {
        cBase* referrer;
        cBase* object;
        void* context;
    };
    std::vector<Visit> visits;
    tPart referrer(nullptr);
    // The lambda captures nothing, so it can be passed as a plain function; the vector reaches it
    // through the context pointer.
    auto record = [](cBase* who, cBase* object, void* context) {
        static_cast<std::vector<Visit>*>(context)->push_back({who, object, context});
    };
    part.VisitReferences(1, &referrer, record, &visits, 0);
    // A null callback is accepted and records nothing, which is why two calls leave one visit.
    part.VisitReferences(1, &referrer, nullptr, &visits, 0);
    ASSERT_EQ(visits.size(), 1u);
    EXPECT_EQ(visits[0].referrer, &referrer);
    EXPECT_EQ(visits[0].object, &part);
    EXPECT_EQ(visits[0].context, &visits);
}
