/*
 * Turns the records of a shadow mesh into a flat byte stream and back, and refuses data whose
 * counts or indices would lead outside its arrays. Read clears the mesh, lets ReadRecords test the
 * header counts before anything is sized, then has IsConsistent test vertex runs, faces and edges;
 * a failure at either stage ends in a cleared mesh. FitsHierarchy is a separate check, because the
 * node and bone counts it needs are not in the stream. One-weight vertices share one array, the
 * node group first and the bone group after it, with m_nNodeVerts as the split.
 */
#include "eRuntime/model/eDynamicMeshExtrudedShadow.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/system/cLog.h"

#include <climits>
#include <cstdint>

namespace {

// Bytes each record takes in the file.
constexpr int64_t kVertBytes = 16;
// Four 2-byte fields: two vertices and two faces.
constexpr int64_t kEdgeBytes = 8;
// Three 2-byte vertex indices. The sizes must follow the Write methods below, since ReadRecords
// uses them to predict how much it will consume.
constexpr int64_t kFaceBytes = 6;

// Writes no count of its own; the reader gets it from the header that
// eDynamicMeshExtrudedShadow::Write puts first.
template <class T>
void WriteEach(cWriteBlock& block, const cArray<T>& records)
{
    for (int i = 0; i < records.GetSize(); ++i) {
        records[i].Write(block);
    }
}

// count records in place of what the array held; false when the pool refuses them.
template <class T>
bool ReadEach(cReadBlock& block, int count, cArray<T>& records)
{
    records.SetSize(count, T());
    // A refused allocation shows only as a size other than the one asked for, so this test must
    // come before the records are touched.
    if (records.GetSize() != count) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        records[i].Read(block);
    }
    return true;
}

void WritePosition(cWriteBlock& block, const float (&pos)[3]) { block.Write(3, pos); }
void ReadPosition(cReadBlock& block, float (&pos)[3]) { block.Read(3, pos); }

} // namespace

eDynamicMeshExtrudedShadowVertexOneWeight::eDynamicMeshExtrudedShadowVertexOneWeight(
    const mVec3& position, uint8_t inIndex, uint16_t inRunLength)
    : pos {position.x, position.y, position.z}
    , index(inIndex)
    , runLength(inRunLength)
{
}

// The order of these calls is the record's layout; Read must follow it field by field.
void eDynamicMeshExtrudedShadowVertexOneWeight::Write(cWriteBlock& block) const
{
    WritePosition(block, pos);
    block.Write(index);
    // Written although nothing here interprets it: it keeps the record at 12 + 1 + 1 + 2 = 16
    // bytes, the kVertBytes that ReadRecords counts on.
    block.Write(reserved);
    block.Write(runLength);
}

void eDynamicMeshExtrudedShadowVertexOneWeight::Read(cReadBlock& block)
{
    ReadPosition(block, pos);
    block.Read(index);
    block.Read(reserved);
    block.Read(runLength);
}

eDynamicMeshExtrudedShadowVertex::eDynamicMeshExtrudedShadowVertex(
    const mVec3& position, uint8_t inBone0, uint8_t inBone1, uint8_t inWeight0, uint8_t inWeight1)
    : pos {position.x, position.y, position.z}
    , bone0(inBone0)
    , bone1(inBone1)
    , weight0(inWeight0)
    , weight1(inWeight1)
{
}

// Position and four single bytes make 12 + 4 = 16, the same as a one-weight vertex, which is why
// one kVertBytes serves both kinds.
void eDynamicMeshExtrudedShadowVertex::Write(cWriteBlock& block) const
{
    WritePosition(block, pos);
    block.Write(bone0);
    block.Write(bone1);
    block.Write(weight0);
    block.Write(weight1);
}

void eDynamicMeshExtrudedShadowVertex::Read(cReadBlock& block)
{
    ReadPosition(block, pos);
    block.Read(bone0);
    block.Read(bone1);
    block.Read(weight0);
    block.Read(weight1);
}

void eDynamicMeshExtrudedShadowEdge::Write(cWriteBlock& block) const
{
    block.Write(vert0);
    block.Write(vert1);
    block.Write(face0);
    block.Write(face1);
}

void eDynamicMeshExtrudedShadowEdge::Read(cReadBlock& block)
{
    block.Read(vert0);
    block.Read(vert1);
    block.Read(face0);
    block.Read(face1);
}

void eDynamicMeshExtrudedShadowFace::Write(cWriteBlock& block) const { block.Write(3, verts); }

void eDynamicMeshExtrudedShadowFace::Read(cReadBlock& block) { block.Read(3, verts); }

// Takes the arrays as they are, without the checks Read makes. The first nodeVertCount entries of
// singleVerts must be the node group, and runs must not cross from that group into the bone group.
void eDynamicMeshExtrudedShadow::Set(int nodeVertCount,
    const cArray<eDynamicMeshExtrudedShadowVertexOneWeight>& singleVerts,
    const cArray<eDynamicMeshExtrudedShadowVertex>& blendedVerts, const cArray<eDynamicMeshExtrudedShadowEdge>& edges,
    const cArray<eDynamicMeshExtrudedShadowFace>& faces, int shadowMaterial)
{
    m_nNodeVerts = nodeVertCount;
    m_singleVerts = singleVerts;
    m_blendedVerts = blendedVerts;
    m_edges = edges;
    m_faces = faces;
    m_nShadowMaterial = shadowMaterial;
}

void eDynamicMeshExtrudedShadow::Write(cWriteBlock& block) const
{
    // All counts go ahead of the records, so that a reader can judge them before it allocates.
    // ReadRecords takes them in this same order.
    block.Write(int32_t(GetNodeVertCount()));
    block.Write(int32_t(GetBoneVertCount()));
    block.Write(int32_t(GetBlendedVertCount()));
    block.Write(int32_t(GetEdgeCount()));
    block.Write(int32_t(GetFaceCount()));
    block.Write(m_nShadowMaterial);
    WriteEach(block, m_singleVerts);
    WriteEach(block, m_blendedVerts);
    WriteEach(block, m_edges);
    WriteEach(block, m_faces);
}

bool eDynamicMeshExtrudedShadow::Read(cReadBlock& block)
{
    Clear();
    // The order matters: IsConsistent indexes the arrays, so it may run only once ReadRecords has
    // filled them.
    if (!ReadRecords(block) || !IsConsistent(block.GetFile().GetFilename())) {
        Clear();
        return false;
    }
    return true;
}

bool eDynamicMeshExtrudedShadow::ReadRecords(cReadBlock& block)
{
    int32_t nodeVerts = 0;
    int32_t boneVerts = 0;
    int32_t blendedVerts = 0;
    int32_t edges = 0;
    int32_t faces = 0;
    block.Read(nodeVerts);
    block.Read(boneVerts);
    block.Read(blendedVerts);
    block.Read(edges);
    block.Read(faces);
    block.Read(m_nShadowMaterial);
    const char* const filename = block.GetFile().GetFilename();
    // Summed in 64 bits, because three large 32-bit counts could overflow an int and slip under
    // the limit.
    const int64_t verts = int64_t(nodeVerts) + boneVerts + blendedVerts;
    // Each count is tested for its sign, not just the sum: -5 and 10 would add up to a harmless 5.
    if (nodeVerts < 0 || boneVerts < 0 || blendedVerts < 0 || edges < 0 || faces < 0 || verts > kMaxVerts ||
        edges > kMaxEdges || faces > kMaxFaces) {
        cLogError_("eDynamicMeshExtrudedShadow: counts [%d %d %d] vertices, [%d] edges, [%d] faces exceed "
                   "[%d, %d, %d] in [%s].",
            nodeVerts, boneVerts, blendedVerts, edges, faces, kMaxVerts, kMaxEdges, kMaxFaces, filename);
        return false;
    }
    // 100 vertices, 150 edges and 50 faces need 1600 + 1200 + 300 = 3100 bytes. The 64-bit
    // constants keep the products from overflowing.
    const int64_t bytes = verts * kVertBytes + edges * kEdgeBytes + faces * kFaceBytes;
    // Tested before any array is sized, so a false count cannot cause a large allocation. Bytes
    // left over after the records are no error.
    if (bytes > block.GetBytesLeft()) {
        cLogError_("eDynamicMeshExtrudedShadow: [%lld] bytes of records do not fit the [%u] left in [%s].",
            static_cast<long long>(bytes), block.GetBytesLeft(), filename);
        return false;
    }
    m_nNodeVerts = nodeVerts;
    // The calls run in the order of the stream and stop at the first array that cannot be sized;
    // Read then clears what was filled.
    return ReadEach(block, nodeVerts + boneVerts, m_singleVerts) &&
        ReadEach(block, blendedVerts, m_blendedVerts) && ReadEach(block, edges, m_edges) &&
        ReadEach(block, faces, m_faces);
}

bool eDynamicMeshExtrudedShadow::IsConsistent(const char* filename) const
{
    // INT_MAX lets every index pass, so just the lengths of the runs are tested here; the indices
    // wait for FitsHierarchy. Testing the groups apart also catches a run that starts in one and
    // ends in the other.
    if (!AreRunsValid(0, GetNodeVertCount(), INT_MAX) ||
        !AreRunsValid(GetNodeVertCount(), GetBoneVertCount(), INT_MAX)) {
        cLogError_("eDynamicMeshExtrudedShadow: a vertex run leaves its group in [%s].", filename);
        return false;
    }
    const int verts = GetVertCount();
    const int faces = GetFaceCount();
    for (int i = 0; i < faces; ++i) {
        for (const uint16_t vert : m_faces[i].verts) {
            if (vert >= verts) {
                cLogError_("eDynamicMeshExtrudedShadow: face [%d] names vertex [%u] of [%d] in [%s].", i, vert,
                    verts, filename);
                return false;
            }
        }
    }
    // An edge may lack a neighbour on either side, which kNoFace marks; other negative values are
    // refused.
    const auto isFace = [faces](int16_t face) {
        return face == eDynamicMeshExtrudedShadowEdge::kNoFace || (face >= 0 && face < faces);
    };
    for (int i = 0; i < GetEdgeCount(); ++i) {
        const eDynamicMeshExtrudedShadowEdge& edge = m_edges[i];
        if (edge.vert0 >= verts || edge.vert1 >= verts || !isFace(edge.face0) || !isFace(edge.face1)) {
            cLogError_("eDynamicMeshExtrudedShadow: edge [%d] names a vertex or face outside [%d, %d] in [%s].", i,
                verts, faces, filename);
            return false;
        }
    }
    return true;
}

// Tests what the mesh follows against the hierarchy it is used with. Node runs are held to
// nodeCount, bone runs and both bones of each blended vertex to boneCount, whatever the weights
// are.
bool eDynamicMeshExtrudedShadow::FitsHierarchy(int nodeCount, int boneCount, const char* filename) const
{
    if (!AreRunsValid(0, GetNodeVertCount(), nodeCount) ||
        !AreRunsValid(GetNodeVertCount(), GetBoneVertCount(), boneCount)) {
        cLogError_("eDynamicMeshExtrudedShadow: a vertex run follows a node or bone outside [%d, %d] in [%s].",
            nodeCount, boneCount, filename);
        return false;
    }
    for (int i = 0; i < GetBlendedVertCount(); ++i) {
        const eDynamicMeshExtrudedShadowVertex& vert = m_blendedVerts[i];
        if (vert.bone0 >= boneCount || vert.bone1 >= boneCount) {
            cLogError_("eDynamicMeshExtrudedShadow: blended vertex [%d] follows a bone outside [%d] in [%s].", i,
                boneCount, filename);
            return false;
        }
    }
    return true;
}

// Walks from run head to run head; the vertices between are not looked at. With 5 vertices, heads
// of length 3 and 2 take i from 0 to 3 to 5. A length of 3 at i = 3 exceeds the 2 left and fails,
// and a length of 0 must fail or the loop would never advance. An empty group is valid.
bool eDynamicMeshExtrudedShadow::AreRunsValid(int first, int count, int limit) const
{
    const int end = first + count;
    for (int i = first; i < end;) {
        const eDynamicMeshExtrudedShadowVertexOneWeight& head = m_singleVerts[i];
        if (head.runLength == 0 || head.runLength > end - i || head.index >= limit) {
            return false;
        }
        i += head.runLength;
    }
    return true;
}

void eDynamicMeshExtrudedShadow::Clear()
{
    m_nNodeVerts = 0;
    m_singleVerts.Clear();
    m_blendedVerts.Clear();
    m_edges.Clear();
    m_faces.Clear();
}
