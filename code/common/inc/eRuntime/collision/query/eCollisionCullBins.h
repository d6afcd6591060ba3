#pragma once

// eCollisionCullBins: the candidates a cull gathers for a later contact pass: fixed lists
// of static (static models, heightmaps) and dynamic (dynamic models) entries. What does
// not fit is dropped and the cull goes on. A plain value on the caller's stack (about 13
// KiB); adding never allocates. Main thread only.

#include "eRuntime/collision/eCollisionInfo.h"

#include <cstdint>

class eCollisionCullBins {
public:
    static constexpr int kMaxStatic = 600;
    static constexpr int kMaxDynamic = 500;

    // Empty lists whose entries are left unset: only the first count of each are ever
    // read, and the physics makes one set of bins for every body update it searches.
    eCollisionCullBins() {}

    // Appends to the static or the dynamic list within its limit.
    void Add(const eCollisionInfo& info, bool isStatic);
    void Clear() { staticCount = dynamicCount = 0; }

    // In unions, so that making the bins does not set every entry to its defaults.
    union {
        eCollisionInfo staticEntries[kMaxStatic];
    };
    union {
        eCollisionInfo dynamicEntries[kMaxDynamic];
    };
    int32_t staticCount = 0; // at most kMaxStatic
    int32_t dynamicCount = 0; // at most kMaxDynamic
};
