/*
 * Moves an entity without a parent by its animation alone, with no physics step: a copy of its
 * frame is advanced, optionally adjusted for path height, and then applied.
 */
#include "gcKernel/entity/controller/gcSimpleController.h"

#include "gcKernel/entity/controller/gcEntityControllerCommonState.h"

template class cReflected<gcSimpleController, gcEntityController>;

void gcSimpleController::Move(cTimeValue step)
{
    HandleNextAnimation(step);
    const gcEntity* const entity = GetEntity();
    if (entity == nullptr || entity->GetParent() != nullptr) {
        return;
    }
    const mVec3 position = entity->GetLocalToWorld().origin;
    mOCS frame = entity->GetLocalToWorld();
    UpdateLocalToWorld(step, &frame, nullptr);
    const gcEntityControllerCommonState* const common = GetCommonState();
    if (common != nullptr && (common->m_nFlags & gcEntityControllerCommonState::kPathOffsetHeight) != 0) {
        HandleHeightOnPath(&frame.origin);
    }
    // Drops tiny drifts in position but keeps the new rotation, so an entity can still turn on the
    // spot.
    if (frame.origin.DistanceSquared(position) < kStillDistanceSquared) {
        frame.origin = position;
    }
    ApplyMovement(step, &frame);
}
