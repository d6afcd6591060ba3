#pragma once

// gcVehicleControllerTemplate: the template class of vehicle controllers, registered so that
// its type id is taken; it has no factory and no behaviour of its own. Main thread only.

#include "gcKernel/entity/controller/gcCreatureControllerTemplate.h"

class gcVehicleControllerTemplate : public cReflected<gcVehicleControllerTemplate, gcCreatureControllerTemplate> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcVehicleControllerTemplate",
        .friendlyName = "Vehicle Controller Template", .id = 571, .isAbstract = true};

    using cReflected::cReflected;
};

extern template class cReflected<gcVehicleControllerTemplate, gcCreatureControllerTemplate>;
