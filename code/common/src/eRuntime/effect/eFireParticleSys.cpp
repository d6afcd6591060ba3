#include "eRuntime/effect/eFireParticleSys.h"

#include "eRuntime/effect/eFireParticleSysMgr.h"

template class cReflected<eFireParticleSys, eGeom>;

eFireParticleSys::eFireParticleSys(cBase* owner)
    : cReflected(owner)
{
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
