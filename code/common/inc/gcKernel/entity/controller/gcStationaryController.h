#pragma once

// gcStationaryController: the primary controller that only plays its entity's animations:
// the entity never moves by itself. Made by gcStationaryControllerTemplate, owned by its
// entity. Main thread only.

#include "gcKernel/entity/controller/gcEntityController.h"

class gcStationaryController : public cReflected<gcStationaryController, gcEntityController> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcStationaryController",
        .friendlyName = "Stationary Controller Template", .id = 259};
    static constexpr unsigned int kVersion = 1; // of the stored block, the only one read

    explicit gcStationaryController(cBase* owner) : cReflected(owner) {}

    // The next animation only.
    void Move(cTimeValue step) override;
};

extern template class cReflected<gcStationaryController, gcEntityController>;
