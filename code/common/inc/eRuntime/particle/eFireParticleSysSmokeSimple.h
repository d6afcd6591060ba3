#pragma once

// eFireParticleSysSmokeSimple: the smoke column above a fire. Particles are born at random
// points of a box around the emitter, rise straight up the world's z axis whatever the
// emitter's orientation, grow, spin, change colour and fade, and are drawn back to front as
// camera-facing squares showing the whole texture. Made from an
// eFireParticleSysSmokeSimpleTemplate; owned as every fire particle system is, and never
// finishes by itself. Main thread only, except as the base says for a pre-warmed instance.

#include "eRuntime/particle/eFireParticleSys.h"

#include "cFoundation/container/cArray.h"
#include "eRuntime/view/eColor.h"

class eFireParticleSysSmokeSimpleTemplate;

class eFireParticleSysSmokeSimple : public cReflected<eFireParticleSysSmokeSimple, eFireParticleSys> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eFireParticleSysSmokeSimple",
        .friendlyName = "Particle: Smoke Simple", .id = 667};
    static constexpr unsigned int kVersion = 1; // of its own empty block: instances are not saved

    struct SParticleSmokeSimple {
        mVec3 position; // world
        mVec3 velocity; // world, units per second
        float size; // the side of the square
        float age; // seconds
        float lifetime; // seconds
        float angle; // degrees in [0, 360)
        float rollFactor;
        eColor color; // its alpha carries the fade
    };

    explicit eFireParticleSysSmokeSimple(cBase* owner) : cReflected(owner) {}
    // Member by member from a system of this kind; the manager slot stays this system's own.
    // No more particles live than the copy got room for.
    eFireParticleSysSmokeSimple& operator=(const eFireParticleSysSmokeSimple& source);

    // No live particle, the spawn timer 0, room for the template's needed particles.
    void Reset(cMemPool* pool, bool full) override;
    // One quad a live particle in array order, in one chunk and one draw with the draw
    // record's material; nothing without particles or when the chunk cannot be had.
    void Draw(const eDrawInfo& drawInfo) const override;
    // Takes over source's particles, moved by frame's translation and not turned: the
    // column stays upright. No more particles live than the copy got room for.
    void Clone(const eFireParticleSys& source, const mOCS& frame) override;
    // Room for the template's needed particles.
    bool HasParticleRoom() const override;
    // Ages, moves and retires particles, gives birth to at most one, then sorts them back
    // to front; always true.
    bool Update(float seconds) override;

    int GetLiveCount() const { return m_nLiveCount; }
    // Records 0 to the live count - 1 are alive; the size is the capacity.
    const cArray<SParticleSmokeSimple>& GetParticles() const { return m_particles; }

protected:
    // Fills the record at the live count from smoke and the emitter's position.
    void SpawnParticle(const eFireParticleSysSmokeSimpleTemplate& smoke);
    // One step of seconds for particle, as smoke says.
    static void UpdateParticle(const eFireParticleSysSmokeSimpleTemplate& smoke, SParticleSmokeSimple* particle,
                               float seconds);

private:
    // Null without a template of this kind. Resolved once per update.
    const eFireParticleSysSmokeSimpleTemplate* GetSmokeTemplate() const;
    // The seconds until the next birth, drawn anew at each update that may give birth.
    float DrawBirthInterval(const eFireParticleSysSmokeSimpleTemplate& smoke) const;

    cArray<SParticleSmokeSimple> m_particles;
    int32_t m_nLiveCount = 0; // 0 to the capacity
    float m_fSpawnTimer = 0.0f; // seconds since the last birth
};

extern template class cReflected<eFireParticleSysSmokeSimple, eFireParticleSys>;
