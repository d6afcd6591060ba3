// State machines so far: ids that resolve only in their slot, and the dispatch of a message
// through the states' handlers up the machine family.

#include "ScriptTestSupport.h"

#include "gcKernel/script/gcStateHandler.h"
#include "gcKernel/script/gcStateInfo.h"

namespace {

// Records what the dispatch looked like while it ran.
class tDispatchProbe : public cReflected<tDispatchProbe, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tDispatchProbe", .friendlyName = "Dispatch Probe", .id = 701};
    static constexpr unsigned int kVersion = 1;
    explicit tDispatchProbe(cBase* owner) : cReflected(owner) {}

    // The fields record the dispatch from inside the handler's event, because the statics read
    // here are empty again once Send returns. Evaluate is const, so the three seen fields are
    // mutable.
    float Evaluate() const override
    {
        seenInfo = gcStateInfo::GetCurStateInfo();
        seenState = gcStateInfo::GetProcessingState();
        seenMessage = gcStateInfo::GetCurMessage();
        // This flag decides how far the message goes: 0 lets the dispatch try the parent machine's
        // state next, 1 ends it here.
        gcEvent::GetCurParams()->eventHandled = passOn ? 0 : 1;
        gcEvent::GetCurStackData()->result = result;
        // With the return flag set, Send answers the result written above and not the 1.0f
        // returned below: a probe made with 9.0f makes Send answer 9.0f.
        gcEvent::GetCurStackData()->flags |= gcEventStackData::kFlag_Return;
        return 1.0f;
    }

    float result = 0.0f;
    bool passOn = false;
    mutable gcStateInfo* seenInfo = nullptr;
    mutable gcState* seenState = nullptr;
    mutable gcEnumEntryRef seenMessage;
};

// Both messages carry an empty enumeration handle, so no enumeration has to exist for these tests.
// A handler is found by comparing the whole pair, and the two differ in their entry ids.
const gcEnumEntryRef kHit({}, cSubHandleT<gcEnumerationEntry>(0x00030001u));
const gcEnumEntryRef kMiss({}, cSubHandleT<gcEnumerationEntry>(0x00050002u));

class gcStateDispatchTest : public ScriptTest {
protected:
    // The body runs before the destructor of ScriptTest, so the group goes while the fixture's
    // pool still exists.
    ~gcStateDispatchTest() override { delete m_machines; }

    gcStateMachine* AddMachine(const char* name, gcStateMachine* parent)
    {
        gcStateMachine* const machine = gcStateMachine::New(&m_pool, nullptr);
        machine->SetName(name);
        machine->SetParent(parent);
        // The counter goes up before it is used, so the machines of one test get the GUID parts 1,
        // 2, 3 and never share one.
        m_machines->AddObject(machine, cGUID(++m_guids, 0xD15), false, false);
        return machine;
    }
    gcState* AddState(gcStateMachine* machine, const gcState* parent = nullptr)
    {
        gcState* const state = gcState::New(&m_pool, machine);
        if (parent != nullptr) {
            // A parent is named by its machine and its id together, since it usually stands in
            // another machine than the state that overrides it.
            state->SetParent(gcStateRef(parent->GetStateMachine(), parent->GetHandle()));
        }
        // Once added, the state's id names its slot: the first state of a machine has index 0, the
        // second index 1. Tests read GetHandle only after this call.
        machine->AddState(state);
        return state;
    }
    // A handler of state for message whose event runs a probe answering result.
    tDispatchProbe* Handle(gcState* state, const gcEnumEntryRef& message, float result, bool passOn = false)
    {
        gcStateHandler* const handler = gcStateHandler::New(&m_pool, state);
        handler->SetMessage(message);
        handler->SetAction(gcStateHandlerBase::kEvent);
        tDispatchProbe* const probe = tDispatchProbe::New(&m_pool, nullptr);
        probe->result = result;
        probe->passOn = passOn;
        handler->GetEvent()->GetExpressions().AddExpression(probe);
        state->GetHandlers().Add(handler);
        // The caller gets the probe itself, so a test can look at what it saw after the send.
        return probe;
    }

    gcStateMachineGroup* m_machines = gcStateMachineGroup::New(&m_pool, nullptr);
    int m_guids = 0;
};

TEST_F(gcStateDispatchTest, AnIdResolvesOnlyWhileItsObjectStandsInItsSlot)
{
    gcStateMachine* const machine = AddMachine("Guard", nullptr);
    gcState* const first = AddState(machine);
    gcState* const second = AddState(machine);
    ASSERT_FALSE(first->GetHandle().IsEmpty());
    EXPECT_EQ(first->GetHandle().GetIndex(), 0);
    EXPECT_EQ(second->GetHandle().GetIndex(), 1);
    EXPECT_EQ(gcStateMachine::Resolve(gcStateRef(machine, second->GetHandle())), second);
    // The second argument steps on from the slot the id names: from slot 0, an offset of 1 gives
    // the state in slot 1.
    EXPECT_EQ(machine->GetSubObject(first->GetHandle(), 1), second);

    // Swapped slots: neither old id names anything now.
    machine->GetStates().Take(0);
    machine->GetStates().Set(0, machine->GetStates().Take(1));
    machine->GetStates().Set(1, first);
    // The id of first names slot 0, where second now stands with an id of its own. The slot is
    // occupied, but the ids differ, so the answer is null.
    EXPECT_EQ(machine->GetSubObject(first->GetHandle(), 0), nullptr);
    EXPECT_EQ(machine->GetSubObject(second->GetHandle(), 0), nullptr);
    EXPECT_EQ(machine->GetSubObject(cSubHandleT<gcState>(), 0), nullptr);
    // The low half of the value is the slot index, here 9, beyond the machine's two slots.
    EXPECT_EQ(machine->GetSubObject(cSubHandleT<gcState>(0x00070009u), 0), nullptr);
    // The id alone is not enough: a pair without a machine resolves to nothing.
    EXPECT_EQ(gcStateMachine::Resolve(gcStateRef({}, first->GetHandle())), nullptr);
}

TEST_F(gcStateDispatchTest, AStateFunctionListsAsItsMachineAndName)
{
    gcStateMachine* const machine = AddMachine("Guard", nullptr);
    gcStateFunction* const alert = gcStateFunction::New(&m_pool, machine);
    alert->SetName("Alert");
    machine->AddFunction(alert);
    // A second, unnamed function fills slot 1, so that the id built next names an occupied slot.
    machine->AddFunction(gcStateFunction::New(&m_pool, machine));
    // Alert stands in slot 0. Adding 1 moves the index to slot 1 but keeps the rest of the id,
    // which does not belong to the function there, so the text falls back to the slot number:
    // "Guard.<1>". Index 5 in the table below lies past the last slot and gives question marks
    // instead.
    const cSubHandleT<gcStateFunction> moved(alert->GetHandle().GetValue() + 1);
    const struct {
        gcStateFunctionRef pair;
        const char* text;
    } cases[] = {
        {gcStateFunctionRef(machine, alert->GetHandle()), "Guard.Alert"},
        {gcStateFunctionRef(machine, {}), "Guard.<none>"},
        {gcStateFunctionRef(machine, moved), "Guard.<1>"},
        {gcStateFunctionRef(machine, cSubHandleT<gcStateFunction>(0x00010005u)), "Guard.?\?\?"},
        {gcStateFunctionRef({}, alert->GetHandle()), "<none>"},
    };
    for (const auto& c : cases) {
        // Each case starts with an empty line, so no text of the case before is left in the
        // comparison.
        char line[gcText::kLineSize] = "";
        gcText text(line);
        gcStateMachine::AppendText(c.pair, text);
        EXPECT_STREQ(line, c.text);
    }
}

TEST_F(gcStateDispatchTest, AMessageGoesUpTheFamilyUntilAHandlerHandlesItAndTheDispatchIsRestored)
{
    gcStateMachine* const base = AddMachine("Base", nullptr);
    gcStateMachine* const derived = AddMachine("Derived", base);
    gcState* const overridden = AddState(base);
    gcState* const state = AddState(derived, overridden);
    // This probe answers 1 and passes the message on. The expected 9 below therefore shows that
    // the answer comes from the handler that ended the dispatch, not from the first one that ran.
    tDispatchProbe* const passes = Handle(state, kHit, 1.0f, true);
    tDispatchProbe* const handles = Handle(overridden, kHit, 9.0f);
    Handle(overridden, kMiss, 4.0f);

    gcStateInfo info;
    // Reset gives the info its machine but enters no state. That is enough here, since the state
    // is handed to Send directly.
    info.Reset(cHandleT<gcStateMachine>(derived));
    // The handling probe writes 1 into the current parameters during the send. Starting from 0
    // makes it visible below whether the caller's value came back.
    m_params.eventHandled = 0;
    EXPECT_EQ(info.Send(state, kHit, m_params, m_data), 9.0f);
    EXPECT_EQ(passes->seenState, state);
    EXPECT_EQ(handles->seenState, overridden);
    EXPECT_EQ(handles->seenInfo, &info);
    EXPECT_EQ(handles->seenMessage, kHit);
    EXPECT_EQ(m_params.eventHandled, 0); // restored
    EXPECT_EQ(gcStateInfo::GetCurStateInfo(), nullptr);
    EXPECT_EQ(gcStateInfo::GetProcessingState(), nullptr);
    EXPECT_EQ(gcStateInfo::GetCurMessage(), gcEnumEntryRef());
    EXPECT_FALSE(info.IsSending());

    // A message nobody handles answers 0; a machine that runs nothing answers 0.
    EXPECT_EQ(info.Send(state, gcEnumEntryRef(), m_params, m_data), 0.0f);
    // Never reset, so it has no machine, and the send ends before it looks at the handlers of
    // state.
    gcStateInfo idle;
    EXPECT_EQ(idle.Send(state, kHit, m_params, m_data), 0.0f);
}

TEST_F(gcStateDispatchTest, AMatchingHandlerMovesOnePlaceToTheFront)
{
    gcStateMachine* const machine = AddMachine("Guard", nullptr);
    gcState* const state = AddState(machine);
    Handle(state, kMiss, 1.0f);
    Handle(state, kMiss, 2.0f);
    Handle(state, kHit, 3.0f);
    gcStateInfo info;
    info.Reset(cHandleT<gcStateMachine>(machine));
    // The list is searched anew on each call, because a send may reorder the handlers. A result of
    // -1 would match none of the expected positions.
    const auto position = [&] {
        for (int i = 0; i < state->GetHandlers().GetSize(); ++i) {
            if (state->GetHandlers().Get(i)->GetMessage() == kHit) {
                return i;
            }
        }
        return -1;
    };
    // The handler starts at index 2, behind two others. The first send swaps it to 1, the second
    // to 0, and the third leaves it there, as nothing stands before it.
    for (const int expected : {1, 0, 0}) {
        EXPECT_EQ(info.Send(state, kHit, m_params, m_data), 3.0f);
        EXPECT_EQ(position(), expected);
    }
    // Of two handlers of one message only the first runs.
    EXPECT_EQ(info.Send(state, kMiss, m_params, m_data), 1.0f);
}

TEST_F(gcStateDispatchTest, TrapAndFunctionHandlersAndTheNextTimer)
{
    gcStateMachine* const machine = AddMachine("Guard", nullptr);
    gcState* const state = AddState(machine);
    gcStateFunction* const alert = gcStateFunction::New(&m_pool, machine);
    alert->GetOnCalled().GetExpressions().AddExpression(tProbe::Make(&m_pool, 6, tProbe::kReturn));
    machine->AddFunction(alert);

    gcStateHandler* const call = gcStateHandler::New(&m_pool, state);
    call->SetMessage(kHit);
    call->SetAction(gcStateHandlerBase::kFunction);
    call->SetFunction(gcStateFunctionRef(machine, alert->GetHandle()));
    state->GetHandlers().Add(call);
    // No action is set on this one: a new handler is a trap, which handles its message without
    // running anything.
    gcStateHandler* const trap = gcStateHandler::New(&m_pool, state);
    trap->SetMessage(kMiss);
    trap->SetNextTimer(tConstant::Make(&m_pool, 0.0f));
    state->GetHandlers().Add(trap);

    gcStateInfo info;
    info.Reset(cHandleT<gcStateMachine>(machine));
    EXPECT_EQ(info.Send(state, kHit, m_params, m_data), 6.0f);
    EXPECT_EQ(tProbe::s_runs, std::vector<int>({6}));
    // A handler without a timer expression leaves the timer unset.
    EXPECT_EQ(static_cast<int>(info.GetNextTimer()), gcStateInfo::kNoTimer);

    // The trap answers 0 because it has no event, yet it counts as handling: its timer expression
    // is evaluated.
    EXPECT_EQ(info.Send(state, kMiss, m_params, m_data), 0.0f);
    EXPECT_EQ(static_cast<int>(info.GetNextTimer()), 1); // 0 seconds fire at once

    // A function that no longer resolves does not handle the message.
    call->SetFunction(gcStateFunctionRef(machine, {}));
    // s_runs is static and still holds the 6 of the first send, which would hide whether the
    // function ran again.
    tProbe::s_runs.clear();
    EXPECT_EQ(info.Send(state, kHit, m_params, m_data), 0.0f);
    EXPECT_TRUE(tProbe::s_runs.empty());
}

TEST_F(gcStateDispatchTest, AHandlerWithAnEmptyEventIsStoredWithoutOne)
{
    const TemporaryDataFolder folder;
    gcStateHandler* const handler = gcStateHandler::New(&m_pool, nullptr);
    handler->SetAction(gcStateHandlerBase::kEvent);
    // GetEvent gives an event for this action even before anything is added to it. It is that
    // empty event which is not stored.
    ASSERT_NE(handler->GetEvent(), nullptr);
    gcStateHandler* const read = gcStateHandler::New(&m_pool, nullptr);
    // The target holds a probe before it is read into. If reading left the old event in place, the
    // probe would run in Process below and show in s_runs.
    read->GetEvent()->GetExpressions().AddExpression(tProbe::Make(&m_pool, 1));
    ASSERT_TRUE(StoreAndRead(folder.Path("handler.dat"), *handler, *read));
    float result = 0.0f;
    gcStateInfo info;
    EXPECT_TRUE(read->Process(info, m_params, m_data, &result)); // no event left to run
    EXPECT_TRUE(tProbe::s_runs.empty());
    // Both handlers were made without an owner and stand in no state's list, so the test deletes
    // them.
    delete read;
    delete handler;
}

} // namespace

// An explicit instantiation has to stand in a namespace that encloses the template, so it comes
// after the unnamed namespace is closed.
template class cReflected<tDispatchProbe, gcAction>;
