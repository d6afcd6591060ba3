/*
 * Tests the broadphase that files rigid bodies in a box tree and keeps a collision pair for each
 * couple whose boxes meet. Most tests build a scene of balls, move, wake or remove bodies, then
 * read the pairs back through the awake ring, the sleeping ring and the pair set, and compare them
 * with a model worked out from the bodies' own boxes. ExpectConsistent ties the three views
 * together and is run after many of the changes. The later tests cover a full pair store, results
 * that do not depend on body addresses, large body counts, and static geometry that goes away
 * while bodies rest on it.
 */
#include "eRuntime/physics/eBroadphase.h"

#include "eRuntime/collision/eSurface.h"
#include "eRuntime/collision/shape/eHeightmapShape.h"
#include "eRuntime/collision/shape/eMeshShape.h"
#include "eRuntime/physics/eCollisionPair.h"
#include "eRuntime/physics/eContactImpulse.h"
#include "eRuntime/physics/ePhysics.h"
#include "eRuntime/physics/eRigidBodyState.h"
#include "eRuntime/world/eWorld.h"

#include "collision/shape/MeshColliderBuilder.h"
#include "geom/FlatStaticModel.h"
#include "terrain/TerrainTestSupport.h"
#include "support/PhysicsScene.h"
#include "support/PhysicsTestShapes.h"
#include "support/QueuedGeom.h"

#include "cFoundation/object/cManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <random>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace {

constexpr unsigned int kSimulated = eRigidBodyState::kSimulated;
constexpr unsigned int kAsleep = eRigidBodyState::kAsleep;

using tBodyPair = std::pair<const eRigidBodyState*, const eRigidBodyState*>;

// Copies a circular pair list into a vector, so callers can change the pairs without disturbing
// the walk. A null head gives an empty vector. Each step also checks that the next pair links back
// to this one.
std::vector<eCollisionPair*> Ring(eCollisionPair* head)
{
    std::vector<eCollisionPair*> ring;
    for (eCollisionPair* pair = head; pair != nullptr;) {
        EXPECT_EQ(pair->GetRingNext()->GetRingPrev(), pair);
        ring.push_back(pair);
        // The list has no null at its end, so the walk stops when the next pair is the head again.
        // A ring of one pair points at itself and gives one entry.
        pair = pair->GetRingNext() == head ? nullptr : pair->GetRingNext();
    }
    return ring;
}

std::vector<eCollisionPair*> BodyRing(const eRigidBodyState& body)
{
    std::vector<eCollisionPair*> ring;
    body.ForEachPair([&](eCollisionPair* pair) { ring.push_back(pair); });
    return ring;
}

// The const reference means the const GetAABB is the one called, so the box is read as the body
// holds it.
mBox BoxOf(const eRigidBodyState& body)
{
    mBox box;
    body.GetAABB(&box);
    return box;
}

// One separating axis is enough. The comparisons are strict, so boxes that only share a face are
// not apart: with a.max.x and b.min.x both 1.5, the x axis does not separate them.
bool Apart(const mBox& a, const mBox& b)
{
    for (int axis = 0; axis < 3; ++axis) {
        if (a.min[axis] > b.max[axis] || b.min[axis] > a.max[axis]) {
            return true;
        }
    }
    return false;
}

// Every pair is in the ring its bodies' sleep calls for, flagged for it, in each of its
// bodies' rings once, and the set holds exactly the pairs of the two rings.
void ExpectConsistent(const eBroadphase& broadphase)
{
    const std::vector<eCollisionPair*> awake = Ring(broadphase.GetFirstPair());
    const std::vector<eCollisionPair*> sleeping = Ring(broadphase.GetFirstSleepingPair());
    for (const eCollisionPair* pair : awake) {
        EXPECT_FALSE(pair->BodiesSleeping());
        EXPECT_EQ(pair->GetFlags() & eCollisionPair::kInSleepingRing, 0u);
    }
    for (const eCollisionPair* pair : sleeping) {
        EXPECT_TRUE(pair->BodiesSleeping());
        EXPECT_NE(pair->GetFlags() & eCollisionPair::kInSleepingRing, 0u);
    }
    for (const std::vector<eCollisionPair*>* ring : {&awake, &sleeping}) {
        for (eCollisionPair* pair : *ring) {
            for (const eRigidBodyState* body : {pair->GetBodyA(), pair->GetBodyB()}) {
                // Body B is null for a pair with static geometry, which then sits in one body's
                // ring only.
                if (body != nullptr) {
                    const std::vector<eCollisionPair*> own = BodyRing(*body);
                    // A count of exactly one catches both a missing link and a pair linked twice.
                    EXPECT_EQ(std::count(own.begin(), own.end(), pair), 1);
                }
            }
            // Find must return this very pair, not another one that compares equal to it.
            EXPECT_EQ(broadphase.GetPairSet().Find(*pair), pair);
        }
    }
    // The loop above found every ring pair in the set, so equal sizes mean that the set holds no
    // pair that is in neither ring.
    EXPECT_EQ(broadphase.GetPairSet().GetSize(), static_cast<int>(awake.size() + sleeping.size()));
    EXPECT_TRUE(broadphase.GetPairSet().IsValid());
}

// The body pairs of both rings, body A first.
std::set<tBodyPair> DynamicPairs(const eBroadphase& broadphase)
{
    // For scenes of bodies only: the key is made of both bodies, so the many pairs a mesh body can
    // have with one ball would count as duplicates here.
    std::set<tBodyPair> pairs;
    for (eCollisionPair* head : {broadphase.GetFirstPair(), broadphase.GetFirstSleepingPair()}) {
        for (const eCollisionPair* pair : Ring(head)) {
            EXPECT_TRUE(eRigidBodyState::Precedes(pair->GetBodyA(), pair->GetBodyB())) << "body A comes first";
            // The emplace fails if the couple was seen before, be it twice in one ring or once in
            // each.
            EXPECT_TRUE(pairs.emplace(pair->GetBodyA(), pair->GetBodyB()).second) << "one pair a couple";
        }
    }
    return pairs;
}

// A surface with collision mask 1, the same bit the tests give their bodies, so that the masks of
// body and surface agree.
class tSurface : public eSurface {
public:
    tSurface() : eSurface(nullptr) { SetCollisionMask(1); }
};

// The geometry of every body of a test: in the test's world, every surface slot the one surface.
class tBodyGeom : public QueuedGeom {
public:
    explicit tBodyGeom(eSurface* surface) : m_pSurface(surface) {}
    void Draw(const eDrawInfo& /*drawInfo*/) const override {}
    cHandleT<eSurface> GetSurface(int /*index*/) override { return cHandleT<eSurface>(m_pSurface); }

private:
    // Not owned. In tBodyScene it points at m_surface, which is declared before the geometry and
    // so outlives it.
    eSurface* m_pSurface;
};

// A physics world and bodies of one geometry that is in a world of no rooms, so that only
// the box tree pairs them.
class tBodyScene {
public:
    tBodyScene()
    {
        // Counts up for as long as the process runs, so each scene registers its surface under a
        // GUID of its own, even when one test builds two scenes.
        static uint32_t s_nGuid = 0;
        m_surface.SetGUID(cGUID(0xB40AD, ++s_nGuid));
        EXPECT_TRUE(cManager::Add(&m_surface));
        m_geom.AddToWorld(&m_world);
    }
    // Takes things down while all members still live: bodies leave the broadphase, then the
    // geometry leaves the world, then the surface leaves the manager. The members follow in
    // reverse order of declaration, physics before bodies, bodies before their shapes.
    ~tBodyScene()
    {
        for (eRigidBodyState& body : m_bodies) {
            // Tests may have removed some bodies already; removing a body that is not filed
            // changes nothing.
            Broadphase().RemoveRigidBody(&body);
        }
        m_geom.RemoveFromWorld();
        cManager::Remove(&m_surface);
    }
    tBodyScene(const tBodyScene&) = delete;
    tBodyScene& operator=(const tBodyScene&) = delete;

    // A body of shape at position with flags (asleep unless given) that may meet any
    // sub-object of the geometry; not yet in the broadphase.
    eRigidBodyState& NewBody(const eShape* shape, const mVec3& position, unsigned int flags)
    {
        // A deque does not move its elements when it grows at the end, so the returned reference,
        // and the links the broadphase holds to the body, stay good as more bodies are made.
        eRigidBodyState& body = m_bodies.emplace_back();
        body.SetGeom(&m_geom);
        body.SetShape(shape);
        body.SetSurface(cHandleT<eSurface>(&m_surface));
        body.SetCollisionMask(1);
        body.SetSubObjectMask(~0u);
        // The body ends up asleep only if flags holds kAsleep. The bit is then in both the on set
        // and the off set, and the tests count on the on set winning.
        body.SetFlagsOnOff(flags, kAsleep);
        body.SetLocalToWorld(mOCS(position, mBasis::Identity()), false);
        return body;
    }
    eRigidBodyState& Ball(float radius, const mVec3& position, unsigned int flags)
    {
        // The shapes are in a deque too, so the address given to the body stays good however many
        // balls follow.
        return NewBody(&m_balls.emplace_back(radius), position, flags);
    }
    // Marked in the world and added.
    void Add(eRigidBodyState& body)
    {
        // This has to come before the add: a body not marked as in a world gets no pairs, neither
        // when added nor when updated later, as the case table below shows.
        body.Update();
        Broadphase().AddRigidBody(&body);
    }
    eBroadphase& Broadphase() { return *m_physics.GetBroadphase(); }

    eWorld m_world;
    tSurface m_surface;
    tBodyGeom m_geom {&m_surface};
    std::deque<tBallShape> m_balls;
    std::deque<eRigidBodyState> m_bodies;
    ePhysics m_physics; // goes first, with the bodies still there
};

class eBroadphaseWorldTest : public ::testing::Test, public tBodyScene {};

} // namespace

TEST(eBroadphaseTest, BodiesJoinAndLeaveTheTree)
{
    const tBallShape ball(1.0f);
    eBroadphase broadphase;
    eRigidBodyState a;
    eRigidBodyState b;
    eRigidBodyState c;
    for (eRigidBodyState* body : {&a, &b, &c, &a}) { // a second add changes nothing
        body->SetShape(&ball);
        broadphase.AddRigidBody(body);
    }
    EXPECT_EQ(broadphase.GetNumBodies(), 3);
    EXPECT_TRUE(b.IsInBroadphase());
    // Three bodies are too few to split the tree, so b sits in the root itself.
    EXPECT_EQ(b.GetTreeNode(), broadphase.GetAABBTree()->GetRootNode());

    // Set by hand, as no Update ran here, so that the check below can tell that removal clears the
    // flag.
    b.SetFlagsOnOff(eRigidBodyState::kInWorld, 0);
    broadphase.RemoveRigidBody(&b);
    EXPECT_EQ(broadphase.GetNumBodies(), 2);
    EXPECT_FALSE(b.IsInBroadphase());
    EXPECT_EQ(b.GetFlags() & eRigidBodyState::kInWorld, 0u);
    // With b gone, the two bodies left form a circle: a leads to c and c back to a.
    EXPECT_EQ(a.GetTreeNext(), &c);
    EXPECT_EQ(c.GetTreeNext(), &a);

    broadphase.RemoveRigidBody(&a);
    broadphase.RemoveRigidBody(&a); // not filed: nothing changes
    EXPECT_EQ(broadphase.GetNumBodies(), 1);
    broadphase.RemoveRigidBody(&c);
    EXPECT_EQ(broadphase.GetNumBodies(), 0);
    EXPECT_EQ(broadphase.GetNodeAllocator().GetNumFree(), eBroadphase::kDefaultTreeNodes - 1) << "the root stays";
}

TEST(eBroadphaseTest, JoiningGivesTheBodyABoxLeavingEmptiesItAndAGoneBroadphaseUnlinksItsBodies)
{
    const tBallShape ball(1.0f);
    eRigidBodyState body;
    body.SetShape(&ball);
    {
        eBroadphase broadphase;
        broadphase.AddRigidBody(&body);
        ASSERT_TRUE(body.IsInBroadphase());
        mBox box;
        // The cast picks the const GetAABB, as BoxOf does through its const reference.
        static_cast<const eRigidBodyState&>(body).GetAABB(&box);
        EXPECT_EQ(box, mBox(mVec3(-1.0f), mVec3(1.0f))); // asleep: exact
        broadphase.RemoveRigidBody(&body);
        static_cast<const eRigidBodyState&>(body).GetAABB(&box);
        EXPECT_TRUE(box.IsEmpty());
        // Filed again on purpose, so that the broadphase still holds a body when the scope ends
        // and its destructor has something to unlink.
        broadphase.AddRigidBody(&body);
    }
    EXPECT_FALSE(body.IsInBroadphase());
}

// Balls of radius 0.25 to 0.75 on a quarter-metre grid: sleeping boxes are exact, so many
// of them touch exactly. Each round moves some bodies and wakes or puts others to sleep.
TEST_F(eBroadphaseWorldTest, PairsAreExactlyTheOverlapsOfAMovingScene)
{
    // A fixed seed, so that a failing round comes back on the next run of the same build.
    std::mt19937 random(20261217);
    const auto gridPoint = [&] {
        std::uniform_int_distribution<int> cell(0, 24);
        // Coordinates run from 0 to 6 in quarter steps. Quarters are exact in a float, so boxes
        // that should touch have equal sides, not nearly equal ones. The order in which the three
        // draws are made is up to the compiler, which does no harm because the expected pairs are
        // computed from the bodies.
        return mVec3(0.25f * float(cell(random)), 0.25f * float(cell(random)), 0.25f * float(cell(random)));
    };
    std::vector<eRigidBodyState*> bodies;
    for (int i = 0; i < 60; ++i) {
        const float radius = 0.25f * float(1 + random() % 3);
        // About seven in ten bodies are simulated and half are asleep, independently of each
        // other, so couples with no simulated body and couples wholly asleep both turn up.
        const unsigned int flags = (random() % 10 < 7 ? kSimulated : 0) | (random() % 2 == 0 ? kAsleep : 0);
        bodies.push_back(&Ball(radius, gridPoint(), flags));
        Add(*bodies.back());
    }
    int touching = 0;
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        for (eRigidBodyState* body : bodies) {
            // Draws 0 to 2 move the body, 3 flips its sleep, and 4 to 9 leave it alone, so old
            // pairs must also survive from round to round.
            const unsigned int draw = random() % 10;
            if (draw < 3) {
                // No broadphase update follows: SetPosition by itself has to bring the body's
                // pairs up to date.
                body->SetPosition(gridPoint());
            } else if (draw == 3) {
                const unsigned int asleep = body->GetFlags() & kAsleep;
                // Flips the bit. For a sleeping body the on set is 0 and the off set is kAsleep;
                // for one awake it is the other way round.
                body->SetFlagsOnOff(asleep ^ kAsleep, asleep);
                body->Update();
                // Refiles the body's pairs between the awake and the sleeping ring. Without it
                // ExpectConsistent would find pairs in the ring of their former state.
                body->UpdatePairs();
            }
        }
        // The model tries all 60 * 59 / 2 = 1770 couples, with no tree involved.
        std::set<tBodyPair> expected;
        for (size_t i = 0; i < bodies.size(); ++i) {
            for (size_t j = i + 1; j < bodies.size(); ++j) {
                const eRigidBodyState* a = bodies[i];
                const eRigidBodyState* b = bodies[j];
                // The boxes are the ones the bodies hold, not ones worked out from position and
                // radius, so any margin a body adds to its box is part of the model too.
                const mBox boxA = BoxOf(*a);
                const mBox boxB = BoxOf(*b);
                // A couple needs one simulated body; sleep plays no part, as sleeping couples keep
                // their pair in the other ring.
                if (((a->GetFlags() | b->GetFlags()) & kSimulated) == 0 || Apart(boxA, boxB)) {
                    continue;
                }
                // Counts couples whose boxes share an exact x side. Apart does not reject these,
                // so the broadphase must pair them as well.
                touching += boxA.max.x == boxB.min.x || boxB.max.x == boxA.min.x ? 1 : 0;
                // Keyed in the same body order that DynamicPairs reads from the pairs, or equal
                // couples would not match.
                expected.insert(eRigidBodyState::Precedes(a, b) ? tBodyPair(a, b) : tBodyPair(b, a));
            }
        }
        ASSERT_EQ(DynamicPairs(Broadphase()), expected);
        ExpectConsistent(Broadphase());
    }
    // Guards the test itself: without such couples it would not tell a strict comparison from a
    // loose one.
    EXPECT_GT(touching, 0) << "the scene should hold boxes that only touch";
}

TEST_F(eBroadphaseWorldTest, OnlyBodiesInAWorldAndPlacedGetPairsAndOnlyWithASimulatedBody)
{
    // One couple of balls, with the number of pairs expected right after the second is added and
    // again after it is updated.
    struct Case {
        const char* what;
        unsigned int flagsA; // of the body added second
        unsigned int flagsB;
        bool markInWorld; // of the body added second
        size_t onAdd;
        size_t afterUpdate;
    };
    const Case cases[] = {
        {"simulated next to keyframed", kSimulated, 0, true, 1, 1},
        {"not in a world", kSimulated, kSimulated, false, 0, 0},
        {"not placed: paired from its first update", kSimulated | eRigidBodyState::kNotPlaced, 0, true, 0, 1},
        {"biped next to keyframed", eRigidBodyState::kBiped, 0, true, 0, 0},
        {"biped next to simulated", eRigidBodyState::kBiped, kSimulated, true, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eRigidBodyState& first = Ball(1.0f, mVec3(0.0f), c.flagsB);
        Add(first);
        // The centres are 1.5 apart and the radii add up to 2, so the boxes overlap in each case
        // and only flags and marking decide about a pair.
        eRigidBodyState& second = Ball(1.0f, mVec3(1.5f, 0.0f, 0.0f), c.flagsA);
        if (c.markInWorld) {
            second.Update();
        }
        // Calls the broadphase directly, because Add would run Update first and mark the body in
        // the world in each case.
        Broadphase().AddRigidBody(&second);
        EXPECT_EQ(DynamicPairs(Broadphase()).size(), c.onAdd);
        Broadphase().UpdateRigidBody(&second);
        EXPECT_EQ(DynamicPairs(Broadphase()).size(), c.afterUpdate);
        ExpectConsistent(Broadphase());
        Broadphase().RemoveRigidBody(&first);
        Broadphase().RemoveRigidBody(&second);
        // Both bodies are out again, so the next case starts with an empty broadphase although
        // m_bodies keeps growing.
        EXPECT_EQ(Broadphase().GetPairSet().GetSize(), 0);
    }
}

TEST_F(eBroadphaseWorldTest, ASimulatedBodyMeetsADynamicMeshOnePairAPrimitive)
{
    eMeshShape mesh(nullptr);
    ASSERT_TRUE(MeshColliderBuilder::Build(GridMesh(4, 4, 1.0f, -2.0f, -2.0f, [](float, float) { return 0.0f; }), &mesh, 4));
    const int leaves = mesh.GetLeaves().GetSize();
    // With a single leaf, one pair a primitive could not be told from one pair a body.
    ASSERT_GT(leaves, 1);
    eRigidBodyState& ground = NewBody(&mesh, mVec3(0.0f), 0);
    // NewBody was given no flags, so the mesh flag has to come from the shape.
    ASSERT_NE(ground.GetFlags() & eRigidBodyState::kMeshShape, 0u);
    Add(ground);
    eRigidBodyState& keyframed = Ball(0.5f, mVec3(0.0f, 0.0f, 0.25f), 0);
    Add(keyframed);
    EXPECT_EQ(Broadphase().GetPairSet().GetSize(), 0) << "neither body is simulated";

    // In the same place as the keyframed ball, so it meets the ground's leaves and that ball as
    // well: leaves + 1 pairs in all.
    eRigidBodyState& ball = Ball(0.5f, mVec3(0.0f, 0.0f, 0.25f), kSimulated);
    Add(ball);
    std::set<int> primitives;
    for (const eCollisionPair* pair : Ring(Broadphase().GetFirstPair())) {
        if (pair->GetBodyA() != &ground && pair->GetBodyB() != &ground) {
            continue; // the two balls
        }
        EXPECT_EQ(pair->GetBodyA(), &ball);
        EXPECT_EQ(pair->GetBodyB(), &ground) << "the mesh body is body B";
        primitives.insert(pair->GetPrimitive());
    }
    EXPECT_EQ(static_cast<int>(primitives.size()), leaves);
    // As many different numbers as leaves, the highest being leaves - 1: the pairs name primitives
    // counted from 0.
    EXPECT_EQ(*primitives.rbegin(), leaves - 1);
    EXPECT_EQ(Broadphase().GetPairSet().GetSize(), leaves + 1);

    Broadphase().UpdateRigidBody(&ball); // found again: nothing new
    EXPECT_EQ(Broadphase().GetPairSet().GetSize(), leaves + 1);
    ExpectConsistent(Broadphase());
    Broadphase().RemoveRigidBody(&ground);
    // The mesh takes all its pairs along; the one between the two balls stays.
    EXPECT_EQ(Broadphase().GetPairSet().GetSize(), 1);
}

TEST_F(eBroadphaseWorldTest, PairsMoveBetweenTheRingsAsTheirBodiesSleepAndWake)
{
    eRigidBodyState& a = Ball(1.0f, mVec3(0.0f), kSimulated | kAsleep);
    eRigidBodyState& b = Ball(1.0f, mVec3(1.0f, 0.0f, 0.0f), kSimulated | kAsleep);
    Add(a);
    Add(b);
    ASSERT_EQ(Ring(Broadphase().GetFirstSleepingPair()).size(), 1u);
    EXPECT_EQ(Broadphase().GetFirstPair(), nullptr);
    // Kept to show that the same pair object changes rings, instead of being dropped and made
    // again.
    eCollisionPair* const pair = Broadphase().GetFirstSleepingPair();

    // One body awake is enough to make the pair an awake one; a sleeps on.
    b.SetFlagsOnOff(0, kAsleep);
    b.UpdatePairs();
    EXPECT_EQ(Broadphase().GetFirstPair(), pair);
    EXPECT_EQ(Broadphase().GetFirstSleepingPair(), nullptr);
    // Only the flag changes here. The pair stays in the awake ring until one of its bodies updates
    // its pairs.
    b.SetFlagsOnOff(kAsleep, 0);
    a.UpdatePairs(); // either body's ring moves it
    EXPECT_EQ(Broadphase().GetFirstSleepingPair(), pair);
    Broadphase().UpdatePair(pair); // agrees already: stays
    EXPECT_EQ(Broadphase().GetFirstSleepingPair(), pair);
    ExpectConsistent(Broadphase());
}

// A pair is looked up along its bodies' rings, or in the set when both rings are long. A
// crowd where every body meets every other takes the set's way, a small ball passing
// through it the rings' way; either way a pair found again is the stored one, with what it
// accumulated, and a pair no longer found goes.
TEST_F(eBroadphaseWorldTest, PairsFoundAgainKeepWhatTheyAccumulatedHoweverManyPairsTheirBodiesHave)
{
    std::vector<eRigidBodyState*> crowd;
    for (int i = 0; i < 20; ++i) {
        // The centres run from x = 0 to 0.95 and the radius is 1, so each ball overlaps all the
        // others and has 19 pairs within the crowd.
        crowd.push_back(&Ball(1.0f, mVec3(0.05f * float(i), 0.0f, 0.0f), kSimulated));
        Add(*crowd.back());
    }
    eRigidBodyState& passer = Ball(0.25f, mVec3(6.0f, 0.0f, 0.0f), kSimulated);
    Add(passer);
    // Each of the 190 couples counted once.
    const int crowdPairs = 20 * 19 / 2;
    // 24 stops from 6 down to -5.5, so the small ball starts clear of the crowd, passes through it
    // and leaves on the far side.
    for (float x = 6.0f; x > -6.0f; x -= 0.5f) {
        SCOPED_TRACE(x);
        // Each pair carries a number of its own in its first friction accumulator.
        std::map<const eCollisionPair*, float> marks;
        for (eCollisionPair* pair : Ring(Broadphase().GetFirstPair())) {
            // Numbers start at 1, so that 0 can stand for a pair made since. The emplace below
            // comes second, so both lines see the same size and the pair and the map get the same
            // number.
            pair->GetFrictionAccumulators()[0] = float(marks.size() + 1);
            marks.emplace(pair, float(marks.size() + 1));
        }
        passer.SetPosition(mVec3(x, 0.0f, 0.0f));
        for (eRigidBodyState* body : crowd) {
            // The crowd stands still; this makes each of its bodies look up all its pairs again,
            // which must lead to the stored ones.
            Broadphase().UpdatePairs(body);
        }
        int passerPairs = 0;
        for (const eRigidBodyState* body : crowd) {
            // How many of the crowd's boxes the small ball meets at this stop, to be added to the
            // fixed 190.
            passerPairs += Apart(BoxOf(*body), BoxOf(passer)) ? 0 : 1;
        }
        const std::vector<eCollisionPair*> pairs = Ring(Broadphase().GetFirstPair());
        ASSERT_EQ(DynamicPairs(Broadphase()).size(), size_t(crowdPairs + passerPairs));
        int kept = 0;
        for (eCollisionPair* pair : pairs) {
            const auto mark = marks.find(pair);
            const float expected = mark != marks.end() ? mark->second : 0.0f;
            // Counts only pairs that still carry their mark. If a new pair takes over the address
            // of a dropped one, the map has an old mark for it, but its accumulator no longer
            // matches.
            kept += pair->GetFrictionAccumulators()[0] == expected && expected != 0.0f ? 1 : 0;
        }
        // At least, not exactly, since the small ball's pairs may also last from one stop to the
        // next.
        EXPECT_GE(kept, crowdPairs) << "the crowd's pairs are found again, never made anew";
        ExpectConsistent(Broadphase());
    }
}

TEST(eBroadphaseStoreTest, AFullPairStoreMakesNoPairAndTheBroadphaseCarriesOn)
{
    const tBallShape ball(1.0f);
    tSurface surface;
    surface.SetGUID(cGUID(0xB40AE, 1));
    ASSERT_TRUE(cManager::Add(&surface));
    eBroadphase broadphase(16, 3);
    std::deque<eRigidBodyState> bodies(5);
    for (eRigidBodyState& body : bodies) {
        body.SetShape(&ball);
        body.SetSurface(cHandleT<eSurface>(&surface));
        body.SetCollisionMask(1);
        body.SetSubObjectMask(~0u);
        // Marked as in a world by hand, because these bodies have no geometry or world and never
        // run Update.
        body.SetFlagsOnOff(kSimulated | eRigidBodyState::kInWorld, 0);
        broadphase.AddRigidBody(&body); // all overlap: ten couples for three nodes
    }
    EXPECT_EQ(broadphase.GetPairSet().GetSize(), 3);
    // With the store full the call gives null, so callers must be ready for no pair.
    EXPECT_EQ(broadphase.AddDynamicPair(&bodies[3], &bodies[4]), nullptr);
    for (eRigidBodyState& body : bodies) {
        broadphase.UpdateRigidBody(&body);
        // Checked after each body: a pair that could not be made must not leave a link behind in a
        // body's ring or in the set.
        ExpectConsistent(broadphase);
    }
    // Three bodies are left with three couples, just what the store holds. Couples refused earlier
    // can now get a pair, but only once the updates below search for them.
    broadphase.RemoveRigidBody(&bodies[0]);
    broadphase.RemoveRigidBody(&bodies[1]);
    ExpectConsistent(broadphase);
    for (int i = 2; i < 5; ++i) {
        broadphase.UpdateRigidBody(&bodies[i]);
    }
    EXPECT_EQ(DynamicPairs(broadphase).size(), 3u) << "the three couples left";
    ExpectConsistent(broadphase);
    // The bodies are declared after the broadphase and are destroyed before it, so they are taken
    // out while both live. The first two are already out, and removing them again does nothing.
    for (eRigidBodyState& body : bodies) {
        broadphase.RemoveRigidBody(&body);
    }
    EXPECT_EQ(broadphase.GetPairSet().GetSize(), 0);
    cManager::Remove(&surface);
}

namespace {

// Every pair of both rings as (body A, body B, primitive), in ring order, bodies named by
// their index in order.
using tPairRecord = std::tuple<int, int, int, unsigned int>;

// Replaces body addresses with scene indices, so that runs with different memory layouts can be
// compared. The fourth value is the pair's flags. A body B not in the index, such as null, becomes
// -1, while an unknown body A makes at() throw.
std::vector<tPairRecord> RingRecords(eCollisionPair* head, const std::map<const eRigidBodyState*, int>& index)
{
    std::vector<tPairRecord> records;
    for (const eCollisionPair* pair : Ring(head)) {
        const auto b = index.find(pair->GetBodyB());
        records.emplace_back(index.at(pair->GetBodyA()), b != index.end() ? b->second : -1, pair->GetPrimitive(),
            pair->GetFlags());
    }
    return records;
}

// The child slots from the root down to the body's node.
std::vector<int> TreePath(const eRigidBodyState& body)
{
    std::vector<int> path;
    // The walk climbs, so the first entry is the slot of the body's own node and the last a child
    // slot of the root. A body in the root, or in no node, gives an empty path.
    for (const auto* node = body.GetTreeNode(); node != nullptr && node->parent != nullptr; node = node->parent) {
        const auto* const parent = node->parent;
        path.push_back(int(std::find(std::begin(parent->children), std::end(parent->children), node) - parent->children));
    }
    return path;
}

// The state a run leaves: both rings, each body's own ring, tree place and box.
struct tRunState {
    std::vector<tPairRecord> awake;
    std::vector<tPairRecord> sleeping;
    std::vector<std::vector<tPairRecord>> bodyRings;
    std::vector<std::vector<int>> treePaths;
    std::vector<std::vector<float>> boxes;
    // Compares member by member, floats included, with no tolerance: the runs have to agree
    // exactly.
    bool operator==(const tRunState&) const = default;
};

// The same scene, its bodies stored in order or in reverse (so that their addresses run the
// other way), with ids given in the scene's own order.
tRunState RunScene(bool reversed)
{
    tBodyScene scene;
    constexpr int kBodies = 40;
    std::mt19937 random(99);
    struct BallPlan {
        float radius;
        mVec3 position;
        unsigned int flags;
    };
    // All plans are drawn before any body is made, so the order of storage cannot change what the
    // generator gives to which ball.
    std::vector<BallPlan> plans;
    for (int i = 0; i < kBodies; ++i) {
        plans.push_back({0.3f + 0.1f * float(random() % 5),
            mVec3(float(random() % 40) * 0.2f, float(random() % 40) * 0.2f, float(random() % 10) * 0.2f),
            (random() % 4 != 0 ? kSimulated : 0u) | (random() % 2 == 0 ? kAsleep : 0u)});
    }
    std::vector<eRigidBodyState*> bodies(kBodies);
    for (int stored = 0; stored < kBodies; ++stored) {
        // Reversed, the first body stored is number 39 of the scene and the last is number 0;
        // bodies[k] belongs to plan k either way.
        const int k = reversed ? kBodies - 1 - stored : stored;
        const BallPlan& plan = plans[size_t(k)];
        bodies[size_t(k)] = &scene.Ball(plan.radius, plan.position, plan.flags);
    }
    std::map<const eRigidBodyState*, int> index;
    for (int k = 0; k < kBodies; ++k) {
        // Ids were handed out in order of storage. Renewing them here, in scene order, makes them
        // alike in both runs.
        bodies[size_t(k)]->RenewId();
        index[bodies[size_t(k)]] = k;
    }
    for (eRigidBodyState* body : bodies) {
        scene.Add(*body);
    }
    for (int round = 0; round < 5; ++round) {
        for (eRigidBodyState* body : bodies) {
            // The loop goes in scene order, so both runs draw the same numbers for the same
            // bodies.
            if (random() % 3 == 0) {
                mVec3 at = body->GetLocalToWorld().origin;
                // A shift of -0.5 to 0.5 in steps of 0.1. The cast to int comes before the
                // subtraction, because an unsigned 3 - 5 would wrap to a huge value.
                at.x += 0.1f * float(int(random() % 11) - 5);
                body->SetPosition(at);
            }
        }
    }
    // Must come before anything is recorded, since rings and tree still bear the marks of how the
    // bodies came and moved.
    scene.Broadphase().MakeDeterministic();
    tRunState state;
    state.awake = RingRecords(scene.Broadphase().GetFirstPair(), index);
    state.sleeping = RingRecords(scene.Broadphase().GetFirstSleepingPair(), index);
    for (const eRigidBodyState* body : bodies) {
        std::vector<tPairRecord>& ring = state.bodyRings.emplace_back();
        for (const eCollisionPair* pair : BodyRing(*body)) {
            // The scene has no static geometry, so both bodies are in the index. The flags are
            // left at 0 here, as the two ring lists above already hold them.
            ring.emplace_back(index.at(pair->GetBodyA()), index.at(pair->GetBodyB()), pair->GetPrimitive(), 0u);
        }
        state.treePaths.push_back(TreePath(*body));
        const mBox box = BoxOf(*body);
        state.boxes.push_back({box.min.x, box.min.y, box.min.z, box.max.x, box.max.y, box.max.z});
    }
    return state;
}

} // namespace

TEST(eBroadphaseDeterminismTest, RunsOfOneSceneAgreeWhereverTheirBodiesLie)
{
    const tRunState forward = RunScene(false);
    // Two empty states would be equal as well, so the scene must have produced a fair number of
    // pairs.
    EXPECT_GT(forward.awake.size() + forward.sleeping.size(), 10u);
    EXPECT_TRUE(forward == RunScene(true));
}

TEST_F(eBroadphaseWorldTest, MakeDeterministicRefilesTheBodiesByPosition)
{
    std::vector<eRigidBodyState*> bodies;
    for (const float x : {4.0f, 0.0f, 8.0f}) { // three: the rebuilt root is not split again
        bodies.push_back(&Ball(0.5f, mVec3(x, 1.0f, 0.0f), kSimulated));
        Add(*bodies.back());
    }
    Broadphase().MakeDeterministic();
    const auto* const root = Broadphase().GetAABBTree()->GetRootNode();
    ASSERT_EQ(root->count, 3);
    // Added in the order x = 4, 0, 8, the bodies now lie in the order 0, 4, 8. The list is
    // circular, so the one before the first is the last, at x = 8.
    EXPECT_EQ(root->objects, bodies[1]);
    EXPECT_EQ(root->objects->GetTreeNext(), bodies[0]);
    EXPECT_EQ(root->objects->GetTreePrev(), bodies[2]);
    EXPECT_EQ(root->CountChildren(), 0);
}

TEST(eBroadphaseSceneTest, MakeDeterministicOrdersBothRingsAndDropsEveryImpulse)
{
    PhysicsScene scene;
    scene.AddGround();
    // Out of order on purpose, so that the rings need sorting.
    for (const float x : {3.0f, -3.0f, 0.0f}) {
        scene.AddColumn(2, x);
    }
    scene.AddBox(mVec3(0.5f), mOCS(mVec3(-6.0f, 0.0f, 0.5f), mBasis::Identity()), 1.0f, 0, true);
    scene.Frames(3);
    eBroadphase& broadphase = *scene.Physics().GetBroadphase();
    int withImpulses = 0;
    for (eCollisionPair* head : {broadphase.GetFirstPair(), broadphase.GetFirstSleepingPair()}) {
        for (eCollisionPair* pair : Ring(head)) {
            withImpulses += pair->GetNumImpulses() > 0 ? 1 : 0;
            // Values that are surely not zero, and a cached axis flag, so that the checks below
            // see a real reset and not a pair that was never touched.
            pair->GetFrictionAccumulators()[0] = 1.0f;
            *pair->GetRollingAccumulator() = 1.0f;
            pair->SetFlagsOnOff(eCollisionPair::kAxisCached, 0);
        }
    }
    ASSERT_GT(withImpulses, 0);
    // Some impulses are in use now; the count of 1000 free ones further down then shows that all
    // of them went back to the store.
    ASSERT_LT(eContactImpulseStore::GetNumFree(), 1000);

    broadphase.MakeDeterministic();
    // The order expected in each ring: position of body A, then of body B, then the primitive,
    // with earlier parts deciding first. A pair without a body B counts as lying at the origin.
    const auto keyOf = [](const eCollisionPair* pair) {
        const mVec3& a = pair->GetBodyA()->GetLocalToWorld().origin;
        const mVec3 b = pair->GetBodyB() != nullptr ? pair->GetBodyB()->GetLocalToWorld().origin : mVec3(0.0f);
        return std::make_tuple(a.x, a.y, a.z, b.x, b.y, b.z, pair->GetPrimitive());
    };
    size_t total = 0;
    for (eCollisionPair* head : {broadphase.GetFirstPair(), broadphase.GetFirstSleepingPair()}) {
        const std::vector<eCollisionPair*> ring = Ring(head);
        total += ring.size();
        for (size_t i = 0; i < ring.size(); ++i) {
            if (i > 0) {
                // Equal keys are allowed, so this is less or equal.
                EXPECT_LE(keyOf(ring[i - 1]), keyOf(ring[i])) << i;
            }
            EXPECT_EQ(ring[i]->GetNumImpulses(), 0);
            EXPECT_EQ(ring[i]->GetFrictionAccumulators()[0], 0.0f);
            EXPECT_EQ(*ring[i]->GetRollingAccumulator(), 0.0f);
            EXPECT_EQ(ring[i]->GetFlags() & eCollisionPair::kAxisCached, 0u);
        }
    }
    // Sorting must not lose or repeat a pair on its way through the rings.
    EXPECT_EQ(int(total), broadphase.GetPairSet().GetSize());
    EXPECT_EQ(eContactImpulseStore::GetNumFree(), 1000);
    ExpectConsistent(broadphase);
}

TEST(eBroadphaseStoreTest, ABodyThatLeavesMorePairsThanABatchLosesThemAll)
{
    const tBallShape small(0.5f);
    const tBallShape big(100.0f);
    tSurface surface;
    surface.SetGUID(cGUID(0xB40AE, 2));
    ASSERT_TRUE(cManager::Add(&surface));
    eBroadphase broadphase(500, 3000);
    // One big ball and 2 * kGatherBatch + 9 small ones, so dropping its pairs takes two full
    // batches and a part of a third.
    std::deque<eRigidBodyState> bodies(2 * eBroadphase::kGatherBatch + 10);
    for (size_t i = 0; i < bodies.size(); ++i) {
        eRigidBodyState& body = bodies[i];
        body.SetShape(i == 0 ? &big : &small);
        body.SetSurface(cHandleT<eSurface>(&surface));
        body.SetCollisionMask(1);
        body.SetSubObjectMask(~0u);
        // Only the big ball is simulated. Neighbouring small balls touch, but get no pair with
        // each other, which keeps the count at one pair a small ball.
        body.SetFlagsOnOff((i == 0 ? kSimulated : 0u) | eRigidBodyState::kInWorld, 0);
        body.SetLocalToWorld(mOCS(mVec3(float(i % 50), float(i / 50), 0.0f), mBasis::Identity()), false);
    }
    // Counts down to 0 inclusive: the test reads i before the decrement, so the unsigned index
    // does not wrap inside the loop.
    for (size_t i = bodies.size(); i-- > 0;) {
        broadphase.AddRigidBody(&bodies[i]); // the big body last: it finds them all
    }
    ASSERT_EQ(broadphase.GetPairSet().GetSize(), int(bodies.size()) - 1);

    // Now the big ball spans about x = 900 to 1100, while the small ones end at 49.5, so none of
    // its pairs may stay.
    bodies[0].SetLocalToWorld(mOCS(mVec3(1000.0f, 0.0f, 0.0f), mBasis::Identity()), false);
    // The broadphase searches with the body's stored box, so that is brought up to date first.
    bodies[0].UpdateAABB();
    broadphase.UpdateRigidBody(&bodies[0]);
    EXPECT_EQ(broadphase.GetPairSet().GetSize(), 0);
    EXPECT_EQ(bodies[0].GetFirstPair(), nullptr);
    // The other side of a pair has to be unlinked too, not just the ring of the body that moved.
    EXPECT_EQ(bodies[1].GetFirstPair(), nullptr);
    for (eRigidBodyState& body : bodies) {
        broadphase.RemoveRigidBody(&body);
    }
    cManager::Remove(&surface);
}

// More bodies than the list of bodies to update was once long.
TEST_F(eBroadphaseWorldTest, InvalidateAllPairsUpdatesEveryBody)
{
    const int kBodies = 16384 + 300;
    for (int i = 0; i < kBodies; ++i) {
        // A grid of 30 by 30 by layer, 3 apart, so balls of radius 0.5 never meet. Number 931, for
        // example, lies at (3, 3, 3).
        eRigidBodyState& body = Ball(0.5f, mVec3(float(i % 30) * 3.0f, float(i / 30 % 30) * 3.0f, float(i / 900) * 3.0f),
            kAsleep);
        Add(body);
    }
    Broadphase().InvalidateAllPairs();
    int emptied = 0;
    for (const eRigidBodyState& body : m_bodies) {
        // An empty box would belong to a body that the update passed over.
        emptied += BoxOf(body).IsEmpty() ? 1 : 0;
    }
    EXPECT_EQ(emptied, 0);
}

namespace {

// A region's static geometry in a world: a static model whose collision mesh is a flat
// 8 m grid at z = 0 around the origin, and flat terrain 8 m high around (100, 0, 0); every
// surface the given one.
class tRegion {
public:
    static constexpr float kGround = 8.0f;

    tRegion(eWorld* world, eSurface* surface) : m_model(0xB40B0, 8, surface)
    {
        m_model.Place(world, mVec3(0.0f));

        m_terrain.WriteHeightFile("flat", 33, [](int, int) { return kGround / eHeightmapTemplate::kMaxSampleHeight; });
        m_terrain.BuildTemplate("flat", 17);
        eHeightmapTemplate* const terrain = m_terrain.heightmapTemplate;
        // Surfaces and collision heights go into the template first; the heightmap is built and
        // placed after that.
        for (int i = 0; i < terrain->GetNumTiles(); ++i) {
            terrain->GetTile(i).surface = cHandleT<eSurface>(surface);
        }
        const int side = terrain->GetTilesPerSide();
        terrain->GetCollisionShape()->GetHeights().SetSize(side * side * eHeightmapShape::kTileVertCount, kGround);
        m_terrain.BuildHeightmap();
        PlaceCollidable(m_terrain.heightmap, world, mVec3(100.0f, 0.0f, 0.0f));
    }
    tRegion(const tRegion&) = delete;
    tRegion& operator=(const tRegion&) = delete;

    // Takes the geometry out of the world but leaves it alive, so that leaving and destruction can
    // be tested apart.
    void Unload()
    {
        for (eGeom* geom : Geoms()) {
            geom->SetGeomFlagsOnOff(0, eGeom::kGeomPlaced | eGeom::kGeomCollidable);
            geom->RemoveFromWorld();
        }
    }
    // The pointers belong to the region's members and are dead once the region is destroyed.
    std::vector<eGeom*> Geoms() const { return {m_model.Model(), m_terrain.heightmap}; }

private:
    FlatStaticModel m_model;
    TerrainScene m_terrain {0xB40B1};
};

// Pairs of both rings with the geometry, and how many of them sleep.
std::pair<int, int> StaticPairsWith(const eBroadphase& broadphase, const eGeom* geom)
{
    std::pair<int, int> counts {0, 0};
    for (eCollisionPair* head : {broadphase.GetFirstPair(), broadphase.GetFirstSleepingPair()}) {
        for (const eCollisionPair* pair : Ring(head)) {
            if (pair->GetStaticGeom() == geom) {
                ++counts.first;
                // Sleep is judged by the ring the pair is in, not by its flags.
                counts.second += head == broadphase.GetFirstSleepingPair() ? 1 : 0;
            }
        }
    }
    return counts;
}

} // namespace

// A region goes either by leaving the world first or by being destroyed while still in it.
TEST_F(eBroadphaseWorldTest, ARegionThatGoesTakesThePairsOfItsStaticGeometryAwakeOrAsleep)
{
    for (const bool unloadFirst : {true, false}) {
        SCOPED_TRACE(unloadFirst ? "unloaded, then destroyed" : "destroyed in the world");
        auto region = std::make_unique<tRegion>(&m_world, &m_surface);
        std::vector<eRigidBodyState*> bodies;
        // One ball awake and one asleep on each geometry. Each centre is 0.3 above its ground, at
        // 0 or at 8, with a radius of 0.5, so each reaches 0.2 below it.
        for (const auto& [position, asleep] : {std::pair(mVec3(0.0f, 0.0f, 0.3f), false), std::pair(mVec3(2.0f, 2.0f, 0.3f), true),
                 std::pair(mVec3(100.0f, 0.0f, 8.3f), false), std::pair(mVec3(110.0f, 5.0f, 8.3f), true)}) {
            bodies.push_back(&Ball(0.5f, position, kSimulated | (asleep ? kAsleep : 0u)));
            Add(*bodies.back());
        }
        for (const eGeom* geom : region->Geoms()) {
            const std::pair<int, int> counts = StaticPairsWith(Broadphase(), geom);
            // The total being larger than the sleeping part means that at least one pair is awake.
            EXPECT_GT(counts.first, counts.second) << "some awake";
            EXPECT_GT(counts.second, 0) << "some asleep";
        }
        const std::vector<eGeom*> geoms = region->Geoms();
        if (unloadFirst) {
            region->Unload();
            for (const eGeom* geom : geoms) {
                // Leaving the world is enough to drop the pairs; the geometry still exists here,
                // so its pointer can be compared.
                EXPECT_EQ(StaticPairsWith(Broadphase(), geom).first, 0);
            }
        }
        region.reset();
        // The balls lie too far apart to meet each other, so with the region gone no pair of any
        // kind is left.
        EXPECT_EQ(Broadphase().GetPairSet().GetSize(), 0);
        ExpectConsistent(Broadphase());
        for (eRigidBodyState* body : bodies) { // wake and search again: nothing left to meet
            body->SetFlagsOnOff(0, kAsleep);
            body->UpdatePairs();
            Broadphase().UpdateRigidBody(body);
            EXPECT_EQ(body->GetFirstPair(), nullptr);
            // The second pass puts new balls in the same places, where these would otherwise still
            // be filed.
            Broadphase().RemoveRigidBody(body);
        }
    }
}
