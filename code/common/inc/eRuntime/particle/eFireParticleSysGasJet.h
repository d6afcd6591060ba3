#pragma once

// eFireParticleSysGasJet: the burning gas streaming out of a leak: particles fly straight
// along the emitter's forward axis (local +Y), spin at a rolling rate, and are drawn as
// camera-facing squares turned by their spin. Emits until its owner deletes it; never
// finishes by itself. Made from an eFireParticleSysGasJetTemplate; owned and threaded as
// every eFireParticleSys.

#include "eRuntime/particle/eFireParticleSys.h"
#include "eRuntime/particle/eGasJetParticles.h"

#include "eRuntime/view/eColor.h"

#include <cstdint>

class eFireParticleSysGasJetTemplate;

class eFireParticleSysGasJet : public cReflected<eFireParticleSysGasJet, eFireParticleSys> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eFireParticleSysGasJet", .friendlyName = "Particle: Gas Jet",
        .id = 675};
    static constexpr unsigned int kVersion = 1; // of its own block, which holds nothing else

    struct SParticleGasJet {
        mVec3 position; // world
        mVec3 velocity; // the emitter's local axes
        mVec3 spreadDirection; // horizontal, unit or zero
        float size; // side of the square
        float age; // seconds
        float lifetime; // seconds
        float roll; // degrees, in [0, 360): the spin
        float rollFactor;
        eColor colour; // alpha carries the fade
        int32_t frameColumn;
        int32_t frameRow;
        float frameTimer; // seconds to the next frame
        float leftU, rightU, topV, bottomV; // texture rectangle of the current frame
    };

    explicit eFireParticleSysGasJet(cBase* owner);
    ~eFireParticleSysGasJet() override;

    // One empty block around the base's.
    void Write(cFile& file) const override;
    // Version 1 only; another is skipped and gives false.
    bool Read(cFile& file, cMemPool* pool) override;
    // No live particles; as many zeroed records as the template needs.
    void Reset(cMemPool* pool, bool full) override;
    // One camera-facing square per live particle turned by its spin, back to front, in one
    // chunk: the burning objects' drawing (eFireParticleQuads::DrawRolledSquares).
    void Draw(const eDrawInfo& drawInfo) const override;
    // The pre-warmed source's particles carried into frame.
    void Clone(const eFireParticleSys& source, const mOCS& frame) override;
    // Ages and moves the particles, removes the dead, gives at most one birth, sorts back
    // to front. Always true.
    bool Update(float seconds) override;

    const eGasJetParticles<SParticleGasJet>& GetParticles() const { return m_particles; }

protected:
    // Fills the record after the live ones at the emitter's position, as settings say.
    void SpawnParticle(const eFireParticleSysGasJetTemplate& settings);
    void UpdateParticle(const eFireParticleSysGasJetTemplate& settings, SParticleGasJet* particle, float seconds);

private:
    // The template of this kind; null without one. Resolved once per update.
    const eFireParticleSysGasJetTemplate* GetGasJetTemplate() const;

    eGasJetParticles<SParticleGasJet> m_particles;
};

extern template class cReflected<eFireParticleSysGasJet, eFireParticleSys>;
