#pragma once

// eModelAnimationState: one animation layer of a dynamic model: the animation played, its
// fade-in blend, its weight factor, its time with the ended flag packed in one word, and
// how its time advances. A plain record held in arrays by the model and its partial
// animation controllers; main thread, as the model.

#include "cFoundation/object/cHandle.h"
#include "cFoundation/system/cTimeValue.h"

#include <cstdint>

class eAnimation;

class eModelAnimationState {
public:
    // The rate of a layer that advances by the real elapsed time.
    static constexpr float kRealTimeRate = -1.0f;

    eModelAnimationState() = default;
    // Copies all five fields, the time word whole (time and ended flag).
    eModelAnimationState(const eModelAnimationState& other) = default;
    eModelAnimationState& operator=(const eModelAnimationState& other) = default;

    // No animation, blend 0, weight 1, time 0 with the flag clear, real-time rate.
    void Reset() { *this = eModelAnimationState(); }

    const cHandleT<eAnimation>& GetAnimation() const { return m_animation; }
    void SetAnimation(const cHandleT<eAnimation>& animation) { m_animation = animation; }

    float GetBlend() const { return m_fBlend; }
    void SetBlend(float blend) { m_fBlend = blend; }
    float GetWeight() const { return m_fWeight; }
    void SetWeight(float weight) { m_fWeight = weight; }
    float GetRate() const { return m_fRate; }
    void SetRate(float rate) { m_fRate = rate; }

    // The signed 31-bit tick count of the low 31 bits.
    cTimeValue GetTime() const;
    // Keeps the low 31 bits of the ticks; the ended flag stays as it is.
    void SetTime(cTimeValue time);
    bool IsEnded() const { return (m_timeAndEnded & kEndedBit) != 0; }
    void SetEnded(bool ended);

private:
    static constexpr uint32_t kEndedBit = 0x80000000u;
    static constexpr uint32_t kTimeMask = 0x7FFFFFFFu;

    cHandleT<eAnimation> m_animation; // empty: the layer is unused
    float m_fBlend = 0.0f; // fade-in progress, 0 to 1
    float m_fWeight = 1.0f; // factor on the blend of partial layers
    uint32_t m_timeAndEnded = 0; // bits 0-30: ticks, signed; bit 31: a non-looping layer ended
    float m_fRate = kRealTimeRate; // -1: real time; 0 or more: that many 30 Hz frames per update
};
