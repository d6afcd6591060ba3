#pragma once

// gcValLookAtControllerVariable: the heading or pitch of one look-at controller of an
// entity, the one its template lists under the Controller entry. Read whatever machine
// controls the entity; an assignment, on the controlling machine only, turns the look to
// fixed angles, and does nothing while the controller's look-at entry lies beyond the
// entries of the entity template's model.

#include "gcKernel/entity/controller/gcLookAtController.h"
#include "gcKernel/value/gcValPartialControllerVariableBase.h"

#include <cstdint>

namespace gcValLookAtControllerVariableDetail {
enum gcLookAtVariable : int32_t {
    LocalHeading = 0,
    LocalPitch = 1,
};
// Found by argument-dependent lookup, as the field tables ask for it.
const cEnum* cGetEnum(gcLookAtVariable);
} // namespace gcValLookAtControllerVariableDetail

class gcValLookAtControllerVariable
    : public gcValPartialControllerVariableBase<gcValLookAtControllerVariable,
                                                gcValLookAtControllerVariableDetail::gcLookAtVariable,
                                                gcValLookAtControllerVariableDetail::LocalHeading, gcLookAtController> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcValLookAtControllerVariable",
        .friendlyName = "Entity LookAt Controller Variable", .id = 271};
    static constexpr unsigned int kVersion = 2;

    using gcLookAtVariable = gcValLookAtControllerVariableDetail::gcLookAtVariable;
    using enum gcValLookAtControllerVariableDetail::gcLookAtVariable;

    explicit gcValLookAtControllerVariable(cBase* owner) : gcValPartialControllerVariableBase(owner) {}

    float Evaluate() const override;
    void Set(float value) override;

    static const cFields& Fields();

private:
    // Whether the controller's look-at entry is below the count of look-at templates of the
    // model template of the entity template that holds the controller's template.
    static bool IsLookAtInModel(const gcLookAtController& controller);
};

extern template class cReflected<gcValLookAtControllerVariable, gcLValue>;
