#pragma once

// eConstraintSolver: the velocity constraints of one physics sub-step and their
// sequential-impulse relaxation. Each record drives the relative speed of two bodies along
// one direction towards a target, clamping its accumulated impulse (never negative for a
// contact, within friction times its contacts' impulses for friction), and applies each
// change through the bodies' controllers. The physics world keeps one, sized once for the
// contacts its configuration allows, and empties it for every sub-step; it owns its
// records, not the bodies or the accumulators they point at. Main thread only.

#include "mAlgebra/mVec4.h"

#include <cstdint>
#include <memory>

class eRigidBodyState;
class eSimulatedState;
class mVec3;

// What a record constrains; it picks the record's velocity and impulse callbacks.
enum class eConstraintKind : uint8_t {
    kContact = 0, // along a contact normal
    kUnembed = 1, // pushes apart through the unembedding velocity only
    kFriction = 2, // along a tangent, bounded by the contacts' impulses
    kAngularFriction = 3, // spin and rolling, bounded likewise
};

class alignas(16) eConstraintRecord {
public:
    mVec4 linearA; // impulse-to-velocity term of A in world axes: direction × inverse mass
    mVec4 linearB;
    mVec4 angularA; // A's inverse inertia × (arm × direction), in A's axes
    mVec4 angularB;
    mVec4 armA; // contact point less A's position, in A's axes
    mVec4 armB;
    mVec4 direction; // world axes
    float targetSpeed;
    float effectiveMass; // 0 when the bodies cannot move along the direction
    float coefficient; // friction factor of bounded records
    float ownAccumulator; // used when no outside accumulator was given
    float* accumulator;
    const eConstraintRecord* parents; // the first of the consecutive records that bound this one
    uint16_t parentCount;
    eConstraintKind kind;
    eRigidBodyState* bodyA;
    eRigidBodyState* bodyB; // null against static geometry
    // The controllers' records of bodies whose impulses the solver adds itself, as their
    // controllers would (eRigidBodyController::DirectImpulseState); null: through the
    // controller's ApplyImpulse.
    eSimulatedState* directA;
    eSimulatedState* directB;
    // What each body's angular velocity (its own axes) adds to the relative speed along the
    // direction: arm × direction for pushes, the direction for turns, zero for unembedding.
    // Derived once when the record is added, so that no pass turns vectors between axes.
    mVec4 angularRowA;
    mVec4 angularRowB;
};

class eConstraintSolver {
public:
    // The least room a solver has.
    static constexpr int kMaxRecords = 1500;
    // Records one contact can bring: its own, and at most its pair's unembedding, rolling,
    // spin and two tangent records.
    static constexpr int kRecordsPerContact = 6;
    // An accumulated impulse changing by no more than this leaves the bodies alone.
    static constexpr float kMinImpulseChange = 0.0001f;

    // Room for max(capacity, kMaxRecords) records, allocated here once; none, logged, when
    // they cannot be allocated.
    explicit eConstraintSolver(int capacity = kMaxRecords);
    eConstraintSolver(const eConstraintSolver&) = delete;
    eConstraintSolver& operator=(const eConstraintSolver&) = delete;

    // Appends a record, or returns null and stores nothing when the solver is full. A null
    // accumulator makes the record accumulate in its own, starting from 0.
    eConstraintRecord* AddConstraint(const mVec3& direction, float target, float effectiveMass, float coefficient,
                                     float* accumulator, const eConstraintRecord* parents, int parentCount,
                                     eConstraintKind kind, eRigidBodyState* a, eRigidBodyState* b,
                                     const mVec3& linearA, const mVec3& linearB, const mVec3& angularA,
                                     const mVec3& angularB, const mVec3& armA, const mVec3& armB);
    // The same with each body's angular row given (what its angular velocity, in its own axes,
    // adds to the relative speed along the direction; zero without the body), as the record
    // builders have them at hand.
    eConstraintRecord* AddConstraint(const mVec3& direction, float target, float effectiveMass, float coefficient,
                                     float* accumulator, const eConstraintRecord* parents, int parentCount,
                                     eConstraintKind kind, eRigidBodyState* a, eRigidBodyState* b,
                                     const mVec3& linearA, const mVec3& linearB, const mVec3& angularA,
                                     const mVec3& angularB, const mVec3& armA, const mVec3& armB,
                                     const mVec3& angularRowA, const mVec3& angularRowB);

    // Applies every record's accumulated impulse once, unembedding records excepted.
    void WarmStart();
    // Up to iterations passes over the records in order; stops after a pass that changed nothing.
    void Solve(int iterations);

    // Forgets every record: the next sub-step starts empty.
    void Clear() { m_nRecords = 0; }
    int GetNumRecords() const { return m_nRecords; }
    int GetCapacity() const { return m_nCapacity; }
    // False when the records could not be allocated.
    bool HasStore() const { return m_records != nullptr; }
    eConstraintRecord& GetRecord(int index) { return m_records[index]; }
    const eConstraintRecord& GetRecord(int index) const { return m_records[index]; }

private:
    // True when the record's impulse changed by more than kMinImpulseChange.
    static bool SolveRecord(eConstraintRecord& record);

    int m_nRecords = 0;
    int m_nCapacity;
    std::unique_ptr<eConstraintRecord[]> m_records;
};
