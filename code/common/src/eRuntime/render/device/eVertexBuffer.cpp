/*
 * Runs one dynamic vertex stream as a ring that callers lock, fill and unlock, and issues the
 * draws that read from it. Lock hands out the vertices at the cursor and goes back to the start
 * when they do not fit; Flip rewinds the cursor for the next frame. Quads are drawn through a
 * fixed index buffer filled once by Initialize, the other shapes straight from the vertices. The
 * draws use whatever stream is bound, so SetStream has to come first, and they add to the
 * triangle, line and vertex counters of eVideo.
 */
#include "eRuntime/render/device/eVertexBuffer.h"

#include "eRuntime/render/device/eDynamicVertChunk.h"
#include "eRuntime/render/device/eStaticVideoRegisterInit.h"
#include "eRuntime/render/device/eVertexPCT.h"
#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/system/eConfigBase.h"

#include "cFoundation/system/cAssert.h"
#include "cFoundation/system/cLog.h"

#include "osGpu/osGpuBuffer.h"
#include "osGpu/osGpuContext.h"
#include "osGpu/osGpuDevice.h"

eVertexBuffer::eStreamRecord eVertexBuffer::s_streams[kStreamCount];
std::unique_ptr<osGpuBuffer> eVertexBuffer::s_pQuadIndexBuffer;

namespace {

// The fill loop in CreateQuadIndexBuffer writes six indices a quad, so kIndicesPerQuad has to
// match it or the loop and the mapped size disagree.
constexpr int kQuadIndexBytes = eVertexBuffer::kMaxQuads * eVertexBuffer::kIndicesPerQuad * sizeof(uint16_t);

const eStaticVideoRegisterInit<&eVertexBuffer::Initialize, &eVertexBuffer::Uninitialize, &eVertexBuffer::Flip>
    s_registerInit("eVertexBufferInit");

// The configured size of the stream, or the default without a configuration.
int ConfiguredCapacity()
{
    const eConfigBase* const config = eConfigBase::Get();
    return config != nullptr ? config->GetMaxDynamicVertices() : eVertexBuffer::kDefaultCapacity;
}

uint32_t Bytes(int vertices, int stride)
{
    return static_cast<uint32_t>(vertices) * static_cast<uint32_t>(stride);
}

} // namespace

bool eVertexBuffer::Initialize()
{
    if (!CreateStream(ConfiguredCapacity())) {
        cAssertDisplayFatal("Failed to create vertex buffer!");
        return false;
    }
    if (!CreateQuadIndexBuffer()) {
        cAssertDisplayFatal("Unable to create index buffer!");
        // The stream already exists at this point; releasing it keeps a failed start from leaving
        // half the buffers behind.
        Uninitialize();
        return false;
    }
    return true;
}

bool eVertexBuffer::CreateStream(int capacity)
{
    // The configuration's own range: beyond it the size is not one a buffer should have.
    if (capacity <= 0 || capacity > kDefaultCapacity) {
        cLogError_("eVertexBuffer: \"Max Dynamic Vertices\" %d lies outside 1 to %d.", capacity, kDefaultCapacity);
        return false;
    }
    osGpuDevice* const device = eVideoPlatform::GetDevice();
    if (device == nullptr) {
        return false;
    }
    eStreamRecord& record = s_streams[kStream0];
    // Set before the buffer is created because the byte size is worked out from it; a failure sets
    // it back to 0.
    record.stride = sizeof(eVertexPCT);
    record.buffer = device->CreateBuffer({Bytes(capacity, record.stride), osGpuBind_VertexBuffer}, nullptr);
    if (record.buffer == nullptr) {
        record.stride = 0;
        return false;
    }
    record.stream = kStream0;
    record.cursor = 0;
    // Measured in vertices, like the cursor; Lock turns both into bytes with the stride.
    record.capacity = capacity;
    record.lockCount = 0;
    return true;
}

bool eVertexBuffer::CreateQuadIndexBuffer()
{
    s_pQuadIndexBuffer = eVideoPlatform::GetDevice()->CreateBuffer({kQuadIndexBytes, osGpuBind_IndexBuffer}, nullptr);
    if (s_pQuadIndexBuffer == nullptr) {
        return false;
    }
    osGpuContext& context = *eVideoPlatform::GetDeviceContext();
    void* const mapped = context.Map(s_pQuadIndexBuffer.get(), osGpuMap::WriteDiscard, 0, kQuadIndexBytes);
    if (mapped == nullptr) {
        s_pQuadIndexBuffer.reset();
        return false;
    }
    uint16_t* index = static_cast<uint16_t*>(mapped);
    for (int quad = 0; quad < kMaxQuads; ++quad) {
        // Indices have 16 bits, so 4 * kMaxQuads may not exceed 65536. Quad 2 has corner 8 and
        // gets 8, 9, 10, 11, 10, 9: both triangles share the edge between its second and third
        // vertices.
        const uint16_t corner = static_cast<uint16_t>(4 * quad);
        // Triangles (0, 1, 2) and (3, 2, 1) of each four vertices.
        for (const int offset : {0, 1, 2, 3, 2, 1}) {
            *index++ = static_cast<uint16_t>(corner + offset);
        }
    }
    context.Unmap(s_pQuadIndexBuffer.get());
    return true;
}

void eVertexBuffer::Uninitialize()
{
    for (eStreamRecord& record : s_streams) {
        // The capacity is left as it was; Lock looks at the buffer first and so never relies on a
        // stale value.
        record.buffer.reset();
        record.cursor = 0;
        record.stream = 0;
        record.stride = 0;
        record.lockCount = 0;
    }
    s_pQuadIndexBuffer.reset();
}

eVertexPCT* eVertexBuffer::Lock(eStream stream, int count, unsigned* outFirst)
{
    eStreamRecord& record = s_streams[stream];
    if (record.buffer == nullptr) {
        return nullptr;
    }
    // A run longer than the whole stream could not fit even after starting again at 0, so it is
    // refused before the cursor is touched.
    if (count < 0 || count > record.capacity) {
        cLogError_("eVertexBuffer: a lock of %d vertices does not fit stream %d of %d vertices.", count, record.stream,
            record.capacity);
        return nullptr;
    }
    // What does not fit before the end starts again at vertex 0 on a renamed buffer, so
    // the vertices this frame has drawn already stay as the device has them.
    const bool fits = record.cursor + count < record.capacity;
    // The comparison is strict, so a run that would end exactly at the capacity also wraps. With
    // capacity 100 and the cursor at 90, a lock of 9 starts at 90 without a discard, while a lock
    // of 10 starts at 0 with one.
    const int first = fits ? record.cursor : 0;
    void* const mapped = eVideoPlatform::GetDeviceContext()->Map(record.buffer.get(),
        fits ? osGpuMap::WriteNoOverwrite : osGpuMap::WriteDiscard, Bytes(first, record.stride),
        Bytes(count, record.stride));
    if (mapped == nullptr) {
        return nullptr;
    }
    // Moved only after the map succeeded, so a failed lock uses up no space. After a wrap it
    // counts from 0 again: the lock of 10 above leaves it at 10.
    record.cursor = first + count;
    ++record.lockCount;
    *outFirst = static_cast<unsigned>(first);
    return static_cast<eVertexPCT*>(mapped);
}

void eVertexBuffer::Unlock(eStream stream)
{
    eStreamRecord& record = s_streams[stream];
    if (record.buffer == nullptr) {
        return;
    }
    eVideoPlatform::GetDeviceContext()->Unmap(record.buffer.get());
    // Each unlock must answer a Lock that returned memory; after a failed one there is no map to
    // end and the count would go off.
    --record.lockCount;
}

void eVertexBuffer::SetStream(eStream stream)
{
    osGpuContext* const context = eVideoPlatform::GetDeviceContext();
    if (context == nullptr) {
        return;
    }
    const eStreamRecord& record = s_streams[stream];
    // The null second entry clears slot 1, so a buffer bound there by an earlier draw does not
    // stay in use.
    osGpuBuffer* const buffers[] = {record.buffer.get(), nullptr};
    const uint32_t strides[] = {static_cast<uint32_t>(record.stride), 0};
    const uint32_t offsets[] = {0, 0};
    context->IASetVertexBuffers(0, 2, buffers, strides, offsets);
}

void eVertexBuffer::Flip()
{
    eStreamRecord& record = s_streams[kStream0];
    record.cursor = 0;
    if (record.buffer == nullptr) {
        return;
    }
    eVideoPlatform::LockDevice(true);
    osGpuContext& context = *eVideoPlatform::GetDeviceContext();
    // Nothing is written; the map is there for its discard. The next frame locks from vertex 0
    // with WriteNoOverwrite, which would otherwise land on vertices the GPU may still be drawing.
    if (context.Map(record.buffer.get(), osGpuMap::WriteDiscard, 0, 0) != nullptr) {
        context.Unmap(record.buffer.get());
    }
    eVideoPlatform::LockDevice(false);
}

void eVertexBuffer::DrawVertices(osGpuTopology topology, unsigned first, int vertices)
{
    osGpuContext* const context = eVideoPlatform::GetDeviceContext();
    if (context == nullptr) {
        return;
    }
    context->IASetPrimitiveTopology(topology);
    context->Draw(static_cast<uint32_t>(vertices), first);
}

void eVertexBuffer::CountTriangles(int triangles, int vertices, bool isStatic)
{
    (isStatic ? eVideo::s_nRenderedStaticTris : eVideo::s_nRenderedDynamicTris) += triangles;
    eVideo::s_nRenderedVerts += vertices;
}

void eVertexBuffer::DrawLines(unsigned first, int lines)
{
    // Every line has its own two vertices, so 5 lines draw 10 vertices and none are shared.
    DrawVertices(osGpuTopology::LineList, first, 2 * lines);
    eVideo::s_nRenderedLines += lines;
    eVideo::s_nRenderedVerts += 2 * lines;
}

void eVertexBuffer::DrawQuads(unsigned first, int quads, bool isStatic)
{
    osGpuContext* const context = eVideoPlatform::GetDeviceContext();
    if (context == nullptr || s_pQuadIndexBuffer == nullptr) {
        return;
    }
    // The index buffer holds kMaxQuads quads, and a larger draw would read past its end. The whole
    // draw is refused, not cut short.
    if (quads < 0 || quads > kMaxQuads) {
        cLogError_("eVertexBuffer: a draw of %d quads does not fit the index buffer of %d.", quads, kMaxQuads);
        return;
    }
    context->IASetPrimitiveTopology(osGpuTopology::TriangleList);
    context->IASetIndexBuffer(s_pQuadIndexBuffer.get(), osGpuFormat::R16_UINT, 0);
    // The first vertex goes in as the base added to every index, so the one index buffer serves
    // runs anywhere in the stream: with first 100, the first quad reads 100, 101, 102, 103, 102,
    // 101.
    context->DrawIndexed(static_cast<uint32_t>(kIndicesPerQuad * quads), 0, static_cast<int32_t>(first));
    // Counts the 4 stored vertices of a quad, not the 6 indices that refer to them.
    CountTriangles(2 * quads, 4 * quads, isStatic);
}

void eVertexBuffer::DrawTriangleFan(unsigned first, int vertices, bool isStatic)
{
    DrawVertices(osGpuTopology::TriangleFan, first, vertices);
    // After the first three vertices each further one adds a triangle, so 8 vertices make 6. The
    // formula expects at least 2 vertices; fewer would lower the counter.
    CountTriangles(vertices - 2, vertices, isStatic);
}

void eVertexBuffer::DrawTriangleStrip(unsigned first, int vertices, bool isStatic)
{
    DrawVertices(osGpuTopology::TriangleStrip, first, vertices);
    // A strip grows as a fan does, one triangle for each vertex after the second.
    CountTriangles(vertices - 2, vertices, isStatic);
}

void eVertexBuffer::DrawTris(unsigned first, int tris, bool isStatic)
{
    DrawVertices(osGpuTopology::TriangleList, first, 3 * tris);
    CountTriangles(tris, 3 * tris, isStatic);
}

void eVertexBuffer::DrawQuad(const mVec2& min, const mVec2& max, const mVec2& uvMin, const mVec2& uvMax,
    unsigned colour)
{
    // Filter passes draw with whatever winding their camera gives the quad.
    eVideoPlatform::SetBFCMode(0);
    eDynamicVertChunk chunk;
    // On failure no lock is held, so returning without End is right; an Unlock here would have no
    // Lock to match.
    if (!chunk.BeginQuads(1, 0.0f, mVec3::Zero())) {
        return;
    }
    // The corners go in a zigzag, not round the edge, to suit the quad indices: vertices 1 and 2
    // are opposite ends of the shared diagonal. In order round the edge, the two triangles would
    // overlap and leave part of the quad empty. The quad lies in the plane y = 0, with the y of
    // min and max used as z.
    chunk.SetQuad0(mVec3(min.x, 0.0f, min.y), colour, mVec2(uvMin.x, uvMin.y));
    chunk.SetQuad1(mVec3(min.x, 0.0f, max.y), colour, mVec2(uvMin.x, uvMax.y));
    chunk.SetQuad2(mVec3(max.x, 0.0f, min.y), colour, mVec2(uvMax.x, uvMin.y));
    chunk.SetQuad3(mVec3(max.x, 0.0f, max.y), colour, mVec2(uvMax.x, uvMax.y));
    // Ends the lock before the draw reads the vertices. No handle is needed, since the chunk
    // itself is drawn at once.
    chunk.End(nullptr);
    chunk.Draw();
}
