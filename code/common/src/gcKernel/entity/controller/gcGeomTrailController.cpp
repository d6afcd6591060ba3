#include "gcKernel/entity/controller/gcGeomTrailController.h"

template class cReflected<gcGeomTrailController, gcSubGeomController>;

void gcGeomTrailController::Write(cFile& file) const { WriteBlock(file, kVersion); }

bool gcGeomTrailController::Read(cFile& file, cMemPool* pool) { return ReadBlock(file, pool, kVersion, kVersion); }
