/*
 * Names gcSimpleController as the type to use for this template, turns on trigger queries on top
 * of the base class's flags, and presents the inherited properties without adding its own.
 */
#include "gcKernel/entity/controller/gcSimpleControllerTemplate.h"

#include "gcKernel/entity/controller/gcSimpleController.h"

#include "cFoundation/object/cPropertyGroup.h"

template class cReflected<gcSimpleControllerTemplate, gcEntityControllerTemplate>;

gcSimpleControllerTemplate::gcSimpleControllerTemplate(cBase* owner) : cReflected(owner)
{
    m_nFlags |= kQueryTriggers;
}

const cType* gcSimpleControllerTemplate::GetControllerType() const { return gcSimpleController::Type(); }

const cPropertyGroup* gcSimpleControllerTemplate::Properties()
{
    static const cPropertyTable<0> s_general("General", gcEntityControllerTemplate::Properties());
    return &s_general;
}
