/*
 * Pins down how a rigid body's state starts out, copies, switches flags and keeps its bounding
 * box. A sleeping body gets the exact box of its shape; an awake one gets that box with a margin,
 * stretched along its velocity, so that small moves need no new box. The fixture supplies a ball
 * whose geometry is in a world, and the last test goes through the stages Update depends on: no
 * geometry, geometry outside a world, a world without a broadphase, then a broadphase.
 */
#include "eRuntime/physics/eRigidBodyState.h"

#include "eRuntime/collision/eSurface.h"
#include "eRuntime/collision/shape/eHeightmapShape.h"
#include "eRuntime/physics/eBroadphase.h"
#include "eRuntime/world/eWorld.h"

#include "support/PhysicsTestShapes.h"
#include "support/QueuedGeom.h"

#include "cFoundation/object/cManager.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace {

constexpr unsigned int kAsleepFlag = eRigidBodyState::kAsleep;
constexpr unsigned int kExact = eRigidBodyState::kExactBox;

mBox BoxFrom(const mVec3& min, const mVec3& max) { return mBox(min, max); }

// The const reference matters: through it GetAABB reports the box as it is stored, even an empty
// one, whereas the call on a non-const body recomputes an empty box. Without const, a check that
// Update left the box empty would fill it itself.
mBox StoredBox(const eRigidBodyState& body)
{
    mBox box;
    body.GetAABB(&box);
    return box;
}

// Geometry that only has a place in a world.
class tPlacedGeom : public QueuedGeom {
public:
    void Draw(const eDrawInfo& /*drawInfo*/) const override {}
};

class tBodySurface : public eSurface {
public:
    tBodySurface() : eSurface(nullptr) {}
};

// A body of a ball of radius 1 at (1, 2, 3), owned by geometry that is in a world.
class eRigidBodyStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_geom.AddToWorld(&m_world);
        m_body.SetGeom(&m_geom);
        m_body.SetShape(&m_ball);
        // The update test counts on the box still being empty after this placement.
        m_body.SetLocalToWorld(mOCS(mVec3(1.0f, 2.0f, 3.0f), mBasis::Identity()), false);
    }
    void TearDown() override { m_geom.RemoveFromWorld(); }

    // Members are destroyed in reverse order, so the body goes before the ball and geometry it
    // points to, and the world goes last.
    eWorld m_world;
    tPlacedGeom m_geom;
    tBallShape m_ball {1.0f};
    eRigidBodyState m_body;
};

} // namespace

TEST(eRigidBodyStateConstructionTest, StartsAsleepWithNothingBoundAndCopiesEveryField)
{
    static_assert(alignof(eRigidBodyState) == 16);
    const eRigidBodyState body;
    EXPECT_EQ(body.GetLocalToWorld(), mOCS::Identity());
    EXPECT_EQ(body.GetLinearVelocity(), mVec3(0.0f));
    EXPECT_EQ(body.GetAngularVelocity(), mVec3(0.0f));
    EXPECT_EQ(body.GetUnembedVelocity(), mVec3(0.0f));
    // Empty is stored inverted, with min above max on each axis.
    EXPECT_EQ(StoredBox(body), BoxFrom(mVec3(FLT_MAX), mVec3(-FLT_MAX)));
    EXPECT_EQ(body.GetFlags(), 0x0040u);
    EXPECT_EQ(body.GetGeom(), nullptr);
    EXPECT_EQ(body.GetController(), nullptr);
    EXPECT_EQ(body.GetShape(), nullptr);
    EXPECT_EQ(body.GetSurface(), cHandleT<eSurface>());
    EXPECT_EQ(body.GetSubObjectIndex(), 0);
    EXPECT_EQ(body.GetCollisionMask(), 0u);
    EXPECT_EQ(body.GetSubObjectMask(), 0u);
    EXPECT_EQ(body.GetFirstPair(), nullptr);
    EXPECT_FALSE(body.IsInBroadphase());

    tPlacedGeom geom;
    tBallShape ball(2.0f);
    tBodySurface surface;
    surface.SetGUID(cGUID(0x703, 1));
    ASSERT_TRUE(cManager::Add(&surface));
    eRigidBodyState source;
    source.SetLocalToWorld(mOCS(mVec3(4.0f, 5.0f, 6.0f), mBasis::Identity()), false);
    source.SetLinearVelocity(mVec3(1.0f, 0.0f, 0.0f));
    source.SetAngularVelocity(mVec3(0.0f, 1.0f, 0.0f));
    source.SetUnembedVelocity(mVec3(0.0f, 0.0f, 1.0f));
    source.SetGeom(&geom);
    source.SetShape(&ball);
    source.SetSurface(cHandleT<eSurface>(&surface));
    // Guards the surface comparison below, which would also pass if source and copies all held an
    // empty handle.
    ASSERT_NE(source.GetSurface(), cHandleT<eSurface>());
    source.SetSubObjectIndex(3);
    source.SetCollisionMask(0x11);
    source.SetSubObjectMask(0x22);
    source.SetFlagsOnOff(0x0200, 0x0040);
    // Gives the source a box unlike the inverted default, so that a copy which skipped the box
    // would show.
    source.UpdateAABB();
    eRigidBodyState copy(source);
    eRigidBodyState assigned;
    // Assigns to a body that already exists, so this runs the assignment operator and not the copy
    // constructor.
    assigned = source;
    for (const eRigidBodyState* b : {&copy, &assigned}) {
        EXPECT_EQ(b->GetLocalToWorld(), source.GetLocalToWorld());
        EXPECT_EQ(b->GetLinearVelocity(), source.GetLinearVelocity());
        EXPECT_EQ(b->GetAngularVelocity(), source.GetAngularVelocity());
        EXPECT_EQ(b->GetUnembedVelocity(), source.GetUnembedVelocity());
        EXPECT_EQ(StoredBox(*b), StoredBox(source));
        EXPECT_EQ(b->GetGeom(), &geom);
        EXPECT_EQ(b->GetShape(), &ball);
        EXPECT_EQ(b->GetSurface(), source.GetSurface());
        EXPECT_EQ(b->GetSubObjectIndex(), 3);
        EXPECT_EQ(b->GetCollisionMask(), 0x11u);
        EXPECT_EQ(b->GetSubObjectMask(), 0x22u);
        EXPECT_EQ(b->GetFlags(), 0x0200u);
    }
}

TEST(eRigidBodyStateConstructionTest, FlagsAndTheMeshFlagFollowTheShape)
{
    struct Case {
        unsigned int on, off, expected;
    };
    // A new body starts at 0x0040; the off bits are cleared first, then the on bits set. In the
    // third case 0x0040 without 0x0042 is 0, and adding 0x0002 gives 0x0002.
    const Case cases[] = {
        {0x0201, 0, 0x0241},
        {0, 0x0040, 0x0000},
        {0x0002, 0x0042, 0x0002}, // on wins over off
        {0x10000, 0, 0x0040}, // beyond 16 bits
    };
    for (const Case& c : cases) {
        eRigidBodyState body;
        body.SetFlagsOnOff(c.on, c.off);
        EXPECT_EQ(body.GetFlags(), c.expected) << c.on << " " << c.off;
    }

    // Another shape, or none, clears a mesh flag left from an earlier shape.
    tBallShape ball(1.0f);
    for (const eShape* shape : {static_cast<const eShape*>(&ball), static_cast<const eShape*>(nullptr)}) {
        eRigidBodyState body;
        // Sets the mesh flag by hand in place of an earlier mesh shape; SetShape has to clear it
        // and leave the sleep flag alone.
        body.SetFlagsOnOff(eRigidBodyState::kMeshShape, 0);
        body.SetShape(shape);
        EXPECT_EQ(body.GetShape(), shape);
        EXPECT_EQ(body.GetFlags(), 0x0040u);
    }
}

TEST_F(eRigidBodyStateTest, BoxesAreExactAsleepAndFattenedAlongTheVelocityAwake)
{
    struct Case {
        unsigned int flags;
        mVec3 velocity;
        mBox expected;
    };
    const mVec3 lo(-0.1f, 0.9f, 1.9f); // the exact box grown by 0.1
    const mVec3 hi(2.1f, 3.1f, 4.1f);
    // The ball's exact box runs from (0, 1, 2) to (2, 3, 4). At speed 2 along x the upper side
    // moves a further 2 * 0.1 = 0.2, from 2.1 to 2.3. At -30 along z the stretch would be 3 but is
    // held to 0.5, so the lower side goes from 1.9 to 1.4.
    const Case cases[] = {
        {kAsleepFlag, mVec3(5.0f, 0.0f, 0.0f), BoxFrom(mVec3(0.0f, 1.0f, 2.0f), mVec3(2.0f, 3.0f, 4.0f))},
        {0, mVec3(0.0f), BoxFrom(lo, hi)},
        {0, mVec3(2.0f, 0.0f, 0.0f), BoxFrom(lo, mVec3(2.3f, 3.1f, 4.1f))}, // 0.1 s ahead
        {0, mVec3(0.0f, 0.0f, -30.0f), BoxFrom(mVec3(-0.1f, 0.9f, 1.4f), hi)}, // at most 0.5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flags << " " << c.velocity.z);
        // Each case begins with the exact flag opposite to what it expects: unset for the sleeping
        // body, set for the awake ones. The check at the end thus shows that UpdateAABB changes
        // it.
        m_body.SetFlagsOnOff(c.flags | (c.flags == 0 ? kExact : 0), kAsleepFlag);
        m_body.SetLinearVelocity(c.velocity);
        m_body.UpdateAABB();
        const mBox box = StoredBox(m_body);
        EXPECT_TRUE(box.min.ApproxEqual(c.expected.min, 1e-5f));
        EXPECT_TRUE(box.max.ApproxEqual(c.expected.max, 1e-5f));
        EXPECT_EQ(m_body.GetFlags() & kExact, c.flags != 0 ? kExact : 0u);
    }

    // An empty box is recomputed when asked for; a body without a shape keeps its box.
    m_body.InvalidatePairs();
    mBox box;
    m_body.GetAABB(&box);
    EXPECT_FALSE(box.IsEmpty());
    eRigidBodyState bare;
    bare.UpdateAABB();
    EXPECT_TRUE(StoredBox(bare).IsEmpty());

    // A shape without bounds of its own (a heightmap) leaves the stored box to be fattened.
    eHeightmapShape terrain(nullptr);
    m_body.SetShape(&terrain);
    m_body.SetLinearVelocity(mVec3(0.0f));
    // Taken before UpdateAABB overwrites it. With the velocity at zero only the 0.1 margin is
    // added, with no stretch.
    mBox grown = StoredBox(m_body);
    grown.Grow(mVec3(0.1f));
    m_body.UpdateAABB();
    EXPECT_TRUE(StoredBox(m_body).min.ApproxEqual(grown.min, 1e-5f));
    EXPECT_TRUE(StoredBox(m_body).max.ApproxEqual(grown.max, 1e-5f));
}

TEST_F(eRigidBodyStateTest, UpdateMarksBodiesInAWorldAndRefreshesTheBoxOnlyWhenItNoLongerHolds)
{
    // Outside every world nothing happens.
    eRigidBodyState loose;
    loose.SetShape(&m_ball);
    loose.Update();
    EXPECT_EQ(loose.GetFlags(), kAsleepFlag);
    tPlacedGeom away;
    loose.SetGeom(&away);
    loose.Update();
    EXPECT_EQ(loose.GetFlags(), kAsleepFlag);

    // In a world but in no broadphase: marked, the box untouched.
    m_body.Update();
    EXPECT_EQ(m_body.GetFlags(), kAsleepFlag | eRigidBodyState::kInWorld);
    EXPECT_TRUE(StoredBox(m_body).IsEmpty());

    eBroadphase broadphase;
    broadphase.AddRigidBody(&m_body);
    m_body.SetFlagsOnOff(0, kAsleepFlag);
    // Empties the box, so the next Update has to compute one whatever the body's position.
    m_body.InvalidatePairs();
    m_body.Update(); // empty: recomputed
    const mBox fattened = StoredBox(m_body);
    EXPECT_FALSE(fattened.IsEmpty());

    // The fattened box spans -0.1 to 2.1 in x. At 1.05 the ball spans 0.05 to 2.05 and fits; at
    // 1.5 it reaches 2.5, so a new box is made, ending at 2.5 + 0.1 = 2.6.
    m_body.SetPosition(mVec3(1.05f, 2.0f, 3.0f)); // still inside the margin: kept
    EXPECT_EQ(StoredBox(m_body), fattened);
    m_body.SetPosition(mVec3(1.5f, 2.0f, 3.0f)); // outside: recomputed
    EXPECT_FLOAT_EQ(StoredBox(m_body).max.x, 2.6f);

    m_body.SetFlagsOnOff(kAsleepFlag, 0); // at rest: always exact
    // The transform is unchanged and the old box still encloses the ball, yet the refresh must
    // shrink it to the exact side at 2.5.
    m_body.SetLocalToWorld(m_body.GetLocalToWorld(), true);
    EXPECT_FLOAT_EQ(StoredBox(m_body).max.x, 2.5f);
    EXPECT_NE(m_body.GetFlags() & kExact, 0u);
    // The broadphase is local and dies before the fixture's body, so the body has to leave it
    // first.
    broadphase.RemoveRigidBody(&m_body);
}
