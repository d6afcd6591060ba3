// The call actions: a function, a state machine's function and the parent state's handler,
// run with the parameters and participants the call gives them.

#include "ScriptTestSupport.h"

#include "gcKernel/action/gcDoFunction.h"
#include "gcKernel/action/gcDoStateFunction.h"
#include "gcKernel/action/gcDoStateParentHandler.h"
#include "gcKernel/script/gcStateHandler.h"
#include "gcKernel/script/gcStateInfo.h"

#include <array>
#include <memory>

namespace {

// Records the frame it ran in, sets the handled flag as told and returns its tag.
class tCallee : public cReflected<tCallee, gcAction> {
public:
    // Set by hand with its own name and id, since cReflected takes its type information from these
    // statics.
    static constexpr cTypeInfo kTypeInfo {.name = "tCallee", .friendlyName = "Callee", .id = 702};
    static constexpr unsigned int kVersion = 1;
    explicit tCallee(cBase* owner) : cReflected(owner) {}

    float Evaluate() const override
    {
        ++runs;
        const gcEventStackData& data = *gcEvent::GetCurStackData();
        // Copied by value, because the frame's stack data need not outlive the call while the
        // tests look at the parameters afterwards.
        std::copy(std::begin(data.params), std::end(data.params), params.begin());
        temp = data.temps[0];
        initiator = gcEvent::GetCurParams()->initiator;
        // The flag goes into the params current at this moment: the caller's own for a plain call,
        // others when the call overrides participants. The override test relies on that
        // difference.
        if (handled >= 0) {
            gcEvent::GetCurParams()->eventHandled = static_cast<uint8_t>(handled);
        }
        // The answer a call gives is this result, not the 1.0 returned below: with tag 7.0 the
        // tests expect 7.0 from the call.
        gcEvent::GetCurStackData()->result = tag;
        gcEvent::GetCurStackData()->flags |= gcEventStackData::kFlag_Return;
        return 1.0f;
    }

    float tag = 0.0f;
    int handled = -1; // -1 leaves the flag alone
    // The records are mutable because Evaluate is const.
    mutable int runs = 0;
    mutable std::array<float, 4> params {};
    mutable float temp = 0.0f;
    mutable cBase* initiator = nullptr;
};

// Holds one function, "Heal", whose only expression is a tCallee with tag 7.0. The function sits
// in a group under a GUID, so that the handle written by the stored call test can find it again on
// reading.
class gcCallActionTest : public ScriptTest {
protected:
    gcCallActionTest()
    {
        m_function = gcFunction::New(&m_pool, nullptr);
        m_function->SetName("Heal");
        m_functions->AddObject(m_function, cGUID(1, 0xCA11), false, false);
        m_callee = Callee(m_function->GetOnCalled(), 7.0f);
    }
    ~gcCallActionTest() override
    {
        // Only the groups are deleted here; the function and the machines added to them are not
        // deleted separately.
        delete m_functions;
        delete m_machines;
    }

    // Appends the callee to the event's expressions and hands back a pointer for inspection only.
    // The pointer is good for as long as the event keeps its expressions.
    tCallee* Callee(gcEvent& event, float tag)
    {
        tCallee* const callee = tCallee::New(&m_pool, &event);
        callee->tag = tag;
        event.GetExpressions().AddExpression(callee);
        return callee;
    }
    // Sets only the slots named and leaves the others as they were, so {{3, -4}} leaves slots 0 to
    // 2 empty. Being a template, it serves each call class that has SetChild.
    template <class Call>
    void Give(Call& call, std::initializer_list<std::pair<int, float>> params)
    {
        for (const auto& [slot, value] : params) {
            call.SetChild(slot, tConstant::Make(&m_pool, value));
        }
    }
    // Runs call in a frame whose params and temporaries are all set.
    float Run(const gcExpression& call)
    {
        // All values differ from zero, so anything that leaks from the caller into a callee
        // expected to see zeros shows up at once.
        m_data = gcEventStackData(11.0f, 12.0f, 13.0f, 14.0f);
        m_data.temps[0] = 5.0f;
        // The frame makes m_params and m_data current for as long as this local lives, which
        // covers the evaluation.
        const gcEvent::gcStack frame(nullptr, m_params, m_data);
        return call.Evaluate();
    }

    gcFunctionGroup* m_functions = gcFunctionGroup::New(&m_pool, nullptr);
    gcStateMachineGroup* m_machines = gcStateMachineGroup::New(&m_pool, nullptr);
    gcFunction* m_function = nullptr;
    tCallee* m_callee = nullptr;
};

TEST_F(gcCallActionTest, AFunctionRunsWithFreshStackDataHoldingItsParametersAndGivesItsResult)
{
    const struct {
        std::initializer_list<std::pair<int, float>> given;
        std::array<float, 4> seen;
    } cases[] = {
        {{}, {0.0f, 0.0f, 0.0f, 0.0f}},
        {{{0, 1.0f}, {1, 2.0f}}, {1.0f, 2.0f, 0.0f, 0.0f}},
        {{{3, -4.0f}}, {0.0f, 0.0f, 0.0f, -4.0f}},
    };
    // A new call for each case keeps the parameters of one case out of the next. Slots not given
    // arrive as 0: {0, 1} and {1, 2} become 1, 2, 0, 0, not the caller's 13 and 14 in the last
    // two.
    for (const auto& c : cases) {
        gcDoFunction call(nullptr);
        call.SetFunction(m_function);
        Give(call, c.given);
        EXPECT_EQ(Run(call), 7.0f);
        EXPECT_EQ(m_callee->params, c.seen);
        // Run put 5.0 into the caller's first temporary, so a zero here means the callee got stack
        // data of its own.
        EXPECT_EQ(m_callee->temp, 0.0f);
    }
    EXPECT_EQ(m_callee->runs, 3);
}

TEST_F(gcCallActionTest, AFunctionThatIsGoneOrEmptyOrDisabledGivesZero)
{
    gcDoFunction call(nullptr);
    EXPECT_EQ(Run(call), 0.0f);
    // The backslashes keep the question marks and the bracket from forming the trigraph for an
    // opening square bracket; the text compared is three question marks and "( )".
    EXPECT_EQ(TextOf(call), "?\?\?( )");
    Give(call, {{0, 1.0f}});
    EXPECT_EQ(TextOf(call), "?\?\?( 1.000 )");

    call.SetFunction(m_function);
    // The switch is static and outlasts the call, so it must go back on before the next check,
    // which would otherwise give zero for the wrong reason. EXPECT rather than ASSERT makes sure
    // that line is reached.
    gcEvent::EnableEvents(false);
    EXPECT_EQ(Run(call), 0.0f);
    gcEvent::EnableEvents(true);
    // m_callee was in the list emptied here and must not be used from here on. The function itself
    // stays, so the text still names it.
    m_function->GetOnCalled().GetExpressions().DeleteExpressions();
    EXPECT_EQ(Run(call), 0.0f);
    EXPECT_EQ(TextOf(call), "Heal( 1.000 )");
}

TEST_F(gcCallActionTest, TheKeyMapFunctionsAreLoggedOnEveryCall)
{
    gcDoFunction call(nullptr);
    call.SetFunction(m_function);
    // The third name is the beginning of the second and the fourth differs from the first only in
    // case; neither is logged, so the match takes the whole name and minds case.
    for (const auto& [name, logged] : {std::pair {"SPE_KeyMapChange", true}, std::pair {"SPE_KeyMapCheckUpda", true},
             std::pair {"SPE_KeyMapCheck", false}, std::pair {"spe_keymapchange", false}}) {
        m_function->SetName(name);
        // A capture made anew in each pass keeps the message of an earlier name from counting for
        // this one.
        const LogCapture log;
        EXPECT_EQ(Run(call), 7.0f);
        EXPECT_EQ(log.Contains("Found function."), logged) << name;
    }
}

TEST_F(gcCallActionTest, AnOverrideGivesTheCalleeParticipantsAndTakesBackItsHandledFlag)
{
    // The two constants serve only as distinct addresses to tell the participants apart; their
    // values play no part.
    tConstant first(nullptr);
    tConstant second(nullptr);
    m_params.initiator = &first;
    m_params.participants[1] = &second;
    m_callee->handled = 0;

    gcDoFunction plain(nullptr);
    plain.SetFunction(m_function);
    // Starts at 1 while the callee writes 0, so the change can be seen.
    m_params.eventHandled = 1;
    Run(plain);
    EXPECT_EQ(m_callee->initiator, &first);
    EXPECT_EQ(m_params.eventHandled, 0); // worked on the caller's own params

    gcDoFunction swizzled(nullptr);
    swizzled.SetFunction(m_function);
    gcDesiredEventParams* const override = gcDesiredEventParams::New(&m_pool, nullptr);
    // Slot 0 is the initiator and reference 2 is <P2>, which lies in participants[1]. The callee
    // must therefore see &second as its initiator while m_params keeps &first.
    override->SetParticipant(0, tParticipantRef::Make(&m_pool, 2));
    swizzled.SetOverrideParams(override);
    m_params.eventHandled = 1;
    Run(swizzled);
    EXPECT_EQ(m_callee->initiator, &second);
    EXPECT_EQ(m_params.initiator, &first);
    EXPECT_EQ(m_params.eventHandled, 0); // the callee's flag came back
    EXPECT_EQ(TextOf(swizzled), "Heal( <Initiator>=<P2> )");
    // The text lists overrides before parameters.
    Give(swizzled, {{0, 1.0f}});
    EXPECT_EQ(TextOf(swizzled), "Heal( <Initiator>=<P2>, 1.000 )");

    // An override that overrides nothing lists nothing.
    gcDoFunction empty(nullptr);
    empty.SetFunction(m_function);
    empty.SetOverrideParams(gcDesiredEventParams::New(&m_pool, nullptr));
    EXPECT_EQ(TextOf(empty), "Heal( )");
}

TEST_F(gcCallActionTest, AStoredCallWithTwoParametersReadsBackWithFour)
{
    const TemporaryDataFolder folder;
    const std::string path = folder.Path("call.dat");
    const std::unique_ptr<tConstant> one(tConstant::Make(&m_pool, 1.0f));
    // Writes the block by hand to get a count of 2: the base action, the function's handle, the
    // count, then the two counted parameters, one set and one null, and a last null after them.
    // The order must match what gcDoFunction reads.
    WriteDataFile(path, [&](cFile& file) {
        cWriteBlock own(file, gcDoFunction::kVersion);
        gcAction(nullptr).gcAction::Write(file);
        cHandle(m_function).Write(own);
        own.Write(2);
        own.WriteBase(one.get());
        own.WriteBase(nullptr);
        own.WriteBase(nullptr);
    });
    const std::unique_ptr<gcDoFunction> held(gcDoFunction::New(&m_pool, nullptr));
    gcDoFunction& read = *held;
    cFile file;
    // ASSERT stops the test here, since the checks below mean nothing if the file did not open or
    // read.
    ASSERT_TRUE(file.Open(path.c_str()));
    ASSERT_TRUE(read.Read(file, &m_pool));
    EXPECT_EQ(read.GetMaxChildren(), 4);
    EXPECT_NE(read.GetChild(0), nullptr);
    EXPECT_EQ(read.GetChild(1), nullptr);
    EXPECT_EQ(TextOf(read), "Heal( 1.000 )");
    // Slot 3 did not exist in the stored block, yet can be filled after reading. The text passes
    // over the empty slots 1 and 2 and shows just the two values.
    Give(read, {{3, 2.0f}});
    EXPECT_EQ(TextOf(read), "Heal( 1.000, 2.000 )");
}

class gcStateCallTest : public gcCallActionTest {
protected:
    gcStateMachine* AddMachine(const char* name, gcStateMachine* parent)
    {
        gcStateMachine* const machine = gcStateMachine::New(&m_pool, nullptr);
        machine->SetName(name);
        machine->SetParent(parent);
        // Counting up gives each machine of a test a GUID of its own.
        m_machines->AddObject(machine, cGUID(++m_guids, 0x57A7), false, false);
        return machine;
    }
    int m_guids = 0;
};

TEST_F(gcStateCallTest, AStateFunctionCallsItsMachinesFunctionAndACopyFollowsItsMachine)
{
    gcStateMachine* const guard = AddMachine("Guard", nullptr);
    gcStateMachine* const captain = AddMachine("Captain", nullptr);
    for (gcStateMachine* machine : {guard, captain}) {
        gcStateFunction* const alert = gcStateFunction::New(&m_pool, machine);
        alert->SetName("Alert");
        machine->AddFunction(alert);
        Callee(alert->GetOnCalled(), machine == guard ? 1.0f : 2.0f);
    }
    const cSubHandleT<gcStateFunction> alertId = guard->GetFunctions().Get(0)->GetHandle();
    // With one handle valid in both machines, the machine alone decides which function runs: 1.0
    // comes from guard's, 2.0 from captain's.
    captain->GetFunctions().Get(0)->SetHandle(alertId); // the same entry in both

    gcDoStateFunction* const call = gcDoStateFunction::New(&m_pool, guard);
    call->SetStateFunction(gcStateFunctionRef(guard, alertId));
    Give(*call, {{1, 3.0f}});
    EXPECT_EQ(Run(*call), 1.0f);
    // Unlike a plain function's text, this one keeps a place for the empty slot 0 before the value
    // in slot 1.
    EXPECT_EQ(TextOf(*call), "Guard.Alert( , 3.000 )");

    // The call refers to a function of its own owner, guard, so a copy owned by captain turns to
    // captain's function and gives 2.0. A copy without an owner has no machine to turn to and
    // gives 0.
    gcDoStateFunction* const copied = static_cast<gcDoStateFunction*>(call->Copy(&m_pool, captain));
    EXPECT_EQ(Run(*copied), 2.0f);
    gcDoStateFunction* const loose = static_cast<gcDoStateFunction*>(call->Copy(&m_pool, nullptr));
    EXPECT_EQ(Run(*loose), 0.0f);
    EXPECT_EQ(TextOf(*loose), "<none>( , 3.000 )");

    // A function of another machine stays that machine's.
    call->SetStateFunction(gcStateFunctionRef(captain, alertId));
    gcDoStateFunction* const foreign = static_cast<gcDoStateFunction*>(call->Copy(&m_pool, guard));
    EXPECT_EQ(Run(*foreign), 2.0f);
    // These calls were never added to an expression list, so the test deletes them itself.
    for (gcDoStateFunction* c : {call, copied, loose, foreign}) {
        delete c;
    }
}

TEST_F(gcStateCallTest, AParentHandlerPassesTheMessageToTheOverriddenStateWithTheCallersParameters)
{
    gcStateMachine* const base = AddMachine("Base", nullptr);
    gcStateMachine* const derived = AddMachine("Derived", base);
    gcState* const overridden = gcState::New(&m_pool, base);
    base->AddState(overridden);
    gcState* const state = gcState::New(&m_pool, derived);
    derived->AddState(state);
    // This link leads the parent handler from the derived state to the overridden one, where it
    // looks for a handler of the same message.
    state->SetParent(gcStateRef(base, overridden->GetHandle()));
    const gcEnumEntryRef message({}, cSubHandleT<gcEnumerationEntry>(0x00090001u));

    gcStateHandler* const parentHandler = gcStateHandler::New(&m_pool, overridden);
    parentHandler->SetMessage(message);
    parentHandler->SetAction(gcStateHandlerBase::kEvent);
    tCallee* const callee = Callee(*parentHandler->GetEvent(), 8.0f);
    overridden->GetHandlers().Add(parentHandler);

    gcDoStateParentHandler* const pass = gcDoStateParentHandler::New(&m_pool, nullptr);
    EXPECT_EQ(Run(*pass), 0.0f); // outside a dispatch
    EXPECT_EQ(TextOf(*pass), "ParentHandler( )");
    gcStateHandler* const handler = gcStateHandler::New(&m_pool, state);
    handler->SetMessage(message);
    handler->SetAction(gcStateHandlerBase::kEvent);
    handler->GetEvent()->GetExpressions().AddExpression(pass);
    state->GetHandlers().Add(handler);

    gcStateInfo info;
    info.Reset(cHandleT<gcStateMachine>(derived));
    gcEventStackData sent(21.0f, 22.0f, 23.0f, 24.0f);
    sent.temps[0] = 9.0f;
    // Send runs the derived state's handler, whose only expression is pass; pass then runs the
    // overridden state's handler and with it the callee. Unlike a function call, this hands on the
    // sender's parameters and temporary.
    info.Send(state, message, m_params, sent);
    EXPECT_EQ(callee->runs, 1);
    EXPECT_EQ(callee->params, (std::array<float, 4> {21.0f, 22.0f, 23.0f, 24.0f}));
    EXPECT_EQ(callee->temp, 9.0f);

    // A parameter given to the call replaces just its own slot: 23.0 becomes -1.0 and the other
    // three still come from the sender.
    Give(*pass, {{2, -1.0f}});
    info.Send(state, message, m_params, sent);
    EXPECT_EQ(callee->params, (std::array<float, 4> {21.0f, 22.0f, -1.0f, 24.0f}));

    // The state tried has no parent state: nothing to pass on to.
    gcStateInfo::s_pCurStateInfo = &info;
    // Setting both statics by hand imitates a dispatch in a state without a parent. They must be
    // cleared again below, as info is a local and later tests would find a dangling pointer.
    gcStateInfo::s_pCurState = overridden;
    EXPECT_EQ(Run(*pass), 0.0f);
    gcStateInfo::s_pCurStateInfo = nullptr;
    gcStateInfo::s_pCurState = nullptr;
    EXPECT_EQ(callee->runs, 2);
}

} // namespace

// Stands outside the unnamed namespace because an explicit instantiation must be placed in a
// namespace that encloses the template.
template class cReflected<tCallee, gcAction>;
