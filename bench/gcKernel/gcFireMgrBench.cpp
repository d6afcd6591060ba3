// The fire managers' own work, with a fixed seed: heat and water requests over 2,000
// containers (a sphere of 3 m somewhere in a 100-metre cube each call), and a manager's frame
// with 0 to 8,000 burning nodes over 1 to 1,300 containers in the surface kind's bands and
// flame budget, the camera in the middle. Counters: each pass's time of the last frame (emit,
// flames, total) in milliseconds. No peer: the goals are absolute (a request at most 20 µs,
// a frame at most 3% of a 1/30 s frame at 8,000 nodes, linear in them, the emission flat).

#include "gcKernel/fire/gcFireCont.h"
#include "gcKernel/fire/gcFireContMgr.h"
#include "gcKernel/fire/gcFireNode.h"
#include "gcKernel/fire/gcFlameTemplate.h"
#include "gcKernel/fire/gcSweepAndPrune.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cPropertyGroup.h"

#include <benchmark/benchmark.h>

#include <cfloat>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr float kFrameSeconds = 1.0f / 30.0f;
constexpr float kSide = 100.0f; // metres

// A container that takes heat and water as numbers and emits its nodes' heat.
class BenchCont : public cReflected<BenchCont, gcFireCont> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "BenchCont", .friendlyName = "Bench Fire Cont", .id = 726};

    explicit BenchCont(cBase* owner) : cReflected(owner) {}
    void ApplyHeat(float amount, const mVec3& /*centre*/, float /*radius*/, bool /*queried*/) override
    {
        m_fHeat += amount;
    }
    void EmitHeatTo(gcFireCont* target, float seconds) override { target->ApplyHeat(seconds, GetPos(), 1.0f, true); }
    void ApplyWater(float amount, const mVec3& /*centre*/, float /*radius*/) override { m_fHeat -= amount; }
    void Place(const mBox& box) { SetAABBox(box); }

    float m_fHeat = 0.0f;
};

// A manager of containerCapacity containers with the surface kind's bands and budget.
class BenchMgr : public gcFireContMgr {
public:
    BenchMgr(int containerCapacity, cDynamicMemPool* pool, gcSweepAndPrune* finder)
        : gcFireContMgr(containerCapacity, 1000, false, pool, finder, gcFireCont::kSurface)
    {
        static constexpr sBandSpec kEmit[] = {
            {10.0f, 0.5f, 1200, 20}, {20.0f, 2.0f, 2000, 20}, {30.0f, 10.0f, 3000, 10}, {FLT_MAX, 20.0f, 8000, 5}};
        CreateEmitLists(kEmit);
    }
};

// Containers in a cube, registered with a manager and the finder, and burning nodes among
// them.
class FireScene {
public:
    FireScene(int containers, int nodes) : m_manager(2000, &m_pool, &m_finder)
    {
        std::mt19937 random(uint32_t(containers) * 7919u + uint32_t(nodes));
        std::uniform_real_distribution<float> position(0.0f, kSide);
        for (int i = 0; i < containers; ++i) {
            BenchCont* const container = BenchCont::New(&m_pool, nullptr);
            const mVec3 min(position(random), position(random), position(random));
            mVec3 max = min;
            max += mVec3(2.0f);
            container->Place(mBox(min, max));
            m_manager.AddObject(container);
            container->SetSweepAndPruneIdx(m_finder.AddObject(container->GetAABBox(), container));
            m_containers.push_back(container);
        }
        m_flameTemplate = MakeFlameTemplate();
        m_nodes.resize(size_t(nodes));
        for (int i = 0; i < nodes; ++i) {
            gcFireNode& node = m_nodes[size_t(i)];
            const BenchCont& owner = *m_containers[size_t(i % containers)];
            node.Create(100.0f);
            node.SetFlameTemplate(m_flameTemplate);
            node.m_localToWorld.origin = owner.GetAABBox().min;
            node.m_bBurning = true;
            node.m_nSweepAndPruneIdx = owner.GetSweepAndPruneIdx();
            m_manager.AddNode(&node);
        }
    }
    ~FireScene()
    {
        for (gcFireNode& node : m_nodes) {
            m_manager.RemoveNode(&node);
        }
        for (BenchCont* const container : m_containers) {
            m_manager.RemoveObject(container);
            m_finder.RemoveObject(container->GetSweepAndPruneIdx());
            delete container;
        }
        delete m_flameTemplate;
    }

    BenchMgr& Manager() { return m_manager; }

private:
    // A flame of heat 10 and radius 1 without geometry.
    gcFlameTemplate* MakeFlameTemplate()
    {
        class PlainFlame : public gcFlameTemplate {
        public:
            using gcFlameTemplate::gcFlameTemplate;

        protected:
            void AssignCopy(const cBase* /*source*/) override {}
        };
        gcFlameTemplate* const flame = new (&m_pool, __FILE__, __LINE__) PlainFlame(nullptr);
        flame->GetProperties()->FindProperty("Heat")->SetValue(*flame, 10.0f);
        flame->GetProperties()->FindProperty("Radius")->SetValue(*flame, 1.0f);
        return flame;
    }

    cDynamicMemPool m_pool {"gcFireMgrBench", 1u << 25, 0};
    gcSweepAndPrune m_finder {5136, 90000, &m_pool};
    BenchMgr m_manager;
    std::vector<BenchCont*> m_containers;
    std::vector<gcFireNode> m_nodes;
    gcFlameTemplate* m_flameTemplate = nullptr;
};

template <bool kWater>
void RunRequests(benchmark::State& state)
{
    FireScene scene(2000, 0);
    std::mt19937 random(2000u);
    std::uniform_real_distribution<float> position(0.0f, kSide);
    std::vector<mVec3> centres;
    for (int i = 0; i < 64; ++i) {
        centres.emplace_back(position(random), position(random), position(random));
    }
    size_t next = 0;
    for (auto _ : state) {
        const mVec3& centre = centres[next++ % centres.size()];
        if constexpr (kWater) {
            scene.Manager().ApplyWater(1.0f, centre, 3.0f);
        } else {
            scene.Manager().ApplyHeat(1.0f, centre, 3.0f);
        }
    }
}

void BM_FireApplyHeat2000(benchmark::State& state) { RunRequests<false>(state); }
BENCHMARK(BM_FireApplyHeat2000)->Unit(benchmark::kMicrosecond);

void BM_FireApplyWater2000(benchmark::State& state) { RunRequests<true>(state); }
BENCHMARK(BM_FireApplyWater2000)->Unit(benchmark::kMicrosecond);

void BM_FireManagerUpdate(benchmark::State& state)
{
    FireScene scene(int(state.range(1)), int(state.range(0)));
    BenchMgr& manager = scene.Manager();
    mOCS camera = mOCS::Identity();
    camera.origin = mVec3(kSide / 2.0f);
    mFrustum frustum;
    frustum.SetFOV(90.0f, 60.0f, 0.1f, 1000.0f);
    for (int warm = 0; warm < 30; ++warm) { // the flames of the budget come in
        manager.Update(kFrameSeconds, kFrameSeconds, camera, frustum);
    }
    for (auto _ : state) {
        manager.Update(kFrameSeconds, kFrameSeconds, camera, frustum);
    }
    state.counters["emit_ms"] = manager.GetEmitHeatTime() * 1000.0f;
    state.counters["flame_ms"] = manager.GetFlameTime() * 1000.0f;
    state.counters["total_ms"] = manager.GetTotalTime() * 1000.0f;
    state.counters["flames"] = manager.GetRealFlameCount();
}
BENCHMARK(BM_FireManagerUpdate)
    ->ArgNames({"nodes", "containers"})
    ->Args({0, 1})
    ->Args({1000, 100})
    ->Args({2000, 260})
    ->Args({4000, 650})
    ->Args({8000, 1300})
    ->Unit(benchmark::kMicrosecond);

} // namespace

template class cReflected<BenchCont, gcFireCont>;
