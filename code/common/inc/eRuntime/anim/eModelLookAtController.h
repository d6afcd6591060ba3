#pragma once

// eModelLookAtController: the run-time state of one look-at record of a dynamic model: the
// target (heading and pitch, or a world point), the turn reached so far, its flags and the
// fade progress. LookAt turns the record's node toward the target within the limits of
// its settings and fades the turn in and out over a quarter second. A plain record held in
// an array by the model; main thread, as the model.

#include "cFoundation/system/cTimeValue.h"
#include "mAlgebra/mVec3.h"

#include <cstdint>

struct eDynamicMeshLookAt;
class eDynamicModelLookAtTemplate;
class mOCS;
class mQuat;

class eModelLookAtController {
public:
    static constexpr uint16_t kEnabled = 0x1;
    static constexpr uint16_t kActive = 0x2;
    static constexpr uint16_t kLookAtPoint = 0x4;
    static constexpr uint16_t kLockToBase = 0x8;

    // Everything zero.
    eModelLookAtController() = default;

    // Clears the target, the current angles and the flags; the fade keeps its progress.
    void Reset();

    void Enable(bool on) { SetFlag(kEnabled, on); }
    void Activate(bool on) { SetFlag(kActive, on); }
    void LookAtPoint(bool on) { SetFlag(kLookAtPoint, on); }
    void LockToBase(bool on) { SetFlag(kLockToBase, on); }
    bool IsEnabled() const { return (m_flags & kEnabled) != 0; }
    bool IsActive() const { return (m_flags & kActive) != 0; }
    bool IsLookAtPoint() const { return (m_flags & kLookAtPoint) != 0; }
    bool IsLockToBase() const { return (m_flags & kLockToBase) != 0; }

    // Heading and pitch in degrees in x and y (z unused), or the world point while the
    // controller looks at a point.
    const mVec3& GetTarget() const { return m_target; }
    void SetTarget(const mVec3& target) { m_target = target; }
    float GetCurrentHeading() const { return m_fCurrentHeading; }
    float GetCurrentPitch() const { return m_fCurrentPitch; }
    void SetCurrentHeading(float heading) { m_fCurrentHeading = heading; }
    void SetCurrentPitch(float pitch) { m_fCurrentPitch = pitch; }
    cTimeValue GetFade() const { return cTimeValue(m_fade); }

    // The node's local frame into outFrame, from its parent's world frame, its animated
    // rotation and the ticks elapsed since the last call, turned by settings and the
    // mesh's record; parentHasScale says the parent frame is scaled. Stores the turn
    // reached and the fade; a fade that runs out clears the active flag. Without
    // settings (an empty entry of the template's list) the defaults of a fresh settings
    // object hold.
    void LookAt(const mOCS& parentWorld, const mQuat& animated, cTimeValue elapsed,
                const eDynamicModelLookAtTemplate* settings, const eDynamicMeshLookAt* record, bool parentHasScale,
                mOCS* outFrame);

private:
    // Moves the fade counter by elapsed, up while enabled and down once not, and blends
    // ioFrame's basis from the animated rotation toward the turn by the fade reached.
    void Fade(const mQuat& animated, cTimeValue elapsed, mOCS* ioFrame);
    void SetFlag(uint16_t flag, bool on) { m_flags = static_cast<uint16_t>(on ? (m_flags | flag) : (m_flags & ~flag)); }

    mVec3 m_target {0.0f, 0.0f, 0.0f};
    float m_fCurrentHeading = 0.0f; // degrees, -180 to 180
    float m_fCurrentPitch = 0.0f; // degrees
    uint16_t m_flags = 0; // kEnabled | kActive | kLookAtPoint | kLockToBase
    int16_t m_fade = 0; // ticks of fade-in, 0 to a quarter second
};
