/*
 * Runs an object that heats up, waits out a delay and then explodes. Heat or SetCurTemp arms it,
 * Update counts down, and the blast gives off heat, pushes bodies and shakes the first player's
 * camera and controller. The owner is hidden at once but destroyed only after the rumble has
 * faded, which moves the state from idle through armed and exploded to finished. Whatever reaches
 * the owner's scripts is collected as step bits and carried out in RunOwnerSteps, since a script
 * may delete the container.
 */
#include "gcKernel/fire/gcFireContExplodeable.h"

#include "gcKernel/camera/gcCamera.h"
#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/entity/gcEntityTemplate.h"
#include "gcKernel/fire/gcFireContExplodeableMgr.h"
#include "gcKernel/fire/gcFireContExplodeableTemplate.h"
#include "gcKernel/fire/gcFireMgr.h"
#include "gcKernel/fire/gcFlameExplosionTemplate.h"
#include "gcKernel/fire/gcFlammableMaterial.h"
#include "gcKernel/net/gcPlayer.h"
#include "gcKernel/ui/gcViewport.h"

#include "cFoundation/system/cGUID.h"
#include "cFoundation/system/cRandom.h"
#include "eRuntime/editor/eSphereHelper.h"
#include "eRuntime/geom/eGeom.h"
#include "eRuntime/input/eInputJoystick.h"
#include "eRuntime/model/eDynamicModel.h"
#include "eRuntime/physics/controller/ePhysicsController.h"

#include <algorithm>
#include <cmath>

template class cReflected<gcFireContExplodeable, gcFireCont>;

gcFireContExplodeable::gcFireContExplodeable(cBase* owner) : cReflected(owner)
{
    SetType(kExplodeable);
    if (const gcEntity* const entity = GetEntity()) {
        m_fRadius = entity->GetRadius();
        // A negative radius from the entity is replaced by the default, and the box is then built
        // from it around the entity's origin.
        if (m_fRadius < 0.0f) {
            m_fRadius = kDefaultRadius;
            SetBoundsAround(entity->GetLocalToWorld().origin);
        }
    }
    Register(kExplodeable);
}

gcFireContExplodeable::~gcFireContExplodeable() { Unregister(); }

gcFireContExplodeable& gcFireContExplodeable::operator=(const gcFireContExplodeable& source)
{
    if (this == &source) {
        return *this;
    }
    // The manager, the finder index and the update list entry say where this very object is
    // registered. They are saved before the base assignment and put back after it, so that two
    // containers never claim the same entry.
    gcFireContMgr* const manager = GetFireContMgr();
    const int finderIndex = GetSweepAndPruneIdx();
    const auto updateEntry = GetUpdateListIter();
    const int updateList = GetUpdateList();
    const cTimeValue nextUpdate = GetNextUpdateTime();
    const uint32_t pendingSteps = m_nPendingSteps;
    gcFireCont::operator=(source);
    SetFireContMgr(manager);
    SetSweepAndPruneIdx(finderIndex);
    SetUpdateListIter(updateEntry);
    SetUpdateList(updateList);
    SetNextUpdateTime(nextUpdate);
    m_nState = source.m_nState;
    m_fRadius = source.m_fRadius;
    m_fExplodeTemp = source.m_fExplodeTemp;
    m_fCooldownRate = source.m_fCooldownRate;
    m_fCurTemp = source.m_fCurTemp;
    m_fExplosionHeat = source.m_fExplosionHeat;
    m_fExplosionHeatRadius = source.m_fExplosionHeatRadius;
    m_fImpulseForce = source.m_fImpulseForce;
    m_fImpulseRadiusSq = source.m_fImpulseRadiusSq;
    m_fMaxAngularForce = source.m_fMaxAngularForce;
    m_fRumbleLifeTime = source.m_fRumbleLifeTime;
    m_fRumbleRadius = source.m_fRumbleRadius;
    m_fRumbleContIntensity = source.m_fRumbleContIntensity;
    m_fRumbleCameraIntensity = source.m_fRumbleCameraIntensity;
    m_fRumbleTimeLeft = source.m_fRumbleTimeLeft;
    m_fExplodeTimeLeft = source.m_fExplodeTimeLeft;
    m_bHeated = source.m_bHeated;
    // Steps already asked for belong to this object's own owner, so the source's are not taken
    // over.
    m_nPendingSteps = pendingSteps;
    return *this;
}

// Bounds and the overlap finder stay as they are.
void gcFireContExplodeable::Reset(cMemPool* pool, bool full)
{
    gcFireCont::Reset(pool, full);
    // Without a material or a flame template the matching values keep what they had before.
    if (const gcFlammableMaterial* const material = GetMaterial()) {
        m_fExplodeTemp = material->GetIgnitionTemp();
        m_fCooldownRate = material->GetCooldownRate();
    }
    if (const gcFlameExplosionTemplate* const flame = GetFlameTemplate()) {
        m_fImpulseForce = flame->GetImpulseForce();
        // Squared once here, because PushBodies compares squared distances.
        m_fImpulseRadiusSq = flame->GetImpulseRadius() * flame->GetImpulseRadius();
        m_fMaxAngularForce = flame->GetMaxAngularForce();
        m_fRumbleLifeTime = flame->GetRumbleLifeTime();
        m_fRumbleRadius = flame->GetRumbleRadius();
        m_fRumbleContIntensity = flame->GetRumbleContIntensity();
        m_fRumbleCameraIntensity = flame->GetRumbleCameraIntensity();
        m_fExplosionHeat = flame->GetHeat();
        m_fExplosionHeatRadius = flame->GetRadius();
    }
    m_nState = kIdle;
    m_fCurTemp = 0.0f;
    m_fRumbleTimeLeft = 0.0f;
    m_fExplodeTimeLeft = 0.0f;
    m_bHeated = false;
}

// ---- Template values ----

const gcFireContExplodeableTemplate* gcFireContExplodeable::GetExplodeableTemplate() const
{
    return GetTemplateOf<gcFireContExplodeableTemplate>();
}

const gcFlammableMaterial* gcFireContExplodeable::GetMaterial() const
{
    return GetMaterialOf<gcFireContExplodeableTemplate>();
}

const gcFlameExplosionTemplate* gcFireContExplodeable::GetFlameTemplate() const
{
    const gcFireContExplodeableTemplate* const fireTemplate = GetExplodeableTemplate();
    return fireTemplate != nullptr ? fireTemplate->GetFlameTemplate() : nullptr;
}

float gcFireContExplodeable::GetExplosionDelay() const
{
    const gcFireContExplodeableTemplate* const fireTemplate = GetExplodeableTemplate();
    return fireTemplate != nullptr ? fireTemplate->GetExplosionDelay() : 0.0f;
}

int gcFireContExplodeable::GetProjectileCount() const
{
    const gcFireContExplodeableTemplate* const fireTemplate = GetExplodeableTemplate();
    return fireTemplate != nullptr ? fireTemplate->GetProjectileCount() : 0;
}

gcEntity* gcFireContExplodeable::GetActiveOwner() const
{
    gcEntity* const entity = GetEntity();
    return entity != nullptr && entity->IsActive() ? entity : nullptr;
}

// ---- Heat and water ----

void gcFireContExplodeable::ApplyHeat(float amount, const mVec3& centre, float radius, bool /*queried*/)
{
    // Once armed, further heat has no effect. That includes the heat of its own blast, should
    // g_FireMgr.ApplyHeat bring it back here while the state is still armed.
    if (m_nState != kIdle || GetActiveOwner() == nullptr) {
        return;
    }
    const float distSq = centre.DistanceSquared(GetPos());
    const float reach = m_fRadius + radius;
    const float reachSq = reach * reach;
    if (distSq < reachSq) {
        m_bHeated = true;
        // The reach is the sum of both radii, with a quadratic falloff: with radii 1 and 3 and a
        // distance of 2, the object gets 1 - 4/16 = 0.75 of the amount.
        m_fCurTemp += (1.0f - distSq / reachSq) * amount;
    }
    if (m_fCurTemp >= m_fExplodeTemp) {
        Arm(GetExplosionDelay());
    }
}

void gcFireContExplodeable::ApplyWater(float amount, const mVec3& /*centre*/, float /*radius*/)
{
    if (GetActiveOwner() != nullptr) {
        // Water lowers the temperature but does not touch the state, so an armed object goes on
        // counting down.
        m_fCurTemp = std::max(m_fCurTemp - amount, 0.0f);
    }
}

void gcFireContExplodeable::SetCurTemp(float value, bool forced)
{
    m_fCurTemp = value <= 0.0f ? 0.0f : std::min(value, m_fExplodeTemp);
    if (m_fCurTemp >= m_fExplodeTemp && GetActiveOwner() != nullptr) {
        // A forced call arms with no delay, so the countdown starts at 0.
        Arm(forced ? 0.0f : GetExplosionDelay());
    }
}

void gcFireContExplodeable::Arm(float delay)
{
    // Arming works only from idle, so a second cause cannot restart a running countdown.
    if (m_nState == kIdle) {
        m_nState = kArmed;
        m_fExplodeTimeLeft = delay;
    }
}

// ---- The update ----

// The heated flag lasts one update, so that an object no longer heated cools again.
void gcFireContExplodeable::Update(float period, float /*scaledPeriod*/)
{
    if (GetActiveOwner() == nullptr) {
        return;
    }
    switch (m_nState) {
    case kIdle:
        // Heat received since the last update holds the temperature for this one.
        if (!m_bHeated) {
            m_fCurTemp = std::max(m_fCurTemp - m_fCooldownRate * period, 0.0f);
        }
        break;
    case kArmed:
        UpdateArmed(period);
        break;
    case kExploded:
        UpdateExploded(period);
        break;
    case kFinished:
        break;
    }
    m_bHeated = false;
}

void gcFireContExplodeable::UpdateArmed(float seconds)
{
    UpdateRumble(seconds);
    m_fExplodeTimeLeft -= seconds;
    // The warning is requested on each update whose remaining time falls in this window, and such
    // an update does not go on to the blast.
    if (m_fExplodeTimeLeft > kWarningFrom && m_fExplodeTimeLeft <= kWarningUntil) {
        RequestOwnerStep(kWarnOwner);
        return;
    }
    if (m_fExplodeTimeLeft <= 0.0f) {
        Explode();
        // Projectiles are only requested here; they are created in RunOwnerSteps.
        RequestOwnerStep(kSpawnProjectiles);
        HideOwner();
        DrawHeatSphere();
        m_nState = kExploded;
    }
}

void gcFireContExplodeable::UpdateExploded(float seconds)
{
    UpdateRumble(seconds);
    // Explode set the time left to the rumble's full life. With a life of 0 the next update
    // already ends here.
    if (m_fRumbleTimeLeft <= 0.0f) {
        m_nState = kFinished;
        RequestOwnerStep(kDestroyOwner);
    }
}

// A life of 0 gives no rumble: the faded share is all of it.
void gcFireContExplodeable::UpdateRumble(float seconds)
{
    const gcPlayer* const player = gcPlayer::Get(0);
    gcCamera* const camera = player != nullptr ? player->GetCamera() : nullptr;
    // Counted down before the camera is tested, because UpdateExploded waits for this time to run
    // out even when there is no player to shake.
    m_fRumbleTimeLeft -= seconds;
    const float elapsed = m_fRumbleLifeTime > 0.0f ? (m_fRumbleLifeTime - m_fRumbleTimeLeft) / m_fRumbleLifeTime : 1.0f;
    // While the object is armed the time left is at or below 0, so this is 0 and nothing shakes
    // before the blast. With a life of 2 and 1.5 left it is 0.75.
    const float remaining = 1.0f - std::clamp(elapsed, 0.0f, 1.0f);
    if (camera == nullptr) {
        return;
    }
    const float distance = camera->GetEngineCamera().GetCameraToWorld().origin.Distance(GetPos());
    // A radius of 0 reaches no one (the quotient would be 0 / 0 at the container itself).
    const float reach = m_fRumbleRadius > 0.0f ? 1.0f - std::clamp(distance / m_fRumbleRadius, 0.0f, 1.0f) : 0.0f;
    const int controller = player->GetController();
    if (controller >= 0 && controller < eInputJoystick::kNumSlots) {
        // Distance and time both fade the effect in a straight line: 4 away in a radius of 10
        // gives 0.6, and with 0.75 of the time left the result is 0.45 of the intensity.
        eInputJoystick::AccumulateRumble(controller, reach * m_fRumbleContIntensity * remaining);
    }
    camera->AddShake(reach * m_fRumbleCameraIntensity * remaining);
}

// ---- The blast ----

void gcFireContExplodeable::Explode()
{
    CreateEffect();
    // Starts the fading that UpdateRumble counts down and UpdateExploded waits for.
    m_fRumbleTimeLeft = m_fRumbleLifeTime;
    g_FireMgr.ApplyHeat(m_fExplosionHeat, GetPos(), m_fExplosionHeatRadius, 0.0f);
    PushBodies();
}

// The effect lives on its own in the container's pool; the container keeps no pointer to it.
void gcFireContExplodeable::CreateEffect()
{
    const gcFlameExplosionTemplate* const flame = GetFlameTemplate();
    if (flame == nullptr || flame->GetFireParticleSysTemplates().GetSize() == 0) {
        return;
    }
    // A container without a pool of its own uses the one its memory came from.
    cMemPool* const pool = GetPool() != nullptr ? GetPool() : cMemPool::GetPoolFromPtr(this);
    eGeom* effect = nullptr;
    // Only the first particle system of the template is used; the size test above makes sure there
    // is one.
    eGeomTemplate::CreateAndResetInstance(pool, this, flame->GetFireParticleSysTemplates()[0].Get(), &effect);
    if (effect != nullptr) {
        effect->SetLocalToWorld(GetLocalToWorld());
    }
}

// An entity at the very centre has no direction to be pushed in: it only spins.
void gcFireContExplodeable::PushBodies() const
{
    const gcEntity* const owner = GetEntity();
    const int count = gcEntity::GetNumActiveEntities();
    for (int i = 0; i < count; ++i) {
        gcEntity* const entity = gcEntity::GetActiveEntity(i);
        if (entity == nullptr) {
            break;
        }
        // The owner is passed over by leaving its controller null, the same path as an entity
        // without physics.
        ePhysicsController* const physics = entity != owner ? entity->GetModel().GetCurrentPhysicsController() : nullptr;
        if (physics == nullptr) {
            continue;
        }
        mVec3 offset;
        offset.Sub(entity->GetLocalToWorld().origin, GetPos());
        const float distSq = offset.Dot(offset);
        // A radius of 0 lets nothing through, so the division below never has a zero divisor.
        if (!(distSq < m_fImpulseRadiusSq)) {
            continue;
        }
        const float falloff = 1.0f - distSq / m_fImpulseRadiusSq;
        // Drawn into named values because the order in which call arguments are evaluated is not
        // fixed; this way the random sequence maps to the same axes everywhere.
        const float r1 = cEffectRandUnit();
        const float r2 = cEffectRandUnit();
        const float r3 = cEffectRandUnit();
        mVec3 linear(0.0f);
        if (distSq > 0.0f) {
            linear = offset;
            // Dividing by the distance makes the offset a pure direction. With a force of 100, a
            // radius of 4 and a distance of 2, the falloff is 0.75 and the push has a length of
            // 75.
            linear.Scale(m_fImpulseForce * falloff / std::sqrt(distSq));
        }
        mVec3 angular(r1, r2, r3);
        angular.Scale(m_fMaxAngularForce * falloff);
        physics->ApplyImpulse(0, linear, angular);
    }
}

void gcFireContExplodeable::HideOwner() const
{
    if (gcEntity* const entity = GetEntity()) {
        // The entity itself lives on until the rumble is over, since the container still needs it
        // for its updates.
        entity->GetModel().SetOpacity(0.0f);
    }
}

void gcFireContExplodeable::DrawHeatSphere() const
{
    if (!g_FireMgr.IsDebugDrawHeat()) {
        return;
    }
    if (const gcViewport* const viewport = gcViewport::Get(0)) {
        eSphereHelper(GetPos(), m_fExplosionHeatRadius, kDebugHeatColour, 0)
            .Cull(viewport->GetCamera().GetEngineCamera());
    }
}

// ---- The steps that reach the owner's scripts ----

void gcFireContExplodeable::RequestOwnerStep(EOwnerStep step)
{
    // Read before the new bit is added: only the first step asks for a run, and later ones join
    // it.
    const bool queued = m_nPendingSteps != 0;
    m_nPendingSteps |= step;
    if (!queued) {
        RequestOwnerSteps();
    }
}

void gcFireContExplodeable::RunOwnerSteps()
{
    const uint32_t steps = m_nPendingSteps;
    // Taken and cleared before any script runs: a step requested meanwhile starts a new run, and
    // no member has to be written after the container may be gone.
    m_nPendingSteps = 0;
    const gcFireContMgr* const manager = GetFireContMgr();
    gcFireContExplodeable* const self = this;
    // Without a manager nothing can tell that a script deleted the container.
    const auto alive = [manager, self] { return manager == nullptr || manager->IsRunningOwnerSteps(self); };
    if ((steps & kWarnOwner) != 0) {
        WarnOwner();
    }
    // The count is read only after the test, as the warning may have deleted the container.
    const int projectiles = (steps & kSpawnProjectiles) != 0 && alive() ? GetProjectileCount() : 0;
    // Tested again before each projectile, since creating and activating one may delete the
    // container too.
    for (int i = 0; i < projectiles && alive(); ++i) {
        SpawnProjectile();
    }
    if ((steps & kDestroyOwner) != 0 && alive()) {
        if (gcEntity* const entity = GetEntity()) {
            entity->Destroy(cTimeValue());
        }
    }
}

void gcFireContExplodeable::WarnOwner() const
{
    if (gcEntity* const entity = GetEntity()) {
        gcEventParams params;
        entity->Send(true, gcEntity::kLowHighLevel, gcStateMessages::kFcOnIgnite, params, gcEventStackData());
    }
}

// Heading, pitch and speed drawn in that order, each uniform between its clamps.
void gcFireContExplodeable::SpawnProjectile() const
{
    const gcFireContExplodeableTemplate* const fireTemplate = GetExplodeableTemplate();
    gcEntity* const owner = GetEntity();
    gcEntityTemplate* const projectileTemplate = fireTemplate != nullptr ? fireTemplate->GetProjectileTemplate() : nullptr;
    if (projectileTemplate == nullptr || owner == nullptr) {
        return;
    }
    // A draw of 0.25 between 10 and 30 gives 15.
    const auto between = [](float low, float high) { return low + cEffectRandUnit() * (high - low); };
    const float heading = between(fireTemplate->GetMinHeading(), fireTemplate->GetMaxHeading());
    const float pitch = between(fireTemplate->GetMinPitch(), fireTemplate->GetMaxPitch());
    const float speed = between(fireTemplate->GetMinSpeed(), fireTemplate->GetMaxSpeed());
    gcEntity* const projectile = projectileTemplate->CreateDynamicInstance(cGUID(), -1, -1);
    if (projectile == nullptr) {
        return;
    }
    projectile->SetOriginator(owner);
    const mOCS& ownerFrame = owner->GetModel().GetLocalToWorld();
    mBasis turn = mBasis::Identity();
    turn.SetHP(heading, pitch);
    mOCS frame;
    // The random turn is applied first and the owner's basis after it, so heading and pitch are
    // relative to the way the owner faces.
    frame.basis.Xform(turn, ownerFrame.basis);
    frame.origin = owner->GetLocalToWorld().origin;
    projectile->SnapTo(frame, false);
    // Row 1 of the basis is the direction of flight; the owner's own velocity is added after
    // scaling, so a moving owner carries its projectiles along.
    mVec3 velocity = frame.basis[1];
    velocity.Scale(speed);
    velocity.Add(owner->GetVelocity());
    projectile->SetVelocity(velocity);
    // Activated last, when its place, velocity and originator are already set.
    projectile->Activate(true);
}

// ---- Movement ----

void gcFireContExplodeable::OnEntityMoved() { SetBoundsAround(GetPos()); }

// The box is a cube reaching one radius to each side of the centre: at x = 5 with radius 2 it runs
// from 3 to 7.
void gcFireContExplodeable::SetBoundsAround(const mVec3& centre)
{
    mVec3 low;
    mVec3 high;
    low.Sub(centre, mVec3(m_fRadius));
    high.Add(centre, mVec3(m_fRadius));
    SetAABBox(mBox(low, high));
}
