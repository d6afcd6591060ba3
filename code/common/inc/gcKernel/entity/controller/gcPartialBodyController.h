#pragma once

// gcPartialBodyController: a partial controller that plays animations and attacks on one
// partial animation slot of its entity's model (an upper body waving while the legs walk),
// from its template's animation and attack sets, blended in with its own weight. Made by
// gcPartialBodyControllerTemplate, owned by the entity; owns its attack record while the
// template has attack sets. Main thread only.
//
// A slot that the entity's model template does not have is logged at each activation and
// then never reaches the model: no animation plays, none is cleared.

#include "gcKernel/entity/controller/gcPartialEntityController.h"

#include "cFoundation/container/cBaseArray.h"
#include "cFoundation/system/cTimeValue.h"

#include <cstdint>

class cInStream;
class cOutStream;
class eDynamicModel;
class gcEntityAnimationConfig;
class gcEntityAnimationConfigSet;
class gcEntityAttack;
class gcEntityAttackSet;
class gcEntityAttackState;
class gcPartialBodyControllerTemplate;

class gcPartialBodyController : public cReflected<gcPartialBodyController, gcPartialEntityController> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcPartialBodyController",
        .friendlyName = "Partial Body Controller", .id = 263};

    explicit gcPartialBodyController(cBase* owner) : cReflected(owner) {}
    // Every field; the attack record is a copy of the source's, in the pool that holds this.
    gcPartialBodyController& operator=(const gcPartialBodyController& source);
    gcPartialBodyController(const gcPartialBodyController&) = delete;
    // Frees the attack record.
    ~gcPartialBodyController() override;

    const gcEntityAnimationConfig* GetCurrentAnimation() const { return m_pCurrentAnimation; }
    const gcEntityAnimationConfig* GetNextAnimation() const { return m_pNextAnimation; }
    cTimeValue GetNextAnimationStart() const { return m_tNextAnimationStart; }
    gcEntityAttackState* GetAttackState() const { return m_pAttackState; }
    // Non-looping animations requested here, sent modulo 8.
    unsigned int GetAnimSequence() const { return m_nAnimSequence; }
    // "ControllerWeight" of the slot's animation.
    float GetWeight() const { return m_fWeight; }
    void SetWeight(float weight) { m_fWeight = weight; }

    // Queues config for the next update; a request of another config than the queued one
    // counts in the sequence when its animation does not loop. The time until it ends:
    // -600 ticks for a looping animation, 0 when none is left or it does not resolve.
    cTimeValue PlayAnimation(const gcEntityAnimationConfig* config, cTimeValue start, bool resetAttack);
    // As the primary controller's, on this controller's attack record: 1 tick and nothing
    // without a record, or without force while an attack runs; else the attack's animation
    // is queued.
    cTimeValue BeginAttack(const gcEntityAttack* attack, bool force);
    // branch is 0 or 1; nothing without a record.
    void ChainAttack(const gcEntityAttack* attack, int branch);
    void CancelAttack(int branch);
    bool IsAttackActive() const;

    // Full only: as the base, and the attack record follows the template's attack sets.
    void Reset(cMemPool* pool, bool full) override;
    // Animation configs of a pool about to go are forgotten (logged).
    void OnMemPoolReset(const cMemPool* pool, unsigned int flags) override;
    // The state machine, then the slot's animation: the queued one starts, events run, the
    // attack's helpers are placed and the slot takes the weight.
    void Update(cTimeValue step) override;
    // The attack hit test at the slot's play time.
    void PostUpdateFinal() override;
    // The base's part, then the attack record, the current animation with its sequence, time
    // and weight, and (full) the next animation.
    void Replicate(gcReplicationVisitor* visitor) override;
    // Logs a slot the model template does not have.
    void OnActivated() override;
    // The slot is cleared, the current animation stopped ("OnStopped") and both dropped.
    void OnDeactivated() override;

    // The template as the partial body template it is; null without one.
    const gcPartialBodyControllerTemplate* GetBodyTemplate() const;

private:
    // The template's sets; empty without a template.
    const cBaseArrayT<gcEntityAnimationConfigSet>& GetAnimationSets() const;
    const cBaseArrayT<gcEntityAttackSet>& GetAttackSets() const;
    // The template's slot when the entity's model template has it, else -1.
    int GetSlot() const;
    // The attack record follows the template's attack sets.
    void ResetAttackState(cMemPool* pool);
    void StartCurrentAnimation(eDynamicModel& model, int slot);
    void WriteBody(cOutStream& out, bool full, int slot) const;
    void ReadBody(cInStream& in, bool full, int slot);
    void ReadCurrentAnimation(cInStream& in, bool full, int slot);

    const gcEntityAnimationConfig* m_pCurrentAnimation = nullptr; // not owned
    const gcEntityAnimationConfig* m_pNextAnimation = nullptr; // not owned
    cTimeValue m_tNextAnimationStart;
    gcEntityAttackState* m_pAttackState = nullptr; // owned, from the pool given to Reset
    uint8_t m_nAnimSequence = 0;
    float m_fWeight = 1.0f; // "ControllerWeight"
    gcReplicationGroup m_bodyReplication;
};

extern template class cReflected<gcPartialBodyController, gcPartialEntityController>;
