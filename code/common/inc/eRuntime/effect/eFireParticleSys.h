#pragma once

// eFireParticleSys: the base of the fire, smoke, steam and water particle systems: a
// geometry that registers itself with g_FireParticleSysMgr while it lives and is culled by
// the manager, not by the world's rooms. So far what the manager's registration and cull
// need; the systems' state, update and drawing come with their kinds. Main thread only.

#include "eRuntime/geom/eGeom.h"

#include "mAlgebra/mVec3.h"

#include <cstdint>

class eFireParticleSys : public cReflected<eFireParticleSys, eGeom> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eFireParticleSys", .friendlyName = "Fire Particle Sys",
        .id = 665, .isAbstract = true};

    // Registers with the manager.
    explicit eFireParticleSys(cBase* owner);
    // Unregisters.
    ~eFireParticleSys() override;

    // The world's form: the short form with camera, frustum and bins; the rest is unused.
    void Cull(unsigned int cullId, const eCamera& camera, const mFrustum& frustum, eCameraBins* bins,
              unsigned int clipFlags, int overrideCount, const cHandleT<eMaterial>* overrideMaterials,
              float opacity) const override;
    // Queues the system's draw record, faded by distance.
    virtual void Cull(const eCamera& camera, const mFrustum& frustum, eCameraBins* bins) const = 0;

    // The camera the systems sort and fade by: its position and its horizontal forward
    // direction (unit, or zero for a camera looking straight up or down), written by the fire
    // manager once per update.
    static mVec3 s_vCamPos;
    static mVec3 s_vCamForward;

    // The system's slot in the manager's table; -1 while not registered.
    int GetMgrIdx() const { return m_nMgrIdx; }
    void SetMgrIdx(int index) { m_nMgrIdx = index; }

private:
    int32_t m_nMgrIdx = -1;
};

extern template class cReflected<eFireParticleSys, eGeom>;
