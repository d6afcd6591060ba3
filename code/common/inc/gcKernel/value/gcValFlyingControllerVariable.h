#pragma once

// gcValFlyingControllerVariable: the shape index of a locally controlled entity's flying
// primary controller, read only; 0 for an entity without one or one another machine
// controls. Main thread.

#include "gcKernel/value/gcValControllerVariableBase.h"

#include <cstdint>

namespace gcValFlyingControllerVariableDetail {
enum gcFlyingVariable : int32_t {
    FlyingShape = 0,
    UnusedNavMeshAttachment = 1,
};
// Found by argument-dependent lookup, as the field tables ask for it.
const cEnum* cGetEnum(gcFlyingVariable);
} // namespace gcValFlyingControllerVariableDetail

class gcValFlyingControllerVariable
    : public gcValControllerVariableBase<gcValFlyingControllerVariable,
                                         gcValFlyingControllerVariableDetail::gcFlyingVariable,
                                         gcValFlyingControllerVariableDetail::FlyingShape> {
public:
    static constexpr cTypeInfo kTypeInfo {
        .name = "gcValFlyingControllerVariable", .friendlyName = "Entity Flying Controller Variable", .id = 432};

    using gcFlyingVariable = gcValFlyingControllerVariableDetail::gcFlyingVariable;
    using enum gcValFlyingControllerVariableDetail::gcFlyingVariable;

    static constexpr unsigned int kVersion = 1;

    explicit gcValFlyingControllerVariable(cBase* owner) : gcValControllerVariableBase(owner) {}

    float Evaluate() const override;
    // Assigns nothing.
    void Set(float) override {}
    // The entity's text, then ".FlyingController[%s]" ("???" for an unlisted number).
    void GetText(gcText& out) const override;

    static const cFields& Fields();
};

extern template class cReflected<gcValFlyingControllerVariable, gcLValue>;
