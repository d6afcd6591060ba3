#pragma once

// gcNPCBipedControllerTemplate: the template of script-driven walking characters
// (gcNPCBipedController); it asks for trigger queries and stores one value no code reads.
// Its properties are the biped template's. Owned by its entity template. Main thread only.

#include "gcKernel/entity/controller/gcBipedControllerTemplate.h"

#include <cstdint>

class gcNPCBipedControllerTemplate : public cReflected<gcNPCBipedControllerTemplate, gcBipedControllerTemplate> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcNPCBipedControllerTemplate",
        .friendlyName = "NPC Biped Controller Template", .id = 256};
    static constexpr unsigned int kVersion = 2; // of the stored block, the only one read
    static constexpr unsigned int kOldestVersion = kVersion; // not the biped level's oldest

    explicit gcNPCBipedControllerTemplate(cBase* owner);

    const cType* GetControllerType() const override;

    // m_nNPCValue, stored and not shown.
    static const cFields& Fields();

private:
    uint32_t m_nNPCValue = 1; // stored, read by no code
};

extern template class cReflected<gcNPCBipedControllerTemplate, gcBipedControllerTemplate>;
