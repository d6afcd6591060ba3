#include "gcKernel/entity/controller/gcEntityController.h"

#include "gcKernel/entity/controller/gcEntityControllerCommonState.h"

// Stand-ins of the contract, built with the controllers' movement.
void gcEntityController::FollowPath(const ePath*, float, float, bool, bool, bool, bool, bool, const gcEvent*) {}
void gcEntityController::CancelFollowPath() {}
bool gcEntityController::ValidateNavMeshPos() { return false; }
const eNavMeshPos* gcEntityController::GetCurrentNavMeshPosition() const { return nullptr; }
void gcEntityController::ClearCurrentNavMeshPosition() {}
void gcEntityController::ApplyMovement(cTimeValue, mOCS*) {}
void gcEntityController::UpdateLocalToWorld(cTimeValue, mOCS*, mVec3*) {}
void gcEntityController::HandleHPRChange(mVec3*, cTimeValue) {}
void gcEntityController::HandleFollowPath(cTimeValue) {}
void gcEntityController::HandleHeightOnPath(mVec3*) const {}
void gcEntityController::StepMoveRequest(cTimeValue, mOCS*) {}
void gcEntityController::CheckNavMeshBinding() {}
void gcEntityController::RebindNavMeshAfterPath(const char*) {}
