/*
 * Checks the fixed-capacity set of collision pairs from three sides: how it hands out its nodes,
 * whether it stays a valid tree under random use, and how pairs compare. Lookups pass a temporary
 * pair that carries the wanted key, while removal takes the pointer that Insert or Find returned.
 * The random test mirrors each change in a std::map and compares the two after every step.
 */
#include "eRuntime/physics/eCollisionPairSet.h"

#include "eRuntime/physics/eRigidBodyState.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <random>
#include <tuple>

namespace {

// The key of a pair as the set orders it: body A's id, body B's id, primitive.
using tKey = std::tuple<uint32_t, uint32_t, uint16_t>;

// Both bodies are dereferenced, so the pair must have a body B; the random test below supplies
// two.
tKey KeyOf(const eCollisionPair& pair)
{
    return {pair.GetBodyA()->GetId(), pair.GetBodyB()->GetId(), pair.GetPrimitive()};
}

} // namespace

TEST(eCollisionPairSetTest, HandsOutUnusedNodesInOrderThenTheLastFreedAndNoneWhenFull)
{
    eRigidBodyState bodies[2];
    eCollisionPairSet set(3);
    eCollisionPair* stored[3];
    for (uint16_t i = 0; i < 3; ++i) {
        stored[i] = set.Insert(eCollisionPair(&bodies[0], &bodies[1], i));
        ASSERT_NE(stored[i], nullptr);
    }
    using tNode = eCollisionPairSet::eNode;
    // Insert returns the pair inside a node, so the cast is needed: adding 1 to a pair pointer
    // would step by the size of a pair and not of a node.
    EXPECT_EQ(static_cast<tNode*>(stored[1]), static_cast<tNode*>(stored[0]) + 1) << "in array order";
    EXPECT_EQ(static_cast<tNode*>(stored[2]), static_cast<tNode*>(stored[0]) + 2);
    EXPECT_EQ(set.Insert(eCollisionPair(&bodies[0], &bodies[1], 7)), nullptr) << "full";
    EXPECT_EQ(set.GetNumFree(), 0);

    // Freed in the order 1, 0, so the two inserts below must get 0 back first and then 1.
    set.Remove(stored[1]);
    set.Remove(stored[0]);
    EXPECT_EQ(set.Find(eCollisionPair(&bodies[0], &bodies[1], 1)), nullptr);
    EXPECT_EQ(set.Find(eCollisionPair(&bodies[0], &bodies[1], 2)), stored[2]);
    EXPECT_EQ(set.Insert(eCollisionPair(&bodies[0], &bodies[1], 8)), stored[0]) << "the last freed first";
    EXPECT_EQ(set.Insert(eCollisionPair(&bodies[0], &bodies[1], 9)), stored[1]);
    EXPECT_EQ(stored[1]->GetPrimitive(), 9);
    EXPECT_EQ(stored[1]->GetNext(&bodies[0]), nullptr) << "a new node's links are clear";
    EXPECT_TRUE(set.IsValid());
}

TEST(eCollisionPairSetTest, StaysABalancedOrderedTreeThroughRandomInsertsAndRemovals)
{
    std::deque<eRigidBodyState> bodies(12);
    eCollisionPairSet set(200);
    std::map<tKey, eCollisionPair*> model;
    std::mt19937 random(7);
    for (int step = 0; step < 4000; ++step) {
        // There are 12 * 12 * 4 = 576 possible keys against room for 200. With 200 stored, a
        // random key is new in 376 cases of 576, so the set tends to fill up and bring the refusal
        // below into play.
        eRigidBodyState* const a = &bodies[random() % bodies.size()];
        eRigidBodyState* const b = &bodies[random() % bodies.size()];
        const eCollisionPair candidate(a, b, static_cast<uint16_t>(random() % 4));
        eCollisionPair* const found = set.Find(candidate);
        const auto inModel = model.find(KeyOf(candidate));
        ASSERT_EQ(found != nullptr, inModel != model.end());
        if (found != nullptr) {
            EXPECT_EQ(found, inModel->second);
            set.Remove(found);
            model.erase(inModel);
        } else if (eCollisionPair* const stored = set.Insert(candidate)) {
            model.emplace(KeyOf(candidate), stored);
        } else {
            EXPECT_EQ(model.size(), 200u);
        }
        ASSERT_TRUE(set.IsValid()) << "step " << step;
        ASSERT_EQ(set.GetSize(), static_cast<int>(model.size()));
    }
}

TEST(eCollisionPairSetTest, PairsOrderByTheBodiesIdsNotTheirAddresses)
{
    eRigidBodyState bodies[3];
    // Ids that fall as the addresses rise.
    for (int i = 2; i >= 0; --i) {
        // Body 2 is renewed first and body 0 last, so the ids rise in the order 2, 1, 0.
        bodies[i].RenewId();
    }
    ASSERT_GT(bodies[0].GetId(), bodies[2].GetId());
    EXPECT_TRUE(eCollisionPair(&bodies[2], &bodies[0]) < eCollisionPair(&bodies[1], &bodies[0]));
    EXPECT_TRUE(eCollisionPair(&bodies[1], &bodies[1]) < eCollisionPair(&bodies[1], &bodies[0]));
    EXPECT_TRUE(eCollisionPair(&bodies[1], nullptr, nullptr, 5) < eCollisionPair(&bodies[1], &bodies[2]))
        << "no body B first";
    EXPECT_TRUE(eCollisionPair(&bodies[1], &bodies[0], 1) < eCollisionPair(&bodies[1], &bodies[0], 2));
    EXPECT_FALSE(eCollisionPair(&bodies[1], &bodies[0], 2) < eCollisionPair(&bodies[1], &bodies[0], 2));

    // Copies share an id; their addresses still tell them apart.
    eRigidBodyState copies[2] = {bodies[0], bodies[0]};
    EXPECT_EQ(copies[0].GetId(), copies[1].GetId());
    EXPECT_TRUE(eRigidBodyState::Precedes(&copies[0], &copies[1]));
    EXPECT_FALSE(eRigidBodyState::Precedes(&copies[1], &copies[0]));
}
