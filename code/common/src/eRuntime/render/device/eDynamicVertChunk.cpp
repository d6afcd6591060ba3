/*
 * Writes a short-lived run of vertices into the shared stream of eVertexBuffer and draws it as
 * quads, strip, fan, triangles or lines. A Begin call locks the run and points three cursors at
 * the position, colour and uv of its first vertex; the setters write and advance them, End
 * unlocks, and Draw replays the run from its first vertex and count. End can also save these into
 * a handle, from which a new chunk can be built and drawn without writing again. Either way the
 * run counts as valid only while the frame stamp matches.
 */
#include "eRuntime/render/device/eDynamicVertChunk.h"

#include "eRuntime/render/device/eDynamicChunkHandle.h"
#include "eRuntime/render/device/eVertexBuffer.h"
#include "eRuntime/render/device/eVertexPCT.h"
#include "eRuntime/render/device/eVideo.h"

#include <cstddef>
#include <cstring>

namespace {

// The cursors step over whole vertices whatever field they point at.
template <class Field>
Field* Advance(Field* cursor, int vertices)
{
    // Plain pointer arithmetic would step by the size of Field, so a colour cursor would move 4
    // bytes and land inside the same vertex.
    return reinterpret_cast<Field*>(reinterpret_cast<std::byte*>(cursor) + vertices * sizeof(eVertexPCT));
}

template <class Field>
Field* FieldAt(eVertexPCT* vertex, size_t offset)
{
    return reinterpret_cast<Field*>(reinterpret_cast<std::byte*>(vertex) + offset);
}

} // namespace

// A chunk rebuilt from a handle is for drawing; only Begin gives it cursors to write through.
eDynamicVertChunk::eDynamicVertChunk(const eDynamicChunkHandle& handle)
    : m_nFirst(handle.first), m_nCount(handle.count), m_nKind(handle.kind), m_nFrame(handle.frame)
{
}

// Draw divides by the same factor: 3 quads lock 12 vertices, and 12 / 4 gives 3 quads again.
bool eDynamicVertChunk::BeginQuads(int n, float /*radius*/, const mVec3& /*centre*/) { return Begin(kQuads, 4 * n); }

// Here n already counts vertices, not triangles.
bool eDynamicVertChunk::BeginStrip(int n, float /*radius*/, const mVec3& /*centre*/) { return Begin(kStrip, n); }

// Here n counts triangles: 6 of them need the hub and 7 rim vertices, so 8.
bool eDynamicVertChunk::BeginFan(int n, float /*radius*/, const mVec3& /*centre*/) { return Begin(kFan, n + 2); }

bool eDynamicVertChunk::BeginTriList(int n, float /*radius*/, const mVec3& /*centre*/)
{
    return Begin(kTriList, 3 * n);
}

bool eDynamicVertChunk::BeginLineList(int n, float /*radius*/, const mVec3& /*centre*/)
{
    return Begin(kLineList, 2 * n);
}

bool eDynamicVertChunk::Begin(eKind kind, int count)
{
    m_nKind = kind;
    m_nCount = static_cast<unsigned>(count);
    unsigned first = 0;
    eVertexPCT* const vertices = eVertexBuffer::Lock(eVertexBuffer::kStream0, count, &first);
    if (vertices == nullptr) {
        // A chunk used twice in one frame would otherwise keep the stamp of its earlier success
        // and still pass IsValid after this failure.
        m_nFrame = 0;
        m_nFirst = 0;
        return false;
    }
    m_nFirst = first;
    m_pPosition = vertices;
    m_pColour = FieldAt<uint32_t>(vertices, offsetof(eVertexPCT, colour));
    m_pTexture = FieldAt<mVec2>(vertices, offsetof(eVertexPCT, uv));
    m_nFrame = eVideo::GetFrameStamp();
    return true;
}

void eDynamicVertChunk::End(eDynamicChunkHandle* handle)
{
    // The cursors point into mapped memory, which must not be written once the stream is unlocked.
    m_pPosition = nullptr;
    m_pColour = nullptr;
    m_pTexture = nullptr;
    eVertexBuffer::Unlock(eVertexBuffer::kStream0);
    if (handle != nullptr) {
        // The handle keeps 16 bits of each value, so a first vertex or count has to be at most
        // 65535 to come back unchanged.
        handle->kind = static_cast<uint16_t>(m_nKind);
        handle->count = static_cast<uint16_t>(m_nCount);
        handle->first = static_cast<uint16_t>(m_nFirst);
        handle->frame = static_cast<uint16_t>(m_nFrame);
    }
}

void eDynamicVertChunk::Draw() const
{
    eVertexBuffer::SetStream(eVertexBuffer::kStream0);
    const int count = static_cast<int>(m_nCount);
    switch (m_nKind) {
    case kQuads:
        eVertexBuffer::DrawQuads(m_nFirst, count / 4, false);
        break;
    case kStrip:
        eVertexBuffer::DrawTriangleStrip(m_nFirst, count, false);
        break;
    case kFan:
        // As a fan: a list of the same vertices would draw only the first triangle.
        eVertexBuffer::DrawTriangleFan(m_nFirst, count, false);
        break;
    case kTriList:
        eVertexBuffer::DrawTris(m_nFirst, count / 3, false);
        break;
    case kLineList:
        eVertexBuffer::DrawLines(m_nFirst, count / 2);
        break;
    default:
        break;
    }
}

bool eDynamicVertChunk::IsValid() const { return m_nFrame == eVideo::GetFrameStamp(); }

bool eDynamicVertChunk::IsHandleValid(const eDynamicChunkHandle& handle)
{
    return handle.frame == eVideo::GetFrameStamp();
}

void eDynamicVertChunk::SetNext(const mVec3& position, unsigned int colour, const mVec2& uv)
{
    m_pPosition->position = position;
    *m_pColour = colour;
    *m_pTexture = uv;
    m_pPosition = Advance(m_pPosition, 1);
    m_pColour = Advance(m_pColour, 1);
    m_pTexture = Advance(m_pTexture, 1);
}

void eDynamicVertChunk::SetNextPosition(const mVec3& position)
{
    // The colour and uv cursors stay where they are, so a SetNext after this would write those two
    // fields to an earlier vertex than its position.
    m_pPosition->position = position;
    m_pPosition = Advance(m_pPosition, 1);
}

void eDynamicVertChunk::AddVerts(const eVertexPCT* vertices, int n)
{
    // Whole vertices are copied from the position cursor, which Begin sets to the start of a
    // vertex. The run must have n vertices left, as nothing here checks the count given to Begin.
    std::memcpy(m_pPosition, vertices, static_cast<size_t>(n) * sizeof(eVertexPCT));
    m_pPosition = Advance(m_pPosition, n);
    m_pColour = Advance(m_pColour, n);
    m_pTexture = Advance(m_pTexture, n);
}
