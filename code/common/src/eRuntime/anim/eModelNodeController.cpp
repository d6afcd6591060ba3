/*
 * Lays fixed rotation, position and scale values over an animated key, each only when its own
 * switch is on.
 */
#include "eRuntime/anim/eModelNodeController.h"

#include "eRuntime/anim/eAnimationKey.h"

void eModelNodeController::Apply(eAnimationKey* ioKey) const
{
    const float w = m_fWeight;
    // Below 1 the key moves part of the way, so 0.25 keeps three quarters of the animated
    // position; from 1 upwards the held values simply replace it.
    if (w < 1.0f) {
        if (IsApplyRot()) {
            ioKey->rotation.Slerp(ioKey->rotation, m_rotation, w);
        }
        if (IsApplyPos()) {
            ioKey->position.Lerp(m_position, w);
        }
        if (IsApplyScale()) {
            ioKey->scale.Lerp(m_scale, w);
        }
        return;
    }
    if (IsApplyRot()) {
        ioKey->rotation = m_rotation;
    }
    if (IsApplyPos()) {
        ioKey->position = m_position;
    }
    if (IsApplyScale()) {
        ioKey->scale = m_scale;
    }
}
