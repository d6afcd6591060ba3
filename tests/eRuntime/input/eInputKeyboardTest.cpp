/*
 * Checks how eInputKeyboard turns the keys held on a simulated SDL keyboard into key states, typed
 * characters, combined keys and idle time. A test holds or releases scancodes, calls Frame to have
 * them polled and then reads the result. Presses and releases are seen as differences between
 * frames, so a key must be polled as up before it can be pressed again. The last test needs no
 * keyboard and checks the table of key names.
 */
#include "eRuntime/input/eInputKeyboard.h"

#include "InputTestSupport.h"
#include "support/EnumTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

class eInputKeyboardTest : public InputTest {
protected:
    // The characters typed in each of frames polled frames while keys stay as they are;
    // 0 where none was.
    std::string TypeFor(int frames)
    {
        // Frames without a character add nothing, so the string can be shorter than the number of
        // frames: 36 frames with A held give three characters.
        std::string typed;
        for (int frame = 0; frame < frames; ++frame) {
            Frame();
            if (eInputKeyboard::GetLastASCIIChar() != 0) {
                typed += eInputKeyboard::GetLastASCIIChar();
            }
        }
        return typed;
    }
};

TEST_F(eInputKeyboardTest, HeldKeyTypesOnItsPressAndOnEachRepeat)
{
    m_keyboard.Hold(SDL_SCANCODE_A);
    // Pressed in frame 1 at 10 ticks; repeats at 320 and 360 ticks.
    EXPECT_EQ(TypeFor(36), "aaa");
    // Frame 36 is tick 360, the frame of the second repeat, so the flag is still set when it is
    // read here.
    EXPECT_TRUE(eInputKeyboard::IsKeyRepeated(eInputKeyboard::kA));
}

TEST_F(eInputKeyboardTest, CharactersFollowShiftCapsLockAndNumlock)
{
    struct Case {
        SDL_Scancode key;
        std::vector<SDL_Scancode> held;
        char typed;
    };
    // Caps Lock and Numlock count while they are held and do not toggle: A gives 'A' with Caps
    // Lock, and the next case, which holds it anew with Shift, gives 'a'. Keypad 5 types nothing
    // without Numlock, and Shift does not change the keypad's period.
    const Case cases[] = {
        {SDL_SCANCODE_1, {}, '1'},
        {SDL_SCANCODE_1, {SDL_SCANCODE_LSHIFT}, '!'},
        {SDL_SCANCODE_2, {SDL_SCANCODE_RSHIFT}, '@'},
        {SDL_SCANCODE_A, {SDL_SCANCODE_CAPSLOCK}, 'A'},
        {SDL_SCANCODE_A, {SDL_SCANCODE_CAPSLOCK, SDL_SCANCODE_LSHIFT}, 'a'},
        {SDL_SCANCODE_APOSTROPHE, {SDL_SCANCODE_LSHIFT}, '"'},
        {SDL_SCANCODE_BACKSLASH, {SDL_SCANCODE_LSHIFT}, '|'},
        {SDL_SCANCODE_GRAVE, {}, '`'},
        {SDL_SCANCODE_BACKSPACE, {}, 8},
        {SDL_SCANCODE_KP_5, {}, 0},
        {SDL_SCANCODE_KP_5, {SDL_SCANCODE_NUMLOCKCLEAR}, '5'},
        {SDL_SCANCODE_KP_PERIOD, {SDL_SCANCODE_NUMLOCKCLEAR, SDL_SCANCODE_LSHIFT}, '.'},
        {SDL_SCANCODE_F1, {}, 0},
    };
    for (const Case& c : cases) {
        for (const SDL_Scancode held : c.held) {
            m_keyboard.Hold(held);
        }
        // Modifiers are polled a frame ahead, so the frame that is checked has only the key under
        // test as a new press.
        Frame();
        m_keyboard.Hold(c.key);
        Frame();
        EXPECT_EQ(eInputKeyboard::GetLastASCIIChar(), c.typed) << SDL_GetScancodeName(c.key);
        m_keyboard.Release(c.key);
        for (const SDL_Scancode held : c.held) {
            m_keyboard.Release(held);
        }
        // Polls the releases, because some neighbouring cases use the same key and need a fresh
        // press.
        Frame();
    }
}

TEST_F(eInputKeyboardTest, LaterKeyInNumberOrderWinsTheFrame)
{
    // Z is held before 1, yet wins: keys are gone through by number, letters come after digits,
    // and a later one overwrites the character and the aux word of kAny.
    m_keyboard.Hold(SDL_SCANCODE_Z);
    m_keyboard.Hold(SDL_SCANCODE_1);
    Frame();
    EXPECT_EQ(eInputKeyboard::GetLastASCIIChar(), 'z');
    EXPECT_FLOAT_EQ(eInputKeyboard::GetKeyState(eInputKeyboard::kAny)->aux, float(eInputKeyboard::kZ));
}

TEST_F(eInputKeyboardTest, AltWithEnterLeavesEnterUpButCountsForAny)
{
    m_keyboard.Hold(SDL_SCANCODE_LALT);
    m_keyboard.Hold(SDL_SCANCODE_RETURN);
    Frame();
    // The combination hides Enter from its own state and from kCinematicSkip, which Enter
    // otherwise feeds, but kAny still sees it.
    EXPECT_EQ(eInputKeyboard::GetKeyState(eInputKeyboard::kEnter)->raw, 0);
    EXPECT_EQ(eInputKeyboard::GetKeyState(eInputKeyboard::kAny)->raw, 255);
    EXPECT_EQ(eInputKeyboard::GetKeyState(eInputKeyboard::kAlt)->raw, 255);
    EXPECT_EQ(eInputKeyboard::GetKeyState(eInputKeyboard::kCinematicSkip)->raw, 0);
    m_keyboard.Hold(SDL_SCANCODE_ESCAPE);
    Frame();
    EXPECT_TRUE(eInputKeyboard::GetKeyState(eInputKeyboard::kCinematicSkip)->pressed);
    // Enter has been down on the device all along. Once Alt is up its state goes from 0 to 255, so
    // it counts as pressed now.
    m_keyboard.Release(SDL_SCANCODE_LALT);
    m_keyboard.Release(SDL_SCANCODE_ESCAPE);
    Frame();
    EXPECT_TRUE(eInputKeyboard::GetKeyState(eInputKeyboard::kEnter)->pressed);
}

TEST_F(eInputKeyboardTest, SkipAndCombinedKeysFollowTheirSources)
{
    struct Case {
        SDL_Scancode key;
        eInputKeyboard::eKey combined;
    };
    // Each combined key is tried with one source at a time, so one source alone must both press it
    // and, when let go, release it.
    const Case cases[] = {
        {SDL_SCANCODE_SPACE, eInputKeyboard::kCinematicSkip},
        {SDL_SCANCODE_SPACE, eInputKeyboard::kMovieSkip},
        {SDL_SCANCODE_KP_ENTER, eInputKeyboard::kMovieSkip},
        {SDL_SCANCODE_RETURN, eInputKeyboard::kCinematicSkip},
        {SDL_SCANCODE_RCTRL, eInputKeyboard::kControl},
        {SDL_SCANCODE_LCTRL, eInputKeyboard::kControl},
        {SDL_SCANCODE_RALT, eInputKeyboard::kAlt},
        {SDL_SCANCODE_RSHIFT, eInputKeyboard::kShift},
    };
    for (const Case& c : cases) {
        m_keyboard.Hold(c.key);
        Frame();
        EXPECT_TRUE(eInputKeyboard::GetKeyState(c.combined)->pressed) << SDL_GetScancodeName(c.key);
        m_keyboard.Release(c.key);
        Frame();
        EXPECT_TRUE(eInputKeyboard::GetKeyState(c.combined)->released) << SDL_GetScancodeName(c.key);
    }
}

TEST_F(eInputKeyboardTest, EveryDeviceKeyReadsItsOwnScancode)
{
    // Starts at 1 because 0 is kAny, which has no key of its own on the device.
    for (int key = 1; key <= eInputKeyboard::kLastDeviceKey; ++key) {
        const int scancode = eInputKeyboardPlatform::GetScancode(eInputKeyboard::eKey(key));
        // A negative scancode marks a number without a device key.
        if (scancode < 0) {
            continue;
        }
        m_keyboard.Hold(SDL_Scancode(scancode));
        Frame();
        EXPECT_TRUE(eInputKeyboard::GetKeyState(eInputKeyboard::eKey(key))->pressed) << key;
        // The highest number held wins the aux word, so finding the key itself there also shows
        // that no later device key reads the same scancode.
        EXPECT_FLOAT_EQ(eInputKeyboard::GetKeyState(eInputKeyboard::kAny)->aux, float(key));
        m_keyboard.Release(SDL_Scancode(scancode));
        Frame();
    }
    EXPECT_EQ(eInputKeyboardPlatform::GetScancode(eInputKeyboard::kF12), SDL_SCANCODE_F12);
    EXPECT_EQ(eInputKeyboardPlatform::GetScancode(eInputKeyboard::kNumpad0), SDL_SCANCODE_KP_0);
    EXPECT_EQ(eInputKeyboardPlatform::GetScancode(eInputKeyboard::kNumpadPeriod), SDL_SCANCODE_KP_PERIOD);
    EXPECT_EQ(eInputKeyboardPlatform::GetScancode(eInputKeyboard::kGrave), SDL_SCANCODE_GRAVE);
    EXPECT_EQ(eInputKeyboardPlatform::GetScancode(eInputKeyboard::kShift), -1);
    // With no key held the aux word is 0.
    EXPECT_FLOAT_EQ(eInputKeyboard::GetKeyState(eInputKeyboard::kAny)->aux, 0.0f);
}

TEST_F(eInputKeyboardTest, FloatKeyStateGivesNullForNumbersThatNameNoKey)
{
    // The fraction is cut off, not rounded: 24.7 is key 24, and 106.9 is still the last key, 106.
    EXPECT_EQ(eInputKeyboard::GetFloatKeyState(24.7f), eInputKeyboard::GetKeyState(eInputKeyboard::kA));
    EXPECT_EQ(eInputKeyboard::GetFloatKeyState(0.0f), eInputKeyboard::GetKeyState(eInputKeyboard::kAny));
    EXPECT_EQ(eInputKeyboard::GetFloatKeyState(106.9f), eInputKeyboard::GetKeyState(eInputKeyboard::kMovieSkip));
    // -0.5 would become 0, a valid key, if it were cut first, so the sign has to be judged on the
    // float. Values that are not finite or too large must be turned away before the conversion as
    // well, since converting them to an integer is undefined in C++.
    for (const float number : {-1.0f, -0.5f, -2.0f, 107.0f, 1.0e9f, std::numeric_limits<float>::quiet_NaN(),
             std::numeric_limits<float>::infinity()}) {
        EXPECT_EQ(eInputKeyboard::GetFloatKeyState(number), nullptr) << number;
    }
}

TEST_F(eInputKeyboardTest, IdleTimeRestartsWhileAKeyIsHeld)
{
    Frame();
    Frame();
    EXPECT_EQ(eInputKeyboard::GetIdleTime(), 2 * kFrameTicks);
    m_keyboard.Hold(SDL_SCANCODE_X);
    for (int frame = 0; frame < 3; ++frame) {
        // The idle time stays at 0 in the later frames as well as on the press, unlike a joystick
        // button, which goes idle while held.
        Frame();
        EXPECT_EQ(eInputKeyboard::GetIdleTime(), 0); // the held time changes each frame
    }
}

TEST(eInputKeyboardTableTest, KeysAreNamedInNumberOrder)
{
    const std::vector<EnumEntry> entries = EntriesOf(cGetEnum(eInputKeyboard::kAny));
    ASSERT_EQ(entries.size(), size_t(eInputKeyboard::kNumKeys));
    EXPECT_EQ(std::string(cGetEnum(eInputKeyboard::kAny)->GetName()), "Button");
    // Position and value agree for the whole table, which is what lets the names below be looked
    // up by key number.
    for (int key = 0; key < eInputKeyboard::kNumKeys; ++key) {
        EXPECT_EQ(entries[size_t(key)].value, key);
    }
    const std::vector<std::pair<int, std::string>> names = {{0, "Any"}, {13, "F12"}, {14, "0"}, {24, "A"},
        {50, "`"}, {61, "Enter"}, {62, "Shift"}, {69, "Alt"}, {88, "Numlock"}, {104, "Numpad9"},
        {105, "CinematicSkip"}, {106, "MovieSkip"}};
    for (const auto& [key, name] : names) {
        EXPECT_EQ(entries[size_t(key)].name, name);
    }
}

} // namespace
