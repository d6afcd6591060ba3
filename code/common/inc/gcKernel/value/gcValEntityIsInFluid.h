#pragma once

// gcValEntityIsInFluid: whether the entity's model origin, or the world frame of its helper
// node, lies in a fluid volume of the world the model is placed in: 1.0 or 0.0. Main
// thread.

#include "gcKernel/script/ref/gcDesiredEntity.h"
#include "gcKernel/value/gcValue.h"

#include "cFoundation/text/cName.h"

class gcValEntityIsInFluid : public cReflected<gcValEntityIsInFluid, gcValue> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcValEntityIsInFluid", .friendlyName = "Entity Is In Fluid",
        .id = 590};
    static constexpr unsigned int kVersion = 1; // written, and the only one read

    explicit gcValEntityIsInFluid(cBase* owner) : cReflected(owner) {}

    float Evaluate() const override;
    // The entity's text and ".IsInFluid( %s )" with the helper's name.
    void GetText(gcText& out) const override;

    gcDesiredEntity& GetEntity() { return m_Entity; }
    void SetHelper(const cName& helper) { m_Helper = helper; }

    static const cFields& Fields();

private:
    gcDesiredEntity m_Entity {this}; // "Entity"
    cName m_Helper; // "Helper": a node of the model; empty for its origin
};

extern template class cReflected<gcValEntityIsInFluid, gcValue>;
