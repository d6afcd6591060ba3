#pragma once

// gcDoPortalActivate: the script statement that opens or closes a portal between the world's
// rooms. Main thread only.

#include "gcKernel/action/gcAction.h"
#include "gcKernel/script/ref/gcDesiredPortal.h"

class gcDoPortalActivate : public cReflected<gcDoPortalActivate, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoPortalActivate", .friendlyName = "Portal Activate", .id = 550};
    static constexpr unsigned int kVersion = 1; // written, and the only one read

    explicit gcDoPortalActivate(cBase* owner) : cReflected(owner) {}

    // The portal found is opened or closed; 1, also when none is found.
    float Evaluate() const override;
    // "ActivatePortal( <portal> )" or "DeactivatePortal( <portal> )".
    void GetText(gcText& out) const override;

    gcDesiredPortal& GetPortal() { return m_Portal; }
    bool IsActivate() const { return m_bActivate; }
    void SetActivate(bool activate) { m_bActivate = activate; }

    static const cFields& Fields();

private:
    gcDesiredPortal m_Portal {this};
    bool m_bActivate = true; // false closes the portal
};

extern template class cReflected<gcDoPortalActivate, gcAction>;
