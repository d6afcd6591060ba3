#include "eRuntime/anim/eModelMorphState.h"

#include "cFoundation/system/cLog.h"

void eModelMorphState::SetState(int k, float value, float blend)
{
    // An index past the weights would write outside the model's array.
    if (k < 0 || k >= weights.GetSize()) {
        cLogError_("eModelMorphState: no morph target [%i]; the state holds [%i].", k, weights.GetSize());
        return;
    }
    const uint32_t bit = 1u << (k % kMaxTargets);
    float& weight = weights[k];
    if ((setMask & bit) == 0) {
        setMask |= bit;
        weight = value;
    } else {
        weight += (value - weight) * blend;
    }
}
