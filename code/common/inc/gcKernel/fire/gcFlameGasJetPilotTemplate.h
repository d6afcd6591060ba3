#pragma once

// gcFlameGasJetPilotTemplate: the small pilot flame a gas jet keeps while its gas is off; a
// flame template with nothing of its own. A data object loaded from "FlameTemplates" ("ft");
// read-only once loaded, by any thread.

#include "gcKernel/fire/gcFlameTemplate.h"

class gcFlameGasJetPilotTemplate : public cReflected<gcFlameGasJetPilotTemplate, gcFlameTemplate> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcFlameGasJetPilotTemplate",
        .friendlyName = "Flame Gas Jet Pilot Template", .id = 727};
    static constexpr unsigned int kOldestVersion = 1;
    static constexpr unsigned int kVersion = 2;

    explicit gcFlameGasJetPilotTemplate(cBase* owner) : cReflected(owner) {}
    gcFlameGasJetPilotTemplate& operator=(const gcFlameGasJetPilotTemplate& source) = default;

    void Write(cFile& file) const override;
    // Versions 1 and 2, the same form; another version or a failing flame template part
    // skips the block and gives false.
    bool Read(cFile& file, cMemPool* pool) override;
};

extern template class cReflected<gcFlameGasJetPilotTemplate, gcFlameTemplate>;
