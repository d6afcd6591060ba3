#pragma once

// gcValEntityPartialControllerVariable: the weight of one partial-body controller of an
// entity, the one its template lists under the Controller entry. Read whatever machine
// controls the entity; assigned only on the controlling one, without a clamp.

#include "gcKernel/entity/controller/gcPartialBodyController.h"
#include "gcKernel/value/gcValPartialControllerVariableBase.h"

#include <cstdint>

namespace gcValEntityPartialControllerVariableDetail {
enum gcPartialControllerVariable : int32_t {
    ControllerWeight = 0,
};
// Found by argument-dependent lookup, as the field tables ask for it.
const cEnum* cGetEnum(gcPartialControllerVariable);
} // namespace gcValEntityPartialControllerVariableDetail

class gcValEntityPartialControllerVariable
    : public gcValPartialControllerVariableBase<gcValEntityPartialControllerVariable,
                                                gcValEntityPartialControllerVariableDetail::gcPartialControllerVariable,
                                                gcValEntityPartialControllerVariableDetail::ControllerWeight,
                                                gcPartialBodyController> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcValEntityPartialControllerVariable",
        .friendlyName = "Entity Partial Body Controller Variable", .id = 519};
    static constexpr unsigned int kVersion = 1;

    using gcPartialControllerVariable = gcValEntityPartialControllerVariableDetail::gcPartialControllerVariable;
    using enum gcValEntityPartialControllerVariableDetail::gcPartialControllerVariable;

    explicit gcValEntityPartialControllerVariable(cBase* owner) : gcValPartialControllerVariableBase(owner) {}
    // The entity and controller references and the variable.
    gcValEntityPartialControllerVariable& operator=(const gcValEntityPartialControllerVariable& source) = default;

    float Evaluate() const override;
    void Set(float value) override;

    static const cFields& Fields();
};

extern template class cReflected<gcValEntityPartialControllerVariable, gcLValue>;
