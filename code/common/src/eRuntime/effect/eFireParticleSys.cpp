/*
 * Registers each fire particle system with the global manager for as long as it lives, and
 * forwards the general geometry cull to the shorter overload that the manager calls directly.
 */
#include "eRuntime/effect/eFireParticleSys.h"

#include "eRuntime/effect/eFireParticleSysMgr.h"

template class cReflected<eFireParticleSys, eGeom>;

mVec3 eFireParticleSys::s_vCamPos {0.0f, 0.0f, 0.0f};
mVec3 eFireParticleSys::s_vCamForward {0.0f, 0.0f, 0.0f};

eFireParticleSys::eFireParticleSys(cBase* owner)
    : cReflected(owner)
{
    // The manager must exist before the first system is built and outlive the last.
    g_FireParticleSysMgr.Add(this);
}

eFireParticleSys::~eFireParticleSys()
{
    g_FireParticleSysMgr.Remove(this);
}

void eFireParticleSys::Cull(unsigned int /*cullId*/, const eCamera& camera, const mFrustum& frustum,
                            eCameraBins* bins, unsigned int /*clipFlags*/, int /*overrideCount*/,
                            const cHandleT<eMaterial>* /*overrideMaterials*/, float /*opacity*/) const
{
    Cull(camera, frustum, bins);
}
