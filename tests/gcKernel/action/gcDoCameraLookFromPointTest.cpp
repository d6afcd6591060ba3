// Camera Look From Point: the pose it pushes from its point, from the camera's own pose
// when the point does not resolve, looking at an entity when one resolves, nothing on the
// other channel, and its text.

#include "CameraActionTestSupport.h"

#include "gcKernel/action/gcDoCameraLookFromPoint.h"

#include <gtest/gtest.h>

namespace {

using CameraLookFromPoint = gcDoCameraLookFromPoint;
using EntityHelper = gcDesiredEntityHelper;

class gcDoCameraLookFromPointTest : public CameraActionTest {
protected:
    // The camera standing at (1, 2, 3), heading 30 and pitched 10 degrees up, after a cut.
    void PlaceCamera()
    {
        // A blend length of 0 makes this a cut, so the camera takes up the pose without passing
        // through others on the way.
        Camera().SetLookFromPoint(cTimeValue(0), mVec3(1.0f, 2.0f, 3.0f), gcCameraHPR {30.0f, 10.0f, 0.0f});
        // The update carries the pose from the record to the camera itself, which is where an
        // action without a point takes its pose. It also gives the record an age of 10 ticks,
        // which one of the tests reads.
        Camera().Update(cTimeValue(10));
    }
    // A point at (5, 6, 7), heading -45 and pitched 20 degrees up.
    ePoint* Point()
    {
        mBasis basis;
        basis.SetHPR(-45.0f, 20.0f, 0.0f);
        return MakePoint(mOCS(mVec3(5.0f, 6.0f, 7.0f), basis));
    }
    // Compares with a tolerance because the angles have been turned into a basis and back, which
    // need not return the exact floats.
    static void ExpectHPR(const gcCameraHPR& hpr, float heading, float pitch)
    {
        EXPECT_NEAR(hpr.heading, heading, 1e-3f);
        EXPECT_NEAR(hpr.pitch, pitch, 1e-3f);
        EXPECT_NEAR(hpr.roll, 0.0f, 1e-3f);
    }
};

TEST_F(gcDoCameraLookFromPointTest, WithoutItsPointLooksFromTheCamerasOwnPose)
{
    PlaceCamera();
    // Part way through a blend to another pose: the camera stands where no record does.
    Camera().SetLookFromPoint(cTimeValue(600), mVec3(9.0f, 9.0f, 9.0f), gcCameraHPR {90.0f, 0.0f, 0.0f});
    // 450 of the 600 blend ticks have passed, so the camera is between the two poses.
    Camera().Update(cTimeValue(450));
    // Position and angles are copied before the run, because the pushed mode has to start from the
    // pose held at that moment.
    const mVec3 position = Camera().GetPosition();
    const gcCameraHPR hpr = Camera().GetHPR();
    // These two guards make sure the camera is at neither end of the blend. At an end, a pose
    // copied from a record could not be told from the camera's own.
    ASSERT_NE(position, mVec3(1.0f, 2.0f, 3.0f));
    ASSERT_NE(position, mVec3(9.0f, 9.0f, 9.0f));
    const int modes = Camera().GetModeCount();
    CameraLookFromPoint* const action = Make<CameraLookFromPoint>();
    action->GetBlendLength() = Number(0.5f);
    EXPECT_EQ(Run(*action), 1.0f);
    EXPECT_EQ(Camera().GetModeCount(), modes + 1);
    const gcCameraModeRecord& top = Camera().GetTopMode();
    EXPECT_EQ(top.type, kCameraMode_LookFromPoint);
    EXPECT_EQ(top.pivot, position);
    EXPECT_EQ(top.baseHPR, hpr);
    // Half a second is 300 ticks.
    EXPECT_EQ(top.blendLength, cTimeValue(300));
}

TEST_F(gcDoCameraLookFromPointTest, AgainAtTheSamePoseAndBlendPushesNothing)
{
    PlaceCamera(); // a cut at the camera's pose, 10 ticks old
    CameraLookFromPoint* const action = Make<CameraLookFromPoint>();
    // With no point and an empty blend, the action asks for a cut to the pose already on top. That
    // counts as success, so the result is 1 although the stack stays as it was.
    EXPECT_EQ(Run(*action), 1.0f);
    EXPECT_EQ(Camera().GetModeCount(), 1);
    EXPECT_EQ(Camera().GetTopMode().elapsed, cTimeValue(10)); // not pushed again
}

TEST_F(gcDoCameraLookFromPointTest, LooksFromItsPointAlongThePointsOrientation)
{
    PlaceCamera();
    CameraLookFromPoint* const action = Make<CameraLookFromPoint>();
    action->GetPoint().SetHelper(gcDesiredPointHelper(cHandleT<ePoint>(Point())));
    EXPECT_EQ(Run(*action), 1.0f);
    const gcCameraModeRecord& top = Camera().GetTopMode();
    EXPECT_EQ(top.type, kCameraMode_LookFromPoint);
    EXPECT_EQ(top.pivot, mVec3(5.0f, 6.0f, 7.0f));
    ExpectHPR(top.baseHPR, -45.0f, 20.0f);
}

TEST_F(gcDoCameraLookFromPointTest, LooksAtItsEntityFromItsPointOrFromTheCamera)
{
    // The pivot and the target are found separately: with a point the pivot is (5, 6, 7), without
    // one it is the camera's own (1, 2, 3), and the entity is looked at in both passes.
    for (const bool withPoint : {true, false}) {
        gcViewport::ResetAll();
        PlaceCamera();
        CameraLookFromPoint* const action = Make<CameraLookFromPoint>();
        if (withPoint) {
            action->GetPoint().SetHelper(gcDesiredPointHelper(cHandleT<ePoint>(Point())));
        }
        // Participant 1 is the guide, so the target can't be confused with the hero, who is the
        // initiator.
        action->GetAtEntity().SetHelper(EntityHelper(EntityHelper::kParticipant1));
        EXPECT_EQ(Run(*action), 1.0f);
        const gcCameraModeRecord& top = Camera().GetTopMode();
        EXPECT_EQ(top.type, kCameraMode_LookFromPointAtEntity) << withPoint;
        EXPECT_EQ(top.follow.target.Get(), m_guide) << withPoint;
        EXPECT_EQ(top.pivot, withPoint ? mVec3(5.0f, 6.0f, 7.0f) : mVec3(1.0f, 2.0f, 3.0f)) << withPoint;
    }
}

TEST_F(gcDoCameraLookFromPointTest, AnAtEntityThatFindsNobodyLooksAlongThePoint)
{
    PlaceCamera();
    CameraLookFromPoint* const action = Make<CameraLookFromPoint>();
    action->GetPoint().SetHelper(gcDesiredPointHelper(cHandleT<ePoint>(Point())));
    // An At Entity that names nobody does not stop the action. It falls back to the plain mode and
    // the point's own angles, whereas the follow action returns 0 when its entity is missing.
    action->GetAtEntity().SetHelper(EntityHelper(EntityHelper::kParticipant3));
    EXPECT_EQ(Run(*action), 1.0f);
    EXPECT_EQ(Camera().GetTopMode().type, kCameraMode_LookFromPoint);
    ExpectHPR(Camera().GetTopMode().baseHPR, -45.0f, 20.0f);
}

TEST_F(gcDoCameraLookFromPointTest, DoesNothingOnTheOtherChannel)
{
    PlaceCamera();
    const int modes = Camera().GetModeCount();
    CameraLookFromPoint* const action = Make<CameraLookFromPoint>();
    // The blend makes the unchanged count meaningful. With no point and no blend the action would
    // ask for the cut already on top and push nothing on any channel; 300 ticks differ from that
    // record's 0.
    action->GetBlendLength() = Number(0.5f);
    action->SetCinematicChannel(true);
    EXPECT_EQ(Run(*action), 0.0f);
    EXPECT_EQ(Camera().GetModeCount(), modes);
}

TEST_F(gcDoCameraLookFromPointTest, TextAddsAtEntityOnlyWhenOneIsNamed)
{
    CameraLookFromPoint* const action = Make<CameraLookFromPoint>();
    const std::string camera = CameraText(action->GetCamera());
    // Pins the prefix to literal text once, so the comparisons below don't rest on CameraText
    // alone.
    EXPECT_EQ(camera, "Viewport1.Camera");
    // An unset point shows as none, and since At Entity names nobody by default, neither the
    // longer call name nor a second operand appears.
    EXPECT_EQ(Text(*action), camera + ".LookFromPoint( <none> )");
    action->GetPoint().SetHelper(gcDesiredPointHelper(gcDesiredObjectHelper::kTempObject2));
    action->GetAtEntity().SetHelper(EntityHelper(EntityHelper::kParticipant1));
    EXPECT_EQ(Text(*action), camera + ".LookFromPointAtEntity( <TempObject2>, <Participant1> )");
}

} // namespace
