// The interface's dialog stack: where opening puts a dialog and whom it unfocuses, the full
// stack, closing at once, moving a dialog between interfaces, the focus and pause queries,
// spawned copies and the destroy list, the faders, the pointer's availability and its place
// on a geometry, the stream and save-game forms with bad streams, and a pool reset.

#include "entity/EntityTestSupport.h"
#include "script/StateMachineTestSupport.h"

#include "gcKernel/net/gcReplicationVisitor.h"
#include "gcKernel/ui/gcUI.h"
#include "gcKernel/ui/gcUIDialog.h"

#include "support/DataFileTestSupport.h"

#include "eRuntime/input/eInputJoystick.h"
#include "eRuntime/input/eInputMouse.h"
#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/system/eConfigBase.h"
#include "eRuntime/view/eCamera.h"
#include "eRuntime/view/eViewport.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"
#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cObjectKey.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using M = gcStateMessages;
using D = gcUIDialog;

// The fixture has two interfaces, so that a dialog can be moved from one to the other, and dialogs
// filed in the object table, so that a stream can name them by handle. The step log records who
// was unfocused, and tests empty it with TakeLog where earlier openings would get in the way.
class gcUITest : public StateMachineTest {
protected:
    gcUITest() { eVideoPlatform::s_nBufferHeight = 720; }
    ~gcUITest() override
    {
        // Both stacks are emptied first, so neither interface still refers to a dialog when the
        // loop below deletes it.
        m_ui.CloseAllDialogs();
        m_other.CloseAllDialogs();
        for (auto it = m_dialogs.rbegin(); it != m_dialogs.rend(); ++it) {
            delete *it;
        }
        eVideoPlatform::s_nBufferHeight = m_savedHeight;
    }

    // A filed dialog called name with flags set on top of the defaults; it answers
    // "UIUnfocused" by logging its name.
    gcUIDialog* Dialog(const char* name, uint32_t flags = 0)
    {
        gcUIDialog* const dialog = gcUIDialog::New(&m_pool, nullptr);
        dialog->SetName(name);
        // The number of dialogs made so far gives each its own key. Names cannot do that, since
        // several tests make dozens of dialogs called "d".
        dialog->SetGUID(cGUID(0xD1A1u, static_cast<uint32_t>(m_dialogs.size() + 1)));
        MarkLoaded(*dialog);
        EXPECT_TRUE(cManager::Add(dialog));
        m_dialogs.push_back(dialog);
        // Flags are switched on one bit at a time, which leaves the defaults alone. The loop ends
        // when the shift pushes the bit out of the 32-bit value and leaves 0. A flag that is on by
        // default has to be cleared by the test itself.
        for (uint32_t bit = 1; bit != 0; bit <<= 1) {
            if ((flags & bit) != 0) {
                dialog->SetFlag(static_cast<int>(bit), true);
            }
        }
        Hear(dialog, M::kUIUnfocused, name);
        return dialog;
    }
    // Adds a handler to dialog that runs one step when message arrives, and the step logs tag.
    // Several handlers may be added, one call for each.
    void Hear(gcUIDialog* dialog, M::gcSystemMessage message, const char* tag)
    {
        gcMessageHandler* const handler = gcMessageHandler::New(&m_pool, nullptr);
        handler->SetMessage(Sys(message));
        handler->SetAction(gcMessageHandler::kEvent);
        tStep* const step = tStep::New(&m_pool, nullptr);
        step->tag = tag;
        handler->GetEvent()->GetExpressions().AddExpression(step);
        dialog->GetMessageHandlers().Add(handler);
    }
    // A spawned copy of the template, owned by the interface's destroy list once closed.
    gcUIDialog* Copy(gcUIDialog* spawnable)
    {
        // The copy is not added to m_dialogs, because an interface deletes a closed copy from its
        // destroy list. A test whose copy does not get onto that list has to delete it by hand.
        gcUIDialog* const copy = gcUIDialog::New(&m_pool, spawnable);
        copy->SetDynamicFlag(D::kSpawnedCopy, true);
        return copy;
    }
    // The result need not be the dialog passed in: a full stack gives null, and a spawnable
    // template can give one of its copies. Tests therefore compare the returned pointer.
    gcUIDialog* Open(gcUIDialog* dialog, gcUI& ui) { return ui.OpenDialog(dialog, nullptr, {}, {}, 0, 0, 0); }
    gcUIDialog* Open(gcUIDialog* dialog) { return Open(dialog, m_ui); }

    // Lists the stack from the bottom up. The top index is that of the last dialog, so the loop
    // includes it, and on an empty stack it is -1 and the list stays empty.
    static std::vector<std::string> Names(const gcUI& ui)
    {
        std::vector<std::string> names;
        for (int i = 0; i <= ui.GetTopIndex(); ++i) {
            names.emplace_back(ui.GetDialog(i)->GetName());
        }
        return names;
    }

    std::vector<gcUIDialog*> m_dialogs;
    gcUI m_ui {nullptr};
    gcUI m_other {nullptr};
    const int m_savedHeight = eVideoPlatform::s_nBufferHeight;
};

// Where each opening puts its dialog, bottom first, and which dialogs hear "UIUnfocused".
TEST_F(gcUITest, OpeningPlacesTheDialogByItsFlagsAndUnfocusesTheFocusedOne)
{
    struct Opening {
        const char* name;
        uint32_t flags;
    };
    struct Case {
        const char* what;
        std::vector<Opening> opens;
        std::vector<std::string> stack;
        std::vector<std::string> unfocused;
    };
    // In the second case x, t1 and t2 stack up, unfocusing x and then t1. Then p goes in at index
    // 1, below both that stay on top, and t2 is still told it is unfocused. In the fourth, n goes
    // to index 0 and nobody hears anything, so the single entry is a's, from the opening of b.
    const Case cases[] = {
        {"each on top", {{"a", 0}, {"b", 0}, {"c", 0}}, {"a", "b", "c"}, {"a", "b"}},
        {"below the run of always on top", {{"x", 0}, {"t1", D::kAlwaysOnTop}, {"t2", D::kAlwaysOnTop}, {"p", 0}},
         {"x", "p", "t1", "t2"}, {"x", "t1", "t2"}},
        {"at the bottom when all are on top", {{"t1", D::kAlwaysOnTop}, {"t2", D::kAlwaysOnTop}, {"p", 0}},
         {"p", "t1", "t2"}, {"t1", "t2"}},
        {"no focus at the bottom", {{"a", 0}, {"b", 0}, {"n", D::kNoFocus}}, {"n", "a", "b"}, {"a"}},
        // b, going in below t, still tells t it is unfocused; a, reopened on top, takes the focus.
        {"reopening moves to the very top", {{"a", 0}, {"t", D::kAlwaysOnTop}, {"b", 0}, {"a", 0}},
         {"b", "t", "a"}, {"a", "t", "t"}},
        {"reopening the focused one changes nothing", {{"a", 0}, {"b", 0}, {"b", 0}}, {"a", "b"}, {"a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::map<std::string, gcUIDialog*> dialogs;
        for (const Opening& open : c.opens) {
            // The reference is to the map's own entry, null for a name not seen yet. A name that
            // occurs twice in a case thus finds its first dialog again, which makes the second
            // opening a reopening.
            gcUIDialog*& dialog = dialogs[open.name];
            if (dialog == nullptr) {
                dialog = Dialog(open.name, open.flags);
            }
            EXPECT_EQ(Open(dialog), dialog);
            EXPECT_EQ(dialog->GetUI(), &m_ui);
        }
        EXPECT_EQ(Names(m_ui), c.stack);
        // Taking the log empties it, and CloseAllDialogs sends nothing, so the next case starts
        // with an empty log and an empty stack.
        EXPECT_EQ(TakeLog(), c.unfocused);
        m_ui.CloseAllDialogs();
    }
}

// The refusal comes before anything is changed: the stack keeps its order, and the dialog that was
// turned away has no interface.
TEST_F(gcUITest, AFullStackRefusesEveryOpening)
{
    std::vector<gcUIDialog*> dialogs;
    for (int i = 0; i < gcUI::kMaxDialogs; ++i) {
        dialogs.push_back(Dialog("d"));
        EXPECT_EQ(Open(dialogs.back()), dialogs.back());
    }
    EXPECT_EQ(m_ui.GetTopIndex(), gcUI::kMaxDialogs - 1);
    gcUIDialog* const extra = Dialog("extra");
    EXPECT_EQ(Open(extra), nullptr);
    EXPECT_EQ(Open(dialogs.front()), nullptr) << "not even one that is open";
    EXPECT_EQ(extra->GetUI(), nullptr);
    // The bottom dialog was just asked to reopen, which on a stack with room would have moved it
    // to the top. It is still at 0, so the refused call moved nothing.
    EXPECT_EQ(m_ui.GetDialog(0), dialogs.front());
    EXPECT_EQ(m_ui.GetDialog(gcUI::kMaxDialogs - 1), dialogs.back());
    // Both ends are probed: the index one past the top and -1 give null and do not read outside
    // the array.
    EXPECT_EQ(m_ui.GetDialog(gcUI::kMaxDialogs), nullptr);
    EXPECT_EQ(m_ui.GetDialog(-1), nullptr);

    // Pushing past the top directly is refused too.
    EXPECT_FALSE(m_ui.ActualOpenDialog(extra));
    EXPECT_EQ(m_ui.GetTopIndex(), gcUI::kMaxDialogs - 1);
    EXPECT_EQ(m_ui.FindDialog(extra), -1);
}

TEST_F(gcUITest, CloseAllTakesEveryDialogOffAtOnceAndSendsNothing)
{
    std::vector<gcUIDialog*> dialogs;
    for (int i = 0; i < 10; ++i) {
        dialogs.push_back(Dialog("d"));
        Open(dialogs.back());
    }
    // Each opening but the first unfocused the dialog before it, so those entries are thrown away
    // to leave the log to the closing alone.
    TakeLog();
    m_ui.CloseAllDialogs();
    EXPECT_EQ(m_ui.GetTopIndex(), -1);
    EXPECT_EQ(m_ui.GetFocusedDialog(), nullptr);
    EXPECT_TRUE(TakeLog().empty());
    for (const gcUIDialog* dialog : dialogs) {
        EXPECT_EQ(dialog->GetUI(), nullptr);
        // The dialogs are off the stack at once and do not linger in a closing state.
        EXPECT_FALSE(dialog->IsClosing());
        EXPECT_EQ(m_ui.FindDialog(dialog), -1);
    }
}

// Both ways off the stack are used: ActualCloseDialog reports whether it took a dialog off, while
// the result of CloseDialog is not looked at.
TEST_F(gcUITest, ClosingTakesOnlyAnOpenDialogOffAndHandsOnTheFocus)
{
    gcUIDialog* const a = Dialog("a");
    gcUIDialog* const b = Dialog("b");
    gcUIDialog* const n = Dialog("n", D::kNoFocus);
    Open(a);
    Open(b);
    Open(n);
    // n was opened last, but having no focus it went to the bottom, so the stack is n, a, b and b
    // keeps the focus. When b and a have gone, n alone is left and the focus is null, not n.
    EXPECT_EQ(m_ui.GetFocusedDialog(), b);
    EXPECT_FALSE(m_ui.ActualCloseDialog(Dialog("closed"), true));
    EXPECT_FALSE(m_ui.ActualCloseDialog(nullptr, true));
    EXPECT_TRUE(m_ui.ActualCloseDialog(b, true));
    EXPECT_EQ(b->GetUI(), nullptr);
    EXPECT_EQ(m_ui.GetFocusedDialog(), a);
    m_ui.CloseDialog(a, nullptr, nullptr, false);
    EXPECT_EQ(a->GetUI(), nullptr);
    EXPECT_EQ(Names(m_ui), std::vector<std::string> {"n"});
    EXPECT_EQ(m_ui.GetFocusedDialog(), nullptr) << "a dialog without focus never has it";
    EXPECT_TRUE(m_ui.ActualCloseDialog(n, false));
    EXPECT_FALSE(m_ui.ActualCloseDialog(n, false)) << "on an empty stack";
}

// A dialog is on one stack at a time. Opening it on m_ui takes it off m_other as part of the same
// call, and GetUI follows the move.
TEST_F(gcUITest, OpeningOnAnotherInterfaceMovesTheDialog)
{
    gcUIDialog* const a = Dialog("a");
    Open(a, m_other);
    EXPECT_EQ(Open(a), a);
    EXPECT_EQ(m_other.GetTopIndex(), -1);
    EXPECT_EQ(m_ui.FindDialog(a), 0);
    EXPECT_EQ(a->GetUI(), &m_ui);
}

// The focused dialog is the topmost that takes focus; the pausing one the topmost that
// pauses, which a dialog that does not pause network games does outside one.
TEST_F(gcUITest, TheFocusedAndThePausingDialogAreTheTopmostThatQualify)
{
    gcUIDialog* const pauses = Dialog("pauses");
    gcUIDialog* const netSafe = Dialog("netSafe", D::kDoesNotPauseNetGame);
    gcUIDialog* const quiet = Dialog("quiet");
    // Pausing is a default flag and Dialog can just add flags, so it is cleared here.
    quiet->SetFlag(D::kPausesGame, false);
    gcUIDialog* const unfocusable = Dialog("unfocusable", D::kNoFocus);
    EXPECT_EQ(m_ui.GetFocusedDialog(), nullptr);
    EXPECT_EQ(m_ui.GetPausingDialog(), nullptr);
    Open(pauses);
    Open(netSafe);
    Open(quiet);
    Open(unfocusable);
    EXPECT_EQ(Names(m_ui), (std::vector<std::string> {"unfocusable", "pauses", "netSafe", "quiet"}));
    EXPECT_EQ(m_ui.GetFocusedDialog(), quiet);
    // The search from the top passes quiet, which does not pause, and stops at netSafe, since no
    // network game is running. Once netSafe is closed it goes on down to pauses.
    EXPECT_EQ(m_ui.GetPausingDialog(), netSafe);
    m_ui.ActualCloseDialog(netSafe, false);
    EXPECT_EQ(m_ui.GetPausingDialog(), pauses);
}

TEST_F(gcUITest, AClosedCopyWaitsInTheDestroyListOnceUntilTheUpdate)
{
    gcUIDialog* const spawnable = Dialog("spawnable", D::kSpawnable);
    gcUIDialog* const copy = Copy(spawnable);
    // The static queries on gcUI take no interface, so they need a current one. This object makes
    // m_ui current while it lives, and it is named so that it lives to the end of the test.
    const gcUI::gcSetCurrent current(&m_ui);
    EXPECT_EQ(gcUI::GetActiveSpawnedDialog(spawnable), spawnable) << "no copy open";
    Open(copy);
    EXPECT_EQ(gcUI::GetActiveSpawnedDialogCount(spawnable), 1);
    EXPECT_EQ(gcUI::GetActiveSpawnedDialog(spawnable), copy);
    // A dialog allows one copy by default and one is open, so no second copy is made. The template
    // itself does not go on the stack, and the top index stays 0.
    EXPECT_EQ(Open(spawnable), copy) << "as many copies as allowed are open: the topmost opens again";
    EXPECT_EQ(m_ui.GetTopIndex(), 0);

    // Closing by the template finds its open copy and closes that.
    m_ui.CloseDialog(spawnable, nullptr, nullptr, false);
    EXPECT_EQ(m_ui.GetTopIndex(), -1);
    EXPECT_EQ(m_ui.GetDestroyCount(), 1);
    EXPECT_TRUE(copy->IsInDestroyList());
    // The copy is already off the stack, so this second close is refused and adds no second entry.
    // A copy listed twice would be deleted twice.
    EXPECT_FALSE(m_ui.ActualCloseDialog(copy, false));
    EXPECT_EQ(m_ui.GetDestroyCount(), 1);

    EXPECT_EQ(Open(copy), copy);
    EXPECT_EQ(m_ui.GetDestroyCount(), 0) << "opened again, it is no longer doomed";
    EXPECT_FALSE(copy->IsInDestroyList());
    m_ui.CloseAllDialogs();
    EXPECT_EQ(m_ui.GetDestroyCount(), 1);

    // Open elsewhere before this interface's update, the copy lives on and is the other's
    // to delete once it closes there.
    Open(copy, m_other);
    // No time passes in this update: clearing the destroy list does not depend on the length of
    // the step.
    m_ui.Update(cTimeValue(0));
    EXPECT_EQ(m_ui.GetDestroyCount(), 0);
    EXPECT_EQ(copy->GetUI(), &m_other);
    m_other.CloseAllDialogs();
    EXPECT_EQ(m_other.GetDestroyCount(), 1);
    m_other.Update(cTimeValue(0));
    EXPECT_EQ(m_other.GetDestroyCount(), 0);
}

// A 33rd closed copy cannot join the list: it is left to its pool with a log line and the
// list stays whole.
TEST_F(gcUITest, AFullDestroyListLeavesTheNextCopyToItsPool)
{
    gcUIDialog* const spawnable = Dialog("spawnable", D::kSpawnable);
    std::vector<gcUIDialog*> copies;
    // The loop runs kMaxDialogs + 1 times. Every copy is closed before the next is opened, so the
    // stack stays almost empty and the destroy list is what fills up, and the copy at index
    // kMaxDialogs finds it full.
    for (int i = 0; i <= gcUI::kMaxDialogs; ++i) {
        copies.push_back(Copy(spawnable));
        Open(copies.back());
        m_ui.ActualCloseDialog(copies.back(), false);
    }
    // The capture starts after the loop, so the log line checked below is the one caused by last
    // and not the one from the loop.
    const LogCapture log;
    gcUIDialog* const last = Copy(spawnable);
    Open(last);
    m_ui.ActualCloseDialog(last, false);
    EXPECT_TRUE(log.Contains("left to its pool"));
    EXPECT_EQ(m_ui.GetDestroyCount(), gcUI::kMaxDialogs);
    EXPECT_FALSE(last->IsInDestroyList());
    EXPECT_FALSE(copies[gcUI::kMaxDialogs]->IsInDestroyList());
    EXPECT_EQ(Open(spawnable), nullptr) << "no new copy while the list is full";
    // These two never got onto the list, so no interface will delete them and the test has to.
    delete last;
    delete copies[gcUI::kMaxDialogs];
}

// Levels after each update of 20 ticks for a fade of 100 ticks: the level reaches its end
// two updates early; the event runs once, when the time is up.
TEST_F(gcUITest, AFadeReachesItsEndTwoUpdatesEarlyAndRunsItsEventOnce)
{
    // The expected levels hold for an update of 20 ticks, so any other length stops the test here.
    // Being two updates early, the ramp takes 100 - 2 x 20 = 60 ticks, and one update moves the
    // level by 20 / 60 = 1/3.
    ASSERT_EQ(int {eConfigBase::GetUpdateTime()}, 20);
    struct Case {
        bool fadeIn;
        std::vector<float> levels;
        bool fadingAfter;
    };
    // Fading in reaches 1 in the third update and runs the event in the fifth, at 100 ticks.
    // Fading out still shows the full level after its first update, so it reaches 0 in the fourth
    // and runs the event in the sixth. A finished fade in still counts as fading, because the
    // cover stays up, while a finished fade out does not.
    const Case cases[] = {
        {true, {1.0f / 3, 2.0f / 3, 1.0f, 1.0f, 1.0f}, true},
        {false, {1.0f, 2.0f / 3, 1.0f / 3, 0.0f, 0.0f, 0.0f}, false},
    };
    gcEvent* const event = gcEvent::New(&m_pool, nullptr);
    tStep* const step = tStep::New(&m_pool, nullptr);
    step->tag = "completed";
    event->GetExpressions().AddExpression(step);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fadeIn ? "in" : "out");
        gcUIFader fader;
        fader.Fade(c.fadeIn, true, {}, 0.0f, cTimeValue(100), event, {}, 2.5f);
        EXPECT_TRUE(fader.IsFading());
        EXPECT_EQ(fader.IsFadingIn(), c.fadeIn);
        for (size_t i = 0; i < c.levels.size(); ++i) {
            fader.Update(cTimeValue(20));
            EXPECT_NEAR(fader.GetOpacity(), c.levels[i], 1e-5f) << "update " << i;
            // Each list of levels ends with the update in which the event runs, so one log entry
            // is due at its last element and none before.
            EXPECT_EQ(TakeLog().size(), i + 1 == c.levels.size() ? 1u : 0u) << "update " << i;
        }
        // The last argument of Fade comes through to the event as its parameter.
        EXPECT_EQ(tStep::s_last.param, 2.5f);
        EXPECT_EQ(fader.IsFading(), c.fadingAfter);
        // One more update after the end shows that the event is not run again. The same event then
        // serves the next case, so the fader must not delete it.
        fader.Update(cTimeValue(20));
        EXPECT_TRUE(TakeLog().empty());
        fader.Reset();
        EXPECT_FALSE(fader.IsFading());
        EXPECT_EQ(fader.GetOpacity(), 0.0f);
    }
    gcUIFader empty;
    gcEvent* const nothing = gcEvent::New(&m_pool, nullptr);
    // This fade lasts a single update, less than the two by which the level runs ahead, and its
    // event has no expressions. It has to come to its end without logging anything.
    empty.Fade(true, false, {}, 0.0f, cTimeValue(20), nothing, {}, 0.0f);
    empty.Update(cTimeValue(20));
    EXPECT_TRUE(TakeLog().empty());
    delete nothing;
    delete event;
}

TEST_F(gcUITest, ThePointerIsAvailableWithAMouseAtRestOrAControllerPointer)
{
    // The input states are globals shared with other tests, so they are saved here and put back at
    // the end. The checks in the loop are EXPECTs, which do not leave the test early, so the
    // restoring lines are reached.
    const eInputMouse::eInputState savedMouse = eInputMouse::s_state;
    const eInputJoystick::eInputState savedPad = eInputJoystick::s_state[2];
    struct Case {
        bool mouse;
        bool dragging;
        bool pointer;
        bool available;
    };
    // A drag takes the mouse away, as the second row shows, but an enabled controller pointer is
    // enough by itself, so the last row is available in spite of the drag.
    const Case cases[] = {
        {true, false, false, true},
        {true, true, false, false},
        {false, false, false, false},
        {false, false, true, true},
        {true, true, true, true},
    };
    for (const Case& c : cases) {
        eInputMouse::s_state.present = c.mouse;
        eInputMouse::s_state.dragging = c.dragging;
        eInputJoystick::s_state[2].present = c.pointer;
        eInputJoystick::s_state[2].pointerEnabled = c.pointer;
        // Update takes in the device states, so it has to run after the case has set them and
        // before the query.
        m_ui.Update(cTimeValue(0));
        EXPECT_EQ(m_ui.IsMouseAvailable(), c.available) << c.mouse << c.dragging << c.pointer;
    }
    eInputMouse::s_state = savedMouse;
    eInputJoystick::s_state[2] = savedPad;
}

// A camera at the origin looking along +y over a 64 x 64 viewport; the frame's plane y = 0
// lies 10 ahead, shifted by (3, 1) across it.
TEST_F(gcUITest, APointerOnAGeometryInterfaceIsWhereItsRayMeetsTheFramesPlane)
{
    eCamera camera;
    const eViewport viewport(0, 0, 64, 64);
    camera.SetViewport(&viewport, false);
    const mOCS frame(mVec3(3.0f, 10.0f, 1.0f), mBasis::Identity());
    const mVec2 screen(8.0f, -4.0f);
    mVec3 near;
    camera.XformScreenToWorld(screen, &near);
    // The reach below divides by this value. It has to be positive as well, or the ray would lead
    // away from the plane ahead.
    ASSERT_GT(near.y, 0.0f);
    // The camera is at the origin, so a point on the ray is a multiple of near, and this is the
    // multiple at which y is 10. With near.y at 0.5 it would be 20. Subtracting the frame's origin
    // (3, 1) gives the place on the plane, and a scale of 2 halves it.
    const float reach = 10.0f / near.y;
    struct Case {
        float scale;
        mVec2 expected;
    };
    for (const Case& c : {Case {1.0f, {near.x * reach - 3.0f, near.z * reach - 1.0f}},
                          Case {2.0f, {(near.x * reach - 3.0f) / 2.0f, (near.z * reach - 1.0f) / 2.0f}}}) {
        mVec2 out(-1.0f, -1.0f);
        gcUI::CalcMousePos(screen, camera, frame, c.scale, &out);
        EXPECT_NEAR(out.x, c.expected.x, 1e-4f) << c.scale;
        EXPECT_NEAR(out.y, c.expected.y, 1e-4f) << c.scale;
    }
    // With the plane at y = -10 the ray would meet it behind the camera. The output is then left
    // untouched, so a caller has to give it a sensible value beforehand; -1 is used here to see
    // that.
    mVec2 unchanged(-1.0f, -1.0f);
    gcUI::CalcMousePos(screen, camera, mOCS(mVec3(0.0f, -10.0f, 0.0f), mBasis::Identity()), 1.0f, &unchanged);
    EXPECT_EQ(unchanged.x, -1.0f) << "a plane behind the camera is not hit";

    // The mouse over a flat interface is where it is; over a geometry it is mapped.
    const eInputMouse::eInputState savedMouse = eInputMouse::s_state;
    eInputMouse::s_state.present = true;
    eInputMouse::s_state.dragging = false;
    // The same numbers as screen, so the point worked out by CalcMousePos above serves as the
    // expected one for the geometry interface too.
    eInputMouse::s_state.x = 8;
    eInputMouse::s_state.y = -4;
    gcUI geom(nullptr, gcUI::kGeom);
    for (gcUI* ui : {&m_ui, &geom}) {
        mVec2 expected = screen;
        if (ui->IsGeom()) {
            gcUI::CalcMousePos(screen, camera, frame, 1.0f, &expected);
        }
        ui->Update(cTimeValue(0));
        // Both interfaces get the same camera and frame. The flat one ignores them and reports the
        // mouse's own position.
        ui->GetMousePositions(camera, frame, 1.0f);
        EXPECT_EQ(ui->GetMousePos().x, expected.x) << ui->IsGeom();
        EXPECT_EQ(ui->GetMousePos().y, expected.y) << ui->IsGeom();
    }
    eInputMouse::s_state = savedMouse;
}

// The stream form carries the open dialogs that are not hidden, which the reader pushes
// back in order with their records.
TEST_F(gcUITest, TheStreamFormBringsBackTheVisibleDialogs)
{
    gcUIDialog* const a = Dialog("a");
    gcUIDialog* const hidden = Dialog("hidden");
    gcUIDialog* const b = Dialog("b");
    uint8_t bytes[512] = {};
    cOutStream onlyHidden(bytes, sizeof(bytes), false);
    Open(hidden);
    // The flag is set after Open because opening shows the dialog, and a flag set earlier would
    // not last.
    hidden->SetFlag(D::kHidden, true); // shown at once on opening, hidden since
    // A hidden dialog is on the stack, and the stream still has nothing but the closing bit.
    // Dialogs in a stream are each announced by a 1 bit, and a 0 bit ends the list.
    m_ui.Write(onlyHidden);
    EXPECT_EQ(onlyHidden.GetCurrentOffset(), 1) << "a single 0 bit";

    Open(a);
    Open(b);
    b->SetParam(1, 4.0f);
    cOutStream out(bytes, sizeof(bytes), false);
    m_ui.Write(out);
    ASSERT_FALSE(out.HasBufferOverflowed());
    // The reader refuses a dialog that is open on any interface, so the stack is emptied before
    // m_other reads. Setting b's parameter back to 0 then proves that the 4 found later came from
    // the stream.
    m_ui.CloseAllDialogs();
    b->SetParam(1, 0.0f);
    cInStream in(bytes, out.NumBytesWritten());
    EXPECT_TRUE(m_other.Read(in));
    EXPECT_EQ(Names(m_other), (std::vector<std::string> {"a", "b"}));
    EXPECT_EQ(b->GetUI(), &m_other);
    EXPECT_EQ(b->GetParam(1), 4.0f);
}

// A stream the reader cannot follow fails with a log line and takes back what it pushed.
TEST_F(gcUITest, ABadStreamFailsAndLeavesTheStackAsItWas)
{
    gcUIDialog* const kept = Dialog("kept");
    std::vector<gcUIDialog*> dialogs;
    for (int i = 0; i <= gcUI::kMaxDialogs; ++i) {
        dialogs.push_back(Dialog("d"));
    }
    // Builds a stream of count dialogs: a 1 bit, a handle and the dialog's record for each, then a
    // 0 bit. The last handle is replaced by last, while the record after it is still a real one,
    // so the handle is what goes wrong. With cut, the final two bytes are dropped.
    const auto records = [&](int count, const cHandle& last, bool cut) {
        std::vector<uint8_t> bytes(8192, 0);
        cOutStream out(bytes.data(), static_cast<int>(bytes.size()), false);
        for (int i = 0; i < count; ++i) {
            out.Write(true);
            const cHandle handle = i + 1 == count ? last : cHandle(dialogs[static_cast<size_t>(i)]);
            handle.Write(out);
            dialogs[static_cast<size_t>(i)]->Write(out);
        }
        out.Write(false);
        bytes.resize(static_cast<size_t>(out.NumBytesWritten() - (cut ? 2 : 0)));
        return bytes;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* log;
    };
    // In most rows the reader has pushed good dialogs before it meets the bad one. With records(3,
    // cHandle(dialogs[0]), false) it takes dialogs 0 and 1, then finds 0 again as the third. That
    // gives the failing read something to take back.
    const Case cases[] = {
        {"a dialog that does not exist", records(3, cHandle(), false), "does not exist"},
        {"a dialog twice", records(3, cHandle(dialogs[0]), false), "open already"},
        {"a dialog open elsewhere", records(2, cHandle(kept), false), "open already"},
        {"more than the stack", records(gcUI::kMaxDialogs + 1, cHandle(dialogs[gcUI::kMaxDialogs]), false),
         "more dialogs"},
        {"cut short", records(3, cHandle(dialogs[2]), true), "ends early"},
    };
    gcUIDialog* const below = Dialog("below");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // kept is not closed between cases. It is already the focused dialog of m_other after the
        // first round, so opening it again changes nothing.
        Open(kept, m_other);
        Open(below);
        const LogCapture log;
        cInStream in(c.bytes.data(), static_cast<int>(c.bytes.size()));
        EXPECT_FALSE(m_ui.Read(in));
        EXPECT_TRUE(log.Contains(c.log));
        // The dialog that was open before the read is still there by itself: the reader takes off
        // what it pushed and nothing else.
        EXPECT_EQ(Names(m_ui), std::vector<std::string> {"below"});
        for (const gcUIDialog* dialog : dialogs) {
            EXPECT_EQ(dialog->GetUI(), nullptr);
        }
        // One of the streams names this dialog, and a failed read must not have pulled it off the
        // other interface.
        EXPECT_EQ(kept->GetUI(), &m_other);
        m_ui.CloseAllDialogs();
    }
}

// The save game names each visible spawned copy by its template and key; restoring closes
// everything and deletes the closed copies first.
TEST_F(gcUITest, TheSaveGameCarriesTheSpawnedCopies)
{
    gcUIDialog* const spawnable = Dialog("spawnable", D::kSpawnable);
    gcUIDialog* const plain = Dialog("plain");
    gcUIDialog* const copy = Copy(spawnable);
    // The copy gets a key of its own, so the key found in the stream can be told from the
    // template's.
    copy->SetGUID(cGUID(0x5EEDu, 7));
    Open(plain);
    Open(copy);
    uint8_t bytes[256] = {};
    cOutStream out(bytes, sizeof(bytes), false);
    gcReplicationVisitor capture(gcReplicationVisitor::MemCardWrite);
    capture.SetMemCardStream(&out);
    m_ui.MemoryCardReplicateDynamic(capture);

    // The saved bits are read by hand to pin down their order: a 1 bit, the handle of the
    // template, the key of the copy, and a 0 bit at the end. The plain dialog was open too but
    // leaves no trace, since it is not a spawned copy.
    cInStream in(bytes, out.NumBytesWritten());
    bool bit = false;
    in.Read(bit);
    EXPECT_TRUE(bit);
    cHandle handle;
    handle.Read(in);
    EXPECT_EQ(handle, cHandle(spawnable));
    cObjectKey key;
    key.Read(in);
    EXPECT_EQ(key, cObjectKey(copy));
    in.Read(bit);
    EXPECT_FALSE(bit);

    // The first reader has used up its stream, so the restore gets a fresh one that starts at the
    // beginning.
    cInStream again(bytes, out.NumBytesWritten());
    gcReplicationVisitor restore(gcReplicationVisitor::MemCardRead);
    restore.SetMemCardStream(&again);
    // The copy is deleted inside this call, so the pointer to it must not be used afterwards, and
    // the checks go by the counts and the plain dialog.
    m_ui.MemoryCardReplicateDynamic(restore);
    EXPECT_EQ(m_ui.GetTopIndex(), -1);
    EXPECT_EQ(m_ui.GetDestroyCount(), 0) << "the copy was deleted";
    EXPECT_EQ(plain->GetUI(), nullptr);
}

// Dialogs of the pool, or copies whose template lives there, leave the stack and the
// copies are deleted; a fade's event from the pool is forgotten with a warning.
TEST_F(gcUITest, APoolResetTakesItsDialogsAndEventsAway)
{
    cDynamicMemPool doomedPool {"doomed", 1u << 20, 0};
    gcUIDialog* const kept = Dialog("kept");
    gcUIDialog* const doomed = gcUIDialog::New(&doomedPool, nullptr);
    gcUIDialog* const spawnable = gcUIDialog::New(&doomedPool, nullptr);
    spawnable->SetFlag(D::kSpawnable, true);
    // The copy itself comes from the fixture's pool. It has to leave because the template it was
    // made from lives in the doomed one.
    gcUIDialog* const copy = Copy(spawnable);
    gcEvent* const event = gcEvent::New(&doomedPool, nullptr);
    event->GetExpressions().AddExpression(tStep::New(&doomedPool, nullptr));
    m_ui.GetFader(gcUI::kFullscreenFader).Fade(true, true, {}, 0.0f, cTimeValue(100), event, {}, 0.0f);
    Open(doomed);
    Open(kept);
    Open(copy);

    TakeLog();
    const LogCapture log;
    // The interface is told of the reset directly and the pool itself is not touched, so the
    // objects in it can still be asked about below.
    m_ui.OnMemPoolReset(&doomedPool, 0);
    EXPECT_TRUE(log.Contains("MemPool [doomed] containing UI OnFadeCompleted is being deleted."));
    EXPECT_EQ(Names(m_ui), std::vector<std::string> {"kept"});
    EXPECT_EQ(doomed->GetUI(), nullptr);
    EXPECT_EQ(m_ui.GetDestroyCount(), 0);
    // 200 ticks are well past the fade's 100, so the event would run here if the fader still held
    // it.
    m_ui.GetFader(gcUI::kFullscreenFader).Update(cTimeValue(200));
    EXPECT_TRUE(TakeLog().empty()) << "the event is gone";
    // These were made by the test and are deleted while their pool still exists, as it goes out of
    // scope after them. The copy is missing from the list because the reset has deleted it.
    delete event;
    delete spawnable;
    delete doomed;
}

} // namespace
