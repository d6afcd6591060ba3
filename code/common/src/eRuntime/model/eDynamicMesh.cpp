/*
 * Holds a mesh's node hierarchy, bones, look-ats and collision shapes, and owns two heap objects,
 * the extruded shadow and the visual data. Reading follows the field list: the hierarchy comes
 * first and empties the mesh, and the later parts build on that empty state and on its node and
 * bone counts. A part that fails goes through Refuse, which clears all of these and reports
 * failure, so a half-read mesh does not remain. Copying duplicates the owned objects, while the
 * setters take them over.
 */
#include "eRuntime/model/eDynamicMesh.h"

#include "eRuntime/collision/shape/eShape.h"
#include "eRuntime/model/eDynamicMeshExtrudedShadow.h"
#include "eRuntime/model/eDynamicMeshVisData.h"

#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/object/cNamed.h"
#include "cFoundation/system/cLog.h"
#include "mAlgebra/mOCS.h"

#include <algorithm>
#include <iterator>

template class cReflected<eDynamicMesh, eMesh>;

namespace {

// Whether a collision shape goes by name: a shape by its own, a plain named object (as tools
// and tests hold in the list) by its object name.
bool IsShapeNamed(const cBase* shape, const cName& name)
{
    // The type tests come before the casts and make them valid. A null entry in the list matches
    // no name.
    if (shape != nullptr && shape->IsA(eShape::Type())) {
        return name == static_cast<const eShape*>(shape)->GetName();
    }
    return shape != nullptr && shape->IsA(cNamed::Type()) && name == static_cast<const cNamed*>(shape)->GetName();
}

// An entry of the version-6 collision-shape list: a value, three floats, a basis, three
// floats, a kind and a value.
constexpr int kOldShapeFloats = 3 + 9 + 3;
// Comes to 68 bytes: 4 for the value, 60 for the 15 floats, 2 for the kind and 2 for the last
// value. An entry with a nested block takes more.
constexpr unsigned int kOldShapeBytes = 4 + kOldShapeFloats * 4 + 2 + 2;
constexpr int16_t kOldShapeKindWithBlock = 3; // followed by one nested block
constexpr unsigned int kOldShapeBlockVersion = 4;
constexpr unsigned int kOldPointBytes = 12 + 4; // three floats and a value

} // namespace

eDynamicMesh::eDynamicMesh(cBase* owner)
    : cReflected(owner)
    , m_shapes(this)
{
    SetPositionScale(kPositionScale);
}

eDynamicMesh::~eDynamicMesh() { Free(); }

eDynamicMesh& eDynamicMesh::operator=(const eDynamicMesh& other)
{
    // Without this check Free would delete the very objects that are about to be copied.
    if (this == &other) {
        return *this;
    }
    eMesh::operator=(other);
    m_nFirstSkinnedNode = other.m_nFirstSkinnedNode;
    std::copy(std::begin(other.m_reserved), std::end(other.m_reserved), std::begin(m_reserved));
    m_nMorphTargets = other.m_nMorphTargets;
    m_nodes = other.m_nodes;
    m_bones = other.m_bones;
    m_lookAts = other.m_lookAts;
    m_shapes = other.m_shapes;
    Free();
    // The copies come from the pool this mesh lives in, not from the other mesh's, so neither mesh
    // depends on the other's memory.
    cMemPool* const pool = GetDataPool(nullptr);
    if (other.m_pExtrudedShadow != nullptr) {
        m_pExtrudedShadow = new (pool, __FILE__, __LINE__) eDynamicMeshExtrudedShadow(*other.m_pExtrudedShadow);
    }
    if (other.m_pVisData != nullptr) {
        m_pVisData = eDynamicMeshVisData::Create(pool);
        if (m_pVisData != nullptr) {
            *m_pVisData = *other.m_pVisData;
        }
    }
    return *this;
}

int eDynamicMesh::GetNodeIndex(const cName& name, int start) const
{
    // An empty name would match unnamed nodes, so it is refused. For duplicates, call again with
    // the last result plus one; a start past the end gives -1.
    if (name.IsEmpty() || start < 0) {
        return -1;
    }
    for (int i = start; i < GetNodeCount(); ++i) {
        if (m_nodes[i].name == name) {
            return i;
        }
    }
    return -1;
}

bool eDynamicMesh::GetNodeToParent(int node, int ancestor, mOCS* out) const
{
    const eDynamicMeshNode& start = m_nodes[node];
    // Starts with the node's rest transform relative to its parent; each step up the chain adds
    // one more parent.
    out->Set(start.restPos, start.restBasis);
    for (int parent = start.parent; parent != -1; parent = m_nodes[parent].parent) {
        // Tested before the parent is applied, so the result is expressed in the ancestor's own
        // space. Asking for the node itself or for -1 finds nothing.
        if (parent == ancestor) {
            return true;
        }
        const eDynamicMeshNode& step = m_nodes[parent];
        mBasis basis;
        basis.Xform(out->basis, step.restBasis);
        mVec3 origin;
        // The parent's rotation is applied first and its position added afterwards: an origin of
        // (0, 1, 0) under an unrotated parent at (2, 0, 0) becomes (2, 1, 0). The results go to
        // locals because both steps still read the old values in out.
        origin.Xform(out->origin, step.restBasis);
        origin.Add(step.restPos);
        out->Set(origin, basis);
    }
    // On failure out has still been changed: it holds the transform accumulated up to the root.
    return false;
}

int eDynamicMesh::GetCollisionShapeIndex(const cName& name) const
{
    if (name.IsEmpty()) {
        return -1;
    }
    for (int i = 0; i < m_shapes.GetSize(); ++i) {
        if (IsShapeNamed(m_shapes.Get(i), name)) {
            return i;
        }
    }
    return -1;
}

bool eDynamicMesh::HasSkin() const { return m_pVisData != nullptr && m_pVisData->GetNumSkinVerts() > 0; }

bool eDynamicMesh::SetPlatformWrite(int platform, PlatformWriter writer) { return s_platformWrite.Set(platform, writer); }

void eDynamicMesh::SetVisData(eDynamicMeshVisData* visData)
{
    // The mesh takes ownership and deletes what it held before. Passing the pointer it already has
    // deletes nothing and just refreshes the morph target count.
    if (visData != m_pVisData) {
        PlatformFree();
        m_pVisData = visData;
    }
    m_nMorphTargets = int16_t(m_pVisData != nullptr ? m_pVisData->GetMaxMorphTargets() : 0);
}

void eDynamicMesh::SetExtrudedShadow(eDynamicMeshExtrudedShadow* shadow)
{
    // Ownership passes to the mesh. The check keeps a repeated call from deleting the object it is
    // about to store.
    if (shadow != m_pExtrudedShadow) {
        delete m_pExtrudedShadow;
        m_pExtrudedShadow = shadow;
    }
}

cMemPool* eDynamicMesh::GetDataPool(cMemPool* given) const
{
    if (given != nullptr) {
        return given;
    }
    // Without a given pool, data goes where the mesh itself was allocated; a mesh outside any
    // pool, such as one on the stack, uses the global one.
    cMemPool* const holder = cMemPool::GetPoolFromPtr(this);
    return holder != nullptr ? holder : cMemPool::GetGlobalPool();
}

void eDynamicMesh::Free()
{
    delete m_pExtrudedShadow;
    m_pExtrudedShadow = nullptr;
    PlatformFree();
}

void eDynamicMesh::PlatformFree()
{
    delete m_pVisData;
    m_pVisData = nullptr;
    // The count describes the visual data, so it goes back to zero together with it.
    m_nMorphTargets = 0;
}

void eDynamicMesh::Empty()
{
    // Clears what this class holds; the fields of eMesh are not touched.
    Free();
    m_nFirstSkinnedNode = 0;
    std::fill(std::begin(m_reserved), std::end(m_reserved), int16_t(0));
    m_nodes.Clear();
    m_bones.Clear();
    m_lookAts.Clear();
    m_shapes.RemoveAll();
}

const cFields& eDynamicMesh::Fields()
{
    using T = eDynamicMesh;
    // The order here is the order in the file. The hierarchy must stay first, since reading it
    // empties the mesh, and the shadow must follow it, since its check needs the node and bone
    // counts. The shadow is stored only from version 8 on.
    static const cFieldTable<4> s_fields("General", eMesh::Properties(), {
        cStoredForm<&T::WriteHierarchy, &T::ReadHierarchy>(),
        cStoredForm<&T::WriteCollisionShapes, &T::ReadCollisionShapes>(),
        cStoredForm<&T::WriteExtrudedShadow, &T::ReadExtrudedShadow>().Since(8),
        ePlatformBlock<T, &T::ReadPlatformBlock>(),
    });
    return s_fields;
}

void eDynamicMesh::WriteHierarchy(cWriteBlock& block) const
{
    block.Write(m_nFirstSkinnedNode);
    block.Write(kNumReserved, m_reserved);
    m_nodes.Write(block);
    m_bones.Write(block);
    m_lookAts.Write(block);
}

bool eDynamicMesh::ReadHierarchy(cReadBlock& block)
{
    // Reading into a mesh already in use must not leave old shapes, shadow or visual data beside
    // the new nodes.
    Empty();
    block.Read(m_nFirstSkinnedNode);
    block.Read(kNumReserved, m_reserved);
    // The arrays are read in the order WriteHierarchy writes them, and the first failure skips the
    // rest. Refuse returns false, so the whole expression cleans up and reports failure at once.
    return (m_nodes.Read(block) && m_bones.Read(block) && m_lookAts.Read(block) &&
               IsHierarchyValid(block.GetFile().GetFilename())) ||
           Refuse();
}

bool eDynamicMesh::Refuse()
{
    Empty();
    return false;
}

bool eDynamicMesh::IsHierarchyValid(const char* filename) const
{
    const int nodes = GetNodeCount();
    for (int i = 0; i < nodes; ++i) {
        const int parent = m_nodes[i].parent;
        // Node 3 may have the parent -1, 0, 1 or 2. This rules out cycles, so the walk in
        // GetNodeToParent comes to an end, and a single forward pass meets each parent before its
        // children.
        if (parent < -1 || parent >= i) {
            cLogError_("eDynamicMesh: node [%i] has parent [%i]; parents come before their children in [%s].", i,
                parent, filename);
            return false;
        }
    }
    const int bones = GetBoneCount();
    // Bones cover a run of consecutive nodes: with 10 nodes and the first at 4, 6 bones fit and 7
    // do not. Without bones the first skinned node is not checked.
    if (bones > kMaxBones || (bones > 0 && (m_nFirstSkinnedNode < 0 || m_nFirstSkinnedNode + bones > nodes))) {
        cLogError_("eDynamicMesh: [%i] bones from node [%i] do not fit [%i] nodes (at most [%i] bones) in [%s].", bones,
            m_nFirstSkinnedNode, nodes, kMaxBones, filename);
        return false;
    }
    for (int i = 0; i < GetLookAtCount(); ++i) {
        if (m_lookAts[i].node < 0 || m_lookAts[i].node >= nodes) {
            cLogError_("eDynamicMesh: look-at [%i] drives node [%i] of [%i] in [%s].", i, m_lookAts[i].node, nodes,
                filename);
            return false;
        }
    }
    return true;
}

void eDynamicMesh::WriteCollisionShapes(cWriteBlock& block) const { m_shapes.Write(block); }

bool eDynamicMesh::ReadCollisionShapes(cReadBlock& block)
{
    // Blocks before version 7 hold shapes in the old layout, which is read past, leaving the list
    // empty.
    return (block.GetVersion() >= 7 ? m_shapes.Read(block) : SkipOldCollisionShapes(block)) || Refuse();
}

bool eDynamicMesh::SkipOldCollisionShapes(cReadBlock& block)
{
    int shapes = 0;
    // The count is checked against the smallest size of an entry before the loop relies on it.
    if (!block.ReadCount(kOldShapeBytes, cArrayStorage::kMaxCount, "eDynamicMesh", "old collision shapes", &shapes)) {
        return false;
    }
    for (int i = 0; i < shapes; ++i) {
        // The values are thrown away, but they must be read at their exact sizes so that the next
        // entry starts at the right place.
        float values[kOldShapeFloats] = {};
        int32_t value = 0;
        int16_t kind = 0;
        int16_t extra = 0;
        block.Read(value);
        block.Read(kOldShapeFloats, values);
        block.Read(kind);
        block.Read(extra);
        // Only this kind is followed by a nested block, which is stepped over as a whole.
        if (kind == kOldShapeKindWithBlock) {
            cReadBlock nested(block.GetFile(), kOldShapeBlockVersion, false);
            nested.Skip();
        }
    }
    int points = 0;
    if (!block.ReadCount(kOldPointBytes, cArrayStorage::kMaxCount, "eDynamicMesh", "old collision points", &points)) {
        return false;
    }
    for (int i = 0; i < points; ++i) {
        float position[3] = {};
        block.Read(3, position);
    }
    // The file holds all positions first and then all values, so two loops are needed; together
    // they make up the 16 bytes per point.
    for (int i = 0; i < points; ++i) {
        int32_t value = 0;
        block.Read(value);
    }
    return true;
}

void eDynamicMesh::WriteExtrudedShadow(cWriteBlock& block) const
{
    // The flag is written even without a shadow, because the reader expects it before anything
    // else.
    block.Write(m_pExtrudedShadow != nullptr);
    if (m_pExtrudedShadow != nullptr) {
        m_pExtrudedShadow->Write(block);
    }
}

bool eDynamicMesh::ReadExtrudedShadow(cReadBlock& block)
{
    bool hasShadow = false;
    block.Read(hasShadow);
    if (!hasShadow) {
        return true;
    }
    // The hierarchy read has already emptied the mesh, so no older shadow is lost here. The new
    // one is stored in the member before it is read, which lets Refuse delete it on failure.
    m_pExtrudedShadow = new (GetDataPool(nullptr), __FILE__, __LINE__) eDynamicMeshExtrudedShadow();
    return (m_pExtrudedShadow != nullptr && m_pExtrudedShadow->Read(block) &&
               m_pExtrudedShadow->FitsHierarchy(GetNodeCount(), GetBoneCount(), block.GetFile().GetFilename())) ||
           Refuse();
}

bool eDynamicMesh::ReadPlatformBlock(eDynamicMesh& mesh, cFile& file)
{
    // Static, with the mesh passed in, to suit the field table's callback. A failed platform read
    // empties the nodes and shapes too, not just the visual data.
    return mesh.PlatformRead(file, cMemPool::GetPoolFromPtr(&mesh)) || mesh.Refuse();
}
