#pragma once

// gcDoEntitySetPrimaryController: the script statement that switches an entity's primary
// controller to the one its operand numbers, or back to the one it had before; the entity
// makes the change at its next update, or at once when forced and not inside its update.
// Acts only on an entity controlled on this machine. Main thread only.

#include "gcKernel/action/gcAction.h"
#include "gcKernel/script/ref/gcDesiredEntity.h"
#include "gcKernel/script/ref/gcDesiredValue.h"

class gcDoEntitySetPrimaryController : public cReflected<gcDoEntitySetPrimaryController, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoEntitySetPrimaryController",
        .friendlyName = "Entity Set Primary Controller", .id = 285};
    static constexpr unsigned int kVersion = 4; // written, and the only one read

    explicit gcDoEntitySetPrimaryController(cBase* owner) : cReflected(owner) {}

    // 0 when the entity does not resolve or is controlled elsewhere; else the request is
    // made (the operand truncated toward zero, 0 when empty) and the answer is 1.
    float Evaluate() const override;
    // "<entity>.SetPrimaryController( <operand> )", ".ForcePrimaryController( ... )",
    // ".SetPreviousController( )" or ".ForcePreviousController( )".
    void GetText(gcText& out) const override;

    gcDesiredEntity& GetEntity() { return m_Entity; }
    gcDesiredValue& GetController() { return m_Controller; }
    bool IsForce() const { return m_bForce; }
    void SetForce(bool force) { m_bForce = force; }
    bool IsUsePrevious() const { return m_bUsePrevious; }
    // As the editor sets "Use Previous": the controller operand is emptied.
    void SetUsePrevious(bool usePrevious);

    static const cFields& Fields();

private:
    // The editor keeps "Controller" and "Use Previous" exclusive.
    void OnControllerChanged() { m_bUsePrevious = false; }
    void OnUsePreviousChanged() { m_Controller.Clear(); }

    gcDesiredEntity m_Entity {this};
    gcDesiredValue m_Controller {this}; // the index of the controller to make primary
    bool m_bForce = false;
    bool m_bUsePrevious = false;
};

extern template class cReflected<gcDoEntitySetPrimaryController, gcAction>;
