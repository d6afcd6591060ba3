#include "gcKernel/entity/controller/gcPCBipedControllerTemplate.h"

#include "gcKernel/entity/controller/gcPCBipedController.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcPCBipedControllerTemplate, gcBipedControllerTemplate>;

gcPCBipedControllerTemplate::gcPCBipedControllerTemplate(cBase* owner) : cReflected(owner)
{
    m_nFlags |= kQueryTriggers;
}

const cType* gcPCBipedControllerTemplate::GetControllerType() const { return gcPCBipedController::Type(); }

const cFields& gcPCBipedControllerTemplate::Fields()
{
    static const cFieldTable<0> s_fields("General", gcBipedControllerTemplate::Properties());
    return s_fields;
}
