#pragma once

// osGpuContext: the immediate context, under Direct3D 11's call names. Bindings are
// recorded at once and applied to GL at the next draw, clear or copy, skipping GL calls
// that would change nothing. Clears and copies ignore the scissor and the write masks, as
// Direct3D's do; a texture slot left empty reads (0,0,0,0). A call that uses an object
// of a lost device does nothing and counts as a stale use. Owned by osGpuDevice; touched
// only by the thread that holds the device's context.

#include "osGpu/osGpuInputLayout.h"
#include "osGpu/osGpuState.h"
#include "osGpu/osGpuTypes.h"

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class osGpuBuffer;
class osGpuDevice;
class osGpuProgram;
class osGpuResource;
class osGpuShader;
class osGpuTarget;
class osGpuTexture;

class osGpuContext {
public:
    explicit osGpuContext(osGpuDevice& device);
    ~osGpuContext();
    osGpuContext(const osGpuContext&) = delete;
    osGpuContext& operator=(const osGpuContext&) = delete;

    void IASetInputLayout(const osGpuInputLayout* layout);
    void IASetVertexBuffers(uint32_t startSlot, uint32_t count, osGpuBuffer* const* buffers, const uint32_t* strides,
        const uint32_t* offsets);
    // format: R16_UINT.
    void IASetIndexBuffer(osGpuBuffer* buffer, osGpuFormat format, uint32_t offset);
    void IASetPrimitiveTopology(osGpuTopology topology);
    void VSSetShader(const osGpuShader* shader);
    void PSSetShader(const osGpuShader* shader);
    // Constant slot 0 of each stage.
    void VSSetConstantBuffers(uint32_t startSlot, uint32_t count, osGpuBuffer* const* buffers);
    void PSSetConstantBuffers(uint32_t startSlot, uint32_t count, osGpuBuffer* const* buffers);
    void PSSetShaderResources(uint32_t startSlot, uint32_t count, osGpuTexture* const* textures);
    void PSSetSamplers(uint32_t startSlot, uint32_t count, const osGpuSamplerState* const* samplers);
    // The blend factor and sample mask are accepted and unused: no blend reads the factor.
    void OMSetBlendState(const osGpuBlendState* state, const float* blendFactor, uint32_t sampleMask);
    // The stencil reference is unused: stencil testing stays off.
    void OMSetDepthStencilState(const osGpuDepthStencilState* state, uint32_t stencilRef);
    void RSSetState(const osGpuRasterizerState* state);
    // One colour target at most.
    void OMSetRenderTargets(uint32_t count, osGpuTarget* const* colourTargets, osGpuTarget* depthTarget);
    void OMGetRenderTargets(uint32_t count, osGpuTarget** outColourTargets, osGpuTarget** outDepthTarget) const;
    void RSSetViewports(uint32_t count, const osGpuViewport* viewports);
    void RSGetViewports(uint32_t* ioCount, osGpuViewport* outViewports) const;
    void RSSetScissorRects(uint32_t count, const osGpuRect* rects);
    void ClearState();
    void Flush();

    void Draw(uint32_t vertexCount, uint32_t startVertex);
    void DrawIndexed(uint32_t indexCount, uint32_t firstIndex, int32_t baseVertex);
    void ClearRenderTargetView(osGpuTarget* target, const float colour[4]);
    // Clears depth only; stencil is never used.
    void ClearDepthStencilView(osGpuTarget* target, uint32_t clearFlags, float depth, uint8_t stencil);
    // Both colour textures of one size.
    void CopyResource(osGpuTexture* destination, osGpuTexture* source);

    // Null when the buffer is stale, mapped already, or the range lies outside it.
    void* Map(osGpuBuffer* buffer, osGpuMap mode, uint32_t firstByte, uint32_t bytes);
    void Unmap(osGpuBuffer* buffer);

    // A colour texture's pixels as eColor words (0xAARRGGBB), top row first.
    bool ReadPixels(const osGpuTexture& texture, std::vector<uint32_t>* outPixels);
    // After GL was used behind the context's back (the user interface, the present pass):
    // the next draw sets every state again.
    void InvalidateGlState() { m_dirty = kDirtyAll; }
    // An object is going: nothing stays bound to it.
    void Forget(const osGpuResource* resource);

private:
    enum Dirty : uint32_t {
        kDirtyFramebuffer = 1u << 0,
        kDirtyViewport = 1u << 1,
        kDirtyRasterizer = 1u << 2,
        kDirtyBlend = 1u << 3,
        kDirtyDepthStencil = 1u << 4,
        kDirtyProgram = 1u << 5,
        kDirtyTextures = 1u << 6,
        kDirtyConstants = 1u << 7,
        kDirtyVertices = 1u << 8,
        kDirtyAll = (1u << 9) - 1,
    };

    struct Bindings {
        osGpuTopology topology = osGpuTopology::Undefined;
        const osGpuInputLayout* layout = nullptr;
        osGpuInputLayout::Stream streams[osGpuInputLayout::kSlots];
        const osGpuBuffer* indexBuffer = nullptr;
        uint32_t indexOffset = 0;
        const osGpuShader* vertexShader = nullptr;
        const osGpuShader* pixelShader = nullptr;
        const osGpuBuffer* vertexConstants = nullptr;
        const osGpuBuffer* pixelConstants = nullptr;
        const osGpuTexture* textures[osGpuTextureSlots] = {};
        const osGpuSamplerState* samplers[osGpuTextureSlots] = {};
        const osGpuBlendState* blend = nullptr;
        const osGpuRasterizerState* rasterizer = nullptr;
        const osGpuDepthStencilState* depthStencil = nullptr;
        osGpuTarget* colourTarget = nullptr;
        osGpuTarget* depthTarget = nullptr;
        osGpuViewport viewport;
        osGpuRect scissor;
    };

    // Records the call; false when it must do nothing: an object it uses is stale.
    bool Begin(const char* call, std::initializer_list<int64_t> arguments,
        std::initializer_list<const osGpuResource*> uses = {});
    // Sets the changed GL state a draw needs; false when it must draw nothing.
    bool ApplyForDraw(bool indexed);
    // Counts one stale use when a draw would use a stale object.
    bool UsesStaleObject(bool indexed);
    const osGpuProgram* FindOrLinkProgram();
    bool ApplyFramebuffer();
    void ApplyRasterizer() const;
    void ApplyBlend() const;
    void ApplyDepthStencil() const;
    void ApplyTextures(const osGpuProgram& program);
    void ApplyConstants() const;
    void ApplyVertices();
    // Clears and copies write whole targets, whatever the masks and scissor say.
    void BeginWholeTargetWrite();
    unsigned FramebufferOf(const osGpuTexture* colour, const osGpuTexture* depth);

    template <class T>
    void SetBinding(T& binding, T value, uint32_t dirty);

    osGpuDevice& m_device;
    const bool m_gl;
    Bindings m_bindings;
    uint32_t m_dirty = kDirtyAll;
    bool m_primitiveRestart = false; // as GL has it
    unsigned m_emptyVertexArray = 0; // for draws without an input layout
    std::map<std::pair<const osGpuShader*, const osGpuShader*>, std::unique_ptr<osGpuProgram>> m_programs;
};
