#pragma once

// osGpuDevice: the device, in place of Direct3D 11's, over one OpenGL 3.3 core context
// of the game window. It creates every resource and state object, owns the immediate
// context, the swap chain, the shared state objects and the framebuffer objects, and
// hands its GL context between threads (Acquire/Release). Resources are destroyed by
// whoever created them, before the device. GL never loses a device, so loss is
// simulated: each loss starts a new generation, and objects of older ones go stale.
// Every call needs the context held by the calling thread (asserted in debug builds).

#include "osGpu/osGpuHandover.h"
#include "osGpu/osGpuState.h"
#include "osGpu/osGpuStateCache.h"
#include "osGpu/osGpuTypes.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

struct SDL_Window;
class osGpuBuffer;
class osGpuContext;
class osGpuFramebufferCache;
class osGpuInputLayout;
class osGpuRecorder;
class osGpuShader;
class osGpuSwapChain;
class osGpuTarget;
class osGpuTexture;
struct osGpuShaderSource;

class osGpuDevice {
public:
    // Sets SDL's GL attributes for the window that follows; call before SDL_CreateWindow,
    // which then needs SDL_WINDOW_OPENGL.
    static void PrepareWindow();
    // The device of window, with a back buffer of width × height. With
    // poisonPresentedBuffers, each present fills the back buffer with magenta afterwards,
    // which a discarding swap chain allows, so nothing may rely on its old contents.
    // Leaves the context acquired once by the calling thread. Null (logged) on failure.
    static std::unique_ptr<osGpuDevice> Create(SDL_Window* window, uint32_t width, uint32_t height,
        bool poisonPresentedBuffers = false);
    // A device without GL: objects exist, calls are recorded, nothing is drawn.
    static std::unique_ptr<osGpuDevice> CreateRecording(osGpuRecorder& recorder, uint32_t width, uint32_t height);
    ~osGpuDevice();
    osGpuDevice(const osGpuDevice&) = delete;
    osGpuDevice& operator=(const osGpuDevice&) = delete;

    // "<renderer> (<vendor>)", as GL names the adapter.
    const std::string& GetAdapterLine() const { return m_adapterLine; }
    // True on Mesa's software rasteriser, which the renderer accepts.
    bool IsSoftware() const;
    bool HasGl() const { return m_glContext != nullptr; }

    // initialData: null, or byteWidth bytes. A constant buffer holds at most 1 KiB.
    std::unique_ptr<osGpuBuffer> CreateBuffer(const osGpuBufferDesc& desc, const void* initialData);
    std::unique_ptr<osGpuTexture> CreateTexture2D(const osGpuTextureDesc& desc, const osGpuSubresourceData* initialData);
    // The view's texture must outlive it.
    std::unique_ptr<osGpuTarget> CreateRenderTargetView(osGpuTexture* texture);
    // flags: 0 or osGpuDsv_ReadOnlyDepth.
    std::unique_ptr<osGpuTarget> CreateDepthStencilView(osGpuTexture* texture, uint32_t flags = 0);
    // Equal descriptions give the same object, kept until the device goes; null: the defaults.
    const osGpuBlendState* CreateBlendState(const osGpuBlendDesc* desc);
    const osGpuRasterizerState* CreateRasterizerState(const osGpuRasterizerDesc* desc);
    const osGpuDepthStencilState* CreateDepthStencilState(const osGpuDepthStencilDesc* desc);
    const osGpuSamplerState* CreateSamplerState(const osGpuSamplerDesc* desc);
    std::unique_ptr<osGpuShader> CreateShader(const osGpuShaderSource& source);
    // Fails when an input of vertexShader has no element or one of the other base type.
    std::unique_ptr<osGpuInputLayout> CreateInputLayout(const osGpuInputElementDesc* elements, uint32_t count,
        const osGpuShader& vertexShader);

    osGpuContext& GetImmediateContext() { return *m_context; }
    osGpuSwapChain& GetSwapChain() { return *m_swapChain; }

    // Context handover between threads; nested pairs only count.
    void Acquire() { m_handover.Acquire(); }
    void Release() { m_handover.Release(); }
    bool HoldsContext() const { return m_handover.IsHeldByCaller(); }
    // A GL call without the context is lost without a word, so debug builds stop here.
    void AssertHeld() const;

    // Loses the device: every object made so far goes stale.
    void SimulateLoss() { ++m_generation; }
    uint64_t GetGeneration() const { return m_generation; }
    // Calls that did nothing because they used a stale object.
    uint32_t GetStaleUses() const { return m_staleUses; }
    // False, counting one stale use, when one of uses (nulls aside) is stale.
    bool AreUsable(std::initializer_list<const osGpuResource*> uses);
    void CountStaleUse() { ++m_staleUses; }
    // Textures destroyed while views of them remained.
    uint32_t GetTexturesDestroyedWithTargets() const { return m_texturesDestroyedWithTargets; }
    void CountTextureDestroyedWithTargets() { ++m_texturesDestroyedWithTargets; }

    // For the layer's own objects.
    uint32_t NextResourceId() { return ++m_lastResourceId; }
    osGpuRecorder* GetRecorder() const { return m_recorder; }
    osGpuFramebufferCache& GetFramebuffers() { return *m_framebuffers; }
    // A 1×1 texture reading (0,0,0,0), bound wherever no texture is.
    unsigned GetZeroTexture() const { return m_zeroTexture; }
    // Texture unit that creation and updates use, which no program reads.
    static constexpr int kScratchUnit = 15;

private:
    osGpuDevice(SDL_Window* window, void* glContext, osGpuRecorder* recorder);
    bool CreateParts(uint32_t width, uint32_t height, bool poisonPresentedBuffers);

    SDL_Window* const m_window;
    void* const m_glContext; // SDL_GLContext; null without GL
    osGpuRecorder* const m_recorder;
    osGpuHandover m_handover;
    std::string m_adapterLine;
    uint64_t m_generation = 0;
    uint32_t m_staleUses = 0;
    uint32_t m_texturesDestroyedWithTargets = 0;
    uint32_t m_lastResourceId = 0;
    unsigned m_zeroTexture = 0;
    osGpuStateCache<osGpuBlendState> m_blendStates;
    osGpuStateCache<osGpuRasterizerState> m_rasterizerStates;
    osGpuStateCache<osGpuDepthStencilState> m_depthStencilStates;
    osGpuStateCache<osGpuSamplerState> m_samplerStates;
    std::unique_ptr<osGpuFramebufferCache> m_framebuffers;
    std::unique_ptr<osGpuContext> m_context;
    std::unique_ptr<osGpuSwapChain> m_swapChain;
};
