#include "eRuntime/physics/eCollisionPair.h"

#include "eRuntime/physics/eRigidBodyState.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

eRigidBodyState Body(unsigned int flags, const mVec3& unembed)
{
    eRigidBodyState body;
    body.SetFlagsOnOff(flags, 0xFFFF);
    body.SetUnembedVelocity(unembed);
    return body;
}

// The pairs of body's ring from its first, in ring order.
std::vector<eCollisionPair*> Ring(const eRigidBodyState& body)
{
    std::vector<eCollisionPair*> ring;
    for (eCollisionPair* pair = body.GetFirstPair(); pair != nullptr;) {
        ring.push_back(pair);
        pair = body.NextPair(pair);
        if (pair == body.GetFirstPair()) {
            break;
        }
    }
    return ring;
}

} // namespace

TEST(eCollisionPairTest, UnembedVelocityCountsOnlySimulatedBodies)
{
    const mVec3 va(1.0f, 2.0f, 3.0f);
    const mVec3 vb(0.5f, -1.0f, 4.0f);
    const mVec3 offset(9.0f, 9.0f, 9.0f);
    struct Case {
        unsigned int flagsA, flagsB;
        bool withB;
        mVec3 expected;
    };
    const Case cases[] = {
        {eRigidBodyState::kSimulated, eRigidBodyState::kSimulated, true, mVec3(0.5f, 3.0f, -1.0f)},
        {eRigidBodyState::kSimulated, 0, true, va},
        {eRigidBodyState::kBiped, eRigidBodyState::kSimulated, true, mVec3(-0.5f, 1.0f, -4.0f)},
        {eRigidBodyState::kAsleep, eRigidBodyState::kBiped, true, mVec3(0.0f)},
        {eRigidBodyState::kSimulated, 0, false, va},
        {0, 0, false, mVec3(0.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flagsA << " " << c.flagsB << " " << c.withB);
        const eRigidBodyState a = Body(c.flagsA, va);
        const eRigidBodyState b = Body(c.flagsB, vb);
        mVec3 out(7.0f);
        eCollisionPair::GetUnembedVelocity(&a, c.withB ? &b : nullptr, offset, offset, &out);
        EXPECT_EQ(out, c.expected);
    }
}

TEST(eCollisionPairTest, EachBodyKeepsItsOwnRingOfPairs)
{
    eRigidBodyState a;
    eRigidBodyState b;
    eRigidBodyState c;
    eCollisionPair ab(&a, &b);
    eCollisionPair ca(&c, &a);
    eCollisionPair aStatic(&a, nullptr);
    EXPECT_EQ(ab.GetOtherBody(&a), &b);
    EXPECT_EQ(ab.GetOtherBody(&b), &a);
    EXPECT_EQ(aStatic.GetOtherBody(&a), nullptr);

    for (eCollisionPair* pair : {&ab, &ca, &aStatic}) {
        a.AddToPair(pair);
    }
    b.AddToPair(&ab);
    c.AddToPair(&ca);
    EXPECT_EQ(Ring(a), (std::vector<eCollisionPair*> {&ab, &ca, &aStatic}));
    EXPECT_EQ(Ring(b), (std::vector<eCollisionPair*> {&ab}));

    a.RemoveFromPair(&ab); // the first: the next becomes first
    EXPECT_EQ(Ring(a), (std::vector<eCollisionPair*> {&ca, &aStatic}));
    EXPECT_EQ(Ring(b), (std::vector<eCollisionPair*> {&ab}));
    EXPECT_EQ(ab.GetNext(&a), nullptr);
    a.RemoveFromPair(&ab); // not linked: nothing
    a.RemoveFromPair(&aStatic);
    a.RemoveFromPair(&ca);
    EXPECT_EQ(a.GetFirstPair(), nullptr);
    EXPECT_EQ(Ring(c), (std::vector<eCollisionPair*> {&ca}));
}
