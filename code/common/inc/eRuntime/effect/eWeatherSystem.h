#pragma once

// eWeatherSystem: the weather of one map: its weather effect templates, one effect per
// template (owned), and the wind that drifts towards a new random target every change
// interval and moves every effect's particles. The system constructed last is the one
// Get names. Holds handles of the templates only. Main thread only.

#include "cFoundation/container/cArray.h"
#include "cFoundation/container/cBaseArray.h"
#include "cFoundation/object/cHandle.h"
#include "cFoundation/system/cTimeValue.h"
#include "eRuntime/geom/eGeom.h"
#include "mAlgebra/mVec3.h"

class eWeatherEffectTemplate;
class eWorld;

class eWeatherSystem : public cReflected<eWeatherSystem, cBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eWeatherSystem", .friendlyName = "WeatherSystem", .id = 405};
    static constexpr unsigned int kVersion = 2; // of its own block, the only one read
    static constexpr int kMaxTemplates = 64; // the most an editor offers
    static constexpr float kWindKeep = 0.98f; // of the wind per update
    static constexpr float kWindTake = 0.01999998f; // of the target per update: the float 1 - 0.98

    // No templates, no effects, the default wind, still air until the first Update; the
    // system becomes the one Get names.
    explicit eWeatherSystem(cBase* owner = nullptr);
    eWeatherSystem(const eWeatherSystem&) = delete;
    // Get names no system afterwards.
    ~eWeatherSystem() override;
    // The templates, the wind properties and state, and copies of the effects.
    eWeatherSystem& operator=(const eWeatherSystem& source);

    static eWeatherSystem* Get() { return s_pWeatherSystem; }

    // "General": "Geom Templates"; "Wind" after it. Stored: the templates, then the wind
    // properties. Version 2 only; another, or a template list the block cannot hold, skips
    // the block and gives false with the template list as it was.
    static const cFields& Fields();
    // A read system builds its effects (Reset).
    bool OnRead(unsigned int version);
    // With full, the base's reset; then one effect per template, each made or kept and
    // reset (none where a template does not resolve), and the wind set to its configured
    // heading, pitch and speed.
    void Reset(cMemPool* pool, bool full) override;

    // Each effect into world and its list outside rooms, and out of it again.
    void AddToWorld(eWorld* world);
    void RemoveFromWorld();
    // Moves the wind towards its target (a new one once the change interval has passed)
    // and every effect's particles with it.
    void Update(cTimeValue elapsed);

    // The wind velocity: its direction times its speed.
    void GetWind(mVec3* out) const;
    int GetNumGeoms() const { return m_effects.GetSize(); }
    // Null where the template did not resolve; no bounds check.
    eGeom* GetGeom(int index) const { return const_cast<eGeom*>(m_effects.Get(index)); }

    cArray<cHandleT<eWeatherEffectTemplate>>& GetGeomTemplates() { return m_geomTemplates; }
    const cArray<cHandleT<eWeatherEffectTemplate>>& GetGeomTemplates() const { return m_geomTemplates; }
    void SetWindHeading(float heading, float tolerance)
    {
        m_fWindHeading = heading;
        m_fWindHeadingTolerance = tolerance;
    }
    void SetWindPitch(float pitch, float tolerance)
    {
        m_fWindPitch = pitch;
        m_fWindPitchTolerance = tolerance;
    }
    void SetWindVelocity(float velocity, float tolerancePercent)
    {
        m_fWindVelocity = velocity;
        m_fWindVelocityTolerance = tolerancePercent;
    }
    void SetWindChangeRate(cTimeValue rate, float tolerancePercent)
    {
        m_windChangeRate = rate;
        m_fWindChangeRateTolerance = tolerancePercent;
    }
    const mVec3& GetWindDirection() const { return m_windDirection; }
    const mVec3& GetTargetWindDirection() const { return m_targetWindDirection; }
    float GetWindSpeed() const { return m_fWindSpeed; }
    float GetTargetWindSpeed() const { return m_fTargetWindSpeed; }
    cTimeValue GetTimeToWindChange() const { return m_timeToWindChange; }

private:
    // A new target direction and speed and the time until the next one.
    void PickWindTarget();

    cArray<cHandleT<eWeatherEffectTemplate>> m_geomTemplates;
    cBaseArrayT<eGeom> m_effects; // one per template, at its index; null where it does not resolve
    float m_fWindHeading = 0.0f; // degrees
    float m_fWindHeadingTolerance = 45.0f; // degrees either way
    float m_fWindPitch = -45.0f; // degrees
    float m_fWindPitchTolerance = 30.0f; // degrees either way
    float m_fWindVelocity = 5.0f; // metres per second
    float m_fWindVelocityTolerance = 0.0f; // per cent, never slower
    cTimeValue m_windChangeRate = 0; // 0: a new target every update
    float m_fWindChangeRateTolerance = 0.5f; // per cent, never sooner
    cTimeValue m_timeToWindChange = 0;
    mVec3 m_windDirection = mVec3::Zero(); // unit unless zero
    mVec3 m_targetWindDirection = mVec3::Zero();
    float m_fWindSpeed = 0.0f; // metres per second
    float m_fTargetWindSpeed = 0.0f;

    static eWeatherSystem* s_pWeatherSystem;
};

extern template class cReflected<eWeatherSystem, cBase>;
