#include "gcKernel/entity/controller/gcEntityGeomConfig.h"

template class cReflected<gcEntityGeomConfig, cBase>;

void gcEntityGeomConfig::GetName(char* out) const { cBase::GetName(out); }
void gcEntityGeomConfig::Write(cFile& file) const { cBase::Write(file); }
bool gcEntityGeomConfig::Read(cFile& file, cMemPool* pool) { return cBase::Read(file, pool); }
void gcEntityGeomConfig::VisitReferences(unsigned int mask, cBase* referrer, cVisitFunc visit, void* context,
                                         unsigned int flags)
{
    cBase::VisitReferences(mask, referrer, visit, context, flags);
}
const cPropertyGroup* gcEntityGeomConfig::Properties() { return cBase::Properties(); }
