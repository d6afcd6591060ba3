#pragma once

// gcValEntityControllerVariable: one quantity of the state all primary controllers of an
// entity share (gcEntityControllerCommonState): desired rotation and movement, the
// navigation-mesh binding, the update time scale and the path lead time. Read whatever
// machine controls the entity; assigned only on the controlling one.

#include "gcKernel/value/gcValControllerVariableBase.h"

#include <cstdint>

class gcEntityControllerCommonState;

namespace gcValEntityControllerVariableDetail {
enum gcEntityVariable : int32_t {
    DesiredRotHeading = 0,
    DesiredRotPitch = 1,
    DesiredRotRoll = 2,
    DesiredMoveHeading = 3,
    DesiredMovePitch = 4,
    DesiredLocalMoveHeading = 5,
    RotationHeadingDampening = 7,
    DesiredMoveScale = 10,
    BoundToNavMesh = 11,
    ClampToNavMeshHeight = 12,
    DesiredUpdateTimeScale = 13,
    PathLeadTime = 14,
};
// Found by argument-dependent lookup, as the field tables ask for it.
const cEnum* cGetEnum(gcEntityVariable);
} // namespace gcValEntityControllerVariableDetail

class gcValEntityControllerVariable
    : public gcValControllerVariableBase<gcValEntityControllerVariable,
                                         gcValEntityControllerVariableDetail::gcEntityVariable,
                                         gcValEntityControllerVariableDetail::DesiredRotHeading> {
public:
    static constexpr cTypeInfo kTypeInfo {
        .name = "gcValEntityControllerVariable", .friendlyName = "Entity Controller Variable", .id = 203};
    static constexpr unsigned int kVersion = 2;

    using gcEntityVariable = gcValEntityControllerVariableDetail::gcEntityVariable;
    using enum gcValEntityControllerVariableDetail::gcEntityVariable;

    explicit gcValEntityControllerVariable(cBase* owner) : gcValControllerVariableBase(owner) {}

    // 0 without the entity, a primary controller or a variable it handles.
    float Evaluate() const override;
    // Angles wrap or clamp, the dampening keeps to 0..1 and the time scale to 0..100.
    void Set(float value) override;
    // The entity's text, then ".EntityController[%s]" with the variable's name.
    void GetText(gcText& out) const override;

    static const cFields& Fields();

private:
    // The state of the entity's primary controllers, null when it has none.
    static gcEntityControllerCommonState* FindState(const gcEntity* entity);
    // The heading the entity's model faces.
    static float FacingOf(const gcEntity& entity);
    // Unbinds, then binds again when bind, looking for the mesh under the entity (a miss
    // is logged, the binding stays).
    static void BindToNavMesh(gcEntity& entity, gcEntityControllerCommonState& state, bool bind);
};

extern template class cReflected<gcValEntityControllerVariable, gcLValue>;
