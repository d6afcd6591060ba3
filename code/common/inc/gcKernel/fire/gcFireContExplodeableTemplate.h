#pragma once

// gcFireContExplodeableTemplate: how an entity blows up when it gets hot: the flammable
// material whose ignition temperature arms it, the explosion flame template, the delay
// between arming and the blast, and the projectiles the blast throws within its heading,
// pitch and speed clamps. Named by an entity template's "Fire Controller Template"; makes
// a gcFireContExplodeable. A data object in "FireControllerTemplates" ("fct"); read-only
// once loaded, by any thread.

#include "gcKernel/fire/gcFireContTemplate.h"

#include "cFoundation/object/cHandle.h"

#include <cstdint>

class gcEntityTemplate;
class gcFlameExplosionTemplate;
class gcFlammableMaterial;

class gcFireContExplodeableTemplate : public cReflected<gcFireContExplodeableTemplate, gcFireContTemplate> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcFireContExplodeableTemplate",
        .friendlyName = "Explodeable Fire Cont Template", .id = 627};
    static constexpr unsigned int kOldestVersion = 1; // the two handles only
    static constexpr unsigned int kDelayVersion = 2; // adds "Explosion Delay"
    static constexpr unsigned int kVersion = 3; // adds the projectiles
    static constexpr int kMaxProjectiles = 100;

    explicit gcFireContExplodeableTemplate(cBase* owner) : cReflected(owner) {}
    gcFireContExplodeableTemplate& operator=(const gcFireContExplodeableTemplate& source) = default;

    // "General" after the base groups ("Flammable Material", "Flame Template", "Explosion
    // Delay"), then "Projectiles".
    // "General" (material, flame, "Explosion Delay") after the container template's, then
    // "Projectiles" (template, "Count", the six clamps); the block stores the material, the
    // flame, the delay, the count, the projectile template and the clamps, and the visit
    // takes the material, the flame template and the projectile template. Versions 1 to 3
    // are read; fields an older block lacks keep their values; a "Count" outside 0 to 100
    // (logged) fails the read.
    static const cFields& Fields();
    const cType* GetInstanceType() const override;

    // Null when the handle does not resolve.
    const gcFlammableMaterial* GetFlammableMaterial() const;
    const gcFlameExplosionTemplate* GetFlameTemplate() const;
    gcEntityTemplate* GetProjectileTemplate() const;
    float GetExplosionDelay() const { return m_fExplosionDelay; }
    int GetProjectileCount() const { return m_nProjectileCount; }
    // The projectiles' clamps, in degrees and metres per second.
    float GetMinHeading() const { return m_fMinHeading; }
    float GetMaxHeading() const { return m_fMaxHeading; }
    float GetMinPitch() const { return m_fMinPitch; }
    float GetMaxPitch() const { return m_fMaxPitch; }
    float GetMinSpeed() const { return m_fMinSpeed; }
    float GetMaxSpeed() const { return m_fMaxSpeed; }

    void SetFlammableMaterial(cHandleT<gcFlammableMaterial> material) { m_flammableMaterial = material; }
    void SetFlameTemplate(cHandleT<gcFlameExplosionTemplate> flameTemplate) { m_flameTemplate = flameTemplate; }
    void SetProjectileTemplate(cHandleT<gcEntityTemplate> projectile) { m_projectileTemplate = projectile; }

private:
    cHandleT<gcFlammableMaterial> m_flammableMaterial;
    cHandleT<gcFlameExplosionTemplate> m_flameTemplate;
    float m_fExplosionDelay = 0.2f; // seconds, 0 to 1000
    int32_t m_nProjectileCount = 0; // "Count", 0 to 100
    cHandleT<gcEntityTemplate> m_projectileTemplate;
    float m_fMinHeading = -180.0f; // degrees
    float m_fMaxHeading = 180.0f; // degrees
    float m_fMinPitch = -90.0f; // degrees
    float m_fMaxPitch = 90.0f; // degrees
    float m_fMinSpeed = 5.0f; // metres per second
    float m_fMaxSpeed = 10.0f; // metres per second
};

extern template class cReflected<gcFireContExplodeableTemplate, gcFireContTemplate>;
