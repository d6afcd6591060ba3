#pragma once

// eFireParticleSysSmokeSimpleTemplate: the template of the simple smoke column
// (eFireParticleSysSmokeSimple): the box particles are born in, their birth rate and
// lifetime, and how they grow, spin, rise, change colour and fade, each with its random
// tolerance in per cent. Owns its pre-warmed instance as every fire particle template does.
// Read on the loader thread or the main thread, used on the main thread.

#include "eRuntime/particle/eFireParticleSysTemplate.h"

#include "eRuntime/view/eColor.h"
#include "mAlgebra/mVec3.h"

#include <cstdint>

class eFireParticleSysSmokeSimpleTemplate
    : public cReflected<eFireParticleSysSmokeSimpleTemplate, eFireParticleSysTemplate> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eFireParticleSysSmokeSimpleTemplate",
        .friendlyName = "Particle: Smoke Simple Template", .id = 668};
    static constexpr unsigned int kVersion = 1; // of its own block, the only one read
    // The most particles a stored template may need (Birth Rate x Lifetime).
    static constexpr int kMaxNeededParticles = 1000;
    // The most particles per second a stored template may give birth to.
    static constexpr int kMaxBirthRate = 1000;

    explicit eFireParticleSysSmokeSimpleTemplate(cBase* owner = nullptr) : cReflected(owner) {}
    // Every property and the base's; the pre-warmed instance stays this template's own.
    eFireParticleSysSmokeSimpleTemplate& operator=(const eFireParticleSysSmokeSimpleTemplate& source) = default;

    // "Emitter", "Particle Material", "Particle Emission", "Particle Appearance", "Particle
    // Orientation", "Particle Movement", after the base template's, and the settings, stored
    // together.
    static const cFields& Fields();
    // Pre-warms after a good block.
    bool OnRead(unsigned int version);

    const cType* GetInstanceType() const override;

    // max(1, trunc(Birth Rate x Lifetime)): the particles one system keeps room for.
    int GetNeededParticles() const;

    // The full edge lengths of the birth box along the world axes.
    const mVec3& GetEmitterSize() const { return m_vEmitterSize; }
    void SetEmitterSize(const mVec3& size) { m_vEmitterSize = size; }
    eColor GetColorStart() const { return m_colorStart; }
    void SetColorStart(eColor color) { m_colorStart = color; }
    eColor GetColorEnd() const { return m_colorEnd; }
    void SetColorEnd(eColor color) { m_colorEnd = color; }
    // Particles per second.
    int GetBirthRate() const { return m_nBirthRate; }
    void SetBirthRate(int rate) { m_nBirthRate = rate; }
    float GetBirthRateTol() const { return m_fBirthRateTol; }
    void SetBirthRateTol(float percent) { m_fBirthRateTol = percent; }
    // Seconds.
    float GetParticleLifetime() const { return m_fLifetime; }
    void SetParticleLifetime(float seconds) { m_fLifetime = seconds; }
    float GetParticleLifetimeTol() const { return m_fLifetimeTol; }
    void SetParticleLifetimeTol(float percent) { m_fLifetimeTol = percent; }
    float GetFadeInTime() const { return m_fFadeInTime; }
    void SetFadeInTime(float seconds) { m_fFadeInTime = seconds; }
    float GetFadeOutTime() const { return m_fFadeOutTime; }
    void SetFadeOutTime(float seconds) { m_fFadeOutTime = seconds; }
    // World units, the side of the square.
    float GetSizeStart() const { return m_fSizeStart; }
    void SetSizeStart(float size) { m_fSizeStart = size; }
    float GetSizeEnd() const { return m_fSizeEnd; }
    void SetSizeEnd(float size) { m_fSizeEnd = size; }
    float GetSizeTol() const { return m_fSizeTol; }
    void SetSizeTol(float percent) { m_fSizeTol = percent; }
    // Degrees per second.
    float GetRollRateStart() const { return m_fRollRateStart; }
    void SetRollRateStart(float rate) { m_fRollRateStart = rate; }
    float GetRollRateEnd() const { return m_fRollRateEnd; }
    void SetRollRateEnd(float rate) { m_fRollRateEnd = rate; }
    float GetRollRateTol() const { return m_fRollRateTol; }
    void SetRollRateTol(float tolerance) { m_fRollRateTol = tolerance; }
    // World units per second, straight up.
    float GetSpeedStart() const { return m_fSpeedStart; }
    void SetSpeedStart(float speed) { m_fSpeedStart = speed; }
    float GetSpeedEnd() const { return m_fSpeedEnd; }
    void SetSpeedEnd(float speed) { m_fSpeedEnd = speed; }
    float GetSpeedTol() const { return m_fSpeedTol; }
    void SetSpeedTol(float percent) { m_fSpeedTol = percent; }

private:
    static int NeededParticlesFor(int birthRate, float lifetime);

    // The settings in their stored order. Read aside: a birth rate outside 0 to
    // kMaxBirthRate or more than kMaxNeededParticles needed fails the read with every
    // setting as it was and no pre-warmed instance.
    void WriteSettings(cWriteBlock& block) const;
    bool ReadSettings(cReadBlock& block);

    mVec3 m_vEmitterSize {0.0f, 0.0f, 0.0f};
    float m_fLifetime = 2.0f; // seconds
    float m_fLifetimeTol = 0.0f; // per cent
    int32_t m_nBirthRate = 30; // particles per second
    float m_fBirthRateTol = 0.0f; // per cent
    float m_fSpeedStart = 1.0f; // units per second
    float m_fSpeedEnd = 1.0f;
    float m_fSpeedTol = 0.0f; // per cent
    float m_fRollRateStart = 0.0f; // degrees per second
    float m_fRollRateEnd = 0.0f;
    float m_fRollRateTol = 0.0f; // used as stored, not as per cent
    eColor m_colorStart {0xFFFFFFFFu};
    eColor m_colorEnd {0xFFFFFFFFu};
    float m_fSizeStart = 1.0f; // units
    float m_fSizeEnd = 1.0f;
    float m_fSizeTol = 0.0f; // per cent
    float m_fFadeInTime = 0.2f; // seconds
    float m_fFadeOutTime = 1.0f; // seconds
};

extern template class cReflected<eFireParticleSysSmokeSimpleTemplate, eFireParticleSysTemplate>;
