#pragma once

// eModelMorphState: the morph-target weights of one model in the current update. The mask
// tells which targets have received a weight since its owner cleared it, so the first layer
// that names a target sets it and later layers blend over it. Owned by the model; its
// weights lie in the model's pool. Main thread.

#include "cFoundation/container/cArray.h"

#include <cstdint>

struct eModelMorphState {
    static constexpr int kMaxTargets = 32; // one bit each in the mask

    // The first weight given to target k since the mask was cleared is taken as it is; a
    // later one moves the weight by blend toward value. k is taken modulo 32 for the mask
    // and must be below the weight count.
    void SetState(int k, float value, float blend);

    uint32_t setMask = 0; // bit k: target k has a weight in this update
    cArray<float> weights; // one per morph target of the mesh
};
