/*
 * Gives controllers their defaults: unembedding impulses, snapping and mask changes do nothing,
 * and the collision mask reads 0.
 */
#include "eRuntime/physics/controller/ePhysicsController.h"

template class cReflected<ePhysicsController, cBase>;

void ePhysicsController::ApplyUnembedImpulse(int /*body*/, const mVec3& /*velocity*/)
{
}

void ePhysicsController::SnapConstraints()
{
}

void ePhysicsController::OnSnappedTo()
{
}

unsigned int ePhysicsController::GetCollisionMask() const
{
    return 0;
}

void ePhysicsController::SetCollisionMask(unsigned int /*mask*/)
{
}
