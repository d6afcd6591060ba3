// The free camera: the pause-mode switch it works under, switching it on and off, flying and
// turning per frame, the pitch limit, the hold, the controller it reads and putting the
// player's entity down where it is.

#include "entity/EntityTestSupport.h"

#include "gcKernel/camera/gcCamera.h"
#include "gcKernel/kernel/gcGame.h"
#include "gcKernel/map/gcMap.h"
#include "gcKernel/net/gcPlayer.h"
#include "gcKernel/settings/gcConfig.h"

#include "eRuntime/input/eInputJoystick.h"

#include "mAlgebra/mOCS.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace {

using J = eInputJoystick;

// Used for both distances and angles; the smallest step checked, 0.05, is 500 times larger, so a
// missed step can't pass as rounding.
constexpr float kFreeCameraTolerance = 1e-4f;

// The slots' world with one camera, viewport 0's.
class tViewportWorld : public gcPlayerWorld {
public:
    explicit tViewportWorld(gcCamera* camera) : m_pCamera(camera) {}
    // Only viewport 0 has a camera, so a player is matched to m_camera through its viewport
    // number.
    gcCamera* GetViewportCamera(int viewport) const override { return viewport == 0 ? m_pCamera : nullptr; }

private:
    gcCamera* m_pCamera;
};

// Angles are in degrees and roll stays 0. A positive heading turns left, so 90 points forward
// along -x.
mOCS CameraFrameAt(const mVec3& origin, float heading, float pitch)
{
    mOCS frame;
    frame.origin = origin;
    frame.basis.SetHPR(heading, pitch, 0.0f);
    return frame;
}

// Drives one camera through UpdateFreeCamera with a faked controller. The controller states,
// player slots, pause mode and hold are static and outlive a test, so the constructor sets them to
// a known start and the destructor puts them back.
class gcFreeCameraTest : public testing::Test {
protected:
    gcFreeCameraTest()
    {
        for (int slot = 0; slot < J::kNumSlots; ++slot) {
            m_saved[slot] = J::s_state[slot];
            J::s_state[slot] = J::eInputState();
        }
        ResetPlayers();
        gcPlayer::SetWorld(&m_world);
        gcCamera::SetPauseModeEnabled(true);
        gcCamera::SetFreeCameraHeld(false);
    }
    ~gcFreeCameraTest() override
    {
        gcCamera::SetPauseModeEnabled(false);
        gcCamera::SetFreeCameraHeld(false);
        // The world is a member of this fixture, so the players must let go of it before it is
        // destroyed.
        gcPlayer::SetWorld(nullptr);
        ResetPlayers();
        for (int slot = 0; slot < J::kNumSlots; ++slot) {
            J::s_state[slot] = m_saved[slot];
        }
    }

    static void ResetPlayers()
    {
        for (int slot = 0; slot < gcPlayer::kMaxPlayers; ++slot) {
            *gcPlayer::Get(slot) = gcPlayer(nullptr, slot);
        }
    }

    // One frame of controller: the buttons pressed this frame and the values held; the free
    // camera step's answer.
    bool Frame(std::initializer_list<J::eButton> pressed, std::initializer_list<std::pair<J::eButton, float>> held = {},
               int controller = 0)
    {
        // Wiping the whole state makes a press last one frame. Only the given controller is wiped;
        // the others keep what an earlier call left in them.
        J::s_state[controller] = J::eInputState();
        for (const J::eButton button : pressed) {
            J::s_state[controller].buttons[button].pressed = true;
            J::s_state[controller].buttons[button].value = 1.0f;
        }
        for (const auto& [button, value] : held) {
            // Sets the value without the pressed flag, so a held button never counts as a new
            // press. It runs after the presses and wins if a button is in both lists.
            J::s_state[controller].buttons[button].value = value;
        }
        return m_camera.UpdateFreeCamera();
    }

    const mOCS& View() const { return m_camera.GetEngineCamera().GetCameraToWorld(); }
    void Place(const mOCS& frame) { m_camera.GetEngineCamera().SetCameraToWorld(frame, true); }

    gcCamera m_camera {nullptr};
    // Declared after m_camera because it is built from that member's address.
    tViewportWorld m_world {&m_camera};
    J::eInputState m_saved[J::kNumSlots];
};

TEST_F(gcFreeCameraTest, WithPauseModeOffNothingHappensWhateverTheControllerDoes)
{
    gcCamera::SetPauseModeEnabled(false);
    EXPECT_FALSE(Frame({J::kSelect, J::kL1}, {{J::kLThumbY, 1.0f}, {J::kRThumbX, 1.0f}}));
    EXPECT_FALSE(m_camera.IsFreeCamera());
    EXPECT_FALSE(gcCamera::IsFreeCameraHeld());
    // Setting the state directly still works with pause mode off, but the step then neither flies
    // the camera nor lets the d-pad end it.
    m_camera.SetFreeCamera(true);
    EXPECT_FALSE(Frame({J::kDPadLeft}, {{J::kLThumbY, 1.0f}, {J::kRThumbY, 1.0f}}));
    EXPECT_TRUE(m_camera.IsFreeCamera());
    EXPECT_EQ(View(), mOCS::Identity());
}

TEST_F(gcFreeCameraTest, SelectOrButton5SwitchesTheFreeCameraOnAndOff)
{
    EXPECT_FALSE(Frame({}, {{J::kLThumbY, 1.0f}}));
    EXPECT_EQ(View(), mOCS::Identity()) << "off: the regular camera runs";
    // The switch is handled before the answer is given, so the frame of the press already reports
    // the new state.
    EXPECT_TRUE(Frame({J::kSelect}));
    EXPECT_TRUE(m_camera.IsFreeCamera());
    EXPECT_TRUE(Frame({}));
    // Both buttons flip the same state: one turned on with Select goes off with Button5.
    EXPECT_FALSE(Frame({J::kButton5}));
    EXPECT_FALSE(m_camera.IsFreeCamera());
    EXPECT_TRUE(Frame({J::kButton5}));
}

TEST_F(gcFreeCameraTest, FullDeflectionMovesAndTurnsOneStepPerFrame)
{
    struct Case {
        const char* name;
        std::initializer_list<std::pair<J::eButton, float>> held;
        mVec3 origin;
        float heading;
        float pitch;
    };
    // At normal speed a full stick moves 0.1 units, turns 2 degrees and pitches 1 degree. L2 makes
    // that 1.0, 4 and 2. A press of 0.2 already gives the full 2 degrees of pitch, so L2 acts as a
    // switch and not as a scale. Stick right lowers the heading, and a positive RThumbY lowers the
    // pitch.
    const Case cases[] = {
        {"forward", {{J::kLThumbY, 1.0f}}, mVec3(0.0f, 0.1f, 0.0f), 0.0f, 0.0f},
        {"backward at half", {{J::kLThumbY, -0.5f}}, mVec3(0.0f, -0.05f, 0.0f), 0.0f, 0.0f},
        {"sideways", {{J::kLThumbX, 1.0f}}, mVec3(0.1f, 0.0f, 0.0f), 0.0f, 0.0f},
        {"up instead of forward", {{J::kLThumbY, 1.0f}, {J::kButton1, 1.0f}}, mVec3(0.0f, 0.0f, 0.1f), 0.0f, 0.0f},
        {"turning", {{J::kRThumbX, 1.0f}, {J::kRThumbY, -1.0f}}, mVec3(0.0f, 0.0f, 0.0f), -2.0f, 1.0f},
        {"fast", {{J::kL2, 1.0f}, {J::kLThumbY, 1.0f}, {J::kRThumbX, 1.0f}}, mVec3(0.0f, 1.0f, 0.0f), -4.0f, 0.0f},
        {"fast pitch", {{J::kL2, 0.2f}, {J::kRThumbY, 1.0f}}, mVec3(0.0f, 0.0f, 0.0f), 0.0f, -2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting each case from identity keeps the steps from adding up across cases.
        Place(mOCS::Identity());
        m_camera.SetFreeCamera(true);
        ASSERT_TRUE(Frame({}, c.held));
        EXPECT_TRUE(View().origin.ApproxEqual(c.origin, kFreeCameraTolerance));
        EXPECT_NEAR(View().basis.GetH(), c.heading, kFreeCameraTolerance);
        EXPECT_NEAR(View().basis.GetP(), c.pitch, kFreeCameraTolerance);
        EXPECT_TRUE(m_camera.GetPosition().ApproxEqual(c.origin, kFreeCameraTolerance));
    }

    // Along the camera's own axes: turned a quarter to the left, forward is -x.
    Place(CameraFrameAt(mVec3(1.0f, 2.0f, 3.0f), 90.0f, 0.0f));
    // One fast step of 1.0 along -x takes the origin from (1, 2, 3) to (0, 2, 3).
    ASSERT_TRUE(Frame({}, {{J::kL2, 1.0f}, {J::kLThumbY, 1.0f}}));
    EXPECT_TRUE(View().origin.ApproxEqual(mVec3(0.0f, 2.0f, 3.0f), kFreeCameraTolerance));
    EXPECT_NEAR(View().basis.GetH(), 90.0f, kFreeCameraTolerance);
}

TEST_F(gcFreeCameraTest, PitchStopsAt89Point9)
{
    m_camera.SetFreeCamera(true);
    // At 1 degree a frame the limit is reached on the 90th frame; the remaining frames push
    // against it.
    for (int frame = 0; frame < 200; ++frame) {
        ASSERT_TRUE(Frame({}, {{J::kRThumbY, -1.0f}}));
        ASSERT_LE(View().basis.GetP(), 89.9f + 1e-3f) << frame;
    }
    EXPECT_NEAR(View().basis.GetP(), 89.9f, 1e-3f);
    // The tolerance is looser because at 89.9 degrees the forward axis has a horizontal length of
    // only about 0.0017, where small rounding errors can weigh more in the heading.
    EXPECT_NEAR(View().basis.GetH(), 0.0f, 1e-2f) << "looking up keeps the heading";
    // Fast pitch covers the 179.8 degrees between the limits in 90 frames, so 200 are enough.
    for (int frame = 0; frame < 200; ++frame) {
        ASSERT_TRUE(Frame({}, {{J::kRThumbY, 1.0f}, {J::kL2, 1.0f}}));
    }
    EXPECT_NEAR(View().basis.GetP(), -89.9f, 1e-3f);
}

TEST_F(gcFreeCameraTest, L1HoldsTheCameraWhereItIsUntilPressedAgain)
{
    ASSERT_TRUE(Frame({J::kSelect}));
    // The hold takes effect in the frame of the press: the stick is at full, yet nothing moves and
    // the answer is false although the free camera stays on.
    EXPECT_FALSE(Frame({J::kL1}, {{J::kLThumbY, 1.0f}}));
    EXPECT_TRUE(gcCamera::IsFreeCameraHeld());
    EXPECT_FALSE(Frame({}, {{J::kLThumbY, 1.0f}}));
    EXPECT_EQ(View(), mOCS::Identity());

    // The hold outlasts switching the free camera off and on.
    EXPECT_FALSE(Frame({J::kSelect}));
    EXPECT_FALSE(Frame({J::kSelect}, {{J::kLThumbY, 1.0f}}));
    // The answer is false both when switched off and when held, so the state itself has to be
    // checked.
    EXPECT_TRUE(m_camera.IsFreeCamera());
    EXPECT_TRUE(gcCamera::IsFreeCameraHeld());

    // Releasing the hold also acts at once, so this same frame already flies one step of 0.1.
    EXPECT_TRUE(Frame({J::kL1}, {{J::kLThumbY, 1.0f}}));
    EXPECT_FALSE(gcCamera::IsFreeCameraHeld());
    EXPECT_TRUE(View().origin.ApproxEqual(mVec3(0.0f, 0.1f, 0.0f), kFreeCameraTolerance));
}

TEST_F(gcFreeCameraTest, SwitchedOnDuringAFullscreenCinematicItStartsHeld)
{
    tGameScope scope;
    gcMap* const map = scope.Game().CreateMap(cGUIDT<gcMap>(cGUID(0xF4EEu, 1u)), gcConfig::kWithoutRegions);
    ASSERT_EQ(gcMap::Get(), map);
    map->SetFlag(gcMap::kFlag_FullscreenCinematicQueued, true);
    EXPECT_FALSE(Frame({J::kSelect}, {{J::kLThumbY, 1.0f}}));
    EXPECT_TRUE(m_camera.IsFreeCamera());
    EXPECT_TRUE(gcCamera::IsFreeCameraHeld());
    EXPECT_EQ(View(), mOCS::Identity());

    map->SetFlag(gcMap::kFlag_FullscreenCinematicQueued, false);
    // The hold is released by hand so that the check below shows whether switching on sets it
    // again.
    gcCamera::SetFreeCameraHeld(false);
    EXPECT_FALSE(Frame({J::kSelect}));
    EXPECT_TRUE(Frame({J::kSelect}));
    EXPECT_FALSE(gcCamera::IsFreeCameraHeld()) << "only during the cinematic";
}

TEST_F(gcFreeCameraTest, TheControllerIsThatOfThePlayerLookingThroughTheCamera)
{
    gcPlayer* const player = gcPlayer::Get(1);
    // Slot 1, controller 2 and viewport 0 all differ, so mixing up any two of them would fail the
    // test.
    player->SetController(2, false);
    player->SetViewport(0);
    m_camera.SetFreeCamera(true);
    ASSERT_TRUE(Frame({}, {{J::kLThumbY, 1.0f}}, 0));
    EXPECT_EQ(View(), mOCS::Identity()) << "controller 0 is not the player's";
    // Controller 0 still has its stick at full from the call before, so a move of exactly 0.1
    // shows that only controller 2 is read.
    ASSERT_TRUE(Frame({}, {{J::kLThumbY, 1.0f}}, 2));
    EXPECT_TRUE(View().origin.ApproxEqual(mVec3(0.0f, 0.1f, 0.0f), kFreeCameraTolerance));

    // A camera no player looks through flies with controller 0.
    gcCamera other(nullptr);
    other.SetFreeCamera(true);
    J::s_state[0] = J::eInputState();
    J::s_state[0].buttons[J::kLThumbX].value = 1.0f;
    // Stepped directly because Frame updates m_camera. Controller 2 still holds its stick forward,
    // so a purely sideways move shows that controller 0 is the one read.
    ASSERT_TRUE(other.UpdateFreeCamera());
    EXPECT_TRUE(
        other.GetEngineCamera().GetCameraToWorld().origin.ApproxEqual(mVec3(0.1f, 0.0f, 0.0f), kFreeCameraTolerance));
}

TEST_F(gcFreeCameraTest, DPadLeftPutsThePlayersOutermostEntityAtTheCameraAndEndsTheFreeCamera)
{
    tEntityScope scope;
    gcEntityTemplate* const entityTemplate = scope.MakeTemplate("Walker");
    gcEntity* const truck = scope.MakeEntity(entityTemplate, "Truck");
    gcEntity* const cab = scope.MakeEntity(entityTemplate, "Cab");
    gcEntity* const hero = scope.MakeEntity(entityTemplate, "Hero");
    gcPlayer::Get(0)->SetEntity(cHandle(hero));
    const mOCS start = CameraFrameAt(mVec3(0.0f, 0.0f, 0.0f), 0.0f, 0.0f);
    const mOCS camera = CameraFrameAt(mVec3(3.0f, 4.0f, 5.0f), 150.0f, 20.0f);
    struct Case {
        const char* name;
        bool attached;
        gcEntity* placed;
    };
    // The order matters: the attachments made for the second case are not undone, so the
    // unattached case must come first.
    const Case cases[] = {
        {"the player's own entity", false, hero},
        {"the outermost of the chain carrying it", true, truck},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.attached) {
            // Two links, so stopping at the hero's direct parent would place the cab and not the
            // truck.
            cab->AttachToParent(truck, -1, false);
            hero->AttachToParent(cab, -1, false);
        }
        // Puts every entity back at the origin, so a placement left from the case before can't
        // satisfy the checks.
        for (gcEntity* const entity : {truck, cab, hero}) {
            entity->SnapTo(start, true);
        }
        Place(camera);
        m_camera.SetFreeCamera(true);
        // The frame that places the entity still answers true although it ends the free camera;
        // the next one answers false.
        ASSERT_TRUE(Frame({J::kDPadLeft}));
        EXPECT_FALSE(m_camera.IsFreeCamera());
        const mOCS& frame = c.placed->GetLocalToWorld();
        EXPECT_TRUE(frame.origin.ApproxEqual(camera.origin, kFreeCameraTolerance));
        EXPECT_NEAR(frame.basis.GetH(), 150.0f, kFreeCameraTolerance);
        EXPECT_NEAR(frame.basis.GetP(), 0.0f, kFreeCameraTolerance) << "the heading only";
        EXPECT_FALSE(Frame({}, {{J::kLThumbY, 1.0f}})) << "off again";
    }
}

} // namespace
