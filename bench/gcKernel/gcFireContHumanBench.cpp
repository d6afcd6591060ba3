// People sensing heat, with a fixed seed: 100 people on a 10 by 10 grid 10 m apart, each
// facing its own way and standing amid a heat source with eight burning nodes 1 m away, one
// in each of its eight directions. A frame is the human manager's update (every sensor's
// slot turned, and for active sensors the query of their neighbour's eight nodes); passive
// sensors also take the eight emissions the overlap finder hands them each frame. Both modes
// run 100 people. No peer does the same work: the counters give one frame's time ("frame",
// seconds), its share of a 1/30 s frame ("frame_share_pct") and the goal's budget of 2 % of
// a frame over that time ("budget/frame", at least 1 to meet it).

#include "BenchGameScope.h"

#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/entity/gcEntityTemplate.h"
#include "gcKernel/fire/gcFireContHuman.h"
#include "gcKernel/fire/gcFireContHumanTemplate.h"
#include "gcKernel/fire/gcFireContMgr.h"
#include "gcKernel/fire/gcFireMgr.h"
#include "gcKernel/fire/gcFireNode.h"

#include "cFoundation/memory/cStaticMemPool.h"
#include "cFoundation/object/cManager.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "mAlgebra/mFrustum.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr int kPeople = 100;
constexpr int kGridSide = 10;
constexpr float kSpacing = 10.0f;
constexpr float kNodeDistance = 1.0f;
constexpr float kFrameSeconds = 1.0f / 30.0f;
constexpr float kEmitPeriod = 0.1f; // of the heat each emission carries
constexpr double kFrameBudget = 0.02;

// A stand-in for a burning neighbour: eight burning nodes about a point, whose heat it
// gives to whoever asks, as the burning kinds do. Joins the dynamic-object kind.
class BenchHeatSource : public cReflected<BenchHeatSource, gcFireCont> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "bBenchHeatSource", .friendlyName = "Bench Heat Source", .id = 280};

    explicit BenchHeatSource(cBase* owner) : cReflected(owner) {}
    ~BenchHeatSource() override { Unregister(); }

    void Place(const mVec3& centre)
    {
        for (int d = 0; d < gcFireContHuman::kDirectionCount; ++d) {
            const float radians = float(d) * 0.7853982f;
            gcFireNode& node = m_nodes[d];
            node.m_localToWorld.origin = mVec3(centre.x + std::cos(radians) * kNodeDistance,
                                               centre.y + std::sin(radians) * kNodeDistance, centre.z);
            node.m_bBurning = true;
            node.m_fHeatRate = 20.0f;
            node.m_fRadius = 0.5f;
        }
        const mVec3 reach(kNodeDistance + 0.5f);
        mVec3 low;
        mVec3 high;
        low.Sub(centre, reach);
        high.Add(centre, reach);
        SetAABBox(mBox(low, high));
        Register(kDynamicObject);
    }
    // What the overlap finder hands the sensor from each node in one emission.
    void EmitAt(gcFireCont& target) const
    {
        for (const gcFireNode& node : m_nodes) {
            target.ApplyEmittedHeat(node.m_fHeatRate * kEmitPeriod, node.GetPos(), node.m_fRadius);
        }
    }

    void ApplyHeat(float, const mVec3&, float, bool) override {}
    void EmitHeatTo(gcFireCont* target, float seconds) override
    {
        for (const gcFireNode& node : m_nodes) {
            target->ApplyHeat(node.m_fHeatRate * seconds, node.GetPos(), node.m_fRadius, true);
        }
    }
    void ApplyWater(float, const mVec3&, float) override {}

private:
    gcFireNode m_nodes[gcFireContHuman::kDirectionCount];
};

// The people and their heat sources, with the fire manager on the game's pools.
class HumanScene {
public:
    explicit HumanScene(bool active)
    {
        g_FireMgr.Create();
        const cPropertyGroup& properties = *m_humanTemplate->GetProperties();
        properties.FindProperty("Active Detection")->SetValue(*m_humanTemplate, active);
        properties.FindProperty("Insulation")->SetValue(*m_humanTemplate, 0.5f);
        File(m_humanTemplate);
        m_entityTemplate->SetFireContTemplate(cHandle(m_humanTemplate));
        File(m_entityTemplate);
        std::mt19937 random(60);
        std::uniform_real_distribution<float> heading(0.0f, 6.2831853f);
        for (int i = 0; i < kPeople; ++i) {
            const mVec3 place(kSpacing * float(i % kGridSide), kSpacing * float(i / kGridSide), 0.0f);
            BenchHeatSource* const source = new (&m_pool, __FILE__, __LINE__) BenchHeatSource(nullptr);
            source->Place(place);
            m_sources.push_back(source);
            gcEntity* const person = gcEntity::New(&m_pool, nullptr);
            File(person);
            person->SetTemplate(cHandleT<gcEntityTemplate>(m_entityTemplate));
            const float angle = heading(random);
            const mVec3 right(std::cos(angle), std::sin(angle), 0.0f);
            const mVec3 front(-right.y, right.x, 0.0f);
            person->SetLocalToWorld(mOCS(place, mBasis(right, front, mVec3(0.0f, 0.0f, 1.0f))));
            person->GetFireCont()->UpdatePos();
            m_people.push_back(person);
        }
        m_frustum.SetFOV(90.0f, 70.0f, 0.1f, 1000.0f);
    }
    ~HumanScene()
    {
        for (gcEntity* person : m_people) {
            delete person;
        }
        for (BenchHeatSource* source : m_sources) {
            delete source;
        }
        for (cObject* object : m_filed) {
            cManager::Remove(object);
        }
        delete m_entityTemplate;
        delete m_humanTemplate;
    }
    HumanScene(const HumanScene&) = delete;
    HumanScene& operator=(const HumanScene&) = delete;

    // One frame: the emissions passive sensors take, then the human manager's update.
    void Frame()
    {
        for (int i = 0; i < kPeople; ++i) {
            m_sources[i]->EmitAt(*m_people[i]->GetFireCont());
        }
        g_FireMgr.GetManager(gcFireCont::kHuman)->Update(kFrameSeconds, kFrameSeconds, mOCS::Identity(), m_frustum);
    }
    // The heat the people sense now, summed: kept so the work is not optimised away.
    float TotalHeat() const
    {
        float total = 0.0f;
        for (const gcEntity* person : m_people) {
            total += static_cast<const gcFireContHuman*>(person->GetFireCont())->GetReceivedHeat();
        }
        return total;
    }

private:
    void File(cObject* object)
    {
        object->SetGUID(cGUID(0x4817u, uint32_t(m_filed.size() + 1)));
        cManager::Add(object);
        m_filed.push_back(object);
    }

    BenchGameScope m_game;
    cStaticMemPool m_pool {"gcFireContHumanBench", 4u << 20, 0};
    gcFireContHumanTemplate* m_humanTemplate = gcFireContHumanTemplate::New(&m_pool, nullptr);
    gcEntityTemplate* m_entityTemplate = gcEntityTemplate::New(&m_pool, nullptr);
    std::vector<BenchHeatSource*> m_sources;
    std::vector<gcEntity*> m_people;
    std::vector<cObject*> m_filed;
    mFrustum m_frustum;
};

void BM_HumanSensing(benchmark::State& state, bool active)
{
    HumanScene scene(active);
    for (int warmUp = 0; warmUp < gcFireContHuman::kSlotCount; ++warmUp) {
        scene.Frame();
    }
    if (!(scene.TotalHeat() > 0.0f)) {
        state.SkipWithError("the people sense no heat");
        return;
    }
    for (auto _ : state) {
        scene.Frame();
        benchmark::DoNotOptimize(scene.TotalHeat());
    }
    const auto kPerFrame = benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert;
    state.counters["frame"] = benchmark::Counter(1.0, kPerFrame);
    state.counters["frame_share_pct"] = benchmark::Counter(kFrameSeconds / 100.0, kPerFrame);
    state.counters["budget/frame"] =
        benchmark::Counter(kFrameBudget * kFrameSeconds, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK_CAPTURE(BM_HumanSensing, passive, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_HumanSensing, active, true)->Unit(benchmark::kMicrosecond);

} // namespace

template class cReflected<BenchHeatSource, gcFireCont>;
