/*
 * Describes a non-player biped controller to the object system: which controller type to create,
 * and one field added to those of the base template.
 */
#include "gcKernel/entity/controller/gcNPCBipedControllerTemplate.h"

#include "gcKernel/entity/controller/gcNPCBipedController.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcNPCBipedControllerTemplate, gcBipedControllerTemplate>;

gcNPCBipedControllerTemplate::gcNPCBipedControllerTemplate(cBase* owner) : cReflected(owner)
{
    // Set at construction, so an instance has trigger queries on from the start.
    m_nFlags |= kQueryTriggers;
}

const cType* gcNPCBipedControllerTemplate::GetControllerType() const { return gcNPCBipedController::Type(); }

const cFields& gcNPCBipedControllerTemplate::Fields()
{
    static const cFieldTable<1> s_fields("General", gcBipedControllerTemplate::Properties(), {
        cField<&gcNPCBipedControllerTemplate::m_nNPCValue>(),
    });
    return s_fields;
}
