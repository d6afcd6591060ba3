/*
 * Simulates the bodies of a model from forces, impulses, motors and constraints. Reset builds one
 * state per body configuration, and Activate puts the controller and its motors into the physics
 * update. In a step, AddExternalForces adds weight and fluid forces to the sums in the states,
 * IntegrateVelocity turns the sums into velocities, and IntegrateLocalToWorld moves the bodies.
 * Both integrations read the same sums, so ClearExternalForces has to follow them. Forces and
 * linear velocities are in world axes; stored torques and angular velocities are in the body's
 * axes.
 */
#include "eRuntime/physics/controller/eSimulatedController.h"

#include "eRuntime/collision/shape/eBspTree.h"
#include "eRuntime/collision/shape/eDragAreaUtil.h"
#include "eRuntime/collision/shape/eShape.h"
#include "eRuntime/effect/eDynamicFluid.h"
#include "eRuntime/effect/eFluidVolume.h"
#include "eRuntime/geom/eGeom.h"
#include "eRuntime/model/eDynamicModel.h"
#include "eRuntime/physics/controller/eSimulatedControllerConfig.h"
#include "eRuntime/physics/controller/eSimulatedControllerTemplate.h"
#include "eRuntime/physics/ePhysics.h"
#include "eRuntime/physics/eRigidBodyState.h"
#include "eRuntime/world/eRoom.h"
#include "eRuntime/world/eRoomLink.h"
#include "eRuntime/world/eWorld.h"

#include "cFoundation/system/cLog.h"
#include "mAlgebra/mPlane.h"
#include "mAlgebra/mQuat.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

template class cReflected<eSimulatedController, ePhysicsController>;

namespace {

// Forces and impulses smaller than this change nothing.
constexpr float kMinPositionedLength = 1e-5f;
// A surface whose normal is this close to straight up is level.
constexpr float kLevelSurface = 1e-5f;
// IsSteppable tests both flags at once: the masked value must equal kInWorld alone, which means in
// the world and awake.
constexpr unsigned int kMovingFlags = eRigidBodyState::kInWorld | eRigidBodyState::kAsleep;

// Shortens v to the given length and keeps its direction; a shorter vector is left alone. With a
// length of 5, (6, 8, 0) becomes (3, 4, 0).
void ClampLength(mVec3* v, float length)
{
    const float current = v->Length();
    if (current > length && current > 0.0f) {
        v->Scale(length / current);
    }
}

// Applies an inverse inertia stored as one factor per body axis, so the other vector must be in
// body axes too.
mVec3 ComponentProduct(const mVec3& a, const mVec3& b)
{
    return mVec3(a.x * b.x, a.y * b.y, a.z * b.z);
}

// A world direction in the body's axes.
mVec3 ToBody(const mVec3& v, const mOCS& frame)
{
    mVec3 out;
    out.XformInv(v, frame.basis);
    return out;
}

mVec3 ToWorld(const mVec3& v, const mOCS& frame)
{
    mVec3 out;
    out.Xform(v, frame.basis);
    return out;
}

// A zero vector comes back as zero instead of dividing by zero; AddFluidForces relies on this for
// resting bodies and for absent gravity.
mVec3 Normalized(const mVec3& v)
{
    const float length = v.Length();
    mVec3 out = v;
    if (length > 0.0f) {
        out.Scale(1.0f / length);
    }
    return out;
}

mQuat Scaled(const mQuat& q, float s)
{
    return mQuat(q.x * s, q.y * s, q.z * s, q.w * s);
}

// A new T of the class the configuration names, owned by owner and bound to it; null,
// logged, when the class makes no T.
template <class T, class Config>
T* NewFromConfig(const Config& config, cMemPool* pool, eSimulatedController* owner)
{
    const cType* const type = config.GetInstanceType();
    // The owner goes in at creation, while the configuration is bound by Initialize once the class
    // has been confirmed.
    cBase* const made = type != nullptr ? type->New(pool, owner) : nullptr;
    if (made == nullptr || !made->IsA(T::Type())) {
        cLogError_("eSimulatedController: [%s] makes no [%s].", config.GetType()->GetName(), T::kTypeInfo.name);
        delete made;
        return nullptr;
    }
    T* const object = static_cast<T*>(made);
    object->Initialize(&config, owner);
    return object;
}

// Slot i of list gets a new object made from configuration i. A slot without one is
// emptied: what it held was made from a configuration that no longer exists.
template <class T, class Config>
void RebuildFromConfigs(cBaseArrayT<T>* list, const cBaseArrayT<Config>& configs, int count, cMemPool* pool,
                        eSimulatedController* owner)
{
    list->SetSize(count);
    for (int i = 0; i < count; ++i) {
        const Config* const config = configs[i];
        list->Set(i, config != nullptr ? NewFromConfig<T>(*config, pool, owner) : nullptr);
    }
}

} // namespace

// Null when there is no template or it is of another class; the force code then takes a gravity
// scale of 1.
const eSimulatedControllerTemplate* eSimulatedController::GetSimulatedTemplate() const
{
    const ePhysicsControllerTemplate* const tmpl = GetTemplate();
    return tmpl != nullptr && tmpl->IsA(eSimulatedControllerTemplate::Type())
        ? static_cast<const eSimulatedControllerTemplate*>(tmpl)
        : nullptr;
}

// Rebuilds states, constraints and motors from the template. The states come first, because a
// motor looks up its body in them while it is initialized. Without a model the counts are 0 and
// the lists end up empty; without a simulated template they stay as they are.
void eSimulatedController::Reset(cMemPool* pool, bool full)
{
    if (full) {
        cBase::Reset(pool, full);
    }
    const eSimulatedControllerTemplate* const tmpl = GetSimulatedTemplate();
    if (tmpl == nullptr) {
        return;
    }
    m_collisionMask = tmpl->GetCollisionMask();
    eDynamicModel* const model = GetModel();
    const int count = model != nullptr ? tmpl->GetBodyConfigs().GetSize() : 0;
    // State i belongs to body configuration i, even if that configuration is null or its collider
    // is not found. Such a state stays in place without a body, so the indices that motors and
    // callers use do not shift.
    m_subObjects.SetSize(count, eSimulatedState());
    for (int i = 0; i < count; ++i) {
        eSimulatedControllerConfig* const config = tmpl->GetSimulatedConfig(i);
        eRigidBodyState* body = nullptr;
        if (config != nullptr) {
            model->GetCollisionInfoFromName(config->GetConfigName(), &body);
        }
        eSimulatedState& state = m_subObjects[i];
        state.SetBody(body);
        state.SetProperties(config);
        if (body != nullptr) {
            body->SetCollisionMask(m_collisionMask);
        }
    }
    // The old objects go with the slots they are replaced in; a motor leaves the world's ring.
    const auto& constraintConfigs = tmpl->GetConstraintConfigs();
    const auto& motorConfigs = tmpl->GetMotorConfigs();
    // Done after the states are bound: NewFromConfig passes this controller to Initialize, which
    // may ask it for a body.
    RebuildFromConfigs(&m_constraints, constraintConfigs, model != nullptr ? constraintConfigs.GetSize() : 0, pool, this);
    RebuildFromConfigs(&m_motors, motorConfigs, model != nullptr ? motorConfigs.GetSize() : 0, pool, this);
    if (GetRingNext() != nullptr) {
        LinkMotors(); // activated: the new motors run as the old ones did
    }
}

eSimulatedController::~eSimulatedController()
{
    // A model resetting or dropping its controllers destroys the current one still active.
    if (ePhysics* const physics = ePhysics::Get()) {
        physics->RemoveFromUpdateList(this);
    }
}

void eSimulatedController::Activate(eDynamicModel* /*model*/)
{
    if (ePhysics* const physics = ePhysics::Get()) {
        physics->AddToUpdateList(this);
    }
    LinkMotors();
}

void eSimulatedController::Deactivate(eDynamicModel* /*model*/)
{
    // Contacts are dropped while the controller is still on the update list; its motors leave the
    // ring last.
    RemoveContacts();
    if (ePhysics* const physics = ePhysics::Get()) {
        physics->RemoveFromUpdateList(this);
    }
    UnlinkMotors();
}

void eSimulatedController::LinkMotors()
{
    ePhysics* const physics = ePhysics::Get();
    // Without a physics object the loop does not run at all, and slots without a motor are passed
    // over.
    for (int i = 0; physics != nullptr && i < m_motors.GetSize(); ++i) {
        if (eSimulatedMotor* const motor = m_motors[i]) {
            physics->AddMotor(motor);
        }
    }
}

void eSimulatedController::UnlinkMotors()
{
    ePhysics* const physics = ePhysics::Get();
    for (int i = 0; physics != nullptr && i < m_motors.GetSize(); ++i) {
        if (eSimulatedMotor* const motor = m_motors[i]) {
            physics->RemoveMotor(motor);
        }
    }
}

void eSimulatedController::ApplyConstraints(float dt)
{
    for (int i = 0; i < m_constraints.GetSize(); ++i) {
        if (eSimulatedConstraint* const constraint = m_constraints[i]) {
            constraint->Apply(dt);
        }
    }
}

// Tells the constraints that the bodies were placed anew instead of moved by a step.
void eSimulatedController::SnapConstraints()
{
    for (int i = 0; i < m_constraints.GetSize(); ++i) {
        if (eSimulatedConstraint* const constraint = m_constraints[i]) {
            constraint->OnPositionChanged();
        }
    }
}

eSimulatedMotor* eSimulatedController::GetMotor(int index)
{
    return index >= 0 && index < m_motors.GetSize() ? m_motors[index] : nullptr;
}

const eSimulatedMotor* eSimulatedController::GetMotor(int index) const
{
    return index >= 0 && index < m_motors.GetSize() ? m_motors[index] : nullptr;
}

// Gives the first motor whose configuration has the name, or -1. Empty slots are skipped but still
// counted, so the result fits GetMotor.
int eSimulatedController::GetMotorIndex(const cName& name) const
{
    for (int i = 0; i < m_motors.GetSize(); ++i) {
        const eSimulatedMotor* const motor = m_motors[i];
        if (motor != nullptr && motor->GetConfig() != nullptr && motor->GetConfig()->GetConfigName() == name) {
            return i;
        }
    }
    return -1;
}

// The state of a body that can be moved, or null if it is not valid. The index itself is not
// tested here: callers pass one from 0 to GetNumSubObjects() - 1. After a non-null result the
// methods below use both the body and its properties without further tests.
eSimulatedState* eSimulatedController::Moving(int body)
{
    eSimulatedState& state = m_subObjects[body];
    return state.IsValid() ? &state : nullptr;
}

const eSimulatedState* eSimulatedController::Moving(int body) const
{
    const eSimulatedState& state = m_subObjects[body];
    return state.IsValid() ? &state : nullptr;
}

float eSimulatedController::GetColliderHeight() const
{
    // Without a sub-object nothing reaches below the origin.
    float lowest = FLT_MAX;
    for (int i = 0; i < GetNumSubObjects(); ++i) {
        const eRigidBodyState* const body = m_subObjects[i].GetBody();
        if (body == nullptr || body->GetShape() == nullptr) {
            continue;
        }
        float low = 0.0f;
        float high = 0.0f;
        // Projects the shape on the vertical axis in its own unplaced frame, so the body's present
        // position and rotation play no part.
        body->GetShape()->GetProjectedMinMax(mVec3(0.0f, 0.0f, 1.0f), mOCS::Identity(), &low, &high);
        lowest = std::min(lowest, low);
    }
    // The distance from the origin down to the lowest point: a lowest value of -0.5 gives a height
    // of 0.5. If the lowest point lies above the origin, the result is negative.
    return lowest == FLT_MAX ? 0.0f : -lowest;
}

// The angular velocity is handed out in the body's axes, as it is stored. An invalid body reports
// zero for both.
void eSimulatedController::GetVelocity(int body, mVec3* linear, mVec3* angular) const
{
    const eSimulatedState* const state = Moving(body);
    *linear = state != nullptr ? state->GetBody()->GetLinearVelocity() : mVec3(0.0f);
    *angular = state != nullptr ? state->GetBody()->GetAngularVelocity() : mVec3(0.0f);
}

void eSimulatedController::GetVelocity(int body, const mVec3& point, mVec3* velocity) const
{
    const eSimulatedState* const state = Moving(body);
    if (state == nullptr) {
        *velocity = mVec3(0.0f);
        return;
    }
    const eRigidBodyState& rigid = *state->GetBody();
    mVec3 arm;
    arm.Sub(point, rigid.GetLocalToWorld().origin);
    mVec3 turn;
    // The velocity at a point is the linear velocity plus spin cross arm, with the spin first
    // turned into world axes to match the arm. A world spin of (0, 0, 2) and an arm of (3, 0, 0)
    // add (0, 6, 0).
    turn.Cross(ToWorld(rigid.GetAngularVelocity(), rigid.GetLocalToWorld()), arm);
    velocity->Add(rigid.GetLinearVelocity(), turn);
}

// An invalid body reports zero inverse mass and inertia, which is how an immovable body looks to a
// solver.
void eSimulatedController::GetInvMass(int body, float* invMass, mVec3* invInertia) const
{
    const eSimulatedState* const state = Moving(body);
    *invMass = state != nullptr ? state->GetProperties()->GetInvMass() : 0.0f;
    *invInertia = state != nullptr ? state->GetProperties()->GetInvInertia() : mVec3(0.0f);
}

void eSimulatedController::GetLocalToWorld(int body, mOCS* frame) const
{
    const eSimulatedState* const state = Moving(body);
    *frame = state != nullptr ? state->GetBody()->GetLocalToWorld() : mOCS::Identity();
}

void eSimulatedController::GetPosition(int body, mVec3* position) const
{
    const eSimulatedState* const state = Moving(body);
    *position = state != nullptr ? state->GetBody()->GetLocalToWorld().origin : mVec3(0.0f);
}

void eSimulatedController::SetPosition(int body, const mVec3& position)
{
    if (eSimulatedState* const state = Moving(body)) {
        state->GetBody()->SetPosition(position);
    }
}

eSimulatedController* eSimulatedController::ControllerOf(const eRigidBodyState* body)
{
    ePhysicsController* const controller = body != nullptr ? body->GetController() : nullptr;
    // Accepts derived classes too, unlike eRigidBodyController::DirectImpulseState, which wants
    // one exact class.
    return controller != nullptr && controller->IsA(Type()) ? static_cast<eSimulatedController*>(controller) : nullptr;
}

eSimulatedState* eSimulatedController::StateOf(const eRigidBodyState* body)
{
    eSimulatedController* const controller = ControllerOf(body);
    const int index = body != nullptr ? body->GetSubObjectIndex() : 0;
    if (controller == nullptr || index >= controller->GetNumSubObjects()) {
        return nullptr;
    }
    eSimulatedState* const state = controller->GetState(index);
    // The index is kept by the body, so the slot is compared with it: after a rebuild the slot may
    // hold another body or none.
    return state->GetBody() == body ? state : nullptr;
}

// Adds to the sums that the next integration reads. The torque comes in world axes and is turned
// into the body's axes here. The body is woken, since a sleeping one is not integrated and the
// force would have no effect.
void eSimulatedController::AddForce(eSimulatedState& state, const mVec3& force, const mVec3& torque)
{
    mVec3 sum;
    sum.Add(state.GetForce(), force);
    state.SetForce(sum);
    sum.Add(state.GetTorque(), ToBody(torque, state.GetBody()->GetLocalToWorld()));
    state.SetTorque(sum);
    WakeIfAsleep(state);
}

void eSimulatedController::ApplyForce(int body, const mVec3& force, const mVec3& torque)
{
    if (eSimulatedState* const state = Moving(body)) {
        AddForce(*state, force, torque);
    }
}

// Takes the torque in the body's axes, as eSimpleMotor supplies it, whereas ApplyForce takes one
// in world axes. Mixing the two up goes unnoticed until the body is rotated.
void eSimulatedController::ApplyTorque(int body, const mVec3& torque)
{
    eSimulatedState* const state = Moving(body);
    if (state == nullptr) {
        return;
    }
    mVec3 sum;
    sum.Add(state->GetTorque(), torque);
    state->SetTorque(sum);
    WakeIfAsleep(*state);
}

void eSimulatedController::ApplyPositionedForce(int body, const mVec3& point, const mVec3& force)
{
    eSimulatedState* const state = Moving(body);
    if (state == nullptr || force.Length() < kMinPositionedLength) {
        return;
    }
    mVec3 arm;
    arm.Sub(point, state->GetBody()->GetLocalToWorld().origin);
    mVec3 torque;
    // A force off the body's origin also turns it: an arm of (0, 2, 0) and a force of (0, 0, 3)
    // give a torque of (6, 0, 0). At the origin the arm is zero and no torque arises.
    torque.Cross(arm, force);
    AddForce(*state, force, torque);
}

void eSimulatedController::ApplyImpulse(int body, const mVec3& linear, const mVec3& angular)
{
    if (eSimulatedState* const state = Moving(body)) {
        AddImpulse(*state, linear, angular);
    }
}

// Changes the velocities at once instead of going through the force sums, so no time step enters.
// An impulse of 10 on a body with an inverse mass of 0.5 adds 5 to its speed.
void eSimulatedController::ApplyPositionedImpulse(int body, const mVec3& point, const mVec3& impulse)
{
    eSimulatedState* const state = Moving(body);
    if (state == nullptr || impulse.Length() < kMinPositionedLength) {
        return;
    }
    eRigidBodyState* const rigid = state->GetBody();
    const eSimulatedControllerConfig& config = *state->GetProperties();
    mVec3 arm;
    arm.Sub(point, rigid->GetLocalToWorld().origin);
    mVec3 turn;
    turn.Cross(arm, impulse);
    mVec3 sum = rigid->GetLinearVelocity();
    sum.AddScaled(impulse, config.GetInvMass());
    rigid->SetLinearVelocity(sum);
    // The turning part is computed in world axes and brought into body axes before the inverse
    // inertia, which is given per body axis, can scale it.
    sum.Add(rigid->GetAngularVelocity(), ComponentProduct(config.GetInvInertia(), ToBody(turn, rigid->GetLocalToWorld())));
    rigid->SetAngularVelocity(sum);
    WakeIfAsleep(*state);
}

void eSimulatedController::ApplyUnembedImpulse(int body, const mVec3& velocity)
{
    if (eSimulatedState* const state = Moving(body)) {
        AddUnembedImpulse(*state, velocity);
    }
}

void eSimulatedController::SetCollisionMask(unsigned int mask)
{
    m_collisionMask = mask;
    for (int i = 0; i < GetNumSubObjects(); ++i) {
        if (eRigidBodyState* const body = m_subObjects[i].GetBody()) {
            body->SetCollisionMask(mask);
            // Follows the new mask on each body, so that the body's pairs are brought into line
            // with it.
            body->UpdatePairs();
        }
    }
}

void eSimulatedController::SetGravityScale(float scale)
{
    m_fGravityScale = std::clamp(scale, 0.0f, kMaxGravityScale);
}

void eSimulatedController::AddContact(const mVec3& position, const mVec3& normal, cBase* other,
                                      cHandleT<eSurface> surface, int otherIndex, float speed, float factor)
{
    // Further contacts are dropped once the fixed array is full. A repeated object and surface
    // keeps the values of its first contact, even if a later one is faster.
    if (m_nContacts == kMaxContacts) {
        return;
    }
    for (int i = 0; i < m_nContacts; ++i) {
        if (m_contacts[i].otherObject == other && m_contacts[i].otherSurface == surface) {
            return; // one event per object and surface a frame
        }
    }
    eSimulatedContact& contact = m_contacts[m_nContacts++];
    contact.point = position;
    contact.normal = normal;
    contact.otherObject = other;
    contact.otherSurface = surface;
    contact.otherSubObject = otherIndex;
    contact.relativeSpeed = speed;
    contact.normalFactor = factor;
}

void eSimulatedController::ForceSleepState(bool asleep)
{
    for (int i = 0; i < GetNumSubObjects(); ++i) {
        eSimulatedState& state = m_subObjects[i];
        eRigidBodyState* const body = state.GetBody();
        if (body == nullptr) {
            continue;
        }
        // The flag on the body and the sleep state beside it change together; the integration
        // looks at the flag, so setting just one would leave them at odds.
        body->SetFlagsOnOff(asleep ? eRigidBodyState::kAsleep : 0, asleep ? 0 : eRigidBodyState::kAsleep);
        if (asleep) {
            state.Sleep();
        } else {
            state.WakeUp();
        }
    }
}

// One waking body is enough for false. A controller without bodies counts as sleeping.
bool eSimulatedController::IsSleeping() const
{
    for (int i = 0; i < GetNumSubObjects(); ++i) {
        const eRigidBodyState* const body = m_subObjects[i].GetBody();
        if (body != nullptr && (body->GetFlags() & eRigidBodyState::kAsleep) == 0) {
            return false;
        }
    }
    return true;
}

// Reads flags that AddExternalForces renews. A sleeping body is skipped there and keeps the flag
// it had when it was last handled.
bool eSimulatedController::IsInFluid() const
{
    for (int i = 0; i < GetNumSubObjects(); ++i) {
        const eRigidBodyState* const body = m_subObjects[i].GetBody();
        if (body != nullptr && (body->GetFlags() & eRigidBodyState::kInFluid) != 0) {
            return true;
        }
    }
    return false;
}

int eSimulatedController::GetSubObjectIndex(const cName& collider) const
{
    for (int i = 0; i < GetNumSubObjects(); ++i) {
        const eSimulatedControllerConfig* const config = m_subObjects[i].GetProperties();
        if (config != nullptr && config->GetConfigName() == collider) {
            return i;
        }
    }
    return -1;
}

bool eSimulatedController::IsSteppable(const eSimulatedState& state)
{
    return state.IsValid() && (state.GetBody()->GetFlags() & kMovingFlags) == eRigidBodyState::kInWorld;
}

// A body whose geometry is in no room is stopped, so it cannot gather speed while it has nowhere
// to be. This makes the test change the state, and both integrations call it before they move
// anything.
bool eSimulatedController::IsPlacedInRoom(eSimulatedState& state)
{
    eRigidBodyState* const body = state.GetBody();
    const eGeom* const geom = body->GetGeom();
    if (geom != nullptr && geom->GetPrimaryRoom() != nullptr) {
        return true;
    }
    body->SetLinearVelocity(mVec3(0.0f));
    body->SetAngularVelocity(mVec3(0.0f));
    return false;
}

void eSimulatedController::AddExternalForces(float /*dt*/, float gravity)
{
    const eSimulatedControllerTemplate* const tmpl = GetSimulatedTemplate();
    const float templateScale = tmpl != nullptr ? tmpl->GetGravityScale() : 1.0f;
    mVec3 weightPerMass = m_gravityDirection;
    // The controller's own scale goes in here and reaches weight and buoyancy alike; the
    // template's scale is multiplied in separately, below and in AddFluidForces.
    weightPerMass.Scale(gravity * m_fGravityScale);
    for (int i = 0; i < GetNumSubObjects(); ++i) {
        eSimulatedState& state = m_subObjects[i];
        // An inverse mass of 0 means a body that forces cannot move; skipping it also avoids
        // dividing by zero below.
        if (!state.IsValid() || (state.GetBody()->GetFlags() & eRigidBodyState::kAsleep) != 0 ||
            state.GetProperties()->GetInvMass() == 0.0f) {
            continue;
        }
        if (!m_bGravityDisabled) {
            mVec3 force = state.GetForce();
            // Dividing by the inverse mass makes a force that IntegrateVelocity turns back into an
            // acceleration. With gravity 10, both scales 1 and an inverse mass of 0.5, the force
            // is 20 and the acceleration 20 * 0.5 = 10.
            force.AddScaled(weightPerMass, templateScale / state.GetProperties()->GetInvMass());
            state.SetForce(force);
        }
        eRigidBodyState* const body = state.GetBody();
        // Cleared before the search and set again on success, so a body that has left its fluid
        // loses the flag.
        body->SetFlagsOnOff(0, eRigidBodyState::kInFluid);
        if (FindFluid(state, weightPerMass, i)) {
            body->SetFlagsOnOff(eRigidBodyState::kInFluid, 0);
        }
    }
}

namespace {

// The fluids of the rooms geom is in, in room order: each room's static volumes, then the
// moving fluids it holds (when any exist); the first that holds the body ends the search.
template <class FloatsIn, class FloatsInMoving>
bool FindRoomFluid(const eGeom* geom, const FloatsIn& floatsIn, const FloatsInMoving& floatsInMoving, bool anyMoving)
{
    eRoomGeomLink* const first = geom != nullptr ? geom->GetRoomList() : nullptr;
    // The list is a ring, so reaching the first link again ends the loop; the same holds for the
    // ring of geometry in each room. Comparing with null alone would go round forever.
    for (eRoomGeomLink* link = first; link != nullptr; link = link->m_pItemNext == first ? nullptr : link->m_pItemNext) {
        const eRoom* const room = link->m_pRoom;
        if (room == nullptr) {
            continue;
        }
        for (int v = 0; v < room->GetNumFluidVolumes(); ++v) {
            // Static volumes need no placement of their own, hence the identity frame. The
            // predicate also applies the forces, so returning at the first hit keeps overlapping
            // volumes from lifting the body twice.
            if (floatsIn(mOCS::Identity(), room->GetFluidVolume(v))) {
                return true;
            }
        }
        if (!anyMoving) {
            continue;
        }
        eRoomGeomLink* const held = room->GetGeomList();
        for (eRoomGeomLink* item = held; item != nullptr; item = item->m_pRoomNext == held ? nullptr : item->m_pRoomNext) {
            if (floatsInMoving(item->m_pItem)) {
                return true;
            }
        }
    }
    return false;
}

// The moving fluids of the world's list of geometry outside rooms.
template <class FloatsInMoving>
bool FindFluidOutsideRooms(const eGeom* geom, const FloatsInMoving& floatsInMoving)
{
    const eWorld* const world = geom != nullptr ? geom->GetWorld() : nullptr;
    const eGeom* const first = world != nullptr ? world->GetFirstGeom() : nullptr;
    for (const eGeom* other = first; other != nullptr; other = other->GetNext() == first ? nullptr : other->GetNext()) {
        if (floatsInMoving(other)) {
            return true;
        }
    }
    return false;
}

} // namespace

// Looks for fluids around one body and applies their forces as it finds them. The result says
// whether there was one, which becomes the body's fluid flag.
bool eSimulatedController::FindFluid(eSimulatedState& state, const mVec3& gravity, int body)
{
    const eRigidBodyState& rigid = *state.GetBody();
    const eGeom* const geom = rigid.GetGeom();
    const auto floatsIn = [&](const mOCS& fluidFrame, const eFluidVolume* fluid) {
        // Testing and pushing are one step: AddFluidForces returns true just when the body is in
        // the fluid and its forces have been added.
        return AddFluidForces(fluidFrame, fluid, rigid.GetLocalToWorld(), gravity, rigid.GetShape(), GetSimulatedTemplate(),
            state.GetProperties(), body);
    };
    const auto floatsInMoving = [&](const eGeom* other) {
        if (!other->IsA(eDynamicFluid::Type())) {
            return false;
        }
        const eDynamicFluid* const fluid = static_cast<const eDynamicFluid*>(other);
        return floatsIn(fluid->GetLocalToWorld(), fluid->GetFluidVolume());
    };
    // Both searches run: a body in a room's fluid still meets a moving fluid outside rooms.
    // Without moving fluids the geometry lists are not walked: in a crowded room that walk
    // for every body would cost more than the rest of the step.
    const bool anyMoving = eDynamicFluid::GetNumAlive() > 0;
    const bool inRoomFluid = FindRoomFluid(geom, floatsIn, floatsInMoving, anyMoving);
    const bool inOutsideFluid = anyMoving && FindFluidOutsideRooms(geom, floatsInMoving);
    return inRoomFluid || inOutsideFluid;
}

// Adds buoyancy, a push along a tilted surface and drag to a body, and returns false without
// adding anything if it is outside the fluid. The forces act at the centre of the submerged part,
// so a body that is half under also gets turned. The gravity passed in already holds the
// controller's scale but not the template's.
bool eSimulatedController::AddFluidForces(const mOCS& fluidFrame, const eFluidVolume* fluid, const mOCS& bodyFrame,
                                          const mVec3& gravity, const eShape* shape, const eSimulatedControllerTemplate* tmpl,
                                          const eSimulatedControllerConfig* config, int body)
{
    const eBspTree* const tree = fluid != nullptr ? fluid->GetBspTree() : nullptr;
    if (tree == nullptr || shape == nullptr || config->GetInvMass() == 0.0f) {
        return false;
    }
    mPlane surface;
    if (tree->Contains(fluidFrame, shape, bodyFrame, &surface) == mVolume::mContainment_Outside) {
        return false;
    }
    eDragAreaUtil drag;
    float submerged = 0.0f;
    mVec3 centre;
    shape->GetVolumeUnderPlane(&drag, surface, bodyFrame, &submerged, &centre);
    const float volume = shape->GetVolume();
    // The volume is a divisor below; the negated tests also turn away NaN.
    if (!(submerged > 0.0f) || !(volume > 0.0f)) {
        return false;
    }
    const float templateScale = tmpl != nullptr ? tmpl->GetGravityScale() : 1.0f;
    // Mass per volume times density and buoyancy, so the lift grows with the body's mass. With an
    // inverse mass of 0.5, a volume of 4, density 1 and buoyancy 1, k is 2 / 4 = 0.5. Fully
    // submerged, the lift is 0.5 * 4 = 2, which under gravity 10 gives 20, exactly the body's
    // weight; half submerged gives 10.
    const float k = (1.0f / config->GetInvMass()) / volume * fluid->GetDensity() * config->GetBuoyancy();
    drag.frame = bodyFrame;

    mVec3 velocity;
    // Drag depends on the velocity at the submerged centre, so the body's spin counts as well.
    GetVelocity(body, centre, &velocity);
    const float speed = velocity.Length();
    const mVec3 along = Normalized(velocity);
    const bool separate = config->SeperateFluidDrag();
    const float area = drag.GetDragArea(separate ? mVec3(along.x, along.y, 0.0f) : along);

    const float lift = k * submerged * templateScale; // weight per gravity unit times buoyancy share
    mVec3 buoyant = gravity;
    buoyant.Scale(-lift);
    // Without gravity this is zero; the level test then passes, but each product below is zero too
    // and no push results.
    const mVec3 up = Normalized(mVec3(-gravity.x, -gravity.y, -gravity.z));
    const mVec3 normal = surface.GetNormal();
    const float level = normal.Dot(up);
    if (std::fabs(level - 1.0f) > kLevelSurface) {
        // A tilted surface pushes the body the way its normal leans: in proportion to the
        // lift, so that heavy bodies slide as light ones do.
        mVec3 side;
        side.Cross(up, normal);
        mVec3 downhill;
        // Crossing twice leaves the horizontal part of the normal's direction. With up (0, 0, 1)
        // and a normal leaning towards x, side points along y and downhill along x.
        downhill.Cross(Normalized(side), up);
        // The push grows with the tilt. For lift 1, gravity 10, area 2 and a level of 0.8 it is 1
        // * 10 * 2 * 0.2 = 4.
        buoyant.AddScaled(downhill, lift * gravity.Length() * area * (1.0f - level));
    }
    ApplyPositionedForce(body, centre, buoyant);

    // Negative, so it acts against the motion, and it grows with the square of the speed: twice
    // the speed gives four times the drag.
    const float dragForce = -(config->GetFluidDrag() + fluid->GetAdditionalDrag()) * k * speed * speed * area;
    if (!separate) {
        mVec3 force = along;
        force.Scale(dragForce);
        ApplyPositionedForce(body, centre, force);
        return true;
    }
    // With separate drag, the horizontal and vertical parts each have their own coefficient and
    // area, but both use the square of the full speed. A motion straight up or down makes the
    // horizontal vector zero, and nothing is applied for it.
    mVec3 horizontal = Normalized(mVec3(along.x, along.y, 0.0f));
    horizontal.Scale(dragForce);
    ApplyPositionedForce(body, centre, horizontal);
    const float areaZ = drag.GetDragArea(mVec3(0.0f, 0.0f, along.z));
    const float dragZ = -(config->GetFluidDragZ() + fluid->GetAdditionalDrag()) * k * speed * speed * areaZ;
    mVec3 vertical = Normalized(mVec3(0.0f, 0.0f, along.z));
    vertical.Scale(dragZ);
    ApplyPositionedForce(body, centre, vertical);
    return true;
}

// Turns the force and torque sums into new velocities for the bodies that are awake, in the world
// and in a room. It has to run after the forces are added and before the bodies are moved.
void eSimulatedController::IntegrateVelocity(float dt)
{
    for (int i = 0; i < GetNumSubObjects(); ++i) {
        eSimulatedState& state = m_subObjects[i];
        if (!IsSteppable(state) || !IsPlacedInRoom(state)) {
            continue;
        }
        eRigidBodyState* const body = state.GetBody();
        const eSimulatedControllerConfig& config = *state.GetProperties();
        const bool inFluid = (body->GetFlags() & eRigidBodyState::kInFluid) != 0;
        const float linearDamping = inFluid ? config.GetLinearDampingInFluid() : config.GetLinearDamping();
        const float angularDamping = inFluid ? config.GetAngularDampingInFluid() : config.GetAngularDamping();
        mVec3 linear;
        // Damping is a factor on the old velocity for each call, not a rate over time: 1 keeps the
        // speed, and 0.9 takes 10 down to 9 before the force is added. A different number of steps
        // per second therefore changes its effect.
        linear.AddScaled(body->GetLinearVelocity(), linearDamping, state.GetForce(), config.GetInvMass() * dt);
        body->SetLinearVelocity(linear);
        mVec3 angular;
        angular.AddScaled(body->GetAngularVelocity(), angularDamping,
            ComponentProduct(state.GetTorque(), config.GetInvInertia()), dt);
        body->SetAngularVelocity(angular);
    }
}

// The sums last until this call, so leaving it out of a step would apply the same forces again in
// the next one.
void eSimulatedController::ClearExternalForces()
{
    for (int i = 0; i < GetNumSubObjects(); ++i) {
        m_subObjects[i].SetForce(mVec3(0.0f));
        m_subObjects[i].SetTorque(mVec3(0.0f));
    }
}

void eSimulatedController::IntegrateLocalToWorld(float dt)
{
    const ePhysics* const physics = ePhysics::Get();
    // The limit grows with the ticks in a frame; without a physics object one tick is assumed.
    const float maxSpin = kMaxSpinPerTick * static_cast<float>(physics != nullptr ? physics->GetTicksPerFrame() : 1);
    for (int i = 0; i < GetNumSubObjects(); ++i) {
        eSimulatedState& state = m_subObjects[i];
        if (!IsSteppable(state)) {
            continue;
        }
        if (IsPlacedInRoom(state)) {
            IntegrateFrame(state, dt, maxSpin);
        }
        // A body stopped for lack of a room counts as still as well.
        state.UpdateSleeping();
    }
}

// Moves and turns one body by dt, using the velocities that IntegrateVelocity left and the force
// sums that are still in place. Speed and spin are limited first, and the limited values are
// stored back, so that an excess does not return in the next step.
void eSimulatedController::IntegrateFrame(eSimulatedState& state, float dt, float maxSpin)
{
    eRigidBodyState* const body = state.GetBody();
    const eSimulatedControllerConfig& config = *state.GetProperties();
    mVec3 move;
    // The unembedding velocity moves the body for this step alone: it is added to the move, then
    // cleared, and never enters the stored velocity.
    move.Add(body->GetLinearVelocity(), body->GetUnembedVelocity());
    body->SetUnembedVelocity(mVec3(0.0f));
    if (dt > 0.0f && body->GetShape() != nullptr) {
        // No body crosses more than its own thickness in one sub-step.
        const float fastest = body->GetShape()->GetThickness() / dt;
        ClampLength(&move, fastest);
        mVec3 stored = body->GetLinearVelocity();
        ClampLength(&stored, fastest);
        body->SetLinearVelocity(stored);
    }
    mOCS frame = body->GetLocalToWorld();
    // Position plus move * dt plus half the acceleration times dt squared, the acceleration being
    // force times inverse mass.
    frame.origin.AddScaled(frame.origin, 1.0f, move, dt, state.GetForce(), config.GetInvMass() * 0.5f * dt * dt);

    mVec3 spin = body->GetAngularVelocity();
    ClampLength(&spin, maxSpin);
    body->SetAngularVelocity(spin);
    mQuat q;
    frame.basis.GetQuat(&q);
    const mQuat halfBack = Scaled(q, -0.5f);
    mQuat rate;
    // The rate of change of the rotation, from the spin in world axes and the scaled present
    // rotation. It is kept as a quaternion so that it can be added to q component by component.
    rate.Mult(mQuat(ToWorld(spin, frame)), halfBack);
    const mVec3 accel = ComponentProduct(state.GetTorque(), config.GetInvInertia());
    const float rateSq = rate.x * rate.x + rate.y * rate.y + rate.z * rate.z + rate.w * rate.w;
    mQuat change;
    change.Mult(mQuat(accel.x, accel.y, accel.z, -2.0f * rateSq), halfBack);
    // The same second-order step as for the position: the rotation, plus rate times dt, plus
    // change times half of dt squared.
    mQuat turned(q.x + rate.x * dt + change.x * 0.5f * dt * dt, q.y + rate.y * dt + change.y * 0.5f * dt * dt,
        q.z + rate.z * dt + change.z * 0.5f * dt * dt, q.w + rate.w * dt + change.w * 0.5f * dt * dt);
    const float length = std::sqrt(turned.x * turned.x + turned.y * turned.y + turned.z * turned.z + turned.w * turned.w);
    // The sum is no longer of unit length and has to be normalized before it can serve as a
    // rotation. Should the length be zero, the basis stays as it was.
    if (length > 0.0f) {
        frame.basis.SetQuat(Scaled(turned, 1.0f / length));
    }
    body->SetLocalToWorld(frame, true);
}
