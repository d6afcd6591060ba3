#pragma once

// eCollision: the collision system's static services: the statistics that every test and
// query counts by name, the casts, contacts and objects recorded for the collision debug
// view each frame, the view's settings, and the drawing of what was recorded. Everything
// is process-wide and lives for the process; the lists are emptied once per map update.
// The narrow phase: the exact tests between pairs of primitive shapes, named after the two
// kinds with the first shape first, and the contact generation that turns two support
// features into contact points through the feature-pair table, filled once at library load.
// Main thread only.

#include "cFoundation/container/cSet.h"
#include "cFoundation/object/cHandle.h"
#include "eRuntime/collision/debug/eCollisionViewObject.h"
#include "eRuntime/collision/debug/eCollisionViewStat.h"
#include "eRuntime/collision/eContactResult.h"
#include "mAlgebra/mVec3.h"

#include <cstdint>
#include <span>

class cName;
class cObject;
class eBoxShape;
class eCamera;
class eCapsuleShape;
class eCollisionContactInfo;
class eCollisionSupport;
class eCompoundShape;
class eConvexHullShape;
class eHeightmapShape;
class eMeshShape;
class eMultiSphereShape;
class eShape;
class eSphereShape;
class eSurface;
class mBox;
class mOCS;
class mPlane;
class mRay;
class mTriangle;

class eCollision {
public:
    enum eObjectType : uint32_t {
        eObjectType_Biped = 0,
        eObjectType_Rigid = 1,
    };

    // Debug view flag bits.
    static constexpr uint32_t kViewShowEnvironment = 1;
    static constexpr uint32_t kViewRayCasts = 2;
    static constexpr uint32_t kViewSphereCasts = 4;
    static constexpr uint32_t kViewContacts = 8;
    static constexpr uint32_t kViewNoFluid = 16;
    static constexpr uint32_t kViewNoSoft = 32;
    static constexpr uint32_t kViewSelectionEnvironment = 64;
    static constexpr uint32_t kViewBroadphaseTree = 256;

    // Records each list keeps between two clears; later ones are dropped, so that a game
    // that stops clearing (paused) keeps a bounded debug record.
    static constexpr int kMaxRecords = 2048;

    struct RayCastRecord {
        mVec3 start;
        mVec3 direction; // unit
        float length;
        mVec3 hitPosition;
        mVec3 hitNormal;
        bool hit;
    };

    struct SphereCastRecord {
        mVec3 start;
        mVec3 direction; // unit
        float length;
        float radius;
        mVec3 contactPoint; // centre at the hit − normal × radius
        mVec3 hitCentre;
        mVec3 hitNormal;
        bool hit;
    };

    struct ContactRecord {
        mVec3 position;
        mVec3 normal;
    };

    // Statistics: one count per name, kept once created; ClearCollisionLists zeroes them.
    static void IncrementStat(const char* name);
    // The statistic of name, made with count 0 when new, for a caller that counts one name
    // at every call and looks it up once: statistics are never erased, so it stays valid.
    static const eCollisionViewStat& FindOrAddStat(const char* name);
    static void IncrementStat(const eCollisionViewStat& stat) { ++stat.m_value; }
    // The count of name; 0 for a name never counted.
    static int GetStat(const char* name);
    static const cSet<eCollisionViewStat>& GetStats();

    // Recorded casts and contacts.
    static void AddRayCast(const mRay& ray);
    // Marks the last recorded ray as hit; nothing when there is none, or when the last ray
    // cast could not be recorded.
    static void SetRayHit(const mVec3& position, const mVec3& normal);
    static void AddSphereCast(const mRay& ray, float radius);
    // Marks the last recorded sphere cast as hit (as SetRayHit); the contact point is
    // centre − normal × radius.
    static void SetSphereHit(const mVec3& centre, const mVec3& normal, float radius);
    static void AddContact(const mVec3& position, const mVec3& normal);
    // Nothing for a null object or one listed already this frame.
    static void AddObject(const cObject* object, bool active, const cName& shapeName, const cName& colliderName,
                          unsigned int mask, eObjectType type);

    static std::span<const RayCastRecord> GetRayCasts();
    static std::span<const SphereCastRecord> GetSphereCasts();
    static std::span<const ContactRecord> GetContacts();
    static std::span<const eCollisionViewObject> GetObjects();

    // Empties the four lists and zeroes every statistic (the names stay).
    static void ClearCollisionLists();

    // Queues the gizmos of the recorded casts and contacts that the view flags ask for
    // into camera's draw queue.
    static void Draw(const eCamera& camera);

    // The view's settings: flags (0 at start), the surface draw mask (all bits at start),
    // the hidden surfaces and the selected object (null at start).
    static uint32_t GetViewFlags();
    static void SetViewFlags(uint32_t flags);
    static uint32_t GetSurfaceDrawMask();
    static void SetSurfaceDrawMask(uint32_t mask);
    static void SetSurfaceHidden(cHandleT<eSurface> surface, bool hidden);
    static bool IsSurfaceHidden(cHandleT<eSurface> surface);
    static void SetSelectedObject(const cObject* object);

    // False for a handle that does not resolve, a surface whose mask misses the draw mask,
    // a soft surface while kViewNoSoft is set, or a hidden surface.
    static bool IsSurfaceDrawEnabled(cHandleT<eSurface> surface);
    static bool IsFluidDrawEnabled();
    // True for the selected object when it is not null.
    static bool IsObjectSelected(const cObject* object);

    // Narrow phase.
    using ContactFunc = int (*)(const eCollisionSupport* first, const eCollisionSupport* second,
                                eContactResult* out);

    static constexpr int kMaxResults = 32;

    // Each test returns true on overlap, after appending its contacts (normals from the
    // first shape to the second), and false on separation, after storing the separating
    // axis. Frames are the complete placements of the shapes in one common space.
    static bool SphereSphere(const eSphereShape& a, const eSphereShape& b, const mOCS& frameA, const mOCS& frameB,
                             eCollisionContactInfo* info);
    static bool SphereCapsule(const eSphereShape& a, const eCapsuleShape& b, const mOCS& frameA, const mOCS& frameB,
                              eCollisionContactInfo* info);
    static bool CapsuleCapsule(const eCapsuleShape& a, const eCapsuleShape& b, const mOCS& frameA,
                               const mOCS& frameB, eCollisionContactInfo* info);
    static bool BoxSphere(const eBoxShape& a, const eSphereShape& b, const mOCS& frameA, const mOCS& frameB,
                          eCollisionContactInfo* info);
    static bool BoxCapsule(const eBoxShape& a, const eCapsuleShape& b, const mOCS& frameA, const mOCS& frameB,
                           eCollisionContactInfo* info);
    static bool BoxBox(const eBoxShape& a, const eBoxShape& b, const mOCS& frameA, const mOCS& frameB,
                       eCollisionContactInfo* info);

    // Generic convex collision through the shapes' point and feature supports alone.
    static constexpr int kConvexIterations = 100;

    // GJK on the Minkowski difference a − b: true when the shapes overlap. The last simplex
    // (its points, the newest last) goes to simplex when given; when the shapes are found
    // apart in intersection mode, axis (zeroed first, when given) holds the direction that
    // separates them, not normalised. Distance mode stops when the nearest point stops
    // moving instead.
    static bool GJK(const eShape* a, const eShape* b, const mOCS& frameA, const mOCS& frameB, bool distance,
                    int maxIterations, mVec3* simplex, mVec3* axis, int* simplexCount, int* iterations);
    // a's point furthest along d less b's point furthest along −d (d normalised unless zero).
    static void GJKGetSupport(const mVec3& d, const eShape* a, const eShape* b, const mOCS& frameA,
                              const mOCS& frameB, mVec3* out);
    // The expanding polytope from the four points of an enclosing GJK simplex: the unit
    // normal and depth of the shallowest way out of a − b, normal pointing from a to b. Every
    // call keeps its polytope on its own stack, so calls may nest or run side by side. A
    // simplex too flat to hold a polytope, or one that breaks down on the way, answers the
    // shallowest of the support directions tried, never a NaN. Up to maxTrianglesOut faces
    // of the final polytope go to trianglesOut when given.
    static void EPA(const eShape* a, const eShape* b, const mOCS& frameA, const mOCS& frameB, const mVec3* simplex,
                    mVec3* normal, float* depth, int maxIterations, int maxTrianglesOut, mTriangle* trianglesOut,
                    int* iterations);
    // The pair test of shapes without a dedicated one: contacts with normals running from b
    // to a (the dispatch therefore calls it with the second shape first); on a miss, the
    // separating axis when GJK found one.
    static bool GenericConvexCollide(const eShape* a, const eShape* b, const mOCS& frameA, const mOCS& frameB,
                                     eCollisionContactInfo* info);
    // True, with the separating direction (not normalised), when the shapes are apart.
    static bool GetSeperationAxis(const eShape* a, const eShape* b, const mOCS& frameA, const mOCS& frameB,
                                  mVec3* axis);
    // One projection-interval test on axis: false, with the axis stored as separation axis
    // in info (unless null), when [minA, maxA] and [minB, maxB] are apart; otherwise, with findDepth, keeps
    // the shallower of *depth and this axis's overlap (normal from A to B).
    static bool TestSeperationAxis(float minA, float maxA, float minB, float maxB, const mVec3& axis, float* depth,
                                   mVec3* normal, eCollisionContactInfo* info, bool findDepth);
    // The plane of a triangle's three corners; true when frame's origin lies behind it.
    static bool IsBehindTriangle(const mVec3* triangle, const mOCS& frame, mPlane* plane);
    // True when the bounds of the triangle's corners and box overlap or touch on every axis.
    static bool AABBContainsTriangle(const mVec3* triangle, const mBox& box);
    // A shape against one triangle (corners in the shape frame's space, plane normal used
    // as it is): true when no axis separates them, the shallowest overlap then in depth
    // and normal (from the shape toward the triangle; lowered only, never raised) and the
    // unit edge directions (corner i less corner i + 1) in edges. False on the first
    // separating axis, which the record keeps (a caller that passes over a missed
    // triangle gives no record). No contacts, no statistic.
    static bool SphereTriangle(const mVec3* corners, mVec3* edges, const mPlane& plane, const eSphereShape& sphere,
                               const mOCS& frame, float* depth, mVec3* normal, eCollisionContactInfo* info);
    // boxMin, boxMax: the box's least and greatest value on each of its frame's rows.
    static bool BoxTriangle(const mVec3* corners, mVec3* edges, const mPlane& plane, const eBoxShape& box,
                            const mOCS& frame, const float* boxMin, const float* boxMax, float* depth, mVec3* normal,
                            eCollisionContactInfo* info);
    // ends: the capsule's upper and lower segment ends, for the axes they form.
    static bool CapsuleTriangle(const mVec3* corners, mVec3* edges, const mPlane& plane, const eCapsuleShape& capsule,
                                const mOCS& frame, const mVec3* ends, float* depth, mVec3* normal,
                                eCollisionContactInfo* info);

    // A shape against one leaf of a mesh or one tile of a heightmap (b, in frameB): the
    // contacts of every triangle the shape overlaps, appended while the record has room,
    // sub-object B the triangle's place in its leaf or tile. True when the record then
    // holds any contact; it is never cleared.
    static bool SphereMesh(const eSphereShape& a, const eMeshShape& b, int leaf, const mOCS& frameA,
                           const mOCS& frameB, eCollisionContactInfo* info);
    static bool BoxMesh(const eBoxShape& a, const eMeshShape& b, int leaf, const mOCS& frameA, const mOCS& frameB,
                        eCollisionContactInfo* info);
    static bool CapsuleMesh(const eCapsuleShape& a, const eMeshShape& b, int leaf, const mOCS& frameA,
                            const mOCS& frameB, eCollisionContactInfo* info);
    static bool SphereHeightmap(const eSphereShape& a, const eHeightmapShape& b, int tile, const mOCS& frameA,
                                const mOCS& frameB, eCollisionContactInfo* info);
    static bool BoxHeightmap(const eBoxShape& a, const eHeightmapShape& b, int tile, const mOCS& frameA,
                             const mOCS& frameB, eCollisionContactInfo* info);
    static bool CapsuleHeightmap(const eCapsuleShape& a, const eHeightmapShape& b, int tile, const mOCS& frameA,
                                 const mOCS& frameB, eCollisionContactInfo* info);
    // Any convex shape, each triangle through the generic convex test.
    static bool ShapeMesh(const eShape& a, const eMeshShape& b, int leaf, const mOCS& frameA, const mOCS& frameB,
                          eCollisionContactInfo* info);
    static bool ShapeHeightmap(const eShape& a, const eHeightmapShape& b, int tile, const mOCS& frameA,
                               const mOCS& frameB, eCollisionContactInfo* info);
    // A hull against a leaf or tile the same way, each triangle through ConvexHullTriangle;
    // a hull of more than 24 axes per triangle meets each triangle through GJK and EPA.
    static bool ConvexHullMesh(const eConvexHullShape& a, const eMeshShape& b, int leaf, const mOCS& frameA,
                               const mOCS& frameB, eCollisionContactInfo* info);
    static bool ConvexHullHeightmap(const eConvexHullShape& a, const eHeightmapShape& b, int tile,
                                    const mOCS& frameA, const mOCS& frameB, eCollisionContactInfo* info);
    // The tests with a shape made of parts: each part of the composite shape (a child of a
    // compound, a sphere of a multi-sphere) meets the other shape through the existing
    // tests; every contact carries the indices of the parts in its sub-object bytes (0 for
    // a shape of one part) and normals from the first shape to the second.
    static bool BoxCompound(const eBoxShape& a, const eCompoundShape& b, const mOCS& frameA, const mOCS& frameB,
                            eCollisionContactInfo* info);
    static bool SphereCompound(const eSphereShape& a, const eCompoundShape& b, const mOCS& frameA,
                               const mOCS& frameB, eCollisionContactInfo* info);
    static bool CapsuleCompound(const eCapsuleShape& a, const eCompoundShape& b, const mOCS& frameA,
                                const mOCS& frameB, eCollisionContactInfo* info);
    static bool ShapeCompound(const eShape& a, const eCompoundShape& b, const mOCS& frameA, const mOCS& frameB,
                              eCollisionContactInfo* info);
    static bool CompoundCompound(const eCompoundShape& a, const eCompoundShape& b, const mOCS& frameA,
                                 const mOCS& frameB, eCollisionContactInfo* info);
    // primitive names the heightmap tile or mesh leaf.
    static bool CompoundHeightmap(const eCompoundShape& a, const eHeightmapShape& b, int primitive,
                                  const mOCS& frameA, const mOCS& frameB, eCollisionContactInfo* info);
    static bool CompoundMesh(const eCompoundShape& a, const eMeshShape& b, int primitive, const mOCS& frameA,
                             const mOCS& frameB, eCollisionContactInfo* info);
    static bool BoxMultiSphere(const eBoxShape& a, const eMultiSphereShape& b, const mOCS& frameA,
                               const mOCS& frameB, eCollisionContactInfo* info);
    static bool SphereMultiSphere(const eSphereShape& a, const eMultiSphereShape& b, const mOCS& frameA,
                                  const mOCS& frameB, eCollisionContactInfo* info);
    static bool ShapeMultiSphere(const eShape& a, const eMultiSphereShape& b, const mOCS& frameA,
                                 const mOCS& frameB, eCollisionContactInfo* info);
    static bool MultiSphereCapsule(const eMultiSphereShape& a, const eCapsuleShape& b, const mOCS& frameA,
                                   const mOCS& frameB, eCollisionContactInfo* info);
    static bool MultiSphereHeightmap(const eMultiSphereShape& a, const eHeightmapShape& b, int primitive,
                                     const mOCS& frameA, const mOCS& frameB, eCollisionContactInfo* info);
    static bool MultiSphereMesh(const eMultiSphereShape& a, const eMeshShape& b, int primitive, const mOCS& frameA,
                                const mOCS& frameB, eCollisionContactInfo* info);
    static bool MultiSphereMultiSphere(const eMultiSphereShape& a, const eMultiSphereShape& b, const mOCS& frameA,
                                       const mOCS& frameB, eCollisionContactInfo* info);
    static bool MultiSphereCompound(const eMultiSphereShape& a, const eCompoundShape& b, const mOCS& frameA,
                                    const mOCS& frameB, eCollisionContactInfo* info);

    // The tests against a convex hull, in the hull's local space; a miss stores the axis in
    // world space. The box and hull–hull tests hand pairs of more than 24 candidate axes to
    // GenericConvexCollide with the shapes exchanged.
    static bool SphereConvexHull(const eSphereShape& a, const eConvexHullShape& b, const mOCS& frameA,
                                 const mOCS& frameB, eCollisionContactInfo* info);
    static bool CapsuleConvexHull(const eCapsuleShape& a, const eConvexHullShape& b, const mOCS& frameA,
                                  const mOCS& frameB, eCollisionContactInfo* info);
    static bool BoxConvexHull(const eBoxShape& a, const eConvexHullShape& b, const mOCS& frameA, const mOCS& frameB,
                              eCollisionContactInfo* info);
    static bool ConvexHullConvexHull(const eConvexHullShape& a, const eConvexHullShape& b, const mOCS& frameA,
                                     const mOCS& frameB, eCollisionContactInfo* info);
    // The separating-axis search of a hull (placed by hullFrame in the triangle's space)
    // against one triangle: true, with *depth and *normal (from the hull toward the
    // triangle) lowered to the shallowest overlap, when no axis separates; false, with the
    // axis stored in info (unless null), otherwise. Writes the triangle's unit edge
    // directions to edges. The face and edge normals are the hull's, already turned into
    // the triangle's space.
    static bool ConvexHullTriangle(const mVec3* corners, mVec3* edges, const mPlane& plane,
                                   const eConvexHullShape& hull, const mOCS& hullFrame, int faceNormalCount,
                                   int edgeNormalCount, const mVec3* faceNormals, const mVec3* edgeNormals,
                                   float* depth, mVec3* normal, eCollisionContactInfo* info);

    // Appends to info the contacts of two touching features, every one with this normal
    // and depth; with transform set, the normal and points are first placed by frame.
    static void GenerateContacts(const eCollisionSupport* first, const eCollisionSupport* second,
                                 eCollisionContactInfo* info, const mVec3& normal, float depth, bool transform,
                                 const mOCS& frame);

    // The routine for [first kind][second kind]; null below the diagonal.
    static ContactFunc GetContactFunc(int firstKind, int secondKind) { return s_contactFunc[firstKind][secondKind]; }
    // The points of edge a0–a1 where it meets edge b0–b1, as the edge pair's contacts take
    // them: the two ends of their overlap along a0–a1 when the edges run parallel (none when
    // they do not overlap), otherwise the one point of a0–a1 nearest b0–b1's line. Returns
    // how many went to onFirst.
    static int GetEdgeEdgePoints(const mVec3& a0, const mVec3& a1, const mVec3& b0, const mVec3& b1,
                                 mVec3 onFirst[2]);

private:
    friend struct eCollisionContactTableInit;

    static void InitContactFunctions();

    static int GetPointPointContacts(const eCollisionSupport* first, const eCollisionSupport* second,
                                     eContactResult* out);
    static int GetPointEdgeContacts(const eCollisionSupport* first, const eCollisionSupport* second,
                                    eContactResult* out);
    static int GetPointTriContacts(const eCollisionSupport* first, const eCollisionSupport* second,
                                   eContactResult* out);
    static int GetPointCircleContacts(const eCollisionSupport* first, const eCollisionSupport* second,
                                      eContactResult* out);
    static int GetEdgeEdgeContacts(const eCollisionSupport* first, const eCollisionSupport* second,
                                   eContactResult* out);
    static int GetEdgeTriContacts(const eCollisionSupport* first, const eCollisionSupport* second,
                                  eContactResult* out);
    static int GetEdgeFaceContacts(const eCollisionSupport* first, const eCollisionSupport* second,
                                   eContactResult* out);
    static int GetEdgeCircleContacts(const eCollisionSupport* first, const eCollisionSupport* second,
                                     eContactResult* out);
    static int GetTriTriContacts(const eCollisionSupport* first, const eCollisionSupport* second,
                                 eContactResult* out);
    static int GetTriFaceContacts(const eCollisionSupport* first, const eCollisionSupport* second,
                                  eContactResult* out);
    static int GetTriCircleContacts(const eCollisionSupport* first, const eCollisionSupport* second,
                                    eContactResult* out);
    static int GetFaceFaceContacts(const eCollisionSupport* first, const eCollisionSupport* second,
                                   eContactResult* out);
    static int GetFaceCircleContacts(const eCollisionSupport* first, const eCollisionSupport* second,
                                     eContactResult* out);
    static int GetCircleCircleContacts(const eCollisionSupport* first, const eCollisionSupport* second,
                                       eContactResult* out);

    // Clips the incident polygon by the reference polygon's sides and projects it onto
    // the reference plane; sides whose mask bit is clear trim but add no crossings.
    static int Clip(const eCollisionSupport* reference, const eCollisionSupport* incident, eContactResult* out,
                    unsigned edgeMask);
    static int ClipCircle(const eCollisionSupport* polygon, const eCollisionSupport* circle, eContactResult* out,
                          unsigned edgeMask);
    // Where the line origin + t·direction enters and leaves the infinite cylinder.
    static bool IntersectCylinder(const mVec3& axis, const mVec3& centre, float radius, const mVec3& origin,
                                  const mVec3& direction, float* tIn, float* tOut);

    static ContactFunc s_contactFunc[5][5];
};
