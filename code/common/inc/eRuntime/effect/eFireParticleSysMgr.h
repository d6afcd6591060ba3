#pragma once

// eFireParticleSysMgr: the one manager (g_FireParticleSysMgr) of the fire particle systems:
// a fixed table of the registered systems, dense, in registration order until one leaves
// (the last takes its slot). It points at the systems without owning them. The world's
// cull gives it its turn at every camera. So far registration and the cull. Main thread
// only, no lock.

class eCamera;
class eCameraBins;
class eFireParticleSys;
class mFrustum;

class eFireParticleSysMgr {
public:
    static constexpr int kMaxSystems = 1500;

    eFireParticleSysMgr() = default;
    eFireParticleSysMgr(const eFireParticleSysMgr&) = delete;
    eFireParticleSysMgr& operator=(const eFireParticleSysMgr&) = delete;
    virtual ~eFireParticleSysMgr() = default;

    // Appends the system and gives it its slot; a system beyond kMaxSystems is not
    // registered (logged) and keeps slot -1.
    void Add(eFireParticleSys* system);
    // The last system moves into the leaving one's slot; nothing for one not registered.
    void Remove(eFireParticleSys* system);

    // Nothing for a dynamic-light pass (cull flag 0x10), with the render flag "Particle
    // System" off, or without systems; else each system's own cull, in table order. The
    // cull id is not passed on.
    void Cull(unsigned int cullId, const eCamera& camera, const mFrustum& frustum, eCameraBins* bins) const;

    int GetCount() const { return m_nCount; }
    eFireParticleSys* GetSystem(int index) const { return m_pSystems[index]; }

private:
    eFireParticleSys* m_pSystems[kMaxSystems] = {};
    int m_nCount = 0;
};

extern eFireParticleSysMgr g_FireParticleSysMgr;
