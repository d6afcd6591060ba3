/*
 * Plays animations but never applies their movement to the entity.
 */
#include "gcKernel/entity/controller/gcStationaryController.h"

template class cReflected<gcStationaryController, gcEntityController>;

void gcStationaryController::Move(cTimeValue step) { HandleNextAnimation(step); }
