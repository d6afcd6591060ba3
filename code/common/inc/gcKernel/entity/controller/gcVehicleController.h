#pragma once

// gcVehicleController: the controller class of vehicles, registered so that its type id is
// taken; it has no factory and no behaviour of its own. Main thread only.

#include "gcKernel/entity/controller/gcCreatureController.h"

class gcVehicleController : public cReflected<gcVehicleController, gcCreatureController> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcVehicleController", .friendlyName = "Vehicle Controller",
        .id = 572, .isAbstract = true};

    using cReflected::cReflected;
};

extern template class cReflected<gcVehicleController, gcCreatureController>;
