#pragma once

// ePhysics: the physics world. So far the size of its memory pool, which the engine
// configuration reports before the world exists, the one world that geometry leaving a
// world asks to forget it (the world registers itself while it lives), and the broadphase
// it owns, which models join and leave. Its step and contact caches come with the
// simulation; until then a world caches nothing. Main thread only.

#include "eRuntime/physics/eBroadphase.h"

class eGeom;

class ePhysics {
public:
    // Becomes the one world (Get) until it is destroyed.
    ePhysics();
    virtual ~ePhysics();
    ePhysics(const ePhysics&) = delete;
    ePhysics& operator=(const ePhysics&) = delete;

    // The one physics world; null before physics is initialised.
    static ePhysics* Get() { return s_pPhysics; }

    // Every cached contact entry that refers to geom loses that reference, and the
    // broadphase drops every pair with it.
    virtual void InvalidateCacheEntries(eGeom* geom);

    // Bytes: (collision pairs × 7 + collision tree nodes × 5 + max contacts) × 16 + 5212, from
    // the current engine configuration. 0, logged, when there is none or the sizes give no
    // pool a 32-bit size can hold.
    static int GetPhysicsMemPoolSize();

    eBroadphase& GetBroadphase() { return m_broadphase; }
    const eBroadphase& GetBroadphase() const { return m_broadphase; }

private:
    eBroadphase m_broadphase;

    static ePhysics* s_pPhysics;
};
