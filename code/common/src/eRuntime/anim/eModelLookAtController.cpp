#include "eRuntime/anim/eModelLookAtController.h"

#include "eRuntime/anim/eDynamicMeshNode.h"
#include "eRuntime/anim/eDynamicModelLookAtTemplate.h"

#include "mAlgebra/mAngle.h"
#include "mAlgebra/mOCS.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>

namespace {

constexpr int kFadeTicks = cTimeValue::TICKS_PER_SECOND / 4; // a quarter second

// value brought into -180 to 180 by one turn either way.
float WrapHeading(float value)
{
    if (value > 180.0f) {
        return value - 360.0f;
    }
    if (value < -180.0f) {
        return value + 360.0f;
    }
    return value;
}

// minimum when value is at or below it, else the smaller of maximum and value.
float Limit(float value, float minimum, float maximum)
{
    return value <= minimum ? minimum : std::min(maximum, value);
}

// Heading and pitch of the target point seen from the node's rest frame in the world.
void PointAngles(const mVec3& point, const mOCS& parentWorld, const eDynamicMeshLookAt& record, bool parentHasScale,
                 float* outHeading, float* outPitch)
{
    mOCS rest;
    rest.Xform(mOCS(record.restPos, record.restBasis), parentWorld);
    mVec3 local;
    if (parentHasScale) {
        mOCS inverse;
        inverse.AffineInverse(rest);
        local.Xform(point, inverse);
    } else {
        local.XformInv(point, rest);
    }
    local.Normalize();
    *outHeading = mAngle::Heading(local.x, local.y);
    *outPitch = mAngle::Pitch(local.z);
}

} // namespace

void eModelLookAtController::Reset()
{
    m_target = mVec3(0.0f, 0.0f, 0.0f);
    m_fCurrentHeading = 0.0f;
    m_fCurrentPitch = 0.0f;
    m_flags = 0;
}

void eModelLookAtController::LookAt(const mOCS& parentWorld, const mQuat& animated, cTimeValue elapsed,
                                    const eDynamicModelLookAtTemplate* settings, const eDynamicMeshLookAt* record,
                                    bool parentHasScale, mOCS* outFrame)
{
    assert(record != nullptr && outFrame != nullptr && "eModelLookAtController: every look-at node has its record");
    static constexpr eDynamicModelLookAtTemplate::eSettings kFresh;
    const eDynamicModelLookAtTemplate::eSettings& limits = settings != nullptr ? settings->GetSettings() : kFresh;

    float heading = m_target.x;
    float pitch = m_target.y;
    if (IsLookAtPoint()) {
        PointAngles(m_target, parentWorld, *record, parentHasScale, &heading, &pitch);
    }

    const float h = limits.clampHeading ? Limit(heading, limits.minHeading, limits.maxHeading) : WrapHeading(heading);
    const float p = Limit(pitch, limits.minPitch, limits.maxPitch);

    // The turn takes the shorter way round and keeps the dampened share of what is left.
    const float take = 1.0f - limits.dampening;
    float delta = h - m_fCurrentHeading;
    if (std::fabs(delta) > 180.0f) {
        delta = delta >= 0.0f ? delta - 360.0f : delta + 360.0f;
    }
    m_fCurrentHeading = WrapHeading(m_fCurrentHeading + take * delta);
    m_fCurrentPitch = take * p + limits.dampening * m_fCurrentPitch;

    mBasis turn;
    turn.SetHP(m_fCurrentHeading, m_fCurrentPitch);
    mBasis looked;
    looked.Xform(record->lookBasis, turn);
    outFrame->basis.Xform(looked, record->restBasis);
    outFrame->origin = record->restPos;

    Fade(animated, elapsed, outFrame);
}

void eModelLookAtController::Fade(const mQuat& animated, cTimeValue elapsed, mOCS* ioFrame)
{
    // In 64 bits: an elapsed time of any 32-bit count moves the counter without wrapping.
    const int64_t ticks = int(elapsed);
    const int64_t fade = int64_t {m_fade} + (IsEnabled() ? ticks : -ticks);
    if (fade > kFadeTicks) {
        m_fade = static_cast<int16_t>(kFadeTicks);
        return;
    }
    if (fade < 0) {
        Activate(false);
        m_fade = 0;
        ioFrame->basis.SetQuat(animated);
        return;
    }
    m_fade = static_cast<int16_t>(fade);
    mQuat looked;
    ioFrame->basis.GetQuat(&looked);
    mQuat blended;
    blended.Slerp(animated, looked, float(fade) / float(kFadeTicks));
    ioFrame->basis.SetQuat(blended);
}
