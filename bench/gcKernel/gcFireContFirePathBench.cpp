// Fire paths, with a fixed seed: the manager's full 128 paths on lamp entities 1.5 m apart,
// every one burning and lighting its neighbours again, each owner moved a little every frame,
// 300 frames at 30 Hz with the camera over the lamps (counters: the mean and the worst
// manager update and their shares of the frame). No peer: the goal is absolute (the worst
// update at most 2% of a 1/30 s frame).

#include "BenchGameScope.h"

#include "eRuntime/model/DynamicMeshSample.h"

#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/entity/gcEntityTemplate.h"
#include "gcKernel/fire/gcFireContFirePath.h"
#include "gcKernel/fire/gcFireContFirePathMgr.h"
#include "gcKernel/fire/gcFireContFirePathTemplate.h"
#include "gcKernel/fire/gcFireMgr.h"
#include "gcKernel/fire/gcFlameFirePathTemplate.h"
#include "gcKernel/fire/gcFlammableMaterial.h"

#include "eRuntime/model/eDynamicMesh.h"
#include "eRuntime/model/eDynamicModelTemplate.h"

#include "cFoundation/memory/cStaticMemPool.h"
#include "cFoundation/object/cManager.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "cFoundation/system/cClock.h"
#include "mAlgebra/mFrustum.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

constexpr float kFrameSeconds = 1.0f / 30.0f;
constexpr int kFrames = 300;
constexpr int kLampsPerRow = 16;
constexpr float kSpacing = 1.5f;

void SetProperty(cBase& object, const char* name, float value)
{
    object.GetProperties()->FindProperty(name)->SetValue(object, value);
}

// The fire manager and gcFireContFirePathMgr::kContainerCapacity lamps: a mesh with its
// flame node 1 m up, a wooden material, a flame of heat 10 and radius 2 (past the next
// lamp), and a path template that never burns out and bursts 0.5 s after each lighting.
class LampScene {
public:
    LampScene()
    {
        g_FireMgr.Create();
        // Filed first: a handle to an object takes the handle the object table gives it.
        for (cObject* object : std::initializer_list<cObject*> {m_material, m_flame, m_pathTemplate, m_mesh, m_model,
                                                                m_entityTemplate}) {
            File(object);
        }
        SetProperty(*m_material, "Ignition Temp", 10.0f);
        SetProperty(*m_material, "Cooldown Rate", 5.0f);
        SetProperty(*m_material, "Max Temp", 100.0f);
        SetProperty(*m_flame, "Heat", 10.0f);
        SetProperty(*m_flame, "Radius", 2.0f);
        SetProperty(*m_pathTemplate, "Burn Duration", 0.0f);
        SetProperty(*m_pathTemplate, "Spread Delay", 0.5f);
        m_pathTemplate->SetFlammableMaterial(cHandleT<gcFlammableMaterial>(m_material));
        m_pathTemplate->SetFlameTemplate(cHandleT<gcFlameFirePathTemplate>(m_flame));
        m_mesh->SetRadius(1.0f);
        m_mesh->EditNodes().SetSize(2, eDynamicMeshNode());
        m_mesh->EditNodes()[0] = MakeNode(-1, "Root", mVec3(0.0f, 0.0f, 0.0f), mBasis::Identity());
        m_mesh->EditNodes()[1] =
            MakeNode(0, gcFireContFirePath::kFlameNodeName, mVec3(0.0f, 0.0f, 1.0f), mBasis::Identity());
        m_model->SetMesh(cHandleT<eDynamicMesh>(m_mesh));
        m_entityTemplate->SetModelTemplate(cHandleT<eDynamicModelTemplate>(m_model));
        m_entityTemplate->SetFireContTemplate(cHandle(m_pathTemplate));
        for (int i = 0; i < gcFireContFirePathMgr::kContainerCapacity; ++i) {
            gcEntity* const lamp = gcEntity::New(&m_pool, nullptr);
            File(lamp);
            lamp->SetTemplate(cHandleT<gcEntityTemplate>(m_entityTemplate));
            m_lamps.push_back(lamp);
            m_homes.emplace_back(kSpacing * float(i % kLampsPerRow), kSpacing * float(i / kLampsPerRow), 0.0f);
        }
    }
    ~LampScene()
    {
        for (gcEntity* lamp : m_lamps) {
            delete lamp;
        }
        for (cObject* object : m_filed) {
            cManager::Remove(object);
        }
        delete m_entityTemplate;
        delete m_model;
        delete m_mesh;
        delete m_pathTemplate;
        delete m_flame;
        delete m_material;
    }
    LampScene(const LampScene&) = delete;
    LampScene& operator=(const LampScene&) = delete;

    gcFireContMgr& Manager() const { return *g_FireMgr.GetManager(gcFireCont::kFirePath); }

    // Every lamp back at home and lit.
    void LightAll()
    {
        for (size_t i = 0; i < m_lamps.size(); ++i) {
            m_lamps[i]->SetLocalToWorld(mOCS(m_homes[i], mBasis::Identity()));
            auto* const path = static_cast<gcFireContFirePath*>(m_lamps[i]->GetFireCont());
            path->UpdatePos();
            path->Ignite();
        }
    }
    // Every lamp a few centimetres off its home.
    void Jiggle(std::mt19937& random)
    {
        std::uniform_real_distribution<float> offset(-0.05f, 0.05f);
        for (size_t i = 0; i < m_lamps.size(); ++i) {
            mVec3 at = m_homes[i];
            at.x += offset(random);
            at.y += offset(random);
            m_lamps[i]->SetLocalToWorld(mOCS(at, mBasis::Identity()));
        }
    }

private:
    void File(cObject* object)
    {
        object->SetGUID(cGUID(0xF1A7u, uint32_t(m_filed.size() + 1)));
        cManager::Add(object);
        m_filed.push_back(object);
    }

    BenchGameScope m_game;
    cStaticMemPool m_pool {"gcFireContFirePathBench", 8u << 20, 0};
    gcFlammableMaterial* m_material = gcFlammableMaterial::New(&m_pool, nullptr);
    gcFlameFirePathTemplate* m_flame = gcFlameFirePathTemplate::New(&m_pool, nullptr);
    gcFireContFirePathTemplate* m_pathTemplate = gcFireContFirePathTemplate::New(&m_pool, nullptr);
    eDynamicMesh* m_mesh = eDynamicMesh::New(&m_pool, nullptr);
    eDynamicModelTemplate* m_model = eDynamicModelTemplate::New(&m_pool, nullptr);
    gcEntityTemplate* m_entityTemplate = gcEntityTemplate::New(&m_pool, nullptr);
    std::vector<gcEntity*> m_lamps;
    std::vector<mVec3> m_homes;
    std::vector<cObject*> m_filed;
};

void BM_FirePathsBurning128(benchmark::State& state)
{
    LampScene scene;
    mFrustum frustum;
    frustum.SetFOV(90.0f, 70.0f, 0.1f, 1000.0f);
    mOCS camera = mOCS::Identity();
    camera.origin = mVec3(12.0f, -10.0f, 10.0f);
    double worst = 0.0;
    double total = 0.0;
    for (auto _ : state) {
        std::mt19937 random(61);
        scene.LightAll();
        worst = 0.0;
        total = 0.0;
        for (int frame = 0; frame < kFrames; ++frame) {
            scene.Jiggle(random);
            const uint64_t start = cGetTimeTicks();
            scene.Manager().Frame(kFrameSeconds, kFrameSeconds, camera, frustum);
            const double seconds = cTicksToSeconds(cGetTimeTicks() - start);
            worst = std::max(worst, seconds);
            total += seconds;
        }
    }
    const double mean = total / kFrames;
    state.counters["mean_update_us"] = mean * 1.0e6;
    state.counters["worst_update_us"] = worst * 1.0e6;
    state.counters["mean_frame_share_pct"] = mean / double(kFrameSeconds) * 100.0;
    state.counters["worst_frame_share_pct"] = worst / double(kFrameSeconds) * 100.0;
    state.counters["burning"] = scene.Manager().GetNodeCount();
}
BENCHMARK(BM_FirePathsBurning128)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
