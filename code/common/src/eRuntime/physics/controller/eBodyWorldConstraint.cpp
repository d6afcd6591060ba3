/*
 * Holds one body of a simulated controller relative to the world, by limiting how far a point on
 * it strays from an anchor and how far an axis on it tilts. Initialize must run first: it picks
 * the body, records the anchor and caches the inverse mass and inertia that later impulses are
 * computed from. Each Apply then measures the body's frame once and hands it to the position step
 * and the rotation step, which both act through ApplyAlong.
 */
#include "eRuntime/physics/controller/eBodyWorldConstraint.h"

#include "eRuntime/physics/controller/eBodyWorldConstraintConfig.h"
#include "eRuntime/physics/controller/eSimulatedController.h"
#include "eRuntime/physics/eRigidBodyState.h"

#include "cFoundation/system/cLog.h"
#include "mAlgebra/mOCS.h"

#include <algorithm>
#include <cmath>

template class cReflected<eBodyWorldConstraint, eSimulatedConstraint>;

namespace {

constexpr float kDegreesPerRadian = 57.29578f;
// How far from the held point, towards the reference direction, the rotation limit pushes.
constexpr float kRotationLever = 100.0f;

// Each component moved towards 0 by the allowance of its axis, and 0 within it.
float BeyondAllowance(float error, float allowed)
{
    // With an allowance of 2, an error of 5 gives 3, -5 gives -3 and 1.5 gives 0.
    if (std::fabs(error) < allowed) {
        return 0.0f;
    }
    return error > 0.0f ? error - allowed : error + allowed;
}

} // namespace

void eBodyWorldConstraint::Initialize(const ePhysicsConstraintConfig* config, eSimulatedController* controller)
{
    m_pConfig = nullptr;
    m_pController = controller;
    // Stays null on each early return below, which makes Apply return false and OnPositionChanged
    // do nothing.
    m_pSubObject = nullptr;
    if (config == nullptr || controller == nullptr || !config->IsA(eBodyWorldConstraintConfig::Type())) {
        cLogError_("eBodyWorldConstraint: no body-world configuration to hold a body with.");
        return;
    }
    m_pConfig = static_cast<const eBodyWorldConstraintConfig*>(config);
    const int body = GetBodyIndex();
    if (body < 0 || body >= controller->GetNumSubObjects()) {
        cLogWarn_("eBodyWorldConstraint: body index %d names none of the %d bodies of its controller.", body,
            controller->GetNumSubObjects());
        return;
    }
    m_pSubObject = controller->GetState(body);
    // The anchor is the held point's current place, so the constraint starts with no error. It
    // needs m_pSubObject, set just above.
    OnPositionChanged();
    controller->GetInvMass(body, &m_fInvMass, &m_invInertia);
}

void eBodyWorldConstraint::OnPositionChanged()
{
    if (m_pSubObject != nullptr) {
        m_anchor = GetHeldPoint(GetBodyFrame());
    }
}

int eBodyWorldConstraint::GetBodyIndex() const
{
    return m_pConfig->GetBodyIndex();
}

mOCS eBodyWorldConstraint::GetBodyFrame() const
{
    mOCS frame;
    m_pController->GetLocalToWorld(GetBodyIndex(), &frame);
    return frame;
}

mVec3 eBodyWorldConstraint::GetHeldPoint(const mOCS& frame) const
{
    mVec3 point;
    point.Xform(m_pConfig->GetPositionOffset(), frame);
    return point;
}

bool eBodyWorldConstraint::Apply(float dt)
{
    // A sleeping body is left alone, so the constraint does not disturb it.
    if (m_pSubObject == nullptr || !m_pSubObject->IsValid() ||
        (m_pSubObject->GetBody()->GetFlags() & eRigidBodyState::kAsleep) != 0) {
        return false;
    }
    const mOCS frame = GetBodyFrame();
    const mVec3 point = GetHeldPoint(frame);
    if (m_pConfig->ConstrainsPosition()) {
        HoldPosition(frame, point, dt);
    }
    if (m_pConfig->ConstrainsRotation()) {
        LimitRotation(frame, point);
    }
    return true;
}

void eBodyWorldConstraint::HoldPosition(const mOCS& frame, const mVec3& point, float dt)
{
    const mVec3& allowed = m_pConfig->GetAllowedDistance();
    const mVec3 error(BeyondAllowance(point.x - m_anchor.x, allowed.x), BeyondAllowance(point.y - m_anchor.y, allowed.y),
        BeyondAllowance(point.z - m_anchor.z, allowed.z));
    // Within the allowance on all three axes the body moves freely. The dt test also keeps 1 / dt
    // finite for a zero step.
    if (error == mVec3(0.0f) || !(dt > 0.0f)) {
        return;
    }
    // The point's velocity and the velocity that would undo the error in one sub-step,
    // removed together along their sum.
    mVec3 drift;
    m_pController->GetVelocity(GetBodyIndex(), point, &drift);
    // An error of 0.5 with dt 0.1 adds 5 units per second. A point already returning at exactly
    // that speed sums to zero and needs no impulse.
    drift.AddScaled(error, 1.0f / dt);
    mVec3 direction = drift;
    const float speed = direction.Normalize();
    mVec3 bodyDirection;
    // The cached inertia is per body axis, so the direction is needed in body axes too; the
    // position offset already is.
    bodyDirection.XformInv(direction, frame.basis);
    const mVec3& arm = m_pConfig->GetPositionOffset();
    const float k = GetInvEffectiveMass(bodyDirection, arm);
    if (k > 0.0f) {
        ApplyAlong(direction, bodyDirection, arm, -speed / k);
    }
}

void eBodyWorldConstraint::LimitRotation(const mOCS& frame, const mVec3& point)
{
    const mVec3& axis = m_pConfig->GetAxis();
    mVec3 bodyAxis; // in the world
    bodyAxis.Xform(axis, frame.basis);
    // The configured axis serves both as a world direction and as a body direction, so the angle
    // is 0 when the body is unrotated. The dot product is a cosine for a unit axis; the clamp
    // keeps rounding from pushing it past 1, where acos gives NaN.
    const float angle = std::acos(std::clamp(axis.Dot(bodyAxis), -1.0f, 1.0f)) * kDegreesPerRadian;
    const float limit = m_pConfig->GetMaxAngle();
    if (!(angle > limit || angle < -limit)) {
        return;
    }
    // A point far out towards the reference direction may not move further along the body
    // axis: that would turn the axis further away.
    mVec3 towards;
    towards.Cross(bodyAxis, axis);
    // The double cross product leaves the part of the reference direction perpendicular to the
    // body axis.
    towards.Cross(towards, bodyAxis);
    towards.Normalize();
    mVec3 lever;
    lever.AddScaled(point, towards, kRotationLever);
    mVec3 velocity;
    m_pController->GetVelocity(GetBodyIndex(), lever, &velocity);
    mVec3 bodyArm;
    bodyArm.XformInv(lever, frame);
    mVec3 axisInBody;
    axisInBody.XformInv(bodyAxis, frame.basis);
    const float k = GetInvEffectiveMass(axisInBody, bodyArm);
    if (!(k > 0.0f)) {
        return;
    }
    const float magnitude = -bodyAxis.Dot(velocity) / k;
    // Negative only while the lever point moves along the body axis, meaning the tilt is growing.
    // A turn back towards the reference is not resisted.
    if (magnitude < 0.0f) {
        ApplyAlong(bodyAxis, axisInBody, bodyArm, magnitude);
    }
}

// Returns the speed change at the arm's end per unit impulse along the direction. With inverse
// mass 0.5, inverse inertia 2 on each axis, arm (1,0,0) and direction (0,1,0), it is 0.5 + 2 =
// 2.5. A body with zero inverse mass and inertia gives 0, which callers must test before dividing.
float eBodyWorldConstraint::GetInvEffectiveMass(const mVec3& bodyDirection, const mVec3& arm) const
{
    mVec3 turn;
    turn.Cross(arm, bodyDirection);
    turn.CompMult(m_invInertia);
    mVec3 sweep;
    sweep.Cross(turn, arm);
    return m_fInvMass + bodyDirection.Dot(sweep);
}

void eBodyWorldConstraint::ApplyAlong(const mVec3& direction, const mVec3& bodyDirection, const mVec3& arm,
                                      float magnitude)
{
    // Both results are velocity changes, already scaled by inverse inertia or mass: spin in body
    // axes, push in world axes.
    mVec3 spin;
    spin.Cross(arm, bodyDirection);
    spin.Scale(magnitude);
    spin.CompMult(m_invInertia);
    mVec3 push;
    push.Scale(direction, m_fInvMass * magnitude);
    m_pController->ApplyImpulse(GetBodyIndex(), push, spin);
}
