// Running a state machine family: the order a message goes up the family, StateEnter and
// StateExit, the changes of state carried out at the end of the outermost send, the bounds on
// changes and on nested sends, the state timer and the update, and the network form.

#include "StateMachineTestSupport.h"

#include "gcKernel/script/gcCompiledList.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"

#include "mAlgebra/mOCS.h"

#include <functional>

namespace {

using tLog = std::vector<std::string>;
using M = gcStateMessages;

// Base runs X and W; Mid overrides X with Y; Top overrides Y with Z and adds its own T.
class gcStateInfoTest : public StateMachineTest {
protected:
    // The fields are initialized in the order they are declared. A parent machine or an overridden
    // state must therefore be declared before whatever names it: base before mid, x before y, y
    // before z.
    gcStateMachine* base = Machine("Base");
    gcStateMachine* mid = Machine("Mid", base);
    gcStateMachine* top = Machine("Top", mid);
    gcState* x = State(base, "X");
    gcState* w = State(base, "W");
    gcState* y = State(mid, "Y", x);
    gcState* z = State(top, "Z", y);
    // This state has no parent, so it overrides nothing and its messages never reach Y or X.
    gcState* t = State(top, "T");
    gcStateInfo info;
};

TEST_F(gcStateInfoTest, AMessageGoesUpTheFamilyLevelByLevelToTheFirstHandlerThatHandlesIt)
{
    // The whole order, each step passing the message on.
    tStep* const steps[] = {
        On(z, m_attack, "Z"), OnDefault(top, m_attack, "Top*"), On(y, m_attack, "Y"),
        OnDefault(mid, m_attack, "Mid*"), On(x, m_attack, "X"), OnDefault(base, m_attack, "Base*"),
    };
    const tLog order = {"Z", "Top*", "Y", "Mid*", "X", "Base*"};
    Start(info, top, z);
    ASSERT_EQ(info.GetCurState(), Ref(z));
    // TakeLog hands over the log and empties it, so the first round below does not see what Start
    // ran.
    TakeLog();

    // In each round one step handles the message and the others pass it on. In round 2, Z and Top*
    // pass, Y handles, and the log ends after three entries with the answer 12.
    for (int handler = 0; handler <= 6; ++handler) { // 6: none handles it
        for (int i = 0; i < 6; ++i) {
            steps[i]->does = i == handler ? tStep::kHandle : tStep::kPass;
            steps[i]->result = static_cast<float>(10 + i);
        }
        // No step writes a 7, so finding it after the send proves that the caller's value was put
        // back.
        m_params.eventHandled = 7;
        const float result = Send(info, m_attack);
        const tLog ran = TakeLog();
        // In round 6 all six steps pass. The min keeps the range inside order, and the expected
        // answer is 15, the result of the last step that ran: passing a message on does not clear
        // the answer.
        EXPECT_EQ(ran, tLog(order.begin(), order.begin() + std::min(handler + 1, 6))) << handler;
        EXPECT_EQ(result, static_cast<float>(10 + std::min(handler, 5))) << handler;
        EXPECT_EQ(m_params.eventHandled, 7) << "the caller's flag is left as it was";
    }
    EXPECT_EQ(gcStateInfo::GetCurStateInfo(), nullptr);
    EXPECT_EQ(gcStateInfo::GetProcessingState(), nullptr);
    EXPECT_EQ(gcStateInfo::GetCurMessage(), gcEnumEntryRef());
    EXPECT_FALSE(info.IsSending());
}

TEST_F(gcStateInfoTest, StartingEntersTheInitialStateAndStateEnterAndExitNeverReachDefaultHandlers)
{
    // StateMachineEnter does reach default handlers, and it goes up the family like other
    // messages: Top's handler passes it and Base's handles it.
    OnDefault(top, Sys(M::kStateMachineEnter), "Top* machine enter", tStep::kPass);
    OnDefault(base, Sys(M::kStateMachineEnter), "Base* machine enter");
    for (gcStateMachine* machine : {top, mid, base}) {
        // These stand at all three levels, so a StateEnter or StateExit that reached the default
        // handlers anywhere would leave "default enter" or "default exit" in the log.
        OnDefault(machine, Sys(M::kStateEnter), "default enter");
        OnDefault(machine, Sys(M::kStateExit), "default exit");
    }
    // Z passes the message on and Y has no handler for it, so X's handler is the next to run. The
    // default handlers of Top and Mid between them are skipped.
    On(z, Sys(M::kStateEnter), "Z enter", tStep::kPass);
    On(x, Sys(M::kStateEnter), "X enter");
    On(z, Sys(M::kStateExit), "Z exit");
    On(t, Sys(M::kStateEnter), "T enter");
    ChangeOn(z, m_flee, t);
    top->SetInitialStateRef(Ref(z));

    // Without a state as third argument, Start enters the machine's initial state, set just above.
    Start(info, top);
    EXPECT_EQ(TakeLog(), tLog({"Top* machine enter", "Base* machine enter", "Z enter", "X enter"}));
    EXPECT_EQ(info.GetCurState(), Ref(z));

    // The send answers 0, as the handler only asks for a change. By the time it returns, the exit
    // and the enter have both run.
    EXPECT_EQ(Send(info, m_flee), 0.0f);
    EXPECT_EQ(TakeLog(), tLog({"Z exit", "T enter"}));
    EXPECT_EQ(info.GetCurState(), Ref(t));
}

TEST_F(gcStateInfoTest, AChangeToAnInheritedStateLandsInItsMostDerivedOverride)
{
    const struct {
        gcStateMachine* running;
        gcState* target;
        // Null means that the change is not taken up and nothing becomes pending.
        gcState* lands;
    } cases[] = {
        {top, x, z}, {top, y, z}, {top, z, z}, {mid, x, y}, {mid, y, y}, {base, x, x}, {top, w, w},
        {mid, z, nullptr}, // a state of a descendant does not run here
    };
    for (const auto& c : cases) {
        gcStateInfo run;
        // Base starts in W because its case changes to X. A change to the state that is already
        // current would not run, and there would be nothing pending to compare.
        Start(run, c.running, c.running == base ? w : nullptr);
        // No send is running, so the change is only noted. That lets the test read the target it
        // was mapped to before the state is entered.
        run.ChangeState(Ref(c.target), m_params, m_data, cTimeValue(gcStateInfo::kNoTimer), false);
        const gcStateRef expected = c.lands != nullptr ? Ref(c.lands) : gcStateRef();
        EXPECT_EQ(run.GetPendingState(), expected) << c.running->cObject::GetName() << " to " << c.target->GetName();
    }
}

TEST_F(gcStateInfoTest, AChangeToTheCurrentStateRunsOnlyWhenForced)
{
    On(z, Sys(M::kStateEnter), "Z enter");
    On(z, Sys(M::kStateExit), "Z exit");
    // The handler names X, but the comparison with the current state is made after the mapping: in
    // Top, X lands in Z, which is already current.
    ChangeOn(z, m_attack, x);
    // A forced change to the same state leaves it and enters it again, so both handlers run.
    ChangeOn(z, m_flee, z, true);
    Start(info, top, z);
    TakeLog();

    Send(info, m_attack); // x maps to z, the current state
    EXPECT_TRUE(TakeLog().empty());
    Send(info, m_flee);
    EXPECT_EQ(TakeLog(), tLog({"Z exit", "Z enter"}));
    EXPECT_EQ(info.GetCurState(), Ref(z));
}

TEST_F(gcStateInfoTest, AStateEnterThatChangesAgainIsFollowedInTheSameSend)
{
    gcState* const u = State(top, "U");
    // The change is asked for while StateEnter is being handled. It is carried out before Start
    // returns, without another send: T is left and U entered.
    On(t, Sys(M::kStateEnter), "T enter", tStep::kChange)->target = Ref(u);
    On(t, Sys(M::kStateExit), "T exit");
    On(u, Sys(M::kStateEnter), "U enter");
    Start(info, top, t);
    EXPECT_EQ(TakeLog(), tLog({"T enter", "T exit", "U enter"}));
    EXPECT_EQ(info.GetCurState(), Ref(u));
}

TEST_F(gcStateInfoTest, AStateExitThatAsksForAnotherStateReplacesTheChangeInProgress)
{
    gcState* const u = State(top, "U");
    // Attack asks for T, and leaving Z for it runs this step, which asks for U instead. T is then
    // neither entered nor left, and Z's exit does not run a second time for the new target.
    tStep* const exit = On(z, Sys(M::kStateExit), "Z exit", tStep::kChange);
    exit->target = Ref(u);
    exit->timer = cTimeValue(900);
    On(t, Sys(M::kStateEnter), "T enter");
    On(t, Sys(M::kStateExit), "T exit");
    On(u, Sys(M::kStateEnter), "U enter");
    ChangeOn(z, m_attack, t);
    Start(info, top, z);
    TakeLog();

    Send(info, m_attack);
    EXPECT_EQ(TakeLog(), tLog({"Z exit", "U enter"}));
    EXPECT_EQ(info.GetCurState(), Ref(u));
    // The timer comes from the change that won, the one asked for in StateExit.
    EXPECT_EQ(static_cast<int>(info.GetNextTimer()), 900);
}

TEST_F(gcStateInfoTest, StateEnterHandlersThatChangeBackAndForthStopInADefinedState)
{
    ChangeOn(z, Sys(M::kStateEnter), t);
    ChangeOn(t, Sys(M::kStateEnter), z);
    // The capture has to exist before Start, since the endless changes already happen while the
    // machine starts.
    const LogCapture log;
    Start(info, top, z);
    EXPECT_TRUE(log.Contains("changes of state in one send")) << "logged";
    // Which of the two states is current depends on where the bound cuts the sequence, so the test
    // accepts either one.
    EXPECT_TRUE(info.GetCurState() == Ref(z) || info.GetCurState() == Ref(t));
    // The change that went past the bound is dropped, not kept for the next send, where the
    // sequence would begin again.
    EXPECT_EQ(info.GetPendingState(), gcStateRef());
    EXPECT_FALSE(info.IsSending());

    // The machine runs on: the next send carries out a change as usual.
    gcStateHandler* const flee = ChangeOn(info.GetCurState() == Ref(z) ? z : t, m_flee, w);
    EXPECT_EQ(flee->GetState(), Ref(w));
    Send(info, m_flee);
    EXPECT_EQ(info.GetCurState(), Ref(w));
}

// Walking the handlers' trees and running their compiled forms alike.
TEST_F(gcStateInfoTest, ASendNestedBeyondTheDepthCounterIsRefused)
{
    // The step sends its own message again from inside the handler, so each accepted send opens
    // another one within it.
    On(z, m_attack, "again", tStep::kSendAgain);
    for (const bool compiled : {false, true}) {
        SCOPED_TRACE(compiled ? "compiled forms" : "trees");
        gcCompiledList::SetEnabled(compiled);
        // Both rounds start the same machine anew, so the second does not depend on how the first
        // one ended.
        Start(info, top, z);
        TakeLog();
        const LogCapture log;
        Send(info, m_attack);
        // Each accepted send writes one entry. The log therefore holds exactly kMaxSendDepth of
        // them, and the send that would go one deeper runs no handler.
        EXPECT_EQ(TakeLog().size(), static_cast<size_t>(gcStateInfo::kMaxSendDepth));
        EXPECT_TRUE(log.Contains("is refused"));
        EXPECT_FALSE(info.IsSending());
        EXPECT_EQ(gcStateInfo::GetCurStateInfo(), nullptr);
    }
    // The switch is global, so it is turned on again for the tests that follow.
    gcCompiledList::SetEnabled(true);
}

TEST_F(gcStateInfoTest, SendsThatAnswerNothing)
{
    // This handler would answer 3 to each of the sends below that should give 0. The last
    // Send(info, m_attack) gets that 3, which shows that the zeros did not come from a missing
    // handler.
    On(z, m_attack, "Z", tStep::kHandle)->result = 3.0f;
    OnDefault(top, m_attack, "Top*");
    gcEnumeration* const orders = m_attack.Get();
    // Flipping a bit in the upper half keeps the entry's slot index but changes its id, so the
    // message names an occupied slot whose entry is not the one meant.
    const gcEnumEntryRef stale(orders, cSubHandleT<gcEnumerationEntry>(m_attack.sub.GetValue() ^ 0x00020000u));

    gcStateInfo idle; // no machine
    EXPECT_EQ(Send(idle, m_attack), 0.0f);
    Start(info, top, z);
    EXPECT_EQ(Send(info, stale), 0.0f);
    EXPECT_EQ(Send(info, gcEnumEntryRef()), 0.0f);
    // This switch is global too. It is turned back on right after the one send it should stop.
    gcEvent::EnableEvents(false);
    EXPECT_EQ(Send(info, m_attack), 0.0f);
    gcEvent::EnableEvents(true);
    gcStateInfo notStarted; // no current state: only StateMachineEnter goes through
    // Reset with a state does not make that state current; only starting the machine enters it.
    notStarted.Reset(top, Ref(z));
    EXPECT_EQ(Send(notStarted, m_attack), 0.0f);
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_EQ(Send(info, m_attack), 3.0f);

    // Without the system-message enumeration no system message is sent.
    gcStateMessages::SetEnumeration({});
    EXPECT_EQ(gcStateMessages::GetSystemMessage(M::kStateEnter), gcEnumEntryRef());
    On(z, Sys(M::kStateUpdate), "update");
    // With no enumeration there is no StateUpdate message to send, so the update answers 0
    // although Z was given a handler.
    EXPECT_EQ(info.Update(cTimeValue(10), m_params, m_data), 0.0f);
}

// A send keeps the machines and the enumeration it resolved beside their handles; a deletion,
// an edit or a change of state between two sends is still seen by the second.
TEST_F(gcStateInfoTest, TheSecondOfTwoSendsSeesWhatChangedBetweenThem)
{
    struct tFamily {
        gcStateMachine* base;
        gcStateMachine* mid;
        gcStateMachine* top;
        gcState* x;
        gcState* w;
        gcState* z;
        gcState* t;
    };
    // Each case builds a family of its own: Base runs X and W, Mid overrides X, Top overrides
    // that and adds T; the machine starts in Z unless the case starts it in W.
    const auto build = [this] {
        // New machines are made for each case because several cases delete or detach part of the
        // family, which the next case needs whole.
        gcStateMachine* const b = Machine("Base");
        gcStateMachine* const m = Machine("Mid", b);
        gcStateMachine* const tp = Machine("Top", m);
        gcState* const bx = State(b, "X");
        gcState* const bw = State(b, "W");
        gcState* const my = State(m, "Y", bx);
        return tFamily {b, m, tp, bx, bw, State(tp, "Z", my), State(tp, "T")};
    };
    struct tCase {
        const char* what;
        // Called before the machine starts, so that the handlers are in place for the first send.
        std::function<void(tFamily&)> handlers;
        std::function<void(tFamily&)> change; // between the two sends
        bool startInW; // else in Z
        tLog first;
        tLog second;
    };
    // Where the second log is empty, the change cut the way to the handler. With Base deleted, for
    // example, Z stays current in Top, but the X that handled Attack is gone.
    const tCase cases[] = {
        {"an ancestor machine deleted", [this](tFamily& f) { On(f.x, m_attack, "X"); },
         [this](tFamily& f) { DestroyLive(f.base); }, false, {"X"}, {}},
        {"the machine of the current state deleted", [this](tFamily& f) { On(f.w, m_attack, "W"); },
         [this](tFamily& f) { DestroyLive(f.base); }, true, {"W"}, {}},
        {"a parent emptied", [this](tFamily& f) { On(f.x, m_attack, "X"); },
         [](tFamily& f) { f.mid->SetParent({}); }, false, {"X"}, {}},
        {"a parent emptied and given back", [this](tFamily& f) { On(f.x, m_attack, "X"); },
         [](tFamily& f) {
             // The parent is emptied and set again between the two sends, so the family ends as it
             // began and the second send reaches X once more.
             f.mid->SetParent({});
             f.mid->SetParent(f.base);
         },
         false, {"X"}, {"X"}},
        {"an overridden state deleted", [this](tFamily& f) { On(f.x, m_attack, "X"); },
         [](tFamily& f) { f.base->GetStates().Set(f.x->GetHandle().GetIndex(), nullptr); }, false, {"X"}, {}},
        {"a handler's message edited", [this](tFamily& f) { On(f.z, m_attack, "Z"); },
         [](tFamily& f) { f.z->GetHandlers().Get(0)->SetMessage({}); }, false, {"Z"}, {}},
        {"a change of state inside a handler",
         [this](tFamily& f) {
             // The first log is empty because this handler only asks for the change and writes
             // nothing. Since the change is carried out at the end of the first send, the second
             // one finds T.
             ChangeOn(f.z, m_attack, f.t);
             On(f.t, m_attack, "T");
         },
         [](tFamily&) {}, false, {}, {"T"}},
        {"a change of state into another machine's state inside a handler",
         [this](tFamily& f) {
             // Here the current state ends up in Base while Top keeps running, so the second send
             // has to look for handlers in another machine than the first.
             ChangeOn(f.z, m_attack, f.w);
             On(f.w, m_attack, "W");
         },
         [](tFamily&) {}, false, {}, {"W"}},
        // Last: the orders go with it.
        {"the message's enumeration deleted", [this](tFamily& f) { On(f.z, m_attack, "Z"); },
         [this](tFamily&) { DestroyLive(m_attack.Get()); }, false, {"Z"}, {}},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.what);
        tFamily family = build();
        c.handlers(family);
        gcStateInfo running;
        Start(running, family.top, c.startInW ? family.w : family.z);
        TakeLog();
        Send(running, m_attack);
        EXPECT_EQ(TakeLog(), c.first);
        // The same info is used before and after, with no Start or Reset in between. Anything it
        // still held from the first send would show in the second log.
        c.change(family);
        Send(running, m_attack);
        EXPECT_EQ(TakeLog(), c.second);
    }
}

TEST_F(gcStateInfoTest, DefaultHandlersAcceptTheStatesTheirListsAllow)
{
    const struct {
        // Both lists match through overriding: an entry X also covers a current Z, since Z
        // overrides Y and Y overrides X. W is unrelated to Z, so it neither admits nor excludes
        // it.
        std::vector<gcState*> exclusiveTo;
        std::vector<gcState*> exceptIn;
        gcState* current; // null: before the first change
        bool runs;
    } cases[] = {
        {{}, {}, z, true},
        {{x}, {}, z, true}, // z overrides x
        {{y}, {}, z, true},
        {{w}, {}, z, false},
        {{}, {x}, z, false},
        {{}, {w}, z, true},
        {{}, {w}, nullptr, true}, // nothing excluded before the first change
        {{x}, {}, nullptr, false}, // no current state to match
    };
    for (const auto& c : cases) {
        // Each case gets a machine of its own below Top, so the handlers and lists of earlier
        // cases are not on its way up.
        gcStateMachine* const alone = Machine("Alone", top);
        OnDefault(alone, Sys(M::kStateMachineEnter), "runs");
        for (gcState* s : c.exclusiveTo) {
            // SetSize fills the new place with the given value, so growing by one appends the
            // state to the list.
            m_lastDefault->GetExclusiveTo().SetSize(m_lastDefault->GetExclusiveTo().GetSize() + 1, Ref(s));
        }
        for (gcState* s : c.exceptIn) {
            m_lastDefault->GetExceptIn().SetSize(m_lastDefault->GetExceptIn().GetSize() + 1, Ref(s));
        }
        gcStateInfo run;
        // The cases without a current state stop here: Reset alone never enters a state.
        run.Reset(alone, c.current != nullptr ? Ref(c.current) : gcStateRef());
        if (c.current != nullptr) {
            Start(run, alone, c.current);
            // Start has already sent StateMachineEnter once, and that run must not count below.
            TakeLog();
        }
        // StateMachineEnter is the message used because it also goes through when there is no
        // current state, which two of the cases need.
        run.Send(M::kStateMachineEnter, m_params, m_data);
        EXPECT_EQ(TakeLog().size(), c.runs ? 1u : 0u) << (c.current != nullptr ? c.current->GetName() : "none");
    }
}

TEST_F(gcStateInfoTest, StateTimersFireOnceAndStatesWithoutAnUpdateHandlerStopBeingUpdated)
{
    On(z, Sys(M::kStateTimer), "timer");
    tStep* const trap = On(z, m_attack, "set");
    // Index 1 is the Attack handler, added after the timer's. It is fetched before the first send,
    // since sends move matching handlers forward.
    gcStateHandler* const timed = z->GetHandlers().Get(1);
    timed->SetNextTimer(tConstant::Make(&m_pool, 0.0f));
    On(t, Sys(M::kStateUpdate), "T update");
    ChangeOn(z, m_flee, t)->SetNextTimer(tConstant::Make(&m_pool, 0.0f));
    Start(info, top, z);
    ASSERT_EQ(trap->tag, std::string("set"));

    // No update handler anywhere: the first update finds none, later ones send nothing.
    EXPECT_EQ(info.Update(cTimeValue(5), m_params, m_data), 0.0f);
    // The flag remembers that no handler was found for StateUpdate. T has one, but neither Z nor
    // the states and machines above it do.
    EXPECT_EQ(info.GetFlags() & gcStateInfo::kFlag_NoUpdateHandler, gcStateInfo::kFlag_NoUpdateHandler);

    Send(info, m_attack); // 0 seconds: fires at the next update
    EXPECT_EQ(static_cast<int>(info.GetNextTimer()), 1);
    TakeLog();
    // The stored 1 runs out in the first of the three updates. The other two show that a timer
    // that has fired stays off.
    for (int frame = 0; frame < 3; ++frame) {
        info.Update(cTimeValue(5), m_params, m_data);
    }
    EXPECT_EQ(TakeLog(), tLog({"timer"}));

    // A change's 0-second timer starts none; the new state is updated again.
    Send(info, m_flee);
    EXPECT_EQ(info.GetCurState(), Ref(t));
    // The same 0-second expression gave 1 on a handler that stays in its state. On a handler that
    // changes state it gives 0, and no timer runs in T.
    EXPECT_EQ(static_cast<int>(info.GetNextTimer()), 0);
    // Both updates reach T's handler, so entering T has cleared the flag that was set while Z was
    // current.
    info.Update(cTimeValue(5), m_params, m_data);
    info.Update(cTimeValue(5), m_params, m_data);
    EXPECT_EQ(TakeLog(), tLog({"T update", "T update"}));
}

TEST_F(gcStateInfoTest, ATimerStillCountsDownWhileNoUpdateIsSent)
{
    On(z, Sys(M::kStateTimer), "timer");
    Start(info, top, z);
    // This first update finds no StateUpdate handler and sets the flag, so the updates in the loop
    // send no StateUpdate.
    info.Update(cTimeValue(1), m_params, m_data);
    info.SetNextTimer(cTimeValue(12));
    TakeLog();
    // The timer goes from 12 to 7 to 2 and runs out in the third update. The fourth shows that it
    // does not fire twice.
    for (int frame = 0; frame < 4; ++frame) {
        info.Update(cTimeValue(5), m_params, m_data);
    }
    EXPECT_EQ(TakeLog(), tLog({"timer"}));
}

TEST_F(gcStateInfoTest, TheNetworkFormCarriesTheStatesAndTimers)
{
    top->SetInitialStateRef(Ref(t));
    // Streams name live objects that were loaded: the machine goes through its file.
    ASSERT_TRUE(top->Save());
    ASSERT_TRUE(top->Load());
    const struct {
        gcState* current;
        gcState* pending;
        int timer;
    } cases[] = {
        {t, nullptr, gcStateInfo::kNoTimer},
        {z, t, 1},
        {z, nullptr, 123456},
    };
    int bits[3] = {};
    for (int i = 0; i < 3; ++i) {
        const auto& c = cases[i];
        gcStateInfo sent;
        Start(sent, top, c.current);
        if (c.pending != nullptr) {
            // The change is noted outside a send, so it stays pending and is part of what gets
            // written.
            sent.ChangeState(Ref(c.pending), m_params, m_data, cTimeValue(7), false);
        }
        // Set after the change, so that the value written is the one from the table.
        sent.SetNextTimer(cTimeValue(c.timer));
        uint8_t buffer[64] = {};
        cOutStream out(buffer, sizeof(buffer), false);
        sent.Write(out);
        bits[i] = out.GetCurrentOffset();

        gcStateInfo received;
        received.Reset(top);
        // The receiver gets the no-update flag on purpose. Read must clear it, since the state
        // that arrives may have a handler for StateUpdate, and with the flag left on it would not
        // be updated.
        received.Update(cTimeValue(1), m_params, m_data); // no update handler: flagged
        // The reader is given the whole buffer, not the written length, so equal offsets below
        // mean that it stopped by itself where the writer did.
        cInStream in(buffer, sizeof(buffer));
        received.Read(in);
        EXPECT_EQ(in.GetCurrentOffset(), bits[i]) << "the reader takes what the writer wrote";
        EXPECT_EQ(received.GetCurState(), sent.GetCurState());
        EXPECT_EQ(received.GetPendingState(), sent.GetPendingState());
        EXPECT_EQ(static_cast<int>(received.GetNextTimer()), static_cast<int>(sent.GetNextTimer()));
        EXPECT_EQ(received.GetFlags(), 0) << "the next update sends StateUpdate again";
    }
    // Case 0 is in Top's initial state with no timer, while case 2 is in another state and carries
    // a timer, so it must need more room.
    EXPECT_LT(bits[0], bits[2]) << "the initial state is one bit";

    gcStateInfo none;
    uint8_t buffer[8] = {};
    cOutStream nothing(buffer, sizeof(buffer), false);
    // An info without a machine writes nothing at all, not even a mark that it is empty.
    none.Write(nothing);
    EXPECT_EQ(nothing.GetCurrentOffset(), 0);
}

TEST_F(gcStateInfoTest, AChangeCarriesItsArgumentsWithItsOwnCopyOfTheLocationToStateExitAndStateEnter)
{
    On(z, Sys(M::kStateExit), "Z exit", tStep::kPass);
    On(t, Sys(M::kStateEnter), "T enter");
    ChangeOn(z, m_attack, t);
    Start(info, top, z);
    TakeLog();

    mOCS where;
    where.origin = mVec3(4.0f, 0.0f, 0.0f);
    gcEventParams params;
    // Any live object will do here; it only has to be recognized again in StateEnter.
    params.participants[0] = m_systemMessages;
    params.location = &where;
    const gcEventStackData data(2.0f);
    info.Send(m_attack, params, data);
    EXPECT_EQ(TakeLog(), tLog({"Z exit", "T enter"}));
    EXPECT_EQ(tStep::s_last.participant, m_systemMessages);
    EXPECT_EQ(tStep::s_last.param, 2.0f);
    EXPECT_EQ(tStep::s_last.locationX, 4.0f);
    // The handler saw the same x of 4 at another address. A change therefore does not depend on
    // the caller's location still existing when the states are left and entered.
    EXPECT_NE(tStep::s_last.location, &where);

    // A change from outside any send: default parameters with the next send's initiator.
    info.ChangeState(Ref(z), params, data, cTimeValue(gcStateInfo::kNoTimer), false);
    // The handler may be added after the change was asked for, because Z is only entered during
    // the next send.
    On(z, Sys(M::kStateEnter), "Z enter");
    gcEventParams next;
    next.initiator = m_systemMessages;
    // Nothing handles Flee. The send still carries out the waiting change at its end, so a send
    // that finds no handler can enter a state.
    info.Send(m_flee, next, gcEventStackData());
    EXPECT_EQ(TakeLog(), tLog({"Z enter"}));
    // The participant, the 2.0 and the location given to ChangeState are all gone: outside a send
    // only the target is kept from what the caller passed for the handlers.
    EXPECT_EQ(tStep::s_last.participant, nullptr);
    EXPECT_EQ(tStep::s_last.param, 0.0f);
    EXPECT_EQ(tStep::s_last.location, nullptr);
}

} // namespace
