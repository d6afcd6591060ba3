/*
 * Keeps one record per key and works out the combined keys, the repeats and the last typed
 * character. Update copies the old state, reads the platform when polling, fills in the combined
 * keys and then advances each key against the copy. Character translation relies on the combined
 * Shift reading, so it comes after that step. The key name table and the character map are both
 * indexed by eKey and must keep its order.
 */
#include "eRuntime/input/eInputKeyboard.h"

#include "eRuntime/input/eInputKeyboardPlatform.h"

#include "cFoundation/object/cEnum.h"

#include <cmath>
#include <iterator>
#include <utility>

eInputKeyboard::eInputState eInputKeyboard::s_state;
eInputKeyboard::eInputState eInputKeyboard::s_savedState;

// clang-format off
const char eInputKeyboard::s_keyToCharMap[kNumKeys][2] = {
    {0, 0}, {0, 0}, // Any, Escape
    {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, // F1 to F12
    {'0', ')'}, {'1', '!'}, {'2', '@'}, {'3', '#'}, {'4', '$'},
    {'5', '%'}, {'6', '^'}, {'7', '&'}, {'8', '*'}, {'9', '('},
    {'a', 'A'}, {'b', 'B'}, {'c', 'C'}, {'d', 'D'}, {'e', 'E'}, {'f', 'F'}, {'g', 'G'}, {'h', 'H'}, {'i', 'I'},
    {'j', 'J'}, {'k', 'K'}, {'l', 'L'}, {'m', 'M'}, {'n', 'N'}, {'o', 'O'}, {'p', 'P'}, {'q', 'Q'}, {'r', 'R'},
    {'s', 'S'}, {'t', 'T'}, {'u', 'U'}, {'v', 'V'}, {'w', 'W'}, {'x', 'X'}, {'y', 'Y'}, {'z', 'Z'},
    {'`', '~'}, {'-', '_'}, {'=', '+'}, {8, 8}, {9, 9}, // grave accent to Tab
    {'[', '{'}, {']', '}'}, {'\\', '|'}, {0, 0}, {';', ':'}, {'\'', '"'}, {0, 0}, // LeftBracket to Enter
    {0, 0}, {0, 0}, {',', '<'}, {'.', '>'}, {'/', '?'}, {0, 0}, // Shift to RightShift
    {0, 0}, {0, 0}, {0, 0}, {0, 0}, {' ', ' '}, {0, 0}, {0, 0}, // Control to RightControl
    {0, 0}, {0, 0}, {0, 0}, // PrintScreen, ScrollLock, Pause
    {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, // Insert to PageDown
    {0, 0}, {0, 0}, {0, 0}, {0, 0}, // Up, Left, Down, Right
    {0, 0}, {'/', '/'}, {'*', '*'}, {'-', '-'}, {'.', '.'}, {'+', '+'}, {0, 0}, // Numlock to NumpadEnter
    {'0', '0'}, {'1', '1'}, {'2', '2'}, {'3', '3'}, {'4', '4'},
    {'5', '5'}, {'6', '6'}, {'7', '7'}, {'8', '8'}, {'9', '9'},
    {0, 0}, {0, 0}, // CinematicSkip, MovieSkip
};
// clang-format on

namespace {

// A name's position is its key's value, so a new key needs its name at the same place here and a
// pair at the same place in s_keyToCharMap.
constexpr const char* kKeyNames[] = {
    "Any", "Escape", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V",
    "W", "X", "Y", "Z",
    "`", "Minus", "Equals", "Backspace", "Tab", "LeftBracket", "RightBracket", "BackSlash", "CapsLock",
    "Semicolon", "Apostrophe", "Enter",
    "Shift", "LeftShift", "Comma", "Period", "Slash", "RightShift",
    "Control", "Alt", "LeftControl", "LeftAlt", "Space", "RightAlt", "RightControl",
    "PrintScreen", "ScrollLock", "Pause",
    "Insert", "Home", "PageUp", "Delete", "End", "PageDown",
    "Up", "Left", "Down", "Right",
    "Numlock", "NumpadDiv", "NumpadTimes", "NumpadMinus", "NumpadPeriod", "NumpadPlus", "NumpadEnter",
    "Numpad0", "Numpad1", "Numpad2", "Numpad3", "Numpad4", "Numpad5", "Numpad6", "Numpad7", "Numpad8", "Numpad9",
    "CinematicSkip", "MovieSkip",
};
// Stops the build when a name is missing or left over; it cannot notice two names that have
// changed places.
static_assert(std::size(kKeyNames) == eInputKeyboard::kNumKeys);

template <size_t... I>
const cEnum* MakeKeyTable(std::index_sequence<I...>)
{
    // The index pack expands to one entry per key, pairing kKeyNames[0] with 0, kKeyNames[1] with
    // 1 and so on. The table is static, so the returned pointer stays valid.
    static const cEnumTable s_table("Button", {cEnum::cEntry(kKeyNames[I], int(I))...});
    return &s_table;
}

bool IsHeld(const eInputKeyboard::eInputState& state, eInputKeyboard::eKey key)
{
    return state.keys[key].raw != 0;
}

uint8_t EitherHeld(const eInputKeyboard::eInputState& state, eInputKeyboard::eKey a, eInputKeyboard::eKey b)
{
    // Gives a full raw reading of 255, not 1, so that a combined key looks like a key held down
    // completely.
    return IsHeld(state, a) || IsHeld(state, b) ? 255 : 0;
}

bool IsLetter(int key)
{
    return key >= eInputKeyboard::kA && key <= eInputKeyboard::kZ;
}

bool IsNumlockKey(int key)
{
    // The range takes in the keypad's operators, period and Enter as well as the digits, and
    // depends on their being consecutive in eKey.
    return key >= eInputKeyboard::kNumlock && key <= eInputKeyboard::kNumpad9;
}

} // namespace

const cEnum* cGetEnum(eInputKeyboard::eKey)
{
    return MakeKeyTable(std::make_index_sequence<eInputKeyboard::kNumKeys>());
}

void eInputKeyboard::Reset()
{
    s_state = eInputState();
    s_savedState = eInputState();
}

const eInput::eButtonState* eInputKeyboard::GetFloatKeyState(float key)
{
    // Written as a negated range check so that NaN, which fails every comparison, is refused too.
    // A fraction is cut off: 12.9 reads key 12.
    if (!(key >= 0.0f && key < float(kNumKeys))) {
        return nullptr;
    }
    return &s_state.keys[int(key)];
}

bool eInputKeyboard::IsKeyRepeated(eKey key)
{
    // True for the first press and for each repeat after it, which is the rhythm of typed text.
    return s_state.keys[key].pressed || s_state.keys[key].repeat;
}

char eInputKeyboard::KeyToASCII(eKey key)
{
    // With a zero Numlock reading no keypad key gives a character, so the keypad's '/' and '+' are
    // dropped along with its digits.
    if (IsNumlockKey(key) && !IsHeld(s_state, kNumlock)) {
        return 0;
    }
    const bool shift = IsHeld(s_state, kShift);
    // For letters CapsLock and Shift cancel each other: either one alone gives 'A', both together
    // 'a'. Other keys ignore CapsLock, so '1' becomes '!' only with Shift.
    const bool shifted = IsLetter(key) ? IsHeld(s_state, kCapsLock) != shift : shift;
    return s_keyToCharMap[key][shifted ? 1 : 0];
}

void eInputKeyboard::CombineKeys()
{
    // Only raw readings are set, from the left and right keys, so this must run before Update
    // advances the keys; the combined ones then get presses and repeats like any other.
    s_state.keys[kControl].raw = EitherHeld(s_state, kLeftControl, kRightControl);
    s_state.keys[kAlt].raw = EitherHeld(s_state, kLeftAlt, kRightAlt);
    s_state.keys[kShift].raw = EitherHeld(s_state, kLeftShift, kRightShift);
    // Escape, either Enter or Space skips. Each part is 0 or 255, so the bitwise or is as well.
    const uint8_t skip = EitherHeld(s_state, kEscape, kEnter) | EitherHeld(s_state, kNumpadEnter, kSpace);
    s_state.keys[kCinematicSkip].raw = skip;
    s_state.keys[kMovieSkip].raw = skip;
}

void eInputKeyboard::Update(cTimeValue step, bool poll, bool countIdle)
{
    // A full copy on the stack serves as the previous state, so no third static record is needed.
    const eInputState previous = s_state;
    if (poll) {
        eInput::BeginPolledFrame(s_state.keys, kNumKeys, true, previous.present, &s_state.present, &s_state.changed);
        eInputKeyboardPlatform::Read(s_state);
    } else {
        eInput::RestartPressTimes(s_state.keys, kNumKeys);
    }
    CombineKeys();
    // Cleared on every update, so a character is reported only in the update in which its key is
    // pressed or repeats.
    s_state.lastASCIIChar = 0;
    for (int key = 0; key < kNumKeys; ++key) {
        s_state.keys[key].Advance(previous.keys[key], true, false, 0);
        // Keys without a character are passed over, so pressing Shift or an arrow does not wipe
        // out a letter found in the same update. Of several characters the one with the highest
        // key value remains.
        if (IsKeyRepeated(eKey(key)) && s_keyToCharMap[key][0] != 0) {
            s_state.lastASCIIChar = KeyToASCII(eKey(key));
        }
    }
    const bool changed = eInput::HaveRecordsChanged(s_state.keys, previous.keys, kNumKeys);
    s_state.idleTime = eInput::NextIdleTime(s_state.idleTime, changed, step, countIdle);
}
