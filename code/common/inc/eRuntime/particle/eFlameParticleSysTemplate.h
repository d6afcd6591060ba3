#pragma once

// eFlameParticleSysTemplate: what the two flame templates (burning objects,
// eFireParticleSysFireDynObjTemplate, and the older ground fire,
// eFireParticleSysFireGroundTemplate) share: the sprite-particle fields of every flame and
// gas jet (eSpriteParticleSysTemplate), with the emission box, the alpha and the converge
// speed, and the field table both kinds share: their property groups and their stored
// fields. Not a registered type: each kind registers itself with eFireParticleSysTemplate as
// its parent. Read on the loader thread or the main thread, used on the main thread, as
// every fire template.

#include "eRuntime/particle/eSpriteParticleSysTemplate.h"

#include "mAlgebra/mVec3.h"

class eFlameParticleSysTemplate : public eSpriteParticleSysTemplate {
public:
    // The most particle records a system of a template read from a file may need.
    static constexpr int kMaxNeededParticles = kMostNeeded;

    explicit eFlameParticleSysTemplate(cBase* owner) : eSpriteParticleSysTemplate(owner, kMaxNeededParticles) {}

    // Metres: the full extent of the emission box on x, y and z.
    mVec3 GetEmitterSize() const { return m_fields.emitterSize; }
    void SetEmitterSize(const mVec3& size) { m_fields.emitterSize = size; }
    float GetAlphaStart() const { return m_fields.alphaStart; } // 0 to 1
    void SetAlphaStart(float alpha) { m_fields.alphaStart = alpha; }
    float GetAlphaEnd() const { return m_fields.alphaEnd; }
    void SetAlphaEnd(float alpha) { m_fields.alphaEnd = alpha; }
    // Metres a second, horizontal, towards the emitter's vertical axis.
    float GetConvergeSpeedStart() const { return m_fields.convergeSpeedStart; }
    void SetConvergeSpeedStart(float speed) { m_fields.convergeSpeedStart = speed; }
    float GetConvergeSpeedEnd() const { return m_fields.convergeSpeedEnd; }
    void SetConvergeSpeedEnd(float speed) { m_fields.convergeSpeedEnd = speed; }

protected:
    // The table each kind gives as its Fields(): the base's groups, then "Emitter",
    // "Particle Material", "Particle Emission", "Particle Appearance", "Particle
    // Orientation", "Particle Movement", and the flame fields stored together.
    static const cFields& FlameFields();

private:
    // The flame fields in their stored order, after the base template's block: the
    // emission box, life and speed, roll rates, alpha, sheet, size and fades, converge.
    void WriteFlameFields(cWriteBlock& block) const;
    // The same, read aside; false, with every field as it was, when the birth rate, a
    // frame count or the records needed lie outside what a file may ask for (logged).
    bool ReadFlameFields(cReadBlock& block);

    struct FlameSettings {
        mVec3 emitterSize {0.0f, 0.0f, 0.0f};
        float alphaStart = 1.0f;
        float alphaEnd = 1.0f;
        float convergeSpeedStart = 0.0f;
        float convergeSpeedEnd = 0.0f;
    };

    FlameSettings m_fields;
};
