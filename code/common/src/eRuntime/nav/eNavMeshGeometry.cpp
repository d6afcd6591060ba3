// The geometric queries of eNavMesh: triangles and edges, the edge walk, surface heights,
// containment and the searches over the active meshes.

#include "eRuntime/nav/eNavMesh.h"
#include "eRuntime/nav/eNavMeshPos.h"

#include "mAlgebra/mRay.h"

#include <algorithm>
#include <cmath>

namespace {

// This slack is a distance in the height and border tests, but in ClampToEdge it bounds a cross
// product and in FindClosestPoint a cosine, so changing it shifts all of those limits at once.
constexpr float kGeometryTolerance = 1e-5f;
constexpr float kMaxHeight = 10000.0f; // above the mesh's origin, and the first best height
constexpr float kProbeHeight = 1.0f; // above the highest vertex
constexpr float kFallbackWeight = 0.3333f;
constexpr float kCenterWeight = 0.33333334f;
constexpr float kEndMargin = 0.02f; // kept from an edge's ends
constexpr float kPickReach = 256.0f;

// The result points from b towards a. Callers rely on that sign, so swapping the arguments
// reverses an edge direction.
mVec3 UnitDifference(const mVec3& a, const mVec3& b)
{
    mVec3 d = mDifference(a, b);
    d.Normalize();
    return d;
}

mVec3 Offset(const mVec3& base, const mVec3& direction, float scale)
{
    mVec3 p;
    p.AddScaled(base, direction, scale);
    return p;
}

// The first and second vertex slot of an edge; any value but 1 and 2 is edge 3.
int FirstSlotOf(eNavMesh::eNavEdge edge) { return edge == eNavMesh::Edge01 ? 0 : edge == eNavMesh::Edge12 ? 1 : 2; }
// The modulo closes the triangle: edge 3 starts in slot 2 and ends in slot (2 + 1) % 3 = 0.
int SecondSlotOf(eNavMesh::eNavEdge edge) { return (FirstSlotOf(edge) + 1) % 3; }

} // namespace

// The vertices come out in mesh space, without m_worldOffset. The index is not checked here, so
// the caller must pass a valid triangle.
void eNavMesh::GetNavTriVerts(int tri, mVec3 out[3]) const
{
    for (int k = 0; k < 3; ++k) {
        out[k] = m_verts[m_tris[tri].verts[k]];
    }
}

void eNavMesh::GetAllEdgeVerts(int tri, mVec3 out[3], int index[3]) const
{
    GetNavTriVerts(tri, out);
    for (int k = 0; k < 3; ++k) {
        index[k] = m_tris[tri].verts[k];
    }
}

// The index check makes this double as the validity test for ContainsPointAtTri, which gives up
// when no center can be computed.
bool eNavMesh::GetTriCenter(uint8_t tri, mVec3* out) const
{
    if (!IsTriIndex(tri)) {
        return false;
    }
    mVec3 v[3];
    GetNavTriVerts(tri, v);
    out->AddScaled(v[0], kCenterWeight, v[1], kCenterWeight, v[2], kCenterWeight);
    return true;
}

// Pass a null out when only the vertex indices are wanted; index is written in either case and
// must not be null.
void eNavMesh::GetEdgeVerts(int tri, eNavEdge edge, mVec3 out[2], int index[2]) const
{
    const eNavTri& t = m_tris[tri];
    index[0] = t.verts[FirstSlotOf(edge)];
    index[1] = t.verts[SecondSlotOf(edge)];
    if (out != nullptr) {
        out[0] = m_verts[index[0]];
        out[1] = m_verts[index[1]];
    }
}

bool eNavMesh::GetEdgeCenter(uint8_t tri, eNavEdge edge, mVec3& out) const
{
    mVec3 ends[2];
    int index[2];
    GetEdgeVerts(tri, edge, ends, index);
    out.AddScaled(ends[0], 0.5f, ends[1], 0.5f);
    return true;
}

// Takes the unit vector from the opposite vertex c to b and removes its part along the edge, which
// leaves a vector in the triangle's plane pointing away from c. With a = (0,0,0), b = (4,0,0), c =
// (0,3,0), e is (1,0,0) and f is (0.8,-0.6,0); removing 0.8 * e leaves (0,-0.6,0), normalized to
// (0,-1,0). The edge must be 1 to 3, because it indexes the vertices directly.
void eNavMesh::GetEdgeNormal(uint8_t tri, eNavEdge edge, mVec3& out) const
{
    mVec3 v[3];
    GetNavTriVerts(tri, v);
    const mVec3& a = v[edge - 1];
    const mVec3& b = v[edge % 3];
    const mVec3& c = v[(edge % 3 + 1) % 3];
    const mVec3 e = UnitDifference(b, a);
    const mVec3 f = UnitDifference(b, c);
    out = Offset(f, e, -f.Dot(e));
    out.Normalize();
}

const eNavTri* eNavMesh::GetEdgeTri(int tri, eNavEdge edge) const
{
    const uint8_t neighbor = GetEdgeTriIndex(tri, edge);
    return neighbor == eNavTri::kNone ? nullptr : &m_tris[neighbor];
}

uint8_t eNavMesh::GetEdgeTriIndex(int tri, eNavEdge edge) const
{
    // Edges count from 1 and neighbor slots from 0, so None has to be answered before the
    // subtraction.
    return edge == None ? eNavTri::kNone : m_tris[tri].neighbors[edge - 1];
}

// Fills out in the edge's own vertex order, with -1 for an end that is not solid, and returns true
// if at least one end is. A caller must therefore check both entries even after true.
bool eNavMesh::GetSolidVerts(uint8_t tri, eNavEdge edge, int out[2]) const
{
    out[0] = -1;
    out[1] = -1;
    if (edge < Edge01 || edge > Edge20) {
        return false;
    }
    const eNavTri& t = m_tris[tri];
    const int slots[2] = {FirstSlotOf(edge), SecondSlotOf(edge)};
    bool solid = false;
    for (int end = 0; end < 2; ++end) {
        // The solid flags are consecutive bits, one per vertex slot, so for edge 3 this tests the
        // bits of slots 2 and 0.
        if ((t.flags & (eNavTri::kFlag_SolidVert0 << slots[end])) != 0) {
            out[end] = t.verts[slots[end]];
            solid = true;
        }
    }
    return solid;
}

// Intersects the segment from-to with the three edges in XY only and moves from to the first
// crossing found in slot order. None means no edge was crossed and leaves from unchanged. On a
// crossing, crossedNeighbor receives the triangle beyond the edge, or kNone if the edge is a
// border, so the return value is needed to tell a border from no crossing at all.
eNavMesh::eNavEdge eNavMesh::ClampToEdge(int tri, mVec3* from, const mVec3* to, uint8_t* crossedNeighbor,
                                          bool* linked, uint8_t exclude) const
{
    if (linked != nullptr) {
        *linked = false;
    }
    const eNavTri& t = m_tris[tri];
    mVec3 v[3];
    GetNavTriVerts(tri, v);
    const float dx = to->x - from->x;
    const float dy = to->y - from->y;
    for (int k = 0; k < 3; ++k) {
        const mVec3& a = v[k];
        const mVec3& b = v[(k + 1) % 3];
        const float ex = b.x - a.x;
        const float ey = b.y - a.y;
        // Solves from + s * (dx,dy) = a + u * (ex,ey). For the edge (0,0)-(4,0) and a move from
        // (1,1) to (1,-1), den is -8, u is -2 / -8 = 0.25 and s is -4 / -8 = 0.5, so the crossing
        // is (1,0).
        const float den = dy * ex - dx * ey;
        if (std::fabs(den) <= kGeometryTolerance) {
            continue; // parallel
        }
        const float wx = a.x - from->x;
        const float wy = a.y - from->y;
        const float u = (wy * dx - wx * dy) / den; // along the edge
        const float s = (wy * ex - wx * ey) / den; // along from-to
        // Both ranges include their ends, so a segment that starts exactly on an edge counts as
        // crossing it with s = 0. That is why a walk passes the triangle it came from as exclude.
        const bool crossed = u >= 0.0f && u <= 1.0f && s >= 0.0f && s <= 1.0f;
        if (!crossed || (exclude != eNavTri::kNone && t.neighbors[k] == exclude)) {
            continue;
        }
        // The interpolation replaces z too, so from ends up at the edge's height, not on the line
        // from-to.
        from->Lerp(a, b, u);
        if (crossedNeighbor != nullptr) {
            *crossedNeighbor = t.neighbors[k];
        }
        if (linked != nullptr) {
            *linked = (t.flags & (eNavTri::kFlag_LinkedEdge01 << k)) != 0;
        }
        return eNavEdge(k + 1);
    }
    if (crossedNeighbor != nullptr) {
        *crossedNeighbor = eNavTri::kNone;
    }
    return None;
}

// Drops the point vertically onto the triangle, in mesh space. The probe starts above the highest
// vertex, so the point's own z plays no part in the result. If the probe misses, x and y stay and
// z becomes roughly the average vertex height.
void eNavMesh::GetPointOnNavTri(mVec3* point, uint8_t tri) const
{
    mVec3 v[3];
    GetNavTriVerts(tri, v);
    const float top = std::max({v[0].z, v[1].z, v[2].z});
    const mRay probe(mVec3(point->x, point->y, top + kProbeHeight), mVec3(0.0f, 0.0f, -1.0f), -1.0f);
    static constexpr unsigned short kIndices[3] = {0, 1, 2};
    mRayTriHit hit;
    if (probe.Intersect(v, kIndices, 1, true, &hit)) {
        *point = hit.point;
    } else {
        point->z = kFallbackWeight * (v[0].z + v[1].z + v[2].z);
    }
}

// True only when the point lies under all three vertices by more than the tolerance. A point below
// a sloped surface but above its lowest vertex is not rejected.
bool eNavMesh::IsBelowEveryVert(int tri, const mVec3& local) const
{
    mVec3 v[3];
    GetNavTriVerts(tri, v);
    return std::all_of(v, v + 3, [&](const mVec3& vert) { return vert.z - kGeometryTolerance > local.z; });
}

bool eNavMesh::ContainsPointAtTri(const mVec3& point, uint8_t tri) const
{
    mVec3 walk;
    if (!GetTriCenter(tri, &walk)) {
        return false;
    }
    const mVec3 local = mDifference(point, m_worldOffset);
    if (IsBelowEveryVert(tri, local)) {
        return false;
    }
    // The center lies inside the triangle, so reaching the point from there without crossing an
    // edge proves that it is inside in XY.
    return WalkToPoint(tri, &walk, local, nullptr) == None;
}

// Wraps ClampToEdge so that a point lying on an edge counts as inside: the crossing then coincides
// with the target, and both the edge and the neighbor are reported as none. Otherwise start has
// moved to the crossing.
eNavMesh::eNavEdge eNavMesh::WalkToPoint(int tri, mVec3* start, const mVec3& local, uint8_t* crossedNeighbor) const
{
    const eNavEdge edge = ClampToEdge(tri, start, &local, crossedNeighbor, nullptr, eNavTri::kNone);
    const bool onBorder = edge != None && std::fabs(start->x - local.x) <= kGeometryTolerance &&
                          std::fabs(start->y - local.y) <= kGeometryTolerance; // the crossing is the point
    if (!onBorder) {
        return edge;
    }
    if (crossedNeighbor != nullptr) {
        *crossedNeighbor = eNavTri::kNone;
    }
    return None;
}

bool eNavMesh::IsNearTriBounds(int tri, const mVec3& local) const
{
    // The margin keeps every point the walk could place on the border.
    constexpr float kMargin = 1e-3f;
    const eNavTri& t = m_tris[tri];
    const eNavVert& a = m_verts[t.verts[0]];
    const eNavVert& b = m_verts[t.verts[1]];
    const eNavVert& c = m_verts[t.verts[2]];
    // The vertices are stored in scaled units, so the point and margin are scaled once instead of
    // converting three vertices per triangle.
    const float x = local.x * eNavVert::s_fNavVertScale;
    const float y = local.y * eNavVert::s_fNavVertScale;
    const float margin = kMargin * eNavVert::s_fNavVertScale;
    return x >= std::min({a.x, b.x, c.x}) - margin && x <= std::max({a.x, b.x, c.x}) + margin &&
           y >= std::min({a.y, b.y, c.y}) - margin && y <= std::max({a.y, b.y, c.y}) + margin;
}

// The height range is open upwards to kMaxHeight instead of ending at the extents' top, because a
// point high above the mesh still has a triangle below it.
bool eNavMesh::IsInsideExtents(const mVec3& local) const
{
    return m_extents.min.x <= local.x && local.x <= m_extents.max.x && m_extents.min.y <= local.y &&
           local.y <= m_extents.max.y && m_extents.min.z - kGeometryTolerance <= local.z && local.z <= kMaxHeight;
}

// Scans the triangles for the nearest surface at or below the point. With surfaces at z 0 and 3, a
// point at z 5 gets heights 5 and 2 and takes the second; a point at z 2 gets 2 and -1 and takes
// the first, since negative heights are dropped. On failure height is -1 and tri is kNone.
bool eNavMesh::FindTriBelow(const mVec3& local, float& height, uint8_t& tri) const
{
    height = -1.0f;
    tri = eNavTri::kNone;
    for (int i = 0; i < GetNumNavTris(); ++i) {
        if (!IsNearTriBounds(i, local)) {
            continue; // outside in XY, which the walk would find more slowly
        }
        mVec3 walk(0.0f);
        GetTriCenter(uint8_t(i), &walk);
        if (WalkToPoint(i, &walk, local, nullptr) != None) {
            continue;
        }
        mVec3 surface = local;
        GetPointOnNavTri(&surface, uint8_t(i));
        const float h = local.z - surface.z;
        if (h >= 0.0f && (height < 0.0f || height > h)) {
            tri = uint8_t(i);
            height = h;
        }
    }
    return height >= 0.0f;
}

// A quick query stops at the extents test: it reports height 0 and leaves tri untouched, so it
// does not prove that a triangle lies below. When the extents test fails, neither output is
// written.
bool eNavMesh::Contains(const mVec3& point, float& height, uint8_t& tri, bool quick) const
{
    const mVec3 local = mDifference(point, m_worldOffset);
    if (!IsInsideExtents(local)) {
        return false;
    }
    if (quick) {
        height = 0.0f;
        return true;
    }
    return FindTriBelow(local, height, tri);
}

eNavMesh* eNavMesh::FindNavMeshFromPoint(const mVec3* point, uint8_t& tri)
{
    eNavMesh* found = nullptr;
    float best = kMaxHeight;
    for (eNavMesh* const mesh : s_activeNavMeshes) {
        if (mesh == nullptr) {
            continue;
        }
        float height = -1.0f;
        uint8_t below = eNavTri::kNone;
        // The strict comparison keeps the earlier mesh on equal heights. The output tri is written
        // only with a winning mesh, so it keeps the caller's value when nothing is found.
        if (mesh->Contains(*point, height, below, false) && best > height) {
            found = mesh;
            best = height;
            tri = below;
        }
    }
    return found;
}

bool eNavMesh::FindNavMeshFromPoint(eNavMeshPos* position)
{
    uint8_t tri = eNavTri::kNone;
    eNavMesh* const mesh = FindNavMeshFromPoint(&position->pos, tri);
    if (mesh == nullptr) {
        return false;
    }
    position->tri = tri;
    position->navMesh = cHandleT<eNavMesh>(mesh);
    return true;
}

// Negative when the position is under the surface. An unresolved mesh or invalid triangle gives 0,
// the same value as a position exactly on the surface.
float eNavMesh::GetHeightOverNavTri(const eNavMeshPos* position)
{
    const eNavMesh* const mesh = position->navMesh.Get();
    if (mesh == nullptr || !mesh->IsTriIndex(position->tri)) {
        return 0.0f;
    }
    const mVec3 local = mDifference(position->pos, mesh->m_worldOffset);
    mVec3 surface = local;
    mesh->GetPointOnNavTri(&surface, position->tri);
    return local.z - surface.z;
}

// Projects a mesh-space point onto the edge; a point beyond either end goes to kEndMargin inside
// that end.
bool eNavMesh::FindClosestPoint(mVec3* point, uint8_t tri, eNavEdge edge) const
{
    if (edge == None) {
        return false;
    }
    mVec3 ends[2];
    int index[2];
    GetEdgeVerts(tri, edge, ends, index);
    const mVec3& a = ends[0];
    const mVec3& b = ends[1];
    const mVec3 along = UnitDifference(b, a);
    if (UnitDifference(*point, a).Dot(along) < kGeometryTolerance) {
        *point = Offset(a, along, kEndMargin); // behind a
        return true;
    }
    const mVec3 back = UnitDifference(a, b);
    const float reach = mDifference(*point, b).Length();
    // The cosine t times the distance from b is the projected length. For a = (0,0,0), b =
    // (10,0,0) and the point (4,3,0), reach is about 6.708 and t about 0.894; their product 6
    // leads back from b to (4,0,0).
    const float t = UnitDifference(*point, b).Dot(back);
    *point = t >= kGeometryTolerance ? Offset(b, back, reach * t) : Offset(b, back, kEndMargin);
    return true;
}

// Takes a world-space ray and writes a length back to it. A size above zero also tests a box of
// that half-width around each vertex, if vert is given.
bool eNavMesh::Intersect(mRay& ray, int* tri, int* vert, int* edge, float size) const
{
    if (tri != nullptr) {
        *tri = -1;
    }
    if (vert != nullptr) {
        *vert = -1;
    }
    // Only the origin is shifted, since a mesh is placed by translation alone. The extents test is
    // skipped for a positive size because vertex boxes can reach outside the extents.
    mRay local(mDifference(ray.origin, m_worldOffset), ray.direction, ray.length);
    if (size <= 0.0f && !local.Intersect(m_extents)) {
        return false;
    }
    if (GetNumNavTris() == 0) {
        if (size > 0.0f) {
            return false; // no box test without triangles: the ray stays as it is
        }
        mRayVolHit hit;
        bool inside = false;
        ray.length = local.Intersect(m_extents, &hit, &inside) ? hit.t : 0.0f;
        return true;
    }
    bool found = false;
    if (tri != nullptr) {
        static constexpr unsigned short kIndices[3] = {0, 1, 2};
        for (int i = 0; i < GetNumNavTris(); ++i) {
            mVec3 v[3];
            GetNavTriVerts(i, v);
            mRayTriHit hit;
            if (!local.Intersect(v, kIndices, 1, true, &hit)) {
                continue;
            }
            *tri = i;
            found = true;
            if (edge != nullptr) {
                mVec3 walk(0.0f);
                GetTriCenter(uint8_t(i), &walk);
                // Stretches the line from the center through the hit point so that it leaves the
                // triangle; the edge it crosses is the one on the hit's side. It is reported from
                // 0, unlike eNavEdge.
                const mVec3 reach = Offset(walk, mDifference(hit.point, walk), kPickReach);
                const eNavEdge crossed = ClampToEdge(i, &walk, &reach, nullptr, nullptr, eNavTri::kNone);
                if (crossed != None) {
                    *edge = crossed - 1;
                }
            }
        }
    }
    if (size > 0.0f && vert != nullptr) {
        for (int j = 0; j < GetNumNavVerts(); ++j) {
            const mVec3 center = m_verts[j];
            const mBox box(Offset(center, mVec3(1.0f), -size), Offset(center, mVec3(1.0f), size));
            mRayVolHit hit;
            bool inside = false;
            if (local.Intersect(box, &hit, &inside)) {
                // A vertex hit takes precedence over a triangle hit, so the triangle found earlier
                // is withdrawn. The shortened ray is then used for the remaining boxes.
                if (tri != nullptr) {
                    *tri = -1;
                }
                local.length = hit.t;
                *vert = j;
                found = true;
            }
        }
    }
    ray.length = local.length;
    return found;
}
