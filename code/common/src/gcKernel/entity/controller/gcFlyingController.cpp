#include "gcKernel/entity/controller/gcFlyingController.h"

template class cReflected<gcFlyingController, gcCreatureController>;

void gcFlyingController::Write(cFile& file) const { WriteBlock(file, kVersion); }

bool gcFlyingController::Read(cFile& file, cMemPool* pool) { return ReadBlock(file, pool, kVersion, kVersion); }
