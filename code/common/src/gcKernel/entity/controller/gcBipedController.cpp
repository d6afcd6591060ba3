/*
 * Moves a creature by joining its animation's root motion, its desired movement and a physics
 * biped. ComputeFrame works out the wanted frame and m_hpr, DriveBiped gives them to physics as a
 * velocity and angles, and ApplyPhysicsResult brings the outcome back to the entity, so they
 * belong in that order. ReadMovement fills the common state from a stream, and UpdateLocalToWorld
 * then uses it to steer the entity and smooth its position. The biped can be missing, in which
 * case the queries answer false or 0.
 */
#include "gcKernel/entity/controller/gcBipedController.h"

#include "gcKernel/entity/controller/gcBipedControllerTemplate.h"
#include "gcKernel/entity/controller/gcControllerAngles.h"
#include "gcKernel/entity/controller/gcCreatureMovement.h"
#include "gcKernel/entity/controller/gcEntityAnimationConfig.h"
#include "gcKernel/entity/controller/gcEntityControllerCommonState.h"

#include "eRuntime/physics/controller/eBipedController.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"
#include "mAlgebra/mQuat.h"

#include <cmath>

template class cReflected<gcBipedController, gcCreatureController>;

namespace {

// Scales within this of 1 leave the root motion alone.
constexpr float kUnitScaleTolerance = 1e-5f;
constexpr int kShapeBits = 4;
// Integer and fraction bits of an angle, so the step is a quarter. WritePhysicsState and
// ReadPhysicsState share these widths, and changing one changes the stream's layout.
constexpr int kAngleBits[2] = {9, 2};

bool HasFlag(const gcEntityAnimationConfig* config, int flag)
{
    return config != nullptr && config->GetFlag(flag);
}

} // namespace

// ---- Queries ----

eBipedController* gcBipedController::GetPhysicsBiped() const
{
    gcEntity* const entity = GetEntity();
    if (entity == nullptr) {
        return nullptr;
    }
    ePhysicsController* const controller = entity->GetModel().GetCurrentPhysicsController();
    // The model may be run by another kind of physics controller, so the type is checked before
    // the cast.
    return controller != nullptr && controller->IsA(eBipedController::Type()) ? static_cast<eBipedController*>(controller)
                                                                              : nullptr;
}

const gcBipedControllerTemplate* gcBipedController::GetBipedTemplate() const
{
    const gcEntityControllerTemplate* const controllerTemplate = GetTemplate();
    return controllerTemplate != nullptr && controllerTemplate->IsA(gcBipedControllerTemplate::Type())
               ? static_cast<const gcBipedControllerTemplate*>(controllerTemplate)
               : nullptr;
}

bool gcBipedController::AllowsPitchChange() const
{
    const gcBipedControllerTemplate* const bipedTemplate = GetBipedTemplate();
    return bipedTemplate != nullptr && bipedTemplate->AllowsPitchChange();
}

bool gcBipedController::IsGravityDisabledByAnimation() const
{
    // A pending next animation outranks the current one, so its gravity flag takes effect before
    // it becomes current.
    const gcEntityAnimationConfig* const config =
        GetNextAnimation() != nullptr ? GetNextAnimation() : GetCurrentAnimation();
    return HasFlag(config, gcEntityAnimationConfig::kDisableGravity);
}

bool gcBipedController::SetShape(int shape, const mVec3& offset)
{
    eBipedController* const biped = GetPhysicsBiped();
    return biped != nullptr && biped->ChangeShape(shape, offset);
}

bool gcBipedController::IsFalling() const
{
    const eBipedController* const biped = GetPhysicsBiped();
    // An animation that disables gravity suppresses falling here and sliding below, but not
    // IsOnGround. All three can therefore be false at once.
    return !IsGravityDisabledByAnimation() && biped != nullptr && biped->IsFalling();
}

bool gcBipedController::IsSliding() const
{
    const eBipedController* const biped = GetPhysicsBiped();
    return !IsGravityDisabledByAnimation() && biped != nullptr && biped->IsSliding();
}

bool gcBipedController::IsOnGround() const
{
    const eBipedController* const biped = GetPhysicsBiped();
    return biped != nullptr && biped->IsOnGround();
}

int gcBipedController::GetShape() const
{
    const eBipedController* const biped = GetPhysicsBiped();
    // 0 also stands for having no biped, so callers cannot tell that apart from shape 0.
    return biped != nullptr ? biped->GetCurrentBody() : 0;
}

bool gcBipedController::IsWallWalkEnabled() const
{
    const eBipedController* const biped = GetPhysicsBiped();
    return biped != nullptr && biped->IsWallWalkEnabled();
}

void gcBipedController::EnableWallWalk(bool enable)
{
    if (eBipedController* const biped = GetPhysicsBiped()) {
        biped->EnableWallWalk(enable);
    }
}

// ---- Update, activation, selection and snapping ----

void gcBipedController::Update(cTimeValue step)
{
    gcEntityController::Update(step);
    // Without a biped IsOnGround is false, so the time off the ground keeps growing.
    if (IsOnGround()) {
        m_tSinceOnGround = cTimeValue();
    } else {
        m_tSinceOnGround += step;
    }
    gcEntityControllerCommonState* const common = GetCommonState();
    // Pitch and roll are held at zero while heading stays free, unless wall walking or the
    // template permits tilting.
    if (common != nullptr && !IsWallWalkEnabled() && !AllowsPitchChange()) {
        common->m_desiredRot.y = 0.0f;
        common->m_desiredRot.z = 0.0f;
    }
}

void gcBipedController::SelectPhysicsBiped() { SetPhysicsController(eBipedController::Type()); }

void gcBipedController::OnActivated()
{
    // The biped is chosen before the base class reacts, so the base handler can already find it;
    // OnDeactivated undoes this in reverse order.
    SelectPhysicsBiped();
    gcEntityController::OnActivated();
}

void gcBipedController::OnDeactivated()
{
    gcEntityController::OnDeactivated();
    ReleasePhysicsController();
}

void gcBipedController::OnSelected()
{
    const gcEntity* const entity = GetEntity();
    // For an inactive entity the biped is left to OnActivated.
    if (entity != nullptr && entity->IsActive()) {
        SelectPhysicsBiped();
    }
    gcEntityController::OnSelected();
    gcEntityControllerCommonState* const common = GetCommonState();
    if (common != nullptr && !IsWallWalkEnabled()) {
        common->m_desiredRot.y = 0.0f;
        common->m_desiredRot.z = 0.0f;
    }
}

void gcBipedController::OnDeselected()
{
    gcEntityController::OnDeselected();
    const gcEntity* const entity = GetEntity();
    if (entity != nullptr && entity->IsActive()) {
        ReleasePhysicsController();
    }
}

void gcBipedController::OnSnappedTo(const mOCS& frame, bool resetVelocity)
{
    gcEntityController::OnSnappedTo(frame, resetVelocity);
    // A snap that resets velocity must also forget the remembered vertical speed, which belongs to
    // the movement before the jump.
    if (resetVelocity) {
        m_fPrevVerticalVelocity = 0.0f;
    }
}

// ---- The frame computation ----

mVec3 gcBipedController::SteerRootMotion(const mVec3& motion, const mOCS& frame) const
{
    const gcEntityControllerCommonState* const common = GetCommonState();
    // Keeps the length of the horizontal root motion but turns it toward the desired heading,
    // relative to the frame. For motion (3, 4, 1), a desired heading of 90 and a frame heading of
    // 60, the result is 5 long at 30 from the frame's heading, with z still 1. A movement scale of
    // 2 makes that 10. The common state must exist, which UpdateLocalToWorld checks.
    const float horizontal = std::sqrt(motion.x * motion.x + motion.y * motion.y);
    const float turn = gcControllerAngles::WrapDifference(common->m_fDesiredMoveHeading -
                                                          gcControllerAngles::HeadingOf(frame.basis));
    mVec3 steered;
    steered.SetH(turn);
    steered.Scale(horizontal);
    steered.z = motion.z;
    const float scale = GetMovementScale();
    if (std::fabs(scale - 1.0f) > kUnitScaleTolerance) {
        steered.x *= scale;
        steered.y *= scale;
    }
    // Vertical motion has its own scale, so a creature can climb or drop at a different rate
    // without changing its ground speed.
    if (std::fabs(m_fDesiredMoveScaleV - 1.0f) > kUnitScaleTolerance) {
        steered.z *= m_fDesiredMoveScaleV;
    }
    return steered;
}

// Replaces the animation's displacement with an equal share of the remaining gap to the network
// position. With 3 steps left and a gap of 0.6 it moves 0.2, then half of 0.4, then the last 0.2.
// The gap is measured afresh each time, so a step cut short by physics is made up by the later
// ones.
void gcBipedController::SmoothTowardNetPosition(const mOCS& frame, mVec3* displacement)
{
    gcEntityControllerCommonState* const common = GetCommonState();
    if (common->m_nNetCorrectionSteps < 1) {
        return;
    }
    // Runs on the first step only: the target is pushed ahead by the distance the animation would
    // cover during the whole correction, because the creature keeps moving while it catches up.
    if (common->m_nNetCorrectionSteps == kNetCorrectionSteps) {
        mVec3 ahead;
        ahead.Scale(*displacement, float(kNetCorrectionSteps));
        common->m_netPosition.Add(ahead);
    }
    displacement->Sub(common->m_netPosition, frame.origin);
    displacement->Scale(1.0f / float(common->m_nNetCorrectionSteps));
    --common->m_nNetCorrectionSteps;
}

void gcBipedController::UpdateLocalToWorld(cTimeValue step, mOCS* frame, mVec3* hpr)
{
    gcEntity* const entity = GetEntity();
    gcEntityControllerCommonState* const common = GetCommonState();
    if (entity == nullptr || common == nullptr) {
        return;
    }
    const eDynamicModel& model = entity->GetModel();
    *frame = model.GetLocalToWorld();
    // The entity's own scaled step drives both root motion and turning.
    const cTimeValue scaledStep = entity->GetScaledStep(step);
    mVec3 motion(0.0f);
    mQuat rotation = mQuat::Identity();
    model.CalcNodeDelta(scaledStep, 0, &motion, &rotation);

    const gcEntityAnimationConfig* const current = GetCurrentAnimation();
    // An animation that forces root movement is taken as it is, without steering or movement
    // scales.
    if (!HasFlag(current, gcEntityAnimationConfig::kForceMeshrootMovement)) {
        motion = SteerRootMotion(motion, *frame);
    }
    mVec3 displacement;
    // The motion is local to the frame, so it must be rotated by the old basis before the new
    // angles are set below.
    displacement.Xform(motion, frame->basis);
    if (!entity->IsLocallyControlled()) {
        SmoothTowardNetPosition(*frame, &displacement);
    }
    frame->origin.Add(displacement);

    // Entities not controlled locally turn through HandleHPRChange even when the animation forces
    // root rotation, since their desired angles come from ReadMovement.
    if (!entity->IsLocallyControlled() || !HasFlag(current, gcEntityAnimationConfig::kForceMeshrootRotation)) {
        HandleHPRChange(hpr, scaledStep);
        frame->basis.SetHPR(*hpr);
        return;
    }
    mVec3 turn;
    rotation.GetHPR(&turn);
    hpr->Add(gcControllerAngles::HeadingPitchRollOf(*frame), turn);
    // The sum can run past the end of the angle range, so heading and roll are wrapped again.
    hpr->x = gcControllerAngles::WrapDifference(hpr->x);
    hpr->z = gcControllerAngles::WrapDifference(hpr->z);
    frame->basis.SetHPR(*hpr);
    // The desired rotation follows the animation; otherwise the creature would turn back to its
    // old wish once the forced rotation ended.
    common->m_desiredRot = *hpr;
}

bool gcBipedController::ComputeFrame(cTimeValue step, mOCS* frame)
{
    const gcEntity* const entity = GetEntity();
    // An entity attached to a parent is not moved here, and false reports that frame was left
    // untouched.
    if (entity == nullptr || entity->GetParent() != nullptr) {
        return false;
    }
    UpdateLocalToWorld(step, frame, &m_hpr);
    const gcEntityControllerCommonState* const common = GetCommonState();
    if (common != nullptr && (common->m_nFlags & gcEntityControllerCommonState::kPathOffsetHeight) != 0) {
        HandleHeightOnPath(&frame->origin);
    }
    return true;
}

void gcBipedController::DriveBiped(cTimeValue step, const mOCS& frame) const
{
    eBipedController* const biped = GetPhysicsBiped();
    const float seconds = step.GetSeconds();
    if (biped == nullptr || seconds <= 0.0f) {
        return;
    }
    mVec3 velocity;
    velocity.Sub(frame.origin, GetEntity()->GetLocalToWorld().origin);
    velocity.Scale(1.0f / seconds);
    biped->SetDesiredVelocity(velocity);
    biped->SetDesiredHPR(m_hpr);
}

bool gcBipedController::ApplyPhysicsResult(cTimeValue step)
{
    gcEntity* const entity = GetEntity();
    if (entity == nullptr) {
        return false;
    }
    // Recorded before ApplyMovement, and even without a biped, so it holds the speed from before
    // this result is applied.
    m_fPrevVerticalVelocity = entity->GetVelocity().z;
    const eBipedController* const biped = GetPhysicsBiped();
    if (biped == nullptr) {
        return false;
    }
    mOCS frame = entity->GetLocalToWorld();
    biped->PostUpdate(&frame, &entity->GetModel());
    // When tilting is allowed, the angles from ComputeFrame replace the orientation left after
    // PostUpdate.
    if (AllowsPitchChange()) {
        frame.basis.SetHPR(m_hpr);
    }
    ApplyMovement(step, &frame);
    return true;
}

// ---- Movement streams ----

void gcBipedController::WriteMovement(cOutStream& stream, bool full) const
{
    const gcEntity* const entity = GetEntity();
    const gcEntityControllerCommonState* const common = GetCommonState();
    if (entity == nullptr || common == nullptr) {
        return;
    }
    gcCreatureMovement::Of(entity->GetLocalToWorld(), *common, full).Write(stream);
    WritePhysicsState(stream);
}

void gcBipedController::WritePhysicsState(cOutStream& stream) const
{
    const eBipedController* const biped = GetPhysicsBiped();
    // This flag tells the reader whether the remaining fields follow, since the two sides may
    // differ in having a biped.
    stream.Write(biped != nullptr);
    if (biped == nullptr) {
        return;
    }
    stream.Write(biped->IsWallWalkEnabled());
    stream.Write(biped->GetCurrentBody(), kShapeBits, true);
    stream.Write(biped->GetCollisionMask(), 32, true);
    mVec3 gravity;
    biped->GetGravityDirection(&gravity);
    // Gravity is sent as two angles instead of three components, so its length is not transmitted.
    const float angles[2] = {gcControllerAngles::HeadingOfDirection(gravity),
                             gcControllerAngles::PitchOfDirection(gravity)};
    stream.Write(2, angles, kAngleBits[0], kAngleBits[1], true);
}

void gcBipedController::ReadMovement(cInStream& stream, bool full)
{
    gcEntity* const entity = GetEntity();
    gcEntityControllerCommonState* const common = GetCommonState();
    if (entity == nullptr || common == nullptr) {
        return;
    }
    gcCreatureMovement movement;
    movement.Read(stream);
    movement.StoreDesiredMovement(common);
    common->m_netPosition = movement.position;

    mOCS frame = entity->GetLocalToWorld();
    // A full update carries the actual angles and applies them at once; otherwise hpr holds the
    // desired ones, which are only stored below for the creature to turn toward.
    if (full) {
        frame.basis.SetHPR(movement.hpr);
    }
    mVec3 offset;
    offset.Sub(common->m_netPosition, frame.origin);
    const float distance = offset.Length();
    // Errors below kNetSnapNear are fixed on the spot, and those above kNetSnapFar are too large
    // to glide over. Errors in between, and a distance of exactly zero, start a gradual correction
    // that SmoothTowardNetPosition carries out.
    if (full || (distance > 0.0f && distance < kNetSnapNear) || distance > kNetSnapFar) {
        frame.origin = common->m_netPosition;
        entity->SnapTo(frame, full);
        // Cancels a correction still running, which would otherwise pull toward the new target a
        // second time.
        common->m_nNetCorrectionSteps = 0;
    } else {
        common->m_nNetCorrectionSteps = kNetCorrectionSteps;
    }
    common->m_desiredRot = movement.hpr;
    ReadPhysicsState(stream);
}

// The fields are read whether or not the local model has a physics biped.
void gcBipedController::ReadPhysicsState(cInStream& stream)
{
    bool present = false;
    // Fields must be read in the order and widths WritePhysicsState uses, or what follows in the
    // stream is misread.
    stream.Read(present);
    if (!present) {
        return;
    }
    bool wallWalk = false;
    int shape = 0;
    unsigned int mask = 0;
    float angles[2] = {0.0f, 0.0f};
    stream.Read(wallWalk);
    stream.Read(shape, kShapeBits, true);
    stream.Read(mask, 32, true);
    stream.Read(2, angles, kAngleBits[0], kAngleBits[1], true);
    eBipedController* const biped = GetPhysicsBiped();
    if (biped == nullptr) {
        return;
    }
    biped->EnableWallWalk(wallWalk);
    biped->ChangeShape(shape, mVec3(0.0f));
    biped->SetCollisionMask(mask);
    biped->SetGravityDirection(gcControllerAngles::DirectionOf(angles[0], angles[1]));
}
