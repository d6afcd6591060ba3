#pragma once

// gcRigidBodyController: the primary controller that hands its entity to the physics
// simulation: it puts an eRigidBodyController under the model, lets the simulation move the
// entity, steers the body toward the animation's root motion while the current animation
// forces it, reports the body's contacts to the touched game surfaces and streams the
// body states. Made by gcRigidBodyControllerTemplate, owned by its entity. Main thread only.

#include "gcKernel/entity/controller/gcEntityController.h"

class eSimulatedController;

class gcRigidBodyController : public cReflected<gcRigidBodyController, gcEntityController> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcRigidBodyController", .friendlyName = "Rigid Body Controller",
        .id = 323};
    static constexpr unsigned int kVersion = 1; // of the stored block, the only one read

    explicit gcRigidBodyController(cBase* owner) : cReflected(owner) {}

    // The next animation; without a parent, the body's gravity follows the animation's
    // "Disable Gravity", and an animation that forces root motion steers the body toward
    // the frame it gives.
    void Move(cTimeValue step) override;
    // The path step, the body's frame applied, and on the controlling machine the step's
    // contacts reported to their game surfaces ("OnTouchedRigidBody").
    void PostPhysicsMove(cTimeValue step) override;
    // A bit for a body; the model's frame, then each sub-object's body state.
    void WriteMovement(cOutStream& stream, bool full) const override;
    // Snaps the entity to the streamed frame; the local bodies take the streamed states.
    void ReadMovement(cInStream& stream, bool full) override;
    // Asks for the eRigidBodyController first.
    void OnActivated() override;
    // The physics controller is released after the base's message.
    void OnDeactivated() override;
    // An active entity asks for the eRigidBodyController again.
    void OnSelected() override;
    // The physics controller is released, active or not.
    void OnDeselected() override;

private:
    // The model's current physics controller when it is a simulated one; else null.
    eSimulatedController* GetSimulatedBody() const;
    // Impulses that give sub-object 0 the velocities that carry it to the frame of the
    // base frame computation within step.
    void SteerTowardRootMotion(eSimulatedController& body, cTimeValue step);
    void ReportContacts(const eSimulatedController& body);
};

extern template class cReflected<gcRigidBodyController, gcEntityController>;
