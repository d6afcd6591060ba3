// The player's hose, run whole on the sample data's CI map, where the player stands by the
// wooden patch with its hose aimed at it: the keyboard seam holds Space for a few frames
// before the patch burns (while the map captures and restores the game), the map's own timers then hold the hose ("Hose Held") on the
// burning patch, and the seam notes every map frame what the hose and the fire do, until the
// map quits itself. The checks read the notes back. One process, one run (CTest runs each
// test on its own).

#include "pc/support/SampleGameData.h"
#include "sample/SampleDataWriter.h"
#include "sample/SampleLayout.h"

#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/entity/gcEntityTemplate.h"
#include "gcKernel/fire/gcFireMgr.h"
#include "gcKernel/kernel/gcGame.h"
#include "gcKernel/map/gcMap.h"
#include "gcKernel/script/gcVariable.h"
#include "gcKernel/settings/gcConfig.h"
#include "gcKernel/settings/gcConfiguration.h"

#include "eRuntime/input/eInput.h"
#include "eRuntime/input/eInputKeyboardPlatform.h"
#include "eRuntime/physics/ePhysics.h"
#include "eRuntime/sound/eLumoSoundMgr.h"
#include "eRuntime/sound/eSoundData.h"

#include "cFoundation/io/cFile.h"
#include "cFoundation/io/cFileSystem.h"
#include "cFoundation/object/cManager.h"
#include "cFoundation/system/cCommandLine.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Map frames during which the seam holds Space: before the fire is lit (kFireHeatDelay), and
// around the map's capture and restore, which puts the hits counted since the capture back.
constexpr int kSpaceFrom = 3;
constexpr int kSpaceTo = 13;
static_assert(kSpaceFrom < sample::kCiCaptureFrames && sample::kCiRestoreFrames < kSpaceTo);
// Frames a started or stopped sound may take to reach the sound worker's voices.
constexpr int kSoundLag = 8;

// One map frame as the seam saw it: what the updates before it left, and the keys of its own.
struct FrameNote {
    bool space = false; // the seam holds it for this frame's update
    bool held = false; // the game's "Hose Held", which the CI map's timers set
    float hits = 0.0f; // the game's "Hose Hits"
    float flames = 0.0f; // every fire kind's burning nodes
    bool hoseSounds = false;
    bool ambienceSounds = false;
    float hoseSoundSeconds = 0.0f; // the game's "Hose Sound"
    int drops = 0; // the jet's water drops in the world
    int linkedDrops = 0; // those whose stream runs back to the player
};

std::vector<FrameNote> s_notes;
std::array<uint8_t, 512> s_keys {};

template <class T>
const T* FindInGame(int group, const cGUID& guid)
{
    const gcGame* const game = gcGame::Get();
    const cObject* const found = game != nullptr ? game->GetGroup(group)->FindObject(guid) : nullptr;
    return found != nullptr && found->IsA(T::Type()) ? static_cast<const T*>(found) : nullptr;
}

bool Sounds(const cGUID& guid)
{
    const eSoundData* const sound = FindInGame<eSoundData>(gcGame::kSounds, guid);
    return sound != nullptr && g_LumoSoundMgr.HasActiveInstance(*sound);
}

float ValueOf(const cGUID& guid)
{
    const gcVariable* const variable = FindInGame<gcVariable>(gcGame::kVariables, guid);
    return variable != nullptr ? variable->GetValue() : -1.0f;
}

// The jet's drops in the world into note, and how many are linked back to the player.
void CountDrops(FrameNote* note)
{
    for (cObject* object = cManager::GetFirst(); object != nullptr; object = cManager::GetNext(object)) {
        if (!object->IsA(gcEntity::Type())) {
            continue;
        }
        const gcEntity* const entity = static_cast<const gcEntity*>(object);
        const gcEntityTemplate* const kind = entity->GetTemplate();
        if (kind == nullptr || kind->GetGUID() != sample::guid::kWaterDropTemplate) {
            continue;
        }
        ++note->drops;
        const gcEntity* const next = entity->GetNextProjectile().Get();
        const gcEntityTemplate* const nextKind = next != nullptr ? next->GetTemplate() : nullptr;
        note->linkedDrops += nextKind != nullptr && nextKind->GetGUID() == sample::guid::kPlayerTemplate ? 1 : 0;
    }
}

// Notes each frame of the running map and holds Space for the frames of kSpaceFrom to kSpaceTo.
const uint8_t* HoseKeyboard(int* outCount)
{
    *outCount = static_cast<int>(s_keys.size());
    s_keys.fill(0);
    const gcMap* const map = gcMap::Get();
    if (map == nullptr || !map->IsRunning()) {
        return s_keys.data();
    }
    FrameNote note;
    const int frame = static_cast<int>(s_notes.size());
    note.space = frame >= kSpaceFrom && frame < kSpaceTo;
    note.held = ValueOf(sample::guid::kHoseHeld) != 0.0f;
    note.hits = ValueOf(sample::guid::kHoseHits);
    note.flames = g_FireMgr.GetVariable(gcFireMgr::kRoFcRealFlameCount) + g_FireMgr.GetVariable(gcFireMgr::kRoFcVirtualFlameCount);
    note.hoseSounds = Sounds(sample::guid::kHoseSound);
    note.hoseSoundSeconds = ValueOf(sample::guid::kHoseSoundSeconds);
    note.ambienceSounds = Sounds(sample::guid::kAmbientSound);
    CountDrops(&note);
    s_notes.push_back(note);
    if (note.space) {
        s_keys[static_cast<size_t>(eInputKeyboardPlatform::GetScancode(eInputKeyboard::kSpace))] = 1;
    }
    return s_keys.data();
}

// The notes of a hold: from the first taken after a held update to the first after the last,
// and how many of its frames the map's restore runs again.
struct Hold {
    int from = -1;
    int to = -1;
    int runAgain = 0;
};

class PlayerHoseTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!StartOnSampleData()) {
            return;
        }
        static_assert(sample::kCiMapIndex == 2);
        cSetCommandLine("/map 2"); // kept, not copied
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0 || !eInput::Initialize()) {
            return;
        }
        eInputKeyboardPlatform::s_pGetKeyboardState = &HoseKeyboard;
        s_ran = ePhysics::Initialize() && gcGame::Run();
        ePhysics::Uninitialize();
        eInput::Uninitialize();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        gcConfiguration::Uninitialize();
    }
    void SetUp() override
    {
        ASSERT_TRUE(s_ran) << "the game did not run on the sample data";
        ASSERT_GE(s_notes.size(), size_t(sample::kCiHoseOffFrames)) << "the CI map did not run to its end";
    }

    // The Space hold, and the timers' hold ("Hose Held", set before the player's update of a
    // frame: its note already shows it).
    static Hold SpaceHold() { return {kSpaceFrom + 1, kSpaceTo + 1, sample::kCiRestoredFrames}; }
    static Hold TimerHold()
    {
        Hold hold;
        for (int frame = 0; frame < int(s_notes.size()) && hold.to < 0; ++frame) {
            if (s_notes[size_t(frame)].held && hold.from < 0) {
                hold.from = frame;
            } else if (!s_notes[size_t(frame)].held && hold.from >= 0) {
                hold.to = frame;
            }
        }
        return hold;
    }
    static const FrameNote& At(int frame) { return s_notes[size_t(frame)]; }

    static inline bool s_ran = false;
};

// Each held frame the ray from the nozzle hits the floor before the player and counts a
// hit, Space and "Hose Held" alike (the restore takes back those of the frames it runs again); held on the fully burning patch, the water puts every
// flame out in about twenty seconds, before the hose is released, and nothing burns again by
// the end.
TEST_F(PlayerHoseTest, TheNozzlesRayHitsAndItsWaterPutsTheBurningPatchOut)
{
    for (const Hold& hold : {SpaceHold(), TimerHold()}) {
        SCOPED_TRACE(hold.from);
        ASSERT_GE(hold.from, 0);
        ASSERT_GT(hold.to, hold.from);
        EXPECT_NEAR(At(hold.to).hits - At(hold.from).hits, float(hold.to - hold.from - hold.runAgain), 1.0f)
            << "a hit each held frame";
        EXPECT_EQ(At(hold.to + kSoundLag).hits, At(hold.to).hits) << "no hit once released";
    }
    const Hold timers = TimerHold();
    EXPECT_EQ(timers.to - timers.from, sample::kCiHoseOffFrames - sample::kCiHoseOnFrames)
        << "\"Hose Off\", started as \"Hose On\" completes, stops the hose on its frame";
    EXPECT_EQ(At(SpaceHold().to).flames, 0.0f) << "Space was held before the fire was lit";
    EXPECT_GT(At(timers.from - 1).flames, 0.0f) << "the patch burns when the hose comes on";
    EXPECT_GE(At(timers.from).flames, float(sample::kCiFullFireFlames)) << "the patch burns whole";
    int out = timers.from;
    while (out < timers.to && At(out).flames > 0.0f) {
        ++out;
    }
    const float seconds = float(out - timers.from) * gcConfig::GetScaledUpdateTime().GetSeconds();
    EXPECT_GT(seconds, 12.0f) << "put out";
    EXPECT_LT(seconds, 24.0f) << "put out";
    // A node put out counts until its flame has faded and its container has let it go.
    EXPECT_EQ(s_notes.back().flames, 0.0f) << "every flame is out by the end";
}

// Each held frame the nozzle spawns a drop of the jet, its stream linked back to the player;
// where a drop lands it is destroyed, so a held hose keeps a few in flight and a released one
// none a second later.
TEST_F(PlayerHoseTest, EachHeldFrameADropLinkedToTheNozzleFliesUntilItLands)
{
    EXPECT_EQ(At(kSpaceFrom).drops, 0) << "none before the hose is held";
    for (const Hold& hold : {SpaceHold(), TimerHold()}) {
        SCOPED_TRACE(hold.from);
        int most = 0;
        for (int frame = hold.from + 1; frame < hold.to; ++frame) {
            SCOPED_TRACE(frame);
            EXPECT_GT(At(frame).drops, 0) << "drops in flight while held";
            EXPECT_EQ(At(frame).linkedDrops, At(frame).drops) << "every drop's stream runs back to the nozzle";
            most = std::max(most, At(frame).drops);
        }
        EXPECT_LT(most, 30) << "drops are destroyed where they land";
        constexpr int kSecond = 30; // frames at the default 30 updates a second
        EXPECT_EQ(At(hold.to + kSecond).drops, 0) << "none left a second after the release";
    }
}

// Pressing the hose starts its sound on the player, keeping the sound's length in "Hose
// Sound", and releasing stops it; the ambience plays from the map's start to its end.
TEST_F(PlayerHoseTest, PressingStartsTheHoseSoundAndReleasingStopsIt)
{
    EXPECT_EQ(At(kSpaceFrom).hoseSoundSeconds, 0.0f) << "nothing played yet";
    for (const Hold& hold : {SpaceHold(), TimerHold()}) {
        SCOPED_TRACE(hold.from);
        EXPECT_NEAR(At(hold.from + 1).hoseSoundSeconds, sample::kHoseSoundSeconds, 0.01f)
            << "the press keeps what the player's channel answered";
        EXPECT_FALSE(At(hold.from - 2).hoseSounds) << "silent before it is pressed";
        EXPECT_TRUE(At(hold.to - 1).hoseSounds) << "playing while held";
        EXPECT_FALSE(At(hold.to + kSoundLag).hoseSounds) << "stopped once released";
    }
    EXPECT_TRUE(At(kSoundLag).ambienceSounds);
    EXPECT_TRUE(s_notes.back().ambienceSounds);
}

} // namespace
