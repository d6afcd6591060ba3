#pragma once

// gcPCBipedControllerTemplate: the template of the player's walking character
// (gcPCBipedController); it asks for trigger queries and adds no field. Owned by its entity
// template. Main thread only.

#include "gcKernel/entity/controller/gcBipedControllerTemplate.h"

class gcPCBipedControllerTemplate : public cReflected<gcPCBipedControllerTemplate, gcBipedControllerTemplate> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcPCBipedControllerTemplate",
        .friendlyName = "PC Biped Controller Template", .id = 188};
    static constexpr unsigned int kVersion = 1; // of the stored block, the only one read

    explicit gcPCBipedControllerTemplate(cBase* owner);

    const cType* GetControllerType() const override;

    // "General", empty, under the biped template's group.
    static const cPropertyGroup* Properties();
};

extern template class cReflected<gcPCBipedControllerTemplate, gcBipedControllerTemplate>;
