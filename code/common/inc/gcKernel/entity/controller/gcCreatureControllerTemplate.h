#pragma once

// gcCreatureControllerTemplate: the abstract base of the templates of controllers that walk
// or fly a creature (biped, flying, vehicle). Adds nothing but its own stored block and an
// empty "General" group. Owned by its entity template. Main thread only.

#include "gcKernel/entity/controller/gcEntityControllerTemplate.h"

class gcCreatureControllerTemplate : public cReflected<gcCreatureControllerTemplate, gcEntityControllerTemplate> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcCreatureControllerTemplate",
        .friendlyName = "Creature Controller Template", .id = 184, .isAbstract = true};
    static constexpr unsigned int kVersion = 2; // of the stored block, the only one read

    using cReflected::cReflected;

    // "General", empty, under the controller template's group.
    static const cPropertyGroup* Properties();
};

extern template class cReflected<gcCreatureControllerTemplate, gcEntityControllerTemplate>;
