#pragma once

// eFireParticleSysGasJet: the burning gas streaming out of a leak: particles fly straight
// along the emitter's forward axis (local +Y), spin at a rolling rate, and are drawn as
// camera-facing squares turned by their spin. Emits until its owner deletes it; never
// finishes by itself. Made from an eFireParticleSysGasJetTemplate; owned and threaded as
// every eFireParticleSys.

#include "eRuntime/particle/eFireParticleSysGasJetTemplate.h"
#include "eRuntime/particle/eGasJetParticleSys.h"

#include "eRuntime/view/eColor.h"

#include <cstdint>

class eFireParticleSysGasJet;

// One particle of eFireParticleSysGasJet (eFireParticleSysGasJet::SParticleGasJet).
struct SParticleGasJetSpinning {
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

class eFireParticleSysGasJet
    : public cReflected<eFireParticleSysGasJet,
          eGasJetParticleSys<eFireParticleSysGasJet, SParticleGasJetSpinning, eFireParticleSysGasJetTemplate>> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eFireParticleSysGasJet", .friendlyName = "Particle: Gas Jet",
        .id = 675};
    static constexpr unsigned int kVersion = 1; // of its own block, which holds nothing else

    using SParticleGasJet = SParticleGasJetSpinning;

    explicit eFireParticleSysGasJet(cBase* owner);
    ~eFireParticleSysGasJet() override;

    // One camera-facing square per live particle turned by its spin, back to front, in one
    // chunk: the burning objects' drawing (eFireParticleQuads::DrawRolledSquares).
    void Draw(const eDrawInfo& drawInfo) const override;

protected:
    // Fills the record after the live ones at the emitter's position, as settings say.
    void SpawnParticle(const eFireParticleSysGasJetTemplate& settings);
    // Colour, frame, spread, flight, growth and spin of a particle with a lifetime.
    void UpdateParticle(const eFireParticleSysGasJetTemplate& settings, SParticleGasJet* particle, float seconds);

private:
    friend class eGasJetParticleSys<eFireParticleSysGasJet, SParticleGasJetSpinning, eFireParticleSysGasJetTemplate>;
};

extern template class cReflected<eFireParticleSysGasJet,
    eGasJetParticleSys<eFireParticleSysGasJet, SParticleGasJetSpinning, eFireParticleSysGasJetTemplate>>;
