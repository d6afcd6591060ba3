#include "eRuntime/physics/eConstraintSolver.h"

#include "eRuntime/physics/controller/eRigidBodyController.h"
#include "eRuntime/physics/eCollisionPair.h"
#include "eRuntime/physics/eRigidBodyState.h"

#include "cFoundation/system/cLog.h"
#include "mAlgebra/mBasis.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <type_traits>

// A solver sized for many contacts must not spend its construction filling records.
static_assert(std::is_trivially_default_constructible_v<eConstraintRecord>,
              "records stay uninitialised until AddConstraint fills them");

namespace {

mVec3 Xyz(const mVec4& v)
{
    return mVec3(v.Lanes());
}

// A record's stored term times an impulse.
mVec3 Scaled(const mVec4& term, float impulse)
{
    return mVec3(_mm_mul_ps(term.Lanes(), _mm_set1_ps(impulse)));
}

// One body's share of an impulse change: added here when the body's controller would only
// add it, else through the controller.
inline void ApplyBodyImpulse(eRigidBodyState* body, eSimulatedState* direct, const mVec4& linear, const mVec4& angular,
                             float change)
{
    if (direct != nullptr) {
        eSimulatedController::AddImpulse(*direct, Scaled(linear, change), Scaled(angular, change));
    } else {
        body->GetController()->ApplyImpulse(body->GetSubObjectIndex(), Scaled(linear, change), Scaled(angular, change));
    }
}

inline void ApplyBodyUnembedImpulse(eRigidBodyState* body, eSimulatedState* direct, const mVec4& linear, float change)
{
    if (direct != nullptr) {
        eSimulatedController::AddUnembedImpulse(*direct, Scaled(linear, change));
    } else {
        body->GetController()->ApplyUnembedImpulse(body->GetSubObjectIndex(), Scaled(linear, change));
    }
}

// The kinds' impulse and unembedding velocity callbacks (eCollisionPair's below), inline for
// the passes, which call them for every record and every change.
inline void ApplyContactChange(eRigidBodyState* a, eRigidBodyState* b, const eConstraintRecord& record, float change)
{
    ApplyBodyImpulse(a, record.directA, record.linearA, record.angularA, change);
    if (b != nullptr) {
        ApplyBodyImpulse(b, record.directB, record.linearB, record.angularB, -change);
    }
}

inline void ApplyUnembedChange(eRigidBodyState* a, eRigidBodyState* b, const eConstraintRecord& record, float change)
{
    if (eRigidBodyState::IsSimulated(a)) {
        ApplyBodyUnembedImpulse(a, record.directA, record.linearA, change);
    }
    if (eRigidBodyState::IsSimulated(b)) {
        ApplyBodyUnembedImpulse(b, record.directB, record.linearB, -change);
    }
}

inline mVec3 UnembedVelocity(const eRigidBodyState* a, const eRigidBodyState* b)
{
    mVec3 velocity = eRigidBodyState::IsSimulated(a) ? a->GetUnembedVelocity() : mVec3::Zero();
    if (eRigidBodyState::IsSimulated(b)) {
        velocity.Sub(b->GetUnembedVelocity());
    }
    return velocity;
}

// The row of one body: the record's direction in the body's axes, crossed with the arm for a
// push, since direction . W(omega x arm) = omega . (arm x W^T direction).
mVec3 AngularRow(const eRigidBodyState* body, eConstraintKind kind, const mVec3& direction, const mVec3& arm)
{
    if (body == nullptr || kind == eConstraintKind::kUnembed) {
        return mVec3(0.0f);
    }
    mVec3 local;
    local.XformInv(direction, body->GetLocalToWorld().basis);
    if (kind == eConstraintKind::kAngularFriction) {
        return local;
    }
    mVec3 row;
    row.Cross(arm, local);
    return row;
}

// One body's part of a record's speed: its angular velocity on the row, and its linear
// velocity along the direction for kinds that push.
float BodySpeed(const eRigidBodyState& body, const mVec3& direction, const mVec4& row, bool pushes)
{
    const float turn = body.GetAngularVelocity().Dot(Xyz(row));
    return pushes ? turn + body.GetLinearVelocity().Dot(direction) : turn;
}

// The bodies' relative speed along the record's direction, as its kind's velocity callback
// gives it.
inline float GetRelativeSpeed(const eConstraintRecord& record)
{
    const mVec3 direction = Xyz(record.direction);
    if (record.kind == eConstraintKind::kUnembed) {
        return direction.Dot(UnembedVelocity(record.bodyA, record.bodyB));
    }
    const bool pushes = record.kind != eConstraintKind::kAngularFriction;
    float speed = BodySpeed(*record.bodyA, direction, record.angularRowA, pushes);
    if (record.bodyB != nullptr) {
        speed -= BodySpeed(*record.bodyB, direction, record.angularRowB, pushes);
    }
    return speed;
}

// Hands an impulse change to the bodies through the kind's apply callback.
inline void ApplyRecordImpulse(const eConstraintRecord& record, float change)
{
    if (record.kind == eConstraintKind::kUnembed) {
        ApplyUnembedChange(record.bodyA, record.bodyB, record, change);
    } else {
        ApplyContactChange(record.bodyA, record.bodyB, record, change);
    }
}

// The warm start of one record: what its contact or pair accumulated last sub-step.
void ApplyAccumulatedImpulse(const eConstraintRecord& record)
{
    ApplyContactChange(record.bodyA, record.bodyB, record, *record.accumulator);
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
    : m_nCapacity(std::max(capacity, kMaxRecords)), m_records(new (std::nothrow) eConstraintRecord[m_nCapacity])
{
    if (m_records == nullptr) {
        cLogError_("eConstraintSolver: %d constraint records cannot be allocated.", m_nCapacity);
        m_nCapacity = 0;
    }
}

eConstraintRecord* eConstraintSolver::AddConstraint(const mVec3& direction, float target, float effectiveMass,
                                                    float coefficient, float* accumulator,
                                                    const eConstraintRecord* parents, int parentCount,
                                                    eConstraintKind kind, eRigidBodyState* a, eRigidBodyState* b,
                                                    const mVec3& linearA, const mVec3& linearB, const mVec3& angularA,
                                                    const mVec3& angularB, const mVec3& armA, const mVec3& armB)
{
    return AddConstraint(direction, target, effectiveMass, coefficient, accumulator, parents, parentCount, kind, a, b,
                         linearA, linearB, angularA, angularB, armA, armB, AngularRow(a, kind, direction, armA),
                         AngularRow(b, kind, direction, armB));
}

eConstraintRecord* eConstraintSolver::AddConstraint(const mVec3& direction, float target, float effectiveMass,
                                                    float coefficient, float* accumulator,
                                                    const eConstraintRecord* parents, int parentCount,
                                                    eConstraintKind kind, eRigidBodyState* a, eRigidBodyState* b,
                                                    const mVec3& linearA, const mVec3& linearB, const mVec3& angularA,
                                                    const mVec3& angularB, const mVec3& armA, const mVec3& armB,
                                                    const mVec3& angularRowA, const mVec3& angularRowB)
{
    if (m_nRecords >= m_nCapacity) {
        return nullptr;
    }
    // A pair's records come one after another on the same two bodies: their direct records
    // are looked up once for the run. Controllers keep their records through a sub-step.
    const eConstraintRecord* const previous = m_nRecords > 0 ? &m_records[m_nRecords - 1] : nullptr;
    const bool sameBodies = previous != nullptr && previous->bodyA == a && previous->bodyB == b;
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
    record.directA = sameBodies ? previous->directA : eRigidBodyController::DirectImpulseState(a);
    record.directB = sameBodies ? previous->directB : eRigidBodyController::DirectImpulseState(b);
    record.angularRowA = angularRowA;
    record.angularRowB = angularRowB;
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
    const float old = *record.accumulator;
    const float delta = (record.targetSpeed - GetRelativeSpeed(record)) * record.effectiveMass;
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

// The callbacks the passes call for every record live with them, so that they inline.
void eCollisionPair::GetUnembedVelocity(const eRigidBodyState* a, const eRigidBodyState* b, const mVec3& /*armA*/,
                                        const mVec3& /*armB*/, mVec3* out)
{
    *out = UnembedVelocity(a, b);
}

void eCollisionPair::ApplyContactImpulse(eRigidBodyState* a, eRigidBodyState* b, const eConstraintRecord& record,
                                         float change)
{
    ApplyContactChange(a, b, record, change);
}

void eCollisionPair::ApplyUnembedImpulse(eRigidBodyState* a, eRigidBodyState* b, const eConstraintRecord& record,
                                         float change)
{
    ApplyUnembedChange(a, b, record, change);
}
