#pragma once

// gcFlyingController: the abstract base of flying creatures' primary controllers; adds
// nothing but its own stored block. Owned by its entity. Main thread only.

#include "gcKernel/entity/controller/gcCreatureController.h"

class alignas(16) gcFlyingController : public cReflected<gcFlyingController, gcCreatureController> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcFlyingController", .friendlyName = "Flying Controller",
        .id = 429, .isAbstract = true};
    static constexpr unsigned int kVersion = 1; // of the stored block, the only one read

    using cReflected::cReflected;
};

extern template class cReflected<gcFlyingController, gcCreatureController>;
