#pragma once

// gcProjectileControllerTemplate: the controller template that makes projectile controllers
// (gcProjectileController) and holds their tuning: the flight flags, gravity scale,
// restitution, attractor pull, sphere radius and which surfaces the flight hits. Owned by
// its entity template. Main thread only.

#include "gcKernel/entity/controller/gcEntityControllerTemplate.h"

#include "cFoundation/container/cBitmask.h"

#include <cstdint>

class gcProjectileControllerTemplate
    : public cReflected<gcProjectileControllerTemplate, gcEntityControllerTemplate> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcProjectileControllerTemplate",
        .friendlyName = "Projectile Controller Template", .id = 241};
    static constexpr unsigned int kVersion = 12; // of the stored block
    static constexpr unsigned int kOldestVersion = 10;
    static constexpr unsigned int kFirstHitSoftVersion = 11; // "Hit Soft surfaces" stored
    static constexpr unsigned int kFirstOwnMaskVersion = 12; // the mask is the template's own

    // "Flags": bits of m_nProjectileFlags.
    enum gcFlags : uint32_t {
        kOrientToVelocity = 0x1,
        kNoCollision = 0x2,
        kGuided = 0x4,
        kUseSphereCollision = 0x1000,
    };

    explicit gcProjectileControllerTemplate(cBase* owner) : cReflected(owner) {}

    const cType* GetControllerType() const override;

    uint32_t GetFlags() const { return m_nProjectileFlags; }
    bool GetFlag(int mask) const { return (m_nProjectileFlags & static_cast<uint32_t>(mask)) != 0; }
    void SetFlag(int mask, bool on);
    float GetGravityScale() const { return m_fGravityScale; }
    float GetRestitution() const { return m_fRestitution; }
    float GetAttractorInfluence() const { return m_fAttractorInfluence; }
    float GetAttractorMaxSpeed() const { return m_fAttractorMaxSpeed; }
    float GetRadius() const { return m_fRadius; }
    const cBitmask& GetSurfaceMask() const { return m_surfaceMask; }
    bool HitsSoftSurfaces() const { return m_bHitSoft; }

    // "Projectile Controller": "Surface Mask To Hit", "Gravity Scale", "Restitution",
    // "Flags", "Attractor Influence", "Attractor Max Speed", "Radius" (with sphere
    // collision), "Hit Soft surfaces"; stored mask first, then the flags and the floats.
    static const cFields& Fields();
    // Blocks of versions 10 to 12 are read; before 12 the surface mask is the owning entity
    // template's layer mask, before 11 soft surfaces are not hit.
    bool OnRead(unsigned int version);

private:
    bool UsesSphereCollision() const { return GetFlag(kUseSphereCollision); }

    uint32_t m_nProjectileFlags = 0; // gcFlags
    float m_fGravityScale = 0.0f;
    float m_fRestitution = 1.0f;
    float m_fAttractorInfluence = 0.0f;
    float m_fAttractorMaxSpeed = 0.0f;
    float m_fRadius = 0.0f;
    cBitmask m_surfaceMask {0xFFFFFFFFu};
    bool m_bHitSoft = false;
};

// The table "Flags".
const cEnum* cGetEnum(gcProjectileControllerTemplate::gcFlags);

extern template class cReflected<gcProjectileControllerTemplate, gcEntityControllerTemplate>;
