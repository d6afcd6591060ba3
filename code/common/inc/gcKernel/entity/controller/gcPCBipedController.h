#pragma once

// gcPCBipedController: the player's walking character. Move hands the wanted motion of
// root motion and desired headings to the physics biped; PostPhysicsMove takes the physics
// result back and runs the "OnTouched" event of each game surface the biped touched.
// Without a physics biped the entity does not move. Owned by its entity. Main thread only.

#include "gcKernel/entity/controller/gcBipedController.h"

class alignas(16) gcPCBipedController : public cReflected<gcPCBipedController, gcBipedController> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcPCBipedController", .friendlyName = "PC Biped Controller",
        .id = 189};
    static constexpr unsigned int kVersion = 1; // of the stored block, the only one read

    using cReflected::cReflected;

    // The next animation; then, for an entity without a parent, the frame computation handed
    // to the physics biped with the animation's "Disable Gravity" and "Disable Collision".
    void Move(cTimeValue step) override;
    void PostPhysicsMove(cTimeValue step) override;
    void OnSnappedTo(const mOCS& frame, bool resetVelocity) override;

private:
    // Every contact of the physics biped's last move on a gcSurface runs its "OnTouched".
    void ReportSurfaceTouches();

    mVec3 m_snapCleared {0.0f, 0.0f, 0.0f}; // cleared by a snap with velocity reset; read by no operation
};

extern template class cReflected<gcPCBipedController, gcBipedController>;
