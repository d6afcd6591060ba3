// The redraw geometries' cull of their receivers through the world against a brute-force
// overlap test.
//
// A grid of 16 × 16 rooms of 25 m (400 m square, 10 m high) in one room set holds 10,000
// receiving geometries spread evenly over it, 100 dynamic lights of 5 m reach and 20
// orthographic projectors of 4 m × 4 m reaching 10 m. One run culls every light and
// projector into the queue of a camera in the middle and then has each queue its
// receivers as its draw does (eRedrawGeom::QueueReceivers: the world culled inside its box
// or projection, a record per receiver with the redraw material). The brute force tests
// every receiver's bound against every light's and projector's volume (mFrustum::Clip)
// and queues the same records. The world holds at most 2,048 room links (its fixed pool),
// so most of the 10,000 receivers wait in the list outside rooms, which the world tests
// one by one; the counter outsideRooms shows how many. Each run builds its own scene and
// lets go of it, so that it has the whole pool and leaves it to the other benchmarks.

#include "eRuntime/render/eCameraBins.h"
#include "eRuntime/render/light/eDynamicLight.h"
#include "eRuntime/render/light/eDynamicLightTemplate.h"
#include "eRuntime/render/light/eProjector.h"
#include "eRuntime/render/light/eProjectorTemplate.h"
#include "eRuntime/render/material/eDynamicLightModelMtl.h"
#include "eRuntime/render/material/eProjectedModelMtl.h"
#include "eRuntime/view/eCamera.h"
#include "eRuntime/world/eWorld.h"
#include "mAlgebra/mFrustum.h"
#include "support/RoomWorldBuilder.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"

#include <benchmark/benchmark.h>

#include <deque>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr unsigned int kReceives = eGeomMtl::kCullReceiveDynamicLight | eGeomMtl::kCullReceiveDynamicProjectors;

// A receiver that queues one record with the redraw's material, as a model does.
class ReceiverGeom : public eGeom {
public:
    ReceiverGeom() : eGeom(nullptr) { SetGeomCullFlags(kReceives); }
    void Cull(unsigned int, const eCamera& camera, const mFrustum&, eCameraBins* bins, unsigned int,
              int overrideCount, const cHandleT<eMaterial>* overrideMaterials, float opacity) const override
    {
        Queue(camera, bins, eModelMtl::FindFirst(overrideCount, overrideMaterials), opacity);
    }
    void Draw(const eDrawInfo&) const override {}
    void Queue(const eCamera& camera, eCameraBins* bins, const eModelMtl* material, float opacity) const
    {
        if (material != nullptr) {
            bins->AddDrawInfo(material, nullptr, kReceives, 0, &camera, this, 0, 1.0f, opacity, 1.0f,
                eColor(0xFFFFFFFFu));
        }
    }
    void Place(eWorld* world, const mVec3& position, float radius)
    {
        SetVolume(radius);
        AddToWorld(world);
        SetLocalToWorld(mOCS(position, mBasis::Identity()));
        SetGeomFlagsOnOff(kGeomPlaced, 0);
    }
};

struct RedrawScene {
    static constexpr int kRooms = 16;
    static constexpr float kRoomSize = 25.0f;
    static constexpr float kHeight = 10.0f;
    static constexpr int kReceivers = 10000;
    static constexpr int kLights = 100;
    static constexpr int kProjectors = 20;

    RedrawScene()
    {
        rooms.AddGrid(kRooms, kRoomSize, kHeight);
        rooms.AddToWorld(&world);
        std::mt19937 random(1);
        std::uniform_real_distribution<float> across(1.0f, kRoomSize * kRooms - 1.0f);
        std::uniform_real_distribution<float> up(1.0f, kHeight - 1.0f);
        std::uniform_real_distribution<float> size(0.2f, 0.6f);
        for (int i = 0; i < kReceivers; ++i) {
            receivers.emplace_back().Place(&world, mVec3(across(random), across(random), up(random)), size(random));
        }
        lightMaterial.reset(eDynamicLightModelMtl::New(&pool, nullptr));
        projectedMaterial.reset(eProjectedModelMtl::New(&pool, nullptr));
        lightMaterial->SetGUID(cGUID(0x7E0, 1));
        projectedMaterial->SetGUID(cGUID(0x7E0, 2));
        cManager::Add(lightMaterial.get());
        cManager::Add(projectedMaterial.get());
        // Every light and projector is seen from the middle, unfaded.
        lightTemplate.SetFadeDistance(5000.0f);
        projectorTemplate.SetFadeDistance(5000.0f);
        lightTemplate.SetRadius(5.0f);
        lightTemplate.GetMaterials().SetSize(1, cHandleT<eGeomMtl>(lightMaterial.get()));
        projectorTemplate.SetOrthoProjection(true);
        projectorTemplate.SetSize(mVec2(4.0f, 4.0f));
        projectorTemplate.SetPlanes(0.1f, 10.0f);
        projectorTemplate.GetMaterials().SetSize(1, cHandleT<eGeomMtl>(projectedMaterial.get()));
        for (int i = 0; i < kLights + kProjectors; ++i) {
            eGeom* geom = nullptr;
            eGeomTemplate::CreateAndResetInstance(&pool, nullptr,
                i < kLights ? static_cast<eGeomTemplate*>(&lightTemplate) : &projectorTemplate, &geom);
            geom->SetLocalToWorld(mOCS(mVec3(across(random), across(random), up(random)), mBasis::Identity()));
            geom->AddToWorld(&world);
            redraws.emplace_back(static_cast<eRedrawGeom*>(geom));
        }
        const eViewport viewport(0, 0, 1280, 720);
        camera.SetViewport(&viewport, false);
        camera.SetFOV(90.0f, 0.1f, 1000.0f);
        camera.SetCameraToWorld(mOCS(mVec3(200.0f, 200.0f, 5.0f), mBasis::Identity()), true);
        for (const auto& redraw : redraws) {
            mFrustum local;
            if (redraw->IsA(eDynamicLight::Type())) {
                const float r = lightTemplate.GetRadius();
                local.SetOrtho(-r, r, -r, r, r, -r);
            } else {
                local = projectorTemplate.GetProjection();
            }
            volumes.emplace_back();
            volumes.back().Xform(local, redraw->GetLocalToWorld());
        }
    }
    ~RedrawScene()
    {
        for (ReceiverGeom& receiver : receivers) {
            receiver.SetGeomFlagsOnOff(0, eGeom::kGeomPlaced);
        }
        redraws.clear();
        cManager::Remove(lightMaterial.get());
        cManager::Remove(projectedMaterial.get());
    }
    int OutsideRooms() const
    {
        int count = 0;
        for (const eGeom* g = world.GetFirstGeom(); g != nullptr;
             g = g->GetNext() == world.GetFirstGeom() ? nullptr : g->GetNext()) {
            ++count;
        }
        return count;
    }

    cDynamicMemPool pool {"eRedrawGeomBench", 4 * 1024 * 1024, 0};
    eWorld world;
    RoomWorldBuilder rooms;
    std::deque<ReceiverGeom> receivers;
    std::unique_ptr<eDynamicLightModelMtl> lightMaterial;
    std::unique_ptr<eProjectedModelMtl> projectedMaterial;
    eDynamicLightTemplate lightTemplate;
    eProjectorTemplate projectorTemplate;
    std::vector<std::unique_ptr<eRedrawGeom>> redraws;
    std::vector<mFrustum> volumes; // the world volume of each redraw
    eCamera camera;
};

void BM_RedrawQueueThroughWorld(benchmark::State& state)
{
    const RedrawScene scene;
    int64_t queued = 0;
    for (auto _ : state) {
        auto main = std::make_unique<eCameraBins>(eGeomMtl::kCullNormal, &scene.world);
        const unsigned int cullId = eWorld::GetNextCullId();
        for (const auto& redraw : scene.redraws) {
            redraw->Cull(cullId, scene.camera, scene.camera.GetWorldFrustum(), main.get(), 0x7F, 0, nullptr, 1.0f);
        }
        for (int i = 0; i < main->GetDrawInfoCount(); ++i) {
            const eDrawInfo& record = main->GetDrawInfo(i);
            const auto& redraw = *static_cast<const eRedrawGeom*>(record.geom);
            eCamera camera = scene.camera;
            auto bins = std::make_unique<eCameraBins>(redraw.GetReceiverCullMask(), &scene.world);
            redraw.QueueReceivers(record, &camera, bins.get());
            queued += bins->GetDrawInfoCount();
        }
    }
    state.counters["queuedPerRun"] = double(queued) / double(state.iterations());
    state.counters["outsideRooms"] = scene.OutsideRooms();
}

void BM_RedrawQueueBruteForce(benchmark::State& state)
{
    const RedrawScene scene;
    int64_t queued = 0;
    for (auto _ : state) {
        for (size_t r = 0; r < scene.redraws.size(); ++r) {
            const bool light = scene.redraws[r]->IsA(eDynamicLight::Type());
            const eModelMtl* const material = light ? static_cast<const eModelMtl*>(scene.lightMaterial.get())
                                                    : scene.projectedMaterial.get();
            auto bins = std::make_unique<eCameraBins>(light ? eDynamicLight::kReceiverCullMask
                                                            : eProjector::kReceiverCullMask, &scene.world);
            for (const ReceiverGeom& receiver : scene.receivers) {
                const mSphere bound(receiver.GetLocalToWorld().origin, receiver.GetRadius());
                if (scene.volumes[r].Clip(bound, 0x40) != 0) {
                    receiver.Queue(scene.camera, bins.get(), material, 1.0f);
                }
            }
            queued += bins->GetDrawInfoCount();
        }
    }
    state.counters["queuedPerRun"] = double(queued) / double(state.iterations());
}

BENCHMARK(BM_RedrawQueueThroughWorld)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RedrawQueueBruteForce)->Unit(benchmark::kMicrosecond);

} // namespace
