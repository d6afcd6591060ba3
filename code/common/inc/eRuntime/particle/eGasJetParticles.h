#pragma once

// eGasJetParticles<Record>: the particle storage and the steps the two gas-jet kinds
// (eFireParticleSysGasJet, eFireParticleSysGasJetStraight) share: one array of records
// sized from the template, the live ones first, a spawn timer, the removal of dead records
// by moving the last live one into their slot, the frame animation, colour and fade, the
// flight along the emitter's current axes. The kinds draw through eFireParticleQuads.
// Held by value by its system; main thread (or the loader thread for a template's
// pre-warmed instance, which no other thread sees).
//
// Record has position and velocity (mVec3), size, age and lifetime (float), colour
// (eColor), frameColumn, frameRow (int32_t), frameTimer, leftU, rightU, topV, bottomV (float).
// Settings is the kind's template with its getters.

#include "cFoundation/container/cArray.h"
#include "eRuntime/view/eColor.h"
#include "mAlgebra/mOCS.h"

#include <algorithm>
#include <cstdint>

template <class Record>
class eGasJetParticles {
public:
    eGasJetParticles() = default;
    eGasJetParticles(const eGasJetParticles& source) { *this = source; }
    // Every record and counter; no more live records than the copy could get room for.
    eGasJetParticles& operator=(const eGasJetParticles& source)
    {
        m_records = source.m_records;
        m_nLive = std::min(source.m_nLive, m_records.GetSize());
        m_fSpawnTimer = source.m_fSpawnTimer;
        return *this;
    }

    int GetCapacity() const { return m_records.GetSize(); }
    int GetLiveCount() const { return m_nLive; }
    float GetSpawnTimer() const { return m_fSpawnTimer; }
    Record* GetRecords() { return m_nLive > 0 ? &m_records[0] : nullptr; }
    const Record* GetRecords() const { return m_nLive > 0 ? &m_records[0] : nullptr; }
    const Record& GetRecord(int index) const { return m_records[index]; }

    // No live records, the timer at 0, capacity records all zero.
    void Reset(int capacity)
    {
        m_nLive = 0;
        m_fSpawnTimer = 0.0f;
        m_records.Clear();
        m_records.SetSize(capacity, Record {});
    }

    // Grows (never shrinks) to capacity, keeping the records and zeroing the new ones.
    void GrowTo(int capacity)
    {
        if (GetCapacity() < capacity) {
            m_records.SetSize(capacity, Record {});
        }
    }

    // update(record) for each live record; one whose age has reached its lifetime takes
    // the last live record, which is updated in the same pass.
    template <class UpdateOne>
    void UpdateLive(UpdateOne&& update)
    {
        for (int i = 0; i < m_nLive;) {
            Record& record = m_records[i];
            update(record);
            if (record.age >= record.lifetime) {
                record = m_records[m_nLive - 1];
                --m_nLive;
            } else {
                ++i;
            }
        }
    }

    // Advances the timer; true, with the timer back at 0, when one birth is due: emitting,
    // room for it, and more than 1 / birthRate seconds since the last (never for a rate of
    // 0 or less).
    bool TakeBirth(float seconds, bool emit, int birthRate)
    {
        m_fSpawnTimer += seconds;
        if (!emit || m_nLive >= GetCapacity() || !(m_fSpawnTimer * float(birthRate) > 1.0f)) {
            return false;
        }
        m_fSpawnTimer = 0.0f;
        return true;
    }

    // The record a birth fills: the one after the live ones, now live. Only after TakeBirth.
    Record& AddLive() { return m_records[m_nLive++]; }

    // Every record and counter of source; positions, kept in source's frame at the world
    // origin, are carried into frame. Velocities are local and stay.
    void CloneFrom(const eGasJetParticles& source, const mOCS& frame)
    {
        *this = source;
        for (int i = 0; i < m_records.GetSize(); ++i) {
            mVec3& position = m_records[i].position;
            const mVec3 local = position;
            position.AddScaled(frame.origin, frame.basis[0], local.x);
            position.AddScaled(frame.basis[1], local.y);
            position.AddScaled(frame.basis[2], local.z);
        }
    }

    // The first frame of a new record: a random column and row, a full frame time, and its
    // texture rectangle.
    template <class Settings>
    static void StartFrames(Record& record, const Settings& settings, float randomColumn, float randomRow)
    {
        record.frameColumn = RandomFrame(settings.GetFrameXCount(), randomColumn);
        record.frameRow = RandomFrame(settings.GetFrameYCount(), randomRow);
        record.frameTimer = settings.GetFrameTime();
        record.leftU = float(record.frameColumn) * settings.GetTexFrameWidth();
        record.rightU = record.leftU + settings.GetTexFrameWidth();
        record.topV = float(record.frameRow) * settings.GetTexFrameHeight();
        record.bottomV = record.topV + settings.GetTexFrameHeight();
    }

    // Colour, fade and frame of a record of age fraction f. The left and right edges
    // show the column before it advances; top and bottom change with the row.
    template <class Settings>
    static void AnimateLook(Record& record, const Settings& settings, float f, float seconds)
    {
        record.colour.Lerp(settings.GetColorStart(), settings.GetColorEnd(), f);
        const float alpha = float(record.colour.GetAlpha());
        if (settings.GetFadeInTime() > record.age) {
            record.colour.SetAlpha(FadedAlpha(record.age / settings.GetFadeInTime(), alpha));
        } else if (record.age > record.lifetime - settings.GetFadeOutTime()) {
            record.colour.SetAlpha(FadedAlpha((record.lifetime - record.age) / settings.GetFadeOutTime(), alpha));
        }
        record.frameTimer -= seconds;
        if (record.frameTimer > 0.0f) {
            return;
        }
        record.frameTimer += settings.GetFrameTime();
        record.leftU = float(record.frameColumn) * settings.GetTexFrameWidth();
        record.rightU = record.leftU + settings.GetTexFrameWidth();
        if (++record.frameColumn >= settings.GetFrameXCount()) {
            record.frameColumn = 0;
            if (++record.frameRow >= settings.GetFrameYCount()) {
                record.frameRow = 0;
            }
            record.topV = float(record.frameRow) * settings.GetTexFrameHeight();
            record.bottomV = record.topV + settings.GetTexFrameHeight();
        }
    }

    // Speed, flight along frame's current axes, growth and ageing.
    template <class Settings>
    static void Move(Record& record, const Settings& settings, const mOCS& frame, float seconds)
    {
        record.velocity.y += (settings.GetSpeedEnd() - settings.GetSpeedStart()) * seconds / record.lifetime;
        mVec3 worldVelocity;
        worldVelocity.Scale(frame.basis[0], record.velocity.x);
        worldVelocity.AddScaled(frame.basis[1], record.velocity.y);
        worldVelocity.AddScaled(frame.basis[2], record.velocity.z);
        record.position.AddScaled(worldVelocity, seconds);
        record.size += (settings.GetSizeEnd() - settings.GetSizeStart()) * seconds / record.lifetime;
    }

private:
    // min(count - 1, trunc(random x count)), never below 0.
    static int32_t RandomFrame(int32_t count, float random)
    {
        return std::max(0, std::min(count - 1, int32_t(random * float(count))));
    }
    // trunc(fraction x alpha), the fraction held to 0 to 1.
    static uint8_t FadedAlpha(float fraction, float alpha)
    {
        return uint8_t(std::clamp(fraction, 0.0f, 1.0f) * alpha);
    }

    cArray<Record> m_records; // its size is the capacity; [0, m_nLive) are live
    int32_t m_nLive = 0;
    float m_fSpawnTimer = 0.0f; // seconds since the last birth or reset
};
