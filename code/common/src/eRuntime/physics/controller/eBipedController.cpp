/*
 * Moves a biped's collision shape through the world by sweeping it. Reset ties the template's body
 * configurations to the model's rigid body states, and Activate then attaches the root body and
 * joins the physics update list. A colliding step carries the biped with its platform, pushes it
 * out of what it is embedded in, sweeps its own move, sweeps the fall, probes for ground and
 * stores the result. The contact callbacks run inside those sweeps and set the ground, slide, push
 * and wall members that later steps and the next update read, so the order of the sweeps matters.
 */
#include "eRuntime/physics/controller/eBipedController.h"

#include "eRuntime/collision/eCollision.h"
#include "eRuntime/collision/eContactCollector.h"
#include "eRuntime/collision/eSurface.h"
#include "eRuntime/collision/query/eCollisionCullBins.h"
#include "eRuntime/collision/query/eCollisionQuery.h"
#include "eRuntime/collision/query/eEmbedVolumeCollisionHandler.h"
#include "eRuntime/collision/query/eSweptVolumeCollisionHandler.h"
#include "eRuntime/collision/shape/eCollisionHandlerVolume.h"
#include "eRuntime/collision/shape/eShape.h"
#include "eRuntime/model/eDynamicModel.h"
#include "eRuntime/physics/controller/eBipedControllerConfig.h"
#include "eRuntime/physics/controller/eBipedControllerTemplate.h"
#include "eRuntime/physics/controller/eSimulatedController.h"
#include "eRuntime/physics/ePhysics.h"
#include "eRuntime/physics/eRigidBodyState.h"

#include "cFoundation/object/cObject.h"
#include "cFoundation/system/cTimeValue.h"
#include "mAlgebra/mBox.h"
#include "mAlgebra/mCollideInfo.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

// Explicit instantiation makes the reflection template's members for this class available from
// this translation unit.
template class cReflected<eBipedController, ePhysicsController>;

namespace {

constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kRadiansPerDegree = 0.017453292f;

bool HasFlag(const eSurface* surface, uint32_t flag)
{
    // A contact without a surface counts as having none of the flags.
    return surface != nullptr && surface->GetSurfaceFlag(int(flag));
}

// Exactly a dynamic model, not a kind derived from one.
const eDynamicModel* AsDynamicModel(const eGeom* geom)
{
    return geom != nullptr && geom->IsExactlyA(eDynamicModel::Type()) ? static_cast<const eDynamicModel*>(geom) : nullptr;
}

const eRigidBodyState* ColliderOf(const eDynamicModel& model, int collider)
{
    const cArray<eRigidBodyState>& colliders = *model.GetColliderState();
    // An index outside the array gives null, which covers the -1 that TakeGround stores for ground
    // without a collider.
    return collider >= 0 && collider < colliders.GetSize() ? &colliders[collider] : nullptr;
}

bool IsControllerOf(const ePhysicsController* controller, const cType* type)
{
    return controller != nullptr && controller->IsA(type);
}

// The model's current controller; the model answers only through its non-const lookup,
// which changes nothing.
const ePhysicsController* CurrentControllerOf(const eDynamicModel& model)
{
    return const_cast<eDynamicModel&>(model).GetCurrentPhysicsController();
}

// The heading-only form of a basis, from its forward row.
mBasis Flattened(const mBasis& basis)
{
    const mVec3& forward = basis[1];
    // Heading is zero along +Y and grows toward -X: forward (0, 1, 0) gives 0 and (-1, 0, 0) gives
    // 90.
    float heading = std::atan2(-forward.x, forward.y) * kDegreesPerRadian;
    // Keeps the heading above -180 and up to 180. A forward of (0, -1, 0) can reach atan2 with a
    // negative zero and come out as -180, which becomes 180.
    if (heading <= -180.0f) {
        heading += 360.0f;
    }
    mBasis flat;
    flat.SetH(heading);
    return flat;
}

} // namespace

// What the sweeps of one update share: the shape, the candidates the update's one cull
// gathered, the owning model (left out with everything attached to it) and, for the
// platform carry, the geometry ridden on.
struct eBipedController::eSweep {
    // Shape and bins are held by reference, so a sweep must not outlive the locals of Move that it
    // points to.
    const eShape& shape;
    const eCollisionCullBins& bins;
    const eGeom* model;
    const eGeom* extraGeom = nullptr;
    int extraCollider = -1;

    // Gives a handler the shared candidates, the flags, the callback and the ignore list. It has
    // to be called before the handler runs.
    void Prepare(eCollisionHandler& handler, unsigned int flags, eContactCollector::cCallback callback, void* user) const
    {
        handler.SetCullBins(&bins);
        handler.SetHandlerFlags(flags);
        handler.SetCallback(callback, user);
        handler.AddIgnore(model, -1, true);
        if (extraGeom != nullptr) {
            handler.AddIgnore(extraGeom, extraCollider, false);
        }
    }
};

void eBipedController::Reset(cMemPool* pool, bool full)
{
    if (full) {
        cBase::Reset(pool, full);
    }
    const eBipedControllerTemplate* const tmpl = GetBipedTemplate();
    eDynamicModel* const model = GetModel();
    m_collisionMask = tmpl != nullptr ? tmpl->GetCollisionMask() : 0;
    // Without a template or a model the count is zero, so the body list is emptied and the loop
    // does nothing.
    const int count = tmpl != nullptr && model != nullptr ? tmpl->GetBodyConfigs().GetSize() : 0;
    m_bodies.SetSize(count, eBody {});
    for (int i = 0; i < count; ++i) {
        const ePhysicsControllerConfig* const config = tmpl->GetBodyConfigs().Get(i);
        eBody& body = m_bodies[i];
        // A configuration of another kind still takes up its slot, so body indexes match the
        // template's list; GetValidBody turns such a slot down.
        body.config = config != nullptr && config->IsA(eBipedControllerConfig::Type())
            ? static_cast<const eBipedControllerConfig*>(config)
            : nullptr;
        body.state = nullptr;
        if (body.config != nullptr) {
            model->GetCollisionInfoFromName(body.config->GetConfigName(), &body.state);
        }
        if (body.state != nullptr) {
            body.state->SetCollisionMask(m_collisionMask);
        }
    }
    // Without a template the slope limit keeps its earlier value, whereas the collision mask has
    // already dropped to 0.
    if (tmpl != nullptr) {
        m_fMaxSlope = tmpl->GetMaxSlope();
    }
}

const eBipedControllerTemplate* eBipedController::GetBipedTemplate() const
{
    const ePhysicsControllerTemplate* const tmpl = GetTemplate();
    return tmpl != nullptr && tmpl->IsA(eBipedControllerTemplate::Type()) ? static_cast<const eBipedControllerTemplate*>(tmpl)
                                                                           : nullptr;
}

// The common gate for the current body: the index must be in range, and both the state and the
// configuration must have been found by Reset.
const eBipedController::eBody* eBipedController::GetValidBody() const
{
    if (m_nCurrentBody < 0 || m_nCurrentBody >= m_bodies.GetSize()) {
        return nullptr;
    }
    const eBody& body = m_bodies[m_nCurrentBody];
    return body.state != nullptr && body.config != nullptr ? &body : nullptr;
}

eRigidBodyState* eBipedController::GetValidState() const
{
    const eBody* const body = GetValidBody();
    return body != nullptr ? body->state : nullptr;
}

// Narrower than GetValidState: the body's shape must also sit on node 0 of the model. Attaching,
// placing the model, culling and changing shape depend on this one.
eRigidBodyState* eBipedController::GetRootState() const
{
    eRigidBodyState* const state = GetValidState();
    return state != nullptr && state->GetShape() != nullptr && state->GetShape()->GetNodeIndex() == 0 ? state : nullptr;
}

// The null pointer is what marks the absence of ground; the collider index means nothing without
// it.
void eBipedController::ForgetGround()
{
    m_pGround = nullptr;
    m_nGroundCollider = 0;
}

// ---- Joining the model and the world ----

eBipedController::~eBipedController()
{
    // A model resetting or dropping its controllers destroys the current one still active.
    if (ePhysics* const physics = ePhysics::Get()) {
        physics->RemoveFromUpdateList(this);
    }
}

void eBipedController::Activate(eDynamicModel* model)
{
    // No root body, template or model means nothing is attached and the controller does not join
    // the update list.
    eRigidBodyState* const state = GetTemplate() != nullptr ? GetRootState() : nullptr;
    if (state == nullptr || model == nullptr) {
        return;
    }
    model->SetShapeController(state, this, eRigidBodyState::kBiped);
    state->SetFlagsOnOff(0, eRigidBodyState::kAsleep);
    state->SetCollisionMask(m_collisionMask);
    if (ePhysics* const physics = ePhysics::Get()) {
        physics->AddToUpdateList(this);
    }
}

void eBipedController::Deactivate(eDynamicModel* model)
{
    eRigidBodyState* const state = GetValidState();
    if (state == nullptr) {
        return;
    }
    // The ground goes first, so a later activation does not start by riding a platform remembered
    // from before.
    ForgetGround();
    if (model != nullptr) {
        model->SetShapeController(state, nullptr, 0);
    }
    if (ePhysics* const physics = ePhysics::Get()) {
        physics->RemoveFromUpdateList(this);
    }
}

void eBipedController::PostUpdate(mOCS* modelFrame, eDynamicModel* model) const
{
    const eRigidBodyState* const state = GetRootState();
    if (state == nullptr) {
        return;
    }
    // A body that has not been placed has no useful frame yet, so the model keeps its own.
    if ((state->GetFlags() & eRigidBodyState::kNotPlaced) != 0) {
        if (model != nullptr) {
            *modelFrame = model->GetLocalToWorld();
        }
        return;
    }
    // The model's origin as the shape's own frame sees it, carried by the body's frame.
    const mOCS& local = state->GetShape()->GetLocalFrame();
    const mVec3 origin(-local.origin.x, -local.origin.y, -local.origin.z);
    // Projects the negated offset on the shape's axes. With an unturned shape 1 above the model's
    // origin, q is (0, 0, -1), so an unturned body at height 5 puts the model at height 4.
    const mVec3 q(local.basis[0].Dot(origin), local.basis[1].Dot(origin), local.basis[2].Dot(origin));
    const mOCS& frame = state->GetLocalToWorld();
    modelFrame->basis = frame.basis;
    mVec3 offset;
    offset.AddScaled(frame.basis[0], q.x, frame.basis[1], q.y, frame.basis[2], q.z);
    modelFrame->origin.Add(frame.origin, offset);
}

// ---- Body access ----

float eBipedController::GetColliderHeight() const
{
    const eRigidBodyState* const state = GetValidState();
    if (state == nullptr || state->GetShape() == nullptr) {
        return 0.0f;
    }
    const eShape* const shape = state->GetShape();
    float lowest = 0.0f;
    float highest = 0.0f;
    // Projects the shape on the up axis in its local frame; a lowest point of -0.9 is returned as
    // 0.9. The highest point is not used.
    shape->GetProjectedMinMax(mVec3(0.0f, 0.0f, 1.0f), shape->GetLocalFrame(), &lowest, &highest);
    return -lowest;
}

// The body index is ignored and the current body answers. The angular part is zero, as the
// controller sets orientation directly.
void eBipedController::GetVelocity(int /*body*/, mVec3* linear, mVec3* angular) const
{
    const eRigidBodyState* const state = GetValidState();
    *linear = state != nullptr ? state->GetLinearVelocity() : mVec3(0.0f);
    *angular = mVec3(0.0f);
}

void eBipedController::GetVelocity(int /*body*/, const mVec3& /*point*/, mVec3* velocity) const
{
    const eRigidBodyState* const state = GetValidState();
    *velocity = state != nullptr ? state->GetLinearVelocity() : mVec3(0.0f);
}

void eBipedController::GetInvMass(int /*body*/, float* invMass, mVec3* invInertia) const
{
    const eBody* const body = GetValidBody();
    *invMass = body != nullptr ? body->config->GetInvMass() : 0.0f;
    *invInertia = mVec3(0.0f);
}

void eBipedController::GetLocalToWorld(int /*body*/, mOCS* frame) const
{
    const eRigidBodyState* const state = GetValidState();
    *frame = state != nullptr ? state->GetLocalToWorld() : mOCS::Identity();
}

void eBipedController::GetPosition(int /*body*/, mVec3* position) const
{
    const eRigidBodyState* const state = GetValidState();
    *position = state != nullptr ? state->GetLocalToWorld().origin : mVec3(0.0f);
}

void eBipedController::SetPosition(int /*body*/, const mVec3& position)
{
    if (eRigidBodyState* const state = GetValidState()) {
        state->SetPosition(position);
    }
}

void eBipedController::ApplyImpulse(int /*body*/, const mVec3& linear, const mVec3& /*angular*/)
{
    if (eRigidBodyState* const state = GetValidState()) {
        // The linear part is added to the velocity as it stands, with no mass applied, and the
        // angular part is ignored.
        mVec3 velocity = state->GetLinearVelocity();
        velocity.Add(linear);
        state->SetLinearVelocity(velocity);
    }
}

void eBipedController::ApplyForce(int /*body*/, const mVec3& /*force*/, const mVec3& /*torque*/)
{
}

void eBipedController::ApplyPositionedImpulse(int /*body*/, const mVec3& /*point*/, const mVec3& /*impulse*/)
{
}

void eBipedController::ApplyPositionedForce(int /*body*/, const mVec3& /*point*/, const mVec3& /*force*/)
{
}

void eBipedController::SnapConstraints()
{
}

// After a jump in position the old ground frame, fall speed and contacts no longer apply. Keeping
// the ground would let the next step compute a carry from the place the biped left.
void eBipedController::OnSnappedTo()
{
    ForgetGround();
    m_fVerticalSpeed = 0.0f;
    m_savedContacts.Clear();
}

// Reaches the states of all bodies, not just the current one, so a later ChangeShape finds the
// mask in place. A Reset replaces it with the template's mask.
void eBipedController::SetCollisionMask(unsigned int mask)
{
    m_collisionMask = mask;
    for (int i = 0; i < m_bodies.GetSize(); ++i) {
        eRigidBodyState* const state = m_bodies[i].state;
        if (state != nullptr) {
            state->SetCollisionMask(mask);
            state->InvalidatePairs();
            state->Update();
        }
    }
}

void eBipedController::GetCullAABB(mBox* box, mVec3* centre) const
{
    box->SetEmpty();
    *centre = mVec3(0.0f);
    const eRigidBodyState* const state = GetTemplate() != nullptr ? GetRootState() : nullptr;
    if (state != nullptr) {
        state->GetShape()->GetAABB(box, state->GetLocalToWorld());
        *centre = state->GetLocalToWorld().origin;
    }
}

bool eBipedController::ChangeShape(int body, const mVec3& offset)
{
    eRigidBodyState* const current = GetRootState();
    eDynamicModel* const model = GetModel();
    // Everything is checked before the current body is detached, so a refused change leaves the
    // biped attached as it was.
    if (body < 0 || body >= m_bodies.GetSize() || current == nullptr || model == nullptr) {
        return false;
    }
    // A body without a state has nothing to attach: the current body stays.
    eRigidBodyState* const next = m_bodies[body].state;
    if (next == nullptr) {
        return false;
    }
    model->SetShapeController(current, nullptr, 0);
    m_nCurrentBody = body;
    model->SetShapeController(next, this, eRigidBodyState::kBiped);
    // The offset is added to the next body's own position, not to that of the body being left.
    mVec3 position = next->GetLocalToWorld().origin;
    position.Add(offset);
    next->SetPosition(position);
    return true;
}

void eBipedController::EnableWallWalk(bool enable)
{
    m_bWallWalk = enable;
    if (!enable) {
        // Wall walking may have tilted gravity toward a wall, so switching it off restores
        // straight down.
        m_gravityDirection = mVec3(0.0f, 0.0f, -1.0f);
    }
}

// ---- State queries ----

bool eBipedController::IsOnGround() const
{
    // Ground met by a sweep has a gap of 0, while ground found by the probe counts when it is
    // closer than kOnGroundGap.
    if (m_pGround == nullptr || !(m_fProbeGap < kOnGroundGap)) {
        return false;
    }
    const eDynamicModel* const model = AsDynamicModel(m_pGround);
    // Standing on another biped does not count as being on the ground.
    return model == nullptr || !IsControllerOf(CurrentControllerOf(*model), eBipedController::Type());
}

bool eBipedController::IsSliding() const
{
    // Sliding needs downward speed and no firm ground; the flags alone, left by contacts, are not
    // enough.
    if (IsOnGround() || !(m_fVerticalSpeed > 0.0f)) {
        return false;
    }
    return m_bSliding || m_bForceSliding;
}

bool eBipedController::IsFalling() const
{
    // Uses its own gap limit, apart from the one in IsOnGround, and accepts any kind of ground,
    // another biped included.
    if (m_pGround != nullptr && m_fProbeGap < kFallingGap) {
        return false;
    }
    return m_fVerticalSpeed > 0.0f && !IsSliding();
}

void eBipedController::InvalidateCacheEntries(const eGeom* geom)
{
    // The ground is a plain pointer kept between updates, so it is dropped when its geometry is
    // invalidated.
    if (geom == m_pGround) {
        ForgetGround();
    }
}

// ---- The movement step ----

void eBipedController::Update(const cTimeValue& dt, float gravity)
{
    eRigidBodyState* const state = GetValidState();
    if (state == nullptr || state->GetShape() == nullptr || !state->GetShape()->CanSweep()) {
        return;
    }
    if (const eDynamicModel* const model = GetModel()) {
        model->GetLocalToWorld(); // brings a stale frame up to date
    }
    // Cleared before the placement checks, so a body outside the world ends the update with no
    // contacts from an earlier step.
    m_savedContacts.Clear();
    const unsigned int flags = state->GetFlags();
    if ((flags & eRigidBodyState::kInWorld) == 0 || (flags & eRigidBodyState::kNotPlaced) != 0) {
        return;
    }
    Move(*state, dt.GetSeconds(), gravity);
}

void eBipedController::Move(eRigidBodyState& state, float dt, float gravity)
{
    const eShape& shape = *state.GetShape();
    eDynamicModel* const model = GetModel();
    const cBase* const owner = GetOwner();
    eCollision::AddObject(owner != nullptr && owner->IsA(cObject::Type()) ? static_cast<const cObject*>(owner) : nullptr,
        true, cName(shape.GetType()->GetFriendlyName()), shape.GetName(), m_collisionMask, eCollision::eObjectType_Biped);

    mVec3 position = state.GetLocalToWorld().origin;
    mVec3 target;
    target.AddScaled(position, m_desiredVelocity, dt);
    // The push comes from the previous step's fall sweep or ground probe, because Move clears it
    // between the walk and the fall.
    target.AddScaled(m_pushVelocity, dt);
    if (m_bCollisionOff || model == nullptr) {
        MoveWithoutCollision(state, target);
        return;
    }

    mVec3 carry;
    mBasis carryRotation;
    // Reads the ground and the collider frame left by the last step, so it must run before
    // m_pGround is cleared below.
    GetGroundMovement(state, &carry, &carryRotation);
    mVec3 move;
    move.Sub(target, position);
    UpdateGroundMovement(&move, &carry);

    // One cull around everything this update may sweep through.
    const float fall = dt * m_fVerticalSpeed + dt * gravity;
    mVec3 reach = move;
    reach.AddScaled(m_gravityDirection, fall);
    mVec3 centre = position;
    centre.Add(reach);
    eCollisionCullBins bins;
    // The sphere is centred on the expected end and widened by twice the reach. A reach of 0.5 and
    // a bounding radius of 1 give radius 2, which still holds the shape at its start, 0.5 from the
    // centre. The sweeps below see just these candidates.
    eCullSphereQuery cull(model->GetWorld(), model->GetPrimaryRoom(), m_collisionMask, 0, &bins,
        mSphere(centre, shape.GetBoundingRadius() + 2.0f * reach.Length()));
    cull.GetIgnore().AddIgnore(model, -1, true);
    eCollision::IncrementStat(cull.GetStatName());
    cull.Traverse();

    const eSweep sweep {shape, bins, model};
    if (carry != mVec3(0.0f)) {
        const eDynamicModel* const platform = AsDynamicModel(m_pGround);
        eSweep ride = sweep;
        if (platform != nullptr) {
            // The platform being ridden is ignored for this sweep, or it could block the very
            // movement it causes.
            ride.extraGeom = const_cast<eDynamicModel*>(platform)->GetRoot();
            ride.extraCollider = m_nGroundCollider;
        }
        position = SweepShape(ride, position, carry, eCollisionHandler::kHandlerSlide, &ProcessContactCallBack);
    }
    HandleEmbedding(sweep, position, &position);

    // Ground seen during the carry and the embedding push is dropped; the walk, the fall or the
    // probe has to find it again.
    m_pGround = nullptr;
    if (m_bWallWalk) {
        m_wallNormalSum = mVec3(0.0f);
    }
    // On a forced slide the biped's own move is skipped and the fall sweep alone carries it along.
    if (!m_bForceSliding) {
        position = SweepShape(sweep, position, move, eCollisionHandler::kHandlerSlide, &ProcessContactCallBack);
    }
    // Saved because the sum is cleared before the fall sweep, and the new gravity direction needs
    // the normals of both.
    const mVec3 moveWallNormals = m_wallNormalSum;

    // Must come before the slide flags and the slide surface are cleared, since it reads them to
    // choose the pull and the least speed.
    UpdateVerticalSpeed(dt, gravity);
    m_bSliding = false;
    m_bForceSliding = false;
    m_pSlideSurface = nullptr;
    // Pushes taken during the carry and the walk end here; the fall sweep and the probe set the
    // one used next time.
    m_pushVelocity = mVec3(0.0f);
    const mVec3 before = position;

    // Kept because the measured speed replaces m_fVerticalSpeed below, while StoreMove needs the
    // speed that was aimed for.
    const float fallSpeed = m_fVerticalSpeed;
    mVec3 fallMove;
    fallMove.Scale(m_gravityDirection, dt * fallSpeed);
    if (m_bWallWalk) {
        m_wallNormalSum = mVec3(0.0f);
    }
    position = SweepShape(sweep, position, fallMove, eCollisionHandler::kHandlerSlide, &ProcessContactCallBack);
    if (m_bWallWalk) {
        mVec3 normal;
        normal.Add(m_wallNormalSum, moveWallNormals);
        const float length = normal.Length();
        if (length > 0.0f) {
            // Gravity points against the combined normals: a floor (0, 0, 1) and a wall (1, 0, 0)
            // give about (-0.71, 0, -0.71). With no normals the last direction stays.
            m_gravityDirection.Scale(normal, -1.0f / length);
        }
    }
    // The distance actually fallen over the step; a step of no time keeps the speed it had
    // (the division would give no number).
    if (!m_bGravityOff && dt > 0.0f) {
        mVec3 fallen;
        fallen.Sub(position, before);
        // A floor that stops the fall after 0.01 in a step of 0.02 leaves a speed of 0.5; one that
        // allows no fall leaves 0, so gravity does not build up while standing.
        m_fVerticalSpeed = std::fabs(m_gravityDirection.Dot(fallen)) / dt;
    }
    ProbeGround(sweep, position);

    mVec3 fallVelocity;
    fallVelocity.Scale(m_gravityDirection, fallSpeed);
    StoreMove(state, position, fallVelocity, carryRotation);
}

void eBipedController::MoveWithoutCollision(eRigidBodyState& state, const mVec3& target)
{
    m_fVerticalSpeed = 0.0f;
    state.SetLocalToWorld(mOCS(target, m_desiredOrientation), true);
    m_pGround = nullptr;
}

void eBipedController::GetGroundMovement(const eRigidBodyState& state, mVec3* carryOffset, mBasis* carryRotation) const
{
    *carryOffset = mVec3(0.0f);
    *carryRotation = mBasis::Identity();
    const eDynamicModel* const platform = AsDynamicModel(m_pGround);
    // No carry is given when gravity points upward, as it can after walking on walls, or when the
    // ground is not a dynamic model.
    if (platform == nullptr || m_gravityDirection.z > 0.0f) {
        return;
    }
    const ePhysicsController* const moving = CurrentControllerOf(*platform);
    const eRigidBodyState* const collider = ColliderOf(*platform, m_nGroundCollider);
    // Simulated bodies and other bipeds do not carry the biped; what remains is platforms moved by
    // other means.
    if (IsControllerOf(moving, eSimulatedController::Type()) || IsControllerOf(moving, eBipedController::Type()) ||
        collider == nullptr) {
        return;
    }
    mOCS before = m_groundColliderFrame;
    mOCS now = collider->GetLocalToWorld();
    // The inverse transforms below treat a basis as a pure rotation, so scale or drift has to be
    // removed first.
    before.basis.Orthonormalize();
    now.basis.Orthonormalize();

    // Where the biped's position sits on the collider as it was, carried to where it is.
    const mVec3& p = state.GetLocalToWorld().origin;
    mVec3 local;
    local.XformInv(p, before);
    mVec3 carried;
    carried.Xform(local, now);
    carryOffset->Sub(carried, p);

    // S·Oᵀ·N·Sᵀ: the collider's turn, seen in the body's axes.
    const mBasis& body = state.GetLocalToWorld().basis;
    mBasis turn;
    turn.XformInv(body, before.basis);
    turn.Xform(turn, now.basis);
    carryRotation->XformInv(turn, body);
}

// Standing a little above the ground found by the probe, an upward carry first spends the
// gap the probe found before it lifts the biped's own move.
void eBipedController::UpdateGroundMovement(mVec3* move, mVec3* carry)
{
    // Ground met directly by a sweep has no gap to spend, so the carry passes through unchanged.
    if (!m_bProbeGround) {
        return;
    }
    if (carry->z > 0.0f && move->z > 0.0f) {
        // With a carry of 0.2, a gap of 0.05 and an own rise of 0.3, the carry beyond the gap is
        // 0.15 and the rise becomes 0.15. The outer max keeps the move from turning downward.
        move->z = std::max(0.0f, move->z - std::max(0.0f, carry->z - m_fProbeGap));
        m_bProbeGround = false;
        // Just the vertical part is used up; the sideways carry still moves the biped.
        carry->z = 0.0f;
    } else {
        *carry = mVec3(0.0f);
    }
}

void eBipedController::UpdateVerticalSpeed(float dt, float gravity)
{
    if (m_bGravityOff) {
        m_fVerticalSpeed = 0.0f;
        return;
    }
    const eBipedControllerTemplate* const tmpl = GetBipedTemplate();
    const float scale = tmpl != nullptr ? tmpl->GetGravityScale() : 1.0f;
    // Both values come from contacts before this fall, so a slide takes effect on the fall after
    // the contact that started it.
    const bool onSlide = m_bForceSliding && m_pSlideSurface != nullptr;
    const float pull = onSlide ? gravity * m_pSlideSurface->GetSlideGravityScale() : gravity;
    m_fVerticalSpeed += dt * scale * pull;
    if (onSlide) {
        // "Slide Max Speed" sets the least speed of a slide, not the most, as the surface
        // data is tuned to: max(speed, dt × max speed).
        m_fVerticalSpeed = std::max(m_fVerticalSpeed, dt * m_pSlideSurface->GetSlideMaxSpeed());
    }
}

void eBipedController::ProbeGround(const eSweep& sweep, const mVec3& position)
{
    m_bProbeGround = false;
    m_fProbeGap = 0.0f;
    // A sweep has already found ground, so the gap stays 0 and no probe is needed.
    if (m_pGround != nullptr) {
        return;
    }
    // Looks straight down in world space by one bounding radius, whatever the gravity direction.
    const mVec3 down(0.0f, 0.0f, -sweep.shape.GetBoundingRadius());
    const mVec3 reached = SweepShape(sweep, position, down, 0, &ProcessGroundOnlyContactCallBack);
    if (m_pGround != nullptr) {
        m_bProbeGround = true;
        // The biped is not moved to the probed point; just the distance is kept. A position at
        // 10.0 and a probe ending at 9.95 give a gap of 0.05.
        m_fProbeGap = position.z - reached.z;
    }
}

void eBipedController::StoreMove(eRigidBodyState& state, const mVec3& position, const mVec3& fallVelocity,
                                 const mBasis& carryRotation) const
{
    mVec3 moved;
    moved.Sub(state.GetLocalToWorld().origin, position);
    // For a negligible move the position and velocity stay as they are, and the desired
    // orientation is set without the platform's turn.
    if (!(moved.LengthSquared() > kMinMoveSquared)) {
        state.SetOrientation(m_desiredOrientation);
        return;
    }
    mVec3 velocity;
    velocity.Add(m_desiredVelocity, fallVelocity);
    state.SetLinearVelocity(velocity);
    mBasis orientation;
    orientation.Xform(carryRotation, m_desiredOrientation);
    // Unless wall walking is on, the orientation is cut down to its heading, so a tilting platform
    // turns the biped but cannot lean it.
    state.SetLocalToWorld(mOCS(position, m_bWallWalk ? orientation : Flattened(orientation)), true);
}

// ---- Sweeps ----

namespace {

// Runs a swept handler over the sweep; where its volume ended.
mVec3 RunSwept(eSweptVolumeCollisionHandler& handler, const mCollideInfo& info)
{
    handler.SetSweep(info);
    handler.Run();
    return handler.GetSweep().start;
}

// Runs an embedded handler; push: the sum of its contacts' normals × depths.
bool RunEmbedded(eEmbedVolumeCollisionHandler& handler, mVec3* push)
{
    // A false return leaves push unset, so callers must not read it then.
    if (!handler.Run()) {
        return false;
    }
    const eContactCollector& collector = handler.GetCollector();
    const eContact* const contacts = collector.GetContacts(eContactCollector::eList_Normals);
    *push = mVec3(0.0f);
    for (int i = 0; i < collector.GetCount(eContactCollector::eList_Normals); ++i) {
        // For embedded contacts the time field holds the depth: normal (1, 0, 0) at 0.1 and normal
        // (0, 0, 1) at 0.2 add up to (0.1, 0, 0.2).
        push->AddScaled(contacts[i].normal, contacts[i].time);
    }
    return true;
}

} // namespace

mVec3 eBipedController::SweepShape(const eSweep& sweep, const mVec3& start, const mVec3& delta, unsigned int flags,
                                   eContactCollector::cCallback callback)
{
    mVec3 end;
    end.Add(start, delta);
    const mCollideInfo info(start, end);
    eCollisionHandlerVolume volume;
    // A move too short to have a direction, or a shape that yields no volume, ends where it began
    // and raises no contacts.
    if (!(info.length > kMinSweep) || !sweep.shape.GetCollisionHandler(info, &volume)) {
        return start;
    }
    if (volume.sphereCount == 1) {
        eSweptSphereCollisionHandler handler(volume.spheres[0]);
        // Passing this as the user pointer brings the callbacks back to this controller, so its
        // contact members change while the handler runs.
        sweep.Prepare(handler, flags, callback, this);
        return RunSwept(handler, info);
    }
    eSweptMultiSphereCollisionHandler handler(volume);
    sweep.Prepare(handler, flags, callback, this);
    return RunSwept(handler, info);
}

// The result is written after the last read of position, which is why Move may pass the same
// variable for both. It returns true for any embedding, even one too shallow to move the shape.
bool eBipedController::HandleEmbedding(const eSweep& sweep, const mVec3& position, mVec3* out)
{
    eCollisionHandlerVolume volume;
    if (!sweep.shape.GetCollisionHandler(position, &volume)) {
        return false;
    }
    mVec3 push;
    bool embedded = false;
    if (volume.sphereCount == 1) {
        eEmbedSphereCollisionHandler handler(volume.spheres[0]);
        // This pass records contacts without choosing ground; ground and slides are judged in the
        // sweep that applies the push.
        sweep.Prepare(handler, eCollisionHandler::kQuerySkipStatic, &CollectContactCallBack, this);
        embedded = RunEmbedded(handler, &push);
    } else {
        eEmbedMultiSphereCollisionHandler handler(volume);
        sweep.Prepare(handler, eCollisionHandler::kQuerySkipStatic, &CollectContactCallBack, this);
        embedded = RunEmbedded(handler, &push);
    }
    if (!embedded) {
        return false;
    }
    if (push.LengthSquared() > kMinMoveSquared) {
        *out = SweepShape(sweep, position, push, eCollisionHandler::kHandlerSlide, &ProcessContactCallBack);
    }
    return true;
}

// ---- Contacts ----

void eBipedController::ProcessContactCallBack(eContactCollector* collector, void* user, eContact* contacts, int count)
{
    if (user != nullptr) {
        static_cast<eBipedController*>(user)->ProcessContact(collector, contacts, count);
    }
}

void eBipedController::ProcessGroundOnlyContactCallBack(eContactCollector* /*collector*/, void* user, eContact* contacts,
                                                        int count)
{
    if (user != nullptr) {
        static_cast<eBipedController*>(user)->ProcessGroundOnlyContact(contacts, count);
    }
}

void eBipedController::CollectContactCallBack(eContactCollector* /*collector*/, void* user, eContact* contacts, int count)
{
    if (user != nullptr) {
        static_cast<eBipedController*>(user)->CollectContact(contacts, count);
    }
}

void eBipedController::ProcessContact(eContactCollector* collector, eContact* contacts, int count)
{
    // Comes before the filtering, so soft contacts are still saved and reported to physics
    // although they are skipped below.
    CollectContact(contacts, count);
    for (int i = 0; i < count; ++i) {
        const eContact& contact = contacts[i];
        const eSurface* const surface = contact.surface;
        if (HasFlag(surface, eSurface::kSoftContact)) {
            continue;
        }
        if (m_bWallWalk && !HasFlag(surface, eSurface::kNoWallWalking)) {
            m_wallNormalSum.Add(contact.normal);
        }
        // Taken before the slope test, so a steep wall can push as well as a floor.
        TakePush(contact);
        const float elevation = eContactCollector::GetElevation(contact.normal);
        if (elevation < GetMinGroundElevation()) {
            // Too steep to stand on, but not close enough to vertical to count as a plain wall.
            // The absolute value treats overhangs the same way.
            if (std::fabs(elevation) >= kSlidingElevation) {
                m_bSliding = true;
            }
            continue;
        }
        TakeGround(contact);
        if (HasFlag(surface, eSurface::kForceSlide)) {
            m_bForceSliding = true;
            m_pSlideSurface = surface;
        }
    }
    if (m_bWallWalk) {
        const float length = m_wallNormalSum.Length();
        if (length > 0.0f) {
            // Brought back to unit length after each batch, so a later batch is added to a
            // direction and not to a growing sum.
            m_wallNormalSum.Scale(1.0f / length);
        }
        return;
    }
    if (collector != nullptr && !m_bForceSliding) {
        // Walkable slopes hold like flat floor, steeper ones block like walls.
        const float minGround = GetMinGroundElevation();
        // With a limit of 40, a normal at elevation 60 is treated as 90 and one at 30 as 0. Wall
        // walking and forced slides skip this, because they need the real slope.
        collector->AddSlopeContacts(minGround, 90.0f, 90.0f, true);
        collector->AddSlopeContacts(0.0f, minGround, 0.0f, true);
    }
}

// The probe's version: it takes ground and pushes but leaves the slide flags, wall normals and
// saved contacts alone.
void eBipedController::ProcessGroundOnlyContact(eContact* contacts, int count)
{
    for (int i = 0; i < count; ++i) {
        const eContact& contact = contacts[i];
        if (HasFlag(contact.surface, eSurface::kSoftContact)) {
            continue;
        }
        if (eContactCollector::GetElevation(contact.normal) >= GetMinGroundElevation()) {
            TakeGround(contact);
        }
        TakePush(contact);
    }
}

void eBipedController::CollectContact(eContact* contacts, int count)
{
    ePhysics* const physics = ePhysics::Get();
    eRigidBodyState* const own = GetValidState();
    for (int i = 0; i < count; ++i) {
        const eContact& contact = contacts[i];
        eCollision::AddContact(contact.point, contact.normal);
        // One contact is kept per owner and surface, so a repeated touch keeps the first point.
        if (!m_savedContacts.IsInList(contact.owner, contact.surface)) {
            m_savedContacts.AddContact(contact);
        }
        const eDynamicModel* const model = AsDynamicModel(contact.geom);
        const eRigidBodyState* const other = model != nullptr ? ColliderOf(*model, contact.collider) : nullptr;
        if (physics != nullptr && other != nullptr && IsControllerOf(other->GetController(), eSimulatedController::Type())) {
            // The world's contact table names the touched body to push it, as its pair does.
            physics->AddExternalContact(own, const_cast<eRigidBodyState*>(other), contact.point, contact.normal);
        }
    }
}

void eBipedController::TakeGround(const eContact& contact)
{
    m_pGround = contact.geom;
    const eDynamicModel* const model = AsDynamicModel(contact.geom);
    const eRigidBodyState* const collider = model != nullptr ? ColliderOf(*model, contact.collider) : nullptr;
    if (collider == nullptr) {
        // Solid ground without a collider to follow: the biped stands on it, and GetGroundMovement
        // finds nothing to carry it.
        m_nGroundCollider = -1;
        return;
    }
    m_nGroundCollider = contact.collider;
    // Remembers where the collider is now, so the next step can measure how far it has moved
    // since.
    m_groundColliderFrame = collider->GetLocalToWorld();
}

void eBipedController::TakePush(const eContact& contact)
{
    const eSurface* const surface = contact.surface;
    if (!HasFlag(surface, eSurface::kApplyPositionedForce)) {
        return;
    }
    const float heading = surface->GetForceHeading() * kRadiansPerDegree;
    // Uses the same heading rule as Flattened: 0 pushes along +Y, and 90 with magnitude 3 gives
    // (-3, 0, 0).
    mVec3 push(-std::sin(heading), std::cos(heading), 0.0f);
    push.Scale(surface->GetForceMagnitude());
    if (HasFlag(surface, eSurface::kForceRelative) && contact.geom != nullptr) {
        // A relative force turns with the geometry it belongs to; otherwise the heading is fixed
        // in the world.
        push.Xform(push, contact.geom->GetLocalToWorld().basis);
    }
    // Assigned, not added: with several pushing contacts the last one processed wins.
    m_pushVelocity = push;
}
