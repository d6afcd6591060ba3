// Camera Follow Entity: the follow mode each Mode pushes with the action's blend, what it
// leaves alone (no camera, no entity, the other channel, a Mode outside the table), its
// text, and its stored forms old and new.

#include "CameraActionOldBlocks.h"
#include "CameraActionTestSupport.h"

#include "gcKernel/action/gcDoCameraFollowEntity.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using CameraFollowEntity = gcDoCameraFollowEntity;
using EntityHelper = gcDesiredEntityHelper;

// What a push changes of a camera's stack.
struct tStack {
    int count = 0;
    gcCameraModeType top = kCameraMode_None;
    cHandleT<gcEntity> target;
    cTimeValue blendLength;

    // Copies the values out of the top record instead of keeping a reference to it, so a snapshot
    // taken before an action runs still shows the old state afterwards.
    static tStack Of(const gcCamera& camera)
    {
        const gcCameraModeRecord& top = camera.GetTopMode();
        return {camera.GetModeCount(), top.type, top.follow.target, top.blendLength};
    }
    // Compares the count as well as the top record's values, so pushing a second mode identical to
    // the top one would still show as a change.
    bool operator==(const tStack&) const = default;
};

class gcDoCameraFollowEntityTest : public CameraActionTest {};

TEST_F(gcDoCameraFollowEntityTest, PushesTheFollowModeOfItsModeWithItsBlend)
{
    struct tCase {
        CameraFollowEntity::gcFollowMode mode;
        std::optional<float> blendSeconds;
        gcCameraModeType pushed;
        cTimeValue blendLength;
    };
    // Blend lengths are given in seconds and stored in ticks, 600 to the second: 1.5 s becomes 900
    // and 0.25 s becomes 150.
    const tCase cases[] = {
        {CameraFollowEntity::kStandard, 1.5f, kCameraMode_FollowEntity, cTimeValue(900)},
        {CameraFollowEntity::kWithAvoidance, 0.25f, kCameraMode_FollowEntityWithAvoidance, cTimeValue(150)},
        {CameraFollowEntity::kStandard, std::nullopt, kCameraMode_FollowEntity, cTimeValue(0)}, // empty: a cut
    };
    for (const tCase& c : cases) {
        // Each case needs its own starting stack. Otherwise a mode left by an earlier case could
        // pass for the one this case should push.
        gcViewport::ResetAll();
        CameraFollowEntity* const action = Make<CameraFollowEntity>();
        action->SetMode(c.mode);
        // With no seconds given, the Blend Length expression stays empty rather than becoming a
        // zero, so the last case covers the empty expression itself.
        if (c.blendSeconds) {
            action->GetBlendLength() = Number(*c.blendSeconds);
        }
        EXPECT_EQ(Run(*action), 1.0f) << c.mode;
        const tStack stack = tStack::Of(Camera());
        EXPECT_EQ(stack.top, c.pushed) << c.mode;
        // The case never sets an entity, so the target comes from the action's default, the
        // initiator, which here is the hero.
        EXPECT_EQ(stack.target.Get(), m_hero) << c.mode;
        EXPECT_EQ(stack.blendLength, c.blendLength) << c.mode;
    }
}

TEST_F(gcDoCameraFollowEntityTest, LeavesTheCameraAloneWhenItCannotAct)
{
    struct tCase {
        const char* what;
        gcDesiredCamera::gcType camera;
        EntityHelper entity;
        bool actionCinematic;
        bool cameraCinematic;
        int32_t mode;
        float result;
    };
    // The first four cases differ in the one condition that fails, and Run gives 0. The last meets
    // every condition, so Run gives 1 although Mode 7 selects no follow mode and nothing is
    // pushed.
    const tCase cases[] = {
        {"no camera", gcDesiredCamera::kEntity, EntityHelper(EntityHelper::kInitiator), false, false,
            CameraFollowEntity::kStandard, 0.0f},
        {"no entity", gcDesiredCamera::kViewport1, EntityHelper(EntityHelper::kNone), false, false,
            CameraFollowEntity::kStandard, 0.0f},
        {"normal action, cinematic camera", gcDesiredCamera::kViewport1, EntityHelper(EntityHelper::kInitiator), false,
            true, CameraFollowEntity::kStandard, 0.0f},
        {"cinematic action, normal camera", gcDesiredCamera::kViewport1, EntityHelper(EntityHelper::kInitiator), true,
            false, CameraFollowEntity::kStandard, 0.0f},
        {"a Mode outside the table", gcDesiredCamera::kViewport1, EntityHelper(EntityHelper::kInitiator), false, false,
            7, 1.0f},
    };
    for (const tCase& c : cases) {
        gcViewport::ResetAll();
        CameraFollowEntity* const action = Make<CameraFollowEntity>();
        action->GetCamera().SetCameraType(c.camera);
        // This matters only in the case whose camera type is kEntity, where the camera is looked
        // up through this helper. The kViewport1 cases find their camera without it, as the last
        // one shows by returning 1.
        action->GetCamera().GetEntity().SetHelper(EntityHelper(EntityHelper::kParticipant3)); // names nobody
        action->GetEntity().SetHelper(c.entity);
        action->SetCinematicChannel(c.actionCinematic);
        action->SetMode(static_cast<CameraFollowEntity::gcFollowMode>(c.mode));
        // An action acts only on a camera whose channel flag equals its own, so two of the cases
        // set the flags apart, one in each direction.
        Camera().SetCinematicChannel(c.cameraCinematic);
        // Taken after all the setup, so that Run is the only thing that can make the two snapshots
        // differ.
        const tStack before = tStack::Of(Camera());
        EXPECT_EQ(Run(*action), c.result) << c.what;
        EXPECT_EQ(tStack::Of(Camera()), before) << c.what;
    }
}

TEST_F(gcDoCameraFollowEntityTest, TextNamesTheFollowStyle)
{
    struct tCase {
        int32_t mode;
        const char* call;
    };
    // Mode 5 has no name and shows as three question marks. That literal is split in two because
    // two question marks directly before an opening parenthesis form a trigraph, which some
    // language modes turn into a bracket.
    const tCase cases[] = {
        {CameraFollowEntity::kStandard, ".FollowEntityStandard( <Initiator> )"},
        {CameraFollowEntity::kWithAvoidance, ".FollowEntityWithAvoidance( <Initiator> )"},
        {5, ".FollowEntity??" "?( <Initiator> )"},
    };
    for (const tCase& c : cases) {
        CameraFollowEntity* const action = Make<CameraFollowEntity>();
        action->SetMode(static_cast<CameraFollowEntity::gcFollowMode>(c.mode));
        EXPECT_EQ(Text(*action), CameraText(action->GetCamera()) + c.call);
    }
}

TEST_F(gcDoCameraFollowEntityTest, ANewActionFollowsPlainlyAndAVersionOneBlockWithAvoidance)
{
    EXPECT_EQ(Make<CameraFollowEntity>()->GetMode(), CameraFollowEntity::kStandard);

    struct tCase {
        unsigned int version;
        CameraFollowEntity::gcFollowMode stored;
        CameraFollowEntity::gcFollowMode read;
    };
    // The version 1 row stores kStandard and expects kWithAvoidance. A new action holds kStandard,
    // so reading such a block must set the mode and can't just leave the default in place.
    const tCase cases[] = {
        {1, CameraFollowEntity::kStandard, CameraFollowEntity::kWithAvoidance}, // no Mode stored
        {2, CameraFollowEntity::kStandard, CameraFollowEntity::kStandard},
        {2, CameraFollowEntity::kWithAvoidance, CameraFollowEntity::kWithAvoidance},
    };
    const TemporaryDataFolder folder;
    for (const tCase& c : cases) {
        tCameraActionOfVersion<CameraFollowEntity> written(nullptr, c.version);
        // This value and those of the next three settings differ from what the reading action
        // starts with, so a field that was skipped or read out of order shows up below.
        written.GetCamera().SetCameraType(gcDesiredCamera::kViewport3);
        written.GetBlendLength() = Number(2.0f);
        written.SetCinematicChannel(true);
        written.GetEntity().SetHelper(EntityHelper(EntityHelper::kPlayer2));
        written.SetMode(c.stored);
        CameraFollowEntity* const read = Make<CameraFollowEntity>();
        // Stops the test on failure, since the checks that follow mean nothing if the block was
        // not read.
        ASSERT_TRUE(StoreAndRead(folder.Path("follow.dat"), written, *read)) << c.version;
        EXPECT_EQ(read->GetMode(), c.read) << c.version;
        EXPECT_EQ(read->GetCamera().GetCameraType(), gcDesiredCamera::kViewport3) << c.version;
        EXPECT_EQ(read->GetBlendTime(), cTimeValue(1200)) << c.version;
        EXPECT_TRUE(read->IsCinematicChannel()) << c.version;
        EXPECT_EQ(read->GetEntity().GetHelper(), EntityHelper(EntityHelper::kPlayer2)) << c.version;
    }
}

} // namespace
