#pragma once

// gcDoEntitySetPartialBodyTimeScale: the script statement that sets the update time scale
// of an entity's first partial-body controller in a slot, an entry of a controller
// enumeration (an enumeration alone names each of its slots); a scale below 0 makes the
// controller follow the primary controller's. Main thread only.

#include "gcKernel/action/gcAction.h"
#include "gcKernel/script/ref/gcDesiredEntity.h"
#include "gcKernel/script/ref/gcDesiredEnumerationEntry.h"
#include "gcKernel/script/ref/gcDesiredValue.h"

class gcDoEntitySetPartialBodyTimeScale : public cReflected<gcDoEntitySetPartialBodyTimeScale, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoEntitySetPartialBodyTimeScale",
        .friendlyName = "Entity Set Partial Body Time Scale", .id = 265, .flags = kTypeFlag_Value};
    static constexpr unsigned int kVersion = 4; // written, and the only one read

    explicit gcDoEntitySetPartialBodyTimeScale(cBase* owner) : cReflected(owner) {}

    // 0 when the entity does not resolve or no partial-body controller sits in the slot;
    // else the first one's scale becomes the operand's value (0 when empty) and the answer
    // is 1. Acts wherever the entity is controlled.
    float Evaluate() const override;
    // "<entity>.SetPartialBodyTimeScale( <slot>, <scale> )".
    void GetText(gcText& out) const override;

    gcDesiredEntity& GetEntity() { return m_Entity; }
    gcDesiredEnumerationEntry& GetController() { return m_Controller; }
    gcDesiredValue& GetTimeScale() { return m_TimeScale; }

    static const cFields& Fields();

private:
    gcDesiredEntity m_Entity {this};
    gcDesiredEnumerationEntry m_Controller {this}; // the slot
    gcDesiredValue m_TimeScale {this};
};

extern template class cReflected<gcDoEntitySetPartialBodyTimeScale, gcAction>;
