// Entity Velocity: each Direction of a moving and of a resting entity, the entity's own
// axes, a Direction past the table and an entity that does not resolve, and the listing.

#include "EntityValueTestSupport.h"

#include "gcKernel/value/gcValEntityVelocity.h"


#include <gtest/gtest.h>

namespace {

using Velocity = gcValEntityVelocity;

// Feeds velocities to one truck and checks the single number the value makes of them. The fixture
// ties the value to the truck by handle and holds a script frame open for the whole test, so each
// evaluation runs as if inside a script. Read writes the velocity, then the direction, and
// evaluates; both stay set afterwards, and the listing test builds on that.
class gcValEntityVelocityTest : public testing::Test {
protected:
    gcValEntityVelocityTest()
    {
        m_value.GetEntity().SetHelper(gcDesiredEntityHelper(cHandle(m_entity)));
    }
    float Read(const mVec3& velocity, int direction)
    {
        m_entity->SetVelocity(velocity);
        // The cast lets a test pass numbers outside the enumeration, such as 10 or -1.
        m_value.SetDirection(static_cast<Velocity::gcDirection>(direction));
        return m_value.Evaluate();
    }

    tEntitiesInWorld m_entities;
    // Needs m_entities declared above it, as members are initialised in declaration order.
    gcEntity* const m_entity = m_entities.Add("Truck", "Truck01");
    Velocity m_value {nullptr};
    const tInitiatorFrame m_frame {nullptr}; // a script runs
};

TEST_F(gcValEntityVelocityTest, EachDirectionReadsItsPartOfTheMotion)
{
    ASSERT_NE(m_entity->GetCommonControllerState(), nullptr);
    // Worked numbers: (3, 4, 12) has length sqrt(9 + 16 + 144) = 13, and sqrt(9 + 16) = 5 without
    // z. Heading is 0 along +y and grows counterclockwise, so +x gives -90.
    const struct {
        mVec3 velocity;
        int direction;
        float expected;
    } cases[] = {
        {mVec3(3.0f, 4.0f, 12.0f), Velocity::kWorldX, 3.0f},
        {mVec3(3.0f, 4.0f, 12.0f), Velocity::kWorldY, 4.0f},
        {mVec3(3.0f, 4.0f, 12.0f), Velocity::kWorldZ, 12.0f},
        {mVec3(3.0f, 4.0f, 12.0f), Velocity::kMagnitude, 13.0f},
        {mVec3(3.0f, 4.0f, 12.0f), Velocity::kMagnitudeXY, 5.0f}, // the climb left out
        {mVec3(1.0f, 0.0f, 0.0f), Velocity::kWorldHeading, -90.0f},
        {mVec3(0.0f, -1.0f, 0.0f), Velocity::kWorldHeading, 180.0f}, // never -180
        {mVec3(0.0f, 0.0f, 5.0f), Velocity::kWorldHeading, 0.0f},
        {mVec3(0.0f, 0.0f, 5.0f), Velocity::kWorldPitch, 90.0f},   // scaled to unit length first
        {mVec3(0.0f, 3.0f, -3.0f), Velocity::kWorldPitch, -45.0f},
        {mVec3(3.0f, 4.0f, 12.0f), 10, 0.0f},                       // past the table
        {mVec3(3.0f, 4.0f, 12.0f), -1, 0.0f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Read(c.velocity, c.direction), c.expected, 1e-4f) << c.direction;
    }
    // A zero vector has no direction to scale to unit length, so the angles too must come out as
    // exactly 0, not NaN.
    for (int direction = 0; direction < Velocity::kNumDirections; ++direction) {
        EXPECT_EQ(Read(mVec3(0.0f, 0.0f, 0.0f), direction), 0.0f) << "at rest, direction " << direction;
    }
}

TEST_F(gcValEntityVelocityTest, TheOwnAxesFollowTheEntitysFrame)
{
    mOCS frame = mOCS::Identity();
    frame.basis.SetHPR(90.0f, 0.0f, 0.0f); // facing -x: its right is +y
    m_entity->GetModel().SetLocalToWorld(frame);
    // With these axes -2 along x is 2 forward, 1 along y is 1 to the right, and z stays up.
    const mVec3 westAndUp(-2.0f, 1.0f, 3.0f);
    EXPECT_NEAR(Read(westAndUp, Velocity::kForward), 2.0f, 1e-5f);
    EXPECT_NEAR(Read(westAndUp, Velocity::kRight), 1.0f, 1e-5f);
    EXPECT_NEAR(Read(westAndUp, Velocity::kUp), 3.0f, 1e-5f);
}

TEST_F(gcValEntityVelocityTest, WithoutItsEntityItReadsZeroAndListsItsReference)
{
    m_value.SetDirection(Velocity::kWorldX);
    EXPECT_EQ(ValueText(m_value), "Truck01.WorldX");
    m_value.GetEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kInitiator));
    EXPECT_EQ(Read(mVec3(3.0f, 4.0f, 12.0f), Velocity::kMagnitude), 0.0f) << "no initiator";
    // Magnitude is the direction the Read above left behind.
    EXPECT_EQ(ValueText(m_value), "<Initiator>.Magnitude");
    m_value.SetDirection(static_cast<Velocity::gcDirection>(42));
    EXPECT_EQ(ValueText(m_value), "<Initiator>.???");
}

} // namespace
