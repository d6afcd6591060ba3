#include "eRuntime/physics/eConstraintSolver.h"

#include "eRuntime/physics/eCollisionPair.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

// A solver sized for many contacts must not spend its construction filling records.
static_assert(std::is_trivially_default_constructible_v<eConstraintRecord>,
              "records stay uninitialised until AddConstraint fills them");

namespace {

mVec3 Xyz(const mVec4& v)
{
    return mVec3(v.Lanes());
}

// The relative velocity the record constrains, through its kind's velocity callback.
void GetRecordVelocity(const eConstraintRecord& record, mVec3* out)
{
    const mVec3 armA = Xyz(record.armA);
    const mVec3 armB = Xyz(record.armB);
    switch (record.kind) {
    case eConstraintKind::kContact:
    case eConstraintKind::kFriction:
        eCollisionPair::GetContactVelocity(record.bodyA, record.bodyB, armA, armB, out);
        break;
    case eConstraintKind::kUnembed:
        eCollisionPair::GetUnembedVelocity(record.bodyA, record.bodyB, armA, armB, out);
        break;
    case eConstraintKind::kAngularFriction:
        eCollisionPair::GetAngularVelocity(record.bodyA, record.bodyB, armA, armB, out);
        break;
    }
}

// Hands an impulse change to the bodies through the kind's apply callback.
void ApplyRecordImpulse(const eConstraintRecord& record, float change)
{
    if (record.kind == eConstraintKind::kUnembed) {
        eCollisionPair::ApplyUnembedImpulse(record.bodyA, record.bodyB, record, change);
    } else {
        eCollisionPair::ApplyContactImpulse(record.bodyA, record.bodyB, record, change);
    }
}

// The warm start of one record: what its contact or pair accumulated last sub-step.
void ApplyAccumulatedImpulse(const eConstraintRecord& record)
{
    eCollisionPair::ApplyContactImpulse(record.bodyA, record.bodyB, record, *record.accumulator);
}

// A bounded record's accumulator may reach, either way, its coefficient times the impulses
// its contacts hold.
float FrictionLimit(const eConstraintRecord& record)
{
    float sum = 0.0f;
    for (int i = 0; i < record.parentCount; ++i) {
        sum += *record.parents[i].accumulator;
    }
    return record.coefficient * sum;
}

float ClampToLimit(float value, float limit)
{
    if (value <= -limit) {
        return -limit;
    }
    return value > limit ? limit : value;
}

} // namespace

eConstraintSolver::eConstraintSolver(int capacity)
    : m_nCapacity(std::max(capacity, kMaxRecords)), m_records(new eConstraintRecord[m_nCapacity])
{
}

eConstraintRecord* eConstraintSolver::AddConstraint(const mVec3& direction, float target, float effectiveMass,
                                                    float coefficient, float* accumulator,
                                                    const eConstraintRecord* parents, int parentCount,
                                                    eConstraintKind kind, eRigidBodyState* a, eRigidBodyState* b,
                                                    const mVec3& linearA, const mVec3& linearB, const mVec3& angularA,
                                                    const mVec3& angularB, const mVec3& armA, const mVec3& armB)
{
    if (m_nRecords >= m_nCapacity) {
        return nullptr;
    }
    eConstraintRecord& record = m_records[m_nRecords++];
    record.linearA = linearA;
    record.linearB = linearB;
    record.angularA = angularA;
    record.angularB = angularB;
    record.armA = armA;
    record.armB = armB;
    record.direction = direction;
    record.targetSpeed = target;
    record.effectiveMass = effectiveMass;
    record.coefficient = coefficient;
    record.ownAccumulator = 0.0f;
    record.accumulator = accumulator != nullptr ? accumulator : &record.ownAccumulator;
    record.parents = parents;
    record.parentCount = static_cast<uint16_t>(parentCount);
    record.kind = kind;
    record.bodyA = a;
    record.bodyB = b;
    return &record;
}

void eConstraintSolver::WarmStart()
{
    for (int i = 0; i < m_nRecords; ++i) {
        // Unembedding starts from nothing each sub-step: its velocity never survives one.
        if (m_records[i].kind != eConstraintKind::kUnembed) {
            ApplyAccumulatedImpulse(m_records[i]);
        }
    }
}

void eConstraintSolver::Solve(int iterations)
{
    for (int pass = 0; pass < iterations; ++pass) {
        bool changed = false;
        for (int i = 0; i < m_nRecords; ++i) {
            changed = SolveRecord(m_records[i]) || changed;
        }
        if (!changed) {
            return;
        }
    }
}

bool eConstraintSolver::SolveRecord(eConstraintRecord& record)
{
    mVec3 velocity;
    GetRecordVelocity(record, &velocity);
    const float old = *record.accumulator;
    const float delta = (record.targetSpeed - Xyz(record.direction).Dot(velocity)) * record.effectiveMass;
    const float updated =
        record.parents == nullptr ? std::max(old + delta, 0.0f) : ClampToLimit(old + delta, FrictionLimit(record));
    *record.accumulator = updated;
    const float change = updated - old;
    if (std::fabs(change) <= kMinImpulseChange) {
        return false;
    }
    ApplyRecordImpulse(record, change);
    return true;
}
