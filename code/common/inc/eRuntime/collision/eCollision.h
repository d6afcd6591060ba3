#pragma once

// eCollision: the collision system's static services: the statistics that every test and
// query counts by name, the casts, contacts and objects recorded for the collision debug
// view each frame, the view's settings, and the drawing of what was recorded. Everything
// is process-wide and lives for the process; the lists are emptied once per map update.
// Main thread only.

#include "cFoundation/container/cSet.h"
#include "cFoundation/object/cHandle.h"
#include "eRuntime/collision/debug/eCollisionViewObject.h"
#include "eRuntime/collision/debug/eCollisionViewStat.h"
#include "mAlgebra/mVec3.h"

#include <cstdint>
#include <span>

class cName;
class cObject;
class eCamera;
class eSurface;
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
};
