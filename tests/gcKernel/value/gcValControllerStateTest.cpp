// The controller state value: the controller each source chooses, what each state reads of
// one controller, the sums over all four, the rumble burst, the text, the editor's rules and
// the older blocks.

#include "ScriptDataTestSupport.h"

#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/net/gcPlayer.h"
#include "gcKernel/script/gcEvent.h"
#include "gcKernel/value/gcValControllerState.h"
#include "gcKernel/value/gcValNumber.h"

#include "eRuntime/input/eInputJoystick.h"

#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cPropertyGroup.h"

#include <gtest/gtest.h>

namespace {

using J = eInputJoystick;
using ControllerState = gcValControllerState;
using EntityHelper = gcDesiredEntityHelper;

// Each test starts from blank controller records, freshly built players and no main controller,
// then writes J::s_state directly, points the shared m_value at a source and state through Value
// or Specific, and compares Evaluate or the text. The records and the main controller are global
// to the process, so the constructor saves and the destructor restores them; without that a press
// set here would leak into other tests.
class gcValControllerStateTest : public ScriptDataTest {
protected:
    gcValControllerStateTest()
    {
        // A blank record still counts as a present controller: kPresent reads 1 for a slot no test
        // has touched, so absence has to be set explicitly.
        for (int slot = 0; slot < J::kNumSlots; ++slot) {
            m_saved[slot] = J::s_state[slot];
            J::s_state[slot] = J::eInputState();
        }
        ResetPlayers();
        // With -1 there is no main controller, and kDefault then reads all four slots as kAll
        // does, until a test chooses one.
        gcPlayer::SetDefaultController(-1);
    }
    ~gcValControllerStateTest() override
    {
        // m_saved is still alive here, since members are destroyed after the destructor body has
        // run.
        for (int slot = 0; slot < J::kNumSlots; ++slot) {
            J::s_state[slot] = m_saved[slot];
        }
        // Players are rebuilt, not restored from a copy, so this must stay in step with what the
        // constructor does; a player index or controller set by a test ends here.
        ResetPlayers();
        gcPlayer::SetDefaultController(m_savedDefault);
    }

    static void ResetPlayers()
    {
        for (int slot = 0; slot < gcPlayer::kMaxPlayers; ++slot) {
            *gcPlayer::Get(slot) = gcPlayer(nullptr, slot);
        }
    }

    // A value reading state of button from source, the Specific and Param operands set
    // where given.
    ControllerState& Value(ControllerState::gcSource source, ControllerState::gcState state, J::eButton button = J::kButton1)
    {
        // The order matters. The state is set before the button so that the selection sees it, and
        // set again afterwards so that the requested state holds even if choosing the button
        // replaces it, as the editor test shows for the thumb axes, where kDown becomes kValue.
        m_value.SetSource(source);
        m_value.SetState(state);
        m_value.SelectButton(button);
        m_value.SetState(state);
        // The reference is to the one shared value, so a later call changes what an earlier result
        // refers to, and the Specific and Param operands stay from call to call until replaced or
        // cleared.
        return m_value;
    }
    ControllerState& Specific(float index, ControllerState::gcState state, J::eButton button = J::kButton1)
    {
        // The index is a float operand, not an integer, which lets tests pass fractions, negatives
        // and numbers past the last slot. It comes from the pool, which outlives m_value.
        m_value.GetSpecific() = gcValNumber::Make(&m_pool, index);
        return Value(ControllerState::kSpecific, state, button);
    }

    // Sets the flag and the value together because states read different fields: a press at 0.5
    // counts as a whole 1 for kPressed but adds 0.5 for kValue.
    static void Press(int slot, J::eButton button, float value = 1.0f)
    {
        J::s_state[slot].buttons[button].pressed = true;
        J::s_state[slot].buttons[button].value = value;
    }

    ControllerState m_value {nullptr};
    J::eInputState m_saved[J::kNumSlots];
    // This initialiser runs before the constructor body, so it captures the main controller before
    // SetDefaultController(-1) replaces it.
    const int m_savedDefault = gcPlayer::GetDefaultController();
};

// Fills one record with values that tell its fields apart, then reads each state through the same
// controller. The fractions are exact in binary, so plain equality is enough.
TEST_F(gcValControllerStateTest, EachStateReadsItsRecordOfOneController)
{
    eInput::eButtonState& button1 = J::s_state[2].buttons[J::kButton1];
    button1.value = 0.75f;
    button1.raw = 191;
    button1.pressed = true;
    button1.released = true;
    button1.doubleTap = true;
    // Multiplying by 3 before halving keeps the half second that 3 / 2 in integers would lose. The
    // state reports seconds, hence 1.5.
    button1.heldTime = cTimeValue::TICKS_PER_SECOND * 3 / 2;
    // LThumbX is pressed without a value and DPadUp has a value without being pressed. That
    // separates kGetButtonPressed, which reads 0 for DPadUp, from kGetButtonDown, which reads 0.25
    // for it.
    J::s_state[2].buttons[J::kLThumbX].pressed = true;
    J::s_state[2].buttons[J::kDPadUp].value = 0.25f;
    J::s_state[2].lastButtonPressed = J::kButton1;
    J::s_state[2].idleTime = cTimeValue::TICKS_PER_SECOND * 4;
    J::s_state[2].changed = true;
    J::s_state[2].batteryLow = true;
    struct Case {
        ControllerState::gcState state;
        float param;
        float expected;
    };
    // For the two GetButton states param is the button number, and the other states must ignore
    // it. A number outside the buttons reads 0, including 1e30, which no int can hold, so the
    // range has to be settled before any conversion. State 20 is not listed and reads 0 too.
    const Case cases[] = {
        {ControllerState::kPressed, 0, 1.0f},
        {ControllerState::kDown, 0, 0.75f}, // the value, not the raw byte
        {ControllerState::kValue, 0, 0.75f},
        {ControllerState::kReleased, 0, 1.0f},
        {ControllerState::kDoublePressed, 0, 1.0f},
        {ControllerState::kLastPressed, 0, 1.0f},
        {ControllerState::kDownTime, 0, 1.5f},
        {ControllerState::kIdleTime, 0, 4.0f},
        {ControllerState::kPresent, 0, 1.0f},
        {ControllerState::kChanged, 0, 1.0f},
        {ControllerState::kControllerID, 0, 2.0f},
        {ControllerState::kBinding, 0, static_cast<float>(J::kButton1)},
        {ControllerState::kBatteryLow, 0, 1.0f},
        {ControllerState::kExtension, 0, 0.0f},
        {ControllerState::kNunchuk, 0, 0.0f},
        {ControllerState::kGetButtonPressed, 0, 1.0f}, // button 0, LThumbX
        {ControllerState::kGetButtonPressed, static_cast<float>(J::kButton1), 1.0f},
        {ControllerState::kGetButtonPressed, static_cast<float>(J::kDPadUp), 0.0f},
        {ControllerState::kGetButtonPressed, -1, 0.0f},
        {ControllerState::kGetButtonPressed, 85, 0.0f}, // no such button
        {ControllerState::kGetButtonDown, static_cast<float>(J::kDPadUp), 0.25f},
        {ControllerState::kGetButtonDown, 1e30f, 0.0f},
        {static_cast<ControllerState::gcState>(20), 0, 0.0f},
    };
    for (const Case& c : cases) {
        m_value.GetParam() = gcValNumber::Make(&m_pool, c.param);
        // The index is cut, not rounded: 2.9 selects controller 2, as the kControllerID case
        // shows. Rounding would give 3, whose record is blank.
        EXPECT_EQ(Specific(2.9f, c.state).Evaluate(), c.expected) << TextOf(m_value);
    }
    // Param would otherwise keep the last number of the loop, as m_value is shared.
    m_value.GetParam().Clear();
    EXPECT_EQ(Specific(1.0f, ControllerState::kPressed).Evaluate(), 0.0f) << "another controller";
}

// The source resolves to a controller index, and a negative one stands for all slots. Flags and
// values are then summed, while idle time and the controller's number follow rules of their own.
TEST_F(gcValControllerStateTest, ANegativeControllerAddsUpAllFour)
{
    Press(0, J::kButton1);
    Press(3, J::kButton1, 0.5f);
    J::s_state[1].lastButtonPressed = J::kButton1;
    J::s_state[3].lastButtonPressed = J::kButton1;
    // The smallest time lies in slot 1, neither first nor last, so picking an end slot would fail.
    // The minimum is 30 ticks, where a sum would give 300.
    J::s_state[0].idleTime = 90;
    J::s_state[1].idleTime = 30;
    J::s_state[2].idleTime = 60;
    J::s_state[3].idleTime = 120;
    // Clearing one of four present flags leaves the sum 3. The slot keeps its other fields, and
    // its 0.5 press still counts in the kValue sum: 1.0 + 0.5 = 1.5.
    J::s_state[3].present = false;
    struct Case {
        ControllerState::gcSource source;
        ControllerState::gcState state;
        float expected;
    };
    const Case cases[] = {
        {ControllerState::kAll, ControllerState::kPressed, 2.0f},
        {ControllerState::kAll, ControllerState::kValue, 1.5f},
        {ControllerState::kAll, ControllerState::kLastPressed, 2.0f},
        {ControllerState::kAll, ControllerState::kPresent, 3.0f},
        {ControllerState::kAll, ControllerState::kIdleTime, 30.0f / cTimeValue::TICKS_PER_SECOND}, // the most recently used
        {ControllerState::kAll, ControllerState::kControllerID, -1.0f},
        {ControllerState::kDefault, ControllerState::kPressed, 2.0f}, // no main controller yet
        {ControllerState::kDefault, ControllerState::kControllerID, -1.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Value(c.source, c.state).Evaluate(), c.expected) << TextOf(m_value);
    }
    EXPECT_EQ(Specific(-1.0f, ControllerState::kPressed).Evaluate(), 2.0f);
    // Past the last slot there is no record to read, so the press is 0, yet kControllerID still
    // returns the resolved index itself, 4.
    EXPECT_EQ(Specific(4.0f, ControllerState::kPressed).Evaluate(), 0.0f) << "no fifth controller";
    EXPECT_EQ(Specific(4.0f, ControllerState::kControllerID).Evaluate(), 4.0f);
    // Once a main controller is set, kDefault narrows from the sum to that slot: 0.5 from slot 3
    // alone instead of 1.5, even though the slot is marked absent.
    gcPlayer::SetDefaultController(3);
    EXPECT_EQ(Value(ControllerState::kDefault, ControllerState::kValue).Evaluate(), 0.5f);
    EXPECT_EQ(Value(ControllerState::kDefault, ControllerState::kControllerID).Evaluate(), 3.0f);
}

// Follows the path from entity to player to controller. Main controller 0, player 1 and controller
// 2 are all different, so a result shows which step was taken: 2 is right, 1 would be the player's
// index mistaken for a controller.
TEST_F(gcValControllerStateTest, ThePlayerEntitySourceReadsTheControllerOfTheEntitysPlayer)
{
    gcEntity* const hero = MakeLive<gcEntity>("Hero");
    gcEntity* const crate = MakeLive<gcEntity>("Crate");
    gcPlayer::SetDefaultController(0);
    gcPlayer* const player = gcPlayer::Get(1);
    player->SetController(2, false);
    hero->SetPlayerIndex(1);
    ASSERT_EQ(hero->GetPlayer(), player);
    Press(0, J::kButton1, 0.5f);
    Press(1, J::kButton1, 0.25f);
    Press(2, J::kButton1, 1.0f);

    // A reference to m_value, so the SetState calls further down act on the same object and its
    // entity rule stays in place.
    ControllerState& value = Value(ControllerState::kPlayerEntity, ControllerState::kControllerID);
    EXPECT_EQ(value.Evaluate(), 0.0f) << "outside a running script the reference finds none: the main controller";
    {
        SetParticipants({hero});
        // The event runs from here to the closing brace. The participants are set first, and the
        // next block starts a new frame with another entity in the role.
        const gcEvent::gcStack frame(nullptr, m_params, m_data);
        EXPECT_EQ(value.Evaluate(), 2.0f);
    }
    {
        SetParticipants({crate});
        const gcEvent::gcStack frame(nullptr, m_params, m_data);
        EXPECT_EQ(value.Evaluate(), -1.0f);
        value.SetState(ControllerState::kValue);
        // The three presses add up to 0.5 + 0.25 + 1.0 = 1.75; slot 3 is blank and adds nothing.
        EXPECT_EQ(value.Evaluate(), 1.75f) << "an entity without a player reads all four";
    }
    // With the rule cleared the hero is not consulted, although it takes part in the running event
    // and its player holds controller 2.
    value.GetEntity().Clear(EntityHelper::kNone);
    value.SetState(ControllerState::kControllerID);
    SetParticipants({hero});
    const gcEvent::gcStack frame(nullptr, m_params, m_data);
    EXPECT_EQ(value.Evaluate(), 0.0f) << "no rule: the main controller";
}

// Evaluating this state has a side effect: it sets the rumble timer of the selected slots to a
// 48th of a second, while the number returned stays 0.
TEST_F(gcValControllerStateTest, VibrateBurstStartsAShortRumbleAndReadsZero)
{
    const cTimeValue burst = cTimeValue::TICKS_PER_SECOND / 48;
    EXPECT_EQ(Specific(1.0f, ControllerState::kVibrateBurst).Evaluate(), 0.0f);
    for (int slot = 0; slot < J::kNumSlots; ++slot) {
        EXPECT_EQ(J::s_state[slot].rumbleBurstTimer, slot == 1 ? burst : cTimeValue()) << slot;
    }
    // Slot 1 already holds a burst from the first call. Its timer must equal one burst afterwards,
    // not two, so a repeat sets the timer instead of adding to it.
    EXPECT_EQ(Value(ControllerState::kAll, ControllerState::kVibrateBurst).Evaluate(), 0.0f);
    for (int slot = 0; slot < J::kNumSlots; ++slot) {
        EXPECT_EQ(J::s_state[slot].rumbleBurstTimer, burst) << slot;
    }
}

TEST_F(gcValControllerStateTest, TheTextNamesSourceButtonAndState)
{
    struct Case {
        ControllerState::gcSource source;
        ControllerState::gcState state;
        J::eButton button;
        const char* text;
    };
    const Case cases[] = {
        {ControllerState::kPlayerEntity, ControllerState::kPressed, J::kButton1, "<Initiator>.Button1.Pressed"},
        {ControllerState::kDefault, ControllerState::kDownTime, J::kStart, "<Default>.Start.DownTime"},
        {ControllerState::kAll, ControllerState::kValue, J::kLThumbX, "<All>.LThumbX"},
        {ControllerState::kAll, ControllerState::kPresent, J::kButton1, "<All>.Controller.Present"},
        {ControllerState::kAll, ControllerState::kControllerID, J::kButton1, "<All>.ControllerID"},
        {ControllerState::kAll, ControllerState::kGetButtonDown, J::kButton1, "<All>.GetButtonDown( 0 )"},
        {ControllerState::kAll, ControllerState::kPressed, static_cast<J::eButton>(99), "<All>.???.Pressed"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextOf(Value(c.source, c.state, c.button)), c.text);
    }
    EXPECT_EQ(TextOf(Specific(2.0f, ControllerState::kIdleTime)), "Controller[2.000].Controller.IdleTime");
    // Without an entity rule the text changes from <Initiator> to <Default>, matching Evaluate,
    // which then reads the main controller.
    m_value.GetEntity().Clear(EntityHelper::kNone);
    EXPECT_EQ(TextOf(Value(ControllerState::kPlayerEntity, ControllerState::kReleased)), "<Default>.Button1.Released");
}

TEST_F(gcValControllerStateTest, TheEditorOffersWhatTheSourceAndStateUse)
{
    const cPropertyGroup* const group = ControllerState::Properties();
    ASSERT_STREQ(group->GetName(), "Value");
    const cPropertyDesc* const state = group->FindProperty("Button State");
    const cPropertyDesc* const button = group->FindProperty("Button");
    const cPropertyDesc* const param = group->FindProperty("Param");
    const cPropertyDesc* const entity = group->FindProperty("Entity");
    const cPropertyDesc* const specific = group->FindProperty("Specific");
    // Each descriptor is looked up by its displayed name, so renaming a property stops the test
    // here instead of dereferencing null below.
    ASSERT_TRUE(state && button && param && entity && specific);

    Value(ControllerState::kPlayerEntity, ControllerState::kPressed);
    EXPECT_TRUE(entity->IsApplicable(m_value));
    EXPECT_FALSE(specific->IsApplicable(m_value));
    EXPECT_TRUE(button->IsApplicable(m_value));
    EXPECT_FALSE(param->IsApplicable(m_value));
    // kGetButtonDown takes its button number from Param, so Param is offered and Button is not;
    // for kPressed above it is the other way round.
    Value(ControllerState::kSpecific, ControllerState::kGetButtonDown);
    EXPECT_FALSE(entity->IsApplicable(m_value));
    EXPECT_TRUE(specific->IsApplicable(m_value));
    EXPECT_FALSE(button->IsApplicable(m_value));
    EXPECT_TRUE(param->IsApplicable(m_value));

    struct Case {
        J::eButton button;
        ControllerState::gcState chosen; // the state after choosing the button in Down
        bool stateEditable;
    };
    // Some buttons allow a single state. The listed axes, magnitudes and headings force kValue,
    // the 360 turns force kPressed, and in both cases the state can no longer be edited. LThumbZ,
    // UIConfirm and AnyButton keep kDown and leave it open.
    const Case cases[] = {
        {J::kLThumbX, ControllerState::kValue, false},
        {J::kRThumbY, ControllerState::kValue, false},
        {J::kLThumbZ, ControllerState::kDown, true},
        {J::kLThumb360CW, ControllerState::kPressed, false},
        {J::kRThumb360CCW, ControllerState::kPressed, false},
        {J::kLThumbMag, ControllerState::kValue, false},
        {J::kRThumbHeading, ControllerState::kValue, false},
        {J::kUIConfirm, ControllerState::kDown, true},
        {J::kAnyButton, ControllerState::kDown, true},
        {J::kMainAccelFirst, ControllerState::kValue, false},
        {J::kPointerYScreen, ControllerState::kValue, false},
    };
    for (const Case& c : cases) {
        // Reset on each pass, or the state forced by the previous button would carry over: after
        // kRThumbY, kLThumbZ would start from kValue instead of kDown.
        m_value.SetState(ControllerState::kDown);
        ASSERT_TRUE(button->SetValue(m_value, static_cast<int32_t>(c.button))) << c.button;
        // The change is reported after the new button is stored, so the rule that adjusts the
        // state sees the button just chosen.
        button->NotifyChanged(m_value);
        EXPECT_EQ(m_value.GetState(), c.chosen) << c.button;
        EXPECT_EQ(state->IsApplicable(m_value), c.stateEditable) << c.button;
    }
}

// Writes the blocks older files hold.
class tOldControllerState : public ControllerState {
public:
    using ControllerState::ControllerState;
    // Lets a test choose the version number and the content separately: fields is a callable that
    // is handed the open block and writes whatever that version held.
    template <class F>
    void WriteOld(cFile& file, unsigned int version, F&& fields) const
    {
        WriteBlock(file, version, fields);
    }
};

// Version 2 has neither a source nor a Specific operand, and version 3 has both but no Param.
// Loading must fill the gaps with defaults, so a version 2 block reads as kPlayerEntity.
TEST_F(gcValControllerStateTest, OlderBlocksLoadWithTheDefaultsOfWhatTheyLack)
{
    for (const unsigned int version : {2u, 3u}) {
        const std::string path = m_folder.Path("old.dat");
        WriteDataFile(path, [&](cFile& file) {
            const tOldControllerState old(nullptr);
            old.WriteOld(file, version, [&](cWriteBlock& block) {
                // The fields carry no names, so order is everything: the source, where present,
                // comes before the state, the button, the entity rule and last the Specific
                // operand.
                if (version >= 3) {
                    block.Write(static_cast<int32_t>(ControllerState::kAll));
                }
                block.Write(static_cast<int32_t>(ControllerState::kDownTime));
                block.Write(static_cast<int32_t>(J::kStart));
                const_cast<tOldControllerState&>(old).GetEntity().Write(file);
                if (version >= 3) {
                    const_cast<tOldControllerState&>(old).GetSpecific().Write(block);
                }
            });
        });
        ControllerState read(nullptr);
        cFile file;
        ASSERT_TRUE(file.Open(path.c_str()));
        ASSERT_TRUE(read.Read(file, &m_pool)) << version;
        EXPECT_EQ(read.GetSource(), version == 2 ? ControllerState::kPlayerEntity : ControllerState::kAll) << version;
        EXPECT_EQ(read.GetState(), ControllerState::kDownTime);
        EXPECT_EQ(read.GetButton(), J::kStart);
        // Null for different reasons: version 3 stores an empty operand, version 2 stores none at
        // all.
        EXPECT_EQ(read.GetSpecific().Get(), nullptr);
        EXPECT_EQ(read.GetParam().Get(), nullptr);
        EXPECT_EQ(TextOf(read), version == 2 ? "<Initiator>.Start.DownTime" : "<All>.Start.DownTime");
    }
}

} // namespace
