// eCollisionPair's solver records: the builders that turn contacts into contact, unembed,
// friction and rolling records with their impulse-to-velocity terms, and the contact and
// angular velocity callbacks (the unembedding velocity and the impulse callbacks live with
// the solver's passes, which call them for every record).

#include "eRuntime/physics/eCollisionPair.h"

#include "eRuntime/collision/eSurfacePropertyPair.h"
#include "eRuntime/physics/controller/ePhysicsController.h"
#include "eRuntime/physics/eConstraintSolver.h"
#include "eRuntime/physics/ePhysics.h"
#include "eRuntime/physics/eRigidBodyState.h"

#include "mAlgebra/mBasis.h"
#include "mAlgebra/mOCS.h"

#include <algorithm>
#include <cmath>

namespace {

// Speeds meant per sub-step of a 30 Hz frame are scaled by the world's sub-steps a frame.
constexpr float kFrameRate = 30.0f;
// The world's own defaults, for records built while there is no world (tools and tests).
constexpr float kDefaultGravity = 9.8f;
constexpr int kDefaultTicksPerFrame = 2;
// A contact approaching slower than the speed gravity gives in this many sub-steps rests
// instead of bouncing, so that stacks settle.
constexpr float kRestingSubSteps = 4.0f;
// Penetration up to this is left alone: pushing it out would make resting contacts jitter.
constexpr float kAllowedPenetration = 0.001f; // metres
// Below this a sliding velocity gives no direction to rub along.
constexpr float kTangentTolerance = 1e-5f;

float Gravity()
{
    const ePhysics* const world = ePhysics::Get();
    return world != nullptr ? world->GetGravity() : kDefaultGravity;
}

// Sub-steps per second at 30 frames a second.
float SubStepRate()
{
    const ePhysics* const world = ePhysics::Get();
    return kFrameRate * static_cast<float>(world != nullptr ? world->GetTicksPerFrame() : kDefaultTicksPerFrame);
}

mVec3 ConstraintComponentProduct(const mVec3& a, const mVec3& b)
{
    mVec3 out;
    out.CompMult(a, b);
    return out;
}

// A vector in the body's axes turned into world axes.
mVec3 ToWorld(const mVec3& v, const eRigidBodyState& body)
{
    mVec3 out;
    out.Xform(v, body.GetLocalToWorld().basis);
    return out;
}

// The world velocity of the body's material point at arm (body axes) from its centre.
mVec3 PointVelocity(const eRigidBodyState& body, const mVec3& arm)
{
    mVec3 turn;
    turn.Cross(body.GetAngularVelocity(), arm);
    mVec3 velocity = ToWorld(turn, body);
    velocity.Add(body.GetLinearVelocity());
    return velocity;
}

// One body's side of a record: the contact point's arm and the record's direction in the
// body's axes, with the body's inverse mass and inertia. All zero without a body.
struct BodyTerms {
    mVec3 arm;
    mVec3 direction;
    mVec3 invInertia; // diagonal, body axes
    float invMass;
};

struct ConstraintTerms {
    BodyTerms a;
    BodyTerms b;
};

// A world direction in the body's axes; zero without a body.
mVec3 InBodyAxes(const eRigidBodyState* body, const mVec3& direction)
{
    mVec3 local(0.0f);
    if (body != nullptr) {
        local.XformInv(direction, body->GetLocalToWorld().basis);
    }
    return local;
}

BodyTerms ComputeBodyTerms(const eRigidBodyState* body, const mVec3& direction, const mVec3& point)
{
    BodyTerms terms {mVec3(0.0f), mVec3(0.0f), mVec3(0.0f), 0.0f};
    if (body == nullptr) {
        return terms;
    }
    terms.arm.XformInv(point, body->GetLocalToWorld());
    terms.direction = InBodyAxes(body, direction);
    body->GetController()->GetInvMass(body->GetSubObjectIndex(), &terms.invMass, &terms.invInertia);
    return terms;
}

ConstraintTerms ComputeConstraintTerms(const eRigidBodyState* a, const eRigidBodyState* b, const mVec3& direction,
                                       const mVec3& pointA, const mVec3& pointB)
{
    return {ComputeBodyTerms(a, direction, pointA), ComputeBodyTerms(b, direction, pointB)};
}

// The terms of the same points along another direction: only the direction in each body's
// axes changes.
ConstraintTerms AlongDirection(ConstraintTerms terms, const eRigidBodyState* a, const eRigidBodyState* b,
                          const mVec3& direction)
{
    terms.a.direction = InBodyAxes(a, direction);
    terms.b.direction = InBodyAxes(b, direction);
    return terms;
}

// What one impulse along a record's direction does to each body, and the generalised
// inverse mass along that direction.
struct ImpulseTerms {
    mVec3 linearA;
    mVec3 linearB;
    mVec3 angularA;
    mVec3 angularB;
    // What each body's angular velocity (its own axes) adds to the relative speed along the
    // direction, as the solver's record keeps it.
    mVec3 rowA;
    mVec3 rowB;
    float inverseMass;
};

// A push along the direction at the contact points.
ImpulseTerms PushTerms(const ConstraintTerms& terms, const mVec3& direction)
{
    ImpulseTerms impulse;
    impulse.linearA.Scale(direction, terms.a.invMass);
    impulse.linearB.Scale(direction, terms.b.invMass);
    mVec3 leverA;
    leverA.Cross(terms.a.arm, terms.a.direction);
    mVec3 leverB;
    leverB.Cross(terms.b.arm, terms.b.direction);
    impulse.angularA = ConstraintComponentProduct(terms.a.invInertia, leverA);
    impulse.angularB = ConstraintComponentProduct(terms.b.invInertia, leverB);
    impulse.rowA = leverA;
    impulse.rowB = leverB;
    impulse.inverseMass =
        terms.a.invMass + terms.b.invMass + leverA.Dot(impulse.angularA) + leverB.Dot(impulse.angularB);
    return impulse;
}

// A turn about the direction.
ImpulseTerms TurnTerms(const ConstraintTerms& terms)
{
    ImpulseTerms impulse;
    impulse.linearA.Set(0.0f);
    impulse.linearB.Set(0.0f);
    impulse.angularA = ConstraintComponentProduct(terms.a.invInertia, terms.a.direction);
    impulse.angularB = ConstraintComponentProduct(terms.b.invInertia, terms.b.direction);
    impulse.rowA = terms.a.direction;
    impulse.rowB = terms.b.direction;
    impulse.inverseMass = std::fabs(terms.a.direction.Dot(impulse.angularA)) +
                          std::fabs(terms.b.direction.Dot(impulse.angularB));
    return impulse;
}

// Two bodies that cannot move along the direction get a record that never acts.
float EffectiveMass(float inverseMass)
{
    return inverseMass == 0.0f ? 0.0f : 1.0f / inverseMass;
}

// Where a record accumulates and what bounds it: friction records name the contact records
// whose impulses, times the coefficient, limit theirs.
struct RecordBound {
    float coefficient;
    float* accumulator; // null: the record's own
    const eConstraintRecord* parents;
    int parentCount;
};

constexpr RecordBound kUnbounded {0.0f, nullptr, nullptr, 0};

eConstraintRecord* AddRecord(eConstraintSolver* solver, eConstraintKind kind, eRigidBodyState* a, eRigidBodyState* b,
                             const mVec3& direction, float target, float effectiveMass, const RecordBound& bound,
                             const ConstraintTerms& terms, const ImpulseTerms& impulse)
{
    return solver->AddConstraint(direction, target, effectiveMass, bound.coefficient, bound.accumulator, bound.parents,
                                 bound.parentCount, kind, a, b, impulse.linearA, impulse.linearB, impulse.angularA,
                                 impulse.angularB, terms.a.arm, terms.b.arm, impulse.rowA, impulse.rowB);
}

// Spin and rolling friction: holds the relative turn about the direction at 0.
eConstraintRecord* AddTurnConstraint(eConstraintSolver* solver, eRigidBodyState* a, eRigidBodyState* b,
                                     const mVec3& direction, const ConstraintTerms& terms, const RecordBound& bound)
{
    const ImpulseTerms impulse = TurnTerms(terms);
    return AddRecord(solver, eConstraintKind::kAngularFriction, a, b, direction, 0.0f,
                     EffectiveMass(impulse.inverseMass), bound, terms, impulse);
}

// Sliding friction along one tangent at the points of the normal's terms: holds the
// relative speed along it at 0.
void AddTangentConstraint(eConstraintSolver* solver, eRigidBodyState* a, eRigidBodyState* b, const mVec3& tangent,
                          const ConstraintTerms& normalTerms, const RecordBound& bound)
{
    const ConstraintTerms terms = AlongDirection(normalTerms, a, b, tangent);
    const ImpulseTerms impulse = PushTerms(terms, tangent);
    AddRecord(solver, eConstraintKind::kFriction, a, b, tangent, 0.0f, EffectiveMass(impulse.inverseMass), bound,
              terms, impulse);
}

// The sliding at the contact across the normal. A contact whose points do not move
// relative to each other slides the way the bodies' centres do; false when that gives no
// direction either.
bool FindSlip(const eRigidBodyState* a, const eRigidBodyState* b, const mVec3& normal, const ConstraintTerms& terms,
              mVec3* outSlip)
{
    mVec3 velocity;
    eCollisionPair::GetContactVelocity(a, b, terms.a.arm, terms.b.arm, &velocity);
    if (velocity.ApproxEqual(mVec3::Zero(), kTangentTolerance)) {
        velocity = a->GetLinearVelocity();
        if (b != nullptr) {
            velocity.Sub(b->GetLinearVelocity());
        }
        if (std::fabs(velocity.Dot(normal)) <= kTangentTolerance) {
            return false;
        }
    }
    outSlip->AddScaled(velocity, normal, -velocity.Dot(normal));
    return true;
}

// The two friction directions across the normal: along the slip and across it when the
// slip gives a clean right-handed pair, else any two perpendicular ones.
void FindTangents(const eRigidBodyState* a, const eRigidBodyState* b, const mVec3& normal,
                  const ConstraintTerms& terms, mVec3* outFirst, mVec3* outSecond)
{
    mVec3 slip;
    if (FindSlip(a, b, normal, terms, &slip)) {
        *outFirst = slip;
        const float slipSpeed = outFirst->Normalize();
        outSecond->Cross(normal, *outFirst);
        outSecond->Normalize();
        mVec3 handedness;
        handedness.Cross(*outFirst, *outSecond);
        if (slipSpeed > kTangentTolerance && std::fabs(handedness.Dot(normal) - 1.0f) <= kTangentTolerance) {
            return;
        }
    }
    mBasis basis;
    basis.SetDir(normal);
    *outFirst = basis[0];
    *outSecond = basis[2];
}

// The tangents follow the slip, which turns from one sub-step to the next: the friction
// impulse gathered along last sub-step's tangents is carried onto the new ones, so that the
// warm start does not push a resting body along directions friction never pushed.
void TurnFrictionImpulse(const mVec3& first, const mVec3& second, float* accumulators, mVec3* tangents)
{
    mVec3 impulse;
    impulse.Scale(tangents[0], accumulators[0]);
    impulse.AddScaled(tangents[1], accumulators[1]);
    accumulators[0] = impulse.Dot(first);
    accumulators[1] = impulse.Dot(second);
    tangents[0] = first;
    tangents[1] = second;
}

} // namespace

eConstraintRecord* eCollisionPair::AddContactConstraint(eConstraintSolver* solver, eRigidBodyState* a,
                                                        eRigidBodyState* b, const eSurfacePropertyPair& properties,
                                                        const mVec3& direction, const mVec3& pointA,
                                                        const mVec3& pointB, float* accumulator)
{
    const ConstraintTerms terms = ComputeConstraintTerms(a, b, direction, pointA, pointB);
    const ImpulseTerms impulse = PushTerms(terms, direction);
    mVec3 velocity;
    GetContactVelocity(a, b, terms.a.arm, terms.b.arm, &velocity);
    const float approach = direction.Dot(velocity);
    const float restingApproach = -(kRestingSubSteps * Gravity()) / SubStepRate();
    const float target = approach > restingApproach ? 0.0f : -properties.restitution * approach;
    const RecordBound bound {0.0f, accumulator, nullptr, 0};
    return AddRecord(solver, eConstraintKind::kContact, a, b, direction, target, EffectiveMass(impulse.inverseMass),
                     bound, terms, impulse);
}

eConstraintRecord* eCollisionPair::AddUnembedConstraint(eConstraintSolver* solver, eRigidBodyState* a,
                                                        eRigidBodyState* b, const mVec3& direction,
                                                        const mVec3& pointA, const mVec3& pointB, float depth)
{
    const ConstraintTerms terms = ComputeConstraintTerms(a, b, direction, pointA, pointB);
    ImpulseTerms impulse = PushTerms(terms, direction);
    // Unembedding moves whole bodies: no turn adds to its speed.
    impulse.rowA.Set(0.0f);
    impulse.rowB.Set(0.0f);
    // The depth beyond the allowance goes within one sub-step.
    const float target = std::max(depth - kAllowedPenetration, 0.0f) * SubStepRate();
    // The push is shared by the moving bodies in proportion to their inverse masses, so that
    // their separation reaches the target in one pass whatever they weigh (a fixed 1 or 1/2
    // is right only for bodies of 1 kg: lighter ones overshot and ended every solve at 0).
    const float invMassSum = (eRigidBodyState::IsSimulated(a) ? terms.a.invMass : 0.0f) +
                             (eRigidBodyState::IsSimulated(b) ? terms.b.invMass : 0.0f);
    const float effectiveMass = invMassSum > 0.0f ? 1.0f / invMassSum : 0.0f;
    return AddRecord(solver, eConstraintKind::kUnembed, a, b, direction, target, effectiveMass, kUnbounded, terms,
                     impulse);
}

eConstraintRecord* eCollisionPair::AddRollingFrictionConstraint(eConstraintSolver* solver, eRigidBodyState* a,
                                                                eRigidBodyState* b,
                                                                const eSurfacePropertyPair& properties,
                                                                const mVec3& axis, const mVec3& pointA,
                                                                const mVec3& pointB, float* accumulator, float radius,
                                                                eConstraintRecord* parents, int parentCount)
{
    const RecordBound bound {properties.rollingFriction * radius, accumulator, parents, parentCount};
    return AddTurnConstraint(solver, a, b, axis, ComputeConstraintTerms(a, b, axis, pointA, pointB), bound);
}

void eCollisionPair::AddFrictionConstraints(eConstraintSolver* solver, eRigidBodyState* a, eRigidBodyState* b,
                                            const eSurfacePropertyPair& properties, const mVec3& normal,
                                            const mVec3& pointA, const mVec3& pointB, float* accumulators,
                                            float radius, eConstraintRecord* parents, int parentCount,
                                            mVec3* tangents)
{
    const auto accumulatorAt = [accumulators](int index) {
        return accumulators != nullptr ? accumulators + index : nullptr;
    };
    const ConstraintTerms terms = ComputeConstraintTerms(a, b, normal, pointA, pointB);
    mVec3 first;
    mVec3 second;
    FindTangents(a, b, normal, terms, &first, &second);
    if (accumulators != nullptr && tangents != nullptr) {
        TurnFrictionImpulse(first, second, accumulators, tangents);
    }
    AddTurnConstraint(solver, a, b, normal, terms,
                      RecordBound {properties.friction * radius, accumulatorAt(2), parents, parentCount});
    AddTangentConstraint(solver, a, b, first, terms,
                         RecordBound {properties.friction, accumulatorAt(0), parents, parentCount});
    AddTangentConstraint(solver, a, b, second, terms,
                         RecordBound {properties.friction, accumulatorAt(1), parents, parentCount});
}

void eCollisionPair::GetContactVelocity(const eRigidBodyState* a, const eRigidBodyState* b, const mVec3& armA,
                                        const mVec3& armB, mVec3* out)
{
    *out = PointVelocity(*a, armA);
    if (b != nullptr) {
        out->Sub(PointVelocity(*b, armB));
    }
}

void eCollisionPair::GetAngularVelocity(const eRigidBodyState* a, const eRigidBodyState* b, const mVec3& /*armA*/,
                                        const mVec3& /*armB*/, mVec3* out)
{
    *out = ToWorld(a->GetAngularVelocity(), *a);
    if (b != nullptr) {
        out->Sub(ToWorld(b->GetAngularVelocity(), *b));
    }
}
