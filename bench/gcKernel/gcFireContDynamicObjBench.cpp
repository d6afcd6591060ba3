// Dynamic-object fire, with a fixed seed: 256 or 1,000 crates (a three-node burn chain each)
// wandering over a 100-metre square under 64 fire detectors of radius 3 m that watch the
// dynamic objects, frame by frame at 30 Hz. A frame moves every crate; each container follows
// its owner (nodes, box, overlap finder) and the detectors test it; then the fire manager's
// frame runs (the dynamic-object manager's bands, flames and detectors). The kind's manager
// holds at most 256 containers: past them the bench itself gives the others the manager's
// per-container pass, so the 1,000 row costs what one manager of 1,000 would. The containers
// live in the bench's pool: the game's fire pool holds a few hundred of them. Counters: the
// mean frame and its share of a 1/30 s frame. No peer: the goal is absolute (at most 2% of a
// frame at 1,000).

#include "BenchGameScope.h"
#include "support/DataFileTestSupport.h"

#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/entity/gcEntityTemplate.h"
#include "gcKernel/fire/gcFireContDynamicObj.h"
#include "gcKernel/fire/gcFireContDynamicObjMgr.h"
#include "gcKernel/fire/gcFireContDynamicObjTemplate.h"
#include "gcKernel/fire/gcFireDetector.h"
#include "gcKernel/fire/gcFireMgr.h"
#include "gcKernel/fire/gcFlameDynObjTemplate.h"
#include "gcKernel/fire/gcFlammableMaterial.h"

#include "eRuntime/model/eDynamicMesh.h"
#include "eRuntime/model/eDynamicModelTemplate.h"

#include "cFoundation/memory/cStaticMemPool.h"
#include "cFoundation/object/cManager.h"
#include "cFoundation/object/cPropertyGroup.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <vector>

namespace {

constexpr float kFrameSeconds = 1.0f / 30.0f;
constexpr float kSide = 100.0f; // metres
constexpr int kDetectors = 64;
constexpr float kDetectorRadius = 3.0f;
constexpr float kStep = 0.1f; // metres a crate may wander each way per frame

void SetProperty(cBase& object, const char* name, float value)
{
    object.GetProperties()->FindProperty(name)->SetValue(object, value);
}

// The crates, their templates and the detectors, filed in the object table.
class CrateScene {
public:
    explicit CrateScene(int count)
    {
        g_FireMgr.Create();
        SetProperty(*m_material, "Ignition Temp", 10.0f);
        SetProperty(*m_material, "Max Temp", 100.0f);
        m_template->SetFlammableMaterial(cHandleT<gcFlammableMaterial>(m_material));
        const char* const names[] = {"Lid", "Plank", "Nail"};
        cArray<eDynamicMeshNode>& nodes = m_mesh->EditNodes();
        nodes.SetSize(3, eDynamicMeshNode());
        for (int i = 0; i < 3; ++i) {
            m_flames[i] = gcFlameDynObjTemplate::New(&m_pool, nullptr);
            m_flames[i]->SetNodeName(cName(names[i]));
            SetProperty(*m_flames[i], "Heat", 10.0f);
            SetProperty(*m_flames[i], "Radius", 0.3f);
            File(m_flames[i]);
            m_template->GetFlameTemplates().SetSize(i + 1, cHandleT<gcFlameDynObjTemplate>(m_flames[i]));
            nodes[i].name.Set("%s01", names[i]);
            nodes[i].parent = i - 1;
            nodes[i].restPos = mVec3(0.0f, 0.0f, 0.3f);
        }
        for (cObject* object : std::initializer_list<cObject*> {m_material, m_template, m_mesh, m_model,
                                                                 m_entityTemplate}) {
            File(object);
        }
        m_model->SetMesh(cHandleT<eDynamicMesh>(m_mesh));
        m_entityTemplate->SetModelTemplate(cHandleT<eDynamicModelTemplate>(m_model));

        std::uniform_real_distribution<float> across(-0.5f * kSide, 0.5f * kSide);
        const LogCapture refusals; // the containers past the manager's capacity
        for (int i = 0; i < count; ++i) {
            gcEntity* const entity = gcEntity::New(&m_pool, nullptr);
            entity->SetLocalToWorld(mOCS(mVec3(across(m_random), across(m_random), 0.0f), mBasis::Identity()));
            entity->SetTemplate(cHandleT<gcEntityTemplate>(m_entityTemplate));
            entity->Activate(true);
            m_entities.push_back(entity);
            gcFireContDynamicObj* const container = gcFireContDynamicObj::New(&m_pool, entity);
            container->SetTemplate(cHandleT<gcFireContTemplate>(m_template), true);
            m_containers.push_back(container);
        }
        for (int i = 0; i < kDetectors; ++i) {
            gcFireDetector* const detector = gcFireDetector::New(&m_pool, nullptr);
            detector->GetShape().SetSphereRadius(kDetectorRadius);
            detector->GetShape().GetVolume().SetLocalToWorld(
                mOCS(mVec3(across(m_random), across(m_random), 0.0f), mBasis::Identity()));
            for (int kind = 0; kind < gcFireCont::kNumTypes; ++kind) {
                detector->SetDetecting(kind, kind == gcFireCont::kDynamicObject);
            }
            detector->Activate(true);
            m_detectors.push_back(detector);
        }
    }
    ~CrateScene()
    {
        for (gcFireDetector* detector : m_detectors) {
            detector->Activate(false);
            delete detector;
        }
        for (gcFireContDynamicObj* container : m_containers) {
            delete container;
        }
        for (gcEntity* entity : m_entities) {
            delete entity;
        }
        for (cObject* object : m_filed) {
            cManager::Remove(object);
        }
        for (gcFlameDynObjTemplate* flame : m_flames) {
            delete flame;
        }
        delete m_entityTemplate;
        delete m_model;
        delete m_mesh;
        delete m_template;
        delete m_material;
    }
    CrateScene(const CrateScene&) = delete;
    CrateScene& operator=(const CrateScene&) = delete;

    // Every crate wanders; those the manager does not hold get its per-container pass; then
    // the fire manager's frame.
    void Frame()
    {
        std::uniform_real_distribution<float> step(-kStep, kStep);
        for (gcEntity* entity : m_entities) {
            mOCS frame = entity->GetLocalToWorld();
            frame.origin.x += step(m_random);
            frame.origin.y += step(m_random);
            entity->SetLocalToWorld(frame);
        }
        for (gcFireContDynamicObj* container : m_containers) {
            if (container->GetFireContMgr() != nullptr) {
                continue;
            }
            container->UpdatePos();
            if (container->GetPosChanged()) {
                for (gcFireDetector* detector : m_detectors) {
                    detector->UpdateObjStatus(container);
                }
            }
        }
        g_FireMgr.Update(cTimeValue::FromSeconds(kFrameSeconds));
    }

    int ManagedCount() const { return g_FireMgr.GetManager(gcFireCont::kDynamicObject)->GetContainerCount(); }

private:
    void File(cObject* object)
    {
        object->SetGUID(cGUID(0xD0B, ++m_lastKey));
        cManager::Add(object);
        m_filed.push_back(object);
    }

    BenchGameScope m_game;
    cStaticMemPool m_pool {"gcFireContDynamicObjBench", 64 * 1024 * 1024, 0};
    std::mt19937 m_random {60};
    gcFlammableMaterial* m_material = gcFlammableMaterial::New(&m_pool, nullptr);
    gcFireContDynamicObjTemplate* m_template = gcFireContDynamicObjTemplate::New(&m_pool, nullptr);
    gcFlameDynObjTemplate* m_flames[3] = {};
    eDynamicMesh* m_mesh = eDynamicMesh::New(&m_pool, nullptr);
    eDynamicModelTemplate* m_model = eDynamicModelTemplate::New(&m_pool, nullptr);
    gcEntityTemplate* m_entityTemplate = gcEntityTemplate::New(&m_pool, nullptr);
    std::vector<gcEntity*> m_entities;
    std::vector<gcFireContDynamicObj*> m_containers; // owned
    std::vector<gcFireDetector*> m_detectors;
    std::vector<cObject*> m_filed;
    uint32_t m_lastKey = 0;
};

void BM_DynamicObjectsUnderDetectors(benchmark::State& state)
{
    CrateScene scene(int(state.range(0)));
    double seconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        scene.Frame();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double frame = seconds / double(state.iterations());
    state.counters["frame_ms"] = frame * 1000.0;
    state.counters["frame_share_pct"] = frame / double(kFrameSeconds) * 100.0;
    state.counters["managed"] = scene.ManagedCount();
}
BENCHMARK(BM_DynamicObjectsUnderDetectors)->ArgName("crates")->Arg(256)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
