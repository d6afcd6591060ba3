#pragma once

// gcStationaryControllerTemplate: the controller template that makes stationary controllers
// (gcStationaryController). Adds nothing to the base template. Owned by its entity template.
// Main thread only.

#include "gcKernel/entity/controller/gcEntityControllerTemplate.h"

class gcStationaryControllerTemplate
    : public cReflected<gcStationaryControllerTemplate, gcEntityControllerTemplate> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcStationaryControllerTemplate",
        .friendlyName = "Stationary Controller Template", .id = 258};
    static constexpr unsigned int kVersion = 1; // of the stored block, the only one read

    explicit gcStationaryControllerTemplate(cBase* owner);

    const cType* GetControllerType() const override;
    // "General", empty.
    static const cPropertyGroup* Properties();
};

extern template class cReflected<gcStationaryControllerTemplate, gcEntityControllerTemplate>;
