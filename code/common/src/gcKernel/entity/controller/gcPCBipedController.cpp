/*
 * Moves a player biped through the physics controller. Move feeds it the frame computed from the
 * animation, and PostPhysicsMove collects the result and, for a locally controlled entity, runs
 * the touch events of the surfaces it met.
 */
#include "gcKernel/entity/controller/gcPCBipedController.h"

#include "gcKernel/entity/controller/gcEntityAnimationConfig.h"
#include "gcKernel/entity/controller/gcSurface.h"
#include "gcKernel/script/gcEventParams.h"

#include "eRuntime/physics/controller/eBipedController.h"

template class cReflected<gcPCBipedController, gcBipedController>;

void gcPCBipedController::Move(cTimeValue step)
{
    HandleNextAnimation(step);
    mOCS frame;
    if (!ComputeFrame(step, &frame)) {
        return;
    }
    if (eBipedController* const biped = GetPhysicsBiped()) {
        const gcEntityAnimationConfig* const current = GetCurrentAnimation();
        // Both switches are set again on each driven step, so gravity and collision come back once
        // the animation that disabled them has ended or there is no animation.
        biped->DisableGravity(current != nullptr && current->GetFlag(gcEntityAnimationConfig::kDisableGravity));
        biped->DisableCollision(current != nullptr && current->GetFlag(gcEntityAnimationConfig::kDisableCollision));
    }
    DriveBiped(step, frame);
}

void gcPCBipedController::PostPhysicsMove(cTimeValue step)
{
    if (!ApplyPhysicsResult(step)) {
        return;
    }
    if (GetEntity()->IsLocallyControlled()) {
        ReportSurfaceTouches();
    }
}

void gcPCBipedController::ReportSurfaceTouches()
{
    const eSavedContactList& contacts = GetPhysicsBiped()->GetSavedContacts();
    for (int i = 0; i < contacts.GetNumContacts(); ++i) {
        const eSavedContact& contact = contacts.GetContact(i);
        gcSurface* const surface = gcSurface::FromHandle(cHandleT<eSurface>(contact.surface));
        if (surface == nullptr) {
            // A contact whose handle yields no surface has no event to run; the remaining contacts
            // are still reported.
            continue;
        }
        mOCS location(contact.position, mBasis::Identity());
        // The event location sits at the contact point and faces along the surface normal.
        location.basis.SetDir(contact.normal);
        gcEventParams params(GetEntity(), contact.object, &location);
        gcEventStackData stack;
        surface->GetOnTouched().Apply(params, stack);
    }
}

void gcPCBipedController::OnSnappedTo(const mOCS& frame, bool resetVelocity)
{
    gcBipedController::OnSnappedTo(frame, resetVelocity);
    // A snap that keeps the velocity also leaves this vector as it was.
    if (resetVelocity) {
        m_snapCleared = mVec3(0.0f);
    }
}
