#pragma once

// eFlameParticleSys<Record>: what the two flame kinds (eFireParticleSysFireDynObj for
// burning objects, eFireParticleSysFireGround for the older ground fire) share: a fixed
// array of flame particle records sized from their eFlameParticleSysTemplate, the birth of
// at most one particle an update, the particle update, the take-over of a pre-warmed
// system and the copy. Each kind places the particles it spawns and draws them. Not a
// registered type: each kind registers itself with eFireParticleSys as its parent. Main
// thread only, as every fire particle system.

#include "eRuntime/particle/eFireParticleSys.h"

#include "cFoundation/container/cArray.h"
#include "eRuntime/view/eColor.h"

#include <cstdint>

class eFlameParticleSysTemplate;

// One flame particle. The position comes first, as the back-to-front order reads it.
struct SParticleFireDynObj {
    mVec3 position; // world position (local in the ground fire)
    mVec3 velocity; // metres a second
    mVec3 convergeDirection; // horizontal unit vector towards the emitter's axis, or zero
    float size; // metres, side of the square
    float age; // seconds since birth
    float lifetime; // seconds
    float roll; // degrees, 0 <= roll < 360
    float rollFactor; // direction and strength of the roll, about ±1
    eColor colour; // white; the alpha byte is the particle's alpha
    int32_t frameColumn; // next sprite-sheet column to show
    int32_t frameRow; // current sprite-sheet row
    float frameTimer; // seconds until the next frame
    float leftU;
    float rightU;
    float topV;
    float bottomV;
};

// A ground-fire particle: a flame particle turned by its own heading.
struct SParticleFireGround : SParticleFireDynObj {
    float heading; // degrees, -30 < heading <= 30
};

template <class Record>
class eFlameParticleSys : public eFireParticleSys {
public:
    explicit eFlameParticleSys(cBase* owner) : eFireParticleSys(owner) {}
    // The geometry part, opacity, emit switch, particles, live count and timer; the
    // manager slot stays this system's own. No more particles live than the copy got room for.
    eFlameParticleSys& operator=(const eFlameParticleSys& source);

    // The base's reset, then no particle, the timer at 0 and the array sized to the
    // template's GetNeededParticles (existing records kept, new ones zero).
    void Reset(cMemPool* pool, bool full) override;
    // Grows the array to the template's need, updates and replaces the live particles and
    // spawns at most one (the time beyond one birth period is dropped). Always true: the
    // owner ends the system. Nothing without a flame template.
    bool Update(float seconds) override;
    // The base's take-over, then the source's particles, live count and timer; no more
    // particles live than the copy got room for.
    void Clone(const eFireParticleSys& source, const mOCS& frame) override;
    // Room for the template's GetNeededParticles.
    bool HasParticleRoom() const override;

    int GetLiveCount() const { return m_nLive; }
    const Record& GetParticle(int index) const { return m_particles[index]; }
    int GetCapacity() const { return m_particles.GetSize(); }
    // Records 0..GetLiveCount()-1; null when none lives.
    const Record* GetLiveParticles() const { return m_nLive > 0 ? &m_particles[0] : nullptr; }

    // The template as a flame template; null without one or for another family. A
    // dynamic_cast: the update and the spawn resolve it once and hand it on.
    const eFlameParticleSysTemplate* GetFlameTemplate() const;

protected:
    // Takes the record after the live ones and starts it as flame says, placed by
    // PlaceParticle.
    void SpawnParticle(const eFlameParticleSysTemplate& flame);
    // Sets a fresh record's position and converge direction (and the ground fire's heading).
    virtual void PlaceParticle(const eFlameParticleSysTemplate& flame, Record* record) const = 0;
    // Ages, animates, fades, moves, rolls and grows one particle by seconds as flame says.
    static void UpdateParticle(const eFlameParticleSysTemplate& flame, Record* record, float seconds);

    Record* GetLiveParticles() { return m_nLive > 0 ? &m_particles[0] : nullptr; }

    cArray<Record> m_particles; // the capacity; records 0..m_nLive-1 are alive
    int32_t m_nLive = 0;
    float m_fSpawnTimer = 0.0f; // seconds since the last birth
};

extern template class eFlameParticleSys<SParticleFireDynObj>;
extern template class eFlameParticleSys<SParticleFireGround>;
