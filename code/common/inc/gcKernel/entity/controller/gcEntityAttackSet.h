#pragma once

// gcEntityAttackSet: the attacks of a controller template named by the entries of an
// enumeration, attack i for entry i (gcEntityObjectSet). Plain data owned by its template;
// main thread only.

#include "gcKernel/entity/controller/gcEntityAttack.h"
#include "gcKernel/entity/controller/gcEntityObjectSet.h"

class gcEntityAttackSet : public gcEntityObjectSet<gcEntityAttackSet, gcEntityAttack> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcEntityAttackSet", .friendlyName = "Entity Attack Set",
        .id = 327};
    static constexpr unsigned int kVersion = 1; // of the stored block, the only one read
    static constexpr const char* kListName = "Attacks";

    using gcEntityObjectSet::gcEntityObjectSet;
    gcEntityAttackSet& operator=(const gcEntityAttackSet& source) = default;

    // The attack of slot index; null outside the set or for an empty slot.
    const gcEntityAttack* GetAttack(int index) const { return GetObject(index); }

    // Where attack sits: the first set, then its first slot, that holds it (see FindIndex).
    static bool GetAttackIndex(const cBaseArrayT<gcEntityAttackSet>& sets, const gcEntityAttack* attack,
                               int* outSet, int* outSlot)
    {
        return FindIndex(sets, attack, outSet, outSlot);
    }
};

extern template class cReflected<gcEntityAttackSet, gcNamedSet>;
