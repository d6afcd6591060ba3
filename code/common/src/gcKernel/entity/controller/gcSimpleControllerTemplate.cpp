#include "gcKernel/entity/controller/gcSimpleControllerTemplate.h"

#include "gcKernel/entity/controller/gcSimpleController.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcSimpleControllerTemplate, gcEntityControllerTemplate>;

gcSimpleControllerTemplate::gcSimpleControllerTemplate(cBase* owner) : cReflected(owner)
{
    m_nFlags |= kQueryTriggers;
}

const cType* gcSimpleControllerTemplate::GetControllerType() const { return gcSimpleController::Type(); }

const cFields& gcSimpleControllerTemplate::Fields()
{
    static const cFieldTable<0> s_fields("General", gcEntityControllerTemplate::Properties());
    return s_fields;
}
