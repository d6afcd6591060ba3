/*
 * Moves a non-player biped: Move turns animation into a frame that drives the physics biped, and
 * PostPhysicsMove takes the physics result back and refreshes the navigation mesh position.
 */
#include "gcKernel/entity/controller/gcNPCBipedController.h"

#include "gcKernel/entity/controller/gcEntityControllerCommonState.h"

template class cReflected<gcNPCBipedController, gcBipedController>;

void gcNPCBipedController::Move(cTimeValue step)
{
    HandleNextAnimation(step);
    mOCS frame;
    if (ComputeFrame(step, &frame)) {
        DriveBiped(step, frame);
    }
}

void gcNPCBipedController::PostPhysicsMove(cTimeValue step)
{
    gcEntity* const entity = GetEntity();
    if (entity == nullptr) {
        return;
    }
    if (!ApplyPhysicsResult(step)) {
        // With no physics result to apply, the entity's present frame goes through ApplyMovement
        // instead.
        mOCS frame = entity->GetLocalToWorld();
        ApplyMovement(step, &frame);
    }
    if (gcEntityControllerCommonState* const common = GetCommonState()) {
        common->KeepNavMeshPosCurrent();
    }
}
