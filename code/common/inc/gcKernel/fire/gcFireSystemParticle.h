#pragma once

// gcFireSystemParticle: the particle systems a fire kind shows outside its flames (a gas
// jet's escaping gas): one geometry instance per entity geometry configuration, made at one
// frame in the current map's world, moved, updated and switched between emitting and not
// together, deleted with it. Made in a pool; owned by the container that made it. Main
// thread only.

#include "cFoundation/container/cBaseArray.h"
#include "cFoundation/memory/cMemPoolAllocated.h"

class cMemPool;
class eGeom;
class gcEntityGeomConfig;
class mOCS;

class gcFireSystemParticle : public cMemPoolAllocated {
public:
    using Configs = cBaseArrayT<gcEntityGeomConfig>;

    // One slot per configuration; a slot stays empty for a null configuration or one whose
    // template makes no instance. The instances are made in pool without owner, placed at
    // frame and added to the current map's world.
    gcFireSystemParticle(const Configs& configs, const mOCS& frame, cMemPool* pool);
    // Instances of its own, copies of the source's in the pool that holds this object (the
    // source's without one), in the source's world: two owners never share an instance.
    gcFireSystemParticle(const gcFireSystemParticle& source);
    gcFireSystemParticle& operator=(const gcFireSystemParticle& source);
    // Takes every instance out of the world and deletes it.
    virtual ~gcFireSystemParticle();

    void SetLocalToWorld(const mOCS& frame);
    void Update(float seconds);
    // Every particle system starts (stops) emitting.
    void EnableEmitting(bool on);
    void SetGeomFlagsOnOff(unsigned int on, unsigned int off);

    int GetGeomCount() const { return m_geoms.GetSize(); }
    // Null for an empty slot; no bounds check.
    const eGeom* GetGeom(int index) const { return m_geoms.Get(index); }

private:
    void CopyGeoms(const gcFireSystemParticle& source);
    void DeleteGeoms();
    template <class Visit>
    void ForEachGeom(Visit&& visit);

    cBaseArrayT<eGeom> m_geoms {nullptr};
};
