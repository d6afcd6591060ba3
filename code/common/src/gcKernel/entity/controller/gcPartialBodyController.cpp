/*
 * Plays animations and attacks on one partial animation slot of an entity's model, beside whatever
 * the rest of the model plays. PlayAnimation and BeginAttack merely record a request; Update hands
 * it to the entity, starts the resulting animation on the slot and applies the weight, and
 * PostUpdateFinal then tests the attack for hits. The template supplies the slot and the animation
 * and attack sets, and without a usable slot the per-frame work is skipped. Replication sends the
 * attack state, the animation, a small restart counter and the weight, in an order that writer and
 * reader must share.
 */
#include "gcKernel/entity/controller/gcPartialBodyController.h"

#include "gcKernel/entity/controller/gcEntityAnimationConfig.h"
#include "gcKernel/entity/controller/gcEntityAttack.h"
#include "gcKernel/entity/controller/gcEntityAttackState.h"
#include "gcKernel/entity/controller/gcEntityController.h"
#include "gcKernel/entity/controller/gcPartialBodyControllerTemplate.h"
#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/net/gcReplicationVisitor.h"

#include "eRuntime/anim/eAnimation.h"
#include "eRuntime/anim/eModelAnimationState.h"
#include "eRuntime/model/eDynamicModel.h"
#include "eRuntime/model/eDynamicModelTemplate.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"
#include "cFoundation/memory/cMemAllocator.h"
#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/memory/cMemPoolAllocated.h"
#include "cFoundation/object/cObject.h"
#include "cFoundation/system/cLog.h"

#include <algorithm>
#include <new>

template class cReflected<gcPartialBodyController, gcPartialEntityController>;

namespace {

// The restart counter travels modulo 8, which is what three bits can hold.
constexpr int kSequenceBits = 3;
constexpr int kTimeBits = 16;
// The largest play time that fits in the stream, 65535; WriteBody clamps longer times to it.
constexpr int kMaxStreamTime = (1 << kTimeBits) - 1;
// WriteBody and ReadCurrentAnimation must use the same pair of widths for the weight, or the rest
// of the stream is misread.
constexpr int kWeightInt = 1;
constexpr int kWeightFrac = 10;

// Constructs the state in memory from the pool's allocator and returns null when the allocation
// fails, so callers have to check. The object must be released through DeleteAttackState, which
// runs the destructor by hand before freeing the memory.
gcEntityAttackState* NewAttackState(cMemPool* pool)
{
    // The allocation below asks for 16-byte alignment; a type that needed more would be misplaced,
    // so the build stops instead.
    static_assert(alignof(gcEntityAttackState) <= 16);
    void* const memory = pool->GetAllocator()->Malloc(sizeof(gcEntityAttackState), 16,
                                                       "code/common/src/gcKernel/gcPartialBodyController", 186);
    return memory != nullptr ? new (memory) gcEntityAttackState() : nullptr;
}

// Takes the pointer by reference and nulls it, so a second call does nothing and the owner keeps
// no dangling pointer.
void DeleteAttackState(gcEntityAttackState*& state)
{
    if (state != nullptr) {
        state->~gcEntityAttackState();
        cGlobalDelete(state);
        state = nullptr;
    }
}

// A missing config, or a config without a loaded animation, gives false, so PlayAnimation does not
// count it as a restart.
bool IsNonLooping(const gcEntityAnimationConfig* config)
{
    const eAnimation* const animation = config != nullptr ? config->GetAnimation().Get() : nullptr;
    return animation != nullptr && !animation->IsLooping();
}

} // namespace

gcPartialBodyController& gcPartialBodyController::operator=(const gcPartialBodyController& source)
{
    // Without this test, self-assignment would delete the attack state below and then try to copy
    // from it.
    if (this == &source) {
        return *this;
    }
    gcPartialEntityController::operator=(source);
    m_pCurrentAnimation = source.m_pCurrentAnimation;
    m_pNextAnimation = source.m_pNextAnimation;
    m_tNextAnimationStart = source.m_tNextAnimationStart;
    // The attack state is owned, so it is deep-copied, while the animation configs are shared
    // pointers to data owned elsewhere. The old state goes first and the pointer is then null; if
    // this object lies in no pool or the allocation fails, the copy simply ends up without an
    // attack state.
    DeleteAttackState(m_pAttackState);
    if (source.m_pAttackState != nullptr) {
        if (cMemPool* const pool = cMemPool::GetPoolFromPtr(this)) {
            m_pAttackState = NewAttackState(pool);
        }
        if (m_pAttackState != nullptr) {
            *m_pAttackState = *source.m_pAttackState;
        }
    }
    m_nAnimSequence = source.m_nAnimSequence;
    m_fWeight = source.m_fWeight;
    m_bodyReplication = source.m_bodyReplication;
    return *this;
}

gcPartialBodyController::~gcPartialBodyController() { DeleteAttackState(m_pAttackState); }

// Checks the type before the downcast and gives null for a missing template or one of another
// kind, so callers must allow for null.
const gcPartialBodyControllerTemplate* gcPartialBodyController::GetBodyTemplate() const
{
    const gcPartialEntityControllerTemplate* const controllerTemplate = GetTemplate();
    return controllerTemplate != nullptr && controllerTemplate->IsA(gcPartialBodyControllerTemplate::Type())
               ? static_cast<const gcPartialBodyControllerTemplate*>(controllerTemplate)
               : nullptr;
}

const cBaseArrayT<gcEntityAnimationConfigSet>& gcPartialBodyController::GetAnimationSets() const
{
    // The getter returns a reference, so the empty answer has to be an object that outlives the
    // call.
    static const cBaseArrayT<gcEntityAnimationConfigSet> s_none {nullptr};
    const gcPartialBodyControllerTemplate* const bodyTemplate = GetBodyTemplate();
    return bodyTemplate != nullptr ? bodyTemplate->GetAnimationSets() : s_none;
}

const cBaseArrayT<gcEntityAttackSet>& gcPartialBodyController::GetAttackSets() const
{
    static const cBaseArrayT<gcEntityAttackSet> s_none {nullptr};
    const gcPartialBodyControllerTemplate* const bodyTemplate = GetBodyTemplate();
    return bodyTemplate != nullptr ? bodyTemplate->GetAttackSets() : s_none;
}

// Returns the template's slot or -1 if it can't be used. The slot must lie below both the count on
// the model template and the count on the live model: with counts of 4 and 2, slot 1 passes and
// slot 2 gives -1. A result of 0 or more also means that GetEntity() is not null, which callers
// rely on.
int gcPartialBodyController::GetSlot() const
{
    const gcPartialBodyControllerTemplate* const bodyTemplate = GetBodyTemplate();
    const eDynamicModelTemplate* const modelTemplate = GetModelTemplate();
    // A model template is reached through the entity, so once this test passes GetEntity() can be
    // dereferenced below.
    if (bodyTemplate == nullptr || modelTemplate == nullptr) {
        return -1;
    }
    const int slot = bodyTemplate->GetSlot();
    const bool valid = slot >= 0 && slot < modelTemplate->GetPartialAnimationControllerCount()
                       && slot < GetEntity()->GetModel().GetNumPartialAnimationControllers();
    return valid ? slot : -1;
}

// ---- Animations and attacks ----

cTimeValue gcPartialBodyController::PlayAnimation(const gcEntityAnimationConfig* config, cTimeValue start,
                                                  bool resetAttack)
{
    if (m_pAttackState != nullptr && resetAttack) {
        m_pAttackState->ClearAttack();
    }
    // Asking again for the animation already pending changes neither its start time nor the
    // counter.
    if (config != m_pNextAnimation) {
        m_pNextAnimation = config;
        m_tNextAnimationStart = start;
        if (IsNonLooping(config)) {
            // Looping animations are not counted. For one that ends, the new count lets the
            // receiving side tell a fresh play from the one it already knows.
            ++m_nAnimSequence;
        }
    }
    // Computed from the arguments, so the caller gets an answer even when the request was already
    // pending.
    return gcEntityController::GetTimeLeft(config, start);
}

cTimeValue gcPartialBodyController::BeginAttack(const gcEntityAttack* attack, bool force)
{
    if (m_pAttackState == nullptr || !m_pAttackState->Begin(attack, force)) {
        // A refused attack, or a controller without attack state, yields a time of 1 rather than
        // zero.
        return cTimeValue(1);
    }
    // Passes false because a reset here would clear the attack that Begin has just set up.
    return PlayAnimation(&attack->GetAnimationConfig(), cTimeValue(), false);
}

void gcPartialBodyController::ChainAttack(const gcEntityAttack* attack, int branch)
{
    if (m_pAttackState != nullptr) {
        m_pAttackState->Chain(attack, branch);
    }
}

void gcPartialBodyController::CancelAttack(int branch)
{
    if (m_pAttackState != nullptr) {
        m_pAttackState->Cancel(branch);
    }
}

bool gcPartialBodyController::IsAttackActive() const
{
    return m_pAttackState != nullptr && m_pAttackState->IsActive();
}

// ---- Life ----

void gcPartialBodyController::Reset(cMemPool* pool, bool full)
{
    // A partial reset leaves this controller untouched, including the base class flags and state
    // machine.
    if (!full) {
        return;
    }
    gcPartialEntityController::Reset(pool, full);
    ResetAttackState(pool);
}

// Makes the attack state match the template: it is created when there are attack sets and freed
// when there are none. A state that already exists is kept as it is, and without a pool none is
// created.
void gcPartialBodyController::ResetAttackState(cMemPool* pool)
{
    const gcPartialBodyControllerTemplate* const bodyTemplate = GetBodyTemplate();
    const bool wantsAttacks = bodyTemplate != nullptr && bodyTemplate->GetAttackSets().GetSize() > 0;
    if (wantsAttacks && m_pAttackState == nullptr && pool != nullptr) {
        m_pAttackState = NewAttackState(pool);
    } else if (!wantsAttacks) {
        DeleteAttackState(m_pAttackState);
    }
}

void gcPartialBodyController::OnMemPoolReset(const cMemPool* pool, unsigned int flags)
{
    gcPartialEntityController::OnMemPoolReset(pool, flags);
    const gcEntity* const entity = GetEntity();
    // Loops over the addresses of the two pointers so that the one about to dangle can be nulled
    // in place.
    for (const gcEntityAnimationConfig** config : {&m_pCurrentAnimation, &m_pNextAnimation}) {
        if (*config != nullptr && cObject::WillBeDeleted(*config, pool, flags)) {
            cLogWarn_("MemPool [%s] containing Partial Animation Config for entity [%s] is being deleted.",
                      pool != nullptr ? pool->GetName() : "???", entity != nullptr ? entity->GetName() : "");
            *config = nullptr;
        }
    }
}

// Only reports a bad slot. Activation still goes ahead, and Update and PostUpdateFinal return
// early while the slot stays invalid.
void gcPartialBodyController::OnActivated()
{
    if (GetSlot() >= 0) {
        return;
    }
    const gcPartialBodyControllerTemplate* const bodyTemplate = GetBodyTemplate();
    const eDynamicModelTemplate* const modelTemplate = GetModelTemplate();
    const gcEntity* const entity = GetEntity();
    cLogError_("[%s]'s partial body controller slot # [%i] is invalid. ModelTemplate: [%s]. Increase count on model "
               "template.",
               entity != nullptr ? entity->GetName() : "", bodyTemplate != nullptr ? bodyTemplate->GetSlot() : -1,
               modelTemplate != nullptr ? modelTemplate->GetName() : "<none>");
}

// Runs while the controller still counts as active, since Activate sets the disabled flag
// afterwards. The stop event needs the current animation, so the pointers are cleared last.
void gcPartialBodyController::OnDeactivated()
{
    gcEntity* const entity = GetEntity();
    if (const int slot = GetSlot(); slot >= 0) {
        entity->GetModel().ClearPartialAnimationController(slot);
    }
    gcAnimationEvents* const events = m_pCurrentAnimation != nullptr ? m_pCurrentAnimation->GetEvents() : nullptr;
    if (events != nullptr && entity != nullptr) {
        gcEventParams params(entity, nullptr, nullptr);
        gcEventStackData stack;
        events->GetOnStopped().Apply(params, stack);
    }
    m_pCurrentAnimation = nullptr;
    m_pNextAnimation = nullptr;
}

// ---- Frame update ----

void gcPartialBodyController::Update(cTimeValue step)
{
    // The state machine runs first, so an animation requested by one of its handlers is already
    // pending when the entity's animation state is updated below.
    gcPartialEntityController::Update(step);
    const int slot = GetSlot();
    if (slot < 0) {
        return;
    }
    gcEntity& entity = *GetEntity();
    eDynamicModel& model = entity.GetModel();
    const bool kept = entity.UpdateAnimationState(step, m_pCurrentAnimation, m_pNextAnimation,
                                                  model.GetPartialAnimationState(slot), m_pAttackState,
                                                  &GetStateInfo(), 1);
    if (m_pCurrentAnimation != nullptr && IsActive()) {
        // A false result means the current animation is not yet playing on the slot and has to be
        // started there.
        if (!kept) {
            StartCurrentAnimation(model, slot);
        }
        // Comes after a possible start, so the events are taken from the state of the animation
        // that is now current.
        entity.ApplyAnimationUpdateEvents(m_pCurrentAnimation, model.GetPartialAnimationState(slot), step);
    }
    if (IsAttackActive()) {
        m_pAttackState->GetHelperPositions(entity, m_pAttackState->m_helperPositions);
    }
    if (eModelAnimationState* const state = model.GetPartialAnimationState(slot)) {
        // Written on each update, so a weight received from the network reaches the model here and
        // not in ReadCurrentAnimation.
        state->SetWeight(m_fWeight);
    }
}

// Needs a valid slot and a current animation, both of which Update has checked.
void gcPartialBodyController::StartCurrentAnimation(eDynamicModel& model, int slot)
{
    const bool noBlendIn = m_pCurrentAnimation->GetFlag(gcEntityAnimationConfig::kDisableBlendingIn);
    if (noBlendIn) {
        // An animation that must not blend in gets a cleared slot, so nothing is left to blend
        // from, and its blend is set straight to 1 once it plays.
        model.ResetPartialAnimationController(slot);
    }
    model.PlayPartialAnimation(m_pCurrentAnimation->GetAnimation(), slot, m_tNextAnimationStart, GetTimeScale());
    eModelAnimationState* const state = model.GetPartialAnimationState(slot);
    if (noBlendIn && state != nullptr) {
        state->SetBlend(1.0f);
    }
}

// Queries hits at the slot's own play time. An active attack implies that the attack state exists,
// so it is used without another null test.
void gcPartialBodyController::PostUpdateFinal()
{
    const int slot = GetSlot();
    if (slot < 0 || !IsAttackActive()) {
        return;
    }
    gcEntity& entity = *GetEntity();
    if (const eModelAnimationState* const state = entity.GetModel().GetPartialAnimationState(slot)) {
        m_pAttackState->QueryHits(entity, state->GetTime());
    }
}

// ---- Replication ----

void gcPartialBodyController::Replicate(gcReplicationVisitor* visitor)
{
    // The base class must go first: when reading, it may activate or deactivate this controller,
    // and ReadBody acts on the new state.
    gcPartialEntityController::Replicate(visitor);
    const bool full = visitor->IsFullReplication();
    const int slot = GetSlot();
    visitor->ReplicateGroup(
        &m_bodyReplication, 0, [&](cOutStream& out) { WriteBody(out, full, slot); },
        [&](cInStream& in) { ReadBody(in, full, slot); });
}

// Writes exactly the sequence that ReadBody consumes, so a change here needs the same change
// there. The attack state goes before the animations because their encoding takes it as an
// argument.
void gcPartialBodyController::WriteBody(cOutStream& out, bool full, int slot) const
{
    // In a partial update an inactive controller costs just this one flag.
    const bool sent = full || IsActive();
    out.Write(sent);
    if (!sent) {
        return;
    }
    const cBaseArrayT<gcEntityAnimationConfigSet>& animationSets = GetAnimationSets();
    const cBaseArrayT<gcEntityAttackSet>& attackSets = GetAttackSets();
    out.Write(m_pAttackState != nullptr);
    if (m_pAttackState != nullptr) {
        gcEntityController::WriteAttackState(out, full, attackSets, *m_pAttackState);
    }
    out.Write(m_pCurrentAnimation != nullptr);
    if (m_pCurrentAnimation != nullptr) {
        // Example: a counter of 9 is sent as 1.
        out.Write(static_cast<unsigned int>(m_nAnimSequence % 8u), kSequenceBits, true);
        const eModelAnimationState* const state =
            slot >= 0 ? GetEntity()->GetModel().GetPartialAnimationState(slot) : nullptr;
        // Without a slot or state the time is sent as 0; a time of 70000 becomes 65535.
        const int time = state != nullptr ? std::clamp(int {state->GetTime()}, 0, kMaxStreamTime) : 0;
        const bool checksummed = out.PauseCRC(); // the play time alone never makes the block differ
        out.Write(static_cast<unsigned int>(time), kTimeBits, true);
        // Restores the setting that PauseCRC returned rather than switching the checksum on
        // regardless.
        out.EnableCRC(checksummed);
        gcEntityController::WriteAnimation(out, m_pCurrentAnimation, animationSets, m_pAttackState);
        out.Write(m_fWeight, kWeightInt, kWeightFrac, true);
    }
    // The pending animation is sent in full updates alone, and ReadBody tests the same flag.
    if (full) {
        out.Write(m_pNextAnimation != nullptr);
        if (m_pNextAnimation != nullptr) {
            gcEntityController::WriteAnimation(out, m_pNextAnimation, animationSets, m_pAttackState);
        }
    }
}

void gcPartialBodyController::ReadBody(cInStream& in, bool full, int slot)
{
    bool sent = false;
    in.Read(sent);
    // Nothing follows a false flag, and the local animation and attack stay as they are.
    if (!sent) {
        return;
    }
    bool hasAttack = false;
    in.Read(hasAttack);
    if (hasAttack) {
        gcEntityController::ReadAttackState(in, full, GetAttackSets(), m_pAttackState);
    }
    ReadCurrentAnimation(in, full, slot);
    if (full) {
        bool hasNext = false;
        in.Read(hasNext);
        m_pNextAnimation =
            hasNext ? gcEntityController::ReadAnimation(in, GetAnimationSets(), m_pAttackState) : nullptr;
    }
}

// Reads the current animation and brings the slot into line with it. A full update restarts the
// slot at the received time, while a partial one requests a play through PlayAnimation when
// something has changed.
void gcPartialBodyController::ReadCurrentAnimation(cInStream& in, bool full, int slot)
{
    eDynamicModel* const model = slot >= 0 ? &GetEntity()->GetModel() : nullptr;
    const auto clearSlot = [&] {
        if (model != nullptr) {
            model->ClearPartialAnimationController(slot);
        }
    };
    bool hasCurrent = false;
    in.Read(hasCurrent);
    if (!hasCurrent) {
        if (IsActive()) {
            clearSlot();
        }
        // The pointer is dropped even when inactive; just the model's slot is left alone in that
        // case.
        m_pCurrentAnimation = nullptr;
        return;
    }
    unsigned int sequence = 0;
    unsigned int time = 0;
    float weight = 1.0f;
    // The four values are read before any decision, so the stream stays in step when the
    // controller is inactive or the config is unknown. The time is used by full updates alone.
    in.Read(sequence, kSequenceBits, true);
    in.Read(time, kTimeBits, true);
    const gcEntityAnimationConfig* const config =
        gcEntityController::ReadAnimation(in, GetAnimationSets(), m_pAttackState);
    in.Read(weight, kWeightInt, kWeightFrac, true);
    if (IsActive()) {
        if (full) {
            clearSlot();
            if (config != nullptr && model != nullptr) {
                model->PlayPartialAnimation(config->GetAnimation(), slot, cTimeValue(static_cast<int>(time)), -1.0f);
            }
            // Set directly and not through PlayAnimation, so the request path neither clears the
            // attack state just read nor advances the counter.
            m_pCurrentAnimation = config;
        } else if (config == nullptr) {
            clearSlot();
            m_pCurrentAnimation = nullptr;
        } else if (config != m_pCurrentAnimation || sequence != m_nAnimSequence % 8u) {
            PlayAnimation(config, cTimeValue(), true);
        }
    }
    m_fWeight = weight;
    // Must follow PlayAnimation, which may have advanced the counter itself; the sender's value
    // replaces it. From here the local counter lies between 0 and 7.
    m_nAnimSequence = static_cast<uint8_t>(sequence);
}
