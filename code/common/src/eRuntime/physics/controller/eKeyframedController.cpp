#include "eRuntime/physics/controller/eKeyframedController.h"

#include "eRuntime/collision/shape/eShape.h"
#include "eRuntime/model/eDynamicModel.h"
#include "eRuntime/physics/controller/ePhysicsControllerTemplate.h"
#include "eRuntime/physics/controller/eSimulatedController.h"
#include "eRuntime/physics/eCollisionPair.h"
#include "eRuntime/physics/eRigidBodyState.h"

#include "cFoundation/container/cArray.h"
#include "mAlgebra/mAngle.h"
#include "mAlgebra/mOCS.h"

template class cReflected<eKeyframedController, ePhysicsController>;

namespace {

// The world form of an angular velocity held in the axes of frame.
mVec3 ToWorldAxes(const mVec3& angular, const mOCS& frame)
{
    mVec3 world;
    world.Xform(angular, frame.basis);
    return world;
}

} // namespace

void eKeyframedController::Reset(cMemPool* pool, bool full)
{
    if (full) {
        cBase::Reset(pool, full);
    }
    m_pBodies = GetModel() != nullptr ? GetModel()->GetColliderState() : nullptr;
}

void eKeyframedController::Activate(eDynamicModel* /*model*/)
{
}

void eKeyframedController::Deactivate(eDynamicModel* /*model*/)
{
}

void eKeyframedController::PostUpdate(mOCS* /*modelFrame*/, eDynamicModel* /*model*/) const
{
}

float eKeyframedController::GetColliderHeight() const
{
    const ePhysicsControllerTemplate* const tmpl = GetTemplate();
    if (tmpl == nullptr || GetModel() == nullptr || m_nColliderIndex < 0 ||
        m_nColliderIndex >= tmpl->GetBodyConfigs().GetSize() || tmpl->GetBodyConfigs()[m_nColliderIndex] == nullptr) {
        return 0.0f;
    }
    eRigidBodyState* body = nullptr;
    GetModel()->GetCollisionInfoFromName(tmpl->GetBodyConfigs()[m_nColliderIndex]->GetConfigName(), &body);
    if (body == nullptr || body->GetShape() == nullptr) {
        return 0.0f;
    }
    // Measured in the owner space the shape's own frame places it in, not in the world.
    const eShape* const shape = body->GetShape();
    float lowest = 0.0f;
    float highest = 0.0f;
    shape->GetProjectedMinMax(mVec3(0.0f, 0.0f, 1.0f), shape->GetLocalFrame(), &lowest, &highest);
    return -lowest;
}

void eKeyframedController::GetVelocity(int body, mVec3* linear, mVec3* angular) const
{
    const eRigidBodyState* const state = GetBody(body);
    *linear = state->GetLinearVelocity();
    *angular = state->GetAngularVelocity();
}

void eKeyframedController::GetVelocity(int body, const mVec3& point, mVec3* velocity) const
{
    const eRigidBodyState* const state = GetBody(body);
    mVec3 arm;
    arm.Sub(point, state->GetLocalToWorld().origin);
    velocity->Cross(ToWorldAxes(state->GetAngularVelocity(), state->GetLocalToWorld()), arm);
    velocity->Add(state->GetLinearVelocity());
}

void eKeyframedController::GetInvMass(int /*body*/, float* invMass, mVec3* invInertia) const
{
    *invMass = 0.0f;
    *invInertia = mVec3(0.0f);
}

void eKeyframedController::GetLocalToWorld(int /*body*/, mOCS* frame) const
{
    *frame = mOCS::Identity();
}

void eKeyframedController::GetPosition(int /*body*/, mVec3* position) const
{
    *position = mVec3(0.0f);
}

void eKeyframedController::SetPosition(int /*body*/, const mVec3& /*position*/)
{
}

void eKeyframedController::ApplyImpulse(int /*body*/, const mVec3& /*linear*/, const mVec3& /*angular*/)
{
}

void eKeyframedController::ApplyForce(int /*body*/, const mVec3& /*force*/, const mVec3& /*torque*/)
{
}

void eKeyframedController::ApplyUnembedImpulse(int /*body*/, const mVec3& /*velocity*/)
{
}

void eKeyframedController::ApplyPositionedImpulse(int /*body*/, const mVec3& /*point*/, const mVec3& /*impulse*/)
{
}

void eKeyframedController::ApplyPositionedForce(int /*body*/, const mVec3& /*point*/, const mVec3& /*force*/)
{
}

void eKeyframedController::SetLocalToWorld(int body, const mOCS& frame, cTimeValue elapsed)
{
    eRigidBodyState* const state = GetBody(body);
    if (frame == state->GetLocalToWorld()) {
        StopBody(state, frame);
        return;
    }
    if ((state->GetFlags() & eRigidBodyState::kInWorld) != 0) {
        SetMoveVelocities(state, frame, elapsed);
    }
    if ((state->GetFlags() & eRigidBodyState::kAsleep) != 0) {
        WakeSleepingNeighbours(state);
    }
    state->SetLocalToWorld(frame, true);
    state->SetFlagsOnOff(eRigidBodyState::kInWorld, eRigidBodyState::kAsleep);
    // Pairs the move found were filed while the body still slept: with a sleeping neighbour
    // they went to the sleeping ring and would never be collided. Now awake, they move over.
    state->UpdatePairs();
}

int eKeyframedController::GetNumSubObjects() const
{
    return m_pBodies != nullptr ? m_pBodies->GetSize() : 0;
}

unsigned int eKeyframedController::GetFlags(int /*body*/) const
{
    return 0;
}

eRigidBodyState* eKeyframedController::GetBody(int body) const
{
    return &(*m_pBodies)[body];
}

void eKeyframedController::StopBody(eRigidBodyState* body, const mOCS& frame)
{
    body->SetLinearVelocity(mVec3(0.0f));
    body->SetAngularVelocity(mVec3(0.0f));
    body->SetLocalToWorld(frame, false);
    if ((body->GetFlags() & eRigidBodyState::kAsleep) == 0) {
        body->SetFlagsOnOff(eRigidBodyState::kAsleep, 0);
        body->UpdatePairs();
    }
    if ((body->GetFlags() & eRigidBodyState::kExactBox) == 0) {
        body->Update();
    }
}

void eKeyframedController::SetMoveVelocities(eRigidBodyState* body, const mOCS& frame, cTimeValue elapsed)
{
    const mOCS& old = body->GetLocalToWorld();
    const float perSecond = int(elapsed) > 0 ? 1.0f / elapsed.GetSeconds() : 0.0f;
    mVec3 linear;
    linear.Sub(frame.origin, old.origin);
    linear.Scale(perSecond);
    body->SetLinearVelocity(linear);

    // The turn from the old basis to the new one, in the old body axes.
    mBasis turn;
    for (int r = 0; r < 3; ++r) {
        turn[r] = mVec3(frame.basis[r].Dot(old.basis[0]), frame.basis[r].Dot(old.basis[1]),
                        frame.basis[r].Dot(old.basis[2]));
    }
    mVec3 axis;
    float degrees = 0.0f;
    turn.GetAxisAngle(&axis, &degrees);
    // Radians per second, like every other angular velocity: a scale tied to the frame rate
    // would be right only at one rate.
    axis.Scale(mAngle::ToRadians(degrees) * perSecond);
    body->SetAngularVelocity(axis);
}

void eKeyframedController::WakeSleepingNeighbours(eRigidBodyState* body)
{
    constexpr unsigned int kSleepingSimulated = eRigidBodyState::kSimulated | eRigidBodyState::kAsleep;
    body->UpdatePairs();
    eSimulatedState* sleepers[kMaxWokenNeighbours];
    int count = 0;
    body->ForEachPair([body, &sleepers, &count](eCollisionPair* pair) {
        const eRigidBodyState* const other = pair->GetOtherBody(body);
        if (count == kMaxWokenNeighbours || other == nullptr ||
            (other->GetFlags() & kSleepingSimulated) != kSleepingSimulated) {
            return;
        }
        if (eSimulatedState* const state = eSimulatedController::StateOf(other)) {
            sleepers[count++] = state;
        }
    });
    // Gathered first: waking one wakes others through their pairs.
    for (int i = 0; i < count; ++i) {
        if ((sleepers[i]->GetBody()->GetFlags() & eRigidBodyState::kAsleep) != 0) {
            sleepers[i]->WakeUp();
        }
    }
}
