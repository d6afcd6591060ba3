// Positions on eNavMesh: snapping onto a mesh or onto the closest active one, clamped
// movement across meshes and their links, random positions and surface distances.

#include "eRuntime/nav/eNavMesh.h"
#include "eRuntime/nav/eNavMeshPos.h"

#include "cFoundation/system/cLog.h"
#include "cFoundation/system/cRandom.h"
#include "mAlgebra/mAngle.h"

#include <algorithm>
#include <cmath>

namespace {

// Used as a plain distance per axis in ClampLocalMovement, but compared with a squared distance in
// ClampToClosest.
constexpr float kMovementTolerance = 1e-5f;
constexpr float kRandomHalfTurn = 179.9f; // degrees either way
constexpr float kProbeStart = 10000.0f; // a random position is dropped from this height
constexpr float kClampWeight = 0.333333f; // of each vertex in the walk's starting point
constexpr float kLinkStep = 0.01f; // beyond a crossed linked edge
constexpr int kMaxLocalSteps = 50; // triangles walked in one mesh
constexpr int kMaxCrossings = eNavMesh::kMaxActive; // links crossed in one movement

mVec3 Sum(const mVec3& a, const mVec3& b)
{
    mVec3 s;
    s.Add(a, b);
    return s;
}

bool DiffersFrom(const mVec3& a, const mVec3& b)
{
    return !a.ApproxEqual(b, kMovementTolerance);
}

} // namespace

// Works on a copy because GetPointOnNavTri overwrites its argument. Input and result are both in
// mesh space.
float eNavMesh::GetSurfaceHeight(const mVec3& local, uint8_t tri) const
{
    mVec3 surface = local;
    GetPointOnNavTri(&surface, tri);
    return surface.z;
}

// Both conditions matter to the walk: after a crossing, ClampMovement uses the target mesh and
// triangle without checking them again.
bool eNavMesh::IsCrossable(const eNavPortal& link)
{
    const eNavMesh* const target = link.navMesh.Get();
    return target != nullptr && target->IsTriIndex(link.linkedTri);
}

// Tries the position's own triangle, then that triangle's neighbors, and only then searches the
// whole mesh. The cheap tests leave pos untouched. With closest false, the first triangle under
// the point ends the search; with closest true, the point is moved to the nearest surface. If no
// triangle is under it, it goes to the nearest border edge. The position is bound to this mesh
// even when the result is false.
bool eNavMesh::ClampPoint(eNavMeshPos* position, bool closest, bool* inside) const
{
    position->navMesh = cHandleT<eNavMesh>(this);
    if (position->tri != eNavTri::kNone) {
        if (inside != nullptr) {
            *inside = true;
        }
        if (ContainsPointAtTri(position->pos, position->tri)) {
            return true;
        }
        // The triangle index may be stale or belong to another mesh, so it is checked before its
        // neighbors are read.
        if (IsTriIndex(position->tri)) {
            for (const uint8_t neighbor : m_tris[position->tri].neighbors) {
                if (neighbor != eNavTri::kNone && ContainsPointAtTri(position->pos, neighbor)) {
                    position->tri = neighbor;
                    return true;
                }
            }
        }
    }
    if (inside != nullptr) {
        *inside = false;
    }
    if (GetNumNavTris() == 0) {
        return false;
    }

    // From here the search works in mesh space; the offset is added back only when the result is
    // stored.
    const mVec3 local = mDifference(position->pos, m_worldOffset);
    float best = -1.0f;
    bool foundInside = false;
    eNavEdge bestEdge = None;
    mVec3 result = local;
    for (int i = 0; i < GetNumNavTris(); ++i) {
        // Triangles wholly above the point are no candidates, so a point under a bridge is not
        // pulled up onto it.
        if (IsBelowEveryVert(i, local)) {
            continue;
        }
        mVec3 v[3];
        GetNavTriVerts(i, v);
        mVec3 walk;
        walk.AddScaled(v[0], kClampWeight, v[1], kClampWeight, v[2], kClampWeight);
        uint8_t next = eNavTri::kNone;
        const eNavEdge edge = WalkToPoint(i, &walk, local, &next);
        mVec3 candidate;
        float distanceSquared = 0.0f;
        if (edge != None) {
            // Only border edges give candidates, and only until a triangle lies under the point.
            if (foundInside || next != eNavTri::kNone) {
                continue;
            }
            candidate = mVec3(walk.x, walk.y, local.z);
            // Border distances are measured in XY only, so the height of the point does not
            // influence which border wins.
            distanceSquared = (walk.x - local.x) * (walk.x - local.x) + (walk.y - local.y) * (walk.y - local.y);
        } else if (!closest) {
            position->tri = uint8_t(i);
            if (inside != nullptr) {
                *inside = true;
            }
            return true;
        } else {
            candidate = local;
            GetPointOnNavTri(&candidate, uint8_t(i));
            distanceSquared = candidate.DistanceSquared(local);
            // Border and surface distances are not comparable, so the first triangle under the
            // point resets best. A border at squared distance 1 thus loses to a surface 5 below
            // with 25.
            if (!foundInside) {
                best = -1.0f; // any triangle under the point beats every border
                foundInside = true;
            }
        }
        if (distanceSquared >= 0.0f && (best < 0.0f || best > distanceSquared)) {
            result = candidate;
            position->tri = uint8_t(i);
            best = distanceSquared;
            bestEdge = edge;
        }
    }
    if (inside != nullptr) {
        *inside = foundInside;
    }
    if (best < 0.0f) {
        return false;
    }
    // The crossing found on the way from the triangle's center is not the nearest point of that
    // edge, so the point is projected onto the edge again. This also gives it the edge's height.
    if (!foundInside && bestEdge != None) {
        mVec3 onEdge = local;
        if (FindClosestPoint(&onEdge, position->tri, bestEdge)) {
            result = onEdge;
        }
    }
    position->pos = Sum(result, m_worldOffset);
    return true;
}

// Tries the position's current mesh first, then the active ones, and keeps the nearest result. A
// mesh with a triangle under the point beats meshes that offer only a border, whatever their
// distances. The position is replaced only on success.
bool eNavMesh::ClampToClosest(eNavMeshPos* position)
{
    if (s_numActiveNavMeshes == 0) {
        return false;
    }
    float best = -1.0f;
    eNavMeshPos candidate = *position;
    if (const eNavMesh* const current = position->navMesh.Get()) {
        eNavMeshPos onCurrent = *position;
        // With closest false, a point already over a triangle comes back unmoved. Its distance is
        // then 0 and the search over the other meshes is spared.
        current->ClampPoint(&onCurrent, false, nullptr);
        const float distanceSquared = onCurrent.pos.DistanceSquared(position->pos);
        if (std::fabs(distanceSquared) <= kMovementTolerance) {
            *position = onCurrent;
            return true;
        }
        candidate = onCurrent;
        best = distanceSquared;
    }

    bool foundInside = false;
    for (const eNavMesh* const mesh : s_activeNavMeshes) {
        if (mesh == nullptr) {
            continue;
        }
        if (best >= 0.0f) {
            mVec3 center;
            mesh->m_extents.GetCenter(&center);
            const float radius = mesh->m_extents.GetRadius();
            const float reach = position->pos.DistanceSquared(Sum(center, mesh->m_worldOffset)) - radius * radius;
            if (reach > best) {
                continue; // the whole mesh lies farther than the best so far
            }
        }
        // Starting without a triangle forces the full search in ClampPoint, and a fresh copy keeps
        // one mesh's result from influencing the next.
        eNavMeshPos onMesh(&position->pos, eNavTri::kNone, {});
        bool inside = false;
        if (!mesh->ClampPoint(&onMesh, true, &inside)) {
            continue;
        }
        if (foundInside && !inside) {
            continue;
        }
        // The first mesh with the point inside discards the best distance so far, which came from
        // borders or from the current mesh. Later meshes compete only if the point is inside them
        // too.
        if (!foundInside && inside) {
            best = -1.0f;
            foundInside = true;
        }
        const float distanceSquared = position->pos.DistanceSquared(onMesh.pos);
        if (best < 0.0f || best > distanceSquared) {
            candidate = onMesh;
            best = distanceSquared;
        }
    }
    if (best < 0.0f) {
        return false;
    }
    *position = candidate;
    return true;
}

// Walks towards the target mesh by mesh, with one ClampLocalMovement call for each. True means the
// position ended somewhere other than the target; false means it arrived, or that the mesh or
// triangle was invalid and nothing moved.
bool eNavMesh::ClampMovement(eNavMeshPos* position, const mVec3* target, float /*unused*/, bool keepAboveSurface)
{
    const eNavMesh* mesh = position->navMesh.Get();
    if (mesh == nullptr || !mesh->IsTriIndex(position->tri)) {
        return false;
    }
    // The limit ends the movement even if links lead back to each other.
    for (int crossings = 0; crossings < kMaxCrossings; ++crossings) {
        if (mesh->ClampLocalMovement(position, target, keepAboveSurface) == nullptr) {
            break;
        }
        mesh = position->navMesh.Get(); // crossable: loaded, the triangle inside it
    }
    return DiffersFrom(position->pos, *target);
}

// Moves within this mesh and returns null when the movement ends here. If it crosses a link, it
// returns that link with position already switched to the target mesh, so the caller can continue
// there with the same world-space target. At a border the walk stops at the crossing; it does not
// slide along the edge.
const eNavPortal* eNavMesh::ClampLocalMovement(eNavMeshPos* position, const mVec3* target,
                                               bool keepAboveSurface) const
{
    if (ContainsPointAtTri(*target, position->tri)) {
        position->pos = *target;
        return nullptr;
    }
    mVec3 from = mDifference(position->pos, m_worldOffset);
    const mVec3 to = mDifference(*target, m_worldOffset);
    // Without horizontal movement there is no edge to cross, so only the height is corrected and
    // the target's z is not adopted.
    if (std::fabs(position->pos.x - target->x) <= kMovementTolerance && std::fabs(position->pos.y - target->y) <= kMovementTolerance) {
        const float surface = GetSurfaceHeight(from, position->tri);
        if (keepAboveSurface && surface + s_fSurfaceOffset > from.z) {
            position->pos.z = m_worldOffset.z + surface + s_fSurfaceOffset;
        }
        return nullptr;
    }

    uint8_t exclude = eNavTri::kNone;
    for (int steps = kMaxLocalSteps;;) {
        uint8_t next = eNavTri::kNone;
        bool linked = false;
        const eNavEdge edge = ClampToEdge(position->tri, &from, &to, &next, &linked, exclude);
        // After moving on, from lies on the shared edge, which the next pass would count as
        // crossed again. Excluding the triangle just left prevents walking back and forth.
        exclude = position->tri;
        if (next != eNavTri::kNone) {
            position->tri = next;
        }
        if (linked && (m_tris[position->tri].flags & eNavTri::kFlag_AnyLink) != 0) {
            // A link whose target is not loaded is a border: the walk stops on its edge.
            // Still on the triangle whose edge it crossed, the walk takes that edge's link.
            const eNavPortal* const link = FindFirstLink(position->tri, next == eNavTri::kNone ? edge : None);
            if (link != nullptr && IsCrossable(*link)) {
                // The small step puts the new position past the shared border, so the walk in the
                // linked mesh does not start on the edge. The position is stored in world space
                // because the two meshes may have different offsets.
                mVec3 onward = mDifference(to, from);
                onward.Normalize();
                position->tri = link->linkedTri;
                position->navMesh = link->navMesh;
                mVec3 beyond;
                beyond.AddScaled(from, onward, kLinkStep);
                position->pos = Sum(beyond, m_worldOffset);
                return link;
            }
        }
        // No crossing means the target is inside the current triangle in XY. The neighbor is then
        // kNone as well, so the loop ends below.
        if (edge == None) {
            from = to;
        }
        if (next == eNavTri::kNone) {
            break;
        }
        if (--steps == 0) {
            cLogWarn_("ClampLocalMovement failed to find solution within 50 iterations");
            break;
        }
    }
    float z = from.z;
    if (keepAboveSurface) {
        // The surface only acts as a floor: a position under it is lifted, one above it keeps its
        // height.
        z = std::max(from.z, GetSurfaceHeight(from, position->tri) + s_fSurfaceOffset);
    }
    position->pos = Sum(mVec3(from.x, from.y, z), m_worldOffset);
    return nullptr;
}

// Offsets the position by the distance, finds the triangle there and returns a random point in
// that triangle, so the final distance is only approximate. A given direction is used as it is, so
// its length scales the distance. The position is modified before the last failure return, so
// callers should not use it after false.
bool eNavMesh::FindRandomPos(eNavMeshPos* position, float distance, const mVec3* direction, bool followLinks)
{
    const eNavMesh* mesh = position->navMesh.Get();
    if (mesh == nullptr || position->tri > kMaxTris || mesh->GetNumNavTris() == 0) {
        return false;
    }
    if (direction != nullptr) {
        position->pos.x += direction->x * distance;
        position->pos.y += direction->y * distance;
    } else {
        // A random value of 0 gives 179.9 degrees, 0.5 gives 0, which is straight along +y, and 1
        // gives -179.9.
        const float heading = mAngle::ToRadians((1.0f - 2.0f * cRandUnit()) * kRandomHalfTurn);
        position->pos.x += -mAngle::Sin(heading) * distance;
        position->pos.y += mAngle::Cos(heading) * distance;
    }
    // From this height the nearest surface is the topmost one, so of stacked triangles the upper
    // one is chosen. Clearing the triangle makes ClampPoint search the whole mesh.
    position->pos.z = kProbeStart;
    position->tri = eNavTri::kNone;
    if (!mesh->ClampPoint(position, true, nullptr)) {
        position->tri = uint8_t(float(mesh->GetNumNavTris() - 1) * cRandUnit());
    } else if (followLinks) {
        if (const eNavPortal* const link = mesh->IsLinkedTri(position->tri, None)) {
            position->navMesh = link->navMesh;
            position->tri = link->linkedTri;
            if (!IsCrossable(*link)) {
                return false;
            }
            mesh = link->navMesh.Get();
        }
    }
    mVec3 v[3];
    mesh->GetNavTriVerts(position->tri, v);
    // Both factors stay between 0.05 and 0.95, which keeps the point off the triangle's edges.
    // With both random values at 0.5, the factors are 0.5 and the vertices weigh 0.25, 0.25 and
    // 0.5.
    const float a = cRandUnit() * 0.9f + 0.05f;
    const float b = cRandUnit() * 0.9f + 0.05f;
    mVec3 onEdge;
    onEdge.Lerp(v[0], v[1], a);
    mVec3 inside;
    inside.Lerp(onEdge, v[2], b);
    position->pos = Sum(inside, mesh->m_worldOffset);
    return true;
}

// Squared straight-line distance between the two surface points, not the length of a path over the
// mesh. A result of -1 marks an invalid position, so test for it before comparing distances or
// taking a root.
float eNavMesh::FindNavDistanceSquared(const eNavMeshPos* a, const eNavMeshPos* b)
{
    const eNavMesh* const meshA = a->navMesh.Get();
    const eNavMesh* const meshB = b->navMesh.Get();
    if (meshA == nullptr || meshB == nullptr || !meshA->IsTriIndex(a->tri) || !meshB->IsTriIndex(b->tri)) {
        return -1.0f;
    }
    const auto surfacePoint = [](const eNavMesh& mesh, const eNavMeshPos& position) {
        mVec3 point = mDifference(position.pos, mesh.m_worldOffset);
        point.z += s_fSurfaceOffset;
        mesh.GetPointOnNavTri(&point, position.tri);
        return point;
    };
    mVec3 pointA = surfacePoint(*meshA, *a);
    mVec3 pointB = surfacePoint(*meshB, *b);
    // Points of the same mesh share one offset, which cancels out in the difference; only points
    // of different meshes must be brought into world space.
    if (meshA != meshB) {
        pointA.Add(meshA->m_worldOffset);
        pointB.Add(meshB->m_worldOffset);
    }
    return pointA.DistanceSquared(pointB);
}
