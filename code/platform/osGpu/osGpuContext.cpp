/*
 * Keeps Direct3D 11 style pipeline state as plain pointers and values in m_bindings and turns it
 * into OpenGL calls only when a draw needs it. Setters pass through Begin, which checks the device
 * is held, records the call and refuses unusable objects; SetBinding then stores the value and
 * raises dirty bits. A draw runs ApplyForDraw, which sends the groups whose bits are up and lowers
 * them. Clears, copies and readbacks act on GL at once and raise the bits of whatever they
 * disturbed. Because bindings do not own their objects, a dying resource has to be passed to
 * Forget.
 */
#include "osGpu/osGpuContext.h"

#include "osGpu/osGpuBuffer.h"
#include "osGpu/osGpuDevice.h"
#include "osGpu/osGpuFramebufferCache.h"
#include "osGpu/osGpuProgram.h"
#include "osGpu/osGpuRecorder.h"
#include "osGpu/osGpuShader.h"
#include "osGpu/osGpuTarget.h"
#include "osGpu/osGpuTexture.h"

#include "cFoundation/system/cLog.h"

#include <epoxy/gl.h>

#include <cmath>

namespace {

// Direct3D's strip cut: an index of all ones.
constexpr GLuint kStripCut = 0xFFFF;

// Recorded calls name objects by id, with 0 standing for a null binding.
int64_t IdOf(const osGpuResource* resource)
{
    return resource != nullptr ? resource->GetId() : 0;
}

GLenum ModeOf(osGpuTopology topology)
{
    switch (topology) {
    case osGpuTopology::LineList: return GL_LINES;
    case osGpuTopology::TriangleStrip: return GL_TRIANGLE_STRIP;
    case osGpuTopology::TriangleFan: return GL_TRIANGLE_FAN;
    // Triangle lists land here. Undefined would too, but ApplyForDraw refuses it before a draw
    // asks for its mode.
    default: return GL_TRIANGLES;
    }
}

GLenum FactorOf(osGpuBlend blend)
{
    switch (blend) {
    case osGpuBlend::Zero: return GL_ZERO;
    case osGpuBlend::One: return GL_ONE;
    case osGpuBlend::SrcAlpha: return GL_SRC_ALPHA;
    case osGpuBlend::InvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    }
    // Reached only by a value outside the cases above; it keeps the function defined for such
    // input.
    return GL_ONE;
}

GLenum EquationOf(osGpuBlendOp op)
{
    return op == osGpuBlendOp::RevSubtract ? GL_FUNC_REVERSE_SUBTRACT : GL_FUNC_ADD;
}

GLenum ComparisonOf(osGpuComparison comparison)
{
    switch (comparison) {
    case osGpuComparison::Less: return GL_LESS;
    case osGpuComparison::LessEqual: return GL_LEQUAL;
    case osGpuComparison::Greater: return GL_GREATER;
    case osGpuComparison::Always: return GL_ALWAYS;
    }
    return GL_LESS;
}

void Enable(GLenum capability, bool enable)
{
    if (enable) {
        glEnable(capability);
    } else {
        glDisable(capability);
    }
}

// A null state object means the defaults of its description type, so the Apply methods need no
// separate path for unset state.
template <class Desc, class State>
Desc DescOf(const State* state)
{
    return state != nullptr ? state->GetDesc() : Desc();
}

} // namespace

// Without GL the context still tracks bindings and records calls; m_gl then stops the work that
// would need GL. The empty vertex array serves draws without an input layout, since a core profile
// refuses to draw with none bound.
osGpuContext::osGpuContext(osGpuDevice& device)
    : m_device(device)
    , m_gl(device.HasGl())
{
    if (m_gl) {
        glGenVertexArrays(1, &m_emptyVertexArray);
    }
}

osGpuContext::~osGpuContext()
{
    m_programs.clear();
    if (m_emptyVertexArray != 0) {
        glDeleteVertexArrays(1, &m_emptyVertexArray);
    }
}

// Setting the value already bound raises no bits, so redundant calls cost no GL work at the next
// draw. Pass 0 as dirty for a value that draws read straight from m_bindings.
template <class T>
void osGpuContext::SetBinding(T& binding, T value, uint32_t dirty)
{
    if (!(binding == value)) {
        binding = value;
        m_dirty |= dirty;
    }
}

// Common entry of the recorded calls. False means an object in uses may not be used, and the
// caller then leaves its bindings as they were.
bool osGpuContext::Begin(const char* call, std::initializer_list<int64_t> arguments,
    std::initializer_list<const osGpuResource*> uses)
{
    m_device.AssertHeld();
    // Recording comes before the usability test, so a refused call still shows up in the
    // recording.
    if (osGpuRecorder* recorder = m_device.GetRecorder()) {
        recorder->Append(call, arguments);
    }
    return m_device.AreUsable(uses);
}

void osGpuContext::IASetInputLayout(const osGpuInputLayout* layout)
{
    if (Begin("IASetInputLayout", {IdOf(layout)}, {layout})) {
        SetBinding(m_bindings.layout, layout, kDirtyVertices);
    }
}

void osGpuContext::IASetVertexBuffers(uint32_t startSlot, uint32_t count, osGpuBuffer* const* buffers,
    const uint32_t* strides, const uint32_t* offsets)
{
    const osGpuBuffer* first = count > 0 ? buffers[0] : nullptr;
    const osGpuBuffer* second = count > 1 ? buffers[1] : nullptr;
    if (!Begin("IASetVertexBuffers", {startSlot, count, IdOf(first), IdOf(second)}, {first, second})) {
        return;
    }
    // Slots past the layout's limit are dropped silently. Each slot is compared as a whole stream,
    // so a new stride or offset on the same buffer also marks the vertices dirty.
    for (uint32_t index = 0; index < count && startSlot + index < osGpuInputLayout::kSlots; ++index) {
        const osGpuInputLayout::Stream stream = {buffers[index], strides[index], offsets[index]};
        SetBinding(m_bindings.streams[startSlot + index], stream, kDirtyVertices);
    }
}

void osGpuContext::IASetIndexBuffer(osGpuBuffer* buffer, osGpuFormat format, uint32_t offset)
{
    if (!Begin("IASetIndexBuffer", {IdOf(buffer), static_cast<int64_t>(format), offset}, {buffer})) {
        return;
    }
    // DrawIndexed reads indices as 16-bit values and would misread any other format. Binding null
    // instead makes later indexed draws be skipped by ApplyForDraw.
    if (buffer != nullptr && format != osGpuFormat::R16_UINT) {
        cLogError_("osGpuContext: index buffer %u is not R16_UINT; it is not bound.", buffer->GetId());
        buffer = nullptr;
    }
    SetBinding<const osGpuBuffer*>(m_bindings.indexBuffer, buffer, kDirtyVertices);
    // No dirty bit: the offset is not GL state, DrawIndexed adds it to the byte position on each
    // call.
    SetBinding(m_bindings.indexOffset, offset, 0);
}

void osGpuContext::IASetPrimitiveTopology(osGpuTopology topology)
{
    if (Begin("IASetPrimitiveTopology", {static_cast<int64_t>(topology)})) {
        // Stored without a dirty bit, because every draw reads the topology afresh for its GL mode
        // and for primitive restart.
        m_bindings.topology = topology;
    }
}

void osGpuContext::VSSetShader(const osGpuShader* shader)
{
    if (Begin("VSSetShader", {IdOf(shader)}, {shader})) {
        SetBinding(m_bindings.vertexShader, shader, kDirtyProgram);
    }
}

void osGpuContext::PSSetShader(const osGpuShader* shader)
{
    if (Begin("PSSetShader", {IdOf(shader)}, {shader})) {
        // The pixel shader's unit list decides which texture and sampler slots go to which GL
        // unit, so a new shader means binding the textures again too.
        SetBinding(m_bindings.pixelShader, shader, kDirtyProgram | kDirtyTextures);
    }
}

void osGpuContext::VSSetConstantBuffers(uint32_t startSlot, uint32_t count, osGpuBuffer* const* buffers)
{
    const osGpuBuffer* buffer = count > 0 ? buffers[0] : nullptr;
    // One constant buffer is kept per stage. A call for another start slot is recorded but changes
    // nothing, and count 0 leaves the bound buffer in place.
    if (Begin("VSSetConstantBuffers", {startSlot, IdOf(buffer)}, {buffer}) && startSlot == 0 && count > 0) {
        SetBinding(m_bindings.vertexConstants, buffer, kDirtyConstants);
    }
}

void osGpuContext::PSSetConstantBuffers(uint32_t startSlot, uint32_t count, osGpuBuffer* const* buffers)
{
    const osGpuBuffer* buffer = count > 0 ? buffers[0] : nullptr;
    if (Begin("PSSetConstantBuffers", {startSlot, IdOf(buffer)}, {buffer}) && startSlot == 0 && count > 0) {
        SetBinding(m_bindings.pixelConstants, buffer, kDirtyConstants);
    }
}

void osGpuContext::PSSetShaderResources(uint32_t startSlot, uint32_t count, osGpuTexture* const* textures)
{
    const osGpuTexture* first = count > 0 ? textures[0] : nullptr;
    if (!Begin("PSSetShaderResources", {startSlot, count, IdOf(first)}, {first})) {
        return;
    }
    // Slots from osGpuTextureSlots upwards are ignored; null entries unbind their slot, which then
    // reads the device's zero texture if the shader uses it.
    for (uint32_t index = 0; index < count && startSlot + index < osGpuTextureSlots; ++index) {
        SetBinding<const osGpuTexture*>(m_bindings.textures[startSlot + index], textures[index], kDirtyTextures);
    }
}

void osGpuContext::PSSetSamplers(uint32_t startSlot, uint32_t count, const osGpuSamplerState* const* samplers)
{
    const osGpuSamplerState* first = count > 0 ? samplers[0] : nullptr;
    if (!Begin("PSSetSamplers", {startSlot, count, IdOf(first)}, {first})) {
        return;
    }
    for (uint32_t index = 0; index < count && startSlot + index < osGpuTextureSlots; ++index) {
        SetBinding(m_bindings.samplers[startSlot + index], samplers[index], kDirtyTextures);
    }
}

// The blend factor and sample mask are accepted for the call's shape but ignored. A null state
// selects the default blend description when applied.
void osGpuContext::OMSetBlendState(const osGpuBlendState* state, const float*, uint32_t)
{
    if (Begin("OMSetBlendState", {IdOf(state)}, {state})) {
        SetBinding(m_bindings.blend, state, kDirtyBlend);
    }
}

void osGpuContext::OMSetDepthStencilState(const osGpuDepthStencilState* state, uint32_t)
{
    if (Begin("OMSetDepthStencilState", {IdOf(state)}, {state})) {
        SetBinding(m_bindings.depthStencil, state, kDirtyDepthStencil);
    }
}

void osGpuContext::RSSetState(const osGpuRasterizerState* state)
{
    if (Begin("RSSetState", {IdOf(state)}, {state})) {
        SetBinding(m_bindings.rasterizer, state, kDirtyRasterizer);
    }
}

// One colour target is kept, the first; count 0 unbinds it. Nothing reaches GL here,
// ApplyFramebuffer binds the pair at the next draw.
void osGpuContext::OMSetRenderTargets(uint32_t count, osGpuTarget* const* colourTargets, osGpuTarget* depthTarget)
{
    osGpuTarget* colour = count > 0 ? colourTargets[0] : nullptr;
    if (Begin("OMSetRenderTargets", {count, IdOf(colour), IdOf(depthTarget)}, {colour, depthTarget})) {
        SetBinding(m_bindings.colourTarget, colour, kDirtyFramebuffer);
        // Whether depth is written depends on the view as well as on the state.
        SetBinding(m_bindings.depthTarget, depthTarget, kDirtyFramebuffer | kDirtyDepthStencil);
    }
}

void osGpuContext::OMGetRenderTargets(uint32_t count, osGpuTarget** outColourTargets, osGpuTarget** outDepthTarget) const
{
    m_device.AssertHeld();
    // Entries past the first are filled with null, as only one colour target is ever held. The
    // pointers are plain copies and carry no reference for the caller to release.
    for (uint32_t index = 0; index < count; ++index) {
        outColourTargets[index] = index == 0 ? m_bindings.colourTarget : nullptr;
    }
    if (outDepthTarget != nullptr) {
        *outDepthTarget = m_bindings.depthTarget;
    }
}

void osGpuContext::RSSetViewports(uint32_t count, const osGpuViewport* viewports)
{
    if (Begin("RSSetViewports", {count}) && count > 0) {
        SetBinding(m_bindings.viewport, viewports[0], kDirtyViewport);
    }
}

// Reports a count of 1 whatever was asked, so passing a null array or a count of 0 queries the
// count alone.
void osGpuContext::RSGetViewports(uint32_t* ioCount, osGpuViewport* outViewports) const
{
    m_device.AssertHeld();
    if (*ioCount > 0 && outViewports != nullptr) {
        outViewports[0] = m_bindings.viewport;
    }
    *ioCount = 1;
}

void osGpuContext::RSSetScissorRects(uint32_t count, const osGpuRect* rects)
{
    if (Begin("RSSetScissorRects", {count}) && count > 0) {
        // Shares the viewport's dirty bit because ApplyForDraw sets both rectangles in one step.
        SetBinding(m_bindings.scissor, rects[0], kDirtyViewport);
    }
}

void osGpuContext::ClearState()
{
    // The result is not needed: no objects are passed, and the reset happens in any case.
    Begin("ClearState", {});
    m_bindings = Bindings();
    // GL itself is untouched here; raising all bits makes the next draw send the default state.
    // m_primitiveRestart keeps its value, as it mirrors what GL currently has.
    m_dirty = kDirtyAll;
}

void osGpuContext::Flush()
{
    if (Begin("Flush", {}) && m_gl) {
        glFlush();
    }
}

void osGpuContext::Draw(uint32_t vertexCount, uint32_t startVertex)
{
    // The order matters: ApplyForDraw runs only after Begin accepts the call, and a false from it
    // drops the draw without an error.
    if (Begin("Draw", {vertexCount, startVertex}) && ApplyForDraw(false)) {
        glDrawArrays(ModeOf(m_bindings.topology), static_cast<GLint>(startVertex), static_cast<GLsizei>(vertexCount));
    }
}

void osGpuContext::DrawIndexed(uint32_t indexCount, uint32_t firstIndex, int32_t baseVertex)
{
    if (!Begin("DrawIndexed", {indexCount, firstIndex, baseVertex}) || !ApplyForDraw(true)) {
        return;
    }
    // With an element buffer bound, GL takes the pointer argument as a byte offset into it. An
    // index offset of 64 and first index 10 give 64 + 10 × 2 = 84. The index is widened before
    // multiplying, so a large one does not wrap at 32 bits where pointers are 64-bit.
    const uintptr_t firstByte = m_bindings.indexOffset + uintptr_t {firstIndex} * sizeof(uint16_t);
    glDrawElementsBaseVertex(ModeOf(m_bindings.topology), static_cast<GLsizei>(indexCount), GL_UNSIGNED_SHORT,
        reinterpret_cast<const void*>(firstByte), baseVertex);
}

// Clears the whole target whether or not it is the bound one. The bindings stay as they were, and
// the next draw binds its own framebuffer again.
void osGpuContext::ClearRenderTargetView(osGpuTarget* target, const float colour[4])
{
    if (!Begin("ClearRenderTargetView", {IdOf(target)}, {target}) || !m_gl || target == nullptr) {
        return;
    }
    const unsigned framebuffer = FramebufferOf(target->GetTexture(), nullptr);
    if (framebuffer == 0) {
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    BeginWholeTargetWrite();
    glClearBufferfv(GL_COLOR, 0, colour);
}

// Only depth is cleared: the stencil value is ignored, and a call without the depth flag is
// recorded but does nothing more.
void osGpuContext::ClearDepthStencilView(osGpuTarget* target, uint32_t clearFlags, float depth, uint8_t)
{
    if (!Begin("ClearDepthStencilView", {IdOf(target), clearFlags}, {target}) || !m_gl
        || target == nullptr || (clearFlags & osGpuClear_Depth) == 0) {
        return;
    }
    const unsigned framebuffer = FramebufferOf(nullptr, target->GetTexture());
    if (framebuffer == 0) {
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // Has to come before the clear, since GL's depth clear obeys the depth mask and the scissor
    // test left by the last draw.
    BeginWholeTargetWrite();
    glClearBufferfv(GL_DEPTH, 0, &depth);
}

void osGpuContext::CopyResource(osGpuTexture* destination, osGpuTexture* source)
{
    if (!Begin("CopyResource", {IdOf(destination), IdOf(source)}, {destination, source}) || !m_gl) {
        return;
    }
    // The copy is a colour blit over the full area, so depth textures are refused, and equal sizes
    // let each pixel map to exactly one.
    if (destination == nullptr || source == nullptr || destination->IsDepth() || source->IsDepth()
        || destination->GetDesc().width != source->GetDesc().width
        || destination->GetDesc().height != source->GetDesc().height) {
        cLogError_("osGpuContext: CopyResource needs two colour textures of one size.");
        return;
    }
    const unsigned read = FramebufferOf(source, nullptr);
    const unsigned draw = FramebufferOf(destination, nullptr);
    if (read == 0 || draw == 0) {
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, read);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, draw);
    // A blit is cut by the scissor test, so the scissor of an earlier draw would otherwise leave
    // part of the destination unwritten.
    BeginWholeTargetWrite();
    const GLint width = static_cast<GLint>(source->GetDesc().width);
    const GLint height = static_cast<GLint>(source->GetDesc().height);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

// A non-null result must be matched by Unmap: until then the buffer refuses another map, and the
// bytes written have not reached GL.
void* osGpuContext::Map(osGpuBuffer* buffer, osGpuMap mode, uint32_t firstByte, uint32_t bytes)
{
    if (!Begin("Map", {IdOf(buffer), static_cast<int64_t>(mode), firstByte, bytes}, {buffer}) || buffer == nullptr) {
        return nullptr;
    }
    return buffer->BeginWrite(mode, firstByte, bytes);
}

void osGpuContext::Unmap(osGpuBuffer* buffer)
{
    if (Begin("Unmap", {IdOf(buffer)}, {buffer}) && buffer != nullptr) {
        // The upload goes through GL's copy binding and keeps the buffer's name, so bindings that
        // use it stay valid and no dirty bit is needed.
        buffer->EndWrite();
    }
}

// Fills outPixels with width × height values, top row first. On false the vector is left
// untouched. The call is not recorded.
bool osGpuContext::ReadPixels(const osGpuTexture& texture, std::vector<uint32_t>* outPixels)
{
    m_device.AssertHeld();
    if (!m_gl || texture.IsDepth()) {
        return false;
    }
    const unsigned framebuffer = FramebufferOf(&texture, nullptr);
    if (framebuffer == 0) {
        return false;
    }
    const osGpuTextureDesc& desc = texture.GetDesc();
    outPixels->assign(size_t {desc.width} * desc.height, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    // Pixels are four bytes, so rows packed at this alignment have no padding. BGRA with the
    // reversed 8888 type puts alpha in the top byte: opaque red reads as 0xFFFF0000.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // The first row of our framebuffers is the image's top row.
    glReadPixels(0, 0, static_cast<GLsizei>(desc.width), static_cast<GLsizei>(desc.height), GL_BGRA,
        GL_UNSIGNED_INT_8_8_8_8_REV, outPixels->data());
    // The read framebuffer was moved; the next draw binds its own for both reading and drawing.
    m_dirty |= kDirtyFramebuffer;
    return true;
}

// Drops references to a resource that is being destroyed; osGpuBuffer's destructor calls this
// before deleting its GL buffer. Without it a later draw would follow a dangling pointer.
void osGpuContext::Forget(const osGpuResource* resource)
{
    Bindings& bindings = m_bindings;
    // Generic because the bindings have different pointer types; each is converted to the base
    // class before its address is compared.
    auto clear = [resource](auto& binding) {
        if (binding != nullptr && static_cast<const osGpuResource*>(binding) == resource) {
            binding = nullptr;
        }
    };
    clear(bindings.layout);
    for (osGpuInputLayout::Stream& stream : bindings.streams) {
        // Only the pointer goes; the slot keeps its stride and offset.
        clear(stream.buffer);
    }
    clear(bindings.indexBuffer);
    clear(bindings.vertexShader);
    clear(bindings.pixelShader);
    clear(bindings.vertexConstants);
    clear(bindings.pixelConstants);
    for (const osGpuTexture*& texture : bindings.textures) {
        clear(texture);
    }
    clear(bindings.colourTarget);
    clear(bindings.depthTarget);
    // Programs are keyed by shader addresses. One left behind could be found again for a new
    // shader allocated at the same address. erase returns the next iterator, which keeps the walk
    // valid.
    for (auto program = m_programs.begin(); program != m_programs.end();) {
        const bool holds = program->first.first == resource || program->first.second == resource;
        program = holds ? m_programs.erase(program) : std::next(program);
    }
    // GL may reuse the names of deleted objects: nothing applied can be trusted.
    m_dirty = kDirtyAll;
}

// Brings GL in line with m_bindings, or returns false when the draw cannot run. An early return
// leaves the dirty bits up, so the pending changes are still sent by the next draw that succeeds.
bool osGpuContext::ApplyForDraw(bool indexed)
{
    // Tested before m_gl, so stale uses are counted on a device without GL as well.
    if (UsesStaleObject(indexed)) {
        return false;
    }
    if (!m_gl || m_bindings.topology == osGpuTopology::Undefined || m_bindings.vertexShader == nullptr
        || m_bindings.pixelShader == nullptr || (indexed && m_bindings.indexBuffer == nullptr)) {
        return false;
    }
    // Runs on every draw and ahead of the dirty tests below, because linking a new program raises
    // bits that those tests must see.
    const osGpuProgram* program = FindOrLinkProgram();
    if (program == nullptr || !ApplyFramebuffer()) {
        return false;
    }
    if ((m_dirty & kDirtyViewport) != 0) {
        const osGpuViewport& viewport = m_bindings.viewport;
        // The top-left y is passed on unflipped because row 0 of these framebuffers is the image's
        // top row. Fractions round to the nearest pixel, halves away from zero: 127.5 becomes 128.
        glViewport(static_cast<GLint>(std::lround(viewport.topLeftX)), static_cast<GLint>(std::lround(viewport.topLeftY)),
            static_cast<GLsizei>(std::lround(viewport.width)), static_cast<GLsizei>(std::lround(viewport.height)));
        glDepthRange(viewport.minDepth, viewport.maxDepth);
        const osGpuRect& scissor = m_bindings.scissor;
        // GL wants a size where the rectangle holds edges: left 10 and right 110 give a width of
        // 100.
        glScissor(scissor.left, scissor.top, scissor.right - scissor.left, scissor.bottom - scissor.top);
    }
    if ((m_dirty & kDirtyRasterizer) != 0) {
        ApplyRasterizer();
    }
    if ((m_dirty & kDirtyBlend) != 0) {
        ApplyBlend();
    }
    if ((m_dirty & kDirtyDepthStencil) != 0) {
        ApplyDepthStencil();
    }
    if ((m_dirty & kDirtyProgram) != 0) {
        glUseProgram(program->GetGlName());
    }
    if ((m_dirty & kDirtyTextures) != 0) {
        ApplyTextures(*program);
    }
    if ((m_dirty & kDirtyConstants) != 0) {
        ApplyConstants();
    }
    if ((m_dirty & kDirtyVertices) != 0) {
        ApplyVertices();
    }
    // Direct3D cuts strips at index 0xFFFF, while in a list that index is an ordinary vertex, so
    // restart is on for indexed strips only. It is compared with m_primitiveRestart on each draw
    // since a topology change raises no dirty bit.
    const bool restart = indexed && m_bindings.topology == osGpuTopology::TriangleStrip;
    if (restart != m_primitiveRestart) {
        Enable(GL_PRIMITIVE_RESTART, restart);
        glPrimitiveRestartIndex(kStripCut);
        m_primitiveRestart = restart;
    }
    // Lowered only here, after everything was sent. This also drops the framebuffer bit that
    // FramebufferOf raised on the way.
    m_dirty = 0;
    return true;
}

// Looks only at what this draw would read, so a stale object in a slot that neither the layout nor
// the pixel shader uses does not stop it. Null bindings never count as stale.
bool osGpuContext::UsesStaleObject(bool indexed)
{
    const Bindings& bindings = m_bindings;
    bool stale = false;
    const auto use = [&stale](const osGpuResource* resource) {
        stale = stale || (resource != nullptr && !resource->IsCurrent());
    };
    const osGpuResource* const always[] = {bindings.layout, bindings.vertexShader, bindings.pixelShader,
        bindings.vertexConstants, bindings.pixelConstants, bindings.blend, bindings.rasterizer, bindings.depthStencil,
        bindings.colourTarget, bindings.depthTarget};
    for (const osGpuResource* resource : always) {
        use(resource);
    }
    // A plain draw never reads the index buffer, so a stale one is tolerated there.
    if (indexed) {
        use(bindings.indexBuffer);
    }
    if (bindings.layout != nullptr) {
        for (const osGpuInputLayout::Attribute& attribute : bindings.layout->GetAttributes()) {
            use(bindings.streams[attribute.slot].buffer);
        }
    }
    if (bindings.pixelShader != nullptr) {
        for (const osGpuTextureUnit& unit : bindings.pixelShader->GetUnits()) {
            use(bindings.textures[unit.textureSlot]);
            use(bindings.samplers[unit.samplerSlot]);
        }
    }
    // Counted once per refused draw, however many of its objects are stale.
    if (stale) {
        m_device.CountStaleUse();
    }
    return stale;
}

// Links a shader pair the first time it is drawn with and keeps the result. A failed link is kept
// too, so later draws with that pair get null at once instead of linking again.
const osGpuProgram* osGpuContext::FindOrLinkProgram()
{
    const auto key = std::make_pair(m_bindings.vertexShader, m_bindings.pixelShader);
    auto found = m_programs.find(key);
    if (found == m_programs.end()) {
        found = m_programs.emplace(key, std::make_unique<osGpuProgram>(*key.first, *key.second)).first;
        // Lets the very draw that linked the program also use it and bind its textures.
        m_dirty |= kDirtyProgram | kDirtyTextures;
    }
    return found->second->IsLinked() ? found->second.get() : nullptr;
}

bool osGpuContext::ApplyFramebuffer()
{
    if ((m_dirty & kDirtyFramebuffer) == 0) {
        return true;
    }
    const osGpuTexture* colour = m_bindings.colourTarget != nullptr ? m_bindings.colourTarget->GetTexture() : nullptr;
    const osGpuTexture* depth = m_bindings.depthTarget != nullptr ? m_bindings.depthTarget->GetTexture() : nullptr;
    // With no target at all there is nothing to draw into. The draw is skipped and the dirty bit
    // stays up.
    if (colour == nullptr && depth == nullptr) {
        return false;
    }
    const unsigned framebuffer = FramebufferOf(colour, depth);
    if (framebuffer == 0) {
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    return true;
}

void osGpuContext::ApplyRasterizer() const
{
    const osGpuRasterizerDesc desc = DescOf<osGpuRasterizerDesc>(m_bindings.rasterizer);
    glPolygonMode(GL_FRONT_AND_BACK, desc.fillMode == osGpuFill::Wireframe ? GL_LINE : GL_FILL);
    Enable(GL_CULL_FACE, desc.cullMode != osGpuCull::None);
    glCullFace(GL_BACK);
    // Clip space is mirrored in y, which turns clockwise into counter-clockwise.
    glFrontFace(desc.frontCounterClockwise ? GL_CW : GL_CCW);
    // The sense is inverted: turning off Direct3D's depth clipping means clamping depth to the
    // range, which is what GL's depth clamp does.
    Enable(GL_DEPTH_CLAMP, !desc.depthClipEnable);
    Enable(GL_SCISSOR_TEST, desc.scissorEnable);
    // Either part alone is enough to need the offset. GL takes the slope factor first and the
    // constant second: a bias of 2 with slope 1.5 becomes glPolygonOffset(1.5, 2).
    const bool bias = desc.depthBias != 0 || desc.slopeScaledDepthBias != 0.0f;
    Enable(GL_POLYGON_OFFSET_FILL, bias);
    glPolygonOffset(desc.slopeScaledDepthBias, static_cast<float>(desc.depthBias));
}

void osGpuContext::ApplyBlend() const
{
    const osGpuBlendDesc desc = DescOf<osGpuBlendDesc>(m_bindings.blend);
    Enable(GL_BLEND, desc.blendEnable);
    glBlendFuncSeparate(FactorOf(desc.srcBlend), FactorOf(desc.destBlend), FactorOf(desc.srcBlendAlpha),
        FactorOf(desc.destBlendAlpha));
    glBlendEquationSeparate(EquationOf(desc.blendOp), EquationOf(desc.blendOpAlpha));
    // The mask applies even with blending disabled. A mask of red and alpha alone gives true,
    // false, false, true.
    const uint8_t mask = desc.renderTargetWriteMask;
    glColorMask((mask & osGpuColorWrite_Red) != 0, (mask & osGpuColorWrite_Green) != 0,
        (mask & osGpuColorWrite_Blue) != 0, (mask & osGpuColorWrite_Alpha) != 0);
}

void osGpuContext::ApplyDepthStencil() const
{
    const osGpuDepthStencilDesc desc = DescOf<osGpuDepthStencilDesc>(m_bindings.depthStencil);
    Enable(GL_DEPTH_TEST, desc.depthEnable);
    // A read-only view overrides a state that writes depth, letting the depth texture be tested
    // against without being changed.
    const bool readOnly = m_bindings.depthTarget != nullptr && m_bindings.depthTarget->IsReadOnlyDepth();
    glDepthMask(desc.depthWriteMask == osGpuDepthWrite::All && !readOnly ? GL_TRUE : GL_FALSE);
    glDepthFunc(ComparisonOf(desc.depthFunc));
}

// GL units follow the order of the pixel shader's unit list, not Direct3D's slot numbers: if the
// second entry names texture slot 5, that texture goes to unit 1. Each entry pairs a texture with
// a sampler, so one texture can appear in two units with different sampling.
void osGpuContext::ApplyTextures(const osGpuProgram& program)
{
    // Used for units whose sampler slot is empty.
    const osGpuSamplerState* defaultSampler = m_device.CreateSamplerState(nullptr);
    const std::vector<osGpuTextureUnit>& units = program.GetPixelShader().GetUnits();
    for (size_t unit = 0; unit < units.size(); ++unit) {
        const osGpuTexture* texture = m_bindings.textures[units[unit].textureSlot];
        const osGpuSamplerState* sampler = m_bindings.samplers[units[unit].samplerSlot];
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        // An empty GL unit reads (0,0,0,1); Direct3D's empty slot reads (0,0,0,0).
        glBindTexture(GL_TEXTURE_2D, texture != nullptr ? texture->GetGlName() : m_device.GetZeroTexture());
        glBindSampler(static_cast<GLuint>(unit), (sampler != nullptr ? sampler : defaultSampler)->GetGlName());
    }
}

// Attaches the two buffers to the fixed binding points of the programs; name 0 detaches. New
// contents need no call here, since an upload keeps the buffer's name.
void osGpuContext::ApplyConstants() const
{
    const osGpuBuffer* vertex = m_bindings.vertexConstants;
    const osGpuBuffer* pixel = m_bindings.pixelConstants;
    glBindBufferBase(GL_UNIFORM_BUFFER, osGpuProgram::kVertexConstantsBinding, vertex != nullptr ? vertex->GetGlName() : 0);
    glBindBufferBase(GL_UNIFORM_BUFFER, osGpuProgram::kPixelConstantsBinding, pixel != nullptr ? pixel->GetGlName() : 0);
}

void osGpuContext::ApplyVertices()
{
    if (m_bindings.layout != nullptr) {
        m_bindings.layout->Bind(m_bindings.streams);
    } else {
        // For draws without a layout, such as those whose vertex shader builds positions from the
        // vertex index.
        glBindVertexArray(m_emptyVertexArray);
    }
    // The index binding belongs to the vertex array just bound.
    const osGpuBuffer* indices = m_bindings.indexBuffer;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices != nullptr ? indices->GetGlName() : 0);
}

// Direct3D's clears and copies ignore scissor and write masks, GL's clears obey them, so these are
// opened first. Call it after binding the framebuffer and before the clear or blit.
void osGpuContext::BeginWholeTargetWrite()
{
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    // The draw that follows sets the bound framebuffer, scissor and masks again.
    m_dirty |= kDirtyFramebuffer | kDirtyRasterizer | kDirtyBlend | kDirtyDepthStencil;
}

// Looks up the framebuffer for a pair of textures by their GL names, 0 for a missing one. Callers
// take a result of 0 as failure and must not bind it, as in GL that name is the default
// framebuffer.
unsigned osGpuContext::FramebufferOf(const osGpuTexture* colour, const osGpuTexture* depth)
{
    m_dirty |= kDirtyFramebuffer; // making one binds it
    return m_device.GetFramebuffers().Get(colour != nullptr ? colour->GetGlName() : 0, depth != nullptr ? depth->GetGlName() : 0);
}
