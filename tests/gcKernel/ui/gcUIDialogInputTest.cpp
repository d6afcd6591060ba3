// A dialog's focus and input: focusing widgets, the walk along neighbour links with its turn to
// the sides, the first and nearest focus, direction input from controllers and keys, the
// per-frame input with confirm and back down to the game's events, the pointers' enter and
// exit messages, buttons and clicks, and the pointer test of drawing.

#include "script/StateMachineTestSupport.h"
#include "UITestSupport.h"

#include "gcKernel/kernel/gcGame.h"
#include "gcKernel/ui/gcUI.h"
#include "gcKernel/ui/gcUIDialog.h"

#include "eRuntime/input/eInputJoystick.h"
#include "eRuntime/input/eInputKeyboard.h"
#include "eRuntime/input/eInputMouse.h"
#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/view/eRect.h"


#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <list>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using M = gcStateMessages;
using Widget = gcUIWidget;

// A widget that draws nothing, so the tests exercise only the focus, message and pointer handling
// of gcUIWidget.
class tInputWidget : public gcUIWidget {
public:
    using gcUIWidget::gcUIWidget;
    void Draw(const eCamera&, const eRect&, const eRect&, float, float, float, unsigned int) override {}
};

// A button's record in this frame.
eInput::eButtonState Button(float value, bool pressed = false, bool released = false, bool doubleTap = false)
{
    // The value tells what is held, and the other three mark this frame's events. Button(1.0f,
    // true) is a fresh press, Button(0.0f, false, true) a release.
    eInput::eButtonState state;
    state.value = value;
    state.pressed = pressed;
    state.released = released;
    state.doubleTap = doubleTap;
    return state;
}

// A widget needs all three bits to take focus, so the tests clear one of them to make it refuse.
constexpr uint32_t kTakesFocus = Widget::kFocusable | Widget::kEnabled | Widget::kVisible;

// Builds a dialog out of named widgets whose message handlers write tags to a log, so a test can
// compare which handlers ran and in what order. Input is not simulated: tests write the static
// keyboard, mouse and joystick states and then call the dialog. Nothing clears these states
// between calls, so a pressed key stays pressed until the test changes it.
class gcUIDialogInputTest : public StateMachineTest {
protected:
    gcUIDialogInputTest()
    {
        eVideoPlatform::s_nBufferHeight = 720;
        // The input states are shared by the whole program; blanking them keeps leftovers of other
        // tests out. The saved copies were already taken by the member initializers.
        eInputKeyboard::s_state = eInputKeyboard::eInputState();
        eInputMouse::s_state = eInputMouse::eInputState();
        for (eInputJoystick::eInputState& state : eInputJoystick::s_state) {
            state = eInputJoystick::eInputState();
        }
        m_dialog = gcUIDialog::New(&m_pool, nullptr);
        m_dialog->SetName("Dialog");
    }
    ~gcUIDialogInputTest() override
    {
        // The dialog goes while the game, if a test made one, still stands; the game is deleted
        // last.
        delete m_dialog;
        eInputKeyboard::s_state = m_savedKeyboard;
        eInputMouse::s_state = m_savedMouse;
        std::copy(std::begin(m_savedJoysticks), std::end(m_savedJoysticks), eInputJoystick::s_state);
        eVideoPlatform::s_nBufferHeight = m_savedHeight;
        m_game.reset();
    }

    // A widget named name, last in cell of parent (the root group by default), that takes
    // focus.
    Widget* Add(const char* name, gcUICell cell = gcUICell(0, 0), gcUIWidgetGroup* parent = nullptr)
    {
        // The widget lives in the fixture's pool. The tests never delete it themselves, they
        // delete the dialog, so pointers to it must not be used after that.
        Widget* const widget = new (&m_pool, __FILE__, __LINE__) tInputWidget(nullptr);
        Place(widget, name, cell, parent);
        return widget;
    }

    // Widgets named names in one row of the root group, left to right.
    template <size_t N>
    std::array<Widget*, N> Row(const char* const (&names)[N])
    {
        // Sets the size of the root group, so it has to come before the widgets are placed. Each
        // one gets a column of its own.
        m_dialog->GetWidgetGroup().SetDimensions(1, static_cast<int>(N));
        std::array<Widget*, N> row {};
        for (size_t i = 0; i < N; ++i) {
            row[i] = Add(names[i], gcUICell(0, static_cast<int>(i)));
        }
        return row;
    }

    gcUIWidgetGroup* AddGroup(const char* name, int rows, int cols, gcUICell cell = gcUICell(0, 0),
                              gcUIWidgetGroup* parent = nullptr)
    {
        gcUIWidgetGroup* const group = gcUIWidgetGroup::New(&m_pool, nullptr);
        group->SetDimensions(rows, cols);
        Place(group, name, cell, parent);
        return group;
    }

    // A widget must be entered twice: in its group's cell, which gives it a parent, and in the
    // dialog, where it can be found by its handle. Names should be unique within a dialog, since a
    // later widget replaces an earlier one in m_byName.
    void Place(Widget* widget, const char* name, gcUICell cell, gcUIWidgetGroup* parent)
    {
        widget->SetName(name);
        // This applies to groups as well, so a test that wants a group passed over has to clear
        // its kFocusable bit.
        widget->SetWidgetFlag(kTakesFocus, true);
        (parent != nullptr ? *parent : m_dialog->GetWidgetGroup()).InsertInDrawOrder(cell, widget, nullptr);
        widget->InsertIntoDialog(m_dialog);
        m_byName[name] = widget;
    }

    // Throws for an unknown name, so a misspelt one fails at once and does not become a null
    // widget.
    Widget* Named(const std::string& name) { return m_byName.at(name); }

    // Links from to to in direction.
    static void Link(Widget* from, Widget::gcUINeighbor direction, const Widget* to)
    {
        from->SetNeighbor(direction, to->GetHandle());
    }

    // A handler of handlers for message whose event logs tag and answers result.
    void On(cBaseArrayT<gcMessageHandler>& handlers, M::gcSystemMessage message, const std::string& tag,
            float result = 0.0f)
    {
        // A result of 0 logs the tag and lets the message go on to the next level; any other
        // result used here counts as an answer and stops it.
        gcMessageHandler* const handler = gcMessageHandler::New(&m_pool, nullptr);
        handler->SetMessage(Sys(message));
        handler->SetAction(gcMessageHandler::kEvent);
        tStep* const step = tStep::New(&m_pool, nullptr);
        // The step keeps only a pointer to the text. A list does not move its elements as it
        // grows, so earlier pointers stay valid.
        m_tags.push_back(tag);
        step->tag = m_tags.back().c_str();
        step->result = result;
        handler->GetEvent()->GetExpressions().AddExpression(step);
        handlers.Add(handler);
    }
    // A handler that marks message handled without running anything.
    void Trap(cBaseArrayT<gcMessageHandler>& handlers, M::gcSystemMessage message)
    {
        // Nothing is logged here. The effect shows only in the levels above, which do not get the
        // message.
        gcMessageHandler* const handler = gcMessageHandler::New(&m_pool, nullptr);
        handler->SetMessage(Sys(message));
        handler->SetAction(gcMessageHandler::kTrap);
        handlers.Add(handler);
    }

    std::string FocusedName() const
    {
        // With no focus the handle finds no widget, and the empty name stands for that.
        const Widget* const focused = m_dialog->GetControl(m_dialog->GetFocusedControl());
        return focused != nullptr ? focused->GetName() : "";
    }

    // A game whose "OnUIConfirm" and "OnUIBack" events log.
    void MakeGame()
    {
        gcGame* const game = &m_game.emplace().Game();
        ASSERT_NE(game, nullptr);
        // These tags are string literals, so unlike those of On they need no copy in m_tags.
        for (const auto& [event, tag] : {std::pair {gcGame::kOnUIConfirm, "game confirm"},
                                         std::pair {gcGame::kOnUIBack, "game back"}}) {
            gcEvent& target = game->GetEvent(event);
            // The step comes from the event's own pool, so it belongs with the game and not with
            // the fixture's pool.
            tStep* const step = tStep::New(cMemPool::GetPoolFromPtr(&target), &target);
            step->tag = tag;
            target.GetExpressions().AddExpression(step);
        }
    }

    static eInput::eButtonState& Key(eInputKeyboard::eKey key) { return eInputKeyboard::s_state.keys[key]; }
    // Returns a reference into the live state, so a test can set single fields of one button.
    static eInput::eButtonState& Pad(int slot, eInputJoystick::eButton button)
    {
        return eInputJoystick::s_state[slot].buttons[button];
    }
    static eInput::eButtonState& MouseButton(eInputMouse::eButton button) { return eInputMouse::s_state.buttons[button]; }

    gcUIDialog* m_dialog = nullptr;
    // Plain pointers into the current dialog. A test that replaces the dialog must clear them.
    std::map<std::string, Widget*> m_byName;
    std::list<std::string> m_tags; // the steps keep pointers into them
    std::optional<tGameScope> m_game;
    const int m_savedHeight = eVideoPlatform::s_nBufferHeight;
    const eInputKeyboard::eInputState m_savedKeyboard = eInputKeyboard::s_state;
    const eInputMouse::eInputState m_savedMouse = eInputMouse::s_state;
    // An array cannot be initialized from another one, so the slots are listed. A change of
    // kNumSlots needs a change here too.
    eInputJoystick::eInputState m_savedJoysticks[eInputJoystick::kNumSlots] = {
        eInputJoystick::s_state[0], eInputJoystick::s_state[1], eInputJoystick::s_state[2],
        eInputJoystick::s_state[3]};
};

// Tells apart the outcomes of a focus request: granted, already held, refused by a widget that
// exists, and a handle that finds no widget. Only the last one takes the existing focus away.
TEST_F(gcUIDialogInputTest, FocusingMovesTheFocusOnlyToAWidgetThatCanTakeIt)
{
    const auto [a, hidden, disabled, b] = Row({"a", "hidden", "disabled", "b"});
    hidden->SetWidgetFlag(Widget::kVisible, false);
    disabled->SetWidgetFlag(Widget::kEnabled, false);
    for (Widget* widget : {a, b}) {
        On(widget->GetMessageHandlers(), M::kUIFocused, std::string(widget->GetName()) + " focused");
        On(widget->GetMessageHandlers(), M::kUIUnfocused, std::string(widget->GetName()) + " unfocused");
    }
    On(m_dialog->GetMessageHandlers(), M::kUIFocusChanged, "changed");

    EXPECT_TRUE(m_dialog->FocusControl(a->GetHandle()));
    EXPECT_TRUE(a->IsFocused());
    EXPECT_TRUE(m_dialog->FocusControl(a->GetHandle())) << "already focused";
    // The second request succeeded without sending anything, so the log holds the messages of the
    // first alone.
    EXPECT_EQ(TakeLog(), (std::vector<std::string> {"a focused", "changed"}));

    // A refusal changes nothing: "a" keeps the focus and no unfocus message goes out.
    for (const Widget* refused : {hidden, disabled}) {
        EXPECT_FALSE(m_dialog->FocusControl(refused->GetHandle())) << refused->GetName();
        EXPECT_EQ(FocusedName(), "a");
        EXPECT_TRUE(a->IsFocused());
    }
    EXPECT_TRUE(TakeLog().empty());

    EXPECT_TRUE(m_dialog->FocusControl(b->GetHandle()));
    EXPECT_FALSE(a->IsFocused());
    // The old widget hears first, then the new one, and the dialog last, when the change is
    // complete.
    EXPECT_EQ(TakeLog(), (std::vector<std::string> {"a unfocused", "b focused", "changed"}));

    // A stale tag names nothing: the focus goes.
    const cSubHandleT<Widget> stale(b->GetHandle().GetValue() ^ 0x20000u);
    // The handle is b's with one bit flipped, so it no longer finds b. That clears the focus,
    // unlike a widget that exists but refuses.
    EXPECT_FALSE(m_dialog->FocusControl(stale));
    EXPECT_EQ(FocusedName(), "");
    EXPECT_FALSE(b->IsFocused());

    // While the initial update is pending the dialog notes that a focus was set.
    m_dialog->SetDynamicFlag(gcUIDialog::kInitialUpdatePending, true);
    m_dialog->FocusControl(a->GetHandle());
    EXPECT_TRUE(m_dialog->GetDynamicFlag(gcUIDialog::kFocusSetWhilePending));

    EXPECT_TRUE(m_dialog->FocusAnyControl());
    EXPECT_EQ(FocusedName(), "a") << "the first in table order that takes focus";
    // "hidden" and "disabled" already refuse, so with these two no widget is left and the focus is
    // cleared.
    a->SetWidgetFlag(Widget::kFocusable, false);
    b->SetWidgetFlag(Widget::kFocusable, false);
    EXPECT_FALSE(m_dialog->FocusAnyControl());
    EXPECT_EQ(FocusedName(), "");
}

// The walk follows the Right links past widgets that refuse. When it comes back to its start, it
// tries the sideways links of b, the first widget it reached: Up, then Down. It must end on every
// link layout, and a failed walk leaves the focus where it was.
TEST_F(gcUIDialogInputTest, TheWalkSkipsWhatCannotTakeFocusAndTurnsAsideWhenItComesBack)
{
    // A row "from" -> b -> c, back to from unless told otherwise; up and down hang off b.
    struct Case {
        const char* name;
        std::vector<std::string> refusing;
        bool ringBack = true; // c links Right to from
        // Here the walk circles between c and d and meets neither its start nor an end, so it
        // needs a stop of its own.
        bool ringPastStart = false; // c links Right to d, and d back to c
        bool bHasUp = true;
        bool ok;
        const char* focused;
    };
    // With b and c refusing, the walk goes from, b, c, from and then turns to "up"; if that
    // refuses too, to "down". Without an Up link the walk fails even though b has a Down link. A
    // chain that just ends does not turn aside at all.
    const Case cases[] = {
        {"the next that takes focus", {}, true, false, true, true, "b"},
        {"one skipped", {"b"}, true, false, true, true, "c"},
        {"back at the start: up", {"b", "c"}, true, false, true, true, "up"},
        {"back at the start, up refuses: down", {"b", "c", "up"}, true, false, true, true, "down"},
        {"back at the start, down refuses too", {"b", "c", "up", "down"}, true, false, true, false, "from"},
        {"back at the start without an up", {"b", "c"}, true, false, false, false, "from"},
        {"a chain that ends", {"b", "c"}, false, false, true, false, "from"},
        {"a ring that holds neither end", {"b", "c", "d"}, false, true, true, false, "from"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new dialog, so links, disabled widgets and focus do not carry over. The
        // names are cleared with it, as they point to deleted widgets.
        delete m_dialog;
        m_byName.clear();
        m_dialog = gcUIDialog::New(&m_pool, nullptr);
        // The cells play no part in the walk; only the links made below do.
        Row({"from", "b", "c", "up", "down", "d"});
        Link(Named("from"), Widget::kRight, Named("b"));
        Link(Named("b"), Widget::kRight, Named("c"));
        if (c.ringBack) {
            Link(Named("c"), Widget::kRight, Named("from"));
        }
        // This sets the same Right link of c as the ring back does, so a case uses one or the
        // other.
        if (c.ringPastStart) {
            Link(Named("c"), Widget::kRight, Named("d"));
            Link(Named("d"), Widget::kRight, Named("c"));
        }
        if (c.bHasUp) {
            Link(Named("b"), Widget::kUp, Named("up"));
        }
        Link(Named("b"), Widget::kDown, Named("down"));
        for (const std::string& name : c.refusing) {
            Named(name)->SetWidgetFlag(Widget::kEnabled, false);
        }
        ASSERT_TRUE(m_dialog->FocusControl(Named("from")->GetHandle()));
        // No direction is read from input here, only the walk itself is tested.
        EXPECT_EQ(m_dialog->FocusNextControl(Widget::kRight, nullptr), c.ok);
        EXPECT_EQ(FocusedName(), c.focused);
    }
}

// The flag asks for a reset: without it a focused control keeps the focus, with it the search
// starts again from the initial control.
TEST_F(gcUIDialogInputTest, TheFirstFocusStartsAtTheInitialControlOrItsNearestNeighbour)
{
    const auto [initial, below, right, other] = Row({"initial", "below", "right", "other"});
    Link(initial, Widget::kDown, below);
    Link(initial, Widget::kRight, right);
    m_dialog->SetInitiallyFocusedControl(initial->GetHandle());

    // Nothing is focused yet, so even without a reset the initial control is taken.
    EXPECT_TRUE(m_dialog->FocusFirstControl(false));
    EXPECT_EQ(FocusedName(), "initial");
    ASSERT_TRUE(m_dialog->FocusControl(other->GetHandle()));
    EXPECT_TRUE(m_dialog->FocusFirstControl(false));
    EXPECT_EQ(FocusedName(), "other") << "without reset the focused control stays";
    EXPECT_TRUE(m_dialog->FocusFirstControl(true));
    EXPECT_EQ(FocusedName(), "initial");

    // An initial control that cannot take focus hands it to its nearest neighbour, Down first.
    m_dialog->FocusControl(cSubHandleT<Widget>());
    // Hidden, the initial control refuses. Its Down and Right links are both set, so the result
    // shows their order.
    initial->SetWidgetFlag(Widget::kVisible, false);
    EXPECT_TRUE(m_dialog->FocusFirstControl(true));
    EXPECT_EQ(FocusedName(), "below");
    // With the Down neighbour disabled as well, the search goes on to the Right one.
    below->SetWidgetFlag(Widget::kEnabled, false);
    EXPECT_TRUE(m_dialog->FocusFirstControl(true));
    EXPECT_EQ(FocusedName(), "right");

    // No initial control and none focused: nothing to start from.
    m_dialog->FocusControl(cSubHandleT<Widget>());
    // An empty handle removes the starting point, so the call fails though several widgets could
    // take focus.
    m_dialog->SetInitiallyFocusedControl(cSubHandleT<Widget>());
    EXPECT_FALSE(m_dialog->FocusFirstControl(false));
}

// Checks only which direction is read, or -1 for none; the focus does not move.
TEST_F(gcUIDialogInputTest, DirectionInputComesFromControllersFirstThenKeys)
{
    using J = eInputJoystick;
    using K = eInputKeyboard;
    struct Case {
        const char* name;
        std::vector<std::pair<int, J::eButton>> pads; // slot, pressed button
        std::vector<K::eKey> pressedKeys;
        std::vector<K::eKey> repeatedKeys;
        bool shiftDown;
        int direction;
    };
    // The order of directions counts for more than the order of slots: with Up on slot 1 and Left
    // on slot 3, the answer is Left. A controller's Down also beats the keyboard's Left.
    const Case cases[] = {
        {"nothing", {}, {}, {}, false, -1},
        {"any controller's right", {{2, J::kUIRight}}, {}, {}, false, Widget::kRight},
        {"controllers before keys", {{0, J::kUIDown}}, {K::kLeft}, {}, false, Widget::kDown},
        {"the first in Left, Right, Up, Down order", {{1, J::kUIUp}, {3, J::kUILeft}}, {}, {}, false, Widget::kLeft},
        {"a key pressed", {}, {K::kUp}, {}, false, Widget::kUp},
        {"a key repeated", {}, {}, {K::kDown}, false, Widget::kDown},
        {"tab", {}, {K::kTab}, {}, false, Widget::kRight},
        {"shift tab", {}, {K::kTab}, {}, true, Widget::kLeft},
        {"a held key that neither pressed nor repeated", {}, {}, {}, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        K::s_state = K::eInputState();
        for (J::eInputState& state : J::s_state) {
            state = J::eInputState();
        }
        Key(K::kRight).value = 1.0f; // held since earlier frames: not asked for
        for (const auto& [slot, button] : c.pads) {
            Pad(slot, button).pressed = true;
        }
        for (const K::eKey key : c.pressedKeys) {
            Key(key).pressed = true;
        }
        // A repeat counts like a press, so holding a key long enough moves on, while a held value
        // alone does not.
        for (const K::eKey key : c.repeatedKeys) {
            Key(key).repeat = true;
        }
        // Shift is read as held, by its value, and not as pressed in this frame. It turns Tab from
        // Right to Left.
        Key(K::kShift).value = c.shiftDown ? 1.0f : 0.0f;
        EXPECT_EQ(m_dialog->CheckNextNeighbor(), c.direction);
    }
    // Without a keyboard only the controllers count.
    K::s_state = K::eInputState();
    Key(K::kUp).pressed = true;
    // The key is still marked as pressed; the missing keyboard alone makes it count for nothing.
    K::s_state.present = false;
    EXPECT_EQ(m_dialog->CheckNextNeighbor(), -1);
}

TEST_F(gcUIDialogInputTest, TheFramesInputMovesTheFocusUnlessTheControlCapturesIt)
{
    const auto [left, right] = Row({"left", "right"});
    Link(left, Widget::kRight, right);
    Link(right, Widget::kLeft, left);
    ASSERT_TRUE(m_dialog->FocusControl(left->GetHandle()));

    // While the control captures the focus, the press of Right is not used to move on. The key
    // stays pressed, so the same input works as soon as the capture ends.
    left->CaptureFocus(true);
    Key(eInputKeyboard::kRight).pressed = true;
    m_dialog->HandleOnUpdate(cTimeValue(10), gcEventParams());
    EXPECT_EQ(FocusedName(), "left");
    left->CaptureFocus(false);
    m_dialog->HandleOnUpdate(cTimeValue(10), gcEventParams());
    EXPECT_EQ(FocusedName(), "right");

    // A closing dialog takes no input.
    Key(eInputKeyboard::kRight).pressed = false;
    // Left would lead back to "left", so the unchanged focus comes from the closing flag and not
    // from a missing link.
    Key(eInputKeyboard::kLeft).pressed = true;
    m_dialog->SetDynamicFlag(gcUIDialog::kClosing, true);
    m_dialog->HandleOnUpdate(cTimeValue(10), gcEventParams());
    EXPECT_EQ(FocusedName(), "right");
}

// Times are given in ticks and sent in seconds: 300 ticks arrive as 0.5 and 60 ticks as 0.1.
TEST_F(gcUIDialogInputTest, TheFirstUpdateTellsTheDialogAndLaterOnesSendTheTimeInSeconds)
{
    On(m_dialog->GetMessageHandlers(), M::kInitiallyUpdated, "initially updated");
    On(m_dialog->GetMessageHandlers(), M::kUIUpdate, "update");
    On(m_dialog->GetMessageHandlers(), M::kUIUpdateUI, "update ui");
    m_dialog->SetDynamicFlag(gcUIDialog::kInitialUpdatePending | gcUIDialog::kInitialUpdateUIPending, true);

    // Not its interface's focused dialog: the display update runs in place of the rest.
    m_dialog->HandleOnUpdate(cTimeValue(300), gcEventParams());
    // The first update sends "initially updated" in place of the ordinary update. The 0.5 checked
    // next belongs to the display update, the last step to run.
    EXPECT_EQ(TakeLog(), (std::vector<std::string> {"initially updated", "update ui"}));
    EXPECT_FLOAT_EQ(tStep::s_last.param, 0.5f);
    EXPECT_FALSE(m_dialog->GetDynamicFlag(gcUIDialog::kInitialUpdatePending | gcUIDialog::kInitialUpdateUIPending));
    EXPECT_FALSE(m_dialog->GetDynamicFlag(gcUIDialog::kUpdateEmpty | gcUIDialog::kUpdateUIEmpty));

    m_dialog->HandleOnUpdate(cTimeValue(60), gcEventParams());
    // With the pending flags used up, only the ordinary update is sent to a dialog that is not
    // focused.
    EXPECT_EQ(TakeLog(), std::vector<std::string> {"update"});
    EXPECT_FLOAT_EQ(tStep::s_last.param, 0.1f);

    // A dialog found without a handler skips the send.
    delete m_dialog;
    // The new dialog has no handlers. Its first update finds that out and sets the two "empty"
    // flags.
    m_dialog = gcUIDialog::New(&m_pool, nullptr);
    m_dialog->SetDynamicFlag(gcUIDialog::kInitialUpdatePending | gcUIDialog::kInitialUpdateUIPending, true);
    m_dialog->HandleOnUpdate(cTimeValue(60), gcEventParams());
    EXPECT_TRUE(m_dialog->GetDynamicFlag(gcUIDialog::kUpdateEmpty));
    EXPECT_TRUE(m_dialog->GetDynamicFlag(gcUIDialog::kUpdateUIEmpty));
}

// The message climbs from the control to its group, the dialog and the game, until a level answers
// with something other than 0. The group hears it only if its flag asks for it, and the dialog's
// flag keeps it from the game. The log shows how far it came.
TEST_F(gcUIDialogInputTest, ConfirmAndBackGoFromTheControlToItsGroupTheDialogAndTheGame)
{
    MakeGame();
    struct Case {
        const char* name;
        bool confirm;
        float controlAnswer;
        // This flag does more than silence the control: its handler does not run and the message
        // goes no further, so the log stays empty.
        bool noConfirm; // the control's "No Confirm"
        bool groupAsks; // "Receive Child OnConfirm" / "OnBack"
        float dialogAnswer;
        // The dialog's own answer is 0 in these cases, so the flag alone stops the message before
        // the game.
        bool noGlobal; // "No Global OnConfirm" / "OnBack"
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"the control answers", true, 1.0f, false, true, 0.0f, false, {"control confirm"}},
        {"no confirm answers for the control", true, 0.0f, true, true, 0.0f, false, {}},
        {"on to the game", true, 0.0f, false, false, 0.0f, false, {"control confirm", "dialog confirm", "game confirm"}},
        {"the group asks", true, 0.0f, false, true, 1.0f, false, {"control confirm", "group confirm", "dialog confirm"}},
        {"the dialog keeps it from the game", true, 0.0f, false, false, 0.0f, true,
         {"control confirm", "dialog confirm"}},
        {"back to the game", false, 0.0f, false, true, 0.0f, false,
         {"control back", "group back", "dialog back", "game back"}},
        {"back answered by the control", false, 2.0f, false, true, 0.0f, false, {"control back"}},
        {"back kept from the game", false, 0.0f, false, false, 0.0f, true, {"control back", "dialog back"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh dialog per case, because handlers are only ever added and would otherwise pile
        // up.
        delete m_dialog;
        m_byName.clear();
        m_dialog = gcUIDialog::New(&m_pool, nullptr);
        gcUIWidgetGroup* const group = AddGroup("group", 1, 1);
        Widget* const control = Add("control", gcUICell(0, 0), group);
        const M::gcSystemMessage message = c.confirm ? M::kUIConfirm : M::kUIBack;
        const std::string what = c.confirm ? " confirm" : " back";
        On(control->GetMessageHandlers(), message, "control" + what, c.controlAnswer);
        control->SetWidgetFlag(Widget::kNoConfirm, c.noConfirm);
        On(group->GetMessageHandlers(), message, "group" + what, 0.0f);
        // Confirm and back have separate flags on the group and on the dialog, so the case picks
        // the matching pair.
        group->SetWidgetGroupFlag(c.confirm ? gcUIWidgetGroup::kReceiveChildOnConfirm
                                            : gcUIWidgetGroup::kReceiveChildOnBack,
                                  c.groupAsks);
        On(m_dialog->GetMessageHandlers(), message, "dialog" + what, c.dialogAnswer);
        m_dialog->SetFlag(c.confirm ? gcUIDialog::kNoGlobalOnConfirm : gcUIDialog::kNoGlobalOnBack, c.noGlobal);
        ASSERT_TRUE(m_dialog->FocusControl(control->GetHandle()));
        // Empties the log, so that only the messages of the call below are compared.
        TakeLog();
        c.confirm ? m_dialog->HandleOnConfirm(gcEventParams()) : m_dialog->HandleOnBack(gcEventParams());
        EXPECT_EQ(TakeLog(), c.log);
    }
    EXPECT_EQ(gcUIDialog::s_pCurDialog, nullptr) << "restored after the game's event";
}

TEST_F(gcUIDialogInputTest, TheFramesConfirmAndBackComeFromControllersAndKeys)
{
    using J = eInputJoystick;
    using K = eInputKeyboard;
    // Both handlers answer with 1, so the message ends at the dialog. This test makes no game.
    On(m_dialog->GetMessageHandlers(), M::kUIConfirm, "confirm", 1.0f);
    On(m_dialog->GetMessageHandlers(), M::kUIBack, "back", 1.0f);
    struct Case {
        const char* name;
        // A function and not a value, because it must write to the input states after they have
        // been blanked for its case.
        std::function<void()> press;
        std::vector<std::string> log;
    };
    // With both pressed in one frame, confirm is handled before back. Enter that is only held,
    // with no press in this frame, does nothing.
    const Case cases[] = {
        {"a controller's confirm", [] { Pad(3, J::kUIConfirm).pressed = true; }, {"confirm"}},
        {"enter", [] { Key(K::kEnter).pressed = true; }, {"confirm"}},
        {"the numpad's enter", [] { Key(K::kNumpadEnter).pressed = true; }, {"confirm"}},
        {"a controller's back", [] { Pad(0, J::kUIBack).pressed = true; }, {"back"}},
        {"escape", [] { Key(K::kEscape).pressed = true; }, {"back"}},
        {"both", [] { Key(K::kEscape).pressed = Key(K::kEnter).pressed = true; }, {"confirm", "back"}},
        {"enter held", [] { Key(K::kEnter).value = 1.0f; }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        K::s_state = K::eInputState();
        for (J::eInputState& state : J::s_state) {
            state = J::eInputState();
        }
        c.press();
        m_dialog->HandleOnUpdate(cTimeValue(1), gcEventParams());
        EXPECT_EQ(TakeLog(), c.log);
    }
}

// Moving from one widget to another sends exits from the inside out and enters from the outside
// in, but not to a group that holds both. From a to b only these two hear it; from b to c, g is
// left as well. A widget that another pointer is still over gets no message.
TEST_F(gcUIDialogInputTest, EnterAndExitGoOutermostInAndInnermostOutUpToTheCommonGroup)
{
    // root: (0, 0) group g holding a and b; (0, 1) c; (0, 2) quiet, which has "No Mouse".
    m_dialog->GetWidgetGroup().SetDimensions(1, 3);
    gcUIWidgetGroup* const g = AddGroup("g", 1, 2, gcUICell(0, 0));
    Add("a", gcUICell(0, 0), g);
    Add("b", gcUICell(0, 1), g);
    Add("c", gcUICell(0, 1));
    // It has handlers like the rest, so its absence from the log comes from the flag alone.
    Add("quiet", gcUICell(0, 2))->SetWidgetFlag(Widget::kNoMouse, true);
    for (const char* name : {"g", "a", "b", "c", "quiet"}) {
        On(Named(name)->GetMessageHandlers(), M::kUIMouseEnter, std::string("enter ") + name);
        On(Named(name)->GetMessageHandlers(), M::kUIMouseExit, std::string("exit ") + name);
    }
    struct Step {
        const char* next; // under the mouse this frame; "" none
        const char* otherPointer; // a controller pointer's next widget; "" none
        std::vector<std::string> log;
    };
    // In the step to b with the other pointer still on a, there is no "exit a", since a remains
    // under a pointer. The last step takes both pointers away, so b and g are left.
    const Step steps[] = {
        {"a", "", {"enter g", "enter a"}},
        {"a", "", {}},
        {"b", "", {"exit a", "enter b"}},
        {"c", "", {"exit b", "exit g", "enter c"}},
        {"quiet", "", {"exit c"}},
        {"", "", {}},
        {"a", "a", {"enter g"}}, // the other pointer is over a already
        {"b", "a", {"enter b"}},
        {"", "", {"exit b", "exit g"}},
    };
    gcUIDialog::gcMouseOver& mouse = m_dialog->GetMouseOver();
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string("to ") + step.next);
        // Drawing normally fills in next. HandleMouse makes it current and clears it, so each step
        // has to set it again.
        mouse.next = *step.next != '\0' ? Named(step.next) : nullptr;
        m_dialog->GetMouseOver(2).next = *step.otherPointer != '\0' ? Named(step.otherPointer) : nullptr;
        // -1 is the mouse's record; the numbers from 0 up are the controllers'. Only the mouse is
        // handled here, so the record of controller 2 serves just as another pointer.
        m_dialog->HandleMouse(-1);
        EXPECT_EQ(TakeLog(), step.log);
        EXPECT_EQ(mouse.current, *step.next != '\0' ? Named(step.next) : nullptr);
        EXPECT_EQ(mouse.next, nullptr);
    }

    // Reaching next itself ends the exit walk there.
    EXPECT_EQ(m_dialog->HandleMouseExit(-1, Named("a"), g), g);
    EXPECT_EQ(TakeLog(), std::vector<std::string> {"exit a"});
    EXPECT_EQ(m_dialog->HandleMouseExit(-1, Named("c"), nullptr), nullptr);
    EXPECT_EQ(TakeLog(), std::vector<std::string> {"exit c"});
    // For a controller pointer the mouse's widget counts as under another pointer.
    mouse.current = Named("c");
    m_dialog->HandleMouseEnter(0, Named("c"), nullptr);
    EXPECT_TRUE(TakeLog().empty());
    // The second argument is the pointer to leave out. Seen from controller 0 the mouse is over c;
    // leaving out the mouse itself, nobody is.
    EXPECT_TRUE(m_dialog->IsNextMouseOver(Named("c"), 0));
    EXPECT_FALSE(m_dialog->IsNextMouseOver(Named("c"), -1));
}

// A click is a press and a release over the same widget, and HandleMouse returns true only for
// that. Messages climb from the widget through its groups to the dialog, unless a handler on the
// way marks them handled.
TEST_F(gcUIDialogInputTest, ButtonsSendTheirMessagesWithThePlaceAndAPressAndReleaseOverTheWidgetClicks)
{
    gcUIWidgetGroup* const g = AddGroup("g", 1, 1);
    Widget* const a = Add("a", gcUICell(0, 0), g);
    On(a->GetMessageHandlers(), M::kUILButtonDown, "a down");
    On(a->GetMessageHandlers(), M::kUILButtonPressed, "a pressed");
    On(a->GetMessageHandlers(), M::kUILButtonReleased, "a released");
    On(g->GetMessageHandlers(), M::kUILButtonPressed, "g pressed");
    // Stops the release at g without a log entry, so the missing "dialog released" is the proof.
    Trap(g->GetMessageHandlers(), M::kUILButtonReleased);
    On(m_dialog->GetMessageHandlers(), M::kUILButtonPressed, "dialog pressed");
    On(m_dialog->GetMessageHandlers(), M::kUILButtonReleased, "dialog released");
    On(m_dialog->GetMessageHandlers(), M::kUIMouseWheel, "dialog wheel");
    On(m_dialog->GetMessageHandlers(), M::kUIRButtonDblPressed, "dialog right twice");

    gcUIDialog::gcMouseOver& mouse = m_dialog->GetMouseOver();
    // Sets by hand what an earlier frame would have left: the pointer already over a, so no enter
    // message mixes in.
    mouse.current = a;
    mouse.next = a;
    mouse.relative.Set(12.0f, 7.0f);
    a->SetWidgetFlag(Widget::kMouseOver, true);

    // Pressed: held and pressed; the press goes on from a through g to the dialog.
    MouseButton(eInputMouse::kLeft) = Button(1.0f, true);
    // The press is remembered but is not yet a click, hence false.
    EXPECT_FALSE(m_dialog->HandleMouse());
    EXPECT_EQ(TakeLog(), (std::vector<std::string> {"a down", "a pressed", "g pressed", "dialog pressed"}));
    // The parameter is the x of the place relative to the widget.
    EXPECT_EQ(tStep::s_last.param, 12.0f);
    EXPECT_EQ(mouse.pressed, a);

    // Released over a: a click; g marks the release handled, so the dialog does not hear it.
    mouse.next = a;
    MouseButton(eInputMouse::kLeft) = Button(0.0f, false, true);
    // The widget remembered from the press is the one released over, so this is the click. The
    // record is cleared afterwards.
    EXPECT_TRUE(m_dialog->HandleMouse());
    EXPECT_EQ(TakeLog(), std::vector<std::string> {"a released"});
    EXPECT_EQ(mouse.pressed, nullptr);

    // Released after the pointer left a: no click; with no widget the dialog hears it.
    mouse.next = a;
    // Presses again, so that the release below has a remembered widget and only the pointer's
    // place is wrong.
    MouseButton(eInputMouse::kLeft) = Button(1.0f, true);
    m_dialog->HandleMouse();
    a->SetWidgetFlag(Widget::kMouseOver, false);
    // Next was used up by the call above and is not set again, so no widget is under the mouse.
    // The dialog gets the messages directly and g's trap is not passed.
    MouseButton(eInputMouse::kLeft) = Button(0.0f, false, true);
    MouseButton(eInputMouse::kWheel) = Button(-1.0f);
    MouseButton(eInputMouse::kRight) = Button(0.0f, false, false, true);
    TakeLog();
    EXPECT_FALSE(m_dialog->HandleMouse());
    // The buttons are handled before the wheel, and the left one before the right.
    EXPECT_EQ(TakeLog(), (std::vector<std::string> {"dialog released", "dialog right twice", "dialog wheel"}));

    // A controller pointer clicks on the press of its confirm over a widget under a pointer.
    eInputJoystick::s_state[1].pointerEnabled = true;
    // The mouse's left button is cleared, so the click can come only from the controller.
    MouseButton(eInputMouse::kLeft) = {};
    gcUIDialog::gcMouseOver& pad = m_dialog->GetMouseOver(1);
    pad.next = a;
    a->SetWidgetFlag(Widget::kMouseOver, true);
    Pad(1, eInputJoystick::kUIConfirm) = Button(1.0f, true);
    // Here the press of confirm is enough; no release is needed.
    EXPECT_TRUE(m_dialog->HandleMouse());
    EXPECT_EQ(pad.pressed, a);
    EXPECT_EQ(tStep::s_last.param, 0.0f) << "the controller pointer's own place";

    // A widget that goes leaves the records.
    m_dialog->DestroyControl(a->GetHandle());
    // The records hold plain pointers, so a destroyed widget must be taken out of them, or the
    // next frame would use it.
    EXPECT_EQ(pad.current, nullptr);
    EXPECT_EQ(pad.pressed, nullptr);
    EXPECT_FALSE(m_dialog->HandleMouse());
}

// When the pointer moves, the focus goes to the outermost focusable group around the widget, and
// to the widget itself only if no group qualifies.
TEST_F(gcUIDialogInputTest, MovingThePointerFocusesTheOutermostFocusableGroupAroundIt)
{
    // root > outer (focusable) > inner (focusable) > plain (not) > leaf
    gcUIWidgetGroup* const outer = AddGroup("outer", 1, 1);
    gcUIWidgetGroup* const inner = AddGroup("inner", 1, 1, gcUICell(0, 0), outer);
    gcUIWidgetGroup* const plain = AddGroup("plain", 1, 1, gcUICell(0, 0), inner);
    Widget* const leaf = Add("leaf", gcUICell(0, 0), plain);
    plain->SetWidgetFlag(Widget::kFocusable, false);
    // "plain" is passed over and "inner" is beaten by "outer", which lies further out.
    EXPECT_EQ(leaf->GetOuterMostFocusable(nullptr), outer);
    EXPECT_EQ(leaf->GetOuterMostFocusable(outer), inner) << "a group owned by stop ends the walk";
    // With no focusable group left the widget itself is the answer, and once it refuses too, there
    // is none.
    inner->SetWidgetFlag(Widget::kFocusable, false);
    outer->SetWidgetFlag(Widget::kFocusable, false);
    EXPECT_EQ(leaf->GetOuterMostFocusable(nullptr), leaf);
    leaf->SetWidgetFlag(Widget::kFocusable, false);
    EXPECT_EQ(leaf->GetOuterMostFocusable(nullptr), nullptr);

    outer->SetWidgetFlag(Widget::kFocusable, true);
    gcUIDialog::gcMouseOver& mouse = m_dialog->GetMouseOver();
    mouse.next = leaf;
    // A pointer at rest must not take the focus, so that moving by keys is not undone in the next
    // frame.
    m_dialog->HandleMouse(-1);
    EXPECT_EQ(FocusedName(), "") << "the pointer did not move";
    eInputMouse::s_state.moved = true;
    mouse.next = leaf;
    m_dialog->HandleMouse(-1);
    EXPECT_EQ(FocusedName(), "outer");
    // The moved mark is still set, since HandleMouse does not reset it. With nothing focusable the
    // old focus is cleared and not kept.
    outer->SetWidgetFlag(Widget::kFocusable, false);
    mouse.next = leaf;
    m_dialog->HandleMouse(-1);
    EXPECT_EQ(FocusedName(), "") << "nothing focusable around it";
}

// Calls the test that drawing makes for each widget: it checks the widget's rectangle against the
// pointers and writes itself into the record of each pointer over it. Those records are what
// HandleMouse uses afterwards.
TEST_F(gcUIDialogInputTest, TheDrawingsPointerTestMarksTheWidgetUnderEachPointer)
{
    // The interface's pointers rest at (0, 0).
    gcUI ui(nullptr);
    // The interface is updated once before the pointers are used; the check below confirms that
    // the mouse counts as available.
    ui.Update(cTimeValue(1));
    ASSERT_TRUE(ui.IsMouseAvailable());
    m_dialog->SetUI(&ui);
    Widget* const widget = Add("widget");
    eInputJoystick::s_state[2].pointerEnabled = true;

    // Heights grow upwards, so the top edge is at -20 + 30 = 10. Seen from that corner the pointer
    // at (0, 0) is 0 - (-10) = 10 to the right and 10 - 0 = 10 down.
    const eRect over(-10.0f, -20.0f, 40.0f, 30.0f); // top-left (-10, 10)
    widget->MouseOver(over);
    EXPECT_TRUE(widget->IsMouseOver());
    EXPECT_EQ(widget->GetMouseOverCorner(), mVec2(-10.0f, 10.0f));
    for (const gcUIDialog::gcMouseOver* record : {&m_dialog->GetMouseOver(), &m_dialog->GetMouseOver(2)}) {
        EXPECT_EQ(record->next, widget);
        EXPECT_EQ(record->relative, mVec2(10.0f, 10.0f));
    }
    EXPECT_EQ(m_dialog->GetMouseOver(1).next, nullptr) << "a controller without a pointer";

    struct Case {
        const char* name;
        uint32_t dialogFlags;
        uint32_t widgetFlags;
        eRect rect;
        bool over;
    };
    // The first rectangle starts at 5 in both directions and so misses the pointer at (0, 0). The
    // last two hold it, and only the dialog's flag keeps the widget from being marked.
    const Case cases[] = {
        {"outside", 0, 0, eRect(5.0f, 5.0f, 10.0f, 10.0f), false},
        {"inside", 0, 0, over, true},
        {"a dialog with no mouse", gcUIDialog::kNoMouse, 0, over, false},
        {"a dialog that waits for its focus", gcUIDialog::kRespondToMouseWhenFocused, 0, over, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both flags are cleared first, so a case does not inherit that of the one before.
        m_dialog->SetFlag(gcUIDialog::kNoMouse | gcUIDialog::kRespondToMouseWhenFocused, false);
        m_dialog->SetFlag(static_cast<int>(c.dialogFlags), true);
        m_dialog->GetMouseOver().next = nullptr;
        // The mark starts out set, so a case that expects false shows that it is actively removed.
        widget->SetWidgetFlag(Widget::kMouseOver, true);
        widget->MouseOver(c.rect);
        EXPECT_EQ(widget->IsMouseOver(), c.over);
        EXPECT_EQ(m_dialog->GetMouseOver().next, c.over ? widget : nullptr);
    }

    // A dialog that waits for its focus neither tracks nor hears the pointer.
    m_dialog->SetFlag(gcUIDialog::kRespondToMouseWhenFocused, true);
    On(widget->GetMessageHandlers(), M::kUIMouseEnter, "enter");
    // Next is set by hand, past the test of drawing, to show that HandleMouse itself also ignores
    // the pointer.
    m_dialog->GetMouseOver().next = widget;
    EXPECT_FALSE(m_dialog->HandleMouse());
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_EQ(m_dialog->GetMouseOver().current, nullptr);

    // "No Mouse" on the widget keeps only the corner.
    m_dialog->SetFlag(gcUIDialog::kRespondToMouseWhenFocused, false);
    widget->SetWidgetFlag(Widget::kNoMouse, true);
    m_dialog->GetMouseOver().next = nullptr;
    // The rectangle touches the pointer with its lower left corner. The top-left corner (0, 4) is
    // still stored, but the record stays empty.
    widget->MouseOver(eRect(0.0f, 0.0f, 4.0f, 4.0f));
    EXPECT_EQ(widget->GetMouseOverCorner(), mVec2(0.0f, 4.0f));
    EXPECT_EQ(m_dialog->GetMouseOver().next, nullptr);
    // The interface is a local object and ends with this test, while the dialog lives until the
    // fixture's destructor, so the link has to be cut here.
    m_dialog->SetUI(nullptr);
}

} // namespace
