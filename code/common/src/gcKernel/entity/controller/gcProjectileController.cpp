/*
 * Flies a projectile by integrating its velocity and casting along each step. Move applies
 * guidance and gravity, then passes a tFlight through Collide, which settles position and bounce,
 * and Attract, which bends the velocity toward a target. Move finally applies the frame and stores
 * the velocity for the next step. Hits are reported to the surface and the entity during Collide,
 * so handlers run in the middle of the step.
 */
#include "gcKernel/entity/controller/gcProjectileController.h"

#include "gcKernel/entity/controller/gcControllerAngles.h"
#include "gcKernel/entity/controller/gcEntityControllerCommonState.h"
#include "gcKernel/entity/controller/gcProjectileControllerTemplate.h"
#include "gcKernel/entity/controller/gcSurface.h"
#include "gcKernel/script/gcEventParams.h"
#include "gcKernel/script/gcEventStackData.h"
#include "gcKernel/script/gcRunningMap.h"

#include "eRuntime/collision/query/eRayCast.h"
#include "eRuntime/collision/query/eSphereCast.h"

#include "cFoundation/system/cRandom.h"

#include <cmath>

template class cReflected<gcProjectileController, gcEntityController>;

namespace {

// How much the attractor's pull along the target's up axis is strengthened.
constexpr float kAttractorUpScale = 1.5f;

// The cast of the step; a sphere hit's position is the sphere's centre there.
bool Cast(const gcProjectileControllerTemplate& tuning, const eDynamicModel& model, eDynamicGeom* shooterRoot,
          eDynamicGeom* ownRoot, const mVec3& start, const mVec3& end, eRayHit* hit)
{
    const eWorld* const world = model.GetWorld();
    // Outside a world there is nothing to hit, and the caller treats the step as free flight.
    if (world == nullptr) {
        return false;
    }
    // Generic over the cast type, so ray and sphere share the same setup. The shooter's and the
    // projectile's own geometry are ignored; otherwise a shot could hit them as it leaves.
    const auto run = [&](auto& cast) {
        cast.AddIgnoreGeom(shooterRoot);
        cast.AddIgnoreGeom(ownRoot);
        cast.SetIgnoreSoft(!tuning.HitsSoftSurfaces());
        const bool found = cast.Intersect(world, model.GetPrimaryRoom());
        *hit = cast.hit;
        return found;
    };
    const unsigned int mask = tuning.GetSurfaceMask().GetMask();
    if (tuning.GetFlag(gcProjectileControllerTemplate::kUseSphereCollision)) {
        eSphereCast sphere(start, end, tuning.GetRadius(), mask, 0);
        return run(sphere);
    }
    eRayCast ray(start, end, mask, false);
    return run(ray);
}

} // namespace

// Gives null for a missing template or one of another type, and Move then does nothing further.
const gcProjectileControllerTemplate* gcProjectileController::GetProjectileTemplate() const
{
    const gcEntityControllerTemplate* const controllerTemplate = GetTemplate();
    return controllerTemplate != nullptr && controllerTemplate->IsA(gcProjectileControllerTemplate::Type())
               ? static_cast<const gcProjectileControllerTemplate*>(controllerTemplate)
               : nullptr;
}

// The flight's direction is that of the new velocity, so that a step of zero length keeps
// the velocity it does not use.
void gcProjectileController::Move(cTimeValue step)
{
    HandleNextAnimation(step);
    gcEntity* const entity = GetEntity();
    gcEntityControllerCommonState* const common = GetCommonState();
    const gcProjectileControllerTemplate* const tuning = GetProjectileTemplate();
    if (entity == nullptr || entity->GetParent() != nullptr || common == nullptr || tuning == nullptr) {
        return;
    }
    const float seconds = step.GetSeconds();
    const float speed = common->m_velocity.Length();
    // A projectile at rest is left before gravity is added, so it doesn't start falling again by
    // itself.
    if (speed <= kRestSpeed) {
        return;
    }
    const mOCS modelFrame = entity->GetModel().GetLocalToWorld(); // the "Collided" handlers may move it
    mVec3 velocity = common->m_velocity;
    if (tuning->GetFlag(gcProjectileControllerTemplate::kGuided)) {
        // Guidance replaces the direction with the model's second axis and keeps the speed.
        velocity.Scale(modelFrame.basis[1], speed);
    }
    // Example: a gravity scale of 0.5 and a step of 0.1 seconds add 0.05 of the gravity vector.
    velocity.AddScaled(gcRunningMap::Get().GetGravity(), tuning->GetGravityScale() * seconds);

    tFlight flight {modelFrame.origin, velocity, 0.0f};
    // Normalize returns the former length, so direction and speed together still describe the new
    // velocity.
    flight.speed = flight.direction.Normalize();
    mVec3 end;
    end.AddScaled(modelFrame.origin, velocity, seconds);
    gcEntity* const originator = entity->GetOriginator();
    // A projectile without an originator counts as its own shooter. Collide must come before
    // Attract, which measures the pull from the position reached here.
    Collide(*tuning, originator != nullptr ? *originator : *entity, modelFrame.origin, end, &flight);
    Attract(*tuning, seconds, &flight);

    mOCS frame = modelFrame;
    if (tuning->GetFlag(gcProjectileControllerTemplate::kOrientToVelocity)) {
        // A zero direction can't orient anything, so the frame keeps its basis.
        if (flight.direction.LengthSquared() > 0.0f) {
            frame.basis.SetDir(flight.direction);
        }
    } else {
        mVec3 hpr = gcControllerAngles::HeadingPitchRollOf(modelFrame);
        HandleHPRChange(&hpr, step);
        frame.basis.SetHPR(hpr);
    }
    // The rest threshold serves as a distance here: a smaller shift is dropped, so the projectile
    // doesn't creep.
    frame.origin = flight.position.Distance(modelFrame.origin) < kRestSpeed ? modelFrame.origin : flight.position;
    ApplyMovement(step, &frame);
    // Stored after ApplyMovement, so the next step starts from the flight's velocity, with bounce
    // and attraction included.
    common->m_velocity.Scale(flight.direction, flight.speed);
}

void gcProjectileController::Collide(const gcProjectileControllerTemplate& tuning, gcEntity& shooter,
                                     const mVec3& start, const mVec3& end, tFlight* flight)
{
    // Again the threshold is compared with a length. On such a short step the flight stays at its
    // start and keeps its velocity.
    const float remaining = start.Distance(end);
    if (remaining <= kRestSpeed) {
        return;
    }
    gcEntity& entity = *GetEntity();
    eRayHit hit;
    if (tuning.GetFlag(gcProjectileControllerTemplate::kNoCollision) ||
        !Cast(tuning, entity.GetModel(), shooter.GetModel().GetRoot(), entity.GetModel().GetRoot(), start, end, &hit)) {
        flight->position = end;
        return;
    }
    const bool sphere = tuning.GetFlag(gcProjectileControllerTemplate::kUseSphereCollision);
    mVec3 contact = hit.position;
    if (sphere) {
        // The hit position is the sphere's centre, so going back one radius along the normal gives
        // the touching point. Example: radius 2 and centre height 5 over a level floor put the
        // contact at height 3.
        contact.AddScaled(hit.normal, -tuning.GetRadius());
    }
    // Reported before the bounce, so handlers get the incoming direction.
    ReportHit(hit, contact, flight->direction);

    const eSurface* const surface = hit.surface.Get();
    // A soft surface is reported but doesn't stop the flight, which goes on to the end of the
    // step.
    if (surface != nullptr && surface->IsSoft()) {
        flight->position = end;
        return;
    }
    flight->position = hit.position;
    if (!sphere) {
        // A ray ends right on the surface, so the point is lifted off it for the next cast to
        // start clear; a sphere's centre already keeps its distance.
        flight->position.AddScaled(hit.normal, kRayHitLift);
    }
    // Example: a speed of 10 with restitution 0.5 leaves 5. What falls to the rest threshold
    // becomes zero, which ends the bouncing.
    flight->speed *= tuning.GetRestitution();
    if (std::fabs(flight->speed) <= kRestSpeed) {
        flight->speed = 0.0f;
    }
    // The handlers run by ReportHit may have marked the projectile for destruction; it then stops
    // where it hit.
    if (entity.IsMarkedForDestroy()) {
        flight->speed = 0.0f;
        return;
    }
    // Mirrors the direction about the surface. Example: (0.6, 0, -0.8) on normal (0, 0, 1) has a
    // dot product of -0.8, so 1.6 is added along the normal, giving (0.6, 0, 0.8).
    flight->direction.AddScaled(hit.normal, -2.0f * flight->direction.Dot(hit.normal));
}

void gcProjectileController::ReportHit(const eRayHit& hit, const mVec3& contact, const mVec3& direction)
{
    gcEntity* const entity = GetEntity();
    mOCS location;
    location.origin = contact;
    location.basis.SetDir(hit.normal);
    cBase* const touched = hit.geom != nullptr ? hit.geom->GetOwner() : nullptr;
    gcEventParams params(entity, touched, &location);
    gcSurface* const surface = gcSurface::FromHandle(hit.surface);
    // The surface's own event needs local control, while the collided message below is sent either
    // way.
    if (surface != nullptr && entity->IsLocallyControlled()) {
        gcEventStackData empty;
        surface->GetOnTouchedProjectile().Apply(params, empty);
    }
    gcEventParams collided(entity, touched, &location);
    // Handlers receive the cosine between flight and normal: -1 for a head-on hit, close to 0 for
    // a grazing one.
    entity->Send(true, gcEntity::kLowHighLevel, gcStateMessages::kCollided, collided,
                 gcEventStackData(direction.Dot(hit.normal)));
}

// The pull points from the flight's end toward the target, a random share of the top speed
// strong, in the target's axes with its up axis strengthened.
void gcProjectileController::Attract(const gcProjectileControllerTemplate& tuning, float seconds,
                                     tFlight* flight) const
{
    const gcEntityControllerCommonState* const common = GetCommonState();
    const gcEntity* const attractor = common->m_hAttractor.Get();
    if (attractor == nullptr) {
        return;
    }
    const eDynamicModel& model = attractor->GetModel();
    // A node index beyond this model's nodes is replaced by -1, so the lookup never gets an index
    // past the end.
    const int node = common->m_nAttractorNode < model.GetNodeFrames().GetSize() ? common->m_nAttractorNode : -1;
    mOCS target;
    model.GetSubObjectToWorld(node, &target);

    mVec3 away;
    away.Sub(flight->position, target.origin);
    mVec3 local;
    // Working in the target's axes lets the up component be scaled separately below.
    local.XformInv(away, target.basis);
    local.Normalize();
    const float maxSpeed = tuning.GetAttractorMaxSpeed();
    // Negative because the vector points away from the target. With a top speed of 40, a scaled
    // random value of 0 gives -20 and a value of 1 gives -40.
    const float pull = -(maxSpeed * 0.5f) * (1.0f + float(cEffectRand()) * kRandomToUnit);
    local.Set(local.x * pull, local.y * pull, local.z * pull * kAttractorUpScale);
    mVec3 steering;
    steering.Xform(local, target.basis);

    mVec3 velocity;
    velocity.Scale(flight->direction, flight->speed);
    // The position is already settled, so the pull changes the course from the next step on.
    velocity.AddScaled(steering, seconds * tuning.GetAttractorInfluence());
    flight->direction = velocity;
    // Split again into unit direction and length, so the pull can change the speed as well as the
    // heading.
    flight->speed = flight->direction.Normalize();
}
