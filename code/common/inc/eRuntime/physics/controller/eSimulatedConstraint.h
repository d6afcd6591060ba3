#pragma once

// eSimulatedConstraint: the base of constraints a simulated controller makes from its
// template's constraint configurations and applies to its own bodies. Owned by the
// controller's constraint list and rebuilt by every controller reset; it stores nothing
// of its own. Main thread only.

#include "cFoundation/object/cReflected.h"

class ePhysicsConstraintConfig;
class eSimulatedController;

class eSimulatedConstraint : public cReflected<eSimulatedConstraint, cBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eSimulatedConstraint", .friendlyName = "SimulatedConstraint",
        .id = 606, .isAbstract = true};
    static constexpr unsigned int kVersion = 1; // of the constraint's own (empty) block, the only one read

    explicit eSimulatedConstraint(cBase* owner) : cReflected(owner) {}
    eSimulatedConstraint(const eSimulatedConstraint&) = delete;
    eSimulatedConstraint& operator=(const eSimulatedConstraint&) = default;

    // One sub-step of dt seconds; false when the constraint did not act.
    virtual bool Apply(float dt) = 0;
    // Binds the constraint to config and to the controller whose body it holds.
    virtual void Initialize(const ePhysicsConstraintConfig* config, eSimulatedController* controller) = 0;
    // The body was moved by hand: the constraint holds it where it now is.
    virtual void OnPositionChanged() = 0;
};

extern template class cReflected<eSimulatedConstraint, cBase>;
