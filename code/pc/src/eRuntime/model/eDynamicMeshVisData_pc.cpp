/*
 * Holds a dynamic mesh's drawable data: per slot its skin lists, rigid lists and morph targets,
 * and the vertex and index arrays these lists share. Read fills the arrays in the order Write
 * stores them, then checks that the lists stay within them. FitsHierarchy checks nodes and bones
 * against a given hierarchy and relies on that earlier check. CreateBuffers copies the rigid
 * vertices and indices into device buffers under the device lock; Read does not call it, while
 * assignment does.
 */
#include "eRuntime/model/eDynamicMeshVisData.h"

#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/render/device/eVideoPlatform.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/system/cLog.h"
#include "osGpu/osGpuBuffer.h"
#include "osGpu/osGpuContext.h"
#include "osGpu/osGpuDevice.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace {

constexpr const char* kVisDataClassName = "eDynamicMeshVisData";

// One record; those that check themselves say so.
template <class T>
bool ReadRecord(cReadBlock& block, T& record)
{
    // The return type of the record's Read decides. A morph target's returns bool, as it holds a
    // count that can fail; the list records return nothing and count as read.
    if constexpr (std::is_same_v<decltype(record.Read(block)), bool>) {
        return record.Read(block);
    } else {
        record.Read(block);
        return true;
    }
}

// Room for count records of recordSize bytes each, in the block and in place of what the
// array held; false (logged) when the block cannot hold them or the pool refuses them.
template <class T>
bool MakeRoom(cReadBlock& block, int count, uint64_t recordSize, const char* what, cArray<T>& records)
{
    // Multiplied in 64 bits and tested before any memory is asked for, so a damaged count cannot
    // cause a huge allocation.
    if (uint64_t(count) * recordSize > block.GetBytesLeft()) {
        cLogError_("%s: [%i] %s do not fit the [%u] bytes left in [%s].", kVisDataClassName, count, what,
            block.GetBytesLeft(), block.GetFile().GetFilename());
        return false;
    }
    records.SetSize(count, T());
    // The array stays short when its memory is refused.
    return records.GetSize() == count;
}

// count records of recordSize bytes each, in place of what the array held.
template <class T>
bool ReadRecords(cReadBlock& block, int count, unsigned int recordSize, const char* what, cArray<T>& records)
{
    if (!MakeRoom(block, count, recordSize, what, records)) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        if (!ReadRecord(block, records[i])) {
            return false;
        }
    }
    return true;
}

// Writes no count; the caller has to store it where the reader will look for it.
template <class T>
void WriteRecords(cWriteBlock& block, const cArray<T>& records)
{
    for (int i = 0; i < records.GetSize(); ++i) {
        records[i].Write(block);
    }
}

// A count byte, then the records.
template <class T>
bool ReadCountedRecords(cReadBlock& block, const char* what, cArray<T>& records)
{
    uint8_t count = 0;
    block.Read(count);
    // kStoredSize is the size in the block, which need not be that of the struct in memory.
    return ReadRecords(block, count, T::kStoredSize, what, records);
}

template <class T>
void WriteCountedRecords(cWriteBlock& block, const cArray<T>& records)
{
    // The count is stored in one byte, so an array may hold at most 255 records.
    block.Write(static_cast<uint8_t>(records.GetSize()));
    WriteRecords(block, records);
}

// count raw records of T in place of what the array held.
template <class T>
bool ReadRawRecords(cReadBlock& block, int count, const char* what, cArray<T>& records)
{
    if (!MakeRoom(block, count, sizeof(T), what, records)) {
        return false;
    }
    // The bytes go straight into the structs, so the memory layout of T is the file format; a
    // changed field changes both. An empty array has no element 0 to point at.
    block.ReadRaw(int(count * sizeof(T)), count > 0 ? &records[0] : nullptr);
    return true;
}

template <class T>
void WriteRawRecords(cWriteBlock& block, const cArray<T>& records)
{
    if (records.GetSize() > 0) {
        block.WriteRaw(int(records.GetSize() * sizeof(T)), &records[0]);
    }
}

// Indices a list draws: one strip of numTris + 2, or 3 per triangle; none without triangles.
uint32_t IndicesOf(int numTris, bool strips)
{
    // Ten triangles take 12 indices as a strip and 30 as a list. Without this case an empty strip
    // would claim 2 indices.
    if (numTris == 0) {
        return 0;
    }
    return strips ? uint32_t(numTris) + 2 : 3 * uint32_t(numTris);
}

// A buffer of bytes made and then filled with write-discard, each step under the device
// lock; null without a device, or (logged) when the device refuses it.
std::unique_ptr<osGpuBuffer> MakeFilledBuffer(uint32_t bindFlags, const void* data, uint32_t bytes)
{
    eVideoPlatform::LockDevice(true);
    osGpuDevice* const device = eVideoPlatform::GetDevice();
    std::unique_ptr<osGpuBuffer> buffer = device != nullptr ? device->CreateBuffer({bytes, bindFlags}, nullptr) : nullptr;
    eVideoPlatform::LockDevice(false);
    if (device == nullptr) {
        return nullptr;
    }
    if (buffer == nullptr) {
        cLogError_("%s: the device made no buffer of [%u] bytes.", kVisDataClassName, bytes);
        return nullptr;
    }
    eVideoPlatform::LockDevice(true);
    osGpuContext& context = *eVideoPlatform::GetDeviceContext();
    if (void* const target = context.Map(buffer.get(), osGpuMap::WriteDiscard, 0, bytes)) {
        std::memcpy(target, data, bytes);
        context.Unmap(buffer.get());
    }
    eVideoPlatform::LockDevice(false);
    return buffer;
}

} // namespace

// The order and widths of these fields are the stored format, so a change here needs the same
// change in Read.
void eDynamicMeshVisSkinTriList::Write(cWriteBlock& block) const
{
    block.Write(firstVert);
    block.Write(numVerts);
    block.Write(startIndex);
    block.Write(numTris);
    block.Write(reserved);
    block.Write(kNumBoneGroups, groupCounts);
}

void eDynamicMeshVisSkinTriList::Read(cReadBlock& block)
{
    block.Read(firstVert);
    block.Read(numVerts);
    block.Read(startIndex);
    block.Read(numTris);
    block.Read(reserved);
    block.Read(kNumBoneGroups, groupCounts);
}

void eDynamicMeshVisTriList::Write(cWriteBlock& block) const
{
    block.Write(firstVert);
    block.Write(numVerts);
    block.Write(startIndex);
    block.Write(numTris);
    block.Write(node);
}

void eDynamicMeshVisTriList::Read(cReadBlock& block)
{
    block.Read(firstVert);
    block.Read(numVerts);
    block.Read(startIndex);
    block.Read(numTris);
    block.Read(node);
}

// The count comes first and the scale second, ahead of the vertices; Read depends on that order.
void eDynamicMeshMorphTarget::Write(cWriteBlock& block) const
{
    block.Write(int32_t(verts.GetSize()));
    block.Write(scale);
    for (int i = 0; i < verts.GetSize(); ++i) {
        block.Write(3, verts[i].offset);
        block.Write(verts[i].vert);
    }
}

bool eDynamicMeshMorphTarget::Read(cReadBlock& block)
{
    int count = 0;
    const bool fits = block.ReadCount(kVertBytes, cArray<eDynamicMeshMorphVert>::kMaxSize, kVisDataClassName,
        "morph vertices", &count);
    block.Read(scale);
    verts.SetSize(count, eDynamicMeshMorphVert());
    // A count that does not fit and a refused allocation end the same way: the target is left
    // empty, not half filled.
    if (!fits || verts.GetSize() != count) {
        verts.Clear();
        return false;
    }
    for (int i = 0; i < count; ++i) {
        block.Read(3, verts[i].offset);
        block.Read(verts[i].vert);
    }
    return true;
}

// A vertex with one bone needs neither weights nor its last bone index, so those four bytes hold
// the number of vertices in its run. Bytes 5, 0, 0, 0 read as 5 on a little-endian machine. The
// value has this meaning only for the first vertex of a run in the one-bone group.
uint32_t eDynamicMeshSkinVert::GetRunLength() const
{
    uint32_t length = 0;
    static_assert(offsetof(eDynamicMeshSkinVert, bone3) == offsetof(eDynamicMeshSkinVert, weights) + 3,
        "the run length takes bytes 12 to 15");
    std::memcpy(&length, weights, sizeof(length));
    return length;
}

// i has to be from 0 to kNumBoneGroups - 1; it is not checked.
uint8_t eDynamicMeshSkinVert::GetBone(int i) const
{
    const uint8_t bones[kNumBoneGroups] = {bone0, bone1, bone2, bone3};
    return bones[i];
}

eDynamicMeshVisData::eDynamicMeshVisData() = default;

eDynamicMeshVisData::~eDynamicMeshVisData()
{
    // An object that never had buffers is destroyed without touching the device lock.
    if (m_pVertexBuffer != nullptr || m_pIndexBuffer != nullptr) {
        eVideoPlatform::LockDevice(true);
        m_pVertexBuffer.reset();
        m_pIndexBuffer.reset();
        eVideoPlatform::LockDevice(false);
    }
}

// Copies the arrays member by member, so a new member has to be added here too.
eDynamicMeshVisData& eDynamicMeshVisData::operator=(const eDynamicMeshVisData& source)
{
    if (this == &source) {
        return *this;
    }
    std::copy(std::begin(source.m_slots), std::end(source.m_slots), std::begin(m_slots));
    m_bStrips = source.m_bStrips;
    m_skinVerts = source.m_skinVerts;
    m_texCoords = source.m_texCoords;
    m_nNumRigidVerts = source.m_nNumRigidVerts;
    m_rigidVerts = source.m_rigidVerts;
    m_rigidFullVerts = source.m_rigidFullVerts;
    m_indices = source.m_indices;
    m_nReserved = source.m_nReserved;
    m_name = source.m_name;
    // Each object owns its buffers, so the copy makes its own from the arrays just copied.
    CreateBuffers();
    return *this;
}

eDynamicMeshVisData* eDynamicMeshVisData::Create(cMemPool* pool)
{
    return new (eVideo::GetVideoPool(pool), __FILE__, __LINE__) eDynamicMeshVisData();
}

int eDynamicMeshVisData::GetMaxMorphTargets() const
{
    int most = 0;
    for (const eSlot& slot : m_slots) {
        most = std::max(most, slot.morphTargets.GetSize());
    }
    return most;
}

// The two arrays run in parallel, one texture coordinate per vertex. Write stores a single count
// for both, so they must have the same length. The device buffers do not include either of them.
void eDynamicMeshVisData::SetSkinVerts(const cArray<eDynamicMeshSkinVert>& verts,
    const cArray<eDynamicMeshTexCoord>& texCoords)
{
    m_skinVerts = verts;
    m_texCoords = texCoords;
}

// Sets the compact layout only and empties the full one, so GetRigidData finds no data where the
// full layout is in use. The vertex buffer keeps its old contents until CreateBuffers runs.
void eDynamicMeshVisData::SetRigidVerts(const cArray<eStaticMeshCompactVertex>& verts)
{
    m_rigidVerts = verts;
    m_rigidFullVerts.Clear();
    m_nNumRigidVerts = verts.GetSize();
}

void eDynamicMeshVisData::Write(cWriteBlock& block) const
{
    for (const eSlot& slot : m_slots) {
        WriteCountedRecords(block, slot.skinLists);
        WriteCountedRecords(block, slot.triLists);
        WriteCountedRecords(block, slot.morphTargets);
    }
    block.Write(int32_t(m_skinVerts.GetSize()));
    WriteRawRecords(block, m_skinVerts);
    WriteRawRecords(block, m_texCoords);
    // This count stands outside the two nested blocks and serves both, since either may be skipped
    // on reading.
    block.Write(m_nNumRigidVerts);
    {
        // The braces end each nested block before anything else is written, so a reader can step
        // over one layout and go on with the other.
        cWriteBlock compact(block.GetFile(), kVertexBlockVersion);
        WriteRawRecords(compact, m_rigidVerts);
    }
    {
        cWriteBlock full(block.GetFile(), kVertexBlockVersion);
        WriteRawRecords(full, m_rigidFullVerts);
    }
    block.Write(int32_t(m_indices.GetSize()));
    block.Write(m_indices.GetSize(), m_indices.GetSize() > 0 ? &m_indices[0] : nullptr);
    block.Write(m_nReserved);
    block.Write(m_bStrips);
    m_name.Write(block);
}

// The order matters: the check needs both the lists and the arrays. After a false result the
// object may be partly filled and should not be drawn.
bool eDynamicMeshVisData::Read(cReadBlock& block)
{
    return ReadSlots(block) && ReadVertices(block) && IsConsistent(block.GetFile().GetFilename());
}

bool eDynamicMeshVisData::ReadSlots(cReadBlock& block)
{
    // Stops at the first group that fails; what was read up to there stays in the slots.
    for (eSlot& slot : m_slots) {
        if (!ReadCountedRecords(block, "skin lists", slot.skinLists) ||
            !ReadCountedRecords(block, "rigid lists", slot.triLists) ||
            !ReadCountedRecords(block, "morph targets", slot.morphTargets)) {
            return false;
        }
    }
    return true;
}

bool eDynamicMeshVisData::ReadVertices(cReadBlock& block)
{
    constexpr int kMaxCount = cArrayStorage::kMaxCount;
    int skinVerts = 0;
    // One count covers two arrays, so it is checked against the size of a vertex and its texture
    // coordinate together.
    if (!block.ReadCount(sizeof(eDynamicMeshSkinVert) + sizeof(eDynamicMeshTexCoord), kMaxCount, kVisDataClassName,
            "skin vertices", &skinVerts) ||
        !ReadRawRecords(block, skinVerts, "skin vertices", m_skinVerts) ||
        !ReadRawRecords(block, skinVerts, "texture coordinates", m_texCoords)) {
        return false;
    }
    // The rigid vertices lie in the nested blocks, which check their own sizes.
    if (!block.ReadCount(0, kMaxCount, kVisDataClassName, "rigid vertices", &m_nNumRigidVerts) ||
        !ReadVertexBlock(block, UsesCompactVerts(), m_rigidVerts) ||
        !ReadVertexBlock(block, !UsesCompactVerts(), m_rigidFullVerts)) {
        return false;
    }
    int indices = 0;
    // The nested blocks have been passed by now, so the room is measured in the outer block again.
    if (!block.ReadCount(sizeof(uint16_t), kMaxCount, kVisDataClassName, "indices", &indices) ||
        !MakeRoom(block, indices, sizeof(uint16_t), "indices", m_indices)) {
        return false;
    }
    block.Read(indices, indices > 0 ? &m_indices[0] : nullptr);
    block.Read(m_nReserved);
    block.Read(m_bStrips);
    m_name.Read(block);
    return true;
}

template <class Vertex>
bool eDynamicMeshVisData::ReadVertexBlock(cReadBlock& block, bool load, cArray<Vertex>& array)
{
    cReadBlock vertices(block.GetFile(), kVertexBlockVersion, false);
    // The layout this device does not use is stepped over and its array left as it was; the outer
    // read goes on behind it.
    if (!load) {
        vertices.Skip();
        return true;
    }
    // The vertices are read raw, so only the exact version will do.
    if (vertices.GetVersion() != kVertexBlockVersion) {
        cLogError_("%s: a vertex block of version [%u] in [%s].", kVisDataClassName, vertices.GetVersion(),
            block.GetFile().GetFilename());
        vertices.Skip();
        return false;
    }
    // The count came from the outer block, and is tested here against the bytes left in the nested
    // one.
    return ReadRawRecords(vertices, m_nNumRigidVerts, "rigid vertices", array);
}

// Checks slot by slot and logs the first mismatch with its slot and list. After true, the lists
// can be followed without further range checks on vertices and indices.
bool eDynamicMeshVisData::IsConsistent(const char* filename) const
{
    for (int s = 0; s < kNumSlots; ++s) {
        const eSlot& slot = m_slots[s];
        for (int i = 0; i < slot.skinLists.GetSize(); ++i) {
            if (!IsSkinListValid(slot.skinLists[i])) {
                cLogError_("%s: skin list [%i] of slot [%i] does not fit the vertex and index data in [%s].",
                    kVisDataClassName, i, s, filename);
                return false;
            }
        }
        for (int i = 0; i < slot.triLists.GetSize(); ++i) {
            const eDynamicMeshVisTriList& list = slot.triLists[i];
            // Indices count from the list's own first vertex, so they are compared with numVerts
            // and not with the size of the whole array.
            if (list.firstVert + list.numVerts > m_nNumRigidVerts ||
                !AreIndicesValid(list.startIndex, list.numTris, list.numVerts)) {
                cLogError_("%s: rigid list [%i] of slot [%i] does not fit the vertex and index data in [%s].",
                    kVisDataClassName, i, s, filename);
                return false;
            }
        }
        // Morphing works on a copy of the slot's skinned vertices, those of its first list.
        const int skinned = slot.skinLists.GetSize() > 0 ? slot.skinLists[0].numVerts : 0;
        const int targets = slot.morphTargets.GetSize();
        // The vertex limit applies only to a slot that has morph targets; one without them may
        // have more skinned vertices.
        if (targets > kMaxMorphTargets || (targets > 0 && skinned > kMaxMorphVerts)) {
            cLogError_("%s: slot [%i] morphs [%i] targets over [%i] vertices (at most [%i] and [%i]) in [%s].",
                kVisDataClassName, s, targets, skinned, kMaxMorphTargets, kMaxMorphVerts, filename);
            return false;
        }
        for (int t = 0; t < targets; ++t) {
            const cArray<eDynamicMeshMorphVert>& verts = slot.morphTargets[t].verts;
            for (int i = 0; i < verts.GetSize(); ++i) {
                // Without a skin list skinned is 0, so a morph target with a vertex in it is
                // refused.
                if (verts[i].vert >= skinned) {
                    cLogError_("%s: morph target [%i] of slot [%i] moves vertex [%u] of [%i] in [%s].", kVisDataClassName,
                        t, s, verts[i].vert, skinned, filename);
                    return false;
                }
            }
        }
    }
    return true;
}

// A list's vertices lie sorted by their number of bones, and groupCounts gives the size of each
// group. The groups must add up to numVerts, and the runs of the one-bone group must fill it
// exactly.
bool eDynamicMeshVisData::IsSkinListValid(const eDynamicMeshVisSkinTriList& list) const
{
    if (list.firstVert + list.numVerts > m_skinVerts.GetSize()) {
        return false;
    }
    int grouped = 0;
    for (const uint16_t count : list.groupCounts) {
        grouped += count;
    }
    if (grouped != list.numVerts) {
        return false;
    }
    const int end = list.firstVert + list.groupCounts[0];
    for (int v = list.firstVert; v < end;) {
        const uint32_t run = m_skinVerts[v].GetRunLength();
        // With 6 one-bone vertices, runs of 4 and 2 pass, while 4 and 3 fail as only 2 are left. A
        // run of 0 would keep this loop from moving on.
        if (run == 0 || run > uint32_t(end - v)) {
            return false;
        }
        v += int(run);
    }
    return AreIndicesValid(list.startIndex, list.numTris, list.numVerts);
}

bool eDynamicMeshVisData::AreIndicesValid(uint32_t start, int numTris, int numVerts) const
{
    const uint32_t count = IndicesOf(numTris, m_bStrips);
    // Added in 64 bits, so a large start cannot wrap round and pass. Once this holds, start +
    // count fits the 32-bit loop below.
    if (uint64_t(start) + count > uint64_t(m_indices.GetSize())) {
        return false;
    }
    for (uint32_t i = start; i < start + count; ++i) {
        const uint16_t index = m_indices[int(i)];
        // With 8 vertices the indices 0 to 7 pass. The cut value names no vertex and is accepted
        // only in strips.
        if (index >= numVerts && !(m_bStrips && index == kStripCut)) {
            return false;
        }
    }
    return true;
}

// Checks what the file alone cannot show: that nodes and bones exist in the hierarchy of the given
// size. Call it only after Read has succeeded, because AreBonesValid walks the runs without
// checking their lengths.
bool eDynamicMeshVisData::FitsHierarchy(int nodeCount, int boneCount, const char* filename) const
{
    for (int s = 0; s < kNumSlots; ++s) {
        const eSlot& slot = m_slots[s];
        for (int i = 0; i < slot.triLists.GetSize(); ++i) {
            if (slot.triLists[i].node >= nodeCount) {
                cLogError_("%s: rigid list [%i] of slot [%i] follows node [%u] of [%i] in [%s].", kVisDataClassName, i, s,
                    slot.triLists[i].node, nodeCount, filename);
                return false;
            }
        }
        for (int i = 0; i < slot.skinLists.GetSize(); ++i) {
            if (!AreBonesValid(slot.skinLists[i], boneCount)) {
                cLogError_("%s: skin list [%i] of slot [%i] names a bone outside [%i] in [%s].", kVisDataClassName, i, s,
                    boneCount, filename);
                return false;
            }
        }
    }
    return true;
}

// One-bone vertices take the bone of their run's first vertex; the others name one bone per
// weight they carry.
bool eDynamicMeshVisData::AreBonesValid(const eDynamicMeshVisSkinTriList& list, int boneCount) const
{
    int v = list.firstVert;
    const int runsEnd = v + list.groupCounts[0];
    while (v < runsEnd) {
        if (m_skinVerts[v].bone0 >= boneCount) {
            return false;
        }
        // Lands exactly on runsEnd, as IsSkinListValid has made sure; v then stands at the first
        // two-bone vertex.
        v += int(m_skinVerts[v].GetRunLength());
    }
    for (int group = 1; group < kNumBoneGroups; ++group) {
        const int groupEnd = v + list.groupCounts[group];
        for (; v < groupEnd; ++v) {
            // Group 1 has two bones per vertex, so bones 0 and 1 are checked; group 2 adds a
            // third. Unused bone bytes are not looked at.
            for (int bone = 0; bone <= group; ++bone) {
                if (m_skinVerts[v].GetBone(bone) >= boneCount) {
                    return false;
                }
            }
        }
    }
    return true;
}

// Decides which layout is loaded, its stride and the data uploaded. The answer has to be the same
// at loading and in CreateBuffers, or the array asked for is empty.
bool eDynamicMeshVisData::UsesCompactVerts() { return eVideoPlatform::HasVertexShaders(); }

// Null when there are no rigid vertices, or when the layout in use does not hold the expected
// number.
const void* eDynamicMeshVisData::GetRigidData() const
{
    const int loaded = UsesCompactVerts() ? m_rigidVerts.GetSize() : m_rigidFullVerts.GetSize();
    if (m_nNumRigidVerts == 0 || loaded != m_nNumRigidVerts) {
        return nullptr;
    }
    return UsesCompactVerts() ? static_cast<const void*>(&m_rigidVerts[0]) : &m_rigidFullVerts[0];
}

uint32_t eDynamicMeshVisData::GetRigidStride() const
{
    return UsesCompactVerts() ? sizeof(eStaticMeshCompactVertex) : sizeof(eStaticMeshFullVertex);
}

// Replaces both buffers with new ones from the arrays. Having no device counts as success; false
// means that the device refused a buffer, and a vertex buffer already made then stays.
bool eDynamicMeshVisData::CreateBuffers()
{
    eVideoPlatform::LockDevice(true);
    m_pVertexBuffer.reset();
    m_pIndexBuffer.reset();
    const bool hasDevice = eVideoPlatform::GetDevice() != nullptr;
    // Released before the buffers are made, since MakeFilledBuffer takes the lock itself.
    eVideoPlatform::LockDevice(false);
    if (!hasDevice) {
        return true;
    }
    // No rigid data is not a failure: a mesh with skinned vertices only goes on to its index
    // buffer.
    if (const void* const rigid = GetRigidData()) {
        m_pVertexBuffer = MakeFilledBuffer(osGpuBind_VertexBuffer, rigid, m_nNumRigidVerts * GetRigidStride());
        if (m_pVertexBuffer == nullptr) {
            return false;
        }
    }
    if (m_indices.GetSize() > 0) {
        // Two bytes per index: 300 indices make a buffer of 600 bytes.
        m_pIndexBuffer = MakeFilledBuffer(osGpuBind_IndexBuffer, &m_indices[0], m_indices.GetSize() * sizeof(uint16_t));
        if (m_pIndexBuffer == nullptr) {
            return false;
        }
    }
    return true;
}
