#include "gcKernel/entity/controller/gcPartialEntityControllerTemplate.h"

#include "gcKernel/entity/controller/gcPartialEntityController.h"

template class cReflected<gcPartialEntityControllerTemplate, cBase>;

void gcPartialEntityControllerTemplate::CreateAndResetInstance(cMemPool*, gcEntity*,
                                                               const gcPartialEntityControllerTemplate*,
                                                               gcPartialEntityController*&)
{
}
const cPropertyGroup* gcPartialEntityControllerTemplate::Properties() { return cBase::Properties(); }
