/*
 * Drives a model that has a single rigid body. Activate prepares the body, registers this
 * controller for it with the model and then joins the physics update through the base class;
 * Deactivate undoes the registration. After the body has moved, PostUpdate works back from its
 * frame to the model's frame. GetSingleBody decides whether the class has a body to work on, and
 * its callers do nothing or return an empty result without one.
 */
#include "eRuntime/physics/controller/eRigidBodyController.h"

#include "eRuntime/collision/shape/eShape.h"
#include "eRuntime/model/eDynamicModel.h"
#include "eRuntime/physics/controller/eSimulatedControllerConfig.h"
#include "eRuntime/physics/controller/eSimulatedControllerTemplate.h"
#include "eRuntime/physics/eRigidBodyState.h"

#include "mAlgebra/mBox.h"

#include <type_traits>
#include <typeinfo>

template class cReflected<eRigidBodyController, eSimulatedController>;

namespace {

// The flag eDynamicModel::SetShapeController sets on a body a rigid-body controller drives.
constexpr unsigned int kDrivenFlag = eRigidBodyState::kSimulated;

// DirectImpulseState hands the solver the records of this class's bodies on the promise
// that both impulse operations are the simulated controller's own.
static_assert(std::is_same_v<decltype(&eRigidBodyController::ApplyImpulse),
                             void (eSimulatedController::*)(int, const mVec3&, const mVec3&)>,
              "a rigid-body controller's impulses must stay plain velocity additions");
// Naming an inherited method through the derived class yields a pointer to a member of the base.
// Should eRigidBodyController declare its own version, the type would change and the build would
// stop here.
static_assert(std::is_same_v<decltype(&eRigidBodyController::ApplyUnembedImpulse),
                             void (eSimulatedController::*)(int, const mVec3&)>,
              "a rigid-body controller's unembedding must stay a plain velocity addition");

} // namespace

// Null unless the template has exactly one body configuration and the first state is valid, with a
// shape at node index 0. Callers may therefore use the body's shape without testing it.
eRigidBodyState* eRigidBodyController::GetSingleBody() const
{
    const ePhysicsControllerTemplate* const tmpl = GetTemplate();
    if (tmpl == nullptr || tmpl->GetBodyConfigs().GetSize() != 1 || GetNumSubObjects() < 1) {
        return nullptr;
    }
    const eSimulatedState* const state = GetState(0);
    if (!state->IsValid() || state->GetBody()->GetShape() == nullptr || state->GetBody()->GetShape()->GetNodeIndex() != 0) {
        return nullptr;
    }
    return state->GetBody();
}

void eRigidBodyController::Activate(eDynamicModel* model)
{
    eRigidBodyState* const body = GetSingleBody();
    if (body == nullptr || model == nullptr) {
        return;
    }
    eSimulatedState* const state = GetState(0);
    // Forces gathered before activation must not act in the first step.
    state->SetForce(mVec3(0.0f));
    state->SetTorque(mVec3(0.0f));
    body->SetCollisionMask(GetCollisionMask());
    const eSimulatedControllerConfig& config = *state->GetProperties();
    // A body that may never sleep has to be awake from the start, since the integration skips
    // sleeping bodies.
    if (config.NeverSleep()) {
        body->SetFlagsOnOff(0, eRigidBodyState::kAsleep);
    }
    const auto flagIf = [](bool on, unsigned int flag) { return on ? flag : 0u; };
    // Flags are only switched on here, so an option that is off leaves its flag as it was.
    body->SetFlagsOnOff(flagIf(config.HitsSoftContacts(), eRigidBodyState::kPassesSoft) |
                            flagIf(config.GeneratesContacts(), eRigidBodyState::kReportsContacts) |
                            flagIf(config.NeverSleep(), eRigidBodyState::kNeverStill),
        0);
    model->SetShapeController(body, this, kDrivenFlag);
    for (int i = 0; i < GetNumSubObjects(); ++i) {
        if (eRigidBodyState* const other = GetState(i)->GetBody()) {
            other->SetLinearVelocity(mVec3(0.0f));
            other->SetAngularVelocity(mVec3(0.0f));
        }
    }
    // Mask, flags and controller are in place by now, so the pairs are renewed under the new
    // settings.
    body->InvalidatePairs();
    body->Update();
    // Comes last: it puts the controller on the update list and links its motors, and the body
    // should be ready by then.
    eSimulatedController::Activate(model);
}

void eRigidBodyController::Deactivate(eDynamicModel* model)
{
    // Asks less than GetSingleBody: a body whose shape has gone since activation is still
    // released.
    if (GetNumSubObjects() < 1 || !GetState(0)->IsValid()) {
        return;
    }
    eRigidBodyState* const body = GetState(0)->GetBody();
    body->SetCollisionMask(0);
    body->SetFlagsOnOff(0, eRigidBodyState::kPassesSoft | eRigidBodyState::kReportsContacts);
    if (model != nullptr) {
        model->SetShapeController(body, nullptr, 0);
    }
    eSimulatedController::Deactivate(model);
}

void eRigidBodyController::PostUpdate(mOCS* modelFrame, eDynamicModel* model) const
{
    const eRigidBodyState* const body = GetSingleBody();
    if (body == nullptr) {
        return;
    }
    // A body without a placement has no frame to derive from, so the model keeps the one it has.
    if ((body->GetFlags() & eRigidBodyState::kNotPlaced) != 0) {
        if (model != nullptr) {
            *modelFrame = model->GetLocalToWorld();
        }
        return;
    }
    // The inverse of the collider's placement in the model, applied to the body's frame.
    const mOCS& bodyFrame = body->GetLocalToWorld();
    // The body's frame is the shape's local frame followed by the model's, so the model's frame is
    // the inverse of the first followed by the body's. With unrotated axes, a shape at (0, 0, 1)
    // and a body at (5, 0, 3) put the model at (5, 0, 2).
    const mOCS& shapeFrame = body->GetShape()->GetLocalFrame();
    mOCS frame;
    for (int j = 0; j < 3; ++j) {
        // Reads a column of the shape's basis as a row: the transpose is the inverse as long as
        // the axes are orthonormal.
        const mVec3 row(shapeFrame.basis[0][j], shapeFrame.basis[1][j], shapeFrame.basis[2][j]);
        frame.basis[j].Xform(row, bodyFrame.basis);
    }
    mVec3 back;
    // The inverse's translation, minus the shape's origin measured along its own axes; in the
    // example above (0, 0, -1).
    back.Set(-shapeFrame.basis[0].Dot(shapeFrame.origin), -shapeFrame.basis[1].Dot(shapeFrame.origin),
        -shapeFrame.basis[2].Dot(shapeFrame.origin));
    mVec3 offset;
    offset.Xform(back, bodyFrame.basis);
    frame.origin.Add(bodyFrame.origin, offset);
    *modelFrame = frame;
}

void eRigidBodyController::GetCullAABB(mBox* box, mVec3* centre) const
{
    // Set first, so that without a usable body the caller gets an empty box and a zero centre.
    box->SetEmpty();
    *centre = mVec3(0.0f);
    const eRigidBodyState* const body = GetSingleBody();
    if (body == nullptr) {
        return;
    }
    body->GetShape()->GetAABB(box, body->GetLocalToWorld());
    *centre = body->GetLocalToWorld().origin;
}

// Finds the state whose velocities may be changed directly, without a virtual call. Null sends the
// caller away for a missing body, another controller class, an index past the end or an invalid
// state.
eSimulatedState* eRigidBodyController::DirectImpulseState(const eRigidBodyState* body)
{
    ePhysicsController* const controller = body != nullptr ? body->GetController() : nullptr;
    // The exact class: one derived from this one may handle impulses its own way.
    if (controller == nullptr || typeid(*controller) != typeid(eRigidBodyController)) {
        return nullptr;
    }
    eRigidBodyController* const rigid = static_cast<eRigidBodyController*>(controller);
    const int index = body->GetSubObjectIndex();
    if (index >= rigid->GetNumSubObjects()) {
        return nullptr;
    }
    eSimulatedState* const state = rigid->GetState(index);
    return state->IsValid() ? state : nullptr;
}
