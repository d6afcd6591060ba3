// The controller functions: the controller that drives an object, and the queries of a
// button on one controller or summed over all four.

#include "ScriptDataTestSupport.h"

#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/net/gcPlayer.h"
#include "gcKernel/ui/gcControllerInput.h"

#include "eRuntime/input/eInputJoystick.h"

#include <gtest/gtest.h>

namespace {

using J = eInputJoystick;

class gcControllerInputTest : public ScriptDataTest {
protected:
    gcControllerInputTest()
    {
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
        for (int slot = 0; slot < J::kNumSlots; ++slot) {
            J::s_state[slot] = m_saved[slot];
        }
        for (int slot = 0; slot < gcPlayer::kMaxPlayers; ++slot) {
            *gcPlayer::Get(slot) = gcPlayer(nullptr, slot);
        }
        gcPlayer::SetDefaultController(m_savedDefault);
    }

    J::eInputState m_saved[J::kNumSlots];
    const int m_savedDefault = gcPlayer::GetDefaultController();
};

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
    EXPECT_EQ(gcGetControllerIndex(crate), -1);
    gcPlayer::SetDefaultController(-1);
    EXPECT_EQ(gcGetControllerIndex(nullptr), -1);
}

TEST_F(gcControllerInputTest, AQueryReadsOneControllerOrAddsUpAllFour)
{
    J::s_state[0].buttons[J::kButton1].pressed = true;
    J::s_state[0].buttons[J::kButton1].raw = 255;
    J::s_state[0].buttons[J::kButton1].value = 1.0f;
    J::s_state[2].buttons[J::kButton1].value = 0.5f;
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
    const Case cases[] = {
        {"pressed on its controller", gcControllerQuery_Pressed, J::kButton1, 0, 1.0f},
        {"not pressed on another", gcControllerQuery_Pressed, J::kButton1, 2, 0.0f},
        {"down", gcControllerQuery_Down, J::kButton1, 0, 1.0f},
        {"the values added up", gcControllerQuery_Value, J::kButton1, -1, 1.5f},
        {"held half a second", gcControllerQuery_DownTime, J::kButton1, 2, 0.5f},
        {"the last pressed", gcControllerQuery_LastPressed, J::kButton1, 2, 1.0f},
        {"three of four present", gcControllerQuery_Present, J::kNone, -1, 3.0f},
        {"a button outside the table", gcControllerQuery_Value, J::kNumButtons, 0, 0.0f},
        {"a controller outside the slots", gcControllerQuery_Value, J::kButton1, J::kNumSlots, 0.0f},
        {"a query outside the table", 99, J::kButton1, 0, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(gcGetControllerValue(c.query, c.button, c.controller, 0.0f), c.value);
    }
}

} // namespace
