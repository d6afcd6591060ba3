/*
 * Moves a non-player flyer directly, without a physics pass, and carries its movement over the
 * network. WriteMovement and ReadMovement share gcCreatureMovement as the stream format, so both
 * ends must pass the same value for full.
 */
#include "gcKernel/entity/controller/gcNPCFlyingController.h"

#include "gcKernel/entity/controller/gcCreatureMovement.h"
#include "gcKernel/entity/controller/gcEntityControllerCommonState.h"

template class cReflected<gcNPCFlyingController, gcFlyingController>;

void gcNPCFlyingController::Move(cTimeValue step)
{
    HandleNextAnimation(step);
    const gcEntity* const entity = GetEntity();
    gcEntityControllerCommonState* const common = GetCommonState();
    // An attached entity still advances its animation above, but does not move itself.
    if (entity == nullptr || common == nullptr || entity->GetParent() != nullptr) {
        return;
    }
    mOCS frame;
    UpdateLocalToWorld(step, &frame, &m_hpr);
    if ((common->m_nFlags & gcEntityControllerCommonState::kPathOffsetHeight) != 0) {
        // The height correction changes the origin in place, so it has to come before
        // ApplyMovement uses the frame.
        HandleHeightOnPath(&frame.origin);
    }
    ApplyMovement(step, &frame);
    common->KeepNavMeshPosCurrent();
}

void gcNPCFlyingController::WriteMovement(cOutStream& stream, bool full) const
{
    const gcEntity* const entity = GetEntity();
    const gcEntityControllerCommonState* const common = GetCommonState();
    if (entity == nullptr || common == nullptr) {
        return;
    }
    gcCreatureMovement::Of(entity->GetLocalToWorld(), *common, full).Write(stream);
}

void gcNPCFlyingController::ReadMovement(cInStream& stream, bool full)
{
    gcEntity* const entity = GetEntity();
    gcEntityControllerCommonState* const common = GetCommonState();
    if (entity == nullptr || common == nullptr) {
        return;
    }
    gcCreatureMovement movement;
    movement.Read(stream);
    movement.StoreDesiredMovement(common);
    mOCS frame = entity->GetLocalToWorld();
    frame.origin = movement.position;
    if (full) {
        frame.basis.SetHPR(movement.hpr);
    }
    entity->SnapTo(frame, full);
    if (!full) {
        // A partial update snaps the position but keeps the present orientation; the received
        // angles become the rotation to turn toward.
        common->m_desiredRot = movement.hpr;
    }
}
