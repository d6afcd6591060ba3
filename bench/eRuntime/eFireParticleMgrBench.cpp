// The fire particle manager running 100 burning systems for 1,000 frames at the default
// update rate, drawn offscreen through the standard particle material on the platform's GL
// device: 50 flames of burning objects, 30 smoke columns and 20 steam puffs on a 10 by 10
// grid ahead of the camera, all in view. Each frame is the manager's update, its cull into
// a draw queue and the queue's draw, in which every system fills its vertex batch and
// draws it; the device is waited for after each frame, outside the timed steps. The
// argument scales the particle lifetimes, and with them the particles alive (the flames
// and smoke are born at most once an update): 1, 2 and 4 show the growth. No peer does the
// same work: the counters give each step's thread CPU time as a share of a frame of the
// default update rate ("update_pct", "cull_pct", "fill_pct", "total_pct"), the particles
// alive ("particles"), and the goal's budget of 10 % of a frame over the total
// ("budget/frame", at least 1 to meet it).

#include "DeviceFrame.h"

#include "eRuntime/particle/eFireParticleSys.h"
#include "eRuntime/particle/eFireParticleSysFireDynObj.h"
#include "eRuntime/particle/eFireParticleSysFireDynObjTemplate.h"
#include "eRuntime/particle/eFireParticleSysMgr.h"
#include "eRuntime/particle/eFireParticleSysSmokeSimple.h"
#include "eRuntime/particle/eFireParticleSysSmokeSimpleTemplate.h"
#include "eRuntime/particle/eFireParticleSysSteam.h"
#include "eRuntime/particle/eFireParticleSysSteamTemplate.h"
#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/render/eCameraBins.h"
#include "eRuntime/render/material/eStandardParticleSystemMtl.h"
#include "eRuntime/render/material/eTexture.h"
#include "eRuntime/system/eConfigBase.h"
#include "eRuntime/view/eCamera.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"

#include "osGpu/osGpuDevice.h"
#include "osGpu/osGpuTexture.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <vector>

// A 2 x 2 texture of one colour for the particle material (id 93).
class bFireParticleTexture : public cReflected<bFireParticleTexture, eTexture> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "bFireParticleTexture", .friendlyName = "Bench Fire Particle Texture",
        .id = 93};

    explicit bFireParticleTexture(cBase* owner) : cReflected(owner) {}

    // Under the device lock.
    void Make(uint32_t colour)
    {
        const std::array<uint32_t, 4> texels {colour, colour, colour, colour};
        const osGpuSubresourceData data {texels.data(), 2 * 4};
        m_texture = eVideoPlatform::GetDevice()->CreateTexture2D(
            {2, 2, osGpuFormat::B8G8R8A8_UNORM, osGpuBind_ShaderResource}, &data);
    }
    // Under the device lock.
    void Release() { m_texture.reset(); }

    void Apply(int stage, const eCamera* /*camera*/, const eWorld* /*world*/) const override
    {
        eVideoPlatform::BindTextureResource(stage, m_texture.get());
    }

private:
    std::shared_ptr<osGpuTexture> m_texture;
};

template class cReflected<bFireParticleTexture, eTexture>;

namespace {

constexpr int kFrames = 1000;
constexpr int kFlames = 50;
constexpr int kSmokes = 30;
constexpr int kSteams = 20;
constexpr int kGridSide = 10;
constexpr float kSpacing = 2.0f; // metres between neighbours on the grid
constexpr float kGridAhead = 12.0f; // metres from the camera to the grid's first row
constexpr double kFrameBudget = 0.10; // the goal: the share of a frame the particles may take
constexpr uint32_t kGuidBase = 0x93F1u;

// Seconds of this thread's CPU time.
double ThreadSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The three steps' thread CPU seconds summed over the frames run.
struct StepTimes {
    double update = 0.0;
    double cull = 0.0;
    double fill = 0.0;
};

// The material, the three templates and the 100 systems, registered with the manager, with
// a perspective camera at the origin looking along +y at the grid.
class FireScene {
public:
    explicit FireScene(float lifetimeScale)
    {
        eVideoPlatform::LockDevice(true);
        m_texture.Make(0x80F08020u);
        eVideoPlatform::LockDevice(false);
        File(&m_texture);
        m_material->SetBlendMode(eMaterial::kBlendTransparent);
        m_material->SetTexture(eStandardParticleSystemMtl::kDiffuse, &m_texture);
        m_material->CreateData();
        File(m_material);
        const cHandleT<eParticleSystemMtl> material(m_material);

        m_flame->SetMaterial(material);
        m_flame->SetEmitterSize(mVec3(0.5f, 0.5f, 0.2f));
        m_flame->SetBirthRate(30);
        m_flame->SetParticleLifetime(2.0f * lifetimeScale);
        m_flame->SetParticleLifetimeTol(20.0f);
        m_flame->SetSpeedStart(0.5f);
        m_flame->SetSpeedEnd(0.2f);
        m_flame->SetSizeStart(0.4f);
        m_flame->SetSizeEnd(0.1f);
        m_flame->SetRollRateStart(30.0f);
        m_flame->SetRollRateEnd(90.0f);
        m_flame->SetRollRateTol(0.25f);
        m_flame->SetConvergeSpeedStart(0.1f);
        m_flame->SetConvergeSpeedEnd(0.3f);
        File(m_flame);

        m_smoke->SetMaterial(material);
        m_smoke->SetEmitterSize(mVec3(0.5f, 0.5f, 0.2f));
        m_smoke->SetBirthRate(15);
        m_smoke->SetParticleLifetime(4.0f * lifetimeScale);
        m_smoke->SetSpeedStart(0.4f);
        m_smoke->SetSpeedEnd(0.1f);
        m_smoke->SetSizeStart(0.3f);
        m_smoke->SetSizeEnd(1.2f);
        m_smoke->SetRollRateStart(10.0f);
        m_smoke->SetRollRateEnd(20.0f);
        m_smoke->SetColorStart(eColor(0xC0404040u));
        m_smoke->SetColorEnd(eColor(0x00808080u));
        File(m_smoke);

        // Puffs that last the whole run, rising slowly, so that twenty stay in view.
        m_steam->SetMaterial(material);
        m_steam->SetEmitterSize(mVec3(0.3f, 0.3f, 0.0f));
        m_steam->SetParticleLifetime(10000.0f);
        m_steam->SetSpeed(0.01f);
        File(m_steam);

        m_camera.SetViewport(nullptr, false);
        m_camera.SetNearFar(0.5f, 100.0f, 100.0f);
        m_camera.SetCameraToWorld(mOCS(mVec3::Zero(), mBasis::Identity()), true);
        m_camera.UpdateWorldToProj();
        eFireParticleSys::s_vCamPos = mVec3::Zero();
        eFireParticleSys::s_vCamForward = mVec3(0.0f, 1.0f, 0.0f);

        for (int i = 0; i < kFlames + kSmokes + kSteams; ++i) {
            eFireParticleSysTemplate* const from =
                i < kFlames ? static_cast<eFireParticleSysTemplate*>(m_flame)
                : i < kFlames + kSmokes ? static_cast<eFireParticleSysTemplate*>(m_smoke)
                                        : static_cast<eFireParticleSysTemplate*>(m_steam);
            eGeom* geom = nullptr;
            eGeomTemplate::CreateAndResetInstance(&m_pool, nullptr, from, &geom);
            if (geom == nullptr) {
                return;
            }
            const float x = (float(i % kGridSide) - 0.5f * float(kGridSide - 1)) * kSpacing;
            const float y = kGridAhead + float(i / kGridSide) * kSpacing;
            geom->SetLocalToWorld(mOCS(mVec3(x, y, -1.0f), mBasis::Identity()));
            m_systems.push_back(static_cast<eFireParticleSys*>(geom));
        }
    }
    ~FireScene()
    {
        for (eFireParticleSys* system : m_systems) {
            delete system;
        }
        eMaterial::BeginRender();
        m_material->SetTexture(eStandardParticleSystemMtl::kDiffuse, {});
        for (cObject* object : m_filed) {
            cManager::Remove(object);
        }
        delete m_steam;
        delete m_smoke;
        delete m_flame;
        delete m_material;
        eVideoPlatform::LockDevice(true);
        eVideoPlatform::ClearTextures();
        m_texture.Release();
        eVideoPlatform::LockDevice(false);
    }
    FireScene(const FireScene&) = delete;
    FireScene& operator=(const FireScene&) = delete;

    // Every system was made and the manager lists all of them.
    bool IsComplete() const
    {
        return int(m_systems.size()) == kFlames + kSmokes + kSteams && g_FireParticleSysMgr.GetCount() == kSystems;
    }

    // One frame: the manager's update, its cull into a fresh queue, the queue's draw; then
    // the wait for the device. Each step's thread CPU time is added to times.
    void Frame(float seconds, StepTimes* times)
    {
        double start = ThreadSeconds();
        g_FireParticleSysMgr.Update(seconds);
        double end = ThreadSeconds();
        times->update += end - start;

        start = end;
        m_bins.emplace(eGeomMtl::kCullNormal, nullptr);
        m_bins->AddCamera(&m_camera, 0);
        g_FireParticleSysMgr.Cull(++m_cullId, m_camera, m_camera.GetWorldFrustum(), &*m_bins);
        end = ThreadSeconds();
        times->cull += end - start;

        start = end;
        bench::DrawFrameLocked([&] { m_bins->Draw(true); });
        times->fill += ThreadSeconds() - start;
        bench::FinishFrame(&m_pixels);
    }

    // The particles alive in the flames and the smoke, and one quad per puff.
    int CountParticles() const
    {
        int count = 0;
        for (const eFireParticleSys* system : m_systems) {
            if (system->IsA(eFireParticleSysFireDynObj::Type())) {
                count += static_cast<const eFireParticleSysFireDynObj*>(system)->GetLiveCount();
            } else if (system->IsA(eFireParticleSysSmokeSimple::Type())) {
                count += static_cast<const eFireParticleSysSmokeSimple*>(system)->GetLiveCount();
            } else {
                ++count;
            }
        }
        return count;
    }
    int GetQueuedDraws() const { return m_bins ? m_bins->GetDrawInfoCount() : 0; }

    static constexpr int kSystems = kFlames + kSmokes + kSteams;

private:
    void File(cObject* object)
    {
        object->SetGUID(cGUID(kGuidBase, uint32_t(m_filed.size() + 1)));
        cManager::Add(object);
        m_filed.push_back(object);
    }

    cDynamicMemPool m_pool {"eFireParticleMgrBench", 32 * 1024 * 1024, 0};
    bFireParticleTexture m_texture {nullptr};
    eStandardParticleSystemMtl* m_material = eStandardParticleSystemMtl::New(&m_pool, nullptr);
    eFireParticleSysFireDynObjTemplate* m_flame = eFireParticleSysFireDynObjTemplate::New(&m_pool, nullptr);
    eFireParticleSysSmokeSimpleTemplate* m_smoke = eFireParticleSysSmokeSimpleTemplate::New(&m_pool, nullptr);
    eFireParticleSysSteamTemplate* m_steam = eFireParticleSysSteamTemplate::New(&m_pool, nullptr);
    std::vector<eFireParticleSys*> m_systems;
    std::vector<cObject*> m_filed;
    eCamera m_camera;
    std::optional<eCameraBins> m_bins;
    unsigned int m_cullId = 0;
    std::vector<uint32_t> m_pixels;
};

void BM_FireParticleFrames(benchmark::State& state)
{
    const float lifetimeScale = float(state.range(0));
    const float seconds = eConfigBase::GetUpdateTime().GetSeconds();
    FireScene scene(lifetimeScale);
    if (!scene.IsComplete()) {
        state.SkipWithError("the systems were not all made and listed");
        return;
    }
    // Past the longest lifetime, so that the particles alive hold steady.
    StepTimes warmUp;
    const int warmUpFrames = int(8.0f * lifetimeScale / seconds);
    for (int frame = 0; frame < warmUpFrames; ++frame) {
        scene.Frame(seconds, &warmUp);
    }
    if (scene.GetQueuedDraws() != FireScene::kSystems) {
        state.SkipWithError("not every system queued its draw");
        return;
    }
    StepTimes times;
    int64_t frames = 0;
    for (auto _ : state) {
        for (int frame = 0; frame < kFrames; ++frame) {
            scene.Frame(seconds, &times);
        }
        frames += kFrames;
    }
    const double frameShare = 100.0 / (double(frames) * seconds);
    const double total = times.update + times.cull + times.fill;
    state.counters["update_pct"] = times.update * frameShare;
    state.counters["cull_pct"] = times.cull * frameShare;
    state.counters["fill_pct"] = times.fill * frameShare;
    state.counters["total_pct"] = total * frameShare;
    state.counters["particles"] = scene.CountParticles();
    state.counters["budget/frame"] = kFrameBudget * double(frames) * seconds / total;
}
BENCHMARK(BM_FireParticleFrames)->Arg(1)->Arg(2)->Arg(4)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
