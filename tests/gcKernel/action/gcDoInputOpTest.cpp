// Input Op and Mouse Operation: the controller an input action resolves, what reaches the
// joystick and the mouse, the conversion of old input blocks, the reset of what a new
// operation does not use, and the listings.

#include "ScriptDataTestSupport.h"

#include "gcKernel/action/gcDoInputOp.h"
#include "gcKernel/action/gcDoMouseOp.h"
#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/net/gcPlayer.h"
#include "gcKernel/script/gcEvent.h"
#include "gcKernel/value/gcValNumber.h"

#include "eRuntime/input/eInputJoystick.h"
#include "eRuntime/input/eInputMouse.h"

#include "cFoundation/io/cWriteBlock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using J = eInputJoystick;
using Input = gcDoInputOp;
using Mouse = gcDoMouseOp;

// An input action that writes the block of version 2, 3 or 4: no Source and no Index; 2
// without the parameters, 3 without the cursor.
class tOldInputOp : public Input {
public:
    // The owner goes to the real action, while the version is kept for Write alone, so one class
    // can produce each of the old layouts.
    tOldInputOp(cBase* owner, unsigned int version) : Input(owner), m_version(version) {}

    // Replaces the current writer with the old layout, field by field, so the order of the calls
    // is the format and must not change. Reading is not overridden: the test reads the result back
    // with a plain gcDoInputOp.
    void Write(cFile& file) const override
    {
        // The block is opened with the old number, which is what makes the reader take its path
        // for old versions.
        cWriteBlock block(file, m_version);
        gcAction::Write(file);
        // The cast is needed because this override is const while the accessor is used as a
        // non-const one.
        const_cast<tOldInputOp*>(this)->GetPlayerEntity().Write(file);
        block.Write(static_cast<int32_t>(m_op));
        // Four bindings are stored as plain integers: three zeros, then kButton1 in the last
        // place.
        for (int32_t binding = 0; binding < 4; ++binding) {
            block.Write(binding == 3 ? int32_t {J::kButton1} : int32_t {0});
        }
        // A version 2 block ends before this point, so its reader has no parameters to take a
        // controller number from.
        if (m_version >= 3) {
            const_cast<tOldInputOp*>(this)->GetParam1().Write(block);
            const_cast<tOldInputOp*>(this)->GetParam2().Write(block);
        }
        if (m_version >= 4) {
            const_cast<tOldInputOp*>(this)->GetCursor().Write(file);
        }
    }

    // Held as a raw integer, not as a gcOp, because the stored codes differ from the values of
    // today's enumeration.
    int32_t m_op = 0;

private:
    unsigned int m_version;
};

// The joystick slots, the default controller and the mouse state are static and outlive a test, so
// the fixture records them when it is built and puts them back when it is destroyed. The pointer
// flags are the exception: they are switched off, not restored.
class gcDoInputOpTest : public ScriptDataTest {
protected:
    ~gcDoInputOpTest() override
    {
        J::s_bSimulatedPointer = m_savedSimulated;
        for (int slot = 0; slot < J::kNumSlots; ++slot) {
            J::s_state[slot].pointerEnabled = false;
        }
        gcPlayer::SetDefaultController(m_savedDefault);
        eInputMouse::s_state = m_savedMouse;
    }

    // Builds an action from the pool with its operation, source, index and first parameter set.
    // The operation goes first because a change of operation can reset operands, as the cursor
    // test below shows. The second parameter, the bindings and the cursor keep what a new action
    // has.
    Input& InputAction(Input::gcOp op, Input::gcSource source, float index, float param1)
    {
        Input* const action = Own(Input::New(&m_pool, nullptr));
        action->SetOp(op);
        action->SetSource(source);
        action->GetIndex() = gcValNumber::Make(&m_pool, index);
        action->GetParam1() = gcValNumber::Make(&m_pool, param1);
        return *action;
    }

    // Folds the pointer flags into one number, with bit n for slot n, so that a single comparison
    // also catches a wrong slot being switched on. Slots 1 and 3 together give 2 + 8 = 10.
    static int EnabledPointers()
    {
        int mask = 0;
        for (int slot = 0; slot < J::kNumSlots; ++slot) {
            mask |= J::s_state[slot].pointerEnabled ? 1 << slot : 0;
        }
        return mask;
    }

    // These initialisers run before the test body, so they hold the values from before the test
    // changed anything.
    const bool m_savedSimulated = J::s_bSimulatedPointer;
    const int m_savedDefault = gcPlayer::GetDefaultController();
    const eInputMouse::eInputState m_savedMouse = eInputMouse::s_state;
};

// Each case switches a pointer on through one source and compares the whole mask. The index counts
// for kSpecific alone; the other sources end at the main controller here, since no participants
// are set up.
TEST_F(gcDoInputOpTest, TheSourceChoosesTheControllerAndOnlySlotsAreTouched)
{
    struct tCase {
        Input::gcSource source;
        float index;
        int mainController;
        int enabled; // mask of the pointers switched on
    };
    // The first three rows have main controller 0, so an action that wrongly fell back to it would
    // show as mask 1. Index 1.9 becomes slot 1 and gives mask 2, while 4.0 and -1.0 must leave the
    // mask at 0.
    const tCase cases[] = {
        {Input::kSpecific, 1.9f, 0, 1 << 1}, // truncated
        {Input::kSpecific, 4.0f, 0, 0},
        {Input::kSpecific, -1.0f, 0, 0},
        {Input::kDefault, 0.0f, 3, 1 << 3},
        {Input::kDefault, 0.0f, -1, 0}, // no main controller
        {Input::kPlayerEntity, 0.0f, 2, 1 << 2}, // no entity resolves: the main controller
        {static_cast<Input::gcSource>(7), 0.0f, 2, 1 << 2},
    };
    J::s_bSimulatedPointer = true;
    for (const tCase& c : cases) {
        // The slots are shared by the cases, so they are cleared each time; otherwise a pointer
        // left on by an earlier row would appear in this mask.
        for (int slot = 0; slot < J::kNumSlots; ++slot) {
            J::s_state[slot].pointerEnabled = false;
        }
        gcPlayer::SetDefaultController(c.mainController);
        // The answer is 0 in every row, whether a controller was found or not, so only the mask
        // tells the cases apart.
        EXPECT_EQ(InputAction(Input::kEnablePointer, c.source, c.index, 1.0f).Evaluate(), 0.0f);
        EXPECT_EQ(EnabledPointers(), c.enabled) << "source " << c.source << ", index " << c.index;
    }
}

// An entity that resolves but belongs to no player is different from no entity at all: the first
// touches nothing, the second falls back to the main controller as in the test above.
TEST_F(gcDoInputOpTest, AnEntityNoPlayerControlsTouchesNoControllerButTheSimulatedPointerNeedsNone)
{
    gcEntity* const crate = MakeLive<gcEntity>("Crate");
    // Controller 0 is present as the main one, so a wrong fallback would give mask 1 instead of 0.
    gcPlayer::SetDefaultController(0);
    J::s_bSimulatedPointer = true;
    SetParticipants({crate});
    // Built after the participants are set and kept as a named local, so that it is still alive
    // when the actions below are evaluated.
    const gcEvent::gcStack frame(nullptr, m_params, m_data);
    InputAction(Input::kEnablePointer, Input::kPlayerEntity, 0.0f, 1.0f).Evaluate();
    EXPECT_EQ(EnabledPointers(), 0);

    // With no main controller the simulated pointer must still change, because it is one flag for
    // all slots. The parameter 0 turns it off and 2 turns it on, so the value is not compared with
    // 1.
    gcPlayer::SetDefaultController(-1);
    InputAction(Input::kEnableSimulatedPointer, Input::kDefault, 0.0f, 0.0f).Evaluate();
    EXPECT_FALSE(J::s_bSimulatedPointer);
    InputAction(Input::kEnableSimulatedPointer, Input::kDefault, 0.0f, 2.0f).Evaluate();
    EXPECT_TRUE(J::s_bSimulatedPointer);
}

// Pointer operations of old blocks kept the controller in the first parameter. With parameters 2
// and 1, stored code 11 reads as Controller[2.000] with the argument 1.000: the first moves to the
// index and the second takes its place. Code 5 keeps both parameters and gets the player entity as
// its source. Version 2 has no parameters, so index and argument list as 0.
TEST_F(gcDoInputOpTest, OldBlocksTakeTheControllerNumberFromTheFirstParameter)
{
    struct tCase {
        unsigned int version;
        int32_t storedOp;
        Input::gcOp op;
        Input::gcSource source;
        const char* text;
    };
    const tCase cases[] = {
        {4, 11, Input::kEnablePointer, Input::kSpecific, "Controller[2.000].Input.EnablePointer( 1.000 )"},
        {4, 13, Input::kSetPointerCursor, Input::kSpecific, "Controller[2.000].Input.SetPointerCursor( <none> )"},
        {4, 5, Input::kSetAccelSensitivity, Input::kPlayerEntity,
            "<Initiator>.Input.SetAccelSensitivity( 2.000, 1.000 )"},
        {3, 11, Input::kEnablePointer, Input::kSpecific, "Controller[2.000].Input.EnablePointer( 1.000 )"},
        {2, 11, Input::kEnablePointer, Input::kSpecific, "Controller[0].Input.EnablePointer( 0 )"},
    };
    for (const tCase& c : cases) {
        tOldInputOp old(nullptr, c.version);
        old.m_op = c.storedOp;
        old.GetParam1() = gcValNumber::Make(&m_pool, 2.0f);
        old.GetParam2() = gcValNumber::Make(&m_pool, 1.0f);
        Input* const read = Own(Input::New(&m_pool, nullptr));
        // The virtual Write produces the old block and the plain action reads it. A failed read
        // ends the test, since the checks below would look at a half-filled action.
        ASSERT_TRUE(RoundTrip(old, *read)) << "version " << c.version;
        EXPECT_EQ(read->GetOp(), c.op) << "version " << c.version << ", code " << c.storedOp;
        EXPECT_EQ(read->GetSource(), c.source) << "version " << c.version << ", code " << c.storedOp;
        EXPECT_EQ(RuleText(*read), c.text) << "version " << c.version << ", code " << c.storedOp;
    }
    // Version 1 lies below the oldest readable block and must be refused.
    tOldInputOp tooOld(nullptr, 1);
    Input* const refused = Own(Input::New(&m_pool, nullptr));
    EXPECT_FALSE(RoundTrip(tooOld, *refused));
}

TEST_F(gcDoInputOpTest, ListsTheControllerTheOperationAndItsArguments)
{
    struct tCase {
        Input::gcOp op;
        Input::gcSource source;
        const char* text;
    };
    // Every row has index 1.0 and first parameter 0.5, and an operation lists just what it uses.
    // The simulated pointer shows no controller even with kSpecific, and an unset second parameter
    // lists as 0. Code 11 has no name here although old blocks store it, so reading translates the
    // codes. The literal is split after the question marks because two of them before a
    // parenthesis could be taken as a trigraph.
    const tCase cases[] = {
        {Input::kBindAnalog, Input::kDefault, "<Default>.Input.BindAnalog( LThumb, XAxis, Min )"},
        {Input::kBindButtonClear, Input::kPlayerEntity, "<Initiator>.Input.BindButtonClear( Button1 )"},
        {Input::kSetHorizonSensitivity, Input::kSpecific, "Controller[1.000].Input.SetHorizonSensitivity( 0.500, 0 )"},
        {Input::kEnableSimulatedPointer, Input::kSpecific, "Input.EnableSimulatedPointer( 0.500 )"},
        {Input::kBindReset, static_cast<Input::gcSource>(5), ".Input.BindReset(  )"},
        {static_cast<Input::gcOp>(11), Input::kDefault, "<Default>.Input.???" "(  )"},
    };
    for (const tCase& c : cases) {
        EXPECT_EQ(RuleText(InputAction(c.op, c.source, 1.0f, 0.5f)), c.text);
    }
    // With its rule cleared the player entity names nobody, so the listing shows the default
    // controller instead of the initiator.
    Input& unnamed = InputAction(Input::kCaptureJoystick, Input::kPlayerEntity, 0.0f, 0.0f);
    unnamed.GetPlayerEntity().Clear(gcDesiredEntityHelper::kNone);
    EXPECT_EQ(RuleText(unnamed), "<Default>.Input.CaptureJoystick(  )");
}

// The rule kNone serves as a mark, since a reset cursor has kExplicit: whichever rule is found
// afterwards tells whether the reset happened.
TEST_F(gcDoInputOpTest, ANewOperationResetsTheCursorOfTheOldOne)
{
    Input& input = InputAction(Input::kSetPointerCursor, Input::kDefault, 0.0f, 0.0f);
    input.GetCursor().SetHelper(gcDesiredSpriteHelper(gcDesiredObjectHelper::kNone));
    // Setting the operation it already has is no change, so the cursor must survive.
    input.SetOp(Input::kSetPointerCursor);
    EXPECT_EQ(input.GetCursor().GetHelper().GetRule(), gcDesiredObjectHelper::kNone);
    input.SetOp(Input::kEnablePointer);
    EXPECT_EQ(input.GetCursor().GetHelper().GetRule(), gcDesiredObjectHelper::kExplicit);

    Mouse* const mouse = Own(Mouse::New(&m_pool, nullptr));
    mouse->SetOp(Mouse::kSetCursor);
    mouse->GetCursor().SetHelper(gcDesiredSpriteHelper(gcDesiredObjectHelper::kNone));
    mouse->SetColor(eColor {0x80102030u});
    mouse->SetOp(Mouse::kBeginDrag);
    EXPECT_EQ(mouse->GetCursor().GetHelper().GetRule(), gcDesiredObjectHelper::kExplicit);
    // The colour must last through both changes of operation, unlike the cursor, which the first
    // one reset.
    mouse->SetOp(Mouse::kEndDrag);
    EXPECT_EQ(uint32_t(mouse->GetColor()), 0x80102030u) << "the colour stays";
    EXPECT_EQ(mouse->GetMaterial().Get(), nullptr);
}

// Follows one drag through begin, update and end on the static mouse state, then checks the
// listings on the same action.
TEST_F(gcDoInputOpTest, TheMouseDragsFromItsPositionAndLists)
{
    // The integer position is stored as floats in the drag, and the negative y shows that the sign
    // survives.
    eInputMouse::s_state.x = 12;
    eInputMouse::s_state.y = -7;
    Mouse* const mouse = Own(Mouse::New(&m_pool, nullptr));
    mouse->SetColor(eColor {0x80102030u});
    // No operation was set, so this also shows that a new mouse action begins a drag.
    EXPECT_EQ(mouse->Evaluate(), 0.0f);
    EXPECT_TRUE(eInputMouse::IsDragging());
    EXPECT_EQ(eInputMouse::s_state.dragStart.x, 12.0f);
    EXPECT_EQ(eInputMouse::s_state.dragEnd.y, -7.0f);
    EXPECT_EQ(uint32_t(eInputMouse::s_state.dragColor), 0x80102030u);
    // The mouse moves between the two operations, so the update must change the end to 30 and
    // leave the start at 12.
    eInputMouse::s_state.x = 30;
    mouse->SetOp(Mouse::kUpdateDrag);
    mouse->Evaluate();
    EXPECT_EQ(eInputMouse::s_state.dragEnd.x, 30.0f);
    EXPECT_EQ(eInputMouse::s_state.dragStart.x, 12.0f);
    mouse->SetOp(Mouse::kEndDrag);
    mouse->Evaluate();
    EXPECT_FALSE(eInputMouse::IsDragging());

    EXPECT_EQ(RuleText(*mouse), "Mouse.EndDrag( )");
    mouse->SetOp(Mouse::kSetCursor);
    EXPECT_EQ(RuleText(*mouse), "Mouse.SetCursor( <none> )");
    mouse->SetOp(static_cast<Mouse::gcMouseOp>(9));
    EXPECT_EQ(RuleText(*mouse), "Mouse.???" "( )");
}

} // namespace
