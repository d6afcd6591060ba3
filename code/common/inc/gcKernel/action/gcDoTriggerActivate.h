#pragma once

// gcDoTriggerActivate: the script statement that switches a trigger volume on or off, on a
// machine that may change the course of the game (gcCanRunSessionAction). Main thread only.

#include "gcKernel/action/gcAction.h"
#include "gcKernel/script/ref/gcDesiredTrigger.h"

class gcDoTriggerActivate : public cReflected<gcDoTriggerActivate, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoTriggerActivate", .friendlyName = "Trigger Activate",
        .id = 251};
    static constexpr unsigned int kVersion = 1; // written, and the only one read

    explicit gcDoTriggerActivate(cBase* owner) : cReflected(owner) {}

    // 0 where this machine may not act and for a trigger that does not resolve; else 1
    // (gcTrigger::Activate, which leaves a trigger already so alone).
    float Evaluate() const override;
    // The trigger's text, then ".Activate( )" or ".Deactivate( )".
    void GetText(gcText& out) const override;

    gcDesiredTrigger& GetTrigger() { return m_Trigger; }
    void SetActivate(bool activate) { m_Activate = activate; }

    static const cFields& Fields();

private:
    gcDesiredTrigger m_Trigger {this};
    bool m_Activate = true; // on; false: off
};

extern template class cReflected<gcDoTriggerActivate, gcAction>;
