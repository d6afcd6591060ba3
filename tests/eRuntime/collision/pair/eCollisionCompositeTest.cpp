#include "eRuntime/collision/eCollision.h"

#include "../shape/HullBuilder.h"
#include "../shape/ShapeTestSupport.h"
#include "support/CountingAllocator.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "eRuntime/collision/eCollisionContactInfo.h"
#include "eRuntime/collision/shape/eBoxShape.h"
#include "eRuntime/collision/shape/eCapsuleShape.h"
#include "eRuntime/collision/shape/eCompoundShape.h"
#include "eRuntime/collision/shape/eConvexHullShape.h"
#include "eRuntime/collision/shape/eCylinderShape.h"
#include "eRuntime/collision/shape/eMultiSphereShape.h"
#include "eRuntime/collision/shape/eSphereShape.h"

#include <cmath>
#include <string>

namespace {

class eCollisionCompositeTest : public testing::Test {
protected:
    eCollisionCompositeTest()
    {
        AddBox(&m_twoBoxes, mVec3(1, 1, 1), mVec3(-2, 0, 0));
        AddBox(&m_twoBoxes, mVec3(1, 1, 1), mVec3(2, 0, 0));
        m_twoBoxes.Update();
    }

    void AddBox(eCompoundShape* compound, const mVec3& halfExtents, const mVec3& at)
    {
        eBoxShape* const box = eBoxShape::New(&m_pool, nullptr);
        box->SetHalfExtents(halfExtents);
        box->SetLocalFrame(Frame(at));
        compound->AddChild(box);
    }
    void AddSphere(eCompoundShape* compound, float radius, const mVec3& at)
    {
        eSphereShape* const sphere = eSphereShape::New(&m_pool, nullptr);
        sphere->SetRadius(radius);
        sphere->SetLocalFrame(Frame(at));
        compound->AddChild(sphere);
    }
    // The pair through the untyped entry of first, as the physics pair calls it.
    static bool Collide(const eShape& first, const eShape& second, const mOCS& firstFrame, const mOCS& secondFrame,
                        eCollisionContactInfo* info)
    {
        return first.Collide(&second, 0, 0, firstFrame, secondFrame, info);
    }

    cDynamicMemPool m_pool {"composite pair tests", 256 * 1024, 0};
    eCompoundShape m_twoBoxes {nullptr}; // unit boxes at x = ±2
};

// A plank lying across both boxes: each child's contacts carry its index, and the normals
// run from the first shape of the pair to the second in either order.
TEST_F(eCollisionCompositeTest, ABoxOnTwoChildrenTagsEachContactWithItsChild)
{
    eBoxShape plank(nullptr);
    plank.SetHalfExtents(mVec3(4, 1, 0.5f));
    const mOCS plankFrame = Frame(mVec3(0, 0, 1.4f));
    const mOCS compoundFrame = Frame(mVec3(0, 0, 0));
    const int counted = eCollision::GetStat("NP_BoxCompound");
    for (const bool boxFirst : {true, false}) {
        SCOPED_TRACE(boxFirst ? "box first" : "compound first");
        eCollisionContactInfo info;
        ASSERT_TRUE(boxFirst ? Collide(plank, m_twoBoxes, plankFrame, compoundFrame, &info)
                             : Collide(m_twoBoxes, plank, compoundFrame, plankFrame, &info));
        ASSERT_GE(info.GetNumContacts(), 2);
        int perChild[2] = {0, 0};
        for (int i = 0; i < info.GetNumContacts(); ++i) {
            const eCollisionContact& contact = *info.GetContact(i);
            EXPECT_TRUE(VecNear(contact.normal, mVec3(0, 0, boxFirst ? -1.0f : 1.0f), 1e-4f));
            EXPECT_NEAR(contact.depth, 0.1f, 1e-4f);
            EXPECT_EQ(contact.feature.subObjectA, 0);
            ASSERT_LT(contact.feature.subObjectB, 2);
            EXPECT_EQ(contact.feature.subObjectB, contact.pointA.x < 0.0f ? 0 : 1) << "the child under the point";
            ++perChild[contact.feature.subObjectB];
        }
        EXPECT_GT(perChild[0], 0);
        EXPECT_GT(perChild[1], 0);
    }
    EXPECT_EQ(eCollision::GetStat("NP_BoxCompound"), counted + 2);

    eCollisionContactInfo apart;
    EXPECT_FALSE(Collide(plank, m_twoBoxes, Frame(mVec3(0, 0, 5)), compoundFrame, &apart));
    EXPECT_EQ(apart.GetNumContacts(), 0);
}

// Shapes apart from the compound's box leave the axis that separates them, normalised, so
// that the pair can skip its tests while they stay apart.
TEST_F(eCollisionCompositeTest, MissesStoreTheAxisThatSeparatesTheCompoundsBox)
{
    eBoxShape plank(nullptr);
    plank.SetHalfExtents(mVec3(4, 1, 0.5f));
    eMultiSphereShape multiSphere(nullptr);
    multiSphere.SetSize(0.5f, 0.5f);
    struct Case {
        const char* name;
        const eShape& first;
        const eShape& second;
    };
    const Case cases[] = {
        {"box then compound", plank, m_twoBoxes},
        {"compound then box", m_twoBoxes, plank},
        {"multi-sphere then compound", multiSphere, m_twoBoxes},
        {"compound then compound", m_twoBoxes, m_twoBoxes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eCollisionContactInfo info;
        ASSERT_FALSE(Collide(c.first, c.second, Frame(mVec3(0, 0, 5)), Frame(mVec3(0.0f)), &info));
        EXPECT_EQ(info.GetNumContacts(), 0);
        mVec3 axis;
        ASSERT_TRUE(info.GetSeperationAxis(&axis));
        EXPECT_NEAR(axis.Length(), 1.0f, 1e-5f);
        EXPECT_GT(std::fabs(axis.z), 0.5f) << "the shapes lie apart along z";
    }
}

// A cylinder has no test of its own: against a multi-sphere it goes sphere by sphere
// through the generic convex test, in both orders with normals from first to second.
TEST_F(eCollisionCompositeTest, ACylinderMeetsAMultiSphereInEitherOrder)
{
    eCylinderShape cylinder(nullptr);
    cylinder.SetSize(1.0f, 1.0f);
    eMultiSphereShape multiSphere(nullptr);
    multiSphere.SetSize(0.5f, 0.5f);
    for (const bool cylinderFirst : {true, false}) {
        SCOPED_TRACE(cylinderFirst ? "cylinder first" : "multi-sphere first");
        const mOCS cylinderFrame = Frame(mVec3(cylinderFirst ? 0.0f : 1.3f, 0, 0));
        const mOCS multiSphereFrame = Frame(mVec3(cylinderFirst ? 1.3f : 0.0f, 0, 0));
        eCollisionContactInfo info;
        ASSERT_TRUE(cylinderFirst ? Collide(cylinder, multiSphere, cylinderFrame, multiSphereFrame, &info)
                                  : Collide(multiSphere, cylinder, multiSphereFrame, cylinderFrame, &info));
        ASSERT_GT(info.GetNumContacts(), 0);
        for (int i = 0; i < info.GetNumContacts(); ++i) {
            EXPECT_GT(info.GetContact(i)->normal.x, 0.9f) << "contact " << i;
            EXPECT_LT(info.GetContact(i)->feature.subObjectB, 3);
        }
    }
}

// A hull has no support-free partner test of its own: it meets the spheres and the
// children through its own tests, in both orders with normals from first to second.
TEST_F(eCollisionCompositeTest, AHullMeetsAMultiSphereAndACompoundInEitherOrder)
{
    eConvexHullShape hull(nullptr);
    ASSERT_TRUE(HullBuilder::Make(HullBuilder::Box(mVec3(1, 1, 1)), &hull));
    eMultiSphereShape multiSphere(nullptr);
    multiSphere.SetSize(0.5f, 0.5f);
    eCompoundShape compound(nullptr);
    AddSphere(&compound, 0.5f, mVec3(0, 0, 0));
    compound.Update();
    for (const eShape* partner : {static_cast<const eShape*>(&multiSphere), static_cast<const eShape*>(&compound)}) {
        for (const bool hullFirst : {true, false}) {
            SCOPED_TRACE(std::string(partner->GetType()->GetFriendlyName()) + (hullFirst ? ", hull first" : ""));
            const mOCS first = Frame(mVec3(0.0f));
            const mOCS second = Frame(mVec3(1.3f, 0, 0));
            eCollisionContactInfo info;
            ASSERT_TRUE(hullFirst ? Collide(hull, *partner, first, second, &info)
                                  : Collide(*partner, hull, first, second, &info));
            ASSERT_GT(info.GetNumContacts(), 0);
            for (int i = 0; i < info.GetNumContacts(); ++i) {
                EXPECT_GT(info.GetContact(i)->normal.x, 0.9f) << "contact " << i;
                EXPECT_NEAR(info.GetContact(i)->depth, 0.2f, 1e-4f);
            }
        }
    }
}

// Every pair with a multi-sphere or a compound in it reaches one test and gives normals
// from the first shape to the second, the second lying 1.5 along +x.
TEST_F(eCollisionCompositeTest, NormalsRunFromTheFirstShapeToTheSecondInEveryOrder)
{
    eBoxShape box(nullptr);
    box.SetHalfExtents(mVec3(1, 1, 1));
    eSphereShape sphere(nullptr);
    sphere.SetRadius(1.0f);
    eCapsuleShape capsule(nullptr);
    capsule.SetSize(1.0f, 1.0f);
    eMultiSphereShape multiSphere(nullptr);
    multiSphere.SetSize(1.0f, 1.0f);
    eCompoundShape compound(nullptr);
    AddBox(&compound, mVec3(1, 1, 1), mVec3(0, 0, 0));
    compound.Update();
    const eShape* const shapes[] = {&box, &sphere, &capsule, &multiSphere, &compound};
    for (const eShape* first : shapes) {
        for (const eShape* second : shapes) {
            if (first != &multiSphere && first != &compound && second != &multiSphere && second != &compound) {
                continue;
            }
            SCOPED_TRACE(std::string(first->GetType()->GetFriendlyName()) + " then " +
                second->GetType()->GetFriendlyName());
            eCollisionContactInfo info;
            ASSERT_TRUE(Collide(*first, *second, Frame(mVec3(0.0f)), Frame(mVec3(1.5f, 0, 0)), &info));
            ASSERT_GT(info.GetNumContacts(), 0);
            for (int i = 0; i < info.GetNumContacts(); ++i) {
                EXPECT_GT(info.GetContact(i)->normal.x, 0.5f) << "contact " << i;
            }
        }
    }
}

// Three spheres each, 0.6 apart: the spheres of equal and of neighbouring heights touch.
// Each contact names its pair (i on the first, j on the second); its normal runs from
// sphere i to sphere j, point A lies on sphere j and point B on sphere i.
TEST_F(eCollisionCompositeTest, TwoMultiSpheresTagEverySpherePair)
{
    eMultiSphereShape first(nullptr);
    first.SetSize(0.5f, 0.5f);
    eMultiSphereShape second(nullptr);
    second.SetSize(0.5f, 0.5f);
    ASSERT_EQ(first.GetSphereCount(), 3);
    const mOCS firstFrame = Frame(mVec3(0, 0, 0));
    const mOCS secondFrame = Frame(mVec3(0.6f, 0, 0));
    eCollisionContactInfo info;
    ASSERT_TRUE(Collide(first, second, firstFrame, secondFrame, &info));
    ASSERT_EQ(info.GetNumContacts(), 7);
    for (int c = 0; c < info.GetNumContacts(); ++c) {
        const eCollisionContact& contact = *info.GetContact(c);
        const int i = contact.feature.subObjectA;
        const int j = contact.feature.subObjectB;
        SCOPED_TRACE(testing::Message() << "pair " << i << ", " << j);
        ASSERT_LT(i, 3);
        ASSERT_LT(j, 3);
        EXPECT_LE(std::abs(i - j), 1);
        const mVec3 centreI = first.GetSphereFrame(i, firstFrame).origin;
        const mVec3 centreJ = second.GetSphereFrame(j, secondFrame).origin;
        mVec3 along;
        along.Sub(centreJ, centreI);
        along.Normalize();
        EXPECT_TRUE(VecNear(contact.normal, along, 1e-4f));
        mVec3 offset;
        offset.Sub(contact.pointA, centreJ);
        EXPECT_NEAR(offset.Length(), 0.5f, 1e-4f);
        offset.Sub(contact.pointB, centreI);
        EXPECT_NEAR(offset.Length(), 0.5f, 1e-4f);
    }
}

// The lowest sphere of a multi-sphere rests on the right box: tagged (sphere 0, child 1)
// in either order.
TEST_F(eCollisionCompositeTest, AMultiSphereOnACompoundNamesSphereAndChild)
{
    eMultiSphereShape multiSphere(nullptr);
    multiSphere.SetSize(0.5f, 0.5f);
    const mOCS standing = Frame(mVec3(2, 0, 1.9f));
    const mOCS compoundFrame = Frame(mVec3(0.0f));
    for (const bool multiSphereFirst : {true, false}) {
        SCOPED_TRACE(multiSphereFirst ? "multi-sphere first" : "compound first");
        eCollisionContactInfo info;
        ASSERT_TRUE(multiSphereFirst ? Collide(multiSphere, m_twoBoxes, standing, compoundFrame, &info)
                                     : Collide(m_twoBoxes, multiSphere, compoundFrame, standing, &info));
        ASSERT_EQ(info.GetNumContacts(), 1);
        const eCollisionContact& contact = *info.GetContact(0);
        EXPECT_EQ(contact.feature.subObjectA, 0);
        EXPECT_EQ(contact.feature.subObjectB, 1);
        EXPECT_TRUE(VecNear(contact.normal, mVec3(0, 0, multiSphereFirst ? -1.0f : 1.0f), 1e-4f));
        EXPECT_NEAR(contact.depth, 0.1f, 1e-4f);
    }
}

TEST_F(eCollisionCompositeTest, TwoCompoundsTagBothChildren)
{
    eCompoundShape balls(nullptr);
    AddSphere(&balls, 0.5f, mVec3(-2, 0, 1.3f));
    AddSphere(&balls, 0.5f, mVec3(2, 0, 1.3f));
    balls.Update();
    eCollisionContactInfo info;
    ASSERT_TRUE(Collide(m_twoBoxes, balls, Frame(mVec3(0.0f)), Frame(mVec3(0.0f)), &info));
    ASSERT_EQ(info.GetNumContacts(), 2);
    for (int c = 0; c < 2; ++c) {
        const eCollisionContact& contact = *info.GetContact(c);
        EXPECT_EQ(contact.feature.subObjectA, c);
        EXPECT_EQ(contact.feature.subObjectB, c);
        EXPECT_TRUE(VecNear(contact.normal, mVec3(0, 0, 1), 1e-4f));
        EXPECT_NEAR(contact.depth, 0.2f, 1e-4f);
    }
}

// Twelve boxes under one plank give four contacts each: the first 32 are kept, in child
// order.
TEST_F(eCollisionCompositeTest, ContactsBeyondTheThirtySecondAreDropped)
{
    eCompoundShape row(nullptr);
    for (int k = 0; k < 12; ++k) {
        AddBox(&row, mVec3(0.4f, 0.4f, 0.4f), mVec3(static_cast<float>(k) - 5.5f, 0, 0));
    }
    row.Update();
    eBoxShape plank(nullptr);
    plank.SetHalfExtents(mVec3(8, 1, 0.5f));
    eCollisionContactInfo info;
    ASSERT_TRUE(Collide(plank, row, Frame(mVec3(0, 0, 0.85f)), Frame(mVec3(0.0f)), &info));
    ASSERT_EQ(info.GetNumContacts(), eCollisionContactInfo::kMaxContacts);
    for (int c = 1; c < info.GetNumContacts(); ++c) {
        EXPECT_GE(info.GetContact(c)->feature.subObjectB, info.GetContact(c - 1)->feature.subObjectB);
    }
    EXPECT_EQ(info.GetContact(31)->feature.subObjectB, 7);
}

// The tests build their parts on the stack: nothing comes from the heap.
TEST_F(eCollisionCompositeTest, PairTestsDoNotAllocate)
{
    eBoxShape plank(nullptr);
    plank.SetHalfExtents(mVec3(4, 1, 0.5f));
    eMultiSphereShape multiSphere(nullptr);
    multiSphere.SetSize(0.5f, 0.5f);
    const auto run = [&] {
        eCollisionContactInfo info;
        Collide(plank, m_twoBoxes, Frame(mVec3(0, 0, 1.4f)), Frame(mVec3(0.0f)), &info);
        Collide(multiSphere, multiSphere, Frame(mVec3(0.0f)), Frame(mVec3(0.6f, 0, 0)), &info);
        Collide(multiSphere, m_twoBoxes, Frame(mVec3(2, 0, 1.9f)), Frame(mVec3(0.0f)), &info);
        Collide(m_twoBoxes, m_twoBoxes, Frame(mVec3(0.0f)), Frame(mVec3(0, 0, 1.5f)), &info);
    };
    run(); // the statistics make their entries once
    const CountAllocations heap;
    run();
    EXPECT_EQ(heap.Count(), 0);
}

} // namespace
