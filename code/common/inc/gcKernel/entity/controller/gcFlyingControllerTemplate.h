#pragma once

// gcFlyingControllerTemplate: the abstract base of the templates of flying creatures'
// controllers; adds nothing but its own stored block. Owned by its entity template. Main
// thread only.

#include "gcKernel/entity/controller/gcCreatureControllerTemplate.h"

class gcFlyingControllerTemplate : public cReflected<gcFlyingControllerTemplate, gcCreatureControllerTemplate> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcFlyingControllerTemplate",
        .friendlyName = "Flying Controller Template", .id = 428, .isAbstract = true};
    static constexpr unsigned int kVersion = 1; // of the stored block, the only one read

    using cReflected::cReflected;
};

extern template class cReflected<gcFlyingControllerTemplate, gcCreatureControllerTemplate>;
