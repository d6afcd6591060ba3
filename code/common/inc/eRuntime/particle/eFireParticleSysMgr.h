#pragma once

// eFireParticleSysMgr: the one manager (g_FireParticleSysMgr) of the fire particle systems:
// a fixed table of the registered systems, dense, in registration order until one leaves
// (the last takes its slot), which it updates, culls and clears at map end, and the
// "Particles" pool the game makes the systems and their flames in. It points at the
// systems without owning them, but deletes one whose update has finished and all of them
// at map end. The table is the main thread's alone: a system built on another thread (a
// template's pre-warmed instance on the loader thread) is built inside an UnlistedScope
// and never joins it. It also seeds every system's own random sequence: on the main thread
// from the count of systems made since the map started, so that every run of a map draws
// the same particles; inside an UnlistedScope from the scope's fixed seed, so that building
// off the table touches nothing shared.

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/system/cRandomSequence.h"

#include <cstdint>

class eCamera;
class eCameraBins;
class eFireParticleSys;
class mFrustum;

class eFireParticleSysMgr {
public:
    static constexpr int kMaxSystems = 1500;

    // While one lives, systems constructed on its thread are not registered: they belong
    // to whoever builds them, and the manager neither updates, culls nor deletes them.
    // Each is seeded with seed (the innermost scope's), not from the manager's count.
    class UnlistedScope {
    public:
        explicit UnlistedScope(uint32_t seed = 0);
        ~UnlistedScope();
        UnlistedScope(const UnlistedScope&) = delete;
        UnlistedScope& operator=(const UnlistedScope&) = delete;

        static bool IsActive();
        // The innermost scope's seed on this thread; 0 without one.
        static uint32_t GetSeed();

    private:
        uint32_t m_nOuterSeed; // the seed of the scope this one is inside, restored at its end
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
    // The seed of the random sequence of a system being made: inside an UnlistedScope the
    // scope's; else the next value of the manager's seed sequence, whose counter is the
    // number of systems made since the map started. Every system's constructor takes one.
    uint32_t TakeSystemSeed();
    // Systems seeded from the manager since the map started.
    uint32_t GetSystemsMade() const { return m_seeds.GetCounter(); }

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
    // Deletes every registered system, the last first, and starts the seed sequence over
    // for the next map.
    void OnMapEnded();

    int GetCount() const { return m_nCount; }
    eFireParticleSys* GetSystem(int index) const { return m_pSystems[index]; }
    cDynamicMemPool* GetMemPool() { return &m_memPool; }

private:
    static constexpr uint32_t kSystemSeeds = 0x5EED0F1Au; // the seed of the systems' seeds

    eFireParticleSys* m_pSystems[kMaxSystems] = {};
    int m_nCount = 0; // 0 to kMaxSystems
    cDynamicMemPool m_memPool;
    cRandomSequence m_seeds {kSystemSeeds}; // main thread only
};

extern eFireParticleSysMgr g_FireParticleSysMgr;
