// Entity For Each Active against Lua 5.4 walking tables: 1,000 active entities, every other
// one of a template in the category "Flammable", walked by one "Entity For Each Active" of
// Type "Match Any Category" whose body is one Set Value adding 1 to <Temp1>; and a Lua loop
// over 1,000 tables, every other one with "Flammable" in its category set, that tests the set
// and adds 1. Both count the entities in the category; the counts are compared before timing,
// and a mismatch fails the row.
//
//   EntityForEachActive/Ours: the action evaluated as a script runs it, in a fresh frame.
//   EntityForEachActive/Lua:  for each table, if its set holds the category, count + 1.

#include "BenchGameScope.h"

#include "gcKernel/action/gcDoEntityForEach.h"
#include "gcKernel/action/gcDoSetValue.h"
#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/entity/gcEntityTemplate.h"
#include "gcKernel/script/gcEvent.h"
#include "gcKernel/value/gcValEventVar.h"
#include "gcKernel/value/gcValNumber.h"

#include "cFoundation/memory/cStaticMemPool.h"
#include "cFoundation/object/cManager.h"
#include "cFoundation/system/cGUID.h"

#include "gcKernel/LuaFunction.h"
#include "shared/CheckedPair.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kEntities = 1000;

constexpr const char* kWalkLua = R"(local entities = {}
for i = 1, 1000 do
  entities[i] = {categories = (i % 2 == 1) and {Flammable = true} or {}}
end
local search = {"Flammable"}
return function()
  local count = 0
  for i = 1, #entities do
    local categories = entities[i].categories
    for j = 1, #search do
      if categories[search[j]] then
        count = count + 1
        break
      end
    end
  end
  return count
end
)";

// The active entities, the two templates they wear and the loop that counts the flammable
// ones.
class ActiveEntities {
public:
    ActiveEntities()
    {
        const gcEnumEntryRef flammable({}, cSubHandleT<gcEnumerationEntry>(0x00010001u));
        gcEntityTemplate* const crate = Template("Crate", 1);
        crate->GetCategories().SetSize(1, flammable);
        gcEntityTemplate* const rock = Template("Rock", 2);
        for (int i = 0; i < kEntities; ++i) {
            gcEntity* const entity = gcEntity::New(&m_pool, nullptr);
            entity->SetGUID(cGUID(0x5F, 0x100u + static_cast<uint32_t>(i)));
            cManager::Add(entity);
            entity->SetTemplate(cHandleT<gcEntityTemplate>(i % 2 == 0 ? crate : rock));
            entity->Activate(true);
            m_entities.push_back(entity);
        }
        m_pLoop = gcDoEntityForEach::New(&m_pool, nullptr);
        m_pLoop->GetSearchCategories().SetSize(1, flammable);
        gcValEventVar* const counter = gcValEventVar::New(&m_pool, nullptr);
        counter->Select(gcValEventVar::kEventTemporary, gcEventStackData::kTemp1);
        gcDoSetValue* const add = gcDoSetValue::New(&m_pool, m_pLoop);
        add->SetOp(gcDoSetValue::kAdd);
        add->SetChild(0, counter);
        add->SetChild(1, gcValNumber::Make(&m_pool, 1.0f));
        m_pLoop->GetBody().AddExpression(add);
    }
    ~ActiveEntities()
    {
        delete m_pLoop;
        for (gcEntity* entity : m_entities) {
            delete entity;
        }
        for (gcEntityTemplate* entityTemplate : m_templates) {
            delete entityTemplate;
        }
    }
    ActiveEntities(const ActiveEntities&) = delete;
    ActiveEntities& operator=(const ActiveEntities&) = delete;

    bool AreActive() const { return gcEntity::GetNumActiveEntities() == kEntities; }

    // The walk of one script run; the count it made.
    double Run()
    {
        gcEventParams params;
        gcEventStackData data;
        const gcEvent::gcStack frame(nullptr, params, data);
        m_pLoop->Evaluate();
        return data.temps[gcEventStackData::kTemp1];
    }

private:
    gcEntityTemplate* Template(const char* name, uint32_t guid)
    {
        gcEntityTemplate* const entityTemplate = gcEntityTemplate::New(&m_pool, nullptr);
        entityTemplate->SetName(name);
        entityTemplate->SetGUID(cGUID(0x5F, guid));
        cManager::Add(entityTemplate);
        m_templates.push_back(entityTemplate);
        return entityTemplate;
    }

    BenchGameScope m_game;
    cStaticMemPool m_pool {"EntityForEachVersusLua", 8 * 1024 * 1024, 0};
    std::vector<gcEntityTemplate*> m_templates;
    std::vector<gcEntity*> m_entities;
    gcDoEntityForEach* m_pLoop = nullptr;
};

// Both sides, built on the first run and compared once.
class Pair {
public:
    const char* Mismatch() { return m_comparison.Mismatch([this] { return Compare(); }); }
    double RunOurs() { return m_entities.Run(); }
    double RunLua() { return m_lua.Call(); }

private:
    const char* Compare()
    {
        if (!m_lua.IsLoaded()) {
            return "the Lua source does not compile";
        }
        if (!m_entities.AreActive()) {
            return "the entities are not all active";
        }
        const double ours = RunOurs();
        const double lua = RunLua();
        return ours == lua && ours == kEntities / 2 ? nullptr : "our walk and the Lua loop count differently";
    }

    ActiveEntities m_entities;
    LuaFunction m_lua {kWalkLua};
    tCompareOnce m_comparison;
};

Pair& Walks()
{
    static Pair pair;
    return pair;
}

template <double (Pair::*Side)()>
void Run(benchmark::State& state)
{
    RunCheckedSide<Side>(state, Walks());
}

BENCHMARK(Run<&Pair::RunOurs>)->Name("EntityForEachActive/Ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(Run<&Pair::RunLua>)->Name("EntityForEachActive/Lua")->Unit(benchmark::kMicrosecond);

} // namespace
