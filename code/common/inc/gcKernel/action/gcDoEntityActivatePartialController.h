#pragma once

// gcDoEntityActivatePartialController: the script statement that switches on or off each
// partial controller of an entity that sits in a slot, an entry of a controller enumeration
// (an enumeration alone names each of its slots). Acts only on an entity controlled on this
// machine. Main thread only.

#include "gcKernel/action/gcAction.h"
#include "gcKernel/script/ref/gcDesiredEntity.h"
#include "gcKernel/script/ref/gcDesiredEnumerationEntry.h"

#include <cstdint>

class gcDoEntityActivatePartialController : public cReflected<gcDoEntityActivatePartialController, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoEntityActivatePartialController",
        .friendlyName = "Entity Activate Partial Controller", .id = 266};
    static constexpr unsigned int kVersion = 2; // written, and the only one read

    // "Action"; every number but kActivate switches off.
    enum gcActivationAction : int32_t {
        kActivate = 0,
        kDeactivate = 1,
    };

    explicit gcDoEntityActivatePartialController(cBase* owner) : cReflected(owner) {}

    // 0 when the entity does not resolve or is controlled elsewhere; else 1, also when no
    // controller sits in the slot.
    float Evaluate() const override;
    // "<entity>.ActivatePartialController( <slot> )" or ".DeactivatePartialController( ... )";
    // a slot of any entry shows as "<any>".
    void GetText(gcText& out) const override;

    gcDesiredEntity& GetEntity() { return m_Entity; }
    gcActivationAction GetAction() const { return m_Action; }
    void SetAction(gcActivationAction action) { m_Action = action; }
    gcDesiredEnumerationEntry& GetController() { return m_Controller; }

    static const cFields& Fields();

private:
    gcDesiredEntity m_Entity {this};
    gcActivationAction m_Action = kActivate;
    gcDesiredEnumerationEntry m_Controller {this}; // the slot
};

// The table "Action".
const cEnum* cGetEnum(gcDoEntityActivatePartialController::gcActivationAction);

extern template class cReflected<gcDoEntityActivatePartialController, gcAction>;
