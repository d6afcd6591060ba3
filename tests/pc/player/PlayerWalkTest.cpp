// The game run whole on the sample data's play map, the keyboard held through the platform
// layer's keyboard seam: the frame loop reads the keys each update, and the seam, which the
// test replaces, follows a list of phases (which keys are down for how many map frames),
// notes where the player and the first viewport's camera are and how the wooden patch burns,
// and quits after the last phase. The checks read those notes back. One process, one run (CTest runs the program on
// its own).

#include "pc/support/SampleGameData.h"
#include "sample/SampleDataWriter.h"
#include "sample/SampleLayout.h"

#include "gcKernel/camera/gcCamera.h"
#include "gcKernel/entity/controller/gcControllerAngles.h"
#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/fire/gcFireCont.h"
#include "gcKernel/fire/gcFireMgr.h"
#include "gcKernel/kernel/gcGame.h"
#include "gcKernel/map/gcMap.h"
#include "gcKernel/settings/gcConfig.h"
#include "gcKernel/settings/gcConfiguration.h"
#include "gcKernel/ui/gcViewport.h"

#include "input/InputTestSupport.h"

#include "eRuntime/input/eInput.h"
#include "eRuntime/input/eInputKeyboardPlatform.h"
#include "eRuntime/physics/ePhysics.h"

#include "cFoundation/io/cFile.h"
#include "cFoundation/io/cFileSystem.h"
#include "cFoundation/system/cApp.h"
#include "cFoundation/system/cCommandLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Which of W, A, S and D are down, and where the virtual pad's left stick stands (SDL's
// axis, up negative), for how many map frames.
struct Phase {
    const char* name;
    const char* keys;
    int frames;
    int16_t stickY = 0;
};

// Where things stood at the end of a phase.
struct PhaseNote {
    mVec3 player;
    float heading = 0.0f; // the player's, degrees
    mVec3 camera; // the first viewport's
    float cameraHeading = 0.0f;
    int surfaces = 0; // the fire manager's surface containers
    int flames = 0; // their flames, real and virtual
    float nearestCamera = 0.0f; // the camera to the player, the nearest over the phase
};

// Map frames, at the default update rate of 30 a second.
constexpr Phase kPhases[] = {
    {"standing", "", 15},
    {"walking", "W", 60},
    {"stopping", "", 15},
    {"turning left", "A", 15},
    {"turning right", "D", 15},
    {"settling", "", 15},
    {"standing again", "", 15},
    {"stick ahead", "", 30, -32767},
    {"circling left", "A", 60},
    {"ahead after the turn", "W", 30},
    {"towards the camera", "S", 15},
    {"into the wall behind", "S", 240},
    {"standing at the wall", "", 15},
};
// The phases that walk about in the open, and the first of those that turn the camera round
// and back the player against the room's wall.
constexpr int kStick = 7;
constexpr int kCircling = 8;
constexpr int kNumPhases = static_cast<int>(std::size(kPhases));

// What the seam has seen: the frame within the phase, the notes so far.
struct Run {
    int phase = 0;
    int frame = 0;
    std::vector<PhaseNote> notes;
    float nearestCamera = 1e9f; // the first viewport's camera to the player, over the phase's frames
    std::array<uint8_t, 512> keys {};
    VirtualPad* pad = nullptr;
};
Run s_run;

gcEntity* FindPlayer()
{
    gcMap* const map = gcMap::Get();
    cGroup* const entities = map != nullptr ? map->GetGroup(gcMap::kEntities) : nullptr;
    return entities != nullptr ? static_cast<gcEntity*>(entities->FindObject(sample::guid::kPlayerEntity)) : nullptr;
}

PhaseNote NoteOf(const gcEntity& player)
{
    PhaseNote note;
    note.player = player.GetLocalToWorld().origin;
    note.heading = gcControllerAngles::HeadingOf(player.GetLocalToWorld().basis);
    note.camera = gcViewport::Get(0)->GetCamera().GetPosition();
    note.cameraHeading = gcViewport::Get(0)->GetCamera().GetHPR().heading;
    note.surfaces = g_FireMgr.GetFireContCount(gcFireCont::kSurface);
    note.flames = g_FireMgr.GetFlameCount(gcFireCont::kSurface, false) + g_FireMgr.GetFlameCount(gcFireCont::kSurface, true);
    return note;
}

void HoldKeys(const char* keys)
{
    s_run.keys.fill(0);
    for (const char* key = keys; *key != '\0'; ++key) {
        const auto which = static_cast<eInputKeyboard::eKey>(eInputKeyboard::kA + (*key - 'A'));
        s_run.keys[static_cast<size_t>(eInputKeyboardPlatform::GetScancode(which))] = 1;
    }
}

// The keyboard as the phases hold it, once the play map runs; each phase's end notes the
// player, and the last one quits.
const uint8_t* PhasedKeyboard(int* outCount)
{
    *outCount = static_cast<int>(s_run.keys.size());
    const gcMap* const map = gcMap::Get();
    const gcEntity* const player = FindPlayer();
    if (map == nullptr || !map->IsRunning() || player == nullptr || s_run.phase >= kNumPhases) {
        s_run.keys.fill(0);
        return s_run.keys.data();
    }
    if (s_run.notes.empty()) {
        s_run.notes.push_back(NoteOf(*player)); // where it started
    }
    const float cameraDistance = gcViewport::Get(0)->GetCamera().GetPosition().Distance(player->GetLocalToWorld().origin);
    s_run.nearestCamera = std::min(s_run.nearestCamera, cameraDistance);
    if (s_run.frame == kPhases[s_run.phase].frames) {
        s_run.notes.push_back(NoteOf(*player));
        s_run.notes.back().nearestCamera = s_run.nearestCamera;
        s_run.nearestCamera = cameraDistance;
        s_run.frame = 0;
        if (++s_run.phase == kNumPhases) {
            cQuitApp();
            s_run.keys.fill(0);
            return s_run.keys.data();
        }
    }
    HoldKeys(kPhases[s_run.phase].keys);
    s_run.pad->SetAxis(SDL_CONTROLLER_AXIS_LEFTY, kPhases[s_run.phase].stickY); // read from the next frame on
    ++s_run.frame;
    return s_run.keys.data();
}

float HorizontalDistance(const mVec3& a, const mVec3& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

class PlayerWalkTest : public testing::Test {
protected:
    // The run, once for the program; each test fails (rather than skips) when it did not
    // get through.
    static void SetUpTestSuite()
    {
        if (!StartOnSampleData()) {
            return;
        }
        cSetCommandLine("/map 1");
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0 || !eInput::Initialize()) {
            return;
        }
        {
            VirtualPad pad;
            s_run.pad = &pad;
            eInputKeyboardPlatform::s_pGetKeyboardState = &PhasedKeyboard;
            s_ran = ePhysics::Initialize() && gcGame::Run();
            ePhysics::Uninitialize();
            s_run.pad = nullptr;
        }
        eInput::Uninitialize();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        gcConfiguration::Uninitialize();
    }
    void SetUp() override
    {
        ASSERT_TRUE(s_ran) << "the game did not run on the sample data";
        ASSERT_EQ(s_run.notes.size(), size_t(kNumPhases + 1)) << "the player was not found on the running play map";
    }

    // The note at the end of phase i (0: the start).
    static const PhaseNote& After(int phase) { return s_run.notes[static_cast<size_t>(phase + 1)]; }
    static const PhaseNote& Start() { return s_run.notes[0]; }

    static inline bool s_ran = false;
};

// W walks the player ahead, at about the walk's speed once it has eased in; with no key down
// it stands where it is and keeps its facing.
TEST_F(PlayerWalkTest, WWalksThePlayerForwardAndNoKeyLetsItStand)
{
    EXPECT_NEAR(Start().player.x, sample::kPlayerStart.x, 0.01f);
    EXPECT_NEAR(Start().player.y, sample::kPlayerStart.y, 0.01f);
    EXPECT_LT(HorizontalDistance(After(0).player, Start().player), 0.01f) << "standing";

    mVec3 walked;
    walked.Sub(After(1).player, After(0).player);
    const float seconds = float(kPhases[1].frames) * gcConfig::GetScaledUpdateTime().GetSeconds();
    EXPECT_GT(walked.y, 0.6f * sample::kPlayerWalkSpeed * seconds);
    EXPECT_LT(walked.y, 1.05f * sample::kPlayerWalkSpeed * seconds);
    EXPECT_NEAR(walked.x, 0.0f, 0.05f);
    EXPECT_NEAR(walked.z, 0.0f, 0.05f);
    EXPECT_NEAR(After(1).heading, 0.0f, 1.0f);

    for (const int standing : {2, 6}) {
        SCOPED_TRACE(kPhases[standing].name);
        // A walk stopping eases out within its first frames, and a turn under way ends; then
        // nothing moves.
        EXPECT_LT(HorizontalDistance(After(standing).player, After(standing - 1).player), 0.5f);
        EXPECT_NEAR(After(standing).heading, After(standing - 1).heading, 3.0f);
    }
}

// Gravity pulls the player down and the room's floor holds it: at every phase's end it
// stands at its standing height, walking or not.
TEST_F(PlayerWalkTest, TheFloorHoldsThePlayerUp)
{
    for (int phase = 0; phase < kNumPhases; ++phase) {
        SCOPED_TRACE(kPhases[phase].name);
        EXPECT_NEAR(After(phase).player.z, sample::kPlayerStart.z, 0.05f);
    }
}

// A turns the player to its left (its heading grows) and walks it that way, D to its right:
// the keys steer as the camera sees the player, which stands behind it.
TEST_F(PlayerWalkTest, ATurnsThePlayerLeftAndDTurnsItRight)
{
    const float left = gcControllerAngles::WrapDifference(After(3).heading - After(2).heading);
    EXPECT_GT(left, 45.0f);
    EXPECT_LT(After(3).player.x, After(2).player.x - 0.5f); // from facing +y, left is -x
    const float right = gcControllerAngles::WrapDifference(After(4).heading - After(3).heading);
    EXPECT_LT(right, -45.0f);
}

// The first viewport's camera follows the player on a leash: it stays a few metres from it,
// above the floor, looking at it at every phase's end; walking straight ahead leaves it right
// behind the player.
TEST_F(PlayerWalkTest, TheFollowCameraKeepsBehindThePlayer)
{
    const auto toPlayer = [](const PhaseNote& note) {
        mVec3 to;
        to.Sub(note.player, note.camera);
        to.z = 0.0f;
        return to;
    };
    for (int phase = 0; phase <= kStick; ++phase) {
        SCOPED_TRACE(kPhases[phase].name);
        const float back = toPlayer(After(phase)).Length();
        EXPECT_GT(back, 1.0f);
        EXPECT_LT(back, 12.0f);
        EXPECT_GT(After(phase).camera.z, sample::kFloorHeight);
        EXPECT_NEAR(gcControllerAngles::WrapDifference(gcControllerAngles::HeadingOfDirection(toPlayer(After(phase))) -
                                                       After(phase).cameraHeading),
                    0.0f, 30.0f)
            << "looking at the player";
    }
    EXPECT_NEAR(gcControllerAngles::WrapDifference(gcControllerAngles::HeadingOfDirection(toPlayer(After(1))) -
                                                   After(1).heading),
                0.0f, 10.0f)
        << "walking ahead";
}

// The keys walk the player as its camera sees it, wherever the camera has turned: held, A
// circles the player round the camera, which swings to follow; then W walks it away from
// the camera and S towards it.
TEST_F(PlayerWalkTest, TheKeysFollowTheCameraAsItTurns)
{
    const auto walkHeading = [](int phase) {
        mVec3 walked;
        walked.Sub(After(phase).player, After(phase - 1).player);
        return gcControllerAngles::HeadingOfDirection(walked);
    };
    const float turned = After(kCircling).cameraHeading;
    EXPECT_GT(std::fabs(gcControllerAngles::WrapDifference(turned - Start().cameraHeading)), 45.0f) << "the camera swung";
    EXPECT_NEAR(gcControllerAngles::WrapDifference(walkHeading(kCircling + 1) - turned), 0.0f, 15.0f) << "W: away";
    const float facing = After(kCircling + 1).cameraHeading;
    EXPECT_NEAR(gcControllerAngles::WrapDifference(walkHeading(kCircling + 2) - facing - 180.0f), 0.0f, 15.0f)
        << "S: towards the camera";
}

// The player walking into its camera, which the room's wall holds in, never comes nearer the
// camera than the map's nearest follow distance: the camera rises over it instead, and keeps
// looking at it.
TEST_F(PlayerWalkTest, TheCameraNeverComesIntoThePlayer)
{
    for (int phase = 1; phase < kNumPhases; ++phase) { // the camera blends in from its start point first
        SCOPED_TRACE(kPhases[phase].name);
        EXPECT_GE(After(phase).nearestCamera, sample::kCameraNearest - 0.01f);
    }
    const PhaseNote& atWall = After(kNumPhases - 1);
    const float toWall = std::min({atWall.player.x - sample::kRoomMin.x, sample::kRoomMax.x - atWall.player.x,
                                   atWall.player.y - sample::kRoomMin.y, sample::kRoomMax.y - atWall.player.y});
    EXPECT_LT(toWall, 1.5f) << "backed against the wall";
    EXPECT_GT(atWall.camera.z, atWall.player.z + 1.0f) << "it rose over the player";
}

// The left stick pushed ahead walks the player ahead as W does.
TEST_F(PlayerWalkTest, TheLeftStickWalksThePlayerAsTheKeysDo)
{
    mVec3 walked;
    walked.Sub(After(kStick).player, After(kStick - 1).player);
    const float seconds = float(kPhases[kStick].frames) * gcConfig::GetScaledUpdateTime().GetSeconds();
    EXPECT_GT(walked.y, 0.4f * sample::kPlayerWalkSpeed * seconds);
    EXPECT_NEAR(walked.x, 0.0f, 0.2f * sample::kPlayerWalkSpeed * seconds);
    EXPECT_NEAR(gcControllerAngles::WrapDifference(After(kStick).heading), 0.0f, 20.0f);
}

// The map's start registers the wooden patch's surface template, so the fire manager builds
// the patch's one container from the room's model, unlit; the heat the start applies after
// its delay ignites it, and the fire spreads over the patch.
TEST_F(PlayerWalkTest, HeatIgnitesTheWoodenPatchAndItsFlamesSpread)
{
    EXPECT_EQ(Start().surfaces, 1) << "the patch is one flat, connected piece";
    EXPECT_EQ(Start().flames, 0) << "before the heat's delay";
    const float heatedBy = sample::kFireHeatDelay / gcConfig::GetScaledUpdateTime().GetSeconds();
    ASSERT_LT(heatedBy, float(kPhases[0].frames + kPhases[1].frames));
    EXPECT_GT(After(1).flames, 0) << "after the heat";
    EXPECT_GT(After(kNumPhases - 1).flames, After(1).flames) << "spread";
    EXPECT_EQ(After(kNumPhases - 1).surfaces, 1);
}

} // namespace
