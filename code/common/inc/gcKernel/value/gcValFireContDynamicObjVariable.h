#pragma once

// gcValFireContDynamicObjVariable: the health of an entity's dynamic-object fire container
// (gcFireContDynamicObj) as scripts read and set it: its health, its template's health and
// whether fire damages it. An entity without such a container reads 0 and takes nothing.
// Main thread.

#include "gcKernel/value/gcValControllerVariableBase.h"

#include <cstdint>

class gcFireContDynamicObj;

namespace gcValFireContDynamicObjVariableDetail {
enum gcFireContDynamicObjVar : int32_t {
    Health = 0,
    RoMaxHealth = 1,
    IsDamagedByFire = 2,
};
// Found by argument-dependent lookup, as the field tables ask for it.
const cEnum* cGetEnum(gcFireContDynamicObjVar);
} // namespace gcValFireContDynamicObjVariableDetail

class gcValFireContDynamicObjVariable
    : public gcValControllerVariableBase<gcValFireContDynamicObjVariable,
                                         gcValFireContDynamicObjVariableDetail::gcFireContDynamicObjVar,
                                         gcValFireContDynamicObjVariableDetail::Health> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcValFireContDynamicObjVariable",
        .friendlyName = "FireController Dynamic Obj Variable", .id = 634};
    static constexpr unsigned int kVersion = 1; // written, and the only one read

    using EVar = gcValFireContDynamicObjVariableDetail::gcFireContDynamicObjVar;
    using enum gcValFireContDynamicObjVariableDetail::gcFireContDynamicObjVar;

    explicit gcValFireContDynamicObjVariable(cBase* owner) : gcValControllerVariableBase(owner) {}

    // IsDamagedByFire reads 1 or 0; a variable the table lacks reads 0.
    float Evaluate() const override;
    // Health through the container's SetHealth; IsDamagedByFire takes value != 0.
    void Set(float value) override;
    // The entity's text, then ".FireContDynamicObj[%s]" with the variable's name.
    void GetText(gcText& out) const override;

    static const cFields& Fields();

private:
    gcFireContDynamicObj* FindContainer() const;
};

extern template class cReflected<gcValFireContDynamicObjVariable, gcLValue>;
