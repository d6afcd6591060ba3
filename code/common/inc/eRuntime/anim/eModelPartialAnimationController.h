#pragma once

// eModelPartialAnimationController: a stack of four animation layers, newest first, that
// plays partial-body animations over a part of a dynamic model, and whether it is active
// (its layers fade in while it is, and out once it is not). A plain record held in an
// array by the model; main thread, as the model.

#include "eRuntime/anim/eModelAnimationState.h"

#include <cstdint>

class eModelPartialAnimationController {
public:
    static constexpr int kNumStates = 4;

    eModelPartialAnimationController() = default;
    // Both copy the four layers and the active flag.
    eModelPartialAnimationController(const eModelPartialAnimationController& other) = default;
    eModelPartialAnimationController& operator=(const eModelPartialAnimationController& other) = default;
    eModelPartialAnimationController& operator=(eModelPartialAnimationController&& other) = default;

    // Inactive, every layer reset.
    void Reset();

    // No bounds check: 0 <= i < kNumStates; 0 is the newest.
    eModelAnimationState& GetState(int i) { return m_states[i]; }
    const eModelAnimationState& GetState(int i) const { return m_states[i]; }

    bool IsActive() const { return m_active != 0; }
    void SetActive(bool active) { m_active = active ? 1 : 0; }

private:
    eModelAnimationState m_states[kNumStates];
    uint8_t m_active = 0;
};
