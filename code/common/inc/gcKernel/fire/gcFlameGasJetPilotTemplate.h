#pragma once

// gcFlameGasJetPilotTemplate: the small pilot flame a gas jet keeps while its gas is off; a
// flame template with nothing of its own. A data object loaded from "FlameTemplates" ("ft");
// read-only once loaded, by any thread.

#include "gcKernel/fire/gcFlameTemplate.h"

class gcFlameGasJetPilotTemplate : public cReflected<gcFlameGasJetPilotTemplate, gcFlameTemplate> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcFlameGasJetPilotTemplate",
        .friendlyName = "Flame Gas Jet Pilot Template", .id = 727};
    static constexpr unsigned int kOldestVersion = 1; // 1 and 2 hold the flame template block alone
    static constexpr unsigned int kVersion = 2;

    explicit gcFlameGasJetPilotTemplate(cBase* owner) : cReflected(owner) {}
    gcFlameGasJetPilotTemplate& operator=(const gcFlameGasJetPilotTemplate& source) = default;
};

extern template class cReflected<gcFlameGasJetPilotTemplate, gcFlameTemplate>;
