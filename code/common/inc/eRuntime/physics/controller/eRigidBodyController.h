#pragma once

// eRigidBodyController: the simulated controller that makes a model with a single collider
// on its root node a free rigid body: it hands the body to the physics world when
// activated, writes the body's frame back into the model after each physics update and
// culls the model by the body's box. Models with another shape of colliders are left where
// they are. Made by its template and owned by its model. Main thread only.

#include "eRuntime/physics/controller/eSimulatedController.h"

class alignas(16) eRigidBodyController : public cReflected<eRigidBodyController, eSimulatedController> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eRigidBodyController", .friendlyName = "RigidBodyController",
        .id = 564};
    static constexpr unsigned int kVersion = 1; // of its own empty block, the only one read

    using cReflected::cReflected;

    // Takes the single body over and joins the world; nothing for another model.
    void Activate(eDynamicModel* model) override;
    // Hands the body back to the model and leaves the world.
    void Deactivate(eDynamicModel* model) override;
    // The model frame that places the body's collider at the body's frame; the model's own
    // frame while the broadphase has not placed the body.
    void PostUpdate(mOCS* modelFrame, eDynamicModel* model) const override;
    // The body shape's world box and the body's position; empty and zero for another model.
    void GetCullAABB(mBox* box, mVec3* centre) const override;

    // The record through which the contact solver may add impulses to body itself
    // (AddImpulse, AddUnembedImpulse), exactly as ApplyImpulse and ApplyUnembedImpulse would:
    // the one at the body's index when the body's controller is of this very class, which
    // keeps both operations as the simulated controller defines them, and the record has a
    // body and properties. Null otherwise, and then impulses go through the controller.
    static eSimulatedState* DirectImpulseState(const eRigidBodyState* body);

private:
    // The single body when the template has one body config and its collider hangs on the
    // root node; else null.
    eRigidBodyState* GetSingleBody() const;
};

extern template class cReflected<eRigidBodyController, eSimulatedController>;
