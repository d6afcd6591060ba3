#include "gcKernel/entity/controller/gcCreatureControllerTemplate.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcCreatureControllerTemplate, gcEntityControllerTemplate>;

const cFields& gcCreatureControllerTemplate::Fields()
{
    static const cFieldTable<0> s_fields("General", gcEntityControllerTemplate::Properties());
    return s_fields;
}
