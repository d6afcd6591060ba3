/*
 * Turns animation root motion, desired angles, move requests and paths into an entity's new place.
 * UpdateLocalToWorld builds a frame from root motion and rotation; ApplyMovement lets a pending
 * move request override its frame, puts the frame on the entity and derives the velocity, which
 * feeds back into the steering and the path's lead distance. Path following runs inside the
 * rotation step, and a bound entity looks for its nav mesh again when a path ends. The methods
 * share the common state, whose flags tell which of request, path and binding is in force.
 */
#include "gcKernel/entity/controller/gcEntityController.h"

#include "gcKernel/entity/controller/gcControllerAngles.h"
#include "gcKernel/entity/controller/gcEntityAnimationConfig.h"
#include "gcKernel/entity/controller/gcEntityControllerCommonState.h"
#include "gcKernel/script/gcEvent.h"

#include "eRuntime/nav/eNavMesh.h"
#include "eRuntime/nav/ePath.h"

#include "cFoundation/system/cLog.h"
#include "mAlgebra/mQuat.h"

#include <cmath>

using gcCommon = gcEntityControllerCommonState;

namespace {

// A squared move up to this (the single-precision value one step below 1e-10) is no move.
constexpr float kMinMoveSquared = 9.9999994e-11f;
// A squared velocity above this steers root motion by its direction.
constexpr float kMinVelocitySquared = 1e-5f;
// An angle this close to the desired one takes it exactly.
constexpr float kAngleSnap = 1e-5f;
// The weight of the path's height when the height follows a path (the single-precision
// value just below 0.15), and of the entity's own height.
constexpr float kPathHeightWeight = 0.14999998f;
// The two weights make about 1, so a call closes some 15 percent of the gap: an entity at height 8
// with the path at 10 comes out at 0.15 * 10 + 0.85 * 8 = 8.3.
constexpr float kOwnHeightWeight = 0.85f;
// The nav-mesh position is clamped onto its mesh for this long after a full search.
constexpr int kNavMeshSearchTicks = 2 * cTimeValue::TICKS_PER_SECOND;
// The path's end is reached within this many collider heights.
constexpr float kPathToleranceHeights = 2.5f;
// The start point over the nav mesh is reached within this squared horizontal distance.
constexpr float kPathStartReachedSquared = 1.0f;

constexpr uint32_t kMoveRequest = gcCommon::kMoveToEntityNode | gcCommon::kMoveToFrame;

void SetCommonFlag(uint32_t& flags, uint32_t flag, bool on)
{
    flags = on ? (flags | flag) : (flags & ~flag);
}

// Heading and roll of a sum of angles back into [-180, 180]; the pitch is kept.
mVec3 WrapHeadingAndRoll(const mVec3& hpr)
{
    return mVec3 {gcControllerAngles::WrapDifference(hpr.x), hpr.y, gcControllerAngles::WrapDifference(hpr.z)};
}

// current eased toward desired by a per-update retention factor; wrapped angles turn the
// short way.
float EaseAngle(float current, float desired, float dampening, bool wrapped)
{
    // From 170 to -170 the wrapped difference is 20, not -340; a dampening of 0.75 takes a quarter
    // of it and gives 175. At 0 the desired angle is reached in one update, at 1 the angle stays.
    // The result isn't wrapped and can pass 180.
    const float difference =
        wrapped ? gcControllerAngles::WrapDifference(desired - current) : desired - current;
    return std::fabs(difference) > kAngleSnap ? current + (1.0f - dampening) * difference : desired;
}

} // namespace

// ---- Applying a frame ----

void gcEntityController::ApplyMovement(cTimeValue step, mOCS* frame)
{
    gcEntity* const entity = GetEntity();
    gcCommon* const common = GetCommonState();
    if (entity == nullptr || common == nullptr || entity->WasSnapped()) {
        return;
    }
    const mVec3 oldPosition = entity->GetLocalToWorld().origin;
    if ((common->m_nFlags & kMoveRequest) != 0) {
        StepMoveRequest(step, frame);
        entity->SetLocalToWorld(*frame);
        // StepMoveRequest may just have set the desired rotation; saving it around OnSnappedTo
        // keeps that value whatever the call does to it.
        const mVec3 desiredRot = common->m_desiredRot;
        OnSnappedTo(*frame, true);
        common->m_desiredRot = desiredRot;
    } else {
        entity->SetLocalToWorld(*frame);
    }
    if (m_pTemplate != nullptr && m_pTemplate->WantsQueryTriggers()) {
        entity->QueryTriggers(oldPosition, frame->origin, 0, nullptr);
    }
    mVec3 moved;
    moved.Sub(frame->origin, oldPosition);
    // Cleared before the early return, so an entity that stands still reads as zero instead of
    // keeping its last velocity.
    common->m_velocity = mVec3 {0.0f, 0.0f, 0.0f};
    if (moved.LengthSquared() <= kMinMoveSquared) {
        return;
    }
    // A move within no time (a snap by a move request) has no velocity to tell.
    if (step > 0) {
        common->m_velocity.Scale(moved, 1.0f / step.GetSeconds());
    }
    // The cached nav-mesh position belongs to the old place, so its flag drops before the binding
    // is checked at the new one.
    common->m_nFlags &= ~gcCommon::kNavMeshPosCurrent;
    CheckNavMeshBinding();
}

// A request of n steps interpolates over n - 1 of them and lands on the target on the last.
void gcEntityController::StepMoveRequest(cTimeValue step, mOCS* frame)
{
    gcCommon& common = *GetCommonState();
    // With 30 remaining and steps of 10, the first call leaves 20 and goes 10/20, half of the way;
    // the second leaves 10 and goes 10/10, all of the rest; the third leaves 0 and lands. Dividing
    // by what is left after the subtraction puts the frame on the target one step before the
    // request ends.
    common.m_tMoveRemaining -= step;
    const bool toNode = (common.m_nFlags & gcCommon::kMoveToEntityNode) != 0;
    const bool positionOnly = (common.m_nFlags & gcCommon::kMovePositionOnly) != 0;
    const gcEntity* const target = toNode ? common.m_hMoveTarget.Get() : nullptr;
    // A node request whose entity is gone is not available: the frame stays as passed in and the
    // flags are cleared at the bottom, which ends the request.
    const bool available = !toNode || target != nullptr;
    mOCS targetFrame = common.m_moveFrame;
    if (target != nullptr) {
        target->GetModel().GetSubObjectToWorld(common.m_nMoveNode, &targetFrame);
    }
    // With less than one step left the fraction would pass 1 and overshoot, so the frame lands at
    // once: 15 remaining and a step of 10 leave 5. The test against 0 keeps a zero step from
    // dividing by zero.
    if (available && common.m_tMoveRemaining >= step && common.m_tMoveRemaining > 0) {
        const float fraction = float(int(step)) / float(int(common.m_tMoveRemaining));
        frame->origin.Lerp(targetFrame.origin, fraction);
        if (!positionOnly) {
            const mVec3 targetHpr = gcControllerAngles::HeadingPitchRollOf(targetFrame);
            common.m_desiredRot = targetHpr;
            mVec3 hpr = gcControllerAngles::HeadingPitchRollOf(*frame);
            // Only the heading is eased. Pitch and roll stay as the frame has them until landing
            // copies the target's whole basis.
            hpr.x += fraction * gcControllerAngles::WrapDifference(targetHpr.x - hpr.x);
            frame->basis.SetHPR(hpr);
        }
        return;
    }
    if (available) {
        frame->origin = targetFrame.origin;
        if (!positionOnly) {
            frame->basis = targetFrame.basis;
            // Landing turned: the entity keeps the target's rotation rather than easing back.
            common.m_desiredRot = gcControllerAngles::HeadingPitchRollOf(targetFrame);
        }
    }
    common.m_nFlags &= ~(gcCommon::kMoveToEntityNode | gcCommon::kMovePositionOnly | gcCommon::kMoveToFrame);
}

// Needs a common state, which ApplyMovement has checked. The order of the conditions matters:
// ValidateNavMeshPos rewrites the nav-mesh position and may run a search, so it is reached only by
// a bound entity that isn't following a path off the mesh.
void gcEntityController::CheckNavMeshBinding()
{
    gcCommon& common = *GetCommonState();
    if ((common.m_nFlags & gcCommon::kBoundToNavMesh) == 0 || common.IsFollowingPathOffNavMesh() ||
        ValidateNavMeshPos()) {
        return;
    }
    // The state is reset before the message goes out, so a handler finds the entity unbound, and a
    // later move doesn't report the same failure again.
    common.m_navMeshPos.Empty();
    common.m_nFlags &= ~(gcCommon::kBoundToNavMesh | gcCommon::kNavMeshPosCurrent);
    GetEntity()->SendSystemMessage(gcStateMessages::kNavMeshFailed, true, gcEntity::kHighLevel);
}

// ---- Root motion and rotation ----

void gcEntityController::UpdateLocalToWorld(cTimeValue step, mOCS* frame, mVec3* hpr)
{
    // Root motion is applied before rotation, so it is turned or steered by the frame's rotation
    // from before this update. Without an entity or common state neither output is written; hpr
    // may be null.
    const gcEntity* const entity = GetEntity();
    const gcCommon* const common = GetCommonState();
    if (entity == nullptr || common == nullptr) {
        return;
    }
    *frame = entity->GetLocalToWorld();
    const cTimeValue scaledStep = entity->GetScaledStep(step);
    mVec3 delta;
    mQuat rotation;
    entity->GetModel().CalcNodeDelta(scaledStep, 0, &delta, &rotation);
    const gcEntityAnimationConfig* const animation = m_pCurrentAnimation;
    if (delta.LengthSquared() > kMinMoveSquared) {
        if (animation != nullptr && animation->GetFlag(gcEntityAnimationConfig::kForceMeshrootMovement)) {
            delta.Xform(delta, frame->basis);
        } else {
            delta = SteerRootMotion(delta, frame->basis);
        }
        frame->origin += delta;
    }
    if (animation != nullptr && animation->GetFlag(gcEntityAnimationConfig::kForceMeshrootRotation)) {
        // This way out skips HandleHPRChange, and with it the easing and the path step made there.
        ApplyRootRotation(rotation, frame, hpr);
        return;
    }
    mVec3 angles;
    HandleHPRChange(&angles, scaledStep);
    frame->basis.SetHPR(angles);
    if (hpr != nullptr) {
        *hpr = angles;
    }
}

// The root motion's length along the desired move heading and pitch, eased from the
// frame's (or the velocity's) direction by "HP Move Dampening", times the movement scale.
mVec3 gcEntityController::SteerRootMotion(const mVec3& delta, const mBasis& basis) const
{
    const gcCommon& common = *GetCommonState();
    float heading = gcControllerAngles::HeadingOf(basis);
    float pitch = gcControllerAngles::PitchOf(basis);
    // A moving entity is steered on from its direction of travel, which can differ from where it
    // faces. Near standstill that direction means little, so the facing is used.
    if (common.m_velocity.LengthSquared() > kMinVelocitySquared) {
        heading = gcControllerAngles::HeadingOfDirection(common.m_velocity);
        pitch = gcControllerAngles::PitchOfDirection(common.m_velocity);
    }
    const mVec2& dampening = m_pTemplate != nullptr ? m_pTemplate->GetMoveDampening() : mVec2 {0.0f, 0.0f};
    heading += (1.0f - dampening.x) * gcControllerAngles::WrapDifference(common.m_fDesiredMoveHeading - heading);
    pitch += (1.0f - dampening.y) * (common.m_fDesiredMovePitch - pitch);
    mVec3 steered = gcControllerAngles::DirectionOf(heading, pitch);
    // Only the length of the root motion survives; a sideways animation still moves the entity
    // along the steered direction.
    steered.Scale(delta.Length() * m_fMovementScale);
    return steered;
}

// "Force Meshroot Rotation": the animation's rotation is added to the frame's angles and
// becomes the desired rotation.
void gcEntityController::ApplyRootRotation(const mQuat& rotation, mOCS* frame, mVec3* hpr)
{
    const mVec3 frameHpr = gcControllerAngles::HeadingPitchRollOf(*frame);
    if (hpr != nullptr) {
        *hpr = frameHpr;
    }
    if (rotation.x == 0.0f && rotation.y == 0.0f && rotation.z == 0.0f) {
        return;
    }
    mVec3 turn;
    rotation.GetHPR(&turn);
    mVec3 sum;
    sum.Add(frameHpr, turn);
    const mVec3 angles = WrapHeadingAndRoll(sum);
    frame->basis.SetHPR(angles);
    // The desired rotation follows the result, so that HandleHPRChange doesn't ease this turn back
    // when it takes over again.
    GetCommonState()->m_desiredRot = angles;
    if (hpr != nullptr) {
        *hpr = angles;
    }
}

// Steps a followed path first, then eases the angles toward m_desiredRot, so a change made during
// the path step counts in the same update. hpr stays unwritten when the entity or common state is
// missing; UpdateLocalToWorld rules that out before calling.
void gcEntityController::HandleHPRChange(mVec3* hpr, cTimeValue step)
{
    const gcEntity* const entity = GetEntity();
    gcCommon* const common = GetCommonState();
    if (entity == nullptr || common == nullptr) {
        return;
    }
    const mVec3 current = gcControllerAngles::HeadingPitchRollOf(entity->GetLocalToWorld());
    if ((common->m_nFlags & gcCommon::kFollowingPath) != 0) {
        HandleFollowPath(step);
    }
    const mVec3& desired = common->m_desiredRot;
    if (entity->GetPrimaryController() == nullptr) {
        *hpr = desired;
        return;
    }
    const mVec3& dampening = common->m_rotDampening;
    hpr->Set(EaseAngle(current.x, desired.x, dampening.x, true), EaseAngle(current.y, desired.y, dampening.y, false),
             EaseAngle(current.z, desired.z, dampening.z, true));
}

// ---- Paths ----

void gcEntityController::FollowPath(const ePath* path, float start, float end, bool startClosest, bool snap,
                                    bool offsetHeight, bool useNavMesh, bool noComplete, const gcEvent* onCompleted)
{
    gcEntity* const entity = GetEntity();
    gcCommon* const common = GetCommonState();
    if (entity == nullptr || common == nullptr || path == nullptr || path->GetNumPoints() == 0) {
        return;
    }
    const eDynamicModel& model = entity->GetModel();
    ePathController& follower = common->m_pathController;
    follower.Reset(cHandleT<ePath>(path), model.GetLocalToWorld().origin, start, end, startClosest, false);
    SetCommonFlag(common->m_nFlags, gcCommon::kPathOffsetHeight, offsetHeight);
    SetCommonFlag(common->m_nFlags, gcCommon::kPathNoComplete, noComplete);
    common->m_nFlags |= gcCommon::kFollowingPath;
    // The event belongs to the script action that assigned the path; running it changes
    // nothing of the action.
    common->m_pOnPathCompleted =
        onCompleted != nullptr && !onCompleted->IsEmpty() ? const_cast<gcEvent*>(onCompleted) : nullptr;

    mOCS lead;
    path->GetBasisAt(follower.leadT, &lead.basis, false);
    path->GetPosAt(follower.leadT, &lead.origin);
    if (offsetHeight) {
        lead.origin.z += model.GetColliderHeight();
    }
    if (snap) {
        entity->SnapTo(lead, true);
        return;
    }
    if ((common->m_nFlags & gcCommon::kBoundToNavMesh) != 0 && useNavMesh) {
        // The start point goes in and the mesh position comes back in the same object. Only when
        // the search finds one is the approach to the path's start flagged.
        common->m_navMeshStart.pos = lead.origin;
        SetCommonFlag(common->m_nFlags, gcCommon::kMovingToPathStart, eNavMesh::FindNavMeshFromPoint(&common->m_navMeshStart));
    }
}

void gcEntityController::CancelFollowPath()
{
    gcCommon* const common = GetCommonState();
    if (common == nullptr) {
        return;
    }
    common->m_nFlags &= ~(gcCommon::kFollowingPath | gcCommon::kMovingToPathStart);
    common->m_pathController.path = cHandleT<ePath>();
    // CheckNavMeshBinding passes over an entity on a path off the mesh, so its old mesh position
    // may no longer fit where it is now.
    if ((common->m_nFlags & gcCommon::kBoundToNavMesh) != 0) {
        RebindNavMeshAfterPath("cancelled");
    }
}

void gcEntityController::HandleFollowPath(cTimeValue step)
{
    gcEntity* const entity = GetEntity();
    gcCommon* const common = GetCommonState();
    if (entity == nullptr || common == nullptr) {
        return;
    }
    const eDynamicModel& model = entity->GetModel();
    const mVec3& position = model.GetLocalToWorld().origin;
    // The lead point runs ahead by speed times lead time: a speed of 4 and a lead time of 0.5 give
    // 2 units.
    const float lead = common->m_velocity.Length() * common->m_fPathLeadTime;
    const bool arrived = common->m_pathController.Update(step, lead, position, true,
                                                         model.GetColliderHeight() * kPathToleranceHeights);
    if (!arrived || (common->m_nFlags & gcCommon::kPathNoComplete) != 0) {
        // The approach ends within 1 unit of the start, height not counted, or when the start has
        // no valid mesh position. A zero step doesn't end it.
        if (step > 0 && (common->m_nFlags & gcCommon::kMovingToPathStart) != 0 &&
            (!common->m_navMeshStart.IsValid() ||
             common->m_navMeshStart.XYDistanceSquared(position) <= kPathStartReachedSquared)) {
            common->m_nFlags &= ~(gcCommon::kMovingToPathStart | gcCommon::kNavMeshPosCurrent);
            common->m_navMeshStart.Empty();
        }
        return;
    }
    // Flags and event pointer are cleared before the message and the event run. Either of these
    // may lead to a new FollowPath, which sets the same members; clearing them afterwards would
    // wipe out the path just assigned.
    common->m_nFlags &= ~(gcCommon::kFollowingPath | gcCommon::kMovingToPathStart);
    gcEvent* const completed = common->m_pOnPathCompleted;
    common->m_pOnPathCompleted = nullptr;
    gcEventParams params(entity, nullptr, nullptr);
    entity->Send(true, gcEntity::kHighLowLevel, gcStateMessages::kPathCompleted, params, gcEventStackData());
    if (completed != nullptr) {
        gcEventStackData stack;
        completed->Apply(params, stack);
    }
    if ((common->m_nFlags & gcCommon::kBoundToNavMesh) != 0) {
        RebindNavMeshAfterPath("completed");
    }
}

// Callers have checked entity and common state; ended is the verb for the log line. Emptying the
// position first rules out a clamp onto the mesh from before the path. A failure is only logged
// here, and the binding flag stays set for CheckNavMeshBinding to judge on a later move.
void gcEntityController::RebindNavMeshAfterPath(const char* ended)
{
    gcEntity* const entity = GetEntity();
    gcCommon& common = *GetCommonState();
    common.m_navMeshPos.Empty();
    common.m_nFlags &= ~gcCommon::kNavMeshPosCurrent;
    gcEntityController* const primary = entity->GetPrimaryController();
    if (primary == nullptr || !primary->ValidateNavMeshPos()) {
        cLogWarn_("Entity [%s] %s its path and did not find a valid navmesh", entity->GetName(), ended);
    }
}

void gcEntityController::HandleHeightOnPath(mVec3* position) const
{
    const gcEntity* const entity = GetEntity();
    const gcCommon* const common = GetCommonState();
    if (entity == nullptr || common == nullptr || (common->m_nFlags & gcCommon::kFollowingPath) == 0) {
        return;
    }
    const ePath* const path = common->m_pathController.path.Get();
    if (path == nullptr || path->GetNumPoints() == 0) {
        return;
    }
    mVec3 onPath;
    path->GetPosAt(common->m_pathController.curT, &onPath);
    float height = onPath.z;
    if ((common->m_nFlags & gcCommon::kPathOffsetHeight) != 0) {
        height += entity->GetModel().GetColliderHeight();
    }
    position->z = kPathHeightWeight * height + kOwnHeightWeight * position->z;
}

// ---- The nav mesh ----

// A full search runs at most once per two seconds of updates while the position stays
// valid; in between the position is clamped onto its mesh.
bool gcEntityController::ValidateNavMeshPos()
{
    const gcEntity* const entity = GetEntity();
    gcCommon* const common = GetCommonState();
    if (entity == nullptr || common == nullptr) {
        return false;
    }
    eNavMeshPos& position = common->m_navMeshPos;
    const mVec3& modelPosition = entity->GetLocalToWorld().origin;
    position.pos = modelPosition;
    if (position.IsValid() && m_tNavMeshSearch <= kNavMeshSearchTicks) {
        // A failed clamp is reported at once, with no full search in the same call.
        if (!position.navMesh.Get()->ClampPoint(&position, false, nullptr)) {
            return false;
        }
        // The height goes back to the entity's own, so the clamp decides x and y only.
        position.pos.z = modelPosition.z;
        return true;
    }
    m_tNavMeshSearch = cTimeValue(0);
    return eNavMesh::FindNavMeshFromPoint(&position);
}

// The pointer leads into the common state, where ValidateNavMeshPos overwrites the position in
// place; null means that no current position is known.
const eNavMeshPos* gcEntityController::GetCurrentNavMeshPosition() const
{
    const gcCommon* const common = GetCommonState();
    return common != nullptr && (common->m_nFlags & gcCommon::kNavMeshPosCurrent) != 0 ? &common->m_navMeshPos
                                                                                        : nullptr;
}

// Drops the flag but keeps the position, so ValidateNavMeshPos can still clamp from the mesh it
// names.
void gcEntityController::ClearCurrentNavMeshPosition()
{
    if (gcCommon* const common = GetCommonState()) {
        common->m_nFlags &= ~gcCommon::kNavMeshPosCurrent;
    }
}
