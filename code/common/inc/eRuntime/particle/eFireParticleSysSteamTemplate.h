#pragma once

// eFireParticleSysSteamTemplate: the template of a steam puff (eFireParticleSysSteam): how
// far from its position a puff may start, how long it lives, the edge lengths it grows
// from and to and how fast it rises. A data object named by the flame templates; read on
// the loader thread or the main thread, used on the main thread.

#include "eRuntime/particle/eFireParticleSysTemplate.h"

#include "mAlgebra/mVec3.h"

class eFireParticleSysSteamTemplate : public cReflected<eFireParticleSysSteamTemplate, eFireParticleSysTemplate> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eFireParticleSysSteamTemplate",
        .friendlyName = "Particle: Steam Template", .id = 737};
    static constexpr unsigned int kVersion = 1; // of its own block, the only one read

    explicit eFireParticleSysSteamTemplate(cBase* owner);
    eFireParticleSysSteamTemplate& operator=(const eFireParticleSysSteamTemplate& source) = default;

    // "Emitter" after the fire particle template's groups; every field is stored.
    static const cFields& Fields();
    // Pre-warms a puff, which counts as one of the puffs in existence.
    bool OnRead(unsigned int version);
    const cType* GetInstanceType() const override;

    // x and y: the largest sideways and depth offsets of a puff from its position; z unused.
    const mVec3& GetEmitterSize() const { return m_vEmitterSize; }
    void SetEmitterSize(const mVec3& size) { m_vEmitterSize = size; }
    // Seconds.
    float GetParticleLifetime() const { return m_fLifetime; }
    void SetParticleLifetime(float seconds) { m_fLifetime = seconds; }
    // The quad's edge length in world units at birth and at the end of its life.
    float GetSizeStart() const { return m_fSizeStart; }
    void SetSizeStart(float size) { m_fSizeStart = size; }
    float GetSizeEnd() const { return m_fSizeEnd; }
    void SetSizeEnd(float size) { m_fSizeEnd = size; }
    // Rising speed in world units per second; negative sinks.
    float GetSpeed() const { return m_fSpeed; }
    void SetSpeed(float speed) { m_fSpeed = speed; }

private:
    alignas(16) mVec3 m_vEmitterSize {0.0f, 0.0f, 0.0f};
    float m_fLifetime = 0.3f; // seconds
    float m_fSizeStart = 0.5f;
    float m_fSizeEnd = 1.0f;
    float m_fSpeed = 3.0f; // world units per second
};

extern template class cReflected<eFireParticleSysSteamTemplate, eFireParticleSysTemplate>;
