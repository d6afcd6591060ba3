#pragma once

// eModelNodeController: an override of one named node of a dynamic model: a rotation,
// position and scale that replace the animated values by a weight, each channel only
// while its flag is set. A plain record held in an array by the model; main thread, as
// the model.

#include "mAlgebra/mQuat.h"
#include "mAlgebra/mVec3.h"

#include <cstdint>

struct eAnimationKey;

class eModelNodeController {
public:
    static constexpr uint32_t kApplyRot = 0x1;
    static constexpr uint32_t kApplyPos = 0x2;
    static constexpr uint32_t kApplyScale = 0x4;

    // Identity rotation, zero position, unit scale, weight 0, no channel applied.
    eModelNodeController() = default;
    eModelNodeController(const eModelNodeController& other) = default;
    eModelNodeController& operator=(const eModelNodeController& other) = default;

    void Reset() { *this = eModelNodeController(); }

    void ApplyRot(bool on) { SetFlag(kApplyRot, on); }
    void ApplyPos(bool on) { SetFlag(kApplyPos, on); }
    void ApplyScale(bool on) { SetFlag(kApplyScale, on); }
    bool IsApplyRot() const { return (m_flags & kApplyRot) != 0; }
    bool IsApplyPos() const { return (m_flags & kApplyPos) != 0; }
    bool IsApplyScale() const { return (m_flags & kApplyScale) != 0; }
    // True while any channel is applied.
    bool IsActive() const { return (m_flags & (kApplyRot | kApplyPos | kApplyScale)) != 0; }

    const mQuat& GetRotation() const { return m_rotation; }
    void SetRotation(const mQuat& rotation) { m_rotation = rotation; }
    const mVec3& GetPosition() const { return m_position; }
    void SetPosition(const mVec3& position) { m_position = position; }
    const mVec3& GetScale() const { return m_scale; }
    void SetScale(const mVec3& scale) { m_scale = scale; }
    float GetWeight() const { return m_fWeight; }
    void SetWeight(float weight) { m_fWeight = weight; }

    // Moves each applied channel of ioKey toward the override by the weight; from a
    // weight of 1 on, the override replaces it. A weight of 0 leaves the key as it is.
    void Apply(eAnimationKey* ioKey) const;

private:
    void SetFlag(uint32_t flag, bool on) { m_flags = on ? (m_flags | flag) : (m_flags & ~flag); }

    mQuat m_rotation {0.0f, 0.0f, 0.0f, 1.0f};
    mVec3 m_position {0.0f, 0.0f, 0.0f};
    mVec3 m_scale {1.0f, 1.0f, 1.0f};
    float m_fWeight = 0.0f; // 0: no effect; 1 or more: replaces the applied channels
    uint32_t m_flags = 0; // kApplyRot | kApplyPos | kApplyScale
};
