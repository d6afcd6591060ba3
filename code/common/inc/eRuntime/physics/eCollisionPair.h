#pragma once

// eCollisionPair: one potential contact between two bodies, or between a body and one
// primitive of static geometry (a mesh leaf or a heightmap tile). Once a sub-step the world
// collides it: the shape test runs, a separating axis is cached when the shapes are apart,
// contact events reach the controllers that want them, and the contacts become solver
// records warm-started from the impulses they carried last sub-step. The broadphase owns
// its pairs and links each into its awake or sleeping ring and into the pair ring of each
// of its bodies; a pair owns neither body, only its contact-impulse records. Main thread only.

#include "cFoundation/container/cRing.h"
#include "mAlgebra/mVec3.h"

#include <cstdint>

class eCollisionContactInfo;
class eConstraintRecord;
class eConstraintSolver;
class eGeom;
class eRigidBodyState;
class eShape;
class eSurface;
struct eContactImpulse;
struct eSurfacePropertyPair;

class eCollisionPair {
public:
    // Bits of the flag word.
    enum eFlags : uint16_t {
        kUnvisited = 0x1, // not yet found again by the current pair search of a body
        kAxisCached = 0x2, // the separating axis holds the last failed test's axis
        kContactsOnly = 0x4, // events are reported, no impulse is applied
        kInSleepingRing = 0x8,
    };

    // No static geometry, links, primitive, flags, records or impulses; bodies and axis unset.
    // Inline: pair searches make a candidate for every overlap they find.
    eCollisionPair() : m_pBodyA(nullptr), m_pBodyB(nullptr) {}
    eCollisionPair(eRigidBodyState* a, eRigidBodyState* b) : m_pBodyA(a), m_pBodyB(b) {}
    eCollisionPair(eRigidBodyState* a, eRigidBodyState* b, uint16_t primitive)
        : m_pBodyA(a), m_pBodyB(b), m_primitive(primitive)
    {
    }
    // A static pair: body B is null.
    eCollisionPair(eRigidBodyState* a, const eGeom* staticGeom, const eShape* staticShape, uint16_t primitive)
        : m_pBodyA(a), m_pBodyB(nullptr), m_pStaticGeom(staticGeom), m_pStaticShape(staticShape), m_primitive(primitive)
    {
    }
    eCollisionPair(const eCollisionPair&) = default;
    eCollisionPair& operator=(const eCollisionPair&) = default;

    // The order of the broadphase's pair set: body A, body B (in the bodies' stable order,
    // eRigidBodyState::Precedes), static geometry, primitive.
    bool operator<(const eCollisionPair& other) const;

    eRigidBodyState* GetBodyA() const { return m_pBodyA; }
    eRigidBodyState* GetBodyB() const { return m_pBodyB; }
    // The body of the pair that is not body; null for body B of a static pair.
    eRigidBodyState* GetOtherBody(const eRigidBodyState* body) const;
    const eGeom* GetStaticGeom() const { return m_pStaticGeom; }
    const eShape* GetStaticShape() const { return m_pStaticShape; }
    uint16_t GetPrimitive() const { return m_primitive; }
    bool IsStatic() const { return m_pBodyB == nullptr; }

    unsigned int GetFlags() const { return m_flags; }
    // flags = (flags & ~off) | on. Inline: pair searches mark every pair they meet.
    void SetFlagsOnOff(unsigned int on, unsigned int off) { m_flags = static_cast<uint16_t>((m_flags & ~off) | on); }

    // The links of a body's ring of pairs, as the ring takes them: a pair holds one set for
    // its body A and one for its body B, and body (A or B of every pair of the ring) picks
    // its own. Inline: every walk of a body's pairs takes them at each step.
    class eBodyLinks {
    public:
        explicit eBodyLinks(const eRigidBodyState* body) : m_pBody(body) {}
        template <class Pair>
        auto& Next(Pair& pair) const
        {
            return pair.LinksOf(m_pBody).next;
        }
        template <class Pair>
        auto& Prev(Pair& pair) const
        {
            return pair.LinksOf(m_pBody).prev;
        }

    private:
        const eRigidBodyState* m_pBody;
    };
    using BodyRing = cRing<eCollisionPair, eBodyLinks>;
    eCollisionPair* GetNext(const eRigidBodyState* body) const { return LinksOf(body).next; }
    // The links of the broadphase's awake or sleeping ring.
    eCollisionPair* GetRingNext() const { return m_pRingNext; }
    eCollisionPair* GetRingPrev() const { return m_pRingPrev; }

    // Whether the two bodies may touch at all (collision masks, soft surfaces, sub-object
    // masks); may mark the pair contacts-only.
    bool CanCollide();
    // True when the pair needs no test this sub-step: its bodies sleep, or a dynamic pair's
    // shapes lie apart along the cached axis.
    bool IsDisjoint() const;
    // Body A sleeps and body B sleeps or is absent.
    bool BodiesSleeping() const;
    // A simulated body meets a body whose shape is a triangle mesh.
    bool HasMeshShape() const;
    const eSurface* GetBodyASurface() const;
    const eSurface* GetBodyBSurface() const;

    // When the pair touches (holds impulse records), wakes each of its sleeping simulated bodies.
    void WakeUpPair();
    // Returns every impulse record to the store.
    void RemoveContacts();
    // Zeroes the friction and rolling accumulators.
    void ClearAccumulators();
    // At most once per physics frame: tests the shapes and adds the contacts' records to
    // solver. True only when records were built.
    bool Collide(uint16_t frame, eConstraintSolver* solver);
    // A contact a biped reported: records for one contact at position, pushing body A along
    // normal. True when records were built.
    bool AddExternalContact(const mVec3& position, const mVec3& normal, eConstraintSolver* solver);

    eContactImpulse* GetImpulses() const { return m_pImpulses; }
    int GetNumImpulses() const { return m_nImpulses; }
    uint16_t GetFrameStamp() const { return m_frameStamp; }
    // Lets the next Collide run whatever its frame; the world calls it on every pair when
    // the physics frame wraps, since a stamp of the last cycle would match a frame of this one.
    void ClearFrameStamp() { m_frameStamp = 0; }
    const mVec3& GetSeparatingAxis() const { return m_separatingAxis; }
    float* GetFrictionAccumulators() { return m_frictionAccumulators; }
    float* GetRollingAccumulator() { return &m_rollingAccumulator; }

    // The solver's record builders (kept with the pair, whose contacts they turn into
    // records). Each returns the record, or null when the solver is full. A null accumulator
    // makes the record start from 0 in its own.
    static eConstraintRecord* AddContactConstraint(eConstraintSolver* solver, eRigidBodyState* a, eRigidBodyState* b,
                                                   const eSurfacePropertyPair& properties, const mVec3& direction,
                                                   const mVec3& pointA, const mVec3& pointB, float* accumulator);
    static eConstraintRecord* AddUnembedConstraint(eConstraintSolver* solver, eRigidBodyState* a, eRigidBodyState* b,
                                                   const mVec3& direction, const mVec3& pointA, const mVec3& pointB,
                                                   float depth);
    static eConstraintRecord* AddRollingFrictionConstraint(eConstraintSolver* solver, eRigidBodyState* a,
                                                           eRigidBodyState* b, const eSurfacePropertyPair& properties,
                                                           const mVec3& axis, const mVec3& pointA, const mVec3& pointB,
                                                           float* accumulator, float radius, eConstraintRecord* parents,
                                                           int parentCount);
    // The spin record, then the two tangent records; accumulators is null or three floats.
    // tangents, when given, are the two directions the tangent accumulators were gathered
    // along: the impulse they hold is turned onto this sub-step's tangents, which are stored
    // back, so that the warm start pushes the way friction last pushed.
    static void AddFrictionConstraints(eConstraintSolver* solver, eRigidBodyState* a, eRigidBodyState* b,
                                       const eSurfacePropertyPair& properties, const mVec3& normal, const mVec3& pointA,
                                       const mVec3& pointB, float* accumulators, float radius,
                                       eConstraintRecord* parents, int parentCount, mVec3* tangents = nullptr);

    // The solver's velocity and impulse callbacks (the record's kind picks them).
    // out = the relative velocity of the two material points (A's less B's).
    static void GetContactVelocity(const eRigidBodyState* a, const eRigidBodyState* b, const mVec3& armA,
                                   const mVec3& armB, mVec3* out);
    // out = a's unembedding velocity when a is simulated, else zero, less b's when b is given
    // and simulated. The contact offsets are not used: unembedding moves whole bodies.
    static void GetUnembedVelocity(const eRigidBodyState* a, const eRigidBodyState* b, const mVec3& armA,
                                   const mVec3& armB, mVec3* out);
    // out = A's angular velocity less B's, in world axes; the arms are not used.
    static void GetAngularVelocity(const eRigidBodyState* a, const eRigidBodyState* b, const mVec3& armA,
                                   const mVec3& armB, mVec3* out);
    static void ApplyContactImpulse(eRigidBodyState* a, eRigidBodyState* b, const eConstraintRecord& record, float change);
    static void ApplyUnembedImpulse(eRigidBodyState* a, eRigidBodyState* b, const eConstraintRecord& record, float change);

private:
    // One body's links; copied with the pair, which the pair set fills its nodes from.
    struct eLinks {
        eCollisionPair* next = nullptr;
        eCollisionPair* prev = nullptr;
    };

    eLinks& LinksOf(const eRigidBodyState* body) { return body == m_pBodyA ? m_linksA : m_linksB; }
    const eLinks& LinksOf(const eRigidBodyState* body) const { return body == m_pBodyA ? m_linksA : m_linksB; }

    // The steps of Collide: the shape test; forgetting the contacts of shapes found apart;
    // the contact events; the records of touching shapes.
    bool TestShapes(eCollisionContactInfo* info) const;
    void Separate(const eCollisionContactInfo& info);
    void ReportContacts(const eCollisionContactInfo& info, const eSurface* surfaceA, const eSurface* surfaceB) const;
    void AddContactRecords(const eCollisionContactInfo& info, const eSurfacePropertyPair& properties,
                           eConstraintSolver* solver);
    void AddRollingFriction(const eCollisionContactInfo& info, const eSurfacePropertyPair& properties,
                            const mVec3& pointA, const mVec3& pointB, eConstraintSolver* solver,
                            eConstraintRecord* firstContact, int contactCount);
    // The impulse of this sub-step's contact of the same features last time; 0 for a new one.
    float RememberedImpulse(const eContactImpulse& fresh) const;

    mVec3 m_separatingAxis;
    eRigidBodyState* m_pBodyA;
    eRigidBodyState* m_pBodyB;
    const eGeom* m_pStaticGeom = nullptr;
    const eShape* m_pStaticShape = nullptr;
    eCollisionPair* m_pRingNext = nullptr;
    eCollisionPair* m_pRingPrev = nullptr;
    eLinks m_linksA;
    eLinks m_linksB;
    uint16_t m_primitive = 0;
    uint16_t m_flags = 0;
    uint16_t m_nImpulses = 0;
    uint16_t m_frameStamp = 0;
    eContactImpulse* m_pImpulses = nullptr; // singly linked, newest first
    float m_frictionAccumulators[3] = {}; // tangent 1, tangent 2, spin
    mVec3 m_frictionTangents[2] = {mVec3(0.0f), mVec3(0.0f)}; // the directions of tangents 1 and 2
    float m_rollingAccumulator = 0.0f;

public:
    // The broadphase's awake and sleeping rings, through the ring links above.
    using Ring = cRing<eCollisionPair, cRingFields<&eCollisionPair::m_pRingNext, &eCollisionPair::m_pRingPrev>>;
};
