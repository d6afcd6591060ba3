#pragma once

// gcDoEntityForceUpdate: the script statement that runs one extra update, movement and final
// update of an entity, outside the frame's order, over 1/60 second. Acts only on an entity
// controlled on this machine, and never inside that entity's own update. Main thread only.

#include "gcKernel/action/gcAction.h"
#include "gcKernel/script/ref/gcDesiredEntity.h"

class gcDoEntityForceUpdate : public cReflected<gcDoEntityForceUpdate, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoEntityForceUpdate", .friendlyName = "Entity Force Update",
        .id = 219};
    static constexpr unsigned int kVersion = 4; // written, and the only one read
    static constexpr int kStepTicks = 10; // 1/60 second

    explicit gcDoEntityForceUpdate(cBase* owner) : cReflected(owner) {}

    // 0 when the entity does not resolve, is controlled elsewhere or is inside its own update
    // (a handler of its state machine asks: the update would run itself again without end);
    // else the update ran: 1.
    float Evaluate() const override;
    // "<entity>.ForceUpdate".
    void GetText(gcText& out) const override;

    gcDesiredEntity& GetEntity() { return m_Entity; }

    static const cFields& Fields();

private:
    gcDesiredEntity m_Entity {this};
};

extern template class cReflected<gcDoEntityForceUpdate, gcAction>;
