#pragma once

// eSpriteParticleSysTemplate: what the flame templates (eFlameParticleSysTemplate) and the
// gas-jet templates (eGasJetParticleSysTemplate) share: the particles' birth rate and
// lifetime, speed, roll rates, sprite sheet, size and fades, the property records and the
// stored pieces of those fields, and the bounds a read puts on their counts. The
// straight gas jet does not spin: it neither shows nor stores the roll rates. Not a
// registered type: each kind registers itself with eFireParticleSysTemplate as its parent.
// Threads as every fire template.

#include "eRuntime/particle/eFireParticleSysTemplate.h"

#include "cFoundation/object/cPropertyDesc.h"

#include <cstdint>

class cReadBlock;
class cWriteBlock;

class eSpriteParticleSysTemplate : public eFireParticleSysTemplate {
public:
    // The most births a second, and columns, rows and frames a second, read from a file.
    static constexpr int kMaxBirthRate = 1000;
    static constexpr int kMaxFrameCount = 1000;
    // The most records GetNeededParticles gives: the highest birth rate the editor offers
    // (1,000 a second) living its longest lifetime (100 s).
    static constexpr int kMostNeeded = 100000;

    int GetBirthRate() const { return m_sprite.birthRate; } // particles a second
    void SetBirthRate(int rate) { m_sprite.birthRate = rate; }
    float GetParticleLifetime() const { return m_sprite.lifetime; } // seconds
    void SetParticleLifetime(float seconds) { m_sprite.lifetime = seconds; }
    float GetParticleLifetimeTol() const { return m_sprite.lifetimeTol; } // per cent
    void SetParticleLifetimeTol(float percent) { m_sprite.lifetimeTol = percent; }
    float GetSpeedStart() const { return m_sprite.speedStart; } // metres a second
    void SetSpeedStart(float speed) { m_sprite.speedStart = speed; }
    float GetSpeedEnd() const { return m_sprite.speedEnd; }
    void SetSpeedEnd(float speed) { m_sprite.speedEnd = speed; }
    float GetSpeedTol() const { return m_sprite.speedTol; } // per cent
    void SetSpeedTol(float percent) { m_sprite.speedTol = percent; }
    float GetRollRateStart() const { return m_sprite.rollRateStart; } // degrees a second
    void SetRollRateStart(float rate) { m_sprite.rollRateStart = rate; }
    float GetRollRateEnd() const { return m_sprite.rollRateEnd; }
    void SetRollRateEnd(float rate) { m_sprite.rollRateEnd = rate; }
    // Used as stored, not as a percentage: 0.25 gives roll factors of 0.75 to 1.25.
    float GetRollRateTol() const { return m_sprite.rollRateTol; }
    void SetRollRateTol(float tolerance) { m_sprite.rollRateTol = tolerance; }
    // The sprite sheet's columns, rows and frames a second; each setter also stores the
    // reciprocal (frame width, frame height, frame time).
    int GetFrameXCount() const { return m_sprite.frameXCount; }
    void SetFrameXCount(int count);
    int GetFrameYCount() const { return m_sprite.frameYCount; }
    void SetFrameYCount(int count);
    int GetFrameRate() const { return m_sprite.frameRate; }
    void SetFrameRate(int rate);
    float GetFrameTime() const { return m_sprite.frameTime; } // seconds
    float GetTexFrameWidth() const { return m_sprite.frameWidth; }
    float GetTexFrameHeight() const { return m_sprite.frameHeight; }
    float GetSizeStart() const { return m_sprite.sizeStart; } // metres, side of the square
    void SetSizeStart(float size) { m_sprite.sizeStart = size; }
    float GetSizeEnd() const { return m_sprite.sizeEnd; }
    void SetSizeEnd(float size) { m_sprite.sizeEnd = size; }
    float GetSizeTol() const { return m_sprite.sizeTol; } // per cent
    void SetSizeTol(float percent) { m_sprite.sizeTol = percent; }
    float GetFadeInTime() const { return m_sprite.fadeInTime; } // seconds
    void SetFadeInTime(float seconds) { m_sprite.fadeInTime = seconds; }
    float GetFadeOutTime() const { return m_sprite.fadeOutTime; }
    void SetFadeOutTime(float seconds) { m_sprite.fadeOutTime = seconds; }

    // The records a system keeps: Birth Rate x Lifetime truncated, at least 1 and at most
    // kMostNeeded (a product that is not a number gives 1).
    int GetNeededParticles() const;

protected:
    // The shared fields, apart so that a read fills a copy and keeps it only once sound.
    struct SpriteFields {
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
        float frameWidth = 0.25f;
        float frameHeight = 1.0f;
    };

    // maxNeeded: the most particle records a template of this kind read from a file may
    // need (at most kMostNeeded).
    eSpriteParticleSysTemplate(cBase* owner, int maxNeeded) : eFireParticleSysTemplate(owner), m_nMaxNeeded(maxNeeded) {}

    // The stored pieces, each in its stored order: lifetime, its tolerance, birth rate,
    // speed start, tolerance and end; the roll rates' start, end and tolerance; the sheet's
    // columns, rows, frame width and height, frame rate and time, then size start,
    // tolerance and end and the fade-in and fade-out times.
    static void WriteLifeAndSpeed(cWriteBlock& block, const SpriteFields& fields);
    static void ReadLifeAndSpeed(cReadBlock& block, SpriteFields& fields);
    static void WriteRollRates(cWriteBlock& block, const SpriteFields& fields);
    static void ReadRollRates(cReadBlock& block, SpriteFields& fields);
    static void WriteSheetSizeAndFades(cWriteBlock& block, const SpriteFields& fields);
    static void ReadSheetSizeAndFades(cReadBlock& block, SpriteFields& fields);

    const SpriteFields& GetSpriteFields() const { return m_sprite; }
    void SetSpriteFields(const SpriteFields& fields) { m_sprite = fields; }
    // False, logged, when the birth rate, a sheet count, the frame rate or the records
    // needed lie outside what a file may ask for.
    bool AreCountsInRange(const SpriteFields& fields) const;

    // The property records of the kinds' groups, for their tables: "Approx Needed
    // Particles"; "Frame X Count", "Frame Y Count", "Frame Rate"; "Birth Rate",
    // "Lifetime", "Lifetime Tol %"; "Fade In Time", "Fade Out Time", "Size Start", "Size
    // End", "Size Tol %"; "Roll Rate Start", "Roll Rate End", "Roll Rate Tol %"; "Speed
    // Start", "Speed End", "Speed Tol %".
    static cPropertyDesc NeededRecord();
    static const cPropertyDesc (&SheetRecords())[3];
    static const cPropertyDesc (&EmissionRecords())[3];
    static const cPropertyDesc (&AppearanceRecords())[5];
    static const cPropertyDesc (&OrientationRecords())[3];
    static const cPropertyDesc (&SpeedRecords())[3];

private:
    // The truncated product, or -1 when it is not a number.
    static int NeededFor(const SpriteFields& fields);
    // 1 to kMaxFrameCount, else logged.
    bool IsSheetCountInRange(const char* what, int count) const;

    SpriteFields m_sprite;
    int m_nMaxNeeded;
};
