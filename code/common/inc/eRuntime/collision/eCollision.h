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
#include "eRuntime/collision/pair/eContactResult.h"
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
class eHeightmapShape;
class eMeshShape;
class eMultiSphereShape;
class eShape;
class eSphereShape;
class eSurface;
class mOCS;
class mRay;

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
    static bool MultiSphereMultiSphere(const eMultiSphereShape& a, const eMultiSphereShape& b, const mOCS& frameA,
                                       const mOCS& frameB, eCollisionContactInfo* info);
    static bool MultiSphereCompound(const eMultiSphereShape& a, const eCompoundShape& b, const mOCS& frameA,
                                    const mOCS& frameB, eCollisionContactInfo* info);

    // Appends to info the contacts of two touching features, every one with this normal
    // and depth; with transform set, the normal and points are first placed by frame.
    static void GenerateContacts(const eCollisionSupport* first, const eCollisionSupport* second,
                                 eCollisionContactInfo* info, const mVec3& normal, float depth, bool transform,
                                 const mOCS& frame);

    // The routine for [first kind][second kind]; null below the diagonal.
    static ContactFunc GetContactFunc(int firstKind, int secondKind) { return s_contactFunc[firstKind][secondKind]; }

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
