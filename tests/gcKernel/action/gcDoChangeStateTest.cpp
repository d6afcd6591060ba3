// Change State: the change it asks for happens when the send returns, into another state or,
// forced, into the current one, with the new state's timer and the State Enter handler's
// parameters and overridden participants; outside a dispatch it does nothing; its listing;
// a copy names the same state of the machine that holds the copy.

#include "script/StateMachineTestSupport.h"

#include "gcKernel/action/gcDoChangeState.h"
#include "gcKernel/script/ref/gcDesiredEventParams.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The constructor gives Idle and Alert handlers that log their enter and exit, then gives Idle
// alone a handler for m_attack. That handler's event holds the action under test first and a
// logging step second. A test sets up m_action, sends m_attack and reads the log, so it has to be
// in Idle when it sends.
class gcDoChangeStateTest : public StateMachineTest {
protected:
    gcDoChangeStateTest()
    {
        m_machine = Machine("Guard");
        m_idle = State(m_machine, "Idle");
        m_alert = State(m_machine, "Alert");
        // Two tags for each of two states. The handlers are given c_str() pointers, and a short
        // string may keep its characters inside the string object, so a vector that grew and moved
        // its strings would leave those pointers dangling. A third state needs a larger number
        // here.
        m_tags.reserve(4);
        for (gcState* state : {m_idle, m_alert}) {
            const std::string name = state->GetName();
            m_tags.push_back(name + " enter");
            m_tags.push_back(name + " exit");
            On(state, Sys(gcStateMessages::kStateEnter), m_tags[m_tags.size() - 2].c_str());
            On(state, Sys(gcStateMessages::kStateExit), m_tags.back().c_str());
        }
        gcStateHandler* const handler = gcStateHandler::New(&m_pool, m_idle);
        handler->SetMessage(m_attack);
        handler->SetAction(gcStateHandlerBase::kEvent);
        gcEvent* const event = handler->GetEvent();
        m_action = gcDoChangeState::New(&m_pool, event);
        event->GetExpressions().AddExpression(m_action);
        // This step has no tag and shows up in the log as an empty string. It stands after the
        // change action in the same event, so its place in the log tells whether the change waited
        // for the event to finish.
        event->GetExpressions().AddExpression(tStep::New(&m_pool, nullptr));
        m_idle->GetHandlers().Add(handler);
        Start(m_info, m_machine, m_idle);
        // Drops what starting the machine logged, so that a test's log begins with its own send.
        TakeLog();
    }

    gcStateMachine* m_machine = nullptr;
    gcState* m_idle = nullptr;
    gcState* m_alert = nullptr;
    gcDoChangeState* m_action = nullptr;
    gcStateInfo m_info;
    std::vector<std::string> m_tags; // the handlers' tags, alive as long as they are
};

TEST_F(gcDoChangeStateTest, TheChangeHappensWhenTheSendReturns)
{
    const struct {
        const char* name;
        bool toAlert;
        bool force;
        std::vector<std::string> log;
        const gcState* after;
    } cases[] = {
        {"to another state", true, false, {"", "Idle exit", "Alert enter"}, nullptr},
        {"into the current state", false, false, {""}, nullptr},
        {"forced into the current state", false, true, {"", "Idle exit", "Idle enter"}, nullptr},
    };
    for (const auto& c : cases) {
        // The first case ends in Alert, which has no handler for m_attack, so each case goes back
        // to Idle first.
        Start(m_info, m_machine, m_idle);
        TakeLog();
        m_action->SetState(Ref(c.toAlert ? m_alert : m_idle));
        m_action->SetForce(c.force);
        Send(m_info, m_attack);
        EXPECT_EQ(TakeLog(), c.log) << c.name << ": the handler's own step runs before the change";
        EXPECT_EQ(m_info.GetCurState(), Ref(c.toAlert ? m_alert : m_idle)) << c.name;
    }
}

TEST_F(gcDoChangeStateTest, TheNewStateGetsItsTimerAndItsEnterParameters)
{
    m_action->SetState(Ref(m_alert));
    Send(m_info, m_attack);
    EXPECT_EQ(static_cast<int>(m_info.GetNextTimer()), gcStateInfo::kNoTimer) << "no Next Timer: no timer";

    // The send above moved the machine to Alert. Only Idle answers m_attack, so the second half
    // needs a fresh start.
    Start(m_info, m_machine, m_idle);
    // A Next Timer of 2.0 is expected back as 1200, that is 600 timer units for each 1.0.
    m_action->GetNextTimer() = tConstant::Make(&m_pool, 2.0f);
    m_action->SetChild(0, tConstant::Make(&m_pool, 7.0f));
    gcDesiredEventParams* const override = gcDesiredEventParams::New(&m_pool, nullptr);
    // Slot 0 of the override refers to participant 1 of the running send. The Alert enter handler
    // therefore finds `second` where it would otherwise find `initiator`.
    override->SetParticipant(0, tParticipantRef::Make(&m_pool, 1));
    m_action->SetOverrideParams(override);
    const std::unique_ptr<tConstant> initiator(tConstant::Make(&m_pool, 0.0f));
    const std::unique_ptr<tConstant> second(tConstant::Make(&m_pool, 0.0f));
    m_params.SetParticipant(0, initiator.get());
    m_params.SetParticipant(1, second.get());
    // Differs from the 7.0 given to the new state, so the checks can tell the enter handler's
    // parameter from the caller's.
    m_data.params[0] = 3.0f;
    Send(m_info, m_attack);
    EXPECT_EQ(static_cast<int>(m_info.GetNextTimer()), 1200);
    EXPECT_EQ(tStep::s_last.participant, second.get()) << "State Enter sees the override";
    EXPECT_EQ(tStep::s_last.param, 7.0f);
    EXPECT_EQ(m_params.GetParticipant(0), initiator.get()) << "the caller's own records stay";
    EXPECT_EQ(m_data.params[0], 3.0f);
}

TEST_F(gcDoChangeStateTest, OutsideADispatchItDoesNothing)
{
    m_action->SetState(Ref(m_alert));
    // A logging step serves as the parameter: if the action evaluated it, the log would not be
    // empty.
    m_action->SetChild(0, tStep::New(&m_pool, nullptr));
    // Parameters and data are at hand in this frame, but its first argument is null, and the
    // action has to return 0 without touching m_info.
    const gcEvent::gcStack frame(nullptr, m_params, m_data);
    EXPECT_EQ(m_action->Evaluate(), 0.0f);
    EXPECT_TRUE(TakeLog().empty()) << "not even a parameter is evaluated";
    EXPECT_EQ(m_info.GetCurState(), Ref(m_idle));
}

TEST_F(gcDoChangeStateTest, ListsTheStateTimerAndParameters)
{
    m_action->SetState(Ref(m_alert));
    m_action->SetForce(true);
    EXPECT_EQ(TextOf(*m_action), "ForceChangeState( Guard.Alert )");
    m_action->SetForce(false);
    m_action->SetChild(0, tConstant::Make(&m_pool, 7.0f));
    const std::string withParameter = TextOf(*m_action);
    // rfind with position 0 matches only at the start, so this checks the prefix and leaves the
    // format of the number open.
    EXPECT_EQ(withParameter.rfind("ChangeState( Guard.Alert, ", 0), 0u) << withParameter;
    m_action->SetState({});
    EXPECT_EQ(TextOf(*m_action).rfind("ChangeState( <none>, ", 0), 0u) << TextOf(*m_action);
}

TEST_F(gcDoChangeStateTest, ACopyNamesTheStateOfTheMachineThatHoldsIt)
{
    m_action->SetState(Ref(m_alert));
    gcStateMachine* const other = Machine("Other");
    gcEvent* const event = gcEvent::New(&m_pool, other);
    gcDoChangeState* const copy = gcDoChangeState::New(&m_pool, event);
    *copy = *m_action;
    // The reference has two parts. Assignment keeps the state's handle in `sub` but takes the
    // machine from the copy's own owner, here Other through `event`.
    EXPECT_EQ(copy->GetState().Get(), other);
    EXPECT_EQ(copy->GetState().sub, m_alert->GetHandle());
    gcDoChangeState* const loose = gcDoChangeState::New(&m_pool, nullptr);
    *loose = *m_action;
    // Without an owner there is no machine to refer to, so the reference resolves to null.
    EXPECT_EQ(loose->GetState().Get(), nullptr);
    delete loose;
    // The copy was never added to the event's expressions, so it is deleted on its own, and before
    // the event it was created with.
    delete copy;
    delete event;
}

} // namespace
