#pragma once

// eSimulatedController: the base of controllers whose bodies the physics world moves by
// integrating forces and contacts. So far its type, which models test, and the cull box of
// its bodies that the model's collision view shows; its bodies, integration and sleep
// control come with the simulation. Owned by its model. Main thread only.

#include "eRuntime/physics/controller/ePhysicsController.h"

class mBox;

class eSimulatedController : public cReflected<eSimulatedController, ePhysicsController> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eSimulatedController", .friendlyName = "Simulated Controller",
        .id = 563, .isAbstract = true};

    using cReflected::cReflected;

    // The box that holds the controller's bodies, and its centre.
    virtual void GetCullAABB(mBox* box, mVec3* centre) const = 0;
};

extern template class cReflected<eSimulatedController, ePhysicsController>;
