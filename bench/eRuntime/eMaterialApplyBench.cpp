// The cost of applying materials through the engine's caches (last material, state
// descriptions, current programs, current texture per stage) against issuing every state
// of every material to the device layer: 1,000 geometry materials of mixed blend modes,
// depth settings, culling, pixel programs and textures, each drawing one quad, per frame.
// Both draw through the same immediate quad. The context calls of one frame of each are
// counted on a recording device; the counters report them.

#include "eRuntime/render/device/eMaterialData.h"
#include "eRuntime/render/device/ePixelShader.h"
#include "eRuntime/render/device/eShaderPrograms.h"
#include "eRuntime/render/device/eVertexShader.h"
#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/render/material/eGeomMtl.h"
#include "eRuntime/render/material/eTexture.h"
#include "eRuntime/view/eCamera.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"
#include "cFoundation/system/cLog.h"
#include "mAlgebra/mVec4.h"

#include "osGpu/osGpuContext.h"
#include "osGpu/osGpuDevice.h"
#include "osGpu/osGpuRecorder.h"
#include "osGpu/osGpuShader.h"
#include "osGpu/osGpuTexture.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// A geometry material that applies as the model kinds do (id 617).
class bBenchMtl : public cReflected<bBenchMtl, eGeomMtl> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "bBenchMtl", .friendlyName = "Bench Material", .id = 617};

    explicit bBenchMtl(cBase* owner) : cReflected(owner) {}

    // Forwards to the geometry step of the base class, so the engine path sets state through the
    // inherited code and the bench adds nothing of its own.
    void Apply(const eCamera* camera, const eWorld* world) const override { ApplyGeometryState(camera, world); }
    void Unapply() const override {}
    void CreateData() override { CreateMaterialData(); }
    // Stores borrowed pointers. The programs passed in must outlive the material, which holds here
    // because Make passes globals.
    void SetPrograms(const eVertexShader* vertexShader, const ePixelShader* pixelShader)
    {
        m_pVertexShader = vertexShader;
        m_pPixelShader = pixelShader;
    }
    void ApplyDynamic(const eShaderConstantBlock& constants) const { UploadConstants(constants, nullptr); }
};

// A texture that binds one device texture (id 620).
class bBenchTexture : public cReflected<bBenchTexture, eTexture> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "bBenchTexture", .friendlyName = "Bench Texture", .id = 620};

    explicit bBenchTexture(cBase* owner) : cReflected(owner) {}

    void Apply(int stage, const eCamera* /*camera*/, const eWorld* /*world*/) const override
    {
        // Binds through the platform's stage call, not straight on the context, so this bind takes
        // the engine's route while UncachedFrame reads m_pTexture and bypasses this method.
        eVideoPlatform::BindTextureResource(stage, m_pTexture);
    }

    // Not owned: it points into MaterialScene::deviceTextures, which Free resets only after this
    // object is deleted.
    osGpuTexture* m_pTexture = nullptr;
};

// Explicit instantiation makes the compiler emit the members of both reflected bases in this file.
template class cReflected<bBenchMtl, eGeomMtl>;
template class cReflected<bBenchTexture, eTexture>;

namespace {

constexpr int kMaterials = 1000;
constexpr int kTextures = 3;
// Frames per benchmark iteration, so the single glFinish in RunFrames is spread over 100 frames.
constexpr int kFrames = 100;

// Returns the vertex colour and samples nothing, which gives the untextured materials a program
// different from the textured ones.
const osGpuShaderSource kColourPixel {"BenchColourPS", osGpuStage::Pixel, "", "vec4 psMain() { return vColor; }\n",
    {}};
// Made with the device, as every program object is.
ePixelShader g_benchColourPS {kColourPixel, 0};

struct MaterialScene {
    // Declared first and therefore destroyed last. The textures and materials are allocated from
    // it, so they have to be deleted before the scene goes.
    cDynamicMemPool pool {"eMaterialApplyBench", 4 * 1024 * 1024, 0};
    std::unique_ptr<osGpuTexture> deviceTextures[kTextures];
    // These raw pointers are released by Free, not by a destructor, so Free has to run before the
    // scene is deleted.
    std::vector<bBenchTexture*> textures;
    std::vector<bBenchMtl*> materials;
    eCamera camera;

    // The kinds change at different rates, as they do along a sorted draw queue.
    bool Make()
    {
        osGpuDevice& device = *eVideoPlatform::GetDevice();
        for (int i = 0; i < kTextures; ++i) {
            // Puts 0x40 in a different channel for each texture: 0xFF000040 for i = 0, 0xFF004000
            // for 1 and 0xFF400000 for 2, with alpha full each time.
            const uint32_t texel = 0xFF000000u | (0x40u << (8 * i));
            const osGpuSubresourceData data {&texel, 4};
            deviceTextures[i] = device.CreateTexture2D({1, 1, osGpuFormat::B8G8R8A8_UNORM, osGpuBind_ShaderResource},
                &data);
            bBenchTexture* const texture = bBenchTexture::New(&pool, nullptr);
            if (texture == nullptr) {
                return false;
            }
            // Recorded before the checks below, so Free can still reach the texture when Make
            // stops early.
            textures.push_back(texture);
            texture->m_pTexture = deviceTextures[i].get();
            // The device texture is tested first, so a texture without one is not handed to the
            // manager.
            if (deviceTextures[i] == nullptr || !cManager::Add(texture)) {
                return false;
            }
        }
        for (int i = 0; i < kMaterials; ++i) {
            bBenchMtl* const material = bBenchMtl::New(&pool, nullptr);
            if (material == nullptr) {
                return false;
            }
            // Gives four runs of 250: materials 0 to 249 take mode 0, 250 to 499 mode 1, and 750
            // to 999 mode 3.
            material->SetBlendMode(static_cast<eMaterial::eBlendMode>((i / 250) % 4));
            // Uses the same run number as the blend mode, so this flag changes only where the
            // blend mode does.
            material->SetGeometryFlag(eGeomMtl::kNoZWrite, (i / 250) % 4 >= eMaterial::kBlendAdd);
            // Picks 11 lone materials (0, 97, 194 and so on to 970). Each has neighbours without
            // the flag, so the depth state has to change and change back.
            material->SetGeometryFlag(eGeomMtl::kNoZTest, i % 97 == 0);
            material->SetCullMode((i / 500) % 2 == 0 ? eGeomMtl::kCullDefault : eGeomMtl::kCullTwoSided);
            // Alternates in runs of 125, so each blend mode has a textured half and an untextured
            // half: 0 to 124 textured, 125 to 249 not.
            const bool textured = (i / 125) % 2 == 0;
            material->SetPrograms(&g_ScreenQuadVS, textured ? &g_SingleTexturePS : &g_benchColourPS);
            // The fastest change, every 25 materials. Within the first textured run the textures
            // go 0, 1, 2, 0, 1; an untextured material leaves the stage null.
            material->SetTexture(0, textured ? textures[static_cast<size_t>((i / 25) % kTextures)] : nullptr);
            // Changes every 50 materials whether or not stage 0 is textured, so the second stage
            // switches between one texture and none at its own rate.
            material->SetTexture(1, (i / 50) % 2 == 0 ? textures[0] : nullptr);
            // Comes after the setters. UncachedFrame dereferences GetMaterialData without a check,
            // so each material needs this call before it enters the list.
            material->CreateData();
            materials.push_back(material);
        }
        return true;
    }
    void Free()
    {
        // Materials go before the textures they were given, and the textures before the device
        // textures they point to.
        for (bBenchMtl* material : materials) {
            delete material;
        }
        materials.clear();
        for (bBenchTexture* texture : textures) {
            // Taken out of the manager before the delete, so that the manager is not left with a
            // pointer to a dead texture.
            cManager::Remove(texture);
            delete texture;
        }
        textures.clear();
        for (auto& texture : deviceTextures) {
            texture.reset();
        }
    }
};

// The frame functions are passed as plain function pointers without arguments, so they reach the
// scene through this. It is valid between MakeScene and FreeScene.
MaterialScene* g_scene = nullptr;

void DrawQuad()
{
    // The arguments are the same for each material and on both paths, so the two benchmarks differ
    // in how state is set and not in what is drawn.
    eVideo::DrawQuad(0.25f, 0.25f, 0.75f, 0.75f, mVec4(0.0f, 0.0f, 1.0f, 1.0f), 0xFFFFFFFF);
}

void BeginFrame()
{
    eVideoPlatform::SetDefaultRenderTarget();
    const osGpuViewport viewport {0, 0, static_cast<float>(eVideoPlatform::s_nBufferWidth),
        static_cast<float>(eVideoPlatform::s_nBufferHeight), 0, 1};
    eVideoPlatform::GetDeviceContext()->RSSetViewports(1, &viewport);
}

// The draw queue's walk: each material applied through its caches, then its draw.
void EngineFrame()
{
    BeginFrame();
    eMaterial::BeginRender();
    for (const bBenchMtl* material : g_scene->materials) {
        material->ApplyStatic(&g_scene->camera, nullptr);
        // Make gives each material g_ScreenQuadVS, so this asks for the same vertex program 1,000
        // times in a frame.
        eVideo::ApplyVertexShader(&g_scene->camera, material->GetVertexShader());
        material->ApplyDynamic(g_ScreenQuadConstants);
        DrawQuad();
    }
    eMaterial::Flip();
    eVideoPlatform::ClearTextures();
    ePixelShader::Flip();
    eVertexShader::Flip();
}

// Every state of every material, made and bound whatever is bound already.
void UncachedFrame()
{
    BeginFrame();
    osGpuDevice& device = *eVideoPlatform::GetDevice();
    osGpuContext& context = *eVideoPlatform::GetDeviceContext();
    for (const bBenchMtl* material : g_scene->materials) {
        const eMaterialData& data = *material->GetMaterialData();
        // A local copy of the engine's description: fields not set below keep the engine's values,
        // and the engine's own record is not altered.
        osGpuBlendDesc blend = eVideoPlatform::s_pBlendDesc;
        blend.srcBlend = data.srcBlend;
        blend.destBlend = data.destBlend;
        blend.blendOp = data.blendOp;
        blend.destBlendAlpha = osGpuBlend::Zero;
        // Asks the device for a state object for each material, even when the description equals
        // the last one, as it does through most of a run of 250.
        context.OMSetBlendState(device.CreateBlendState(&blend), nullptr, 0xFFFFFFFF);
        osGpuDepthStencilDesc depth = eVideoPlatform::s_pDepthStencilDesc;
        depth.depthEnable = data.depthTest;
        depth.depthWriteMask = data.depthWrite ? osGpuDepthWrite::All : osGpuDepthWrite::Zero;
        depth.depthFunc = data.depthFunc;
        context.OMSetDepthStencilState(device.CreateDepthStencilState(&depth), 0);
        osGpuRasterizerDesc rasterizer = eVideoPlatform::s_pRasterizerDesc;
        // Two outcomes are enough because Make sets only the default and the two-sided mode.
        rasterizer.cullMode = material->GetCullMode() == eGeomMtl::kCullTwoSided ? osGpuCull::None : osGpuCull::Back;
        context.RSSetState(device.CreateRasterizerState(&rasterizer));
        const eVertexShader& vertexShader = *material->GetVertexShader();
        context.IASetInputLayout(vertexShader.GetInputLayout());
        context.VSSetShader(vertexShader.GetProgram());
        context.PSSetShader(material->GetPixelShader()->GetProgram());
        // Visits each stage, including those Make leaves unset, and binds the null texture where
        // the material has none. Otherwise a stage would keep the texture of an earlier material.
        for (int stage = 0; stage < eMaterial::kNumTextures; ++stage) {
            // The downcast holds because Make fills the stages with bBenchTexture objects only.
            const auto* const texture = static_cast<const bBenchTexture*>(material->GetTexture(stage).Get());
            osGpuTexture* const view = texture != nullptr ? texture->m_pTexture
                                                          : eVideoPlatform::s_pNullTextureResource.get();
            context.PSSetShaderResources(static_cast<uint32_t>(stage), 1, &view);
        }
        vertexShader.SetConstants(g_ScreenQuadConstants);
        DrawQuad();
    }
    // Leaves the engine's records true again for whatever runs next.
    eVideoPlatform::ResetStates();
    ePixelShader::Flip();
    eVertexShader::Flip();
}

// Context calls of one frame, on a device that records them in place of the real one.
size_t CountCalls(void (*frame)())
{
    // Keeps the real device alive in a local, so that it still exists while the registered objects
    // made on it are released below.
    std::unique_ptr<osGpuDevice> real = std::move(eVideoPlatform::s_pD3DDevice);
    osGpuContext* const realContext = eVideoPlatform::s_pD3DDeviceContext;
    eVideo::UninitializeRegistered();
    // Declared before the recording device is made and still alive when that device is replaced
    // further down, so the device does not outlive its recorder.
    osGpuRecorder recorder;
    eVideoPlatform::s_pD3DDevice = osGpuDevice::CreateRecording(recorder, 16, 16);
    eVideoPlatform::s_pD3DDeviceContext = &eVideoPlatform::s_pD3DDevice->GetImmediateContext();
    size_t calls = 0;
    // If the registered objects cannot be made on the recording device, no frame runs and the
    // count stays 0.
    if (eVideo::InitializeRegistered()) {
        eVideoPlatform::ResetStates();
        frame(); // the first frame sets everything; the steady one is counted
        recorder.Clear();
        frame();
        calls = recorder.GetRecords().size();
    }
    // Releases what was made on the recording device before the next line destroys that device.
    eVideo::UninitializeRegistered();
    eVideoPlatform::s_pD3DDevice = std::move(real);
    eVideoPlatform::s_pD3DDeviceContext = realContext;
    // Builds the registered objects again, now on the real device, and then resets the states,
    // since the engine's records still describe the recording device.
    eVideo::InitializeRegistered();
    eVideoPlatform::ResetStates();
    return calls;
}

void RunFrames(benchmark::State& state, void (*frame)())
{
    // Takes the lock itself, which is why the callers release theirs after counting and before
    // calling this.
    eVideoPlatform::LockDevice(true);
    for (auto _ : state) {
        for (int f = 0; f < kFrames; ++f) {
            frame();
        }
        // Waits for the GPU inside the timed loop, so work that was only queued by the frames is
        // part of the measured time.
        glFinish();
    }
    eVideoPlatform::LockDevice(false);
    // One item is one material drawn: 100 frames of 1,000 materials make 100,000 items per
    // iteration.
    state.SetItemsProcessed(state.iterations() * kFrames * kMaterials);
}

void BM_MaterialsThroughTheEngine(benchmark::State& state)
{
    eVideoPlatform::LockDevice(true);
    // Counting happens outside the state loop, so swapping devices and recording add nothing to
    // the timings.
    const size_t engineCalls = CountCalls(EngineFrame);
    const size_t uncachedCalls = CountCalls(UncachedFrame);
    eVideoPlatform::LockDevice(false);
    RunFrames(state, EngineFrame);
    state.counters["callsPerFrame"] = static_cast<double>(engineCalls);
    // Both counts become double before the subtraction. As size_t, a result below zero would wrap
    // to a huge number.
    state.counters["callsSavedPerFrame"] = static_cast<double>(uncachedCalls) - static_cast<double>(engineCalls);
}

void BM_MaterialsUncached(benchmark::State& state)
{
    eVideoPlatform::LockDevice(true);
    const size_t uncachedCalls = CountCalls(UncachedFrame);
    eVideoPlatform::LockDevice(false);
    RunFrames(state, UncachedFrame);
    state.counters["callsPerFrame"] = static_cast<double>(uncachedCalls);
}

// Each benchmark makes its scene and frees it while the device is there.
void MakeScene(const benchmark::State&)
{
    eVideoPlatform::LockDevice(true);
    g_scene = new MaterialScene;
    if (!g_scene->Make()) {
        cLogError_("eMaterialApplyBench: the scene could not be made.");
    }
    eVideoPlatform::LockDevice(false);
}

void FreeScene(const benchmark::State&)
{
    eVideoPlatform::LockDevice(true);
    // Must come before the delete, because the scene's raw pointers are not released by its
    // destructor.
    g_scene->Free();
    delete g_scene;
    g_scene = nullptr;
    eVideoPlatform::LockDevice(false);
}

// Setup and Teardown run outside the timed loop. The reported milliseconds are for one iteration,
// which is 100 frames.
BENCHMARK(BM_MaterialsThroughTheEngine)->Setup(MakeScene)->Teardown(FreeScene)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MaterialsUncached)->Setup(MakeScene)->Teardown(FreeScene)->Unit(benchmark::kMillisecond);

} // namespace
