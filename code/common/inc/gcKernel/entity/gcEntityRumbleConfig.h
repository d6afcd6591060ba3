#pragma once

// gcEntityRumbleConfig: one entry of an entity template's "Rumble": controller rumble and
// camera shake near an entity for a while after it was reset or spawned, fading with time
// and distance (gcEntity::CalcRumble). Owned by its entity template. Main thread only.

#include "cFoundation/object/cBase.h"
#include "cFoundation/object/cReflected.h"
#include "cFoundation/system/cTimeValue.h"

class gcEntityRumbleConfig : public cReflected<gcEntityRumbleConfig, cBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcEntityRumbleConfig", .friendlyName = "Entity Rumble Config",
        .id = 162};
    static constexpr unsigned int kVersion = 1; // of the stored block, the only one read

    explicit gcEntityRumbleConfig(cBase* owner) : cReflected(owner) {}
    gcEntityRumbleConfig& operator=(const gcEntityRumbleConfig& source) = default;

    // "General": "Start Delay", "LifeTime", "Radius", "Controller Intensity", "Camera
    // Intensity", stored in that order.
    static const cFields& Fields();

    cTimeValue GetStartDelay() const { return m_tStartDelay; }
    void SetStartDelay(cTimeValue delay) { m_tStartDelay = delay; }
    cTimeValue GetLifeTime() const { return m_tLifeTime; }
    void SetLifeTime(cTimeValue lifeTime) { m_tLifeTime = lifeTime; }
    float GetRadius() const { return m_fRadius; }
    void SetRadius(float radius) { m_fRadius = radius; }
    float GetControllerIntensity() const { return m_fControllerIntensity; }
    void SetControllerIntensity(float intensity) { m_fControllerIntensity = intensity; }
    float GetCameraIntensity() const { return m_fCameraIntensity; }
    void SetCameraIntensity(float intensity) { m_fCameraIntensity = intensity; }

private:
    cTimeValue m_tStartDelay; // 0 to 60 s
    cTimeValue m_tLifeTime; // 0 to 60 s; 0: no end
    float m_fRadius = 10.0f; // 0 to 1000
    float m_fControllerIntensity = 1.0f; // 0 to 1
    float m_fCameraIntensity = 0.0f; // 0 to 1
};

extern template class cReflected<gcEntityRumbleConfig, cBase>;
