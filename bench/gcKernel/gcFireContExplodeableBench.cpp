// Explodeable fire, with a fixed layout: 50 powder barrels 2 m apart along a line, the first
// set off; each blast's heat arms the next, until all 50 have exploded, thrown nothing and
// destroyed their owners once their rumble ran out. The fire manager's whole update runs
// frame by frame at 30 Hz (counters: the worst frame and the mean frame, each as a share of
// the 1/30 s frame, the frames taken, the barrels finished). No peer: the goal is absolute
// (at most 2% of a frame per frame).

#include "BenchGameScope.h"

#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/entity/gcEntityTemplate.h"
#include "gcKernel/fire/gcFireContExplodeable.h"
#include "gcKernel/fire/gcFireContExplodeableTemplate.h"
#include "gcKernel/fire/gcFireMgr.h"
#include "gcKernel/fire/gcFlameExplosionTemplate.h"
#include "gcKernel/fire/gcFlammableMaterial.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "cFoundation/system/cClock.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

constexpr float kFrameSeconds = 1.0f / 30.0f;
constexpr int kBarrels = 50;
constexpr float kSpacing = 2.0f;
constexpr int kMaxFrames = 3000;

void SetProperty(cBase& object, const char* name, float value)
{
    object.GetProperties()->FindProperty(name)->SetValue(object, value);
}

// The fire manager and 50 active barrels whose template's blast (heat 100 within 3 m, a push
// within 4 m, half a second of rumble) arms the next barrel.
class BarrelRow {
public:
    BarrelRow()
    {
        g_FireMgr.Create();
        SetProperty(*m_material, "Ignition Temp", 50.0f);
        SetProperty(*m_material, "Cooldown Rate", 5.0f);
        SetProperty(*m_flame, "Heat", 100.0f);
        gcFlameTemplate::Properties()->FindProperty("Radius")->SetValue(*m_flame, 3.0f);
        SetProperty(*m_flame, "LinearForce", 50.0f);
        m_flame->GetProperties()->GetParent()->FindProperty("Radius")->SetValue(*m_flame, 4.0f);
        SetProperty(*m_flame, "LifeTime", 0.5f);
        for (cObject* const object : std::initializer_list<cObject*> {m_material, m_flame, m_fireTemplate, m_template}) {
            File(object); // before the handles to it are taken
        }
        m_fireTemplate->SetFlammableMaterial(cHandleT<gcFlammableMaterial>(m_material));
        m_fireTemplate->SetFlameTemplate(cHandleT<gcFlameExplosionTemplate>(m_flame));
        m_template->SetName("Barrel");
        m_template->SetFireContTemplate(cHandle(m_fireTemplate));
        for (int i = 0; i < kBarrels; ++i) {
            gcEntity* const entity = gcEntity::New(&m_pool, nullptr);
            entity->SetName("Barrel");
            File(entity);
            entity->SetTemplate(cHandleT<gcEntityTemplate>(m_template));
            entity->Reset(&m_pool, true); // makes its container
            entity->SetLocalToWorld(mOCS(mVec3(kSpacing * float(i), 0.0f, 0.0f), mBasis::Identity()));
            entity->Activate(true);
            m_barrels.push_back(entity);
        }
    }
    ~BarrelRow()
    {
        for (cObject* const object : m_filed) {
            cManager::Remove(object);
        }
        for (gcEntity* const entity : m_barrels) {
            delete entity;
        }
        delete m_template;
        delete m_fireTemplate;
        delete m_flame;
        delete m_material;
    }
    BarrelRow(const BarrelRow&) = delete;
    BarrelRow& operator=(const BarrelRow&) = delete;

    gcFireContExplodeable* Barrel(int index) const
    {
        return static_cast<gcFireContExplodeable*>(m_barrels[size_t(index)]->GetFireCont());
    }
    int Finished() const
    {
        int count = 0;
        for (int i = 0; i < kBarrels; ++i) {
            count += Barrel(i) != nullptr && Barrel(i)->GetState() == gcFireContExplodeable::kFinished ? 1 : 0;
        }
        return count;
    }

private:
    void File(cObject* object)
    {
        object->SetGUID(cGUID(0xB4AE, uint32_t(m_filed.size() + 1)));
        cManager::Add(object);
        m_filed.push_back(object);
    }

    cDynamicMemPool m_pool {"Explodeable bench", 4 * 1024 * 1024, 0};
    gcFlammableMaterial* m_material = gcFlammableMaterial::New(&m_pool, nullptr);
    gcFlameExplosionTemplate* m_flame = gcFlameExplosionTemplate::New(&m_pool, nullptr);
    gcFireContExplodeableTemplate* m_fireTemplate = gcFireContExplodeableTemplate::New(&m_pool, nullptr);
    gcEntityTemplate* m_template = gcEntityTemplate::New(&m_pool, nullptr);
    std::vector<gcEntity*> m_barrels;
    std::vector<cObject*> m_filed;
};

void BM_ExplodeableChain50(benchmark::State& state)
{
    const BenchGameScope game;
    double worst = 0.0;
    double total = 0.0;
    int frames = 0;
    int finished = 0;
    for (auto _ : state) {
        const BarrelRow row;
        row.Barrel(0)->SetCurTemp(1000.0f, true);
        worst = 0.0;
        total = 0.0;
        for (frames = 0; frames < kMaxFrames && row.Finished() < kBarrels; ++frames) {
            const uint64_t start = cGetTimeTicks();
            g_FireMgr.Update(cTimeValue::FromSeconds(kFrameSeconds));
            const double seconds = cTicksToSeconds(cGetTimeTicks() - start);
            worst = std::max(worst, seconds);
            total += seconds;
        }
        finished = row.Finished();
    }
    state.counters["worst_frame_pct"] = worst / double(kFrameSeconds) * 100.0;
    state.counters["mean_frame_pct"] = frames > 0 ? total / frames / double(kFrameSeconds) * 100.0 : 0.0;
    state.counters["frames"] = frames;
    state.counters["finished"] = finished;
}
BENCHMARK(BM_ExplodeableChain50)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
