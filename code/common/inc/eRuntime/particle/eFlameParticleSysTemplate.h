#pragma once

// eFlameParticleSysTemplate: what the two flame templates (burning objects,
// eFireParticleSysFireDynObjTemplate, and the older ground fire,
// eFireParticleSysFireGroundTemplate) share: the emission box, the particles' lifetime,
// birth rate, speed, roll, alpha, sprite sheet, size, fades and converge speed, their
// property groups and their stored fields. Not a registered type: each kind registers
// itself with eFireParticleSysTemplate as its parent. Read on the loader thread or the main
// thread, used on the main thread, as every fire template.

#include "eRuntime/particle/eFireParticleSysTemplate.h"

#include "mAlgebra/mVec3.h"

#include <cstdint>

class cReadBlock;
class cWriteBlock;

class eFlameParticleSysTemplate : public eFireParticleSysTemplate {
public:
    // The most particle records a system of a template read from a file may need: the
    // highest birth rate (1,000 a second) living the longest lifetime (100 s).
    static constexpr int kMaxNeededParticles = 100000;
    // The most columns, rows and frames a second, and births a second, read from a file.
    static constexpr int kMaxFrameCount = 1000;
    static constexpr int kMaxBirthRate = 1000;

    explicit eFlameParticleSysTemplate(cBase* owner) : eFireParticleSysTemplate(owner) {}

    // The base's groups, then "Emitter", "Particle Material", "Particle Emission",
    // "Particle Appearance", "Particle Orientation", "Particle Movement".
    static const cPropertyGroup* Properties();

    // Metres: the full extent of the emission box on x, y and z.
    mVec3 GetEmitterSize() const { return m_fields.emitterSize; }
    void SetEmitterSize(const mVec3& size) { m_fields.emitterSize = size; }
    float GetParticleLifetime() const { return m_fields.lifetime; } // seconds
    void SetParticleLifetime(float seconds) { m_fields.lifetime = seconds; }
    float GetParticleLifetimeTol() const { return m_fields.lifetimeTol; } // per cent
    void SetParticleLifetimeTol(float percent) { m_fields.lifetimeTol = percent; }
    int GetBirthRate() const { return m_fields.birthRate; } // particles a second
    void SetBirthRate(int rate) { m_fields.birthRate = rate; }
    float GetSpeedStart() const { return m_fields.speedStart; } // metres a second, upward
    void SetSpeedStart(float speed) { m_fields.speedStart = speed; }
    float GetSpeedEnd() const { return m_fields.speedEnd; }
    void SetSpeedEnd(float speed) { m_fields.speedEnd = speed; }
    float GetSpeedTol() const { return m_fields.speedTol; } // per cent
    void SetSpeedTol(float percent) { m_fields.speedTol = percent; }
    float GetRollRateStart() const { return m_fields.rollRateStart; } // degrees a second
    void SetRollRateStart(float rate) { m_fields.rollRateStart = rate; }
    float GetRollRateEnd() const { return m_fields.rollRateEnd; }
    void SetRollRateEnd(float rate) { m_fields.rollRateEnd = rate; }
    // A fraction, unlike the other tolerances: 0.25 gives roll factors of 0.75 to 1.25.
    float GetRollRateTol() const { return m_fields.rollRateTol; }
    void SetRollRateTol(float tolerance) { m_fields.rollRateTol = tolerance; }
    float GetAlphaStart() const { return m_fields.alphaStart; } // 0 to 1
    void SetAlphaStart(float alpha) { m_fields.alphaStart = alpha; }
    float GetAlphaEnd() const { return m_fields.alphaEnd; }
    void SetAlphaEnd(float alpha) { m_fields.alphaEnd = alpha; }
    // The sprite sheet's columns, rows and frames a second; each setter also stores the
    // reciprocal (frame width, frame height, frame time).
    int GetFrameXCount() const { return m_fields.frameXCount; }
    void SetFrameXCount(int count);
    int GetFrameYCount() const { return m_fields.frameYCount; }
    void SetFrameYCount(int count);
    int GetFrameRate() const { return m_fields.frameRate; }
    void SetFrameRate(int rate);
    float GetFrameTime() const { return m_fields.frameTime; } // seconds
    float GetTexFrameWidth() const { return m_fields.frameWidth; }
    float GetTexFrameHeight() const { return m_fields.frameHeight; }
    float GetSizeStart() const { return m_fields.sizeStart; } // metres, side of the square
    void SetSizeStart(float size) { m_fields.sizeStart = size; }
    float GetSizeEnd() const { return m_fields.sizeEnd; }
    void SetSizeEnd(float size) { m_fields.sizeEnd = size; }
    float GetSizeTol() const { return m_fields.sizeTol; } // per cent
    void SetSizeTol(float percent) { m_fields.sizeTol = percent; }
    float GetFadeInTime() const { return m_fields.fadeInTime; } // seconds
    void SetFadeInTime(float seconds) { m_fields.fadeInTime = seconds; }
    float GetFadeOutTime() const { return m_fields.fadeOutTime; }
    void SetFadeOutTime(float seconds) { m_fields.fadeOutTime = seconds; }
    // Metres a second, horizontal, towards the emitter's vertical axis.
    float GetConvergeSpeedStart() const { return m_fields.convergeSpeedStart; }
    void SetConvergeSpeedStart(float speed) { m_fields.convergeSpeedStart = speed; }
    float GetConvergeSpeedEnd() const { return m_fields.convergeSpeedEnd; }
    void SetConvergeSpeedEnd(float speed) { m_fields.convergeSpeedEnd = speed; }

    // The records a system keeps: Birth Rate × Lifetime truncated, at least 1, and at most
    // kMaxNeededParticles (a product that is not a number gives 1).
    int GetNeededParticles() const;

protected:
    // The shared fields in their stored order, after the base template's block.
    void WriteFlameFields(cWriteBlock& block) const;
    // The same; false, with every field as it was, when the birth rate, a frame count or
    // the records needed lie outside what a file may ask for (logged).
    bool ReadFlameFields(cReadBlock& block);
    // The end of a kind's Read: pre-warms when read, and passes read on.
    bool FinishRead(bool read);

private:
    struct Fields {
        mVec3 emitterSize {0.0f, 0.0f, 0.0f};
        float lifetime = 2.0f;
        float lifetimeTol = 0.0f;
        int32_t birthRate = 30;
        float speedStart = 1.0f;
        float speedEnd = 1.0f;
        float speedTol = 0.0f;
        float rollRateStart = 0.0f;
        float rollRateEnd = 0.0f;
        float rollRateTol = 0.0f;
        float alphaStart = 1.0f;
        float alphaEnd = 1.0f;
        int32_t frameXCount = 4;
        int32_t frameYCount = 1;
        int32_t frameRate = 15;
        float frameTime = 1.0f / 15.0f;
        float sizeStart = 1.0f;
        float sizeEnd = 1.0f;
        float sizeTol = 0.0f;
        float fadeInTime = 0.2f;
        float fadeOutTime = 1.0f;
        float convergeSpeedStart = 0.0f;
        float convergeSpeedEnd = 0.0f;
        float frameWidth = 0.25f;
        float frameHeight = 1.0f;
    };
    // The truncated product, or -1 when it is not a number.
    static int NeededFor(const Fields& fields);
    bool AreCountsInRange(const Fields& fields) const;
    // 1 to kMaxFrameCount, else logged.
    bool IsSheetCountInRange(const char* what, int count) const;

    Fields m_fields;
};
