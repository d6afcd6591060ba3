/*
 * Holds a convex hull as tables of vertices, faces, edges and shared directions, and answers
 * collision and mass queries from them. Reading and MakeShape both fill a separate set of tables,
 * check it and only then let the hull adopt it, so a refused set leaves the old tables in place.
 * Casts and sphere contacts walk the faces as triangle fans; support and projection turn the
 * direction into local space and scan the vertices. Mass questions go through ePolyhedronMass, and
 * the volume is kept once it is known.
 */
#include "eRuntime/collision/shape/eConvexHullShape.h"

#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cLog.h"
#include "eRuntime/collision/eCollision.h"
#include "eRuntime/collision/eCollisionSupport.h"
#include "eRuntime/collision/shape/ePolyhedronMass.h"
#include "mAlgebra/mBox.h"
#include "mAlgebra/mCollideHit.h"
#include "mAlgebra/mCollideInfo.h"
#include "mAlgebra/mPlane.h"
#include "mAlgebra/mRay.h"
#include "mAlgebra/mSphere.h"
#include "mAlgebra/mTriangle.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

template class cReflected<eConvexHullShape, eShape>;

namespace {
// Allowed distance of |cos| from 1, which takes directions up to about a quarter of a degree apart
// as parallel.
constexpr float kParallelTolerance = 1e-5f;
constexpr uint32_t kFanVertexFlags =
    mTriangle::mTriFlag_Vertex0 | mTriangle::mTriFlag_Vertex1 | mTriangle::mTriFlag_Vertex2;

// The decagon's unit-circle points, as the prism has always used them.
constexpr float kDecagon[10][2] = {{0.309f, 0.951f}, {0.809f, 0.588f}, {1.0f, 0.0f}, {0.809f, -0.588f},
    {0.309f, -0.951f}, {-0.309f, -0.951f}, {-0.809f, -0.588f}, {-1.0f, 0.0f}, {-0.809f, 0.588f}, {-0.309f, 0.951f}};

// d in the frame's local axes.
mVec3 ToLocal(const mVec3& d, const mOCS& frame)
{
    // The dot products with the axes undo the frame's rotation, provided the axes are orthonormal.
    // The origin plays no part, because d is a direction and not a point.
    return mVec3(d.Dot(frame.basis[0]), d.Dot(frame.basis[1]), d.Dot(frame.basis[2]));
}

// The index of the first direction parallel or anti-parallel to d, appending d when there
// is none; −1 when the table is full.
int FindOrAddDirection(cArray<mVec3>* directions, const mVec3& d, bool* outFound)
{
    for (int i = 0; i < directions->GetSize(); ++i) {
        // Needs unit vectors on both sides. The outer fabs measures the distance from 1 and the
        // inner one lets opposite directions match: (0, 0, −1) finds a stored (0, 0, 1). The
        // stored sign stays, so a caller that cares about it has to compare for itself.
        if (std::fabs(std::fabs(d.Dot((*directions)[i])) - 1.0f) <= kParallelTolerance) {
            *outFound = true;
            return i;
        }
    }
    *outFound = false;
    // Tested only after the search, so a full table still answers for directions it already holds.
    if (directions->GetSize() == eConvexHullShape::kMaxDirections) {
        return -1;
    }
    directions->SetSize(directions->GetSize() + 1, d);
    return directions->GetSize() - 1;
}
} // namespace

// The order of these four values is the stored layout, and Read has to take them in the same
// order.
void eHullFace::Write(cWriteBlock& block) const
{
    block.Write(firstIndex);
    block.Write(count);
    block.Write(normal);
    block.Write(negate);
}

void eHullFace::Read(cReadBlock& block)
{
    block.Read(firstIndex);
    block.Read(count);
    block.Read(normal);
    block.Read(negate);
}

void eHullEdge::Write(cWriteBlock& block) const
{
    block.Write(first);
    block.Write(second);
    block.Write(direction);
}

void eHullEdge::Read(cReadBlock& block)
{
    block.Read(first);
    block.Read(second);
    block.Read(direction);
}

// Every table of a hull, built or read aside and checked before the hull takes it.
struct eConvexHullShape::Tables {
    cArray<mVec3> vertices;
    cArray<mVec3> faceNormals;
    // Unit vectors along the edges, not across them; parallel edges share one entry.
    cArray<mVec3> edgeNormals;
    // The corners of the faces one after another, as vertex numbers; a face owns the run of count
    // entries from its firstIndex.
    cArray<uint8_t> faceIndices;
    cArray<eHullFace> faces;
    cArray<eHullEdge> edges;

    // False, logged, when a count exceeds its limit, an index leaves its table or a face
    // runs past the face indices.
    bool Check() const;
};

// The queries index the tables without checks of their own and copy into arrays sized by these
// limits, so an inconsistent set has to be stopped here.
bool eConvexHullShape::Tables::Check() const
{
    const char* const name = kTypeInfo.name;
    const int vertexCount = vertices.GetSize();
    if (vertexCount > kMaxVertices) {
        cLogError_("%s: [%i] vertices; at most %i are accepted.", name, vertexCount, kMaxVertices);
        return false;
    }
    if (faceNormals.GetSize() > kMaxDirections || edgeNormals.GetSize() > kMaxDirections ||
        faceIndices.GetSize() > kMaxFaceIndices || faces.GetSize() > kMaxFaces) {
        cLogError_("%s: [%i] face normals, [%i] edge normals, [%i] face indices, [%i] faces exceed the tables.", name,
            faceNormals.GetSize(), edgeNormals.GetSize(), faceIndices.GetSize(), faces.GetSize());
        return false;
    }
    // The loop compares against the actual vertex count and not the limit: with 8 vertices, index
    // 8 is already refused.
    for (int i = 0; i < faceIndices.GetSize(); ++i) {
        if (faceIndices[i] >= vertexCount) {
            cLogError_("%s: face index [%i] names vertex [%u] of %i.", name, i, faceIndices[i], vertexCount);
            return false;
        }
    }
    for (int i = 0; i < faces.GetSize(); ++i) {
        const eHullFace& face = faces[i];
        // A face needs three corners to form a triangle and a normal. The sum is formed as int and
        // cannot wrap: a start of 250 with 10 corners is compared as 260.
        if (face.count < 3 || face.firstIndex + face.count > faceIndices.GetSize() ||
            face.normal >= faceNormals.GetSize() || face.negate > 1) {
            cLogError_("%s: face [%i] (first %u, count %u, normal %u, negate %u) does not fit the tables.", name, i,
                face.firstIndex, face.count, face.normal, face.negate);
            return false;
        }
    }
    for (int i = 0; i < edges.GetSize(); ++i) {
        const eHullEdge& edge = edges[i];
        if (edge.first >= vertexCount || edge.second >= vertexCount || edge.direction >= edgeNormals.GetSize()) {
            cLogError_("%s: edge [%i] (%u, %u, direction %u) does not fit the tables.", name, i, edge.first,
                edge.second, edge.direction);
            return false;
        }
    }
    return true;
}

eConvexHullShape& eConvexHullShape::operator=(const eConvexHullShape& source)
{
    if (this == &source) {
        return *this;
    }
    eShape::operator=(source);
    m_vertices = source.m_vertices;
    m_faceNormals = source.m_faceNormals;
    m_edgeNormals = source.m_edgeNormals;
    m_faceIndices = source.m_faceIndices;
    m_faces = source.m_faces;
    m_edges = source.m_edges;
    // The kept volume belongs to the tables copied above and travels with them.
    m_volume = source.m_volume;
    return *this;
}

void eConvexHullShape::Adopt(Tables& tables)
{
    m_vertices = tables.vertices;
    m_faceNormals = tables.faceNormals;
    m_edgeNormals = tables.edgeNormals;
    m_faceIndices = tables.faceIndices;
    m_faces = tables.faces;
    m_edges = tables.edges;
}

void eConvexHullShape::UpdateBoundingRadius()
{
    float radiusSquared = 0.0f;
    for (int i = 0; i < m_vertices.GetSize(); ++i) {
        // Squares are compared so that a single root at the end is enough. The sphere is centred
        // on the local origin: a farthest vertex at (1, 2, 2) gives 9 and so a radius of 3, and an
        // empty hull gives 0.
        radiusSquared = std::max(radiusSquared, m_vertices[i].LengthSquared());
    }
    SetBoundingRadius(std::sqrt(radiusSquared));
}

const cFields& eConvexHullShape::Fields()
{
    using T = eConvexHullShape;
    static const cFieldTable<2> s_fields("General", eShape::Properties(), {
        cStoredForm<&T::WriteNothing, &T::ReadFieldBytes<kTableCounts * 4>>(),
        cStoredForm<&T::WriteTables, &T::ReadTables>(),
    });
    return s_fields;
}

// ReadTables expects the six tables in exactly this order.
void eConvexHullShape::WriteTables(cWriteBlock& block) const
{
    m_vertices.Write(block);
    m_faceNormals.Write(block);
    m_edgeNormals.Write(block);
    m_faceIndices.Write(block);
    m_faces.Write(block);
    m_edges.Write(block);
}

bool eConvexHullShape::ReadTables(cReadBlock& block)
{
    Tables tables;
    // The chain stops at the first table that fails to read, and Check comes last because it
    // compares the tables with one another. Nothing has reached the hull by then.
    if (!(tables.vertices.Read(block) && tables.faceNormals.Read(block) && tables.edgeNormals.Read(block) &&
          tables.faceIndices.Read(block) && tables.faces.Read(block) && tables.edges.Read(block) && tables.Check())) {
        return false;
    }
    Adopt(tables);
    return true;
}

bool eConvexHullShape::OnRead(unsigned int /*version*/)
{
    // The radius follows from the vertices, so it is worked out anew once the tables are in.
    UpdateBoundingRadius();
    ComputeMinAxis();
    KeepReadFields();
    return true;
}

// Builds the tables from plain arrays: edgePairs holds two vertex numbers per edge, faceSizes one
// corner count per face, and faceIndices the corners of the faces in sequence. On false the hull
// keeps what it had.
bool eConvexHullShape::MakeShape(int vertexCount, int edgeCount, int faceIndexCount, int faceCount,
                                 const mVec3* vertices, const uint8_t* edgePairs, const uint8_t* faceIndices,
                                 const uint8_t* faceSizes)
{
    Tables tables;
    // The counts are checked before any table is sized from them or any input array is read. At
    // least one vertex is required, which also makes the address of vertices[0] below valid.
    if (vertexCount < 1 || vertexCount > kMaxVertices || edgeCount < 0 || faceIndexCount < 0 ||
        faceIndexCount > kMaxFaceIndices || faceCount < 0 || faceCount > kMaxFaces) {
        cLogError_("%s: cannot make a hull of [%i] vertices, [%i] edges, [%i] face indices and [%i] faces.",
            kTypeInfo.name, vertexCount, edgeCount, faceIndexCount, faceCount);
        return false;
    }
    tables.vertices.SetSize(vertexCount, mVec3(0.0f));
    std::copy(vertices, vertices + vertexCount, &tables.vertices[0]);
    tables.faceIndices.SetSize(faceIndexCount, 0);
    // With no indices there is no element 0 to take the address of. The copy range is empty then,
    // so the null target is never written to.
    std::copy(faceIndices, faceIndices + faceIndexCount, faceIndexCount > 0 ? &tables.faceIndices[0] : nullptr);

    tables.edges.SetSize(edgeCount, eHullEdge());
    for (int i = 0; i < edgeCount; ++i) {
        eHullEdge& edge = tables.edges[i];
        edge.first = edgePairs[2 * i];
        edge.second = edgePairs[2 * i + 1];
        // Tested here and not left to Check, because the next lines already read both vertices.
        if (edge.first >= vertexCount || edge.second >= vertexCount) {
            cLogError_("%s: edge [%i] names a vertex beyond [%i].", kTypeInfo.name, i, vertexCount);
            return false;
        }
        mVec3 direction;
        // The two ends must lie apart to give a direction. Its sign does not matter, as
        // GetLocalSupport looks only at the size of the dot product.
        direction.Sub(tables.vertices[edge.first], tables.vertices[edge.second]);
        direction.Normalize();
        bool found = false;
        // Parallel edges share an entry, so the twelve edges of a box need three. Whether the
        // entry is old or new makes no difference to an edge.
        const int index = FindOrAddDirection(&tables.edgeNormals, direction, &found);
        if (index < 0) {
            cLogError_("%s: more than %i edge directions.", kTypeInfo.name, kMaxDirections);
            return false;
        }
        edge.direction = uint8_t(index);
    }

    tables.faces.SetSize(faceCount, eHullFace());
    int offset = 0;
    for (int i = 0; i < faceCount; ++i) {
        eHullFace& face = tables.faces[i];
        const int size = faceSizes[i];
        // Face sizes come from the caller, so the run is tested before its corners are touched: at
        // offset 56 a face of 5 would end at 61 and is refused when there are 60 indices.
        if (size < 3 || offset + size > faceIndexCount) {
            cLogError_("%s: face [%i] of %i vertices runs past the [%i] face indices.", kTypeInfo.name, i, size,
                faceIndexCount);
            return false;
        }
        const uint8_t* const corners = &tables.faceIndices[offset];
        // Only the three corners used for the normal are tested here; the remaining ones are left
        // to Check.
        if (corners[0] >= vertexCount || corners[1] >= vertexCount || corners[2] >= vertexCount) {
            cLogError_("%s: face [%i] names a vertex beyond [%i].", kTypeInfo.name, i, vertexCount);
            return false;
        }
        face.firstIndex = uint8_t(offset);
        face.count = uint8_t(size);
        mVec3 normal;
        // The first three corners stand for the whole face, so they must not lie on one line, and
        // their winding decides which way the normal points.
        normal.MakeNormal(tables.vertices[corners[0]], tables.vertices[corners[1]], tables.vertices[corners[2]]);
        bool found = false;
        // Opposite faces share an entry: the second of two facing sides of a box finds the first
        // one's direction, has a dot product of −1 with it and gets negate = 1.
        const int index = FindOrAddDirection(&tables.faceNormals, normal, &found);
        if (index < 0) {
            cLogError_("%s: more than %i face directions.", kTypeInfo.name, kMaxDirections);
            return false;
        }
        face.normal = uint8_t(index);
        // A direction found again is the opposite face's, negated; a face that merely
        // leans within the tolerance of an earlier one keeps the direction as it is, or
        // its outward normal would point inward.
        face.negate = found && normal.Dot(tables.faceNormals[index]) < 0.0f ? 1 : 0;
        // The next face begins where this one ends, so the order of faceSizes has to match the
        // order of the runs.
        offset += size;
    }
    if (!tables.Check()) {
        return false;
    }
    Adopt(tables);
    UpdateBoundingRadius();
    return true;
}

// Builds a ten-sided prism along Z whose corners sit on the circle, so its flat sides lie slightly
// inside a true cylinder. Vertices 0 to 9 form the ring at +halfHeight and 10 to 19 the one at
// −halfHeight. The shape needs six face directions, five for the paired sides and one for the two
// caps.
void eConvexHullShape::MakeCylinder(float radius, float halfHeight)
{
    mVec3 vertices[20];
    for (int k = 0; k < 10; ++k) {
        vertices[k].Set(kDecagon[k][0] * radius, kDecagon[k][1] * radius, halfHeight);
        vertices[10 + k].Set(kDecagon[k][0] * radius, kDecagon[k][1] * radius, -halfHeight);
    }
    uint8_t edges[60];
    for (int k = 0; k < 10; ++k) {
        // The remainder closes the ring: corner 9 is followed by 0.
        const uint8_t next = uint8_t((k + 1) % 10);
        // Three runs of ten pairs: upper ring from entry 0, lower ring from 20, uprights from 40.
        // For k = 3 they are (3, 4), (13, 14) and (3, 13).
        edges[2 * k] = uint8_t(k);
        edges[2 * k + 1] = next;
        edges[20 + 2 * k] = uint8_t(10 + k);
        edges[20 + 2 * k + 1] = uint8_t(10 + next);
        edges[40 + 2 * k] = uint8_t(k);
        edges[40 + 2 * k + 1] = uint8_t(10 + k);
    }
    uint8_t indices[60];
    for (int k = 0; k < 10; ++k) {
        const uint8_t next = uint8_t((k + 1) % 10);
        // Side k goes along the upper ring and back along the lower one; side 0 is 0, 1, 11, 10.
        indices[4 * k] = uint8_t(k);
        indices[4 * k + 1] = next;
        indices[4 * k + 2] = uint8_t(10 + next);
        indices[4 * k + 3] = uint8_t(10 + k);
        // The caps run in opposite orders, 9 down to 0 above and 10 up to 19 below. That way both
        // wind in the same sense as the sides when seen from outside, which the outward normals
        // depend on.
        indices[40 + k] = uint8_t(9 - k);
        indices[50 + k] = uint8_t(10 + k);
    }
    // The sizes must add up to the 60 indices: ten sides of 4 and two caps of 10.
    uint8_t sizes[12] = {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 10, 10};
    MakeShape(20, 30, 60, 12, vertices, edges, indices, sizes);
}

void eConvexHullShape::GetFaceNormal(int i, const mOCS& frame, mVec3* out) const
{
    // Here i numbers a shared direction and not a face, and negate is not applied, so the result
    // can point either way. GetOutwardNormal takes a face number and settles the sign.
    out->XformVec(m_faceNormals[i], frame);
}

void eConvexHullShape::GetEdgeNormal(int i, const mOCS& frame, mVec3* out) const
{
    out->XformVec(m_edgeNormals[i], frame);
}

mVec3 eConvexHullShape::GetOutwardNormal(int i) const
{
    const eHullFace& face = m_faces[i];
    // A copy, since the table entry is shared with the opposite face and must not be flipped
    // itself.
    mVec3 normal = m_faceNormals[face.normal];
    if (face.negate != 0) {
        normal.Negate();
    }
    return normal;
}

// Finds the feature lying farthest against d: a face looking straight against it, otherwise the
// lowest edge square to d, unless a vertex lies lower still. For d = (0, 0, 1) on an upright prism
// the bottom cap has outward normal (0, 0, −1), the dot product is −1, and the whole cap is
// returned. An empty hull leaves outFeature untouched.
void eConvexHullShape::GetLocalSupport(const mVec3& d, eCollisionSupport* outFeature) const
{
    if (IsEmpty()) {
        return;
    }
    const int vertexCount = m_vertices.GetSize();
    const mVec3* const vertices = &m_vertices[0];
    for (int i = 0; i < m_faces.GetSize(); ++i) {
        if (std::fabs(d.Dot(GetOutwardNormal(i)) + 1.0f) <= kSupportTolerance) {
            const eHullFace& face = m_faces[i];
            outFeature->SetFace(vertexCount, vertices, face.count, GetFaceIndices(face), i);
            return;
        }
    }
    int best = -1; // an edge or a vertex has been chosen
    float bestProjection = FLT_MAX;
    for (int i = 0; i < m_edges.GetSize(); ++i) {
        const eHullEdge& edge = m_edges[i];
        // Only an edge nearly square to d can touch along its length; a tilted one touches with an
        // end, which the vertex loop finds.
        if (std::fabs(d.Dot(m_edgeNormals[edge.direction])) > kSupportTolerance) {
            continue;
        }
        // The tolerance lets the two ends differ slightly. Taking the lower one keeps an edge's
        // own ends from beating it in the vertex loop.
        const float projection = std::min(d.Dot(vertices[edge.first]), d.Dot(vertices[edge.second]));
        if (best < 0 || projection < bestProjection) {
            best = i;
            bestProjection = projection;
            outFeature->SetEdge(vertexCount, vertices, edge.first, edge.second, eCollisionSupport::kAllEdges);
        }
    }
    for (int i = 0; i < vertexCount; ++i) {
        const float projection = d.Dot(vertices[i]);
        // Strictly lower, so a vertex on the chosen edge does not replace it. Without a suitable
        // edge best is still −1, and the first vertex is taken as the start.
        if (best < 0 || projection < bestProjection) {
            best = i;
            bestProjection = projection;
            outFeature->SetPoint(vertexCount, vertices, i);
        }
    }
}

void eConvexHullShape::GetSupport(const mVec3& direction, const mOCS& frame, eCollisionSupport* outFeature) const
{
    // The search runs in local space so that the vertices need no transform; the chosen feature is
    // placed by frame afterwards.
    GetLocalSupport(ToLocal(direction, frame), outFeature);
    outFeature->Xform(frame);
}

void eConvexHullShape::GetSupport(const mVec3& direction, const mOCS& frame, mVec3* outPoint) const
{
    if (IsEmpty()) {
        *outPoint = frame.origin;
        return;
    }
    const mVec3 d = ToLocal(direction, frame);
    int best = 0;
    // This overload looks for the largest projection, the side opposite to the feature overload.
    // Among equal vertices the first one stays.
    float bestProjection = d.Dot(m_vertices[0]);
    for (int i = 1; i < m_vertices.GetSize(); ++i) {
        const float projection = d.Dot(m_vertices[i]);
        if (projection > bestProjection) {
            best = i;
            bestProjection = projection;
        }
    }
    outPoint->Xform(m_vertices[best], frame);
}

void eConvexHullShape::GetLocalProjectedMinMax(const mVec3& d, float* outMin, float* outMax) const
{
    if (IsEmpty()) {
        *outMin = 0.0f;
        *outMax = 0.0f;
        return;
    }
    // Both bounds start from a real vertex, so the range is right even when the hull lies entirely
    // on one side of the origin.
    float low = d.Dot(m_vertices[0]);
    float high = low;
    for (int i = 1; i < m_vertices.GetSize(); ++i) {
        const float p = d.Dot(m_vertices[i]);
        low = std::min(low, p);
        high = std::max(high, p);
    }
    *outMin = low;
    *outMax = high;
}

void eConvexHullShape::GetProjectedMinMax(const mVec3& axis, const mOCS& frame, float* outMin, float* outMax) const
{
    GetLocalProjectedMinMax(ToLocal(axis, frame), outMin, outMax);
    // The local range lacks the frame's position, which shifts both bounds alike: −1 to 1 with the
    // origin at x = 5 becomes 4 to 6 along X.
    const float offset = axis.Dot(frame.origin);
    *outMin += offset;
    *outMax += offset;
}

void eConvexHullShape::GetAABB(mBox* outBox, const mOCS& frame) const
{
    for (int k = 0; k < 3; ++k) {
        // World axis k seen from local space: its dot products with the three basis vectors are
        // simply their k-th components. Projecting the vertices on it gives a tight box without
        // transforming any of them.
        const mVec3 axis(frame.basis[0][k], frame.basis[1][k], frame.basis[2][k]);
        float low = 0.0f;
        float high = 0.0f;
        GetLocalProjectedMinMax(axis, &low, &high);
        outBox->min[k] = low + frame.origin[k];
        outBox->max[k] = high + frame.origin[k];
    }
    outBox->min.pad = 0.0f;
    outBox->max.pad = 0.0f;
}

// Triangle k of a face joins corners 0, k + 1 and k + 2, with k from 0 to count − 3. A quad gives
// (0, 1, 2) and (0, 2, 3).
mTriangle eConvexHullShape::GetFanTriangle(int face, int k) const
{
    const eHullFace& f = m_faces[face];
    const uint8_t* const corners = GetFaceIndices(f);
    // Edge12 lies on the face's outline for each k, while the two edges at corner 0 do so only in
    // the first and last triangle. In a quad the diagonal 0–2 is edge 20 of the first and edge 01
    // of the second, and neither gets a flag.
    uint32_t flags = kFanVertexFlags | mTriangle::mTriFlag_Edge12;
    if (k == 0) {
        flags |= mTriangle::mTriFlag_Edge01;
    }
    if (k == f.count - 3) {
        flags |= mTriangle::mTriFlag_Edge20;
    }
    mTriangle triangle(m_vertices[corners[0]], m_vertices[corners[k + 1]], m_vertices[corners[k + 2]], flags);
    const mVec3 normal = GetOutwardNormal(face);
    // The plane uses the face's stored normal, so the triangles of one fan agree exactly on their
    // direction.
    triangle.plane = mPlane(normal, normal.Dot(triangle.v[0]));
    return triangle;
}

// Each face's fan, two-sided, so that a ray from inside meets the hull too.
bool eConvexHullShape::CastRay(const mRay& ray, const eCollisionInfo& /*info*/, mVec3* outPoint, mVec3* outNormal,
                               float* outDistance) const
{
    *outDistance = FLT_MAX;
    bool hit = false;
    ForEachFanTriangle([&](const mTriangle& triangle) {
        mRayTriHit triHit;
        // outDistance doubles as the nearest distance so far, so after a miss it holds FLT_MAX and
        // not the caller's value.
        if (ray.Intersect(&triangle, 1, true, &triHit) && triHit.t < *outDistance) {
            *outPoint = triHit.point;
            *outNormal = triHit.normal;
            *outDistance = triHit.t;
            hit = true;
        }
    });
    return hit;
}

bool eConvexHullShape::CastSphere(const mSphere& sphere, const mCollideInfo& sweep, const eCollisionInfo& /*info*/,
                                  mVec3* outCentre, mVec3* outNormal, float* outDistance) const
{
    // The best distance is kept aside here, so the three outputs are written only on a hit and are
    // untouched after a miss.
    float best = FLT_MAX;
    bool hit = false;
    ForEachFanTriangle([&](const mTriangle& triangle) {
        mCollideHit triHit;
        mTriangle::mTriColPos where;
        if (sphere.Collide(sweep, triangle, &triHit, &where) && triHit.distance < best) {
            best = triHit.distance;
            *outCentre = triHit.position;
            *outNormal = triHit.normal;
            *outDistance = triHit.distance;
            hit = true;
        }
    });
    return hit;
}

bool eConvexHullShape::GetSweptContacts(int count, const mSphere* spheres, const mCollideInfo* sweeps,
                                        const eCollisionInfo& info, eContactCollector* collector) const
{
    ForEachFanTriangle([&](const mTriangle& triangle) {
        for (int i = 0; i < count; ++i) {
            mCollideHit hit;
            mTriangle::mTriColPos where;
            if (spheres[i].Collide(sweeps[i], triangle, &hit, &where)) {
                // Hits are passed on as they are found, without choosing among them, so one sphere
                // can give contacts on several triangles.
                AddSweptContact(hit, info, collector, where, &triangle);
            }
        }
    });
    return false;
}

bool eConvexHullShape::GetEmbedContacts(int count, const mSphere* spheres, const eCollisionInfo& info,
                                        eContactCollector* collector) const
{
    mCollideHit deepest;
    bool found = false;
    ForEachFanTriangle([&](const mTriangle& triangle) {
        for (int i = 0; i < count; ++i) {
            mCollideHit hit;
            mTriangle::mTriColPos where;
            // A larger distance counts as deeper. Testing found first keeps deepest from being
            // read before it has been filled.
            if (spheres[i].CalcEmbeddedContact(triangle, &hit, &where) && (!found || hit.distance > deepest.distance)) {
                deepest = hit;
                found = true;
            }
        }
    });
    if (found) {
        // One contact at most is added for the whole set of spheres, the deepest over all their
        // pairs with the fan triangles.
        AddEmbedContact(deepest, info, collector);
    }
    return found;
}

bool eConvexHullShape::Collide(const eHeightmapShape* other, int /*thisPrimitive*/, int otherPrimitive,
                               const mOCS& thisFrame, const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    // The hull is the test's first shape here and in the mesh test, so the normals are reversed.
    // The tests that get the other shape first, with the frames swapped to match, return the
    // normals as they are.
    return ReverseNormals(
        eCollision::ConvexHullHeightmap(*this, *other, otherPrimitive, thisFrame, otherFrame, info), info);
}

bool eConvexHullShape::Collide(const eMeshShape* other, int /*thisPrimitive*/, int otherPrimitive,
                               const mOCS& thisFrame, const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    return ReverseNormals(eCollision::ConvexHullMesh(*this, *other, otherPrimitive, thisFrame, otherFrame, info), info);
}

bool eConvexHullShape::Collide(const eConvexHullShape* other, int /*thisPrimitive*/, int /*otherPrimitive*/,
                               const mOCS& thisFrame, const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    return eCollision::ConvexHullConvexHull(*other, *this, otherFrame, thisFrame, info);
}

bool eConvexHullShape::Collide(const eCapsuleShape* other, int /*thisPrimitive*/, int /*otherPrimitive*/,
                               const mOCS& thisFrame, const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    return eCollision::CapsuleConvexHull(*other, *this, otherFrame, thisFrame, info);
}

bool eConvexHullShape::Collide(const eSphereShape* other, int /*thisPrimitive*/, int /*otherPrimitive*/,
                               const mOCS& thisFrame, const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    return eCollision::SphereConvexHull(*other, *this, otherFrame, thisFrame, info);
}

bool eConvexHullShape::Collide(const eBoxShape* other, int /*thisPrimitive*/, int /*otherPrimitive*/,
                               const mOCS& thisFrame, const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    return eCollision::BoxConvexHull(*other, *this, otherFrame, thisFrame, info);
}

bool eConvexHullShape::Collide(const eShape* other, int thisPrimitive, int otherPrimitive, const mOCS& thisFrame,
                               const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    // Sends the pair to other's class with this typed as a hull, so that the overload for hulls is
    // chosen there; the primitives and frames swap with the shapes.
    return other->Collide(this, otherPrimitive, thisPrimitive, otherFrame, thisFrame, info);
}

// Feeds the faces to ePolyhedronMass as polygons and closes the sums with Finish before reading
// them. The inertia is per unit of mass, so callers scale it by the mass they have.
float eConvexHullShape::ComputeVolumeAndSecondMoments(mVec3* outInertiaPerMass) const
{
    ePolyhedronMass mass;
    mVec3 points[kMaxVertices];
    for (int face = 0; face < m_faces.GetSize(); ++face) {
        const eHullFace& f = m_faces[face];
        const uint8_t* const corners = GetFaceIndices(f);
        // Check does not compare a single face's count with kMaxVertices, so the copy is held to
        // the size of points here.
        const int count = std::min<int>(f.count, kMaxVertices);
        for (int k = 0; k < count; ++k) {
            points[k] = m_vertices[corners[k]];
        }
        mass.AddPolygon(points, count);
    }
    mass.Finish();
    *outInertiaPerMass = mass.GetInertia();
    return mass.GetVolume();
}

void eConvexHullShape::GetInertialTensorAndVolume(float mass, mVec3* outDiagonal, float* outVolume) const
{
    mVec3 perMass;
    const float volume = ComputeVolumeAndSecondMoments(&perMass);
    outDiagonal->Scale(perMass, mass);
    // The volume is a by-product of the inertia and is kept to spare GetVolume the same work. Zero
    // means not yet known.
    if (m_volume == 0.0f) {
        m_volume = volume;
    }
    *outVolume = volume;
}

void eConvexHullShape::GetInertialTensor(float mass, mVec3* outDiagonal) const
{
    float volume = 0.0f;
    GetInertialTensorAndVolume(mass, outDiagonal, &volume);
}

float eConvexHullShape::GetVolume() const
{
    // The first call walks the faces and later ones return the kept value; a hull whose volume
    // really is 0 is measured each time.
    if (m_volume == 0.0f) {
        mVec3 perMass;
        m_volume = ComputeVolumeAndSecondMoments(&perMass);
    }
    return m_volume;
}

// outSizes needs room for one entry per face; kMaxFaces is enough, since Check admits no more.
void eConvexHullShape::GetFaceSizes(uint8_t* outSizes) const
{
    for (int face = 0; face < m_faces.GetSize(); ++face) {
        outSizes[face] = m_faces[face].count;
    }
}

void eConvexHullShape::GetVolumeUnderPlane(eDragAreaUtil* drag, const mPlane& plane, const mOCS& frame,
                                           float* outVolume, mVec3* outCentre) const
{
    const mVec3 normal = plane.GetNormal();
    const float d = plane.GetOffset();
    const float offset = normal.Dot(frame.origin);
    // The plane is brought to the hull instead of the vertices to the plane. With normal Z, offset
    // 2 and the frame's origin at z = 3, the cut in local space is at 2 − 3 = −1, and a hull from
    // −2 to 2 is clipped there.
    const mVec3 localNormal = ToLocal(normal, frame);
    float low = 0.0f;
    float high = 0.0f;
    GetLocalProjectedMinMax(localNormal, &low, &high);
    *outCentre = frame.origin;
    // The hull lies wholly on or above the plane, so nothing is under it; the centre stays at the
    // frame's origin.
    if (IsEmpty() || low + offset >= d) {
        *outVolume = 0.0f;
        return;
    }
    uint8_t sizes[kMaxFaces];
    GetFaceSizes(sizes);
    const uint8_t* const indices = m_faceIndices.GetSize() > 0 ? &m_faceIndices[0] : nullptr;
    // The hull lies wholly under the plane: the kept volume serves, the faces go to the drag
    // record uncut, and the centre again stays at the frame's origin.
    if (d >= high + offset) {
        *outVolume = GetVolume();
        ePolyhedronMass::AddFacesToDrag(&m_vertices[0], indices, sizes, m_faces.GetSize(), drag);
        return;
    }
    ePolyhedronMass mass;
    mass.ClipUnderPlane(&m_vertices[0], m_vertices.GetSize(), indices, sizes, m_faces.GetSize(),
        mPlane(localNormal, d - offset), drag);
    *outVolume = mass.GetVolume();
    // The clipping ran in local space, so its centre still has to be placed by frame.
    outCentre->Xform(mass.GetCentre(), frame);
}
