#pragma once

// gcNPCFlyingControllerTemplate: the template of script-driven flying creatures
// (gcNPCFlyingController); it asks for trigger queries and stores one value no code reads.
// Its properties are the creature template's. Owned by its entity template. Main thread only.

#include "gcKernel/entity/controller/gcFlyingControllerTemplate.h"

#include <cstdint>

class gcNPCFlyingControllerTemplate
    : public cReflected<gcNPCFlyingControllerTemplate, gcFlyingControllerTemplate> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcNPCFlyingControllerTemplate",
        .friendlyName = "NPC Flying Controller Template", .id = 430};
    static constexpr unsigned int kVersion = 2; // of the stored block, the only one read

    explicit gcNPCFlyingControllerTemplate(cBase* owner);

    const cType* GetControllerType() const override;

    // m_nNPCValue, stored and not shown.
    static const cFields& Fields();

private:
    uint32_t m_nNPCValue = 1; // stored, read by no code
};

extern template class cReflected<gcNPCFlyingControllerTemplate, gcFlyingControllerTemplate>;
