#pragma once

// gcFireContExplodeable: the fire container of an entity that blows up when it gets hot. It
// has no nodes: heat gathers into one temperature; at the material's ignition temperature it
// arms, counts down the template's "Explosion Delay", warns its owner ("FcOnIgnite") just
// before the end and explodes: effect, heat burst, push on nearby physics bodies, rumble and
// camera shake for the first player, projectiles; it hides its owner's model and destroys the
// owner once the rumble has run out. Owned by its entity; updated by its manager
// (gcFireContExplodeableMgr), which runs the steps that reach the owner's scripts outside its
// walks. Main thread, under the fire manager's lock.

#include "gcKernel/fire/gcFireCont.h"

#include <cstdint>

class gcFireContExplodeableTemplate;
class gcFlameExplosionTemplate;
class gcFlammableMaterial;

class gcFireContExplodeable : public cReflected<gcFireContExplodeable, gcFireCont> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcFireContExplodeable", .friendlyName = "Explodeable Fire Cont",
        .id = 628};
    static constexpr unsigned int kVersion = 1; // of its empty block, the only one read
    static constexpr float kDefaultRadius = 1.0f; // metres, for an owner of negative radius
    static constexpr float kWarningFrom = 0.03f; // seconds left: the owner hears "FcOnIgnite"
    static constexpr float kWarningUntil = 0.06f; // seconds left: within this window, once
    static constexpr unsigned int kDebugHeatColour = 0xFFFF0000u;

    enum EState : int32_t {
        kIdle = 0,
        kArmed = 1,
        kExploded = 2,
        kFinished = 3,
    };

    // The steps that reach the owner's scripts, which the manager runs outside its walks.
    enum EOwnerStep : uint32_t {
        kWarnOwner = 1u << 0,
        kSpawnProjectiles = 1u << 1,
        kDestroyOwner = 1u << 2,
    };

    // Radius from the owner; then it joins its manager and the overlap finder.
    explicit gcFireContExplodeable(cBase* owner);
    // Leaves the manager and the overlap finder.
    ~gcFireContExplodeable() override;
    gcFireContExplodeable(const gcFireContExplodeable&) = delete;
    // The base fields and the explodeable fields; it keeps its own registration (manager,
    // finder, band) and no pending owner steps.
    gcFireContExplodeable& operator=(const gcFireContExplodeable& source);

    // The material's and the explosion template's values; idle, cold, unheated.
    void Reset(cMemPool* pool, bool full) override;

    // Idle and with an active owner: heat within Radius + radius warms it, falling off with
    // the squared distance; at the ignition temperature it arms.
    void ApplyHeat(float amount, const mVec3& centre, float radius, bool queried) override;
    void EmitHeatTo(gcFireCont* /*target*/, float /*seconds*/) override {}
    // With an active owner, in any state: cools by amount, not below 0.
    void ApplyWater(float amount, const mVec3& centre, float radius) override;
    void OnEntityDeactivated() override {}
    // The object band's visit: cool, count down, explode, wait out the rumble.
    void Update(float period, float scaledPeriod) override;
    void OnEntityMoved() override;

    // The temperature, 0 to the ignition temperature; it arms an idle container there, with
    // no delay when forced.
    void SetCurTemp(float value, bool forced);
    // Arms an idle container: the countdown of delay seconds begins.
    void Arm(float delay);
    // The blast: effect, rumble start, heat burst, push.
    void Explode();

    // The steps asked for, in order: warning, projectiles, owner's destruction. Each may run
    // scripts that delete the container; the steps stop once the manager no longer runs
    // this container's steps.
    void RunOwnerSteps() override;
    uint32_t GetPendingSteps() const { return m_nPendingSteps; }

    // ---- Readers ----

    const gcFireContExplodeableTemplate* GetExplodeableTemplate() const;
    // Null without a template or when the handle does not resolve.
    const gcFlammableMaterial* GetMaterial() const;
    const gcFlameExplosionTemplate* GetFlameTemplate() const;
    // The template's "Explosion Delay", 0 without a template.
    float GetExplosionDelay() const;
    // The template's "Count", 0 without a template.
    int GetProjectileCount() const;
    EState GetState() const { return m_nState; }
    float GetRadius() const { return m_fRadius; }
    float GetExplodeTemp() const { return m_fExplodeTemp; }
    float GetCooldownRate() const { return m_fCooldownRate; }
    float GetCurTemp() const { return m_fCurTemp; }
    float GetExplosionHeat() const { return m_fExplosionHeat; }
    float GetExplosionHeatRadius() const { return m_fExplosionHeatRadius; }
    float GetImpulseForce() const { return m_fImpulseForce; }
    float GetImpulseRadiusSq() const { return m_fImpulseRadiusSq; }
    float GetMaxAngularForce() const { return m_fMaxAngularForce; }
    float GetRumbleTimeLeft() const { return m_fRumbleTimeLeft; }
    float GetExplodeTimeLeft() const { return m_fExplodeTimeLeft; }
    bool IsHeated() const { return m_bHeated; }

private:
    // Its owner entity when that is active; null otherwise.
    gcEntity* GetActiveOwner() const;
    // The steps at once without an explodeable manager, else through it.
    void RequestOwnerStep(EOwnerStep step);
    void UpdateArmed(float seconds);
    void UpdateExploded(float seconds);
    // The first player's controller rumble and camera shake, fading over the rumble's life
    // and with the distance to the camera.
    void UpdateRumble(float seconds);
    void CreateEffect();
    void PushBodies() const;
    void HideOwner() const;
    void WarnOwner() const;
    // One projectile of the template, thrown from the owner; none when it cannot be made.
    void SpawnProjectile() const;
    void DrawHeatSphere() const;
    void SetBoundsAround(const mVec3& centre);

    EState m_nState = kIdle;
    float m_fRadius = 0.0f; // metres: the reach of the heat it takes
    float m_fExplodeTemp = 0.0f; // heat units
    float m_fCooldownRate = 0.0f; // heat units per second
    float m_fCurTemp = 0.0f; // heat units
    float m_fExplosionHeat = 0.0f; // heat units
    float m_fExplosionHeatRadius = 0.0f; // metres
    float m_fImpulseForce = 0.0f; // metres per second: the velocity change at the centre
    float m_fImpulseRadiusSq = 0.0f; // square metres
    float m_fMaxAngularForce = 0.0f; // radians per second: the angular velocity change at the centre
    float m_fRumbleLifeTime = 0.0f; // seconds
    float m_fRumbleRadius = 0.0f; // metres
    float m_fRumbleContIntensity = 0.0f; // 0 to 1
    float m_fRumbleCameraIntensity = 0.0f; // 0 to 1
    float m_fRumbleTimeLeft = 0.0f; // seconds
    float m_fExplodeTimeLeft = 0.0f; // seconds
    bool m_bHeated = false;
    uint32_t m_nPendingSteps = 0; // EOwnerStep bits its manager has yet to run
};

extern template class cReflected<gcFireContExplodeable, gcFireCont>;
