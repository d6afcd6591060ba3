/*
 * Builds the device either over an SDL window's OpenGL context or over a recorder without GL, and
 * makes the resources and state objects used with it. Both factories run the private constructor,
 * then CreateParts, which acquires the context and builds the framebuffer cache, immediate context
 * and swap chain in that order; the destructor takes them down in reverse. The creation methods
 * assert that the caller holds the context, and those that can refuse a request log an error and
 * return null before any object is constructed. View creation also checks for stale textures
 * through AreUsable, which feeds the device's stale-use counter.
 */
#include "osGpu/osGpuDevice.h"

#include "osGpu/osGpuBuffer.h"
#include "osGpu/osGpuContext.h"
#include "osGpu/osGpuFramebufferCache.h"
#include "osGpu/osGpuInputLayout.h"
#include "osGpu/osGpuShader.h"
#include "osGpu/osGpuSwapChain.h"
#include "osGpu/osGpuTarget.h"
#include "osGpu/osGpuTexture.h"
#include "osGpu/osGpuWindowWatch.h"

#include "cFoundation/system/cLog.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cassert>

namespace {

constexpr uint32_t kMaxTextureSize = 16384; // pixels a side

// All four accepted formats take four bytes a pixel, which the row pitch check in CreateTexture2D
// relies on.
bool IsTextureFormat(osGpuFormat format)
{
    return format == osGpuFormat::R8G8B8A8_UNORM || format == osGpuFormat::B8G8R8A8_UNORM
        || format == osGpuFormat::R24G8_TYPELESS || format == osGpuFormat::D24_UNORM_S8_UINT;
}

std::string GlText(GLenum name)
{
    // glGetString returns null on an error, and building a std::string from null is undefined, so
    // null becomes an empty string.
    const GLubyte* text = glGetString(name);
    return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

} // namespace

void osGpuDevice::PrepareWindow()
{
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

std::unique_ptr<osGpuDevice> osGpuDevice::Create(SDL_Window* window, uint32_t width, uint32_t height,
    bool poisonPresentedBuffers)
{
    SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
    if (context == nullptr) {
        cLogError_("osGpuDevice: no OpenGL 3.3 core context: %s.", window != nullptr ? SDL_GetError() : "no window");
        return nullptr;
    }
    // epoxy gives the version as major times ten plus minor, so 3.3 reads 33 and 3.2 reads 32 and
    // is refused. The query needs a current context, which SDL_GL_CreateContext leaves behind. No
    // device owns the context yet, so this path must delete it itself.
    if (epoxy_gl_version() < 33) {
        cLogError_("osGpuDevice: OpenGL %d.%d is below 3.3.", epoxy_gl_version() / 10, epoxy_gl_version() % 10);
        SDL_GL_DeleteContext(context);
        return nullptr;
    }
    osGpuWindowWatch::Watch(window);
    // From here the device owns the GL context: if CreateParts fails, the unique_ptr destroys the
    // device and its destructor deletes the context. The constructor is private, so
    // std::make_unique cannot be used.
    std::unique_ptr<osGpuDevice> device(new osGpuDevice(window, context, nullptr));
    device->m_adapterLine = GlText(GL_RENDERER) + " (" + GlText(GL_VENDOR) + ")";
    return device->CreateParts(width, height, poisonPresentedBuffers) ? std::move(device) : nullptr;
}

std::unique_ptr<osGpuDevice> osGpuDevice::CreateRecording(osGpuRecorder& recorder, uint32_t width, uint32_t height)
{
    // The null context makes HasGl false, so CreateParts and the destructor skip their own GL
    // calls. The device keeps only the recorder's address and does not own it.
    std::unique_ptr<osGpuDevice> device(new osGpuDevice(nullptr, nullptr, &recorder));
    device->m_adapterLine = "recorder";
    return device->CreateParts(width, height, false) ? std::move(device) : nullptr;
}

osGpuDevice::osGpuDevice(SDL_Window* window, void* glContext, osGpuRecorder* recorder)
    : m_window(window)
    , m_glContext(glContext)
    , m_recorder(recorder)
    , m_handover(window, glContext)
{
}

bool osGpuDevice::CreateParts(uint32_t width, uint32_t height, bool poisonPresentedBuffers)
{
    // No matching Release follows: the creating thread is left holding the context, on success,
    // for its caller.
    m_handover.Acquire();
    if (HasGl()) {
        const uint32_t zero = 0;
        glGenTextures(1, &m_zeroTexture);
        glActiveTexture(GL_TEXTURE0 + kScratchUnit);
        glBindTexture(GL_TEXTURE_2D, m_zeroTexture);
        // The default minifying filter expects mipmaps, and a texture lacking them is incomplete.
        // Capping the chain at level 0 makes this single 1×1 level a complete texture.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &zero);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    // The context and the swap chain receive *this while it is still being built. GetFramebuffers
    // and GetImmediateContext dereference pointers that are null until set here, so each part must
    // follow those it may ask for.
    m_framebuffers = std::make_unique<osGpuFramebufferCache>();
    m_context = std::make_unique<osGpuContext>(*this);
    m_swapChain = std::make_unique<osGpuSwapChain>(*this, m_window, width, height, poisonPresentedBuffers);
    return m_swapChain->IsReady();
}

osGpuDevice::~osGpuDevice()
{
    // Destroying the parts may call GL, so a thread that does not hold the context takes it first.
    if (!HoldsContext()) {
        m_handover.Acquire();
    }
    // The parts go in the reverse order of their use: objects first, then the caches
    // their destructors tell, all while the context is still current.
    m_swapChain.reset();
    m_context.reset();
    m_framebuffers.reset();
    // Samplers are dropped while the context is still there. The other three state caches go with
    // the members, after the context is deleted, so their objects must not need GL when destroyed.
    m_samplerStates.Clear();
    if (HasGl()) {
        glDeleteTextures(1, &m_zeroTexture);
        // The context is detached from this thread before it is deleted, and the zero texture goes
        // before both because deleting it needs a current context.
        SDL_GL_MakeCurrent(m_window, nullptr);
        SDL_GL_DeleteContext(m_glContext);
    }
}

bool osGpuDevice::IsSoftware() const
{
    // These are the names Mesa's software drivers put in the renderer string. A recording device's
    // line is "recorder", so it answers false.
    return m_adapterLine.find("llvmpipe") != std::string::npos || m_adapterLine.find("softpipe") != std::string::npos;
}

void osGpuDevice::AssertHeld() const
{
    assert(HoldsContext() && "osGpuDevice: the calling thread does not hold the context");
}

// Stops at the first stale object, so one call adds at most one to the counter however many are
// stale.
bool osGpuDevice::AreUsable(std::initializer_list<const osGpuResource*> uses)
{
    for (const osGpuResource* resource : uses) {
        if (resource != nullptr && !resource->IsCurrent()) {
            CountStaleUse();
            return false;
        }
    }
    return true;
}

std::unique_ptr<osGpuBuffer> osGpuDevice::CreateBuffer(const osGpuBufferDesc& desc, const void* initialData)
{
    AssertHeld();
    const uint32_t kinds = desc.bindFlags & (osGpuBind_VertexBuffer | osGpuBind_IndexBuffer | osGpuBind_ConstantBuffer);
    // Clearing the lowest set bit leaves zero only when a single flag was set: binary 100 gives 0,
    // while 110 gives 100 and is refused. Comparing with bindFlags also refuses a buffer that asks
    // for any further kind of binding.
    const bool oneKind = kinds != 0 && (kinds & (kinds - 1)) == 0 && kinds == desc.bindFlags;
    if (desc.byteWidth == 0 || !oneKind) {
        cLogError_("osGpuDevice: a buffer of %u bytes with bind flags 0x%x cannot be made.", desc.byteWidth, desc.bindFlags);
        return nullptr;
    }
    if (kinds == osGpuBind_ConstantBuffer && desc.byteWidth > osGpuBuffer::kConstantStorage) {
        cLogError_("osGpuDevice: a constant buffer of %u bytes exceeds %u.", desc.byteWidth, osGpuBuffer::kConstantStorage);
        return nullptr;
    }
    return std::make_unique<osGpuBuffer>(*this, desc, initialData);
}

std::unique_ptr<osGpuTexture> osGpuDevice::CreateTexture2D(const osGpuTextureDesc& desc,
    const osGpuSubresourceData* initialData)
{
    AssertHeld();
    if (desc.width == 0 || desc.height == 0 || desc.width > kMaxTextureSize || desc.height > kMaxTextureSize
        || !IsTextureFormat(desc.format)) {
        cLogError_("osGpuDevice: a %u x %u texture of format %u cannot be made.", desc.width, desc.height,
            static_cast<uint32_t>(desc.format));
        return nullptr;
    }
    // A row must hold the full width and a whole number of four-byte pixels: for 100 pixels, 400
    // and 404 bytes pass, 396 and 402 do not. The size limit checked above keeps width * 4 at
    // 65536 or less, so it cannot overflow.
    if (initialData != nullptr && (initialData->data == nullptr || initialData->rowPitch < desc.width * 4
                                      || initialData->rowPitch % 4 != 0)) {
        cLogError_("osGpuDevice: a row pitch of %u bytes does not fit a texture %u pixels wide.", initialData->rowPitch,
            desc.width);
        return nullptr;
    }
    return std::make_unique<osGpuTexture>(*this, desc, initialData);
}

std::unique_ptr<osGpuTarget> osGpuDevice::CreateRenderTargetView(osGpuTexture* texture)
{
    AssertHeld();
    // The order matters: AreUsable comes last, so a null or depth texture is refused without
    // counting a stale use.
    if (texture == nullptr || texture->IsDepth() || !AreUsable({texture})) {
        cLogError_("osGpuDevice: a render-target view needs a current colour texture.");
        return nullptr;
    }
    return std::make_unique<osGpuTarget>(*this, *texture, osGpuTarget::Kind::Colour);
}

std::unique_ptr<osGpuTarget> osGpuDevice::CreateDepthStencilView(osGpuTexture* texture, uint32_t flags)
{
    AssertHeld();
    if (texture == nullptr || !texture->IsDepth() || !AreUsable({texture})) {
        cLogError_("osGpuDevice: a depth-stencil view needs a current depth texture.");
        return nullptr;
    }
    return std::make_unique<osGpuTarget>(*this, *texture, osGpuTarget::Kind::Depth,
        (flags & osGpuDsv_ReadOnlyDepth) != 0);
}

const osGpuBlendState* osGpuDevice::CreateBlendState(const osGpuBlendDesc* desc)
{
    AssertHeld();
    return m_blendStates.FindOrCreate(*this, desc != nullptr ? *desc : osGpuBlendDesc());
}

const osGpuRasterizerState* osGpuDevice::CreateRasterizerState(const osGpuRasterizerDesc* desc)
{
    AssertHeld();
    return m_rasterizerStates.FindOrCreate(*this, desc != nullptr ? *desc : osGpuRasterizerDesc());
}

const osGpuDepthStencilState* osGpuDevice::CreateDepthStencilState(const osGpuDepthStencilDesc* desc)
{
    AssertHeld();
    // Refused here because the context leaves stencil testing off, so such a state would silently
    // draw without it.
    if (desc != nullptr && desc->stencilEnable) {
        cLogError_("osGpuDevice: stencil testing is not supported.");
        return nullptr;
    }
    return m_depthStencilStates.FindOrCreate(*this, desc != nullptr ? *desc : osGpuDepthStencilDesc());
}

const osGpuSamplerState* osGpuDevice::CreateSamplerState(const osGpuSamplerDesc* desc)
{
    AssertHeld();
    return m_samplerStates.FindOrCreate(*this, desc != nullptr ? *desc : osGpuSamplerDesc());
}

std::unique_ptr<osGpuShader> osGpuDevice::CreateShader(const osGpuShaderSource& source)
{
    AssertHeld();
    auto shader = std::make_unique<osGpuShader>(*this, source);
    return shader->IsValid() ? std::move(shader) : nullptr;
}

// Works in two passes: the first turns each element into an attribute at a shader location, the
// second checks that the vertex shader's inputs are all fed. Elements that no input reads are
// allowed.
std::unique_ptr<osGpuInputLayout> osGpuDevice::CreateInputLayout(const osGpuInputElementDesc* elements, uint32_t count,
    const osGpuShader& vertexShader)
{
    AssertHeld();
    std::vector<osGpuInputLayout::Attribute> attributes;
    for (uint32_t index = 0; index < count; ++index) {
        const osGpuInputElementDesc& element = elements[index];
        const int location = osGpuInputLayout::LocationOf(element.semanticName, element.semanticIndex);
        if (location < 0 || element.inputSlot >= osGpuInputLayout::kSlots
            || !osGpuInputLayout::IsVertexFormat(element.format)) {
            cLogError_("osGpuDevice: input element %u (%s %u) cannot be laid out.", index,
                element.semanticName != nullptr ? element.semanticName : "", element.semanticIndex);
            return nullptr;
        }
        attributes.push_back({location, element.format, element.inputSlot, element.alignedByteOffset});
    }
    for (const osGpuShader::Input& input : vertexShader.GetInputs()) {
        const osGpuInputLayout::Attribute* match = nullptr;
        for (const osGpuInputLayout::Attribute& attribute : attributes) {
            // The search does not stop at a hit, so when two elements share a location the later
            // one is checked.
            match = attribute.location == input.location ? &attribute : match;
        }
        // Integer and floating-point inputs are fed through different GL calls, so an element of
        // the other base type would give the shader undefined values.
        if (match == nullptr || osGpuInputLayout::IsIntegerFormat(match->format) != input.isInteger) {
            cLogError_("osGpuDevice: input [%s] of [%s] has %s.", input.name.c_str(), vertexShader.GetName().c_str(),
                match == nullptr ? "no element" : "an element of the other base type");
            return nullptr;
        }
    }
    return std::make_unique<osGpuInputLayout>(*this, std::move(attributes));
}
