// Rounds of the play map played one after the other, run whole on the sample data: each round
// the seam waters the patch as soon as it burns, waits for the round's end (its fire-out
// dialog open, its time set), then presses Space for one frame, which restarts the game on
// the same map; after the last round it quits. The seam notes each round; the checks read the
// notes back. One process, one run (CTest runs each test on its own).

#include "pc/support/SampleGameData.h"
#include "sample/SampleDataWriter.h"
#include "sample/SampleLayout.h"

#include "gcKernel/fire/gcFireMgr.h"
#include "gcKernel/kernel/gcGame.h"
#include "gcKernel/map/gcMap.h"
#include "gcKernel/net/gcPlayer.h"
#include "gcKernel/script/gcVariable.h"
#include "gcKernel/settings/gcConfiguration.h"
#include "gcKernel/ui/gcUIDialog.h"
#include "gcKernel/ui/gcUITextControl.h"

#include "eRuntime/input/eInput.h"
#include "eRuntime/input/eInputKeyboardPlatform.h"
#include "eRuntime/physics/ePhysics.h"

#include "cFoundation/io/cFile.h"
#include "cFoundation/io/cFileSystem.h"
#include "cFoundation/system/cApp.h"
#include "cFoundation/system/cCommandLine.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Eight restarts: nine rounds, more than the game's player slots.
constexpr int kRounds = gcPlayer::kMaxPlayers + 1;
constexpr float kWater = 1000.0f; // a flood on the patch and the crate
constexpr float kWaterRadius = 4.0f; // metres about the patch's middle

// One round as the seam saw it.
struct RoundNote {
    int frames = 0; // map frames it ran
    bool burned = false; // "Round Burning" was set
    float seconds = -1.0f; // "Round Seconds" when it ended
    bool fireOutShown = false; // its fire-out dialog open at the end
    std::array<float, 3> timeShown {}; // the fire-out line's numbers
    int countedFrames = 0; // frames with flames counted and the flames line open
    int countShownFrames = 0; // of those, frames whose flames line showed its text and the count
    int slot = -1; // the slot controller 0 drives
    int freeSlot = -1; // the first free slot
};

std::vector<RoundNote> s_rounds;
std::array<uint8_t, 512> s_roundKeys {};
bool s_restarting = false; // Space went down in the last frame: the restart is on its way

float MapValue(const cGUID& guid)
{
    const gcMap* const map = gcMap::Get();
    const cObject* const found = map != nullptr ? map->GetGroup(gcMap::kVariables)->FindObject(guid) : nullptr;
    return found != nullptr && found->IsA(gcVariable::Type()) ? static_cast<const gcVariable*>(found)->GetValue() : -1.0f;
}

// The play map's own copy of the round's dialog.
const gcUIDialog* RoundDialog(const cGUID& dialog)
{
    const gcMap* const map = gcMap::Get();
    const cObject* const found =
        map != nullptr ? map->GetGroup(gcMap::kDialogs)->FindObject(sample::guid::OfMap(dialog, sample::kPlayMap))
                       : nullptr;
    return found != nullptr && found->IsA(gcUIDialog::Type()) ? static_cast<const gcUIDialog*>(found) : nullptr;
}

const gcUITextControl* FirstLine(const gcUIDialog& dialog)
{
    return static_cast<const gcUITextControl*>(dialog.GetControlByIndex(0));
}

// While flames are counted and the flames line is open, it shows its text with the count.
void NoteFlamesShown(RoundNote& round)
{
    const float flames = MapValue(sample::guid::kRoundFlames);
    const gcUIDialog* const dialog = RoundDialog(sample::guid::kFlamesDialog);
    if (flames <= 0.0f || dialog == nullptr || !dialog->IsOpen()) {
        return;
    }
    ++round.countedFrames;
    const gcUITextControl* const line = FirstLine(*dialog);
    const bool text = line->GetText() != nullptr && std::u16string(line->GetText()) == sample::kFlamesText;
    round.countShownFrames += text && line->GetTextParam(0) == flames ? 1 : 0;
}

// Plays the rounds: waters what burns, presses Space once a round is over, quits after the last.
const uint8_t* RoundKeyboard(int* outCount)
{
    *outCount = static_cast<int>(s_roundKeys.size());
    s_roundKeys.fill(0);
    const gcMap* const map = gcMap::Get();
    if (map == nullptr || !map->IsRunning()) {
        return s_roundKeys.data();
    }
    const bool over = MapValue(sample::guid::kRoundOver) == 1.0f;
    if (!over && s_restarting) { // the new round's first frame
        s_restarting = false;
    }
    if (s_restarting) {
        return s_roundKeys.data();
    }
    if (s_rounds.empty() || (!over && s_rounds.back().seconds >= 0.0f)) {
        s_rounds.emplace_back();
    }
    RoundNote& round = s_rounds.back();
    ++round.frames;
    round.burned = round.burned || MapValue(sample::guid::kRoundBurning) == 1.0f;
    round.slot = gcPlayer::FindByController(0);
    round.freeSlot = gcPlayer::FindFreeSlot();
    if (!over) {
        NoteFlamesShown(round);
        if (round.burned) {
            g_FireMgr.ApplyWater(kWater, mVec3(sample::kCiHoseAim.x, sample::kCiHoseAim.y, sample::kCiHoseAim.z),
                                 kWaterRadius, 0.0f);
        }
        return s_roundKeys.data();
    }
    round.seconds = MapValue(sample::guid::kRoundSeconds);
    if (const gcUIDialog* const dialog = RoundDialog(sample::guid::kFireOutDialog)) {
        round.fireOutShown = dialog->IsOpen();
        const gcUITextControl* const line = FirstLine(*dialog);
        for (int i = 0; i < 3; ++i) {
            round.timeShown[size_t(i)] = line->GetTextParam(i);
        }
    }
    if (int(s_rounds.size()) >= kRounds) {
        cQuitApp();
        return s_roundKeys.data();
    }
    s_roundKeys[static_cast<size_t>(eInputKeyboardPlatform::GetScancode(eInputKeyboard::kSpace))] = 1;
    s_restarting = true;
    return s_roundKeys.data();
}

class PlayerRoundTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!StartOnSampleData()) {
            return;
        }
        static_assert(sample::kPlayMapIndex == 1);
        cSetCommandLine("/map 1"); // kept, not copied
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0 || !eInput::Initialize()) {
            return;
        }
        eInputKeyboardPlatform::s_pGetKeyboardState = &RoundKeyboard;
        s_ran = ePhysics::Initialize() && gcGame::Run();
        ePhysics::Uninitialize();
        eInput::Uninitialize();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        gcConfiguration::Uninitialize();
    }
    void SetUp() override { ASSERT_TRUE(s_ran) << "the game did not run on the sample data"; }

    static inline bool s_ran = false;
};

// Every round burns, shows its flame count while it does, ends with its fire-out dialog showing
// the time it took, and Space starts
// the next, nine in a row; every start binds controller 0 to slot 0 again, leaving the other
// seven slots free.
TEST_F(PlayerRoundTest, NineRoundsInARowEachEndAndStartAgainInTheSameSlot)
{
    ASSERT_EQ(s_rounds.size(), size_t(kRounds));
    for (size_t i = 0; i < s_rounds.size(); ++i) {
        SCOPED_TRACE("round " + std::to_string(i));
        const RoundNote& round = s_rounds[i];
        EXPECT_TRUE(round.burned);
        EXPECT_GT(round.countedFrames, 0);
        EXPECT_EQ(round.countShownFrames, round.countedFrames) << "the flames line shows its text and the count";
        EXPECT_GT(round.seconds, 0.0f);
        EXPECT_TRUE(round.fireOutShown);
        const int seconds = static_cast<int>(round.seconds);
        EXPECT_EQ(round.timeShown, (std::array<float, 3> {float(seconds / 60), float(seconds % 60 / 10), float(seconds % 10)}));
        EXPECT_EQ(round.slot, 0);
        EXPECT_EQ(round.freeSlot, 1);
    }
}

} // namespace
