/*
 * Advances the active entities by one time step and carries out what an entity does within it:
 * controllers, movement, sounds, fades, placement and animation events. UpdateAll fixes the order:
 * logic, movement, physics, the final update, then removal of inactive entities. The logic and
 * movement passes skip attached entities, which are reached through their parent's call instead.
 * Update raises kNeedsFinalUpdate and UpdateFinal takes it down, which lets the last pass find
 * entities that were not finished yet. Controllers' time may be scaled, but an entity's age,
 * counters and fades run on the plain step.
 */
#include "gcKernel/entity/gcEntity.h"

#include "gcKernel/debug/gcProfiler.h"
#include "gcKernel/entity/controller/gcEntityAnimationConfig.h"
#include "gcKernel/entity/controller/gcEntityAttackState.h"
#include "gcKernel/entity/controller/gcEntityController.h"
#include "gcKernel/entity/controller/gcEntityControllerCommonState.h"
#include "gcKernel/entity/controller/gcEntityGeomConfig.h"
#include "gcKernel/entity/controller/gcPartialEntityController.h"
#include "gcKernel/entity/controller/gcSubGeomController.h"
#include "gcKernel/entity/gcEntityNetMessages.h"
#include "gcKernel/entity/gcEntityRumbleConfig.h"
#include "gcKernel/entity/gcEntityTemplate.h"
#include "gcKernel/net/gcNetGame.h"
#include "gcKernel/net/gcNetState.h"
#include "gcKernel/net/gcPlayer.h"
#include "gcKernel/script/gcEventParams.h"
#include "gcKernel/script/gcEventStackData.h"
#include "gcKernel/ui/gcViewport.h"

#include "eRuntime/anim/eModelAnimationState.h"
#include "eRuntime/physics/ePhysics.h"
#include "eRuntime/sound/eLumoSound.h"

#include "cFoundation/system/cLog.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace {

// The geometry as a dynamic one (sub-geometries and particles are), else null.
eDynamicGeom* AsDynamicGeom(eGeom* geom)
{
    return geom != nullptr && geom->IsA(eDynamicGeom::Type()) ? static_cast<eDynamicGeom*>(geom) : nullptr;
}

// step times scale in whole ticks, truncated toward zero; a scale from data that would
// overflow the tick count saturates.
cTimeValue ScaleStep(cTimeValue step, float scale)
{
    // Computed in double because it holds both int limits exactly, and converting an out-of-range
    // value to int is undefined. A step of 33 at scale 0.5 gives 16.5 and so 16 ticks.
    const double ticks = std::trunc(static_cast<double>(static_cast<float>(step) * scale));
    // NaN passes through std::clamp unchanged, so it has to be caught before the conversion.
    if (std::isnan(ticks)) {
        return cTimeValue();
    }
    constexpr double kLowest = INT32_MIN;
    constexpr double kHighest = INT32_MAX;
    return cTimeValue(static_cast<int>(std::clamp(ticks, kLowest, kHighest)));
}

// An entity without a primary controller counts as not physics based and gets its final update
// before the physics step.
bool HasPhysicsBasedController(const gcEntity& entity)
{
    const gcEntityController* const controller = entity.GetPrimaryController();
    return controller != nullptr && controller->IsPhysicsBased();
}

// A system message from entity to each of count state infos, with empty stack data.
void SendToStateInfos(gcEntity* entity, gcStateMessages::gcSystemMessage message, gcStateInfo* stateInfos, int count)
{
    const gcEventParams params(entity, nullptr, nullptr);
    const gcEventStackData stack;
    for (int i = 0; i < count; ++i) {
        stateInfos[i].Send(message, params, stack);
    }
}

} // namespace

// ---- The passes ----

void gcEntity::UpdateAll(cTimeValue step)
{
    // A zero step does nothing at all; even the removal of inactive entities waits for the next
    // real step.
    if (step == 0) {
        return;
    }
    s_bUpdating = true;
    UpdateLogicPass(step);
    // Entities that physics does not move are finished right after their own move. The
    // physics-based ones are only moved here, since their final place is not known until the
    // physics step has run.
    ForEachActiveSnapshot([step](gcEntity* entity) {
        if (entity->HasActiveUpdate() && !entity->IsAttached()) {
            entity->Move(step);
            if (!HasPhysicsBasedController(*entity)) {
                entity->UpdateFinal(step);
            }
        }
    });
    if (ePhysics* const physics = ePhysics::Get()) {
        g_Profiler.BeginScope(gcProfiler::Physics);
        physics->Update(step);
        g_Profiler.EndScope(gcProfiler::Physics);
    }
    // Runs even without a physics object, so physics-based entities still get their final update.
    ForEachActiveSnapshot([step](gcEntity* entity) {
        if (entity->HasActiveUpdate() && !entity->IsAttached() && HasPhysicsBasedController(*entity)) {
            entity->GetPrimaryController()->PostPhysicsMove(step);
            entity->UpdateFinal(step);
        }
    });
    // Catches entities that still carry the flag, for instance one that was attached to a parent
    // or changed its kind of controller between the passes. Those already finished have the flag
    // cleared and are not updated twice.
    ForEachActiveSnapshot([step](gcEntity* entity) {
        if (entity->HasActiveUpdate() && entity->NeedsFinalUpdate()) {
            entity->UpdateFinal(step);
        }
    });
    // Removal waits until every pass is over and still happens with s_bUpdating set.
    RemoveAllInactive();
    s_bUpdating = false;
}

// Pass 1 walks the list as ForEachActiveSnapshot does, then, round by round, the entities
// that joined it meanwhile, so each active entity listed during the pass is updated once.
// The entities met so far are kept sorted to tell a newcomer apart.
void gcEntity::UpdateLogicPass(cTimeValue step)
{
    // Room for a full list at the start and as many newcomers again within one step.
    constexpr int kMaxMet = 2 * kMaxActiveEntities;
    gcEntity* round[kMaxActiveEntities];
    gcEntity* met[kMaxMet];
    int count = TakeActiveSnapshot(round);
    int metCount = 0;
    // Adds the current round to the entities already met. The sort is repeated each time because
    // the binary search below needs sorted input; std::less is used because it gives a total order
    // for unrelated pointers, which the built-in comparison does not promise.
    const auto meet = [&]() {
        std::copy(round, round + count, met + metCount);
        metCount += count;
        std::sort(met, met + metCount, std::less<gcEntity*>());
    };
    meet();
    while (count > 0) {
        for (int i = 0; i < count; ++i) {
            gcEntity* const entity = round[i];
            // An earlier update in this round may have removed, deactivated or attached this
            // entity. Membership in the list is tested first, so the pointer is not followed once
            // the entity has left the list.
            if (FindInActiveList(entity, i) >= 0 && entity->IsActive() && !entity->IsAttached()) {
                entity->Update(step);
            }
        }
        // Collects the next round from listed entities not met before. If 10 entities are updated
        // and one of them spawns 2, the second round holds those 2; when they spawn nothing, the
        // third is empty and the loop ends.
        count = 0;
        for (int i = 0; i < s_nActiveEntities; ++i) {
            if (!std::binary_search(met, met + metCount, s_pActiveEntities[i], std::less<gcEntity*>())) {
                round[count++] = s_pActiveEntities[i];
            }
        }
        // Tested before meet copies the round, which would otherwise write past the end of met.
        if (metCount + count > kMaxMet) {
            cLogWarn_("gcEntity: %i entities joined the active list during one update; the rest wait for the next.",
                      metCount);
            return;
        }
        meet();
    }
}

// ---- One entity ----

// Sets kUpdateRunning and puts back what it was: the passes nest (a child's inside its
// parent's, a forced update inside a frame's).
class gcEntity::gcUpdateRunScope {
public:
    // The earlier state is taken in the initialiser list, before the body sets the flag.
    explicit gcUpdateRunScope(gcEntity& entity) : m_entity(entity), m_bWasRunning(entity.IsUpdateRunning())
    {
        m_entity.m_nFlags |= kUpdateRunning;
    }
    ~gcUpdateRunScope()
    {
        // Only the outermost scope clears the flag, so an inner update that ends does not make the
        // outer one look finished.
        if (!m_bWasRunning) {
            m_entity.m_nFlags &= ~kUpdateRunning;
        }
    }
    // A copy would run the destructor a second time and could clear the flag too early.
    gcUpdateRunScope(const gcUpdateRunScope&) = delete;
    gcUpdateRunScope& operator=(const gcUpdateRunScope&) = delete;

private:
    gcEntity& m_entity;
    const bool m_bWasRunning;
};

// The logic step of one entity and, through ForEachChild, of its children. The order matters: a
// pending controller change comes first, so that the rest runs with the new controller, and the
// entity's age advances before its sub-geometries and controllers are handled. The entity can
// become inactive on the way, hence the repeated tests.
void gcEntity::Update(cTimeValue step)
{
    const gcUpdateRunScope running(*this);
    // Taken once at the start: a time scale changed by a script during this update does not affect
    // the primary controller's step below, but UpdateFinal computes its own and sees the change.
    const cTimeValue scaledStep = GetScaledStep(step);
    ApplyPrimaryControllerChange();
    if (!IsActive()) {
        return;
    }
    UpdateNetOwnership();
    if (NeedsInitialUpdate()) {
        // The flag is cleared after the message, so code run by the message still sees the initial
        // update as pending.
        SendSystemMessage(gcStateMessages::kInitiallyUpdated, true, kLowHighLevel);
        m_nFlags &= ~kNeedsInitialUpdate;
        if (!IsActive()) {
            return;
        }
    }
    // On the first update that gets this far, the model becomes placed and collidable. UpdateAll
    // moves and finishes only entities that have this flag.
    if (!HasActiveUpdate()) {
        m_nFlags |= kHasActiveUpdate;
        m_model.SetGeomFlagsOnOff(eGeom::kGeomPlaced | eGeom::kGeomCollidable, 0);
    }
    m_nFlags |= kNeedsFinalUpdate;

    // The age before this step is kept, as the start delays are compared with both ends of the
    // step.
    const cTimeValue wasAlive = m_tAlive;
    m_tAlive += step;
    for (int set = 0; set < m_timeSinceSets.GetSize(); ++set) {
        cArray<cTimeValue>& counters = m_timeSinceSets[set];
        for (int i = 0; i < counters.GetSize(); ++i) {
            counters[i] += step;
        }
    }
    AttachStartedSubGeoms(wasAlive);

    if (gcEntityController* const controller = GetPrimaryController()) {
        controller->Update(scaledStep);
    }
    for (int i = 0; i < m_partialControllers.GetSize(); ++i) {
        gcPartialEntityController* const partial = m_partialControllers[i];
        if (partial != nullptr && partial->IsActive()) {
            // A partial controller with a scale of its own applies it to the plain step, not on
            // top of the entity's; a negative scale means it follows the entity. With a step of 30
            // and an entity scale of 0.5, a partial scale of 2 gives 60 and one of -1 gives 15.
            const float scale = partial->GetTimeScale();
            partial->Update(scale >= 0.0f ? ScaleStep(step, scale) : scaledStep);
        }
    }
    // Children get the plain step and apply their own time scale, so a parent's scale does not add
    // up down the tree.
    ForEachChild([step](gcEntity& child) {
        if (child.IsActive()) {
            child.Update(step);
        }
    });
    UpdateFading(step);
}

// Update step 3: a replicated entity this client controls goes back to the host; a
// simulated one tells the others once that it runs here.
void gcEntity::UpdateNetOwnership()
{
    // Nothing is exchanged without a network game, in lock step, for entities spawned in a
    // cinematic, or for those another client controls.
    if (!gcNetIsNetworked() || gcNetIsLockStep() || (m_nFlags & kSpawnedInCinematic) != 0
        || m_nNetClientId != gcNetGame::GetLocalClientId()) {
        return;
    }
    // Only a client with an id above 0 hands an entity back, and only when the entity belongs to
    // no player and has no parent. The new owner is client 0, the host.
    if (m_nNetClientId > 0 && IsNetReplicated() && m_nPlayerIndex < 0 && m_pParent == nullptr) {
        SetNetClientId(0, gcNetGame::GetHostConnection());
    } else if (IsNetSimulated() && (m_nFlags & kSimulatedStateSent) == 0) {
        // Set before sending, so later updates skip this branch.
        m_nFlags |= kSimulatedStateSent;
        gcEntitySendSimulatedState(*this);
    }
}

// Update step 8: each sub-geometry whose start delay was crossed in this step is attached.
void gcEntity::AttachStartedSubGeoms(cTimeValue wasAlive)
{
    const gcEntityTemplate* const entityTemplate = GetTemplate();
    if (entityTemplate == nullptr) {
        return;
    }
    const cBaseArrayT<gcEntityGeomConfig>& configs = entityTemplate->GetSubGeoms();
    for (int i = 0; i < m_subGeoms.GetSize() && i < configs.GetSize(); ++i) {
        // A slot whose entry is gone (the template changed since the reset) is left alone.
        const gcEntityGeomConfig* const config = configs[i];
        // The delay must lie in the step, counting its start but not its end, so that neighbouring
        // steps never both claim it. In a step from 0 to 33 a delay of 0 attaches at once, while a
        // delay of 33 waits for the step from 33 to 66.
        if (m_subGeoms[i] != nullptr && config != nullptr && config->GetStartDelay() < m_tAlive
            && config->GetStartDelay() >= wasAlive) {
            AttachSubGeom(i);
        }
    }
}

// Moves the entity, then its active children, so the children follow a parent that has already
// moved. The controller gets the plain step here, not the scaled one.
void gcEntity::Move(cTimeValue step)
{
    const gcUpdateRunScope running(*this);
    // The mark left by SnapTo lasts until the next move begins.
    m_nFlags &= ~kSnapped;
    if (gcEntityController* const controller = GetPrimaryController()) {
        controller->Move(step);
    }
    ForEachChild([step](gcEntity& child) {
        if (child.IsActive()) {
            child.Move(step);
        }
    });
}

// Brings everything seen or heard of the entity in line with where it ended up: model,
// sub-geometries, sounds, particles and rumble. Children follow once the parent's own parts are
// done, and the controllers' closing calls come after the children.
void gcEntity::UpdateFinal(cTimeValue step)
{
    const gcUpdateRunScope running(*this);
    const gcEntityTemplate* const entityTemplate = GetTemplate();
    // Leaves before the flag is cleared, so an entity stopped here still counts as unfinished.
    if (entityTemplate == nullptr || !HasActiveUpdate()) {
        return;
    }
    m_nFlags &= ~kNeedsFinalUpdate;
    gcEntityController* const controller = GetPrimaryController();
    // An attached entity is carried by its parent, so its physics-based controller is told the
    // place the model has now, as if it had been snapped there.
    if (IsAttached() && controller != nullptr && controller->IsPhysicsBased()) {
        controller->OnSnappedTo(m_model.GetLocalToWorld(), true);
    }
    const cTimeValue scaledStep = GetScaledStep(step);
    // Read once, so that the model, sub-geometries and particles show the same stage of a fade.
    const float opacity = GetOpacity();
    m_model.SetSpawnOpacity(opacity);
    m_model.Update(scaledStep);
    UpdateSubGeoms(*entityTemplate, scaledStep, opacity);
    UpdateSounds();
    UpdateParticles(opacity);
    UpdateNextProjectile();
    UpdateRumble(*entityTemplate);
    ForEachChild([step](gcEntity& child) {
        if (child.IsActive()) {
            child.UpdateFinal(step);
        }
    });
    if (controller != nullptr) {
        controller->PostUpdateFinal();
    }
    for (int i = 0; i < m_partialControllers.GetSize(); ++i) {
        gcPartialEntityController* const partial = m_partialControllers[i];
        if (partial != nullptr && partial->IsActive()) {
            partial->PostUpdateFinal();
        }
    }
    // Only the machine that controls the entity sends these messages, to the low level first and
    // then to the high level.
    if (controller != nullptr && IsLocallyControlled()) {
        const gcEventParams params(this, nullptr, nullptr);
        const gcEventStackData stack;
        controller->GetStateInfo(gcEntityControllerTemplate::kLowLevel)
            .Send(gcStateMessages::kEntityPostUpdate, params, stack);
        controller->GetStateInfo(gcEntityControllerTemplate::kHighLevel)
            .Send(gcStateMessages::kEntityPostUpdate, params, stack);
    }
}

// UpdateFinal step 5: the started sub-geometries fade with the entity and advance.
void gcEntity::UpdateSubGeoms(const gcEntityTemplate& entityTemplate, cTimeValue scaledStep, float opacity)
{
    const cBaseArrayT<gcEntityGeomConfig>& configs = entityTemplate.GetSubGeoms();
    for (int i = 0; i < m_subGeoms.GetSize() && i < configs.GetSize(); ++i) {
        eDynamicGeom* const geom = AsDynamicGeom(m_subGeoms[i]);
        const gcEntityGeomConfig* const config = configs[i];
        // The same bound as in AttachStartedSubGeoms, so a sub-geometry advances from the very
        // step in which it is attached.
        if (geom == nullptr || config == nullptr || config->GetStartDelay() >= m_tAlive) {
            continue;
        }
        geom->SetSpawnOpacity(opacity);
        // A sub-geometry with its own controller is advanced through it instead of directly; doing
        // both would step it twice.
        if (gcSubGeomController* const subController = GetSubGeomController(i)) {
            subController->Update(scaledStep);
        } else {
            geom->Update(scaledStep);
        }
    }
}

// UpdateFinal step 6: finished sounds let go of the entity; the others follow it.
void gcEntity::UpdateSounds()
{
    for (eLumoSoundHandle& sound : m_pSounds) {
        if (!sound.IsValid() || sound.IsDone()) {
            sound.Release(); // misses for a voice the manager recycled (the map's end)
            sound.Reset();
        } else {
            sound.SetPos(GetLocalToWorld().origin);
        }
    }
}

// UpdateFinal step 7.
void gcEntity::UpdateParticles(float opacity)
{
    // The object colour's alpha runs to 255 and opacity to 1, hence the division below: alpha 128
    // at opacity 0.5 gives about 0.25.
    const float alpha = static_cast<float>(m_model.GetObjColor().GetAlpha());
    for (int i = 0; i < m_particles.GetSize(); ++i) {
        if (eGeom* const particle = m_particles[i]) {
            particle->SetLocalToWorld(GetLocalToWorld());
            if (eDynamicGeom* const dynamic = AsDynamicGeom(particle)) {
                dynamic->SetOpacity(alpha * opacity / 255.0f);
            }
        }
    }
}

// UpdateFinal step 8: each started rumble, for each player slot in use.
void gcEntity::UpdateRumble(const gcEntityTemplate& entityTemplate) const
{
    const cBaseArrayT<gcEntityRumbleConfig>& rumbles = entityTemplate.GetRumbles();
    for (int i = 0; i < rumbles.GetSize(); ++i) {
        const gcEntityRumbleConfig* const rumble = rumbles[i];
        // A delay equal to the entity's age already counts as started here, unlike for
        // sub-geometries, which need an age beyond it.
        if (rumble == nullptr || rumble->GetStartDelay() > m_tAlive) {
            continue;
        }
        for (int slot = 0; slot < gcPlayer::kMaxPlayers; ++slot) {
            const gcPlayer* const player = gcPlayer::Get(slot);
            if (player != nullptr && !player->IsFree()) {
                CalcRumble(rumble, player);
            }
        }
    }
}

// ---- Fades ----

void gcEntity::FadeIn(cTimeValue length, bool children)
{
    // An entity about to be destroyed must not fade back in. FadeOut has no such test and still
    // works on one.
    if (IsMarkedForDestroy()) {
        return;
    }
    // m_tFade over m_tFadeLength is the opacity in both directions, so a fresh fade-in starts at
    // 0, while a fresh fade-out starts at its full length and counts down.
    StartFade(length, kFadingIn, cTimeValue());
    if (children) {
        ForEachChild([length](gcEntity& child) { child.FadeIn(length, true); });
    }
}

void gcEntity::FadeOut(cTimeValue length, bool children)
{
    StartFade(length, kFadingOut, length);
    if (children) {
        ForEachChild([length](gcEntity& child) { child.FadeOut(length, true); });
    }
}

// A running fade hands on the opacity it reached; otherwise the fade starts at fresh.
void gcEntity::StartFade(cTimeValue length, uint32_t direction, cTimeValue fresh)
{
    cTimeValue elapsed = fresh;
    if ((m_nFlags & (kFadingIn | kFadingOut)) != 0) {
        // Rescales the progress to the new length so that the opacity does not jump. Stopping a
        // fade-in at 400 of 1000 with a fade-out over 500 gives 400 * 500 / 1000 = 200, which is
        // 0.4 before and after. The product is formed in 64 bits because two long times could
        // overflow an int, and a zero length is kept out of the division.
        elapsed = m_tFadeLength > 0
            ? cTimeValue(static_cast<int>(static_cast<int64_t>(m_tFade) * length / m_tFadeLength))
            : cTimeValue();
    }
    m_nFlags &= ~(kFadingIn | kFadingOut);
    m_tFade = elapsed;
    m_tFadeLength = length;
    // With a length of 0 or less no direction is set, so no fade runs and GetOpacity gives 1.
    if (length > 0) {
        m_nFlags |= direction;
    }
}

void gcEntity::UpdateFading(cTimeValue step)
{
    if ((m_nFlags & kFadingOut) != 0) {
        m_tFade -= step;
        if (m_tFade < 1) {
            m_tFade = 0;
            m_nFlags &= ~kFadingOut;
            // An activation change that was put off until the fade-out ended is carried out now.
            // Both flags are cleared first, so HandleActivation finds no fade running and the
            // request is not handled twice.
            if (WantsActivation()) {
                m_nFlags &= ~kWantsActivation;
                HandleActivation();
            }
        }
    } else if ((m_nFlags & kFadingIn) != 0) {
        m_tFade += step;
        if (m_tFade >= m_tFadeLength) {
            m_tFade = m_tFadeLength;
            m_nFlags &= ~kFadingIn;
        }
    }
}

float gcEntity::GetOpacity() const
{
    // The length is tested too, as it is the divisor below.
    if ((m_nFlags & (kFadingIn | kFadingOut)) == 0 || m_tFadeLength <= 0) {
        return 1.0f;
    }
    return m_tFade.GetSeconds() / m_tFadeLength.GetSeconds();
}

// ---- Placement ----

void gcEntity::SnapTo(const mOCS& frame, bool resetVelocity)
{
    // Places the entity at once, without passing through the space between. A pending LerpTo is
    // cancelled first, or it would go on pulling the entity away from its new place.
    m_nFlags |= kSnapped;
    CancelMoveRequest();
    if (IsActive()) {
        // Triggers are queried at the old place before the frame changes and at the new place
        // after it; both queries use the current position, so neither can be moved across
        // SetLocalToWorld.
        QueryTriggersHere(2);
    }
    SetLocalToWorld(frame);
    m_model.UpdateLocalToWorldRecurse();
    if (resetVelocity && m_pCommonState != nullptr) {
        m_pCommonState->m_velocity = mVec3 {0.0f, 0.0f, 0.0f};
    }
    if (IsActive()) {
        QueryTriggersHere(1);
    }
    // The controller is told even when the velocity is kept, so that its own idea of the place
    // follows the entity.
    if (gcEntityController* const controller = GetPrimaryController()) {
        controller->OnSnappedTo(frame, resetVelocity);
    }
    // A camera following this entity jumps along with it.
    if (gcViewport* const viewport = gcViewport::FindCameraFollowing(this)) {
        viewport->GetCamera().Snap();
    }
}

void gcEntity::LerpTo(const mOCS& frame, cTimeValue length, bool positionOnly)
{
    // The request lives in the common state; without one there is nothing to carry it out, and the
    // call does nothing.
    if (m_pCommonState == nullptr) {
        return;
    }
    // The old request is cancelled first because the flags below are only added: a leftover
    // kMoveToEntityNode or kMovePositionOnly would mix with the new request.
    CancelMoveRequest();
    m_pCommonState->m_moveFrame = frame;
    m_pCommonState->m_tMoveRemaining = length;
    m_pCommonState->m_nFlags |= gcEntityControllerCommonState::kMoveToFrame
        | (positionOnly ? gcEntityControllerCommonState::kMovePositionOnly : 0u);
}

void gcEntity::LerpTo(const gcEntity* target, short node, cTimeValue length, bool positionOnly)
{
    if (m_pCommonState == nullptr) {
        return;
    }
    CancelMoveRequest();
    m_pCommonState->m_hMoveTarget = cHandleT<gcEntity>(target);
    m_pCommonState->m_nMoveNode = node;
    m_pCommonState->m_tMoveRemaining = length;
    m_pCommonState->m_nFlags |= gcEntityControllerCommonState::kMoveToEntityNode
        | (positionOnly ? gcEntityControllerCommonState::kMovePositionOnly : 0u);
}

void gcEntity::CancelMoveRequest()
{
    if (m_pCommonState != nullptr) {
        m_pCommonState->CancelMoveRequest();
    }
}

void gcEntity::SetLocalToWorld(const mOCS& frame)
{
    m_model.SetLocalToWorld(frame);
    // Particles are placed separately from the model, so they are moved here as well instead of
    // staying behind until the next UpdateFinal.
    for (int i = 0; i < m_particles.GetSize(); ++i) {
        if (eGeom* const particle = m_particles[i]) {
            particle->SetLocalToWorld(frame);
        }
    }
}

// ---- Velocity and time ----

const mVec3& gcEntity::GetVelocity() const
{
    // A static zero, so that a reference can be returned when there is no common state.
    static const mVec3 s_zero {0.0f, 0.0f, 0.0f};
    return m_pCommonState != nullptr ? m_pCommonState->m_velocity : s_zero;
}

void gcEntity::GetVelocity(mVec3* out) const { *out = GetVelocity(); }

void gcEntity::SetVelocity(const mVec3& velocity)
{
    if (m_pCommonState != nullptr) {
        m_pCommonState->m_velocity = velocity;
    }
}

cTimeValue gcEntity::GetScaledStep(cTimeValue step) const
{
    if (m_pCommonState == nullptr) {
        return step;
    }
    return ScaleStep(step, m_pCommonState->m_fDesiredUpdateTimeScale);
}

// ---- The controllers' animation helpers ----

void gcEntity::ApplyAnimationEvent(gcEvent& event)
{
    // Each event gets fresh parameters and stack data, so nothing one event leaves there reaches
    // the next.
    gcEventParams params(this, nullptr, nullptr);
    gcEventStackData stack;
    event.Apply(params, stack);
}

// Decides whether the current animation goes on or gives way to the next one. It returns true when
// there is nothing to switch to, and false after at least one switch, with current naming the new
// config. Both configs are references, so the events applied here can queue a follow-up through
// the caller's own variables.
bool gcEntity::UpdateAnimationState(cTimeValue step, const gcEntityAnimationConfig*& current,
                                    const gcEntityAnimationConfig*& next, const eModelAnimationState* state,
                                    gcEntityAttackState* attack, gcStateInfo* stateInfos, int count)
{
    const eAnimation* const animation = current != nullptr ? current->GetAnimation().Get() : nullptr;
    if (animation != nullptr && animation->IsLooping()) {
        // A looping animation has no completion, and queuing the one that already plays does not
        // restart it.
        if (current == next) {
            return true;
        }
    } else if (animation != nullptr && state != nullptr && step > 0
               && HasCompleted(*current, *animation, *state, step)) {
        if (gcAnimationEvents* const events = current->GetEvents()) {
            ApplyAnimationEvent(events->GetOnCompleted());
        }
        if (IsLocallyControlled()) {
            SendToStateInfos(this, gcStateMessages::kAnimationCompleted, stateInfos, count);
        }
        if (attack != nullptr && attack->m_pAttack != nullptr) {
            // While an attack runs, its own choice replaces whatever was queued as next; when it
            // names none, the attack is over and the state infos are told.
            next = attack->HandleNextAttack(*this);
            if (next == nullptr && IsLocallyControlled()) {
                SendToStateInfos(this, gcStateMessages::kAttackCompleted, stateInfos, count);
            }
        }
    }
    if (next == nullptr) {
        return true;
    }
    // Loops because an on-started event may queue yet another config. Each one passed through
    // still gets its started and stopped events, even if it is replaced at once.
    while (next != nullptr) {
        if (gcAnimationEvents* const events = current != nullptr ? current->GetEvents() : nullptr) {
            ApplyAnimationEvent(events->GetOnStopped());
        }
        current = next;
        // Cleared before the started event runs, so that a value found afterwards must have been
        // queued by that event.
        next = nullptr;
        if (attack != nullptr) {
            // The queued attack takes over together with its config, before the started event can
            // ask for it.
            attack->m_pAttack = attack->m_pQueuedAttack;
            attack->m_pQueuedAttack = nullptr;
        }
        if (gcAnimationEvents* const events = current->GetEvents()) {
            ApplyAnimationEvent(events->GetOnStarted()); // may queue the next config
        }
    }
    return false;
}

// Whether a non-looping animation crossed its end time, its length less the blend-out, in
// this step of the state, which has not ended yet.
bool gcEntity::HasCompleted(const gcEntityAnimationConfig& config, const eAnimation& animation,
                            const eModelAnimationState& state, cTimeValue step)
{
    // The state's time is taken as the end of the step here. With a length of 1000 and, say, a
    // blend-out of 200, the end is 800: at time 810 after a step of 33, the step began at 777 and
    // crossed it. One step later it began at 810, so the test fails.
    const bool blendsOut = !config.GetFlag(gcEntityAnimationConfig::kDisableBlendingOut);
    const int blendOut = blendsOut ? int {eAnimation::easeOutTime} : 0;
    // An animation shorter than its blend-out would get a negative end; it completes from time 0
    // instead.
    const int end = std::max(0, int {animation.GetLength()} - blendOut);
    const int time = state.GetTime();
    return !state.IsEnded() && time - int {step} <= end && time >= end;
}

void gcEntity::ApplyAnimationUpdateEvents(const gcEntityAnimationConfig* config, const eModelAnimationState* state,
                                          cTimeValue step)
{
    if (config == nullptr) {
        return;
    }
    if (gcAnimationEvents* const events = config->GetEvents()) {
        // Applied on each call, whether or not the config has timed events or a state.
        ApplyAnimationEvent(events->GetOnUpdated());
    }
    const cBaseArrayT<gcAnimationEvent>& timed = config->GetTimedEvents();
    if (state == nullptr || timed.GetSize() == 0) {
        return;
    }
    const eAnimation* const animation = config->GetAnimation().Get();
    const bool looping = animation != nullptr && animation->IsLooping();
    const int length = animation != nullptr ? int {animation->GetLength()} : 0;
    // Here the state's time is the start of the step, unlike in HasCompleted. The window includes
    // its start and not its end, so an event on the border belongs to the later step only.
    const int from = state->GetTime();
    const int to = from + int {step};
    // A non-looping animation holds its last frame once it reached its end: no step of it
    // passes an event time any more, and none beyond its length.
    const bool ended = animation != nullptr && !looping && from >= length;
    for (int i = 0; i < timed.GetSize() && !ended; ++i) {
        gcAnimationEvent* const event = config->GetTimedEvent(i);
        if (event == nullptr) {
            continue;
        }
        const int at = event->GetTime();
        // An event exactly at the length can still be reached; only those after it are ruled out.
        const bool beyondEnd = animation != nullptr && !looping && at > length;
        const bool inWindow = from <= at && at < to && !beyondEnd;
        // Covers the part of a step that runs past the end of a loop. With length 1000, a step
        // from 980 to 1030 reaches an event at 990 through the plain window and one at 10 through
        // this test, since 10 is below 30. An event at 30 waits for the next step.
        const bool wrapped = looping && to >= length && at >= 0 && at < to - length;
        if (inWindow || wrapped) {
            ApplyAnimationEvent(event->GetEvent());
        }
    }
}
