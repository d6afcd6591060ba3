/*
 * Describes a player biped controller to the object system: which controller type to create, and a
 * property group that adds no entries of its own to the base template's.
 */
#include "gcKernel/entity/controller/gcPCBipedControllerTemplate.h"

#include "gcKernel/entity/controller/gcPCBipedController.h"

#include "cFoundation/object/cPropertyGroup.h"

template class cReflected<gcPCBipedControllerTemplate, gcBipedControllerTemplate>;

gcPCBipedControllerTemplate::gcPCBipedControllerTemplate(cBase* owner) : cReflected(owner)
{
    // Set at construction, so an instance has trigger queries on from the start.
    m_nFlags |= kQueryTriggers;
}

const cType* gcPCBipedControllerTemplate::GetControllerType() const { return gcPCBipedController::Type(); }

const cPropertyGroup* gcPCBipedControllerTemplate::Properties()
{
    static const cPropertyTable<0> s_general("General", gcBipedControllerTemplate::Properties());
    return &s_general;
}
