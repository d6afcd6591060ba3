#include "gcKernel/entity/controller/gcNPCBipedControllerTemplate.h"

#include "gcKernel/entity/controller/gcNPCBipedController.h"

template class cReflected<gcNPCBipedControllerTemplate, gcBipedControllerTemplate>;

gcNPCBipedControllerTemplate::gcNPCBipedControllerTemplate(cBase* owner) : gcScriptClass(owner)
{
    m_nFlags |= kQueryTriggers;
}

const cType* gcNPCBipedControllerTemplate::GetControllerType() const { return gcNPCBipedController::Type(); }

const gcFields& gcNPCBipedControllerTemplate::Fields()
{
    static const gcFieldTable<1> s_fields("General", gcBipedControllerTemplate::Properties(), {
        gcField<&gcNPCBipedControllerTemplate::m_nNPCValue>(),
    });
    return s_fields;
}
