// Entity Send Message against Lua 5.4 resolving an object and calling its method: inside one
// running event, 10,000 evaluations of Entity Send Message ("Sent", "Low Level") of "Attack"
// with the parameters 2.5 and <Temp1> (the loop's count, set before each evaluation) to an
// entity of a stationary controller whose running state handles "Attack" by returning
// <Param1> + <Param2>; and a Lua loop that as many times calls a C function registered in its
// state, which resolves the same entity by its handle and gives the entity's Lua object, then
// calls the "Attack" its metatable gives with the same two numbers. Both sides sum the
// answers; the sums are compared before timing, and a mismatch fails the row.
//
//   EntitySendMessage/Ours: the action evaluated as a script runs it, in the event's frame.
//   EntitySendMessage/Lua:  sum = sum + resolve(handle):Attack(2.5, i), in a Lua loop.

#include "BenchGameScope.h"

#include "gcKernel/action/gcDoEntitySendMessage.h"
#include "gcKernel/action/gcDoReturn.h"
#include "gcKernel/entity/controller/gcEntityController.h"
#include "gcKernel/entity/controller/gcStationaryControllerTemplate.h"
#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/entity/gcEntityTemplate.h"
#include "gcKernel/script/gcEnumeration.h"
#include "gcKernel/script/gcEnumerationEntry.h"
#include "gcKernel/script/gcEnumerationGroup.h"
#include "gcKernel/script/gcEvent.h"
#include "gcKernel/script/gcStateHandler.h"
#include "gcKernel/script/gcStateInfo.h"
#include "gcKernel/script/gcStateMachine.h"
#include "gcKernel/script/gcStateMessages.h"
#include "gcKernel/value/gcValBinaryOp.h"
#include "gcKernel/value/gcValEventVar.h"
#include "gcKernel/value/gcValNumber.h"

#include "cFoundation/memory/cStaticMemPool.h"
#include "cFoundation/object/cManager.h"
#include "cFoundation/system/cGUID.h"

#include "gcKernel/LuaFunction.h"
#include "shared/CheckedPair.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kSends = 10000;
constexpr float kFirstParam = 2.5f;

constexpr const char* kSendLua = R"(local resolve, handle = resolve_entity, entity_handle
return function()
  local sum = 0
  for i = 0, 9999 do
    local entity = resolve(handle)
    sum = sum + entity:Attack(2.5, i)
  end
  return sum
end
)";

// The entity's Lua object: a table whose metatable gives the handler.
constexpr const char* kEntityObjectLua =
    "return setmetatable({}, {__index = {Attack = function(self, a, b) return a + b end}})";

// The receiving entity, its template, machine and message, and the action that sends to it.
class Receiver {
public:
    Receiver()
    {
        gcEnumeration* const orders = Live<gcEnumeration>(m_enumerations, "Orders", 1);
        gcEnumerationEntry* const entry = gcEnumerationEntry::New(&m_pool, orders);
        entry->SetName("Attack");
        orders->AddNew(entry, &m_attack);

        gcStateMachine* const machine = Live<gcStateMachine>(m_machines, "Guard", 2);
        gcState* const idle = gcState::New(&m_pool, machine);
        machine->AddState(idle);
        machine->SetInitialState(0);
        gcStateHandler* const handler = gcStateHandler::New(&m_pool, idle);
        handler->SetMessage(m_attack);
        handler->SetAction(gcStateHandlerBase::kEvent);
        gcDoReturn* const answer = gcDoReturn::New(&m_pool, nullptr);
        answer->SetChild(0, Sum());
        handler->GetEvent()->GetExpressions().AddExpression(answer);
        idle->GetHandlers().Add(handler);

        m_pTemplate = gcEntityTemplate::New(&m_pool, nullptr);
        m_pTemplate->SetName("Guard");
        m_pTemplate->SetGUID(cGUID(0x5E, 3));
        cManager::Add(m_pTemplate);
        gcStationaryControllerTemplate* const controller = gcStationaryControllerTemplate::New(&m_pool, m_pTemplate);
        controller->SetStateMachine(gcEntityControllerTemplate::kLowLevel, cHandleT<gcStateMachine>(machine));
        m_pTemplate->GetControllers().Add(controller);
        m_pEntity = gcEntity::New(&m_pool, nullptr);
        m_pEntity->SetName("Guard01");
        m_pEntity->SetGUID(cGUID(0x5E, 4));
        cManager::Add(m_pEntity);
        m_hEntity = cHandleT<gcEntity>(m_pEntity);
        m_pEntity->SetTemplate(cHandleT<gcEntityTemplate>(m_pTemplate));
        m_pEntity->SetPrimaryController(0, true);
        if (gcEntityController* const primary = m_pEntity->GetPrimaryController()) {
            primary->GetStateInfo(gcEntityControllerTemplate::kLowLevel)
                .Send(gcStateMessages::kStateMachineEnter, gcEventParams(), gcEventStackData());
        }

        m_pAction = gcDoEntitySendMessage::New(&m_pool, nullptr);
        m_pAction->GetMessage().SetHelper(gcDesiredEnumerationEntryHelper(m_attack));
        m_pAction->SetChild(0, gcValNumber::Make(&m_pool, kFirstParam));
        m_pAction->SetChild(1, EventVar(gcValEventVar::kEventTemporary, gcEventStackData::kTemp1));
    }
    ~Receiver()
    {
        delete m_pAction;
        delete m_pEntity;
        delete m_pTemplate;
        delete m_machines;
        delete m_enumerations;
    }
    Receiver(const Receiver&) = delete;
    Receiver& operator=(const Receiver&) = delete;

    const cHandleT<gcEntity>& GetHandle() const { return m_hEntity; }
    bool IsRunning() const
    {
        const gcEntityController* const primary = m_pEntity->GetPrimaryController();
        return primary != nullptr &&
               gcStateMachine::Resolve(primary->GetStateInfo(gcEntityControllerTemplate::kLowLevel).GetCurState()) !=
                   nullptr;
    }

    // The sends of one script run whose <Initiator> is the entity.
    double Run()
    {
        gcEventParams params(m_pEntity, nullptr, nullptr);
        gcEventStackData data;
        const gcEvent::gcStack frame(nullptr, params, data);
        double sum = 0.0;
        for (int i = 0; i < kSends; ++i) {
            data.temps[0] = static_cast<float>(i);
            sum += m_pAction->Evaluate();
        }
        return sum;
    }

private:
    template <class T, class Group>
    T* Live(Group* group, const char* name, uint32_t guid)
    {
        T* const object = T::New(&m_pool, nullptr);
        object->SetName(name);
        group->AddObject(object, cGUID(guid, 0x5E), false, false);
        return object;
    }
    gcExpression* EventVar(gcValEventVar::gcVar var, int index)
    {
        gcValEventVar* const value = gcValEventVar::New(&m_pool, nullptr);
        value->Select(var, index);
        return value;
    }
    // <Param1> + <Param2>.
    gcExpression* Sum()
    {
        gcValBinaryOp* const sum = gcValBinaryOp::New(&m_pool, nullptr);
        sum->SetOp(gcValBinaryOp::kAdd);
        sum->SetChild(0, EventVar(gcValEventVar::kEventParameter, gcEventStackData::kParam1));
        sum->SetChild(1, EventVar(gcValEventVar::kEventParameter, gcEventStackData::kParam2));
        return sum;
    }

    BenchGameScope m_game;
    cStaticMemPool m_pool {"EntitySendMessageVersusLua", 4 * 1024 * 1024, 0};
    gcEnumerationGroup* m_enumerations = gcEnumerationGroup::New(&m_pool, nullptr);
    gcStateMachineGroup* m_machines = gcStateMachineGroup::New(&m_pool, nullptr);
    gcEnumEntryRef m_attack;
    gcEntityTemplate* m_pTemplate = nullptr;
    gcEntity* m_pEntity = nullptr;
    cHandleT<gcEntity> m_hEntity;
    gcDoEntitySendMessage* m_pAction = nullptr;
};

// resolve_entity(handle): the entity's Lua object, kept in the registry under the entity's
// address; nil when the handle no longer resolves.
int ResolveEntity(lua_State* state)
{
    const auto* const handle = static_cast<const cHandleT<gcEntity>*>(lua_touserdata(state, 1));
    const gcEntity* const entity = handle != nullptr ? handle->Get() : nullptr;
    if (entity == nullptr) {
        lua_pushnil(state);
    } else {
        lua_rawgetp(state, LUA_REGISTRYINDEX, entity);
    }
    return 1;
}

// Registers resolve_entity, the entity's handle and its Lua object.
void PrepareEntity(lua_State* state, const cHandleT<gcEntity>& handle)
{
    lua_register(state, "resolve_entity", &ResolveEntity);
    lua_pushlightuserdata(state, const_cast<cHandleT<gcEntity>*>(&handle));
    lua_setglobal(state, "entity_handle");
    if (luaL_dostring(state, kEntityObjectLua) == LUA_OK) {
        lua_rawsetp(state, LUA_REGISTRYINDEX, handle.Get());
    }
}

// Both sides, built on the first run and compared once.
class Pair {
public:
    const char* Mismatch() { return m_comparison.Mismatch([this] { return Compare(); }); }
    double RunOurs() { return m_receiver.Run(); }
    double RunLua() { return m_lua.Call(); }

private:
    const char* Compare()
    {
        if (!m_lua.IsLoaded()) {
            return "the Lua source does not compile";
        }
        if (!m_receiver.IsRunning()) {
            return "the entity's machine did not start";
        }
        const double ours = RunOurs();
        const double lua = RunLua();
        return ours == lua ? nullptr : "our send and the Lua call answer differently";
    }

    Receiver m_receiver;
    LuaFunction m_lua {kSendLua, [this](lua_State* state) { PrepareEntity(state, m_receiver.GetHandle()); }};
    tCompareOnce m_comparison;
};

Pair& Sends()
{
    static Pair pair;
    return pair;
}

template <double (Pair::*Side)()>
void Run(benchmark::State& state)
{
    RunCheckedSide<Side>(state, Sends());
}

BENCHMARK(Run<&Pair::RunOurs>)->Name("EntitySendMessage/Ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(Run<&Pair::RunLua>)->Name("EntitySendMessage/Lua")->Unit(benchmark::kMicrosecond);

} // namespace
