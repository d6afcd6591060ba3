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

using A = gcDoCameraFollowEntity;
using H = gcDesiredEntityHelper;

// What a push changes of a camera's stack.
struct tStack {
    int count = 0;
    gcCameraModeType top = kCameraMode_None;
    cHandleT<gcEntity> target;
    cTimeValue blendLength;

    static tStack Of(const gcCamera& camera)
    {
        const gcCameraModeRecord& top = camera.GetTopMode();
        return {camera.GetModeCount(), top.type, top.follow.target, top.blendLength};
    }
    bool operator==(const tStack&) const = default;
};

class gcDoCameraFollowEntityTest : public CameraActionTest {};

TEST_F(gcDoCameraFollowEntityTest, PushesTheFollowModeOfItsModeWithItsBlend)
{
    struct tCase {
        A::gcFollowMode mode;
        std::optional<float> blendSeconds;
        gcCameraModeType pushed;
        cTimeValue blendLength;
    };
    const tCase cases[] = {
        {A::kStandard, 1.5f, kCameraMode_FollowEntity, cTimeValue(900)},
        {A::kWithAvoidance, 0.25f, kCameraMode_FollowEntityWithAvoidance, cTimeValue(150)},
        {A::kStandard, std::nullopt, kCameraMode_FollowEntity, cTimeValue(0)}, // empty: a cut
    };
    for (const tCase& c : cases) {
        gcViewport::ResetAll();
        A* const action = Make<A>();
        action->SetMode(c.mode);
        if (c.blendSeconds) {
            action->GetBlendLength() = Number(*c.blendSeconds);
        }
        EXPECT_EQ(Run(*action), 1.0f) << c.mode;
        const tStack stack = tStack::Of(Camera());
        EXPECT_EQ(stack.top, c.pushed) << c.mode;
        EXPECT_EQ(stack.target.Get(), m_hero) << c.mode;
        EXPECT_EQ(stack.blendLength, c.blendLength) << c.mode;
    }
}

TEST_F(gcDoCameraFollowEntityTest, LeavesTheCameraAloneWhenItCannotAct)
{
    struct tCase {
        const char* what;
        gcDesiredCamera::gcType camera;
        H entity;
        bool actionCinematic;
        bool cameraCinematic;
        int32_t mode;
        float result;
    };
    const tCase cases[] = {
        {"no camera", gcDesiredCamera::kEntity, H(H::kInitiator), false, false, A::kStandard, 0.0f},
        {"no entity", gcDesiredCamera::kViewport1, H(H::kNone), false, false, A::kStandard, 0.0f},
        {"normal action, cinematic camera", gcDesiredCamera::kViewport1, H(H::kInitiator), false, true, A::kStandard,
         0.0f},
        {"cinematic action, normal camera", gcDesiredCamera::kViewport1, H(H::kInitiator), true, false, A::kStandard,
         0.0f},
        {"a Mode outside the table", gcDesiredCamera::kViewport1, H(H::kInitiator), false, false, 7, 1.0f},
    };
    for (const tCase& c : cases) {
        gcViewport::ResetAll();
        A* const action = Make<A>();
        action->GetCamera().SetCameraType(c.camera);
        action->GetCamera().GetEntity().SetHelper(H(H::kParticipant3)); // names nobody
        action->GetEntity().SetHelper(c.entity);
        action->SetCinematicChannel(c.actionCinematic);
        action->SetMode(static_cast<A::gcFollowMode>(c.mode));
        Camera().SetCinematicChannel(c.cameraCinematic);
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
    const tCase cases[] = {
        {A::kStandard, ".FollowEntityStandard( <Initiator> )"},
        {A::kWithAvoidance, ".FollowEntityWithAvoidance( <Initiator> )"},
        {5, ".FollowEntity??" "?( <Initiator> )"},
    };
    for (const tCase& c : cases) {
        A* const action = Make<A>();
        action->SetMode(static_cast<A::gcFollowMode>(c.mode));
        EXPECT_EQ(Text(*action), CameraText(action->GetCamera()) + c.call);
    }
}

TEST_F(gcDoCameraFollowEntityTest, ANewActionFollowsPlainlyAndAVersionOneBlockWithAvoidance)
{
    EXPECT_EQ(Make<A>()->GetMode(), A::kStandard);

    struct tCase {
        unsigned int version;
        A::gcFollowMode stored;
        A::gcFollowMode read;
    };
    const tCase cases[] = {
        {1, A::kStandard, A::kWithAvoidance}, // no Mode stored
        {2, A::kStandard, A::kStandard},
        {2, A::kWithAvoidance, A::kWithAvoidance},
    };
    const TemporaryDataFolder folder;
    for (const tCase& c : cases) {
        tCameraActionOfVersion<A> written(nullptr, c.version);
        written.GetCamera().SetCameraType(gcDesiredCamera::kViewport3);
        written.GetBlendLength() = Number(2.0f);
        written.SetCinematicChannel(true);
        written.GetEntity().SetHelper(H(H::kPlayer2));
        written.SetMode(c.stored);
        A* const read = Make<A>();
        ASSERT_TRUE(StoreAndRead(folder.Path("follow.dat"), written, *read)) << c.version;
        EXPECT_EQ(read->GetMode(), c.read) << c.version;
        EXPECT_EQ(read->GetCamera().GetCameraType(), gcDesiredCamera::kViewport3) << c.version;
        EXPECT_EQ(read->GetBlendTime(), cTimeValue(1200)) << c.version;
        EXPECT_TRUE(read->IsCinematicChannel()) << c.version;
        EXPECT_EQ(read->GetEntity().GetHelper(), H(H::kPlayer2)) << c.version;
    }
}

} // namespace
