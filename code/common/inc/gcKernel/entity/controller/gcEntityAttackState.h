#pragma once

// gcEntityAttackState: what a controller that plays attacks keeps of them: the current attack,
// the one queued behind its animation, two chain branches with their closed bits, the
// targets already hit and the helpers' world positions at the last animation step. Owned by
// its primary or partial body controller, present while the template has attack sets. Main
// thread only.

#include "cFoundation/system/cTimeValue.h"
#include "mAlgebra/mVec3.h"

#include <cstdint>

class cBase;
class gcEntity;
class gcEntityAnimationConfig;
class gcEntityAttack;
struct eRayHit;

class gcEntityAttackState {
public:
    static constexpr int kNumChains = 2;
    static constexpr int kMaxHits = 4;
    static constexpr int kMaxHelpers = 8; // helpers of an attack that take part

    gcEntityAttackState() = default;

    // The attack part: every field but the helper positions.
    void ClearAttack();
    // The rules of its controller's attack calls. Begin queues attack (false, and nothing
    // changes, for a null attack, or without force while one runs); the caller then plays
    // its animation. Chain fills branch (0 or 1) while it is open, or queues attack when
    // none runs; Cancel empties and closes it. Another branch names nothing.
    bool Begin(const gcEntityAttack* attack, bool force);
    void Chain(const gcEntityAttack* attack, int branch);
    void Cancel(int branch);
    bool IsActive() const { return m_pAttack != nullptr; }
    // The world positions of the current attack's first eight helpers into out; a null
    // helper leaves its slot as it was.
    void GetHelperPositions(const gcEntity& entity, mVec3 out[kMaxHelpers]) const;
    // The hit test of the current attack at the animation's play time, on the machine that
    // controls entity.
    void QueryHits(gcEntity& entity, cTimeValue playTime);
    // The first open chain branch's attack becomes the queued one and its animation config
    // is returned; null when none (the record is then idle).
    const gcEntityAnimationConfig* HandleNextAttack(gcEntity& entity);

private:
    // Remembers a new target; false when the current attack hit it already. A null target
    // (geometry without owner) is new every time and not remembered.
    bool RememberHit(cBase* target);
    // The touched surface's "OnTouchedAttack" when asked for, then the attack's "On attack
    // hit", with the contact frame on the touched surface; false once a script ended the
    // attack.
    bool RunHitEvents(gcEntity& entity, const gcEntityAttack& attack, const eRayHit& hit, float radius,
                      cBase* target);

public:
    static bool IsChainBranch(int branch) { return branch >= 0 && branch < kNumChains; }

    const gcEntityAttack* m_pAttack = nullptr; // the current attack
    const gcEntityAttack* m_pQueuedAttack = nullptr; // current once its animation starts
    const gcEntityAttack* m_pChain[kNumChains] = {}; // candidates to follow the current attack
    uint32_t m_nClosedChains = 0; // bit i: branch i was cancelled
    cBase* m_pHit[kMaxHits] = {}; // targets already hit by the current attack
    mVec3 m_helperPositions[kMaxHelpers] = {}; // never cleared
};
