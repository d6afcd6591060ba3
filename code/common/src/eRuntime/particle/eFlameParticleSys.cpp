/*
 * Runs flame particles for two record types through one template. The live records fill the front
 * of an array sized from the flame template, and m_nLive marks where they end. Each Update moves
 * and ages the live ones, drops the expired and then may add one new particle, which is first
 * updated in the following call. Reset empties the system, while assignment and Clone take over
 * the particles of another one. Without a flame template no particle is updated or born.
 */
#include "eRuntime/particle/eFlameParticleSys.h"

#include "cFoundation/system/cFloatToInt.h"
#include "cFoundation/system/cRandom.h"
#include "eRuntime/particle/eFlameParticleSysTemplate.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kFullTurn = 360.0f; // degrees

// 0 to 255 from a value meant to lie there; saturated, and 0 for one that is not a number.
int ToAlpha(float value) { return cTruncateToRange<int>(value, 0, 255); }


} // namespace

// The live count is cut to the size the array really has after the copy, so the live range cannot
// run past its end.
template <class Record>
eFlameParticleSys<Record>& eFlameParticleSys<Record>::operator=(const eFlameParticleSys& source)
{
    eFireParticleSys::operator=(source);
    m_particles = source.m_particles;
    m_nLive = std::min(source.m_nLive, m_particles.GetSize());
    m_fSpawnTimer = source.m_fSpawnTimer;
    return *this;
}

// The cast yields null both for a missing template and for one of another kind, so callers need a
// single test.
template <class Record>
const eFlameParticleSysTemplate* eFlameParticleSys<Record>::GetFlameTemplate() const
{
    return dynamic_cast<const eFlameParticleSysTemplate*>(GetFireTemplate());
}

template <class Record>
void eFlameParticleSys<Record>::Reset(cMemPool* pool, bool full)
{
    eFireParticleSys::Reset(pool, full);
    m_nLive = 0;
    m_fSpawnTimer = 0.0f;
    const eFlameParticleSysTemplate* const flame = GetFlameTemplate();
    // Makes room for the full need at once; the records count as dead until SpawnParticle claims
    // them.
    m_particles.SetSize(flame != nullptr ? flame->GetNeededParticles() : 0, Record {});
}

template <class Record>
bool eFlameParticleSys<Record>::Update(float seconds)
{
    const eFlameParticleSysTemplate* const flame = GetFlameTemplate();
    if (flame == nullptr) {
        return true;
    }
    const int needed = flame->GetNeededParticles();
    // The array grows here if the template now needs more than before, but it is not shrunk when
    // the need falls.
    if (m_particles.GetSize() < needed) {
        m_particles.SetSize(needed, Record {});
    }
    for (int i = 0; i < m_nLive;) {
        Record& record = m_particles[i];
        UpdateParticle(*flame, &record, seconds);
        if (record.age >= record.lifetime) {
            // The last live record takes the place of the expired one, and i stays put so that the
            // moved record is updated too. With 3 live and index 0 expired, record 2 moves to 0
            // and 2 remain. The order of records is not kept.
            record = m_particles[--m_nLive];
        } else {
            ++i;
        }
    }
    m_fSpawnTimer += seconds;
    const int birthRate = flame->GetBirthRate();
    // The rate is tested before it divides. At most one particle is born per update and the
    // surplus time is dropped: at 10 per second and steps of 0.03 s, the timer passes 0.1 on the
    // fourth update, at 0.12.
    if (GetEmitEnable() && m_nLive < m_particles.GetSize() && birthRate > 0 &&
        m_fSpawnTimer > 1.0f / float(birthRate)) {
        SpawnParticle(*flame);
        m_fSpawnTimer = 0.0f;
    }
    return true;
}

// The source must have the same record type, because the cast does not check it. The frame is
// handled by the base class.
template <class Record>
void eFlameParticleSys<Record>::Clone(const eFireParticleSys& source, const mOCS& frame)
{
    eFireParticleSys::Clone(source, frame);
    const auto& same = static_cast<const eFlameParticleSys&>(source);
    m_particles = same.m_particles;
    m_nLive = std::min(same.m_nLive, m_particles.GetSize());
    m_fSpawnTimer = same.m_fSpawnTimer;
}

// False when the array holds fewer records than the template asks for. Without a flame template
// the need is 0, so the answer is true.
template <class Record>
bool eFlameParticleSys<Record>::HasParticleRoom() const
{
    const eFlameParticleSysTemplate* const flame = GetFlameTemplate();
    return m_particles.GetSize() >= (flame != nullptr ? flame->GetNeededParticles() : 0);
}

// Every draw of r is a fresh one, in the order of the fields below.
template <class Record>
void eFlameParticleSys<Record>::SpawnParticle(const eFlameParticleSysTemplate& flame)
{
    // The caller must have checked that a free record exists; no test is made here.
    Record& record = m_particles[m_nLive++];
    const float rollTol = flame.GetRollRateTol(); // a fraction
    // The first roll picks the turning sense, the second the spread: a tolerance of 0.2 gives
    // factors from 0.8 to 1.2 or from -1.2 to -0.8.
    record.rollFactor = Random().NextUnit() > 0.5f ? 1.0f + (1.0f - 2.0f * Random().NextUnit()) * rollTol
                                            : -1.0f + (1.0f - 2.0f * Random().NextUnit()) * rollTol;
    record.roll = Random().NextUnit() * kFullTurn;
    record.size = GetFloatWithTolClamp(Random(), flame.GetSizeStart(), flame.GetSizeTol());
    record.age = 0.0f;
    record.lifetime = GetFloatWithTol(Random(), flame.GetParticleLifetime(), flame.GetParticleLifetimeTol());
    record.velocity = mVec3(0.0f, 0.0f, GetFloatWithTolClamp(Random(), flame.GetSpeedStart(), flame.GetSpeedTol()));
    // Starts fully transparent; the alpha is first worked out by UpdateParticle in the next
    // update.
    record.colour = eColor(0, 255, 255, 255); // alpha first
    const int columns = flame.GetFrameXCount();
    const int rows = flame.GetFrameYCount();
    // The upper bound catches a product that rounds up to the number of columns, which would lie
    // one past the last frame.
    record.frameColumn = std::min(columns - 1, cTruncateTo<int>(Random().NextUnit() * float(columns)));
    record.frameRow = std::min(rows - 1, cTruncateTo<int>(Random().NextUnit() * float(rows)));
    record.frameTimer = flame.GetFrameTime();
    record.leftU = float(record.frameColumn) * flame.GetTexFrameWidth();
    record.rightU = record.leftU + flame.GetTexFrameWidth();
    record.topV = float(record.frameRow) * flame.GetTexFrameHeight();
    record.bottomV = record.topV + flame.GetTexFrameHeight();
    PlaceParticle(flame, &record);
}

// t is the age's share of the lifetime before the age advances. The texture rectangle
// trails the stored column by one: the frame shown at birth stays for two frame periods.
template <class Record>
void eFlameParticleSys<Record>::UpdateParticle(const eFlameParticleSysTemplate& flame, Record* record, float seconds)
{
    Record& p = *record;
    const float t = p.age / p.lifetime;

    int alpha = ToAlpha((flame.GetAlphaStart() + (flame.GetAlphaEnd() - flame.GetAlphaStart()) * t) * 255.0f);
    // Scales the alpha by the share of the fade passed: age 0.1 of 0.4 turns 200 into 50. An age
    // from 0 up that is below the fade-in time means that time is above zero. Where both fades
    // overlap, the fade-in wins.
    if (p.age < flame.GetFadeInTime()) {
        alpha = ToAlpha(p.age / flame.GetFadeInTime() * float(alpha));
    } else if (p.age > p.lifetime - flame.GetFadeOutTime()) {
        alpha = ToAlpha((p.lifetime - p.age) / flame.GetFadeOutTime() * float(alpha));
    }
    p.colour.SetAlpha(static_cast<uint8_t>(alpha));

    p.frameTimer -= seconds;
    if (p.frameTimer <= 0.0f) {
        // Adding the period keeps the overshoot, so the average frame rate holds. One update
        // advances by one frame at most, however long its step.
        p.frameTimer += flame.GetFrameTime();
        p.leftU = float(p.frameColumn) * flame.GetTexFrameWidth();
        p.rightU = p.leftU + flame.GetTexFrameWidth();
        // Frames run along a row, then on to the next row, and from the last row back to the
        // first.
        if (++p.frameColumn >= flame.GetFrameXCount()) {
            p.frameColumn = 0;
            if (++p.frameRow >= flame.GetFrameYCount()) {
                p.frameRow = 0;
            }
            p.topV = float(p.frameRow) * flame.GetTexFrameHeight();
            p.bottomV = p.topV + flame.GetTexFrameHeight();
        }
    }

    const float converge =
        flame.GetConvergeSpeedStart() + (flame.GetConvergeSpeedEnd() - flame.GetConvergeSpeedStart()) * t;
    // The horizontal velocity is set anew from the converge speed each time, while the vertical
    // one below accumulates and so keeps its random start. From 2 to 5 over a lifetime of 3 s it
    // gains 1 per second.
    p.velocity.x = p.convergeDirection.x * converge;
    p.velocity.y = p.convergeDirection.y * converge;
    p.velocity.z += (flame.GetSpeedEnd() - flame.GetSpeedStart()) * seconds / p.lifetime;
    p.position.AddScaled(p.position, p.velocity, seconds);
    const float rollRate = flame.GetRollRateStart() + (flame.GetRollRateEnd() - flame.GetRollRateStart()) * t;
    p.roll = WrapDegrees(p.roll + rollRate * p.rollFactor * seconds);
    // The steps add up to the difference between end and start size over a lifetime, so the random
    // offset given at birth remains.
    p.size += (flame.GetSizeEnd() - flame.GetSizeStart()) * seconds / p.lifetime;
    p.age += seconds;
}

// The template bodies are defined here, so each record type in use needs its instantiation in this
// place.
template class eFlameParticleSys<SParticleFireDynObj>;
template class eFlameParticleSys<SParticleFireGround>;
