// The mouse state value: what each state reads of the button and the mouse, the text, the
// editor's rule and the stored block's one version.

#include "ScriptDataTestSupport.h"

#include "gcKernel/value/gcValMouseState.h"

#include "eRuntime/input/eInputMouse.h"

#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cPropertyGroup.h"

#include <gtest/gtest.h>

namespace {

using M = eInputMouse;
using S = gcValMouseState;

class gcValMouseStateTest : public ScriptDataTest {
protected:
    gcValMouseStateTest() { M::s_state = M::eInputState(); }
    ~gcValMouseStateTest() override { M::s_state = m_saved; }

    S& Value(S::gcState state, M::eButton button = M::kLeft)
    {
        m_value.SetState(state);
        m_value.SetButton(button);
        return m_value;
    }

    S m_value {nullptr};
    const M::eInputState m_saved = M::s_state;
};

TEST_F(gcValMouseStateTest, EachStateReadsItsButtonOrTheMouse)
{
    eInput::eButtonState& right = M::s_state.buttons[M::kRight];
    right.value = 1.0f;
    right.pressed = true;
    right.released = true;
    right.doubleTap = true;
    right.heldTime = cTimeValue::TICKS_PER_SECOND / 2;
    M::s_state.buttons[M::kWheel].value = -1.0f;
    M::s_state.idleTime = cTimeValue::TICKS_PER_SECOND * 2;
    M::s_state.changed = true;
    M::s_state.x = -320;
    M::s_state.y = 200;
    M::s_state.dx = 7;
    M::s_state.dy = -3;
    M::s_state.moved = true;
    M::s_state.dragging = true;
    M::s_state.dragEnd = mVec2(5.0f, 0.0f);
    M::s_state.trapCount = 2;
    struct Case {
        S::gcState state;
        M::eButton button;
        float expected;
    };
    const Case cases[] = {
        {S::kPressed, M::kRight, 1.0f},
        {S::kPressed, M::kLeft, 0.0f},
        {S::kDown, M::kRight, 1.0f},
        {S::kValue, M::kWheel, -1.0f},
        {S::kReleased, M::kRight, 1.0f},
        {S::kDoublePressed, M::kRight, 1.0f},
        {S::kDownTime, M::kRight, 0.5f},
        {S::kIdleTime, M::kRight, 2.0f},
        {S::kPresent, M::kRight, 1.0f},
        {S::kChanged, M::kRight, 1.0f},
        {S::kX, M::kRight, -320.0f},
        {S::kY, M::kRight, 200.0f},
        {S::kDX, M::kRight, 7.0f},
        {S::kDY, M::kRight, -3.0f},
        {S::kMoved, M::kRight, 1.0f},
        {S::kDragging, M::kRight, 1.0f},
        {S::kDragEmpty, M::kRight, 0.0f}, // five units across
        {S::kTrapped, M::kRight, 1.0f}, // trapped twice
        {S::kPressed, static_cast<M::eButton>(M::kNumButtons), 0.0f},
        {S::kDown, static_cast<M::eButton>(-1), 0.0f},
        {static_cast<S::gcState>(-1), M::kRight, 0.0f},
        {static_cast<S::gcState>(S::kNumStates), M::kRight, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Value(c.state, c.button).Evaluate(), c.expected) << TextOf(m_value);
    }

    M::s_state = M::eInputState(); // a frame without motion, drag or trap
    const S::gcState still[] = {S::kDX, S::kDY, S::kMoved, S::kTrapped, S::kDragging};
    for (const S::gcState state : still) {
        EXPECT_EQ(Value(state).Evaluate(), 0.0f) << TextOf(m_value);
    }
    EXPECT_EQ(Value(S::kDragEmpty).Evaluate(), 1.0f);
}

TEST_F(gcValMouseStateTest, TheTextNamesButtonAndState)
{
    EXPECT_EQ(TextOf(S(nullptr)), "Mouse.Left.Pressed");
    struct Case {
        S::gcState state;
        M::eButton button;
        const char* text;
    };
    const Case cases[] = {
        {S::kDownTime, M::kMiddle, "Mouse.Middle.DownTime"},
        {S::kValue, M::kWheel, "Mouse.Wheel"},
        {S::kIdleTime, M::kLeft, "Mouse.IdleTime"},
        {S::kX, M::kLeft, "Mouse.X"},
        {S::kDY, M::kLeft, "Mouse.dY"},
        {S::kTrapped, M::kLeft, "Mouse.Trapped"},
        {S::kReleased, static_cast<M::eButton>(9), "Mouse.???.Released"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextOf(Value(c.state, c.button)), c.text);
    }
}

TEST_F(gcValMouseStateTest, TheEditorListsTheStatesInItsOrderAndOffersTheButtonForButtonStates)
{
    const char* const listed[] = {"Pressed", "Down", "Released", "DoublePressed", "Value", "DownTime", "IdleTime",
        "Present", "Changed", "Dragging", "DragEmpty", "Moved", "Trapped", "X", "Y", "dX", "dY"};
    const cEnum::cEntry* entry = cGetEnum(S::kPressed)->GetFirst();
    for (const char* const name : listed) {
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_STREQ(entry->GetName(), name);
        entry = entry->GetNext();
    }
    EXPECT_EQ(entry, nullptr);

    const cPropertyDesc* const button = S::Properties()->FindProperty("Button");
    ASSERT_TRUE(button != nullptr && S::Properties()->FindProperty("Button State") != nullptr);
    for (int state = 0; state < S::kNumStates; ++state) {
        m_value.SetState(static_cast<S::gcState>(state));
        EXPECT_EQ(button->IsApplicable(m_value), state <= S::kDownTime) << state;
    }
}

// Writes a block of a version after the one the class knows.
class tNewerMouseState : public S {
public:
    using S::S;
    void WriteVersion2(cFile& file) const
    {
        WriteBlock(file, 2, [](cWriteBlock& block) {
            block.Write(static_cast<int32_t>(S::kX));
            block.Write(static_cast<int32_t>(M::kRight));
        });
    }
};

TEST_F(gcValMouseStateTest, ASecondVersionBlockFailsToLoad)
{
    const std::string path = m_folder.Path("newer.dat");
    WriteDataFile(path, [](cFile& file) { tNewerMouseState(nullptr).WriteVersion2(file); });
    S read(nullptr);
    cFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    EXPECT_FALSE(read.Read(file, &m_pool));
}

} // namespace
