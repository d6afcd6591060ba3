// The mouse state value: what each state reads of the button and the mouse, the text, the
// editor's rule and the stored block's one version.

#include "ScriptDataTestSupport.h"

#include "gcKernel/value/gcValMouseState.h"

#include "eRuntime/input/eInputMouse.h"

#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cPropertyGroup.h"

#include <gtest/gtest.h>

namespace {

using Mouse = eInputMouse;
using MouseState = gcValMouseState;

// The tests write the static mouse state directly and read it back through one shared value. The
// constructor clears that state, so a button or movement a test does not set reads as at rest.
class gcValMouseStateTest : public ScriptDataTest {
protected:
    gcValMouseStateTest() { Mouse::s_state = Mouse::eInputState(); }
    ~gcValMouseStateTest() override { Mouse::s_state = m_saved; }

    // The button defaults to the left one for states that concern the whole mouse, where it plays
    // no part.
    MouseState& Value(MouseState::gcState state, Mouse::eButton button = Mouse::kLeft)
    {
        m_value.SetState(state);
        m_value.SetButton(button);
        return m_value;
    }

    MouseState m_value {nullptr};
    // Copied before the constructor's body clears the state, since member initializers run first;
    // the destructor writes it back.
    const Mouse::eInputState m_saved = Mouse::s_state;
};

TEST_F(gcValMouseStateTest, EachStateReadsItsButtonOrTheMouse)
{
    // Just the right button is filled in. The left one stays at its default, which gives the row
    // that expects 0 for Pressed.
    eInput::eButtonState& right = Mouse::s_state.buttons[Mouse::kRight];
    right.value = 1.0f;
    right.pressed = true;
    right.released = true;
    right.doubleTap = true;
    // Half a second of ticks, read as 0.5 by DownTime.
    right.heldTime = cTimeValue::TICKS_PER_SECOND / 2;
    // The wheel is a button whose value can be negative, and the Value state has to hand the sign
    // on.
    Mouse::s_state.buttons[Mouse::kWheel].value = -1.0f;
    Mouse::s_state.idleTime = cTimeValue::TICKS_PER_SECOND * 2;
    Mouse::s_state.changed = true;
    Mouse::s_state.x = -320;
    Mouse::s_state.y = 200;
    Mouse::s_state.dx = 7;
    Mouse::s_state.dy = -3;
    Mouse::s_state.moved = true;
    Mouse::s_state.dragging = true;
    // A drag that ends away from its default start is not empty, so DragEmpty reads 0 here and 1
    // once the state is reset below.
    Mouse::s_state.dragEnd = mVec2(5.0f, 0.0f);
    // The count is read as a yes or no: trapped twice still gives 1, not 2.
    Mouse::s_state.trapCount = 2;
    struct Case {
        MouseState::gcState state;
        Mouse::eButton button;
        float expected;
    };
    // The last four rows step just outside the buttons and the states at either end. They must
    // read 0 without reaching past the button table. The states of the whole mouse are read with
    // the right button set, which changes nothing.
    const Case cases[] = {
        {MouseState::kPressed, Mouse::kRight, 1.0f},
        {MouseState::kPressed, Mouse::kLeft, 0.0f},
        {MouseState::kDown, Mouse::kRight, 1.0f},
        {MouseState::kValue, Mouse::kWheel, -1.0f},
        {MouseState::kReleased, Mouse::kRight, 1.0f},
        {MouseState::kDoublePressed, Mouse::kRight, 1.0f},
        {MouseState::kDownTime, Mouse::kRight, 0.5f},
        {MouseState::kIdleTime, Mouse::kRight, 2.0f},
        {MouseState::kPresent, Mouse::kRight, 1.0f},
        {MouseState::kChanged, Mouse::kRight, 1.0f},
        {MouseState::kX, Mouse::kRight, -320.0f},
        {MouseState::kY, Mouse::kRight, 200.0f},
        {MouseState::kDX, Mouse::kRight, 7.0f},
        {MouseState::kDY, Mouse::kRight, -3.0f},
        {MouseState::kMoved, Mouse::kRight, 1.0f},
        {MouseState::kDragging, Mouse::kRight, 1.0f},
        {MouseState::kDragEmpty, Mouse::kRight, 0.0f}, // five units across
        {MouseState::kTrapped, Mouse::kRight, 1.0f}, // trapped twice
        {MouseState::kPressed, static_cast<Mouse::eButton>(Mouse::kNumButtons), 0.0f},
        {MouseState::kDown, static_cast<Mouse::eButton>(-1), 0.0f},
        {static_cast<MouseState::gcState>(-1), Mouse::kRight, 0.0f},
        {static_cast<MouseState::gcState>(MouseState::kNumStates), Mouse::kRight, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Value(c.state, c.button).Evaluate(), c.expected) << TextOf(m_value);
    }

    Mouse::s_state = Mouse::eInputState(); // a frame without motion, drag or trap
    const MouseState::gcState still[] = {
        MouseState::kDX, MouseState::kDY, MouseState::kMoved, MouseState::kTrapped, MouseState::kDragging};
    for (const MouseState::gcState state : still) {
        // Movement, trap and drag have to fall back to 0 at rest, so none of them may keep
        // something from the frame before.
        EXPECT_EQ(Value(state).Evaluate(), 0.0f) << TextOf(m_value);
    }
    // Kept out of the loop because it goes the other way: at rest there is nothing dragged, and
    // empty reads 1.
    EXPECT_EQ(Value(MouseState::kDragEmpty).Evaluate(), 1.0f);
}

TEST_F(gcValMouseStateTest, TheTextNamesButtonAndState)
{
    EXPECT_EQ(TextOf(MouseState(nullptr)), "Mouse.Left.Pressed");
    struct Case {
        MouseState::gcState state;
        Mouse::eButton button;
        const char* text;
    };
    // The Value state shows the button alone, states of the whole mouse leave the button out, and
    // button 9 has no name and gives question marks.
    const Case cases[] = {
        {MouseState::kDownTime, Mouse::kMiddle, "Mouse.Middle.DownTime"},
        {MouseState::kValue, Mouse::kWheel, "Mouse.Wheel"},
        {MouseState::kIdleTime, Mouse::kLeft, "Mouse.IdleTime"},
        {MouseState::kX, Mouse::kLeft, "Mouse.X"},
        {MouseState::kDY, Mouse::kLeft, "Mouse.dY"},
        {MouseState::kTrapped, Mouse::kLeft, "Mouse.Trapped"},
        {MouseState::kReleased, static_cast<Mouse::eButton>(9), "Mouse.???.Released"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextOf(Value(c.state, c.button)), c.text);
    }
}

// The entries are walked one after another beside the expected names, so a state that is added,
// dropped or moved in the list makes the test fail.
TEST_F(gcValMouseStateTest, TheEditorListsTheStatesInItsOrderAndOffersTheButtonForButtonStates)
{
    const char* const listed[] = {"Pressed", "Down", "Released", "DoublePressed", "Value", "DownTime", "IdleTime",
        "Present", "Changed", "Dragging", "DragEmpty", "Moved", "Trapped", "X", "Y", "dX", "dY"};
    const cEnum::cEntry* entry = cGetEnum(MouseState::kPressed)->GetFirst();
    for (const char* const name : listed) {
        // Stops the test when the list is too short, since the next line reads through the
        // pointer.
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_STREQ(entry->GetName(), name);
        entry = entry->GetNext();
    }
    // After the 17 names the list has to end; a further state would leave an entry here.
    EXPECT_EQ(entry, nullptr);

    const cPropertyDesc* const button = MouseState::Properties()->FindProperty("Button");
    ASSERT_TRUE(button != nullptr && MouseState::Properties()->FindProperty("Button State") != nullptr);
    for (int state = 0; state < MouseState::kNumStates; ++state) {
        m_value.SetState(static_cast<MouseState::gcState>(state));
        // This relies on the numbering: the states that belong to a button come first and end with
        // DownTime. A new button state has to be numbered before it, or it will be expected to
        // offer no button.
        EXPECT_EQ(button->IsApplicable(m_value), state <= MouseState::kDownTime) << state;
    }
}

// Writes a block of a version after the one the class knows.
class tNewerMouseState : public MouseState {
public:
    using MouseState::MouseState;
    // The state and the button are ordinary ones that other tests use too, so the version number
    // is what sets this block apart.
    void WriteVersion2(cFile& file) const
    {
        WriteBlock(file, 2, [](cWriteBlock& block) {
            block.Write(static_cast<int32_t>(MouseState::kX));
            block.Write(static_cast<int32_t>(Mouse::kRight));
        });
    }
};

TEST_F(gcValMouseStateTest, ASecondVersionBlockFailsToLoad)
{
    const std::string path = m_folder.Path("newer.dat");
    WriteDataFile(path, [](cFile& file) { tNewerMouseState(nullptr).WriteVersion2(file); });
    MouseState read(nullptr);
    cFile file;
    // The file has to open, or the failed read below would prove nothing about the version.
    ASSERT_TRUE(file.Open(path.c_str()));
    EXPECT_FALSE(read.Read(file, &m_pool));
}

} // namespace
