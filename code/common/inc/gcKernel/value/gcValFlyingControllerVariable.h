#pragma once

// gcValFlyingControllerVariable: the shape index of a locally controlled entity's flying
// primary controller, read only; 0 for an entity without one or one another machine
// controls. Main thread.

#include "gcKernel/script/ref/gcDesiredEntity.h"
#include "gcKernel/value/gcLValue.h"

#include <cstdint>

class gcValFlyingControllerVariable : public gcScriptClass<gcValFlyingControllerVariable, gcLValue> {
public:
    static constexpr cTypeInfo kTypeInfo {
        .name = "gcValFlyingControllerVariable", .friendlyName = "Entity Flying Controller Variable", .id = 432};
    static constexpr unsigned int kVersion = 1;

    enum gcFlyingVariable : int32_t {
        FlyingShape = 0,
        UnusedNavMeshAttachment = 1,
    };

    explicit gcValFlyingControllerVariable(cBase* owner) : gcScriptClass(owner) {}

    float Evaluate() const override;
    // Assigns nothing.
    void Set(float) override {}
    // The entity's text, then ".FlyingController[%s]" ("???" for an unlisted number).
    void GetText(gcText& out) const override;

    gcDesiredEntity& GetEntity() { return m_Entity; }
    gcFlyingVariable GetVariable() const { return m_Var; }
    void SetVariable(gcFlyingVariable var) { m_Var = var; }

    static const gcFields& Fields();

private:
    gcDesiredEntity m_Entity {this}; // "Entity": the initiator
    gcFlyingVariable m_Var = FlyingShape; // "Variable"
};

const cEnum* cGetEnum(gcValFlyingControllerVariable::gcFlyingVariable);

extern template class cReflected<gcValFlyingControllerVariable, gcLValue>;
