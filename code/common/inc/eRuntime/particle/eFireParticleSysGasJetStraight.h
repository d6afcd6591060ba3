#pragma once

// eFireParticleSysGasJetStraight: the burning gas streaming out of a leak in a cone:
// particles leave in random directions within the template's cone angle around the
// emitter's forward axis (local +Y), do not spin, and are drawn as quads stretched along
// their flight. Emits until its owner deletes it; never finishes by itself. Made from an
// eFireParticleSysGasJetStraightTemplate; owned and threaded as every eFireParticleSys.

#include "eRuntime/particle/eFireParticleSysGasJetStraightTemplate.h"
#include "eRuntime/particle/eGasJetParticleSys.h"

#include "eRuntime/view/eColor.h"

#include <cstdint>

class eFireParticleSysGasJetStraight;

// One particle of eFireParticleSysGasJetStraight (eFireParticleSysGasJetStraight::SParticleGasJet).
struct SParticleGasJetStraight {
    mVec3 position; // world
    mVec3 velocity; // the emitter's local axes
    float size; // width of the quad
    float age; // seconds
    float lifetime; // seconds
    eColor colour; // alpha carries the fade
    int32_t frameColumn;
    int32_t frameRow;
    float frameTimer; // seconds to the next frame
    float leftU, rightU, topV, bottomV; // texture rectangle of the current frame
};

class eFireParticleSysGasJetStraight
    : public cReflected<eFireParticleSysGasJetStraight, eGasJetParticleSys<eFireParticleSysGasJetStraight,
          SParticleGasJetStraight, eFireParticleSysGasJetStraightTemplate>> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eFireParticleSysGasJetStraight", .friendlyName = "Particle: Gas Jet",
        .id = 679};
    static constexpr unsigned int kVersion = 1; // of its own block, which holds nothing else

    using SParticleGasJet = SParticleGasJetStraight;

    explicit eFireParticleSysGasJetStraight(cBase* owner);
    ~eFireParticleSysGasJetStraight() override;

    // One quad per live particle along its flight, back to front, in one chunk.
    void Draw(const eDrawInfo& drawInfo) const override;

protected:
    // Fills the record after the live ones at the emitter's position, as settings say.
    void SpawnParticle(const eFireParticleSysGasJetStraightTemplate& settings);
    // Colour, frame, flight and growth of a particle with a lifetime.
    void UpdateParticle(const eFireParticleSysGasJetStraightTemplate& settings, SParticleGasJet* particle,
                        float seconds);

private:
    friend class eGasJetParticleSys<eFireParticleSysGasJetStraight, SParticleGasJetStraight,
        eFireParticleSysGasJetStraightTemplate>;
};

extern template class cReflected<eFireParticleSysGasJetStraight,
    eGasJetParticleSys<eFireParticleSysGasJetStraight, SParticleGasJetStraight, eFireParticleSysGasJetStraightTemplate>>;
