#pragma once

// gcEntityAnimationConfigSet: the animation configs of a controller template named by the
// entries of an enumeration, config i for entry i (gcEntityObjectSet). Plain data owned by
// its template; main thread only.

#include "gcKernel/entity/controller/gcEntityAnimationConfig.h"
#include "gcKernel/entity/controller/gcEntityObjectSet.h"

class gcEntityAnimationConfigSet : public gcEntityObjectSet<gcEntityAnimationConfigSet, gcEntityAnimationConfig> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcEntityAnimationConfigSet",
        .friendlyName = "Entity Animation Config Set", .id = 177};
    static constexpr unsigned int kVersion = 1; // of the stored block, the only one read
    static constexpr const char* kListName = "Animation Configs";

    using gcEntityObjectSet::gcEntityObjectSet;
    gcEntityAnimationConfigSet& operator=(const gcEntityAnimationConfigSet& source) = default;

    // The config of slot index; null outside the set or for an empty slot.
    const gcEntityAnimationConfig* GetConfig(int index) const { return GetObject(index); }

    // Where config sits: the first set, then its first slot, that holds it (see FindIndex).
    static bool GetAnimationIndex(const cBaseArrayT<gcEntityAnimationConfigSet>& sets,
                                  const gcEntityAnimationConfig* config, int* outSet, int* outSlot)
    {
        return FindIndex(sets, config, outSet, outSlot);
    }
};

extern template class cReflected<gcEntityAnimationConfigSet, gcNamedSet>;
