/*
 * Returns the controller to its idle state by clearing m_active and every animation state.
 */
#include "eRuntime/anim/eModelPartialAnimationController.h"

void eModelPartialAnimationController::Reset()
{
    m_active = 0;
    for (eModelAnimationState& state : m_states) {
        state.Reset();
    }
}
