#pragma once

// gcNPCBipedController: the script-driven walking character. Move hands the wanted motion
// of root motion, desired headings and a followed path to the physics biped; PostPhysicsMove
// takes the physics result back. Owned by its entity. Main thread only.

#include "gcKernel/entity/controller/gcBipedController.h"

class alignas(16) gcNPCBipedController : public cReflected<gcNPCBipedController, gcBipedController> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcNPCBipedController", .friendlyName = "NPC Biped Controller",
        .id = 257};
    static constexpr unsigned int kVersion = 1; // of the stored block, the only one read

    using cReflected::cReflected;

    // The next animation; then, for an entity without a parent, the frame computation (with
    // the height eased toward a path followed with "Offset Height") handed to the physics biped.
    void Move(cTimeValue step) override;
    // The physics result, else the model's own frame, is applied; the nav-mesh position stays
    // current while the entity is bound to the mesh.
    void PostPhysicsMove(cTimeValue step) override;
};

extern template class cReflected<gcNPCBipedController, gcBipedController>;
