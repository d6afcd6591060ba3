#pragma once

// eFireParticleSysGasJetTemplate: the settings of eFireParticleSysGasJet: births, lifetime,
// colours and fades, the texture's frame animation, sizes, speeds, roll rates and spread,
// each start-to-end over a particle's life with a per-particle tolerance where it has one.
// Threads as every eFireParticleSysTemplate.

#include "eRuntime/particle/eFireParticleSysTemplate.h"

#include "eRuntime/view/eColor.h"

#include <cstdint>

class eFireParticleSysGasJetTemplate
    : public cReflected<eFireParticleSysGasJetTemplate, eFireParticleSysTemplate> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eFireParticleSysGasJetTemplate",
        .friendlyName = "Particle: Gas Jet Template", .id = 676};
    static constexpr unsigned int kVersion = 2; // of its own block; 1 is read too
    static constexpr int kMaxParticles = 1000; // the most a read template may need
    static constexpr int kMaxFrames = 1000; // texture frames a row or column

    explicit eFireParticleSysGasJetTemplate(cBase* owner);
    eFireParticleSysGasJetTemplate& operator=(const eFireParticleSysGasJetTemplate& source) = default;

    // "Emitter", "Particle Material", "Particle Emission", "Particle Appearance", "Particle
    // Orientation", "Particle Movement", after the base template's groups.
    static const cPropertyGroup* Properties();

    void Write(cFile& file) const override;
    // Versions 1 and 2; then the pre-warmed instance is built. Another version, a failing
    // base block, or a birth rate, particle count or frame count beyond its bound is
    // skipped or refused (logged) and gives false, with no pre-warmed instance.
    bool Read(cFile& file, cMemPool* pool) override;
    const cType* GetInstanceType() const override;

    // max(1, trunc(Birth Rate x Lifetime)): the records an instance keeps.
    int GetNeededParticles() const;

    eColor GetColorStart() const { return m_settings.colorStart; }
    void SetColorStart(eColor color) { m_settings.colorStart = color; }
    eColor GetColorEnd() const { return m_settings.colorEnd; }
    void SetColorEnd(eColor color) { m_settings.colorEnd = color; }
    float GetParticleLifetime() const { return m_settings.lifetime; } // seconds
    void SetParticleLifetime(float seconds) { m_settings.lifetime = seconds; }
    float GetParticleLifetimeTol() const { return m_settings.lifetimeTol; } // per cent
    void SetParticleLifetimeTol(float percent) { m_settings.lifetimeTol = percent; }
    int GetBirthRate() const { return m_settings.birthRate; } // particles a second
    void SetBirthRate(int rate) { m_settings.birthRate = rate; }
    float GetSpeedStart() const { return m_settings.speedStart; } // world units a second
    void SetSpeedStart(float speed) { m_settings.speedStart = speed; }
    float GetSpeedEnd() const { return m_settings.speedEnd; }
    void SetSpeedEnd(float speed) { m_settings.speedEnd = speed; }
    float GetSpeedTol() const { return m_settings.speedTol; }
    void SetSpeedTol(float percent) { m_settings.speedTol = percent; }
    float GetRollRateStart() const { return m_settings.rollRateStart; } // degrees a second
    void SetRollRateStart(float rate) { m_settings.rollRateStart = rate; }
    float GetRollRateEnd() const { return m_settings.rollRateEnd; }
    void SetRollRateEnd(float rate) { m_settings.rollRateEnd = rate; }
    // Used as stored, not as a percentage: see eFireParticleSysGasJet::SpawnParticle.
    float GetRollRateTol() const { return m_settings.rollRateTol; }
    void SetRollRateTol(float tolerance) { m_settings.rollRateTol = tolerance; }
    int GetFrameXCount() const { return m_settings.frameXCount; }
    // Also sets the texture frame width to 1 / count.
    void SetFrameXCount(int count);
    int GetFrameYCount() const { return m_settings.frameYCount; }
    // Also sets the texture frame height to 1 / count.
    void SetFrameYCount(int count);
    int GetFrameRate() const { return m_settings.frameRate; } // frames a second
    // Also sets the frame time to 1 / rate.
    void SetFrameRate(int rate);
    float GetFrameTime() const { return m_settings.frameTime; } // seconds a frame
    float GetSizeStart() const { return m_settings.sizeStart; } // world units
    void SetSizeStart(float size) { m_settings.sizeStart = size; }
    float GetSizeEnd() const { return m_settings.sizeEnd; }
    void SetSizeEnd(float size) { m_settings.sizeEnd = size; }
    float GetSizeTol() const { return m_settings.sizeTol; }
    void SetSizeTol(float percent) { m_settings.sizeTol = percent; }
    float GetFadeInTime() const { return m_settings.fadeInTime; } // seconds
    void SetFadeInTime(float seconds) { m_settings.fadeInTime = seconds; }
    float GetFadeOutTime() const { return m_settings.fadeOutTime; }
    void SetFadeOutTime(float seconds) { m_settings.fadeOutTime = seconds; }
    float GetSpreadSpeedStart() const { return m_settings.spreadSpeedStart; } // world units a second
    void SetSpreadSpeedStart(float speed) { m_settings.spreadSpeedStart = speed; }
    float GetSpreadSpeedEnd() const { return m_settings.spreadSpeedEnd; }
    void SetSpreadSpeedEnd(float speed) { m_settings.spreadSpeedEnd = speed; }
    float GetTexFrameWidth() const { return m_settings.texFrameWidth; }
    float GetTexFrameHeight() const { return m_settings.texFrameHeight; }

private:

    // The own fields, apart so that a read fills a copy and keeps it only when it is sound.
    struct SSettings {
        eColor colorStart {0xFFFFFFFFu};
        eColor colorEnd {0xFFFFFFFFu};
        float lifetime = 2.0f;
        float lifetimeTol = 0.0f;
        int32_t birthRate = 30;
        float speedStart = 1.0f;
        float speedEnd = 1.0f;
        float speedTol = 0.0f;
        float rollRateStart = 0.0f;
        float rollRateEnd = 0.0f;
        float rollRateTol = 0.0f;
        int32_t frameXCount = 4;
        int32_t frameYCount = 1;
        int32_t frameRate = 15;
        float frameTime = 1.0f / 15.0f;
        float sizeStart = 1.0f;
        float sizeEnd = 1.0f;
        float sizeTol = 0.0f;
        float fadeInTime = 0.2f;
        float fadeOutTime = 1.0f;
        float spreadSpeedStart = 0.0f;
        float spreadSpeedEnd = 0.0f;
        float texFrameWidth = 0.25f;
        float texFrameHeight = 1.0f;
    };

    // The bounds of the counts a read gives, each refusal logged.
    bool AreCountsInRange(const SSettings& settings) const;

    SSettings m_settings;
};

extern template class cReflected<eFireParticleSysGasJetTemplate, eFireParticleSysTemplate>;
