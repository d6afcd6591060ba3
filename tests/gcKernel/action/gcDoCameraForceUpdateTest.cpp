// Camera Force Motion Update: one camera update of 1/30 s on either channel, nothing without
// a camera, its text, and both stored versions.

#include "CameraActionOldBlocks.h"
#include "CameraActionTestSupport.h"

#include "gcKernel/action/gcDoCameraForceUpdate.h"

#include <gtest/gtest.h>

namespace {

using CameraForceUpdate = gcDoCameraForceUpdate;

class gcDoCameraForceUpdateTest : public CameraActionTest {};

TEST_F(gcDoCameraForceUpdateTest, AdvancesTheTopModesBlendByOneThirtiethOfASecondOnEitherChannel)
{
    // The action's own settings are the same in both passes; only the camera's channel changes.
    // Unlike the mode actions, this one does not compare channels.
    for (const bool cinematic : {false, true}) {
        gcViewport::ResetAll();
        Camera().SetCinematicChannel(cinematic);
        // A blend of 600 ticks, one second, leaves plenty of room for the single step, so the
        // blend is still running when its elapsed time is read.
        Camera().SetLookFromPoint(cTimeValue(600), mVec3(4.0f, 0.0f, 0.0f), gcCameraHPR {});
        const cTimeValue before = Camera().GetTopMode().elapsed;
        EXPECT_EQ(Run(*Make<CameraForceUpdate>()), 1.0f) << cinematic;
        // At 600 ticks to the second, 1/30 s is 20 ticks, counted from the value read just before
        // the run.
        EXPECT_EQ(Camera().GetTopMode().elapsed, cTimeValue(before + 20)) << cinematic;
    }
}

TEST_F(gcDoCameraForceUpdateTest, DoesNothingWithoutACamera)
{
    CameraForceUpdate* const action = Make<CameraForceUpdate>();
    action->GetCamera().SetCameraType(gcDesiredCamera::kEntity);
    // Participant 3 names nobody here, so a camera looked up through that entity is not found.
    action->GetCamera().GetEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant3));
    EXPECT_EQ(Run(*action), 0.0f);
}

TEST_F(gcDoCameraForceUpdateTest, TextAndBothStoredVersions)
{
    EXPECT_EQ(Text(*Make<CameraForceUpdate>()), "Viewport1.Camera.ForceMotionUpdate");
    const TemporaryDataFolder folder;
    // Both versions must bring back the camera. Viewport 5 differs from the viewport 1 a made
    // action starts with, so an unread camera would be noticed.
    for (const unsigned int version : {1u, 2u}) {
        tCameraActionOfVersion<CameraForceUpdate> written(nullptr, version);
        written.GetCamera().SetCameraType(gcDesiredCamera::kViewport5);
        CameraForceUpdate* const read = Make<CameraForceUpdate>();
        ASSERT_TRUE(StoreAndRead(folder.Path("update.dat"), written, *read)) << version;
        EXPECT_EQ(read->GetCamera().GetCameraType(), gcDesiredCamera::kViewport5) << version;
    }
}

} // namespace
