// Steering on eNavMesh: the direction toward a goal through the connection map, bent
// around solid corners by a funnel of two test rays, and the choice of links across meshes.

#include "eRuntime/nav/eNavMesh.h"
#include "eRuntime/nav/eNavLinkSearch.h"
#include "eRuntime/nav/eNavMeshPos.h"

#include <algorithm>

namespace {

constexpr float kSingleCornerNudge = 0.1f; // of the second ray toward the edge's middle
constexpr float kNarrowestCosine = 0.99619f; // about 5 degrees: the funnel is closed
constexpr float kPortalMargin = 0.01f; // m², kept from a portal edge's ends
constexpr int kLinkDepth = 5;
constexpr float kNotSolid = -2.0f; // below any cosine

// The horizontal part of v, normalised (zero stays zero).
mVec3 Horizontal(const mVec3& v)
{
    mVec3 h(v.x, v.y, 0.0f);
    h.Normalize();
    return h;
}

mVec3 Midpoint(const mVec3& a, const mVec3& b)
{
    mVec3 m;
    m.AddScaled(a, 0.5f, b, 0.5f);
    return m;
}

float HorizontalDistanceSquared(const mVec3& a, const mVec3& b)
{
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

} // namespace

// Gives the edge's two ends, each moved toward the other by radius, so that a path past them keeps
// that distance from the corners. An edge 4 m long with a radius of 0.5 leaves 3 m. The ends stay
// unmoved when the radius is not positive, when origin is horizontally nearer than radius to one
// of them, or when the edge is no longer than radius.
void eNavMesh::GetShrunkEdgeEnds(uint8_t tri, eNavEdge edge, const mVec3& origin, float radius, mVec3 ends[2]) const
{
    int index[2];
    GetEdgeVerts(tri, edge, ends, index);
    const float r2 = radius * radius;
    if (radius <= 0.0f || HorizontalDistanceSquared(origin, ends[0]) < r2 ||
        HorizontalDistanceSquared(origin, ends[1]) < r2 || HorizontalDistanceSquared(ends[0], ends[1]) <= r2) {
        return;
    }
    const mVec3 toFirst = Horizontal(mDifference(ends[0], ends[1]));
    ends[0].AddScaled(toFirst, -radius);
    ends[1].AddScaled(toFirst, radius);
}

// Rebuilds middle and cosine from the two unit rays and must follow each change to them. cosine
// belongs to half the opening: rays 60 degrees apart give 0.866, and a unit direction lies inside
// the funnel when its dot product with middle is at least that.
void eNavMesh::cTestRays::CenterOnRays()
{
    middle.Add(rays[0], rays[1]);
    middle.Normalize();
    cosine = middle.Dot(rays[0]);
}

// On false, ends is not filled in. On true, a negative entry in solid marks an end that is not a
// solid corner.
bool eNavMesh::GetSolidEdgeEnds(uint8_t tri, eNavEdge edge, const mVec3& origin, float radius, int solid[2],
                                mVec3 ends[2]) const
{
    if (!GetSolidVerts(tri, edge, solid)) {
        return false;
    }
    GetShrunkEdgeEnds(tri, edge, origin, radius, ends);
    return true;
}

// Opens the funnel from origin through the edge. With one solid corner the other ray starts as its
// opposite, so that the free side is open over about half a turn. Returns false, with the funnel
// untouched, if GetSolidVerts does.
bool eNavMesh::InitializeTestRays(uint8_t tri, eNavEdge edge, const mVec3& origin, cTestRays& funnel,
                                  float radius) const
{
    int solid[2];
    mVec3 ends[2];
    if (!GetSolidEdgeEnds(tri, edge, origin, radius, solid, ends)) {
        return false;
    }
    const bool solidA = solid[0] >= 0;
    const bool solidB = solid[1] >= 0;
    if (solidA) {
        funnel.rays[0] = Horizontal(mDifference(ends[0], origin));
        if (!solidB) {
            funnel.rays[1].Negate(funnel.rays[0]);
        }
    }
    if (solidB) {
        funnel.rays[1] = Horizontal(mDifference(ends[1], origin));
        if (!solidA) {
            funnel.rays[0].Negate(funnel.rays[1]);
        }
    }
    // Two opposite rays add up to zero and would leave CenterOnRays without a middle. Tilting ray
    // 1 a little toward the edge's middle puts the opening on the edge's side.
    if (solidA != solidB) {
        mVec3 nudged;
        nudged.AddScaled(funnel.rays[1], mDifference(Midpoint(ends[0], ends[1]), origin), kSingleCornerNudge);
        funnel.rays[1] = Horizontal(nudged);
    }
    funnel.CenterOnRays();
    return true;
}

// Narrows an open funnel by the solid corners of a further edge, still seen from the same origin.
// Returns false and leaves the funnel as it was when the edge cannot narrow it.
bool eNavMesh::ConstrainTestRays(uint8_t tri, eNavEdge edge, const mVec3& origin, cTestRays& funnel,
                                 float radius) const
{
    int solid[2];
    mVec3 ends[2];
    if (!GetSolidEdgeEnds(tri, edge, origin, radius, solid, ends)) {
        return false;
    }
    mVec3 a(0.0f);
    mVec3 b(0.0f);
    float dA = kNotSolid;
    float dB = kNotSolid;
    if (solid[0] >= 0) {
        a = Horizontal(mDifference(ends[0], origin));
        dA = funnel.middle.Dot(a);
    }
    if (solid[1] >= 0) {
        b = Horizontal(mDifference(ends[1], origin));
        dB = funnel.middle.Dot(b);
    }
    // With both corners inside, they become the new rays. In a funnel of 30 degrees to either side
    // (0.866), corners 10 and 20 degrees off the middle on opposite sides (0.985 and 0.940) leave
    // 15 degrees to either side. An end that is not solid holds -2 and fails here.
    if (dA >= funnel.cosine && dB >= funnel.cosine) {
        funnel.rays[0] = a;
        funnel.rays[1] = b;
    } else {
        const mVec3 m = Horizontal(mDifference(Midpoint(ends[0], ends[1]), origin));
        if (funnel.cosine >= funnel.middle.Dot(m)) {
            return false; // the edge's middle is not inside the funnel
        }
        // The corner replaces the ray on its own side of the edge's middle.
        const auto replace = [&](const mVec3& corner) {
            const int side = mDifference(corner, m).Dot(mDifference(funnel.rays[0], m)) > 0.0f ? 0 : 1;
            funnel.rays[side] = corner;
        };
        if (dA > 0.0f && dA > funnel.cosine) {
            replace(a);
        } else if (dB > 0.0f && dB > funnel.cosine) {
            replace(b);
        } else {
            return false;
        }
    }
    funnel.CenterOnRays();
    return true;
}

// Starts with the straight direction to the goal and follows the connection map edge by edge,
// bending the direction to a funnel ray where it falls outside the funnel. Returns false, with
// direction unwritten, for two different meshes or when no connection leads to the goal triangle.
bool eNavMesh::FindLocalPath(mVec3* direction, const eNavMeshPos* from, const eNavMeshPos* to, int lookahead,
                             float radius) const
{
    if (from->navMesh != to->navMesh) {
        return false;
    }
    if (from->tri == to->tri) {
        *direction = Horizontal(mDifference(to->pos, from->pos));
        return true;
    }
    eNavEdge edge = GetConnection(from->tri, to->tri);
    if (edge == None) {
        return false;
    }
    // Edge vertices are relative to m_worldOffset, so both positions are brought into that space.
    // The resulting direction needs no conversion back.
    const mVec3 origin = mDifference(from->pos, m_worldOffset);
    const mVec3 goal = mDifference(to->pos, m_worldOffset);
    // A lookahead of zero or less still examines the first edge.
    const int steps = std::max(lookahead, 1);
    cTestRays funnel;
    bool valid = InitializeTestRays(from->tri, edge, origin, funnel, radius);
    mVec3 straight = Horizontal(mDifference(goal, origin));

    uint8_t current = from->tri;
    for (int pass = 1;; ++pass) {
        const uint8_t next = GetEdgeTriIndex(current, edge);
        const eNavEdge nextEdge = next == eNavTri::kNone ? None : GetConnection(next, to->tri);
        // The last pass adds no edge but still checks the direction against the funnel built so
        // far.
        const bool done = next == to->tri || nextEdge == None || next == eNavTri::kNone;
        bool usable = valid;
        if (!done) {
            // While no edge has had a solid corner there is no funnel yet, so opening one is tried
            // again at the next edge.
            if (!valid) {
                valid = InitializeTestRays(next, nextEdge, origin, funnel, radius);
                usable = valid;
            } else {
                // The first funnel stays in use even when its next edge cannot narrow it.
                usable = ConstrainTestRays(next, nextEdge, origin, funnel, radius) || current == from->tri;
            }
            current = next;
            edge = nextEdge;
        }
        // A direction outside the funnel is replaced by the ray it is closer to.
        const float along = funnel.middle.Dot(straight);
        if (usable && (along < 0.0f || funnel.cosine > along)) {
            straight = funnel.rays[0].Dot(straight) > funnel.rays[1].Dot(straight) ? funnel.rays[0] : funnel.rays[1];
        }
        if (done || funnel.cosine > kNarrowestCosine || pass >= steps) {
            break;
        }
    }
    *direction = straight;
    return true;
}

// World position of a portal: the centre of its edge, or of its triangle when it has no edge.
mVec3 eNavMesh::GetPortalLocation(const eNavPortal& link) const
{
    mVec3 local = mVec3::Zero(); // where a portal on no triangle of the mesh would sit
    if (link.edge != None) {
        GetEdgeCenter(link.tri, eNavEdge(link.edge), local);
    } else {
        GetTriCenter(link.tri, &local);
    }
    local.Add(m_worldOffset);
    return local;
}

const eNavPortal* eNavMesh::FindBestPortal(const mVec3& point, const eNavMesh* goal, int depth, float* cost,
                                           uint8_t exclude) const
{
    return eNavLinkSearch(point, goal).Find(*this, depth, cost, exclude);
}

// Within one mesh this is FindLocalPath. Across meshes it picks a link on the starting mesh and
// steers to that link. direction is written only when the result is true.
bool eNavMesh::FindPath(mVec3* direction, const eNavMeshPos* from, const eNavMeshPos* to, int lookahead,
                        float radius)
{
    const eNavMesh* const mesh = from->navMesh.Get();
    const eNavMesh* const goal = to->navMesh.Get();
    if (mesh == nullptr || goal == nullptr || !mesh->IsTriIndex(from->tri) || !goal->IsTriIndex(to->tri)) {
        return false;
    }
    if (mesh == goal) {
        return mesh->FindLocalPath(direction, from, to, lookahead, radius);
    }
    // The search starts at the triangle's centre, so its starting point does not change while the
    // mover stays in the same triangle.
    mVec3 center;
    mesh->GetTriCenter(from->tri, &center);
    center.Add(mesh->m_worldOffset);
    const eNavPortal* const link = mesh->FindBestPortal(center, goal, kLinkDepth, nullptr, eNavTri::kNone);
    if (link == nullptr || !mesh->IsTriIndex(link->tri)) {
        return false;
    }
    mVec3 target;
    if (link->edge != None) {
        const eNavEdge edge = eNavEdge(link->edge);
        mVec3 ends[2];
        int index[2];
        mesh->GetEdgeVerts(link->tri, edge, ends, index);
        const mVec3 local = mDifference(from->pos, mesh->m_worldOffset);
        // The dot products are not divided by the edge's length, hence a margin in square metres.
        // On an edge 2 m long, a point 0.3 m along gives 0.6 and 3.4 and is beside the edge; a
        // point beyond an end makes one product negative.
        const bool besideEdge = mDifference(local, ends[0]).Dot(mDifference(ends[1], ends[0])) > kPortalMargin &&
                                mDifference(local, ends[1]).Dot(mDifference(ends[0], ends[1])) > kPortalMargin;
        // Already in front of the link, the mover goes along the edge normal instead of sideways
        // to the edge's middle.
        if (from->tri == link->tri && besideEdge) {
            mesh->GetEdgeNormal(link->tri, edge, *direction);
            return true;
        }
        target = Midpoint(ends[0], ends[1]);
    } else {
        mesh->GetTriCenter(link->tri, &target);
    }
    // FindLocalPath takes the offset off again, so the target has to be in world space.
    target.Add(mesh->m_worldOffset);
    const eNavMeshPos toPortal(&target, link->tri, from->navMesh);
    return mesh->FindLocalPath(direction, from, &toPortal, lookahead, radius);
}
