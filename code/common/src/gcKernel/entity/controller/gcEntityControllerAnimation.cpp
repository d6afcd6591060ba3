#include "gcKernel/entity/controller/gcEntityController.h"

// Stand-ins of the contract, built with the controllers' animations.
cTimeValue gcEntityController::PlayAnimation(const gcEntityAnimationConfig*, cTimeValue, bool) { return cTimeValue(); }
void gcEntityController::PostUpdateFinal() {}
cTimeValue gcEntityController::BeginAttack(const gcEntityAttack*, bool) { return cTimeValue(1); }
void gcEntityController::ChainAttack(const gcEntityAttack*, int) {}
void gcEntityController::CancelAttack(int) {}
bool gcEntityController::IsAttackActive() const { return false; }
void gcEntityController::HandleNextAnimation(cTimeValue) {}
