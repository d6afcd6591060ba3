/*
 * Checks how a channel's raw reading becomes edges, hold time, repeats and a value, and how the
 * input system steps all its devices together. The eButtonState tests call Advance directly with a
 * clock set by hand; the eInputTest ones hold fake keys and buttons and run whole frames through
 * the fixture. Both rest on the static clock eInput::s_curTime, so times in the expectations are
 * sums of the steps taken, with kFrameTicks being 10.
 */
#include "eRuntime/input/eInput.h"

#include "eRuntime/input/eInputJoystick.h"
#include "eRuntime/input/eInputKeyboard.h"
#include "eRuntime/input/eInputMouse.h"

#include "InputTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using eButtonState = eInput::eButtonState;

// Advances record at the given clock with raw as this frame's reading.
void AdvanceAt(eButtonState& record, int clock, uint8_t raw, bool allowRepeat = true, bool centred = false,
    uint8_t deadZone = 0)
{
    // The copy has to be taken before raw is overwritten, because Advance finds edges by comparing
    // the new reading with the previous record. The time reaches it through the static clock.
    const eButtonState previous = record;
    eInput::s_curTime = clock;
    record.raw = raw;
    record.Advance(previous, allowRepeat, centred, deadZone);
}

class eButtonStateTest : public testing::Test {
protected:
    // The clock is static, so it is set back for the tests that follow.
    void TearDown() override { eInput::s_curTime = 0; }
};

TEST_F(eButtonStateTest, HeldChannelRepeatsAfterTheDelayThenEveryInterval)
{
    eButtonState key;
    std::vector<int> repeats;
    // At 300 the key is not yet held longer than the delay, so 310 is first. At 340 only 30 ticks
    // have passed since then, at 350 it is 40, which exceeds 37.
    for (int clock = 0; clock <= 360; clock += kFrameTicks) {
        AdvanceAt(key, clock, 255);
        EXPECT_EQ(key.heldTime, clock);
        if (key.repeat) {
            repeats.push_back(clock);
        }
    }
    // Held longer than 300 ticks, then more than 37 ticks after the last repeat.
    EXPECT_EQ(repeats, (std::vector<int> {310, 350}));
    EXPECT_TRUE(key.pressTime == 0);
}

TEST_F(eButtonStateTest, PressSoonerThanTheDoubleTapTimeIsADoubleTap)
{
    struct Case {
        int gap; // ticks between the two presses
        bool doubleTap;
    };
    for (const Case c : {Case {149, true}, Case {150, false}}) {
        eButtonState button;
        eInput::s_curTime = 1000;
        // Puts the earlier press 298 or 300 ticks back, so that the first press here is no double
        // tap by itself.
        button.pressTime = 1000 - 2 * c.gap; // a press long before
        AdvanceAt(button, 1000, 255);
        EXPECT_FALSE(button.doubleTap);
        AdvanceAt(button, 1000 + kFrameTicks, 0);
        EXPECT_TRUE(button.released);
        // The gap runs from press to press, not from the release at 1010: 149 ticks count as a
        // double tap, 150 no longer do.
        AdvanceAt(button, 1000 + c.gap, 255);
        EXPECT_TRUE(button.pressed) << c.gap;
        EXPECT_EQ(button.doubleTap, c.doubleTap) << c.gap;
        EXPECT_EQ(button.pressTime, 1000 + c.gap);
        EXPECT_EQ(button.repeatTime, 1000 + c.gap);
    }
}

// Edges follow raw leaving or reaching 0, not the centre. Resting at 128 is therefore neither
// pressed nor released, and it gathers no held time.
TEST_F(eButtonStateTest, CentredChannelRestsAt128AndReleasesAtFullNegativeDeflection)
{
    eButtonState axis;
    AdvanceAt(axis, 0, 128, false, true);
    EXPECT_TRUE(axis.pressed); // from the raw 0 a reset leaves
    for (int frame = 1; frame < 3; ++frame) {
        AdvanceAt(axis, frame * kFrameTicks, 128, false, true);
        EXPECT_FLOAT_EQ(axis.value, 0.0f);
        EXPECT_EQ(axis.heldTime, 0);
        EXPECT_FALSE(axis.pressed);
        EXPECT_FALSE(axis.released);
    }
    AdvanceAt(axis, 30, 0, false, true);
    EXPECT_TRUE(axis.released);
    // Raw 0 lies 128 below the centre while the range is 127, so the quotient is limited to -1.
    EXPECT_FLOAT_EQ(axis.value, -1.0f);
    AdvanceAt(axis, 40, 255, false, true);
    EXPECT_TRUE(axis.pressed);
    EXPECT_FLOAT_EQ(axis.value, 1.0f);
}

// An uncentred channel has the zone taken off raw itself: 138 - 10 = 128, divided by 255 - 10 =
// 245. A centred one keeps raw and shrinks only the value towards 0: 209 - 128 - 25 = 56, divided
// by 127 - 25 = 102.
TEST_F(eButtonStateTest, DeadZoneComesOffTheReading)
{
    struct Case {
        uint8_t raw;
        bool centred;
        uint8_t deadZone;
        uint8_t rawAfter;
        float value;
    };
    const Case cases[] = {
        {138, false, 10, 128, 128.0f / 245.0f}, // a trigger
        {5, false, 10, 0, 0.0f},
        {255, false, 0, 255, 1.0f},
        {127, true, 0, 127, -1.0f / 127.0f}, // a stick at exactly 0
        {127, true, 1, 127, 0.0f},
        {209, true, 25, 209, 56.0f / 102.0f},
        {20, true, 25, 20, -83.0f / 102.0f},
    };
    for (const Case& c : cases) {
        eButtonState record;
        AdvanceAt(record, 0, c.raw, false, c.centred, c.deadZone);
        EXPECT_EQ(record.raw, c.rawAfter) << int(c.raw);
        EXPECT_FLOAT_EQ(record.value, c.value) << int(c.raw);
    }
}

TEST_F(eButtonStateTest, ChannelCannotRepeatInTheFrameOfItsPress)
{
    eButtonState key;
    // Old times that would satisfy both the delay and the interval, unless the press restarts them
    // first.
    key.pressTime = -1000;
    key.repeatTime = -1000;
    AdvanceAt(key, 0, 255);
    EXPECT_TRUE(key.pressed);
    EXPECT_FALSE(key.repeat);
    EXPECT_EQ(key.heldTime, 0);
}

using eInputTest = InputTest;

TEST_F(eInputTest, UpdateWithoutPollingClearsTheEdgesAndKeepsTheChannelHeld)
{
    // The pointer stays good across updates and shows the current record each time, so it is
    // fetched just once.
    const eButtonState* const key = eInputKeyboard::GetKeyState(eInputKeyboard::kA);
    Frame();
    m_keyboard.Hold(SDL_SCANCODE_A);
    Frame();
    ASSERT_TRUE(key->pressed);
    eInput::Update(0, false, true);
    EXPECT_FALSE(key->pressed);
    EXPECT_FALSE(key->released);
    EXPECT_EQ(key->raw, 255);
    EXPECT_EQ(key->heldTime, 0);
    // Held for 0.6 s without reading: never a repeat, the press time follows the clock.
    for (int frame = 0; frame < 36; ++frame) {
        eInput::Update(kFrameTicks, false, true);
        EXPECT_FALSE(key->repeat);
    }
    EXPECT_EQ(key->pressTime, eInput::GetCurTime());
}

// The clock belongs to the snapshot: it is saved at 7 + 5 + 10 = 22, runs on to 42 and goes back
// to 22. The press edge returns too, as it was saved in the frame of the press.
TEST_F(eInputTest, ClockAdvancesByEachStepAndRestoresWithTheSnapshot)
{
    Frame(7);
    Frame(5);
    EXPECT_EQ(eInput::GetCurTime(), 12);
    m_keyboard.Hold(SDL_SCANCODE_A);
    Frame();
    eInput::SaveState();
    EXPECT_TRUE(eInput::s_bStateSaved);
    m_keyboard.Release(SDL_SCANCODE_A);
    Frame();
    Frame();
    EXPECT_EQ(eInputKeyboard::GetKeyState(eInputKeyboard::kA)->raw, 0);
    eInput::RestoreState();
    EXPECT_FALSE(eInput::s_bStateSaved);
    EXPECT_EQ(eInput::GetCurTime(), 22);
    EXPECT_TRUE(eInputKeyboard::GetKeyState(eInputKeyboard::kA)->pressed);
}

TEST_F(eInputTest, IdleTimeIsTheLeastOfTheDevices)
{
    for (int frame = 0; frame < 5; ++frame) {
        Frame();
    }
    EXPECT_EQ(eInputKeyboard::GetIdleTime(), 5 * kFrameTicks);
    // The wheel leaves the raw 0 of the reset in the first frame, and its press ends in the second.
    EXPECT_EQ(eInputMouse::GetIdleTime(), 3 * kFrameTicks);
    // The mouse's 30 is less than the keyboard's 50, so it decides the result.
    EXPECT_EQ(eInput::GetIdleTime(), 3 * kFrameTicks);
    // Typing on the keyboard alone keeps it at 0.
    for (int frame = 0; frame < 5; ++frame) {
        // Alternating gives every frame an edge, as a release counts as activity just like a
        // press.
        if (frame % 2 == 0) {
            m_keyboard.Hold(SDL_SCANCODE_Q);
        } else {
            m_keyboard.Release(SDL_SCANCODE_Q);
        }
        Frame();
        EXPECT_EQ(eInput::GetIdleTime(), 0);
    }
    const cTimeValue mouseIdle = eInputMouse::GetIdleTime();
    // The keyboard does not touch the mouse's own count: 30 from before plus five frames of 10
    // make 80.
    EXPECT_EQ(mouseIdle, 8 * kFrameTicks);
    // With the last argument false the mouse's idle time stands still, although the clock takes a
    // step.
    eInput::Update(kFrameTicks, true, false);
    EXPECT_EQ(eInputMouse::GetIdleTime(), mouseIdle);
    eInput::ResetIdleTime();
    EXPECT_EQ(eInputMouse::GetIdleTime(), 0);
    EXPECT_EQ(eInputJoystick::GetIdleTime(-1), 0);
}

TEST_F(eInputTest, ResetPutsEveryRecordAtRestAndRecheckMarksDevicesPresent)
{
    m_keyboard.Hold(SDL_SCANCODE_A);
    m_mouse.s_mouse.buttons = SDL_BUTTON_LMASK;
    Frame();
    // Saving first gives Reset a snapshot to clear as well; the checks below cover both the flag
    // and the saved key.
    eInput::SaveState();
    eInput::Reset();
    EXPECT_FALSE(eInput::s_bStateSaved);
    // The fakes still hold the key and the button, so these zeros come from Reset alone and have
    // to be read before the next Frame.
    EXPECT_EQ(eInputKeyboard::GetKeyState(eInputKeyboard::kA)->raw, 0);
    EXPECT_EQ(eInputKeyboard::s_savedState.keys[eInputKeyboard::kA].raw, 0);
    EXPECT_EQ(eInputMouse::GetButtonState(eInputMouse::kLeft)->raw, 0);
    EXPECT_EQ(eInputMouse::GetLastButtonPressed(), eInputMouse::kAny);
    EXPECT_EQ(eInputJoystick::GetLastButtonPressed(0), eInputJoystick::kAnyButton);
    Frame();
    EXPECT_FALSE(eInputJoystick::IsControllerPresent(0)); // no pad plugged in
    // Marks the devices present without looking at them: pad 0 counts as present again although
    // the frame before had just found none.
    eInput::RecheckPresent();
    EXPECT_TRUE(eInputJoystick::IsControllerPresent(0));
    EXPECT_TRUE(eInputMouse::IsPresent());
    EXPECT_TRUE(eInputKeyboard::IsPresent());
}

} // namespace
