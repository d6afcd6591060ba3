#include "gcKernel/entity/controller/gcNPCFlyingControllerTemplate.h"

#include "gcKernel/entity/controller/gcNPCFlyingController.h"

template class cReflected<gcNPCFlyingControllerTemplate, gcFlyingControllerTemplate>;

gcNPCFlyingControllerTemplate::gcNPCFlyingControllerTemplate(cBase* owner) : gcScriptClass(owner)
{
    m_nFlags |= kQueryTriggers;
}

const cType* gcNPCFlyingControllerTemplate::GetControllerType() const { return gcNPCFlyingController::Type(); }

const gcFields& gcNPCFlyingControllerTemplate::Fields()
{
    static const gcFieldTable<1> s_fields("General", gcFlyingControllerTemplate::Properties(), {
        gcField<&gcNPCFlyingControllerTemplate::m_nNPCValue>(),
    });
    return s_fields;
}
