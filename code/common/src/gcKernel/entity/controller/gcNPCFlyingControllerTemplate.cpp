/*
 * Describes a non-player flying controller to the object system: which controller type to create,
 * and one field added to those of the base template.
 */
#include "gcKernel/entity/controller/gcNPCFlyingControllerTemplate.h"

#include "gcKernel/entity/controller/gcNPCFlyingController.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcNPCFlyingControllerTemplate, gcFlyingControllerTemplate>;

gcNPCFlyingControllerTemplate::gcNPCFlyingControllerTemplate(cBase* owner) : cReflected(owner)
{
    // Set at construction, so an instance has trigger queries on from the start.
    m_nFlags |= kQueryTriggers;
}

const cType* gcNPCFlyingControllerTemplate::GetControllerType() const { return gcNPCFlyingController::Type(); }

const cFields& gcNPCFlyingControllerTemplate::Fields()
{
    static const cFieldTable<1> s_fields("General", gcFlyingControllerTemplate::Properties(), {
        cField<&gcNPCFlyingControllerTemplate::m_nNPCValue>(),
    });
    return s_fields;
}
