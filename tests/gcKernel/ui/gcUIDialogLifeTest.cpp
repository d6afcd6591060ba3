// A dialog's life on an interface: opening and showing, the events of its actions, its
// transitions with their timing and their look in the placement, the pointers it drops when
// their pool goes, whether it pauses the game and whether it draws, and its form in the
// interface's stream with a stream that ends early or holds an opacity that is not a number.

#include "UITestSupport.h"
#include "entity/EntityTestSupport.h"
#include "script/StateMachineTestSupport.h"

#include "gcKernel/net/gcNetGame.h"
#include "gcKernel/net/gcNetState.h"
#include "gcKernel/net/gcPlayer.h"
#include "gcKernel/action/gcDoUIShowDialog.h"
#include "gcKernel/ui/gcUI.h"
#include "gcKernel/ui/gcUIDialog.h"
#include "gcKernel/value/gcValNumber.h"

#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/view/eRect.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"
#include "cFoundation/memory/cDynamicMemPool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

// Runs dialogs through their life without a running game: tests take dialogs and actions from
// helpers, and most drive time by hand in small steps. Open puts a dialog on m_ui by calling
// OnOpened directly, StartClosing begins a close, and Steps advances the transition. What a dialog
// runs is seen through tagged steps, whose tags land in a log that TakeLog hands over and empties.
// The fixture owns what its vectors hold and deletes it at the end, so a test that deletes one of
// these itself must also take it out. Some tests change process-wide state, such as the players
// and the net state, and reset it before they end.
class gcUIDialogLifeTest : public StateMachineTest {
protected:
    // The height is a static that outlives the test. The initializer of m_savedHeight runs before
    // this body, so it still reads the old value, which the destructor puts back.
    gcUIDialogLifeTest() { eVideoPlatform::s_nBufferHeight = 720; }
    ~gcUIDialogLifeTest() override
    {
        // The dialogs go first, newest first. They can still point at participants and actions, so
        // those must outlive them. m_ui is a member and is destroyed only after this body, so a
        // dialog that is still open can leave its stack while being deleted.
        for (auto it = m_dialogs.rbegin(); it != m_dialogs.rend(); ++it) {
            delete *it;
        }
        for (cObject* object : m_loaded) {
            delete object;
        }
        // An opened dialog keeps its open action until it is hidden, and a test may end with it
        // still shown. The actions are therefore deleted only once no dialog is left.
        for (gcDoUIShowDialog* action : m_actions) {
            delete action;
        }
        eVideoPlatform::s_nBufferHeight = m_savedHeight;
    }

    gcUIDialog* Dialog()
    {
        m_dialogs.push_back(gcUIDialog::New(&m_pool, nullptr));
        return m_dialogs.back();
    }

    // The dialog's stream form; its size in whole bytes.
    static std::vector<uint8_t> Stream(const gcUIDialog& dialog)
    {
        // The buffer starts zeroed, so unused bits at the end of the last byte do not differ by
        // chance and two streams can be compared byte for byte. The overflow check below guards
        // the fixed size of 256.
        std::vector<uint8_t> bytes(256, 0);
        cOutStream out(bytes.data(), static_cast<int>(bytes.size()), false);
        dialog.Write(out);
        EXPECT_FALSE(out.HasBufferOverflowed());
        // The writer's offset counts bits, so it is rounded up to whole bytes: 33 bits give (33 +
        // 7) / 8 = 5 bytes.
        bytes.resize(static_cast<size_t>((out.GetCurrentOffset() + 7) / 8));
        return bytes;
    }

    // Makes an object that a handle read from a stream can find again: it has a GUID, is marked as
    // loaded and is registered with cManager. The fixture deletes it after the dialogs.
    gcEnumeration* MakeLoaded()
    {
        gcEnumeration* const object = gcEnumeration::New(&m_pool, nullptr);
        // The second half comes from the list's size before the object is added: the first object
        // gets 1 and the second 2, so no two objects of a test share a GUID.
        object->SetGUID(cGUID(0x71FEu, static_cast<uint32_t>(m_loaded.size() + 1)));
        MarkLoaded(*object);
        EXPECT_TRUE(cManager::Add(object));
        m_loaded.push_back(object);
        return object;
    }

    using D = gcUIDialog;
    using A = gcDoUIShowDialog;
    using M = gcStateMessages;
    static constexpr int kSecond = cTimeValue::TICKS_PER_SECOND;

    // The dialog logs message under tag through a handler of its own; the handler's step.
    tStep* Listen(gcUIDialog* dialog, M::gcSystemMessage message, const char* tag)
    {
        // The handler answers the message by running an event whose one expression is the tagged
        // step. The step is returned so that a test can also set its result, which becomes the
        // answer to the message.
        gcMessageHandler* const handler = gcMessageHandler::New(&m_pool, nullptr);
        handler->SetMessage(Sys(message));
        handler->SetAction(gcMessageHandler::kEvent);
        tStep* const step = Step(tag);
        handler->GetEvent()->GetExpressions().AddExpression(step);
        dialog->GetMessageHandlers().Add(handler);
        return step;
    }
    tStep* Step(const char* tag)
    {
        tStep* const step = tStep::New(&m_pool, nullptr);
        step->tag = tag;
        return step;
    }

    static gcValNumber* Seconds(cMemPool* pool, cBase* owner, float seconds)
    {
        gcValNumber* const number = gcValNumber::New(pool, owner);
        number->SetNumber(seconds);
        return number;
    }
    // A show action of pool overriding the dialog's transition with kind for seconds.
    static gcDoUIShowDialog* Action(cMemPool* pool, D::gcTransition kind, float seconds, uint32_t flags = 0)
    {
        gcDoUIShowDialog* const action = gcDoUIShowDialog::New(pool, nullptr);
        // This flag makes the dialog take the action's transition instead of its own, even when
        // the kind is none. A test that wants the dialog's own transition must clear it again.
        action->SetFlags(A::kOverrideTransition, true);
        action->SetTransition(kind);
        action->SetFlags(static_cast<int>(flags), true); // Dampened holds only with its transition
        action->GetTransitionTimeValue().SetValue(Seconds(pool, action, seconds));
        return action;
    }
    // Makes the action in the fixture's pool and records it for the destructor. The static
    // overload records nothing, so its caller has to delete the action.
    gcDoUIShowDialog* Action(D::gcTransition kind, float seconds, uint32_t flags = 0)
    {
        m_actions.push_back(Action(&m_pool, kind, seconds, flags));
        return m_actions.back();
    }

    // The dialog's own transition of kind for seconds.
    gcUIDialog* TransitingDialog(D::gcTransition kind, float seconds)
    {
        // The time value has the dialog as its owner, just as an action owns the time made for it.
        gcUIDialog* const dialog = Dialog();
        dialog->SetTransition(kind);
        dialog->SetTransitionTime(Seconds(&m_pool, dialog, seconds));
        return dialog;
    }

    // Skips gcUI::OpenDialog, so the test works on the dialog alone. Both participants are empty
    // handles. The parameters are 1, 2 and 3, which tests read back as GetParam(0) == 1 and
    // GetParam(2) == 3.
    void Open(gcUIDialog* dialog, const gcDoUIShowDialog* action = nullptr)
    {
        dialog->SetUI(&m_ui);
        dialog->OnOpened(action, cHandle(), cHandle(), 1.0f, 2.0f, 3.0f);
    }
    // The closing transition, as a close with a transition starts it.
    static bool StartClosing(gcUIDialog* dialog)
    {
        // The closing flag is set before the transition starts, because IsClosing reports it until
        // the last step clears it. The false below is the direction: afterwards kTransitionOpens
        // is clear.
        dialog->SetDynamicFlag(D::kClosing, true);
        return dialog->TransitionStart(1, false);
    }
    // Advances only the transition, in separate updates of dt. The step size matters to the
    // results, since the curve is shortened by two steps; one large update would not give the same
    // progress.
    static void Steps(gcUIDialog* dialog, int steps, cTimeValue dt)
    {
        for (int i = 0; i < steps; ++i) {
            dialog->TransitionUpdate(dt);
        }
    }

    gcUI m_ui {nullptr};
    std::vector<gcUIDialog*> m_dialogs;
    std::vector<gcDoUIShowDialog*> m_actions;
    std::vector<cObject*> m_loaded;
    const int m_savedHeight = eVideoPlatform::s_nBufferHeight;
};

// A dialog pauses the game only with kPausesGame. Adding kDoesNotPauseNetGame lifts the pause when
// a second local player is present, or when the game is networked and allows at least one
// connection. Networked with a limit of 0 still pauses.
TEST_F(gcUIDialogLifeTest, ItPausesTheGameUnlessANetGameOrTwoPlayersKeepItRunning)
{
    struct Case {
        const char* name;
        uint32_t flags;
        uint32_t netState;
        int maxConnections;
        int players;
        bool pauses;
    };
    const uint32_t both = gcUIDialog::kPausesGame | gcUIDialog::kDoesNotPauseNetGame;
    const Case cases[] = {
        {"without Pauses Game", gcUIDialog::kDoesNotPauseNetGame, 0, 1, 0, false},
        {"Pauses Game alone, in a net game", gcUIDialog::kPausesGame, kNetState_Networked, 4, 2, true},
        {"both, one player alone", both, 0, 1, 1, true},
        {"both, two players alone", both, 0, 1, 2, false},
        {"both, in a net game", both, kNetState_Networked, 1, 1, false},
        {"both, networked with no connection allowed", both, kNetState_Networked, 0, 0, true},
    };
    const int savedConnections = gcNetGame::GetMaxConnections();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from empty slots, otherwise players of an earlier row would count: the
        // second row attaches two, and the third needs exactly one.
        for (int slot = 0; slot < gcPlayer::kMaxPlayers; ++slot) {
            *gcPlayer::Get(slot) = gcPlayer(nullptr, slot);
        }
        for (int slot = 0; slot < c.players; ++slot) {
            gcPlayer::Get(slot)->SetController(slot, false);
        }
        g_NetState = c.netState;
        gcNetGame::SetMaxConnections(c.maxConnections);
        gcUIDialog* const dialog = Dialog();
        // A new dialog already has kPausesGame set. Setting a row's flags only adds to them, so
        // without this the row "without Pauses Game" would pause after all.
        dialog->SetFlag(gcUIDialog::kPausesGame, false);
        dialog->SetFlag(static_cast<int>(c.flags), true);
        EXPECT_EQ(dialog->PausesGame(), c.pauses);
    }
    // The player slots, the net state and the connection limit are global, so they are reset here
    // for the tests that run afterwards.
    for (int slot = 0; slot < gcPlayer::kMaxPlayers; ++slot) {
        *gcPlayer::Get(slot) = gcPlayer(nullptr, slot);
    }
    g_NetState = 0;
    gcNetGame::SetMaxConnections(savedConnections);
}

TEST_F(gcUIDialogLifeTest, ItDrawsWhenVisibleAndSomethingShows)
{
    struct Case {
        const char* name;
        std::function<void(gcUIDialog&)> set;
        bool draws;
    };
    // One row or one column of background is enough to draw, as is the 3x3 frame flag with no
    // sprites set. A backdrop counts only with a material, and kHidden overrules whatever else
    // there is.
    const std::vector<Case> cases {
        {"nothing to show", [](gcUIDialog&) {}, false},
        {"a background row", [](gcUIDialog& d) { d.SetLayout(1, 0); }, true},
        {"a background column", [](gcUIDialog& d) { d.SetLayout(0, 2); }, true},
        {"the 3x3 frame", [](gcUIDialog& d) { d.SetFlag(gcUIDialog::kResizable3x3, true); }, true},
        {"a backdrop without its material", [](gcUIDialog& d) { d.SetFlag(gcUIDialog::kEnableBackdrop, true); },
            false},
        {"hidden with a background", [](gcUIDialog& d) {
             // The background alone would make the dialog draw, so the false result comes from
             // kHidden.
             d.SetLayout(1, 1);
             d.SetFlag(gcUIDialog::kHidden, true);
         }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gcUIDialog* const dialog = Dialog();
        c.set(*dialog);
        EXPECT_EQ(dialog->ShouldDraw(), c.draws);
    }
}

TEST_F(gcUIDialogLifeTest, AVisibleWidgetMakesItDraw)
{
    gcUIDialog* const dialog = Dialog();
    gcUIWidgetGroup& root = dialog->GetWidgetGroup();
    // The root gets its single cell before a widget is put at row 0, column 0.
    root.SetDimensions(1, 1);
    gcUIWidgetGroup* const group = gcUIWidgetGroup::New(&m_pool, nullptr);
    root.InsertInDrawOrder(gcUICell(0, 0), group, nullptr);
    group->InsertIntoDialog(dialog);
    root.Show(true);
    // Makes sure the child really counts as visible; otherwise the checks below would say nothing
    // about widgets.
    ASSERT_GT(root.GetNumChildrenVisible(), 0);
    EXPECT_TRUE(dialog->ShouldDraw());
    // The dialog itself stays visible, but with its only widget hidden nothing is left to show, so
    // it stops drawing.
    group->Show(false);
    EXPECT_FALSE(dialog->ShouldDraw());
}

TEST_F(gcUIDialogLifeTest, TheStreamFormKeepsTheStateAndShowsTheRootGroup)
{
    gcUIDialog* const source = Dialog();
    gcEnumeration* const first = MakeLoaded();
    gcEnumeration* const second = MakeLoaded();
    source->SetParticipants(first, second);
    source->SetFlag(gcUIDialog::kHidden | gcUIDialog::kNoMouse, true);
    source->SetOpacity(0.25f);
    // The slots get different values so that a swapped or shifted slot is noticed: slot 2 has
    // parameter 3.5 and temp -4. Temp 0 is set to 1, since the formula would give minus zero
    // there, which compares equal to zero.
    for (int i = 0; i < gcUIDialog::kNumParams; ++i) {
        source->SetParam(i, 1.5f + static_cast<float>(i));
        source->SetTemp(i, i == 0 ? 1.0f : -2.0f * static_cast<float>(i));
    }
    source->SetReturnCode(-3.0f);

    gcUIDialog* const copy = Dialog();
    // The copy's root group is hidden beforehand, so that finding it visible after the read shows
    // that Read turned it on.
    copy->GetWidgetGroup().Show(false);
    const std::vector<uint8_t> bytes = Stream(*source);
    cInStream in(bytes.data(), static_cast<int>(bytes.size()));
    ASSERT_TRUE(copy->Read(in));
    EXPECT_FALSE(in.HasBufferOverflowed());
    EXPECT_EQ(copy->GetParticipant1().Get(), first);
    EXPECT_EQ(copy->GetParticipant2().Get(), second);
    EXPECT_TRUE(copy->GetFlag(gcUIDialog::kHidden));
    EXPECT_TRUE(copy->GetFlag(gcUIDialog::kNoMouse));
    // The test never set this flag on the source. It comes from a new dialog's defaults and has to
    // survive beside the two that were added.
    EXPECT_TRUE(copy->GetFlag(gcUIDialog::kPausesGame));
    EXPECT_EQ(copy->GetOpacity(), 0.25f);
    for (int i = 0; i < gcUIDialog::kNumParams; ++i) {
        EXPECT_EQ(copy->GetParam(i), source->GetParam(i));
        EXPECT_EQ(copy->GetTemp(i), source->GetTemp(i));
    }
    EXPECT_EQ(copy->GetReturnCode(), -3.0f);
    EXPECT_EQ(copy->GetTimeShown(), 0);
    EXPECT_TRUE(copy->GetWidgetGroup().IsInitiallyVisible());
    // Writing the copy again must give the same bytes. This also covers any written value that has
    // no check of its own above.
    EXPECT_EQ(Stream(*copy), bytes);
}

TEST_F(gcUIDialogLifeTest, AStreamThatEndsEarlyLeavesTheDialogAsItWas)
{
    gcUIDialog* const source = Dialog();
    source->SetOpacity(0.5f);
    source->SetReturnCode(4.0f);
    std::vector<uint8_t> bytes = Stream(*source);
    // Only the last byte is missing, so the opacity and the return code are still complete in the
    // stream. A Read that stored values as it went would leave 0.5 and 4 in the dialog; the checks
    // below expect a new dialog's 1 and 0.
    bytes.pop_back();

    gcUIDialog* const dialog = Dialog();
    const LogCapture log;
    cInStream in(bytes.data(), static_cast<int>(bytes.size()));
    EXPECT_FALSE(dialog->Read(in));
    EXPECT_TRUE(log.Contains("ends early in its stream"));
    EXPECT_EQ(dialog->GetOpacity(), 1.0f);
    EXPECT_EQ(dialog->GetReturnCode(), 0.0f);
}

TEST_F(gcUIDialogLifeTest, AnOpacityThatIsNotANumberFailsTheStream)
{
    // The stream holds what a dialog writes with the opacity's bits in place of its own.
    std::vector<uint8_t> bytes(64, 0);
    // The fields must follow the order Write uses: two participant handles, 32 bits of flags, the
    // opacity, the parameters and temps, the return code and the time shown. If that order
    // changes, this block has to change with it.
    cOutStream out(bytes.data(), static_cast<int>(bytes.size()), false);
    cHandle().Write(out);
    cHandle().Write(out);
    out.Write(0u, 32, true);
    out.Write(std::nanf(""), true);
    // That is kNumParams parameters, as many temps, and one more float for the return code.
    for (int i = 0; i < 2 * gcUIDialog::kNumParams + 1; ++i) {
        out.Write(0.0f, true);
    }
    cTimeValue().Write(out);
    ASSERT_FALSE(out.HasBufferOverflowed());

    gcUIDialog* const dialog = Dialog();
    const LogCapture log;
    cInStream in(bytes.data(), static_cast<int>(bytes.size()));
    EXPECT_FALSE(dialog->Read(in));
    EXPECT_TRUE(log.Contains("has an opacity that is not a number"));
    EXPECT_EQ(dialog->GetOpacity(), 1.0f);
    // The stream's flags are 0 and come before the opacity. The flag still being set shows that
    // Read keeps nothing from a stream it rejects, not even the values it read before the bad one.
    EXPECT_TRUE(dialog->GetFlag(gcUIDialog::kPausesGame));
}

TEST_F(gcUIDialogLifeTest, ADialogWithoutATransitionIsShownAtOnce)
{
    gcUIDialog* const dialog = Dialog();
    // Starts hidden, so that being visible afterwards is the work of the opening.
    dialog->SetFlag(D::kHidden, true);
    Listen(dialog, M::kUIShown, "shown");
    Open(dialog);
    EXPECT_TRUE(dialog->IsVisible());
    EXPECT_EQ(dialog->GetTransitionPhase(), 0);
    // With no transition the progress is 1, the same as after a finished opening, and the phase is
    // 0.
    EXPECT_EQ(dialog->GetTransitionProgress(), 1.0f);
    EXPECT_TRUE(dialog->GetWidgetGroup().IsInitiallyVisible());
    const std::vector<std::string> log = TakeLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "shown");
    EXPECT_EQ(dialog->GetTimeShown(), 0);
    EXPECT_EQ(dialog->GetParam(2), 3.0f);
}

TEST_F(gcUIDialogLifeTest, NoParametersKeepsWhatTheDialogHeld)
{
    struct Case {
        const char* name;
        uint32_t flags;
        float param;
    };
    const Case cases[] = {
        {"an action with parameters", 0, 1.0f},
        {"an action with No Parameters", A::kNoParameters, -5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gcUIDialog* const dialog = Dialog();
        // The value the dialog already holds. Open passes 1 for this slot, so the result is 1 when
        // the action hands over its parameters and still -5 when it carries kNoParameters.
        dialog->SetParam(0, -5.0f);
        gcDoUIShowDialog* const action = Action(D::kNoTransition, 0.0f);
        action->SetFlags(c.flags, true);
        Open(dialog, action);
        EXPECT_EQ(dialog->GetParam(0), c.param);
        EXPECT_EQ(dialog->GetOpenAction(), action);
    }
}

// Where the progress stands after a number of steps of a tenth of a second through a one
// second opening, and when the transition is over.
TEST_F(gcUIDialogLifeTest, AnOpeningRunsItsCurveAndEndsShown)
{
    struct Case {
        const char* name;
        D::gcTransition kind;
        bool dampened;
        int steps;
        float progress;
        bool running;
    };
    // The curve spans the time less two steps: 0.8 seconds here.
    const float almost = 1.0f - 0.00087f;
    // Linear, 4 steps are 0.4 of 0.8 seconds, so 0.5. At 8 steps the curve is full, but the
    // transition runs on until the whole second is over at step 10. Dampened follows 1 -
    // 0.00087^t: 2 steps give t = 0.25 and about 0.83. At 9 steps t is held at 1, which gives
    // 0.99913, and only the end sets exactly 1.
    const Case cases[] = {
        {"linear, halfway", D::kOpacityFade, false, 4, 0.5f, true},
        {"linear, at the curve's end", D::kScale, false, 8, 1.0f, true},
        {"linear, over", D::kScale, false, 10, 1.0f, false},
        {"dampened, a quarter in", D::kOffset, true, 2, 1.0f - std::pow(0.00087f, 0.25f), true},
        {"dampened, just before its end", D::kOffset, true, 9, almost, true},
        {"dampened, over", D::kOffset, true, 10, 1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gcUIDialog* const dialog = TransitingDialog(c.kind, 1.0f);
        dialog->SetFlag(D::kTransitionDampened, c.dampened);
        Open(dialog);
        EXPECT_EQ(dialog->GetTransitionPhase(), 1);
        EXPECT_EQ(dialog->GetActiveTransition(), c.kind);
        EXPECT_EQ(dialog->GetTransitionProgress(), 0.0f);
        Steps(dialog, c.steps, kSecond / 10);
        // The tolerance is far below 0.00087, so the row just before the end cannot pass with a
        // progress of 1.
        EXPECT_NEAR(dialog->GetTransitionProgress(), c.progress, 1e-5f);
        EXPECT_EQ(dialog->GetTransitionPhase() != 0, c.running);
        EXPECT_TRUE(dialog->IsVisible());
    }
}

// This transition has two phases, and each takes the full transition time: one second to darken
// with the dialog hidden, then one second to clear with it visible. The progress does not ramp but
// jumps from 0 to 1 at the change, since the interface's fader does the fading.
TEST_F(gcUIDialogLifeTest, AFullscreenFadeKeepsTheDialogHiddenWhileTheScreenDarkens)
{
    gcUIDialog* const dialog = TransitingDialog(D::kFullscreenFade, 1.0f);
    Open(dialog);
    // Held by reference, so the later check sees the fader's state at that moment.
    const gcUIFader& fader = m_ui.GetFader(gcUI::kFullscreenFader);
    EXPECT_TRUE(fader.IsFading() && fader.IsFadingIn()) << "the screen darkens";
    EXPECT_FALSE(dialog->IsVisible());
    Steps(dialog, 9, kSecond / 10);
    EXPECT_FALSE(dialog->IsVisible()) << "still darkening";
    EXPECT_EQ(dialog->GetTransitionProgress(), 0.0f) << "the fader shows a fade";
    // The tenth step completes the first second, which starts phase 2 and makes the dialog
    // visible.
    Steps(dialog, 1, kSecond / 10);
    EXPECT_TRUE(dialog->IsVisible()) << "the screen clears";
    EXPECT_TRUE(fader.IsFading() && !fader.IsFadingIn());
    EXPECT_EQ(dialog->GetTransitionPhase(), 2);
    EXPECT_EQ(dialog->GetTransitionProgress(), 1.0f);
    Steps(dialog, 9, kSecond / 10);
    EXPECT_EQ(dialog->GetTransitionPhase(), 2);
    Steps(dialog, 1, kSecond / 10);
    EXPECT_EQ(dialog->GetTransitionPhase(), 0) << "a second second ends it";
    EXPECT_TRUE(dialog->IsVisible());
}

TEST_F(gcUIDialogLifeTest, AClosingThatTurnsBackMidwayTakesOnlyTheTimeLeft)
{
    // Steps of a twelfth of a second: the curve (a second less two steps) grows by 0.1 a step.
    const cTimeValue step = kSecond / 12;
    gcUIDialog* const dialog = TransitingDialog(D::kOpacityFade, 1.0f);
    Open(dialog);
    Steps(dialog, 3, step);
    ASSERT_NEAR(dialog->GetTransitionProgress(), 0.3f, 1e-5f);
    ASSERT_TRUE(StartClosing(dialog));
    EXPECT_FALSE(dialog->GetDynamicFlag(D::kTransitionOpens));
    Steps(dialog, 3, step);
    EXPECT_NEAR(dialog->GetTransitionProgress(), 0.0f, 1e-5f);
    EXPECT_TRUE(dialog->IsClosing()) << "0.3 of a second is not over after 0.25";
    // The closing has 0.3 of the second to run. Three steps are 0.25 seconds and not enough; the
    // fourth reaches 0.33 and ends it. The progress then stays at 0, where an opening would end at
    // 1.
    Steps(dialog, 1, step);
    EXPECT_FALSE(dialog->IsClosing());
    EXPECT_EQ(dialog->GetTransitionPhase(), 0);
    EXPECT_EQ(dialog->GetTransitionProgress(), 0.0f);
}

TEST_F(gcUIDialogLifeTest, AnActionOverridesTheTransitionUnlessTheDialogForbidsIt)
{
    struct Case {
        const char* name;
        uint32_t dialogFlags;
        uint32_t actionFlags;
        D::gcTransition runs;
        bool dampened;
    };
    // The kind and the dampening are taken from the same side. The first row gets both from the
    // action. With kNoTransitionOverride both come from the dialog, so in the last row the
    // action's kDampened has no effect.
    const Case cases[] = {
        {"overridden", 0, A::kDampened, D::kScale, true},
        {"with No Transition Override", D::kNoTransitionOverride | D::kTransitionDampened, A::kDampened,
            D::kOpacityFade, true},
        {"the dialog's own curve", D::kNoTransitionOverride, A::kDampened, D::kOpacityFade, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gcUIDialog* const dialog = TransitingDialog(D::kOpacityFade, 2.0f);
        dialog->SetFlag(static_cast<int>(c.dialogFlags), true);
        Open(dialog, Action(D::kScale, 1.0f, c.actionFlags));
        EXPECT_EQ(dialog->GetActiveTransition(), c.runs);
        EXPECT_EQ(dialog->GetDynamicFlag(D::kTransitionIsDampened), c.dampened);
    }
    gcUIDialog* const plain = Dialog();
    Open(plain, Action(D::kNoTransition, 1.0f));
    EXPECT_EQ(plain->GetTransitionPhase(), 0) << "an override to none shows at once";
}

TEST_F(gcUIDialogLifeTest, AnOffsetTransitionMovesThePlacementFromStartToEnd)
{
    const eRect rect(0.0f, 0.0f, 1280.0f, 720.0f);
    // A dialog that was never opened gives the resting placement. The rows compare against it, so
    // they do not depend on where a default dialog sits.
    gcUIDialog* const still = Dialog();
    eRect stillFrame;
    eRect stillContent;
    still->GetScreenPosAndSize(nullptr, rect, 0, &stillFrame, &stillContent);

    struct Case {
        const char* name;
        bool fromAction;
        int steps;
        mVec2 moved;
    };
    // The offset is blended linearly from start to end. Four steps are half of the curve, so
    // (-200, 40) towards zero gives (-100, 20). In the last row the dialog still has its own
    // offsets, and (50, 0) shows that half of the action's (100, 0) is used instead.
    const Case cases[] = {
        {"the dialog's offsets at the start", false, 0, mVec2(-200.0f, 40.0f)},
        {"the dialog's offsets halfway", false, 4, mVec2(-100.0f, 20.0f)},
        {"the action's offsets halfway", true, 4, mVec2(50.0f, 0.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gcUIDialog* const dialog = TransitingDialog(D::kOffset, 1.0f);
        dialog->SetTransitionOffsets(mVec2(-200.0f, 40.0f), mVec2(0.0f, 0.0f));
        gcDoUIShowDialog* const action = c.fromAction ? Action(D::kOffset, 1.0f) : nullptr;
        if (action != nullptr) {
            action->SetOffsets(mVec2(100.0f, 0.0f), mVec2(0.0f, 0.0f));
        }
        Open(dialog, action);
        Steps(dialog, c.steps, kSecond / 10);
        eRect frame;
        eRect content;
        dialog->GetScreenPosAndSize(nullptr, rect, 0, &frame, &content);
        EXPECT_FLOAT_EQ(frame.x - stillFrame.x, c.moved.x);
        EXPECT_FLOAT_EQ(frame.y - stillFrame.y, c.moved.y);
        // The content has to move by the same amount as the frame, or the widgets would drift out
        // of their dialog during the transition.
        EXPECT_FLOAT_EQ(content.x - stillContent.x, c.moved.x);
        EXPECT_FLOAT_EQ(content.y - stillContent.y, c.moved.y);
    }
}

TEST_F(gcUIDialogLifeTest, TheActionsEventsRunOnceWhenTheDialogIsShownAndHidden)
{
    gcUIDialog* const dialog = Dialog();
    Listen(dialog, M::kUIShown, "shown");
    Listen(dialog, M::kUIUnfocused, "unfocused");
    Listen(dialog, M::kUIHidden, "hidden");
    gcDoUIShowDialog* const action = Action(D::kNoTransition, 0.0f);
    action->MakeOnShown()->GetExpressions().AddExpression(Step("on shown"));
    action->MakeOnHidden()->GetExpressions().AddExpression(Step("on hidden"));
    Open(dialog, action);
    std::vector<std::string> log = TakeLog();
    // The first two entries are read by index, so the test must stop here if they are missing. The
    // order matters: the dialog's own handlers run before the action's event.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], "shown");
    EXPECT_EQ(log[1], "on shown");
    EXPECT_EQ(gcUIDialog::s_pCurDialog, nullptr) << "restored after the event";

    dialog->OnShown(true);
    log = TakeLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "on shown"), 0) << "taken by the first show";

    // Hiding sends the unfocused message first, then the hidden one, then runs the action's event
    // and lets go of the action. A second hide still reaches the dialog's handlers, but there is
    // no event left to run.
    dialog->OnShown(false);
    EXPECT_EQ(TakeLog(), (std::vector<std::string> {"unfocused", "hidden", "on hidden"}));
    EXPECT_EQ(dialog->GetOpenAction(), nullptr);
    dialog->OnShown(false);
    EXPECT_EQ(TakeLog(), (std::vector<std::string> {"unfocused", "hidden"}));
}

TEST_F(gcUIDialogLifeTest, APoolThatGoesTakesItsActionsAndEventsFromTheDialog)
{
    // This pool is a local and is gone before the fixture deletes the dialog, so by then the
    // dialog must hold nothing from it.
    cDynamicMemPool scripts("Level Scripts", 1u << 16, 0);
    // Made with the static overload, so it is not in m_actions. The test deletes it itself, while
    // its pool still exists.
    gcDoUIShowDialog* const action = Action(&scripts, D::kNoTransition, 0.0f);
    action->MakeOnShown()->GetExpressions().AddExpression(tStep::New(&scripts, nullptr));
    action->MakeOnHidden()->GetExpressions().AddExpression(tStep::New(&scripts, nullptr));
    gcUIDialog* const dialog = Dialog();
    dialog->SetName("Pause");
    dialog->SetUI(&m_ui);
    dialog->OnOpened(action, cHandle(), cHandle(), 0.0f, 0.0f, 0.0f);
    // The same action is now both the open and the close action, so the reset has to clear two
    // pointers and logs a message for each.
    dialog->SetCloseAction(action);

    // The action is not from this pool, so the dialog has to compare pools and keep its pointers.
    dialog->OnMemPoolReset(&m_pool, 0);
    EXPECT_EQ(dialog->GetOpenAction(), action) << "another pool's reset";
    const LogCapture log;
    dialog->OnMemPoolReset(&scripts, 0);
    EXPECT_EQ(dialog->GetOpenAction(), nullptr);
    EXPECT_EQ(dialog->GetCloseAction(), nullptr);
    EXPECT_TRUE(log.Contains("MemPool [Level Scripts] containing ShowDialog [Pause] action is being deleted."));
    EXPECT_TRUE(log.Contains("MemPool [Level Scripts] containing HideDialog [Pause] action is being deleted."));
    EXPECT_TRUE(log.Contains("MemPool [Level Scripts] containing ShowDialog [Pause] OnHidden is being deleted."));
    EXPECT_FALSE(log.Contains("OnShown is being deleted")) << "the show took its OnShown";
    // The dialog took over the OnHidden event when it opened. The reset must have dropped that as
    // well, or this call would run an event of the pool that went.
    dialog->OnShown(false); // nothing left to run
    delete action;
}

TEST_F(gcUIDialogLifeTest, TheUpdateRunsTheTransitionAndCountsTheTimeShown)
{
    gcUIDialog* const dialog = TransitingDialog(D::kScale, 1.0f);
    Open(dialog);
    // One step of the 0.8 second curve gives a progress of about 0.125.
    dialog->Update(kSecond / 10);
    EXPECT_GT(dialog->GetTransitionProgress(), 0.0f);
    EXPECT_EQ(dialog->GetTimeShown(), kSecond / 10);
    // The current dialog and the current interface are null again once Update returns, so nothing
    // outside the update sees this dialog as current.
    EXPECT_EQ(gcUIDialog::s_pCurDialog, nullptr);
    EXPECT_EQ(gcUI::GetCurrent(), nullptr);
    // From here Update leaves the time shown alone, so it stays at the first tenth of a second.
    dialog->SetDynamicFlag(D::kClosing, true);
    dialog->Update(kSecond / 10);
    EXPECT_EQ(dialog->GetTimeShown(), kSecond / 10) << "a closing dialog runs only its transition";
}

TEST_F(gcUIDialogLifeTest, TheEditorShowsTheRecordsTheDialogUses)
{
    struct Case {
        const char* group;
        const char* name;
        std::function<void(gcUIDialog&)> enable;
    };
    const std::vector<Case> cases {
        {"Layout & Sprites", "Sprites", [](gcUIDialog& d) { d.SetLayout(1, 0); }},
        {"Layout & Sprites", "3x3 Resizing Sprites", [](gcUIDialog& d) { d.SetFlag(D::kResizable3x3, true); }},
        {"Backdrop", "Material", [](gcUIDialog& d) { d.SetFlag(D::kEnableBackdrop, true); }},
        {"Transition", "Transition Time", [](gcUIDialog& d) { d.SetTransition(D::kScale); }},
        {"Transition", "Material", [](gcUIDialog& d) { d.SetTransition(D::kFullscreenFade); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.group) + " " + c.name);
        const cPropertyGroup* group = gcUIDialog::Properties();
        // Properties returns the innermost group, and the others are reached through their
        // parents. A misspelt group name ends in null, which the assertion below catches.
        while (group != nullptr && std::string(group->GetName()) != c.group) {
            group = group->GetParent();
        }
        ASSERT_NE(group, nullptr);
        const cPropertyDesc* const record = group->FindProperty(c.name);
        ASSERT_NE(record, nullptr);
        gcUIDialog* const dialog = Dialog();
        dialog->SetFlag(D::kFullScreen, true);
        // The record must first be hidden on a new dialog, so that the change to applicable comes
        // from the row's enable step alone.
        EXPECT_FALSE(record->IsApplicable(*dialog));
        c.enable(*dialog);
        EXPECT_TRUE(record->IsApplicable(*dialog));
    }

    // The control frame's switch sizes its list.
    const cPropertyDesc* const enabled =
        gcUIDialog::Properties()->FindProperty("3x3 Resizing Sprites Controls Enabled");
    ASSERT_NE(enabled, nullptr);
    gcUIDialog* const dialog = Dialog();
    // The value goes through the property and not through a setter, because it is the editor's
    // switch that has to size the list: 3 by 3 gives 9 sprites.
    ASSERT_TRUE(enabled->SetValue(*dialog, true));
    EXPECT_EQ(dialog->GetControlResizableSprites().GetSize(), 9);
}

// The game's global focus-changed event runs only when no handler of the dialog answers and
// the dialog does not turn it off.
TEST_F(gcUIDialogLifeTest, AnAnsweredFocusChangeKeepsTheGlobalEventFromRunning)
{
    // The global event belongs to this scope's game, so the scope has to live until the last row
    // is done.
    const tGameScope game;
    game.Game().GetEvent(gcGame::kOnUIFocusedChanged).GetExpressions().AddExpression(Step("global"));
    struct Case {
        const char* name;
        bool listens;
        float answer;
        uint32_t flags;
        std::vector<std::string> log;
    };
    // A handler answers through its step's result: 1 stops the global event, 0 lets it run after
    // the handler. kNoGlobalFocusChanged stops it even though nobody answered.
    const Case cases[] = {
        {"answered", true, 1.0f, 0, {"changed"}},
        {"heard, not answered", true, 0.0f, 0, {"changed", "global"}},
        {"not heard", false, 0.0f, 0, {"global"}},
        {"turned off", false, 0.0f, D::kNoGlobalFocusChanged, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gcUIDialog* const dialog = Dialog();
        dialog->SetFlag(static_cast<int>(c.flags), true);
        if (c.listens) {
            Listen(dialog, M::kUIFocusChanged, "changed")->result = c.answer;
        }
        dialog->OnFocusChanged(nullptr, nullptr);
        EXPECT_EQ(TakeLog(), c.log);
        EXPECT_EQ(tStep::s_last.participant, nullptr) << "participant 1 is the dialog's";
    }
}

// A widget whose flags change tells its dialog, which moves the focus off a control that can
// no longer hold it, to its neighbour, or onto the first control while none holds it.
TEST_F(gcUIDialogLifeTest, AControlThatChangesRepairsTheFocus)
{
    using W = gcUIWidget;
    struct Case {
        const char* name;
        std::function<void(gcUIDialog&, W& first, W& second)> change;
        bool startFocused; // on the first
        const char* focused; // after the change: "first", "second" or ""
    };
    // A change moves the focus only if the dialog is told and is not closing; in the "untold" and
    // closing rows the first control keeps it. In the last row the second control is the one that
    // changes, yet the focus goes to the initially focused control.
    const std::vector<Case> cases {
        {"disabled", [](gcUIDialog&, W& first, W&) { first.Enable(false); }, true, "second"},
        {"hidden", [](gcUIDialog&, W& first, W&) { first.Show(false); }, true, "second"},
        {"no longer focusable", [](gcUIDialog&, W& first, W&) { first.SetFocusable(false, true); }, true, "second"},
        {"no longer focusable, untold", [](gcUIDialog&, W& first, W&) { first.SetFocusable(false, false); }, true,
            "first"},
        {"disabled while the dialog closes",
            [](gcUIDialog& d, W& first, W&) {
                d.SetDynamicFlag(D::kClosing, true);
                first.Enable(false);
            },
            true, "first"},
        {"focusable again while none holds the focus",
            [](gcUIDialog&, W&, W& second) {
                second.Enable(false);
                second.Enable(true);
            },
            false, "first"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gcUIDialog* const dialog = Dialog();
        gcUIWidgetGroup& root = dialog->GetWidgetGroup();
        root.SetDimensions(1, 2);
        W* widgets[2] = {};
        for (int col = 0; col < 2; ++col) {
            gcUIWidgetGroup* const group = gcUIWidgetGroup::New(&m_pool, nullptr);
            group->SetDimensions(1, 1);
            group->SetName(col == 0 ? "first" : "second");
            // The false leaves the dialog untold, so that setting up the widgets does not already
            // start a repair of the focus.
            group->SetFocusable(true, false);
            root.InsertInDrawOrder(gcUICell(0, col), group, nullptr);
            group->InsertIntoDialog(dialog);
            widgets[col] = group;
        }
        root.Show(true);
        root.HandleEnable(false);
        // The right neighbour is where the focus goes when the first control loses it, which is
        // why those rows expect "second".
        widgets[0]->SetNeighbor(W::kRight, widgets[1]->GetHandle());
        dialog->SetInitiallyFocusedControl(widgets[0]->GetHandle());
        // Both controls must be able to hold the focus before the change, otherwise a row could
        // end as expected for another reason.
        ASSERT_TRUE(widgets[0]->CanFocus() && widgets[1]->CanFocus());
        if (c.startFocused) {
            ASSERT_TRUE(dialog->FocusControl(widgets[0]->GetHandle()));
        }
        c.change(*dialog, *widgets[0], *widgets[1]);
        // With no focused control the lookup gives null, which is compared as an empty name.
        const W* const focused = dialog->GetControl(dialog->GetFocusedControl());
        EXPECT_STREQ(focused != nullptr ? focused->GetName() : "", c.focused);
    }
}

// Through the interface: a reopened dialog goes back on top without a new "UIShown"; a close
// with a transition leaves it on the stack until the transition ends, then both actions'
// "OnHidden" run; a dialog deleted while open leaves the stack.
TEST_F(gcUIDialogLifeTest, ThroughItsInterfaceADialogReopensClosesAndLeavesWhenDeleted)
{
    gcUIDialog* const dialog = TransitingDialog(D::kOpacityFade, 1.0f);
    gcUIDialog* const other = Dialog();
    Listen(dialog, M::kUIShown, "shown");
    gcDoUIShowDialog* const opening = Action(D::kNoTransition, 0.0f);
    // Action always sets the override, and here its kind is none, which would open and close the
    // dialog at once. Clearing the flag on both actions lets the dialog's own one second fade run.
    opening->SetFlags(A::kOverrideTransition, false);
    opening->MakeOnHidden()->GetExpressions().AddExpression(Step("opening hidden"));
    gcDoUIShowDialog* const closing = Action(D::kNoTransition, 0.0f);
    closing->SetFlags(A::kOverrideTransition, false);
    closing->MakeOnHidden()->GetExpressions().AddExpression(Step("closing hidden"));

    ASSERT_EQ(m_ui.OpenDialog(dialog, opening, cHandle(), cHandle(), 0.0f, 0.0f, 0.0f), dialog);
    m_ui.OpenDialog(other, nullptr, cHandle(), cHandle(), 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(m_ui.GetFocusedDialog(), other);
    // Finishes the opening, so that the later close starts from full progress and needs the whole
    // second, which is ten steps.
    Steps(dialog, 10, kSecond / 10);
    EXPECT_EQ(TakeLog(), std::vector<std::string> {"shown"});
    // The dialog is still open below the other one. Opening it again only raises it and gives it
    // the focus.
    m_ui.OpenDialog(dialog, opening, cHandle(), cHandle(), 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(m_ui.GetFocusedDialog(), dialog);
    EXPECT_EQ(TakeLog(), std::vector<std::string> {}) << "no new UIShown";

    float code = 4.0f;
    // The return code is stored as soon as the close begins, so it can already be read while the
    // dialog fades out.
    m_ui.CloseDialog(dialog, closing, &code, true);
    EXPECT_TRUE(dialog->IsClosing());
    EXPECT_TRUE(m_ui.IsDialogActive(dialog)) << "on the stack while it fades";
    EXPECT_EQ(dialog->GetReturnCode(), 4.0f);
    Steps(dialog, 10, kSecond / 10);
    EXPECT_FALSE(m_ui.IsDialogActive(dialog));
    EXPECT_FALSE(dialog->IsOpen());
    EXPECT_FALSE(dialog->IsClosing());
    // Both events wait for the end of the fade, and the opening action's runs before the closing
    // action's.
    EXPECT_EQ(TakeLog(), (std::vector<std::string> {"opening hidden", "closing hidden"}));

    delete other;
    // Taken out of the list so that the fixture's destructor does not delete it a second time.
    m_dialogs.erase(std::find(m_dialogs.begin(), m_dialogs.end(), other));
    // The first dialog had already left when its fade ended, so -1 means an empty stack.
    EXPECT_EQ(m_ui.GetTopIndex(), -1) << "deleted, it left the stack";
}

} // namespace
