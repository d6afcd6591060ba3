#include "gcKernel/entity/gcEntity.h"

const cPropertyGroup* gcEntity::Properties() { return cObject::Properties(); }
void gcEntity::Write(cFile& file) const { cObject::Write(file); }
bool gcEntity::Read(cFile& file, cMemPool* pool) { return cObject::Read(file, pool); }
void gcEntity::VisitReferences(unsigned int mask, cBase* referrer, cVisitFunc visit, void* context,
                               unsigned int flags)
{
    cObject::VisitReferences(mask, referrer, visit, context, flags);
}
void gcEntity::OnMemPoolReset(const cMemPool*, unsigned int) {}
void gcEntity::OnMemPoolResetAll(const cMemPool*, unsigned int) {}
void gcEntity::CleanDynamic(unsigned int) {}
