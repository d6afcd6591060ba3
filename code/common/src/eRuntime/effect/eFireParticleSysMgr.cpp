/*
 * Keeps a packed array of the registered fire particle systems and culls them together. Each
 * system stores its own index in the array, so removal needs no search.
 */
#include "eRuntime/effect/eFireParticleSysMgr.h"

#include "cFoundation/system/cLog.h"
#include "eRuntime/effect/eFireParticleSys.h"
#include "eRuntime/render/eCameraBins.h"
#include "eRuntime/view/eCamera.h"

eFireParticleSysMgr g_FireParticleSysMgr;

namespace {

constexpr unsigned int kDynamicLightPass = 0x10; // geometry cull flag of the dynamic-light pass

} // namespace

void eFireParticleSysMgr::Add(eFireParticleSys* system)
{
    // A system turned away here gets no index from the manager.
    if (m_nCount == kMaxSystems) {
        cLogWarn_("eFireParticleSysMgr: all %d slots are taken; the system is not registered.", kMaxSystems);
        return;
    }
    m_pSystems[m_nCount] = system;
    system->SetMgrIdx(m_nCount);
    ++m_nCount;
}

void eFireParticleSysMgr::Remove(eFireParticleSys* system)
{
    const int index = system->GetMgrIdx();
    if (index < 0) {
        return;
    }
    // The last entry fills the gap: removing index 1 of 4 moves entry 3 to 1 and clears slot 3.
    // When the system is itself the last entry, its index is set once more here, so the -1 must be
    // written at the end.
    eFireParticleSys* const last = m_pSystems[m_nCount - 1];
    m_pSystems[index] = last;
    last->SetMgrIdx(index);
    --m_nCount;
    m_pSystems[m_nCount] = nullptr;
    system->SetMgrIdx(-1);
}

void eFireParticleSysMgr::Cull(unsigned int /*cullId*/, const eCamera& camera, const mFrustum& frustum,
                               eCameraBins* bins) const
{
    if ((bins->GetGeomCullFlags() & kDynamicLightPass) != 0 ||
        (eCamera::GetRenderFlags() & eCamera::kRender_ParticleSystem) == 0) {
        return;
    }
    // Array order changes when a system is removed, so nothing may depend on it.
    for (int i = 0; i < m_nCount; ++i) {
        m_pSystems[i]->Cull(camera, frustum, bins);
    }
}
