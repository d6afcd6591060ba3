#include "gcKernel/entity/controller/gcEntityController.h"

// Stand-ins of the contract, built with the controllers' network state.
void gcEntityController::Replicate(gcReplicationVisitor*) {}
void gcEntityController::WriteMovement(cOutStream&, bool) const {}
void gcEntityController::ReadMovement(cInStream&, bool) {}
void gcEntityController::WriteAnimation(cOutStream&, const gcEntityAnimationConfig*,
                                        const cBaseArrayT<gcEntityAnimationConfigSet>&, const gcEntityAttackState*)
{
}
const gcEntityAnimationConfig* gcEntityController::ReadAnimation(cInStream&,
                                                                 const cBaseArrayT<gcEntityAnimationConfigSet>&,
                                                                 const gcEntityAttackState*)
{
    return nullptr;
}
void gcEntityController::WriteAttack(cOutStream&, const cBaseArrayT<gcEntityAttackSet>&, const gcEntityAttack*) {}
const gcEntityAttack* gcEntityController::ReadAttack(cInStream&, const cBaseArrayT<gcEntityAttackSet>&)
{
    return nullptr;
}
void gcEntityController::WriteAttackState(cOutStream&, bool, const cBaseArrayT<gcEntityAttackSet>&,
                                          const gcEntityAttackState&)
{
}
void gcEntityController::ReadAttackState(cInStream&, bool, const cBaseArrayT<gcEntityAttackSet>&,
                                         gcEntityAttackState*)
{
}
