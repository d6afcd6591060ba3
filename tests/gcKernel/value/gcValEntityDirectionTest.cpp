// Entity Direction: the heading and pitch of a node's forward axis and of the line to each
// kind of target, the offsets above and round the target, the lob out of reach, the roll
// and the gravity without a controller, targets that do not resolve, the listing, and the
// blocks of each version it reads.

#include "EntityValueTestSupport.h"
#include "ScriptDataTestSupport.h"
#include "action/ScriptClassOfVersion.h"

#include "gcKernel/value/gcValEntityDirection.h"
#include "gcKernel/value/gcValNumber.h"

#include "eRuntime/nav/ePoint.h"
#include "cFoundation/object/cManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Direction = gcValEntityDirection;

// Heading 0 looks along +y and grows to the left, so heading 90 looks along -x; pitch is positive
// upward. The roll is left at 0, and tests that need one set the basis themselves.
mOCS Posed(const mVec3& position, float heading = 0.0f, float pitch = 0.0f)
{
    mOCS frame = mOCS::Identity();
    frame.basis.SetHPR(heading, pitch, 0.0f);
    frame.origin = position;
    return frame;
}

// Two entities in a world, the Truck as source and the Hydrant as target, are referred to by
// handle from one shared m_value while an event runs. Place poses them, Aim selects the angle and
// the target type and evaluates. Other settings, such as relative, offsets and gravity, carry over
// between Aim calls, so the order of steps within a test counts.
class gcValEntityDirectionTest : public testing::Test {
protected:
    gcValEntityDirectionTest()
    {
        m_value.GetFromEntity().SetHelper(gcDesiredEntityHelper(cHandle(m_source)));
        m_value.GetToEntity().SetHelper(gcDesiredEntityHelper(cHandle(m_target)));
    }

    float Aim(Direction::gcDirection direction, Direction::gcTargetType target)
    {
        m_value.SetDirection(direction);
        m_value.SetTargetType(target);
        return m_value.Evaluate();
    }
    // The source takes a whole frame, since its facing matters, while the target takes a position
    // and no rotation.
    void Place(const mOCS& source, const mVec3& target)
    {
        m_source->GetModel().SetLocalToWorld(source);
        m_target->GetModel().SetLocalToWorld(Posed(target));
    }

    TemporaryDataFolder m_folder;
    // Declared before m_value, so the number operands allocated from it are destroyed before the
    // pool is.
    cDynamicMemPool m_pool {"gcValEntityDirectionTest", 1u << 20, 0};
    tEntitiesInWorld m_entities;
    gcEntity* const m_source = m_entities.Add("Truck", "Truck01");
    gcEntity* const m_target = m_entities.Add("Hydrant", "Hydrant01");
    Direction m_value {nullptr};
    // Runs an event with a null initiator, so a rule naming the initiator finds no entity.
    const tInitiatorFrame m_frame {nullptr}; // a script runs
};

TEST_F(gcValEntityDirectionTest, TheHeadingAndPitchOfTheLineToTheTarget)
{
    // The source stands at the origin, so the target's position is the line itself: (2, 2, 0) lies
    // 45 degrees to the right and reads -45. Relative takes off the source's heading: the target
    // behind at 180 reads 180 - 90 = 90 from a source facing 90. Direction 9 is not listed and
    // reads 0.
    const struct {
        float heading; // of the source, at the origin
        mVec3 target;
        bool relative;
        Direction::gcDirection direction;
        float expected;
    } cases[] = {
        {0.0f, {0.0f, -1.0f, 0.0f}, false, Direction::kHeading, 180.0f}, // never -180
        {0.0f, {-1.0f, 0.0f, 0.0f}, false, Direction::kHeading, 90.0f},
        {0.0f, {2.0f, 2.0f, 0.0f}, false, Direction::kHeading, -45.0f},
        {0.0f, {0.0f, 3.0f, 3.0f}, false, Direction::kPitch, 45.0f},
        {0.0f, {0.0f, 0.0f, -2.0f}, false, Direction::kPitch, -90.0f},
        {90.0f, {-1.0f, 0.0f, 0.0f}, true, Direction::kHeading, 0.0f}, // straight ahead
        {90.0f, {0.0f, -1.0f, 0.0f}, true, Direction::kHeading, 90.0f}, // to its left
        {0.0f, {0.0f, 1.0f, 0.0f}, false, static_cast<Direction::gcDirection>(9), 0.0f},
    };
    for (const auto& c : cases) {
        Place(Posed(mVec3(0.0f, 0.0f, 0.0f), c.heading), c.target);
        m_value.SetRelative(c.relative);
        EXPECT_NEAR(Aim(c.direction, Direction::kEntity), c.expected, 1e-3f)
            << c.target.x << "," << c.target.y << "," << c.target.z << " relative " << c.relative;
    }
}

TEST_F(gcValEntityDirectionTest, WithoutATargetTheNodesForwardAxisAndItsRoll)
{
    // The source is away from the origin so that a line drawn to or from its position by mistake
    // would not give the expected 30.
    Place(Posed(mVec3(5.0f, 5.0f, 0.0f), 30.0f), mVec3(0.0f, 0.0f, 0.0f));
    m_value.SetFromNode(cName("NoSuchNode")); // the entity's own frame
    // An index given along with a node that does not exist must not disturb the fallback to the
    // entity's frame.
    m_value.GetFromNodeIndex() = gcValNumber::Make(&m_pool, 3.9f);
    EXPECT_NEAR(Aim(Direction::kHeading, Direction::kNoTarget), 30.0f, 1e-3f);
    m_value.SetRelative(true);
    // Relative to itself the forward axis has no angle: 30 - 30 = 0.
    EXPECT_NEAR(Aim(Direction::kHeading, Direction::kNoTarget), 0.0f, 1e-3f);

    mOCS rolled = Posed(mVec3(0.0f, 0.0f, 0.0f));
    rolled.basis.SetHPR(0.0f, 0.0f, 30.0f);
    m_source->GetModel().SetLocalToWorld(rolled);
    // Relative is still on from above and a target is selected, yet the roll reads its full 30:
    // neither setting affects it.
    EXPECT_NEAR(Aim(Direction::kRoll, Direction::kEntity), 30.0f, 1e-3f);
    // Pitched straight up: atan2 of the up axis's x over the right axis's x.
    mOCS up = Posed(mVec3(0.0f, 0.0f, 0.0f));
    // Right is +y, forward +z and up +x. With no horizontal part in the forward axis the usual
    // roll has no reference, so the fallback gives atan2(1, 0) = 90.
    up.basis[0] = mVec3(0.0f, 1.0f, 0.0f);
    up.basis[1] = mVec3(0.0f, 0.0f, 1.0f);
    up.basis[2] = mVec3(1.0f, 0.0f, 0.0f);
    m_source->GetModel().SetLocalToWorld(up);
    EXPECT_NEAR(Aim(Direction::kRoll, Direction::kNoTarget), 90.0f, 1e-3f);
}

TEST_F(gcValEntityDirectionTest, TheOffsetsMoveTheAimPointAboveOrRoundTheTarget)
{
    Place(Posed(mVec3(0.0f, 0.0f, 0.0f)), mVec3(0.0f, 4.0f, 0.0f));
    m_value.SetOffsetType(Direction::kWorldZ);
    // The target is 4 ahead and the aim point 4 above it, so the pitch is atan(4 / 4) = 45.
    m_value.GetZOffsetOrRadius() = gcValNumber::Make(&m_pool, 4.0f);
    EXPECT_NEAR(Aim(Direction::kPitch, Direction::kEntity), 45.0f, 1e-3f);

    m_value.SetOffsetType(Direction::kClockAndRadius);
    // The offset lies on a circle round the target, square to the line of sight. Angle 0 is up and
    // 90 is left, so radius 4 at 90 aims at (-4, 4, 0), heading 45. A radius of zero or less
    // leaves the aim point on the target.
    const struct {
        float radius;
        float angle;
        Direction::gcDirection direction;
        float expected;
    } cases[] = {
        {4.0f, 0.0f, Direction::kPitch, 45.0f},     // above
        {4.0f, 180.0f, Direction::kPitch, -45.0f},  // below
        {4.0f, 90.0f, Direction::kHeading, 45.0f},  // to its left as the source sees it
        {0.0f, 0.0f, Direction::kPitch, 0.0f},      // no radius: no offset
        {-1.0f, 0.0f, Direction::kPitch, 0.0f},
    };
    for (const auto& c : cases) {
        m_value.GetZOffsetOrRadius() = gcValNumber::Make(&m_pool, c.radius);
        m_value.GetClockAngle() = gcValNumber::Make(&m_pool, c.angle);
        EXPECT_NEAR(Aim(c.direction, Direction::kEntity), c.expected, 1e-3f) << c.radius << " at " << c.angle;
    }
    // A vertical line of sight has no right or up: nothing moves.
    Place(Posed(mVec3(0.0f, 0.0f, 0.0f)), mVec3(0.0f, 0.0f, 4.0f));
    // The loop left a radius of -1, which would skip the offset anyway; a positive one makes the
    // vertical line the reason nothing moves.
    m_value.GetZOffsetOrRadius() = gcValNumber::Make(&m_pool, 4.0f);
    EXPECT_NEAR(Aim(Direction::kPitch, Direction::kEntity), 90.0f, 1e-3f);
    // The clock needs its entity whatever the target type.
    m_value.GetToEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kInitiator));
    EXPECT_EQ(Aim(Direction::kPitch, Direction::kNoTarget), 0.0f);
}

TEST_F(gcValEntityDirectionTest, ALobOutOfReachAndTheGravityWithoutAController)
{
    Place(Posed(mVec3(0.0f, 0.0f, 0.0f)), mVec3(0.0f, 10.0f, 0.0f));
    // A gravity scale above zero asks for a lob. Without a speed the shot cannot reach the target
    // 10 away, so the result is the kOutOfReach marker and not an angle; callers must compare with
    // it before using the number.
    m_value.GetShotGravityScale() = gcValNumber::Make(&m_pool, 1.0f); // and no speed
    EXPECT_EQ(Aim(Direction::kHeading, Direction::kEntity), Direction::kOutOfReach);
    EXPECT_EQ(Aim(Direction::kGravityPitch, Direction::kEntity), Direction::kOutOfReach) << "whatever the direction";
    m_value.GetShotGravityScale() = gcValNumber::Make(&m_pool, 0.0f);
    EXPECT_NEAR(Aim(Direction::kHeading, Direction::kEntity), 0.0f, 1e-3f) << "no gravity: no lob";

    // Without a physics controller gravity is taken as straight down, which gives pitch -90 and
    // heading 0. The check is skipped if the model has a controller.
    if (m_source->GetModel().GetCurrentPhysicsController() == nullptr) {
        EXPECT_EQ(Aim(Direction::kGravityPitch, Direction::kNoTarget), -90.0f);
        EXPECT_EQ(Aim(Direction::kGravityHeading, Direction::kNoTarget), 0.0f);
    }
}

TEST_F(gcValEntityDirectionTest, TargetsThatDoNotResolveReadZero)
{
    // The target entity is put where it reads 90, and the next line proves it, so a target type
    // that wrongly fell back to the entity would show up as 90 instead of 0.
    Place(Posed(mVec3(0.0f, 0.0f, 0.0f)), mVec3(-1.0f, 0.0f, 0.0f));
    ASSERT_NEAR(Aim(Direction::kHeading, Direction::kEntity), 90.0f, 1e-3f);
    for (const Direction::gcTargetType target : {Direction::kPoint, Direction::kEventLocation, Direction::kCamera}) {
        EXPECT_EQ(Aim(Direction::kHeading, target), 0.0f) << target;
    }
    EXPECT_EQ(Aim(Direction::kHeading, static_cast<Direction::gcTargetType>(12)), 0.0f) << "past the table";

    gcEventParams params(m_source, nullptr, nullptr);
    gcEventStackData data;
    // Becomes the running event in place of the fixture's, and stays so until the test ends.
    const gcEvent::gcStack frame(nullptr, params, data);
    EXPECT_EQ(Aim(Direction::kHeading, Direction::kEventLocation), 0.0f) << "an event without a location";
    mOCS location = Posed(mVec3(1.0f, 0.0f, 0.0f));
    // Set after the frame was built and still found, because the frame refers to params and does
    // not copy it. The local location must therefore outlive the evaluation.
    params.location = &location;
    EXPECT_NEAR(Aim(Direction::kHeading, Direction::kEventLocation), -90.0f, 1e-3f);
    ePoint* const point = ePoint::New(&m_pool, nullptr);
    point->SetGUID(cGUID(0x5D15u, 1));
    // The handle finds the point through the manager, so it needs its GUID and registration before
    // the value is evaluated.
    ASSERT_TRUE(cManager::Add(point));
    point->SetFrame(Posed(mVec3(0.0f, -2.0f, 0.0f)));
    m_value.GetToPoint().SetHelper(gcDesiredPointHelper(cHandleT<ePoint>(point)));
    EXPECT_NEAR(Aim(Direction::kHeading, Direction::kPoint), 180.0f, 1e-3f);
    // The test owns the point. The value still holds its handle, but the last check below uses
    // kNoTarget.
    delete point;

    m_value.GetFromEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant2));
    EXPECT_EQ(Aim(Direction::kRoll, Direction::kNoTarget), 0.0f) << "no source";
}

TEST_F(gcValEntityDirectionTest, TheTextNamesTheSourceTheAngleAndTheTarget)
{
    m_value.GetFromEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kInitiator));
    m_value.GetToEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant1));
    // No target type is chosen yet, so the text ends at the angle and the target entity, though
    // set, is not named.
    EXPECT_EQ(ValueText(m_value), "<Initiator>.Heading");
    m_value.SetFromNode(cName("Head"));
    m_value.SetToNode(cName("Chest"));
    m_value.GetToNodeIndex() = gcValNumber::Make(&m_pool, 2.0f);
    m_value.SetRelative(true);
    m_value.SetTargetType(Direction::kEntity);
    // The node index is printed as a float straight after the node name, hence Chest2.000, and the
    // relative setting becomes a prefix of the angle.
    EXPECT_EQ(ValueText(m_value), "<Initiator>.Head.RelativeHeadingTo( <Participant1>.Chest2.000 )");
    m_value.SetRelative(false);
    const struct {
        int direction;
        int target;
        const char* text;
    } cases[] = {
        {Direction::kPitch, Direction::kEventLocation, "<Initiator>.Head.PitchTo( EventLocation )"},
        {Direction::kRoll, 8, "<Initiator>.Head.RollTo(  )"},
        {7, Direction::kNoTarget, "<Initiator>.Head.???"},
    };
    for (const auto& c : cases) {
        m_value.SetDirection(static_cast<Direction::gcDirection>(c.direction));
        m_value.SetTargetType(static_cast<Direction::gcTargetType>(c.target));
        EXPECT_EQ(ValueText(m_value), c.text);
    }
    m_value.SetTargetType(Direction::kCamera);
    m_value.SetDirection(Direction::kHeading);
    const std::string camera = ValueText(m_value);
    // rfind from position 0 matches at the start alone, so this checks the prefix. The camera's
    // own text in the middle is left open, and the next line checks the closing.
    EXPECT_EQ(camera.rfind("<Initiator>.Head.HeadingTo( Camera[ ", 0), 0u) << camera;
    EXPECT_EQ(camera.substr(camera.size() - 4), " ] )") << camera;
}

TEST_F(gcValEntityDirectionTest, OlderBlocksLeaveTheCameraAndTheSourceIndexAtTheirDefaults)
{
    // Versions 9 to 11 load, and the ones on either side are refused. The camera arrives with
    // version 10 and the source node index with 11.
    const struct {
        unsigned int version;
        bool read;
        bool hasCamera;
        bool hasIndex;
    } cases[] = {
        {8, false, false, false},
        {9, true, false, false},
        {10, true, true, false},
        {11, true, true, true},
        {12, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        const std::unique_ptr<tScriptClassOfVersion<Direction>> written(
            new (&m_pool, __FILE__, __LINE__) tScriptClassOfVersion<Direction>(nullptr, c.version));
        written->SetDirection(Direction::kPitch);
        written->SetTargetType(Direction::kCamera);
        // Must differ from a new value's camera, or the comparison below would find them equal for
        // version 9, where the camera is not stored.
        written->GetToCamera().SetCameraType(gcDesiredCamera::kViewport2);
        written->GetFromNodeIndex() = gcValNumber::Make(&m_pool, 4.0f);
        const std::unique_ptr<Direction> read(Direction::New(&m_pool, nullptr));
        const LogCapture log;
        ASSERT_EQ(StoreAndRead(m_folder.Path("direction.dat"), *written, *read), c.read);
        // After a refused block the contents of the value are of no interest, so the field checks
        // are skipped.
        if (!c.read) {
            continue;
        }
        EXPECT_EQ(read->GetFromNodeIndex().Get() != nullptr, c.hasIndex);
        // Compares the rules by their text: equal when the block stored the camera, and different
        // when the default was kept.
        EXPECT_EQ(RuleText(read->GetToCamera()) == RuleText(written->GetToCamera()), c.hasCamera);
    }
}

} // namespace
