#pragma once

// gcProjectileController: the primary controller that flies its entity as a ballistic body
// without the physics simulation: each frame the velocity of the common state falls under
// the map's gravity, a ray or a swept sphere is cast along the step, a hit is reported to
// the surface and to the entity ("Collided") and bounces once with the template's
// restitution, and an attractor target bends the flight. Made by
// gcProjectileControllerTemplate, owned by its entity. Main thread only.

#include "gcKernel/entity/controller/gcEntityController.h"

#include "mAlgebra/mVec3.h"

class gcProjectileControllerTemplate;
struct eRayHit;

class gcProjectileController : public cReflected<gcProjectileController, gcEntityController> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcProjectileController", .friendlyName = "Projectile Controller",
        .id = 242};
    static constexpr unsigned int kVersion = 1; // of the stored block, the only one read
    // Speeds and distances at or below this are at rest.
    static constexpr float kRestSpeed = 0.005f;
    // How far a ray's hit position is lifted off the surface along its normal.
    static constexpr float kRayHitLift = 0.0005f;
    // The uniform draw of the attractor's pull: cEffectRand() times this lies in [0, 1).
    static constexpr float kRandomToUnit = 2.32830602e-10f;

    explicit gcProjectileController(cBase* owner) : cReflected(owner) {}

    // One step of flight of an entity without a parent; a resting one stays where it is.
    void Move(cTimeValue step) override;

private:
    // Where the step ends, which way the projectile then flies and how fast.
    struct tFlight {
        mVec3 position;
        mVec3 direction; // unit, or zero
        float speed;
    };

    const gcProjectileControllerTemplate* GetProjectileTemplate() const;
    // The step from start to end against the world: on a hit, the reports, then at most one
    // bounce.
    void Collide(const gcProjectileControllerTemplate& tuning, gcEntity& shooter, const mVec3& start,
                 const mVec3& end, tFlight* flight);
    // The surface's "OnTouchedProjectile" and the entity's "Collided".
    void ReportHit(const eRayHit& hit, const mVec3& contact, const mVec3& direction);
    // Bends the flight toward the attractor target, when it resolves.
    void Attract(const gcProjectileControllerTemplate& tuning, float seconds, tFlight* flight) const;
};

extern template class cReflected<gcProjectileController, gcEntityController>;
