/*
 * Reads, checks, copies and frees a static mesh: its levels, each with a tree of nodes and their
 * boxes, its platform data and its collision shape. The levels are read first, then the shape and
 * the platform block, and OnRead at last checks the levels against the visibility data. A step
 * that fails goes through Refuse, which empties the mesh, so a refused mesh holds no half-read
 * data.
 */
#include "eRuntime/geom/eStaticMesh.h"

#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cLog.h"

#include <bit>
#include <limits>

template class cReflected<eStaticMesh, eMesh>;

namespace {

constexpr const char* kStaticMeshClassName = "eStaticMesh";
constexpr unsigned int kInterleavedVersion = 5; // the last version storing nodes and boxes interleaved
constexpr unsigned int kLevelFieldsSize = 12; // reserved, list count, first list
constexpr unsigned int kBoxSize = 24; // two corners of three floats
constexpr unsigned int kInterleavedEntrySize = eStaticMeshVisNode::kStoredSize + kBoxSize;

// Nodes and boxes go out as two arrays, the layout ReadSeparateNodes expects; a change here needs
// the same change there.
void WriteLOD(cWriteBlock& block, const eStaticMeshVisLOD& lod)
{
    block.Write(lod.reserved);
    block.Write(lod.numTriLists);
    block.Write(lod.firstTriList);
    lod.nodes.Write(block);
    lod.boxes.Write(block);
}

template <class T>
bool Resize(cArray<T>& array, int count)
{
    array.SetSize(count, T());
    // The size is compared afterwards because the array may not have grown as asked; the readers
    // then stop before they index it.
    return array.GetSize() == count;
}

// Versions 4 and 5: one count of entries that each hold a node and its box.
bool ReadInterleavedNodes(cReadBlock& block, eStaticMeshVisLOD& lod)
{
    int count = 0;
    if (!block.ReadCount(kInterleavedEntrySize, eStaticMeshVisLOD::kMaxNodes, kStaticMeshClassName, "nodes", &count) ||
        !Resize(lod.nodes, count) || !Resize(lod.boxes, count)) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        lod.nodes[i].Read(block);
        lod.boxes[i].Read(block);
    }
    return true;
}

template <class T>
bool ReadArray(cReadBlock& block, unsigned int elementSize, const char* what, cArray<T>& array)
{
    int count = 0;
    if (!block.ReadCount(elementSize, eStaticMeshVisLOD::kMaxNodes, kStaticMeshClassName, what, &count) ||
        !Resize(array, count)) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        array[i].Read(block);
    }
    return true;
}

bool ReadSeparateNodes(cReadBlock& block, eStaticMeshVisLOD& lod)
{
    if (!ReadArray(block, eStaticMeshVisNode::kStoredSize, "nodes", lod.nodes) ||
        !ReadArray(block, kBoxSize, "boxes", lod.boxes)) {
        return false;
    }
    // Box i belongs to node i, but the two counts are stored apart and can differ.
    if (lod.boxes.GetSize() != lod.nodes.GetSize()) {
        cLogError_("%s: [%i] boxes for [%i] nodes in [%s].", kStaticMeshClassName, lod.boxes.GetSize(), lod.nodes.GetSize(),
                   block.GetFile().GetFilename());
        return false;
    }
    return true;
}

bool ReadLevels(cReadBlock& block, cArray<eStaticMeshVisLOD>& lods)
{
    const bool interleaved = block.GetVersion() <= kInterleavedVersion;
    // Each level holds at least its fields and one count, two from version 6 on.
    const unsigned int leastSize = kLevelFieldsSize + (interleaved ? 4 : 8);
    int count = 0;
    // The least size of a level is 16 bytes up to version 5 and 20 from version 6 on.
    if (!block.ReadCount(leastSize, std::numeric_limits<int>::max(), kStaticMeshClassName, "levels", &count) ||
        !Resize(lods, count)) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        eStaticMeshVisLOD& lod = lods[i];
        block.Read(lod.reserved);
        block.Read(lod.numTriLists);
        block.Read(lod.firstTriList);
        // A failure leaves the levels partly filled; ReadLODs clears them through Refuse.
        if (!(interleaved ? ReadInterleavedNodes(block, lod) : ReadSeparateNodes(block, lod))) {
            return false;
        }
    }
    return true;
}

// The present slots of a node lie after it and inside the level, so every walk from the
// root ends.
bool AreChildrenInside(const cArray<eStaticMeshVisNode>& nodes, int index)
{
    const eStaticMeshVisNode& node = nodes[index];
    // Node 2 with first child 3 and two children needs at least 5 nodes. A first child at 2 or
    // below is refused, since a walk could then come back to the same node.
    return node.IsLeaf() ||
           (node.GetFirstChild() > index && node.GetFirstChild() + node.GetNumChildren() <= nodes.GetSize());
}

} // namespace

int eStaticMeshVisNode::GetNumChildren() const
{
    // Each set slot bit stands for one present child, so the number of bits is the number of
    // children.
    return std::popcount(static_cast<unsigned int>(children & kChildSlots));
}

void eStaticMeshVisNode::Write(cWriteBlock& block) const
{
    block.Write(triList);
    block.Write(children);
}

// The order must match Write.
void eStaticMeshVisNode::Read(cReadBlock& block)
{
    block.Read(triList);
    block.Read(children);
}

eStaticMesh::eStaticMesh(cBase* owner) : cReflected(owner)
{
    SetPositionScale(kPositionScale);
}

eStaticMesh::~eStaticMesh() { Free(); }

eStaticMesh& eStaticMesh::operator=(const eStaticMesh& source)
{
    if (this == &source) {
        return *this;
    }
    eMesh::operator=(source);
    m_lods = source.m_lods;
    CopyPlatformData(source);
    cMemPool* const pool = cMemPool::GetPoolFromPtr(this);
    const cBase* const shape = source.m_pCollisionShape;
    // The shape is copied with this mesh as its owner, since each mesh deletes its own. The copy
    // goes into this mesh's pool, or into the global one if the mesh lies in none.
    SetCollisionShape(shape != nullptr ? shape->Copy(pool != nullptr ? pool : cMemPool::GetGlobalPool(), this) : nullptr);
    return *this;
}

const cFields& eStaticMesh::Fields()
{
    using T = eStaticMesh;
    static const cFieldTable<3> s_fields("General", eMesh::Properties(), {
        cStoredForm<&T::WriteLODs, &T::ReadLODs>(),
        cStoredForm<&T::WriteCollisionShape, &T::ReadCollisionShape>().Since(5),
        ePlatformBlock<T, &T::ReadPlatformBlock>(),
    }, cEmptyGroup::kShown);
    return s_fields;
}

// Takes ownership of the shape and deletes the one held before. Setting the same shape again does
// nothing, as deleting it would leave a dangling pointer.
void eStaticMesh::SetCollisionShape(cBase* shape)
{
    if (shape != m_pCollisionShape) {
        delete m_pCollisionShape;
        m_pCollisionShape = shape;
    }
}

// The levels are left alone here; Refuse clears them as well.
void eStaticMesh::Free()
{
    PlatformFree();
    SetCollisionShape(nullptr);
}

void eStaticMesh::WriteLODs(cWriteBlock& block) const
{
    block.Write(m_lods.GetSize());
    for (int i = 0; i < m_lods.GetSize(); ++i) {
        WriteLOD(block, m_lods[i]);
    }
}

bool eStaticMesh::ReadLODs(cReadBlock& block)
{
    // Drops the shape and platform data of an earlier read. The levels must therefore be read
    // before those two, or this would free what was just loaded.
    Free();
    return ReadLevels(block, m_lods) || Refuse();
}

void eStaticMesh::WriteCollisionShape(cWriteBlock& block) const { block.WriteBase(m_pCollisionShape); }

bool eStaticMesh::ReadCollisionShape(cReadBlock& block)
{
    return block.ReadBase(cMemPool::GetPoolFromPtr(this), this, m_pCollisionShape) || Refuse();
}

bool eStaticMesh::ReadPlatformBlock(eStaticMesh& mesh, cFile& file)
{
    return mesh.PlatformRead(file, cMemPool::GetPoolFromPtr(&mesh)) || mesh.Refuse();
}

// What version 4 stores after the platform block is not read: the block steps over it.
bool eStaticMesh::OnRead(unsigned int /*version*/) { return IsConsistent() || Refuse(); }

// The result is false in each case, so that a reader can end with "|| Refuse()" and both clean up
// and report failure.
bool eStaticMesh::Refuse()
{
    Free();
    m_lods.Clear();
    return false;
}

bool eStaticMesh::IsConsistent() const
{
    // Without visibility data the list numbers have no upper limit to be held against, so just
    // their signs and the shape of the tree are checked.
    const int numTriLists = GetNumVisTriLists();
    const bool hasVisData = m_pVisData != nullptr;
    for (int level = 0; level < m_lods.GetSize(); ++level) {
        const eStaticMeshVisLOD& lod = m_lods[level];
        const char* fault = nullptr;
        // The sum is made in 64 bits: a first list of 2147483647 plus one list would overflow an
        // int and could slip past the comparison.
        if (lod.numTriLists < 0 || lod.firstTriList < 0 ||
            (hasVisData && int64_t {lod.firstTriList} + lod.numTriLists > numTriLists)) {
            fault = "its triangle lists lie outside the visibility data";
        }
        for (int i = 0; fault == nullptr && i < lod.nodes.GetSize(); ++i) {
            const uint16_t triList = lod.nodes[i].triList;
            // Tested for each node, as a tree is sound only if all its links lead forward.
            if (!AreChildrenInside(lod.nodes, i)) {
                // kNoTriList marks a node without a list and passes. Otherwise, with 10 lists, 9
                // is the last number accepted.
                fault = "a node's children lie outside the tree or before the node";
            } else if (hasVisData && triList != eStaticMeshVisNode::kNoTriList && triList >= numTriLists) {
                fault = "a node draws a triangle list the visibility data does not hold";
            }
        }
        // The first fault found ends the check, so a mesh logs one message at most.
        if (fault != nullptr) {
            cLogError_("%s: level [%i] of [%s] is refused: %s.", kStaticMeshClassName, level, GetName(), fault);
            return false;
        }
    }
    return true;
}
