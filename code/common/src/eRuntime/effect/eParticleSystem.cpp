/*
 * Holds the instance side of a particle system, whose attractor position is kept in local space.
 */
#include "eRuntime/effect/eParticleSystem.h"

#include "mAlgebra/mOCS.h"

template class cReflected<eParticleSystem, eDynamicGeom>;

mVec3 eParticleSystem::s_vCamPos {0.0f, 0.0f, 0.0f};

void eParticleSystem::Update(cTimeValue /*elapsed*/) {}

void eParticleSystem::Cull(unsigned int /*cullId*/, const eCamera& /*camera*/, const mFrustum& /*frustum*/,
                           eCameraBins* /*bins*/, unsigned int /*clipFlags*/, int /*overrideCount*/,
                           const cHandleT<eMaterial>* /*overrideMaterials*/, float /*opacity*/) const
{
}

void eParticleSystem::Draw(const eDrawInfo& /*drawInfo*/) const {}

void eParticleSystem::SetAttractorPos(const mVec3& worldPosition)
{
    // The inverse transform stores the point relative to this geometry, so it has to be set again
    // to stay put once the frame moves.
    m_attractorPos.XformInv(worldPosition, GetLocalToWorld());
}
