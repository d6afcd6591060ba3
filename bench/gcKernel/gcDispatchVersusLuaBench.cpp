// Message dispatch against Lua 5.4 looking a method up: 100,000 sends of "Attack" to a state
// info running the bottom machine of a three-deep family, whose state overrides the middle
// machine's, which overrides the top machine's, where the only handler of "Attack" runs; and
// a Lua loop that looks "Attack" up through a chain of three metatables and calls it as many
// times. Each level of both also answers "Flee", so that a look-up passes over a miss. The
// handler returns half the number it is sent, and both sides sum the answers; the sums are
// compared before timing, and a mismatch fails the row.
//
//   Dispatch/Ours: the sends from the game's side, as entities send, each with <Param1> = i.
//   Dispatch/Lua:  local h = object.Attack; sum = sum + h(object, i), in a Lua loop.

#include "gcKernel/action/gcDoReturn.h"
#include "gcKernel/script/gcEnumeration.h"
#include "gcKernel/script/gcEnumerationGroup.h"
#include "gcKernel/script/gcEvent.h"
#include "gcKernel/script/gcStateHandler.h"
#include "gcKernel/script/gcStateInfo.h"
#include "gcKernel/script/gcStateMachine.h"
#include "gcKernel/script/gcStateMessages.h"
#include "gcKernel/value/gcValBinaryOp.h"
#include "gcKernel/value/gcValEventVar.h"
#include "gcKernel/value/gcValNumber.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/system/cGUID.h"

#include "gcKernel/LuaFunction.h"
#include "shared/CheckedPair.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr int kSends = 100000;

constexpr const char* kDispatchLua = R"(local base = {}
function base.Attack(self, x) return x * 0.5 end
function base.Flee(self, x) return 0 end
local mid = setmetatable({Flee = function(self, x) return 1 end}, {__index = base})
local top = setmetatable({Flee = function(self, x) return 2 end}, {__index = mid})
local object = setmetatable({}, {__index = top})
return function()
  local sum = 0
  for i = 0, 99999 do
    local h = object.Attack
    sum = sum + h(object, i)
  end
  return sum
end
)";

// The family, its messages and the state info that runs it.
class Family {
public:
    Family()
    {
        gcEnumeration* const messages = Live<gcEnumeration>(m_enumerations, "System Messages", 1);
        const cEnum* const names = cGetEnum(gcStateMessages::gcSystemMessage {});
        for (int n = 0; n < gcStateMessages::kNumSystemMessages; ++n) {
            gcEnumEntryRef ref;
            AddEntry(messages, names->GetEntryName(n), &ref);
        }
        gcStateMessages::SetEnumeration(messages);
        gcEnumeration* const orders = Live<gcEnumeration>(m_enumerations, "Orders", 2);
        AddEntry(orders, "Flee", &m_flee);
        AddEntry(orders, "Attack", &m_attack);

        gcStateMachine* const top = Live<gcStateMachine>(m_machines, "Top", 3);
        gcStateMachine* const mid = Live<gcStateMachine>(m_machines, "Mid", 4);
        gcStateMachine* const bottom = Live<gcStateMachine>(m_machines, "Bottom", 5);
        mid->SetParent(top);
        bottom->SetParent(mid);
        gcState* const attacks = AddState(top, nullptr);
        gcState* const overriding = AddState(mid, attacks);
        gcState* const running = AddState(bottom, overriding);
        for (gcState* state : {attacks, overriding, running}) {
            Handle(state, m_flee, gcValNumber::Make(&m_pool, 1.0f));
        }
        Handle(attacks, m_attack, Half());
        m_info.Reset(bottom, gcStateRef(bottom, running->GetHandle()));
        m_info.Send(gcStateMessages::kStateMachineEnter, gcEventParams(), gcEventStackData());
    }
    ~Family()
    {
        gcStateMessages::SetEnumeration({});
        delete m_machines;
        delete m_enumerations;
    }
    Family(const Family&) = delete;
    Family& operator=(const Family&) = delete;

    bool IsRunning() const { return gcStateMachine::Resolve(m_info.GetCurState()) != nullptr; }

    double Run()
    {
        const gcEventParams params;
        double sum = 0.0;
        for (int i = 0; i < kSends; ++i) {
            const gcEventStackData data(static_cast<float>(i));
            sum += m_info.Send(m_attack, params, data);
        }
        return sum;
    }

private:
    template <class T, class Group>
    T* Live(Group* group, const char* name, uint32_t guid)
    {
        T* const object = T::New(&m_pool, nullptr);
        object->SetName(name);
        group->AddObject(object, cGUID(guid, 0xD15), false, false);
        return object;
    }
    void AddEntry(gcEnumeration* enumeration, const char* name, gcEnumEntryRef* out)
    {
        gcEnumerationEntry* const entry = gcEnumerationEntry::New(&m_pool, enumeration);
        entry->SetName(name);
        enumeration->AddNew(entry, out);
    }
    gcState* AddState(gcStateMachine* machine, const gcState* overrides)
    {
        gcState* const state = gcState::New(&m_pool, machine);
        if (overrides != nullptr) {
            state->SetParent(gcStateRef(overrides->GetStateMachine(), overrides->GetHandle()));
        }
        machine->AddState(state);
        return state;
    }
    // A handler of message whose event returns value.
    void Handle(gcState* state, const gcEnumEntryRef& message, gcExpression* value)
    {
        gcStateHandler* const handler = gcStateHandler::New(&m_pool, state);
        handler->SetMessage(message);
        handler->SetAction(gcStateHandlerBase::kEvent);
        gcDoReturn* const answer = gcDoReturn::New(&m_pool, nullptr);
        answer->SetChild(0, value);
        handler->GetEvent()->GetExpressions().AddExpression(answer);
        state->GetHandlers().Add(handler);
    }
    // <Param1> * 0.5.
    gcExpression* Half()
    {
        gcValEventVar* const param = gcValEventVar::New(&m_pool, nullptr);
        param->Select(gcValEventVar::kEventParameter, gcEventStackData::kParam1);
        gcValBinaryOp* const half = gcValBinaryOp::New(&m_pool, nullptr);
        half->SetOp(gcValBinaryOp::kMultiply);
        half->SetChild(0, param);
        half->SetChild(1, gcValNumber::Make(&m_pool, 0.5f));
        return half;
    }

    cDynamicMemPool m_pool {"DispatchVersusLua", 1u << 20, 0};
    gcEnumerationGroup* m_enumerations = gcEnumerationGroup::New(&m_pool, nullptr);
    gcStateMachineGroup* m_machines = gcStateMachineGroup::New(&m_pool, nullptr);
    gcEnumEntryRef m_attack;
    gcEnumEntryRef m_flee;
    gcStateInfo m_info;
};

// Both sides, built on the first run and compared once.
class Pair {
public:
    const char* Mismatch() { return m_comparison.Mismatch([this] { return Compare(); }); }
    double RunOurs() { return m_family.Run(); }
    double RunLua() { return m_lua.Call(); }

private:
    const char* Compare()
    {
        if (!m_lua.IsLoaded()) {
            return "the Lua source does not compile";
        }
        if (!m_family.IsRunning()) {
            return "the machine did not start";
        }
        const double ours = RunOurs();
        const double lua = RunLua();
        return std::abs(ours - lua) <= 1e-6 * std::abs(lua) ? nullptr : "our dispatch and the Lua look-up answer differently";
    }

    Family m_family;
    LuaFunction m_lua {kDispatchLua};
    tCompareOnce m_comparison;
};

Pair& Dispatch()
{
    static Pair pair;
    return pair;
}

template <double (Pair::*Side)()>
void Run(benchmark::State& state)
{
    RunCheckedSide<Side>(state, Dispatch());
}

BENCHMARK(Run<&Pair::RunOurs>)->Name("Dispatch/Ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(Run<&Pair::RunLua>)->Name("Dispatch/Lua")->Unit(benchmark::kMicrosecond);

} // namespace
