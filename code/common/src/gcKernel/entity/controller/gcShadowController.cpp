#include "gcKernel/entity/controller/gcShadowController.h"

template class cReflected<gcShadowController, gcSubGeomController>;

void gcShadowController::Write(cFile& file) const { WriteBlock(file, kVersion); }

bool gcShadowController::Read(cFile& file, cMemPool* pool) { return ReadBlock(file, pool, kVersion, kVersion); }
