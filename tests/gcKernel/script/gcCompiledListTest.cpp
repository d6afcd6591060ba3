// The compiled form of events against their trees: every registered value and action class
// and a table of programs, each run once walking the tree and once through the compiled form,
// giving the same answers bit for bit, the same frame, the same side effects and the same
// observer calls; and the forms' lifetime: rebuilt after edits, stale once a function they
// call is deleted, kept alive through a run that edits its own event.

#include "ScriptSamples.h"
#include "StoredTypesTestSupport.h"
#include "sample/SampleDataWriter.h"
#include "sample/SampleLayout.h"

#include "gcKernel/kernel/gcGame.h"
#include "gcKernel/map/gcMap.h"
#include "gcKernel/net/gcNetState.h"
#include "gcKernel/script/gcCompiledList.h"
#include "gcKernel/script/gcEventNotify.h"
#include "gcKernel/script/gcStateHandler.h"
#include "gcKernel/script/gcStateInfo.h"
#include "gcKernel/script/gcTimer.h"
#include "gcKernel/settings/gcConfiguration.h"

#include "cFoundation/system/cRandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

using D = gcEventStackData;
using B = gcValBinaryOp;

// Every observer call of a run, as text.
class tObserverLog : public gcEventNotify {
public:
    void OnExpression(gcEvent* event, gcExpression* expression) override { Note("expr", event, expression); }
    void OnEventFinished(gcEvent* event) override { Note("finished", event, nullptr); }

    std::vector<std::string> notes;

private:
    void Note(const char* what, const gcEvent* event, const gcExpression* expression)
    {
        notes.push_back(std::string(what) + " " + std::to_string(reinterpret_cast<uintptr_t>(event)) + " " +
                        std::to_string(reinterpret_cast<uintptr_t>(expression)));
    }
};

// What one run leaves behind.
struct tOutcome {
    uint32_t answer;
    uint32_t flags;
    uint32_t result;
    uint32_t params[D::kNumParams];
    uint32_t temps[D::kNumTemps];
    int handled;
    std::vector<int> probes;
    std::vector<std::string> notes;
    uint32_t condition; // the switch condition left behind
    float cell;
    int cellReads;
    int cellSets;
    std::vector<std::u16string> told; // what the string targets were set to
};

uint32_t Bits(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

void ExpectSame(const tOutcome& tree, const tOutcome& compiled)
{
    EXPECT_EQ(tree.answer, compiled.answer);
    EXPECT_EQ(tree.flags, compiled.flags);
    EXPECT_EQ(tree.result, compiled.result);
    for (int i = 0; i < D::kNumParams; ++i) {
        EXPECT_EQ(tree.params[i], compiled.params[i]) << "param " << i;
    }
    for (int i = 0; i < D::kNumTemps; ++i) {
        EXPECT_EQ(tree.temps[i], compiled.temps[i]) << "temp " << i;
    }
    EXPECT_EQ(tree.handled, compiled.handled);
    EXPECT_EQ(tree.probes, compiled.probes);
    EXPECT_EQ(tree.notes, compiled.notes);
    EXPECT_EQ(tree.condition, compiled.condition);
    EXPECT_EQ(Bits(tree.cell), Bits(compiled.cell));
    EXPECT_EQ(tree.cellReads, compiled.cellReads);
    EXPECT_EQ(tree.cellSets, compiled.cellSets);
    EXPECT_EQ(tree.told, compiled.told);
}

class gcCompiledListTest : public ScriptTest {
protected:
    ~gcCompiledListTest() override
    {
        gcCompiledList::SetEnabled(true);
        delete m_functions;
        delete m_machines;
    }

    // Runs event from the same start: the random sequence, the frame's numbers, the switch
    // condition, the cell.
    tOutcome Run(gcEvent& event, bool compiled)
    {
        gcCompiledList::SetEnabled(compiled);
        cSetRandomSeed(0x5EED, 0);
        gcDoSwitch::s_fCurCondition = 0.0f;
        tProbe::s_runs.clear();
        m_told.clear();
        if (m_cell != nullptr) {
            m_cell->m_fValue = 2.5f;
            m_cell->reads = 0;
            m_cell->sets = 0;
        }
        tObserverLog log;
        gcEventParams params;
        gcEventStackData data(1.5f, -2.0f, 0.0f, 7.0f);
        data.temps[4] = 3.0f;
        tOutcome out {};
        out.answer = Bits(event.Apply(params, data));
        out.flags = data.flags;
        out.result = Bits(data.result);
        for (int i = 0; i < D::kNumParams; ++i) {
            out.params[i] = Bits(data.params[i]);
        }
        for (int i = 0; i < D::kNumTemps; ++i) {
            out.temps[i] = Bits(data.temps[i]);
        }
        out.handled = params.eventHandled;
        out.condition = Bits(gcDoSwitch::s_fCurCondition);
        out.probes = tProbe::s_runs;
        out.notes = log.notes;
        out.told = m_told;
        if (m_cell != nullptr) {
            out.cell = m_cell->m_fValue;
            out.cellReads = m_cell->reads;
            out.cellSets = m_cell->sets;
        }
        return out;
    }

    // The tree's run, then the compiled one twice (made, then reused), compared.
    void ExpectSameRuns(gcEvent& event)
    {
        const tOutcome tree = Run(event, false);
        for (int run = 0; run < 2; ++run) {
            SCOPED_TRACE(run == 0 ? "first compiled run" : "second compiled run");
            ExpectSame(tree, Run(event, true));
        }
    }

    gcEvent* Event() { return gcEvent::New(&m_pool, nullptr); }
    gcValEventVar* Temp(int temp)
    {
        gcValEventVar* const var = gcValEventVar::New(&m_pool, nullptr);
        var->Select(gcValEventVar::kEventTemporary, temp);
        return var;
    }
    gcValEventVar* Param(int param)
    {
        gcValEventVar* const var = gcValEventVar::New(&m_pool, nullptr);
        var->Select(gcValEventVar::kEventParameter, param);
        return var;
    }
    gcValEventVar* Handled()
    {
        gcValEventVar* const var = gcValEventVar::New(&m_pool, nullptr);
        var->Select(gcValEventVar::kEventHandled, 0);
        return var;
    }
    gcValNumber* Number(float number) { return gcValNumber::Make(&m_pool, number); }
    gcValBinaryOp* Op(gcExpression* left, B::gcOp op, gcExpression* right)
    {
        gcValBinaryOp* const value = gcValBinaryOp::New(&m_pool, nullptr);
        value->SetOp(op);
        value->SetChild(0, left);
        value->SetChild(1, right);
        return value;
    }
    gcValUnaryOp* Unary(gcValUnaryOp::gcOp op, gcExpression* operand)
    {
        gcValUnaryOp* const value = gcValUnaryOp::New(&m_pool, nullptr);
        value->SetOp(op);
        value->SetChild(0, operand);
        return value;
    }
    gcValTrinaryOp* Trinary(gcValTrinaryOp::gcOp op, gcExpression* a, gcExpression* b, gcExpression* c)
    {
        gcValTrinaryOp* const value = gcValTrinaryOp::New(&m_pool, nullptr);
        value->SetOp(op);
        value->SetChild(0, a);
        value->SetChild(1, b);
        value->SetChild(2, c);
        return value;
    }
    gcDoSetValue* Set(gcExpression* target, gcDoSetValue::gcOp op, gcExpression* source)
    {
        gcDoSetValue* const set = gcDoSetValue::New(&m_pool, nullptr);
        set->SetOp(op);
        set->SetChild(0, target);
        set->SetChild(1, source);
        return set;
    }
    gcDoSetValue* SetTemp(int temp, gcExpression* source) { return Set(Temp(temp), gcDoSetValue::kAssign, source); }
    gcDoEvaluation* If(gcExpression* condition, std::initializer_list<gcExpression*> then,
                       std::initializer_list<gcExpression*> otherwise = {})
    {
        gcDoEvaluation* const e = gcDoEvaluation::New(&m_pool, nullptr);
        e->SetChild(0, condition);
        for (gcExpression* x : then) {
            e->GetThen().AddExpression(x);
        }
        for (gcExpression* x : otherwise) {
            e->GetElse().AddExpression(x);
        }
        return e;
    }
    gcDoWhile* While(gcExpression* condition, std::initializer_list<gcExpression*> body)
    {
        gcDoWhile* const loop = gcDoWhile::New(&m_pool, nullptr);
        loop->SetChild(0, condition);
        for (gcExpression* x : body) {
            loop->GetBody().AddExpression(x);
        }
        return loop;
    }
    gcDoReturn* Return(gcExpression* value)
    {
        gcDoReturn* const r = gcDoReturn::New(&m_pool, nullptr);
        r->SetChild(0, value);
        return r;
    }
    gcDoBreak* Break() { return gcDoBreak::New(&m_pool, nullptr); }
    gcDoSwitch* Switch(gcExpression* value, std::initializer_list<gcExpression*> cases,
                       std::initializer_list<gcExpression*> otherwise = {})
    {
        gcDoSwitch* const s = gcDoSwitch::New(&m_pool, nullptr);
        s->SetChild(0, value);
        for (gcExpression* x : cases) {
            s->GetCases().AddExpression(x);
        }
        for (gcExpression* x : otherwise) {
            s->GetDefault().AddExpression(x);
        }
        return s;
    }
    gcDoSwitchCase* Case(std::initializer_list<gcExpression*> values, std::initializer_list<gcExpression*> body)
    {
        gcDoSwitchCase* const c = gcDoSwitchCase::New(&m_pool, nullptr);
        int i = 0;
        for (gcExpression* x : values) {
            c->SetChild(i++, x);
        }
        for (gcExpression* x : body) {
            c->GetBody().AddExpression(x);
        }
        return c;
    }
    gcValCaseRange* CaseRange(gcExpression* low, gcExpression* high)
    {
        gcValCaseRange* const range = gcValCaseRange::New(&m_pool, nullptr);
        range->SetChild(0, low);
        range->SetChild(1, high);
        return range;
    }
    tProbe* Probe(int tag) { return tProbe::Make(&m_pool, tag); }
    // A function in a group, so that calls resolve it.
    gcFunction* Function(const char* name, std::initializer_list<gcExpression*> body)
    {
        gcFunction* const function = gcFunction::New(&m_pool, nullptr);
        function->SetName(name);
        m_functions->AddObject(function, cGUID(++m_nGuid, 0xC0DE), false, false);
        for (gcExpression* x : body) {
            function->GetOnCalled().GetExpressions().AddExpression(x);
        }
        return function;
    }
    gcDoFunction* Call(const gcFunction* function, std::initializer_list<gcExpression*> arguments)
    {
        gcDoFunction* const call = gcDoFunction::New(&m_pool, nullptr);
        call->SetFunction(function);
        int i = 0;
        for (gcExpression* x : arguments) {
            call->SetChild(i++, x);
        }
        return call;
    }
    gcEvent* EventOf(std::initializer_list<gcExpression*> body)
    {
        gcEvent* const event = Event();
        for (gcExpression* x : body) {
            event->GetExpressions().AddExpression(x);
        }
        return event;
    }

    tStringTarget* Target()
    {
        tStringTarget* const target = tStringTarget::New(&m_pool, nullptr);
        target->told = &m_told;
        return target;
    }
    gcDoSetStringValue* SetString(gcStringLValue* destination, gcStringValue* source)
    {
        gcDoSetStringValue* const set = gcDoSetStringValue::New(&m_pool, nullptr);
        set->SetDestination(destination);
        set->SetSource(source);
        return set;
    }
    gcStateMachine* Machine(const char* name, gcStateMachine* parent)
    {
        gcStateMachine* const machine = gcStateMachine::New(&m_pool, nullptr);
        machine->SetName(name);
        machine->SetParent(parent);
        m_machines->AddObject(machine, cGUID(++m_nGuid, 0x57A7), false, false);
        return machine;
    }
    template <class Call>
    Call* CallOf(Call* call, std::initializer_list<gcExpression*> arguments)
    {
        int i = 0;
        for (gcExpression* x : arguments) {
            call->SetChild(i++, x);
        }
        return call;
    }

    gcFunctionGroup* m_functions = gcFunctionGroup::New(&m_pool, nullptr);
    gcStateMachineGroup* m_machines = gcStateMachineGroup::New(&m_pool, nullptr);
    gcStateInfo m_info; // the dispatch a program's parent handler calls run in
    std::vector<std::u16string> m_told;
    uint32_t m_nGuid = 0;
    tCell* m_cell = nullptr; // the assignable value of the event being run, owned by it
};

// Every concrete value and action class, as a statement and as the source of a Set Value.
TEST_F(gcCompiledListTest, EveryValueAndActionClassRunsAlikeBothWays)
{
    int classes = 0;
    for (const tStoredType& stored : StoredTypes()) {
        if (!stored.type->IsDerivedFrom(gcExpression::Type())) {
            continue;
        }
        SCOPED_TRACE(stored.type->GetName());
        ++classes;
        for (const bool asSource : {false, true}) {
            cBase* const made = MakePopulated(stored, &m_pool);
            gcExpression* const expression =
                static_cast<gcExpression*>(made != nullptr ? made : stored.type->New(&m_pool, nullptr));
            ASSERT_NE(expression, nullptr);
            const bool isAction = expression->IsA(gcAction::Type());
            if (!asSource && !isAction) {
                delete expression;
                continue;
            }
            gcEvent* const event = asSource ? EventOf({SetTemp(0, expression), Return(Temp(0))}) : EventOf({expression});
            ExpectSameRuns(*event);
            delete event;
        }
    }
    EXPECT_GT(classes, 0);
}

// The programs run alike both ways; each is built by a member of the fixture.
class gcCompiledProgramsTest : public gcCompiledListTest {
public:
    gcEvent* SetValues()
    {
        gcEvent* const event = Event();
        for (int k = 0; k < 50; ++k) {
            event->GetExpressions().AddExpression(
                SetTemp(0, Op(Op(Temp(0), B::kMultiply, Number(1.0001f)), B::kAdd, Number(1.0f))));
        }
        return event;
    }
    gcEvent* WhileParity()
    {
        gcDoWhile* const inner = While(Op(Temp(0), B::kLessEqual, Number(100.0f)),
            {If(Op(Op(Temp(0), B::kModulo, Number(2.0f)), B::kEqual, Number(0.0f)),
                 {Set(Temp(1), gcDoSetValue::kAdd, Temp(0))}, {Set(Temp(2), gcDoSetValue::kAdd, Temp(0))}),
                Set(Temp(0), gcDoSetValue::kAdd, Number(1.0f))});
        return EventOf({SetTemp(0, Number(1.0f)),
            While(Op(Temp(3), B::kLess, Number(3.0f)), {inner, Set(Temp(3), gcDoSetValue::kAdd, Number(1.0f))}),
            SetTemp(4, Op(Temp(1), B::kAdd, Temp(2)))});
    }
    gcEvent* WeightedCalls()
    {
        gcFunction* const weighted = Function("weighted", {Return(Op(Op(Param(0), B::kMultiply, Number(0.25f)),
            B::kAdd, Op(Param(1), B::kMultiply, Number(0.75f))))});
        return EventOf({While(Op(Temp(0), B::kLess, Number(20.0f)),
            {Set(Temp(1), gcDoSetValue::kAdd, Call(weighted, {Temp(0), Number(2.0f)})),
                Set(Temp(0), gcDoSetValue::kAdd, Number(1.0f))})});
    }
    // The loop's cap: 10,000 passes of a condition that stays true, then the next statement.
    gcEvent* CappedLoop()
    {
        return EventOf({While(Number(1.0f), {Set(Temp(0), gcDoSetValue::kAdd, Number(1.0f))}), Probe(1)});
    }
    // Break leaves the inner loop only; return ends every list; nothing after it runs.
    gcEvent* BreakAndReturn()
    {
        return EventOf({While(Op(Temp(0), B::kLess, Number(5.0f)),
                            {Set(Temp(0), gcDoSetValue::kAdd, Number(1.0f)),
                                While(Number(1.0f), {Probe(10), If(Op(Temp(0), B::kGreater, Number(-1.0f)), {Break()}),
                                                         Probe(11)}),
                                If(Op(Temp(0), B::kEqual, Number(3.0f)), {Probe(3), Return(Op(Temp(0), B::kMultiply,
                                                                                            Number(10.0f))), Probe(4)}),
                                Probe(5)}),
            Probe(6)});
    }
    // NaN against zero and in conditions, logic, division and remainder by zero.
    gcEvent* NotANumber()
    {
        gcExpression* const nan = Op(Number(-1.0f), B::kPow, Number(0.5f));
        return EventOf({SetTemp(0, nan), SetTemp(1, Op(Temp(0), B::kEqual, Number(0.0f))),
            SetTemp(2, Op(Temp(0), B::kNotEqual, Temp(0))), SetTemp(3, Op(Temp(0), B::kAnd, Number(2.0f))),
            If(Temp(0), {Probe(1)}, {Probe(2)}), SetTemp(4, Op(Number(5.0f), B::kDivide, Number(0.0f))),
            Set(Temp(4), gcDoSetValue::kDivide, Number(0.0f)), Set(Param(3), gcDoSetValue::kSubtract, Temp(0)),
            If(Op(Number(0.0f), B::kOr, Op(Temp(0), B::kLess, Number(0.0f))), {Probe(3)}),
            Return(Op(Temp(0), B::kMin, Number(1.0f)))});
    }
    // The remainder's sign rule on both of its paths, exact integers and the rest.
    gcEvent* Remainders()
    {
        const float cases[][2] = {{-7.0f, 2.0f}, {7.0f, -2.0f}, {-4.0f, 2.0f}, {-0.0f, 3.0f}, {5.5f, 2.0f},
            {1e9f, 7.0f}, {16777215.0f, -16.0f}, {-3.0f, 0.0f}, {2.0f, 0.25f},
            {std::numeric_limits<float>::infinity(), 2.0f}};
        gcEvent* const event = Event();
        for (const auto& c : cases) {
            event->GetExpressions().AddExpression(SetTemp(0, Op(Number(c[0]), B::kModulo, Param(3))));
            event->GetExpressions().AddExpression(SetTemp(1, Op(Op(Number(c[0]), B::kAdd, Temp(4)), B::kModulo,
                                                              Number(c[1]))));
            event->GetExpressions().AddExpression(
                Set(Temp(2), gcDoSetValue::kAdd, Op(Temp(0), B::kAdd, Op(Temp(1), B::kMultiply, Number(1000.0f)))));
        }
        return event;
    }
    // The unary and trinary operations, folded from constants and run on frame numbers,
    // with the saturating conversions of rounding and parity.
    gcEvent* Operators()
    {
        gcEvent* const event = Event();
        const float operands[] = {3e9f, -3e9f, -2.5f, 0.5f, 1e-3f};
        for (int op = 0; op < gcValUnaryOp::kNumOps + 1; ++op) {
            for (const float x : operands) {
                const auto unary = static_cast<gcValUnaryOp::gcOp>(op);
                event->GetExpressions().AddExpression(
                    Set(Temp(0), gcDoSetValue::kAdd, Unary(unary, Op(Number(x), B::kMultiply, Param(0)))));
                event->GetExpressions().AddExpression(Set(Temp(1), gcDoSetValue::kAdd, Unary(unary, Number(x))));
            }
        }
        for (int op = 0; op < gcValTrinaryOp::kNumOps + 1; ++op) {
            const auto trinary = static_cast<gcValTrinaryOp::gcOp>(op);
            event->GetExpressions().AddExpression(
                Set(Temp(2), gcDoSetValue::kAdd, Trinary(trinary, Param(0), Param(1), Number(4.0f))));
            event->GetExpressions().AddExpression(
                Set(Temp(3), gcDoSetValue::kAdd, Trinary(trinary, Number(2.0f), Number(-1.0f), Number(30.0f))));
        }
        for (int op = 0; op < B::kNumOps + 1; ++op) {
            event->GetExpressions().AddExpression(
                Set(Temp(4), gcDoSetValue::kAdd, Op(Param(0), static_cast<B::gcOp>(op), Param(1))));
        }
        return event;
    }
    // The range test under each pair of bound flags: below, on and past either bound, and NaN,
    // each case a bit of the sum; the upper bound is evaluated only past the lower one.
    gcEvent* Ranges()
    {
        gcEvent* const event = Event();
        const float values[] = {-1.0f, 0.0f, 2.0f, 4.0f, 5.0f, std::numeric_limits<float>::quiet_NaN()};
        float bit = 1.0f;
        for (uint32_t flags = 0; flags < 4; ++flags) {
            for (const float value : values) {
                gcValTrinaryOp* const range = Trinary(gcValTrinaryOp::kRange, Op(Number(value), B::kAdd, Param(2)),
                                                      Number(0.0f), Op(Param(2), B::kAdd, Number(4.0f)));
                range->SetBoundsFlags(flags);
                event->GetExpressions().AddExpression(
                    Set(Temp(0), gcDoSetValue::kAdd, Op(range, B::kMultiply, Number(bit))));
                bit *= 2.0f;
            }
            gcValTrinaryOp* const probed = Trinary(gcValTrinaryOp::kRange, Param(flags % 2), Number(0.0f), Probe(20));
            probed->SetBoundsFlags(flags);
            event->GetExpressions().AddExpression(SetTemp(1 + flags, probed));
        }
        return event;
    }
    // Switches over values that match each kind of case, none, or NaN, as values and as
    // statements: a commented case, alternatives, a case range, a case whose first value is
    // empty, a nested switch whose break ends it only, a break ending a case, an action in
    // the case list, a case outside any switch, a switch without a value and a return from
    // a default list.
    gcEvent* Switches()
    {
        gcEvent* const event = Event();
        const float values[] = {-1.0f, 2.5f, 3.0f, 4.0f, 9.0f, 11.0f, std::numeric_limits<float>::quiet_NaN()};
        float bit = 1.0f;
        for (const float value : values) {
            gcDoSwitchCase* const commented = Case({Number(value)}, {Probe(1)});
            commented->CommentOut(true);
            gcDoSwitch* const s = Switch(Op(Number(value), B::kAdd, Param(2)),
                {commented, Case({Number(7.0f), Number(-1.0f)}, {Set(Temp(1), gcDoSetValue::kAdd, Number(bit)), Probe(2)}),
                    Case({CaseRange(Number(3.0f), Op(Param(3), B::kSubtract, Number(2.0f)))},
                        {Probe(3), Switch(Param(0), {Case({Number(1.5f)}, {Probe(4), Break(), Probe(5)})}), Probe(6)}),
                    Case({nullptr, Number(2.5f)}, {Probe(7)}), Case({Number(9.0f)}, {Probe(8), Break(), Probe(9)})},
                {Probe(10), Set(Temp(2), gcDoSetValue::kAdd, Number(bit))});
            event->GetExpressions().AddExpression(Set(Temp(0), gcDoSetValue::kAdd, s));
            event->GetExpressions().AddExpression(
                Switch(Number(value), {Case({Number(11.0f)}, {Probe(11)}), Probe(12), Probe(13)}, {Probe(14)}));
            bit *= 2.0f;
        }
        event->GetExpressions().AddExpression(SetTemp(3, Case({Number(4.0f), Number(11.0f)}, {Probe(15)})));
        event->GetExpressions().AddExpression(SetTemp(4, Switch(nullptr, {Probe(16)}, {Probe(17)})));
        event->GetExpressions().AddExpression(Switch(Param(0), {}, {Probe(18), Return(Number(5.0f)), Probe(19)}));
        event->GetExpressions().AddExpression(Probe(20));
        return event;
    }
    // Data numbers read before and after an assignment in the same run, an empty handle, and
    // one whose object was deleted after the event was made.
    gcEvent* DataNumbers()
    {
        tScriptData& data = tScriptData::Get();
        data.constant->SetValue(12.5f);
        data.externalVariable->SetValue(-3.0f);
        gcValVariable* const variable = tSample<gcValVariable>::Make(&m_pool);
        gcConstant* const gone = data.Add<gcConstantGroup, gcConstant>(data.constants, "Gone", 6);
        gone->SetValue(9.0f);
        gcValConstant* const stale = gcValConstant::New(&m_pool, nullptr);
        stale->SetData(gone);
        delete gone;
        gcEvent* const event = EventOf({Set(variable, gcDoSetValue::kAssign, Number(0.25f)),
            SetTemp(0, Op(tSample<gcValConstant>::Make(&m_pool), B::kAdd, tSample<gcValVariable>::Make(&m_pool))),
            Set(tSample<gcValVariable>::Make(&m_pool), gcDoSetValue::kAdd, Param(0)),
            SetTemp(1, tSample<gcValVariable>::Make(&m_pool)),
            SetTemp(2, Op(tSample<gcValExternalVariable>::Make(&m_pool), B::kMultiply, Number(2.0f))),
            SetTemp(3, gcValConstant::New(&m_pool, nullptr)), SetTemp(4, stale)});
        return event;
    }
    // Targets without a compiled store, a commented statement, the handled flag, an empty
    // condition and an assignment without a target.
    gcEvent* Targets()
    {
        gcDoSetValue* const commented = SetTemp(0, Number(99.0f));
        commented->CommentOut(true);
        m_cell = tCell::Make(&m_pool, 0.0f);
        return EventOf({Set(m_cell, gcDoSetValue::kMultiply, Number(3.0f)), commented,
            Set(Handled(), gcDoSetValue::kAssign, Op(Param(0), B::kGreater, Number(1.0f))),
            SetTemp(1, Op(Handled(), B::kAdd, If(nullptr, {Probe(1)}))), Set(nullptr, gcDoSetValue::kAdd, Probe(2)),
            SetTemp(2, While(nullptr, {Probe(3)})), SetTemp(3, If(Param(0), {Probe(4), Return(Number(8.0f))})),
            Probe(5)});
    }
    // Draws of every mode, whole and not, from bounds on the frame; each run starts the
    // sequence at the same seed.
    gcEvent* Draws()
    {
        gcEvent* const event = Event();
        for (const int mode : {0, int(gcValRandomNumber::kRange), int(gcValRandomNumber::kTolerance)}) {
            for (const bool round : {false, true}) {
                gcValRandomNumber* const draw = gcValRandomNumber::New(&m_pool, nullptr);
                draw->SetMode(static_cast<gcValRandomNumber::gcRandomNumberType>(mode));
                draw->SetRound(round);
                draw->GetValueA().SetValue(Param(1));
                draw->GetValueB().SetValue(Op(Param(3), B::kMultiply, Number(1.5f)));
                event->GetExpressions().AddExpression(
                    Set(Temp(0), gcDoSetValue::kAdd, Op(draw, B::kMultiply, Number(mode + 1.0f))));
            }
        }
        return event;
    }
    // A function that calls itself down to zero, summing its parameters, and calls of a
    // function that has no return and of one that is missing.
    gcEvent* Recursion()
    {
        gcFunction* const sum = Function("sum", {});
        sum->GetOnCalled().GetExpressions().AddExpression(
            If(Op(Param(0), B::kLessEqual, Number(0.0f)), {Return(Number(0.0f))}));
        sum->GetOnCalled().GetExpressions().AddExpression(
            SetTemp(0, Call(sum, {Op(Param(0), B::kSubtract, Number(1.0f))})));
        sum->GetOnCalled().GetExpressions().AddExpression(Return(Op(Param(0), B::kAdd, Temp(0))));
        gcFunction* const silent = Function("silent", {Probe(7)});
        return EventOf({SetTemp(0, Call(sum, {Number(40.0f)})), SetTemp(1, Call(silent, {nullptr, Temp(0)})),
            SetTemp(2, Call(nullptr, {Probe(8)}))});
    }
    // Each operator into a variable and an external variable, as statements and as values
    // (each begins with "="), and into a variable whose object was deleted.
    gcEvent* Variables()
    {
        tScriptData& data = tScriptData::Get();
        gcVariable* const gone = data.Add<gcVariableGroup, gcVariable>(data.variables, "Gone", 7);
        gcValVariable* const stale = gcValVariable::New(&m_pool, nullptr);
        stale->SetData(gone);
        delete gone;
        gcEvent* const event = Event();
        const auto add = [event](gcExpression* e) { event->GetExpressions().AddExpression(e); };
        for (int kind = 0; kind < 2; ++kind) {
            const auto target = [this, kind]() -> gcLValue* {
                return kind == 0 ? static_cast<gcLValue*>(tSample<gcValVariable>::Make(&m_pool))
                                 : tSample<gcValExternalVariable>::Make(&m_pool);
            };
            add(Set(target(), gcDoSetValue::kAssign, Param(0)));
            add(Set(target(), gcDoSetValue::kAdd, Number(2.0f)));
            add(Set(target(), gcDoSetValue::kSubtract, Param(1)));
            add(Set(target(), gcDoSetValue::kMultiply, Param(3)));
            add(SetTemp(2 * kind, Set(target(), gcDoSetValue::kDivide, Number(4.0f))));
            add(Set(Temp(2 * kind), gcDoSetValue::kAdd, target()));
            add(Set(target(), gcDoSetValue::kDivide, Param(2)));
            add(SetTemp(2 * kind + 1, target()));
            add(Set(Temp(2 * kind + 1), gcDoSetValue::kAdd, Set(target(), gcDoSetValue::kAssign, Number(-0.0f))));
        }
        add(SetTemp(4, Set(stale, gcDoSetValue::kAdd, Number(1.0f))));
        add(Set(Temp(4), gcDoSetValue::kAdd, tSample<gcValVariable>::Make(&m_pool)));
        return event;
    }
    // Case ranges over the switch's value, in cases and as plain values: values below, on and
    // past either bound, minus zero and NaN, and an upper bound read only past the lower one.
    gcEvent* CaseRanges()
    {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        const float values[] = {-1.0f, 0.0f, -0.0f, 2.0f, 4.0f, 5.0f, nan};
        const float bounds[][2] = {{0.0f, 4.0f}, {nan, 4.0f}, {0.0f, nan}, {-0.0f, 0.0f}, {4.0f, 0.0f}};
        gcEvent* const event = Event();
        int tag = 100;
        for (const float value : values) {
            for (const auto& bound : bounds) {
                event->GetExpressions().AddExpression(Switch(Number(value),
                    {Case({CaseRange(Number(bound[0]), Op(Number(bound[1]), B::kAdd, Param(2)))}, {Probe(tag++)})}));
            }
        }
        m_cell = tCell::Make(&m_pool, 0.0f);
        event->GetExpressions().AddExpression(While(Op(Temp(2), B::kLess, Number(5.0f)),
            {Switch(Op(Temp(2), B::kSubtract, Number(1.0f)), {Case({CaseRange(Number(0.0f), m_cell)}, {Probe(61)})}),
                Set(Temp(2), gcDoSetValue::kAdd, Number(1.0f))}));
        event->GetExpressions().AddExpression(Switch(Number(-0.0f), {}));
        event->GetExpressions().AddExpression(SetTemp(0, CaseRange(Number(0.0f), Number(0.0f))));
        event->GetExpressions().AddExpression(SetTemp(1, CaseRange(Number(nan), Param(0))));
        event->GetExpressions().AddExpression(SetTemp(2, CaseRange(Param(0), nullptr)));
        event->GetExpressions().AddExpression(SetTemp(3, CaseRange(nullptr, Op(Param(1), B::kSubtract, Number(1.0f)))));
        return event;
    }
    // String assignments from a string, from none and without a destination, as statements
    // and as values.
    gcEvent* SetStrings()
    {
        return EventOf({SetString(Target(), Target()), SetString(nullptr, Target()), SetTemp(0, SetString(Target(), nullptr)),
            SetTemp(1, SetString(nullptr, nullptr)), SetString(Target(), Target())});
    }
    // Calls of a state function (one that resolves and one whose entry does not) and of the
    // parent state's handler inside a dispatch: with values for parameters, with none, and
    // with an action among them.
    gcEvent* StateCalls()
    {
        gcStateMachine* const base = Machine("Base", nullptr);
        gcStateMachine* const derived = Machine("Derived", base);
        gcState* const overridden = gcState::New(&m_pool, base);
        base->AddState(overridden);
        gcState* const state = gcState::New(&m_pool, derived);
        derived->AddState(state);
        state->SetParent(gcStateRef(base, overridden->GetHandle()));
        const gcEnumEntryRef message({}, cSubHandleT<gcEnumerationEntry>(0x00090001u));
        gcStateHandler* const handler = gcStateHandler::New(&m_pool, overridden);
        handler->SetMessage(message);
        handler->SetAction(gcStateHandlerBase::kEvent);
        gcExpression* weighted = Temp(0);
        for (int i = 0; i < D::kNumParams; ++i) {
            weighted = Op(Op(weighted, B::kMultiply, Number(10.0f)), B::kAdd, Param(i));
        }
        handler->GetEvent()->GetExpressions().AddExpression(Probe(30));
        handler->GetEvent()->GetExpressions().AddExpression(Return(weighted));
        overridden->GetHandlers().Add(handler);
        gcStateFunction* const twice = gcStateFunction::New(&m_pool, derived);
        twice->SetName("Twice");
        derived->AddFunction(twice);
        twice->GetOnCalled().GetExpressions().AddExpression(
            Return(Op(Op(Param(0), B::kMultiply, Number(2.0f)), B::kAdd, Param(1))));
        m_info.Reset(cHandleT<gcStateMachine>(derived));
        gcStateInfo::s_pCurStateInfo = &m_info;
        gcStateInfo::s_pCurState = state;
        gcStateInfo::s_hCurMessage = message;

        gcDoStateFunction* const call = gcDoStateFunction::New(&m_pool, nullptr);
        call->SetStateFunction(gcStateFunctionRef(derived, twice->GetHandle()));
        gcDoStateFunction* const missing = gcDoStateFunction::New(&m_pool, nullptr);
        missing->SetStateFunction(gcStateFunctionRef(derived, cSubHandleT<gcStateFunction>(twice->GetHandle().GetValue() ^ 2u)));
        const auto parent = [this] { return gcDoStateParentHandler::New(&m_pool, nullptr); };
        return EventOf({SetTemp(0, CallOf(call, {Param(0), Number(3.0f)})), SetTemp(1, CallOf(missing, {Probe(31)})),
            SetTemp(2, CallOf(parent(), {Op(Param(1), B::kMultiply, Number(2.0f)), nullptr, Temp(0)})),
            SetTemp(3, CallOf(parent(), {})), SetTemp(4, CallOf(parent(), {nullptr, SetTemp(0, Number(6.0f))})),
            CallOf(parent(), {Number(1.0f)})});
    }
};

} // namespace

TEST_F(gcCompiledProgramsTest, ProgramsRunAlikeBothWays)
{
    using P = gcCompiledProgramsTest;
    const struct {
        const char* name;
        gcEvent* (P::*build)();
        uint32_t netState = 0; // while it runs
    } programs[] = {
        {"set values", &P::SetValues},
        {"while parity", &P::WhileParity},
        {"weighted calls", &P::WeightedCalls},
        {"capped loop", &P::CappedLoop},
        {"break and return", &P::BreakAndReturn},
        {"not a number", &P::NotANumber},
        {"remainders", &P::Remainders},
        {"operators", &P::Operators},
        {"ranges", &P::Ranges},
        {"switches", &P::Switches},
        {"data numbers", &P::DataNumbers},
        {"targets", &P::Targets},
        {"recursion", &P::Recursion},
        {"draws", &P::Draws},
        {"variables", &P::Variables},
        {"variables on a client", &P::Variables, kNetState_Networked | kNetState_Client},
        {"case ranges", &P::CaseRanges},
        {"set strings", &P::SetStrings},
        {"state calls", &P::StateCalls},
    };
    for (const auto& program : programs) {
        SCOPED_TRACE(program.name);
        gcEvent* const event = (this->*program.build)();
        g_NetState = program.netState;
        ExpectSameRuns(*event);
        g_NetState = 0;
        gcStateInfo::s_pCurStateInfo = nullptr;
        gcStateInfo::s_pCurState = nullptr;
        gcStateInfo::s_hCurMessage = {};
        delete event;
        m_cell = nullptr;
    }
}

// An edit between runs is seen by the next run; a deleted function makes the form stale,
// and the call answers 0 as a call of a missing function does.
TEST_F(gcCompiledListTest, RebuildsAfterEditsAndDeletedFunctions)
{
    gcFunction* const seven = Function("seven", {Return(Number(7.0f))});
    gcValNumber* const number = Number(2.0f);
    gcEvent* const event = EventOf({SetTemp(0, Call(seven, {})), Return(Op(Temp(0), B::kAdd, number))});
    gcEventParams params;
    gcEventStackData data;
    EXPECT_EQ(event->Apply(params, data), 9.0f);
    number->SetNumber(5.0f);
    EXPECT_EQ(event->Apply(params, data), 12.0f);
    delete seven;
    EXPECT_EQ(event->Apply(params, data), 5.0f);
    EXPECT_EQ(event->Apply(params, data), 5.0f);
    delete event;
}

namespace {

void AddEventOf(gcStateHandlerBase* handler, std::vector<gcEvent*>& out)
{
    if (handler != nullptr && handler->HasEventObject()) {
        out.push_back(handler->GetEvent());
    }
}

// The events of the functions, timers and state machines (their states' handlers, their
// default handlers and their functions) among the groups' objects.
void AddEvents(cGroup** groups, int count, std::vector<gcEvent*>& out)
{
    for (int g = 0; g < count; ++g) {
        for (cObject* o = groups[g] != nullptr ? groups[g]->GetFirst() : nullptr; o != nullptr; o = groups[g]->GetNext(o)) {
            if (o->IsA(gcFunction::Type())) {
                out.push_back(&static_cast<gcFunction*>(o)->GetOnCalled());
            }
            if (o->IsA(gcTimer::Type())) {
                gcTimer* const timer = static_cast<gcTimer*>(o);
                out.insert(out.end(), {&timer->GetOnStarted(), &timer->GetOnUpdated(), &timer->GetOnStopped()});
            }
            if (!o->IsA(gcStateMachine::Type())) {
                continue;
            }
            gcStateMachine* const machine = static_cast<gcStateMachine*>(o);
            for (int i = 0; i < machine->GetStates().GetSize(); ++i) {
                gcState* const state = machine->GetStates().Get(i);
                for (int h = 0; state != nullptr && h < state->GetHandlers().GetSize(); ++h) {
                    AddEventOf(state->GetHandlers().Get(h), out);
                }
            }
            for (int h = 0; h < machine->GetDefaultHandlers().GetSize(); ++h) {
                AddEventOf(machine->GetDefaultHandlers().Get(h), out);
            }
            for (int f = 0; f < machine->GetFunctions().GetSize(); ++f) {
                if (gcStateFunction* const function = machine->GetFunctions().Get(f)) {
                    out.push_back(&function->GetOnCalled());
                }
            }
        }
    }
}

} // namespace

// The sample data's events, as the game loads them: every event of each map and of every
// function, timer and state machine of the game and of the map.
TEST_F(gcCompiledListTest, TheSampleMapsEventsRunAlikeBothWays)
{
    const TemporaryDataFolder folder;
    ASSERT_TRUE(sample::WriteSampleData(folder.Path("data_pc").c_str()));
    ASSERT_TRUE(gcConfiguration::Initialize());
    gcGame* const game = gcGame::Create();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(game->Load());
    size_t events = 0;
    for (const cGUID& guid : {sample::kFrontMap, sample::kPlayMap, sample::kCiMap}) {
        gcMap* const map = game->LoadMap(cGUIDT<gcMap>(guid), true);
        ASSERT_NE(map, nullptr);
        std::vector<gcEvent*> found;
        int count = 0;
        cGroup** const gameGroups = game->GetGroups(&count);
        AddEvents(gameGroups, count, found);
        cGroup** const mapGroups = map->GetGroups(&count);
        AddEvents(mapGroups, count, found);
        for (int e = 0; e < gcMap::kNumEvents; ++e) {
            found.push_back(&map->GetEvent(static_cast<gcMap::gcEvents>(e)));
        }
        for (gcEvent* const event : found) {
            char name[gcEvent::kNameSize] = {};
            SCOPED_TRACE(event->GetNameEx(name));
            ExpectSameRuns(*event);
        }
        events += found.size();
        gcGame::DeleteMap();
    }
    EXPECT_GT(events, 0u);
    gcGame::Destroy();
    gcGame::DeleteGame();
    gcConfiguration::Uninitialize();
}

// A state function call checks its machine and the function's entry at each call: once the
// entry names another function or the machine is deleted, the call answers 0 as a call of a
// missing function does.
TEST_F(gcCompiledListTest, RebuildsOnceACalledStateFunctionNoLongerResolves)
{
    for (const bool machineDeleted : {false, true}) {
        SCOPED_TRACE(machineDeleted ? "machine deleted" : "entry renumbered");
        gcStateMachine* const machine = Machine("Guard", nullptr);
        gcStateFunction* const seven = gcStateFunction::New(&m_pool, machine);
        machine->AddFunction(seven);
        seven->GetOnCalled().GetExpressions().AddExpression(Return(Number(7.0f)));
        gcDoStateFunction* const call = gcDoStateFunction::New(&m_pool, nullptr);
        call->SetStateFunction(gcStateFunctionRef(machine, seven->GetHandle()));
        gcEvent* const event = EventOf({SetTemp(0, call), Return(Op(Temp(0), B::kAdd, Number(2.0f)))});
        gcEventParams params;
        gcEventStackData data;
        EXPECT_EQ(event->Apply(params, data), 9.0f);
        if (machineDeleted) {
            delete machine;
        } else {
            seven->SetHandle(cSubHandleT<gcStateFunction>(seven->GetHandle().GetValue() ^ 2u));
        }
        EXPECT_EQ(event->Apply(params, data), 2.0f);
        EXPECT_EQ(event->Apply(params, data), 2.0f);
        delete event;
    }
}

namespace {

// Edits the event it watches at one expression and runs it again from inside, as an
// editor's change callback may.
class tEditingObserver : public gcEventNotify {
public:
    tEditingObserver(gcEvent* event, gcExpression* at, gcValNumber* number) : m_event(event), m_at(at), m_number(number) {}

    void OnExpression(gcEvent* event, gcExpression* expression) override
    {
        if (event != m_event || expression != m_at || m_bEdited) {
            return;
        }
        m_bEdited = true;
        m_number->SetNumber(100.0f);
        gcEventParams params;
        gcEventStackData data;
        inner = m_event->Apply(params, data);
    }

    float inner = 0.0f;

private:
    gcEvent* m_event;
    gcExpression* m_at;
    gcValNumber* m_number;
    bool m_bEdited = false;
};

} // namespace

// A form whose event is edited and run anew while it runs finishes its own run on what it
// was made from; the inner run and the next one see the edit.
TEST_F(gcCompiledListTest, FinishesTheRunAnEditInterrupts)
{
    gcValNumber* const number = Number(1.0f);
    gcDoSetValue* const first = Set(Temp(0), gcDoSetValue::kAdd, Number(1.0f));
    gcEvent* const event = EventOf({first, Set(Temp(0), gcDoSetValue::kAdd, number), Return(Temp(0))});
    float outer = 0.0f;
    {
        tEditingObserver observer(event, first, number);
        gcEventParams params;
        gcEventStackData data;
        outer = event->Apply(params, data);
        EXPECT_EQ(observer.inner, 101.0f);
    }
    EXPECT_EQ(outer, 2.0f);
    gcEventParams params;
    gcEventStackData data;
    EXPECT_EQ(event->Apply(params, data), 101.0f);
    delete event;
}
