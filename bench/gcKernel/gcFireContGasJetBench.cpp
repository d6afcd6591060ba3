// Gas jets, with a fixed seed: the manager's full capacity of 32 jets, each with eight heat
// spheres (256 burning nodes: the emit band full), one gas particle system each, and every
// frame at 30 Hz four jets chosen at random turn their gas off (leaving their pilots) or on
// again (counters: the worst, the 99th percentile and the mean manager update, and the shares
// of the frame of the worst and the 99th percentile; on a shared machine the worst takes the
// preemptions). No peer: the goal is absolute (an update at most 2% of a 1/30 s frame).

#include "BenchGameScope.h"

#include "gcKernel/fire/gcFireContGasJet.h"
#include "gcKernel/fire/gcFireContGasJetMgr.h"
#include "gcKernel/fire/gcFireContGasJetTemplate.h"
#include "gcKernel/fire/gcFireMgr.h"
#include "gcKernel/fire/gcFlameGasJetPilotTemplate.h"
#include "gcKernel/fire/gcFlameGasJetTemplate.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "cFoundation/system/cClock.h"
#include "eRuntime/effect/eParticleSystemTemplate.h"
#include "mAlgebra/mFrustum.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

namespace {

constexpr float kFrameSeconds = 1.0f / 30.0f;
constexpr int kFrames = 3000;
constexpr int kTogglesPerFrame = 4;

template <class V>
void SetProperty(cBase& object, const char* name, V value)
{
    object.GetProperties()->FindProperty(name)->SetValue(object, value);
}

// The fire manager and a burning, pilot-lit jet template filed in the object table.
class GasJetScene {
public:
    GasJetScene()
    {
        g_FireMgr.Create();
        SetProperty(*m_mainFlame, "Heat", 40.0f);
        SetProperty(*m_mainFlame, "Radius", 1.5f);
        SetProperty(*m_mainFlame, "Start Radius", 0.2f);
        SetProperty(*m_mainFlame, "End Radius", 0.6f);
        SetProperty(*m_mainFlame, "Sphere Count", 8);
        SetProperty(*m_pilotFlame, "Heat", 1.0f);
        SetProperty(*m_pilotFlame, "Radius", 0.1f);
        for (cObject* object : {static_cast<cObject*>(m_gas), static_cast<cObject*>(m_mainFlame),
                                static_cast<cObject*>(m_pilotFlame), static_cast<cObject*>(m_template)}) {
            object->SetGUID(cGUID(0x6A5u, uint32_t(m_filed.size() + 1)));
            cManager::Add(object);
            m_filed.push_back(object);
        }
        m_template->SetMainFlameTemplate(cHandleT<gcFlameGasJetTemplate>(m_mainFlame));
        m_template->SetPilotFlameTemplate(cHandleT<gcFlameGasJetPilotTemplate>(m_pilotFlame));
        gcEntityGeomConfig* const config = gcEntityGeomConfig::New(&m_pool, nullptr);
        config->SetGeomTemplate(cHandle(m_gas));
        m_template->GetGasParticles().Add(config);
        SetProperty(*m_template, "Gas On", true);
        SetProperty(*m_template, "Burning", true);
        SetProperty(*m_template, "Has Pilot Light", true);
    }
    ~GasJetScene()
    {
        for (gcFireCont* jet : m_jets) {
            delete jet;
        }
        Manager().OnMapEnded();
        for (cObject* object : m_filed) {
            cManager::Remove(object);
            delete object;
        }
    }

    gcFireContMgr& Manager() const { return *g_FireMgr.GetManager(gcFireCont::kGasJet); }

    // count jets 2 m apart along x, made as an entity's would be.
    std::vector<gcFireContGasJet*> Jets(int count)
    {
        std::vector<gcFireContGasJet*> jets;
        for (int i = 0; i < count; ++i) {
            gcFireCont* made = nullptr;
            gcFireContTemplate::CreateAndResetInstance(&m_pool, nullptr, m_template, &made);
            m_jets.push_back(made);
            jets.push_back(static_cast<gcFireContGasJet*>(made));
        }
        return jets;
    }

private:
    BenchGameScope m_game;
    cDynamicMemPool m_pool {"gcFireContGasJetBench", 4u << 20, 0};
    eParticleSystemTemplate* m_gas = eParticleSystemTemplate::New(&m_pool, nullptr);
    gcFlameGasJetTemplate* m_mainFlame = gcFlameGasJetTemplate::New(&m_pool, nullptr);
    gcFlameGasJetPilotTemplate* m_pilotFlame = gcFlameGasJetPilotTemplate::New(&m_pool, nullptr);
    gcFireContGasJetTemplate* m_template = gcFireContGasJetTemplate::New(&m_pool, nullptr);
    std::vector<cObject*> m_filed;
    std::vector<gcFireCont*> m_jets;
};

void BM_GasJetsBurningAndToggling(benchmark::State& state)
{
    GasJetScene scene;
    const std::vector<gcFireContGasJet*> jets = scene.Jets(gcFireContGasJetMgr::kContainerCapacity);
    mFrustum frustum;
    frustum.SetFOV(90.0f, 70.0f, 0.1f, 1000.0f);
    mOCS camera = mOCS::Identity();
    camera.origin = mVec3(0.0f, -10.0f, 2.0f);
    std::vector<double> updates(kFrames);
    for (auto _ : state) {
        std::mt19937 random(59);
        std::uniform_int_distribution<int> pick(0, int(jets.size()) - 1);
        for (int frame = 0; frame < kFrames; ++frame) {
            const uint64_t start = cGetTimeTicks();
            for (int t = 0; t < kTogglesPerFrame; ++t) {
                gcFireContGasJet& jet = *jets[size_t(pick(random))];
                jet.SetGasOn(!jet.IsGasOn());
            }
            scene.Manager().Frame(kFrameSeconds, kFrameSeconds, camera, frustum);
            updates[size_t(frame)] = cTicksToSeconds(cGetTimeTicks() - start);
        }
    }
    const double mean = std::accumulate(updates.begin(), updates.end(), 0.0) / kFrames;
    std::sort(updates.begin(), updates.end());
    const double worst = updates.back();
    const double p99 = updates[size_t(kFrames * 99 / 100)];
    state.counters["worst_update_ms"] = worst * 1000.0;
    state.counters["p99_update_ms"] = p99 * 1000.0;
    state.counters["mean_update_ms"] = mean * 1000.0;
    state.counters["frame_share_pct"] = worst / double(kFrameSeconds) * 100.0;
    state.counters["p99_frame_share_pct"] = p99 / double(kFrameSeconds) * 100.0;
}
BENCHMARK(BM_GasJetsBurningAndToggling)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
