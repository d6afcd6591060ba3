#include "eRuntime/anim/eModelMorphState.h"

void eModelMorphState::SetState(int k, float value, float blend)
{
    const uint32_t bit = 1u << (k % kMaxTargets);
    float& weight = weights[k];
    if ((setMask & bit) == 0) {
        setMask |= bit;
        weight = value;
    } else {
        weight += (value - weight) * blend;
    }
}
