// Fire spreaders, with a fixed seed: the 64 spreaders the near band holds, on a ring of 8 m
// about the camera and the player, each laying a line of up to four nodes from any heat and
// lighting it node after node, driven by their manager at 30 Hz for 20 s (counters: the
// worst manager update and its share of the frame, the mean share, the lines laid). No peer:
// the goal is absolute (the worst update at most 2% of a 1/30 s frame).

#include "BenchGameScope.h"

#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/entity/gcEntityTemplate.h"
#include "gcKernel/fire/gcFireContFireSpreader.h"
#include "gcKernel/fire/gcFireContFireSpreaderTemplate.h"
#include "gcKernel/fire/gcFireContMgr.h"
#include "gcKernel/fire/gcFireMgr.h"
#include "gcKernel/fire/gcFlameFireSpreaderTemplate.h"
#include "gcKernel/fire/gcFlammableMaterial.h"
#include "gcKernel/net/gcPlayer.h"

#include "cFoundation/memory/cStaticMemPool.h"
#include "cFoundation/system/cClock.h"
#include "cFoundation/system/cRandom.h"
#include "mAlgebra/mFrustum.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr float kFrameSeconds = 1.0f / 30.0f;
constexpr int kFrames = 600;
constexpr int kSpreaders = 64;
constexpr float kRing = 8.0f;

void SetProperty(cBase& object, const char* name, float value)
{
    object.GetProperties()->FindProperty(name)->SetValue(object, value);
}

// The player and 64 spreader entities facing out of the ring; their template tries every
// 0.5 s, lays 1.5 m lines with a node every 0.5 m, lights the next node after 0.3 s and
// burns each 1 s.
class SpreaderScene {
public:
    SpreaderScene()
    {
        g_FireMgr.Create();
        SetProperty(*m_material, "Ignition Temp", 10.0f);
        SetProperty(*m_material, "Max Temp", 100.0f);
        SetProperty(*m_flame, "Heat", 5.0f);
        SetProperty(*m_flame, "Radius", 0.25f);
        for (const char* name : {"Min Odds", "Max Odds"}) {
            SetProperty(*m_template, name, 1.0f);
        }
        SetProperty(*m_template, "Spread Frequency", 0.5f);
        SetProperty(*m_template, "Min Length", 1.5f);
        SetProperty(*m_template, "Max Length", 1.5f);
        SetProperty(*m_template, "Spread Delay", 0.3f);
        SetProperty(*m_template, "Burn Duration", 1.0f);
        SetProperty(*m_template, "Heading Variance", 30.0f);
        File(m_material);
        File(m_flame);
        File(m_template);
        m_template->SetFlammableMaterial(cHandleT<gcFlammableMaterial>(m_material));
        m_template->SetFlameTemplate(cHandleT<gcFlameFireSpreaderTemplate>(m_flame));
        File(m_entityTemplate);
        m_entityTemplate->SetFireContTemplate(cHandle(m_template));
        m_player = Entity(mOCS::Identity());
        gcPlayer::Get(0)->SetEntity(cHandle(m_player));
        for (int i = 0; i < kSpreaders; ++i) {
            mBasis outwards;
            outwards.SetH(360.0f * float(i) / float(kSpreaders));
            mVec3 place;
            place.Scale(outwards[1], kRing);
            m_spreaders.push_back(Entity(mOCS(place, outwards)));
        }
    }
    ~SpreaderScene()
    {
        gcPlayer::Get(0)->SetEntity(cHandle());
        for (gcEntity* const entity : m_spreaders) {
            delete entity;
        }
        delete m_player;
        for (cObject* const object : m_filed) {
            cManager::Remove(object);
        }
        Manager().OnMapEnded();
        delete m_entityTemplate;
        delete m_template;
        delete m_flame;
        delete m_material;
    }
    SpreaderScene(const SpreaderScene&) = delete;
    SpreaderScene& operator=(const SpreaderScene&) = delete;

    gcFireContMgr& Manager() const { return *g_FireMgr.GetManager(gcFireCont::kFireSpreader); }
    int LinesNow() const
    {
        int lines = 0;
        for (const gcEntity* const entity : m_spreaders) {
            const auto* const spreader = static_cast<const gcFireContFireSpreader*>(entity->GetFireCont());
            lines += spreader != nullptr && spreader->GetNodeCount() > 0 ? 1 : 0;
        }
        return lines;
    }

private:
    gcEntity* Entity(const mOCS& frame)
    {
        gcEntity* const entity = gcEntity::New(&m_pool, nullptr);
        entity->SetGUID(cGUID(0x5B4Eu, 0x100 + uint32_t(m_spreaders.size())));
        cManager::Add(entity);
        entity->SetTemplate(cHandleT<gcEntityTemplate>(m_entityTemplate));
        entity->SetLocalToWorld(frame);
        entity->Reset(&m_pool, true);
        entity->Activate(true);
        return entity;
    }
    void File(cObject* object)
    {
        object->SetGUID(cGUID(0x5B4Du, uint32_t(m_filed.size() + 1)));
        cManager::Add(object);
        m_filed.push_back(object);
    }

    BenchGameScope m_game;
    cStaticMemPool m_pool {"gcFireContFireSpreaderBench", 8u << 20, 0};
    gcFlammableMaterial* m_material = gcFlammableMaterial::New(&m_pool, nullptr);
    gcFlameFireSpreaderTemplate* m_flame = gcFlameFireSpreaderTemplate::New(&m_pool, nullptr);
    gcFireContFireSpreaderTemplate* m_template = gcFireContFireSpreaderTemplate::New(&m_pool, nullptr);
    gcEntityTemplate* m_entityTemplate = gcEntityTemplate::New(&m_pool, nullptr);
    gcEntity* m_player = nullptr;
    std::vector<gcEntity*> m_spreaders;
    std::vector<cObject*> m_filed;
};

void BM_FireSpreaders64(benchmark::State& state)
{
    SpreaderScene scene;
    mFrustum frustum;
    frustum.SetFOV(90.0f, 70.0f, 0.1f, 1000.0f);
    mOCS camera = mOCS::Identity();
    camera.origin = mVec3(0.0f, 0.0f, 2.0f);
    double worst = 0.0;
    double total = 0.0;
    int lines = 0;
    for (auto _ : state) {
        cSetRandomSeed(60, 0);
        worst = 0.0;
        total = 0.0;
        lines = 0;
        for (int frame = 0; frame < kFrames; ++frame) {
            const uint64_t start = cGetTimeTicks();
            scene.Manager().Frame(kFrameSeconds, kFrameSeconds, camera, frustum);
            const double seconds = cTicksToSeconds(cGetTimeTicks() - start);
            worst = std::max(worst, seconds);
            total += seconds;
            lines = std::max(lines, scene.LinesNow());
        }
    }
    state.counters["worst_update_ms"] = worst * 1000.0;
    state.counters["frame_share_pct"] = worst / double(kFrameSeconds) * 100.0;
    state.counters["mean_share_pct"] = total / kFrames / double(kFrameSeconds) * 100.0;
    state.counters["most_lines"] = lines;
}
BENCHMARK(BM_FireSpreaders64)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
