/*
 * Provides an empty property group chained to the entity template's, on which derived templates
 * such as gcBipedControllerTemplate build theirs.
 */
#include "gcKernel/entity/controller/gcCreatureControllerTemplate.h"

#include "cFoundation/object/cPropertyGroup.h"

template class cReflected<gcCreatureControllerTemplate, gcEntityControllerTemplate>;

const cPropertyGroup* gcCreatureControllerTemplate::Properties()
{
    static const cPropertyTable<0> s_general("General", gcEntityControllerTemplate::Properties());
    return &s_general;
}
