// Player Assign Controller: the device that pressed start, the default controller, local
// players joining once, the clearing of bindings, the join parameters, the listing and the
// block read.

#include "ScriptDataTestSupport.h"

#include "gcKernel/action/gcDoPlayerAssignController.h"
#include "gcKernel/net/gcPlayer.h"
#include "gcKernel/script/gcText.h"
#include "gcKernel/value/gcValNumber.h"
#include "net/PlayerSlotsTestSupport.h"

#include "eRuntime/input/eInputJoystick.h"
#include "eRuntime/input/eInputKeyboard.h"
#include "eRuntime/input/eInputMouse.h"

#include "cFoundation/io/cWriteBlock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

namespace {

using AssignController = gcDoPlayerAssignController;

// Plays the input devices by hand: tests set pressed flags directly in the static joystick,
// keyboard and mouse states, evaluate the action, and look at the bindings in gcPlayer. Because
// all of that is shared between tests, the fixture saves the device states, starts with nothing
// pressed or bound, and restores the states at the end. PressStart() adds a press and ReleaseAll()
// ends them, so a test must release before it lets another device act alone. Action() replaces the
// single m_action, which makes a reference from an earlier call invalid.
class gcDoPlayerAssignControllerTest : public ScriptDataTest {
protected:
    gcDoPlayerAssignControllerTest()
    {
        // The copy must come before ReleaseAll(), which overwrites the flags. The keyboard and
        // mouse copies are member initializers and so are already taken when this body runs.
        std::copy(std::begin(eInputJoystick::s_state), std::end(eInputJoystick::s_state), m_joysticks);
        gcPlayer::ClearAllControllers();
        ReleaseAll();
    }
    ~gcDoPlayerAssignControllerTest() override
    {
        delete m_action;
        std::copy(std::begin(m_joysticks), std::end(m_joysticks), eInputJoystick::s_state);
        eInputKeyboard::s_state = m_keyboard;
        eInputMouse::s_state = m_mouse;
        // The bindings are static, so they would carry over into the next test.
        gcPlayer::ClearAllControllers();
    }

    // Nothing pressed this frame.
    static void ReleaseAll()
    {
        // Only the pressed flag is cleared; the rest of each button state stays as it was.
        for (eInputJoystick::eInputState& state : eInputJoystick::s_state) {
            for (eInput::eButtonState& button : state.buttons) {
                button.pressed = false;
            }
        }
        for (eInput::eButtonState& key : eInputKeyboard::s_state.keys) {
            key.pressed = false;
        }
        for (eInput::eButtonState& button : eInputMouse::s_state.buttons) {
            button.pressed = false;
        }
    }
    // The slot is used as an array index unchecked, so it must be from 0 to kNumSlots - 1.
    static void PressStart(int slot) { eInputJoystick::s_state[slot].buttons[eInputJoystick::kUIStart].pressed = true; }

    AssignController& Action(AssignController::gcOperation op, float parameter1 = 0.0f, float parameter2 = 0.0f)
    {
        // Deleting null is harmless, which covers the first call in a test.
        delete m_action;
        m_action = AssignController::New(&m_pool, nullptr);
        // The operation is set before the parameters, because a switch to an operation that takes
        // none drops them, as the listing test shows.
        m_action->SetOp(op);
        m_action->GetParameter1() = gcValNumber::Make(&m_pool, parameter1);
        m_action->GetParameter2() = gcValNumber::Make(&m_pool, parameter2);
        return *m_action;
    }

    const tFreshPlayerSlots m_slots;
    eInputJoystick::eInputState m_joysticks[eInputJoystick::kNumSlots];
    const eInputKeyboard::eInputState m_keyboard = eInputKeyboard::s_state;
    const eInputMouse::eInputState m_mouse = eInputMouse::s_state;
    AssignController* m_action = nullptr;
};

TEST_F(gcDoPlayerAssignControllerTest, TheStartingControllerIsTheLowestPressingSlotOrZeroForKeyboardAndMouse)
{
    EXPECT_EQ(gcPlayer::GetStartingController(), -1);
    PressStart(2);
    EXPECT_EQ(gcPlayer::GetStartingController(), 2);
    // Slot 2 is still pressed here, so this checks the order of the slots, and also that the
    // confirm button counts as well as start.
    eInputJoystick::s_state[0].buttons[eInputJoystick::kUIConfirm].pressed = true;
    EXPECT_EQ(gcPlayer::GetStartingController(), 0) << "slot 0 wins";
    ReleaseAll();
    // Without the release, joystick slot 0 would give the same 0 and hide whether the keyboard was
    // seen.
    eInputKeyboard::s_state.keys[eInputKeyboard::kNumpadEnter].pressed = true;
    EXPECT_EQ(gcPlayer::GetStartingController(), 0);
    ReleaseAll();
    eInputMouse::s_state.buttons[eInputMouse::kLeft].pressed = true;
    // Asked through the action this time, which gives the slot number back as a float.
    EXPECT_EQ(Action(AssignController::kGetStartingController).Evaluate(), 0.0f);
}

TEST_F(gcDoPlayerAssignControllerTest, BindsTheDefaultControllerOnlyWhenStartWasPressed)
{
    // 3 differs both from the -1 for no press and from the device pressed later, so an unwanted
    // change would show.
    gcPlayer::SetDefaultController(3);
    EXPECT_EQ(Action(AssignController::kBindDefaultController).Evaluate(), -1.0f);
    EXPECT_EQ(gcPlayer::GetDefaultController(), 3) << "nothing pressed: unchanged";
    PressStart(1);
    EXPECT_EQ(Action(AssignController::kBindDefaultController).Evaluate(), 1.0f);
    EXPECT_EQ(gcPlayer::GetDefaultController(), 1);
}

TEST_F(gcDoPlayerAssignControllerTest, ADeviceJoinsOnceAndClearingOthersKeepsPlayerZero)
{
    PressStart(1);
    // The answer is the player slot taken, not the device: device 1 joins as player 0, and further
    // down device 3 joins as player 1.
    EXPECT_EQ(Action(AssignController::kAssignNewPlayer).Evaluate(), 0.0f);
    EXPECT_EQ(gcPlayer::Get(0)->GetController(), 1);
    EXPECT_EQ(Action(AssignController::kAssignNewPlayer).Evaluate(), -1.0f) << "the same device again";
    // Device 1 must be let go first: as the lower pressing slot it would be found before device 3
    // and refused again with -1.
    ReleaseAll();
    PressStart(3);
    EXPECT_EQ(Action(AssignController::kAssignNewPlayer).Evaluate(), 1.0f);
    EXPECT_EQ(gcPlayer::Get(1)->GetController(), 3);

    Action(AssignController::kClearOtherPlayerControllers).Evaluate();
    EXPECT_EQ(gcPlayer::Get(0)->GetController(), 1);
    EXPECT_EQ(gcPlayer::Get(1)->GetController(), -1);
    // The assignment table is checked next to the player, since the binding can be read from both
    // and they must agree.
    EXPECT_EQ(gcPlayer::GetControllerAssignment(1)->controller, -1);
    // Gives the default controller a value, so that the -1 expected after clearing proves a
    // change.
    gcPlayer::SetDefaultController(1);
    Action(AssignController::kClearAllPlayerControllers).Evaluate();
    EXPECT_EQ(gcPlayer::Get(0)->GetController(), -1);
    EXPECT_EQ(gcPlayer::GetDefaultController(), -1);
}

TEST_F(gcDoPlayerAssignControllerTest, AssignsControllersAndJoinParametersOnlyInsideTheSlots)
{
    // The first parameter is the player slot and the second the controller: player 2 gets
    // controller 3.
    EXPECT_EQ(Action(AssignController::kAssignController, 2.0f, 3.0f).Evaluate(), 1.0f);
    EXPECT_EQ(gcPlayer::Get(2)->GetController(), 3);
    EXPECT_EQ(gcPlayer::GetControllerAssignment(2)->controller, 3);
    // Controller 1 is bound nowhere yet, so finding it in any slot would mean that the slot -1 was
    // written somewhere.
    Action(AssignController::kAssignController, -1.0f, 1.0f).Evaluate();
    for (int slot = 0; slot < gcPlayer::kMaxPlayers; ++slot) {
        EXPECT_NE(gcPlayer::Get(slot)->GetController(), 1) << slot;
    }
    Action(AssignController::kAssignController, 2.0f, -1.0f).Evaluate();
    EXPECT_EQ(gcPlayer::Get(2)->GetController(), -1) << "a negative controller releases";

    EXPECT_EQ(Action(AssignController::kAssignLocalJoinParam, 4.0f, 0.75f).Evaluate(), 1.0f);
    EXPECT_EQ(gcPlayer::GetControllerAssignment(4)->joinParameter, 0.75f);
    // The answer is 1 here as well, so it does not tell a caller whether a parameter was stored.
    EXPECT_EQ(Action(AssignController::kAssignLocalJoinParam, 8.0f, 0.5f).Evaluate(), 1.0f) << "slot 8: nothing";
}

TEST_F(gcDoPlayerAssignControllerTest, ListsTheParametersOfTheOperationsThatTakeThemAndReadsVersionFive)
{
    AssignController& action = Action(AssignController::kAssignController, 2.0f, 3.0f);
    char buffer[128] = {};
    gcText text(buffer);
    action.GetText(text);
    EXPECT_STREQ(buffer, "AssignController( 2.000, 3.000 )");
    action.SetOp(AssignController::kGetStartingController);
    EXPECT_EQ(action.GetParameter1().Get(), nullptr) << "the parameters go with the operation";
    // A second zeroed buffer keeps the first listing out of the second comparison.
    char other[128] = {};
    gcText starting(other);
    action.GetText(starting);
    EXPECT_STREQ(other, "GetStartingController( )");

    // Returns a writer for one version. The version is captured by value because the inner lambda
    // outlives this call; action is captured by reference and must outlive both.
    const auto writeByHand = [&action](unsigned int version) {
        return [&action, version](cFile& file) {
            cWriteBlock block(file, version);
            // The qualified call writes just the base class part, not the whole action with a
            // block of its own.
            action.gcAction::Write(file);
            // Spelling out int32_t fixes the stored width of the operation at four bytes, whatever
            // type the enumeration has.
            block.Write(int32_t {AssignController::kClearAllPlayerControllers});
            action.GetParameter1().Write(block);
            action.GetParameter2().Write(block);
        };
    };
    // One version below and one above the accepted 5, so the expected result is true for the
    // middle pass alone.
    for (const unsigned int version : {4u, 5u, 6u}) {
        AssignController* const read = AssignController::New(&m_pool, nullptr);
        EXPECT_EQ(WriteThenReadInOuterBlock(m_folder.Path("assign.dat"), writeByHand(version),
                      [&](cFile& file) { return read->Read(file, &m_pool); }),
            version == 5)
            << version;
        delete read;
    }
}

} // namespace
