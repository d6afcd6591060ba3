/*
 * Runs a set of weather effects under one shared, changing wind. Reset makes one effect for each
 * geometry template, at the same index, and sets the wind to its plain heading, pitch and
 * velocity. Update picks a new random target whenever the timer runs out, moves the current wind
 * towards it, and hands each weather effect the distance the wind covers in that time. Reading
 * from a file ends in a reset, so the effects exist before the first update.
 */
#include "eRuntime/effect/eWeatherSystem.h"

#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cRandom.h"
#include "eRuntime/effect/eWeatherEffect.h"
#include "eRuntime/effect/eWeatherEffectTemplate.h"
#include "eRuntime/system/eReadHandles.h"

#include <algorithm>

template class cReflected<eWeatherSystem, cBase>;

eWeatherSystem* eWeatherSystem::s_pWeatherSystem = nullptr;

namespace {

// (1 - 2r) x amount for a fresh r of the local effects generator: up to amount either way.
float Spread(float amount) { return (1.0f - 2.0f * cEffectRandUnit()) * amount; }

} // namespace

// The newest system takes the global name, even while an older one still exists.
eWeatherSystem::eWeatherSystem(cBase* owner) : cReflected(owner), m_effects(this) { s_pWeatherSystem = this; }

// Only the system Get names lets go of the name: destroying an older one leaves the newer.
eWeatherSystem::~eWeatherSystem()
{
    if (s_pWeatherSystem == this) {
        s_pWeatherSystem = nullptr;
    }
}

// Copies the running wind, its target and its timer along with the settings, so the copy carries
// on from the same moment. The global name stays with whichever system holds it.
eWeatherSystem& eWeatherSystem::operator=(const eWeatherSystem& source)
{
    if (this != &source) {
        cBase::operator=(source);
        m_geomTemplates = source.m_geomTemplates;
        m_effects = source.m_effects;
        m_fWindHeading = source.m_fWindHeading;
        m_fWindHeadingTolerance = source.m_fWindHeadingTolerance;
        m_fWindPitch = source.m_fWindPitch;
        m_fWindPitchTolerance = source.m_fWindPitchTolerance;
        m_fWindVelocity = source.m_fWindVelocity;
        m_fWindVelocityTolerance = source.m_fWindVelocityTolerance;
        m_windChangeRate = source.m_windChangeRate;
        m_fWindChangeRateTolerance = source.m_fWindChangeRateTolerance;
        m_timeToWindChange = source.m_timeToWindChange;
        m_windDirection = source.m_windDirection;
        m_targetWindDirection = source.m_targetWindDirection;
        m_fWindSpeed = source.m_fWindSpeed;
        m_fTargetWindSpeed = source.m_fTargetWindSpeed;
    }
    return *this;
}

const cFields& eWeatherSystem::Fields()
{
    using T = eWeatherSystem;
    // The 10 counts the nine fields and the Wind group start, and the 2 matches the groups General
    // and Wind.
    static const cFieldTable<10, 2> s_fields("General", cBase::Properties(), {
        cField<&T::m_geomTemplates>(cPropertyDesc::List<&T::m_geomTemplates>(cPropertyKind_FirstReference,
            "Geom Templates", "List of geom templates", kMaxTemplates)
                                        .Accepts(eWeatherEffectTemplate::Type()))
            .ReadBy<&eReadHandleList<T, cHandleT<eWeatherEffectTemplate>>>(),
        cGroupStart("Wind"),
        cField<&T::m_fWindHeading>(cPropertyKind_Float, "Wind Heading", "Wind Heading").Shown([](cPropertyDesc& d) {
            d.Range(-180.0, 180.0, 2);
        }),
        cField<&T::m_fWindHeadingTolerance>(cPropertyKind_Float, "Wind Heading Tolerance", "Wind Heading Tolerance")
            .Shown([](cPropertyDesc& d) { d.Range(0.0, 180.0, 2); }),
        cField<&T::m_fWindPitch>(cPropertyKind_Float, "Wind Pitch", "Wind Pitch").Shown([](cPropertyDesc& d) {
            d.Range(-90.0, 90.0, 2);
        }),
        cField<&T::m_fWindPitchTolerance>(cPropertyKind_Float, "Wind Pitch Tolerance", "Wind Pitch Tolerance")
            .Shown([](cPropertyDesc& d) { d.Range(0.0, 90.0, 2); }),
        cField<&T::m_fWindVelocity>(cPropertyKind_Float, "Wind Velocity", "Wind Velocity").Shown([](cPropertyDesc& d) {
            d.Range(0.0, 100.0, 2);
        }),
        cField<&T::m_fWindVelocityTolerance>(cPropertyKind_Float, "Wind Velocity Tolerance %",
            "Wind Velocity Tolerance")
            .Shown([](cPropertyDesc& d) { d.Range(0.0, 100.0, 2); }),
        cField<&T::m_windChangeRate>(cPropertyKind_Time, "Wind Change Rate", "Wind Change Rate")
            .Shown([](cPropertyDesc& d) { d.Range(0.0, 60.0); }),
        cField<&T::m_fWindChangeRateTolerance>(cPropertyKind_Float, "Wind Change Rate Tolerance %",
            "Wind Change Rate Tolerance")
            .Shown([](cPropertyDesc& d) { d.Range(0.0, 100.0, 2); }),
    });
    return s_fields;
}

// A system outside every pool (one on the stack) makes its effects in the global pool.
bool eWeatherSystem::OnRead(unsigned int /*version*/)
{
    cMemPool* const pool = cMemPool::GetPoolFromPtr(this);
    // Passing false leaves out the base class's reset, as the object has just been read.
    Reset(pool != nullptr ? pool : cMemPool::GetGlobalPool(), false);
    return true;
}

void eWeatherSystem::Reset(cMemPool* pool, bool full)
{
    if (full) {
        cBase::Reset(pool, full);
    }
    m_effects.SetSize(m_geomTemplates.GetSize());
    for (int i = 0; i < m_geomTemplates.GetSize(); ++i) {
        // The instance already in the slot is taken out and offered to the template call, and
        // whatever pointer comes back goes into the same slot, so effect i belongs to template i.
        eGeom* geom = m_effects.Take(i);
        eGeomTemplate::CreateAndResetInstance(pool, this, m_geomTemplates[i].Get(), &geom);
        m_effects.Set(i, geom);
    }
    // A timer at zero makes the first update pick a target, while the wind itself starts without
    // any random part.
    m_timeToWindChange = 0;
    m_windDirection = eWeatherDirection(m_fWindHeading, m_fWindPitch);
    m_targetWindDirection = m_windDirection;
    m_fWindSpeed = m_fWindVelocity;
    m_fTargetWindSpeed = m_fWindVelocity;
}

void eWeatherSystem::AddToWorld(eWorld* world)
{
    for (int i = 0; i < m_effects.GetSize(); ++i) {
        // A slot can be empty, so each one is tested.
        if (eGeom* const effect = m_effects.Get(i)) {
            effect->AddToWorld(world);
        }
    }
}

void eWeatherSystem::RemoveFromWorld()
{
    for (int i = 0; i < m_effects.GetSize(); ++i) {
        if (eGeom* const effect = m_effects.Get(i)) {
            effect->RemoveFromWorld();
        }
    }
}

// The random parts never shorten the interval nor slow the wind.
void eWeatherSystem::PickWindTarget()
{
    const float rate = m_windChangeRate.GetSeconds();
    // With a rate of 10 and a tolerance of 50, Spread gives -5 to 5 and the negative half becomes
    // 0, so the interval is 10 to 15 seconds and about half of the picks give exactly 10.
    m_timeToWindChange = cTimeValue::FromSeconds(rate + std::max(0.0f, Spread(rate * 0.01f * m_fWindChangeRateTolerance)));
    const float pitch = std::clamp(Spread(m_fWindPitchTolerance) + m_fWindPitch, -90.0f, 90.0f);
    // The heading is held at the ends, not wrapped round: 170 with a spread of 30 stops at 180.
    const float heading = std::clamp(Spread(m_fWindHeadingTolerance) + m_fWindHeading, -180.0f, 180.0f);
    m_targetWindDirection = eWeatherDirection(heading, pitch);
    // Speed follows the same pattern as the interval: a velocity of 20 with a tolerance of 10
    // gives 20 to 22.
    m_fTargetWindSpeed = m_fWindVelocity + std::max(0.0f, Spread(m_fWindVelocity * 0.01f * m_fWindVelocityTolerance));
}

// The wind blends towards its target once per update, whatever the update's length.
void eWeatherSystem::Update(cTimeValue elapsed)
{
    if (m_timeToWindChange < 1) {
        PickWindTarget();
    }
    // Taken off after the pick, so the update that picks a target also uses up part of its
    // interval. Time overshot at the end is not carried over, as the next pick sets the timer
    // anew.
    m_timeToWindChange -= elapsed;
    m_fWindSpeed = m_fTargetWindSpeed * kWindTake + m_fWindSpeed * kWindKeep;
    m_windDirection.AddScaled(m_targetWindDirection, kWindTake, m_windDirection, kWindKeep);
    // A blend of two unit vectors is shorter than one and has to be stretched back, or the wind
    // would lose speed while turning. Opposite directions can cancel to zero, which has no
    // direction to restore.
    if (m_windDirection.LengthSquared() != 0.0f) {
        m_windDirection.Normalize();
    }
    mVec3 windStep;
    // This is a displacement for the whole update, not a velocity; each effect scales it by its
    // own wind influence.
    windStep.Scale(m_windDirection, elapsed.GetSeconds() * m_fWindSpeed);
    // Held to both lengths, because the template list can change without a reset to match the
    // effects to it.
    for (int i = 0; i < m_geomTemplates.GetSize() && i < m_effects.GetSize(); ++i) {
        eGeom* const geom = m_effects.Get(i);
        if (geom != nullptr && geom->IsA(eWeatherEffect::Type())) {
            static_cast<eWeatherEffect*>(geom)->Update(elapsed, windStep);
        }
    }
}

// Gives the wind as a velocity per second, and out must not be null.
void eWeatherSystem::GetWind(mVec3* out) const { out->Scale(m_windDirection, m_fWindSpeed); }
