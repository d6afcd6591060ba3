/*
 * Moves an entity through a physics simulation while still letting animation, paths and the
 * network influence it. Move runs the animation and, where the animation asks for it, pushes the
 * body toward the root motion; PostPhysicsMove later carries the simulated result to the entity
 * and turns contacts into surface events. WriteMovement and ReadMovement stream the entity frame
 * and the state of each valid sub-object, so their order and bit widths must stay identical. The
 * physics controller is set on activation or on selection of an active entity, and released on
 * deactivation or deselection.
 */
#include "gcKernel/entity/controller/gcRigidBodyController.h"

#include "gcKernel/entity/controller/gcControllerAngles.h"
#include "gcKernel/entity/controller/gcEntityAnimationConfig.h"
#include "gcKernel/entity/controller/gcEntityControllerCommonState.h"
#include "gcKernel/entity/controller/gcSurface.h"
#include "gcKernel/script/gcEventParams.h"
#include "gcKernel/script/gcEventStackData.h"

#include "eRuntime/physics/controller/eRigidBodyController.h"
#include "eRuntime/physics/ePhysics.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"

template class cReflected<gcRigidBodyController, gcEntityController>;

namespace {

// Bits of the streamed values: integer and fraction bits of positions, bases and velocities.
constexpr int kPositionBits[2] = {14, 11};
// Each pair is shared by the writing and the reading code, so a changed width applies to both ends
// at once; streams made with the old widths can no longer be read.
constexpr int kBasisBits[2] = {9, 2};
constexpr int kVelocityBits[2] = {12, 10};
// Eight bits hold counts from 0 to 255.
constexpr int kSubObjectCountBits = 8;
// A body that takes a streamed state is in the world and placed.
constexpr unsigned int kStreamedBodyFlagsOn = eRigidBodyState::kInWorld;
constexpr unsigned int kStreamedBodyFlagsOff = eRigidBodyState::kNotPlaced;

// Nothing in the stream marks where a value begins, so tStreamedBody::Read has to take the same
// values in the same order with the same quantised setting. A value added here needs its
// counterpart there.
void WriteBodyState(cOutStream& stream, const eRigidBodyState& body, bool quantised)
{
    body.GetLocalToWorld().origin.Write(stream, kPositionBits[0], kPositionBits[1], quantised);
    body.GetLocalToWorld().basis.Write(stream, kBasisBits[0], kBasisBits[1], quantised);
    body.GetLinearVelocity().Write(stream, kVelocityBits[0], kVelocityBits[1], quantised);
    body.GetAngularVelocity().Write(stream, kVelocityBits[0], kVelocityBits[1], quantised);
    stream.Write((body.GetFlags() & eRigidBodyState::kAsleep) != 0);
}

// Holds one body's state between reading and applying, so that the stream can be advanced past a
// body even when there is no local one to receive it.
struct tStreamedBody {
    mOCS frame;
    mVec3 linear;
    mVec3 angular;
    bool asleep = false;

    void Read(cInStream& stream, bool quantised)
    {
        frame.origin.Read(stream, kPositionBits[0], kPositionBits[1], quantised);
        frame.basis.Read(stream, kBasisBits[0], kBasisBits[1], quantised);
        linear.Read(stream, kVelocityBits[0], kVelocityBits[1], quantised);
        angular.Read(stream, kVelocityBits[0], kVelocityBits[1], quantised);
        stream.Read(asleep);
    }

    // The state must be valid, because its body is dereferenced without a test; ReadMovement
    // checks IsValid first.
    void ApplyTo(eSimulatedState& state) const
    {
        eRigidBodyState& body = *state.GetBody();
        body.SetLocalToWorld(frame, false);
        body.SetLinearVelocity(linear);
        body.SetAngularVelocity(angular);
        // One of the two is called in either case, so a body that sleeps locally is woken when the
        // sender's is awake, and the reverse.
        if (asleep) {
            state.Sleep();
        } else {
            state.WakeUp();
        }
        body.InvalidatePairs();
        body.Update();
        body.SetFlagsOnOff(kStreamedBodyFlagsOn, kStreamedBodyFlagsOff);
    }
};

} // namespace

// Returns null when there is no entity, no current physics controller, or one that is not an
// eSimulatedController; the IsA test is what permits the cast. Callers look the body up afresh
// instead of keeping the pointer.
eSimulatedController* gcRigidBodyController::GetSimulatedBody() const
{
    gcEntity* const entity = GetEntity();
    if (entity == nullptr) {
        return nullptr;
    }
    ePhysicsController* const physics = entity->GetModel().GetCurrentPhysicsController();
    const bool simulated = physics != nullptr && physics->IsA(eSimulatedController::Type());
    return simulated ? static_cast<eSimulatedController*>(physics) : nullptr;
}

void gcRigidBodyController::Move(cTimeValue step)
{
    // Comes before the early return, so animations go on for entities that have a parent or no
    // simulated body.
    HandleNextAnimation(step);
    const gcEntity* const entity = GetEntity();
    eSimulatedController* const body = GetSimulatedBody();
    if (entity == nullptr || entity->GetParent() != nullptr || body == nullptr) {
        return;
    }
    const gcEntityAnimationConfig* const animation = GetCurrentAnimation();
    // Set again on every call that gets this far, so gravity returns once the animation with the
    // flag has ended; no animation also means gravity stays on.
    body->DisableGravity(animation != nullptr && animation->GetFlag(gcEntityAnimationConfig::kDisableGravity));
    if (animation != nullptr && animation->GetFlag(gcEntityAnimationConfig::kForceMeshrootMovement |
                                                   gcEntityAnimationConfig::kForceMeshrootRotation)) {
        SteerTowardRootMotion(*body, step);
    }
}

// The velocities that reach the target within the step: the angle of the rotation, in
// degrees from GetAxisAngle, becomes radians per second, the unit the simulation integrates,
// and takes the short way round.
void gcRigidBodyController::SteerTowardRootMotion(eSimulatedController& body, cTimeValue step)
{
    const float seconds = step.GetSeconds();
    // The step is a divisor below, and the velocity and impulse calls address sub-object 0, so
    // both must exist.
    if (seconds <= 0.0f || body.GetNumSubObjects() == 0) {
        return;
    }
    const mOCS& model = GetEntity()->GetModel().GetLocalToWorld();
    mOCS target = model;
    // Only the copy is advanced. The model stays where it is, and the simulation does the actual
    // moving through the impulse below.
    UpdateLocalToWorld(step, &target, nullptr);

    mVec3 wantedLinear;
    wantedLinear.Sub(target.origin, model.origin);
    // Distance over time: 0.1 units in a step of 0.05 seconds asks for 2 units per second.
    wantedLinear.Scale(1.0f / seconds);

    mBasis inverseModel;
    // Applying the inverse of the present basis leaves just the turn from the present orientation
    // to the target.
    inverseModel.Inverse(model.basis);
    mBasis rotation;
    rotation.Xform(inverseModel, target.basis);
    mVec3 axis;
    float degrees = 0.0f;
    rotation.GetAxisAngle(&axis, &degrees);
    mVec3 wantedAngular = axis;
    // A turn of 350 degrees wraps to -10, about -0.175 radians; over 0.05 seconds that is roughly
    // -3.5 radians per second about the axis.
    wantedAngular.Scale(mAngle::ToRadians(gcControllerAngles::WrapDifference(degrees)) / seconds);

    mVec3 linear;
    mVec3 angular;
    body.GetVelocity(0, &linear, &angular);
    // Passes on the difference between wanted and present velocity: wanting 5 while moving at 3
    // gives 2, and a body already at the wanted velocity gets zero. Passing the wanted velocity
    // itself would add to the existing motion on every step.
    linear.Sub(wantedLinear, linear);
    angular.Sub(wantedAngular, angular);
    body.ApplyImpulse(0, linear, angular);
}

void gcRigidBodyController::PostPhysicsMove(cTimeValue step)
{
    gcEntity* const entity = GetEntity();
    const gcEntityControllerCommonState* const common = GetCommonState();
    if (entity == nullptr) {
        return;
    }
    // Runs before the model's frame is copied, so that a change the path makes to the model is
    // part of the copy.
    if (common != nullptr && (common->m_nFlags & gcEntityControllerCommonState::kFollowingPath) != 0) {
        HandleFollowPath(step);
    }
    eDynamicModel& model = entity->GetModel();
    ePhysicsController* const physics = model.GetCurrentPhysicsController();
    // Starts from the model's own frame, so without a physics controller ApplyMovement receives
    // the entity's present placement.
    mOCS frame = model.GetLocalToWorld();
    if (physics != nullptr) {
        physics->PostUpdate(&frame, &model);
    }
    ApplyMovement(step, &frame);
    const eSimulatedController* const body = GetSimulatedBody();
    // Contacts raise events only where the entity is locally controlled, so a copy controlled
    // elsewhere does not apply them a second time.
    if (body != nullptr && entity->IsLocallyControlled()) {
        ReportContacts(*body);
    }
}

void gcRigidBodyController::ReportContacts(const eSimulatedController& body)
{
    gcEntity* const entity = GetEntity();
    for (int i = 0; i < body.GetNumContacts(); ++i) {
        const eSimulatedContact& contact = *body.GetContact(i);
        gcSurface* const surface = gcSurface::FromHandle(contact.otherSurface);
        // Surfaces that are gone or are not a gcSurface carry no touch event, so their contacts
        // are passed over.
        if (surface == nullptr) {
            continue;
        }
        // The event's location sits at the contact point and faces along the contact normal; the
        // relative speed and normal factor travel separately in the stack data.
        mOCS location;
        location.origin = contact.point;
        location.basis.SetDir(contact.normal);
        gcEventParams params(entity, contact.otherObject, &location);
        gcEventStackData stack(contact.relativeSpeed, contact.normalFactor);
        surface->GetOnTouchedRigidBody().Apply(params, stack);
    }
}

void gcRigidBodyController::WriteMovement(cOutStream& stream, bool full) const
{
    const eSimulatedController* const body = GetSimulatedBody();
    // This leading bool tells the reader whether anything follows; without a body it is the whole
    // message.
    stream.Write(body != nullptr);
    if (body == nullptr) {
        return;
    }
    const bool quantised = !full;
    const mOCS& frame = GetEntity()->GetModel().GetLocalToWorld();
    frame.origin.Write(stream, kPositionBits[0], kPositionBits[1], quantised);
    frame.basis.Write(stream, kBasisBits[0], kBasisBits[1], quantised);
    const int count = body->GetNumSubObjects();
    stream.Write(static_cast<unsigned int>(count), kSubObjectCountBits, true);
    for (int i = 0; i < count; ++i) {
        const eSimulatedState& state = *body->GetState(i);
        // A bit is written for invalid sub-objects too, so the reader's loop index still names the
        // same sub-object as the writer's.
        stream.Write(state.IsValid());
        if (state.IsValid()) {
            WriteBodyState(stream, *state.GetBody(), quantised);
        }
    }
}

// The sub-objects the local model lacks are read and dropped.
void gcRigidBodyController::ReadMovement(cInStream& stream, bool full)
{
    bool hasBody = false;
    stream.Read(hasBody);
    // The sender had no body and wrote nothing more, so the local entity is left as it is.
    if (!hasBody) {
        return;
    }
    const bool quantised = !full;
    mOCS frame;
    frame.origin.Read(stream, kPositionBits[0], kPositionBits[1], quantised);
    frame.basis.Read(stream, kBasisBits[0], kBasisBits[1], quantised);
    // The frame is read before this test, so the stream moves on even without an entity. Snapping
    // comes before the body states are applied, which lets the streamed states have the last word
    // on the bodies.
    if (gcEntity* const entity = GetEntity()) {
        entity->SnapTo(frame, false);
    }
    eSimulatedController* const body = GetSimulatedBody();
    unsigned int count = 0;
    stream.Read(count, kSubObjectCountBits, true);
    for (unsigned int i = 0; i < count; ++i) {
        bool hasState = false;
        stream.Read(hasState);
        if (!hasState) {
            continue;
        }
        tStreamedBody streamed;
        streamed.Read(stream, quantised);
        // The streamed values have been consumed by now, so skipping the body here does not
        // disturb the reading of the next one.
        if (body != nullptr && static_cast<int>(i) < body->GetNumSubObjects() && body->GetState(int(i))->IsValid()) {
            streamed.ApplyTo(*body->GetState(int(i)));
        }
    }
    ePhysics* const physics = ePhysics::Get();
    // Done once after the loop, when all the received body states are in place.
    if (body != nullptr && physics != nullptr) {
        physics->UpdateController(body);
    }
}

void gcRigidBodyController::OnActivated()
{
    // Set before the base class runs, so the physics controller is already there during the base
    // activation; OnDeactivated mirrors this by releasing it last.
    SetPhysicsController(eRigidBodyController::Type());
    gcEntityController::OnActivated();
}

void gcRigidBodyController::OnDeactivated()
{
    gcEntityController::OnDeactivated();
    ReleasePhysicsController();
}

void gcRigidBodyController::OnSelected()
{
    const gcEntity* const entity = GetEntity();
    // An inactive entity gets no physics controller here; OnActivated sets one when it becomes
    // active.
    if (entity != nullptr && entity->IsActive()) {
        SetPhysicsController(eRigidBodyController::Type());
    }
    gcEntityController::OnSelected();
}

void gcRigidBodyController::OnDeselected()
{
    gcEntityController::OnDeselected();
    // Released after the base class has run, the reverse of the order in OnSelected.
    ReleasePhysicsController();
}
