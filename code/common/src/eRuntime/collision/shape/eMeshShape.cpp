/*
 * Holds a triangle mesh under a tree of boxes and answers queries about one leaf of that tree at a
 * time. Data arrives from a file or from a caller, is gathered in a cMeshData, checked as a whole,
 * and only then copied into the members, so later code indexes the arrays without checking again.
 * A query takes its leaf number from the candidate's primitive, expands that leaf's run into full
 * triangles on the stack, and passes them to eTriangleQueries. Pair tests go on to eCollision, and
 * bounds are worked out from the root box, not the triangles.
 */
#include "eRuntime/collision/shape/eMeshShape.h"

#include "eTriangleQueries.h"

#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cLog.h"
#include "eRuntime/collision/eCollision.h"
#include "eRuntime/collision/eCollisionSupport.h"
#include "eRuntime/collision/shape/eCylinderShape.h"
#include "eRuntime/collision/eCollisionInfo.h"
#include "eRuntime/collision/shape/eTriangleShape.h"
#include "eRuntime/geom/eGeom.h"
#include "eRuntime/collision/eSurface.h"
#include "mAlgebra/mRay.h"
#include "mAlgebra/mTriangle.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

// An explicit instantiation: the reflection template's members for this shape are generated in
// this translation unit.
template class cReflected<eMeshShape, eShape>;

// The field order is the stored format: Read must take the same fields in the same order and
// widths.
void eMeshTri::Write(cWriteBlock& block) const
{
    block.Write(3, vertices);
    block.Write(plane);
    block.Write(mask);
}

void eMeshTri::Read(cReadBlock& block)
{
    block.Read(3, vertices);
    block.Read(plane);
    block.Read(mask);
}

// Each child bit set in the code stands for one child that is present. Children lie side by side
// from GetIndex() on, so this count is also the length of their run, as TreeValid uses it.
int eMeshNode::GetChildCount() const
{
    int count = 0;
    for (const uint16_t bit : kChildBits) {
        count += (code & bit) != 0 ? 1 : 0;
    }
    return count;
}

void eMeshNode::Write(cWriteBlock& block) const
{
    block.Write(code);
    block.Write(box);
}

void eMeshNode::Read(cReadBlock& block)
{
    block.Read(code);
    block.Read(box);
}

// The leaf's packed count is stored as it is, with whatever bits it carries besides the triangle
// count. Read mirrors this order.
void eMeshLeaf::Write(cWriteBlock& block) const
{
    block.Write(count);
    block.Write(firstTri);
    block.Write(surface);
    block.Write(box);
}

void eMeshLeaf::Read(cReadBlock& block)
{
    block.Read(count);
    block.Read(firstTri);
    block.Read(surface);
    block.Read(box);
}

// A staging copy of the mesh's stored state. Working on it and not on the members means that
// refused data cannot leave the shape half replaced. A new stored member has to be added here, in
// Take, in SetData and in the write and read pair.
struct eMeshShape::cMeshData {
    uint16_t surfaceCount = 0;
    mBox bounds = mBox(mVec3(0.0f), mVec3(0.0f));
    cArray<mVec3> vertices;
    cArray<mPlane> planes;
    cArray<eMeshTri> triangles;
    cArray<mBox> nodeBoxes;
    cArray<eMeshNode> nodes;
    cArray<eMeshLeaf> leaves;
};

const cFields& eMeshShape::Fields()
{
    // Built on the first call and shared afterwards; the whole mesh is stored as one form through
    // the write and read pair, after the base shape's properties.
    static const cFieldTable<1> s_fields("General", eShape::Properties(), {
        cStoredForm<&eMeshShape::WriteMesh, &eMeshShape::ReadMesh>(),
    });
    return s_fields;
}

void eMeshShape::WriteMesh(cWriteBlock& block) const
{
    block.Write(m_surfaceCount);
    m_bounds.Write(block);
    m_vertices.Write(block);
    m_planes.Write(block);
    m_triangles.Write(block);
    m_nodeBoxes.Write(block);
    m_nodes.Write(block);
    m_leaves.Write(block);
}

// Returns false with the shape unchanged when the bytes run short, an array fails to read or the
// indices do not fit together.
bool eMeshShape::ReadMesh(cReadBlock& block)
{
    cMeshData data;
    // The fixed part is 2 bytes of surface count and 24 of bounds, six floats of 4 bytes. These
    // reads report no failure here, so the length is tested beforehand.
    if (!HasFieldBytes(block, 2 + 24, kTypeInfo.name)) {
        return false;
    }
    block.Read(data.surfaceCount);
    data.bounds.Read(block);
    // The order must match WriteMesh. The chain stops at the first array that fails, since what
    // follows it could not be located.
    const bool arraysRead = data.vertices.Read(block) && data.planes.Read(block) && data.triangles.Read(block) &&
        data.nodeBoxes.Read(block) && data.nodes.Read(block) && data.leaves.Read(block);
    if (!arraysRead || !IsValid(data)) {
        cLogError_("eMeshShape: the mesh in [%s] is refused.", block.GetFile().GetFilename());
        return false;
    }
    // Must come after IsValid, because the reordering looks up vertices by the stored indices
    // without a check of its own.
    if (block.GetVersion() == kOldestVersion) {
        ReorderOldTriangles(data.vertices, &data.triangles);
    }
    Take(data);
    return true;
}

// Builds the mesh from ready-made arrays under the same checks as a loaded one. On false the shape
// keeps its former mesh; no reordering is done, so triangles are kept in the order given.
bool eMeshShape::SetData(const cArray<mVec3>& vertices, const cArray<mPlane>& planes,
                         const cArray<eMeshTri>& triangles, const cArray<mBox>& nodeBoxes,
                         const cArray<eMeshNode>& nodes, const cArray<eMeshLeaf>& leaves, uint16_t surfaceCount,
                         const mBox& bounds)
{
    cMeshData data;
    data.surfaceCount = surfaceCount;
    data.bounds = bounds;
    data.vertices = vertices;
    data.planes = planes;
    data.triangles = triangles;
    data.nodeBoxes = nodeBoxes;
    data.nodes = nodes;
    data.leaves = leaves;
    if (!IsValid(data)) {
        return false;
    }
    Take(data);
    return true;
}

namespace {

// Logs the failure and returns false, so that a check can report and leave in one statement.
bool Refuse(const char* what, int index)
{
    cLogError_("eMeshShape: %s %d is outside the mesh.", what, index);
    return false;
}

// An index equal to the count is already outside: with 100 vertices the last valid one is 99. The
// corners are unsigned, so no lower bound is tested.
bool TrianglesValid(const cArray<eMeshTri>& triangles, int vertexCount, int planeCount)
{
    for (int i = 0; i < triangles.GetSize(); ++i) {
        const eMeshTri& triangle = triangles[i];
        const bool inside = triangle.vertices[0] < vertexCount && triangle.vertices[1] < vertexCount &&
            triangle.vertices[2] < vertexCount && triangle.plane < planeCount;
        if (!inside) {
            return Refuse("the corners or plane of triangle", i);
        }
    }
    return true;
}

bool LeavesValid(const cArray<eMeshLeaf>& leaves, int triangleCount, int boxCount)
{
    for (int i = 0; i < leaves.GetSize(); ++i) {
        const eMeshLeaf& leaf = leaves[i];
        // A run may end exactly at the end of the array: with 12 triangles, a leaf of 4 starting
        // at 8 passes and one starting at 9 is refused.
        if (leaf.firstTri + leaf.GetTriCount() > triangleCount || leaf.box >= boxCount) {
            return Refuse("the triangle run or box of leaf", i);
        }
    }
    return true;
}

// Children after their parent, so that every walk ends; leaf runs ending inside the
// leaves; no leaf deeper than the walk's stack takes.
bool TreeValid(const cArray<eMeshNode>& nodes, const cArray<eMeshLeaf>& leaves, int boxCount)
{
    const int nodeCount = nodes.GetSize();
    // The root, node 0, has depth 0. Since children are required to come after their parent, one
    // pass in rising order has a node's final depth ready when it reaches that node.
    std::vector<int> depths(static_cast<size_t>(nodeCount), 0);
    for (int i = 0; i < nodeCount; ++i) {
        const eMeshNode& node = nodes[i];
        if (node.box >= boxCount) {
            return Refuse("the box of node", i);
        }
        // A node at exactly kMaxTreeDepth is still accepted. A walk that uses a fixed stack relies
        // on this limit, so the two must be changed together.
        if (depths[static_cast<size_t>(i)] > eMeshShape::kMaxTreeDepth) {
            return Refuse("the depth of node", i);
        }
        if (node.IsInner()) {
            const int first = node.GetIndex();
            // A first child at or before its parent would let a walk go round in a circle. Node 2
            // with three children from 5 on needs at least 8 nodes.
            if (first <= i || first + node.GetChildCount() > nodeCount) {
                return Refuse("the children of node", i);
            }
            for (int child = first; child < first + node.GetChildCount(); ++child) {
                int& depth = depths[static_cast<size_t>(child)];
                // The maximum matters when several parents name the same child: the longest way
                // down to it is the one that counts.
                depth = std::max(depth, depths[static_cast<size_t>(i)] + 1);
            }
            continue;
        }
        int leaf = node.GetIndex();
        // The bound is tested before the leaf is read, so a run with no last mark stops at the end
        // of the array and is refused below.
        while (leaf < leaves.GetSize() && !leaves[leaf].IsLast()) {
            ++leaf;
        }
        if (leaf >= leaves.GetSize()) {
            return Refuse("the leaf run of node", i);
        }
    }
    return true;
}

} // namespace

bool eMeshShape::IsValid(const cMeshData& data)
{
    const int boxCount = data.nodeBoxes.GetSize();
    // The order runs from plain index checks to the tree, and stops at the first failure, so one
    // message is logged. An empty mesh passes.
    return TrianglesValid(data.triangles, data.vertices.GetSize(), data.planes.GetSize()) &&
        LeavesValid(data.leaves, data.triangles.GetSize(), boxCount) && TreeValid(data.nodes, data.leaves, boxCount);
}

// Replaces the whole mesh without checking, so it may be called only with data that IsValid
// accepted; both callers see to that.
void eMeshShape::Take(const cMeshData& data)
{
    m_surfaceCount = data.surfaceCount;
    m_bounds = data.bounds;
    m_vertices = data.vertices;
    m_planes = data.planes;
    m_triangles = data.triangles;
    m_nodeBoxes = data.nodeBoxes;
    m_nodes = data.nodes;
    m_leaves = data.leaves;
    mVec3 corners[8];
    // Reads the members just set, so it must stay below the assignments of the nodes, boxes and
    // bounds.
    GetRootBox().GetCorners(corners);
    float radius = 0.0f;
    for (const mVec3& corner : corners) {
        // The radius is measured from the local origin, not from the box's centre. A box from (−1,
        // −2, −2) to (1, 2, 2) has its corners at √(1 + 4 + 4) = 3.
        radius = std::max(radius, corner.Length());
    }
    SetBoundingRadius(radius);
}

// For triangles of the oldest format, tries the three rotations of the corners and keeps the one
// whose barycentric coordinates rebuild the centroid with the least error. A rotation keeps the
// winding, so the stored plane index stays right.
void eMeshShape::ReorderOldTriangles(const cArray<mVec3>& vertices, cArray<eMeshTri>* triangles)
{
    constexpr float kThird = 0.33333334f;
    for (int i = 0; i < triangles->GetSize(); ++i) {
        eMeshTri& stored = (*triangles)[i];
        mVec3 centroid(0.0f);
        for (const uint16_t index : stored.vertices) {
            centroid.AddScaled(vertices[index], kThird);
        }
        eMeshTri trying = stored;
        eMeshTri best = stored;
        // Starting from the largest float lets the first rotation that has barycentric coordinates
        // win. When none has, best is still the stored triangle and nothing changes.
        float bestError = FLT_MAX;
        for (int turn = 0; turn < 3; ++turn) {
            const mTriangle triangle(vertices[trying.vertices[0]], vertices[trying.vertices[1]],
                vertices[trying.vertices[2]], trying.mask);
            float w[3];
            if (triangle.GetBarycentricCoordinate(centroid, &w[0], &w[1], &w[2])) {
                mVec3 rebuilt(0.0f);
                for (int k = 0; k < 3; ++k) {
                    rebuilt.AddScaled(triangle.v[k], w[k]);
                }
                mVec3 error;
                error.Sub(rebuilt, centroid);
                // The strict comparison keeps the earlier rotation on a tie, so the stored order
                // wins over an equally good one.
                if (error.Length() < bestError) {
                    bestError = error.Length();
                    best = trying;
                }
            }
            // One turn takes corners (a, b, c) to (c, a, b). The last is saved first because the
            // shift overwrites it.
            const uint16_t last = trying.vertices[2];
            trying.vertices[2] = trying.vertices[1];
            trying.vertices[1] = trying.vertices[0];
            trying.vertices[0] = last;
            trying.mask = static_cast<uint16_t>(((trying.mask >> 1) & 27) | ((trying.mask & 9) << 2));
        }
        stored.vertices[0] = best.vertices[0];
        stored.vertices[1] = best.vertices[1];
        stored.vertices[2] = best.vertices[2];
        stored.mask = best.mask;
    }
}

// Node 0 is the root. A mesh without nodes falls back on its given bounds, so the radius and the
// boxes below can still be worked out.
const mBox& eMeshShape::GetRootBox() const
{
    return m_nodes.GetSize() > 0 ? m_nodeBoxes[m_nodes[0].box] : m_bounds;
}

// Expands a leaf into triangles with corners, mask and stored plane, and returns how many.
// outTriangles must have room for the leaf's count; the queries below reserve
// eMeshLeaf::kCountMask. A leaf number out of range gives 0 and writes nothing.
int eMeshShape::GetLeafTriangles(int leaf, mTriangle* outTriangles) const
{
    if (leaf < 0 || leaf >= m_leaves.GetSize()) {
        return 0;
    }
    const eMeshLeaf& record = m_leaves[leaf];
    const int count = record.GetTriCount();
    for (int k = 0; k < count; ++k) {
        // No index is tested here: TrianglesValid and LeavesValid have done so before the data was
        // taken in.
        const eMeshTri& stored = m_triangles[record.firstTri + k];
        mTriangle& triangle = outTriangles[k];
        triangle.Set(m_vertices[stored.vertices[0]], m_vertices[stored.vertices[1]], m_vertices[stored.vertices[2]],
            stored.mask);
        triangle.plane = m_planes[stored.plane];
    }
    return count;
}

namespace {
// The surface the candidate's geometry gives for the leaf's surface byte.
const eSurface* LeafSurfaceOf(const eCollisionInfo& info)
{
    // The surface lookup changes nothing: the geometry only offers it non-const.
    return info.geom != nullptr ? const_cast<eGeom*>(info.geom)->GetSurface(info.surface).Get() : nullptr;
}
} // namespace

// Facing the direction, the whole triangle; along an edge, that edge with its own flag;
// otherwise the lowest corner.
void eMeshShape::GetLocalSupport(const mVec3* corners, const mVec3* edges, const mVec3& normal, uint32_t mask,
                                 const mVec3& direction, eCollisionSupport* outFeature)
{
    // The absolute value accepts the direction along either side of the plane. The test against 1
    // presumes that the normal and the direction have unit length.
    if (std::fabs(std::fabs(normal.Dot(direction)) - 1.0f) <= kSupportTolerance) {
        // The low three bits are the flags of the three edges.
        outFeature->SetTriangle(corners[0], corners[1], corners[2], mask & 7u);
        return;
    }
    for (int i = 0; i < 3; ++i) {
        // A dot product near zero means that the direction is at right angles to the edge. Edges
        // are tried in order and the first that fits is taken.
        if (std::fabs(edges[i].Dot(direction)) <= kSupportTolerance) {
            // Edge i joins corners i + 1 and i: edge 2 joins corners 0 and 2 and has flag 4. An
            // edge whose flag is clear in the mask is passed with 0.
            outFeature->SetEdge(3, corners, (i + 1) % 3, i, (1u << i) & mask);
            return;
        }
    }
    int lowest = 0;
    for (int i = 1; i < 3; ++i) {
        // Lowest means the least extent along the direction; on a tie the corner with the smaller
        // index stays.
        if (direction.Dot(corners[i]) < direction.Dot(corners[lowest])) {
            lowest = i;
        }
    }
    outFeature->SetPoint(3, corners, lowest);
}

// Here info.primitive is the leaf number. The distance is preset to the largest float, so it is
// written even on a miss; true alone tells a hit.
bool eMeshShape::CastRay(const mRay& ray, const eCollisionInfo& info, mVec3* outPoint, mVec3* outNormal,
                         float* outDistance) const
{
    mTriangle triangles[eMeshLeaf::kCountMask];
    const int count = GetLeafTriangles(info.primitive, triangles);
    *outDistance = FLT_MAX;
    return count > 0 && eTriangleQueries::CastRay(ray, {triangles, static_cast<size_t>(count)}, outPoint, outNormal,
        outDistance);
}

bool eMeshShape::CastSphere(const mSphere& sphere, const mCollideInfo& sweep, const eCollisionInfo& info,
                            mVec3* outCentre, mVec3* outNormal, float* outDistance) const
{
    mTriangle triangles[eMeshLeaf::kCountMask];
    const int count = GetLeafTriangles(info.primitive, triangles);
    *outDistance = FLT_MAX;
    // A leaf number out of range arrives here as an empty run of triangles.
    return eTriangleQueries::CastSphere(sphere, sweep, {triangles, static_cast<size_t>(count)}, outCentre, outNormal,
        outDistance);
}

bool eMeshShape::GetSweptContacts(int count, const mSphere* spheres, const mCollideInfo* sweeps,
                                  const eCollisionInfo& info, eContactCollector* collector) const
{
    mTriangle triangles[eMeshLeaf::kCountMask];
    const int triangleCount = GetLeafTriangles(info.primitive, triangles);
    // The surface is looked up per leaf, through the candidate's geometry, and is null when the
    // candidate has none.
    return triangleCount > 0 &&
        eTriangleQueries::AddSweptContacts(count, spheres, sweeps, {triangles, static_cast<size_t>(triangleCount)},
            info, LeafSurfaceOf(info), collector);
}

bool eMeshShape::GetEmbedContacts(int count, const mSphere* spheres, const eCollisionInfo& info,
                                  eContactCollector* collector) const
{
    mTriangle triangles[eMeshLeaf::kCountMask];
    const int triangleCount = GetLeafTriangles(info.primitive, triangles);
    return triangleCount > 0 &&
        eTriangleQueries::AddEmbedContacts(count, spheres, {triangles, static_cast<size_t>(triangleCount)}, info,
            LeafSurfaceOf(info), collector);
}

// The centre is moved into the frame, but the half sizes stay along the box's own axes; the
// callers turn them with the frame's basis.
void eMeshShape::PlaceRootBox(const mOCS& frame, mVec3* outCentre, mVec3* outHalf) const
{
    const mBox& root = GetRootBox();
    mVec3 centre;
    centre.Add(root.min, root.max);
    centre.Scale(0.5f);
    outCentre->Xform(centre, frame);
    outHalf->Sub(root.max, root.min);
    outHalf->Scale(0.5f);
}

// Gives the box around the turned root box, which can be larger than the tightest box around the
// triangles but does not cut into the root box.
void eMeshShape::GetAABB(mBox* outBox, const mOCS& frame) const
{
    mVec3 placed;
    mVec3 half;
    PlaceRootBox(frame, &placed, &half);
    mVec3 extent;
    for (int k = 0; k < 3; ++k) {
        // Each local axis adds its half size times the absolute share it has in world axis k. Half
        // sizes (4, 1, 2) turned by 90° about z become (1, 4, 2).
        extent[k] = std::fabs(frame.basis[0][k]) * half.x + std::fabs(frame.basis[1][k]) * half.y +
            std::fabs(frame.basis[2][k]) * half.z;
    }
    // The loop fills the three axes only, so the fourth member is set to leave no part of the
    // vector unset.
    extent.pad = 0.0f;
    outBox->min.Sub(placed, extent);
    outBox->max.Add(placed, extent);
}

// Projects the root box as centre plus or minus reach. In an unturned frame, with the centre at x
// = 10 and half sizes (4, 1, 2), the x axis gives 6 to 14. An axis that is not of unit length
// scales the result.
void eMeshShape::GetProjectedMinMax(const mVec3& axis, const mOCS& frame, float* outMin, float* outMax) const
{
    mVec3 placed;
    mVec3 half;
    PlaceRootBox(frame, &placed, &half);
    const float c = axis.Dot(placed);
    const float e = std::fabs(axis.Dot(frame.basis[0])) * half.x + std::fabs(axis.Dot(frame.basis[1])) * half.y +
        std::fabs(axis.Dot(frame.basis[2])) * half.z;
    *outMin = c - e;
    *outMax = c + e;
}

bool eMeshShape::Collide(const eHeightmapShape* /*other*/, int /*thisPrimitive*/, int /*otherPrimitive*/,
                         const mOCS& /*thisFrame*/, const mOCS& /*otherFrame*/,
                         eCollisionContactInfo* /*info*/) const
{
    // A mesh yields no contact with a heightmap or with another mesh. The heightmap's own overload
    // answers the same, so the order of the pair does not matter.
    return false;
}

bool eMeshShape::Collide(const eMeshShape* /*other*/, int /*thisPrimitive*/, int /*otherPrimitive*/,
                         const mOCS& /*thisFrame*/, const mOCS& /*otherFrame*/,
                         eCollisionContactInfo* /*info*/) const
{
    return false;
}

bool eMeshShape::Collide(const eCompoundShape* other, int thisPrimitive, int /*otherPrimitive*/,
                         const mOCS& thisFrame, const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    // The eCollision functions take the other shape first and the mesh second, so the frames are
    // swapped to match, while thisPrimitive stays the leaf. The overloads below follow the same
    // pattern.
    return eCollision::CompoundMesh(*other, *this, thisPrimitive, otherFrame, thisFrame, info);
}

bool eMeshShape::Collide(const eCylinderShape* other, int thisPrimitive, int /*otherPrimitive*/,
                         const mOCS& thisFrame, const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    // Cylinders use the general shape routine, as they do against heightmaps.
    return eCollision::ShapeMesh(*other, *this, thisPrimitive, otherFrame, thisFrame, info);
}

bool eMeshShape::Collide(const eMultiSphereShape* other, int thisPrimitive, int /*otherPrimitive*/,
                         const mOCS& thisFrame, const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    return eCollision::MultiSphereMesh(*other, *this, thisPrimitive, otherFrame, thisFrame, info);
}

bool eMeshShape::Collide(const eConvexHullShape* other, int thisPrimitive, int /*otherPrimitive*/,
                         const mOCS& thisFrame, const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    return eCollision::ConvexHullMesh(*other, *this, thisPrimitive, otherFrame, thisFrame, info);
}

bool eMeshShape::Collide(const eBoxShape* other, int thisPrimitive, int /*otherPrimitive*/,
                         const mOCS& thisFrame, const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    return eCollision::BoxMesh(*other, *this, thisPrimitive, otherFrame, thisFrame, info);
}

bool eMeshShape::Collide(const eCapsuleShape* other, int thisPrimitive, int /*otherPrimitive*/,
                         const mOCS& thisFrame, const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    return eCollision::CapsuleMesh(*other, *this, thisPrimitive, otherFrame, thisFrame, info);
}

bool eMeshShape::Collide(const eSphereShape* other, int thisPrimitive, int /*otherPrimitive*/,
                         const mOCS& thisFrame, const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    return eCollision::SphereMesh(*other, *this, thisPrimitive, otherFrame, thisFrame, info);
}

bool eMeshShape::Collide(const eShape* other, int thisPrimitive, int otherPrimitive, const mOCS& thisFrame,
                         const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    // The other shape's type is unknown here, so the call is turned round: this has a concrete
    // type and picks the other's overload for meshes. Primitives and frames must swap together
    // with the shapes.
    return other->Collide(this, otherPrimitive, thisPrimitive, otherFrame, thisFrame, info);
}

// The mesh is treated as a surface without volume, so the mass is ignored, the diagonal is zero
// and GetVolume gives 0 even for a closed mesh.
void eMeshShape::GetInertialTensor(float /*mass*/, mVec3* outDiagonal) const
{
    *outDiagonal = mVec3(0.0f);
}

float eMeshShape::GetVolume() const
{
    return 0.0f;
}
