/*
 * Builds small state machines for tests and records what runs in them. The fixture's constructor
 * sets up the message enumerations, its helpers assemble machines, states and handlers, and Start
 * enters a machine. On and OnDefault put a tStep into the handler's event; when it runs, it adds
 * its tag to a log shared by all steps and copies the frame into s_last. A test then reads the
 * order of the dispatch with TakeLog.
 */
#include "StateMachineTestSupport.h"

template class cReflected<tStep, gcAction>;

float tStep::Evaluate() const
{
    // Logged before the step acts, so the tags of a nested send come after this one.
    s_log.emplace_back(tag);
    gcEventParams& params = *gcEvent::GetCurParams();
    gcEventStackData& data = *gcEvent::GetCurStackData();
    gcStateInfo* const info = gcStateInfo::GetCurStateInfo();
    // Taken before the switch because a nested run overwrites s_last with its own frame. The
    // location's x is copied as a number, so it stays readable once the location itself is gone.
    s_last = {params.participants[0], data.params[0], params.location,
              params.location != nullptr ? params.location->origin.x : 0.0f};
    switch (does) {
    case kHandle:
        break;
    case kPass:
        params.eventHandled = 0;
        break;
    case kChange:
        // Here and in kSendAgain info is used without a null check, so such a step has to run
        // inside a state info's dispatch.
        info->ChangeState(target, params, data, timer, force);
        break;
    case kSendAgain:
        info->Send(gcStateInfo::GetCurMessage(), params, data);
        break;
    }
    // Written last, so it replaces whatever a nested send left in the same data.
    data.result = result;
    return 1.0f;
}

StateMachineTest::StateMachineTest()
{
    // The log is static and outlives a fixture; without this a test would start with the tags of
    // the one before.
    tStep::s_log.clear();
    m_systemMessages = MakeLive<gcEnumeration>("System Messages");
    const cEnum* const names = cGetEnum(gcStateMessages::gcSystemMessage {});
    // The order matters: entry n has to stand for message n, so the name is fetched with the same
    // index.
    for (int n = 0; n < gcStateMessages::kNumSystemMessages; ++n) {
        gcEnumerationEntry* const entry = gcEnumerationEntry::New(&m_pool, m_systemMessages);
        entry->SetName(names->GetEntryName(n));
        gcEnumEntryRef ref;
        m_systemMessages->AddNew(entry, &ref);
    }
    gcStateMessages::SetEnumeration(m_systemMessages);

    gcEnumeration* const orders = MakeLive<gcEnumeration>("Orders");
    for (gcEnumEntryRef* order : {&m_attack, &m_flee}) {
        gcEnumerationEntry* const entry = gcEnumerationEntry::New(&m_pool, orders);
        entry->SetName(order == &m_attack ? "Attack" : "Flee");
        // AddNew fills m_attack or m_flee through the pointer, which also chose the name above.
        orders->AddNew(entry, order);
    }
}

StateMachineTest::~StateMachineTest()
{
    // The setting is static, so it is emptied here, before the base fixture that made the
    // enumeration is torn down.
    gcStateMessages::SetEnumeration({});
}

gcStateMachine* StateMachineTest::Machine(const char* name, gcStateMachine* parent)
{
    gcStateMachine* const machine = MakeLive<gcStateMachine>(name);
    machine->SetParent(parent);
    return machine;
}

gcState* StateMachineTest::State(gcStateMachine* machine, const char* name, const gcState* overrides)
{
    gcState* const state = gcState::New(&m_pool, machine);
    state->SetName(name);
    if (overrides != nullptr) {
        // Ref reads the overridden state's machine and handle, so that state has to be made first.
        state->SetParent(Ref(overrides));
    }
    machine->AddState(state);
    return state;
}

gcStateRef StateMachineTest::Ref(const gcState* state)
{
    return gcStateRef(state->GetStateMachine(), state->GetHandle());
}

namespace {

tStep* AddStep(gcStateHandlerBase* handler, const gcEnumEntryRef& message, const char* tag, tStep::tDoes does)
{
    handler->SetMessage(message);
    handler->SetAction(gcStateHandlerBase::kEvent);
    tStep* const step = tStep::New(cMemPool::GetPoolFromPtr(handler), nullptr);
    step->tag = tag;
    step->does = does;
    handler->GetEvent()->GetExpressions().AddExpression(step);
    return step;
}

} // namespace

tStep* StateMachineTest::On(gcState* state, const gcEnumEntryRef& message, const char* tag, tStep::tDoes does)
{
    gcStateHandler* const handler = gcStateHandler::New(&m_pool, state);
    state->GetHandlers().Add(handler);
    return AddStep(handler, message, tag, does);
}

tStep* StateMachineTest::OnDefault(gcStateMachine* machine, const gcEnumEntryRef& message, const char* tag,
                                   tStep::tDoes does)
{
    // Kept in a member because the return value is the step, not the handler.
    m_lastDefault = gcStateDefaultHandler::New(&m_pool, machine);
    machine->AddDefaultHandler(m_lastDefault);
    return AddStep(m_lastDefault, message, tag, does);
}

gcStateHandler* StateMachineTest::ChangeOn(gcState* state, const gcEnumEntryRef& message, const gcState* target,
                                           bool force)
{
    gcStateHandler* const handler = gcStateHandler::New(&m_pool, state);
    handler->SetMessage(message);
    handler->SetAction(force ? gcStateHandlerBase::kForceChangeState : gcStateHandlerBase::kChangeState);
    handler->SetState(Ref(target));
    state->GetHandlers().Add(handler);
    return handler;
}

void StateMachineTest::Start(gcStateInfo& info, gcStateMachine* machine, const gcState* initial)
{
    info.Reset(machine, initial != nullptr ? Ref(initial) : gcStateRef());
    info.Send(gcStateMessages::kStateMachineEnter, m_params, m_data);
}

std::vector<std::string> StateMachineTest::TakeLog()
{
    std::vector<std::string> log;
    // The swap leaves the shared log empty, so the next call returns only the tags logged after
    // this one.
    log.swap(tStep::s_log);
    return log;
}
