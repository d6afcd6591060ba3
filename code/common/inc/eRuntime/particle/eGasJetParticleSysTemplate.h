#pragma once

// eGasJetParticleSysTemplate: what the two gas-jet templates (eFireParticleSysGasJetTemplate
// and eFireParticleSysGasJetStraightTemplate) share: the sprite-particle fields
// (eSpriteParticleSysTemplate) with the particles' start and end colours, the table of their
// groups up to "Particle Appearance", and the bound on the records a read template may need. Not a
// registered type: each kind registers itself with eFireParticleSysTemplate as its parent.
// Threads as every fire template.

#include "eRuntime/particle/eSpriteParticleSysTemplate.h"

#include "eRuntime/view/eColor.h"

class eGasJetParticleSysTemplate : public eSpriteParticleSysTemplate {
public:
    static constexpr int kMaxNeededParticles = 1000; // the most a read template may need

    explicit eGasJetParticleSysTemplate(cBase* owner) : eSpriteParticleSysTemplate(owner, kMaxNeededParticles) {}

    eColor GetColorStart() const { return m_colours.start; }
    void SetColorStart(eColor color) { m_colours.start = color; }
    eColor GetColorEnd() const { return m_colours.end; }
    void SetColorEnd(eColor color) { m_colours.end = color; }

protected:
    // "Emitter", "Particle Material", "Particle Emission", "Particle Appearance", after the
    // base template's groups, shown only: each kind's table chains its own groups to its
    // GetProperties() and stores the fields in its own order.
    static const cFields& GasJetFields();

    struct Colours {
        eColor start {0xFFFFFFFFu};
        eColor end {0xFFFFFFFFu};
    };

    // The start colour, then the end colour, as stored.
    static void WriteColours(cWriteBlock& block, const Colours& colours);
    static void ReadColours(cReadBlock& block, Colours& colours);

    const Colours& GetColours() const { return m_colours; }
    // The colours and the sprite fields a read gave, taken together once they are sound.
    void TakeRead(const Colours& colours, const SpriteFields& sprite);

private:
    Colours m_colours;
};
