// The controller functions: the controller that drives an object, and the queries of a
// button on one controller or summed over all four, read as the controller state value
// reads them.

#include "ScriptDataTestSupport.h"
#include "net/PlayerSlotsTestSupport.h"

#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/net/gcPlayer.h"
#include "gcKernel/ui/gcControllerInput.h"
#include "gcKernel/value/gcValControllerState.h"
#include "gcKernel/value/gcValNumber.h"

#include "eRuntime/input/eInputJoystick.h"

#include <gtest/gtest.h>

namespace {

using J = eInputJoystick;
using ControllerState = gcValControllerState;

// Runs on the shared static joystick slots and player slots, so the fixture saves what it can,
// blanks the rest and puts everything back. Tests write a frame's input straight into J::s_state
// and then ask the controller functions about it.
class gcControllerInputTest : public ScriptDataTest {
protected:
    gcControllerInputTest()
    {
        gcPlayer::SetWorld(&m_world);
        // Each slot is saved before it is blanked. A blank state counts as present, which the
        // "three of four present" case relies on.
        for (int slot = 0; slot < J::kNumSlots; ++slot) {
            m_saved[slot] = J::s_state[slot];
            J::s_state[slot] = J::eInputState();
        }
        for (int slot = 0; slot < gcPlayer::kMaxPlayers; ++slot) {
            *gcPlayer::Get(slot) = gcPlayer(nullptr, slot);
        }
    }
    ~gcControllerInputTest() override
    {
        // The shared state is put back while m_world still stands. The world pointer is cleared
        // last, before the member it points to is destroyed.
        for (int slot = 0; slot < J::kNumSlots; ++slot) {
            J::s_state[slot] = m_saved[slot];
        }
        for (int slot = 0; slot < gcPlayer::kMaxPlayers; ++slot) {
            *gcPlayer::Get(slot) = gcPlayer(nullptr, slot);
        }
        gcPlayer::SetDefaultController(m_savedDefault);
        gcPlayer::SetWorld(nullptr);
    }

    tEntityWorld m_world;
    J::eInputState m_saved[J::kNumSlots];
    // This initializer runs before the constructor's body and any test, so it holds the default
    // controller as it was beforehand.
    const int m_savedDefault = gcPlayer::GetDefaultController();
};

// The default controller 2, the player's slot 1 and its controller 3 all differ, so each result
// shows which of them was read.
TEST_F(gcControllerInputTest, AnObjectIsDrivenByThePlayerWhoseEntityItIs)
{
    gcEntity* const hero = MakeLive<gcEntity>("Hero");
    gcEntity* const crate = MakeLive<gcEntity>("Crate");
    gcPlayer::SetDefaultController(2);
    gcPlayer* const player = gcPlayer::Get(1);
    player->SetController(3, false);
    player->SetEntity(hero);
    EXPECT_EQ(gcGetControllerIndex(nullptr), 2) << "the main controller";
    EXPECT_EQ(gcGetControllerIndex(hero), 3);
    // No player has the crate as its entity, so there is no controller, and the answer is not the
    // default 2.
    EXPECT_EQ(gcGetControllerIndex(crate), -1);
    // The attachment alone changes the crate's answer from -1 to 3: the search goes up to the
    // parent.
    crate->AttachToParent(hero, -1, false);
    EXPECT_EQ(gcGetControllerIndex(crate), 3) << "carried by the player's entity";
    crate->Detach(false, false);
    gcPlayer::SetDefaultController(-1);
    EXPECT_EQ(gcGetControllerIndex(nullptr), -1);
}

TEST_F(gcControllerInputTest, AQueryReadsOneControllerOrAddsUpAllFour)
{
    J::s_state[0].buttons[J::kButton1].pressed = true;
    // The raw byte differs from the value, so a "down" query that answered 255 instead of 1 would
    // show.
    J::s_state[0].buttons[J::kButton1].raw = 255;
    J::s_state[0].buttons[J::kButton1].value = 1.0f;
    // Slot 2 has a value without being pressed: its pressed query gives 0, while the sum over all
    // slots is 1.0 + 0.5 = 1.5.
    J::s_state[2].buttons[J::kButton1].value = 0.5f;
    // The time is stored in ticks and read in seconds, so half of TICKS_PER_SECOND reads as 0.5.
    J::s_state[2].buttons[J::kButton1].heldTime = cTimeValue::TICKS_PER_SECOND / 2;
    J::s_state[2].lastButtonPressed = J::kButton1;
    J::s_state[3].present = false;
    struct Case {
        const char* name;
        int query;
        int button;
        int controller;
        float value;
    };
    // A controller of -1 stands for all four. kNumButtons and kNumSlots are one past the last
    // valid index and must give 0 without indexing the tables.
    const Case cases[] = {
        {"pressed on its controller", ControllerState::kPressed, J::kButton1, 0, 1.0f},
        {"not pressed on another", ControllerState::kPressed, J::kButton1, 2, 0.0f},
        {"down", ControllerState::kDown, J::kButton1, 0, 1.0f},
        {"the values added up", ControllerState::kValue, J::kButton1, -1, 1.5f},
        {"held half a second", ControllerState::kDownTime, J::kButton1, 2, 0.5f},
        {"the last pressed", ControllerState::kLastPressed, J::kButton1, 2, 1.0f},
        {"three of four present", ControllerState::kPresent, J::kNone, -1, 3.0f},
        {"a button outside the table", ControllerState::kValue, J::kNumButtons, 0, 0.0f},
        {"a controller outside the slots", ControllerState::kValue, J::kButton1, J::kNumSlots, 0.0f},
        {"a query outside the table", 99, J::kButton1, 0, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(gcGetControllerValue(c.query, c.button, c.controller, 0.0f), c.value);
    }
}

TEST_F(gcControllerInputTest, AQueryReadsWhatTheControllerStateValueReads)
{
    // A stick at rest: its raw byte is 128, its value 0.
    J::s_state[1].buttons[J::kLThumbX].raw = 128;
    J::s_state[1].buttons[J::kButton1].pressed = true;
    J::s_state[1].buttons[J::kButton1].doubleTap = true;
    J::s_state[1].buttons[J::kButton1].value = 1.0f;
    J::s_state[1].buttons[J::kButton2].pressed = true;
    J::s_state[1].buttons[J::kButton2].value = 0.25f;
    J::s_state[1].batteryLow = true;
    for (int slot = 0; slot < J::kNumSlots; ++slot) {
        // The slots get 100, 90, 80 and 70 ticks, so the least comes from the last slot and a sum
        // would be 340.
        J::s_state[slot].idleTime = 100 - slot * 10;
    }
    struct Case {
        ControllerState::gcState state;
        J::eButton button;
        // For the two kGetButton queries this is the button's number as a float. kButton2 + 0.5
        // still means kButton2, and -1 names no button and reads 0.
        float option;
        int controller;
        float expected;
    };
    const Case cases[] = {
        {ControllerState::kDown, J::kLThumbX, 0.0f, 1, 0.0f}, // the value, not the raw byte
        {ControllerState::kDown, J::kButton2, 0.0f, 1, 0.25f},
        {ControllerState::kDoublePressed, J::kButton1, 0.0f, -1, 1.0f},
        {ControllerState::kIdleTime, J::kNone, 0.0f, -1, 70.0f / cTimeValue::TICKS_PER_SECOND}, // the least, not the sum
        {ControllerState::kGetButtonPressed, J::kNone, static_cast<float>(J::kButton2) + 0.5f, 1, 1.0f},
        {ControllerState::kGetButtonDown, J::kNone, static_cast<float>(J::kButton2), -1, 0.25f},
        {ControllerState::kGetButtonDown, J::kNone, -1.0f, 1, 0.0f},
        {ControllerState::kBatteryLow, J::kNone, 0.0f, -1, 1.0f},
        {ControllerState::kBinding, J::kStart, 0.0f, 2, static_cast<float>(J::kStart)},
    };
    for (const Case& c : cases) {
        ControllerState value(nullptr);
        // The value object picks its source by an enumerator, so the function's negative
        // controller has to be turned into kAll here.
        value.SetSource(c.controller < 0 ? ControllerState::kAll : ControllerState::kSpecific);
        value.GetSpecific() = gcValNumber::Make(&m_pool, static_cast<float>(c.controller));
        value.SelectButton(c.button);
        value.SetState(c.state);
        value.GetParam() = gcValNumber::Make(&m_pool, c.option);
        const float read = gcGetControllerValue(c.state, c.button, c.controller, c.option);
        EXPECT_FLOAT_EQ(read, c.expected) << TextOf(value);
        // Both ways of reading must agree exactly, while the expected number above is compared
        // with a float's tolerance.
        EXPECT_EQ(read, value.Evaluate()) << TextOf(value);
    }
}

} // namespace
