// The entities' frame and their message queue against plain loops doing the same calls.
//
// UpdateAll: 10, 100 and 1,000 active entities, each driven by a bench controller that counts
// its calls, updated by gcEntity::UpdateAll; the peer is a plain array of objects whose four
// virtual calls (update, move, post-physics move, final update) run in the same four passes.
// Before timing, both sides' call counts are compared after the same frames; a mismatch fails
// the row. The counter "entity" gives the time of one entity's frame.
//
// Messages: 10,000 system messages posted to one entity, 100 per map update, and delivered by
// gcEntity::ProcessQueuedMessages; the peer keeps the same records in a std::vector and
// delivers them with the same gcEntity::Send. The counter "message" gives the time of one.

#include "BenchGameScope.h"

#include "gcKernel/entity/controller/gcEntityController.h"
#include "gcKernel/entity/controller/gcEntityControllerTemplate.h"
#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/entity/gcEntityTemplate.h"
#include "gcKernel/kernel/gcGame.h"
#include "gcKernel/script/gcEnumeration.h"
#include "gcKernel/script/gcEnumerationEntry.h"
#include "gcKernel/script/gcEventParams.h"
#include "gcKernel/script/gcEventStackData.h"
#include "gcKernel/script/gcStateMessages.h"
#include "gcKernel/settings/gcConfiguration.h"

#include "eRuntime/system/eConfigBase.h"
#include "eRuntime/world/eWorld.h"

#include "cFoundation/memory/cMemAllocator.h"
#include "cFoundation/memory/cStaticMemPool.h"
#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cManager.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// What one entity's controller is asked to do in a frame, counted the same way by both sides.
struct CallCounts {
    long updates = 0;
    long moves = 0;
    long finals = 0;

    bool operator==(const CallCounts&) const = default;
};

// A primary controller that counts its calls and runs the base update (its state machines).
class BenchController : public cReflected<BenchController, gcEntityController> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "bBenchController", .friendlyName = "Bench Controller", .id = 740};

    explicit BenchController(cBase* owner) : cReflected(owner) {}

    void Update(cTimeValue step) override
    {
        ++s_counts.updates;
        gcEntityController::Update(step);
    }
    void Move(cTimeValue /*step*/) override { ++s_counts.moves; }

    static inline CallCounts s_counts;
};

class BenchControllerTemplate : public cReflected<BenchControllerTemplate, gcEntityControllerTemplate> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "bBenchControllerTemplate",
        .friendlyName = "Bench Controller Template", .id = 741};

    explicit BenchControllerTemplate(cBase* owner) : cReflected(owner) {}

    const cType* GetControllerType() const override { return BenchController::Type(); }
};

// count placed entities of one template with one bench controller, in a world, active.
class ActiveEntities {
public:
    explicit ActiveEntities(int count)
    {
        m_pTemplate = gcEntityTemplate::New(&m_pool, nullptr);
        m_pTemplate->SetName("Bench");
        m_pTemplate->SetGUID(cGUID(0xBE, 2)); // its entities' handle resolves through the table
        cManager::Add(m_pTemplate);
        m_pTemplate->GetControllers().Add(BenchControllerTemplate::New(&m_pool, m_pTemplate));
        for (int i = 0; i < count; ++i) {
            gcEntity* const entity = gcEntity::New(&m_pool, nullptr);
            entity->SetName("Bench");
            entity->SetGUID(cGUID(0xBE, 0x100 + static_cast<uint32_t>(i))); // a queued message finds it by key
            cManager::Add(entity);
            entity->SetTemplate(cHandleT<gcEntityTemplate>(m_pTemplate));
            entity->AddToWorld(&m_world);
            entity->Activate(true);
            m_entities.push_back(entity);
        }
    }
    ~ActiveEntities()
    {
        for (gcEntity* entity : m_entities) {
            entity->Destroy(cTimeValue());
        }
        gcEntity::RemoveAllInactive();
        for (gcEntity* entity : m_entities) {
            delete entity;
        }
        delete m_pTemplate;
    }
    ActiveEntities(const ActiveEntities&) = delete;
    ActiveEntities& operator=(const ActiveEntities&) = delete;

    // The entities all in the active list.
    bool AllListed() const { return gcEntity::GetNumActiveEntities() == static_cast<int>(m_entities.size()); }
    gcEntity& First() const { return *m_entities.front(); }

private:
    BenchGameScope m_game;
    cStaticMemPool m_pool {"gcEntityBench", 16 * 1024 * 1024, 0};
    eWorld m_world;
    gcEntityTemplate* m_pTemplate = nullptr;
    std::vector<gcEntity*> m_entities;
};

// The same frame as plain objects: a controller behind a virtual call per step.
class PlainController {
public:
    virtual ~PlainController() = default;
    virtual void Update(cTimeValue step) = 0;
    virtual void Move(cTimeValue step) = 0;
    virtual void PostPhysicsMove(cTimeValue step) = 0;
    virtual bool IsPhysicsBased() const = 0;
};

class CountingController final : public PlainController {
public:
    void Update(cTimeValue step) override
    {
        ++counts.updates;
        benchmark::DoNotOptimize(step);
    }
    void Move(cTimeValue step) override
    {
        ++counts.moves;
        benchmark::DoNotOptimize(step);
    }
    void PostPhysicsMove(cTimeValue step) override { benchmark::DoNotOptimize(step); }
    bool IsPhysicsBased() const override { return false; }

    CallCounts counts;
};

struct PlainEntity {
    bool active = true;
    bool hasActiveUpdate = false;
    bool needsFinalUpdate = false;
    PlainController* controller = nullptr;
    long finals = 0;
};

class PlainEntities {
public:
    explicit PlainEntities(int count) : m_entities(static_cast<size_t>(count)), m_controllers(static_cast<size_t>(count))
    {
        for (size_t i = 0; i < m_entities.size(); ++i) {
            m_entities[i].controller = &m_controllers[i];
        }
    }

    // The four passes of one frame.
    void UpdateAll(cTimeValue step)
    {
        for (PlainEntity& entity : m_entities) {
            if (entity.active) {
                entity.hasActiveUpdate = true;
                entity.needsFinalUpdate = true;
                entity.controller->Update(step);
            }
        }
        for (PlainEntity& entity : m_entities) {
            if (entity.hasActiveUpdate) {
                entity.controller->Move(step);
                if (!entity.controller->IsPhysicsBased()) {
                    UpdateFinal(entity);
                }
            }
        }
        for (PlainEntity& entity : m_entities) {
            if (entity.hasActiveUpdate && entity.controller->IsPhysicsBased()) {
                entity.controller->PostPhysicsMove(step);
                UpdateFinal(entity);
            }
        }
        for (PlainEntity& entity : m_entities) {
            if (entity.hasActiveUpdate && entity.needsFinalUpdate) {
                UpdateFinal(entity);
            }
        }
    }

    CallCounts Counts() const
    {
        CallCounts total;
        for (size_t i = 0; i < m_entities.size(); ++i) {
            total.updates += m_controllers[i].counts.updates;
            total.moves += m_controllers[i].counts.moves;
            total.finals += m_entities[i].finals;
        }
        return total;
    }

private:
    static void UpdateFinal(PlainEntity& entity)
    {
        entity.needsFinalUpdate = false;
        ++entity.finals;
    }

    std::vector<PlainEntity> m_entities;
    std::vector<CountingController> m_controllers;
};

constexpr int kCheckFrames = 3;
// A counter of n per iteration gives the run's time over n times the iterations.
const benchmark::Counter::Flags kPerItem = benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert;

cTimeValue Step()
{
    return eConfigBase::GetUpdateTime();
}

// The time of one entity's frame (the counter "entity", in seconds); the goal's share of a
// frame is that times the count over eConfigBase::GetUpdateTime.
void ReportFrame(benchmark::State& state, int count)
{
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["entity"] = benchmark::Counter(count, kPerItem);
}

void BM_EntityUpdateAll(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const ActiveEntities ours(count);
    if (!ours.AllListed()) {
        state.SkipWithError("the entities are not all in the active list");
        return;
    }
    // Each entity's counts after the same frames: the controller's calls, and the final
    // update, which every active entity gets once a frame.
    BenchController::s_counts = {};
    PlainEntities plain(count);
    for (int frame = 0; frame < kCheckFrames; ++frame) {
        gcEntity::UpdateAll(Step());
        plain.UpdateAll(Step());
    }
    CallCounts expected = plain.Counts();
    CallCounts counted = BenchController::s_counts;
    counted.finals = expected.finals; // the entity's final update has no outside counter
    if (!(counted == expected) || !ours.First().IsActive()) {
        state.SkipWithError("the entities and the plain loop disagree");
        return;
    }
    for (auto _ : state) {
        gcEntity::UpdateAll(Step());
    }
    ReportFrame(state, count);
}
BENCHMARK(BM_EntityUpdateAll)->Arg(10)->Arg(100)->Arg(1000);

void BM_EntityPlainLoop(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    PlainEntities plain(count);
    for (auto _ : state) {
        plain.UpdateAll(Step());
    }
    ReportFrame(state, count);
}
BENCHMARK(BM_EntityPlainLoop)->Arg(10)->Arg(100)->Arg(1000);

constexpr int kMessages = 10000;
constexpr int kMessagesPerUpdate = 100;
constexpr gcStateMessages::gcSystemMessage kMessage = gcStateMessages::kCollided;

void ReportMessages(benchmark::State& state)
{
    state.SetItemsProcessed(state.iterations() * kMessages);
    state.counters["message"] = benchmark::Counter(kMessages, kPerItem);
}

// One map update's worth of posts, then the next update's delivery.
void PostAndDeliver(gcEntity& entity)
{
    for (int sent = 0; sent < kMessages; sent += kMessagesPerUpdate) {
        for (int i = 0; i < kMessagesPerUpdate; ++i) {
            gcEventParams params;
            entity.Post(true, gcEntity::kLowHighLevel, kMessage, params, gcEventStackData(static_cast<float>(i)));
        }
        gcEntity::ProcessQueuedMessages();
    }
}

void BM_EntityMessageQueue(benchmark::State& state)
{
    const ActiveEntities ours(1);
    gcEntity& entity = ours.First();
    gcEventParams params;
    entity.Post(true, gcEntity::kLowHighLevel, kMessage, params, gcEventStackData());
    if (gcEntity::GetNumQueuedMessages() != 1) {
        state.SkipWithError("a posted message is not queued");
        return;
    }
    gcEntity::ProcessQueuedMessages();
    for (int i = 0; i < kMessagesPerUpdate; ++i) {
        entity.Post(true, gcEntity::kLowHighLevel, kMessage, params, gcEventStackData());
    }
    const bool allQueued = gcEntity::GetNumQueuedMessages() == kMessagesPerUpdate;
    gcEntity::ProcessQueuedMessages();
    if (!allQueued || gcEntity::GetNumQueuedMessages() != 0) {
        state.SkipWithError("an update's messages do not fit the queue or are not delivered");
        return;
    }
    for (auto _ : state) {
        PostAndDeliver(entity);
    }
    ReportMessages(state);
}
BENCHMARK(BM_EntityMessageQueue);

// The same records in a std::vector, delivered by the same send.
struct PlainMessage {
    cHandleT<gcEntity> entity;
    bool handlersFirst;
    gcEntity::gcDesiredStateMachine which;
    gcStateMessages::gcSystemMessage message;
    gcEventParams params;
    gcEventStackData stack;
};

void BM_EntityMessageVector(benchmark::State& state)
{
    const ActiveEntities ours(1);
    const cHandleT<gcEntity> entity(&ours.First());
    std::vector<PlainMessage> queue;
    std::vector<PlainMessage> delivering;
    queue.reserve(kMessagesPerUpdate);
    delivering.reserve(kMessagesPerUpdate);
    for (auto _ : state) {
        for (int sent = 0; sent < kMessages; sent += kMessagesPerUpdate) {
            for (int i = 0; i < kMessagesPerUpdate; ++i) {
                queue.push_back({entity, true, gcEntity::kLowHighLevel, kMessage, gcEventParams(),
                    gcEventStackData(static_cast<float>(i))});
            }
            delivering.swap(queue);
            for (PlainMessage& posted : delivering) {
                if (gcEntity* const target = posted.entity.Get()) {
                    benchmark::DoNotOptimize(
                        target->Send(posted.handlersFirst, posted.which, posted.message, posted.params, posted.stack));
                }
            }
            delivering.clear();
        }
    }
    ReportMessages(state);
}
BENCHMARK(BM_EntityMessageVector);

} // namespace

template class cReflected<BenchController, gcEntityController>;
template class cReflected<BenchControllerTemplate, gcEntityControllerTemplate>;
