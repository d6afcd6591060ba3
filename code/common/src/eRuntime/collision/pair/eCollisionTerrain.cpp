// The pair tests of a box, capsule or sphere against one primitive of static terrain: a
// leaf of a mesh shape or a tile of a heightmap shape. Each gathers the primitive's
// triangles in the terrain's local space, drops those that cannot touch the partner, runs
// the per-triangle separating-axis test and turns each overlap into contacts through the
// support features of both sides, appended to the caller's record.

#include "eRuntime/collision/eCollision.h"

#include "eRuntime/collision/eCollisionContactInfo.h"
#include "eRuntime/collision/eCollisionSupport.h"
#include "eRuntime/collision/shape/eBoxShape.h"
#include "eRuntime/collision/shape/eCapsuleShape.h"
#include "eRuntime/collision/shape/eConvexHullShape.h"
#include "eRuntime/collision/shape/eHeightmapShape.h"
#include "eRuntime/collision/shape/eMeshShape.h"
#include "eRuntime/collision/shape/eSphereShape.h"
#include "eRuntime/collision/shape/eTriangleShape.h"
#include "mAlgebra/mBox.h"
#include "mAlgebra/mPlane.h"
#include "mAlgebra/mTriangle.h"

#include <algorithm>
#include <cfloat>
#include <span>

namespace {

// The partner placed in the terrain's local space, with its box there.
struct cPartnerPlacement {
    mOCS frame;
    mBox box;

    cPartnerPlacement(const eShape& partner, const mOCS& partnerFrame, const mOCS& terrainFrame)
    {
        frame.XformInv(partnerFrame, terrainFrame);
        partner.GetAABB(&box, frame);
    }
};

// One triangle of a primitive that can touch the partner, in the terrain's local space,
// with its place in the primitive.
struct cTerrainTriangle {
    mVec3 corners[3];
    mPlane plane;
    uint32_t mask;
    int place;
};

// The triangles of one primitive that can touch the partner. A mesh leaf whose box misses
// the partner's, or that is not in the mesh, is missed: its test answers false at once and
// leaves the record alone.
struct cGatheredTriangles {
    std::span<const cTerrainTriangle> triangles;
    bool missed;
};

constexpr int kMaxPrimitiveTriangles = eMeshLeaf::kCountMask;

// Whether the triangle's bounds touch the partner's box. Tested before the triangle's plane
// is looked up or made, as most triangles of a primitive lie beside a small partner.
bool BoundsTouch(const cTerrainTriangle& triangle, const cPartnerPlacement& placed)
{
    return eCollision::AABBContainsTriangle(triangle.corners, placed.box);
}

// Whether the partner's centre is not behind the triangle's plane (a centre on the plane is
// tested).
bool FacesPartner(const cTerrainTriangle& triangle, const cPartnerPlacement& placed)
{
    return triangle.plane.Distance(placed.frame.origin) >= 0.0f;
}

// The leaf's triangles that can touch the partner, with their stored planes and masks; −1
// when the leaf's box and the partner's are apart (touching boxes go on) or the leaf is not
// in the mesh.
int GatherLeaf(const eMeshShape& mesh, int leaf, const cPartnerPlacement& placed, cTerrainTriangle* out)
{
    if (leaf < 0 || leaf >= mesh.GetLeaves().GetSize()) {
        return -1;
    }
    const eMeshLeaf& record = mesh.GetLeaves()[leaf];
    const mBox& leafBox = mesh.GetNodeBoxes()[record.box];
    for (int axis = 0; axis < 3; ++axis) {
        if (placed.box.min[axis] > leafBox.max[axis] || leafBox.min[axis] > placed.box.max[axis]) {
            return -1;
        }
    }
    int gathered = 0;
    for (int k = 0; k < record.GetTriCount(); ++k) {
        const eMeshTri& triangle = mesh.GetTriangles()[record.firstTri + k];
        cTerrainTriangle& candidate = out[gathered];
        for (int i = 0; i < 3; ++i) {
            candidate.corners[i] = mesh.GetVertices()[triangle.vertices[i]];
        }
        if (!BoundsTouch(candidate, placed)) {
            continue;
        }
        candidate.plane = mesh.GetPlanes()[triangle.plane];
        if (!FacesPartner(candidate, placed)) {
            continue;
        }
        candidate.mask = triangle.mask;
        candidate.place = k;
        ++gathered;
    }
    return gathered;
}

// One bit for each side of the box that the point lies strictly beyond. A triangle whose
// three corners share a bit lies wholly beyond that side, so its bounds miss the box.
unsigned int SidesBeyond(const mVec3& point, const mBox& box)
{
    unsigned int sides = 0;
    for (int axis = 0; axis < 3; ++axis) {
        sides |= (point[axis] < box.min[axis] ? 1u : 0u) << (2 * axis);
        sides |= (point[axis] > box.max[axis] ? 2u : 0u) << (2 * axis);
    }
    return sides;
}

// The tile's triangles that can touch the partner, of its 32, with planes from their corners
// and every feature enabled; −1 without a grid or for a tile outside it. A small partner
// lies over few of them: the sides beyond which each of the 25 vertices lies are worked out
// once, and a triangle whose corners share one is passed over before its corners are copied
// (the bounds test would reject it).
int GatherTile(const eHeightmapShape& heightmap, int tile, const cPartnerPlacement& placed, cTerrainTriangle* out)
{
    mVec3 vertices[eHeightmapShape::kTileVertCount];
    const uint16_t* indices = nullptr;
    const int count = heightmap.GetTriangles(tile, vertices, &indices);
    if (count == 0) {
        return -1;
    }
    unsigned int sides[eHeightmapShape::kTileVertCount];
    for (int i = 0; i < eHeightmapShape::kTileVertCount; ++i) {
        sides[i] = SidesBeyond(vertices[i], placed.box);
    }
    int gathered = 0;
    for (int k = 0; k < count; ++k) {
        if ((sides[indices[3 * k]] & sides[indices[3 * k + 1]] & sides[indices[3 * k + 2]]) != 0) {
            continue;
        }
        cTerrainTriangle& candidate = out[gathered];
        for (int i = 0; i < 3; ++i) {
            candidate.corners[i] = vertices[indices[3 * k + i]];
        }
        if (!BoundsTouch(candidate, placed)) {
            continue;
        }
        mVec3 u;
        u.Sub(candidate.corners[1], candidate.corners[0]);
        mVec3 v;
        v.Sub(candidate.corners[2], candidate.corners[0]);
        mVec3 normal;
        normal.Cross(u, v);
        if (normal.LengthSquared() != 0.0f) {
            normal.Normalize();
        }
        candidate.plane = mPlane(normal, normal.Dot(candidate.corners[0]));
        if (!FacesPartner(candidate, placed)) {
            continue;
        }
        candidate.mask = mTriangle::mTriFlag_All;
        candidate.place = k;
        ++gathered;
    }
    return gathered;
}

// The scratch contacts, sub-object B the triangle's place in its primitive, appended while
// the record has room.
void AppendTagged(eCollisionContactInfo* scratch, int triangle, eCollisionContactInfo* info)
{
    scratch->SetSubObjectFeature(0, static_cast<unsigned>(triangle) & 0xFFu);
    for (int c = 0; c < scratch->GetNumContacts(); ++c) {
        info->AddContact(*scratch->GetContact(c));
    }
}

// Whether the triangle's mask allows the feature: an edge by its own bit, a corner by its
// vertex bit; the face always.
bool IsEnabled(const eCollisionSupport& feature, uint32_t mask)
{
    switch (feature.kind) {
    case eCollisionSupport::kEdge:
        return feature.edgeFlags != 0;
    case eCollisionSupport::kPoint:
        return (mask & (mTriangle::mTriFlag_Vertex0 << feature.featureIds[0])) != 0;
    default:
        return true;
    }
}

// The overlap along the triangle's face instead: a seam edge or corner that the mask
// switches off must not push the partner sideways or up (a body sliding over flat ground
// would catch on every seam), so the contact takes the face normal and the depth below the
// face.
void TakeFaceAxis(const eShape& partner, const mOCS& frame, const cTerrainTriangle& triangle, const mVec3* edges,
                  float* depth, mVec3* normal, eCollisionSupport* triangleSupport)
{
    const mVec3 faceNormal = triangle.plane.GetNormal();
    float low = 0.0f;
    float high = 0.0f;
    partner.GetProjectedMinMax(faceNormal, frame, &low, &high);
    *depth = faceNormal.Dot(triangle.corners[0]) - low;
    normal->Negate(faceNormal);
    eMeshShape::GetLocalSupport(triangle.corners, edges, faceNormal, triangle.mask, *normal, triangleSupport);
}

// Runs test(triangle, edges, depth, normal) on every gathered triangle and appends
// the contacts of each overlap, tagged with the triangle's place in the primitive. An
// overlap whose triangle feature the mask switches off is taken along the face.
template <class TriangleTest>
bool CollideTriangles(const cGatheredTriangles& gathered, const eShape& partner, const cPartnerPlacement& placed,
                      const mOCS& terrainFrame, TriangleTest&& test, eCollisionContactInfo* info)
{
    if (gathered.missed) {
        return false;
    }
    for (const cTerrainTriangle& triangle : gathered.triangles) {
        float depth = FLT_MAX;
        mVec3 normal(0.0f);
        mVec3 edges[3];
        if (!test(triangle, edges, &depth, &normal)) {
            continue;
        }
        eCollisionSupport triangleSupport;
        eMeshShape::GetLocalSupport(triangle.corners, edges, triangle.plane.GetNormal(), triangle.mask, normal,
            &triangleSupport);
        if (!IsEnabled(triangleSupport, triangle.mask)) {
            TakeFaceAxis(partner, placed.frame, triangle, edges, &depth, &normal, &triangleSupport);
        }
        if (triangleSupport.numVertices == 0) {
            continue;
        }
        mVec3 against;
        against.Negate(normal);
        eCollisionSupport partnerSupport;
        partner.GetSupport(against, placed.frame, &partnerSupport);
        eCollisionContactInfo scratch;
        eCollision::GenerateContacts(&partnerSupport, &triangleSupport, &scratch, normal, depth, true, terrainFrame);
        AppendTagged(&scratch, triangle.place, info);
    }
    return info->GetNumContacts() > 0;
}

// The generic convex test of each gathered triangle, the triangle first, in the terrain's
// space; the contacts then go to world space by the terrain's frame.
bool CollideTrianglesGeneric(const cGatheredTriangles& gathered, const eShape& partner,
                             const cPartnerPlacement& placed, const mOCS& terrainFrame, eCollisionContactInfo* info)
{
    if (gathered.missed) {
        return false;
    }
    for (const cTerrainTriangle& triangle : gathered.triangles) {
        eTriangleShape shape(nullptr);
        shape.SetVertices(triangle.corners[0], triangle.corners[1], triangle.corners[2]);
        shape.SetEdgeFlags(triangle.mask);
        eCollisionContactInfo scratch;
        if (!eCollision::GenericConvexCollide(&shape, &partner, mOCS::Identity(), placed.frame, &scratch)) {
            continue;
        }
        scratch.Xform(terrainFrame);
        AppendTagged(&scratch, triangle.place, info);
    }
    return info->GetNumContacts() > 0;
}

// The per-triangle tests, bound to their partner once per pair. A triangle that misses is
// passed over, so they leave its separating axis unstored.
auto SphereTest(const eSphereShape& sphere, const mOCS& frame)
{
    return [&sphere, &frame](const cTerrainTriangle& t, mVec3* edges, float* depth, mVec3* normal) {
        return eCollision::SphereTriangle(t.corners, edges, t.plane, sphere, frame, depth, normal, nullptr);
    };
}

struct cBoxRows {
    float min[3];
    float max[3];

    cBoxRows(const eBoxShape& box, const mOCS& frame)
    {
        for (int row = 0; row < 3; ++row) {
            const float centre = frame.origin.Dot(frame.basis[row]);
            min[row] = centre - box.GetHalfExtents()[row];
            max[row] = centre + box.GetHalfExtents()[row];
        }
    }
};

auto BoxTest(const eBoxShape& box, const mOCS& frame, const cBoxRows& rows)
{
    return [&box, &frame, &rows](const cTerrainTriangle& t, mVec3* edges, float* depth, mVec3* normal) {
        return eCollision::BoxTriangle(t.corners, edges, t.plane, box, frame, rows.min, rows.max, depth, normal,
            nullptr);
    };
}

struct cCapsuleEnds {
    mVec3 ends[2];

    cCapsuleEnds(const eCapsuleShape& capsule, const mOCS& frame)
    {
        ends[0].AddScaled(frame.origin, frame.basis[2], capsule.GetHalfHeight());
        ends[1].AddScaled(frame.origin, frame.basis[2], -capsule.GetHalfHeight());
    }
};

auto CapsuleTest(const eCapsuleShape& capsule, const mOCS& frame, const cCapsuleEnds& ends)
{
    return [&capsule, &frame, &ends](const cTerrainTriangle& t, mVec3* edges, float* depth, mVec3* normal) {
        return eCollision::CapsuleTriangle(t.corners, edges, t.plane, capsule, frame, ends.ends, depth, normal,
            nullptr);
    };
}

// A leaf's triangles that can touch the partner; missed when its box misses the partner's.
cGatheredTriangles LeafTriangles(const eMeshShape& mesh, int leaf, const cPartnerPlacement& placed,
                                 cTerrainTriangle* storage)
{
    const int count = GatherLeaf(mesh, leaf, placed, storage);
    return {{storage, count > 0 ? static_cast<size_t>(count) : 0}, count < 0};
}

// A tile's triangles that can touch the partner; none for a tile outside the grid or without
// one, which still answers whether the record holds contacts.
cGatheredTriangles TileTriangles(const eHeightmapShape& heightmap, int tile, const cPartnerPlacement& placed,
                                 cTerrainTriangle* storage)
{
    const int count = GatherTile(heightmap, tile, placed, storage);
    return {{storage, count > 0 ? static_cast<size_t>(count) : 0}, false};
}

} // namespace

bool eCollision::SphereMesh(const eSphereShape& a, const eMeshShape& b, int leaf, const mOCS& frameA,
                            const mOCS& frameB, eCollisionContactInfo* info)
{
    IncrementStat("NP_SphereMesh");
    const cPartnerPlacement placed(a, frameA, frameB);
    cTerrainTriangle storage[kMaxPrimitiveTriangles];
    return CollideTriangles(LeafTriangles(b, leaf, placed, storage), a, placed, frameB, SphereTest(a, placed.frame),
        info);
}

bool eCollision::BoxMesh(const eBoxShape& a, const eMeshShape& b, int leaf, const mOCS& frameA, const mOCS& frameB,
                         eCollisionContactInfo* info)
{
    IncrementStat("NP_BoxMesh");
    const cPartnerPlacement placed(a, frameA, frameB);
    const cBoxRows rows(a, placed.frame);
    cTerrainTriangle storage[kMaxPrimitiveTriangles];
    return CollideTriangles(LeafTriangles(b, leaf, placed, storage), a, placed, frameB,
        BoxTest(a, placed.frame, rows), info);
}

bool eCollision::CapsuleMesh(const eCapsuleShape& a, const eMeshShape& b, int leaf, const mOCS& frameA,
                             const mOCS& frameB, eCollisionContactInfo* info)
{
    IncrementStat("NP_CapsuleMesh");
    const cPartnerPlacement placed(a, frameA, frameB);
    const cCapsuleEnds ends(a, placed.frame);
    cTerrainTriangle storage[kMaxPrimitiveTriangles];
    return CollideTriangles(LeafTriangles(b, leaf, placed, storage), a, placed, frameB,
        CapsuleTest(a, placed.frame, ends), info);
}

bool eCollision::SphereHeightmap(const eSphereShape& a, const eHeightmapShape& b, int tile, const mOCS& frameA,
                                 const mOCS& frameB, eCollisionContactInfo* info)
{
    IncrementStat("NP_SphereHeightmap");
    const cPartnerPlacement placed(a, frameA, frameB);
    cTerrainTriangle storage[eHeightmapShape::kTileTriCount];
    return CollideTriangles(TileTriangles(b, tile, placed, storage), a, placed, frameB, SphereTest(a, placed.frame), info);
}

bool eCollision::BoxHeightmap(const eBoxShape& a, const eHeightmapShape& b, int tile, const mOCS& frameA,
                              const mOCS& frameB, eCollisionContactInfo* info)
{
    IncrementStat("NP_BoxHeightmap");
    const cPartnerPlacement placed(a, frameA, frameB);
    const cBoxRows rows(a, placed.frame);
    cTerrainTriangle storage[eHeightmapShape::kTileTriCount];
    return CollideTriangles(TileTriangles(b, tile, placed, storage), a, placed, frameB, BoxTest(a, placed.frame, rows), info);
}

bool eCollision::CapsuleHeightmap(const eCapsuleShape& a, const eHeightmapShape& b, int tile, const mOCS& frameA,
                                  const mOCS& frameB, eCollisionContactInfo* info)
{
    IncrementStat("NP_CapsuleHeightmap");
    const cPartnerPlacement placed(a, frameA, frameB);
    const cCapsuleEnds ends(a, placed.frame);
    cTerrainTriangle storage[eHeightmapShape::kTileTriCount];
    return CollideTriangles(TileTriangles(b, tile, placed, storage), a, placed, frameB, CapsuleTest(a, placed.frame, ends),
        info);
}

bool eCollision::ShapeMesh(const eShape& a, const eMeshShape& b, int leaf, const mOCS& frameA, const mOCS& frameB,
                           eCollisionContactInfo* info)
{
    IncrementStat("NP_ShapeMesh");
    const cPartnerPlacement placed(a, frameA, frameB);
    cTerrainTriangle storage[kMaxPrimitiveTriangles];
    return CollideTrianglesGeneric(LeafTriangles(b, leaf, placed, storage), a, placed, frameB, info);
}

bool eCollision::ShapeHeightmap(const eShape& a, const eHeightmapShape& b, int tile, const mOCS& frameA,
                                const mOCS& frameB, eCollisionContactInfo* info)
{
    IncrementStat("NP_ShapeHeightmap");
    const cPartnerPlacement placed(a, frameA, frameB);
    cTerrainTriangle storage[eHeightmapShape::kTileTriCount];
    return CollideTrianglesGeneric(TileTriangles(b, tile, placed, storage), a, placed, frameB, info);
}

namespace {

// Beyond this many candidate axes per triangle a hull meets the triangles through GJK and
// EPA instead of separating axes.
constexpr int kMaxHullTriangleAxes = 24;

bool HullNeedsGenericTest(const eConvexHullShape& hull)
{
    return hull.GetFaceNormalCount() + 3 * hull.GetEdgeNormalCount() + 1 > kMaxHullTriangleAxes;
}

// The hull's face and edge directions turned into the terrain's space once per call; a hull
// that keeps to the axis limit has fewer than kMaxHullTriangleAxes of either.
struct cHullDirections {
    mVec3 faces[kMaxHullTriangleAxes];
    mVec3 edges[kMaxHullTriangleAxes];

    cHullDirections(const eConvexHullShape& hull, const mOCS& frame)
    {
        for (int i = 0; i < hull.GetFaceNormalCount(); ++i) {
            hull.GetFaceNormal(i, frame, &faces[i]);
        }
        for (int i = 0; i < hull.GetEdgeNormalCount(); ++i) {
            hull.GetEdgeNormal(i, frame, &edges[i]);
        }
    }
};

auto HullTest(const eConvexHullShape& hull, const mOCS& frame, const cHullDirections& directions)
{
    return [&hull, &frame, &directions](const cTerrainTriangle& t, mVec3* edges, float* depth, mVec3* normal) {
        return eCollision::ConvexHullTriangle(t.corners, edges, t.plane, hull, frame, hull.GetFaceNormalCount(),
            hull.GetEdgeNormalCount(), directions.faces, directions.edges, depth, normal, nullptr);
    };
}

// The hull's triangles of one leaf or tile, through separating axes while the hull keeps to
// the axis limit and through GJK and EPA beyond it; the statistic names the way taken.
bool CollideHullTriangles(const cGatheredTriangles& gathered, const eConvexHullShape& hull,
                          const cPartnerPlacement& placed, const mOCS& terrainFrame, const char* separatingStat,
                          const char* genericStat, eCollisionContactInfo* info)
{
    if (HullNeedsGenericTest(hull)) {
        eCollision::IncrementStat(genericStat);
        return CollideTrianglesGeneric(gathered, hull, placed, terrainFrame, info);
    }
    eCollision::IncrementStat(separatingStat);
    const cHullDirections directions(hull, placed.frame);
    return CollideTriangles(gathered, hull, placed, terrainFrame, HullTest(hull, placed.frame, directions), info);
}

} // namespace

bool eCollision::ConvexHullMesh(const eConvexHullShape& a, const eMeshShape& b, int leaf, const mOCS& frameA,
                                const mOCS& frameB, eCollisionContactInfo* info)
{
    const cPartnerPlacement placed(a, frameA, frameB);
    cTerrainTriangle storage[kMaxPrimitiveTriangles];
    return CollideHullTriangles(LeafTriangles(b, leaf, placed, storage), a, placed, frameB, "NP_ConvexMesh",
        "NP_ShapeMesh", info);
}

bool eCollision::ConvexHullHeightmap(const eConvexHullShape& a, const eHeightmapShape& b, int tile,
                                     const mOCS& frameA, const mOCS& frameB, eCollisionContactInfo* info)
{
    const cPartnerPlacement placed(a, frameA, frameB);
    cTerrainTriangle storage[eHeightmapShape::kTileTriCount];
    return CollideHullTriangles(TileTriangles(b, tile, placed, storage), a, placed, frameB, "NP_ConvexHullHeightmap",
        "NP_ShapeHeightmap", info);
}
