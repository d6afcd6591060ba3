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
using S = gcValKeyboardState;

// The letters the table does not name one by one.
constexpr K::eKey kS = static_cast<K::eKey>(K::kA + ('S' - 'A'));
constexpr K::eKey kW = static_cast<K::eKey>(K::kA + ('W' - 'A'));

class gcValKeyboardStateTest : public ScriptDataTest {
protected:
    gcValKeyboardStateTest() { K::s_state = K::eInputState(); }
    ~gcValKeyboardStateTest() override { K::s_state = m_saved; }

    // A value reading state of key, with a Param of param where given.
    S& Value(S::gcState state, K::eKey key, std::optional<float> param = std::nullopt)
    {
        m_value.SetState(state);
        m_value.SetKey(key);
        if (param) {
            m_value.GetParam() = gcValNumber::Make(&m_pool, *param);
        } else {
            m_value.GetParam().Clear();
        }
        return m_value;
    }

    S m_value {nullptr};
    const K::eInputState m_saved = K::s_state;
};

TEST_F(gcValKeyboardStateTest, EachStateReadsItsKeyOrTheKeyboard)
{
    eInput::eButtonState& w = K::s_state.keys[kW];
    w.value = 1.0f;
    w.raw = 255;
    w.pressed = true;
    w.released = true;
    w.doubleTap = true;
    w.heldTime = cTimeValue::TICKS_PER_SECOND * 5 / 2;
    K::s_state.keys[K::kAny].pressed = true;
    K::s_state.keys[K::kAny].aux = static_cast<float>(kW); // the highest key held
    K::s_state.keys[K::kA].value = 0.5f;
    K::s_state.idleTime = cTimeValue::TICKS_PER_SECOND * 3;
    K::s_state.changed = true;
    struct Case {
        S::gcState state;
        K::eKey key;
        std::optional<float> param;
        float expected;
    };
    const Case cases[] = {
        {S::kPressed, kW, {}, 1.0f},
        {S::kPressed, kS, {}, 0.0f},
        {S::kDown, kW, {}, 1.0f},
        {S::kDown, K::kA, {}, 0.5f}, // the value
        {S::kValue, K::kA, {}, 0.5f},
        {S::kReleased, kW, {}, 1.0f},
        {S::kDoublePressed, kW, {}, 1.0f},
        {S::kDownTime, kW, {}, 2.5f},
        {S::kIdleTime, kW, {}, 3.0f},
        {S::kPresent, kW, {}, 1.0f},
        {S::kChanged, kW, {}, 1.0f},
        {S::kGetKeyValue, K::kEscape, {}, 1.0f}, // the key's number, pressed or not
        {S::kGetKeyValue, K::kAny, {}, static_cast<float>(kW)},
        {S::kGetKeyValuePressed, K::kEscape, {}, 1.0f}, // no Param: key 0, Any
        {S::kGetKeyValuePressed, K::kEscape, -1.0f, 0.0f}, // no key
        {S::kGetKeyValuePressed, K::kEscape, -0.5f, 1.0f}, // cut toward zero: Any
        {S::kGetKeyValuePressed, K::kEscape, static_cast<float>(kW) + 0.9f, 1.0f},
        {S::kGetKeyValuePressed, K::kEscape, static_cast<float>(K::kA), 0.0f},
        {S::kGetKeyValueDown, K::kEscape, static_cast<float>(K::kA), 0.5f},
        {S::kGetKeyValueDown, K::kEscape, static_cast<float>(K::kNumKeys), 0.0f}, // names no key
        {S::kGetKeyValueDown, K::kEscape, 1e30f, 0.0f},
        {S::kPressed, static_cast<K::eKey>(K::kNumKeys), {}, 0.0f},
        {S::kDown, static_cast<K::eKey>(-3), {}, 0.0f},
        {static_cast<S::gcState>(S::kNumStates), kW, {}, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Value(c.state, c.key, c.param).Evaluate(), c.expected) << TextOf(m_value);
    }
}

TEST_F(gcValKeyboardStateTest, TheTextNamesKeyAndState)
{
    EXPECT_EQ(TextOf(S(nullptr)), "Keyboard.Space.Pressed");
    struct Case {
        S::gcState state;
        K::eKey key;
        std::optional<float> param;
        const char* text;
    };
    const Case cases[] = {
        {S::kDown, kW, {}, "Keyboard.W.Down"},
        {S::kValue, K::kLeftShift, {}, "Keyboard.LeftShift"},
        {S::kGetKeyValue, K::kAny, {}, "Keyboard.Any.GetKeyValue"},
        {S::kIdleTime, kW, {}, "Keyboard.IdleTime"},
        {S::kChanged, kW, {}, "Keyboard.Changed"},
        {S::kGetKeyValuePressed, kW, {}, "Keyboard.GetKeyValuePressed( 0 )"},
        {S::kGetKeyValueDown, kW, 24.0f, "Keyboard.GetKeyValueDown( 24.000 )"},
        {S::kPressed, static_cast<K::eKey>(200), {}, "Keyboard.???.Pressed"},
        {static_cast<S::gcState>(12), kW, {}, "Keyboard.W.???"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextOf(Value(c.state, c.key, c.param)), c.text);
    }
}

TEST_F(gcValKeyboardStateTest, TheEditorOffersKeyAndParamWhereTheStateUsesThem)
{
    const cPropertyGroup* const group = S::Properties();
    ASSERT_STREQ(group->GetName(), "General");
    const cPropertyDesc* const key = group->FindProperty("Key");
    const cPropertyDesc* const param = group->FindProperty("Param");
    ASSERT_TRUE(group->FindProperty("Key State") && key && param);
    struct Case {
        S::gcState state;
        bool key;
        bool param;
    };
    const Case cases[] = {
        {S::kPressed, true, false},
        {S::kDownTime, true, false},
        {S::kGetKeyValue, true, false},
        {S::kIdleTime, false, false},
        {S::kPresent, false, false},
        {S::kChanged, false, false},
        {S::kGetKeyValuePressed, false, true},
        {S::kGetKeyValueDown, false, true},
    };
    for (const Case& c : cases) {
        m_value.SetState(c.state);
        EXPECT_EQ(key->IsApplicable(m_value), c.key) << c.state;
        EXPECT_EQ(param->IsApplicable(m_value), c.param) << c.state;
    }
}

// Writes the block of the first version, before the Param.
class tOldKeyboardState : public S {
public:
    using S::S;
    void WriteVersion1(cFile& file) const
    {
        WriteBlock(file, 1, [](cWriteBlock& block) {
            block.Write(static_cast<int32_t>(S::kGetKeyValueDown));
            block.Write(static_cast<int32_t>(K::kEnter));
        });
    }
};

TEST_F(gcValKeyboardStateTest, AFirstVersionBlockLoadsWithAnEmptyParam)
{
    const std::string path = m_folder.Path("old.dat");
    WriteDataFile(path, [](cFile& file) { tOldKeyboardState(nullptr).WriteVersion1(file); });
    S read(nullptr);
    cFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    ASSERT_TRUE(read.Read(file, &m_pool));
    EXPECT_EQ(read.GetState(), S::kGetKeyValueDown);
    EXPECT_EQ(read.GetKey(), K::kEnter);
    EXPECT_EQ(read.GetParam().Get(), nullptr);
}

} // namespace
