// The script runtime against Lua 5.4: the same work built once as our event and written once
// as a Lua function, each run whole per iteration. The event's numbers live in its frame's
// temporaries and parameters, as a Lua function's live in its locals. Before timing, both
// sides' answers are compared; a mismatch fails the row.
//
//   SetValues: 10,000 Set Value actions in a row, each v = v * 1.0001 + 1.
//   WhileParity: a While loop over i = 1..100,000 with an If on i's parity, adding i to the
//     even or the odd sum. A While stops after 10,000 passes, so ours nests it in a While of
//     ten passes; Lua loops once.
//   FunctionCalls: 100,000 calls of a two-parameter function returning 0.25 a + 0.75 b,
//     summed, from a While loop (nested as above).

#include "gcKernel/action/gcDoEvaluation.h"
#include "gcKernel/action/gcDoFunction.h"
#include "gcKernel/action/gcDoReturn.h"
#include "gcKernel/action/gcDoSetValue.h"
#include "gcKernel/action/gcDoWhile.h"
#include "gcKernel/script/gcEvent.h"
#include "gcKernel/script/gcFunction.h"
#include "gcKernel/value/gcValBinaryOp.h"
#include "gcKernel/value/gcValEventVar.h"
#include "gcKernel/value/gcValNumber.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/system/cGUID.h"

#include "gcKernel/LuaFunction.h"
#include "shared/CheckedPair.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

constexpr int kSetValues = 10000;
constexpr int kLoopCount = 100000;
constexpr int kPassesPerWhile = gcDoWhile::kMaxIterations;
constexpr int kCallCount = 100000;

// Builds script trees in a pool of their own: frame numbers, numbers and operators.
class ScriptBuilder {
public:
    cMemPool* GetPool() { return &m_pool; }

    gcValEventVar* Temp(gcEventStackData::gcTemp temp)
    {
        gcValEventVar* const var = gcValEventVar::New(&m_pool, nullptr);
        var->Select(gcValEventVar::kEventTemporary, temp);
        return var;
    }
    gcValEventVar* Param(gcEventStackData::gcParam param)
    {
        gcValEventVar* const var = gcValEventVar::New(&m_pool, nullptr);
        var->Select(gcValEventVar::kEventParameter, param);
        return var;
    }
    gcValNumber* Number(float number) { return gcValNumber::Make(&m_pool, number); }
    gcValBinaryOp* Op(gcExpression* left, gcValBinaryOp::gcOp op, gcExpression* right)
    {
        gcValBinaryOp* const value = gcValBinaryOp::New(&m_pool, nullptr);
        value->SetOp(op);
        value->SetChild(0, left);
        value->SetChild(1, right);
        return value;
    }
    gcDoSetValue* Set(gcLValue* target, gcDoSetValue::gcOp op, gcExpression* source)
    {
        gcDoSetValue* const set = gcDoSetValue::New(&m_pool, nullptr);
        set->SetOp(op);
        set->SetChild(0, target);
        set->SetChild(1, source);
        return set;
    }
    gcDoWhile* While(gcValue* condition)
    {
        gcDoWhile* const loop = gcDoWhile::New(&m_pool, nullptr);
        loop->SetChild(0, condition);
        return loop;
    }
    // A While of passes passes around body, counting them in counter; answers the outer loop.
    gcDoWhile* Passes(int passes, gcEventStackData::gcTemp counter, gcExpression* body)
    {
        gcDoWhile* const loop = While(Op(Temp(counter), gcValBinaryOp::kLess, Number(float(passes))));
        loop->GetBody().AddExpression(body);
        loop->GetBody().AddExpression(Set(Temp(counter), gcDoSetValue::kAdd, Number(1.0f)));
        return loop;
    }

private:
    cDynamicMemPool m_pool {"ScriptVersusLua", 16u << 20, 0};
};

// One event run from fresh frame numbers each time.
class ScriptRun {
public:
    explicit ScriptRun(gcEvent* event) : m_event(event) {}
    ~ScriptRun() { delete m_event; }
    ScriptRun(const ScriptRun&) = delete;
    ScriptRun& operator=(const ScriptRun&) = delete;

    gcEvent& GetEvent() { return *m_event; }

    // The frame's temporary answer after the run.
    float Run(gcEventStackData::gcTemp answer)
    {
        gcEventParams params;
        gcEventStackData data;
        m_event->Apply(params, data);
        return data.temps[answer];
    }

private:
    gcEvent* m_event;
};

using BuildFunc = void (*)(ScriptBuilder& builder, gcEvent& event, gcFunction& function);

// v = v * 1.0001 + 1, ten thousand times, in Temp1.
void BuildSetValues(ScriptBuilder& b, gcEvent& event, gcFunction&)
{
    gcExpression* last = nullptr;
    for (int k = 0; k < kSetValues; ++k) {
        gcValBinaryOp* const scaled = b.Op(b.Temp(gcEventStackData::kTemp1), gcValBinaryOp::kMultiply, b.Number(1.0001f));
        gcDoSetValue* const set = b.Set(b.Temp(gcEventStackData::kTemp1), gcDoSetValue::kAssign,
                                        b.Op(scaled, gcValBinaryOp::kAdd, b.Number(1.0f)));
        if (last != nullptr) {
            last->SetNext(set);
        } else {
            event.GetExpressions().SetHead(set);
        }
        last = set;
    }
}

std::string SetValuesLua()
{
    std::string source = "return function()\n  local v = 0\n";
    for (int k = 0; k < kSetValues; ++k) {
        source += "  v = v * 1.0001 + 1\n";
    }
    return source + "  return v\nend\n";
}

// i in Temp1 from 1, the even sum in Temp2, the odd one in Temp3, the passes of the outer
// loop in Temp4; the answer, even + odd, in Temp5.
void BuildWhileParity(ScriptBuilder& b, gcEvent& event, gcFunction&)
{
    using D = gcEventStackData;
    gcDoWhile* const inner = b.While(b.Op(b.Temp(D::kTemp1), gcValBinaryOp::kLessEqual, b.Number(float(kLoopCount))));
    gcDoEvaluation* const parity = gcDoEvaluation::New(b.GetPool(), nullptr);
    parity->SetChild(0, b.Op(b.Op(b.Temp(D::kTemp1), gcValBinaryOp::kModulo, b.Number(2.0f)), gcValBinaryOp::kEqual,
                             b.Number(0.0f)));
    parity->GetThen().AddExpression(b.Set(b.Temp(D::kTemp2), gcDoSetValue::kAdd, b.Temp(D::kTemp1)));
    parity->GetElse().AddExpression(b.Set(b.Temp(D::kTemp3), gcDoSetValue::kAdd, b.Temp(D::kTemp1)));
    inner->GetBody().AddExpression(parity);
    inner->GetBody().AddExpression(b.Set(b.Temp(D::kTemp1), gcDoSetValue::kAdd, b.Number(1.0f)));

    gcExpressionList& list = event.GetExpressions();
    list.AddExpression(b.Set(b.Temp(D::kTemp1), gcDoSetValue::kAssign, b.Number(1.0f)));
    list.AddExpression(b.Passes(kLoopCount / kPassesPerWhile, D::kTemp4, inner));
    list.AddExpression(b.Set(b.Temp(D::kTemp5), gcDoSetValue::kAssign,
                             b.Op(b.Temp(D::kTemp2), gcValBinaryOp::kAdd, b.Temp(D::kTemp3))));
}

constexpr const char* kWhileParityLua = R"(return function()
  local i, even, odd = 1, 0, 0
  while i <= 100000 do
    if i % 2 == 0 then
      even = even + i
    else
      odd = odd + i
    end
    i = i + 1
  end
  return even + odd
end
)";

// The function returns 0.25 Param1 + 0.75 Param2; the caller counts calls in Temp1 and sums
// weighted(Temp1, 2) into Temp2, the passes of the outer loop in Temp3.
void BuildFunctionCalls(ScriptBuilder& b, gcEvent& event, gcFunction& function)
{
    using D = gcEventStackData;
    gcExpressionList& body = function.GetOnCalled().GetExpressions();
    gcDoReturn* const result = gcDoReturn::New(b.GetPool(), nullptr);
    result->SetChild(0, b.Op(b.Op(b.Param(D::kParam1), gcValBinaryOp::kMultiply, b.Number(0.25f)), gcValBinaryOp::kAdd,
                             b.Op(b.Param(D::kParam2), gcValBinaryOp::kMultiply, b.Number(0.75f))));
    body.AddExpression(result);

    gcDoFunction* const call = gcDoFunction::New(b.GetPool(), nullptr);
    call->SetFunction(&function);
    call->SetChild(0, b.Temp(D::kTemp1));
    call->SetChild(1, b.Number(2.0f));

    gcDoWhile* const inner = b.While(b.Op(b.Temp(D::kTemp1), gcValBinaryOp::kLess, b.Number(float(kCallCount))));
    inner->GetBody().AddExpression(b.Set(b.Temp(D::kTemp2), gcDoSetValue::kAdd, call));
    inner->GetBody().AddExpression(b.Set(b.Temp(D::kTemp1), gcDoSetValue::kAdd, b.Number(1.0f)));
    event.GetExpressions().AddExpression(b.Passes(kCallCount / kPassesPerWhile, D::kTemp3, inner));
}

constexpr const char* kFunctionCallsLua = R"(local function weighted(a, b)
  return a * 0.25 + b * 0.75
end
return function()
  local i, sum = 0, 0
  while i < 100000 do
    sum = sum + weighted(i, 2)
    i = i + 1
  end
  return sum
end
)";

// Both sides of one workload, built once and checked against each other.
class Pair {
public:
    Pair(BuildFunc build, gcEventStackData::gcTemp answer, const std::string& luaSource)
        : m_lua(luaSource), m_functions(gcFunctionGroup::New(m_builder.GetPool(), nullptr)),
          m_ours(gcEvent::New(m_builder.GetPool(), nullptr)), m_answer(answer)
    {
        // In a group, so that the call's handle resolves.
        gcFunction* const function = gcFunction::New(m_builder.GetPool(), nullptr);
        function->SetName("weighted");
        m_functions->AddObject(function, cGUID(1, 0x5C81), false, false);
        build(m_builder, m_ours.GetEvent(), *function);
    }
    ~Pair() { delete m_functions; }
    Pair(const Pair&) = delete;
    Pair& operator=(const Pair&) = delete;

    // Null when both give the same number, to the precision our float numbers keep over
    // the run (relative 1e-3); compared on the first call only.
    const char* Mismatch() { return m_comparison.Mismatch([this] { return Compare(); }); }

    float RunOurs() { return m_ours.Run(m_answer); }
    double RunLua() const { return m_lua.Call(); }

private:
    const char* Compare()
    {
        if (!m_lua.IsLoaded()) {
            return "the Lua source does not compile";
        }
        const double ours = RunOurs();
        const double lua = m_lua.Call();
        return std::abs(ours - lua) <= 1e-3 * std::abs(lua) ? nullptr : "our event and the Lua function answer differently";
    }

    ScriptBuilder m_builder;
    LuaFunction m_lua;
    gcFunctionGroup* m_functions; // owns the function
    ScriptRun m_ours;
    gcEventStackData::gcTemp m_answer;
    tCompareOnce m_comparison;
};

Pair& SetValues()
{
    static Pair pair(BuildSetValues, gcEventStackData::kTemp1, SetValuesLua());
    return pair;
}
Pair& WhileParity()
{
    static Pair pair(BuildWhileParity, gcEventStackData::kTemp5, kWhileParityLua);
    return pair;
}
Pair& FunctionCalls()
{
    static Pair pair(BuildFunctionCalls, gcEventStackData::kTemp2, kFunctionCallsLua);
    return pair;
}

// Each pair is built on its benchmark's first run; side is Pair::RunOurs or Pair::RunLua.
template <auto Side>
void Run(benchmark::State& state, Pair& (*pairOf)())
{
    RunCheckedSide<Side>(state, pairOf());
}

// Each workload as "<work>/Ours" and "<work>/Lua".
const bool kRegistered = [] {
    const struct {
        const char* name;
        Pair& (*pair)();
    } works[] = {{"SetValues", &SetValues}, {"WhileParity", &WhileParity}, {"FunctionCalls", &FunctionCalls}};
    for (const auto& work : works) {
        const std::string name = work.name;
        benchmark::RegisterBenchmark((name + "/Ours").c_str(), Run<&Pair::RunOurs>, work.pair)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((name + "/Lua").c_str(), Run<&Pair::RunLua>, work.pair)->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

} // namespace

