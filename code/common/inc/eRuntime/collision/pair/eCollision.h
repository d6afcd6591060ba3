#pragma once

// eCollision: the narrow phase: the exact tests between pairs of primitive shapes, named
// after the two kinds with the first shape first, and the contact generation that turns
// two support features into contact points through the feature-pair table. Only static
// members; the table is filled once at library load and read-only afterwards. Main thread
// only, as the statistics the tests count into.

#include "eRuntime/collision/pair/eContactFeature.h"
#include "mAlgebra/mVec3.h"

class eBoxShape;
class eCapsuleShape;
class eCollisionContactInfo;
class eCollisionSupport;
class eSphereShape;
class mOCS;

// What one feature-pair routine writes per contact: a point on its first support, one on
// its second, and the tag.
struct eContactResult {
    mVec3 pointA;
    mVec3 pointB;
    eContactFeature feature;
};

class eCollision {
public:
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
