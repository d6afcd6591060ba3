// The wooden patch left to burn on the play map for two minutes of game time, then sprayed:
// the game run whole in the test program on the sample data it writes, its frames as fast as
// they come (the frame pacer's clock is the test's own, moved on by each wait). When the
// patch has burnt two minutes the seam stands the player before it, facing it so that the
// hose lands on its middle, and holds Space until nothing burns; every map frame it notes
// the flames and how full the two fire pools are. The checks read the notes and the log.
// One process, one run (CTest runs each test on its own).

#include "pc/support/SampleGameData.h"
#include "sample/SampleDataWriter.h"
#include "sample/SampleLayout.h"

#include "gcKernel/action/gcDoParticleSpawn.h"
#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/fire/gcFireMgr.h"
#include "gcKernel/kernel/gcFramePacer.h"
#include "gcKernel/kernel/gcGame.h"
#include "gcKernel/map/gcMap.h"
#include "gcKernel/settings/gcConfig.h"
#include "gcKernel/settings/gcConfiguration.h"

#include "support/DataFileTestSupport.h"
#include "support/FrameClockTestSupport.h"

#include "eRuntime/input/eInput.h"
#include "eRuntime/input/eInputKeyboardPlatform.h"
#include "eRuntime/physics/ePhysics.h"
#include "eRuntime/render/device/eVideoPlatform.h"

#include "cFoundation/io/cFile.h"
#include "cFoundation/io/cFileSystem.h"
#include "cFoundation/system/cApp.h"
#include "cFoundation/system/cCommandLine.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kFramesPerSecond = 30; // the default update rate
constexpr int kBurnFrames = 120 * kFramesPerSecond;
// The longest the hose is held; the run quits kAfterOutFrames after the last flame goes.
constexpr int kMostSprayFrames = 60 * kFramesPerSecond;
constexpr int kAfterOutFrames = 3 * kFramesPerSecond;
// The patch's nodes and the crate's when all burn, at the least.
constexpr int kWholeFireFlames = 12;
// The most of its range a fire pool may take: the rest is its headroom.
constexpr float kMostUsed = 0.9f;

// One map frame as the seam saw it.
struct BurnNote {
    int flames = 0; // every fire kind's burning nodes
    int realFlames = 0; // of those, the ones with a flame to show
    float fire1Used = 0.0f; // of each pool's range
    float fire2Used = 0.0f;
};

struct BurnRun {
    std::vector<BurnNote> notes;
    int sprayFrom = -1; // the first frame Space is held
    int outAt = -1; // the first sprayed frame with no flame
    std::array<uint8_t, 512> keys {};
    double clock = 0.0; // the frame pacer's, seconds
};
BurnRun s_burn;

double BurnClockNow() { return s_burn.clock; }
void BurnClockSleep(double seconds) { s_burn.clock += seconds; }

float UsedShare(cDynamicMemPool& pool)
{
    const cMemAllocator& allocator = *pool.GetAllocator();
    return allocator.GetAllocatedSize() > 0 ? float(allocator.GetUsedSize()) / float(allocator.GetAllocatedSize()) : 1.0f;
}

gcEntity* FindBurnPlayer()
{
    gcMap* const map = gcMap::Get();
    cGroup* const entities = map != nullptr ? map->GetGroup(gcMap::kEntities) : nullptr;
    return entities != nullptr ? static_cast<gcEntity*>(entities->FindObject(sample::guid::kPlayerEntity)) : nullptr;
}

// Where a player stands to hose the patch's middle from its near side, facing +y.
mOCS BeforeThePatch()
{
    const float nozzleHeight = sample::kPlayerStandingHeight + sample::kNozzleHeight;
    const float reach = nozzleHeight / std::tan(-sample::kHosePitch * gcDoParticleSpawn::kDegreesToRadians) + sample::kNozzleAhead;
    mOCS frame = mOCS::Identity();
    frame.origin = mVec3(sample::kCiHoseAim.x, sample::kCiHoseAim.y - reach, sample::kPlayerStart.z);
    return frame;
}

const uint8_t* BurnKeyboard(int* outCount)
{
    *outCount = static_cast<int>(s_burn.keys.size());
    s_burn.keys.fill(0);
    const gcMap* const map = gcMap::Get();
    gcEntity* const player = FindBurnPlayer();
    if (map == nullptr || !map->IsRunning() || player == nullptr) {
        return s_burn.keys.data();
    }
    const int frame = static_cast<int>(s_burn.notes.size());
    BurnNote note;
    note.flames = int(g_FireMgr.GetVariable(gcFireMgr::kRoFcRealFlameCount) +
                      g_FireMgr.GetVariable(gcFireMgr::kRoFcVirtualFlameCount));
    note.fire1Used = UsedShare(g_FireMgr.GetFire1());
    note.fire2Used = UsedShare(g_FireMgr.GetFire2());
    note.realFlames = int(g_FireMgr.GetVariable(gcFireMgr::kRoFcRealFlameCount));
    s_burn.notes.push_back(note);
    if (frame == kBurnFrames) {
        player->SnapTo(BeforeThePatch(), true);
        s_burn.sprayFrom = frame + 1;
    }
    const bool spraying = s_burn.sprayFrom >= 0 && frame >= s_burn.sprayFrom;
    if (spraying && note.flames == 0 && s_burn.outAt < 0) {
        s_burn.outAt = frame;
    }
    const bool over = s_burn.outAt >= 0 ? frame >= s_burn.outAt + kAfterOutFrames
                                        : spraying && frame >= s_burn.sprayFrom + kMostSprayFrames;
    if (over) {
        cQuitApp();
    } else if (spraying && s_burn.outAt < 0) {
        s_burn.keys[static_cast<size_t>(eInputKeyboardPlatform::GetScancode(eInputKeyboard::kSpace))] = 1;
    }
    return s_burn.keys.data();
}

class PlayerFireTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!StartOnSampleData()) {
            return;
        }
        static_assert(sample::kPlayMapIndex == 1);
        cSetCommandLine("/map 1 /width 320 /height 180 /windowed");
        const FakeFrameClock frameClock; // the presented frames' pacing
        if (!eVideoPlatform::Initialize(nullptr, nullptr, nullptr)) {
            return;
        }
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0 || !eInput::Initialize()) {
            return;
        }
        eInputKeyboardPlatform::s_pGetKeyboardState = &BurnKeyboard;
        const gcFramePacer::cNowFunc now = std::exchange(gcFramePacer::s_pNow, &BurnClockNow);
        const gcFramePacer::cSleepFunc sleep = std::exchange(gcFramePacer::s_pSleep, &BurnClockSleep);
        s_log = std::make_unique<LogCapture>();
        s_ran = ePhysics::Initialize() && gcGame::Run();
        gcFramePacer::s_pNow = now;
        gcFramePacer::s_pSleep = sleep;
        ePhysics::Uninitialize();
        eInput::Uninitialize();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        eVideoPlatform::Uninitialize();
        gcConfiguration::Uninitialize();
    }
    static void TearDownTestSuite() { s_log.reset(); }
    void SetUp() override
    {
        ASSERT_TRUE(s_ran) << "the game did not run on the sample data";
        ASSERT_GE(s_burn.sprayFrom, 0) << "the play map did not burn for two minutes";
    }

    static inline bool s_ran = false;
    static inline std::unique_ptr<LogCapture> s_log; // the whole run's
};

// Two minutes of fire and the spray after them: nothing runs out of room, so every node the
// camera sees burning has its flame, and the hose puts the whole fire (the patch and the crate
// by it) out in about twenty seconds.
TEST_F(PlayerFireTest, TheWholePatchBurnsTwoMinutesAndTheHosePutsItOut)
{
    float fire1Most = 0.0f;
    float fire2Most = 0.0f;
    for (const BurnNote& note : s_burn.notes) {
        fire1Most = std::max(fire1Most, note.fire1Used);
        fire2Most = std::max(fire2Most, note.fire2Used);
    }
    EXPECT_FALSE(s_log->Contains("Out of memory in [Fire"));
    EXPECT_FALSE(s_log->Contains("has no room for more than"));
    EXPECT_LT(fire1Most, kMostUsed);
    EXPECT_LT(fire2Most, kMostUsed);

    const BurnNote& sprayed = s_burn.notes[size_t(s_burn.sprayFrom)];
    EXPECT_GE(sprayed.flames, kWholeFireFlames) << "the patch burns whole";
    EXPECT_GE(sprayed.realFlames, kWholeFireFlames) << "their flames show";
    ASSERT_GE(s_burn.outAt, 0) << "the fire still burns after a minute of spraying";
    const float seconds = float(s_burn.outAt - s_burn.sprayFrom) / kFramesPerSecond;
    EXPECT_GT(seconds, 15.0f);
    EXPECT_LT(seconds, 25.0f);
    EXPECT_EQ(s_burn.notes.back().flames, 0) << "nothing lights again";
}

} // namespace
