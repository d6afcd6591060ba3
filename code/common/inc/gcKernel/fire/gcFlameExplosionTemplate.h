#pragma once

// gcFlameExplosionTemplate: what an explodeable object's blast gives off: the flame template's
// "Heat" and "Radius" are the heat burst and its reach, the first geometry template of its
// "Flame" list the explosion effect; its own fields are the push on nearby physics bodies and
// the rumble and camera shake near the blast. A data object loaded from "FlameTemplates"
// ("ft"); read-only once loaded, by any thread.

#include "gcKernel/fire/gcFlameTemplate.h"

class gcFlameExplosionTemplate : public cReflected<gcFlameExplosionTemplate, gcFlameTemplate> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcFlameExplosionTemplate",
        .friendlyName = "Flame Explosion Template", .id = 626};
    static constexpr unsigned int kOldestVersion = 1; // the push's force and radius only
    static constexpr unsigned int kVersion = 2;

    explicit gcFlameExplosionTemplate(cBase* owner) : cReflected(owner) {}
    gcFlameExplosionTemplate& operator=(const gcFlameExplosionTemplate& source) = default;

    // "Impulse" after the flame template's groups, then "Rumble", stored in that order.
    // Versions 1 and 2 are read; a version-1 block keeps the angular force and the rumble.
    static const cFields& Fields();

    float GetImpulseForce() const { return m_fImpulseForce; }
    float GetImpulseRadius() const { return m_fImpulseRadius; }
    float GetMaxAngularForce() const { return m_fMaxAngularForce; }
    float GetRumbleLifeTime() const { return m_fRumbleLifeTime; }
    float GetRumbleRadius() const { return m_fRumbleRadius; }
    float GetRumbleContIntensity() const { return m_fRumbleContIntensity; }
    float GetRumbleCameraIntensity() const { return m_fRumbleCameraIntensity; }

private:
    float m_fImpulseForce = 0.0f; // "LinearForce", metres per second, 0 to 1000
    float m_fImpulseRadius = 0.0f; // metres, 0 to 1000
    float m_fMaxAngularForce = 0.0f; // radians per second, 0 to 1000
    float m_fRumbleLifeTime = 0.0f; // seconds, 0 to 60
    float m_fRumbleRadius = 0.0f; // metres, 0 to 1000
    float m_fRumbleContIntensity = 0.0f; // 0 to 1
    float m_fRumbleCameraIntensity = 0.0f; // 0 to 1
};

extern template class cReflected<gcFlameExplosionTemplate, gcFlameTemplate>;
