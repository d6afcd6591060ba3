/*
 * Names gcRigidBodyController as the type to use for this template, turns on trigger queries by
 * default, and shows the inherited properties under a General group without adding any.
 */
#include "gcKernel/entity/controller/gcRigidBodyControllerTemplate.h"

#include "gcKernel/entity/controller/gcRigidBodyController.h"

#include "cFoundation/object/cPropertyGroup.h"

template class cReflected<gcRigidBodyControllerTemplate, gcEntityControllerTemplate>;

gcRigidBodyControllerTemplate::gcRigidBodyControllerTemplate(cBase* owner) : cReflected(owner)
{
    // Uses OR so that flags set by the base constructor survive.
    m_nFlags |= kQueryTriggers;
}

const cType* gcRigidBodyControllerTemplate::GetControllerType() const { return gcRigidBodyController::Type(); }

const cPropertyGroup* gcRigidBodyControllerTemplate::Properties()
{
    static const cPropertyTable<0> s_general("General", gcEntityControllerTemplate::Properties());
    return &s_general;
}
