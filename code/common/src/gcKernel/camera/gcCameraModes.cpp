// The game camera's entity modes: the Set operations that push and set them up, their
// per-frame functions, the follow placement and the target point they share.

#include "gcKernel/camera/gcCamera.h"

#include "gcKernel/camera/gcCameraCollision.h"
#include "gcKernel/entity/gcEntity.h"

#include "mAlgebra/mAngle.h"
#include "mAlgebra/mOCS.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace gcCameraAngles;
using mAngle::ToRadians;

constexpr float kSamePoint = 0.00001f; // distances at or below: one point
constexpr float kStill = 0.001f; // a pivot that moved less has not moved
constexpr float kSteering = 0.00001f; // additional turns above: the player steers
constexpr float kMaxTrackedRise = 15.0f; // tracked height: gap that sets the top speed
constexpr float kTrackedSpeedPerGap = 6.5f; // per unit of gap, per second
constexpr float kMaxSteerPitchUp = 60.0f; // degrees the player may steer the follow pitch to
constexpr float kMaxSteerPitchDown = -85.0f;
constexpr float kOverstretched = 1.5f; // follow distance beyond this many desired ones
constexpr float kBlockedAdvance = 0.25f; // share of a blocked move that still counts
constexpr float kLookAtFactor = 0.5f; // mode 2's follow orientation factors
constexpr float kLookAtMaxSpeed = 180.0f; // degrees per second
constexpr float kLiftStep = 5.0f; // degrees between the pitches a camera in its target's bounds tries
constexpr int kLiftHalvings = 4; // between the last blocked pitch and the first free one

// point − distance × direction: a camera distance back from what it looks at.
mVec3 Behind(const mVec3& point, float distance, const mVec3& direction)
{
    mVec3 behind;
    behind.AddScaled(point, direction, -distance);
    return behind;
}

mOCS NodeFrame(const gcEntity& entity, int node)
{
    mOCS frame;
    entity.GetModel().GetSubObjectToWorld(node, &frame);
    return frame;
}

mVec3 NodePosition(const gcEntity& entity, int node) { return NodeFrame(entity, node).origin; }

// Where the segment from start to end meets the plane through onPlane with normal, as the
// fraction of the segment; false when both ends lie strictly on one side.
bool CrossesPlane(const mVec3& start, const mVec3& end, const mVec3& onPlane, const mVec3& normal,
                  float* outFraction)
{
    const float startSide = normal.Dot(mDifference(start, onPlane));
    const float endSide = normal.Dot(mDifference(end, onPlane));
    if ((startSide > 0.0f && endSide > 0.0f) || (startSide < 0.0f && endSide < 0.0f) || startSide == endSide) {
        return false;
    }
    *outFraction = startSide / (startSide - endSide);
    return true;
}

mVec3 PointAlong(const mVec3& start, const mVec3& end, float fraction)
{
    mVec3 point;
    point.Lerp(start, end, fraction);
    return point;
}

// The pose of a follow record around its target point: BaseHPR is the follow orientation,
// the Pivot the follow distance back from the target along it, turned by the offset angles.
void PlaceAround(gcCameraModeRecord& record, const gcEntity& target, float offsetHeading, float offsetPitch)
{
    const gcCameraFollowState& follow = record.follow;
    mVec3 point = NodePosition(target, follow.node);
    point.z = follow.trackedHeight.current;
    const gcCameraHPR& orientation = follow.followHPR.current;
    const float heading = orientation.heading;
    const float pitch = ClampPitch(orientation.pitch);
    record.baseHPR = {heading, pitch, orientation.roll};

    const float h = ToRadians(heading);
    const float lift = ToRadians(pitch - offsetPitch);
    const float oh = ToRadians(offsetHeading);
    const mVec3 direction(-std::cos(h) * std::sin(oh) - std::sin(h) * std::cos(lift) * std::cos(oh),
                          std::cos(h) * std::cos(lift) * std::cos(oh) - std::sin(h) * std::sin(oh), std::sin(lift));
    record.pivot = Behind(point, follow.followDistance.current, direction);
}

// One frame of an entity mode whose target resolves: the record, its target, the step and
// the camera's collision sphere and masks.
struct ModeFrame {
    ModeFrame(const gcCamera& inCamera, gcCameraModeRecord& inRecord, const gcEntity& inTarget, cTimeValue dt)
        : camera(inCamera), record(inRecord), follow(inRecord.follow), target(inTarget), s(dt.GetSeconds()),
          invS(1.0f / s), radius(gcCameraCollision::Radius(inCamera.GetEngineCamera(), inRecord.follow.minColliderRadius))
    {
    }

    // A cast that passes through the target: the blocking tests with the collision mask,
    // the look-ahead probes with the avoidance mask.
    bool Block(const mVec3& from, mVec3& ioTo, int slides = gcCameraCollision::kPlainCast) const
    {
        return gcCameraCollision::SphereCast(camera.GetEngineCamera(), &target, camera.GetCollisionMask(), from,
                                             ioTo, radius, slides);
    }
    bool Probe(const mVec3& from, mVec3& ioTo, mVec3* outNormal) const
    {
        return gcCameraCollision::SphereCast(camera.GetEngineCamera(), &target,
                                             camera.GetCollisionAvoidanceMask(), from, ioTo, radius,
                                             gcCameraCollision::kPlainCast, outNormal);
    }

    // A pivot whose sphere reaches into the target's bounds (its radius about its origin),
    // or that is nearer the target point than nearest, rises around the point: the view
    // pitches down from ioView to the first pitch along which the way out to the clearance
    // is free of the world, and the pivot takes that place, ioView looking from it at the
    // point. False when the pivot was clear already.
    bool KeepOutOfTarget(const mVec3& targetPoint, float nearest, gcCameraHPR& ioView, mVec3& ioPivot) const
    {
        const mVec3& origin = target.GetLocalToWorld().origin;
        const float bounds = target.GetRadius() + radius;
        if (ioPivot.Distance(origin) >= bounds && ioPivot.Distance(targetPoint) >= nearest - kStill) {
            return false;
        }
        const float clearance = std::max(bounds + targetPoint.Distance(origin), nearest);
        ioView.pitch = ClampPitch(ioView.pitch);
        ioPivot = LiftOut(targetPoint, clearance, ioView);
        return true;
    }

    // The pivot clearance back from targetPoint at the least downward turn of ioView's pitch
    // (down to the steering limit) that leaves its way out free: found by steps, then by
    // halves between the last blocked pitch and the first free one. With no pitch free, the
    // one whose way gets farthest, and the pivot where it stops.
    mVec3 LiftOut(const mVec3& targetPoint, float clearance, gcCameraHPR& ioView) const
    {
        const auto freeAt = [&](float pitch, mVec3* outPivot) {
            *outPivot = Behind(targetPoint, clearance, Forward(ioView.heading, pitch));
            return !Block(targetPoint, *outPivot);
        };
        const float start = ioView.pitch;
        const float lowest = std::min(start, kMaxSteerPitchDown);
        float blocked = start;
        float farthest = -1.0f;
        mVec3 best = targetPoint;
        for (float pitch = start;; pitch = std::max(pitch - kLiftStep, lowest)) {
            mVec3 pivot;
            if (freeAt(pitch, &pivot)) {
                for (int i = 0; i < kLiftHalvings && pitch != start; ++i) {
                    const float between = 0.5f * (blocked + pitch);
                    mVec3 nearer;
                    if (freeAt(between, &nearer)) {
                        pitch = between;
                        pivot = nearer;
                    } else {
                        blocked = between;
                    }
                }
                ioView.pitch = pitch;
                return pivot;
            }
            if (pivot.Distance(targetPoint) > farthest) {
                farthest = pivot.Distance(targetPoint);
                best = pivot;
                ioView.pitch = pitch;
            }
            blocked = pitch;
            if (pitch <= lowest) {
                return best;
            }
        }
    }

    template <class V>
    void Step(gcCameraSpringOf<V>& spring) const
    {
        spring.Update(s, invS);
    }

    // The point the camera looks at: the target node raised by the Z offset, at the tracked
    // height, which follows the target upwards unless SuspendZ holds it while the target is
    // off the ground. *outSupported: a rise over ground found below the target.
    mVec3 UpdateFollowTarget(bool* outSupported = nullptr) const
    {
        bool supported = false;
        Step(follow.zOffset);
        mVec3 point = NodePosition(target, follow.node);
        point.z += follow.zOffset.current;
        gcCameraSpring& tracked = follow.trackedHeight;
        if (!follow.suspendZ || point.z < tracked.desired) {
            tracked.desired = point.z;
        } else if (point.z - tracked.current > radius * 0.5f) {
            mVec3 ground(point.x, point.y, tracked.current);
            if (Block(point, ground)) {
                tracked.desired = (point.z + ground.z) * 0.5f;
                supported = true;
            }
        }
        tracked.maxSpeed = std::min(std::fabs(tracked.desired - tracked.current), kMaxTrackedRise) * kTrackedSpeedPerGap;
        Step(tracked);
        if (outSupported != nullptr) {
            *outSupported = supported;
        }
        return mVec3(point.x, point.y, tracked.current);
    }

    const gcCamera& camera;
    gcCameraModeRecord& record;
    gcCameraFollowState& follow;
    const gcEntity& target;
    const float s; // the step in seconds, > 0
    const float invS;
    const float radius; // of the camera's collision sphere
};

void LookFromPointAtEntity(const ModeFrame& frame)
{
    gcCameraFollowState& follow = frame.follow;
    const mVec3 toTarget = mDifference(frame.UpdateFollowTarget(), frame.record.pivot);
    if (toTarget.Length() > 0.0f) {
        follow.followHPR.desired.heading = HeadingOf(toTarget);
        follow.followHPR.desired.pitch = PitchOf(toTarget);
    }
    frame.Step(follow.followHPR);
    frame.record.baseHPR = follow.followHPR.current;
}

void LookFromEntityNode(gcCameraModeRecord& record, const gcEntity& target)
{
    const mOCS node = NodeFrame(target, record.follow.node);
    record.pivot = node.origin;
    node.basis.GetHPR(record.baseHPR.heading, record.baseHPR.pitch, record.baseHPR.roll);
}

void EntityRelative(const ModeFrame& frame)
{
    frame.UpdateFollowTarget();
    frame.Step(frame.follow.followDistance);
    PlaceAround(frame.record, frame.target, 0.0f, 0.0f);
}

void FollowEntity(const ModeFrame& frame)
{
    gcCameraFollowState& follow = frame.follow;
    const mVec3 targetPoint = frame.UpdateFollowTarget();
    follow.followDistance.desired = follow.desiredFollowDistance;
    frame.Step(follow.followDistance);
    frame.Step(follow.followHPR);
    frame.Step(follow.offsetHPR);
    PlaceAround(frame.record, frame.target, follow.offsetHPR.current.heading, follow.offsetHPR.current.pitch);
    if (frame.Block(targetPoint, frame.record.pivot)) {
        follow.followDistance.current = frame.record.pivot.Distance(targetPoint);
    }
    if (frame.KeepOutOfTarget(targetPoint, 0.0f, frame.record.baseHPR, frame.record.pivot)) {
        follow.followDistance.current = frame.record.pivot.Distance(targetPoint);
    }
}

// Mode 6 in its stages: where the camera would look from, the orientation that turns it
// away from obstacles and the player's steering, the distance a probe along the view
// allows, and the blocking test of the move.
class FollowWithAvoidance {
public:
    explicit FollowWithAvoidance(const ModeFrame& frame)
        : m_frame(frame), m_follow(frame.follow), m_lastPivot(frame.record.pivot)
    {
    }

    void Run()
    {
        bool supported = false;
        m_target = m_frame.UpdateFollowTarget(&supported);
        const mVec3 lookFrom = LookFrom(supported);
        m_frame.Step(m_follow.followDistance);
        AimAvoidance(lookFrom);
        m_follow.previousTargetPoint = m_target;
        TurnFollowOrientation();
        Steer();
        FitDistanceToProbe();
        MovePivot();
        KeepOutOfTarget();
        m_frame.record.baseHPR = m_follow.followHPR.current;
    }

private:
    // The last pivot, or, when the target got farther than the follow distance behind an
    // obstacle, where the target's last move crossed that obstacle's face.
    mVec3 LookFrom(bool supported) const
    {
        if (supported || m_target.Distance(m_lastPivot) <= m_follow.followDistance.current + kSamePoint) {
            return m_lastPivot;
        }
        mVec3 hit = m_lastPivot;
        mVec3 normal;
        if (!m_frame.Probe(m_target, hit, &normal)) {
            return m_lastPivot;
        }
        float fraction = 0.0f;
        if (CrossesPlane(m_follow.previousTargetPoint, m_lastPivot, hit, normal, &fraction)) {
            return PointAlong(m_follow.previousTargetPoint, m_lastPivot, fraction);
        }
        return hit;
    }

    // The avoidance orientation looks from lookFrom at the target; its pitch follows the
    // target's vertical motion only.
    void AimAvoidance(const mVec3& lookFrom)
    {
        const mVec3 toTarget = mDifference(m_target, lookFrom);
        if (toTarget.Length() == 0.0f) {
            return;
        }
        gcCameraHPR& aim = m_follow.avoidanceHPR.desired;
        aim.heading = HeadingOf(toTarget);
        aim.pitch = PitchOf(toTarget);
        const mVec3& previous = m_follow.previousTargetPoint;
        const float rise = std::fabs(m_target.z - previous.z);
        const float motion = 10.0f * std::hypot(m_target.x - previous.x, m_target.y - previous.y) + rise;
        if (motion > kSamePoint) {
            const float followPitch = m_follow.followHPR.current.pitch;
            aim.pitch = followPitch + (aim.pitch - followPitch) * rise / motion;
        }
    }

    void TurnFollowOrientation()
    {
        gcCameraHPRSpring& orientation = m_follow.followHPR;
        m_follow.avoidanceHPR.current = orientation.current;
        m_frame.Step(m_follow.avoidanceHPR);
        m_frame.Step(m_follow.additionalHPR);
        orientation.current = m_follow.avoidanceHPR.current;

        if (!m_follow.useFixedHeading || m_follow.suspendReorient) {
            orientation.desired.heading = orientation.current.heading;
        }
        const float desiredPitch = orientation.desired.pitch;
        if (m_follow.suspendReorient) {
            orientation.desired.pitch = orientation.current.pitch;
        }
        m_frame.Step(orientation);
        orientation.desired.pitch = desiredPitch;
    }

    // The additional orientation's current value is a turn per frame; the pitch it adds
    // stops at the steering limits, unless the follow pitch was already beyond them.
    void Steer()
    {
        gcCameraHPR& orientation = m_follow.followHPR.current;
        gcCameraHPR& turn = m_follow.additionalHPR.current;
        orientation.heading = Wrap(orientation.heading + turn.heading);
        const float pitch = orientation.pitch;
        turn.pitch = std::clamp(turn.pitch, std::min(kMaxSteerPitchDown - pitch, 0.0f),
                                std::max(kMaxSteerPitchUp - pitch, 0.0f));
        orientation.pitch = ClampPitch(pitch + turn.pitch);
    }

    bool IsSteering() const
    {
        const gcCameraHPR& turn = m_follow.additionalHPR.current;
        return std::fabs(turn.heading) > kSteering || std::fabs(turn.pitch) > kSteering;
    }

    mVec3 ViewDirection() const
    {
        return Forward(m_follow.followHPR.current.heading, m_follow.followHPR.current.pitch);
    }

    // A probe back along the view to the desired follow distance: an obstacle there brings
    // the desired distance in to it (or to where the avoidance view meets its face).
    void FitDistanceToProbe()
    {
        gcCameraSpring& distance = m_follow.followDistance;
        mVec3 hit = Behind(m_target, m_follow.desiredFollowDistance, ViewDirection());
        mVec3 normal;
        if (!m_frame.Probe(m_target, hit, &normal)) {
            distance.desired = m_follow.desiredFollowDistance;
            return;
        }
        const float free = m_target.Distance(hit);
        float allowed = free;
        bool turnAway = true;
        float crossing = 0.0f;
        if (m_follow.minFollowDistance > free) {
            allowed = m_follow.minFollowDistance;
        } else if (AvoidanceViewCrosses(hit, normal, &crossing)) {
            allowed = std::max(m_follow.minFollowDistance, crossing);
        } else {
            turnAway = false;
        }
        if (turnAway) {
            m_follow.followHPR.current = m_follow.avoidanceHPR.current;
        }
        distance.desired = IsSteering() ? allowed : std::max(distance.desired, allowed);
    }

    // Whether the avoidance view back from the target, half a radius short of the current
    // follow distance, crosses the obstacle's face, and at which distance from the target.
    bool AvoidanceViewCrosses(const mVec3& hit, const mVec3& normal, float* outDistance) const
    {
        const gcCameraHPR& avoidance = m_follow.avoidanceHPR.current;
        const mVec3 back = Behind(mVec3(0.0f, 0.0f, 0.0f), 1.0f, Forward(avoidance.heading, avoidance.pitch));
        const float length = std::fabs(m_follow.followDistance.current) - m_frame.radius * 0.5f;
        float fraction = 0.0f;
        mVec3 end;
        end.AddScaled(m_target, back, length);
        if (length <= 0.0f || !CrossesPlane(m_target, end, hit, normal, &fraction)) {
            return false;
        }
        *outDistance = fraction * length;
        return true;
    }

    // The pivot the follow distance back along the view, moved there from the last pivot
    // unless something blocks the way: then it stops there and the orientation and
    // distance take that place, or, when the camera is overstretched and barely moves, it
    // gives up the blocked move.
    void MovePivot()
    {
        mVec3& pivot = m_frame.record.pivot;
        const mVec3 direction = ViewDirection();
        pivot = Behind(m_target, m_follow.followDistance.current, direction);
        const mVec3 move = mDifference(pivot, m_lastPivot);
        const float moveLength = move.Length();
        if (moveLength < kStill) {
            pivot = m_lastPivot;
            return;
        }
        if (!m_frame.Block(m_lastPivot, pivot, gcCameraCollision::kSlidingCast)) {
            return;
        }
        if (pivot.Distance(m_lastPivot) <= kStill) {
            pivot = m_lastPivot;
        }
        const float advance = mDifference(pivot, m_lastPivot).Dot(move) / moveLength;
        if (m_follow.followDistance.current > kOverstretched * m_follow.desiredFollowDistance &&
            advance < kBlockedAdvance * moveLength) {
            pivot = Behind(m_target, m_follow.followDistance.current, direction);
        }
        const mVec3 toTarget = mDifference(m_target, pivot);
        const float reach = toTarget.Length();
        m_follow.followDistance.current = reach;
        m_follow.followDistance.desired = std::min(m_follow.followDistance.desired, reach);
        if (reach > 0.0f) {
            m_follow.followHPR.current.heading = HeadingOf(toTarget);
            m_follow.followHPR.current.pitch = PitchOf(toTarget);
        }
    }

    // A pivot the move left in the target's bounds, or nearer than MinFollowDistance, rises
    // out; the follow orientation and distance take its place, and the distance does not
    // spring back in.
    void KeepOutOfTarget()
    {
        const mVec3& pivot = m_frame.record.pivot;
        if (!m_frame.KeepOutOfTarget(m_target, m_follow.minFollowDistance, m_follow.followHPR.current,
                                     m_frame.record.pivot)) {
            return;
        }
        gcCameraSpring& distance = m_follow.followDistance;
        distance.current = m_target.Distance(pivot);
        distance.desired = std::max(distance.desired, distance.current);
    }

    const ModeFrame& m_frame;
    gcCameraFollowState& m_follow;
    const mVec3 m_lastPivot; // P0: the pivot of the previous frame
    mVec3 m_target {0.0f, 0.0f, 0.0f}; // this frame's target point
};

// Whether a Set operation's mode is on top already with a blend no longer than asked
// for: then it is not pushed again, so an action evaluated every frame does not restart
// its mode.
bool IsOnTop(const gcCameraModeRecord& top, gcCameraModeType type, cTimeValue blendLength)
{
    return blendLength >= top.blendLength && top.type == type;
}
bool IsOnTop(const gcCameraModeRecord& top, gcCameraModeType type, cTimeValue blendLength, cHandleT<gcEntity> target)
{
    return IsOnTop(top, type, blendLength) && top.follow.target == target;
}

// Whether every record below the top follows the top's target and node.
bool FollowsOnlyTargetOfTop(const gcCamera& camera)
{
    const gcCameraFollowState& follow = camera.GetTopMode().follow;
    for (int i = 0; i + 1 < camera.GetModeCount(); ++i) {
        const gcCameraModeRecord& below = camera.GetMode(i);
        if (!below.FollowsEntity() || below.follow.target != follow.target || below.follow.node != follow.node) {
            return false;
        }
    }
    return true;
}

// A follow mode's start: the target point raised by the Z offset, tracked at its height.
void StartFollowing(gcCameraFollowState& follow, const gcEntity& target)
{
    follow.previousTargetPoint = NodePosition(target, follow.node);
    follow.previousTargetPoint.z += follow.zOffset.current;
    follow.trackedHeight.current = follow.trackedHeight.desired = follow.previousTargetPoint.z;
}

// A follow mode's first pivot comes in to what stands between it and the target.
void PullInFromTarget(const gcCamera& camera, gcCameraModeRecord& record, const gcEntity& target)
{
    const eCamera& engineCamera = camera.GetEngineCamera();
    gcCameraCollision::SphereCast(engineCamera, &target, camera.GetCollisionMask(), record.follow.previousTargetPoint,
                                  record.pivot, gcCameraCollision::Radius(engineCamera, record.follow.minColliderRadius),
                                  gcCameraCollision::kPlainCast);
}

void PushFollowEntity(gcCamera& camera, cTimeValue blendLength, cHandleT<gcEntity> target)
{
    gcCameraModeRecord& record = camera.PushMode(kCameraMode_FollowEntity, blendLength, target);
    gcCameraFollowState& follow = record.follow;
    record.trackTarget = false;
    record.offsetByNear = true;
    follow.followDistance.current = follow.followDistance.desired = follow.desiredFollowDistance;
    follow.zOffset.current = follow.zOffset.desired;
    follow.offsetHPR.current = follow.offsetHPR.desired;
    follow.followHPR.current = follow.followHPR.desired;
    record.localHPR.current = record.localHPR.desired;
    const gcEntity* const entity = target.Get();
    if (entity == nullptr) {
        return;
    }
    StartFollowing(follow, *entity);
    PlaceAround(record, *entity, follow.offsetHPR.current.heading, follow.offsetHPR.current.pitch);
    PullInFromTarget(camera, record, *entity);
}

// Tracks its target in the blend when everything below follows the same target; starts
// looking from where the camera stands unless it cuts or keeps a fixed heading.
void PushFollowEntityWithAvoidance(gcCamera& camera, cTimeValue blendLength, cHandleT<gcEntity> target)
{
    gcCameraModeRecord& record = camera.PushMode(kCameraMode_FollowEntityWithAvoidance, blendLength, target);
    gcCameraFollowState& follow = record.follow;
    record.offsetByNear = true;
    record.trackTarget = FollowsOnlyTargetOfTop(camera);
    follow.zOffset.current = follow.zOffset.desired;
    follow.followDistance.current = follow.followDistance.desired = follow.desiredFollowDistance;
    record.localHPR.current = record.localHPR.desired;
    const gcEntity* const entity = target.Get();
    if (entity == nullptr) {
        return;
    }
    StartFollowing(follow, *entity);
    float heading = follow.followHPR.desired.heading;
    const mVec3 fromCamera = mDifference(follow.previousTargetPoint, camera.GetPosition());
    if (blendLength > 0 && !follow.useFixedHeading && fromCamera.Length() > kSamePoint) {
        heading = HeadingOf(fromCamera);
    }
    follow.followHPR.current.heading = heading;
    follow.followHPR.current.pitch = follow.followHPR.desired.pitch;
    PlaceAround(record, *entity, 0.0f, 0.0f);
    PullInFromTarget(camera, record, *entity);
}

} // namespace

void gcCamera::SetLookFromPoint(cTimeValue blendLength, const mVec3& position, const gcCameraHPR& hpr)
{
    const gcCameraModeRecord& top = GetTopMode();
    if (IsOnTop(top, kCameraMode_LookFromPoint, blendLength) && top.pivot == position && top.baseHPR == hpr) {
        return;
    }
    gcCameraModeRecord& record = PushMode(kCameraMode_LookFromPoint, blendLength, cHandleT<gcEntity>());
    record.pivot = position;
    record.baseHPR = hpr;
}

void gcCamera::SetLookFromPointAtEntity(cTimeValue blendLength, const mVec3& position, cHandleT<gcEntity> target)
{
    const gcCameraModeRecord& top = GetTopMode();
    if (IsOnTop(top, kCameraMode_LookFromPointAtEntity, blendLength, target) && top.pivot == position) {
        return;
    }
    gcCameraModeRecord& record = PushMode(kCameraMode_LookFromPointAtEntity, blendLength, target);
    gcCameraFollowState& follow = record.follow;
    record.pivot = position;
    follow.zOffset.current = follow.zOffset.desired;
    gcCameraHPR orientation = GetHPR();
    if (const gcEntity* const entity = target.Get()) {
        mVec3 point = NodePosition(*entity, -1);
        point.z += follow.zOffset.current;
        follow.trackedHeight.current = follow.trackedHeight.desired = point.z;
        const mVec3 toTarget = mDifference(point, position);
        if (toTarget.Length() > kSamePoint) {
            orientation.heading = HeadingOf(toTarget);
            orientation.pitch = PitchOf(toTarget);
        }
    }
    follow.followHPR.current = follow.followHPR.desired = orientation;
    follow.followHPR.SetFactors(kLookAtFactor, kLookAtFactor);
    follow.followHPR.maxSpeed = kLookAtMaxSpeed;
}

void gcCamera::SetLookFromEntityNode(cTimeValue blendLength, cHandleT<gcEntity> target, cName node, bool offsetByNear)
{
    const gcEntity* const entity = target.Get();
    const int nodeIndex = entity != nullptr ? entity->GetModel().GetSubObjectIndex(node, 0) : -1;
    const gcCameraModeRecord& top = GetTopMode();
    if (IsOnTop(top, kCameraMode_LookFromEntityNode, blendLength, target) && top.follow.node == nodeIndex) {
        return;
    }
    gcCameraModeRecord& record = PushMode(kCameraMode_LookFromEntityNode, blendLength, target);
    record.offsetByNear = offsetByNear;
    record.follow.node = nodeIndex;
}

void gcCamera::SetFollowEntity(cTimeValue blendLength, cHandleT<gcEntity> target)
{
    if (!IsOnTop(GetTopMode(), kCameraMode_FollowEntity, blendLength, target)) {
        PushFollowEntity(*this, blendLength, target);
    }
}

void gcCamera::SetFollowEntityWithAvoidance(cTimeValue blendLength, cHandleT<gcEntity> target)
{
    if (!IsOnTop(GetTopMode(), kCameraMode_FollowEntityWithAvoidance, blendLength, target)) {
        PushFollowEntityWithAvoidance(*this, blendLength, target);
    }
}

void gcCamera::RunMode(gcCameraModeRecord& record, cTimeValue dt)
{
    const gcEntity* const target = record.follow.target.Get();
    if (target == nullptr || record.type < kCameraMode_LookFromPointAtEntity) {
        return;
    }
    if (record.type == kCameraMode_LookFromEntityNode) {
        LookFromEntityNode(record, *target);
        return;
    }
    // The springs step by dt: the other modes stand still for a frame of no length.
    if (dt <= 0) {
        return;
    }
    const ModeFrame frame(*this, record, *target, dt);
    switch (record.type) {
    case kCameraMode_LookFromPointAtEntity:
        LookFromPointAtEntity(frame);
        break;
    case kCameraMode_EntityRelative:
        EntityRelative(frame);
        break;
    case kCameraMode_FollowEntity:
        FollowEntity(frame);
        break;
    case kCameraMode_FollowEntityWithAvoidance:
        FollowWithAvoidance(frame).Run();
        break;
    default:
        break;
    }
}

void gcCamera::SnapMode(const gcCameraModeRecord& record)
{
    const cHandleT<gcEntity> target = record.follow.target; // the push below rewrites record
    if (record.type == kCameraMode_FollowEntity) {
        PushFollowEntity(*this, cTimeValue(0), target);
    } else if (record.type == kCameraMode_FollowEntityWithAvoidance) {
        PushFollowEntityWithAvoidance(*this, cTimeValue(0), target);
    }
}

void gcCamera::PlaceFollowCamera(gcCameraModeRecord& record, float offsetHeading, float offsetPitch) const
{
    if (const gcEntity* const target = record.follow.target.Get()) {
        PlaceAround(record, *target, offsetHeading, offsetPitch);
    }
}
