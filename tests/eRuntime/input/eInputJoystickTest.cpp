/*
 * Drives eInputJoystick with virtual SDL pads and checks the channels, slots, rumble, idle times
 * and pointer that come out. A test sets axes or buttons on a VirtualPad, calls Frame to have them
 * polled, then reads the slot's state, so a change on the pad shows only after a Frame. Motor
 * commands are read as text from FakeHaptics, whose Take also empties the log, so each check
 * covers just the calls since the last one. Configuration and the simulated pointer act through
 * shared state rather than through arguments.
 */
#include "eRuntime/input/eInputJoystick.h"

#include "eRuntime/system/eConfigBase.h"

#include "InputTestSupport.h"
#include "support/ConfigTestSupport.h"
#include "support/EnumTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using J = eInputJoystick;

// The calls that open and close motors.
std::vector<std::string> WithoutStops(const std::vector<std::string>& calls)
{
    // Finding "stop" from position 0 backwards matches only at the start of the call. Stops are
    // dropped because idle frames log them too, which would tie the expected lists to the number
    // of frames polled.
    std::vector<std::string> kept;
    for (const std::string& call : calls) {
        if (call.rfind("stop", 0) != 0) {
            kept.push_back(call);
        }
    }
    return kept;
}

const eInput::eButtonState& Channel(J::eButton button, int slot = 0)
{
    // The pointer is used unchecked, so slot and button must exist. The reference is to live state
    // and shows new values after the next Frame.
    return *J::GetButtonState(slot, button);
}

class eInputJoystickTest : public InputTest {
protected:
    void TearDown() override
    {
        // The simulated pointer is a static switch, so it is turned off here to keep it from
        // reaching the next test.
        J::EnableSimulatedPointer(false);
        InputTest::TearDown();
    }
};

TEST_F(eInputJoystickTest, SticksScaleRadiallyAndReadAsBytes)
{
    struct Case {
        int16_t axis; // SDL's left-stick x
        uint8_t raw;
        float value; // without a dead zone
    };
    // The value is raw less 128, over 127, held at -1: 209 gives 81/127, 45 gives -83/127, and 0
    // would give -128/127 but reads -1. A resting stick has raw 127, one below that centre, hence
    // -1/127 instead of 0.
    const Case cases[] = {
        {0, 127, -1.0f / 127.0f},
        {16384, 209, 81.0f / 127.0f}, // 0.5 reads 0.64
        {-16384, 45, -83.0f / 127.0f},
        {32767, 255, 1.0f},
        {-32768, 0, -1.0f},
        {30000, 255, 1.0f}, // full deflection before the rim
    };
    VirtualPad pad;
    for (const Case& c : cases) {
        pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, c.axis);
        Frame();
        EXPECT_EQ(Channel(J::kLThumbX).raw, c.raw) << c.axis;
        EXPECT_FLOAT_EQ(Channel(J::kLThumbX).value, c.value) << c.axis;
    }
    // Up is positive; each stick has its own channels.
    pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    // SDL counts down as positive, so -16384 is half way up and gives the same 209 as half way
    // right.
    pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTY, -16384);
    pad.SetAxis(SDL_CONTROLLER_AXIS_RIGHTX, -16384);
    Frame();
    EXPECT_EQ(Channel(J::kLThumbY).raw, 209);
    EXPECT_EQ(Channel(J::kRThumbX).raw, 45);
    EXPECT_EQ(Channel(J::kRThumbY).raw, 127);
    // The resting x adds its -1 to the y of 81, so the magnitude is the root of 1 + 81 * 81, over
    // 127.
    EXPECT_FLOAT_EQ(Channel(J::kLThumbMag).value, std::sqrt(1.0f + 81.0f * 81.0f) / 127.0f);
    // Headings grow to the left from straight up. An x of -1 with a y of 81 is about 0.7 degrees,
    // and the right stick's x of -83 with a y of -1 lies just past 90.
    EXPECT_NEAR(Channel(J::kLThumbHeading).value, 0.7f, 0.01f); // the resting x leans a little left
    EXPECT_NEAR(Channel(J::kRThumbHeading).value, 90.69f, 0.01f);
}

TEST_F(eInputJoystickTest, DeadZonesOfTheConfigurationApply)
{
    // The object is not handed to the joystick class: its dead zones apply because it exists, so
    // it has to live through the frames below.
    eConfigBase config(nullptr);
    SetProperty(config, "Thumbstick Dead Zone", uint8_t(25));
    SetProperty(config, "Analog Button Dead Zone", uint8_t(10));
    VirtualPad pad;
    Frame();
    EXPECT_EQ(Channel(J::kLThumbX).raw, 127);
    EXPECT_FLOAT_EQ(Channel(J::kLThumbX).value, 0.0f);
    pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 16384);
    pad.SetButton(SDL_CONTROLLER_BUTTON_A, true);
    Frame();
    // The zone is cut from the deflection and the rest is stretched to full range: (81 - 25) /
    // (127 - 25) = 56/102.
    EXPECT_FLOAT_EQ(Channel(J::kLThumbX).value, 56.0f / 102.0f);
    // For buttons the zone comes off the raw byte too, 255 - 10 = 245, while the value is scaled
    // to what remains and still reaches 1.
    EXPECT_EQ(Channel(J::kButton1).raw, 245);
    EXPECT_FLOAT_EQ(Channel(J::kButton1).value, 1.0f);
    EXPECT_FLOAT_EQ(Channel(J::kLThumbHeading).value, -90.0f);
}

TEST_F(eInputJoystickTest, ButtonsAndTriggersReachTheirChannels)
{
    struct Case {
        SDL_GameControllerButton button;
        std::vector<J::eButton> pressed;
    };
    // Channels are listed in ascending number order, since the loop below collects them that way
    // and the vectors must match exactly. Start, the stick clicks and the directional pad do not
    // set kAnyButton, and Y, Back and Guide reach no channel.
    const Case cases[] = {
        {SDL_CONTROLLER_BUTTON_A, {J::kButton1, J::kUIConfirm, J::kUIMovieSkip, J::kAnyButton}},
        {SDL_CONTROLLER_BUTTON_B, {J::kButton2, J::kUIBack, J::kAnyButton}},
        {SDL_CONTROLLER_BUTTON_X, {J::kButton4, J::kAnyButton}},
        {SDL_CONTROLLER_BUTTON_Y, {}},
        {SDL_CONTROLLER_BUTTON_BACK, {}},
        {SDL_CONTROLLER_BUTTON_GUIDE, {}},
        {SDL_CONTROLLER_BUTTON_START, {J::kStart, J::kUIStart, J::kUICinematicSkip, J::kUIMovieSkip}},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, {J::kL1, J::kUIPrevpage, J::kAnyButton}},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, {J::kR1, J::kUINextpage, J::kAnyButton}},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, {J::kLThumbZ}},
        {SDL_CONTROLLER_BUTTON_RIGHTSTICK, {J::kRThumbZ}},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, {J::kDPadUp, J::kUIUp}},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, {J::kDPadDown, J::kUIDown}},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, {J::kDPadLeft, J::kUILeft}},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, {J::kDPadRight, J::kUIRight}},
    };
    VirtualPad pad;
    Frame();
    for (const Case& c : cases) {
        pad.SetButton(c.button, true);
        Frame();
        std::vector<J::eButton> pressed;
        for (int channel = 0; channel < J::kNumButtons; ++channel) {
            if (Channel(J::eButton(channel)).pressed) {
                pressed.push_back(J::eButton(channel));
            }
        }
        EXPECT_EQ(pressed, c.pressed) << SDL_GameControllerGetStringForButton(c.button);
        // The last button pressed is the highest-numbered channel that went down in the frame,
        // which is the last one in the list. Buttons that reach no channel have nothing to
        // compare.
        if (!c.pressed.empty()) {
            EXPECT_EQ(J::GetLastButtonPressed(0), c.pressed.back());
        }
        pad.SetButton(c.button, false);
        // The release has to be polled before the next case, or two buttons would be down at once.
        Frame();
    }
    // A trigger counts at full travel only.
    pad.SetAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32766);
    pad.SetAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    Frame();
    EXPECT_FALSE(Channel(J::kL2).pressed);
    EXPECT_TRUE(Channel(J::kR2).pressed);
    EXPECT_TRUE(Channel(J::kAnyButton).pressed);
}

TEST_F(eInputJoystickTest, InterfaceDirectionsRepeatWithAPressEachTimeAndFaceButtonsNever)
{
    VirtualPad pad;
    Frame();
    pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTY, 32767); // down
    pad.SetButton(SDL_CONTROLLER_BUTTON_A, true);
    std::vector<int> downPresses;
    for (int frame = 1; frame <= 40; ++frame) {
        Frame();
        if (Channel(J::kUIDown).pressed) {
            downPresses.push_back(frame);
        }
        if (Channel(J::kUIDown).repeat) {
            EXPECT_EQ(J::GetLastButtonPressed(0), J::kUIDown);
        }
        EXPECT_FALSE(Channel(J::kButton1).repeat);
        EXPECT_FALSE(Channel(J::kUIConfirm).repeat);
    }
    // The press, then repeats after 300 ticks, each more than 37 ticks after the last.
    EXPECT_EQ(downPresses, (std::vector<int> {1, 32, 36, 40}));
}

TEST_F(eInputJoystickTest, TurningTheStickFiresAGestureEvery270Degrees)
{
    VirtualPad pad;
    const auto pointAt = [&pad](double degrees) { // clockwise from straight up
        const double radians = degrees * M_PI / 180.0;
        // SDL's y grows downwards, so the cosine is negated to put 0 degrees at the top. A
        // deflection of 0.7 stays inside the int16_t range and well out of the dead zone.
        pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, int16_t(std::lround(std::sin(radians) * 0.7 * 32767.0)));
        pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTY, int16_t(std::lround(-std::cos(radians) * 0.7 * 32767.0)));
        Frame();
    };
    pointAt(0.0);
    int clockwise = 0;
    for (int step = 1; step <= 112; ++step) { // past three full turns
        pointAt(step * 10.0);
        clockwise += Channel(J::kLThumb360CW).pressed ? 1 : 0;
        EXPECT_FALSE(Channel(J::kLThumb360CCW).pressed);
    }
    // The 112 steps cover 1120 degrees, and four gestures take 4 * 270 = 1080. The turn left over
    // is negative, as clockwise counts down.
    EXPECT_EQ(clockwise, 4);
    // Reversing starts the count again at the reversing frame's angle.
    EXPECT_LT(J::s_state[0].left360, 0.0f);
    // Ten degrees back from 1120. The count becomes about +10 instead of the old remainder plus
    // 10; the tolerance allows for angles taken from byte-sized axes.
    pointAt(1110.0);
    EXPECT_NEAR(J::s_state[0].left360, 10.0f, 1.5f);
    // A stick let go forgets the turn.
    pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    eConfigBase config(nullptr); // its dead zone brings the resting stick to 0
    Frame();
    EXPECT_FLOAT_EQ(J::s_state[0].left360, 0.0f);
}

TEST_F(eInputJoystickTest, PadKeepsItsSlotUntilItIsUnplugged)
{
    VirtualPad first;
    VirtualPad second;
    Frame();
    EXPECT_EQ(first.Slot(), 0);
    EXPECT_EQ(second.Slot(), 1);
    EXPECT_EQ(J::GetFirstPresentController(), 0);
    FakeHaptics::Take();
    first.Unplug();
    Frame();
    // The first frame closes the slot and the second reports it as gone.
    Frame();
    // The second pad now has device index 0, and stays in slot 1 alone.
    EXPECT_EQ(second.Slot(), 1);
    EXPECT_EQ(eInputJoystickPlatform::s_slots[0].controller, nullptr);
    EXPECT_FALSE(J::IsControllerPresent(0));
    EXPECT_TRUE(J::IsControllerPresent(1));
    EXPECT_EQ(J::GetFirstPresentController(), 1);
    EXPECT_EQ(eInputJoystickPlatform::s_nOpenControllers, 1);
    // The effect is destroyed before its device is closed.
    EXPECT_EQ(WithoutStops(FakeHaptics::Take()), (std::vector<std::string> {"destroy 0 0", "close 0"}));
    // A pad plugged in takes the free slot.
    VirtualPad third;
    Frame();
    EXPECT_EQ(third.Slot(), 0);
    EXPECT_EQ(second.Slot(), 1);
    // Haptic numbers go up with each pad opened and are not slot numbers: the third pad sits in
    // slot 0 but has number 2.
    EXPECT_EQ(WithoutStops(FakeHaptics::Take()), (std::vector<std::string> {"new 2"}));
    third.SetButton(SDL_CONTROLLER_BUTTON_B, true);
    Frame();
    EXPECT_TRUE(Channel(J::kButton2, 0).pressed);
    EXPECT_FALSE(Channel(J::kButton2, 1).pressed);
}

TEST_F(eInputJoystickTest, EmptySlotRestsAndReportsWhenItEmptied)
{
    {
        VirtualPad pad;
        Frame();
        Frame();
        EXPECT_TRUE(J::IsControllerPresent(0));
        // Held down as the pad goes away at the end of the block, so that the slot has a button to
        // release.
        pad.SetButton(SDL_CONTROLLER_BUTTON_A, true);
        Frame();
    }
    // The scan closes the slot after its presence was taken: it reads nothing more, and
    // reports it gone in the next frame.
    Frame();
    EXPECT_TRUE(J::IsControllerPresent(0));
    EXPECT_TRUE(Channel(J::kButton1).released);
    // An emptied slot rests at 128, the true centre, while a connected pad at rest reads 127.
    EXPECT_EQ(Channel(J::kLThumbX).raw, 128);
    Frame();
    EXPECT_FALSE(J::IsControllerPresent(0));
    EXPECT_TRUE(J::IsControllerChanged(0));
    Frame();
    // The change is reported for a single frame.
    EXPECT_FALSE(J::IsControllerChanged(0));
}

TEST_F(eInputJoystickTest, RumbleDrivesBothMotorsAtTheStrengthAskedFor)
{
    VirtualPad pad;
    Frame();
    EXPECT_EQ(FakeHaptics::Take(), (std::vector<std::string> {"new 0", "stop 0"}));
    J::AccumulateRumble(0, 0.25f);
    J::AccumulateRumble(0, 0.25f);
    Frame();
    // Strengths add up within a frame: 0.25 + 0.25 = 0.5, and half of 65535 is cut to 32767. Both
    // motors get the same strength.
    EXPECT_EQ(FakeHaptics::Take(), (std::vector<std::string> {"rumble 0 0 32767 32767", "run 0 0 1"}));
    Frame(); // nothing added: rumble stops
    EXPECT_EQ(FakeHaptics::Take(), (std::vector<std::string> {"stop 0"}));
    J::AccumulateRumble(0, 3.0f);
    Frame();
    // A sum of 3 is limited to full strength.
    EXPECT_EQ(FakeHaptics::Take(), (std::vector<std::string> {"rumble 0 0 65535 65535", "run 0 0 1"}));
    // A burst of 25 ticks lasts three frames.
    J::RumbleBurst(0, 25);
    std::vector<std::string> burst;
    for (int frame = 0; frame < 4; ++frame) {
        Frame();
        for (const std::string& call : FakeHaptics::Take()) {
            burst.push_back(call);
        }
    }
    // Each frame takes 10 ticks off the burst, so 25, 15 and 5 ticks are left as the first three
    // frames begin, and the fourth stops the motors.
    EXPECT_EQ(burst, (std::vector<std::string> {"rumble 0 0 65535 65535", "run 0 0 1", "rumble 0 0 65535 65535",
                         "run 0 0 1", "rumble 0 0 65535 65535", "run 0 0 1", "stop 0"}));
}

// A strength that is not a number stops the motors as no strength does; an infinite one
// drives them fully.
TEST_F(eInputJoystickTest, RumbleOfNoNumberStopsTheMotors)
{
    struct Case {
        float strength;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {std::numeric_limits<float>::quiet_NaN(), {"stop 0"}},
        {-std::numeric_limits<float>::infinity(), {"stop 0"}},
        {std::numeric_limits<float>::infinity(), {"rumble 0 0 65535 65535", "run 0 0 1"}},
    };
    VirtualPad pad;
    Frame();
    FakeHaptics::Take();
    // Each frame uses up what was added, so a strength from one case does not carry into the next,
    // not even one that is not a number.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strength);
        J::AccumulateRumble(0, c.strength);
        Frame();
        EXPECT_EQ(FakeHaptics::Take(), c.calls);
    }
}

TEST_F(eInputJoystickTest, RumbleSwitchesStopTheMotors)
{
    VirtualPad pad;
    Frame();
    FakeHaptics::Take();
    J::SetRumbleEnabled(0, false);
    // Switching off stops the motors at once, without waiting for a frame. While it is off, frames
    // send no motor calls at all.
    EXPECT_EQ(FakeHaptics::Take(), (std::vector<std::string> {"stop 0"}));
    J::AccumulateRumble(0, 1.0f);
    Frame();
    EXPECT_TRUE(FakeHaptics::Take().empty());
    J::SetRumbleEnabled(0, true);
    J::SetMasterRumbleEnabled(false);
    EXPECT_EQ(FakeHaptics::Take(), (std::vector<std::string> {"stop 0"}));
    // The switch is already off, and setting it again sends no second stop.
    J::SetMasterRumbleEnabled(false);
    EXPECT_TRUE(FakeHaptics::Take().empty());
    EXPECT_FALSE(J::IsMasterRumbleEnabled());
    Frame();
    EXPECT_TRUE(FakeHaptics::Take().empty());
    // A slot of -1 means all slots. Only slot 0 has a pad, so the two calls together log one stop.
    J::StopRumble(-1);
    J::StopRumble(2); // empty
    EXPECT_EQ(FakeHaptics::Take(), (std::vector<std::string> {"stop 0"}));
}

TEST_F(eInputJoystickTest, ButtonStateGivesNullForSlotsAndChannelsThatDoNotExist)
{
    // Addresses are compared, not values: the result points into s_state itself and is no copy.
    EXPECT_EQ(J::GetButtonState(0, J::kStart), &J::s_state[0].buttons[J::kStart]);
    EXPECT_EQ(J::GetFloatButtonState(3, 84), &J::s_state[3].buttons[84]);
    struct Case {
        int slot;
        int channel;
    };
    // Valid slots are 0 to 3 and valid channels 0 to 84, so the cases sit just outside each end,
    // plus one where both are far out.
    for (const Case c : {Case {0, -1}, Case {0, 85}, Case {-1, 0}, Case {4, 0}, Case {1000, 1000}}) {
        EXPECT_EQ(J::GetFloatButtonState(c.slot, c.channel), nullptr) << c.slot << " " << c.channel;
    }
    EXPECT_EQ(J::GetButtonState(0, J::kNone), nullptr);
    EXPECT_EQ(J::GetButtonBinding(2, J::kUIUp), J::kUIUp);
    EXPECT_EQ(J::GetButtonBinding(4, J::kUIUp), J::kNone);
}

TEST_F(eInputJoystickTest, IdleTimeOfAllSlotsIsTheLeast)
{
    const int seconds[J::kNumSlots] = {5, 2, 9, 0};
    for (int slot = 0; slot < J::kNumSlots; ++slot) {
        J::s_state[slot].idleTime = seconds[slot] * cTimeValue::TICKS_PER_SECOND;
    }
    // The least of 5, 2, 9 and 0 is 0, which belongs to the last slot: slots count whether or not
    // they hold a pad.
    EXPECT_EQ(J::GetIdleTime(-1), 0);
    EXPECT_EQ(J::GetIdleTime(2), 9 * cTimeValue::TICKS_PER_SECOND);
    J::ResetIdleTime(2);
    EXPECT_EQ(J::GetIdleTime(2), 0);
    // A held button still counts as idle: only values are compared.
    VirtualPad pad;
    pad.SetButton(SDL_CONTROLLER_BUTTON_A, true);
    Frame();
    J::ResetIdleTime(-1);
    Frame();
    Frame();
    // Both frames after the reset count in full, although the button is down throughout.
    EXPECT_EQ(J::GetIdleTime(0), 2 * kFrameTicks);
}

TEST_F(eInputJoystickTest, SimulatedPointerFollowsTheRightStick)
{
    eConfigBase config(nullptr); // speed factor 0.12, stick dead zone 25
    // Without the simulated pointer, enabling a slot's pointer has no effect, as the end of the
    // test shows, so this comes first.
    J::EnableSimulatedPointer(true);
    J::EnablePointer(0, true);
    VirtualPad pad;
    Frame();
    Frame(); // a slot shows a pad plugged in one frame after the scan opened it
    EXPECT_TRUE(J::IsPointerEnabled(0));
    pad.SetAxis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);
    Frame();
    // Full deflection moves the pointer by the speed factor in one frame, from 0 to 0.12, which is
    // 76.8 on a screen axis of 640.
    EXPECT_FLOAT_EQ(Channel(J::kPointerX).value, 0.12f);
    EXPECT_FLOAT_EQ(Channel(J::kPointerXScreen).value, 0.12f * 640.0f);
    EXPECT_TRUE(J::HasPointerMoved(0));
    // Eleven frames of 0.12 would make 1.32, so the pointer meets the limit of 1 during the loop
    // and stays there.
    for (int frame = 0; frame < 10; ++frame) {
        Frame();
    }
    mVec2 position;
    J::GetPointerPos(0, &position, false);
    EXPECT_FLOAT_EQ(position.x, 640.0f); // held at the screen's edge
    Frame();
    // Movement is judged by position, not by the stick: the stick is still pushed, but the pointer
    // was already at the edge the frame before.
    EXPECT_FALSE(J::HasPointerMoved(0));
    J::GetPointerPos(0, &position, true);
    EXPECT_FLOAT_EQ(position.x, 640.0f);
    // Without the simulated pointer a slot shows none.
    J::EnableSimulatedPointer(false);
    J::EnablePointer(1, true);
    EXPECT_FALSE(J::IsPointerEnabled(1));
}

TEST(eInputJoystickTableTest, ButtonTableListsAnyButtonFirstAndPointerValidBeforePointerDist)
{
    const std::vector<EnumEntry> entries = EntriesOf(cGetEnum(J::kAnyButton));
    ASSERT_EQ(entries.size(), size_t(J::kNumButtons));
    // AnyButton has value 41 but stands first, which shifts the values 0 to 40 up by one position.
    // From 42 on position and value agree again, until PointerValid, 82, comes ahead of
    // PointerDist, 80. A position in this table is therefore no substitute for the value.
    EXPECT_EQ(entries[0], (EnumEntry {"AnyButton", "<null>", 41}));
    EXPECT_EQ(entries[1], (EnumEntry {"LThumbX", "<null>", 0}));
    EXPECT_EQ(entries[41], (EnumEntry {"UIMovieSkip", "<null>", 40}));
    EXPECT_EQ(entries[42], (EnumEntry {"MainAccelRawAccelX", "<null>", 42}));
    EXPECT_EQ(entries[59], (EnumEntry {"MainAccelRoll", "<null>", 59}));
    EXPECT_EQ(entries[77], (EnumEntry {"ExtAccelRoll", "<null>", 77}));
    EXPECT_EQ(entries[80], (EnumEntry {"PointerValid", "<null>", 82}));
    EXPECT_EQ(entries[81], (EnumEntry {"PointerDist", "<null>", 80}));
    EXPECT_EQ(entries[84], (EnumEntry {"PointerYScreen", "<null>", 84}));
    EXPECT_EQ(EntriesOf(cGetEnum(J::kMid)), (std::vector<EnumEntry> {{"Min", "<null>", 0}, {"Mid", "<null>", 1},
                                                {"Max", "<null>", 2}}));
    EXPECT_EQ(std::string(cGetEnum(J::kLThumb)->GetName()), "Analog Thumb");
    EXPECT_EQ(std::string(cGetEnum(J::kXAxis)->GetName()), "Analog Axis");
}

} // namespace
