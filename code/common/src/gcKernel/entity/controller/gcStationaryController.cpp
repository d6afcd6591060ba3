#include "gcKernel/entity/controller/gcStationaryController.h"

template class cReflected<gcStationaryController, gcEntityController>;

void gcStationaryController::Write(cFile& file) const { WriteBlock(file, kVersion); }

bool gcStationaryController::Read(cFile& file, cMemPool* pool) { return ReadBlock(file, pool, kVersion, kVersion); }

void gcStationaryController::Move(cTimeValue step) { HandleNextAnimation(step); }
