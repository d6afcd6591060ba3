#pragma once

// eWeatherEffectTemplate: the template of one kind of weather particle (eWeatherEffect):
// how many, how large, where they fade near and far, how they move with their emission
// direction and the wind, how they stretch with motion blur, and the material they are
// drawn with. Holds a handle of its material only. Threads as eGeomTemplate.

#include "eRuntime/geom/eGeomTemplate.h"

#include <cstdint>

class eWeatherEffectMtl;

class eWeatherEffectTemplate : public cReflected<eWeatherEffectTemplate, eGeomTemplate> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eWeatherEffectTemplate", .friendlyName = "WeatherEffectTemplate",
        .id = 401};
    static constexpr unsigned int kVersion = 4; // of its own block, the only one read
    // The most particles an effect draws: its visible list has this many entries.
    static constexpr int kMaxParticles = 2000;
    static constexpr float kEmitterScale = 1.4142f; // cube edge per far fade distance

    explicit eWeatherEffectTemplate(cBase* owner = nullptr) : cReflected(owner) {}
    // Every property, the template part included.
    eWeatherEffectTemplate& operator=(const eWeatherEffectTemplate& source) = default;

    // "Emitter", "Fading", "Movement", "Motion Blur", after the geometry template's.
    // Version 4 only. A material that is not loaded leaves the handle empty; a particle count
    // outside 0 to kMaxParticles refuses the block before the fields stored after it.
    static const cFields& Fields();

    const cType* GetInstanceType() const override;

    // The edge of the particle cube: Far Fade × 1.4142.
    float GetEmitterSize() const { return m_fFarFade * kEmitterScale; }

    const cHandleT<eWeatherEffectMtl>& GetMaterial() const { return m_material; }
    void SetMaterial(const cHandleT<eWeatherEffectMtl>& material) { m_material = material; }
    int GetMaxParticles() const { return m_nMaxParticles; }
    void SetMaxParticles(int count) { m_nMaxParticles = count; }
    float GetEmissionHeading() const { return m_fEmissionHeading; }
    float GetEmissionPitch() const { return m_fEmissionPitch; }
    void SetEmission(float heading, float pitch, float velocity)
    {
        m_fEmissionHeading = heading;
        m_fEmissionPitch = pitch;
        m_fParticleVelocity = velocity;
    }
    float GetParticleVelocity() const { return m_fParticleVelocity; }
    float GetParticleSize() const { return m_fParticleSize; }
    void SetParticleSize(float size) { m_fParticleSize = size; }
    float GetNearFadeStart() const { return m_fNearFadeStart; }
    float GetNearFadeDistance() const { return m_fNearFadeDistance; }
    float GetFarFade() const { return m_fFarFade; }
    float GetFarFadeDistance() const { return m_fFarFadeDistance; }
    void SetFades(float nearStart, float nearDistance, float farFade, float farDistance)
    {
        m_fNearFadeStart = nearStart;
        m_fNearFadeDistance = nearDistance;
        m_fFarFade = farFade;
        m_fFarFadeDistance = farDistance;
    }
    float GetWindInfluence() const { return m_fWindInfluence; }
    float GetWindInfluenceTolerance() const { return m_fWindInfluenceTolerance; }
    void SetWindInfluence(float influence, float tolerancePercent)
    {
        m_fWindInfluence = influence;
        m_fWindInfluenceTolerance = tolerancePercent;
    }
    bool GetEnableMotionBlur() const { return m_bEnableMotionBlur; }
    float GetCameraVelocityScale() const { return m_fCameraVelocityScale; }
    float GetStartBlurVelocity() const { return m_fStartBlurVelocity; }
    float GetTransitionVelocity() const { return m_fTransitionVelocity; }
    float GetMaxVelocity() const { return m_fMaxVelocity; }
    void SetMotionBlur(bool enable, float cameraVelocityScale, float start, float transition, float maximum)
    {
        m_bEnableMotionBlur = enable;
        m_fCameraVelocityScale = cameraVelocityScale;
        m_fStartBlurVelocity = start;
        m_fTransitionVelocity = transition;
        m_fMaxVelocity = maximum;
    }

private:
    bool IsMotionBlurred() const { return m_bEnableMotionBlur; }

    int32_t m_nMaxParticles = 500; // 0 to kMaxParticles
    float m_fEmissionHeading = 0.0f; // degrees
    float m_fEmissionPitch = -90.0f; // degrees, straight down
    float m_fParticleVelocity = 1.0f; // metres per second
    float m_fParticleSize = 0.1f; // metres, the quad's side
    float m_fNearFadeStart = 0.0f; // metres along the view
    float m_fNearFadeDistance = 0.0f; // metres
    float m_fFarFade = 50.0f; // metres along the view, where particles end
    float m_fFarFadeDistance = 10.0f; // metres before the far fade
    float m_fWindInfluence = 1.0f;
    float m_fWindInfluenceTolerance = 0.25f; // per cent, one-sided
    cHandleT<eWeatherEffectMtl> m_material;
    bool m_bEnableMotionBlur = false;
    float m_fCameraVelocityScale = 10.0f;
    float m_fStartBlurVelocity = 2.5f; // of the scaled velocity
    float m_fTransitionVelocity = 10.0f; // full blur from here
    float m_fMaxVelocity = 100.0f; // the longest stretch
};

extern template class cReflected<eWeatherEffectTemplate, eGeomTemplate>;
