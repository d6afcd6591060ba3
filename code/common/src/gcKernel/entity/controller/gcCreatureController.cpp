#include "gcKernel/entity/controller/gcCreatureController.h"

template class cReflected<gcCreatureController, gcEntityController>;

void gcCreatureController::Write(cFile& file) const { WriteBlock(file, kVersion); }

bool gcCreatureController::Read(cFile& file, cMemPool* pool) { return ReadBlock(file, pool, kVersion, kVersion); }
