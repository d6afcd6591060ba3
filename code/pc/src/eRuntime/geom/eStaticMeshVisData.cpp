/*
 * Holds the drawable form of a static mesh: triangle lists over one shared index array, vertices
 * in a compact or a full layout, and optional colours. Read fills the arrays from a block, checks
 * them against each other and then makes the device buffers from them; Write stores them in the
 * same order. The arrays stay in memory after the upload, so an assigned copy can make buffers of
 * its own. DrawTriList uses the buffers alone and relies on the checks done at load. Buffers are
 * made and released under the device lock.
 */
#include "eRuntime/geom/eStaticMeshVisData.h"

#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/render/device/eVideoPlatform.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/system/cLog.h"

#include "osGpu/osGpuBuffer.h"
#include "osGpu/osGpuContext.h"
#include "osGpu/osGpuDevice.h"

#include <cstring>
#include <limits>

namespace {

constexpr const char* kClassName = "eStaticMeshVisData";
constexpr int kMaxCount = std::numeric_limits<int>::max();
constexpr uint16_t kStripCut = 0xFFFF; // ends a strip; no vertex
constexpr uint32_t kColorSize = 4; // bytes per vertex of a colour stream

// Replaces the array's contents by count values. When the array does not reach the requested size
// the copy is skipped, so nothing is written past its end; the count check keeps &array[0] from
// being taken on an empty array.
template <class T>
void Assign(cArray<T>& array, int count, const T* values)
{
    array.SetSize(count, T());
    if (array.GetSize() == count && count > 0) {
        std::memcpy(&array[0], values, sizeof(T) * static_cast<size_t>(count));
    }
}

// False when the array did not get the requested size; the readers must then stop before they fill
// it.
template <class T>
bool Resize(cArray<T>& array, int count)
{
    array.SetSize(count, T());
    return array.GetSize() == count;
}

// Device calls made under the lock for as long as it lives.
class DeviceLock {
public:
    DeviceLock() { eVideoPlatform::LockDevice(true); }
    ~DeviceLock() { eVideoPlatform::LockDevice(false); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;
};

} // namespace

uint32_t eStaticMeshVisTriList::GetNumIndices(bool strips) const
{
    // A strip of 10 primitives takes 12 indices, separate triangles take 30. A strip's length
    // comes from numPrims alone, so numPrims must also cover the cuts: strips of 4 and 6 indices
    // joined by one cut make 11 indices, hence numPrims 9, though they draw only 6 triangles.
    return strips ? uint32_t {numPrims} + 2 : 3 * uint32_t {numPrims};
}

// The order of the fields is the stored format; Read must take them in the same order.
void eStaticMeshVisTriList::Write(cWriteBlock& block) const
{
    block.Write(baseVertex);
    block.Write(firstIndex);
    block.Write(numVerts);
    block.Write(numPrims);
    block.Write(materialIndex);
}

void eStaticMeshVisTriList::Read(cReadBlock& block)
{
    block.Read(baseVertex);
    block.Read(firstIndex);
    block.Read(numVerts);
    block.Read(numPrims);
    block.Read(materialIndex);
}

eStaticMeshVisData::eStaticMeshVisData() = default;

eStaticMeshVisData::~eStaticMeshVisData()
{
    // The buffers are reset by hand because the members' own destructors run after this body, when
    // the lock is already given back. A record without buffers never takes the lock.
    if (m_pVertexBuffer != nullptr || m_pIndexBuffer != nullptr) {
        const DeviceLock lock;
        m_pVertexBuffer.reset();
        m_pIndexBuffer.reset();
    }
}

eStaticMeshVisData& eStaticMeshVisData::operator=(const eStaticMeshVisData& source)
{
    if (this == &source) {
        return *this;
    }
    m_bStrips = source.m_bStrips;
    m_triLists = source.m_triLists;
    m_nNumVerts = source.m_nNumVerts;
    m_compactVerts = source.m_compactVerts;
    m_fullVerts = source.m_fullVerts;
    m_indices = source.m_indices;
    m_colors = source.m_colors;
    // Buffers are not shared between records: this one makes its own from the arrays just copied.
    CreateBuffers();
    return *this;
}

eStaticMeshVisData* eStaticMeshVisData::Create(cMemPool* pool)
{
    return new (eVideo::GetVideoPool(pool), __FILE__, __LINE__) eStaticMeshVisData;
}

// The one choice between the two layouts. The stride, the vertex block that Read loads, the array
// that IsConsistent checks and the contents of the vertex buffer all follow it, so they have to
// agree on its answer.
bool eStaticMeshVisData::UsesCompactVerts()
{
    return eVideoPlatform::HasVertexShaders();
}

uint32_t eStaticMeshVisData::GetVertexStride() const
{
    return UsesCompactVerts() ? sizeof(eStaticMeshCompactVertex) : sizeof(eStaticMeshFullVertex);
}

void eStaticMeshVisData::SetTriLists(int count, const eStaticMeshVisTriList* lists)
{
    Assign(m_triLists, count, lists);
}

// The count is taken from the array, not from the argument, so it matches what is really held even
// when the resize is refused. The setters change memory only; the device sees the new data after
// CreateBuffers.
void eStaticMeshVisData::SetCompactVerts(int count, const eStaticMeshCompactVertex* vertices)
{
    Assign(m_compactVerts, count, vertices);
    m_nNumVerts = m_compactVerts.GetSize();
}

void eStaticMeshVisData::SetIndices(int count, const uint16_t* indices)
{
    Assign(m_indices, count, indices);
}

// The caller holds the device lock. message is a format string and needs one %d for the error
// code. Returns null, after logging, when the device refuses.
std::unique_ptr<osGpuBuffer> eStaticMeshVisData::CreateBuffer(uint32_t bindFlags, uint32_t bytes, const void* data,
                                                              const char* message)
{
    std::unique_ptr<osGpuBuffer> buffer = eVideoPlatform::GetDevice()->CreateBuffer({bytes, bindFlags}, data);
    if (buffer == nullptr) {
        cLogError_(message, eVideoPlatform::kCreationFailed);
    }
    return buffer;
}

// Made with their contents: one upload each, where an empty buffer mapped and filled
// afterwards would be uploaded twice.
bool eStaticMeshVisData::CreateBuffers()
{
    // Having no device counts as success: the arrays are simply kept without buffers.
    if (eVideoPlatform::GetDevice() == nullptr) {
        return true;
    }
    const DeviceLock lock;
    m_pVertexBuffer.reset();
    m_pIndexBuffer.reset();
    // An empty array gets no buffer, which also avoids taking the address of its first element.
    if (m_nNumVerts > 0) {
        const void* const vertices = UsesCompactVerts() ? static_cast<const void*>(&m_compactVerts[0])
                                                        : static_cast<const void*>(&m_fullVerts[0]);
        m_pVertexBuffer = CreateBuffer(osGpuBind_VertexBuffer, uint32_t(m_nNumVerts) * GetVertexStride(), vertices,
                                       "eStaticMeshVisData: failed to create the vertex buffer. %d");
    }
    if (GetNumIndices() > 0) {
        m_pIndexBuffer = CreateBuffer(osGpuBind_IndexBuffer, uint32_t(GetNumIndices()) * sizeof(uint16_t),
                                      &m_indices[0], "Failed to create index buffer for static mesh. %d");
    }
    // A missing buffer is a failure only where there was data for it; a mesh with no vertices and
    // no indices succeeds with two null buffers.
    return (m_nNumVerts == 0 || m_pVertexBuffer != nullptr) && (GetNumIndices() == 0 || m_pIndexBuffer != nullptr);
}

// Checks that every index a list can draw exists and names an existing vertex. DrawTriList repeats
// none of this, so data from a file has to pass here first.
bool eStaticMeshVisData::IsConsistent() const
{
    const int loaded = UsesCompactVerts() ? m_compactVerts.GetSize() : m_fullVerts.GetSize();
    // Colours are optional, but when present there must be exactly one per vertex.
    if (loaded != m_nNumVerts || (m_colors.GetSize() != 0 && m_colors.GetSize() != m_nNumVerts)) {
        cLogError_("%s: [%i] vertices and [%i] colours for a count of [%i].", kClassName, loaded, m_colors.GetSize(),
                   m_nNumVerts);
        return false;
    }
    for (int i = 0; i < GetNumTriLists(); ++i) {
        const eStaticMeshVisTriList& list = m_triLists[i];
        // Summed in 64 bits: in 32 bits, 4294967290 + 12 would wrap round to 6 and pass. The end
        // is exclusive, so with 100 indices a list of 12 starting at 88 ends at 100 and is
        // accepted.
        const uint64_t end = uint64_t {list.firstIndex} + list.GetNumIndices(m_bStrips);
        if (end > uint64_t(GetNumIndices())) {
            cLogError_("%s: list [%i] takes indices [%u] to [%llu] of [%i].", kClassName, i, list.firstIndex,
                       static_cast<unsigned long long>(end), GetNumIndices());
            return false;
        }
        for (uint32_t k = list.firstIndex; k < end; ++k) {
            const uint16_t index = m_indices[int(k)];
            // The cut value is exempt in strips only; in a triangle list it is an ordinary vertex
            // number and must be in range. The base counts too: base 60 with index 40 reaches
            // vertex 100, which a mesh of 100 vertices does not have.
            if ((!m_bStrips || index != kStripCut) && uint64_t {list.GetBaseVertex()} + index >= uint64_t(m_nNumVerts)) {
                cLogError_("%s: list [%i] reaches vertex [%llu] of [%i].", kClassName, i,
                           static_cast<unsigned long long>(uint64_t {list.GetBaseVertex()} + index), m_nNumVerts);
                return false;
            }
        }
    }
    return true;
}

// Reads one of the two nested vertex blocks into array, or passes over it when load is false.
// m_nNumVerts must already be read, since the size expected of the block is derived from it.
template <class Vertex>
bool eStaticMeshVisData::ReadVertexBlock(cReadBlock& block, bool load, cArray<Vertex>& array)
{
    cReadBlock vertices(block.GetFile(), kVertexBlockVersion, false);
    if (!load) {
        vertices.Skip();
        return true;
    }
    const uint64_t bytes = uint64_t(m_nNumVerts) * sizeof(Vertex);
    // The size is compared before the resize, so a count the block cannot back allocates nothing.
    // A block larger than needed is accepted, and the Skip after the read passes over the rest.
    if (vertices.GetVersion() != kVertexBlockVersion || vertices.GetSize() < bytes || !Resize(array, m_nNumVerts)) {
        cLogError_("%s: a vertex block of version [%u] and [%u] bytes cannot hold [%i] vertices in [%s].", kClassName,
                   vertices.GetVersion(), vertices.GetSize(), m_nNumVerts, block.GetFile().GetFilename());
        vertices.Skip();
        return false;
    }
    vertices.ReadRaw(int(bytes), array.GetSize() > 0 ? &array[0] : nullptr);
    vertices.Skip();
    return true;
}

bool eStaticMeshVisData::ReadIndices(cReadBlock& block)
{
    int count = 0;
    if (!block.ReadCount(sizeof(uint16_t), kMaxCount, kClassName, "indices", &count) || !Resize(m_indices, count)) {
        return false;
    }
    block.Read(count, count > 0 ? &m_indices[0] : nullptr);
    return true;
}

bool eStaticMeshVisData::ReadColors(cReadBlock& block)
{
    // The stream has no count of its own; it holds one colour per vertex, so 1000 vertices need
    // 4000 bytes. Checked before the resize, so that a wrong count does not lead to a large
    // allocation.
    if (uint64_t(m_nNumVerts) * kColorSize > block.GetBytesLeft() || !Resize(m_colors, m_nNumVerts)) {
        cLogError_("%s: [%i] colours do not fit the [%u] bytes left in [%s].", kClassName, m_nNumVerts,
                   block.GetBytesLeft(), block.GetFile().GetFilename());
        return false;
    }
    block.Read(m_nNumVerts, m_nNumVerts > 0 ? &m_colors[0] : nullptr);
    return true;
}

// Fills the record in place, so after a failure it may hold a mixture of new and old parts and
// must not be drawn.
bool eStaticMeshVisData::Read(cReadBlock& block, cMemPool* /*pool*/)
{
    block.Read(m_bStrips);
    int numTriLists = 0;
    if (!block.ReadCount(eStaticMeshVisTriList::kStoredSize, kMaxCount, kClassName, "triangle lists", &numTriLists) ||
        !Resize(m_triLists, numTriLists)) {
        return false;
    }
    for (int i = 0; i < numTriLists; ++i) {
        m_triLists[i].Read(block);
    }
    const bool compact = UsesCompactVerts();
    // The chain runs in the order of the file: count, compact block, full block, indices, then
    // colours if the version has them. Both vertex blocks are always present, so the unwanted one
    // still has to be passed over to reach the indices.
    if (!block.ReadCount(GetVertexStride(), kMaxCount, kClassName, "vertices", &m_nNumVerts) ||
        !ReadVertexBlock(block, compact, m_compactVerts) || !ReadVertexBlock(block, !compact, m_fullVerts) ||
        !ReadIndices(block) || (block.GetVersion() == kColorsVersion && !ReadColors(block))) {
        return false;
    }
    // The check comes first, so that inconsistent data never reaches the device.
    return IsConsistent() && CreateBuffers();
}

// Writes no colours; Read expects them only in a block of kColorsVersion.
void eStaticMeshVisData::Write(cWriteBlock& block) const
{
    block.Write(m_bStrips);
    block.Write(GetNumTriLists());
    for (int i = 0; i < GetNumTriLists(); ++i) {
        m_triLists[i].Write(block);
    }
    block.Write(m_nNumVerts);
    {
        // The inner scope ends this nested block before the next one begins.
        cWriteBlock vertices(block.GetFile(), kVertexBlockVersion);
        vertices.WriteRaw(m_compactVerts.GetSize() * int(sizeof(eStaticMeshCompactVertex)),
                          m_compactVerts.GetSize() > 0 ? &m_compactVerts[0] : nullptr);
    }
    {
        // This platform draws the compact form: the full one stays empty.
        const cWriteBlock fullVertices(block.GetFile(), kVertexBlockVersion);
    }
    block.Write(GetNumIndices());
    block.Write(GetNumIndices(), GetNumIndices() > 0 ? &m_indices[0] : nullptr);
}

// Needs a valid list index and a device context. Slot 0 takes the mesh's vertices and slot 1 the
// colours; both are fetched by the same vertex number, so colourStream needs an entry for every
// vertex the list reaches.
void eStaticMeshVisData::DrawTriList(int index, osGpuBuffer* colourStream) const
{
    const eStaticMeshVisTriList& list = m_triLists[index];
    osGpuContext& context = *eVideoPlatform::GetDeviceContext();
    osGpuBuffer* const buffers[] = {m_pVertexBuffer.get(), colourStream};
    const uint32_t strides[] = {GetVertexStride(), kColorSize};
    const uint32_t offsets[] = {0, 0};
    context.IASetVertexBuffers(0, 2, buffers, strides, offsets);
    context.IASetIndexBuffer(m_pIndexBuffer.get(), osGpuFormat::R16_UINT, 0);
    context.IASetPrimitiveTopology(m_bStrips ? osGpuTopology::TriangleStrip : osGpuTopology::TriangleList);
    // The base vertex is added to each index by the device, which lets 16-bit indices reach
    // vertices beyond 65535.
    context.DrawIndexed(list.GetNumIndices(m_bStrips), list.firstIndex, static_cast<int32_t>(list.GetBaseVertex()));
    // For strips this tally includes the primitives lost to cuts.
    eVideo::s_nRenderedStaticTris += list.numPrims;
    ++eVideo::s_nDrawCalls;
}
