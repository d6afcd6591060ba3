#include "gcKernel/entity/controller/gcEntityControllerTemplate.h"

#include "gcKernel/entity/controller/gcEntityController.h"

template class cReflected<gcEntityControllerTemplate, cBase>;

gcEntityControllerTemplate::gcEntityControllerTemplate(cBase* owner) : cReflected(owner) {}
void gcEntityControllerTemplate::CreateAndResetInstance(cMemPool*, gcEntity*, const gcEntityControllerTemplate*,
                                                        gcEntityController*&)
{
}
void gcEntityControllerTemplate::GetName(char* out) const { cBase::GetName(out); }
void gcEntityControllerTemplate::Reset(cMemPool* pool, bool full) { cBase::Reset(pool, full); }
void gcEntityControllerTemplate::Write(cFile& file) const { cBase::Write(file); }
bool gcEntityControllerTemplate::Read(cFile& file, cMemPool* pool) { return cBase::Read(file, pool); }
void gcEntityControllerTemplate::VisitReferences(unsigned int mask, cBase* referrer, cVisitFunc visit, void* context,
                                                 unsigned int flags)
{
    cBase::VisitReferences(mask, referrer, visit, context, flags);
}
const cPropertyGroup* gcEntityControllerTemplate::Properties() { return cBase::Properties(); }
const cEnum* cGetEnum(gcEntityControllerTemplate::gcControllerStateMachine) { return nullptr; }
