#include "gcKernel/entity/gcEntityRumbleConfig.h"

template class cReflected<gcEntityRumbleConfig, cBase>;

void gcEntityRumbleConfig::Write(cFile& file) const { cBase::Write(file); }
bool gcEntityRumbleConfig::Read(cFile& file, cMemPool* pool) { return cBase::Read(file, pool); }
const cPropertyGroup* gcEntityRumbleConfig::Properties() { return cBase::Properties(); }
