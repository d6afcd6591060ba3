#pragma once

// eNavMesh: where characters may walk. Up to 254 triangles over 16-bit vertices, their
// adjacency, the connection map (for every ordered pair of triangles, the edge through
// which a walker leaves the first on the way to the second), and links from triangle
// edges into other meshes. A mesh lives in the pool of the map or region that loaded it;
// only meshes in the registry of active meshes (at most 64, filled by the region that
// enters the world) are seen by the queries over all meshes. Coordinates are mesh-local
// (world = local + the world offset), Z up. Main thread only.

#include "eRuntime/nav/eNavPortal.h"
#include "eRuntime/nav/eNavTri.h"
#include "eRuntime/nav/eNavVert.h"
#include "eRuntime/system/eResourceGroup.h"

#include "cFoundation/container/cArray.h"
#include "cFoundation/object/cObject.h"
#include "mAlgebra/mBox.h"
#include "mAlgebra/mVec3.h"

#include <cstdint>

class mRay;
struct eNavMeshPos;

class eNavMesh : public cReflected<eNavMesh, cObject> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eNavMesh", .friendlyName = "NavMesh", .id = 196,
        .dataDirectory = "NavMeshes", .fileExtension = "nav", .flags = 4};
    static constexpr unsigned int kVersion = 3; // of the stored block, the only one read
    static constexpr int kMaxTris = 254; // a triangle index of 255 means none
    static constexpr int kMaxVerts = 762; // three of its own for every triangle
    static constexpr int kMaxActive = 64; // meshes in the registry

    // An edge of a triangle, from vertex (edge - 1) to vertex (edge mod 3); neighbour entry
    // edge - 1, link flag 0x10 << (edge - 1).
    enum eNavEdge : uint8_t {
        None = 0, // no edge: no route, or the triangle as a whole
        Edge01 = 1,
        Edge12 = 2,
        Edge20 = 3,
    };

    // Empty, inactive; extents and world offset are set by Read, ComputeExtents,
    // CreateBasicNavMesh and SetWorldOffset.
    explicit eNavMesh(cBase* owner);
    // Leaves the registry, so a destroyed mesh is never found by a query.
    ~eNavMesh() override;
    // The object part, the four arrays, the extents and the offset. The registry entry is
    // not copied: the mesh stays active exactly when it was.
    eNavMesh& operator=(const eNavMesh& source);

    // "General" (after the base's): "NavTris", "NavVerts", "Links". The block holds the
    // triangles, vertices, connection map, extents, world offset and links. Version 3
    // only. A block whose counts, indices, neighbours, connection map or links point
    // outside the mesh is refused (logged) and changes none of the mesh's arrays.
    static const cFields& Fields();

    const cArray<eNavTri>& GetNavTris() const { return m_tris; }
    const cArray<eNavVert>& GetNavVerts() const { return m_verts; }
    const cArray<eNavPortal>& GetPortals() const { return m_links; }
    int GetNumNavTris() const { return m_tris.GetSize(); }
    int GetNumNavVerts() const { return m_verts.GetSize(); }
    int GetNumPortals() const { return m_links.GetSize(); }
    const mBox& GetExtents() const { return m_extents; }
    const mVec3& GetWorldOffset() const { return m_worldOffset; }
    void SetWorldOffset(const mVec3* offset) { m_worldOffset = *offset; }

    // The "Links" property: one element a link, shown by its triangle and target; an
    // element reads as an empty handle and cannot be set (links change only through
    // AddLink and RemoveLink).
    cHandleT<eNavMesh> GetPortals(int /*index*/) const { return {}; }
    void SetPortals(int /*index*/, cHandleT<eNavMesh> /*target*/) {}
    void GetPortalName(int index, char* out) const;

    // Links. AddLink sets the triangle's link flag (kFlag_LinkedTri for edge None) and
    // appends the link; RemoveLink removes the first link of the triangle and leaves its
    // flags. A triangle outside the mesh is refused (logged).
    void AddLink(uint8_t tri, eNavEdge edge, eNavMesh* target, uint8_t targetTri);
    void RemoveLink(uint8_t tri);
    // The first link of tri, when its flags say it is linked (through edge, unless edge is
    // None); null otherwise.
    const eNavPortal* IsLinkedTri(uint8_t tri, eNavEdge edge) const;
    // The first of the edges 1 to 3 whose link flag is set; None without one.
    eNavEdge GetLinkedEdge(uint8_t tri) const;

    // The connection map: None for an index outside the triangles.
    eNavEdge GetConnection(int from, int to) const;
    // Indices are the caller's: inside the triangles, with the map sized for them.
    void SetConnection(int from, int to, eNavEdge edge);
    // Bytes of the map of n triangles: 2 bits a pair, padded to whole bytes.
    static int CalcConnectionMapSize(int n);
    // The byte of the pair's entry, and its bit offset (0, 2, 4 or 6) in bitOffset.
    int GetMapIndexOffset(int from, int to, int& bitOffset) const;

    // Sizes the connection map to the triangles (bytes kept, new ones 0), makes the
    // extents the box of the triangles' vertices and marks the mesh dirty.
    void ComputeExtents();
    // Appends the tools' starter triangle (-10, 0, 0), (0, 10, 0), (0, 0, 0) m and computes
    // the extents; more than one triangle is not built (a warning says so).
    void CreateBasicNavMesh(int numTris);

    // The registry. Activating an active mesh or a 65th one does nothing; deactivating an
    // inactive one does nothing.
    void Activate(bool on);
    bool IsActive() const { return m_bActive; }
    // Slot 0 to kMaxActive - 1; null for an empty slot.
    static eNavMesh* GetActiveNavMesh(int slot) { return s_activeNavMeshes[slot]; }
    static int GetNumActiveNavMeshes() { return s_numActiveNavMeshes; }

    // Triangles and edges, mesh-local. Indices are the caller's: inside the mesh, edges 1
    // to 3 where an edge is needed.
    void GetNavTriVerts(int tri, mVec3 out[3]) const;
    void GetAllEdgeVerts(int tri, mVec3 out[3], int index[3]) const;
    // False for a triangle outside the mesh.
    bool GetTriCenter(uint8_t tri, mVec3* out) const;
    // The edge's two vertex indices in index, and their positions in out unless it is
    // null: edge 1 is (0, 1), edge 2 (1, 2), any other (2, 0).
    void GetEdgeVerts(int tri, eNavEdge edge, mVec3 out[2], int index[2]) const;
    bool GetEdgeCenter(uint8_t tri, eNavEdge edge, mVec3& out) const;
    // The unit normal of the edge in the triangle's plane, pointing out of the triangle.
    void GetEdgeNormal(uint8_t tri, eNavEdge edge, mVec3& out) const;
    // The triangle across the edge; null (kNone) for edge None or the border.
    const eNavTri* GetEdgeTri(int tri, eNavEdge edge) const;
    uint8_t GetEdgeTriIndex(int tri, eNavEdge edge) const;
    // The solid ends of the edge as vertex indices (-1 for an end that is not solid), in
    // GetEdgeVerts order; true when either is solid.
    bool GetSolidVerts(uint8_t tri, eNavEdge edge, int out[2]) const;

    // The walk every containment, clamping and steering query rests on: the first edge
    // (in the order 1, 2, 3) that the horizontal segment from-to crosses, skipping an edge
    // into the triangle exclude; from moves onto the crossing (its height taken along the
    // edge). crossedNeighbor gets the triangle across it and linked whether the edge is
    // linked, when given. None when to lies in the triangle (crossedNeighbor kNone).
    eNavEdge ClampToEdge(int tri, mVec3* from, const mVec3* to, uint8_t* crossedNeighbor, bool* linked,
                         uint8_t exclude) const;
    // Puts point on the triangle's surface straight below or above it; a triangle the
    // vertical probe misses gives the mean of its vertex heights.
    void GetPointOnNavTri(mVec3* point, uint8_t tri) const;
    // The world point lies over the triangle or on its border, not below all of it.
    bool ContainsPointAtTri(const mVec3& point, uint8_t tri) const;
    // The world point lies inside the extents (from just below them to 10000 m up) and,
    // unless quick, over a triangle: the nearest one below it, with its height above it.
    // Quick answers for the extents alone, with a height of 0.
    bool Contains(const mVec3& point, float& height, uint8_t& tri, bool quick) const;
    // The active mesh with a triangle nearest below the world point (the first of equals);
    // null, tri unchanged, when there is none.
    static eNavMesh* FindNavMeshFromPoint(const mVec3* point, uint8_t& tri);
    // The same from the position's point, into its mesh and triangle; false, position
    // unchanged, when there is none.
    static bool FindNavMeshFromPoint(eNavMeshPos* position);
    // How far the position lies above its triangle's surface; 0 without a mesh or triangle.
    static float GetHeightOverNavTri(const eNavMeshPos* position);
    // Moves the local point to the closest point of the edge, kept 0.02 m inside its ends.
    // False for edge None.
    bool FindClosestPoint(mVec3* point, uint8_t tri, eNavEdge edge) const;
    // Picking for the tools, the world ray against the triangles (tri: the last one hit;
    // edge: 0 to 2, the edge toward the hit) and, with size > 0, against boxes of that
    // half-size around the vertices (vert: the nearest hit). The ray's length becomes the
    // distance kept.
    bool Intersect(mRay& ray, int* tri, int* vert, int* edge, float size) const;

    // Positions and movement. The height above the surface to which clamped positions are
    // raised.
    static constexpr float s_fSurfaceOffset = 0.01f;
    // Snaps the position onto this mesh. With a triangle set: true when the point lies over
    // it or over one of its neighbours (inside becomes true). Otherwise the first triangle
    // under the point, or, with closest, the nearest surface point under it or else the
    // nearest border point (0.02 m inside the edge's ends); inside tells whether a triangle
    // lay under the point. False when the mesh offers nothing.
    bool ClampPoint(eNavMeshPos* position, bool closest, bool* inside) const;
    // The nearest point of all active meshes, a mesh under the point winning over any
    // border; false, position unchanged, when no mesh offers one.
    static bool ClampToClosest(eNavMeshPos* position);
    // Moves the position toward target across the meshes, through linked edges into other
    // meshes, stopping on the border where the walkable area ends (no sliding). True when
    // the movement was cut short. The float is not used. With keepAboveSurface the position
    // stays at least s_fSurfaceOffset above the surface.
    static bool ClampMovement(eNavMeshPos* position, const mVec3* target, float unused, bool keepAboveSurface);
    // A point inside a triangle about distance away, in direction or a random one, on
    // the linked mesh when followLinks and the triangle found is linked. False without a
    // mesh, or when the linked mesh is not loaded.
    static bool FindRandomPos(eNavMeshPos* position, float distance, const mVec3* direction, bool followLinks);
    // The squared straight distance between the two positions' surface points; -1 when
    // either is not on a mesh.
    static float FindNavDistanceSquared(const eNavMeshPos* a, const eNavMeshPos* b);

    // Steering: the horizontal unit direction in which a walker at from should move now to
    // reach to (zero when it stands on its goal), read from the connection map and bent
    // around the solid corners of up to lookahead edges ahead, kept radius from them.
    // Across meshes it steers to the best link of its own mesh first. False without a
    // route.
    static bool FindPath(mVec3* direction, const eNavMeshPos* from, const eNavMeshPos* to, int lookahead,
                         float radius);
    // The link of this mesh that starts the chain toward goal (at most depth further
    // meshes) nearest the world point, by the sum of squared distances to each link's
    // edge or triangle centre; cost gets that sum. Links arriving on exclude are not
    // followed. Null when goal cannot be reached.
    const eNavPortal* FindBestPortal(const mVec3& point, const eNavMesh* goal, int depth, float* cost,
                                     uint8_t exclude) const;
    // The world position that FindBestPortal measures a link of this mesh by: the centre of
    // its edge, or of its triangle for a link through the whole triangle.
    mVec3 GetPortalLocation(const eNavPortal& link) const;

    // The object's references, then the target of every link that resolves: the links are
    // records, which no row of the table visits.
    void VisitReferences(unsigned int mask, cBase* referrer, cVisitFunc visit, void* context,
                         unsigned int flags) override;

private:
    struct cContents; // what a read checks before it takes it
    // The whole mesh in one form, read aside and kept only when it is sound.
    void WriteMesh(cWriteBlock& block) const;
    bool ReadMesh(cReadBlock& block);
    // The first bit of the pair's entry in the map of numTris triangles.
    static int MapBitOf(int numTris, int from, int to) { return 2 * (numTris * from + to); }
    bool IsTriIndex(int tri) const { return tri >= 0 && tri < GetNumNavTris(); }
    // The triangle, or null (logged for operation) when tri lies outside the mesh.
    eNavTri* EditTri(uint8_t tri, const char* operation);
    // The first link of tri; given an edge, the first that leads through that edge or
    // through the triangle as a whole, so that a triangle linked on two edges is left
    // through the one crossed.
    const eNavPortal* FindFirstLink(uint8_t tri, eNavEdge through = None) const;
    bool IsBelowEveryVert(int tri, const mVec3& local) const;
    // The walk of every containment test, from start (inside tri) to the local point:
    // None when the point lies over the triangle in XY, its border within 1e-5 included
    // (crossedNeighbor kNone); otherwise the edge crossed, start on the crossing.
    eNavEdge WalkToPoint(int tri, mVec3* start, const mVec3& local, uint8_t* crossedNeighbor) const;
    bool IsInsideExtents(const mVec3& local) const;
    // The local point lies within the triangle's horizontal bounds, or just outside them.
    bool IsNearTriBounds(int tri, const mVec3& local) const;
    // The nearest triangle below the local point, with its height above it; false when
    // there is none.
    bool FindTriBelow(const mVec3& local, float& height, uint8_t& tri) const;
    // The surface height under the local point on tri.
    float GetSurfaceHeight(const mVec3& local, uint8_t tri) const;
    // One mesh's part of ClampMovement: the link crossed (the position now on its target),
    // or null when the movement ended in this mesh.
    const eNavPortal* ClampLocalMovement(eNavMeshPos* position, const mVec3* target, bool keepAboveSurface) const;
    // A link that leads somewhere: its target is loaded and holds the arrival triangle.
    static bool IsCrossable(const eNavPortal& link);

    // The funnel of two horizontal unit rays from the walker that steering narrows edge by
    // edge; cosine is that of its half-angle.
    struct cTestRays {
        mVec3 rays[2] = {mVec3(0.0f), mVec3(0.0f)};
        mVec3 middle {0.0f};
        float cosine = 0.0f;

        // The middle and the half-angle of the two rays.
        void CenterOnRays();
    };
    // Same-mesh steering; false when from and to are on different meshes or have no route.
    bool FindLocalPath(mVec3* direction, const eNavMeshPos* from, const eNavMeshPos* to, int lookahead,
                       float radius) const;
    // A funnel toward the solid corners of the edge; false (funnel untouched) without one.
    bool InitializeTestRays(uint8_t tri, eNavEdge edge, const mVec3& origin, cTestRays& funnel, float radius) const;
    // Narrows the funnel with the next edge; false when the edge does not narrow it.
    bool ConstrainTestRays(uint8_t tri, eNavEdge edge, const mVec3& origin, cTestRays& funnel, float radius) const;
    // The edge's ends, each pulled toward the other by radius when the origin and the edge
    // leave room for it; horizontal use only.
    void GetShrunkEdgeEnds(uint8_t tri, eNavEdge edge, const mVec3& origin, float radius, mVec3 ends[2]) const;
    // GetSolidVerts, then, when an end is solid, the shrunk ends.
    bool GetSolidEdgeEnds(uint8_t tri, eNavEdge edge, const mVec3& origin, float radius, int solid[2],
                          mVec3 ends[2]) const;
    void RemoveFromRegistry();

    static eNavMesh* s_activeNavMeshes[kMaxActive];
    static int s_numActiveNavMeshes;

    // Declared so that destruction frees links, map, vertices, triangles in that order.
    cArray<eNavTri> m_tris;
    cArray<eNavVert> m_verts;
    cArray<uint8_t> m_connectionMap;
    mBox m_extents;
    mVec3 m_worldOffset;
    cArray<eNavPortal> m_links;
    bool m_bActive = false;
};

class eNavMeshGroup : public eResourceGroup<eNavMeshGroup, eNavMesh, 197, "eNavMeshGroup"> { using eResourceGroup::eResourceGroup; };

extern template class cReflected<eNavMesh, cObject>;
extern template class cReflected<eNavMeshGroup, cGroup>;
