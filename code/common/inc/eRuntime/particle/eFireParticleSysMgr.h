#pragma once

// eFireParticleSysMgr: the one manager (g_FireParticleSysMgr) of the fire particle systems:
// a fixed table of the registered systems, dense, in registration order until one leaves
// (the last takes its slot), which it updates, culls and clears at map end, and the
// "Particles" pool the game makes the systems and their flames in. It points at the
// systems without owning them, but deletes one whose update has finished and all of them
// at map end. The table is the main thread's alone: a system built on another thread (a
// template's pre-warmed instance on the loader thread) is built inside an UnlistedScope
// and never joins it.

#include "cFoundation/memory/cDynamicMemPool.h"

class eCamera;
class eCameraBins;
class eFireParticleSys;
class mFrustum;

class eFireParticleSysMgr {
public:
    static constexpr int kMaxSystems = 1500;

    // While one lives, systems constructed on its thread are not registered: they belong
    // to whoever builds them, and the manager neither updates, culls nor deletes them.
    class UnlistedScope {
    public:
        UnlistedScope();
        ~UnlistedScope();
        UnlistedScope(const UnlistedScope&) = delete;
        UnlistedScope& operator=(const UnlistedScope&) = delete;

        static bool IsActive();
    };

    // No systems; the pool "Particles" without memory.
    eFireParticleSysMgr();
    // The pool cannot be shared, so neither can the manager.
    eFireParticleSysMgr(const eFireParticleSysMgr&) = delete;
    eFireParticleSysMgr& operator=(const eFireParticleSysMgr&) = delete;
    virtual ~eFireParticleSysMgr() = default;

    // Gives the pool size bytes afresh: what it held is freed first, so every system made
    // in it must be gone. Logged when the memory cannot be had; the pool then has none.
    void Create(int size);
    // Nothing: the pool lives as long as the manager.
    void Destroy() {}

    // Whether a new system would be registered: there is a free slot, or it is built
    // inside an UnlistedScope. Creators ask first, so a system beyond the table is never made.
    bool HasRoom() const;
    // Appends the system and gives it its slot; nothing inside an UnlistedScope, and a
    // system beyond kMaxSystems is not registered (logged) and keeps slot -1.
    void Add(eFireParticleSys* system);
    // The last system moves into the leaving one's slot; nothing for one not registered.
    void Remove(eFireParticleSys* system);

    // Updates every registered system once, in table order; one whose update returns false
    // is deleted, and the system moved into its slot is updated in the same pass.
    void Update(float seconds);
    // Nothing for a dynamic-light pass (cull flag 0x10), with the render flag "Particle
    // System" off, or without systems; else each system's own cull, in table order. The
    // cull id is not passed on.
    void Cull(unsigned int cullId, const eCamera& camera, const mFrustum& frustum, eCameraBins* bins) const;
    // Deletes every registered system, the last first.
    void OnMapEnded();

    int GetCount() const { return m_nCount; }
    eFireParticleSys* GetSystem(int index) const { return m_pSystems[index]; }
    cDynamicMemPool* GetMemPool() { return &m_memPool; }

private:
    eFireParticleSys* m_pSystems[kMaxSystems] = {};
    int m_nCount = 0; // 0 to kMaxSystems
    cDynamicMemPool m_memPool;
};

extern eFireParticleSysMgr g_FireParticleSysMgr;
