/*
 * Plays an entity's animations and ties attacks to them. PlayAnimation merely records a request;
 * HandleNextAnimation later lets the entity update its animation state and starts the current
 * config on the model if needed. Attacks take the same path, since BeginAttack queues the attack
 * and then requests its animation. Hit tests come last, in PostUpdateFinal, and sweep from the
 * helper positions that HandleNextAnimation recorded.
 */
#include "gcKernel/entity/controller/gcEntityController.h"

#include "gcKernel/entity/controller/gcEntityAnimationConfig.h"
#include "gcKernel/entity/controller/gcEntityAttack.h"
#include "gcKernel/entity/controller/gcEntityAttackState.h"

#include "eRuntime/anim/eAnimation.h"
#include "eRuntime/anim/eModelAnimationState.h"
#include "eRuntime/model/eDynamicModel.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {

// What PlayAnimation answers for a looping animation: it never ends.
constexpr int kLoopingTimeLeft = -cTimeValue::TICKS_PER_SECOND;

} // namespace

// A config whose animation does not resolve has nothing to play, so none is left.
cTimeValue gcEntityController::GetTimeLeft(const gcEntityAnimationConfig* config, cTimeValue start)
{
    const eAnimation* const animation = config != nullptr ? config->GetAnimation().Get() : nullptr;
    if (animation == nullptr) {
        return cTimeValue();
    }
    if (animation->IsLooping()) {
        return cTimeValue(kLoopingTimeLeft);
    }
    const bool blendsOut = !config->GetFlag(gcEntityAnimationConfig::kDisableBlendingOut);
    // The blend-out time is not counted as time left, so a follow-up can start while this
    // animation blends out.
    const int64_t easeOut = blendsOut ? int {eAnimation::easeOutTime} : 0;
    // Length 1000, ease-out 200 and start 300 leave 500, or 700 with blending out disabled. The
    // 64-bit sum cannot overflow, even for a large negative start.
    const int64_t left = int64_t {animation->GetLength()} - easeOut - int64_t {start};
    return left < 1 ? cTimeValue() : cTimeValue(static_cast<int>(std::min<int64_t>(left, INT_MAX)));
}

// Returns the time left as if the config started at start, which is negative for a looping
// animation. Nothing reaches the model yet.
cTimeValue gcEntityController::PlayAnimation(const gcEntityAnimationConfig* config, cTimeValue start, bool resetAttack)
{
    if (m_pAttackState != nullptr && resetAttack) {
        m_pAttackState->ClearAttack();
    }
    // Asking again for the config already requested keeps its first start time, so repeated calls
    // do not move it.
    if (config != m_pNextAnimation) {
        m_pNextAnimation = config;
        m_tNextAnimationStart = start;
    }
    return GetTimeLeft(config, start);
}

void gcEntityController::HandleNextAnimation(cTimeValue step)
{
    gcEntity* const entity = GetEntity();
    if (entity == nullptr) {
        return;
    }
    eDynamicModel& model = entity->GetModel();
    const eModelAnimationState* const state = model.GetAnimationState();
    // The model's animation no longer resolves, so the config that started it is forgotten.
    if (state != nullptr && state->GetAnimation().Get() == nullptr) {
        m_pCurrentAnimation = nullptr;
    }
    const cTimeValue scaledStep = entity->GetScaledStep(step);
    const bool kept = entity->UpdateAnimationState(scaledStep, m_pCurrentAnimation, m_pNextAnimation, state,
                                                   m_pAttackState, m_stateInfo,
                                                   gcEntityControllerTemplate::kNumStateMachines);
    if (m_pAttackState != nullptr && m_pAttackState->m_pAttack != nullptr) {
        // Recorded after the animation state update, as the starting points for the sweeps in
        // QueryHits.
        m_pAttackState->GetHelperPositions(*entity, m_pAttackState->m_helperPositions);
    }
    if (m_pCurrentAnimation == nullptr) {
        return;
    }
    if (!kept) {
        StartCurrentAnimation(*entity);
    }
    // The animation state is fetched again because StartCurrentAnimation may have reset or changed
    // it.
    entity->ApplyAnimationUpdateEvents(m_pCurrentAnimation, model.GetAnimationState(), scaledStep);
}

// Requires a non-null m_pCurrentAnimation, which HandleNextAnimation checks before the call.
void gcEntityController::StartCurrentAnimation(gcEntity& entity)
{
    eDynamicModel& model = entity.GetModel();
    if (m_pCurrentAnimation->GetFlag(gcEntityAnimationConfig::kDisableBlendingIn)) {
        // Must precede PlayAnimation: dropping the old state leaves nothing to blend from.
        model.ResetAnimationState();
    }
    const cHandleT<eAnimation>& animation = m_pCurrentAnimation->GetAnimation();
    model.PlayAnimation(animation, m_tNextAnimationStart);
    const eAnimation* const played = animation.Get();
    // Looping or unresolved animations, and entities controlled elsewhere, do not advance the
    // sequence number.
    if (played != nullptr && !played->IsLooping() && entity.IsLocallyControlled()) {
        ++m_nAnimSequence;
    }
}

void gcEntityController::PostUpdateFinal()
{
    gcEntity* const entity = GetEntity();
    // IsAttackActive also guarantees that m_pAttackState is not null for the call below.
    if (entity == nullptr || !IsAttackActive()) {
        return;
    }
    if (const eModelAnimationState* const state = entity->GetModel().GetAnimationState()) {
        m_pAttackState->QueryHits(*entity, state->GetTime());
    }
}

// Nothing is played for a null attack, forced or not: it has no animation to queue.
cTimeValue gcEntityController::BeginAttack(const gcEntityAttack* attack, bool force)
{
    if (m_pAttackState == nullptr || !m_pAttackState->Begin(attack, force)) {
        // A refused attack reports a single tick, whether there is no record, no attack or one
        // already running without force.
        return cTimeValue(1);
    }
    // Begin has already refused null, so attack can be dereferenced. The attack must not be reset
    // here, because that would clear the one just queued.
    return PlayAnimation(&attack->GetAnimationConfig(), cTimeValue(), false);
}

// Without an attack record the request is silently ignored, as it is in CancelAttack.
void gcEntityController::ChainAttack(const gcEntityAttack* attack, int branch)
{
    if (m_pAttackState != nullptr) {
        m_pAttackState->Chain(attack, branch);
    }
}

void gcEntityController::CancelAttack(int branch)
{
    if (m_pAttackState != nullptr) {
        m_pAttackState->Cancel(branch);
    }
}

bool gcEntityController::IsAttackActive() const
{
    return m_pAttackState != nullptr && m_pAttackState->IsActive();
}
