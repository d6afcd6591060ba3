// The cost of static models in a frame: 10,000 models of one two-triangle mesh and one
// one-pass material, spread before the camera, culled (level of detail, fades, the frustum
// carried into each model, the draw records) into draw queues of at most 4,000 records and
// drawn by them (sorting, state, each model's per-draw constants and its indexed draw),
// against the same draws issued directly: the material applied once, then per model its
// per-draw constants and the same indexed draw. Both wait for the device at the end of
// each frame, so the device's own work is in both.

#include "DeviceFrame.h"

#include "eRuntime/geom/eStaticMesh.h"
#include "eRuntime/geom/eStaticMeshVisData.h"
#include "eRuntime/geom/eStaticModel.h"
#include "eRuntime/geom/eStaticModelTemplate.h"
#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/render/eCameraBins.h"
#include "eRuntime/render/material/eDrawInfo.h"
#include "eRuntime/render/material/eModelMtlSet.h"
#include "eRuntime/render/material/eOnePassModelMtl.h"
#include "eRuntime/view/eCamera.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"
#include "mAlgebra/mSphere.h"

#include "osGpu/osGpuContext.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kModels = 10000;
constexpr int kBatch = 3334; // models per queue: three queues hold them all
constexpr uint32_t kGuidBase = 0xBE7C;

// The mesh, the material and the models on the program's device.
class bStaticScene {
public:
    bStaticScene()
    {
        // The program's entry opens the device for every benchmark.
        m_open = eVideoPlatform::IsInitialized();
        if (!m_open) {
            return;
        }
        eVideo::SetFogInfo(nullptr);
        m_mesh = eStaticMesh::New(&m_pool, nullptr);
        Register(m_mesh);
        m_mesh->SetNumMaterials(1);
        m_mesh->SetRadius(0.5f);
        m_mesh->GetLODs().SetSize(1, eStaticMeshVisLOD());
        eStaticMeshVisLOD& lod = m_mesh->GetLODs()[0];
        lod.numTriLists = 1;
        lod.nodes.SetSize(1, eStaticMeshVisNode());
        lod.nodes[0].triList = 0;
        lod.boxes.SetSize(1, mBox(mVec3(-0.5f, -0.5f, -0.5f), mVec3(0.5f, 0.5f, 0.5f)));
        eStaticMeshVisData* const visData = eStaticMeshVisData::Create(&m_pool);
        visData->SetStrips(true);
        eStaticMeshVisTriList list;
        list.numVerts = 4;
        list.numPrims = 2;
        visData->SetTriLists(1, &list);
        eStaticMeshCompactVertex vertices[4];
        for (int i = 0; i < 4; ++i) {
            vertices[i].position[0] = static_cast<int16_t>((i & 1) != 0 ? 40 : -40);
            vertices[i].position[2] = static_cast<int16_t>((i & 2) != 0 ? 40 : -40);
            vertices[i].normal[1] = -16384;
        }
        visData->SetCompactVerts(4, vertices);
        const uint16_t indices[] = {0, 1, 2, 3};
        visData->SetIndices(4, indices);
        visData->CreateBuffers();
        m_mesh->SetVisData(visData);

        m_material = eOnePassModelMtl::New(&m_pool, nullptr);
        Register(m_material);
        m_material->SetCullMode(eGeomMtl::kCullTwoSided);
        m_material->CreateData();
        m_set = eModelMtlSet::New(&m_pool, nullptr);
        Register(m_set);
        m_set->GetMaterials().SetSize(1, cHandleT<eMaterial>(m_material));
        m_template = eStaticModelTemplate::New(&m_pool, nullptr);
        Register(m_template);
        m_template->SetMesh(cHandleT<eStaticMesh>(m_mesh));
        m_template->SetMaterialSet(cHandleT<eModelMtlSet>(m_set));
        m_template->GetLODDistances().SetSize(1, 1000.0f);
        for (int i = 0; i < kModels; ++i) {
            eGeom* model = nullptr;
            eGeomTemplate::CreateAndResetInstance(&m_pool, nullptr, m_template, &model);
            const float x = static_cast<float>(i % 100) - 50.0f;
            const float z = static_cast<float>(i / 100 % 100) - 50.0f;
            model->SetLocalToWorld(mOCS(mVec3(x, 60.0f, z), mBasis::Identity()));
            m_models.push_back(static_cast<eStaticModel*>(model));
        }
        m_camera.SetAmbient(eColor(0x00202020u));
        m_camera.UpdateWorldToProj();
    }
    ~bStaticScene()
    {
        for (eStaticModel* model : m_models) {
            delete model;
        }
        delete m_template;
        delete m_set;
        delete m_material;
        delete m_mesh;
    }

    bool IsOpen() const { return m_open; }

    // The models through the queues, as a viewport's cull and draw take them.
    void CullAndDraw()
    {
        for (int first = 0; first < kModels; first += kBatch) {
            m_bins = std::make_unique<eCameraBins>(eGeomMtl::kCullNormal, nullptr);
            m_bins->AddCamera(&m_camera, 0);
            const mFrustum& frustum = m_camera.GetWorldFrustum();
            for (int i = first; i < first + kBatch && i < kModels; ++i) {
                const eStaticModel& model = *m_models[static_cast<size_t>(i)];
                const unsigned int clip = frustum.Clip(mSphere(model.GetLocalToWorld().origin, model.GetRadius()), 0x40);
                if (clip != 0) {
                    model.Cull(++m_cullId, m_camera, frustum, m_bins.get(), clip, 0, nullptr, 1.0f);
                }
            }
            bench::DrawFrameLocked([&] { m_bins->Draw(true); });
        }
        bench::FinishFrame(&m_pixels);
    }

    // The same draws without the queue: the material once, then each model's constants and draw.
    void DrawDirectly()
    {
        const eStaticMeshVisData& visData = *m_mesh->GetVisData();
        bench::DrawFrameLocked([&] {
            m_material->ApplyStatic(&m_camera, nullptr);
            eVideo::ApplyVertexShader(&m_camera, m_material->GetVertexShaderNoColor());
            eDrawInfo record;
            record.camera = &m_camera;
            record.opacity = 1.0f;
            record.SetOpacity2(1.0f);
            record.color = eColor(0xFFFFFFFFu);
            for (const eStaticModel* model : m_models) {
                record.geom = model;
                m_material->ApplyDynamic(record, model->GetLocalToWorld(), eStaticModel::kPositionScale, 1 | 4,
                    eColor(0xFFFFFFFFu));
                visData.DrawTriList(0, nullptr);
            }
        });
        bench::FinishFrame(&m_pixels);
    }

private:
    void Register(cObject* object)
    {
        object->SetGUID(cGUID(kGuidBase, ++m_nextGuid));
        cManager::Add(object);
    }

    bool m_open = false;
    cDynamicMemPool m_pool {"bench static models", 16 * 1024 * 1024, 0};
    eStaticMesh* m_mesh = nullptr;
    eOnePassModelMtl* m_material = nullptr;
    eModelMtlSet* m_set = nullptr;
    eStaticModelTemplate* m_template = nullptr;
    std::vector<eStaticModel*> m_models;
    eCamera m_camera;
    std::unique_ptr<eCameraBins> m_bins;
    unsigned int m_cullId = 0;
    uint32_t m_nextGuid = 0;
    std::vector<uint32_t> m_pixels;
};

// One frame of the scene's models per iteration, drawn the way frame names.
template <void (bStaticScene::*frame)()>
void BM_StaticModels(benchmark::State& state)
{
    bStaticScene scene; // made and freed while the device lives
    if (!scene.IsOpen()) {
        state.SkipWithError("no device");
        return;
    }
    for (auto _ : state) {
        (scene.*frame)();
    }
    state.SetItemsProcessed(state.iterations() * kModels);
}

} // namespace

BENCHMARK(BM_StaticModels<&bStaticScene::CullAndDraw>)->Name("BM_StaticModelCullAndDraw")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StaticModels<&bStaticScene::DrawDirectly>)->Name("BM_StaticModelDirectDraws")->Unit(benchmark::kMillisecond);
