// The keyboard state value: what each state reads of the key, the Param's key and the
// keyboard, the text, the editor's rules and the older block.

#include "ScriptDataTestSupport.h"

#include "gcKernel/value/gcValKeyboardState.h"
#include "gcKernel/value/gcValNumber.h"

#include "eRuntime/input/eInputKeyboard.h"

#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cPropertyGroup.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using K = eInputKeyboard;
using KeyboardState = gcValKeyboardState;

// The letters the table does not name one by one.
constexpr K::eKey kS = static_cast<K::eKey>(K::kA + ('S' - 'A'));
// The letters are taken to follow one another from kA: 'W' - 'A' is 22, so kW is kA + 22. If eKey
// had a gap among the letters, these constants would name other keys.
constexpr K::eKey kW = static_cast<K::eKey>(K::kA + ('W' - 'A'));

// The tests fill the static keyboard state by hand and read it back through one shared value, so
// no real key press is involved.
class gcValKeyboardStateTest : public ScriptDataTest {
protected:
    // Every test starts from a default state, in which keys it does not touch read as up.
    gcValKeyboardStateTest() { K::s_state = K::eInputState(); }
    ~gcValKeyboardStateTest() override { K::s_state = m_saved; }

    // A value reading state of key, with a Param of param where given.
    KeyboardState& Value(KeyboardState::gcState state, K::eKey key, std::optional<float> param = std::nullopt)
    {
        m_value.SetState(state);
        m_value.SetKey(key);
        if (param) {
            m_value.GetParam() = gcValNumber::Make(&m_pool, *param);
        } else {
            // The value is shared by all rows of a table, so a Param left over from the row before
            // has to be removed when a row gives none.
            m_value.GetParam().Clear();
        }
        return m_value;
    }

    KeyboardState m_value {nullptr};
    // Member initializers run before the constructor's body, so this copy is taken before the
    // state is reset there; the destructor puts it back.
    const K::eInputState m_saved = K::s_state;
};

// One keyboard state serves the whole table, and the rows differ in the state asked for, the key
// and the Param.
TEST_F(gcValKeyboardStateTest, EachStateReadsItsKeyOrTheKeyboard)
{
    eInput::eButtonState& w = K::s_state.keys[kW];
    w.value = 1.0f;
    w.raw = 255;
    w.pressed = true;
    w.released = true;
    w.doubleTap = true;
    // Worked out from left to right this is two and a half seconds of ticks, which DownTime gives
    // as 2.5.
    w.heldTime = cTimeValue::TICKS_PER_SECOND * 5 / 2;
    // Any has a slot of its own in the key table. It is marked pressed here because a Param that
    // comes out as key 0 reads this slot.
    K::s_state.keys[K::kAny].pressed = true;
    K::s_state.keys[K::kAny].aux = static_cast<float>(kW); // the highest key held
    // A is half down but not marked pressed, so the two questions part: Down gives 0.5 and Pressed
    // gives 0.
    K::s_state.keys[K::kA].value = 0.5f;
    K::s_state.idleTime = cTimeValue::TICKS_PER_SECOND * 3;
    K::s_state.changed = true;
    struct Case {
        KeyboardState::gcState state;
        K::eKey key;
        std::optional<float> param;
        float expected;
    };
    // The Param is cut to a whole key number: kW + 0.9 becomes kW, which is pressed, and -0.5
    // becomes 0, which is Any. -1 and kNumKeys lie just outside the table and read 0. 1e30 does
    // not fit an int, and converting it would be undefined in C++, so it has to be turned away
    // before the cast. The last rows do the same for a key or a state set out of range.
    const Case cases[] = {
        {KeyboardState::kPressed, kW, {}, 1.0f},
        {KeyboardState::kPressed, kS, {}, 0.0f},
        {KeyboardState::kDown, kW, {}, 1.0f},
        {KeyboardState::kDown, K::kA, {}, 0.5f}, // the value
        {KeyboardState::kValue, K::kA, {}, 0.5f},
        {KeyboardState::kReleased, kW, {}, 1.0f},
        {KeyboardState::kDoublePressed, kW, {}, 1.0f},
        {KeyboardState::kDownTime, kW, {}, 2.5f},
        {KeyboardState::kIdleTime, kW, {}, 3.0f},
        {KeyboardState::kPresent, kW, {}, 1.0f},
        {KeyboardState::kChanged, kW, {}, 1.0f},
        {KeyboardState::kGetKeyValue, K::kEscape, {}, 1.0f}, // the key's number, pressed or not
        {KeyboardState::kGetKeyValue, K::kAny, {}, static_cast<float>(kW)},
        {KeyboardState::kGetKeyValuePressed, K::kEscape, {}, 1.0f}, // no Param: key 0, Any
        {KeyboardState::kGetKeyValuePressed, K::kEscape, -1.0f, 0.0f}, // no key
        {KeyboardState::kGetKeyValuePressed, K::kEscape, -0.5f, 1.0f}, // cut toward zero: Any
        {KeyboardState::kGetKeyValuePressed, K::kEscape, static_cast<float>(kW) + 0.9f, 1.0f},
        {KeyboardState::kGetKeyValuePressed, K::kEscape, static_cast<float>(K::kA), 0.0f},
        {KeyboardState::kGetKeyValueDown, K::kEscape, static_cast<float>(K::kA), 0.5f},
        {KeyboardState::kGetKeyValueDown, K::kEscape, static_cast<float>(K::kNumKeys), 0.0f}, // names no key
        {KeyboardState::kGetKeyValueDown, K::kEscape, 1e30f, 0.0f},
        {KeyboardState::kPressed, static_cast<K::eKey>(K::kNumKeys), {}, 0.0f},
        {KeyboardState::kDown, static_cast<K::eKey>(-3), {}, 0.0f},
        {static_cast<KeyboardState::gcState>(KeyboardState::kNumStates), kW, {}, 0.0f},
    };
    for (const Case& c : cases) {
        // Value leaves the row in m_value, so the text printed on a failure names the state and
        // key of the row that failed.
        EXPECT_EQ(Value(c.state, c.key, c.param).Evaluate(), c.expected) << TextOf(m_value);
    }
}

TEST_F(gcValKeyboardStateTest, TheTextNamesKeyAndState)
{
    // A value just made stands on the Space key and the Pressed state.
    EXPECT_EQ(TextOf(KeyboardState(nullptr)), "Keyboard.Space.Pressed");
    struct Case {
        KeyboardState::gcState state;
        K::eKey key;
        std::optional<float> param;
        const char* text;
    };
    // The Value state shows the key alone, states of the whole keyboard leave the key out, and the
    // two states that use the Param show it in place of the key. An empty Param is shown as a
    // plain 0, while a number such as 24 comes out as 24.000. Key 200 and state 12 have no name
    // and give question marks.
    const Case cases[] = {
        {KeyboardState::kDown, kW, {}, "Keyboard.W.Down"},
        {KeyboardState::kValue, K::kLeftShift, {}, "Keyboard.LeftShift"},
        {KeyboardState::kGetKeyValue, K::kAny, {}, "Keyboard.Any.GetKeyValue"},
        {KeyboardState::kIdleTime, kW, {}, "Keyboard.IdleTime"},
        {KeyboardState::kChanged, kW, {}, "Keyboard.Changed"},
        {KeyboardState::kGetKeyValuePressed, kW, {}, "Keyboard.GetKeyValuePressed( 0 )"},
        {KeyboardState::kGetKeyValueDown, kW, 24.0f, "Keyboard.GetKeyValueDown( 24.000 )"},
        {KeyboardState::kPressed, static_cast<K::eKey>(200), {}, "Keyboard.???.Pressed"},
        {static_cast<KeyboardState::gcState>(12), kW, {}, "Keyboard.W.???"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextOf(Value(c.state, c.key, c.param)), c.text);
    }
}

TEST_F(gcValKeyboardStateTest, TheEditorOffersKeyAndParamWhereTheStateUsesThem)
{
    const cPropertyGroup* const group = KeyboardState::Properties();
    ASSERT_STREQ(group->GetName(), "General");
    const cPropertyDesc* const key = group->FindProperty("Key");
    const cPropertyDesc* const param = group->FindProperty("Param");
    // Both descriptions are used as pointers in the loop below, so the test stops here if one is
    // not found.
    ASSERT_TRUE(group->FindProperty("Key State") && key && param);
    struct Case {
        KeyboardState::gcState state;
        bool key;
        bool param;
    };
    const Case cases[] = {
        {KeyboardState::kPressed, true, false},
        {KeyboardState::kDownTime, true, false},
        {KeyboardState::kGetKeyValue, true, false},
        {KeyboardState::kIdleTime, false, false},
        {KeyboardState::kPresent, false, false},
        {KeyboardState::kChanged, false, false},
        {KeyboardState::kGetKeyValuePressed, false, true},
        {KeyboardState::kGetKeyValueDown, false, true},
    };
    // Setting the state is enough, as the key and the Param left in m_value do not matter to
    // whether the fields are offered. In each row exactly one of them is offered, or neither for
    // states of the whole keyboard.
    for (const Case& c : cases) {
        m_value.SetState(c.state);
        EXPECT_EQ(key->IsApplicable(m_value), c.key) << c.state;
        EXPECT_EQ(param->IsApplicable(m_value), c.param) << c.state;
    }
}

// Writes the block of the first version, before the Param.
class tOldKeyboardState : public KeyboardState {
public:
    using KeyboardState::KeyboardState;
    // The block holds the state and then the key, with nothing after them. Both numbers are fixed
    // here, so the state and key of the object itself do not matter.
    void WriteVersion1(cFile& file) const
    {
        WriteBlock(file, 1, [](cWriteBlock& block) {
            block.Write(static_cast<int32_t>(KeyboardState::kGetKeyValueDown));
            block.Write(static_cast<int32_t>(K::kEnter));
        });
    }
};

// The stored state is one that uses the Param, so this is the case where a block without one
// matters: it still loads, and the Param stays null.
TEST_F(gcValKeyboardStateTest, AFirstVersionBlockLoadsWithAnEmptyParam)
{
    const std::string path = m_folder.Path("old.dat");
    WriteDataFile(path, [](cFile& file) { tOldKeyboardState(nullptr).WriteVersion1(file); });
    // It starts as Space and Pressed, so the Enter key and GetKeyValueDown checked below can have
    // come from the block alone.
    KeyboardState read(nullptr);
    cFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    ASSERT_TRUE(read.Read(file, &m_pool));
    EXPECT_EQ(read.GetState(), KeyboardState::kGetKeyValueDown);
    EXPECT_EQ(read.GetKey(), K::kEnter);
    EXPECT_EQ(read.GetParam().Get(), nullptr);
}

} // namespace
