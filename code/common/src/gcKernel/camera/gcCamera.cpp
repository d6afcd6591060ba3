// The game camera's start state, its mode stack (push, update, blends, snap) and the
// messages it sends. The view update, atmosphere and projection are in gcCameraView.cpp,
// the entity modes in gcCameraModes.cpp.

#include "gcKernel/camera/gcCamera.h"

#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/script/gcEventParams.h"
#include "gcKernel/script/gcEventStackData.h"

#include "mAlgebra/mBasis.h"
#include "mAlgebra/mOCS.h"

#include "cFoundation/system/cRandom.h"

#include <algorithm>

gcCamera* gcCamera::s_pCurrent = nullptr;
bool gcCamera::s_bFreeCameraHold = false;

// Makes a camera current for the length of a scope and restores the previous one on the way out.
// Scopes nest: Update opens one, and a Send inside it opens another.
class gcCamera::gcCurrentScope {
public:
    explicit gcCurrentScope(gcCamera* camera) : m_pPrevious(s_pCurrent) { s_pCurrent = camera; }
    ~gcCurrentScope() { s_pCurrent = m_pPrevious; }
    gcCurrentScope(const gcCurrentScope&) = delete;
    gcCurrentScope& operator=(const gcCurrentScope&) = delete;

private:
    gcCamera* m_pPrevious;
};

namespace {

constexpr float kResetAcceleration = 0.5f;
constexpr float kResetDeceleration = 0.85f;
constexpr int kDelayedStart = cTimeValue::TICKS_PER_SECOND / 2; // ticks a push waits for the one below to run
constexpr float kShakeDegrees = 4.0f; // amplitude of a shake of intensity 1

template <class V>
void SnapForReset(gcCameraSpringOf<V>& spring, const V& value)
{
    spring.Snap(value);
    spring.SetFactors(kResetAcceleration, kResetDeceleration);
}

template <class V>
void SetSpring(gcCameraSpringOf<V>& spring, float acceleration, float deceleration, float maxSpeed)
{
    spring.SetFactors(acceleration, deceleration);
    spring.maxSpeed = maxSpeed;
}

// The defaults every pushed record starts from, at the camera's pose.
void InitPushedRecord(gcCameraModeRecord& record, gcCameraModeType type, cTimeValue blendLength,
                      cHandleT<gcEntity> target, const mVec3& position, const gcCameraHPR& hpr)
{
    // A reused slot still holds its old record, so everything is cleared first, including the
    // blend accumulators and the elapsed time.
    record = gcCameraModeRecord {};
    record.type = type;
    record.blendLength = blendLength;
    record.pivot = position;
    record.baseHPR = hpr;
    SetSpring(record.localHPR, 0.7f, 0.7f, 15.0f);

    gcCameraFollowState& follow = record.follow;
    follow.target = target;
    follow.followDistance.Snap(5.0f);
    SetSpring(follow.followDistance, 0.25f, 0.25f, 5.0f);
    SetSpring(follow.zOffset, 0.75f, 0.75f, 5.0f);
    SetSpring(follow.trackedHeight, 0.1f, 0.7f, 7.5f);
    // Just the desired angles are set here; the operations that push a follow mode fill in the
    // current ones.
    follow.followHPR.desired.heading = hpr.heading;
    follow.followHPR.desired.pitch = hpr.pitch;
    SetSpring(follow.followHPR, 0.1f, 0.1f, 30.0f);
    SetSpring(follow.avoidanceHPR, 0.5f, 0.85f, 240.0f);
    SetSpring(follow.additionalHPR, 0.925f, 0.925f, 10.0f);
}

// Base orientation plus local orientation, wrapped and clamped.
void ComposeFinalHPR(gcCameraModeRecord& record)
{
    const gcCameraHPR& base = record.baseHPR;
    const gcCameraHPR& local = record.localHPR.current;
    record.finalHPR = {gcCameraAngles::Wrap(base.heading + local.heading),
                       gcCameraAngles::ClampPitch(base.pitch + local.pitch),
                       gcCameraAngles::Wrap(base.roll + local.roll)};
}

// pivot pulled back along the view direction of hpr by distance.
mVec3 PullBack(const mVec3& pivot, const gcCameraHPR& hpr, float distance)
{
    mVec3 position;
    position.AddScaled(pivot, gcCameraAngles::Forward(hpr.heading, hpr.pitch), -distance);
    return position;
}

// The record's result pose of this frame from its pivot and orientations.
void ComposeFinalPose(gcCameraModeRecord& record, float nearDistance)
{
    ComposeFinalHPR(record);
    // With offsetByNear the eye moves back by the near distance, which puts the near plane at the
    // pivot.
    record.finalPosition = record.offsetByNear ? PullBack(record.pivot, record.finalHPR, nearDistance) : record.pivot;
}

// Smoothstep of the upper record's progress through its blend length. A record without a
// blend length counts as blended in.
float BlendWeight(const gcCameraModeRecord& upper)
{
    if (upper.blendLength <= 0) {
        return 1.0f;
    }
    const float t = float(std::min<int>(upper.elapsed, upper.blendLength)) / float(int(upper.blendLength));
    // Elapsed time is negative during a delayed start, when the record has no weight yet.
    if (t < 0.0f) {
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    // A quarter of the way through, t = 0.25 gives 2.5 * 0.0625, a weight of about 0.16; the curve
    // starts and ends with no slope.
    return (3.0f - 2.0f * t) * t * t;
}

// Heading and roll turn by the accumulated short-way difference, which keeps its direction
// when the difference crosses 180; pitch interpolates plainly.
float BlendAngle(float lower, float upper, float& accumulator, float w)
{
    const float difference = gcCameraAngles::ShortWay(upper - lower);
    // If the difference goes from 170 to 190, the short way flips to -170, but the step added here
    // is 20 and the accumulator reaches 190. At half weight the turn is then 95 degrees, not a
    // jump to -85.
    accumulator += gcCameraAngles::ShortWay(difference - gcCameraAngles::Wrap(accumulator));
    return gcCameraAngles::Wrap(lower + accumulator * w);
}

gcCameraHPR BlendHPR(const gcCameraHPR& lower, const gcCameraHPR& upper, gcCameraHPR& accumulator, float w)
{
    // Pitch is overwritten on each call, while the heading and roll accumulators carry over from
    // the last frame.
    accumulator.pitch = upper.pitch - lower.pitch;
    return {BlendAngle(lower.heading, upper.heading, accumulator.heading, w),
            gcCameraAngles::ClampPitch(lower.pitch + accumulator.pitch * w),
            BlendAngle(lower.roll, upper.roll, accumulator.roll, w)};
}

float Lerp(float from, float to, float w)
{
    return from + (to - from) * w;
}

} // namespace

gcCamera::gcCamera(cBase* uiOwner) : m_ui(uiOwner)
{
    Reset();
}

void gcCamera::Reset()
{
    const float farDistance = m_engineCamera.GetFar();
    SnapForReset(m_fov, eCamera::GetInitialFOV());
    SnapForReset(m_orthoZoom, 1.0f);
    SnapForReset(m_fogNear, farDistance);
    SnapForReset(m_fogFar, farDistance);
    SnapForReset(m_fogColor, mVec3(0.0f, 0.0f, 0.0f));
    SnapForReset(m_weather, 0.0f);
    m_ambientColor.SetFactors(kResetAcceleration, kResetDeceleration);
    m_nCollisionMask = 0xFFFFFFFFu;
    m_nCollisionAvoidanceMask = 0xFFFFFFFFu;
    m_fShakeIntensity = 0.0f;
    m_bFreeCamera = false;
    m_bCinematicChannel = false;
    m_bOrtho = false;
    m_bSnap = false;
    m_bPaused = false;
    m_position = mVec3(0.0f, 0.0f, 0.0f);
    m_hpr = gcCameraHPR {};

    // The stack keeps at least one record: Reset and a cut leave one, and RemoveBelow keeps the
    // record it is given.
    m_nModes = 1;
    m_modes[0] = gcCameraModeRecord {};
    m_modes[0].type = kCameraMode_LookFromPoint;

    m_engineCamera.Reset();
    m_ui.Reset();
}

// ---- The stack ----

gcCameraModeRecord& gcCamera::PushMode(gcModeType type, cTimeValue blendLength, cHandleT<gcEntity> target)
{
    const bool cut = blendLength <= 0;
    gcCameraModeRecord& record = TakePushSlot(blendLength);
    InitPushedRecord(record, type, blendLength, target, m_position, m_hpr);
    if (m_nModes > 1) {
        // The new record waits until the one below has run for kDelayedStart ticks. If that were
        // 500 and the one below stood at 200, this would start at -300; with 500 or more behind
        // it, the start is 0.
        record.elapsed = std::min(int(m_modes[m_nModes - 2].elapsed) - kDelayedStart, 0);
    }
    // Sent while the record still holds its defaults; the operation that pushed it fills in its
    // own values afterwards.
    Send(gcStateMessages::kCameraModeSet, record, cut ? 1.0f : 0.0f);
    return record;
}

// Finds a slot by trying the cases in order: a cut discards the stack, a top that has not started
// is replaced, free room extends the stack, and a full stack merges its two lowest records. The
// returned slot may hold an old record, so the caller must initialize it.
gcCameraModeRecord& gcCamera::TakePushSlot(cTimeValue blendLength)
{
    if (blendLength <= 0) {
        m_nModes = 1;
        m_bSnap = true;
        return m_modes[0];
    }
    // Repeated pushes before the top gets past its start share one slot, so they do not fill the
    // stack.
    if (GetTopMode().elapsed <= 0) {
        return GetTopMode();
    }
    if (m_nModes < kMaxModes) {
        return m_modes[m_nModes++];
    }
    // With four slots, A B C D becomes AB C D and a free last slot. The merge must come before the
    // copy, which overwrites record 1.
    m_modes[0] = Blend(m_modes[0], m_modes[1], m_engineCamera.GetNear());
    std::copy(m_modes + 2, m_modes + kMaxModes, m_modes + 1);
    return m_modes[kMaxModes - 1];
}

// Makes the record at index the new bottom: with five records and index 2, three remain. The
// records change places, so a reference into m_modes taken earlier then names a different one.
void gcCamera::RemoveBelow(int index)
{
    std::copy(m_modes + index, m_modes + m_nModes, m_modes);
    m_nModes -= index;
}

// Walks the stack from the bottom up, advancing each record's time, running its mode and blending
// its pose over the result so far. The final pose becomes the camera's own and goes to the engine
// camera.
void gcCamera::Update(cTimeValue dt)
{
    const gcCurrentScope current(this);
    const float s = dt.GetSeconds();
    const float nearDistance = m_engineCamera.GetNear();
    // Where the camera stands, should even the bottom record still wait for its start.
    gcCameraModeRecord result;
    result.finalPosition = m_position;
    result.finalHPR = m_hpr;
    for (int i = 0; i < m_nModes; ++i) {
        gcCameraModeRecord& record = m_modes[i];
        record.elapsed += dt;
        if (record.elapsed < 0) {
            break; // a delayed start: this record and those above wait
        }
        // The top record alone reports, and before its mode runs, so that a handler's changes
        // count in this frame.
        if (i == m_nModes - 1 && !m_bCinematicChannel && record.follow.target.Get() != nullptr) {
            Send(gcStateMessages::kCameraUpdate, record, 0.0f);
            if (i >= m_nModes) {
                break; // the handler cut the stack below this record
            }
        }
        RunMode(record, dt);
        // Guards the division: in a frame of no length the local orientation stays where it is.
        if (s > 0.0f) {
            record.localHPR.Update(s, 1.0f / s);
        }
        ComposeFinalPose(record, nearDistance);
        // The bottom record has nothing to blend with, so it counts in full whatever its blend
        // length.
        if (i == 0) {
            result = record;
            continue;
        }
        result = Blend(result, record, nearDistance);
        // At full length the weight is 1 and the records below no longer show, so they can go. The
        // result already includes this record, and the walk continues from it.
        if (record.elapsed >= record.blendLength) {
            RemoveBelow(i);
            i = 0; // the walk goes on with the record above, now index 1
        }
    }
    // The shake goes on the result after blending, so the records keep their steady orientations
    // for the next frame.
    ApplyShake(result.finalHPR);
    m_position = result.finalPosition;
    m_hpr = result.finalHPR;

    mOCS frame;
    frame.origin = m_position;
    frame.basis.SetHPR(m_hpr.heading, m_hpr.pitch, m_hpr.roll);
    m_engineCamera.SetCameraToWorld(frame, m_bSnap);
}

// Blends in one of two ways. If the upper record tracks a live target, the follow values are
// blended and the camera is placed anew around the target; otherwise the finished positions and
// angles are blended. The upper record is not const because its accumulators must last from frame
// to frame.
gcCameraModeRecord gcCamera::Blend(const gcCameraModeRecord& lower, gcCameraModeRecord& upper,
                                   float nearDistance) const
{
    const float w = BlendWeight(upper);
    gcCameraModeRecord result = upper;
    if (upper.trackTarget && upper.follow.target.Get() != nullptr) {
        result.type = kCameraMode_EntityRelative;
        gcCameraFollowState& follow = result.follow;
        follow.followDistance.current = Lerp(lower.follow.followDistance.current, upper.follow.followDistance.current, w);
        follow.zOffset.current = Lerp(lower.follow.zOffset.current, upper.follow.zOffset.current, w);
        follow.trackedHeight.current = Lerp(lower.follow.trackedHeight.current, upper.follow.trackedHeight.current, w);
        follow.followHPR.current =
            BlendHPR(lower.follow.followHPR.current, upper.follow.followHPR.current, upper.followAccumulator, w);
        result.localHPR.current = BlendHPR(lower.localHPR.current, upper.localHPR.current, upper.localAccumulator, w);
        // Sets the pivot and base orientation from the follow values just blended, so it must run
        // before ComposeFinalHPR adds the local turn.
        PlaceFollowCamera(result, 0.0f, 0.0f);
        ComposeFinalHPR(result);
        // The pull-back is blended as well, to avoid a jump between records with and without it:
        // from 0.2 to none at weight 0.25 gives 0.15.
        const float pullBack = Lerp(lower.offsetByNear ? nearDistance : 0.0f, upper.offsetByNear ? nearDistance : 0.0f, w);
        result.finalPosition = PullBack(result.pivot, result.finalHPR, pullBack);
        return result;
    }
    // A pose: the merged bottom record of a full stack holds it when it runs again.
    result.type = kCameraMode_LookFromPoint;
    // The final positions already include the near pull-back; with the flag left on, it would be
    // applied again when this record runs.
    result.offsetByNear = false;
    result.finalPosition.Lerp(lower.finalPosition, upper.finalPosition, w);
    result.finalHPR = BlendHPR(lower.finalHPR, upper.finalHPR, upper.finalAccumulator, w);
    result.pivot = result.finalPosition;
    result.baseHPR = result.finalHPR;
    // The base orientation now contains the local turn, which would otherwise be added twice.
    result.localHPR.Snap(gcCameraHPR {});
    return result;
}

void gcCamera::ApplyShake(gcCameraHPR& hpr)
{
    if (m_fShakeIntensity == 0.0f) {
        return;
    }
    mVec3 direction;
    direction.RandDirFrom(cEffectRand, 180.0f);
    // A random value of 0.25 at intensity 0.5 gives 0.5 * 0.5 * 4, or 1 degree; values above 0.5
    // turn the other way.
    const float amplitude = (1.0f - 2.0f * cEffectRandUnit()) * m_fShakeIntensity * kShakeDegrees;
    hpr.heading = gcCameraAngles::Wrap(hpr.heading + direction.x * amplitude);
    hpr.pitch = gcCameraAngles::ClampPitch(hpr.pitch + direction.y * amplitude);
    hpr.roll = gcCameraAngles::Wrap(hpr.roll + direction.z * amplitude);
    // One update uses up the shake, so a lasting one needs its intensity set again for each frame.
    m_fShakeIntensity = 0.0f;
}

// Ends running blends by keeping the top record alone. SnapMode then pushes the two follow modes
// again as a cut, which starts their springs at the desired values; other modes stay as they are.
void gcCamera::Snap()
{
    if (m_nModes > 1) {
        m_modes[0] = m_modes[m_nModes - 1];
        m_nModes = 1;
    }
    const gcCameraModeRecord top = m_modes[0]; // a follow mode's snap pushes over record 0
    SnapMode(top);
}

bool gcCamera::IsFollowing(const gcEntity* entity) const
{
    const gcCameraModeRecord& top = GetTopMode();
    // Without the null test, a null entity would match a follow record whose target is gone.
    return entity != nullptr && top.FollowsEntity() && top.follow.target.Get() == entity;
}

// ---- Messages ----

void gcCamera::Send(gcStateMessages::gcSystemMessage message, const gcCameraModeRecord& record, float param)
{
    // A handler may push a mode, which sends again; that inner message is dropped, so sends do not
    // recurse.
    if (m_bSending) {
        return;
    }
    gcEntity* receiver = m_hManagerEntity.Get();
    if (receiver == nullptr) {
        // The record's target receives the message just when no manager entity resolves.
        receiver = record.follow.target.Get();
    }
    if (receiver == nullptr) {
        return;
    }
    const gcCurrentScope current(this);
    m_bSending = true;
    gcEventParams params(receiver, nullptr, nullptr);
    receiver->Send(true, gcEntity::kLowLevel, message, params, gcEventStackData(param));
    m_bSending = false;
}
