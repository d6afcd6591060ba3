#include "gcKernel/entity/controller/gcEntityAttackState.h"

// Stand-ins of the contract, built with the attacks.
void gcEntityAttackState::ClearAttack() {}
void gcEntityAttackState::GetHelperPositions(const gcEntity&, mVec3*) const {}
void gcEntityAttackState::QueryHits(gcEntity&, cTimeValue) {}
const gcEntityAnimationConfig* gcEntityAttackState::HandleNextAttack(gcEntity&) { return nullptr; }
