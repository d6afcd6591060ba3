/*
 * Keeps a particle system's attractor at the origin of a target frame, and replicates that target
 * after the base class data.
 */
#include "gcKernel/entity/controller/gcParticleSystemController.h"

#include "eRuntime/effect/eParticleSystem.h"

#include "mAlgebra/mOCS.h"

template class cReflected<gcParticleSystemController, gcSubGeomController>;

void gcParticleSystemController::Update(cTimeValue step)
{
    gcSubGeomController::Update(step);
    eDynamicGeom* const geom = GetGeom();
    mOCS frame;
    // If the target can't be found in this step, the attractor position is not updated.
    if (geom != nullptr && geom->IsA(eParticleSystem::Type()) && m_target.FindFrame(false, &frame)) {
        static_cast<eParticleSystem*>(geom)->SetAttractorPos(frame.origin);
    }
}

void gcParticleSystemController::Replicate(gcReplicationVisitor* visitor)
{
    gcSubGeomController::Replicate(visitor);
    m_target.Replicate(visitor);
}
