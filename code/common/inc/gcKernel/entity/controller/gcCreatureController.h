#pragma once

// gcCreatureController: the abstract base of the primary controllers that walk or fly a
// creature (biped, flying, vehicle). Adds nothing but its own stored block. Owned by its
// entity. Main thread only.

#include "gcKernel/entity/controller/gcEntityController.h"

class gcCreatureController : public cReflected<gcCreatureController, gcEntityController> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcCreatureController", .friendlyName = "Creature Controller",
        .id = 185, .isAbstract = true};
    static constexpr unsigned int kVersion = 1; // of the stored block, the only one read

    using cReflected::cReflected;
};

extern template class cReflected<gcCreatureController, gcEntityController>;
